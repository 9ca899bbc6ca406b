#pragma once
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QObject;
class TActionList;
class TKemviraAction;

// One menu of the main menu: its caption, its entries in order (names of
// catalogue actions) and its submenus, which follow the entries.
struct TMenuDef {
    const char *Caption; // UTF-8
    std::vector<const char *> Entries;
    std::vector<TMenuDef> Subs;
};

// The entry name that stands for the reconnect command of "Tanımlar", the one
// entry that runs no catalogue action.
inline constexpr const char kReconnectEntry[] = "ReconnectDatabases";
QString ReconnectCaption(); // "Veritabanı Bağlantısını Yenile"

// The thirteen top menus with everything below them.
const std::vector<TMenuDef> &MainMenuTree();

// How an entry runs its action (the main window puts its pause before it).
using TActionRunner = std::function<void(TKemviraAction &)>;

// A menu entry (or toolbar command) bound to a catalogue action: it shows the
// action's caption, is enabled and visible exactly while the action is, and
// runs the action through ARun. Its objectName is the action's name.
QAction *CreateActionEntry(TKemviraAction *AAction, QObject *AParent, TActionRunner ARun);
// The action an entry made by CreateActionEntry is bound to; nullptr for any
// other entry, or when the action is gone.
TKemviraAction *EntryAction(const QAction *AEntry);

// Builds the main menu into ABar from the actions of AActions: entries whose
// action the list does not hold are left out, and a submenu left without any
// entry is hidden. Hiding the entries of hidden actions' empty submenus is the
// caller's later step (HideEmptyMenuItems). Returns the reconnect entry, which
// runs AReconnect and is always enabled.
QAction *BuildMainMenu(QMenuBar *ABar, const TActionList &AActions, const TActionRunner &ARun,
                       const std::function<void()> &AReconnect);
