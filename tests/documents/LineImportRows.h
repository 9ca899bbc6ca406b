#pragma once
// The line import's result rows as the tests compare them.
#include "core/db/Query.h"

#include <QStringList>

// "BARKOD MIKTAR FIYAT" per row, the numbers exact and in their shortest form.
inline QStringList ImportRows(TQuery &AQuery) {
    QStringList rows;
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next())
        rows << AQuery.FieldByName(QStringLiteral("BARKOD")).AsString() + ' ' +
                    AQuery.FieldByName(QStringLiteral("MIKTAR")).AsDecimal().ToString() + ' ' +
                    AQuery.FieldByName(QStringLiteral("FIYAT")).AsDecimal().ToString();
    return rows;
}
