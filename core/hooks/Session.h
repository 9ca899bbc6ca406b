#pragma once
#include "core/hooks/Hook.h"

#include <QString>
#include <optional>

class QWidget;
class TConnection;

// The login-row check as a function (what a test saves and puts back).
using TLoginRowCheck = std::function<bool(const QString &AOperationWords)>;

// What the form bases and core windows need of the shell.
struct TSessionHooks {
    // The check of the user's login row before a save or a delete: shows its
    // own warning, ending with the operation words, and gives false when the
    // operation must not run. Empty, every operation passes.
    THook<bool(const QString &AOperationWords)> LoginRowCheck{"Session.LoginRowCheck"};
    // The program's user list, for the user lookups of the log windows and
    // the reports, run on the connection given: the chosen user's ID and
    // code; nothing when it was cancelled.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickUser{
        "Session.PickUser"};
};

// Whether the login row allows an operation (true while no check is installed).
bool LoginRowAllows(const QString &AOperationWords);
