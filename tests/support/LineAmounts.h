#pragma once
#include "core/document/Document.h"

// The arithmetic of the test documents, as a family writes its own: each
// line's amount (TUTAR) is its quantity (MIKTAR) times its price (FIYAT) to
// two decimals, the header's ATotal their sum; deleted lines count nothing.
inline void CalculateLineAmounts(TDocument &ADocument, const QString &ATotal) {
    TDecimal total;
    for (TDocumentRow &line : ADocument.Lines()) {
        if (line.IsDeleted())
            continue;
        line.Set(QStringLiteral("TUTAR"),
                 TDecimal::Multiply(line.Decimal(QStringLiteral("MIKTAR")),
                                    line.Decimal(QStringLiteral("FIYAT")), 2));
        total += line.Decimal(QStringLiteral("TUTAR"));
    }
    ADocument.Set(ATotal, total);
}
