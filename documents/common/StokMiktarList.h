#pragma once
#include "core/text/Decimal.h"

#include <QString>
#include <vector>

class TDocumentGrid;

// The stock-quantity list the document checks hand to the order-block and
// stock-limit procedures ("@STOKS"): for every grid row with a stock ID, in
// row order, the ID, "~" and the row's quantity (the cell read as a number,
// 0 when it is none) with "." as the decimal separator whatever the regional
// settings, the pairs joined by "," ("105~2.5,118~12"). AWithDeleted: the
// rows marked deleted (the grid's filter column "1") count too, as the
// invoice sends them; the waybill and order checks leave them out.
QString StokMiktarList(const TDocumentGrid &AGrid, int AStokIDCol, int AMiktarCol,
                       bool AWithDeleted);

// One pair of such a list.
struct TStokMiktar {
    qint64 StokID = 0;
    TDecimal Miktar;
};
// The list read back by a procedure, every part checked, so that nothing of
// the text reaches a statement: a part that is no whole stock ID, "~" and a
// number is refused naming AParamName and the part. Empty parts are skipped.
std::vector<TStokMiktar> ParseStokMiktarList(const QString &AList, const QString &AParamName);
