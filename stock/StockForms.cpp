#include "stock/StockForms.h"
#include "core/FormRegistry.h"
#include "stock/BirimTanim.h"

void RegisterStockForms() {
    RegisterFormFactory(QStringLiteral("frmBirimTanim"),
                        [](QWidget *AParent) { return new TfrmBirimTanim(AParent); });
}
