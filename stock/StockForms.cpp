#include "stock/StockForms.h"
#include "core/FormRegistry.h"
#include "stock/BirimTanim.h"
#include "stock/StokFiyatGrupTanim.h"
#include "stock/StokReyonTanim.h"
#include "stock/StokUreticiTanim.h"

void RegisterStockForms() {
    RegisterFormFactory(QStringLiteral("frmBirimTanim"),
                        [](QWidget *AParent) { return new TfrmBirimTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmStokFiyatGrupTanim"),
                        [](QWidget *AParent) { return new TfrmStokFiyatGrupTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmStokReyonTanim"),
                        [](QWidget *AParent) { return new TfrmStokReyonTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmStokUreticiTanim"),
                        [](QWidget *AParent) { return new TfrmStokUreticiTanim(AParent); });
}
