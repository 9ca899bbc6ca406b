#pragma once
#include "core/hooks/Hook.h"

#include <QColor>
#include <QString>
#include <optional>

class QWidget;
class TConnection;
class TfrmlstMain;

// The stock reports and lists that are not part of the program yet, reached
// from the core routines and the stock card.
struct TStockHooks {
    // The branch stock control report, modal, for the stocks (IDs joined with
    // ","), the warehouse and the control type.
    THook<void(const QString &AStokIDs, const QString &ADepoID, const QString &AKontrolTip)>
        BranchStockControlReport{"Stock.BranchStockControlReport"};
    // The related-stock check report a save opens for the stocks it touched.
    THook<void(const QString &AStokIDs)> RelatedStockCheckReport{"Stock.RelatedStockCheckReport"};
    // "İlişkili Stok Listesi": the chosen main stock's ID, empty without a choice.
    THook<QString()> RelatedStockList{"Stock.RelatedStockList"};
    // "Stok Şube Bakiye Raporu" online over the branches: the stock, the lists
    // of its PLU numbers (",000012,") and barcodes (",B1,B2,,"), its name.
    THook<void(const QString &AStokID, const QString &APluNos, const QString &ABarkods,
               const QString &AStokAdi)>
        BranchBalanceReport{"Stock.BranchBalanceReport"};
    // The barcode type list of the label definitions ("Barkod Tip Listesi"):
    // ID and TIPADI.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickBarcodeType{
        "Stock.PickBarcodeType"};
    // The register data files' step of the main window's branch data timer: a
    // newer "URUN.DAT" or "CARI.DAT" is offered for import. True when either
    // file is in the data folder.
    THook<bool()> BranchDataFiles{"Stock.BranchDataFiles"};
    // The model list of the textile variants ("frmlstModel"), for the stock
    // lists' model filter: made for the caller, which runs and frees it.
    THook<TfrmlstMain *(QWidget *AParent, TConnection *AConn)> ModelList{"Stock.ModelList"};
    // The colour list ("Renk Listesi") of the stock card: ID, ACIKLAMA and,
    // as Extra, RENK (the colour as text).
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickColour{
        "Stock.PickColour"};
    // The size and dimension rows ("Beden Listesi", "Boyut Listesi"): the
    // row's ID, the scale's ACIKLAMA and, as Extra, the row's NUMARASI.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickSizeRow{
        "Stock.PickSizeRow"};
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickDimensionRow{
        "Stock.PickDimensionRow"};
    // The colour a colour text (RENK) stands for; invalid when it paints nothing.
    THook<QColor(const QString &ARenk)> ColourOfText{"Stock.ColourOfText"};
};
