/*
 * Shows the change log of one form in a window and exports the rows as a spreadsheet. The window
 * gathers its fields into a TLogCriteria, ReadLogRows turns that into parameters of a stored
 * procedure, and the grid takes the returned rows; this runs once when the window first appears
 * and again on each press of the report button. The user filter lives in two fields, a visible
 * code and a hidden ID, which are always changed together. ShowLogWindow is the way in for other
 * code and gives way to an opener installed through SetLogWindowOpener.
 */
#include "core/record/LogWindow.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/text/Regional.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

namespace {
// Holds the replacement opener; empty until SetLogWindowOpener fills it.
TLogWindowOpener &OpenerSlot() {
    static TLogWindowOpener opener;
    return opener;
}

// Throws instead of returning null, so a window without an open company connection fails while it
// is being built and not at its first query.
TConnection &CompanyConnection() {
    if (!dmdPrj || !dmdPrj->connDB)
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    return *dmdPrj->connDB;
}

// Describes the grid: five visible columns, then five hidden ones. Field names must match those
// the procedure returns.
std::vector<TListColumn> LogColumns() {
    auto hidden = [](const char *field) {
        TListColumn c;
        c.FieldName = QLatin1String(field);
        c.Visible = false;
        return c;
    };
    auto shown = [](const char *field, const QString &caption, int width) {
        TListColumn c;
        c.FieldName = QLatin1String(field);
        c.Caption = caption;
        c.Width = width;
        return c;
    };
    TListColumn date = shown("ISLEMTARIHI", QStringLiteral("İşlem Tarihi"), 140);
    // The count of rows appears in the footer under this column, which is why the window turns the
    // footer on.
    date.Summary = TSummaryKind::Count;
    // The visible columns in the order the window shows them; the hidden ones
    // stay with the rows for whoever reads them.
    return {shown("ISLEMTIPIACIKLAMA", QStringLiteral("İşlem Tipi"), 90),
            shown("ONCEKIKOD", QStringLiteral("Önceki Kod"), 160),
            shown("YENIKOD", QStringLiteral("Yeni Kod"), 160),
            shown("USERCODE", QStringLiteral("Kullanıcı Kodu"), 120),
            date,
            hidden("ID"),
            hidden("FORMID"),
            hidden("FORM"),
            hidden("ISLEMTIPI"),
            hidden("USERID")};
}

QDateTimeEdit *DateTimePicker(QWidget *parent, const char *name) {
    auto *edit = new QDateTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    // Shows the time to the second, since the filter covers moments and not whole days.
    edit->setDisplayFormat(ShortDateFormat() + QStringLiteral(" HH:mm:ss"));
    return edit;
}
} // namespace

// The numbers are the positions in cbxIslemTipi: 1 new, 2 edited, 3 deleted. Position 0 (all
// records) and -1 (nothing selected) give an empty text, which ReadLogRows takes as no filter.
QString LogIslemTipiOfIndex(int AIndex) {
    switch (AIndex) {
    case 1:
        return QStringLiteral("I");
    case 2:
        return QStringLiteral("U");
    case 3:
        return QStringLiteral("D");
    default:
        return QString();
    }
}

// Lets users type * as the wildcard: " 12* " becomes "12%". A % typed directly works the same way,
// and a text of blanks becomes empty, which means no filter.
QString LogCodePattern(const QString &AText) {
    QString pattern = AText.trimmed();
    pattern.replace(QLatin1Char('*'), QLatin1Char('%'));
    return pattern;
}

TDataSet ReadLogRows(TConnection &AConn, const TLogCriteria &ACriteria) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_LOG_BROWSE;1"));
    // Fetches the parameter list from which ParamByName picks. Parameters whose criterion is
    // absent are not assigned below.
    sp.Parameters.Refresh();
    if (ACriteria.FormID)
        sp.ParamByName(QStringLiteral("@FORMID")) = *ACriteria.FormID;
    if (ACriteria.UserID)
        sp.ParamByName(QStringLiteral("@USERID")) = *ACriteria.UserID;
    if (ACriteria.IlkTarih.isValid())
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = ACriteria.IlkTarih;
    if (ACriteria.SonTarih.isValid())
        sp.ParamByName(QStringLiteral("@SONTARIH")) = ACriteria.SonTarih;
    if (!ACriteria.IslemTipi.isEmpty())
        sp.ParamByName(QStringLiteral("@ISLEMTIPI")) = ACriteria.IslemTipi;
    // Tested after the conversion, so that a field holding only blanks does not become a filter.
    const QString oncekiKod = LogCodePattern(ACriteria.OncekiKod);
    if (!oncekiKod.isEmpty())
        sp.ParamByName(QStringLiteral("@ONCEKIKOD")) = oncekiKod;
    const QString yeniKod = LogCodePattern(ACriteria.YeniKod);
    if (!yeniKod.isEmpty())
        sp.ParamByName(QStringLiteral("@YENIKOD")) = yeniKod;
    sp.Open();
    // The procedure object ends with this function; the rows are handed back as a value of their
    // own.
    return sp.Data();
}

// ---------------------------------------------------------------------------
// TfrmLogs

TfrmLogs::TfrmLogs(int AFormID, TConnection *AConn, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), fFormID(AFormID),
      fConn(AConn ? AConn : &CompanyConnection()) {
    // Object names let the widgets be found from outside by the same names as the members.
    setObjectName(QStringLiteral("frmLogs"));
    setWindowTitle(QStringLiteral("İşlem Logları"));
    resize(820, 520);

    edtUserCode = new TLookupEdit(this);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    // Only the list fills it, so that the code shown is always that of edtUserID.
    edtUserCode->setReadOnly(true);
    // A read-only field ignores Delete and Backspace, so the filter catches them to clear the
    // chosen user.
    edtUserCode->installEventFilter(this);
    // Never shown: it carries the ID that Criteria sends, while edtUserCode holds the code for the
    // eye.
    edtUserID = new QLineEdit(this);
    edtUserID->setObjectName(QStringLiteral("edtUserID"));
    edtUserID->hide();
    edtIlkTarih = DateTimePicker(this, "edtIlkTarih");
    edtSonTarih = DateTimePicker(this, "edtSonTarih");
    // Read once, so both ends rest on the same moment: the window opens on the last day up to now.
    // The end does not move on by itself, so for later entries the user has to change it.
    const QDateTime now = QDateTime::currentDateTime();
    edtIlkTarih->setDateTime(now.addDays(-1));
    edtSonTarih->setDateTime(now);
    cbxIslemTipi = new QComboBox(this);
    cbxIslemTipi->setObjectName(QStringLiteral("cbxIslemTipi"));
    // The order is tied to LogIslemTipiOfIndex; an item inserted or moved here needs the same
    // change there.
    cbxIslemTipi->addItems({QStringLiteral("Tüm Kayıtlar"), QStringLiteral("Yeni Kayıtlar"),
                            QStringLiteral("Düzenlenen Kayıtlar"),
                            QStringLiteral("Silinen Kayıtlar")});
    cbxIslemTipi->setCurrentIndex(0);
    edtOncekiKod = new QLineEdit(this);
    edtOncekiKod->setObjectName(QStringLiteral("edtOncekiKod"));
    edtYeniKod = new QLineEdit(this);
    edtYeniKod->setObjectName(QStringLiteral("edtYeniKod"));
    btnOk = new QPushButton(QStringLiteral("Rapor"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));

    grdList = new TListGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetColumns(LogColumns());
    grdList->SetEmptyText(QStringLiteral("Gösterilecek Veri Bulunamadı"));
    grdList->SetFooterVisible(true);

    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *top = new QGridLayout;
    auto label = [this](const QString &text) { return new QLabel(text, this); };
    top->addWidget(label(QStringLiteral("Kullanıcı Kodu")), 0, 0);
    top->addWidget(edtUserCode, 0, 1);
    top->addWidget(label(QStringLiteral("İlk Tarih")), 0, 2);
    top->addWidget(edtIlkTarih, 0, 3);
    top->addWidget(label(QStringLiteral("Son Tarih")), 0, 4);
    top->addWidget(edtSonTarih, 0, 5);
    top->addWidget(label(QStringLiteral("İşlem Tipi")), 1, 0);
    top->addWidget(cbxIslemTipi, 1, 1);
    top->addWidget(label(QStringLiteral("Önceki Kod")), 1, 2);
    top->addWidget(edtOncekiKod, 1, 3);
    top->addWidget(label(QStringLiteral("Yeni Kod")), 1, 4);
    top->addWidget(edtYeniKod, 1, 5);
    // Spans both rows of filter fields.
    top->addWidget(btnOk, 0, 6, 2, 1);
    top->addWidget(lblInfo, 2, 0, 1, 7);
    // Placed in the layout though hidden; a hidden widget takes no room there.
    top->addWidget(edtUserID, 3, 0);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnExcel);
    bottom->addStretch();
    bottom->addWidget(btnClose);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(grdList, 1);
    main->addLayout(bottom);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtUserCode, &TLookupEdit::LookupRequested, this, [this] { edtUserCodeLookup(); });
}

TfrmLogs::~TfrmLogs() = default;

// The form ID is always set, so the window shows the log of one form only. An empty user ID fails
// the conversion, and UserID stays unset: all users.
TLogCriteria TfrmLogs::Criteria() const {
    TLogCriteria c;
    c.FormID = fFormID;
    bool ok = false;
    const int user = edtUserID->text().trimmed().toInt(&ok);
    if (ok)
        c.UserID = user;
    c.IlkTarih = edtIlkTarih->dateTime();
    c.SonTarih = edtSonTarih->dateTime();
    c.IslemTipi = LogIslemTipiOfIndex(cbxIslemTipi->currentIndex());
    c.OncekiKod = edtOncekiKod->text();
    c.YeniKod = edtYeniKod->text();
    return c;
}

void TfrmLogs::btnOkClick() {
    lblInfo->setText(QStringLiteral("Lütfen Bekleyiniz. Log Bilgiler Getiriliyor..."));
    // Keeps the grid from repainting while its rows are replaced. Both ways out have to switch it
    // on again, or the grid would stay frozen.
    grdList->setUpdatesEnabled(false);
    try {
        // The rows are read before SetData is entered, so a failed query leaves the earlier rows
        // in the grid.
        grdList->SetData(ReadLogRows(*fConn, Criteria()));
    } catch (const EDatabaseError &e) {
        // Done before the message box, so that the grid can repaint while the box is open.
        grdList->setUpdatesEnabled(true);
        Prompt().ErrorBox(QStringLiteral("Hata : ") + e.Message);
        lblInfo->clear();
        return;
    }
    grdList->setUpdatesEnabled(true);
    lblInfo->clear();
}

void TfrmLogs::btnExcelClick() {
    QString fileName = Prompt().SaveFileName(
        QString(), QStringLiteral("Excel Dosyaları (*.xls);;Tüm Dosyalar (*)"), QString());
    // An empty name means that the user cancelled.
    if (fileName.isEmpty())
        return;
    // Adds the ending unless it is there in any case: "rapor" becomes "rapor.xls", "RAPOR.XLS"
    // stays, and "rapor.xlsx" becomes "rapor.xlsx.xls".
    if (QFileInfo(fileName).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) != 0)
        fileName += QStringLiteral(".xls");

    const TListGridModel &model = *grdList->Model();
    QStringList captions;
    std::vector<int> columns;
    // Follows the order on screen, including columns the user has moved, and leaves out hidden
    // ones. Captions and cells use the same column list, so they stay aligned.
    for (int column : grdList->ColumnsInViewOrder()) {
        if (!model.Column(column).Visible)
            continue;
        columns.push_back(column);
        captions << model.headerData(column, Qt::Horizontal).toString();
    }
    QList<QStringList> rows;
    for (int row = 0; row < model.RowCount(); ++row) {
        QStringList cells;
        // Takes the text as displayed, so the file shows dates and numbers the way the grid does.
        for (int column : columns)
            cells << model.DisplayText(row, column);
        rows << cells;
    }
    if (!WriteSpreadsheetFile(fileName, captions, rows))
        Prompt().ErrorBox(QStringLiteral("Hata : %1 dosyası yazılamadı.").arg(fileName));
}

void TfrmLogs::edtUserCodeLookup() {
    const auto &pick = Hooks().Session.PickUser;
    // Without an installed picker the lookup does nothing.
    if (!pick)
        return;
    const std::optional<TLookupChoice> user = pick(this, fConn);
    // A cancelled choice keeps the user selected before.
    if (!user)
        return;
    // Both fields change together; otherwise the filter would differ from the code on display.
    edtUserID->setText(user->ID);
    edtUserCode->setText(user->Text);
}

void TfrmLogs::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A window can be shown more than once. Only the first time runs the query, so later ones keep
    // the rows and spare the database.
    if (fShown)
        return;
    fShown = true;
    btnOkClick();
}

void TfrmLogs::keyPressEvent(QKeyEvent *event) {
    // F10 opens the user list from the keyboard while the code field has the focus.
    if (event->key() == Qt::Key_F10 && focusWidget() == edtUserCode) {
        edtUserCodeLookup();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmLogs::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edtUserCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            // The ID goes with the code, so the next report covers all users. The rows already
            // shown stay until then.
            edtUserID->clear();
            edtUserCode->clear();
            // True ends the handling here, and the field itself does not see the key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

bool WriteSpreadsheetFile(const QString &AFileName, const QStringList &ACaptions,
                          const QList<QStringList> &ARows) {
    // The data goes to a temporary file that replaces the target only at commit, so an existing
    // file survives a failed export.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Written in the form spreadsheet programs expect: the default namespace
    // and the "ss" prefix for the same name, elements without a prefix.
    const QString ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"),
                                   QStringLiteral("progid=\"Excel.Sheet\""));
    xml.writeStartElement(QStringLiteral("Workbook"));
    // Both declarations are written as plain attributes, so that elements appear without a prefix
    // and attributes can carry "ss:" literally.
    xml.writeAttribute(QStringLiteral("xmlns"), ns);
    xml.writeAttribute(QStringLiteral("xmlns:ss"), ns);
    xml.writeStartElement(QStringLiteral("Worksheet"));
    xml.writeAttribute(QStringLiteral("ss:Name"), QStringLiteral("Sayfa1"));
    xml.writeStartElement(QStringLiteral("Table"));
    auto writeRow = [&](const QStringList &cells) {
        xml.writeStartElement(QStringLiteral("Row"));
        for (const QString &text : cells) {
            xml.writeStartElement(QStringLiteral("Cell"));
            xml.writeStartElement(QStringLiteral("Data"));
            // Each cell is typed as text, so a code such as "00123" keeps its leading zeros and is
            // not turned into a number.
            xml.writeAttribute(QStringLiteral("ss:Type"), QStringLiteral("String"));
            // writeCharacters escapes <, > and &, so cell texts may hold them.
            xml.writeCharacters(text);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    };
    // Captions become the first row of the sheet, in the same cell form as the data.
    writeRow(ACaptions);
    for (const QStringList &row : ARows)
        writeRow(row);
    xml.writeEndElement(); // Table
    xml.writeEndElement(); // Worksheet
    xml.writeEndElement(); // Workbook
    xml.writeEndDocument();
    // After a write error commit is not reached, and the temporary file is dropped.
    return !xml.hasError() && file.commit();
}

// Replaces the earlier opener; an empty function brings back the built-in window.
void SetLogWindowOpener(TLogWindowOpener AOpener) {
    OpenerSlot() = std::move(AOpener);
}

// Opens on the company connection, so without one the constructor's EDatabaseError reaches the
// caller.
void ShowLogWindow(int AFormID) {
    if (const TLogWindowOpener &opener = OpenerSlot()) {
        opener(AFormID);
        return;
    }
    // The window lives on the stack and is gone once RunModal returns.
    TfrmLogs window(AFormID);
    RunModal(window);
}
