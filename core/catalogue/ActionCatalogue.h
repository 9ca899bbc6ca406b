#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class QObject;
class TConnection;
class TKemviraAction;
class TStoredProc;

// How running an action opens its form.
enum class TOpening : unsigned char {
    Standard,    // a child window of the main window, at most one at a time
    Special,     // a handler of its own, installed with SetHandler
    PlainWindow, // a window of its own, created anew on every run
    NoHandler,   // never opened by the action; it exists for the form catalogue and rights
};

// One action of the catalogue as the data module declares it. Captions are kept
// as stored: "&&" shows as one '&' in menus and goes doubled to the form catalogue.
struct TActionDef {
    const char *Name;    // "actBirimTanim"
    int Tag;             // 0 definition forms and tools, 1 documents, 2 reports
    const char *Caption; // UTF-8
    int Subsystem;       // the subsystem of the form it opens
    TOpening Opening = TOpening::Standard;
    // The opened form's own name where it is not the action's form name.
    const char *FormObjectName = nullptr;

    QString ActionName() const { return QString::fromLatin1(Name); }
    QString CaptionText() const { return QString::fromUtf8(Caption); }
    QString Stem() const { return ActionName().mid(3); }
    // "frm" + stem: the form name registered in the form catalogue.
    QString FormName() const { return QStringLiteral("frm") + Stem(); }
    // The name of the form object that the action opens (its factory's name).
    QString OpenedFormName() const {
        return FormObjectName ? QString::fromLatin1(FormObjectName) : FormName();
    }
    bool Special() const { return Opening == TOpening::Special; }
    bool PlainWindow() const { return Opening == TOpening::PlainWindow; }
    bool NoHandler() const { return Opening == TOpening::NoHandler; }
};

// Every action of the catalogue, in the order of the data module's list.
const std::vector<TActionDef> &ActionDefs();
const TActionDef *FindActionDef(const QString &AActionName);

// Creates every action of the catalogue as a child of AOwner, in list order,
// each on AConnDB. Actions that open their form the standard way get their
// handler here; a special action gets its handler from the code that owns its
// form and stays disabled until then.
QList<TKemviraAction *> CreateActionList(QObject *AOwner, TConnection *AConnDB);

// The program-wide action list: the data module hands its actions over once.
// Lookups compare names exactly and case-sensitively; action names and form
// names are unique in the catalogue.
class TActionList {
public:
    void Assign(const QList<TKemviraAction *> &AActions);
    // The actions still alive, in list order.
    QList<TKemviraAction *> Actions() const;
    TKemviraAction *FindByName(const QString &AActionName) const;
    TKemviraAction *FindByFormName(const QString &AFormName) const;
    // Whether the (last) action of a form is visible; nullopt without one.
    std::optional<bool> FormActionVisible(const QString &AFormName) const;

private:
    QList<QPointer<TKemviraAction>> fActions;
};
TActionList &ActionList();

// The forms that only administrators may reach: users, program settings,
// database backup, date locks and the year-end carry-forward.
bool IsAdministratorForm(const QString &AFormName);

// The "@DATA" text of "SP_FORMS_TOPLU_INSERT;1": for every action, in order,
// its form name, its caption and its tag joined with "," and closed by "~".
QString BuildFormsRegistrationData(const QList<TKemviraAction *> &AActions);

// Registers the forms of the actions in the database's form catalogue, gives
// each action its form ID (-1 when the catalogue returned none for it), the
// user and the shared rights procedure (may be null: each action then makes
// its own), and enables it from the user's browse right. The administrator
// forms stay disabled for other users without asking the database. The PELNOR
// sales report is shown only when the settings file says so. Database errors
// reach the caller.
void RegisterFormsInCatalogue(TConnection &AConn, const QList<TKemviraAction *> &AActions,
                              int AUserID, bool AIsAdmin, TStoredProc *ASharedRights);
