#pragma once
#include <QString>

// The price-difference invoices: a header and its lines, each line naming the
// purchase invoice whose price it corrects. Declared here with the list of
// the lines, which a purchase invoice reads to learn whether a difference was
// issued on it (it may then be neither changed nor deleted).
void RegisterFiyatFarkDatabase();

namespace FiyatFarkTables {
inline const QString Main = QStringLiteral("TBL_SATINALMA_FIYAT_FARK_MAIN");
inline const QString Detay = QStringLiteral("TBL_SATINALMA_FIYAT_FARK_DETAY");
} // namespace FiyatFarkTables
