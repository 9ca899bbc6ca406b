#include "stock/StockForms.h"
#include "core/catalogue/FormRegistry.h"
#include "stock/codes/BirimTanim.h"
#include "stock/codes/DepartmanTanim.h"
#include "stock/codes/FiyatTipTanim.h"
#include "stock/codes/KDVTanim.h"
#include "stock/codes/OzelKodForms.h"
#include "stock/codes/StokFiyatGrupTanim.h"
#include "stock/codes/StokGrupTanim.h"
#include "stock/codes/StokReyonTanim.h"
#include "stock/card/StokTanim.h"
#include "stock/codes/StokUreticiTanim.h"
#include "stock/bulk/TopluKayit.h"
#include "stock/card/HizliStokKart.h"
#include "stock/bulk/StokVirman.h"
#include "stock/bulk/UserStokAtama.h"

#include <QApplication>

void RegisterStockForms() {
    RegisterFormFactory(QStringLiteral("frmBirimTanim"),
                        [](QWidget *AParent) { return new TfrmBirimTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmFiyatTipTanim"),
                        [](QWidget *AParent) { return new TfrmFiyatTipTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmStokFiyatGrupTanim"),
                        [](QWidget *AParent) { return new TfrmStokFiyatGrupTanim(AParent); });
    RegisterFormFactory("frmStokGrupTanim", [](QWidget *AP) { return new TfrmStokGrupTanim(AP); });
    RegisterFormFactory(QStringLiteral("frmStokReyonTanim"),
                        [](QWidget *AParent) { return new TfrmStokReyonTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmStokUreticiTanim"),
                        [](QWidget *AParent) { return new TfrmStokUreticiTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmKDVTanim"),
                        [](QWidget *AParent) { return new TfrmKDVTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmDepartmanTanim"),
                        [](QWidget *AParent) { return new TfrmDepartmanTanim(AParent); });
    RegisterFormFactory("frmStokTanim", [](QWidget *AP) { return new TfrmStokTanim(AP); });
    RegisterOzelKodForms();
    RegisterTopluKayitForms();
    RegisterStokVirmanForms();
    InstallHizliStokTanim();
    TfrmStokTanim::Links().UserAssign = [](const QString &AStokID) {
        ShowUserCariStok(QApplication::activeWindow(), AStokID, QStringLiteral("S"));
    };
}
