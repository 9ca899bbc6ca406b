/*
 * Lets the user describe the columns of a text or spreadsheet file and turns its rows into lines
 * for a document. The base dialog keeps the field list, settings and layout file; the two derived
 * dialogs add their options, read the file into TImportLine records and hand them to RunImport.
 * That passes them with the fields and switches to TLineImportRun, which fills the data module's
 * QryImport. Each derived constructor has to call LoadLayout, and the layout is written back once,
 * at the close. RunDocumentLineImport picks the dialog and takes it through these steps.
 */
#include "documents/import/FaturaUrunImport.h"
#include "core/config/Settings.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/session/Module.h"
#include "core/text/Regional.h"
#include "core/ui/Prompt.h"
#include "documents/import/LineImportParse.h"
#include "documents/import/XlsSheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
// Returns the widget with its own type, so that one expression can create it, name it and store it
// in a member.
template <typename T> T *Named(T *AWidget, const char *AName) {
    AWidget->setObjectName(QLatin1String(AName));
    return AWidget;
}

// "Text Dosyaları|*.txt|Tüm Dosyalar|*.*" in the chooser's form.
QString ChooserFilter(const QString &AFilter) {
    const QStringList parts = AFilter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs of label and pattern, and an odd part at the end is dropped.
    // "Text|*.txt|Excel|*.xls;*.xlsx" becomes "Text (*.txt);;Excel (*.xls *.xlsx)", because Qt
    // separates patterns by spaces and filters by two semicolons.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(';', ' ') + ')';
    return out.join(QStringLiteral(";;"));
}

// The length as typed: nothing when it is no whole number.
std::optional<int> TypedLength(const QString &AText) {
    // The flag is needed because toInt also gives 0 on failure. " 12 " gives 12, while "" and
    // "1.5" give nothing. "-3" gives -3, so callers have to refuse negative lengths themselves.
    bool ok = false;
    const int length = AText.trimmed().toInt(&ok);
    return ok ? std::optional<int>(length) : std::nullopt;
}

// What the user is told of a failure: its first line, which is the
// database's sentence; a server's report of a statement it could not read
// goes on with the statement, which is nothing for a user.
QString ErrorText(const std::exception &AError) {
    // A database error carries its text as a QString. Other exceptions are read as UTF-8, so code
    // here that throws a Turkish message has to encode it that way, as the older import does with
    // toStdString.
    const auto *db = dynamic_cast<const EDatabaseError *>(&AError);
    const QString text = db ? db->Message : QString::fromUtf8(AError.what());
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}
} // namespace

TfrmLineImportBase::TfrmLineImportBase(const QString &AOwnerFormName, const QString &ALayoutClass,
                                       const QString &ACaption, TConnection *AConn,
                                       QWidget *AParent)
    : QDialog(AParent), fOwnerFormName(AOwnerFormName), fLayoutClass(ALayoutClass),
      fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    // Checked before any widget is made, because Connection() dereferences the pointer without a
    // test. The pointer is null when the caller gave no connection and the data module is absent
    // or has none.
    if (!fConn)
        throw std::logic_error("the line import needs a company connection");
    setWindowTitle(ACaption);
    auto *layout = new QVBoxLayout(this);

    auto *fieldsBox = new QGroupBox(QStringLiteral("Alanlar"), this);
    auto *fieldsLayout = new QGridLayout(fieldsBox);
    lstFields = Named(new QTreeWidget(fieldsBox), "lstFields");
    lstFields->setHeaderLabels({QStringLiteral("Alan"), QStringLiteral("Uzunluk")});
    lstFields->setRootIsDecorated(false);
    lstFields->setSelectionMode(QAbstractItemView::SingleSelection);
    fieldsLayout->addWidget(lstFields, 0, 0, 6, 1);
    fieldsLayout->addWidget(new QLabel(QStringLiteral("Alan"), fieldsBox), 0, 1);
    edtAlanAdi = Named(new QLineEdit(fieldsBox), "edtAlanAdi");
    fieldsLayout->addWidget(edtAlanAdi, 0, 2);
    fieldsLayout->addWidget(new QLabel(QStringLiteral("Uzunluk"), fieldsBox), 1, 1);
    edtUzunluk = Named(new QLineEdit(fieldsBox), "edtUzunluk");
    fieldsLayout->addWidget(edtUzunluk, 1, 2);
    auto *buttons = new QHBoxLayout;
    sBitBtn1 = Named(new QPushButton(QStringLiteral("Ekle"), fieldsBox), "sBitBtn1");
    sBitBtn2 = Named(new QPushButton(QStringLiteral("Sil"), fieldsBox), "sBitBtn2");
    sBitBtn3 = Named(new QPushButton(QStringLiteral("Onay"), fieldsBox), "sBitBtn3");
    sBitBtn4 = Named(new QPushButton(QStringLiteral("Yukarı Taşı"), fieldsBox), "sBitBtn4");
    sBitBtn5 = Named(new QPushButton(QStringLiteral("Aşağı Taşı"), fieldsBox), "sBitBtn5");
    for (QPushButton *b : {sBitBtn1, sBitBtn2, sBitBtn3, sBitBtn4, sBitBtn5})
        buttons->addWidget(b);
    fieldsLayout->addLayout(buttons, 2, 1, 1, 2);
    layout->addWidget(fieldsBox);

    auto *fileBox = new QWidget(this);
    auto *fileLayout = new QGridLayout(fileBox);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(new QLabel(QStringLiteral("Dosya Adı"), fileBox), 0, 0);
    edtDosya = Named(new QLineEdit(fileBox), "edtDosya");
    btnDosya = Named(new QToolButton(fileBox), "btnDosya");
    btnDosya->setText(QStringLiteral("..."));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edtDosya);
    fileRow->addWidget(btnDosya);
    fileLayout->addLayout(fileRow, 0, 1);
    lblKarakter = new QLabel(QStringLiteral("Ayraç"), fileBox);
    fileLayout->addWidget(lblKarakter, 1, 0);
    edtKarakter = Named(new QLineEdit(fileBox), "edtKarakter");
    fileLayout->addWidget(edtKarakter, 1, 1);
    chkFirstRowIsCaption =
        Named(new QCheckBox(QStringLiteral("Başlık"), fileBox), "chkFirstRowIsCaption");
    chkMiktar = Named(new QCheckBox(QStringLiteral("Miktar Birleştirilme Yapılmasın"), fileBox),
                      "chkMiktar");
    chkListe =
        Named(new QCheckBox(QStringLiteral("Bulunamayan Ürünler İçin Liste Gelmesin"), fileBox),
              "chkListe");
    fileLayout->addWidget(chkFirstRowIsCaption, 2, 1);
    fileLayout->addWidget(chkMiktar, 3, 1);
    fileLayout->addWidget(chkListe, 4, 1);
    layout->addWidget(fileBox);
    // An empty panel below the switches. The derived constructors put their own controls into its
    // layout, so it has to exist before their bodies run.
    pnlOptions = new QWidget(this);
    new QVBoxLayout(pnlOptions);
    pnlOptions->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlOptions);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnImport = Named(new QPushButton(QStringLiteral("İmport"), this), "btnImport");
    btnCancel = Named(new QPushButton(QStringLiteral("Kapat"), this), "btnCancel");
    bottom->addWidget(btnImport);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // The inner lambda drops the checked flag that clicked sends, since the handlers take no
    // arguments and can also be called directly.
    const auto on = [this](QAbstractButton *AButton, void (TfrmLineImportBase::*AHandler)()) {
        connect(AButton, &QAbstractButton::clicked, this,
                [this, AHandler] { (this->*AHandler)(); });
    };
    on(sBitBtn1, &TfrmLineImportBase::sBitBtn1Click);
    on(sBitBtn2, &TfrmLineImportBase::sBitBtn2Click);
    on(sBitBtn3, &TfrmLineImportBase::sBitBtn3Click);
    on(sBitBtn4, &TfrmLineImportBase::sBitBtn4Click);
    on(sBitBtn5, &TfrmLineImportBase::sBitBtn5Click);
    on(btnCancel, &TfrmLineImportBase::btnCancelClick);
    on(btnDosya, &TfrmLineImportBase::edtDosyaButtonClick);
    // btnImportClick is pure virtual here. The call is resolved at the click, when the derived
    // dialog is complete.
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(lstFields, &QTreeWidget::currentItemChanged, this, [this] { lstFieldsSelectItem(); });
}

TfrmLineImportBase::~TfrmLineImportBase() = default;

QString TfrmLineImportBase::MandatoryRenameRefusal() {
    return QStringLiteral("Zorunlu Bir Alanın Adı Değiştirilemez.!");
}

QString TfrmLineImportBase::Key(const char *AName) const {
    return fOwnerFormName + QLatin1Char('_') + QLatin1String(AName);
}

QString TfrmLineImportBase::Prefix() const {
    // The form's own ImportType key decides whether it has settings of its own. For a form F
    // without a value in F_ImportType the prefix is empty, and LoadLayout reads ImportFileName and
    // IMPORT.fmt; with a value, even "0", it reads F_ImportFileName and F_IMPORT.fmt.
    return ReadIni(kImportSection, Key("ImportType")).isEmpty() ? QString() : fOwnerFormName + '_';
}

TQuery &TfrmLineImportBase::Result() const {
    // The result has no substitute as the connection has: a dialog made with its own AConn still
    // needs the data module to import.
    if (!dmdPrj)
        throw std::logic_error("the line import leaves its rows in the data module");
    return *dmdPrj->QryImport;
}

void TfrmLineImportBase::LoadLayout() {
    const QString prefix = Prefix();
    edtDosya->setText(ReadIni(kImportSection, prefix + QStringLiteral("ImportFileName")));
    edtKarakter->setText(ReadIni(kImportSection, prefix + QStringLiteral("ImportAyrac")));
    // The switches are read under the form's own name even when Prefix() is empty, so they do not
    // fall back to the common keys. A missing or unreadable value counts as 0, which is off.
    const auto flag = [this](const char *AName) {
        return ReadIni(kImportSection, Key(AName)).trimmed().toInt() != 0;
    };
    chkMiktar->setChecked(flag("ImportMiktar"));
    chkListe->setChecked(flag("ImportListe"));
    chkFirstRowIsCaption->setChecked(flag("ImportBaslik"));
    // The defaults come first and are replaced as a whole only if the layout file opens and
    // ReadImportLayout accepts it. A missing or unreadable file therefore still leaves a usable
    // field list.
    fFields = DefaultImportFields();
    QFile file(QDir(ProgramFolder()).filePath(prefix + QStringLiteral("IMPORT.fmt")));
    if (file.open(QIODevice::ReadOnly))
        if (auto read = ReadImportLayout(file.readAll()))
            fFields = std::move(*read);
    ShowFields();
}

void TfrmLineImportBase::SaveLayout() {
    if (fSaved)
        return;
    // Set before the write, so a failure is reported once and not again when RunDocumentLineImport
    // calls this after done. It also means that field changes made after the first save are not
    // written.
    fSaved = true;
    // QSaveFile writes to a temporary file and replaces the old layout only at commit, so a failed
    // write leaves the previous layout in place. The name always carries the form's prefix, even
    // if the layout was loaded from the common file.
    QSaveFile file(QDir(ProgramFolder()).filePath(fOwnerFormName + QStringLiteral("_IMPORT.fmt")));
    const QByteArray bytes = WriteImportLayout(fLayoutClass, fFields);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Prompt().ErrorBox(QStringLiteral("%1 Dosyası Yazılamadı.!").arg(file.fileName()));
}

void TfrmLineImportBase::done(int AResult) {
    // accept and reject both end in done, so the layout is kept whether the user imported or just
    // closed the dialog.
    SaveLayout();
    QDialog::done(AResult);
}

void TfrmLineImportBase::ShowFields() {
    // The selected row is remembered by its number, because clear() deletes the items. After a
    // removal the same number points to the next field, or to none if the last one was removed.
    const int current =
        lstFields->currentItem() ? lstFields->indexOfTopLevelItem(lstFields->currentItem()) : -1;
    // Blocks currentItemChanged until the end of the method. Otherwise lstFieldsSelectItem would
    // run while the list is being rebuilt and overwrite what the user typed in the two edit boxes.
    const QSignalBlocker quiet(lstFields);
    lstFields->clear();
    for (const TImportField &field : fFields)
        lstFields->addTopLevelItem(new QTreeWidgetItem(
            {field.Caption, field.SubItems.isEmpty() ? QString() : field.SubItems.first()}));
    if (current >= 0 && current < lstFields->topLevelItemCount())
        lstFields->setCurrentItem(lstFields->topLevelItem(current));
}

std::vector<int> TfrmLineImportBase::Lengths() const {
    std::vector<int> lengths;
    // Follows the list order, so moving a field up or down also moves its width among those given
    // to FixedWidthValues.
    for (const TImportField &field : fFields)
        lengths.push_back(field.Length());
    return lengths;
}

void TfrmLineImportBase::lstFieldsSelectItem() {
    QTreeWidgetItem *item = lstFields->currentItem();
    if (!item)
        return;
    // Row n of the list is fFields[n]. The handlers rely on this, so each change to fFields has to
    // be followed by ShowFields before a row number is used again.
    const TImportField &field = fFields[size_t(lstFields->indexOfTopLevelItem(item))];
    edtAlanAdi->setText(field.Caption);
    edtUzunluk->setText(field.SubItems.isEmpty() ? QString() : field.SubItems.first());
}

void TfrmLineImportBase::sBitBtn1Click() {
    const QString name = edtAlanAdi->text();
    if (name.trimmed().isEmpty())
        return Prompt().ErrorBox(QStringLiteral("Lütfen Bir Alan Adı Belirtin.!"));
    // A length that is no number counts as 0 where the dialog allows it.
    const std::optional<int> length = TypedLength(edtUzunluk->text());
    // A negative number is refused in both dialogs, an unreadable one only where LengthMayBeEmpty
    // is false. "-3" is always refused; "abc" is refused or becomes 0, depending on the dialog.
    if ((length && *length < 0) || (!length && !LengthMayBeEmpty()))
        return Prompt().ErrorBox(QStringLiteral("Lütfen Bir Uzunluk Belirtin.!"));
    for (const TImportField &field : fFields)
        if (field.Caption == name)
            return Prompt().ErrorBox(QStringLiteral("Böyle Bir Alan Mevcut.!"));
    fFields.push_back({name, -1, -1, {QString::number(length.value_or(0))}, false});
    ShowFields();
}

void TfrmLineImportBase::sBitBtn2Click() {
    QTreeWidgetItem *item = lstFields->currentItem();
    if (!item)
        return Prompt().ErrorBox(QStringLiteral("Silinecek Alanı Seçmediniz.!"));
    const int index = lstFields->indexOfTopLevelItem(item);
    // Tested before the erase, so a refused removal changes neither the fields nor the list.
    if (fFields[size_t(index)].Mandatory())
        return Prompt().ErrorBox(
            QStringLiteral("Silmeye Çalıştığınız Alan Zorunlu Bir Alandır. Silemezsiniz.!"));
    fFields.erase(fFields.begin() + index);
    ShowFields();
}

void TfrmLineImportBase::sBitBtn3Click() {
    QTreeWidgetItem *item = lstFields->currentItem();
    if (!item)
        return Prompt().ErrorBox(QStringLiteral("Güncellenecek Alanı Seçmediniz.!"));
    const QString name = edtAlanAdi->text();
    if (name.trimmed().isEmpty())
        return Prompt().ErrorBox(QStringLiteral("Lütfen Bir Alan Adı Belirtin.!"));
    // Stricter than "Ekle": changing a field needs a readable length even where adding one does
    // not. All tests come before the first assignment, so a refusal leaves the field as it was.
    const std::optional<int> length = TypedLength(edtUzunluk->text());
    if (!length || *length < 0)
        return Prompt().ErrorBox(QStringLiteral("Lütfen Bir Uzunluk Belirtin.!"));
    TImportField &field = fFields[size_t(lstFields->indexOfTopLevelItem(item))];
    // The result is read by the three names: a mandatory field keeps its own.
    if (field.Mandatory() && name != field.Caption)
        return Prompt().ErrorBox(MandatoryRenameRefusal());
    field.Caption = name;
    field.SetLength(edtUzunluk->text().trimmed());
    ShowFields();
}

void TfrmLineImportBase::sBitBtn4Click() {
    QTreeWidgetItem *item = lstFields->currentItem();
    const int index = item ? lstFields->indexOfTopLevelItem(item) : -1;
    // The first row, or no selection (-1), has nothing above it to swap with, and only the focus
    // goes back to the list.
    if (index > 0) {
        std::swap(fFields[size_t(index)], fFields[size_t(index - 1)]);
        ShowFields();
        // ShowFields selects the old row number again, which now holds the neighbour. This moves
        // the selection along with the field, so repeated clicks carry it further up, and the edit
        // boxes are refilled because signals are no longer blocked.
        lstFields->setCurrentItem(lstFields->topLevelItem(index - 1));
    }
    lstFields->setFocus();
}

void TfrmLineImportBase::sBitBtn5Click() {
    QTreeWidgetItem *item = lstFields->currentItem();
    const int index = item ? lstFields->indexOfTopLevelItem(item) : -1;
    // The last row is left alone: with 4 fields, index 3 fails because 3 + 1 is not below 4.
    if (index >= 0 && index + 1 < int(fFields.size())) {
        std::swap(fFields[size_t(index)], fFields[size_t(index + 1)]);
        ShowFields();
        lstFields->setCurrentItem(lstFields->topLevelItem(index + 1));
    }
    lstFields->setFocus();
}

void TfrmLineImportBase::btnCancelClick() {
    reject();
}

void TfrmLineImportBase::edtDosyaButtonClick() {
    const QString file =
        Prompt().OpenFileName(windowTitle(), ChooserFilter(FileFilter()), edtDosya->text());
    // An empty answer from the chooser keeps the file name already in the box.
    if (!file.isEmpty())
        edtDosya->setText(file);
}

TLineImportOptions TfrmLineImportBase::Options(bool AOlder) const {
    TLineImportOptions options;
    options.NoMerge = chkMiktar->isChecked();
    options.UnknownList = chkListe->isChecked();
    options.Caption = chkFirstRowIsCaption->isChecked();
    options.EmptyColumnsAfterLoad = AOlder;
    return options;
}

bool TfrmLineImportBase::RunImport(const std::vector<TImportLine> &ALines, bool AOlder) {
    TLineImportRun run(Connection(), fFields, Options(AOlder));
    try {
        // Result() is called inside the try block, so a missing data module is also shown in the
        // error box and ends in false.
        run.Run(ALines, Result(), [this](int i, int n) { Progress(i, n); });
    } catch (const std::exception &e) {
        Progress(-1, 0);
        Prompt().ErrorBox(ErrorText(e));
        return false;
    }
    Progress(-1, 0);
    // The log is taken over only after a run that finished. After an error fLog keeps its earlier
    // content, so callers must look at the return value first.
    fLog = run.Log();
    return true;
}

// --- the import that reads the file itself

TfrmFaturaUrunImportNew::TfrmFaturaUrunImportNew(const QString &AOwnerFormName, TConnection *AConn,
                                                 QWidget *AParent)
    : TfrmLineImportBase(AOwnerFormName, kLayoutClassNew, QStringLiteral("Ürün İmport"), AConn,
                         AParent) {
    setObjectName(QStringLiteral("frmFaturaUrunImportNew"));
    auto *signs = new QWidget(pnlOptions);
    auto *grid = new QGridLayout(signs);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Dosyadaki Ondalık Ayracı"), signs), 0, 0);
    edtOndalikAyraci = Named(new QLineEdit(signs), "edtOndalikAyraci");
    grid->addWidget(edtOndalikAyraci, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dosyadaki Basamak Ayracı"), signs), 1, 0);
    edtBasamakAyraci = Named(new QLineEdit(signs), "edtBasamakAyraci");
    grid->addWidget(edtBasamakAyraci, 1, 1);
    pnlOptions->layout()->addWidget(signs);
    lblInfo = Named(new QLabel(pnlOptions), "lblInfo");
    pnlOptions->layout()->addWidget(lblInfo);
    mMoLog = Named(new QPlainTextEdit(pnlOptions), "mMoLog");
    mMoLog->setReadOnly(true);
    pnlOptions->layout()->addWidget(mMoLog);
    // Fills the controls the base class made. The two signs belong to this dialog alone, so they
    // are read separately below, under the same prefix rule.
    LoadLayout();
    const QString prefix = Prefix();
    edtOndalikAyraci->setText(ReadIni(kImportSection, prefix + QStringLiteral("ImportOndalik")));
    edtBasamakAyraci->setText(ReadIni(kImportSection, prefix + QStringLiteral("ImportBasamak")));
}

QString TfrmFaturaUrunImportNew::FileFilter() const {
    return QStringLiteral("Text Dosyalar|*.txt|Tüm Dosyalar|*.*");
}

void TfrmFaturaUrunImportNew::Progress(int i, int n) {
    if (i < 0) {
        lblInfo->clear();
        return;
    }
    lblInfo->setText(QStringLiteral("%1 / %2").arg(i).arg(n));
    // Events are handled only at every tenth line (0, 10, 20), so the counter can repaint without
    // slowing each line. User input is held back, because a click handled here could start a
    // second import or close the dialog during the run.
    if (i % 10 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmFaturaUrunImportNew::btnImportClick() {
    // Empty sign boxes are filled with the regional signs before anything is stored, so the
    // settings and the parsing below use the same visible values.
    if (edtOndalikAyraci->text().isEmpty())
        edtOndalikAyraci->setText(QString(DecimalSeparator()));
    if (edtBasamakAyraci->text().isEmpty())
        edtBasamakAyraci->setText(QString(ThousandSeparator()));
    const auto write = [this](const char *AKey, const QString &AValue) {
        WriteIni(kImportSection, Key(AKey), AValue);
    };
    const auto flag = [](QCheckBox *ABox) {
        return ABox->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    // The settings are written before the file is looked at, so they stay even if the import
    // fails. A value in ImportType makes Prefix() choose this form's own keys from now on, and "0"
    // is also what selects "Text" in the older dialog.
    write("ImportType", QStringLiteral("0"));
    write("ImportFileName", edtDosya->text());
    write("ImportAyrac", edtKarakter->text());
    write("ImportOndalik", edtOndalikAyraci->text());
    write("ImportBasamak", edtBasamakAyraci->text());
    write("ImportMiktar", flag(chkMiktar));
    write("ImportListe", flag(chkListe));
    write("ImportBaslik", flag(chkFirstRowIsCaption));

    mMoLog->clear();
    fLog.clear();
    // Closes the rows of an earlier import first, so that a return on a missing or unreadable file
    // does not leave them as this import's result.
    Result().Close();
    QFile file(edtDosya->text());
    if (edtDosya->text().isEmpty() || !QFileInfo(file).isFile())
        return Prompt().ErrorBox(QStringLiteral("Dosya Bulunamadı.!"));
    if (!file.open(QIODevice::ReadOnly))
        return Prompt().ErrorBox(QStringLiteral("%1 Dosyası Okunamadı.!")
                                     .arg(QDir::toNativeSeparators(file.fileName())));
    const QStringList text = ImportFileText(file.readAll());
    // The order matters: the file's thousand sign, the file's decimal sign, then the regional
    // decimal sign.
    const TImportSigns signs{edtBasamakAyraci->text(), edtOndalikAyraci->text(),
                             DecimalSeparator()};
    // Not trimmed, so a single space works as a separator. Only the first character is used, and
    // an empty box means fixed-width text cut by the field lengths.
    const QString separator = edtKarakter->text();
    const std::vector<int> lengths = Lengths();
    std::vector<TImportLine> lines;
    lines.reserve(size_t(text.size()));
    for (int i = 0; i < text.size(); ++i) {
        QStringList values = separator.isEmpty() ? FixedWidthValues(text[i], lengths)
                                                 : SplitImportLine(text[i], separator[0]);
        for (QString &value : values)
            value = CleanImportValue(value, signs);
        // Each record keeps the line's number from 0 and its raw text beside the cleaned values. A
        // caption line is passed on as well; the Caption option tells the run about it.
        lines.push_back({i, text[i], std::move(values)});
    }
    if (!RunImport(lines, false))
        return;
    // The dialog closes only when the log is empty. Otherwise it stays open so the user can read
    // the messages and try again.
    if (fLog.isEmpty())
        accept();
    else
        mMoLog->setPlainText(fLog.join('\n'));
}

// --- the older import

TfrmFaturaUrunImport::TfrmFaturaUrunImport(const QString &AOwnerFormName, TConnection *AConn,
                                           QWidget *AParent)
    : TfrmLineImportBase(AOwnerFormName, kLayoutClassOld, QStringLiteral("Ürün İmport"), AConn,
                         AParent) {
    setObjectName(QStringLiteral("frmFaturaUrunImport"));
    auto *box = Named(new QGroupBox(QStringLiteral("Dosya Tipi"), pnlOptions), "grpFileType");
    auto *boxLayout = new QHBoxLayout(box);
    rbText = Named(new QRadioButton(QStringLiteral("Text"), box), "rbText");
    rbExcel = Named(new QRadioButton(QStringLiteral("Excel"), box), "rbExcel");
    boxLayout->addWidget(rbText);
    boxLayout->addWidget(rbExcel);
    rgpFileType = new QButtonGroup(this);
    rgpFileType->setObjectName(QStringLiteral("rgpFileType"));
    rgpFileType->addButton(rbText, 0);
    rgpFileType->addButton(rbExcel, 1);
    pnlOptions->layout()->addWidget(box);
    LoadLayout();
    // Without settings of its own the form takes the file type from the common ImportType key.
    // Only "1" selects Excel; an empty or other value selects text.
    const QString typeKey = Prefix().isEmpty() ? QStringLiteral("ImportType") : Key("ImportType");
    (ReadIni(kImportSection, typeKey).trimmed() == QLatin1String("1") ? rbExcel : rbText)
        ->setChecked(true);
    // Called by hand because idClicked is not sent for setChecked, and the separator box has to
    // match the loaded type from the start.
    rgpFileTypeClick();
    connect(rgpFileType, &QButtonGroup::idClicked, this, [this] { rgpFileTypeClick(); });
}

int TfrmFaturaUrunImport::FileType() const {
    return rbExcel->isChecked() ? 1 : 0;
}

QString TfrmFaturaUrunImport::FileFilter() const {
    return FileType() == 1 ? QStringLiteral("Excel Dosyaları|*.xls|Tüm Dosyalar|*.*")
                           : QStringLiteral("Text Dosyaları|*.txt|Tüm Dosyalar|*.*");
}

bool TfrmFaturaUrunImport::LengthMayBeEmpty() const {
    // A field added without a length gets 0, which btnImportClick leaves out of its column count.
    return FileType() == 1;
}

void TfrmFaturaUrunImport::rgpFileTypeClick() {
    const bool text = FileType() == 0;
    edtKarakter->setVisible(text);
    lblKarakter->setVisible(text);
}

void TfrmFaturaUrunImport::Progress(int, int) {}

void TfrmFaturaUrunImport::btnImportClick() {
    Result().Close();
    const QString fileName = edtDosya->text();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return Prompt().ErrorBox(QStringLiteral("Dosya Bulunamadı.!"));
    const std::vector<int> lengths = Lengths();
    // Only fields with a length other than 0 count as columns. Lengths 13, 0 and 8 give 2; if all
    // are 0, the import is refused for text and Excel alike.
    const qsizetype columns =
        std::count_if(lengths.begin(), lengths.end(), [](int n) { return n != 0; });
    if (columns == 0)
        return Prompt().ErrorBox(QStringLiteral("Text dosyanın sütün sayısı belirtilmemiş.!"));

    std::vector<TImportLine> lines;
    try {
        if (FileType() == 1) {
            const std::vector<QStringList> sheet = ReadXlsSheet(fileName, QStringLiteral("Sayfa1"));
            for (size_t r = 0; r < sheet.size(); ++r) {
                // Each row is brought to exactly that many values. With 2 columns, a row of 5
                // cells keeps its first 2 and a row of 1 cell gets an empty second one. The raw
                // text stored below still holds the whole row.
                QStringList values = sheet[r].mid(0, columns);
                while (values.size() < columns)
                    values << QString();
                for (QString &value : values)
                    value = value.trimmed();
                lines.push_back({int(r), sheet[r].join('\t'), std::move(values)});
            }
        } else {
            QFile file(fileName);
            // Thrown rather than shown here, so that failures of both file types reach the user
            // through the one catch below.
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(QStringLiteral("%1 Dosyası Okunamadı.!")
                                             .arg(QDir::toNativeSeparators(fileName))
                                             .toStdString());
            const QStringList text = ImportFileText(file.readAll());
            // Trimmed, unlike in the newer dialog: a box holding only spaces counts as empty and
            // selects fixed-width text.
            const QString separator = edtKarakter->text().trimmed();
            for (int i = 0; i < text.size(); ++i) {
                QStringList values = separator.isEmpty() ? FixedWidthValues(text[i], lengths)
                                                         : SplitImportLine(text[i], separator[0]);
                for (QString &value : values)
                    value = value.trimmed();
                lines.push_back({i, text[i], std::move(values)});
            }
        }
    } catch (const std::exception &e) {
        return Prompt().ErrorBox(ErrorText(e));
    }
    const auto write = [this](const char *AKey, const QString &AValue) {
        WriteIni(kImportSection, Key(AKey), AValue);
    };
    const auto flag = [](QCheckBox *ABox) {
        return ABox->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    // The settings are stored only after a run that finished, so a failed import leaves the
    // previous ones untouched.
    if (!RunImport(lines, true))
        return;
    write("ImportType", QString::number(FileType()));
    write("ImportFileName", edtDosya->text());
    write("ImportAyrac", edtKarakter->text());
    write("ImportMiktar", flag(chkMiktar));
    write("ImportListe", flag(chkListe));
    write("ImportBaslik", flag(chkFirstRowIsCaption));
    // The load tells of what it could not copy once; the rows it did copy
    // are the result.
    if (!fLog.isEmpty())
        Prompt().SystemMessage(QStringLiteral("İmport Sırasında Hata Oluştu. Hata :") +
                               fLog.first());
    accept();
}

void RunDocumentLineImport(QWidget *AParent, const QString &AOwnerFormName, bool AOlder,
                           TConnection *AConn) {
    // The unique_ptr destroys the dialog on return even though AParent is its Qt parent, so
    // dialogs do not pile up under the calling form.
    std::unique_ptr<TfrmLineImportBase> dialog;
    if (AOlder)
        dialog = std::make_unique<TfrmFaturaUrunImport>(AOwnerFormName, AConn, AParent);
    else
        dialog = std::make_unique<TfrmFaturaUrunImportNew>(AOwnerFormName, AConn, AParent);
    RunModal(*dialog);
    // Does nothing if done has already saved. It covers a modal run that ends without passing
    // through done.
    dialog->SaveLayout();
}
