#include "ledger/db/LedgerDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"

QString LedgerMissingText() {
    return QStringLiteral("Genel Muhasebe Modülü Bu Kurulumda Yok; Muhasebe Fişi "
                          "Oluşturulamadı.! (MUHASEBE Ayarını Kapatınız.)");
}

void RegisterLedgerDatabase() {
    if (!FirstRegistration(&RegisterLedgerDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The invoice's ledger voucher, by the invoice's ID.
    cat.Register(TProcDef{QStringLiteral("SP_FATURA_MUHASEBE_INSERT"),
                          {ProcParams::Required("@BELGEID", TParamType::Integer)},
                          [](TProcContext &ctx) { ctx.Raise(LedgerMissingText()); }});
}
