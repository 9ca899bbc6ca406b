#include "documents/DocumentsForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "core/hooks/Hooks.h"
#include "documents/common/AnlasmaLists.h"
#include "documents/import/FaturaUrunImport.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaList.h"
#include "documents/invoices/FaturaVariants.h"
#include "documents/order/SiparisVariants.h"
#include "documents/waybills/IrsaliyeVariants.h"

void RegisterDocumentsForms() {
    if (!FirstRegistration(&RegisterDocumentsForms))
        return;
    RegisterForm<TfrmlstSatinalmaAnlasmaKontrol>(QStringLiteral("frmlstSatinalmaAnlasmaKontrol"));
    RegisterFormFactory(QStringLiteral("frmlstFatura"), [](QWidget *AParent) -> QWidget * {
        return new TfrmlstFatura(false, QStringLiteral("ID"), QString(), QString(), AParent);
    });
    RegisterSiparisVariants();
    RegisterFaturaVariants();
    RegisterIrsaliyeVariants();
}

void InstallDocumentsHooks() {
    // An invoice for an account with several agreements in force lets the
    // user choose one in the agreement list.
    TfrmFaturaKayit::AnlasmaSecici =
        [](QWidget *AParent, TConnection *AConn, qint64 ACariID, const QDate &ABelgeTarihi,
           int AIsVadeli) -> std::optional<TfrmFaturaKayit::TAnlasmaSecimi> {
        const std::optional<TSatinalmaAnlasma> chosen =
            ChooseSatinalmaAnlasma(AParent, AConn, ACariID, ABelgeTarihi, AIsVadeli);
        if (!chosen)
            return std::nullopt;
        return TfrmFaturaKayit::TAnlasmaSecimi{chosen->Isk, chosen->Vade};
    };
    // The line import of every document form and of bulk label printing,
    // on the company connection.
    Hooks().Documents.ImportDocumentLines = [](QWidget *AParent, const QString &AOwnerFormName,
                                               bool AOlder) {
        RunDocumentLineImport(AParent, AOwnerFormName, AOlder);
    };
}
