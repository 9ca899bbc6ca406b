#include "stock/StockForms.h"
#include "core/FormRegistry.h"
#include "stock/BirimTanim.h"
#include "stock/DepartmanTanim.h"
#include "stock/FiyatTipTanim.h"
#include "stock/KDVTanim.h"
#include "stock/OzelKodForms.h"
#include "stock/StokFiyatGrupTanim.h"
#include "stock/StokGrupTanim.h"
#include "stock/StokReyonTanim.h"
#include "stock/StokTanim.h"
#include "stock/StokUreticiTanim.h"
#include "stock/TopluKayit.h"
#include "stock/HizliStokKart.h"
#include "stock/StokVirman.h"
#include "stock/UserStokAtama.h"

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
