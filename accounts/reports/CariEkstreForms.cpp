#include "accounts/reports/CariHesapEkstreRapor.h"
#include "accounts/reports/CariRaporAddon.h"
#include "accounts/reports/CariRaporForms.h"
#include "core/catalogue/FormRegistry.h"

void RegisterCariEkstreForms() {
    RegisterForm<TfrmCariHesapEkstreRapor>(QStringLiteral("frmCariHesapEkstreRapor"));
    // The balance window is no catalogue form: the staff card creates it for
    // its account through TfrmCariBakiyeRaporu::Create (CariBakiyeRaporu.h).
}

void InstallCariEkstreHooks() {
    // The cost-centre lookup of the statement (CariRaporLookups().MasrafMerkezi)
    // is installed by expenses and staff, which owns the cost centres; made
    // here so that start-up lists it among the hooks still waiting.
    CariRaporLookups();
}
