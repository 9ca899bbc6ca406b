#include "finance/FinanceForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "finance/money/KrediKartFisKayit.h"
#include "finance/money/VirmanFisKayit.h"

void RegisterFinanceForms() {
    if (!FirstRegistration(&RegisterFinanceForms))
        return;
    // The card vouchers, under the names the router opens types 74 and 73 by.
    RegisterForm<TfrmKrediKartTahsilatFisKayit>(QStringLiteral("frmKrediKartTahsilatFisKayit"));
    RegisterForm<TfrmKrediKartOdemeFisKayit>(QStringLiteral("frmKrediKartOdemeFisKayit"));
    RegisterForm<TfrmVirmanFisKayit>(QStringLiteral("frmVirmanFisKayit"));
}

void InstallFinanceHooks() {}
