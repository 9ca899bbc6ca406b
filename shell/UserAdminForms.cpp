/*
 * Makes the user administration forms creatable by name and ties opening the rights form to its
 * catalogue action.
 */
#include "shell/UserAdminForms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "shell/UserGrupTanim.h"
#include "shell/UserRights.h"
#include "shell/UserTanim.h"

void RegisterUserAdminForms() {
    RegisterForm<TfrmUserTanim>(QStringLiteral("frmUserTanim"));
    RegisterForm<TfrmUserGrupTanim>(QStringLiteral("frmUserGrupTanim"));
    // Reads SelectedUserID at creation; the users form sets it first.
    RegisterForm<TfrmUserHakTanim>(QStringLiteral("frmUserHakTanim"));
    InstallUserAdminActions();
}

void InstallUserAdminActions() {
    // Nothing is hooked when the list does not hold the action yet; a later call is then needed.
    if (TKemviraAction *action = ActionList().FindByName(QStringLiteral("actUserHakTanim")))
        action->SetHandler([](TKemviraAction &) { OpenUserHakTanim(); });
}
