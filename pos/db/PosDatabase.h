#pragma once
#include <QString>

// The tables and procedures of the POS folder (and, first, those it builds
// on). Safe to call more than once.
void RegisterPosDatabase();

namespace PosTables {
// A product promotion: where and when it holds, and what it gives each
// stock it names.
inline const QString PromosyonUrunMain = QStringLiteral("TBL_POS_PROMOSYON_URUN_MAIN");
inline const QString PromosyonUrunDetay = QStringLiteral("TBL_POS_PROMOSYON_URUN_DETAY");
// The credit types of the registers' payments.
inline const QString KrediTip = QStringLiteral("TBL_POS_KREDI_TIP");
// The sale screens' shortcut keys: sections, their main keys, the products
// of their group keys.
inline const QString KisayolReyon = QStringLiteral("TBL_SHORTCUT_REYON");
inline const QString KisayolMain = QStringLiteral("TBL_SHORTCUT_MAIN");
inline const QString KisayolDetay = QStringLiteral("TBL_SHORTCUT_DETAY");
} // namespace PosTables

// The weekday mask bit of a date's day (Sunday 1, Monday 2 ... Saturday 64).
int PromosyonGunBiti(int ADayOfWeek);
