/*
 * Shows the keys of the settings file in one window and writes them back. The constructor builds
 * the controls and reads the script files; the first showing opens the company connection, and
 * RefreshConnection then fills the fields from the file. Saving goes the other way through
 * WriteKeys and demands an open connection. The visible warehouse and cost-centre fields are each
 * paired with a hidden ID field, which is what the file stores; focus events and text changes keep
 * each pair in step through lookups in the company database. AppendDbListEntry stands apart and
 * adds a connection to the list in section DBLIST.
 */
#include "setup-tool/Settings.h"
#include "core/config/DbList.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "setup-tool/DatabaseScripts.h"
#include "setup-tool/SettingsWidgets.h"
#include "setup-tool/SetupMessage.h"
#include "setup-tool/SetupPlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {
const QString kDB = QStringLiteral("DB");
const QString kHKS = QStringLiteral("HKS");

QString Db(const char *key) {
    return ReadIni(kDB, QLatin1String(key));
}

// A check box is ticked when its key reads as a number other than 0.
bool Ticked(const QString &value) {
    // toInt clears ok for empty or non-numeric text, so "" and "abc" read as unticked, while "1",
    // "2" and "-1" read as ticked.
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n != 0;
}

// The number a key holds, or the given default when it holds none.
int NumberOr(const QString &value, int fallback) {
    bool ok = false;
    // ok tells a stored zero from text without a number: "0" gives 0, while "" gives the default.
    const int n = value.toInt(&ok);
    return ok ? n : fallback;
}

// The counterpart of Ticked. It writes nothing but "1" or "0", so a "2" entered in the file by
// hand becomes "1" at the next save.
QString Flag(const QCheckBox *box) {
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Hands the widget back with its own type, so that creating, naming and assigning it fit in one
// expression.
template <class W> W *Named(W *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The warehouse and cost-centre lookups: the first row's column, "" when none.
QString LookUp(TConnection &conn, const QString &proc, const QString &param, const QVariant &value,
               const QString &column) {
    TStoredProc sp(&conn);
    sp.SetProcedureName(proc);
    // The order matters: the procedure name decides which parameters are loaded here, and
    // ParamByName then looks for one of them.
    sp.Parameters.Refresh();
    sp.ParamByName(param) = value;
    sp.Open();
    // The callers take "" as "no such record" and clear both fields of the pair.
    return sp.IsEmpty() ? QString() : sp.FieldByName(column).AsString();
}
} // namespace

TfrmSettings::TfrmSettings(QWidget *parent)
    : QWidget(parent), fConnEta(std::make_unique<TConnection>()),
      fConnMrk(std::make_unique<TConnection>()) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    // The controls come first because FormCreate sets hints on them and fills the printer list.
    BuildControls();
    FormCreate();
    // The window needs its final size before it is moved, since the centring below works from its
    // rectangle.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmSettings::~TfrmSettings() = default;

// ---------------------------------------------------------------- controls

void TfrmSettings::BuildControls() {
    // Lays the window out in two columns, the connections, e-mail and HKS fields on the left and
    // the workplace settings on the right. The signals of the main fields and buttons are
    // connected near the end, once the controls they name exist.
    auto *main = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    main->addLayout(columns);

    auto *connections = new QGroupBox(QStringLiteral("Veri Tabanı"), this);
    auto *settings = new QGroupBox(QStringLiteral("Ayarlar"), this);
    columns->addWidget(connections, 3);
    columns->addWidget(settings, 2);
    TFieldGrid left(connections);
    TFieldGrid right(settings);
    left.StretchControls();
    right.StretchControls();

    edtConnStr = Named(new TConnStrEdit(this), "edtConnStr");
    edtConnEtaStr = Named(new TConnStrEdit(this), "edtConnEtaStr");
    edtConnMrk = Named(new TConnStrEdit(this), "edtConnMrk");
    edtConnPuan = Named(new TConnStrEdit(this), "edtConnPuan");
    edtConnKvOnline = Named(new TConnStrEdit(this), "edtConnKvOnline");
    btnUpdate = Named(new QPushButton(QStringLiteral("Güncelle"), this), "btnUpdate");
    btnUpdateEta = Named(new QPushButton(QStringLiteral("Güncelle"), this), "btnUpdateEta");
    left.Row(QStringLiteral("Veri Tabanı"), edtConnStr, {btnUpdate});
    left.Row(QStringLiteral("Muhasebe Veri Tabanı"), edtConnEtaStr, {btnUpdateEta});
    left.Row(QStringLiteral("Merkez Veri Tabanı"), edtConnMrk);
    left.Row(QStringLiteral("Puan Veri Tabanı"), edtConnPuan);
    left.Row(QStringLiteral("KvOnline Veri Tabanı"), edtConnKvOnline);

    edtDBName = Named(new TUpperCaseEdit(this), "edtDBName");
    btnCreate = Named(new QPushButton(QStringLiteral("Oluştur"), this), "btnCreate");
    left.Row(QStringLiteral("Veri Tabanı Adı"), edtDBName, {btnCreate});

    edtBarkodPort = Named(new QLineEdit(this), "edtBarkodPort");
    edtEmail = Named(new QLineEdit(this), "edtEmail");
    edtEmailPort = Named(new TSpinEdit(this), "edtEmailPort");
    edtEmailHost = Named(new QLineEdit(this), "edtEmailHost");
    left.Row(QStringLiteral("Barkod Portu"), edtBarkodPort);
    left.Row(QStringLiteral("Email Adresi"), edtEmail);
    left.Row(QStringLiteral("Email Port No"), edtEmailPort);
    left.Row(QStringLiteral("Email Host"), edtEmailHost);

    edtHksUserName = Named(new QLineEdit(this), "edtHksUserName");
    edtHksPassword = Named(new QLineEdit(this), "edtHksPassword");
    edtHksPassword->setEchoMode(QLineEdit::Password);
    edtHksWebServicePassword = Named(new QLineEdit(this), "edtHksWebServicePassword");
    edtHksWebServicePassword->setEchoMode(QLineEdit::Password);
    left.Row(QStringLiteral("HKS Kullanıcı Adı"), edtHksUserName);
    left.Row(QStringLiteral("HKS Şifre"), edtHksPassword);
    left.Row(QStringLiteral("HKS Web Servis Şifresi"), edtHksWebServicePassword);
    edtHksServisAdresi = Named(new QLineEdit(this), "edtHksServisAdresi");
    edtHksServisAdresi->setPlaceholderText(QStringLiteral("https://"));
    left.Row(QStringLiteral("HKS Servis Adresi"), edtHksServisAdresi);

    edtAlisFiyatTipID = Named(new QLineEdit(this), "edtAlisFiyatTipID");
    edtSatisFiyatTipID = Named(new QLineEdit(this), "edtSatisFiyatTipID");
    edtSatisFiyatTipID2 = Named(new QLineEdit(this), "edtSatisFiyatTipID2");
    edtSubeID = Named(new QLineEdit(this), "edtSubeID");
    right.Row(QStringLiteral("Alış Fiyat Tip ID (Şb)"), edtAlisFiyatTipID);
    right.Row(QStringLiteral("Satış Fiyat Tip ID (Şb)"), edtSatisFiyatTipID);
    right.Row(QStringLiteral("2. Satış Fiyat Tip ID (Şb)"), edtSatisFiyatTipID2);
    right.Row(QStringLiteral("Merkezdeki Şube ID"), edtSubeID);

    edtDepoKodu = Named(new QLineEdit(this), "edtDepoKodu");
    edtDepoID = Named(new QLineEdit(this), "edtDepoID");
    // The ID fields are in no layout row. As children of the window they would appear in its top
    // left corner if they were not hidden.
    edtDepoID->hide();
    edtMasrafMerkezi = Named(new QLineEdit(this), "edtMasrafMerkezi");
    edtMasrafMerkeziID = Named(new QLineEdit(this), "edtMasrafMerkeziID");
    edtMasrafMerkeziID->hide();
    right.Row(QStringLiteral("Depo Kodu"), edtDepoKodu);
    right.Row(QStringLiteral("Masraf Merkezi"), edtMasrafMerkezi);

    chkArkaPlanGizle =
        Named(new QCheckBox(QStringLiteral("Arka Planı Gizle"), this), "chkArkaPlanGizle");
    chkArgox = Named(new QCheckBox(QStringLiteral("Argox"), this), "chkArgox");
    chkOtoBarkod =
        Named(new QCheckBox(QStringLiteral("Otomatik\nBarkod Basılsın"), this), "chkOtoBarkod");
    edtOtoBarkodTime = Named(new TSpinEdit(this), "edtOtoBarkodTime");
    right.Row(QString(), chkArkaPlanGizle);
    right.Row(QString(), chkArgox);
    right.Row(QString(), chkOtoBarkod);
    right.Row(QString(), edtOtoBarkodTime, {new QLabel(QStringLiteral("sn"))});

    // Makes a folder field together with its "..." button. The button is handed back separately
    // because it is needed just for its signal and its row and has no member of its own.
    auto folderField = [this](const char *name) {
        auto *edit = Named(new QLineEdit(this), name);
        // ChooseFolder reads this limit back to cut a chosen path to length.
        edit->setMaxLength(255);
        auto *button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        return std::pair{edit, button};
    };
    auto [pathData, pathDataButton] = folderField("edtPathData");
    auto [pathHareket, pathHareketButton] = folderField("edtPathHareket");
    edtPathData = pathData;
    edtPathHareket = pathHareket;
    connect(pathDataButton, &QToolButton::clicked, this, &TfrmSettings::edtPathDataButtonClick);
    connect(pathHareketButton, &QToolButton::clicked, this,
            &TfrmSettings::edtPathHareketButtonClick);
    right.Row(QStringLiteral("Data Klasörü"), edtPathData, {pathDataButton});
    right.Row(QStringLiteral("Hareket Klasörü"), edtPathHareket, {pathHareketButton});

    edtPosKasaNo = Named(new QLineEdit(this), "edtPosKasaNo");
    cmbBarkodPrinter = Named(new QComboBox(this), "cmbBarkodPrinter");
    edtBarkodFiyat = Named(new QLineEdit(this), "edtBarkodFiyat");
    edtBarkodFiyat->setMaxLength(13);
    right.Row(QStringLiteral("Pos Kasa No (Örn.001)"), edtPosKasaNo);
    right.Row(QStringLiteral("Barkod Yazıcısı (Fr3)"), cmbBarkodPrinter);
    right.Row(QStringLiteral("Barkod Fiyat"), edtBarkodFiyat,
              {new QLabel(QStringLiteral("Örn.: 2555"))});

    edtKasaPort = Named(new TSpinEdit(this), "edtKasaPort");
    edtGostergePort = Named(new TSpinEdit(this), "edtGostergePort");
    edtCallerIDPort = Named(new TSpinEdit(this), "edtCallerIDPort");
    right.Row(QStringLiteral("Yazarkasa Portu"), edtKasaPort);
    right.Row(QStringLiteral("Gösterge Port No"), edtGostergePort);
    right.Row(QStringLiteral("Caller ID Port No"), edtCallerIDPort);

    // The row after the last one takes up the spare height, so the fields stay together at the top
    // instead of spreading out.
    left.Layout()->setRowStretch(left.Layout()->rowCount(), 1);
    right.Layout()->setRowStretch(right.Layout()->rowCount(), 1);

    auto *buttons = new QHBoxLayout;
    btnSave = Named(new QPushButton(QStringLiteral("Kayıt"), this), "btnSave");
    btnCancel = Named(new QPushButton(QStringLiteral("Kapat"), this), "btnCancel");
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);

    connect(edtConnStr, &TConnStrEdit::ButtonClicked, this, &TfrmSettings::edtConnStrButtonClick);
    connect(edtConnEtaStr, &TConnStrEdit::ButtonClicked, this,
            &TfrmSettings::edtConnEtaStrButtonClick);
    connect(edtConnMrk, &TConnStrEdit::ButtonClicked, this, &TfrmSettings::edtConnMrkButtonClick);
    connect(edtConnPuan, &TConnStrEdit::ButtonClicked, this, &TfrmSettings::edtConnPuanButtonClick);
    connect(edtConnKvOnline, &TConnStrEdit::ButtonClicked, this,
            &TfrmSettings::edtConnKvOnlineButtonClick);
    // The hidden ID drives the visible field: when RefreshConnection sets an ID from the file,
    // this signal runs the lookup that shows the matching code or description.
    connect(edtDepoID, &QLineEdit::textChanged, this, &TfrmSettings::edtDepoIDChange);
    connect(edtMasrafMerkeziID, &QLineEdit::textChanged, this,
            &TfrmSettings::edtMasrafMerkeziIDChange);
    // The filter sees key presses and the loss of focus before the field itself does, so no line
    // edit class of its own is needed for these two.
    edtDepoKodu->installEventFilter(this);
    edtMasrafMerkezi->installEventFilter(this);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSettings::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSettings::btnCancelClick);
    connect(btnCreate, &QPushButton::clicked, this, &TfrmSettings::btnCreateClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmSettings::btnUpdateClick);
    connect(btnUpdateEta, &QPushButton::clicked, this, &TfrmSettings::btnUpdateEtaClick);

    // The information pictures beside the six fields with a hint.
    const auto addPicture = [this](QWidget *field) {
        // Adding a widget to the layout of a group box makes the box its parent, so this reaches
        // the grid of the group and not the layout of the window. The cast gives null for any
        // other kind of layout.
        auto *grid = qobject_cast<QGridLayout *>(field->parentWidget()->layout());
        int index = -1;
        if (grid)
            index = grid->indexOf(field);
        auto *picture = new QLabel(field->parentWidget());
        // SetHints finds the picture again by this name, for example "edtPathDataInfo" for
        // edtPathData. The suffix must be the same in both places.
        picture->setObjectName(field->objectName() + QStringLiteral("Info"));
        picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
        if (grid && index >= 0) {
            int r = 0, c = 0, rs = 0, cs = 0;
            // Only the row is used; the other three values are there because the call needs
            // somewhere to put them.
            grid->getItemPosition(index, &r, &c, &rs, &cs);
            grid->addWidget(picture, r, 3);
        }
    };
    // These are the same fields that SetHints describes. A field with a hint but no picture would
    // still get its tool tip, as SetHints skips a picture it does not find.
    for (QWidget *field :
         std::initializer_list<QWidget *>{edtPathData, edtPathHareket, edtPosKasaNo, chkOtoBarkod,
                                          edtBarkodFiyat, edtConnKvOnline})
        addPicture(field);
}

void TfrmSettings::SetHints() {
    // Each hint is "title|text|picture" for the balloon: the title "Açıklama",
    // the text and the picture 0 of the image list.
    const auto hint = [this](QWidget *field, const QString &text) {
        const QString value = QStringLiteral("Açıklama|") + text + QStringLiteral("|0");
        // The property keeps the text with its CR LF breaks, while the tool tip below gets a copy
        // with plain line feeds.
        field->setProperty("hint", value);
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // The texts end with a line break, which would leave an empty last line in the tool tip if
        // it were not trimmed.
        const QString tip = QStringLiteral("Açıklama\n") + shown.trimmed();
        field->setToolTip(tip);
        if (QWidget *picture = findChild<QWidget *>(field->objectName() + QStringLiteral("Info")))
            picture->setToolTip(tip);
    };
    hint(edtPathData,
         QStringLiteral("Data Klasörü Tanımlandığında Ürün Bilgileri\r\nBelirtilen klasördeki "
                        "Ürün.Dat Dosyası Üzerinden Güncellenecektir.\r\n"));
    hint(edtPathHareket,
         QStringLiteral("Hızlı Satış Faturası Sonrası Oluşan Hareket Dosyasının Yolu\r\nBoş "
                        "Geçilirse Hareket Dosyası Oluşmaz.!\r\n"));
    hint(edtPosKasaNo,
         QStringLiteral("Hızlı Satış Faturası Sonrası Oluşan Hareket Dosyasının Uzantısını "
                        "Belirtir\r\nBoş Geçilirse Hareket Dosyası Oluşmaz.!\r\n"));
    hint(chkOtoBarkod,
         QStringLiteral("Bu Parametre Aktif Edilmiş İse Şubelerde El Terminali İle Basılan "
                        "Barkodların\r\nTalvo Üzerinden Belirtilen Sürede Otomatik Olarak "
                        "Şubedeki Barkod Yazıcıya Gönderilmesi Sağlanır.\r\n"));
    hint(edtBarkodFiyat,
         QStringLiteral("Bu Parametre Hızlı Satış Faturasında Yazarkasaya Gönderilecek Fiyatlı "
                        "Barkodların\r\nBelirlenmesi Amacıyla Konulmuştur.\r\n"));
    hint(edtConnKvOnline,
         QStringLiteral("Bu Parametre Pos Kasa Raporunda, Şubelerden Hareket "
                        "Bilgilerinin\r\nİstenebilmesi Amacıyla Konulmuştur.\r\n"));
}

// ---------------------------------------------------------------- life cycle

void TfrmSettings::FormCreate() {
    // Needs the controls and their pictures to exist, so it runs after BuildControls.
    SetHints();
    QString error;
    if (!ReadScriptFile(CreationScriptFileName(), MmoSQL, error)) {
        // The program's own schema makes the company database; a script beside
        // the program only adds to it, so a missing one is no fault.
        if (QFileInfo::exists(CreationScriptFileName())) {
            // The script is there but cannot be read, which is reported, unlike a missing one. The
            // return also skips the update script and the printer list.
            Prompt().ErrorBox(error);
            return;
        }
        MmoSQL.clear();
    }
    // The existence test comes first and cuts the condition short, so a missing update script
    // raises no error and leaves mMoUpdate as it is.
    if (QFileInfo::exists(UpdateScriptFileName()) &&
        !ReadScriptFile(UpdateScriptFileName(), mMoUpdate, error)) {
        Prompt().ErrorBox(error);
        return;
    }
    cmbBarkodPrinter->addItems(SetupPlatform().Printers());
    // The key holds the position of the printer in the list, not its name, and the first printer
    // stands in when the key holds no number. The list must therefore be filled before the
    // position is applied.
    if (cmbBarkodPrinter->count() > 0)
        cmbBarkodPrinter->setCurrentIndex(NumberOr(Db("BARKODPRINTERINDEX"), 0));
}

void TfrmSettings::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A show event comes again when a hidden window is shown once more. The flag keeps that from
    // loading the file a second time over what has been typed since.
    if (!fShown) {
        fShown = true;
        FormShow();
    }
}

void TfrmSettings::FormShow() {
    // Set here as well, so that a direct call before the window is first shown is not followed by
    // a second load from showEvent.
    fShown = true;
    edtConnStr->SetText(Db("CONNSTR"));
    ConnDB.ConnectionString = edtConnStr->Text();
    // A failed opening stays silent here, because the message about it belongs to
    // RefreshConnection, which runs after a success and then closes and reopens the connection.
    if (ConnDB.Open())
        RefreshConnection();
}

void TfrmSettings::closeEvent(QCloseEvent *event) {
    if (ConnDB.Connected())
        ConnDB.Close();
    QWidget::closeEvent(event);
}

void TfrmSettings::RefreshConnection() {
    // Closed first, because the string in the field may now name a different database from the one
    // that is open.
    ConnDB.Close();
    ConnDB.ConnectionString = edtConnStr->Text();
    if (!ConnDB.Open()) {
        // The name field doubles as a status display. The return leaves the remaining fields as
        // they were, so nothing is loaded from the file without a connection.
        edtDBName->setText(QStringLiteral("Bağlanılamadı.!"));
        Prompt().SystemMessage(QStringLiteral("Veri Tabanına Bağlanılamadı.!"));
        return;
    }
    edtDBName->setText(ConnDB.DatabaseName());
    if (edtDBName->text() != QLatin1String("MASTER")) {
        edtBarkodPort->setText(Db("BARKODPORT"));
        // Setting either ID starts a lookup through ConnDB by way of its change signal, so the
        // connection must be open by now and lead to a company database.
        edtDepoID->setText(Db("TALEPDEPOID"));
        edtMasrafMerkeziID->setText(Db("MASRAFMERKEZIID"));
    }
    // Has to come before the test of the central connection, since it is what fills edtConnMrk
    // from the file.
    LoadKeys();
    if (!edtConnMrk->Text().isEmpty()) {
        fConnMrk->Close();
        fConnMrk->ConnectionString = edtConnMrk->Text();
        // The central database is optional: an empty string skips it, and a failure is reported
        // without touching the company connection.
        if (!fConnMrk->Open())
            Prompt().SystemMessage(QStringLiteral("Merkez Veri Tabanına Bağlanılamadı.!"));
    }
}

// The keys the connection did not load already; the company connection's own
// string stays as the field holds it, since it is what was just connected.
void TfrmSettings::LoadKeys() {
    edtConnEtaStr->SetText(Db("CONNSTRETA"));
    edtConnMrk->SetText(Db("CONNSTRMRK"));
    edtConnPuan->SetText(Db("CONNSTRPUAN"));
    edtConnKvOnline->SetText(Db("CONNSTRKVONLINE"));
    edtEmail->setText(Db("EMAIL"));
    // A key without a number shows 25 here, and OTOBARKODTIME shows 10 in the same way. A stored
    // "587" is taken as it is.
    edtEmailPort->SetValue(NumberOr(Db("EMAILPORT"), 25));
    edtEmailHost->setText(Db("EMAILHOST"));
    edtAlisFiyatTipID->setText(Db("ALISFIYATTIPID"));
    edtSatisFiyatTipID->setText(Db("SATISFIYATTIPID"));
    edtSatisFiyatTipID2->setText(Db("SATISFIYATTIPID2"));
    edtSubeID->setText(Db("SUBEID"));
    chkArkaPlanGizle->setChecked(Ticked(Db("ARKAPLANGIZLE")));
    chkArgox->setChecked(Ticked(Db("ARGOX")));
    chkOtoBarkod->setChecked(Ticked(Db("OTOBARKOD")));
    edtOtoBarkodTime->SetValue(NumberOr(Db("OTOBARKODTIME"), 10));
    edtPathData->setText(Db("PATHDATA"));
    edtPathHareket->setText(Db("PATHHAREKET"));
    edtPosKasaNo->setText(Db("POSKASANO"));
    edtBarkodFiyat->setText(Db("BARKODFIYAT"));
    // The three device ports go in as text and WriteKeys takes them out as text, so no default
    // number is put in here for a key that holds none.
    edtKasaPort->SetText(Db("KASAPORT"));
    edtGostergePort->SetText(Db("GOSTERGEPORT"));
    edtCallerIDPort->SetText(Db("CALLERIDPORTNO"));
    edtHksUserName->setText(ReadIni(kHKS, QStringLiteral("USERNAME")));
    edtHksPassword->setText(ReadIni(kHKS, QStringLiteral("PASSWORD")));
    edtHksWebServicePassword->setText(ReadIni(kHKS, QStringLiteral("WEBSERVICEPASSWORD")));
    edtHksServisAdresi->setText(ReadIni(kHKS, QStringLiteral("SERVISADRESI")));
}

// In the order a new file lists them.
void TfrmSettings::WriteKeys() {
    // Each key is written by a call of its own, so an exception part of the way through leaves the
    // later keys with their old values.
    const auto db = [](const char *key, const QString &value) {
        WriteIni(kDB, QLatin1String(key), value);
    };
    db("CONNSTR", edtConnStr->Text());
    db("CONNSTRETA", edtConnEtaStr->Text());
    db("CONNSTRMRK", edtConnMrk->Text());
    db("CONNSTRPUAN", edtConnPuan->Text());
    db("CONNSTRKVONLINE", edtConnKvOnline->Text());
    db("BARKODPORT", edtBarkodPort->text());
    db("EMAIL", edtEmail->text());
    db("EMAILPORT", QString::number(edtEmailPort->Value()));
    db("EMAILHOST", edtEmailHost->text());
    db("ALISFIYATTIPID", edtAlisFiyatTipID->text());
    db("SATISFIYATTIPID", edtSatisFiyatTipID->text());
    db("SATISFIYATTIPID2", edtSatisFiyatTipID2->text());
    db("SUBEID", edtSubeID->text());
    // This key has no control in the window; each save sets it to 0 whatever the file held.
    db("AYARLAR", QStringLiteral("0"));
    // The ID is stored, not the code the user sees. On the next load edtDepoIDChange turns it back
    // into the code, and the cost centre works the same way.
    db("TALEPDEPOID", edtDepoID->text());
    db("MASRAFMERKEZIID", edtMasrafMerkeziID->text());
    db("ARKAPLANGIZLE", Flag(chkArkaPlanGizle));
    db("ARGOX", Flag(chkArgox));
    db("OTOBARKOD", Flag(chkOtoBarkod));
    db("OTOBARKODTIME", edtOtoBarkodTime->Text());
    db("PATHDATA", edtPathData->text());
    db("PATHHAREKET", edtPathHareket->text());
    db("POSKASANO", edtPosKasaNo->text());
    // An empty combo box reports the index -1, so that is the number written when there are no
    // printers.
    db("BARKODPRINTERINDEX", QString::number(cmbBarkodPrinter->currentIndex()));
    db("BARKODFIYAT", edtBarkodFiyat->text());
    db("KASAPORT", edtKasaPort->Text());
    db("GOSTERGEPORT", edtGostergePort->Text());
    db("CALLERIDPORTNO", edtCallerIDPort->Text());
    WriteIni(kHKS, QStringLiteral("USERNAME"), edtHksUserName->text());
    WriteIni(kHKS, QStringLiteral("PASSWORD"), edtHksPassword->text());
    WriteIni(kHKS, QStringLiteral("WEBSERVICEPASSWORD"), edtHksWebServicePassword->text());
    // Spaces around the address are dropped, while the user name and the two passwords are stored
    // exactly as typed.
    WriteIni(kHKS, QStringLiteral("SERVISADRESI"), edtHksServisAdresi->text().trimmed());
}

// ---------------------------------------------------------------- connections

void TfrmSettings::EditConnection(TConnStrEdit *AEdit) {
    // No value leaves the field unchanged, whereas an empty string counts as an edit and clears
    // it.
    if (const std::optional<QString> cs = SetupPlatform().EditConnectionString(this, AEdit->Text()))
        AEdit->SetText(*cs);
}

void TfrmSettings::edtConnStrButtonClick() {
    EditConnection(edtConnStr);
    // Unlike the other four strings, this one is put to use at once: the company connection is
    // reopened and, if that succeeds, the other fields are filled again from the file.
    RefreshConnection();
}

void TfrmSettings::edtConnEtaStrButtonClick() {
    EditConnection(edtConnEtaStr);
}

void TfrmSettings::edtConnMrkButtonClick() {
    EditConnection(edtConnMrk);
}

void TfrmSettings::edtConnPuanButtonClick() {
    EditConnection(edtConnPuan);
}

void TfrmSettings::edtConnKvOnlineButtonClick() {
    EditConnection(edtConnKvOnline);
}

void TfrmSettings::ChooseFolder(QLineEdit *AEdit) {
    const QString folder = SetupPlatform().ChooseFolder(this, QString(), AEdit->text());
    // An empty answer keeps the present folder. A path longer than the field's limit is cut, so
    // one of 300 characters keeps its first 255.
    if (!folder.isEmpty())
        AEdit->setText(folder.left(AEdit->maxLength()));
}

void TfrmSettings::edtPathDataButtonClick() {
    ChooseFolder(edtPathData);
}

void TfrmSettings::edtPathHareketButtonClick() {
    ChooseFolder(edtPathHareket);
}

// ---------------------------------------------------------------- pickers

bool TfrmSettings::eventFilter(QObject *watched, QEvent *event) {
    if (watched != edtDepoKodu && watched != edtMasrafMerkezi)
        return QWidget::eventFilter(watched, event);
    // Picks which pair of fields the rest of the method works on.
    const bool depot = watched == edtDepoKodu;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            // The choice is one thing: it goes as a whole.
            (depot ? edtDepoKodu : edtMasrafMerkezi)->clear();
            (depot ? edtDepoID : edtMasrafMerkeziID)->clear();
            // Swallows the key, as the line edit would otherwise go on to handle it itself.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A message box or another window taking over is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Tab or a click on another field passes this test and starts the lookup; switching to
        // another program or opening a context menu does not.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (depot)
                edtDepoKoduExit();
            else
                edtMasrafMerkeziExit();
        }
    }
    // Focus events go on to the field even after the lookup, so it still does its own work on
    // losing the focus.
    return QWidget::eventFilter(watched, event);
}

// Resolves a typed warehouse code to its ID. When the ID differs from the one held so far, setting
// it fires edtDepoIDChange, which reads the code back by that ID, so the field ends up with the
// code as the database spells it.
void TfrmSettings::edtDepoKoduExit() {
    if (edtDepoKodu->text().isEmpty()) {
        edtDepoID->clear();
        return;
    }
    // Without a connection there is nothing to check the code against, so the typed text is left
    // alone.
    if (!ConnDB.Connected())
        return;
    try {
        const QString id =
            LookUp(ConnDB.Database(), QStringLiteral("SP_DEPO_MAIN_LIST;1"),
                   QStringLiteral("@DEPOKODU"), edtDepoKodu->text(), QStringLiteral("ID"));
        if (id.isEmpty()) {
            // Both halves go together, so that no ID remains for a code that was not found.
            edtDepoKodu->clear();
            edtDepoID->clear();
            Yonetim::ShowMessageForm(QStringLiteral("Depo Bulunamadı.!"), mtWarning);
            // The focus had already left when this ran, so it is put back for another try once the
            // message is closed.
            edtDepoKodu->setFocus();
            return;
        }
        edtDepoID->setText(id);
    } catch (const EDatabaseError &e) {
        // A database error is not the same as an unknown code: it is shown, and both fields keep
        // their contents.
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmSettings::edtDepoIDChange() {
    // Clearing the ID fires this signal too, also from the clear further down in this method. The
    // nested call ends here, without a lookup for an empty ID.
    if (edtDepoID->text().isEmpty())
        return;
    try {
        const QString code =
            LookUp(ConnDB.Database(), QStringLiteral("SP_DEPO_MAIN_LIST;1"), QStringLiteral("@ID"),
                   edtDepoID->text(), QStringLiteral("DEPOKODU"));
        // The stored ID has no record in this database, so the pair is emptied without a message;
        // the user has typed nothing that needs an answer.
        if (code.isEmpty()) {
            edtDepoKodu->clear();
            edtDepoID->clear();
            return;
        }
        // Cannot loop back, because the code field has no handler on its text, just the event
        // filter for keys and focus.
        edtDepoKodu->setText(code);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// Works as edtDepoKoduExit does, except that a cost centre is found by its description in
// ACIKLAMA, so the text must be one the list procedure matches.
void TfrmSettings::edtMasrafMerkeziExit() {
    if (edtMasrafMerkezi->text().isEmpty()) {
        edtMasrafMerkeziID->clear();
        return;
    }
    if (!ConnDB.Connected())
        return;
    try {
        const QString id =
            LookUp(ConnDB.Database(), QStringLiteral("SP_MASRAF_MERKEZI_LIST;1"),
                   QStringLiteral("@ACIKLAMA"), edtMasrafMerkezi->text(), QStringLiteral("ID"));
        if (id.isEmpty()) {
            edtMasrafMerkezi->clear();
            edtMasrafMerkeziID->clear();
            // Shown after both fields are cleared, so the window already holds a consistent empty
            // pair while the message is open.
            Yonetim::ShowMessageForm(QStringLiteral("Masraf Merkezi Bulunamadı.!"), mtWarning);
            edtMasrafMerkezi->setFocus();
            return;
        }
        edtMasrafMerkeziID->setText(id);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// The way back from ID to description. It runs when RefreshConnection loads MASRAFMERKEZIID and
// again after edtMasrafMerkeziExit has set a different ID.
void TfrmSettings::edtMasrafMerkeziIDChange() {
    if (edtMasrafMerkeziID->text().isEmpty())
        return;
    try {
        const QString name =
            LookUp(ConnDB.Database(), QStringLiteral("SP_MASRAF_MERKEZI_LIST;1"),
                   QStringLiteral("@ID"), edtMasrafMerkeziID->text(), QStringLiteral("ACIKLAMA"));
        if (name.isEmpty()) {
            edtMasrafMerkezi->clear();
            edtMasrafMerkeziID->clear();
            return;
        }
        edtMasrafMerkezi->setText(name);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// ---------------------------------------------------------------- save and close

bool TfrmSettings::CheckDatabaseConnection() {
    // The connection is tested first because the question whether it leads to master makes sense
    // only for an open one. The caller needs no message of its own, as each refusal has already
    // been explained here.
    if (!ConnDB.Connected()) {
        Yonetim::ShowMessageForm(QStringLiteral("Veri Tabanı Bağlantısı Sağlanamadı.!"), mtWarning);
        return false;
    }
    if (ConnDB.IsMaster()) {
        Yonetim::ShowMessageForm(
            QStringLiteral("master Veri Tabanı Geçerli Bir Veri Tabanı Değildir.!"), mtWarning);
        return false;
    }
    return true;
}

void TfrmSettings::btnSaveClick() {
    // Tested before the question, so the user is not asked to confirm a save that would then be
    // refused. Either way out leaves the window open with its contents.
    if (!CheckDatabaseConnection())
        return;
    if (!Prompt().Question(QStringLiteral("Onay"), QStringLiteral("Kaydetmek istiyor musunuz?")))
        return;
    try {
        WriteKeys();
        // Comes after the keys, so a settings file that cannot be written gets no list entry for
        // this database either.
        AddDbListEntry(edtDBName->text(), edtConnStr->Text());
    } catch (const std::exception &e) {
        // What was written before the failure stays written.
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        // The window stays open after the error, so the entries are still there for another
        // attempt.
        return;
    }
    // Ends in closeEvent, which closes the company connection.
    close();
}

void TfrmSettings::btnCancelClick() {
    // Closes without a question; what was typed since the last save is not written.
    close();
}

// Looks through the keys 1 to 100 for a free place and tells whether it found one. Existing
// entries are not compared with the new one, so adding the same pair twice takes two places.
bool AppendDbListEntry(const QString &AName, const QString &AConnStr) {
    const QString section = QStringLiteral("DBLIST");
    for (int i = 1; i <= 100; ++i) {
        const QString key = QString::number(i);
        // With keys 1, 2 and 4 filled, the new entry goes under 3: a gap is used before the list
        // grows.
        if (ReadIni(section, key).isEmpty()) {
            // The name and the connection string share one value with "~" between them, so the
            // name "DEPO" is stored as "DEPO~" followed by the string.
            WriteIni(section, key, AName + QLatin1Char('~') + AConnStr);
            return true;
        }
    }
    // All 100 places are taken; nothing was written and no entry was replaced.
    return false;
}
