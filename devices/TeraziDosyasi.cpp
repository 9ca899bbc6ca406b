/*
 * Writes one text file for each ticked scale type. The window loads the types from the database
 * into a checkable list; a run then calls the procedure a ticked type names, joins the DATA values
 * of its rows, encodes them and replaces the file at the type's path. Checking the path, encoding
 * and writing are free functions that report a failure as text. The chosen stock IDs are a global,
 * so a new window starts with the earlier choice. A run lets window messages through, which is why
 * closing and restarting are blocked until it ends.
 */
#include "devices/TeraziDosyasi.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/text/Codec.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "devices/db/TeraziDatabase.h"
#include "stock/lookups/StokLists.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

// Goes to the procedures as @STOKIDS. Opening the stock picker empties it, and so does a run with
// chkTumStoklar ticked, so the choice has to be made again after either.
QString TeraziStokIDs;

TTeraziTip::TTeraziTip(const QString &AFiyatTipID, const QString &ADosyaAdi,
                       const QString &AProcedureName, bool AIsCrlf)
    : fFiyatTipID(AFiyatTipID), fDosyaAdi(ADosyaAdi), fProcedureName(AProcedureName),
      fIsCrlf(AIsCrlf) {}

// The line break ends a value instead of separating two, so the last value has one too: "A" and
// "B" give A, CR, LF, B, CR, LF with ACrlf and plain AB without. No values give an empty text.
QByteArray ScaleFileBytes(const QStringList &AValues, bool ACrlf) {
    QString text;
    for (const QString &value : AValues) {
        text += value;
        if (ACrlf)
            text += QStringLiteral("\r\n");
    }
    return EncodeText(text, TCodePage::Windows1254);
}

QString ScaleFilePathRefusal(const QString &APath) {
    const QFileInfo info(APath);
    if (APath.trimmed().isEmpty() || info.isRelative())
        return APath + QStringLiteral(" : Dosya Adı Tam Yol Olarak Yazılmalıdır.!");
    // A path where nothing exists yet passes, so the first run can create the file; a folder of
    // that name is refused.
    if (info.exists() && !info.isFile())
        return APath + QStringLiteral(" : Dosya Adı Bir Dosya Göstermiyor.!");
    return QString();
}

QString WriteScaleFile(const QString &APath, const QByteArray &ABytes) {
    const QString refusal = ScaleFilePathRefusal(APath);
    if (!refusal.isEmpty())
        return refusal;
    QSaveFile file(APath);
    // The write is tried once open has succeeded, and a write shorter than the data counts as a
    // failure, so a cut-off file is not committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(ABytes) != ABytes.size()) {
        // Taken before cancelWriting, so the text tells why the open or the write failed and not
        // that the save was cancelled.
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

TfrmTeraziDosyasi::TfrmTeraziDosyasi(QWidget *parent, TConnection *AConn)
    : QWidget(parent, Qt::Window), fConn(AConn) {
    setObjectName(QStringLiteral("frmTeraziDosyasi"));
    setWindowTitle(QStringLiteral("Terazi Dosyası Oluşturma"));
    // Closing deletes the object, so it must be created with new and not be used after it has
    // closed. This is also why closeEvent holds a close back during a run.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *dates = new QGridLayout;
    dtpIlkTarih = new QDateTimeEdit(this);
    dtpIlkTarih->setObjectName(QStringLiteral("dtpIlkTarih"));
    dtpSonTarih = new QDateTimeEdit(this);
    dtpSonTarih->setObjectName(QStringLiteral("dtpSonTarih"));
    const QDate today = QDate::currentDate();
    dtpIlkTarih->setDateTime(QDateTime(today, QTime(0, 0, 1)));
    dtpSonTarih->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    dates->addWidget(new QLabel(QStringLiteral("İlk Tarih"), this), 0, 0);
    dates->addWidget(dtpIlkTarih, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Son Tarih"), this), 1, 0);
    dates->addWidget(dtpSonTarih, 1, 1);
    layout->addLayout(dates);

    layout->addWidget(new QLabel(QStringLiteral("Terazi Tipleri"), this));
    lstTeraziTipleri = new QListWidget(this);
    lstTeraziTipleri->setObjectName(QStringLiteral("lstTeraziTipleri"));
    lstTeraziTipleri->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(QStringLiteral("Tümünü Seç"), lstTeraziTipleri);
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    auto *none = new QAction(QStringLiteral("Seçimi Temizle"), lstTeraziTipleri);
    none->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    lstTeraziTipleri->addAction(all);
    lstTeraziTipleri->addAction(none);
    connect(all, &QAction::triggered, this, [this] { SelectAll(true); });
    connect(none, &QAction::triggered, this, [this] { SelectAll(false); });
    layout->addWidget(lstTeraziTipleri);

    auto *choices = new QHBoxLayout;
    chkTumStoklar = new QCheckBox(QStringLiteral("Tüm Stoklar"), this);
    chkTumStoklar->setObjectName(QStringLiteral("chkTumStoklar"));
    chkFiyatiDegisenler = new QCheckBox(QStringLiteral("Fiyatı Değişenler"), this);
    chkFiyatiDegisenler->setObjectName(QStringLiteral("chkFiyatiDegisenler"));
    btnStokSecimi = new QPushButton(QStringLiteral("Stok Seçimi"), this);
    btnStokSecimi->setObjectName(QStringLiteral("btnStokSecimi"));
    choices->addWidget(chkTumStoklar);
    choices->addWidget(chkFiyatiDegisenler);
    choices->addWidget(btnStokSecimi);
    layout->addLayout(choices);

    memSonuc = new QPlainTextEdit(this);
    memSonuc->setObjectName(QStringLiteral("memSonuc"));
    memSonuc->setReadOnly(true);
    layout->addWidget(memSonuc);
    pbDurum = new QProgressBar(this);
    pbDurum->setObjectName(QStringLiteral("pbDurum"));
    layout->addWidget(pbDurum);
    lblBilgi = new QLabel(this);
    lblBilgi->setObjectName(QStringLiteral("lblBilgi"));
    layout->addWidget(lblBilgi);

    auto *buttons = new QHBoxLayout;
    btnDosyaOlustur = new QPushButton(QStringLiteral("Dosya Oluştur"), this);
    btnDosyaOlustur->setObjectName(QStringLiteral("btnDosyaOlustur"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    buttons->addStretch();
    buttons->addWidget(btnDosyaOlustur);
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons);
    connect(btnStokSecimi, &QPushButton::clicked, this, [this] { btnStokSecimiClick(); });
    connect(btnDosyaOlustur, &QPushButton::clicked, this, [this] { btnDosyaOlusturClick(); });
    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    setFixedSize(520, 560);

    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_TERAZI_TIP_LIST;1"));
        sp.Open();
        for (; !sp.Eof(); sp.Next()) {
            // Row i of the list belongs to fTipler[i], which is how Tip(i) finds the file and
            // procedure of a ticked row. The two must grow together, and the list must not be
            // sorted or filtered on its own.
            fTipler.push_back(std::make_unique<TTeraziTip>(
                sp.FieldByName(QStringLiteral("FIYATTIPID")).AsString(),
                sp.FieldByName(QStringLiteral("DOSYAADI")).AsString(),
                sp.FieldByName(QStringLiteral("PROCEDURENAME")).AsString(),
                sp.FieldByName(QStringLiteral("CRLF")).AsBoolean()));
            auto *item = new QListWidgetItem(sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString(),
                                             lstTeraziTipleri);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

TfrmTeraziDosyasi::~TfrmTeraziDosyasi() = default;

TConnection &TfrmTeraziDosyasi::Connection() const {
    return fConn ? *fConn : *dmdPrj->connDB;
}

void TfrmTeraziDosyasi::SelectAll(bool AChecked) {
    for (int i = 0; i < lstTeraziTipleri->count(); ++i)
        lstTeraziTipleri->item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

void TfrmTeraziDosyasi::btnStokSecimiClick() {
    // Emptied before the list opens, so cancelling it also drops the earlier choice. Accepted rows
    // with the IDs 12 and 40 give "12,40".
    TeraziStokIDs.clear();
    TfrmlstStok list(true, QStringLiteral("ID"), QString(), QString(), this, &Connection());
    if (RunModal(list) != QDialog::Accepted)
        return;
    QStringList ids;
    const TDataSet &chosen = list.csSubList();
    for (int r = 0; r < chosen.RecordCount(); ++r)
        ids << chosen.Value(r, QStringLiteral("ID")).AsString();
    TeraziStokIDs = ids.join(QLatin1Char(','));
}

void TfrmTeraziDosyasi::SetRunning(bool ARunning) {
    // Window messages are let through during a run: a second run must not
    // start inside it, nor the window close under it.
    fRunning = ARunning;
    for (QWidget *w : std::initializer_list<QWidget *>{
             btnDosyaOlustur, btnKapat, btnStokSecimi, lstTeraziTipleri, chkTumStoklar,
             chkFiyatiDegisenler, dtpIlkTarih, dtpSonTarih})
        w->setEnabled(!ARunning);
}

// A close during a run would delete the window while btnDosyaOlusturClick is still using it, so it
// is ignored until SetRunning(false).
void TfrmTeraziDosyasi::closeEvent(QCloseEvent *AEvent) {
    if (fRunning) {
        AEvent->ignore();
        return;
    }
    QWidget::closeEvent(AEvent);
}

// Works through the ticked types in list order and stops at the first failure. Files written
// before it stay as they are, and memSonuc names them.
bool TfrmTeraziDosyasi::btnDosyaOlusturClick() {
    // processEvents below can deliver a new call before the first one has returned; it is turned
    // away here.
    if (fRunning)
        return false;
    memSonuc->clear();
    if (!chkTumStoklar->isChecked() && TeraziStokIDs.isEmpty() &&
        !chkFiyatiDegisenler->isChecked()) {
        ShowMessageForm(QStringLiteral("Stok Seçimi Yada Fiyatı Değişenler Seçimi Yapılmamış.!"),
                        mtWarning);
        return false;
    }
    if (chkTumStoklar->isChecked())
        TeraziStokIDs.clear();
    SetRunning(true);
    // Its destructor enables the controls again on each way out, including the early returns and
    // an exception that is not caught here.
    struct TRunEnd {
        TfrmTeraziDosyasi *Form;
        ~TRunEnd() { Form->SetRunning(false); }
    } runEnd{this};

    for (int i = 0; i < lstTeraziTipleri->count(); ++i) {
        if (lstTeraziTipleri->item(i)->checkState() != Qt::Checked)
            continue;
        const QString name = lstTeraziTipleri->item(i)->text();
        const TTeraziTip &tip = Tip(i);
        // Declared outside the try so the rows are still there after the procedure object has
        // gone.
        TDataSet rows;
        try {
            // The name comes from a database record, so it is tested before anything is executed.
            // Throwing EDatabaseError sends a refusal down the same path as a database failure.
            if (!IsScaleFileProcedure(tip.fProcedureName))
                throw EDatabaseError(ScaleFileProcedureRefusal(tip.fProcedureName));
            TStoredProc sp(&Connection());
            sp.SetProcedureName(tip.fProcedureName.trimmed());
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@STOKIDS")) = TeraziStokIDs;
            sp.ParamByName(QStringLiteral("@ILKTARIH")) = dtpIlkTarih->dateTime();
            sp.ParamByName(QStringLiteral("@SONTARIH")) = dtpSonTarih->dateTime();
            sp.ParamByName(QStringLiteral("@FIYATTIPID")) = tip.fFiyatTipID;
            sp.ParamByName(QStringLiteral("@ISFIYATDEGISEN")) = chkFiyatiDegisenler->isChecked();
            sp.Open();
            rows = sp.Data();
        } catch (const EDatabaseError &e) {
            lblBilgi->setText(e.Message);
            Prompt().ErrorBox(QStringLiteral("Hata : ") + e.Message);
            return false;
        }
        lblBilgi->setText(name + QStringLiteral(" Dosyası Hazırlanıyor. Lütfen Bekleyiniz..."));
        const int count = rows.RecordCount();
        pbDurum->setMaximum(count);
        QStringList values;
        for (int r = 0; r < count; ++r) {
            values << rows.Value(r, QStringLiteral("DATA")).AsString();
            pbDurum->setValue(r + 1);
            lblBilgi->setText(
                QStringLiteral("%1 / %2 Adet Kayıt Oluşturuldu.").arg(r + 1).arg(count));
            // With 25 rows the window handles its events after rows 10 and 20. They can reach the
            // handlers of this window, which is why SetRunning(true) came first.
            if ((r + 1) % 10 == 0)
                QCoreApplication::processEvents();
        }
        // Written after the loop has gathered the values. A type with no rows still replaces its
        // file, with an empty one.
        const QString error = WriteScaleFile(tip.fDosyaAdi, ScaleFileBytes(values, tip.fIsCrlf));
        if (!error.isEmpty()) {
            pbDurum->reset();
            lblBilgi->setText(QStringLiteral("Hata : ") + error);
            return false;
        }
        memSonuc->appendPlainText(name + QStringLiteral(" Terazi Tipine Ait ") + tip.fDosyaAdi +
                                  QStringLiteral(" Dosyası Oluşturuldu."));
    }
    // Reached when no ticked type failed, which includes a run with nothing ticked.
    lblBilgi->clear();
    memSonuc->appendPlainText(QStringLiteral("İşlem Tamamlandı."));
    return true;
}
