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

// The quantities one distribution gives out over the lines that ask for
// them: each item a stock and what is still to be given of it (its Miktar,
// which may become negative). A stock added twice gets a second item that
// is never reached: the first item of a stock is found from the front.
class TStokMiktarList {
public:
    void AddStok(qint64 AStokID, const TDecimal &AMiktar);
    // The first item of the stock; null for none.
    TStokMiktar *FindStokMiktar(qint64 AStokID);
    // What a line asking AMiktar of the stock receives: nothing without an
    // item or when nothing is left; all of it when enough is left (the rest
    // lessened by it); otherwise what is left, the rest then lessened by
    // AMiktar all the same, so that it stays closed for later lines.
    TDecimal StokKontrol(qint64 AStokID, const TDecimal &AMiktar);
    const std::vector<TStokMiktar> &Items() const { return fItems; }

private:
    std::vector<TStokMiktar> fItems;
};
