/*
 * Builds the common shape of a trade document's stock or model line: its column list, and the
 * refusals for values a save must carry. TradeAmount makes the decimal columns, and
 * TradeLineColumns joins them with the ids and counters in a fixed order. RequireTradeLineValues
 * names the required columns again as procedure parameters, so the two lists have to change
 * together.
 */
#include "documents/db/TradeLineDatabase.h"
#include "core/db/Procedures.h"

TColumnDef TradeAmount(const char *AName, bool ANotNull) {
    // A required amount gets an invalid QVariant, so no 0 stands in for a value that was left out.
    // TradeAmount("MIKTAR", true) has no default, while TradeAmount("ISKONTO1") has 0.
    return DecimalColumn(QLatin1String(AName), 21, 6, ANotNull,
                         ANotNull ? QVariant() : QVariant(0));
}

std::vector<TColumnDef> TradeLineColumns(const char *AItemColumn,
                                         const std::vector<TColumnDef> &AAfterTotals) {
    using C = TColumnDef;
    using T = TColumnType;
    std::vector<TColumnDef> columns{C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                                    C{QLatin1String(AItemColumn), T::Integer, 0, true},
                                    TradeAmount("MIKTAR", true),
                                    C{QStringLiteral("BIRIMID"), T::Integer, 0, true},
                                    TradeAmount("BIRIMCARPAN", true),
                                    TradeAmount("BIRIMFIYATI", true),
                                    TradeAmount("KDV", true),
                                    C{QStringLiteral("VADE"), T::Integer, 0, false, 0},
                                    C{QStringLiteral("KALEMNO"), T::Integer, 0, false, 0},
                                    C{QStringLiteral("PLASIYERID"), T::Integer},
                                    C{QStringLiteral("DOVIZID"), T::Integer, 0, true},
                                    TradeAmount("DOVIZKURU", true),
                                    TradeAmount("DOVIZTUTARI", true),
                                    TradeAmount("KDVTUTARI", true),
                                    TradeAmount("HARICIINDIRIMTUTARI", true),
                                    TradeAmount("INDIRIMTUTARI", true),
                                    TradeAmount("ARTTIRIMTUTARI"),
                                    TradeAmount("TOPLAMTUTAR", true)};
    // The caller's columns go between the 18 above and the 12 amounts below, since the order
    // follows the save's parameters. Two extra columns take places 19 and 20, and ISKONTO1 becomes
    // the 21st of 32.
    columns.insert(columns.end(), AAfterTotals.begin(), AAfterTotals.end());
    for (const char *column : {"ISKONTO1", "ISKONTO2", "ISKONTO3", "ISKONTO4", "ISKONTO5",
                               "ISKONTO6", "MALFAZISK", "ISKONTOTUTAR", "HARICIISKYUZDE",
                               "HARICIISKTUTAR", "URUNISKONTOTUTAR", "ALTISKONTOTUTAR"})
        columns.push_back(TradeAmount(column));
    return columns;
}

void RequireTradeLineValues(TProcCatalogue &ACat, const QString &AStem, const char *AItemParam,
                            const char *AItemText) {
    // The columns marked required in TradeLineColumns are checked here, except BELGEID. Amounts
    // that default to 0, such as ARTTIRIMTUTARI, have no refusal. AItemParam must bring its own @,
    // like the names after it.
    RequireOnSave(ACat, AStem,
                  {{AItemParam, AItemText},
                   {"@MIKTAR", "Miktar Boş Geçilemez.!"},
                   {"@BIRIMID", "Birim Boş Geçilemez.!"},
                   {"@BIRIMCARPAN", "Birim Çarpanı Boş Geçilemez.!"},
                   {"@BIRIMFIYATI", "Fiyat Boş Geçilemez.!"},
                   {"@KDV", "KDV Boş Geçilemez.!"},
                   {"@DOVIZID", "Döviz Boş Geçilemez.!"},
                   {"@DOVIZKURU", "Döviz Kuru Boş Geçilemez.!"},
                   {"@DOVIZTUTARI", "Döviz Tutarı Boş Geçilemez.!"},
                   {"@KDVTUTARI", "KDV Tutarı Boş Geçilemez.!"},
                   {"@HARICIINDIRIMTUTARI", "Harici İndirim Tutarı Boş Geçilemez.!"},
                   {"@INDIRIMTUTARI", "İndirim Tutarı Boş Geçilemez.!"},
                   {"@TOPLAMTUTAR", "Toplam Tutar Boş Geçilemez.!"}});
}
