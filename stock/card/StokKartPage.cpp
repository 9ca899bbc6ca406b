/*
 * Holds what the stock card's pages share: the base constructor, which completes a page's
 * definition before handing it to TTanimPage, and a factory for the simple list forms that their
 * lookups open.
 */
#include "stock/card/StokKartPage.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"

namespace {
TStokKartPageDef WithStokParent(TStokKartPageDef ADef) {
    // A parent column that the page has named itself is kept.
    if (ADef.ParentColumn.isEmpty())
        ADef.ParentColumn = QStringLiteral("STOKID");
    return ADef;
}
} // namespace

TStokKartPage::TStokKartPage(IStokKart &ACard, TStokKartPageDef ADef, QWidget *AParent)
    : TTanimPage(ACard, WithStokParent(std::move(ADef)), AParent), fCard(ACard) {}

std::unique_ptr<TfrmlstMain> StokKartProcedureList(QWidget *AParent, TConnection *AConn,
                                                   const QString &AName, const QString &ATitle,
                                                   const QString &AProcedure,
                                                   std::initializer_list<TListColumn> AColumns) {
    // The caller owns the form through the returned pointer, although it also has AParent as its
    // parent; it has to be destroyed before that parent.
    auto list =
        std::make_unique<TfrmlstMain>(false, QStringLiteral("ID"), QString(), QString(), AParent);
    list->setObjectName(AName);
    list->setWindowTitle(ATitle);
    list->spList->SetConnection(AConn);
    list->spList->SetProcedureName(AProcedure);
    list->AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false});
    for (const TListColumn &c : AColumns)
        list->AddColumn(c);
    return list;
}
