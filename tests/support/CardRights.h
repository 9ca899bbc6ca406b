#pragma once
// A card's form as the program knows it: its catalogue action and a user
// with every right on it, so that a card base finds its form ID and rights.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "tests/support/TestDatabase.h"

#include <QObject>
#include <QString>

// The form's action, owned by AOwner, as the only action of the catalogue.
inline void OnlyAction(const QString &AFormName, int AFormID, QObject *AOwner) {
    auto *action = new TKemviraAction(AOwner);
    action->SetFormName(AFormName);
    action->fFormID = AFormID;
    ActionList().Assign({action});
}

inline void GrantEveryRight(TConnection &AConn, int AUser, int AFormID) {
    EnsureUser(AConn, AUser);
    CallProc(AConn, "SP_USER_PERMISSION_INSERT;1",
             {{"@USERID", AUser},
              {"@FORMID", AFormID},
              {"@ISBROWSE", true},
              {"@ISINSERT", true},
              {"@ISUPDATE", true},
              {"@ISDELETE", true},
              {"@ISPRINT", true}});
}
