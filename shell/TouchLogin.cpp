/*
 * Logs a user in on a touch terminal: the combo chooses the database, the grid lists its active
 * users, and the pad types into the password box. Choosing another database empties the list,
 * reopens the connection with the new connection string and fills the list again. After such a
 * change the password box stays disabled until the connection has opened, and the login button
 * follows its state. A refused login starts fRetryTimer, which keeps the button off until the
 * delay has run out; an accepted one ends the dialog through accept().
 */
#include "shell/TouchLogin.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Prompt.h"
#include "shell/Login.h"
#include "shell/LoginRow.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TfrmUserPassDokunmatik *frmUserPassDokunmatik = nullptr;

namespace {
// The user code is stored on the grid item under this role while the cell displays the
// description, so two users with the same description still log in under their own codes.
constexpr int kUserCodeRole = Qt::UserRole + 1;

} // namespace

// ---------------------------------------------------------------------------
// The touch login

TfrmUserPassDokunmatik::TfrmUserPassDokunmatik(TConnection *AConn, QWidget *parent)
    : QDialog(parent), fConn(AConn) {
    // The connection is borrowed: the dialog never deletes it. With the default one, choosing
    // another database here switches the data module's own connection.
    if (!fConn) {
        if (!dmdPrj)
            throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
        fConn = dmdPrj->connDB;
    }
    setObjectName(QStringLiteral("frmUserPassDokunmatik"));
    setWindowTitle(QStringLiteral("Kullanıcı Girişi"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose);

    cbxDBName = new QComboBox(this);
    cbxDBName->setObjectName(QStringLiteral("cbxDBName"));

    fUsers = new QStandardItemModel(0, 1, this);
    fUsers->setHorizontalHeaderLabels({QStringLiteral("Kullanıcı Adı")});
    grdUser = new QTableView(this);
    grdUser->setObjectName(QStringLiteral("grdUser"));
    grdUser->setModel(fUsers);
    grdUser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUser->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUser->setSelectionMode(QAbstractItemView::SingleSelection);
    grdUser->verticalHeader()->setVisible(false);
    grdUser->horizontalHeader()->setStretchLastSection(true);
    spUser = std::make_unique<TStoredProc>(fConn);
    // Keeps the dataset on the record of the chosen row. The model row is passed on as the record
    // number, so the grid must keep the order in which OpenUsers read the records. The connection
    // has to follow setModel(), which gives the view a new selection model. Active() covers the
    // row changes that arrive while the list is being emptied.
    connect(grdUser->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && spUser->Active())
                    spUser->Data().SetRecNo(current.row());
            });

    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setAlignment(Qt::AlignCenter);
    kbNumeric = new TTouchKeyboard(this);
    kbNumeric->setObjectName(QStringLiteral("kbNumeric"));
    btnSave = new QPushButton(QStringLiteral("Tamam"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Kapat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press one of
    // them. Here Enter belongs to MoveFocusOnEnter in the event filter.
    for (QPushButton *b : {btnSave, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumHeight(56);
    }
    spDo = std::make_unique<TStoredProc>(fConn);
    QryGenel = std::make_unique<TQuery>(fConn);

    auto *left = new QVBoxLayout;
    left->addWidget(cbxDBName);
    left->addWidget(grdUser, 1);
    left->addWidget(edtPassword);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    left->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(kbNumeric);

    fRetryTimer = new QTimer(this);
    fRetryTimer->setSingleShot(true);
    // The delay may run out while the database connection is down. The button then stays off,
    // because the password box is still disabled.
    connect(fRetryTimer, &QTimer::timeout, this,
            [this] { btnSave->setEnabled(edtPassword->isEnabled()); });

    for (QWidget *w :
         std::initializer_list<QWidget *>{cbxDBName, grdUser, edtPassword, btnSave, btnCancel})
        w->installEventFilter(this);
    connect(kbNumeric, &TTouchKeyboard::KeyClicked, this,
            &TfrmUserPassDokunmatik::kbNumericKeyClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmUserPassDokunmatik::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);

    // The combo is filled before its signal is connected, so the filling does not run
    // cbxDBNameChange and reopen the connection. The first user list is therefore opened
    // explicitly below.
    FillDatabaseList();
    connect(cbxDBName, &QComboBox::currentIndexChanged, this,
            &TfrmUserPassDokunmatik::cbxDBNameChange);
    OpenUsers();
}

TfrmUserPassDokunmatik::~TfrmUserPassDokunmatik() {
    // The global is cleared only if it points to this window; destroying a second instance leaves
    // the pointer to the other one intact.
    if (frmUserPassDokunmatik == this)
        frmUserPassDokunmatik = nullptr;
}

QString TfrmUserPassDokunmatik::ChosenConnectionString() const {
    return cbxDBName->currentData().toString();
}

QString TfrmUserPassDokunmatik::CurrentUserCode() const {
    const QModelIndex current = grdUser->currentIndex();
    return current.isValid() ? fUsers->index(current.row(), 0).data(kUserCodeRole).toString()
                             : QString();
}

bool TfrmUserPassDokunmatik::Waiting() const {
    return fRetryTimer->isActive();
}

// Returns the whole length of the running delay, not what is left of it: 3 seconds into a delay of
// 4000 ms it still returns 4000.
int TfrmUserPassDokunmatik::WaitMs() const {
    return Waiting() ? fRetryTimer->interval() : 0;
}

// Ends the delay early. Stopping a QTimer emits no timeout, so the button has to be enabled here
// by the same rule as in the timeout handler.
void TfrmUserPassDokunmatik::FinishWaiting() {
    fRetryTimer->stop();
    btnSave->setEnabled(edtPassword->isEnabled());
}

void TfrmUserPassDokunmatik::FillDatabaseList() {
    FillDatabaseCombo(cbxDBName, *fConn);
}

// The dataset is closed before the rows go, so a row change caused by the removal finds it
// inactive and moves no record. Removing the rows, unlike clear(), keeps the column heading.
void TfrmUserPassDokunmatik::CloseUsers() {
    spUser->Close();
    fUsers->removeRows(0, fUsers->rowCount());
}

// Fills the grid from the stored procedure. If the database reports an error, the message is shown
// and the grid stays empty, so CurrentUserCode() returns "". Otherwise the first user becomes
// current.
void TfrmUserPassDokunmatik::OpenUsers() {
    CloseUsers();
    try {
        spUser->SetProcedureName(QStringLiteral("SP_USER_MAIN_LIST;1"));
        spUser->Parameters.Refresh();
        spUser->ParamByName(QStringLiteral("@AKTIF")) = true;
        spUser->Open();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    TDataSet &users = spUser->Data();
    for (users.First(); !users.Eof(); users.Next()) {
        auto *item = new QStandardItem(users.FieldByName(QStringLiteral("DESCRIPTION")).AsString());
        item->setData(users.FieldByName(QStringLiteral("USERCODE")).AsString(), kUserCodeRole);
        fUsers->appendRow(item);
    }
    users.First();
    if (fUsers->rowCount() > 0)
        grdUser->setCurrentIndex(fUsers->index(0, 0));
}

void TfrmUserPassDokunmatik::cbxDBNameChange(int AIndex) {
    // A combo box reports -1 when it has no current entry, for example after being emptied; the
    // open connection is then left alone.
    if (AIndex < 0)
        return;
    // Both controls go off before the connection is touched. If the new database does not open,
    // they stay off and btnSaveClick does nothing until another choice succeeds.
    edtPassword->setEnabled(false);
    btnSave->setEnabled(false);
    CloseUsers();
    fConn->Close();
    fConn->ConnectionString = cbxDBName->itemData(AIndex).toString();
    if (!fConn->Open()) {
        Prompt().SystemMessage(ChosenDatabaseFailedMessage());
        return;
    }
    edtPassword->setEnabled(true);
    // Changing the database does not shorten a running delay; in that case the timer enables the
    // button later.
    btnSave->setEnabled(!Waiting());
    OpenUsers();
}

// Turns the index of a pad key into a key press for the focused widget. An index outside the key
// list is ignored. Keys other than digits go to whichever child has the focus, and nothing happens
// if none has it.
void TfrmUserPassDokunmatik::kbNumericKeyClick(int AIndex) {
    const QList<TTouchKeyboard::TKey> &keys = TTouchKeyboard::NumericKeys();
    if (AIndex < 0 || AIndex >= keys.size())
        return;
    const TTouchKeyboard::TKey &key = keys[AIndex];
    // Digits always go to the password, wherever the focus was.
    if (key.Key >= Qt::Key_0 && key.Key <= Qt::Key_9)
        edtPassword->setFocus();
    if (QWidget *target = focusWidget())
        TTouchKeyboard::TypeKey(key, target);
}

// Runs the login with the row's user code and the typed password. An exception or a Declined
// outcome leaves the dialog open without starting a delay here; only Refused starts one.
void TfrmUserPassDokunmatik::btnSaveClick() {
    if (Waiting() || !edtPassword->isEnabled())
        return;
    TLoginOutcome outcome;
    try {
        outcome =
            RunLoginSequence(*fConn, CurrentUserCode(), edtPassword->text(),
                             ChosenConnectionString(), TWorkstation::This(), LoginRetryDelay());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    } catch (const std::exception &e) {
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    if (outcome == TLoginOutcome::Refused) {
        btnSave->setEnabled(false);
        // The length comes from the same delay object that was passed to the login sequence. The
        // password is selected so that the next digit replaces it.
        fRetryTimer->start(LoginRetryDelay().DelayMs());
        edtPassword->selectAll();
        edtPassword->setFocus();
        return;
    }
    if (outcome == TLoginOutcome::Declined)
        return;
    edtPassword->clear();
    // The data module learns of the user only if the login ran on its own connection, not on
    // another one handed to the constructor.
    if (dmdPrj && fConn == dmdPrj->connDB)
        dmdPrj->SetLoggedInUser(CurrentUser->fUserID, CurrentUser->fUserCode);
    accept();
}

void TfrmUserPassDokunmatik::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Centres the window on the part of the primary screen that the taskbar leaves free. With 1920
    // x 1040 available and a window of 800 x 600, (959, 519) - (399, 299) moves it to (560, 220).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const QString code = ReadIni(QStringLiteral("DB"), QStringLiteral("USERCODE"));
    if (code.isEmpty())
        return;
    // Looks for the user code from the settings and stops at the first exact hit, starting at row
    // 0. If the code is not in the list, the row chosen by OpenUsers stays current.
    const QModelIndexList found =
        fUsers->match(fUsers->index(0, 0), kUserCodeRole, code, 1, Qt::MatchExactly);
    if (!found.isEmpty())
        grdUser->setCurrentIndex(found.first());
    edtPassword->setFocus();
}

bool TfrmUserPassDokunmatik::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // The type is tested first because the cast to QKeyEvent is valid only for key events.
    // Returning true keeps the key from the watched widget.
    if (AEvent->type() == QEvent::KeyPress &&
        MoveFocusOnEnter(this, static_cast<QKeyEvent *>(AEvent)))
        return true;
    return QDialog::eventFilter(AWatched, AEvent);
}
