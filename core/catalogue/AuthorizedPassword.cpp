/*
 * Lets a second user confirm a right at the workstation by user code and password.
 * AskAuthorizedPassword goes to the current asker, which is either an installed replacement or the
 * built-in one that runs TfrmYetkiliPassword modally. The dialog reads the requested right when it
 * is constructed, and its OK button passes the entries to CheckAuthorizedUser, whose result closes
 * the dialog or shows a warning. Wrong passwords are counted in one process-wide TRetryDelay,
 * which outlives the dialogs and sets how long the button stays disabled.
 */
#include "core/catalogue/AuthorizedPassword.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
// The on-screen keyboard of the desktop, for touch screens.
const QString kOnScreenKeyboard = QStringLiteral("onboard");
constexpr int kPasswordMaxLength = 150;

// The installed replacement, not owned here; nullptr means the built-in dialog. Whoever installs
// one must keep it alive until it is taken out again.
TAuthorizedPasswordAsker *gAsker = nullptr;

class TDialogAsker : public TAuthorizedPasswordAsker {
public:
    bool Ask(const QString &AYetkiName) override {
        // The null connection makes the constructor fall back to the data module's connection. The
        // dialog lives only for this call, so its entries go with it.
        TfrmYetkiliPassword dlg(AYetkiName, nullptr, QApplication::activeWindow());
        return RunModal(dlg) == QDialog::Accepted;
    }
};
} // namespace

TRequestedRight ReadRequestedRight(TConnection &conn, const QString &AYetkiName) {
    TStoredProc sp(&conn);
    sp.SetProcedureName(QStringLiteral("SP_USER_SETTINGS_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@NAME")) = AYetkiName;
    sp.Open();
    TRequestedRight r;
    // Without a row both texts stay empty, and the empty ID later limits the confirmation to
    // administrators.
    if (!sp.IsEmpty()) {
        r.ID = sp.FieldByName(QStringLiteral("ID")).AsString();
        r.Description = sp.FieldByName(QStringLiteral("DESCRIPTION")).AsString();
    }
    return r;
}

TYetkiCheck CheckAuthorizedUser(TConnection &conn, const QString &AUserCode,
                                const QString &APassword, const QString &AYetkiID) {
    // The code is used trimmed, but the password is trimmed only to test for blanks: " ab" is
    // verified with its leading space.
    const QString code = AUserCode.trimmed();
    if (code.isEmpty() || APassword.trimmed().isEmpty())
        return TYetkiCheck::Empty;

    TQuery user(&conn);
    user.SetSQL(QStringLiteral(
        "SELECT ID, PASSWORD, ADMIN FROM TBL_USER_MAIN WHERE USERCODE = ? AND AKTIF = 1"));
    user.AddValue(code);
    user.Open();
    // An unknown or inactive code gets the same answer as a failed password, so the warning does
    // not tell which of the two was wrong. The emptiness test comes first because there is no
    // PASSWORD field to read without a row.
    if (user.IsEmpty() ||
        !VerifyPassword(user.FieldByName(QStringLiteral("PASSWORD")).AsString(), APassword))
        return TYetkiCheck::WrongPassword;
    // Asked only after the password has been verified; from here on an administrator needs no
    // entry for the single right.
    if (user.FieldByName(QStringLiteral("ADMIN")).AsBoolean())
        return TYetkiCheck::Granted;
    // A right that does not exist has no ID: only an administrator confirms it.
    if (AYetkiID.trimmed().isEmpty())
        return TYetkiCheck::NotAuthorized;

    TStoredProc sp(&conn);
    sp.SetProcedureName(QStringLiteral("SP_USER_SETTINGS_PERMISSION_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@USERID")) = user.FieldByName(QStringLiteral("ID")).AsInteger();
    sp.ParamByName(QStringLiteral("@SETTINGSID")) = AYetkiID.trimmed();
    sp.Open();
    // A missing row counts as a refusal, and of the stored values only "1" grants the right.
    if (sp.IsEmpty() || sp.FieldByName(QStringLiteral("VALUE")).AsString() != QLatin1String("1"))
        return TYetkiCheck::NotAuthorized;
    return TYetkiCheck::Granted;
}

QString YetkiCheckMessage(TYetkiCheck ACheck) {
    switch (ACheck) {
    case TYetkiCheck::Granted:
        return QString();
    case TYetkiCheck::Empty:
        return QStringLiteral("Lütfen Yetkili Şifresini Girin.!");
    case TYetkiCheck::WrongPassword:
        return QStringLiteral("Şifre Geçerli Değil.!");
    case TYetkiCheck::NotAuthorized:
        return QStringLiteral("Girmiş Olduğunu Şifreye Ait Kullanıcı Yetkili Değil.!");
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets a
    // compiler warn when a new result is added without a text.
    return QString();
}

// Doubles the first delay once for each failure after the first: 1 failure gives 500 ms, 2 give
// 1000, 3 give 2000, 4 give 4000, and 5 or more give 8000. The loop stops at the maximum, so a
// long run of failures cannot overflow the int.
int TRetryDelay::DelayMs() const {
    if (fFailures <= 0)
        return 0;
    int delay = FirstDelayMs;
    for (int i = 1; i < fFailures && delay < MaxDelayMs; ++i)
        delay *= 2;
    return qMin(delay, MaxDelayMs);
}

TRetryDelay &AuthorizedPasswordDelay() {
    static TRetryDelay delay;
    return delay;
}

TfrmYetkiliPassword::TfrmYetkiliPassword(const QString &AYetkiName, TConnection *AConn,
                                         QWidget *parent)
    : QDialog(parent), fConn(AConn), fDelay(AuthorizedPasswordDelay()) {
    // The data module is needed only when the caller passes no connection; without either, the
    // constructor throws before any widget is made.
    if (!fConn) {
        if (!dmdPrj)
            throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
        fConn = dmdPrj->connDB;
    }
    setObjectName(QStringLiteral("frmYetkiliPassword"));
    setWindowTitle(QStringLiteral("Yetkili Şifresi"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    edtYetki = new QLineEdit(this);
    edtYetki->setObjectName(QStringLiteral("edtYetki"));
    edtYetki->setEnabled(false);
    edtYetkiID = new QLineEdit(this);
    edtYetkiID->setObjectName(QStringLiteral("edtYetkiID"));
    // Never shown: this edit carries the right's ID from the constructor to btnOkClick.
    edtYetkiID->setVisible(false);
    edtUserCode = new QLineEdit(this);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(kPasswordMaxLength);

    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("İptal"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnKeyBoard = new QPushButton(QStringLiteral("Klavye"), this);
    btnKeyBoard->setObjectName(QStringLiteral("btnKeyBoard"));
    // Enter means "Tamam" only in the password edit; elsewhere it presses nothing.
    for (QPushButton *b : {btnOk, btnCancel, btnKeyBoard}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("İstenilen Yetki"), this), 0, 0);
    grid->addWidget(edtYetki, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı Kodu"), this), 1, 0);
    grid->addWidget(edtUserCode, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Yetkili Şifresi"), this), 2, 0);
    grid->addWidget(edtPassword, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnKeyBoard);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    fRetryTimer = new QTimer(this);
    fRetryTimer->setSingleShot(true);
    // The button is enabled again from the event loop, so the window keeps responding during the
    // wait.
    connect(fRetryTimer, &QTimer::timeout, this, [this] { btnOk->setEnabled(true); });

    connect(btnOk, &QPushButton::clicked, this, &TfrmYetkiliPassword::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnKeyBoard, &QPushButton::clicked, this, &TfrmYetkiliPassword::btnKeyBoardClick);
    // Enter goes through the button's click(), which does nothing on a disabled button, so the
    // retry delay holds back the keyboard as well.
    connect(edtPassword, &QLineEdit::returnPressed, btnOk, &QPushButton::click);

    // Comes last because it fills edits created above. A database error here leaves the
    // constructor, so the caller gets the exception and no dialog appears.
    const TRequestedRight right = ReadRequestedRight(*fConn, AYetkiName);
    edtYetki->setText(right.Description);
    edtYetkiID->setText(right.ID);
}

bool TfrmYetkiliPassword::Waiting() const {
    return fRetryTimer->isActive();
}

void TfrmYetkiliPassword::FinishWaiting() {
    // The timer is stopped as well, so no late timeout follows. The failure count stays, and the
    // next wrong password waits longer still.
    fRetryTimer->stop();
    btnOk->setEnabled(true);
}

void TfrmYetkiliPassword::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // move() takes the top left corner, so half the dialog's size is subtracted: with the screen
    // centre at (960, 540), a 400 by 200 dialog goes to (761, 441).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    edtUserCode->setFocus();
}

void TfrmYetkiliPassword::btnOkClick() {
    if (Waiting())
        return;
    TYetkiCheck check;
    try {
        check = CheckAuthorizedUser(*fConn, edtUserCode->text(), edtPassword->text(),
                                    edtYetkiID->text());
    } catch (const EDatabaseError &e) {
        // A database error is reported and the dialog stays open; it does not count as a failed
        // try, so no wait starts.
        Prompt().ErrorBox(e.Message);
        return;
    }
    if (check == TYetkiCheck::Granted) {
        fDelay.Reset();
        accept();
        return;
    }
    ShowMessageForm(YetkiCheckMessage(check), mtWarning);
    // Only a wrong password is counted. Empty entries and a user without the right get the warning
    // but may try again at once.
    if (check == TYetkiCheck::WrongPassword) {
        // The wait starts once the warning is closed, so reading it does not use it up.
        fDelay.Failed();
        btnOk->setEnabled(false);
        // Failed() has already run, so DelayMs() counts this failure too: the first one waits 500
        // ms and not 0.
        fRetryTimer->start(fDelay.DelayMs());
        edtPassword->selectAll();
        edtPassword->setFocus();
    }
}

void TfrmYetkiliPassword::btnKeyBoardClick() {
    // Like the shell's "open" verb: a keyboard that cannot be started is no error.
    QProcess::startDetached(kOnScreenKeyboard, {});
}

TAuthorizedPasswordAsker &AuthorizedPasswordAsker() {
    static TDialogAsker dialog;
    // The choice is made on every call, so a replacement takes effect with the next question.
    return gAsker ? *gAsker : dialog;
}

void SetAuthorizedPasswordAsker(TAuthorizedPasswordAsker *AAsker) {
    gAsker = AAsker;
}

bool AskAuthorizedPassword(const QString &AYetkiName) {
    return AuthorizedPasswordAsker().Ask(AYetkiName);
}

// The previous asker is saved in the initialiser list, before the body puts this object in its
// place.
TAuthorizedPasswordScope::TAuthorizedPasswordScope(
    std::function<bool(const QString &AYetkiName)> AAnswer)
    : fAnswer(std::move(AAnswer)), fPrevious(gAsker) {
    gAsker = this;
}

TAuthorizedPasswordScope::~TAuthorizedPasswordScope() {
    // Nested scopes have to end in reverse order. If the outer one went first, the inner one would
    // put back a pointer to a destroyed object.
    gAsker = fPrevious;
}

bool TAuthorizedPasswordScope::Ask(const QString &AYetkiName) {
    // The name is recorded before the answer is sought, so refused requests are listed too. An
    // empty answer function refuses every right.
    fAsked << AYetkiName;
    return fAnswer ? fAnswer(AYetkiName) : false;
}
