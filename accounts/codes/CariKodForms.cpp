/*
 * Ties four form names to the classes of the account code cards; each name equals the object name
 * its card's constructor sets.
 */
#include "accounts/codes/CariKodForms.h"
#include "accounts/codes/CariKodTanim.h"
#include "core/catalogue/FormRegistry.h"

void RegisterCariKodForms() {
    RegisterForm<TfrmCariTipTanim>(QStringLiteral("frmCariTipTanim"));
    RegisterForm<TfrmOzelKodCariTanim>(QStringLiteral("frmOzelKodCariTanim"));
    RegisterForm<TfrmBolgeTanim>(QStringLiteral("frmBolgeTanim"));
    RegisterForm<TfrmCariGrupTanim>(QStringLiteral("frmCariGrupTanim"));
}

void InstallCariKodHooks() {}
