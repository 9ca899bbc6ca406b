/*
 * Shows the login window, lets the user choose a database and checks the user code and password
 * against it. Choosing a database reopens the shared connection at once, and the input fields stay
 * disabled if that fails. RunLoginSequence does the actual login and reports one of three
 * outcomes, which the window turns into a waiting time, another try or closing. A successful login
 * is passed on through the globals, the connection's session and the settings file. Updates and
 * the user list are reached through hooks, each of which may be unset.
 */
#include "shell/Login.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/platform/Processes.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "shell/LoginRow.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// Set by a completed login and cleared again when an update was installed during it.
bool LoginAccepted = false;
bool LoginUserListMode = false;
// Does not own the window; the window's destructor resets it, so it is not left dangling.
TfrmUserPass *frmUserPass = nullptr;

namespace {
const QString kDb = QStringLiteral("DB");
// The highest key looked up in the DBLIST section; the keys run from 1 to this number.
constexpr int kDbListSize = 100;

// A hash of a password nobody knows (random bytes, thrown away once hashed),
// with the parameters of every stored hash: an unknown code is verified
// against it, so it costs as long as a known code with a wrong password. Made
// beforehand, not on the first unknown code, which would then cost two hashes.
const QString &UnknownUserHash() {
    static const QString hash =
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$QXODrwyeN/YRG7SMbzFRKg$"
                       "OCh9jyEXg8pXs4ZdXOO6E4NqqhMw6jHRpbw2V9MPj4k");
    return hash;
}

// Clears the user-list mode however the lookup ends.
struct TUserListModeScope {
    TUserListModeScope() { LoginUserListMode = true; }
    // Sets the flag to false instead of restoring its earlier value, so these scopes must not be
    // nested.
    ~TUserListModeScope() { LoginUserListMode = false; }
};
} // namespace

// ---------------------------------------------------------------------------
// The database choice

std::vector<TDatabaseEntry> DatabaseList(const QString &ACurrentName,
                                         const QString &ACurrentConnectionString) {
    // The current database always comes first, which lets FillDatabaseCombo select index 0.
    std::vector<TDatabaseEntry> list{{ACurrentName, ACurrentConnectionString}};
    for (int i = 1; i <= kDbListSize; ++i) {
        const QString value = ReadIni(QStringLiteral("DBLIST"), QString::number(i));
        // Gaps are allowed: a missing key is skipped and the search goes on to the last one.
        if (value.isEmpty())
            continue;
        // An entry has the form name~connection string and is split at the first tilde only.
        // "Depo~Server=a;App=x~y" gives the name "Depo" and keeps the second tilde in the
        // connection string.
        const qsizetype tilde = value.indexOf(QLatin1Char('~'));
        if (tilde < 0)
            continue;
        const QString name = value.left(tilde);
        const QString connectionString = value.mid(tilde + 1);
        // Drops incomplete entries and a second copy of the current database. Only the current
        // name is compared, so two other entries with the same name both stay.
        if (name.isEmpty() || connectionString.isEmpty() || name == ACurrentName)
            continue;
        list.push_back({name, connectionString});
    }
    return list;
}

QString ChosenDatabaseFailedMessage() {
    return QStringLiteral("Veri Tabanına Bağlanılamadı.!\r\nLütfen Uyarı Yönetim Programından "
                          "Bağlantı Ayarlarını Kontrol Ediniz.!");
}

// ---------------------------------------------------------------------------
// The login sequence

QString WrongLoginMessage() {
    return QStringLiteral("Kullanıcı Kodu Yada Şifresi Hatalı.!");
}

// Returns the user only if the code exists, is active and the password matches. The caller gets
// the same empty result for each kind of refusal and cannot tell them apart.
std::optional<TLoginUser> VerifyLogin(TConnection &AConn, const QString &AUserCode,
                                      const QString &APassword) {
    // The hash is read here only; the user lists never carry it.
    TQuery sp(&AConn);
    sp.SetSQL(QStringLiteral("SELECT ID, USERCODE, DESCRIPTION, ADMIN, PASSWORD FROM TBL_USER_MAIN "
                             "WHERE USERCODE = ? AND AKTIF = 1"));
    sp.AddValue(AUserCode);
    sp.Open();
    const QString hash =
        sp.IsEmpty() ? QString() : sp.FieldByName(QStringLiteral("PASSWORD")).AsString();
    // Reached for an unknown code, an inactive user and a user without a stored hash alike.
    if (hash.isEmpty()) {
        // The result is ignored on purpose: the call is made for the time it takes, and this
        // branch refuses in either case.
        VerifyPassword(UnknownUserHash(), APassword);
        return std::nullopt;
    }
    if (!VerifyPassword(hash, APassword))
        return std::nullopt;
    // The code is taken from the row, so the session carries it as stored and not as typed.
    return TLoginUser{sp.FieldByName(QStringLiteral("ID")).AsInteger(),
                      sp.FieldByName(QStringLiteral("USERCODE")).AsString(),
                      sp.FieldByName(QStringLiteral("DESCRIPTION")).AsString(),
                      sp.FieldByName(QStringLiteral("ADMIN")).AsBoolean()};
}

QString ActiveElsewhereQuestion(const TLoginRow &ARow) {
    return QStringLiteral("UYARI !!!\r\n\r\nIP NO  : ") + ARow.IPNO + QStringLiteral("\r\n\r\n") +
           QStringLiteral("PC ADI : ") + ARow.PCNAME + QStringLiteral("\r\n\r\n") +
           QStringLiteral("KULLANICI SİSTEMDE AKTİFDİR.!") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("GİRİŞ YAPMAK İSTİYOR MUSUNUZ ?");
}

// Leaves by one of three outcomes. Refused records a failure in ADelay; Declined changes neither
// the delay nor the session; Accepted writes the login row, the settings and the globals, and
// resets the delay. Database errors are not caught here but go to the caller.
TLoginOutcome RunLoginSequence(TConnection &AConn, const QString &AUserCode,
                               const QString &APassword, const QString &AConnectionString,
                               const TWorkstation &AWorkstation, TRetryDelay &ADelay) {
    const std::optional<TLoginUser> user = VerifyLogin(AConn, AUserCode, APassword);
    if (!user) {
        // Recorded before the message appears, so the longer delay is in place when the caller
        // asks for it.
        ADelay.Failed();
        ShowMessageForm(WrongLoginMessage(), mtWarning);
        return TLoginOutcome::Refused;
    }
    // An existing row means that the user is already logged in somewhere. The question comes only
    // after the password was verified, so the other computer's name and address are shown to
    // nobody else.
    if (const std::optional<TLoginRow> row = ReadLoginRow(AConn, user->ID)) {
        if (!Prompt().Question(QStringLiteral("UYARI"), ActiveElsewhereQuestion(*row)))
            return TLoginOutcome::Declined;
    }
    // The row is written as the user it belongs to.
    TSession &session = AConn.Session();
    session.UserID = user->ID;
    session.UserCode = user->UserCode;
    session.IP = AWorkstation.IP;
    session.ComputerName = AWorkstation.PcName;
    CurrentLoginSession() = WriteLoginRow(AConn, user->ID, AWorkstation);

    // Both keys before the login counts as made: start-up must never go on
    // with the user of one database and the connection string of another.
    WriteIni(kDb, QStringLiteral("USERCODE"), AUserCode);
    WriteIni(kDb, QStringLiteral("CONNSTR"), AConnectionString);
    CurrentUser = std::make_unique<TUser>(user->ID, user->UserCode, QString(), user->Description,
                                          user->Admin);
    // Set after the row and the settings are written, so an exception in one of those steps leaves
    // it unchanged.
    LoginAccepted = true;
    ADelay.Reset();
    return TLoginOutcome::Accepted;
}

// One object for the whole program, so closing and reopening the window does not forget earlier
// failures.
TRetryDelay &LoginRetryDelay() {
    static TRetryDelay delay;
    return delay;
}

// Filled from outside; the window tests each hook before calling it.
TLoginHooks &LoginHooks() {
    static TLoginHooks hooks;
    return hooks;
}

QString SetupToolFileName() {
    return ProgramFolder() + QStringLiteral("TalvoYonetim");
}

// ---------------------------------------------------------------------------
// The login window

TfrmUserPass::TfrmUserPass(TConnection *AConn, QWidget *parent) : QDialog(parent), fConn(AConn) {
    // Without a connection passed in, the data module's is used. If there is no module either, the
    // constructor throws, because everything after this point needs fConn.
    if (!fConn) {
        if (!dmdPrj)
            throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
        fConn = dmdPrj->connDB;
    }
    setObjectName(QStringLiteral("frmUserPass"));
    setWindowTitle(QStringLiteral("Kullanıcı Girişi"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Qt deletes the window after it closes, so it must be created with new and not touched
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    cbxDBName = new QComboBox(this);
    cbxDBName->setObjectName(QStringLiteral("cbxDBName"));
    edtUserCode = new QLineEdit(this);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    btnUserCodeLookup = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                    QStringLiteral("Kullanıcı Listesi"), edtUserCode);
    btnUserCodeLookup->setObjectName(QStringLiteral("btnUserCodeLookup"));
    edtUserCode->addAction(btnUserCodeLookup, QLineEdit::TrailingPosition);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    btnSave = new QPushButton(QStringLiteral("Tamam"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Kapat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter is handled by the form's own keys, never by a default button.
    for (QPushButton *b : {btnSave, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    lblUpdate = new QLabel(QStringLiteral("Programı Güncellemek İçin Tıklayınız..."), this);
    lblUpdate->setObjectName(QStringLiteral("lblUpdate"));
    lblUpdate->setCursor(Qt::PointingHandCursor);
    lblUpdate->setProperty("Tag", 0);
    // Starts hidden; the window itself never shows it and leaves that to the ShowUpdateLink hook.
    lblUpdate->setVisible(false);
    spDo = std::make_unique<TStoredProc>(fConn);
    QryGenel = std::make_unique<TQuery>(fConn);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Veri Tabanı"), this), 0, 0);
    grid->addWidget(cbxDBName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı Kodu"), this), 1, 0);
    grid->addWidget(edtUserCode, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Şifre"), this), 2, 0);
    grid->addWidget(edtPassword, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblUpdate);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    fRetryTimer = new QTimer(this);
    fRetryTimer->setSingleShot(true);
    // A database that could not be opened keeps "Tamam" off after the wait too.
    connect(fRetryTimer, &QTimer::timeout, this,
            [this] { btnSave->setEnabled(edtPassword->isEnabled()); });

    // Key presses go to the control that has the focus, so the filter is installed on each of them
    // to see Enter and Ctrl+Y before the control does.
    for (QWidget *w : std::initializer_list<QWidget *>{cbxDBName, edtUserCode, edtPassword, btnSave,
                                                       btnCancel, lblUpdate})
        w->installEventFilter(this);
    connect(btnSave, &QPushButton::clicked, this, &TfrmUserPass::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(btnUserCodeLookup, &QAction::triggered, this, &TfrmUserPass::btnUserCodeLookupClick);

    FillDatabaseList();
    // Connected after the list is filled, so filling it does not reopen the connection.
    connect(cbxDBName, &QComboBox::currentIndexChanged, this, &TfrmUserPass::cbxDBNameChange);
    edtUserCode->setText(ReadIni(kDb, QStringLiteral("USERCODE")));
}

TfrmUserPass::~TfrmUserPass() {
    if (frmUserPass == this)
        frmUserPass = nullptr;
}

QString TfrmUserPass::ChosenConnectionString() const {
    return cbxDBName->currentData().toString();
}

bool TfrmUserPass::Waiting() const {
    return fRetryTimer->isActive();
}

int TfrmUserPass::WaitMs() const {
    // The full length of the running wait, not the time that is left of it.
    return Waiting() ? fRetryTimer->interval() : 0;
}

// Stopping the timer does not fire its timeout, so the button is enabled here by the same rule.
void TfrmUserPass::FinishWaiting() {
    fRetryTimer->stop();
    btnSave->setEnabled(edtPassword->isEnabled());
}

void FillDatabaseCombo(QComboBox *ACombo, const TConnection &AConn) {
    // Clearing and adding entries change the current index. Without the blocker a connected window
    // would take that for a choice by the user and reopen the database.
    const QSignalBlocker block(ACombo);
    ACombo->clear();
    for (const TDatabaseEntry &e : DatabaseList(AConn.DatabaseName(), AConn.ConnectionString))
        ACombo->addItem(e.Name, e.ConnectionString);
    ACombo->setCurrentIndex(0);
}

void TfrmUserPass::FillDatabaseList() {
    FillDatabaseCombo(cbxDBName, *fConn);
}

void TfrmUserPass::cbxDBNameChange(int AIndex) {
    // The index is -1 when the combo has no selection.
    if (AIndex < 0)
        return;
    // Switched off before the attempt, so a failure leaves the login impossible while the combo
    // still works and another database can be chosen.
    edtUserCode->setEnabled(false);
    edtPassword->setEnabled(false);
    btnSave->setEnabled(false);
    // Closed first, so the new connection string is used by the Open that follows.
    fConn->Close();
    fConn->ConnectionString = cbxDBName->itemData(AIndex).toString();
    if (!fConn->Open()) {
        Prompt().SystemMessage(ChosenDatabaseFailedMessage());
        return;
    }
    edtUserCode->setEnabled(true);
    edtPassword->setEnabled(true);
    // Changing the database does not cut a running wait short; the timer enables the button later.
    btnSave->setEnabled(!Waiting());
    RunShowUpdateLink();
}

void TfrmUserPass::btnSaveClick() {
    // Tests the same conditions that disable the button, so a direct call of this slot is bound by
    // them too.
    if (Waiting() || !edtPassword->isEnabled())
        return;
    TLoginOutcome outcome;
    try {
        outcome =
            RunLoginSequence(*fConn, edtUserCode->text(), edtPassword->text(),
                             ChosenConnectionString(), TWorkstation::This(), LoginRetryDelay());
    } catch (const EDatabaseError &e) {
        // An error is not a wrong password: it is shown, no wait is started and the user can try
        // again at once.
        Prompt().ErrorBox(e.Message);
        return;
    } catch (const std::exception &e) {
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    switch (outcome) {
    case TLoginOutcome::Refused:
        btnSave->setEnabled(false);
        // The length comes from the failure that RunLoginSequence has just recorded.
        fRetryTimer->start(LoginRetryDelay().DelayMs());
        edtPassword->selectAll();
        edtPassword->setFocus();
        return;
    // The typed password stays in its field, so the user can press the button again.
    case TLoginOutcome::Declined:
        return;
    case TLoginOutcome::Accepted:
        break;
    }
    edtPassword->clear();
    // The data module is told only when the login was made on its own connection, not on another
    // one passed to the constructor.
    if (dmdPrj && fConn == dmdPrj->connDB)
        dmdPrj->SetLoggedInUser(CurrentUser->fUserID, CurrentUser->fUserCode);
    if (const auto &install = LoginHooks().InstallUpdateAtLogin) {
        switch (install(*this, CurrentUser->fUserID)) {
        case TUpdateAtLogin::NothingWaiting:
            break;
        case TUpdateAtLogin::Installed:
            // The window still closes through accept(), so its caller must look at LoginAccepted
            // and not only at the dialog's result.
            LoginAccepted = false;
            break;
        case TUpdateAtLogin::Failed:
            return;
        }
    }
    accept();
}

void TfrmUserPass::btnUserCodeLookupClick() {
    const auto &lookup = LoginHooks().UserLookup;
    if (!lookup)
        return;
    std::optional<QString> code;
    {
        // The inner block ends the mode as soon as the lookup returns, before the fields are
        // changed.
        TUserListModeScope mode;
        code = lookup();
    }
    // No choice was made; the code already typed stays.
    if (!code)
        return;
    edtUserCode->setText(*code);
    edtPassword->selectAll();
    edtPassword->setFocus();
    RunShowUpdateLink();
}

void TfrmUserPass::RunShowUpdateLink() {
    if (const auto &hook = LoginHooks().ShowUpdateLink)
        hook(*this);
}

void TfrmUserPass::StartSetupTool() {
    const QString file = SetupToolFileName();
    // If the tool is not in the program folder, nothing happens and no message appears.
    if (QFileInfo(file).isFile())
        StartProgram(file, {}, ProgramFolder());
}

void TfrmUserPass::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Subtracting the window's own centre gives its top left corner. With a free area of 1920 x
    // 1040 at the origin and a window of 400 x 200, (959, 519) minus (199, 99) puts it at (760,
    // 420).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // When the code was filled in from the settings, only the password is left to type.
    if (edtUserCode->text().isEmpty())
        edtUserCode->setFocus();
    else
        edtPassword->setFocus();
    RunShowUpdateLink();
}

// Returning true ends the handling of the event; whatever is not recognised here goes on to the
// base class.
bool TfrmUserPass::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == lblUpdate && AEvent->type() == QEvent::MouseButtonRelease) {
        if (const auto &hook = LoginHooks().UpdateLinkClicked)
            hook(*this);
        return true;
    }
    if (AEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(AWatched, AEvent);
    auto *key = static_cast<QKeyEvent *>(AEvent);
    // Enter on the numeric keypad carries the keypad modifier, which is removed so that it counts
    // as a plain Enter.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // The modifiers must be exactly Ctrl; Ctrl+Shift+Y is not taken.
    if (key->key() == Qt::Key_Y && mods == Qt::ControlModifier) {
        StartSetupTool();
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (AWatched == edtPassword) {
            // click() does nothing on a disabled button, so Enter cannot get round the waiting
            // time.
            btnSave->click();
            return true;
        }
        // From the other controls, the buttons included, Enter is handed to the shared focus
        // helper instead of pressing anything.
        return MoveFocusOnEnter(this, key);
    }
    return QDialog::eventFilter(AWatched, AEvent);
}
