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
    // The statement's cost-centre lookup is the money folder's
    // (Hooks().Finance.PickCostCentre), installed there.
}
