/*
 * Gives a model's variants their barcode, price and movement pages, with procedures that reach the
 * stock tables through TBL_MODEL_DETAY. Barcodes and prices are read directly but written through
 * the stock side's own routines, one stock card at a time. Prices are handled by group: the
 * model's pricing mode decides whether the whole model, each size or each colour shares a price,
 * and listing and saving build the groups with the same function so that their IDs agree. The
 * movement report first sums what lies before the range and then runs one balance over all
 * variants, row by row.
 */
#include "textile/db/ModelStokDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/StoredProc.h"
#include "core/text/Decimal.h"
#include "stock/db/StokKartFiyatDatabase.h"

#include <QSqlQuery>
#include <map>

namespace {
using namespace ProcParams;
using namespace OptionalJoin;

// Data set rows hold QVariants, so a decimal has to be wrapped; this keeps it a TDecimal and
// avoids a detour through floating point.
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// One row per variant with its first barcode; a barcode that only repeats the
// stock code counts as none, so the page offers to give it a real one.
void BarkodListBody(TProcContext &ctx) {
    // The subquery picks the lowest barcode ID, so a stock with several barcodes still gives one
    // row, and a stock with none gives a row with null barcode fields. BARKODID is returned even
    // where the text is blanked, so a caller can send it as "@ID" and replace that row. COALESCE
    // to 0 puts variants without a size or dimension first, however the database sorts nulls.
    ctx.Select(
        QStringLiteral(
            "SELECT S.STOKKODU, S.STOKADI, B.ID AS BARKODID, R.ACIKLAMA AS RENKTIPI, R.RENK, "
            "BD.NUMARASI AS BEDENNO, KD.NUMARASI AS KAVALANO, "
            "CASE WHEN B.BARKOD = S.STOKKODU THEN '' ELSE B.BARKOD END AS BARKOD, D.STOKID "
            "FROM TBL_MODEL_DETAY D JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID "
            "LEFT JOIN TBL_STOK_BARKOD B ON B.ID = (SELECT MIN(X.ID) FROM TBL_STOK_BARKOD X "
            "WHERE X.STOKID = D.STOKID) "
            "LEFT JOIN TBL_RENK_TIP R ON R.ID = D.RENKID "
            "LEFT JOIN TBL_BEDEN_DETAY BD ON BD.ID = D.BEDENDETAYID "
            "LEFT JOIN TBL_KAVALA_DETAY KD ON KD.ID = D.KAVALADETAYID "
            "WHERE D.MODELID = ? ORDER BY D.RENKID, COALESCE(D.KAVALADETAYID, 0), "
            "COALESCE(D.BEDENDETAYID, 0), D.ID"),
        {ctx.Int64(QStringLiteral("@MODELID"))});
}

// With "@ID" the listed barcode row takes the code (its type, unit and
// quantity stay); without it the stock gets one more barcode. Both through
// the stock card's own procedures, so a code another stock carries is refused.
void BarkodInsertUpdateBody(TProcContext &ctx) {
    // Both branches only choose the procedure and set what is special to it. The stock, the code
    // and the call itself are common and follow at the end.
    TStoredProc sp(&ctx.Conn);
    if (ctx.IsNull(QStringLiteral("@ID"))) {
        sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_INSERT;1"));
        sp.Parameters.Refresh();
    } else {
        // The type, unit and quantity are read from the stored row and sent back with the new
        // code, because the caller passes only the code.
        const qint64 id = ctx.Int64(QStringLiteral("@ID"));
        const TDataSet row = QueryToDataSet(
            ctx.Conn,
            QStringLiteral(
                "SELECT BARKODTIPID, BIRIMID, BARKODMIKTAR FROM TBL_STOK_BARKOD WHERE ID = ?"),
            {id});
        // Row 0 is read below without a further check, so an ID with no row has to stop here.
        if (row.IsEmpty())
            ctx.Raise(QStringLiteral("Kayıt bulunamadı: %1").arg(id));
        sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_UPDATE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = id;
        for (const char *column : {"BARKODTIPID", "BIRIMID", "BARKODMIKTAR"}) {
            const QVariant v = row.Row(0)[size_t(row.ColumnIndex(QLatin1String(column)))];
            // A null is left unset, so a barcode without a unit goes to the update without one.
            if (!v.isNull())
                sp.ParamByName(QLatin1String("@") + QLatin1String(column)) = v;
        }
    }
    // Has to come after the branches, since the procedure name and Refresh are settled there.
    sp.ParamByName(QStringLiteral("@STOKID")) = ctx.Int64(QStringLiteral("@STOKID"));
    // Blanks around a typed or scanned code are cut, so the same code with a trailing blank is not
    // stored as a different one.
    sp.ParamByName(QStringLiteral("@BARKOD")) = ctx.Str(QStringLiteral("@BARKOD")).trimmed();
    sp.ExecProc();
}

// The pricing groups of a model follow its pricing mode: the model itself
// (0), each size row (1) or each colour (2) its variants have.
struct TFiyatGrup {
    // The model's ID, a size row's ID or a colour's ID, depending on the mode. It has a meaning
    // only together with the mode, as the same number can occur in all three tables.
    QVariant ID;
    // The text shown for the group: the model's name, the size's number or the colour's
    // description.
    QString Adi;
    std::vector<qint64> Stoklar; // in the order of the variants
};

// Returns the pricing mode and raises if the model does not exist, so its callers need no check of
// their own. The name and the code are filled in only for callers that pass a pointer.
int FiyatlandirmaNo(TProcContext &ctx, qint64 AModelID, QString *AModelAdi = nullptr,
                    QString *AModelKodu = nullptr) {
    const TDataSet model = QueryToDataSet(
        ctx.Conn,
        QStringLiteral(
            "SELECT MODELKODU, MODELADI, FIYATLANDIRMANO FROM TBL_MODEL_MAIN WHERE ID = ?"),
        {AModelID});
    if (model.IsEmpty())
        ctx.Raise(QStringLiteral("Model bulunamadı: %1").arg(AModelID));
    if (AModelAdi)
        *AModelAdi = model.Value(0, QStringLiteral("MODELADI")).AsString();
    if (AModelKodu)
        *AModelKodu = model.Value(0, QStringLiteral("MODELKODU")).AsString();
    return model.Value(0, QStringLiteral("FIYATLANDIRMANO")).AsInteger();
}

// Collects the variants' stocks into groups in one pass over the variants. Listing and saving both
// call it, so a group ID taken from the list finds the same stocks on saving as long as the mode
// and the variants have not changed in between.
std::vector<TFiyatGrup> FiyatGruplari(TProcContext &ctx, qint64 AModelID) {
    QString modelAdi;
    const int mode = FiyatlandirmaNo(ctx, AModelID, &modelAdi);
    const TDataSet variants = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT D.STOKID, D.BEDENDETAYID, BD.NUMARASI, D.RENKID, R.ACIKLAMA "
                       "FROM TBL_MODEL_DETAY D "
                       "LEFT JOIN TBL_BEDEN_DETAY BD ON BD.ID = D.BEDENDETAYID "
                       "LEFT JOIN TBL_RENK_TIP R ON R.ID = D.RENKID "
                       "WHERE D.MODELID = ? AND D.STOKID IS NOT NULL ORDER BY D.ID"),
        {AModelID});
    std::vector<TFiyatGrup> groups;
    // Maps a size or colour ID to its position in groups. Positions are kept because pointers
    // would go stale when the vector grows.
    std::map<qint64, size_t> index;
    // Any mode other than 1 and 2 counts as one price for the whole model. That group is made
    // before the loop, so it is there even when the model has no variants yet.
    if (mode != 1 && mode != 2)
        groups.push_back({AModelID, modelAdi, {}});
    for (int r = 0; r < variants.RecordCount(); ++r) {
        const qint64 stok = variants.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        if (mode != 1 && mode != 2) {
            groups.front().Stoklar.push_back(stok);
            continue;
        }
        const QString idColumn =
            mode == 1 ? QStringLiteral("BEDENDETAYID") : QStringLiteral("RENKID");
        const TField id = variants.Value(r, idColumn);
        // A variant without a size, when prices go by size, belongs to no group: the list shows no
        // row for it and a save does not reach it.
        if (id.IsNull())
            continue;
        // emplace adds nothing when the ID is known and returns the existing entry. Sizes 7, 9, 7
        // give positions 0, 1 and again 0, so the first group ends up with two stocks and the
        // second with one.
        auto [it, added] = index.emplace(id.AsLargeInt(), groups.size());
        if (added)
            groups.push_back(
                {id.AsLargeInt(),
                 variants
                     .Value(r, mode == 1 ? QStringLiteral("NUMARASI") : QStringLiteral("ACIKLAMA"))
                     .AsString(),
                 {}});
        groups[it->second].Stoklar.push_back(stok);
    }
    // Sizes in the order of their rows, colours in the order of their IDs.
    if (mode == 1 || mode == 2)
        std::stable_sort(groups.begin(), groups.end(),
                         [](const TFiyatGrup &a, const TFiyatGrup &b) {
                             // The sort has to wait until the loop is done, because it moves the
                             // groups and the positions in index no longer fit afterwards.
                             return a.ID.toLongLong() < b.ID.toLongLong();
                         });
    return groups;
}

// Each group with each price type; the price is the first variant's of the
// group that has one (they are the same after a save of this page).
void FiyatListBody(TProcContext &ctx) {
    const qint64 modelId = ctx.Int64(QStringLiteral("@MODELID"));
    // Raises for an unknown model, so the queries below run only for one that exists.
    const std::vector<TFiyatGrup> groups = FiyatGruplari(ctx, modelId);
    const TDataSet types = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT ID, ACIKLAMA FROM TBL_FIYAT_TIP ORDER BY ID"), {});
    // All prices of the model's stocks are read in one query and looked up in memory, instead of
    // one query for each group and price type.
    std::map<std::pair<qint64, qint64>, TDecimal> prices; // (stock, type)
    {
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT F.STOKID, F.FIYATTIPID, F.FIYAT FROM TBL_STOK_FIYAT F "
                           "JOIN TBL_MODEL_DETAY D ON D.STOKID = F.STOKID WHERE D.MODELID = ? "
                           "ORDER BY F.ID"),
            {modelId});
        // If a stock has two rows for the same type, emplace keeps the first, which is the one
        // with the lower ID because of the ORDER BY.
        while (q.next())
            prices.emplace(std::pair{q.value(0).toLongLong(), q.value(1).toLongLong()},
                           TField(q.value(2)).AsDecimal());
        // q is a reference obtained from the connection, so it is finished before other statements
        // run there, and the block keeps it from being used later.
        q.finish();
    }
    TDataSet set({QStringLiteral("FIYATLANDIRMATIPI"), QStringLiteral("FIYATTIPID"),
                  QStringLiteral("FIYATTIPI"), QStringLiteral("FIYAT"),
                  QStringLiteral("FIYATLANDIRMATIPID")});
    // Every group is crossed with every price type, so 3 sizes and 2 types give 6 rows, including
    // those that have no price yet and are waiting for one.
    for (const TFiyatGrup &g : groups)
        for (int t = 0; t < types.RecordCount(); ++t) {
            const qint64 type = types.Value(t, QStringLiteral("ID")).AsLargeInt();
            // Stays at its default value when no stock of the group has a price of this type. With
            // stocks 11 and 12 and a price of 250 for 12 only, the loop passes over 11 and takes
            // 250.
            TDecimal price;
            for (qint64 stok : g.Stoklar)
                if (auto it = prices.find({stok, type}); it != prices.end()) {
                    price = it->second;
                    break;
                }
            // g.ID goes out as FIYATLANDIRMATIPID, the value the save procedure matches against
            // its "@FIYATLANDIRMAID".
            set.AddRow({g.Adi, type, types.Value(t, QStringLiteral("ACIKLAMA")).AsString(),
                        Dec(price), g.ID});
        }
    ctx.AddResult(std::move(set));
}

// The group's price becomes every variant's of the group, through the stock
// side's price routine: the price log records each change with the model's code.
void FiyatInsertUpdateBody(TProcContext &ctx) {
    const qint64 modelId = ctx.Int64(QStringLiteral("@MODELID"));
    QString modelKodu;
    // Called for the model's code and for its check that the model exists; the mode it returns is
    // not needed, since FiyatGruplari reads it again.
    FiyatlandirmaNo(ctx, modelId, nullptr, &modelKodu);
    const qint64 grupId = ctx.Int64(QStringLiteral("@FIYATLANDIRMAID"));
    const TDecimal fiyat = ctx.Decimal(QStringLiteral("@FIYAT"));
    for (const TFiyatGrup &g : FiyatGruplari(ctx, modelId)) {
        // Group IDs are distinct within a mode, so at most one group matches. An ID that fits
        // none, such as a size sent after the mode was changed to colours, changes nothing and
        // raises no error.
        if (g.ID.toLongLong() != grupId)
            continue;
        // Each stock of the group gets the same price, including stocks that had none or a
        // different one before. This is what makes it enough for the list to show the first price
        // it finds.
        for (qint64 stok : g.Stoklar) {
            // A fresh change for each stock, so nothing that the previous call may have left in it
            // is carried over.
            TStokFiyatChange change;
            change.StokID = stok;
            change.FiyatTipID = ctx.Int64(QStringLiteral("@FIYATTIPID"));
            change.Fiyat = fiyat;
            change.BelgeKodu = modelKodu;
            SetStokFiyat(ctx.Conn, change);
        }
    }
}

// The report fills its rows by position, so this order is fixed: 9 is HAREKETTIPID, 14 to 16 are
// in, out and balance, 19 is TUTAR and 25 is DETAYID. A name inserted in the middle shifts every
// r[...] after it in HareketReportBody.
const QStringList kHareketColumns{QStringLiteral("ID"),
                                  QStringLiteral("ILKTARIH"),
                                  QStringLiteral("SONTARIH"),
                                  QStringLiteral("STOKID"),
                                  QStringLiteral("STOKKODU"),
                                  QStringLiteral("STOKADI"),
                                  QStringLiteral("RENK"),
                                  QStringLiteral("BEDEN"),
                                  QStringLiteral("KAVALA"),
                                  QStringLiteral("HAREKETTIPID"),
                                  QStringLiteral("HAREKETACIKLAMA"),
                                  QStringLiteral("BELGEID"),
                                  QStringLiteral("BELGEKODU"),
                                  QStringLiteral("BELGETARIHI"),
                                  QStringLiteral("GIREN"),
                                  QStringLiteral("CIKAN"),
                                  QStringLiteral("BAKIYE"),
                                  QStringLiteral("BIRIM"),
                                  QStringLiteral("BIRIMFIYAT"),
                                  QStringLiteral("TUTAR"),
                                  QStringLiteral("DEPOKODU"),
                                  QStringLiteral("ACIKLAMA"),
                                  QStringLiteral("DOVIZADI"),
                                  QStringLiteral("DOVIZTUTARI"),
                                  QStringLiteral("ILISKILISTOKADI"),
                                  QStringLiteral("DETAYID")};

// HareketReportBody reads the result by position, from 0 for H.ID to 21 for H.DETAYID, so a column
// may not be moved here alone. The placeholders are the model, the start, the end and, if asked
// for, the DEPOID. Ordering by date and then ID settles movements of the same moment, so the
// running balance comes out the same each time.
QString PeriodSql(bool AWithDepo) {
    return QStringLiteral("SELECT H.ID, H.STOKID, S.STOKKODU, S.STOKADI, R.ACIKLAMA, BD.NUMARASI, "
                          "KD.NUMARASI, H.HAREKETTIPID, ") +
           ColumnOf(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                    QStringLiteral("ACIKLAMA"), QStringLiteral("HAREKETACIKLAMA")) +
           QStringLiteral(", H.BELGEID, H.BELGEKODU, H.TARIH, H.GIRENMIKTAR, H.CIKANMIKTAR, ") +
           ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B"), QStringLiteral("BIRIM"),
                    QStringLiteral("BIRIM")) +
           QStringLiteral(", H.FIYAT, H.TUTAR, ") +
           ColumnOf(QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("DP"),
                    QStringLiteral("DEPOKODU"), QStringLiteral("DEPOKODU")) +
           QStringLiteral(", H.ACIKLAMA, ") +
           ColumnOf(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("DV"),
                    QStringLiteral("DOVIZADI"), QStringLiteral("DOVIZADI")) +
           QStringLiteral(", H.DOVIZTUTARI, H.DETAYID "
                          "FROM TBL_MODEL_DETAY D JOIN TBL_STOK_HAREKET H ON H.STOKID = D.STOKID "
                          "JOIN TBL_STOK_MAIN S ON S.ID = H.STOKID "
                          "LEFT JOIN TBL_RENK_TIP R ON R.ID = D.RENKID "
                          "LEFT JOIN TBL_BEDEN_DETAY BD ON BD.ID = D.BEDENDETAYID "
                          "LEFT JOIN TBL_KAVALA_DETAY KD ON KD.ID = D.KAVALADETAYID") +
           JoinById(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                    QStringLiteral("H.HAREKETTIPID")) +
           JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B"), QStringLiteral("S.BIRIMID")) +
           JoinById(QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("DP"),
                    QStringLiteral("H.DEPOID")) +
           JoinById(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("DV"),
                    QStringLiteral("H.DOVIZID")) +
           QStringLiteral(" WHERE D.MODELID = ? AND H.TARIH >= ? AND H.TARIH < ?") +
           (AWithDepo ? QStringLiteral(" AND H.DEPOID = ?") : QString()) +
           QStringLiteral(" ORDER BY H.TARIH, H.ID");
}

// The movements of all the model's variants in the range, oldest first, after
// an opening row of type 0 that carries what came in and went out before it,
// as the stock card's report gives one stock's; the balance runs over all
// variants together.
void HareketReportBody(TProcContext &ctx) {
    const qint64 modelId = ctx.Int64(QStringLiteral("@MODELID"));
    // Only the date part of both parameters is used, so a time of day sent along does not cut the
    // range short.
    const QDate first = TField(ctx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date();
    const QDate last = TField(ctx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date();
    // The range includes its start and excludes its end. For 1 to 31 March it runs from 1 March
    // 00:00 to before 1 April 00:00, so a movement at 17:30 on the 31st is in and one at midnight
    // on 1 April is not.
    const QDateTime from(first, QTime(0, 0));
    const QDateTime until(last.addDays(1), QTime(0, 0)); // the whole last day
    // Only for the SONTARIH column: the rows show the last day asked for, not the day after it
    // that the query compares with.
    const QDateTime lastDay(last, QTime(0, 0));
    // An ID of 0 counts as no filter, the same as a missing one.
    const bool withDepo =
        !ctx.IsNull(QStringLiteral("@DEPOID")) && ctx.Int64(QStringLiteral("@DEPOID")) != 0;
    std::vector<QVariant> binds{modelId};
    // Must be added to the opening sums under the same condition as in PeriodSql. Otherwise the
    // opening row would cover different movements than the rows below it.
    const QString depo = withDepo ? QStringLiteral(" AND H.DEPOID = ?") : QString();

    TDecimal openIn, openOut, openInAmount, openOutAmount;
    qint64 before = 0;
    {
        std::vector<QVariant> b{modelId, from};
        if (withDepo)
            b.push_back(ctx.Int64(QStringLiteral("@DEPOID")));
        // One row comes back even when nothing lies before the range. Its count is then 0 and its
        // sums are NULL, which is why the count decides about the opening row. A movement's amount
        // goes to the incoming side if its incoming quantity is not zero, and to the outgoing side
        // otherwise.
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT COUNT(*), SUM(H.GIRENMIKTAR), SUM(H.CIKANMIKTAR), "
                           "SUM(CASE WHEN H.GIRENMIKTAR <> 0 THEN H.TUTAR ELSE 0 END), "
                           "SUM(CASE WHEN H.GIRENMIKTAR <> 0 THEN 0 ELSE H.TUTAR END) "
                           "FROM TBL_MODEL_DETAY D JOIN TBL_STOK_HAREKET H ON H.STOKID = D.STOKID "
                           "WHERE D.MODELID = ? AND H.TARIH < ?") +
                depo,
            b);
        if (q.next()) {
            before = q.value(0).toLongLong();
            openIn = TField(q.value(1)).AsDecimal();
            openOut = TField(q.value(2)).AsDecimal();
            openInAmount = TField(q.value(3)).AsDecimal();
            openOutAmount = TField(q.value(4)).AsDecimal();
        }
        // Finished before the second statement is run on the same connection.
        q.finish();
    }
    TDataSet rows(kHareketColumns);
    TDecimal balance;
    // Tests the number of movements and not the balance: 100 in and 100 out before the range still
    // give an opening row, with a balance of 0. Without earlier movements the row is left out and
    // the balance starts from its default.
    if (before > 0) {
        balance = openIn - openOut;
        std::vector<QVariant> &r = rows.AppendRow();
        r[1] = from;
        r[2] = lastDay;
        // Type 0 is how a reader of the result tells this row from a movement. It has no stock,
        // document or unit, so those columns are not set.
        r[9] = 0;
        r[10] = QStringLiteral("DEVİR");
        r[13] = from;
        r[14] = Dec(openIn);
        r[15] = Dec(openOut);
        r[16] = Dec(balance);
        // The net value carried over: 500 in and 200 out before the range show as 300.
        r[19] = Dec(openInAmount - openOutAmount);
    }
    // The order of these values follows the placeholders in PeriodSql, with the DEPOID last.
    std::vector<QVariant> b{modelId, from, until};
    if (withDepo)
        b.push_back(ctx.Int64(QStringLiteral("@DEPOID")));
    QSqlQuery &q = ctx.Conn.Exec(PeriodSql(withDepo), b);
    while (q.next()) {
        const TDecimal in = TField(q.value(12)).AsDecimal();
        const TDecimal out = TField(q.value(13)).AsDecimal();
        // The balance continues from the opening row: from 40, a movement of 10 in gives 50 and
        // the next one of 15 out gives 35. It mixes all variants, so it is not the stock level of
        // the variant named in the row.
        balance += in - out;
        // Taken anew on each round, since appending a row can move the earlier ones in memory.
        std::vector<QVariant> &r = rows.AppendRow();
        r[0] = q.value(0);
        r[1] = from;
        r[2] = lastDay;
        r[3] = q.value(1);
        r[4] = q.value(2);
        r[5] = q.value(3);
        r[6] = q.value(4);
        r[7] = q.value(5);
        r[8] = q.value(6);
        r[9] = q.value(7);
        r[10] = q.value(8);
        r[11] = q.value(9);
        r[12] = q.value(10);
        // The target index runs ahead of the query's because the two range dates are put in after
        // the ID: query column 11 lands in 13, after 1 had gone to 3.
        r[13] = TField(q.value(11)).AsDateTime();
        r[14] = Dec(in);
        r[15] = Dec(out);
        r[16] = Dec(balance);
        r[17] = q.value(14);
        // Prices and amounts are converted to decimals so that they have the same type as the
        // computed quantities, while texts and IDs are passed through as they come.
        r[18] = Dec(TField(q.value(15)).AsDecimal());
        r[19] = Dec(TField(q.value(16)).AsDecimal());
        r[20] = q.value(17);
        r[21] = q.value(18);
        r[22] = q.value(19);
        r[23] = Dec(TField(q.value(20)).AsDecimal());
        r[25] = q.value(21);
    }
    q.finish();
    ctx.AddResult(std::move(rows));
}
} // namespace

// Adds procedures only and defines no table. The bodies read the model tables when they are
// called, not while registering.
void RegisterModelStokDatabase() {
    if (!FirstRegistration(&RegisterModelStokDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    // Shared by the four procedures below that work on a whole model; the barcode save is the
    // exception, as it works on one stock.
    const TProcParamDef model = Required("@MODELID", TParamType::Integer);
    cat.Register(
        TProcDef{QStringLiteral("SP_MODEL_STOK_BARKOD_LIST"), {model}, BarkodListBody, true});
    // The text given with "@BARKOD" is the message for a missing barcode. "@ID" is optional
    // because its absence is what selects the insert.
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_BARKOD_INSERT_UPDATE"),
        {P("@ID", TParamType::Integer), Required("@STOKID", TParamType::Integer),
         Required("@BARKOD", TParamType::String, QStringLiteral("Barkod Boş Geçilemez.!"))},
        BarkodInsertUpdateBody});
    cat.Register(
        TProcDef{QStringLiteral("SP_MODEL_STOK_FIYAT_LIST"), {model}, FiyatListBody, true});
    // "@FIYATLANDIRMAID" is the group's ID from the list's FIYATLANDIRMATIPID column, not the
    // pricing mode.
    cat.Register(TProcDef{QStringLiteral("SP_MODEL_STOK_FIYAT_INSERT_UPDATE"),
                          {model, Required("@FIYATTIPID", TParamType::Integer),
                           Required("@FIYATLANDIRMAID", TParamType::Integer),
                           Required("@FIYAT", TParamType::Decimal)},
                          FiyatInsertUpdateBody});
    // Both dates are required, since the body computes the opening sums and the range from them
    // without any default.
    cat.Register(TProcDef{QStringLiteral("SP_MODEL_HAREKET_REPORT"),
                          {model, P("@DEPOID", TParamType::Integer),
                           Required("@ILKTARIH", TParamType::DateTime),
                           Required("@SONTARIH", TParamType::DateTime)},
                          HareketReportBody,
                          true});
}
