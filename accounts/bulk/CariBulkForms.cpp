#include "accounts/bulk/CariBulkForms.h"
#include "accounts/bulk/CariTopluKayit.h"
#include "accounts/bulk/StokSaticiTopluKayit.h"
#include "core/catalogue/FormRegistry.h"

void RegisterCariBulkForms() {
    RegisterForm<TfrmCariGrupTopluKayit>(QStringLiteral("frmCariGrupTopluKayit"));
    RegisterForm<TfrmCariOzelKodTopluKayit>(QStringLiteral("frmCariOzelKodTopluKayit"));
    // The stock side's supplier form waited for the accounts it lists.
    RegisterForm<TfrmStokSaticiTopluKayit>(QStringLiteral("frmStokSaticiTopluKayit"));
}

void InstallCariBulkHooks() {}
