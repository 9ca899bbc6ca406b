/*
 * Declares the tables of the product promotions and answers which promotion applies to one stock
 * in a sale. SQL narrows the promotions by stock, customer kind and date range; the branch list,
 * the weekday mask and the account group are then tested row by row in C++. The candidates arrive
 * with the latest start first, so the first row that passes every test is the answer and the
 * search ends there. The answer is one result set with one row or none.
 */
#include "pos/db/PromosyonDatabase.h"
#include "core/db/DataSet.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "pos/db/PosDatabase.h"

#include <QDateTime>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::Required;

void DeclareTables() {
    using namespace PosTables;
    TSchema &schema = TSchema::Company();
    // The default of GUNLER is 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127, all seven days. CARIGRUPINDEX
    // is used by the check as a position in its column list, so its numbers must keep to the order
    // built there.
    schema.AddTable(
        {PromosyonUrunMain,
         {C{QStringLiteral("BELGEKODU"), T::Text, 50, true},
          // The branches it holds in: their IDs joined with ",".
          C{QStringLiteral("SUBEIDS"), T::Memo},
          C{QStringLiteral("ILKTARIH"), T::DateTime, 0, true},
          C{QStringLiteral("SONTARIH"), T::DateTime, 0, true},
          C{QStringLiteral("ILKSAAT"), T::Text, 8}, C{QStringLiteral("SONSAAT"), T::Text, 8},
          // "M" customers, "H" everyone (product promotions); "N", "I" the
          // same for sales-total promotions.
          C{QStringLiteral("CARITIPI"), T::Text, 1, true},
          // The weekdays it holds on, Sunday 1 to Saturday 64 added up.
          C{QStringLiteral("GUNLER"), T::Integer, 0, true, 127},
          C{QStringLiteral("ACIKLAMA"), T::Memo},
          // 0 the account group, 1 to 10 the account special code of that
          // number, naming CARIOZELKODGRUPID; no ID: every account.
          C{QStringLiteral("CARIGRUPINDEX"), T::Integer, 0, false, 0},
          C{QStringLiteral("CARIOZELKODGRUPID"), T::Integer}},
         {TIndexDef{{QStringLiteral("ILKTARIH"), QStringLiteral("SONTARIH")}, false}}});
    // BELGEID holds the ID of the promotion. Neither index is unique, so a promotion can name the
    // same stock on two lines; the check then meets the line with the lower ID first.
    schema.AddTable(
        {PromosyonUrunDetay,
         {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer, 0, true},
          DecimalColumn(QStringLiteral("INDIRIMYUZDE"), 5, 2, false, 0),
          DecimalColumn(QStringLiteral("INDIRIMTUTAR"), 21, 6, false, 0),
          C{QStringLiteral("PUAN"), T::Integer, 0, false, 0},
          DecimalColumn(QStringLiteral("ARTIPUAN"), 21, 6, false, 0),
          DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, false, 0),
          C{QStringLiteral("VSTOKID"), T::Integer}, C{QStringLiteral("VREYONID"), T::Integer},
          DecimalColumn(QStringLiteral("VMIKTAR"), 21, 6, false, 0)},
         {TIndexDef{{QStringLiteral("BELGEID")}, false},
          TIndexDef{{QStringLiteral("STOKID")}, false}}});
    // Lines go with their promotion (true). The stocks a line names, in STOKID or VSTOKID, are
    // references without that (false).
    schema.AddReference({PromosyonUrunDetay, QStringLiteral("BELGEID"), PromosyonUrunMain, true,
                         QStringLiteral("Pos Ürün Promosyonu Kalemi")});
    schema.AddReference({PromosyonUrunDetay, QStringLiteral("STOKID"),
                         QStringLiteral("TBL_STOK_MAIN"), false,
                         QStringLiteral("Pos Ürün Promosyonu")});
    schema.AddReference({PromosyonUrunDetay, QStringLiteral("VSTOKID"),
                         QStringLiteral("TBL_STOK_MAIN"), false,
                         QStringLiteral("Pos Ürün Promosyonu")});
}

// The rows of a bound read, kept apart from the procedure's result sets.
TDataSet ReadRows(TProcContext &ctx, const QString &ASql, const std::vector<QVariant> &ABinds) {
    TDataSet rows = ctx.Select(ASql, ABinds);
    // Select also appends its rows to ctx.Results. Without taking them off again, the warehouse,
    // account and candidate rows would reach the caller ahead of the answer.
    ctx.Results.pop_back();
    return rows;
}

// Compares whole numbers, not text: "3, 12" lists branches 3 and 12 but not 1. Blanks around a
// number and empty parts are skipped. A part that is no number converts to 0, and the ok flag
// keeps it from matching a branch of 0. An empty list matches no branch.
bool ListsBranch(const QString &ASubeIDs, qint64 ASubeID) {
    for (const QString &part : ASubeIDs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        if (part.trimmed().toLongLong(&ok) == ASubeID && ok)
            return true;
    }
    return false;
}

// The product promotion of a stock for a sale to an account from a
// warehouse on a day: the one that began last among those in force that day
// (its range and weekdays), in the warehouse's branch, for that account.
void PromosyonUrunSatisKontrol(TProcContext &ctx) {
    using namespace PosTables;
    // Only the day of the document counts from here on; its time is dropped.
    const QDate day = ctx.Param(QStringLiteral("@BELGETARIHI")).toDateTime().date();
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    const TDataSet depo =
        ReadRows(ctx, QStringLiteral("SELECT SUBEID FROM TBL_DEPO_MAIN WHERE ID = ?"),
                 {ctx.Int64(QStringLiteral("@DEPOID"))});
    // The account's group, then its special codes 1 to 10.
    QStringList cariColumns{QStringLiteral("GRUPID")};
    // The two lists must grow in step: selected carries the table aliases for the SQL, cariColumns
    // the bare names by which the result is read. Position 0 is GRUPID and position 3 is
    // OZELKODID3, the numbering of CARIGRUPINDEX.
    QStringList selected{QStringLiteral("C.GRUPID")};
    for (int i = 1; i <= 10; ++i) {
        cariColumns << QStringLiteral("OZELKODID%1").arg(i);
        selected << QStringLiteral("O.OZELKODID%1").arg(i);
    }
    // The LEFT JOIN keeps an account that has no special codes, so its group can still be
    // compared.
    const TDataSet cari =
        ReadRows(ctx,
                 QStringLiteral("SELECT %1 FROM TBL_CARI_MAIN C "
                                "LEFT JOIN TBL_CARI_OZEL_KOD O ON O.CARIID = C.ID "
                                "WHERE C.ID = ?")
                     .arg(selected.join(QStringLiteral(", "))),
                 {cariId});
    // The range is tested by whole days. For a sale on the 10th the start must lie before the 11th
    // at 00:00 and the end at or after the 10th at 00:00, so a promotion ending on the 10th at
    // 00:00 still covers that day.
    const TDataSet candidates = ReadRows(
        ctx,
        QStringLiteral("SELECT D.INDIRIMYUZDE, D.INDIRIMTUTAR, M.ID AS PROMOSYONID, M.BELGEKODU, "
                       "M.SUBEIDS, M.GUNLER, M.CARIGRUPINDEX, M.CARIOZELKODGRUPID "
                       "FROM %1 D JOIN %2 M ON M.ID = D.BELGEID "
                       "WHERE D.STOKID = ? AND M.CARITIPI IN ('M', 'H') "
                       "AND M.ILKTARIH < ? AND M.SONTARIH >= ? "
                       "ORDER BY M.ILKTARIH DESC, M.ID DESC, D.ID")
            .arg(PromosyonUrunDetay, PromosyonUrunMain),
        {ctx.Int64(QStringLiteral("@STOKID")), day.addDays(1).startOfDay(), day.startOfDay()});

    TDataSet result({QStringLiteral("INDIRIMYUZDE"), QStringLiteral("INDIRIMTUTAR"),
                     QStringLiteral("PROMOSYONID"), QStringLiteral("BELGEKODU")});
    // An unknown warehouse or account leaves the result without a row, as no branch or group could
    // be compared.
    if (!depo.IsEmpty() && !cari.IsEmpty()) {
        const qint64 sube = depo.Value(0, QStringLiteral("SUBEID")).AsLargeInt();
        const int gun = PromosyonGunBiti(day.dayOfWeek());
        for (int r = 0; r < candidates.RecordCount(); ++r) {
            const auto value = [&](const char *AColumn) {
                return candidates.Value(r, QLatin1String(AColumn));
            };
            // A mask of 65 holds on Sunday (1) and Saturday (64); on a Monday, 65 & 2 is 0 and the
            // row is passed over.
            if (!ListsBranch(value("SUBEIDS").AsString(), sube) ||
                (value("GUNLER").AsInteger() & gun) == 0)
                continue;
            // With no positive group ID the promotion is open to every account. Otherwise the
            // index is checked against the 11 columns before it is used, and a row with an index
            // outside 0 to 10 is skipped.
            if (const qint64 grup = value("CARIOZELKODGRUPID").AsLargeInt(); grup > 0) {
                const int index = value("CARIGRUPINDEX").AsInteger();
                if (index < 0 || index >= cariColumns.size() ||
                    cari.Value(0, cariColumns[index]).AsLargeInt() != grup)
                    continue;
            }
            result.AddRow({value("INDIRIMYUZDE").Value(), value("INDIRIMTUTAR").Value(),
                           value("PROMOSYONID").Value(), value("BELGEKODU").Value()});
            // Discounts are not added up: later candidates began earlier, or at the same time with
            // a lower or equal ID.
            break;
        }
    }
    // Added even when empty, so the caller finds the four columns in either case.
    ctx.AddResult(std::move(result));
}
} // namespace

void RegisterPromosyonDatabase() {
    if (!FirstRegistration(&RegisterPromosyonDatabase))
        return;
    DeclareTables();
    TProcCatalogue::Company().Register(TProcDef{
        QStringLiteral("SP_POS_PROMOSYON_URUN_SATIS_KONTROL"),
        {Required("@BELGETARIHI", TParamType::DateTime), Required("@CARIID", TParamType::Integer),
         Required("@DEPOID", TParamType::Integer), Required("@STOKID", TParamType::Integer)},
        PromosyonUrunSatisKontrol,
        true});
}
