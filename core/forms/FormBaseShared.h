#pragma once
#include "core/forms/Tanim.h"
#include "core/record/OtomatikKod.h"

#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QBoxLayout;
class QEvent;
class QKeyEvent;
class QMenu;
class QObject;
class QPushButton;
class QWidget;
class TConnection;
class TPrintItem;
class TStoredProc;
struct TOtomatikKodChoice;
struct TOtomatikKodDef;

// The steps the definition form base and the document form base take alike.
// Only the form bases use these; derived forms reach them through the bases.
namespace FormBase {

// The letter "SP_FIND_ID;1" takes for a move.
QString DirectionLetter(TNavigationType AType);
// The ID an edtID text names; 0 for an empty or a broken one.
qint64 IdOfText(const QString &AText);

// The column every table counts up on each update.
inline const QString kRowVersion = QStringLiteral("ROWVERSION");
// A save of a loaded record: "@ID" = the record's ID and, when the procedure
// takes it and a version was loaded, "@ROWVERSION" = that version, so that the
// procedure refuses the save when someone changed the record meanwhile.
// Nothing for a new record (an empty or non-numeric AID).
void SetRecordIdentity(TStoredProc &AProc, const QString &AID, const QVariant &AVersion);
// A design is a file directly inside the "Print" folder; a name from the
// design table that points anywhere else is treated as a missing file.
bool DesignFileExists(const QString &AFileName);

// "SP_FIND_ID;1" on ASp: the ID found and the number of records of ATable
// under AFilter. AWithCurrentLetter false leaves "@NEXTPRIOR" unset for
// ntCurrent, so the procedure's own default applies.
std::pair<qint64, qint64> FindRecord(TStoredProc &ASp, TNavigationType ANavigationType,
                                     const QString &ATable, qint64 ACurrentID,
                                     const TFilter &AFilter, bool AWithCurrentLetter = true);

// The form's print designs from "SP_PRINT_DESIGN_LIST;1", in their order.
std::vector<TPrintDesignEntry> ReadPrintDesignList(TStoredProc &ASp, int AFormID);
// Empties AMenu and AEntries, then gives AMenu one item per print design of
// the form; picking an item runs APick with its entry (in AContext's life).
void FillPrintDesignMenu(QMenu *AMenu, std::vector<TPrintDesignEntry> &AEntries, TStoredProc &ASp,
                         int AFormID, QObject *AContext,
                         const std::function<void(const TPrintDesignEntry &)> &APick);
// The entry ready for the report engine: the record (ARecordID, empty for a
// new one) and the design file are checked, the procedures made and opened,
// each with "@ID" = the record's ID when it has the parameter. A procedure
// that may write is refused with its name followed by ANotReadText. Null
// after a refusal, which has been shown.
std::unique_ptr<TPrintItem> OpenPrintDesign(const TPrintDesignEntry &AEntry, bool AMail,
                                            const QString &ARecordID, TConnection *AConn,
                                            const QString &ANotReadText);
// The warning that the entry's design cannot be read.
void ShowDesignMissing(const TPrintDesignEntry &AEntry);

// The next code of a series definition (core/record/OtomatikKod.h).
using ::ChoiceOfDefinition;
// Takes APending for good inside the transaction open on AConn and writes the
// code into AKodComp. True without a pending code or when the user typed his
// own code over it (the pending code is then dropped). On a failure the
// transaction is rolled back, the error shown and false returned.
bool TakePendingCode(TConnection &AConn, QWidget *AKodComp,
                     std::unique_ptr<TOtomatikKodChoice> &APending);
// One save transaction on AConn: ATakeCode, AWrite, ALog, commit. A database
// error rolls back and shows AFailureMessage followed by its text in the error
// box; ATakeCode and ALog show their own failures and have rolled back. False
// when nothing was saved.
bool RunSaveTransaction(TConnection &AConn, const QString &AFailureMessage,
                        const std::function<bool()> &ATakeCode, const std::function<void()> &AWrite,
                        const std::function<bool()> &ALog);

// The code the change log names: the text of a plain edit or a lookup edit,
// empty for any other control.
QString KodTextOf(const QWidget *AKodComp);
// The change-log row of a form's record; an empty operation is "I" for a new
// record and "U" for a saved one. True at once without a code control or a
// form ID.
bool WriteFormLog(TConnection &AConn, const QWidget *AKodComp, int AFormID,
                  const QString &AIslemTipi, bool AIsNew, const QString &AOncekiKod);

// True when the logged-in user holds the special right ARight or an
// authorised user gives his password for it.
bool SpecialRightOrPassword(TConnection &AConn, const QString &ARight);

// Which catalogue actions of the form's name give it its rights.
enum class TCatalogueMatch { EveryAction, FirstAction };
// Looks up the catalogue actions named like AForm and applies the user's
// rights on each one's form ID to AForm's buttons; AFormID and ACanUpdate are
// set only when an action is found. Rights that cannot be read are shown and
// count as not given.
void ApplyCatalogueRights(QWidget *AForm, TConnection &AConn, int AUserID, TCatalogueMatch AMatch,
                          int &AFormID, bool &ACanUpdate);

// "SP_" + ATableName + "_DELETE;1" with "@ID" on ASp.
void ExecDeleteProcedure(TStoredProc &ASp, const QString &ATableName, qint64 AID);
// The end of a deletion's transaction: ALog writes the change-log row (and
// has rolled back and shown its failure when it returns false), then the
// commit; a failed commit is rolled back and shown as a failed deletion.
// True when the deletion is committed.
bool FinishDeletion(TConnection &AConn, const std::function<bool()> &ALog);

// The connection a form works on: AConn, else the company connection, else
// an unopened one owned by AOwner, so that every database step fails with its
// message rather than the form not being made.
TConnection *FormConnection(QObject *AOwner, TConnection *AConn);

// Closes the form's child window (or the form when it stands alone).
void CloseFormWindow(QWidget *AForm);
// F1: the main window's search edit takes the focus.
void FocusMainSearch(QWidget *AForm);
// The logged-in user's ID; 0 before a login.
int CurrentUserID();
// Runs a button's work and shows a database error in the error box.
void RunGuarded(const std::function<void()> &AWork);

// One of the toolbar buttons the main window copies ("btnNew", "btnSave", ...),
// with its caption, made on APanel and added to ALayout. It never takes the
// focus, so that the control being edited keeps it.
QPushButton *AddToolButton(QWidget *APanel, QBoxLayout *ALayout, const char *AName);

// The key preview of a form: a key press sent to AForm or one of its controls
// runs AKeyDown (guarded) with *AKeyReceiver, when given, naming the control
// for the while. True when AKeyDown used the key; false for any other event.
bool FilterFormKey(QWidget *AForm, QObject *AWatched, QEvent *AEvent, QWidget **AKeyReceiver,
                   const std::function<bool(QKeyEvent *)> &AKeyDown);

// The modifiers of a key that the form keys tell apart (Ctrl, Shift, Alt, Meta);
// the keypad flag and the like are dropped.
Qt::KeyboardModifiers KeyModifiers(const QKeyEvent *AKey);
// A form key presses AButton when it is enabled; the key is used either way.
bool PressButton(QPushButton *AButton);

// The first time a form shows: a child window starts minimised and AWork
// (guarded) runs once.
void RunOnFirstShow(QWidget *AForm, bool &AShownOnce, const std::function<void()> &AWork);

// What the user changed on a form since its record was shown: a text typed
// into an edit (its textEdited, never the program's setText or clear), a
// choice from a lookup list, an item chosen in a list box, a box ticked. Views (the browse grid
// and the lists) do not count. MarkUnchanged starts the watch over every
// control the form has at that moment and clears what was seen; the bases call
// it when a record is shown, cleared or saved.
void MarkUnchanged(QWidget *AForm);
// The question before unsaved changes are thrown away.
QString DiscardQuestion();
bool HasUserChanges(const QWidget *AForm);
// Marks the control as changed by the user (a lookup list's choice).
void MarkUserChange(QWidget *AControl);

} // namespace FormBase
