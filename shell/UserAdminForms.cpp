#include "shell/UserAdminForms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "shell/UserGrupTanim.h"
#include "shell/UserRights.h"
#include "shell/UserTanim.h"

void RegisterUserAdminForms() {
    RegisterFormFactory(QStringLiteral("frmUserTanim"),
                        [](QWidget *p) { return new TfrmUserTanim(p); });
    RegisterFormFactory(QStringLiteral("frmUserGrupTanim"),
                        [](QWidget *p) { return new TfrmUserGrupTanim(p); });
    // Reads SelectedUserID at creation; the users form sets it first.
    RegisterFormFactory(QStringLiteral("frmUserHakTanim"),
                        [](QWidget *p) { return new TfrmUserHakTanim(p); });
    InstallUserAdminActions();
}

void InstallUserAdminActions() {
    if (TKemviraAction *action = ActionList().FindByName(QStringLiteral("actUserHakTanim")))
        action->SetHandler([](TKemviraAction &) { OpenUserHakTanim(); });
}
