/*
 * Holds two password dialogs and the checks behind them: one changes the logged-in user's
 * password, the other has an administrator confirm an operation. Each dialog hands its texts to a
 * function that returns an enum, shows a message for a refusal, and after a wrong password
 * disables its button for a time taken from a delay object that outlives the dialog.
 * AskAdminPassword goes through a replaceable asker, with the modal dialog as the fallback. The
 * two delays, gAdminAsker and frmChangePassword are shared by the whole process.
 */
#include "shell/Password.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "shell/Login.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TfrmChangePassword *frmChangePassword = nullptr;

namespace {
constexpr int kOwnPasswordMaxLength = 20;
constexpr int kAdminPasswordMaxLength = 150;

// A borrowed pointer that is never deleted here; null means the built-in dialog answers.
TAdminPasswordAsker *gAdminAsker = nullptr;

// A connection passed in wins over the one of dmdPrj. Both dialogs call this while initialising
// fConn, so without either source the exception leaves the constructor and no dialog comes into
// being.
TConnection *CompanyConnection(TConnection *AConn) {
    if (AConn)
        return AConn;
    if (!dmdPrj)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
    return dmdPrj->connDB;
}

void CentreOnDesktop(QWidget *AForm) {
    // The available area leaves out task bars and the like. For an area of 1920 x 1040 at 0,0 and
    // a form of 400 x 200 the centres are 959,519 and 199,99, so the form moves to 760,420.
    // Without a screen it stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        AForm->move(screen->availableGeometry().center() - AForm->rect().center());
}

QLineEdit *PasswordEdit(QWidget *AParent, const char *AName, int AMaxLength) {
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(AMaxLength);
    return edit;
}

QPushButton *PlainButton(QWidget *AParent, const QString &ACaption, const char *AName) {
    auto *button = new QPushButton(ACaption, AParent);
    button->setObjectName(QLatin1String(AName));
    // Enter never presses a button by being the dialog's default.
    button->setAutoDefault(false);
    // Push buttons in a QDialog start out auto-default, so clearing this flag alone would not be
    // enough.
    button->setDefault(false);
    return button;
}

// The timer belongs to AParent and gives the button back when it runs out. AButton is the context
// of the connection, so the lambda is not called once the button is gone.
QTimer *RetryTimer(QWidget *AParent, QPushButton *AButton) {
    auto *timer = new QTimer(AParent);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, AButton, [AButton] { AButton->setEnabled(true); });
    return timer;
}

void HoldBack(TRetryDelay &ADelay, QTimer *ATimer, QPushButton *AButton) {
    // The failure is recorded before DelayMs is read, so that the wait takes this failure into
    // account.
    ADelay.Failed();
    AButton->setEnabled(false);
    ATimer->start(ADelay.DelayMs());
}

class TDialogAdminAsker : public TAdminPasswordAsker {
public:
    bool Ask() override {
        // The dialog lives on the stack, which works because TfrmAdminPassword does not set
        // WA_DeleteOnClose. Cancelling or closing the window gives something other than Accepted
        // and so counts as a no.
        TfrmAdminPassword dlg(QApplication::activeWindow());
        return RunModal(dlg) == QDialog::Accepted;
    }
};
} // namespace

// ---------------------------------------------------------------------------
// The own password change

QString PasswordChangeMessage(TPasswordChange AResult) {
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a value is added.
    switch (AResult) {
    case TPasswordChange::WrongOld:
        return QStringLiteral("Önceki Şifrenizi Yanlış Girdiniz.!");
    case TPasswordChange::EmptyNew:
        return QStringLiteral("Lütfen Yeni Şifrenizi Giriniz.!");
    case TPasswordChange::RepeatDiffers:
        return QStringLiteral("Yeni Şifrenizin Tekrarında Yanlış Şifre Girdiniz.!");
    case TPasswordChange::Changed:
        break;
    }
    return QString();
}

QString PasswordChangeFailedMessage() {
    return QStringLiteral("Şifre Değişimi Sırasında Hata :");
}

TPasswordChange ChangeOwnPassword(TConnection &AConn, int AUserID, const QString &AOldPassword,
                                  const QString &ANewPassword, const QString &ANewPassword2) {
    TQuery user(&AConn);
    user.SetSQL(QStringLiteral("SELECT PASSWORD FROM TBL_USER_MAIN WHERE ID = ?"));
    user.AddValue(AUserID);
    user.Open();
    // A missing row and an empty stored hash both end as WrongOld, without a call to
    // VerifyPassword.
    const QString hash =
        user.Eof() ? QString() : user.FieldByName(QStringLiteral("PASSWORD")).AsString();
    user.Close();
    if (hash.isEmpty() || !VerifyPassword(hash, AOldPassword))
        return TPasswordChange::WrongOld;
    if (ANewPassword.trimmed().isEmpty())
        return TPasswordChange::EmptyNew;
    if (ANewPassword.trimmed() != ANewPassword2.trimmed())
        return TPasswordChange::RepeatDiffers;

    // Trimming served only the checks above: "abc " and "abc" pass as equal, and the first is
    // hashed with its space. Hashing comes before the transaction, which then spans just the
    // procedure call.
    const QString newHash = HashPassword(ANewPassword);
    // If Refresh or ExecProc throws, Commit is not reached and leaving the scope rolls the change
    // back.
    TTransactionScope trans(AConn);
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_USER_MAIN_CHANGE_PASSWORD;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = AUserID;
    sp.ParamByName(QStringLiteral("@PASSWORD")) = newHash;
    sp.ExecProc();
    trans.Commit();
    return TPasswordChange::Changed;
}

TRetryDelay &ChangePasswordDelay() {
    static TRetryDelay delay;
    return delay;
}

TfrmChangePassword::TfrmChangePassword(QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(CompanyConnection(AConn)) {
    setObjectName(QStringLiteral("frmChangePassword"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Qt deletes the dialog when it closes, so it must be created with new, not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);

    edtPassword = PasswordEdit(this, "edtPassword", kOwnPasswordMaxLength);
    edtNewPassword = PasswordEdit(this, "edtNewPassword", kOwnPasswordMaxLength);
    edtNewPassword2 = PasswordEdit(this, "edtNewPassword2", kOwnPasswordMaxLength);
    btnOk = PlainButton(this, QStringLiteral("Tamam"), "btnOk");
    btnClose = PlainButton(this, QStringLiteral("Kapat"), "btnClose");

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Önceki Şifre"), this), 0, 0);
    grid->addWidget(edtPassword, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Yeni Şifre"), this), 1, 0);
    grid->addWidget(edtNewPassword, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Yeni Şifre (Tekrar)"), this), 2, 0);
    grid->addWidget(edtNewPassword2, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    fRetryTimer = RetryTimer(this, btnOk);
    connect(btnOk, &QPushButton::clicked, this, &TfrmChangePassword::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Key presses go to the focused child first, so the filter sits on each control that can take
    // the focus; a new control has to be added here. The casts give the list a single element
    // type.
    for (QWidget *w : {static_cast<QWidget *>(edtPassword), static_cast<QWidget *>(edtNewPassword),
                       static_cast<QWidget *>(edtNewPassword2), static_cast<QWidget *>(btnOk),
                       static_cast<QWidget *>(btnClose)})
        w->installEventFilter(this);
    frmChangePassword = this;
}

TfrmChangePassword::~TfrmChangePassword() {
    // A dialog opened later takes over the pointer, so an older one must not clear it when it
    // goes.
    if (frmChangePassword == this)
        frmChangePassword = nullptr;
}

bool TfrmChangePassword::Waiting() const {
    // The timer is the only record of the wait, so there is no separate flag to keep in step.
    return fRetryTimer->isActive();
}

void TfrmChangePassword::FinishWaiting() {
    // A stopped timer sends no timeout, so the button has to be enabled by hand. The recorded
    // failures stay as they are.
    fRetryTimer->stop();
    btnOk->setEnabled(true);
}

// The event type is tested before the cast, which is valid only for key events. Returning true
// keeps the key from the control.
bool TfrmChangePassword::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // Key preview: Enter moves on to the next control and never presses a button.
    if (AEvent->type() == QEvent::KeyPress &&
        MoveFocusOnEnter(this, static_cast<QKeyEvent *>(AEvent)))
        return true;
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmChangePassword::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    // By the show event the layout has given the form its size; in the constructor rect() would
    // not yet have it.
    CentreOnDesktop(this);
}

void TfrmChangePassword::btnOkClick() {
    // A disabled button sends no clicks, but this method is public and can be called directly.
    if (Waiting())
        return;
    TPasswordChange result;
    // A database error leaves the dialog open with its entries and is not recorded as a failed
    // try. With nobody logged in the user ID is 0, which ends as WrongOld unless a row has that
    // ID.
    try {
        result =
            ChangeOwnPassword(*fConn, CurrentUser ? CurrentUser->fUserID : 0, edtPassword->text(),
                              edtNewPassword->text(), edtNewPassword2->text());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(PasswordChangeFailedMessage() + e.Message);
        return;
    }
    if (result != TPasswordChange::Changed) {
        ShowMessageForm(PasswordChangeMessage(result), mtWarning);
        // Only a wrong old password costs a wait; an empty or differing new one can be corrected
        // at once. Selecting the text lets the next typing replace it.
        if (result == TPasswordChange::WrongOld) {
            HoldBack(ChangePasswordDelay(), fRetryTimer, btnOk);
            edtPassword->selectAll();
            edtPassword->setFocus();
        }
        return;
    }
    ChangePasswordDelay().Reset();
    ShowMessageForm(QStringLiteral("Şifre Değiştirildi."), mtOk);
    // Closing also schedules the deletion of the dialog, so this stays the last step.
    close();
}

// ---------------------------------------------------------------------------
// The administrator confirmation

QString AdminCheckMessage(TAdminCheck ACheck) {
    switch (ACheck) {
    case TAdminCheck::Empty:
        return QStringLiteral("Lütfen Yönetici Şifresini Girin.!");
    case TAdminCheck::NotValid:
        return QStringLiteral("Şifre Geçerli Değil.!");
    case TAdminCheck::Confirmed:
        break;
    }
    return QString();
}

TAdminCheck CheckAdminPassword(TConnection &AConn, const QString &AUserCode,
                               const QString &APassword) {
    // Blank input is answered without a database read. Trimming is only for this test; both texts
    // go on as typed.
    if (AUserCode.trimmed().isEmpty() || APassword.trimmed().isEmpty())
        return TAdminCheck::Empty;
    // A failed login and a correct login without administrator rights give the same result, so the
    // message does not tell them apart.
    const std::optional<TLoginUser> user = VerifyLogin(AConn, AUserCode, APassword);
    return user && user->Admin ? TAdminCheck::Confirmed : TAdminCheck::NotValid;
}

TRetryDelay &AdminPasswordDelay() {
    // Separate from ChangePasswordDelay, so failures in one dialog do not lengthen the wait in the
    // other.
    static TRetryDelay delay;
    return delay;
}

TfrmAdminPassword::TfrmAdminPassword(QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(CompanyConnection(AConn)) {
    setObjectName(QStringLiteral("frmAdminPassword"));
    setWindowTitle(QStringLiteral("Yönetici Şifresi"));
    // Window flags are set before the first show, because changing them on a visible window hides
    // it.
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    edtUserCode = new QLineEdit(this);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    edtPassword = PasswordEdit(this, "edtPassword", kAdminPasswordMaxLength);
    btnOk = PlainButton(this, QStringLiteral("Tamam"), "btnOk");
    btnCancel = PlainButton(this, QStringLiteral("İptal"), "btnCancel");

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı Kodu"), this), 0, 0);
    grid->addWidget(edtUserCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Yönetici Şifresi"), this), 1, 0);
    grid->addWidget(edtPassword, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    fRetryTimer = RetryTimer(this, btnOk);
    connect(btnOk, &QPushButton::clicked, this, &TfrmAdminPassword::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the password edit means "Tamam"; the key goes no further.
    connect(edtPassword, &QLineEdit::returnPressed, btnOk, &QPushButton::click);
}

bool TfrmAdminPassword::Waiting() const {
    return fRetryTimer->isActive();
}

void TfrmAdminPassword::FinishWaiting() {
    fRetryTimer->stop();
    btnOk->setEnabled(true);
}

void TfrmAdminPassword::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    CentreOnDesktop(this);
    edtUserCode->setFocus();
}

void TfrmAdminPassword::btnOkClick() {
    // Enter reaches this through click(), which does nothing on a disabled button, so the wait
    // holds for the key too. This test covers direct calls.
    if (Waiting())
        return;
    TAdminCheck check;
    try {
        check = CheckAdminPassword(*fConn, edtUserCode->text(), edtPassword->text());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    if (check == TAdminCheck::Confirmed) {
        AdminPasswordDelay().Reset();
        accept();
        return;
    }
    ShowMessageForm(AdminCheckMessage(check), mtWarning);
    // Empty input is not recorded as a failure, since no password was tried.
    if (check == TAdminCheck::NotValid) {
        HoldBack(AdminPasswordDelay(), fRetryTimer, btnOk);
        edtPassword->selectAll();
        edtPassword->setFocus();
    }
}

TAdminPasswordAsker &AdminPasswordAsker() {
    static TDialogAdminAsker dialog;
    // The choice is made on each call, so a newly set asker answers from the next request on.
    return gAdminAsker ? *gAdminAsker : dialog;
}

void SetAdminPasswordAsker(TAdminPasswordAsker *AAsker) {
    // Only the pointer is kept: the caller owns AAsker and must keep it alive until another is
    // set. The previous asker is not remembered here, unlike in TAdminPasswordScope.
    gAdminAsker = AAsker;
}

bool AskAdminPassword() {
    return AdminPasswordAsker().Ask();
}

// The old asker is saved before the body overwrites it, which lets scopes nest: if B is made
// inside A, ending B brings A back, and ending A brings back what was there before. They must end
// in reverse order, or a scope that is already gone would be put back.
TAdminPasswordScope::TAdminPasswordScope(std::function<bool()> AAnswer)
    : fAnswer(std::move(AAnswer)), fPrevious(gAdminAsker) {
    gAdminAsker = this;
}

TAdminPasswordScope::~TAdminPasswordScope() {
    gAdminAsker = fPrevious;
}

bool TAdminPasswordScope::Ask() {
    // Requests are counted whatever the answer. An empty function means no; calling it would throw
    // std::bad_function_call.
    ++fAsked;
    return fAnswer ? fAnswer() : false;
}
