#include "documents/db/TradeLineDatabase.h"
#include "core/db/Procedures.h"
#include "documents/common/TradeHeader.h"

TColumnDef TradeAmount(const char *AName, bool ANotNull) {
    return DecimalColumn(QLatin1String(AName), 21, 6, ANotNull,
                         ANotNull ? QVariant() : QVariant(0));
}

std::vector<TColumnDef> TradeHeaderColumns() {
    using C = TColumnDef;
    using T = TColumnType;
    return {C{QStringLiteral("BELGEKODU"), T::Text, 50},
            C{QStringLiteral("CARIID"), T::Integer, 0, true},
            C{QStringLiteral("CARIADRESID"), T::Integer},
            C{QStringLiteral("CARIYETKILIID"), T::Integer},
            C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
            C{QStringLiteral("VADETARIHI"), T::DateTime},
            C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
            C{QStringLiteral("DEPOID"), T::Integer, 0, true},
            C{QStringLiteral("DOVIZID"), T::Integer},
            C{QStringLiteral("FIYATTIPID"), T::Integer},
            C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
            C{QStringLiteral("PLASIYERID"), T::Integer},
            C{QStringLiteral("ISKDVDAHIL"), T::Boolean, 0, false, 0},
            C{QStringLiteral("ISVADELI"), T::Boolean, 0, false, 0},
            C{QStringLiteral("SATISTIPI"), T::Text, 1, false, QStringLiteral("T")},
            C{QStringLiteral("DURUMU"), T::Text, 1, true, QStringLiteral("A")}};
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
    columns.insert(columns.end(), AAfterTotals.begin(), AAfterTotals.end());
    for (const char *column : {"ISKONTO1", "ISKONTO2", "ISKONTO3", "ISKONTO4", "ISKONTO5",
                               "ISKONTO6", "MALFAZISK", "ISKONTOTUTAR", "HARICIISKYUZDE",
                               "HARICIISKTUTAR", "URUNISKONTOTUTAR", "ALTISKONTOTUTAR"})
        columns.push_back(TradeAmount(column));
    return columns;
}

void RequireTradeLineValues(TProcCatalogue &ACat, const QString &AStem, const char *AItemParam,
                            const char *AItemText) {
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

void DeclareTradeDocumentTables(const TTradeDocumentTables &ATables) {
    using C = TColumnDef;
    using T = TColumnType;
    TSchema &schema = TSchema::Company();
    schema.AddTable(
        {ATables.ModelStok,
         {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer, 0, true}, TradeAmount("MIKTAR", true)},
         {TIndexDef{{QStringLiteral("DETAYID")}, false},
          TIndexDef{{QStringLiteral("STOKID")}, false}}});
    const QString kind = QLatin1String(ATables.TalepKind);
    schema.AddTable(
        {ATables.TalepDonusum,
         {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
          C{QStringLiteral("TALEPID"), T::Integer, 0, true}, C{kind, T::Integer, 0, false, 0}},
         {TIndexDef{{QStringLiteral("BELGEID"), QStringLiteral("TALEPID"), kind}, true},
          TIndexDef{{QStringLiteral("TALEPID")}, false}}});

    auto refer = [&](const QString &ATable, const char *AColumn, const QString &ATarget,
                     bool ACascade, const char *AUsedBy) {
        schema.AddReference(
            {ATable, QLatin1String(AColumn), ATarget, ACascade, QString::fromUtf8(AUsedBy)});
    };
    const QString &main = ATables.Main;
    refer(main, "CARIID", QStringLiteral("TBL_CARI_MAIN"), false, ATables.Document);
    refer(main, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, ATables.Document);
    refer(main, "DOVIZID", QStringLiteral("TBL_DOVIZ_MAIN"), false, ATables.Document);
    refer(main, "FIYATTIPID", QStringLiteral("TBL_FIYAT_TIP"), false, ATables.Document);
    refer(main, "MASRAFMERKEZIID", QStringLiteral("TBL_MASRAF_MERKEZI"), false, ATables.Document);
    refer(main, "PLASIYERID", QStringLiteral("TBL_PLASIYER_MAIN"), false, ATables.Document);
    for (const QString &lines : {ATables.Detay, ATables.ModelDetay}) {
        const char *usedBy = lines == ATables.Detay ? ATables.Line : ATables.ModelLine;
        refer(lines, "BELGEID", main, true, usedBy);
        refer(lines, "BIRIMID", QStringLiteral("TBL_BIRIM"), false, usedBy);
        refer(lines, "DOVIZID", QStringLiteral("TBL_DOVIZ_MAIN"), false, usedBy);
        refer(lines, "PLASIYERID", QStringLiteral("TBL_PLASIYER_MAIN"), false, usedBy);
    }
    refer(ATables.Detay, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, ATables.Line);
    refer(ATables.ModelDetay, "MODELID", QStringLiteral("TBL_MODEL_MAIN"), false,
          ATables.ModelLine);
    refer(ATables.ModelStok, "DETAYID", ATables.ModelDetay, true, ATables.ModelLine);
    refer(ATables.ModelStok, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, ATables.ModelLine);
    refer(ATables.TalepDonusum, "BELGEID", main, true, ATables.Document);
}

TDataSet TradeHeaderRows(TProcContext &ACtx, const QString &ATable) {
    QString sql = QStringLiteral("SELECT M.*, ") + TradeHeaderNameColumns() +
                  QStringLiteral(" FROM %1 M").arg(ATable) +
                  TradeHeaderNameJoins(QStringLiteral("M"));
    QStringList where;
    std::vector<QVariant> binds;
    if (!ACtx.IsNull(QStringLiteral("@ID"))) {
        where << QStringLiteral("M.ID = ?");
        binds.push_back(ACtx.Int64(QStringLiteral("@ID")));
    }
    if (!ACtx.IsNull(QStringLiteral("@HAREKETTIPID"))) {
        where << QStringLiteral("M.HAREKETTIPID = ?");
        binds.push_back(ACtx.Int(QStringLiteral("@HAREKETTIPID")));
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return QueryToDataSet(ACtx.Conn, sql + QStringLiteral(" ORDER BY M.ID"), binds);
}
