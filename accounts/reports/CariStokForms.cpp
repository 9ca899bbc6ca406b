/*
 * Binds each stock and profitability report class to the form name it is registered under, and
 * makes the hook holder of the profit report at start-up.
 */
#include "accounts/reports/CariKarRapor.h"
#include "accounts/reports/CariRaporForms.h"
#include "accounts/reports/CariStokDonusRapor.h"
#include "accounts/reports/CariStokRapor.h"
#include "accounts/reports/UserCariRotaRapor.h"
#include "core/catalogue/FormRegistry.h"

void RegisterCariStokForms() {
    // The first seven names equal the FormName values in Uyeler(), which the constructor sets as
    // object names; FormClose() looks the form up in the registry by that name, so the spellings
    // must stay alike.
    RegisterForm<TfrmCariStokEkstreRapor>(QStringLiteral("frmCariStokEkstreRapor"));
    RegisterForm<TfrmCariStokGirisCikisRapor>(QStringLiteral("frmCariStokGirisCikisRapor"));
    RegisterForm<TfrmStokCariEkstreRapor>(QStringLiteral("frmStokCariEkstreRapor"));
    RegisterForm<TfrmCariStokAnalizRapor>(QStringLiteral("frmCariStokAnalizRapor"));
    RegisterForm<TfrmCariStokAnalizRaporCikis>(QStringLiteral("frmCariStokAnalizRaporCikis"));
    RegisterForm<TfrmCariSatisRapor>(QStringLiteral("frmCariSatisRapor"));
    RegisterForm<TfrmCariGrupSatisRapor>(QStringLiteral("frmCariGrupSatisRapor"));
    RegisterForm<TfrmCariKarRapor>(QStringLiteral("frmCariKarRapor"));
    RegisterForm<TfrmCariStokRapor>(QStringLiteral("frmCariStokRapor"));
    RegisterForm<TfrmUserCariRotaRapor>(QStringLiteral("frmUserCariRotaRapor"));
}

void InstallCariStokHooks() {
    // The profit and loss detail window of the stock reports installs
    // CariKarRaporHooks().AnalizDetay; made here so that start-up lists it
    // among the hooks still waiting.
    CariKarRaporHooks();
}
