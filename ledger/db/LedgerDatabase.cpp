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
    // Each document's ledger voucher, by the document's ID: the invoice's,
    // the cash and the bank voucher's, the card collection's, the
    // company-card payment's (its name repeats its words), the transfer's,
    // the cheque and note vouchers' and their receipts'.
    for (const char *name :
         {"SP_FATURA_MUHASEBE_INSERT", "SP_KASA_FIS_MUHASEBE_INSERT",
          "SP_BANKA_FIS_MUHASEBE_INSERT", "SP_BANKA_KREDI_KART_TAHSILAT_FIS_MUHASEBE_INSERT",
          "SP_BANKA_KREDI_KART_ODEME_KREDI_KART_ODEME_FIS_MUHASEBE_INSERT",
          "SP_VIRMAN_MUHASEBE_INSERT", "SP_CEK_FIS_MUHASEBE_INSERT", "SP_SENET_FIS_MUHASEBE_INSERT",
          "SP_CEK_FIS_MAKBUZ_MUHASEBE_INSERT", "SP_SENET_FIS_MAKBUZ_MUHASEBE_INSERT"})
        cat.Register(TProcDef{QLatin1String(name),
                              {ProcParams::Required("@BELGEID", TParamType::Integer)},
                              [](TProcContext &ctx) { ctx.Raise(LedgerMissingText()); }});
}
