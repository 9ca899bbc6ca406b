/*
 * Writes grid rows as text of stock and quantity pairs, reads such text back into typed pairs, and
 * separately deals out quantities per stock. The writer and the reader share the separators "~"
 * and ",", so a change to one needs the same change in the other. The dealing list is filled with
 * AddStok first; StokKontrol then lowers the remainder with each request, so the order of the
 * requests decides who receives.
 */
#include "documents/common/StokMiktarList.h"
#include "core/db/DbError.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"

#include <QStringList>

QString StokMiktarList(const TDocumentGrid &AGrid, int AStokIDCol, int AMiktarCol,
                       bool AWithDeleted) {
    QStringList pairs;
    const int deleteCol = AGrid.FilterColumn();
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        const QString stok = AGrid.Cells(AStokIDCol, r).trimmed();
        if (stok.isEmpty())
            continue;
        if (!AWithDeleted && AGrid.Cells(deleteCol, r) == QLatin1String("1"))
            continue;
        const TDecimal miktar = TextToDecimalDef(AGrid.Cells(AMiktarCol, r), TDecimal());
        pairs << stok + QLatin1Char('~') + miktar.Normalised().ToString();
    }
    return pairs.join(QLatin1Char(','));
}

std::vector<TStokMiktar> ParseStokMiktarList(const QString &AList, const QString &AParamName) {
    std::vector<TStokMiktar> result;
    for (const QString &part : AList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        const qsizetype tilde = trimmed.indexOf(QLatin1Char('~'));
        // indexOf gives -1 for "105" and 0 for "~2", and both fail here. "105~2.5" gives 3, so the
        // ID is "105" and the rest "2.5". An ID such as "12x" clears ok in toLongLong, and miktar
        // then stays empty.
        bool ok = tilde > 0;
        TStokMiktar pair;
        if (ok)
            pair.StokID = trimmed.left(tilde).trimmed().toLongLong(&ok);
        std::optional<TDecimal> miktar;
        if (ok)
            miktar = TDecimal::Parse(trimmed.mid(tilde + 1));
        if (!miktar)
            throw EDatabaseError(
                QStringLiteral("%1 yalnızca virgülle ayrılmış stok~miktar çiftleri alır: %2")
                    .arg(AParamName, trimmed));
        pair.Miktar = *miktar;
        result.push_back(pair);
    }
    return result;
}

void TStokMiktarList::AddStok(qint64 AStokID, const TDecimal &AMiktar) {
    fItems.push_back({AStokID, AMiktar});
}

// The pointer leads into fItems, so a later AddStok can make it invalid when the vector grows.
TStokMiktar *TStokMiktarList::FindStokMiktar(qint64 AStokID) {
    for (TStokMiktar &item : fItems)
        if (item.StokID == AStokID)
            return &item;
    return nullptr;
}

TDecimal TStokMiktarList::StokKontrol(qint64 AStokID, const TDecimal &AMiktar) {
    TStokMiktar *item = FindStokMiktar(AStokID);
    if (!item || !(TDecimal() < item->Miktar))
        return TDecimal();
    // The old remainder is kept because the result depends on it: with 5 left, asking 3 returns 3
    // and leaves 2, while asking 8 returns 5 and leaves -3.
    const TDecimal kalan = item->Miktar;
    item->Miktar = kalan - AMiktar;
    return AMiktar < kalan || AMiktar == kalan ? AMiktar : kalan;
}
