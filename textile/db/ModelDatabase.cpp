/*
 * Registers the tables for textile models and their variants, and the procedures that list,
 * insert, update and delete them. The tables go into the company schema first, because the insert
 * and update procedures take their parameters from the model table's definition. A variant is a
 * row in TBL_MODEL_DETAY tying a model, a colour and an optional size and dimension to a stock
 * card. Inserting one creates that card through the stock side's own procedures, filled from the
 * model's master data, and deleting one takes the card with it. The listings join the model to its
 * lookups and price it from its variants' stock cards, since the model row holds no price itself.
 */
#include "textile/db/ModelDatabase.h"
#include "core/db/Connection.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "textile/db/TextileCodesDatabase.h"

#include <map>
#include <optional>

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace ProcParams;
using namespace OptionalJoin;

const QString kModelTable = QStringLiteral("TBL_MODEL_MAIN");
const QString kDetayTable = QStringLiteral("TBL_MODEL_DETAY");
// The stored scales of a model stay as they are, whatever an update sends:
// its variants are built on them.
const QStringList kLocked{QStringLiteral("BEDENID"), QStringLiteral("KAVALAID")};
// Both the insert and the update demand these two, so an update has to send the code and the name
// even when neither changes.
const QStringList kRequired{QStringLiteral("MODELKODU"), QStringLiteral("MODELADI")};

// The pointer from the schema is dereferenced unchecked, so RegisterTables must have run before
// the first call. RegisterModelDatabase keeps that order: it already needs this table while it
// builds the insert and update parameters.
const TTableDef &ModelTable() {
    return *TSchema::Company().Table(kModelTable);
}
// Same precondition as ModelTable: the table has to be in the schema already.
const TTableDef &DetayTable() {
    return *TSchema::Company().Table(kDetayTable);
}

// The one place that spells the ten code columns, for i from 1 to 10. The same name serves as
// table column, as reference and, with "@" in front, as parameter of the stock side's code
// procedure, so a change here reaches all of them.
QString OzelKodID(int i) {
    return QStringLiteral("OZELKODID%1").arg(i);
}

// Builds the SELECT without a WHERE or ORDER BY, which ListBody appends. Each ColumnOf entry names
// a table and alias that must have a JoinById with the same pair further down; a lookup added to
// one list only would leave the two out of step.
QString ListSql() {
    QStringList cols{
        QStringLiteral("M.*"),
        ColumnOf(QStringLiteral("TBL_BEDEN_MAIN"), QStringLiteral("BM"), QStringLiteral("ACIKLAMA"),
                 QStringLiteral("BEDEN")),
        ColumnOf(QStringLiteral("TBL_BEDEN_MAIN"), QStringLiteral("BM"), QStringLiteral("KOD"),
                 QStringLiteral("BEDENKOD")),
        ColumnOf(QStringLiteral("TBL_KAVALA_MAIN"), QStringLiteral("KM"),
                 QStringLiteral("ACIKLAMA"), QStringLiteral("KAVALA")),
        ColumnOf(QStringLiteral("TBL_KAVALA_MAIN"), QStringLiteral("KM"), QStringLiteral("KOD"),
                 QStringLiteral("KAVALAKOD")),
        ColumnOf(QStringLiteral("TBL_STOK_GRUP"), QStringLiteral("G"), QStringLiteral("GRUPADI"),
                 QStringLiteral("GRUPADI")),
        ColumnOf(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("KD"), QStringLiteral("KDV"),
                 QStringLiteral("KDV"), QStringLiteral("FLOAT")),
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B1"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM")),
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B2"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM2")),
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B3"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM3")),
        ColumnOf(QStringLiteral("TBL_STOK_REYON"), QStringLiteral("R"), QStringLiteral("REYONADI"),
                 QStringLiteral("REYONADI")),
        ColumnOf(QStringLiteral("TBL_STOK_URETICI"), QStringLiteral("U"),
                 QStringLiteral("URETICIADI"), QStringLiteral("URETICIADI")),
        ColumnOf(QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("CR"), QStringLiteral("CARIADI"),
                 QStringLiteral("CARIADI")),
        ColumnOf(QStringLiteral("TBL_MUHASEBE_DETAY_KOD"), QStringLiteral("DK"),
                 QStringLiteral("DETAYNO"), QStringLiteral("DETAYNO")),
    };
    // TBL_BIRIM is joined three times under B1, B2 and B3, because a model can have three
    // different units and each needs its own row of the lookup.
    QString joins =
        JoinById(QStringLiteral("TBL_BEDEN_MAIN"), QStringLiteral("BM"),
                 QStringLiteral("M.BEDENID")) +
        JoinById(QStringLiteral("TBL_KAVALA_MAIN"), QStringLiteral("KM"),
                 QStringLiteral("M.KAVALAID")) +
        JoinById(QStringLiteral("TBL_STOK_GRUP"), QStringLiteral("G"), QStringLiteral("M.GRUPID")) +
        JoinById(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("KD"), QStringLiteral("M.KDVID")) +
        JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B1"), QStringLiteral("M.BIRIMID")) +
        JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B2"), QStringLiteral("M.BIRIMID2")) +
        JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B3"), QStringLiteral("M.BIRIMID3")) +
        JoinById(QStringLiteral("TBL_STOK_REYON"), QStringLiteral("R"),
                 QStringLiteral("M.REYONID")) +
        JoinById(QStringLiteral("TBL_STOK_URETICI"), QStringLiteral("U"),
                 QStringLiteral("M.URETICIID")) +
        JoinById(QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("CR"),
                 QStringLiteral("M.CARIID")) +
        JoinById(QStringLiteral("TBL_MUHASEBE_DETAY_KOD"), QStringLiteral("DK"),
                 QStringLiteral("M.DETAYKODID"));
    // Adds the ten code lookups as aliases OK1 to OK10 over the same table. For i = 3 the join
    // goes from M.OZELKODID3 to alias OK3, and its OZELKOD comes back as OZELKOD3.
    for (int i = 1; i <= 10; ++i) {
        const QString alias = QStringLiteral("OK%1").arg(i);
        cols << ColumnOf(QStringLiteral("TBL_OZEL_KOD_STOK"), alias, QStringLiteral("OZELKOD"),
                         QStringLiteral("OZELKOD%1").arg(i));
        joins += JoinById(QStringLiteral("TBL_OZEL_KOD_STOK"), alias,
                          QStringLiteral("M.") + OzelKodID(i));
    }
    // ListBody finds the text " FROM TBL_MODEL_MAIN M" and puts the price columns in front of it.
    // If the wording or spacing changes here, it must change there too, or the price columns are
    // not added while their values are still bound.
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM TBL_MODEL_MAIN M") + joins;
}

// What a document prices a model at: its first variant's price of the price
// type (the first variant that has one, as the model card's price page shows
// the group's price), in the currency of that price or else of the variant;
// without a price type the first variant's own price and currency.
QString PriceColumns(bool AByType) {
    // This form has no placeholder, so ListBody binds nothing for it. D.ID decides which variant
    // is first, and a model without variants gets NULL for both columns.
    if (!AByType)
        return QStringLiteral(
            ", (SELECT S.FIYAT FROM TBL_MODEL_DETAY D JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID "
            "WHERE D.MODELID = M.ID ORDER BY D.ID LIMIT 1) AS FIYAT"
            ", (SELECT S.DOVIZID FROM TBL_MODEL_DETAY D JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID "
            "WHERE D.MODELID = M.ID ORDER BY D.ID LIMIT 1) AS DOVIZID");
    // Two placeholders, both the price type. The price uses an inner join, so variants without
    // such a price drop out; the currency uses a left join and sorts priced variants first. With
    // variant 11 unpriced and variant 12 at 250, the price is 250 and the currency comes from 12.
    // With no price at all, FIYAT is NULL and DOVIZID is the first variant's own currency.
    return QStringLiteral(
        ", (SELECT F.FIYAT FROM TBL_MODEL_DETAY D JOIN TBL_STOK_FIYAT F ON F.STOKID = D.STOKID "
        "AND F.FIYATTIPID = ? WHERE D.MODELID = M.ID ORDER BY D.ID, F.ID LIMIT 1) AS FIYAT"
        ", (SELECT COALESCE(F.DOVIZID, S.DOVIZID) FROM TBL_MODEL_DETAY D JOIN TBL_STOK_MAIN S "
        "ON S.ID = D.STOKID LEFT JOIN TBL_STOK_FIYAT F ON F.STOKID = D.STOKID AND "
        "F.FIYATTIPID = ? WHERE D.MODELID = M.ID ORDER BY CASE WHEN F.ID IS NULL THEN 1 ELSE 0 "
        "END, D.ID, F.ID LIMIT 1) AS DOVIZID");
}

// One model by its ID or by its code, or every model; each with its price.
void ListBody(TProcContext &ctx) {
    // Values are bound by position. The price columns stand in the select list, ahead of the
    // WHERE, so their two price type values must go in before any search value.
    std::vector<QVariant> binds;
    const bool byType = !ctx.IsNull(QStringLiteral("@FIYATTIPID"));
    if (byType)
        binds.assign(2, ctx.Int64(QStringLiteral("@FIYATTIPID")));
    QString sql = ListSql();
    // QString::replace changes each occurrence, so the searched text may stand only once in the
    // statement that ListSql returns.
    sql.replace(QStringLiteral(" FROM TBL_MODEL_MAIN M"),
                PriceColumns(byType) + QStringLiteral(" FROM TBL_MODEL_MAIN M"));
    // The searches exclude one another, in this order: an ID wins over a code and a code over a
    // name. With none of them given, no WHERE is added and every model is listed.
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        sql += QStringLiteral(" WHERE M.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    } else if (!ctx.IsNull(QStringLiteral("@MODELKODU"))) {
        // The code has to match in full once the blanks around the searched text are cut, unlike
        // the name below, which matches by its beginning.
        sql += QStringLiteral(" WHERE M.MODELKODU = ?");
        binds.push_back(ctx.Str(QStringLiteral("@MODELKODU")).trimmed());
    } else if (!ctx.IsNull(QStringLiteral("@MODELADI"))) {
        // The list's name search: by the beginning, as every name search.
        sql +=
            QStringLiteral(" WHERE ") +
            TextMatchSql(ctx.Conn, kModelTable, QStringLiteral("M"), QStringLiteral("MODELADI"),
                         ctx.Str(QStringLiteral("@MODELADI")).trimmed() + QLatin1Char('%'), binds);
    }
    // The fixed order by ID keeps the list the same from one call to the next, whichever search
    // was used.
    ctx.Select(sql + QStringLiteral(" ORDER BY M.ID"), binds);
}

// The model's units (its first, second and third, as the card sets them),
// each with its multiplier and the price the stock side gives that unit of
// the model's first variant for the kind ("A" purchase, "S" sales).
void BirimListBody(TProcContext &ctx) {
    // Works in three steps: read the model's three unit slots, ask the stock side for the unit
    // prices of the first variant, then pair the two by unit ID. The stock side only supplies
    // prices; which units appear, and their multipliers, come from the model.
    const qint64 modelId = ctx.Int64(QStringLiteral("@MODELID"));
    const TDataSet model = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT M.BIRIMID, B1.BIRIM AS BIRIM1, M.BIRIMID2, B2.BIRIM AS BIRIM2, "
                       "M.BIRIMCARPAN2, M.BIRIMID3, B3.BIRIM AS BIRIM3, M.BIRIMCARPAN3 "
                       "FROM TBL_MODEL_MAIN M LEFT JOIN TBL_BIRIM B1 ON B1.ID = M.BIRIMID "
                       "LEFT JOIN TBL_BIRIM B2 ON B2.ID = M.BIRIMID2 "
                       "LEFT JOIN TBL_BIRIM B3 ON B3.ID = M.BIRIMID3 WHERE M.ID = ?"),
        {modelId});
    TDataSet units({QStringLiteral("BIRIMID"), QStringLiteral("BIRIM"),
                    QStringLiteral("BIRIMCARPAN"), QStringLiteral("BIRIMFIYAT")});
    // An unknown model yields an empty set that still has its four columns, so the caller gets a
    // result to read and no error.
    if (model.IsEmpty()) {
        ctx.AddResult(std::move(units));
        return;
    }
    std::map<qint64, QVariant> prices; // by unit
    // Variants without a stock card are passed over, as there is no card to ask prices for. If
    // none has one, the price map stays empty and the units are still listed, with null prices.
    const TDataSet first = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT STOKID FROM TBL_MODEL_DETAY WHERE MODELID = ? AND STOKID IS NOT "
                       "NULL ORDER BY ID LIMIT 1"),
        {modelId});
    if (!first.IsEmpty()) {
        TStoredProc sp(&ctx.Conn);
        sp.SetProcedureName(QStringLiteral("SP_STOK_BIRIM_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@STOKID")) =
            first.Value(0, QStringLiteral("STOKID")).AsLargeInt();
        // Handed on only when the caller gave it; otherwise the parameter is left as it is after
        // Refresh.
        if (!ctx.IsNull(QStringLiteral("@ALISSATIS")))
            sp.ParamByName(QStringLiteral("@ALISSATIS")) = ctx.Str(QStringLiteral("@ALISSATIS"));
        sp.Open();
        // emplace keeps the first entry of a key, so if the stock side returns a unit twice, the
        // earlier row's price stands.
        for (; !sp.Eof(); sp.Next())
            prices.emplace(sp.FieldByName(QStringLiteral("BIRIMID")).AsLargeInt(),
                           sp.FieldByName(QStringLiteral("BIRIMFIYAT")).Value());
    }
    // Three parallel arrays, one position for each unit slot. The first slot has no multiplier
    // column, hence the nullptr, which the loop turns into a multiplier of 1.
    const char *const kUnit[] = {"BIRIMID", "BIRIMID2", "BIRIMID3"};
    const char *const kName[] = {"BIRIM1", "BIRIM2", "BIRIM3"};
    const char *const kCarpan[] = {nullptr, "BIRIMCARPAN2", "BIRIMCARPAN3"};
    for (int i = 0; i < 3; ++i) {
        const QVariant unit = model.Value(0, QLatin1String(kUnit[i])).Value();
        // An empty slot is skipped without ending the loop, so a model with a first and a third
        // unit but no second gives two rows.
        if (unit.isNull())
            continue;
        // A second or third unit whose multiplier yields no decimal also counts as 1. With units 3
        // and 7 and a BIRIMCARPAN2 of 12, the rows are unit 3 with 1 and unit 7 with 12.
        const std::optional<TDecimal> carpan =
            kCarpan[i] ? TDecimal::FromVariant(model.Value(0, QLatin1String(kCarpan[i])).Value())
                       : std::optional<TDecimal>(TDecimal(1));
        // A unit the stock side did not return keeps a null price, which stays distinct from a
        // price of zero.
        const auto price = prices.find(unit.toLongLong());
        units.AddRow({unit, model.Value(0, QLatin1String(kName[i])).Value(),
                      QVariant::fromValue(carpan.value_or(TDecimal(1))),
                      price == prices.end() ? QVariant() : price->second});
    }
    ctx.AddResult(std::move(units));
}

// "= ?" for a value, "IS NULL" for none: a variant without size or dimension
// is found as one.
QString Matches(const QString &AColumn, const QVariant &AValue, std::vector<QVariant> &ABinds) {
    // In SQL a comparison "= NULL" is not true for any row, so a missing size needs IS NULL. That
    // form has no placeholder and therefore adds no bind, which keeps the values in step with the
    // text.
    if (AValue.isNull())
        return AColumn + QStringLiteral(" IS NULL");
    ABinds.push_back(AValue);
    return AColumn + QStringLiteral(" = ?");
}

// Keeps a parameter that was not given as a null value instead of the number 0, so that Matches
// looks for NULL and the insert stores NULL.
QVariant IdOrNull(const TProcContext &ctx, const QString &AName) {
    return ctx.IsNull(AName) ? QVariant() : QVariant(ctx.Int64(AName));
}

// Reads one text by ID. A null ID skips the query, and both that and an ID with no row give an
// empty string, which VaryantAdi leaves out of the code and the name.
QString TextOf(TConnection &AConn, const QString &ASql, const QVariant &AID,
               const QString &AColumn) {
    if (AID.isNull())
        return QString();
    const TDataSet set = QueryToDataSet(AConn, ASql, {AID});
    return set.IsEmpty() ? QString() : set.Value(0, AColumn).AsString();
}

// A variant of a model: a ticked cell that has none yet gets its stock card,
// made by the stock side's own insert from the model's master data; a
// combination that exists, and a cell sent unticked, change nothing.
void DetayInsertBody(TProcContext &ctx) {
    // @AKTIF is registered with a default of true, so a caller that leaves it out still gets the
    // variant; only an explicit false ends here.
    if (!ctx.Bool(QStringLiteral("@AKTIF")))
        return;
    TConnection &conn = ctx.Conn;
    const qint64 modelId = ctx.Int64(QStringLiteral("@MODELID"));
    const QVariant renk = ctx.Int64(QStringLiteral("@RENKID"));
    const QVariant beden = IdOrNull(ctx, QStringLiteral("@BEDENDETAYID"));
    const QVariant kavala = IdOrNull(ctx, QStringLiteral("@KAVALADETAYID"));

    // The order follows the WHERE text: model, colour, then size and dimension where they have a
    // value. A variant with size 5 and no dimension binds three values and ends in "KAVALADETAYID
    // IS NULL".
    std::vector<QVariant> binds{modelId, renk};
    // One after the other: the values are bound in the order of the text.
    QString where = QStringLiteral("MODELID = ? AND RENKID = ? AND ");
    where += Matches(QStringLiteral("BEDENDETAYID"), beden, binds);
    where += QStringLiteral(" AND ");
    where += Matches(QStringLiteral("KAVALADETAYID"), kavala, binds);
    // This check has to come before the stock insert. The same cells can then be sent again
    // without making a second stock card for a combination the model already has.
    if (!QueryToDataSet(conn, QStringLiteral("SELECT ID FROM TBL_MODEL_DETAY WHERE ") + where,
                        binds)
             .IsEmpty())
        return;

    // All columns are read at once because the lambda below fetches them by name, both for the
    // stock card and for the ten codes.
    const TDataSet model = QueryToDataSet(
        conn, QStringLiteral("SELECT * FROM TBL_MODEL_MAIN WHERE ID = ?"), {modelId});
    // The lambda reads row 0 without looking, so a missing model has to be stopped before its
    // first use.
    if (model.IsEmpty())
        ctx.Raise(QStringLiteral("Model bulunamadı: %1").arg(modelId));
    auto value = [&model](const char *AColumn) {
        return model.Value(0, QLatin1String(AColumn)).Value();
    };
    // The colour is the one part a variant cannot do without: a missing colour row raises, whereas
    // a missing size or dimension row just leaves its text empty.
    const TDataSet colour = QueryToDataSet(
        conn, QStringLiteral("SELECT KOD, ACIKLAMA FROM TBL_RENK_TIP WHERE ID = ?"), {renk});
    if (colour.IsEmpty())
        ctx.Raise(QStringLiteral("Renk bulunamadı: %1").arg(renk.toLongLong()));
    const TVaryantAd ad = VaryantAdi(
        value("MODELKODU").toString(), value("MODELADI").toString(),
        colour.Value(0, QStringLiteral("KOD")).AsString(),
        colour.Value(0, QStringLiteral("ACIKLAMA")).AsString(),
        TextOf(conn, QStringLiteral("SELECT NUMARASI FROM TBL_BEDEN_DETAY WHERE ID = ?"), beden,
               QStringLiteral("NUMARASI")),
        TextOf(conn, QStringLiteral("SELECT NUMARASI FROM TBL_KAVALA_DETAY WHERE ID = ?"), kavala,
               QStringLiteral("NUMARASI")));

    // The stock card comes first, because both the code procedure and the variant row need its ID.
    TStoredProc stok(&conn);
    stok.SetProcedureName(QStringLiteral("SP_STOK_MAIN_INSERT;1"));
    stok.Parameters.Refresh();
    stok.ParamByName(QStringLiteral("@STOKKODU")) = ad.StokKodu;
    stok.ParamByName(QStringLiteral("@STOKADI")) = ad.StokAdi;
    // A null column leaves the parameter unset instead of sending a null for it.
    auto copy = [&](const char *AParam, const char *AColumn) {
        const QVariant v = value(AColumn);
        if (!v.isNull())
            stok.ParamByName(QLatin1String(AParam)) = v;
    };
    // One VAT for the model: the variant sells and buys at it.
    copy("@TOPTANKDVID", "KDVID");
    copy("@PERAKENDEKDVID", "KDVID");
    // For these the parameter is the column name with "@" in front, so VADE fills @VADE. A column
    // belongs in this list only if the stock insert has a parameter of exactly that name.
    for (const char *column :
         {"KISAADI", "BIRIMID", "BIRIMID2", "BIRIMCARPAN2", "BIRIMID3", "BIRIMCARPAN3", "GRUPID",
          "REYONID", "URETICIID", "CARIID", "KARYUZDE", "MASRAFYUZDE", "VADE", "DETAYKODID",
          "TAKSITSAYISI", "ACIKLAMA", "CALISMASEKLI", "ALISISKONTO", "SATISISKONTO"})
        copy(QByteArray("@").append(column).constData(), column);
    // Colour, size and dimension are written to the stock card as well as to the variant row, so
    // both places describe the same combination.
    stok.ParamByName(QStringLiteral("@RENKID")) = renk;
    if (!beden.isNull())
        stok.ParamByName(QStringLiteral("@BEDENDETAYID")) = beden;
    if (!kavala.isNull())
        stok.ParamByName(QStringLiteral("@KAVALADETAYID")) = kavala;
    stok.ExecProc();
    // The procedure's return value is taken as the ID of the new card. The code call and the
    // variant row below both build on it.
    const qint64 stokId = stok.ReturnValue().toLongLong();

    bool anyCode = false;
    // The byte array made by toLatin1 lives until the end of the whole expression, so the pointer
    // is still valid while value reads it. Do not keep that pointer in a variable of its own.
    for (int i = 1; i <= 10; ++i)
        anyCode = anyCode || !value(OzelKodID(i).toLatin1().constData()).isNull();
    // A model with no codes makes no call at all. With at least one, only the codes that are set
    // are passed, so a model with codes 2 and 5 sends @OZELKODID2 and @OZELKODID5.
    if (anyCode) {
        TStoredProc kod(&conn);
        kod.SetProcedureName(QStringLiteral("SP_STOK_OZEL_KOD_INSERT;1"));
        kod.Parameters.Refresh();
        kod.ParamByName(QStringLiteral("@STOKID")) = stokId;
        for (int i = 1; i <= 10; ++i) {
            const QVariant v = value(OzelKodID(i).toLatin1().constData());
            if (!v.isNull())
                kod.ParamByName(QStringLiteral("@") + OzelKodID(i)) = v;
        }
        kod.ExecProc();
    }
    // Written last, once the card exists. A null size or dimension is stored as NULL, which is
    // what the lookup above searches for on the next insert.
    TableWriter::Insert(conn, DetayTable(),
                        {{QStringLiteral("MODELID"), modelId},
                         {QStringLiteral("STOKID"), stokId},
                         {QStringLiteral("RENKID"), renk},
                         {QStringLiteral("BEDENDETAYID"), beden},
                         {QStringLiteral("KAVALADETAYID"), kavala}});
}

// A variant goes with its stock card, through the stock side's delete: a
// stock that has movements stays, and so does its variant.
void DeleteVariant(TConnection &AConn, qint64 AID) {
    // The stock ID has to be read before the variant row is deleted, since that row is the only
    // place here that links the two.
    const TDataSet row = QueryToDataSet(
        AConn, QStringLiteral("SELECT STOKID FROM TBL_MODEL_DETAY WHERE ID = ?"), {AID});
    if (row.IsEmpty()) {
        // Said as the base delete says it.
        TableWriter::DeleteRecord(AConn, DetayTable(), AID);
        return;
    }
    const QVariant stokId = row.Value(0, QStringLiteral("STOKID")).Value();
    // The variant row goes before the card because its STOKID is registered as a reference to
    // TBL_STOK_MAIN. Turned round, the card would still be in use by its own variant when its
    // delete runs.
    TableWriter::Delete(AConn, DetayTable(), AID);
    // A variant without a stock card is finished once its own row is gone.
    if (stokId.isNull())
        return;
    TStoredProc stok(&AConn);
    stok.SetProcedureName(QStringLiteral("SP_STOK_MAIN_DELETE;1"));
    stok.Parameters.Refresh();
    stok.ParamByName(QStringLiteral("@ID")) = stokId.toLongLong();
    stok.ExecProc();
}

// Deletes the variants one at a time through DeleteVariant, so that each stock card passes the
// stock side's own delete. A single DELETE over the variant table would leave the cards behind.
void ModelDeleteBody(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    const TDataSet variants = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT ID FROM TBL_MODEL_DETAY WHERE MODELID = ? ORDER BY ID"),
        {id});
    // The IDs were all read into a data set beforehand, so removing rows does not disturb the
    // loop.
    for (int r = 0; r < variants.RecordCount(); ++r)
        DeleteVariant(ctx.Conn, variants.Value(r, QStringLiteral("ID")).AsLargeInt());
    // The model goes last, since its variants refer to it by MODELID. An ID that does not exist
    // has no variants and comes straight to this call.
    TableWriter::DeleteRecord(ctx.Conn, ModelTable(), id);
}

// Defines the model and variant tables and their references to the lookups. ListSql, the variant
// insert and the pricing pages use these column names as plain text, so a rename here has to be
// followed there.
void RegisterTables() {
    std::vector<TColumnDef> cols{
        C{QStringLiteral("RENKIDS"), T::Memo},
        C{QStringLiteral("BEDENID"), T::Integer},
        C{QStringLiteral("KAVALAID"), T::Integer},
        C{QStringLiteral("FIYATLANDIRMANO"), T::Integer, 0, false, 0},
        C{QStringLiteral("MODELKODU"), T::Text, 16, true},
        C{QStringLiteral("MODELADI"), T::Text, 50, true},
        C{QStringLiteral("KISAADI"), T::Text, 25},
        C{QStringLiteral("KDVID"), T::Integer},
        C{QStringLiteral("BIRIMID"), T::Integer},
        C{QStringLiteral("BIRIMID2"), T::Integer},
        DecimalColumn(QStringLiteral("BIRIMCARPAN2"), 21, 6),
        C{QStringLiteral("BIRIMID3"), T::Integer},
        DecimalColumn(QStringLiteral("BIRIMCARPAN3"), 21, 6),
        C{QStringLiteral("GRUPID"), T::Integer},
    };
    // The code columns get their names from OzelKodID, so table, listing and variant insert agree
    // on how many there are as long as each loop runs from 1 to 10.
    for (int i = 1; i <= 10; ++i)
        cols.push_back(C{OzelKodID(i), T::Integer});
    // Added in a second batch so that these columns follow the ten codes in the table.
    for (TColumnDef c :
         {C{QStringLiteral("REYONID"), T::Integer}, C{QStringLiteral("URETICIID"), T::Integer},
          C{QStringLiteral("CARIID"), T::Integer}, DecimalColumn(QStringLiteral("KARYUZDE"), 5, 2),
          DecimalColumn(QStringLiteral("MASRAFYUZDE"), 5, 2), C{QStringLiteral("VADE"), T::Integer},
          C{QStringLiteral("TAKSITSAYISI"), T::Integer},
          C{QStringLiteral("DETAYKODID"), T::Integer}, C{QStringLiteral("ACIKLAMA"), T::Text, 100},
          C{QStringLiteral("CALISMASEKLI"), T::Text, 1, false, QStringLiteral("T")},
          DecimalColumn(QStringLiteral("ALISISKONTO"), 5, 2),
          DecimalColumn(QStringLiteral("SATISISKONTO"), 5, 2)})
        cols.push_back(c);
    TSchema &schema = TSchema::Company();
    schema.AddTable({kModelTable, cols, {TIndexDef{{QStringLiteral("MODELKODU")}, true}}});
    // MODELID with RENKID does not identify a variant: one colour occurs once for each size and
    // dimension, so the pair repeats. Only STOKID may be empty among the columns that tie a
    // variant to its model, colour and card.
    schema.AddTable(
        {kDetayTable,
         {C{QStringLiteral("MODELID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer}, C{QStringLiteral("RENKID"), T::Integer, 0, true},
          C{QStringLiteral("BEDENDETAYID"), T::Integer},
          C{QStringLiteral("KAVALADETAYID"), T::Integer}},
         {TIndexDef{{QStringLiteral("MODELID"), QStringLiteral("RENKID")}, false},
          TIndexDef{{QStringLiteral("STOKID")}, false}}});
    // Pairs of column and target table. The three unit columns all point to TBL_BIRIM, so each
    // needs an entry of its own.
    const std::pair<const char *, const char *> modelRefs[] = {
        {"BEDENID", "TBL_BEDEN_MAIN"},
        {"KAVALAID", "TBL_KAVALA_MAIN"},
        {"KDVID", "TBL_KDV_MAIN"},
        {"BIRIMID", "TBL_BIRIM"},
        {"BIRIMID2", "TBL_BIRIM"},
        {"BIRIMID3", "TBL_BIRIM"},
        {"GRUPID", "TBL_STOK_GRUP"},
        {"REYONID", "TBL_STOK_REYON"},
        {"URETICIID", "TBL_STOK_URETICI"},
        {"CARIID", "TBL_CARI_MAIN"},
        {"DETAYKODID", "TBL_MUHASEBE_DETAY_KOD"}};
    for (const auto &[column, target] : modelRefs)
        schema.AddReference({kModelTable, QLatin1String(column), QLatin1String(target), false,
                             QStringLiteral("Model Tanımı")});
    for (int i = 1; i <= 10; ++i)
        schema.AddReference({kModelTable, OzelKodID(i), QStringLiteral("TBL_OZEL_KOD_STOK"), false,
                             QStringLiteral("Model Tanımı")});
    // Covers both ends of a variant, its model and its stock card, as well as the rows that
    // describe it. A new ID column in the variant table needs a line here too.
    const std::pair<const char *, const char *> detayRefs[] = {
        {"MODELID", "TBL_MODEL_MAIN"},
        {"STOKID", "TBL_STOK_MAIN"},
        {"RENKID", "TBL_RENK_TIP"},
        {"BEDENDETAYID", "TBL_BEDEN_DETAY"},
        {"KAVALADETAYID", "TBL_KAVALA_DETAY"}};
    for (const auto &[column, target] : detayRefs)
        schema.AddReference({kDetayTable, QLatin1String(column), QLatin1String(target), false,
                             QStringLiteral("Model Varyantı")});
}
} // namespace

// The code is joined without separators, the name with single blanks and without the empty parts.
// Model "M100" "Gömlek", colour "KR" "Kırmızı", size "42" and no dimension give "M100KR42" and
// "Gömlek Kırmızı 42".
TVaryantAd VaryantAdi(const QString &AModelKodu, const QString &AModelAdi, const QString &ARenkKod,
                      const QString &ARenkAdi, const QString &ABedenNo, const QString &AKavalaNo) {
    // The colour enters the code by its KOD and the name by its description, while size and
    // dimension use the same number in both. A code of 16 characters with a colour of 3 and a size
    // of 2 makes 21, of which the first 20 are kept.
    QString kod =
        AModelKodu.trimmed() + ARenkKod.trimmed() + ABedenNo.trimmed() + AKavalaNo.trimmed();
    QStringList ad{AModelAdi.trimmed()};
    for (const QString &part : {ARenkAdi, ABedenNo, AKavalaNo})
        if (!part.trimmed().isEmpty())
            ad << part.trimmed();
    // The widths of the stock card's code and name.
    return TVaryantAd{kod.left(20), ad.join(QLatin1Char(' ')).left(50)};
}

void RegisterModelDatabase() {
    // The function's own address is the key for the check, so further calls return here and
    // nothing is registered twice.
    if (!FirstRegistration(&RegisterModelDatabase))
        return;
    // The scale and colour tables are named in the references that RegisterTables adds, so their
    // registration is called first.
    RegisterTextileCodesDatabase();
    RegisterTables();
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TProcParamDef optionalId = P("@ID", TParamType::Integer);
    // By ID, by code or (the list's search) by the beginning of the name.
    const std::vector<TProcParamDef> listParams{optionalId, P("@FIYATTIPID", TParamType::Integer),
                                                P("@MODELKODU", TParamType::String),
                                                P("@MODELADI", TParamType::String)};
    // LIST and BROWSE share parameters and body and so return the same rows. Among the procedures
    // registered here, the ones that read carry the trailing true and the ones that write do not.
    cat.Register(TProcDef{QStringLiteral("SP_MODEL_MAIN_LIST"), listParams, ListBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_MODEL_MAIN_BROWSE"), listParams, ListBody, true});
    cat.Register(
        TProcDef{QStringLiteral("SP_MODEL_BIRIM_LIST"),
                 {Required("@MODELID", TParamType::Integer), P("@ALISSATIS", TParamType::String)},
                 BirimListBody,
                 true});
    // The parameters are made from the table's columns at this moment, so a column added in
    // RegisterTables becomes a parameter of insert and update without a change here.
    cat.Register(TProcDef{QStringLiteral("SP_MODEL_MAIN_INSERT"),
                          RecordParams(ModelTable(), false, kRequired), [](TProcContext &ctx) {
                              InsertRecord(ctx, ModelTable(),
                                           RecordValues(ModelTable(), ctx, false));
                          }});
    // The locked columns are handed to RecordValues, so a caller may send a whole record back,
    // scales included, without having to strip them first.
    cat.Register(TProcDef{QStringLiteral("SP_MODEL_MAIN_UPDATE"),
                          RecordParams(ModelTable(), true, kRequired), [](TProcContext &ctx) {
                              UpdateRecord(ctx, ModelTable(),
                                           RecordValues(ModelTable(), ctx, false, kLocked));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_MODEL_MAIN_DELETE"),
                          {Required("@ID", TParamType::Integer)},
                          ModelDeleteBody});
    // Returns the bare IDs in the order the variants were made, the same order that decides which
    // variant is the first one for prices.
    cat.Register(TProcDef{
        QStringLiteral("SP_MODEL_DETAY_LIST"),
        {Required("@MODELID", TParamType::Integer)},
        [](TProcContext &ctx) {
            ctx.Select(
                QStringLiteral("SELECT ID, MODELID, RENKID, BEDENDETAYID, KAVALADETAYID, STOKID "
                               "FROM TBL_MODEL_DETAY WHERE MODELID = ? ORDER BY ID"),
                {ctx.Int64(QStringLiteral("@MODELID"))});
        },
        true});
    // Size and dimension are optional because a model may lack either scale. The colour is
    // required, as it is in the table.
    cat.Register(
        TProcDef{QStringLiteral("SP_MODEL_DETAY_INSERT"),
                 {Required("@MODELID", TParamType::Integer),
                  Required("@RENKID", TParamType::Integer), P("@BEDENDETAYID", TParamType::Integer),
                  P("@KAVALADETAYID", TParamType::Integer), P("@AKTIF", TParamType::Boolean, true)},
                 DetayInsertBody});
    // Takes the variant's ID, not the stock card's; DeleteVariant finds the card from it.
    cat.Register(TProcDef{
        QStringLiteral("SP_MODEL_DETAY_DELETE"),
        {Required("@ID", TParamType::Integer)},
        [](TProcContext &ctx) { DeleteVariant(ctx.Conn, ctx.Int64(QStringLiteral("@ID"))); }});
}
