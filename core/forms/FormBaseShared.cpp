/*
 * Holds the steps that the form bases share: finding and deleting records, the save transaction,
 * print designs, rights, tool buttons, keys and the tracking of unsaved changes. The functions
 * keep almost no state of their own; connection, procedure, pending code and flags come from the
 * caller, and the change marks live as properties on the controls. A save runs through
 * RunSaveTransaction, into which the code and log steps are passed as callbacks. MarkUnchanged has
 * to run once a form is filled, since it both resets the marks and connects the signals that
 * HasUserChanges relies on.
 */
#include "core/forms/FormBaseShared.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/record/OtomatikKod.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <cstring>

namespace {
const QString kPrintRecordFirst =
    QStringLiteral("Lütfen Öncelikle Yazdırmak İstediğiniz Kaydı Çağırınız.!");
const QString kMailRecordFirst =
    QStringLiteral("Lütfen Öncelikle Mail Göndermek İstediğiniz Kaydı Çağırınız.!");
const QString kDesignMissing = QStringLiteral(" Dosya Print Klasöründe Bulunamadı.!");
const QString kProcedureFailed = QStringLiteral(" isimli Rutinde Hata : ");
const QString kOtomatikKodFailed = QStringLiteral("Otomatik Kod Arttırımı Sırasında Hata : ");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");

// Pairs a button's object name with its caption. The captions are UTF-8 bytes, hence fromUtf8 in
// the lookup below.
struct TToolButtonText {
    const char *Name;
    const char *Text;
};
constexpr TToolButtonText kToolButtonTexts[] = {
    {"btnNew", "Yeni"},
    {"btnSave", "Kaydet"},
    {"btnDelete", "Sil"},
    {"btnCancel", "Vazgeç"},
    {"btnSearch", "Ara"},
    {"btnPrint", "Yazdır"},
    {"btnMail", "Posta"},
    {"btnFirst", "İlk"},
    {"btnPrior", "Önceki"},
    {"btnNext", "Sonraki"},
    {"btnLast", "Son"},
    {"btnLog", "Log"},
    {"btnRecordInfo", "Kayıt Bilgisi"},
    {"btnFormClose", "Kapat"},
    {"btnRemote", "Destek"},
};

QString ToolButtonText(const char *AName) {
    for (const TToolButtonText &entry : kToolButtonTexts)
        if (std::strcmp(entry.Name, AName) == 0)
            return QString::fromUtf8(entry.Text);
    // A name without an entry stops a debug build here; a release build goes on with an empty
    // caption.
    Q_ASSERT_X(false, "ToolButtonText", AName);
    return QString();
}
} // namespace

namespace FormBase {

QString DirectionLetter(TNavigationType AType) {
    switch (AType) {
    case ntCurrent:
        return QStringLiteral("C");
    case ntFirst:
        return QStringLiteral("F");
    case ntPrior:
        return QStringLiteral("P");
    case ntNext:
        return QStringLiteral("N");
    case ntLast:
        return QStringLiteral("L");
    }
    // Reached only by a value that is none of the enumerators; it counts as the current record.
    return QStringLiteral("C");
}

// Zero stands for "no record": " 42 " gives 42, while an empty text, "12a" or a number too large
// for 64 bits gives 0.
qint64 IdOfText(const QString &AText) {
    bool ok = false;
    const qint64 id = AText.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

// Tells a save procedure which record it writes. For a new record (an ID text that is blank, not a
// number or not positive) neither parameter is touched, so @ID stays as the procedure's parameters
// had it.
void SetRecordIdentity(TStoredProc &AProc, const QString &AID, const QVariant &AVersion) {
    const qint64 id = IdOfText(AID);
    if (id <= 0)
        return;
    AProc.ParamByName(QStringLiteral("@ID")) = id;
    // The version is passed only when one was read and the procedure declares @ROWVERSION, so
    // procedures without that parameter can use this function too.
    if (AVersion.isValid() && !AVersion.isNull())
        if (TParameter *version = AProc.Parameters.FindParam(QStringLiteral("@ROWVERSION")))
            version->SetValue(AVersion);
}

// Accepts a bare file name only. A separator, "." or ".." is refused before the path is built, so
// the name cannot lead out of the Print folder; isFile() then rules out a folder of that name.
bool DesignFileExists(const QString &AFileName) {
    if (AFileName.isEmpty() || AFileName.contains(QLatin1Char('/')) ||
        AFileName.contains(QLatin1Char('\\')) || AFileName == QLatin1String(".") ||
        AFileName == QLatin1String(".."))
        return false;
    return QFileInfo(ProgramFolder() + QStringLiteral("Print/") + AFileName).isFile();
}

// Asks the server for the record that lies in the given direction from ACurrentID and returns its
// ID together with the record count. ASp is the caller's and is reused: its procedure name and
// parameters are replaced here, and it is closed again on success. Database errors pass to the
// caller.
std::pair<qint64, qint64> FindRecord(TStoredProc &ASp, TNavigationType ANavigationType,
                                     const QString &ATable, qint64 ACurrentID,
                                     const TFilter &AFilter, bool AWithCurrentLetter) {
    ASp.SetProcedureName(QStringLiteral("SP_FIND_ID;1"));
    ASp.Parameters.Refresh();
    ASp.ParamByName(QStringLiteral("@CURRENTID")) = ACurrentID;
    ASp.ParamByName(QStringLiteral("@TABLENAME")) = ATable;
    // A plain ntCurrent search leaves @NEXTPRIOR unset unless the caller wants the "C" sent; the
    // other directions send their letter either way.
    if (AWithCurrentLetter || ANavigationType != ntCurrent)
        ASp.ParamByName(QStringLiteral("@NEXTPRIOR")) = DirectionLetter(ANavigationType);
    if (!AFilter.empty())
        ASp.ParamByName(QStringLiteral("@FILTER")) = QVariant::fromValue(AFilter);
    ASp.Open();
    const qint64 id = ASp.FieldByName(QStringLiteral("ID")).AsLargeInt();
    const qint64 count = ASp.FieldByName(QStringLiteral("RECORDCOUNT")).AsLargeInt();
    ASp.Close();
    return {id, count};
}

// Reads the print designs of one form in the order the procedure returns them. The rows are copied
// into plain entries, so the list outlives the closed procedure.
std::vector<TPrintDesignEntry> ReadPrintDesignList(TStoredProc &ASp, int AFormID) {
    std::vector<TPrintDesignEntry> entries;
    ASp.SetProcedureName(QStringLiteral("SP_PRINT_DESIGN_LIST;1"));
    ASp.Parameters.Refresh();
    ASp.ParamByName(QStringLiteral("@FORMID")) = AFormID;
    ASp.Open();
    for (; !ASp.Eof(); ASp.Next()) {
        TPrintDesignEntry entry;
        entry.Aciklama = ASp.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
        entry.DosyaAdi = ASp.FieldByName(QStringLiteral("DOSYAADI")).AsString();
        entry.Procedures = ASp.FieldByName(QStringLiteral("PROCEDURES")).AsString();
        entry.IsPreview = ASp.FieldByName(QStringLiteral("ISPREVIEW")).AsBoolean();
        entry.IsPrinter = ASp.FieldByName(QStringLiteral("ISPRINTER")).AsBoolean();
        entries.push_back(entry);
    }
    ASp.Close();
    return entries;
}

void FillPrintDesignMenu(QMenu *AMenu, std::vector<TPrintDesignEntry> &AEntries, TStoredProc &ASp,
                         int AFormID, QObject *AContext,
                         const std::function<void(const TPrintDesignEntry &)> &APick) {
    AMenu->clear();
    // Emptied before the read, so that a database error thrown by it leaves menu and list both
    // empty rather than the list holding designs the menu no longer shows.
    AEntries.clear();
    AEntries = ReadPrintDesignList(ASp, AFormID);
    for (const TPrintDesignEntry &entry : AEntries) {
        QAction *item = AMenu->addAction(entry.Aciklama);
        // The entry and the callback are captured by value, because AEntries is refilled the next
        // time the menu is built. With AContext as the receiver, the connection ends when that
        // object is destroyed.
        QObject::connect(item, &QAction::triggered, AContext, [entry, APick] { APick(entry); });
    }
}

// Prepares a print design for one record and returns it with its procedures open, or nullptr after
// a message has been shown. The checks go from cheap to costly: a record is chosen, the file
// exists, the procedures are known, each of them only reads, and only then are they run.
std::unique_ptr<TPrintItem> OpenPrintDesign(const TPrintDesignEntry &AEntry, bool AMail,
                                            const QString &ARecordID, TConnection *AConn,
                                            const QString &ANotReadText) {
    if (ARecordID.isEmpty()) {
        ShowMessageForm(AMail ? kMailRecordFirst : kPrintRecordFirst, mtWarning);
        return nullptr;
    }
    if (!DesignFileExists(AEntry.DosyaAdi)) {
        ShowDesignMissing(AEntry);
        return nullptr;
    }
    std::unique_ptr<TPrintItem> item;
    try {
        item = std::make_unique<TPrintItem>(AEntry.DosyaAdi, AEntry.Procedures, AEntry.IsPreview,
                                            AEntry.IsPrinter, false, false, AConn,
                                            dmdPrj ? dmdPrj->connMrk : nullptr);
    } catch (const EDatabaseError &e) {
        // Name the procedure the connection does not know.
        for (const QString &part : AEntry.Procedures.split(QLatin1Char(','))) {
            // The error caught above need not say which procedure of the comma-separated list
            // failed, so each name is tried alone. The first one that fails is reported; if none
            // does, the original error is shown with the whole list.
            const QString name = part.trimmed();
            if (name.isEmpty())
                continue;
            try {
                TStoredProc probe(AConn);
                probe.SetProcedureName(name);
                probe.Parameters.Refresh();
            } catch (const EDatabaseError &unknown) {
                ShowMessageForm(name + kProcedureFailed + unknown.Message, mtError);
                return nullptr;
            }
        }
        ShowMessageForm(AEntry.Procedures + kProcedureFailed + e.Message, mtError);
        return nullptr;
    }
    // A print entry may only read: a procedure that writes never runs from here.
    for (const QString &name : item->ProcedureNames()) {
        // This loop finishes before the first Open below, so one writing procedure in the list
        // keeps all of them from running. A name the catalogue does not know is refused as well.
        const TProcDef *def = AConn->Catalogue().Find(name);
        if (!def || !def->ReadOnly) {
            ShowMessageForm(name + ANotReadText, mtError);
            return nullptr;
        }
    }
    const qint64 id = IdOfText(ARecordID);
    for (int k = 0; k < item->StoredProcCount(); ++k) {
        TStoredProc &sp = item->StoredProc(k);
        try {
            sp.Close();
            sp.Parameters.Refresh();
            // A procedure without @ID is run as it is, which lets a design include data that does
            // not depend on the record.
            if (TParameter *p = sp.Parameters.FindParam(QStringLiteral("@ID")))
                p->SetValue(id);
            sp.Open();
        } catch (const EDatabaseError &e) {
            // ProcedureNames() and StoredProc() are read with the same index, so both must keep
            // the same order.
            ShowMessageForm(item->ProcedureNames().at(k) + kProcedureFailed + e.Message, mtError);
            return nullptr;
        }
    }
    return item;
}

void ShowDesignMissing(const TPrintDesignEntry &AEntry) {
    ShowMessageForm(AEntry.DosyaAdi + kDesignMissing, mtWarning);
}

// Turns the code that was offered on a new record into one really taken, just before the save.
// True means the save may go on, also when nothing was pending or the user typed another code. On
// false the transaction has already been rolled back and the message shown.
bool TakePendingCode(TConnection &AConn, QWidget *AKodComp,
                     std::unique_ptr<TOtomatikKodChoice> &APending) {
    if (!APending)
        return true;
    auto *edit = qobject_cast<QLineEdit *>(AKodComp);
    if (!edit || edit->text() != APending->Kod) {
        // The user typed a code of his own after the code was offered.
        APending.reset();
        return true;
    }
    try {
        const QString kod = TakeOtomatikKod(AConn, *APending);
        edit->setText(kod);
        // The edit and the pending choice must hold the same text. If they differed, a second
        // attempt at the save would take the code for one the user typed and drop the choice.
        APending->Kod = kod;
        return true;
    } catch (const EOtomatikKodError &e) {
        AConn.RollbackTrans();
        ShowMessageForm(e.Message, mtError);
    } catch (const EDatabaseError &e) {
        // Going on would hand the same number to the next workstation.
        AConn.RollbackTrans();
        ShowMessageForm(kOtomatikKodFailed + e.Message, mtError);
    }
    return false;
}

// Runs a save in a fixed order: begin, take the code, write, log, commit. Code and log sit inside
// the transaction, so a failed write or commit undoes them with the record. True is returned only
// after the commit has succeeded.
bool RunSaveTransaction(TConnection &AConn, const QString &AFailureMessage,
                        const std::function<bool()> &ATakeCode, const std::function<void()> &AWrite,
                        const std::function<bool()> &ALog) {
    try {
        AConn.BeginTrans();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(AFailureMessage + e.Message);
        return false;
    }
    // No rollback here: the callback must have ended the transaction before it returns false, as
    // TakePendingCode does. The same holds for ALog below.
    if (!ATakeCode())
        return false;
    try {
        AWrite();
    } catch (const EDatabaseError &e) {
        AConn.RollbackTrans();
        Prompt().ErrorBox(AFailureMessage + e.Message);
        return false;
    }
    if (!ALog())
        return false;
    try {
        AConn.CommitTrans();
    } catch (const EDatabaseError &e) {
        AConn.RollbackTrans();
        Prompt().ErrorBox(AFailureMessage + e.Message);
        return false;
    }
    return true;
}

QString KodTextOf(const QWidget *AKodComp) {
    // A number edit is an edit too, but its text is no code.
    auto *edit = qobject_cast<const QLineEdit *>(AKodComp);
    // Comparing the meta-objects admits a plain QLineEdit but none of its subclasses, which
    // qobject_cast alone would let through. Lookup edits are then admitted by name.
    if (edit && (edit->metaObject() == &QLineEdit::staticMetaObject ||
                 qobject_cast<const TLookupEdit *>(AKodComp)))
        return edit->text();
    return QString();
}

// Writes the log line of a save or another action, with the code before and after it. A form
// without a code control or a form ID (-1) has nothing to log and counts as success, so the
// transaction goes on.
bool WriteFormLog(TConnection &AConn, const QWidget *AKodComp, int AFormID,
                  const QString &AIslemTipi, bool AIsNew, const QString &AOncekiKod) {
    if (!AKodComp || AFormID == -1)
        return true;
    QString islem = AIslemTipi;
    // Without a given action the letter follows from the record: "I" for a new one, "U" for a
    // changed one.
    if (islem.isEmpty())
        islem = AIsNew ? QStringLiteral("I") : QStringLiteral("U");
    return WriteLog(AConn, AFormID, islem, AOncekiKod, KodTextOf(AKodComp));
}

// The password is asked only when no user is logged in or the user lacks the right; holding the
// right skips the prompt.
bool SpecialRightOrPassword(TConnection &AConn, const QString &ARight) {
    if (CurrentUser && HasSpecialRight(AConn, *CurrentUser, ARight))
        return true;
    return AskAuthorizedPassword(ARight);
}

// Looks up the form's catalogue actions by its object name and applies the user's rights to it.
// With FirstAction the first match decides. Otherwise every match is applied in turn, and AFormID
// and ACanUpdate keep the values of the last one. Without a match both stay as the caller set
// them.
void ApplyCatalogueRights(QWidget *AForm, TConnection &AConn, int AUserID, TCatalogueMatch AMatch,
                          int &AFormID, bool &ACanUpdate) {
    const QString name = AForm->objectName();
    for (TKemviraAction *action : ActionList().Actions()) {
        if (action->FormName() != name || action->fFormID == -1)
            continue;
        AFormID = action->fFormID;
        TFormRights rights;
        try {
            rights = GetFormRights(AConn, AUserID, AFormID);
        } catch (const EDatabaseError &e) {
            // Rights that cannot be read are rights not given.
            Prompt().ErrorBox(e.Message);
            rights = TFormRights();
        }
        ApplyFormRights(AForm, rights);
        ACanUpdate = rights.IsUpdate;
        if (AMatch == TCatalogueMatch::FirstAction)
            break;
    }
}

// Builds the procedure name from the table: "BIRIM" gives "SP_BIRIM_DELETE;1". It neither opens a
// transaction nor catches errors; both are up to the caller.
void ExecDeleteProcedure(TStoredProc &ASp, const QString &ATableName, qint64 AID) {
    ASp.SetProcedureName(QStringLiteral("SP_") + ATableName + QStringLiteral("_DELETE;1"));
    ASp.Parameters.Refresh();
    ASp.ParamByName(QStringLiteral("@ID")) = AID;
    ASp.ExecProc();
}

// The second half of a deletion, called with the transaction still open: the log is written first
// so that it is committed together with the deletion. A false from ALog returns without a rollback
// here.
bool FinishDeletion(TConnection &AConn, const std::function<bool()> &ALog) {
    if (!ALog())
        return false;
    try {
        AConn.CommitTrans();
    } catch (const EDatabaseError &e) {
        AConn.RollbackTrans();
        ShowMessageForm(kDeleteFailed + e.Message, mtError);
        return false;
    }
    return true;
}

// Picks the connection a form works on: the one passed in, else the shared one of the data module,
// else a new one created with AOwner.
TConnection *FormConnection(QObject *AOwner, TConnection *AConn) {
    if (AConn)
        return AConn;
    if (dmdPrj && dmdPrj->connDB)
        return dmdPrj->connDB;
    return new TConnection(AOwner);
}

void CloseFormWindow(QWidget *AForm) {
    // A form inside an MDI area has the subwindow as its parent. Closing that takes the frame
    // along with the form.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(AForm->parentWidget()))
        sub->close();
    else
        AForm->close();
}

void FocusMainSearch(QWidget *AForm) {
    // A form that is its own window has no main window around it, so there is no search box to go
    // to.
    if (AForm->window() == AForm)
        return;
    if (auto *search = AForm->window()->findChild<QLineEdit *>(QStringLiteral("edtSearch"))) {
        search->setFocus();
        search->selectAll();
    }
}

// Zero when nobody is logged in.
int CurrentUserID() {
    return CurrentUser ? CurrentUser->fUserID : 0;
}

// Runs work started by an event and shows a database error instead of letting it escape into Qt's
// event loop. Other exceptions still pass through.
void RunGuarded(const std::function<void()> &AWork) {
    try {
        AWork();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

QPushButton *AddToolButton(QWidget *APanel, QBoxLayout *ALayout, const char *AName) {
    auto *button = new QPushButton(ToolButtonText(AName), APanel);
    button->setObjectName(QLatin1String(AName));
    // Without a focus policy, a click leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    ALayout->addWidget(button);
    return button;
}

// Meant to be called from an event filter: true means the key was used and must go no further.
// Only key presses on the form or on a control inside it are handled.
bool FilterFormKey(QWidget *AForm, QObject *AWatched, QEvent *AEvent, QWidget **AKeyReceiver,
                   const std::function<bool(QKeyEvent *)> &AKeyDown) {
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(AWatched);
    if (!widget || (widget != AForm && !AForm->isAncestorOf(widget)))
        return false;
    bool used = false;
    if (AKeyReceiver)
        *AKeyReceiver = widget;
    // AKeyReceiver points to the pressed control only while the handler runs. RunGuarded swallows
    // a database error, so the reset below is still reached; used then stays false and the key
    // travels on.
    RunGuarded([&] { used = AKeyDown(static_cast<QKeyEvent *>(AEvent)); });
    if (AKeyReceiver)
        *AKeyReceiver = nullptr;
    return used;
}

Qt::KeyboardModifiers KeyModifiers(const QKeyEvent *AKey) {
    // Masks out the other modifier bits, such as the keypad one, so that Ctrl+Enter compares equal
    // on either Enter key.
    return AKey->modifiers() &
           (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool PressButton(QPushButton *AButton) {
    if (AButton->isEnabled())
        AButton->click();
    // True even for a disabled button: its shortcut is used up and does not reach the focused
    // control.
    return true;
}

void RunOnFirstShow(QWidget *AForm, bool &AShownOnce, const std::function<void()> &AWork) {
    if (AShownOnce)
        return;
    // Set before the work starts, so a show event raised during it, or a failure in it, does not
    // run it a second time.
    AShownOnce = true;
    MinimizeChildOnFirstShow(AForm);
    RunGuarded(AWork);
}

namespace {
const char *const kUserChanged = "talvoUserChanged";
const char *const kWatched = "talvoWatched";

// Controls inside a view are its editors and filters, not the record's fields.
bool InsideView(const QWidget *AControl, const QWidget *AForm) {
    // The walk starts at the parent, so a view does not count as inside itself, and it stops at
    // the form, so views around the form do not matter.
    for (const QWidget *w = AControl->parentWidget(); w && w != AForm; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    return false;
}
} // namespace

// Marks a control as changed by the user. The signals connected in MarkUnchanged end here, and it
// can also be called directly for a change they do not report; a null control is ignored.
void MarkUserChange(QWidget *AControl) {
    if (AControl)
        AControl->setProperty(kUserChanged, true);
}

// Makes the present content the unchanged state; call it after a form has been loaded, cleared or
// saved. Controls created later are not watched until the next call.
void MarkUnchanged(QWidget *AForm) {
    for (QWidget *w : AForm->findChildren<QWidget *>()) {
        w->setProperty(kUserChanged, false);
        // Text edits have no signal for typing alone, so their document's own modified flag is
        // used instead of a connection.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            plain->document()->setModified(false);
        else if (auto *rich = qobject_cast<QTextEdit *>(w))
            rich->document()->setModified(false);
        // The reset above is wanted on every call, the connection only once. Without this mark,
        // each loaded record would add another connection to the same control.
        if (w->property(kWatched).toBool())
            continue;
        // Only the user's own acts: typing (an edit's clear() or setText()
        // is the program's), a list box's activation, a click on a box.
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            w->setProperty(kWatched, true);
            QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { MarkUserChange(edit); });
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            w->setProperty(kWatched, true);
            QObject::connect(combo, &QComboBox::activated, combo,
                             [combo] { MarkUserChange(combo); });
        } else if (auto *button = qobject_cast<QAbstractButton *>(w);
                   button && button->isCheckable()) {
            w->setProperty(kWatched, true);
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [button] { MarkUserChange(button); });
        }
    }
}

// True when at least one field outside a view was changed since the last MarkUnchanged. The
// modified flag of a read-only text edit is ignored, as the user cannot have typed there.
bool HasUserChanges(const QWidget *AForm) {
    for (const QWidget *w : AForm->findChildren<QWidget *>()) {
        bool changed = w->property(kUserChanged).toBool();
        if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
            changed = changed || (plain->document()->isModified() && !plain->isReadOnly());
        else if (auto *rich = qobject_cast<const QTextEdit *>(w))
            changed = changed || (rich->document()->isModified() && !rich->isReadOnly());
        if (changed && !InsideView(w, AForm))
            return true;
    }
    return false;
}

// Only supplies the text; asking the question and acting on the answer are left to the caller.
QString DiscardQuestion() {
    return QStringLiteral(
        "Yapmış Olduğunuz Değişiklikler İptal Edilecek\r\nDevam Etmek İstiyor musunuz?");
}

} // namespace FormBase
