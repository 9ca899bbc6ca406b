#include "stock/card/StokKartPage.h"

namespace {
TStokKartPageDef WithStokParent(TStokKartPageDef ADef) {
    if (ADef.ParentColumn.isEmpty())
        ADef.ParentColumn = QStringLiteral("STOKID");
    return ADef;
}
} // namespace

TStokKartPage::TStokKartPage(IStokKart &ACard, TStokKartPageDef ADef, QWidget *AParent)
    : TTanimPage(ACard, WithStokParent(std::move(ADef)), AParent), fCard(ACard) {}
