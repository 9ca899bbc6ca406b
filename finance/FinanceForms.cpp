#include "finance/FinanceForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "finance/cheques/EvrakFisKayit.h"
#include "finance/cheques/EvrakRapor.h"
#include "finance/cheques/MakbuzKayit.h"
#include "finance/money/BankaPosBlokeKayit.h"
#include "finance/money/FisKayit.h"
#include "finance/money/KrediKartFisKayit.h"
#include "finance/money/KrediKartRapor.h"
#include "finance/money/ParaRapor.h"
#include "finance/money/VirmanFisKayit.h"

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
    // The card vouchers and the transfer voucher, under the names the router
    // opens types 74, 73 and 15 by.
    RegisterForm<TfrmKrediKartTahsilatFisKayit>(QStringLiteral("frmKrediKartTahsilatFisKayit"));
    RegisterForm<TfrmKrediKartOdemeFisKayit>(QStringLiteral("frmKrediKartOdemeFisKayit"));
    RegisterForm<TfrmVirmanFisKayit>(QStringLiteral("frmVirmanFisKayit"));
    // The cheque and note vouchers and receipts, under the names the menu and
    // the router open types 21, 22, 60, 61 and the receipt types by.
    RegisterForm<TfrmCekFisKayitMusteri>(QStringLiteral("frmCekFisKayitMusteri"));
    RegisterForm<TfrmCekFisKayitFirma>(QStringLiteral("frmCekFisKayitFirma"));
    RegisterForm<TfrmSenetFisKayitGiris>(QStringLiteral("frmSenetFisKayitGiris"));
    RegisterForm<TfrmSenetFisKayitCikis>(QStringLiteral("frmSenetFisKayitCikis"));
    RegisterForm<TfrmCekMakbuzKayit>(QStringLiteral("frmCekMakbuzKayit"));
    RegisterForm<TfrmSenetMakbuzKayit>(QStringLiteral("frmSenetMakbuzKayit"));
    // The cheque and note reports.
    RegisterForm<TfrmCekRapor>(QStringLiteral("frmCekRapor"));
    RegisterForm<TfrmCekOdenmeyenRapor>(QStringLiteral("frmCekOdenmeyenRapor"));
    RegisterForm<TfrmSenetRapor>(QStringLiteral("frmSenetRapor"));
    RegisterForm<TfrmSenetOdenmeyenRapor>(QStringLiteral("frmSenetOdenmeyenRapor"));
    // The money reports.
    RegisterForm<TfrmKasaRapor>(QStringLiteral("frmKasaRapor"));
    RegisterForm<TfrmBankaRapor>(QStringLiteral("frmBankaRapor"));
    RegisterForm<TfrmKrediKartOdemeRapor>(QStringLiteral("frmKrediKartOdemeRapor"));
    RegisterForm<TfrmKrediKartHareketRapor>(QStringLiteral("frmKrediKartHareketRapor"));
    // The POS blocked-amount release, also under the type its movement carries.
    RegisterForm<TfrmBankaPosBlokeKayit>(QStringLiteral("frmBankaPosBlokeKayit"));
}

void InstallFinanceHooks() {}
