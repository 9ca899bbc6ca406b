#include "finance/FinanceForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "finance/money/FisKayit.h"

void RegisterFinanceForms() {
    if (!FirstRegistration(&RegisterFinanceForms))
        return;
    // The cash and bank vouchers under the names the document router and the
    // menu open them by.
    const struct {
        const char *Name, *Caption;
        int Tip;
    } vouchers[] = {{"frmKasaFisKayitOdeme", "Kasa Ödemesi", 11},
                    {"frmKasaFisKayitTahsilat", "Kasa Tahsilatı", 12},
                    {"frmBankaFisKayitOdeme", "Banka Ödemesi", 13},
                    {"frmBankaFisKayitTahsilat", "Banka Tahsilatı", 14}};
    for (const auto &v : vouchers) {
        const QString name = QLatin1String(v.Name);
        const QString caption = QString::fromUtf8(v.Caption);
        const int tip = v.Tip;
        RegisterFormFactory(name, [name, caption, tip](QWidget *AParent) -> QWidget * {
            return new TfrmFisKayit(tip, name, caption, AParent);
        });
    }
}

void InstallFinanceHooks() {}
