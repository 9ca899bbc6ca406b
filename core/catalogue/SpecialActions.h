#pragma once
#include <QString>

#include <functional>

class TKemviraAction;

// What a special action does, given by the folder of its form. The folders
// install their hooks at start-up, before the login makes the action list;
// every action list made since (and the one there is now) takes the handler.
void SetSpecialActionHandler(const QString &AActionName,
                             std::function<void(TKemviraAction &)> AHandler);
