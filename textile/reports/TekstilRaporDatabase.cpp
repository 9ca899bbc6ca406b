/*
 * Holds the bodies of the two textile report procedures and enters them in the company's procedure
 * catalogue. Each body sums the movements per stock with StockSums, reads them into lists of
 * figures keyed by stock ID, reworks those lists (a subtraction for the inventory, prices for the
 * in/out report) and passes them to BuildResult. BuildResult does not know what the figures mean:
 * it matches them with the model variants and lays out the group and size rows. Throughout, an
 * empty ID list means no restriction. TekstilBedenleri gives the size entries both to BuildResult
 * and to the form, so the rows and the matrix columns rest on the same list.
 */
#include "textile/reports/TekstilRaporDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "stock/db/StokHareketDatabase.h"
#include "textile/db/ModelDatabase.h"

#include <QDate>
#include <QHash>
#include <map>

namespace {
using ProcParams::P;
using ProcParams::Required;

// What a purchase invoice books: its prices are the purchase prices of the
// price choices "average" and "last cost".
constexpr int kAlisFaturasi = HareketTip::AlisFaturasi;
// Markers rather than IDs of TBL_FIYAT_TIP: Fiyatlar tests for them before it turns to the price
// table. The form offers the same two numbers as "-1" and "-2", so they must change together.
constexpr int kFiyatOrtalamaAlis = -1;
constexpr int kFiyatSonMaliyet = -2;

// Turns a text such as "12,40" into values to bind, so that IDs from the caller never become part
// of the query text.
std::vector<QVariant> IdList(const QString &AText) {
    return IdValues(SplitIdList(AText, QStringLiteral("Geçersiz kayıt numarası: %1")));
}

// " AND column IN (?, ...)" with the IDs bound; nothing for an empty list (all).
QString InList(const QString &AColumn, const std::vector<QVariant> &AIds,
               std::vector<QVariant> &ABinds) {
    if (AIds.empty())
        return QString();
    // IDs 12 and 40 on D.MODELID give " AND D.MODELID IN (?,?)" and two more binds. The binds are
    // appended here, so those of all earlier marks in the statement must already be in ABinds.
    QStringList marks;
    for (const QVariant &id : AIds) {
        marks << QStringLiteral("?");
        ABinds.push_back(id);
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(AColumn, marks.join(QLatin1Char(',')));
}

// The first moment after the day: movements of the whole day count.
QDateTime DayEnd(const TProcContext &ctx, const QString &AName) {
    // Meant for a comparison with "<": 14:30 on a day becomes 00:00 of the next, which takes in
    // the last movement of the day and none of the day after.
    return QDateTime(TField(ctx.Param(AName)).AsDateTime().date().addDays(1), QTime(0, 0));
}

// Drops the time, so a start given as 14:30 still counts the movements of that morning.
QDateTime DayStart(const TProcContext &ctx, const QString &AName) {
    return QDateTime(TField(ctx.Param(AName)).AsDateTime().date(), QTime(0, 0));
}

// One row of TBL_MODEL_DETAY that has a stock card. StokID links it to the movement figures, and
// BedenID decides which size row it is counted in.
struct TVaryant {
    qint64 ModelID = 0;
    QString ModelKodu, ModelAdi;
    qint64 StokID = 0;
    QString RenkAdi, Renk, Kavala;
    qint64 BedenID = 0; // 0: no size
};

// The variants with a stock card of the models, model by model, each model's
// in the order they were made (the model card's matrix order).
std::vector<TVaryant> Varyantlar(TConnection &AConn, const std::vector<QVariant> &AModels) {
    std::vector<QVariant> binds;
    // The sort order is a condition of BuildResult, which takes neighbouring rows with the same
    // MODELID as one model; MODELID after the code keeps two models with equal codes apart. The
    // LEFT JOINs keep variants that have no colour or no dimension.
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral(
            "SELECT D.MODELID, M.MODELKODU, M.MODELADI, D.STOKID, R.ACIKLAMA AS RENKADI, "
            "R.RENK, K.NUMARASI AS KAVALA, D.BEDENDETAYID FROM TBL_MODEL_DETAY D "
            "JOIN TBL_MODEL_MAIN M ON M.ID = D.MODELID "
            "LEFT JOIN TBL_RENK_TIP R ON R.ID = D.RENKID "
            "LEFT JOIN TBL_KAVALA_DETAY K ON K.ID = D.KAVALADETAYID "
            "WHERE D.STOKID IS NOT NULL") +
            InList(QStringLiteral("D.MODELID"), AModels, binds) +
            QStringLiteral(" ORDER BY M.MODELKODU, D.MODELID, D.ID"),
        binds);
    std::vector<TVaryant> list;
    list.reserve(size_t(rows.RecordCount()));
    // The positions are looked up once, before the loop, instead of by name for each row.
    const int cModel = rows.ColumnIndex(QStringLiteral("MODELID"));
    const int cKod = rows.ColumnIndex(QStringLiteral("MODELKODU"));
    const int cAd = rows.ColumnIndex(QStringLiteral("MODELADI"));
    const int cStok = rows.ColumnIndex(QStringLiteral("STOKID"));
    const int cRenkAdi = rows.ColumnIndex(QStringLiteral("RENKADI"));
    const int cRenk = rows.ColumnIndex(QStringLiteral("RENK"));
    const int cKavala = rows.ColumnIndex(QStringLiteral("KAVALA"));
    const int cBeden = rows.ColumnIndex(QStringLiteral("BEDENDETAYID"));
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const std::vector<QVariant> &r = rows.Row(i);
        list.push_back(TVaryant{
            TField(r[size_t(cModel)]).AsLargeInt(), TField(r[size_t(cKod)]).AsString(),
            TField(r[size_t(cAd)]).AsString(), TField(r[size_t(cStok)]).AsLargeInt(),
            TField(r[size_t(cRenkAdi)]).AsString(), TField(r[size_t(cRenk)]).AsString(),
            TField(r[size_t(cKavala)]).AsString(), TField(r[size_t(cBeden)]).AsLargeInt()});
    }
    return list;
}

// The figures of each variant that moved, in the order of the result's
// figure columns.
using TRakamlar = QHash<qint64, std::vector<TDecimal>>;

// A value that gives no decimal counts as zero, so one such figure does not stop the report.
TDecimal DecimalOf(const QVariant &AValue) {
    return TDecimal::FromVariant(AValue).value_or(TDecimal());
}

// A unit price keeps the six decimals of the price columns, an amount the two
// of money.
constexpr int kFiyatBasamak = 6;
constexpr int kTutarBasamak = 2;

// The movements of the warehouses (and the models' variants) before AUntil,
// grouped by stock; AColumns are the sums after "H.STOKID".
TDataSet StockSums(TProcContext &ctx, const QString &AColumns, std::vector<QVariant> ABinds,
                   const QDateTime &AUntil) {
    // The binds must follow the order of the marks in the text. Marks inside AColumns come first,
    // so their values arrive in ABinds, followed by the end date, the warehouses and the models.
    // For the in/out report that is from, from, until, the warehouse IDs, the model IDs.
    QString sql = QStringLiteral("SELECT H.STOKID, ") + AColumns +
                  QStringLiteral(" FROM TBL_STOK_HAREKET H WHERE H.TARIH < ?");
    ABinds.emplace_back(AUntil);
    sql += InList(QStringLiteral("H.DEPOID"), IdList(ctx.Str(QStringLiteral("@DEPOIDS"))), ABinds);
    const std::vector<QVariant> models = IdList(ctx.Str(QStringLiteral("@MODELIDS")));
    // A movement is tied to a stock and not to a model, hence the subquery. Without chosen models
    // the sums also cover stocks outside any model; these never reach the result, because
    // BuildResult looks figures up only for its variants.
    if (!models.empty()) {
        QStringList marks;
        for (const QVariant &id : models) {
            marks << QStringLiteral("?");
            ABinds.push_back(id);
        }
        sql += QStringLiteral(" AND H.STOKID IN (SELECT STOKID FROM TBL_MODEL_DETAY WHERE "
                              "MODELID IN (%1))")
                   .arg(marks.join(QLatin1Char(',')));
    }
    return QueryToDataSet(ctx.Conn, sql + QStringLiteral(" GROUP BY H.STOKID"), ABinds);
}

// Column 0 is the stock ID and the figures follow from column 1, so AFigures has to equal the
// number of sums selected. A key means that the stock moved, even if its figures are zero: 5 in
// and 5 out leave a balance of 0, and the stock still counts as moved.
TRakamlar ReadRakamlar(const TDataSet &ASums, int AFigures) {
    TRakamlar rakamlar;
    rakamlar.reserve(ASums.RecordCount());
    for (int i = 0; i < ASums.RecordCount(); ++i) {
        const std::vector<QVariant> &r = ASums.Row(i);
        std::vector<TDecimal> figures;
        figures.reserve(size_t(AFigures));
        for (int f = 1; f <= AFigures; ++f)
            figures.push_back(DecimalOf(r[size_t(f)]));
        rakamlar.insert(TField(r[0]).AsLargeInt(), std::move(figures));
    }
    return rakamlar;
}

// The result: a model's groups (by colour name and dimension for type 0, by
// colour name for types 1 and 2, the model for type 3) in the order of their
// first variant, the groups none of whose variants moved left out; for types
// 0 and 1 a row per size entry of the model in ascending size-row order
// (zeros included), for types 2 and 3 one row with the group's sums. A model
// without sizes gives one row per group in every type.
TDataSet BuildResult(TConnection &AConn, const std::vector<QVariant> &AModels,
                     const TRakamlar &ARakamlar, const QStringList &AFigureColumns, int ATip) {
    const std::vector<TVaryant> variants = Varyantlar(AConn, AModels);
    std::map<qint64, std::vector<qint64>> sizes;
    QStringList modelIds;
    for (const QVariant &id : AModels)
        modelIds << id.toString();
    // The IDs are joined into text again because TekstilBedenleri takes them in that form; an
    // empty text asks for the sizes of all models, in line with Varyantlar.
    const TDataSet sizeRows = TekstilBedenleri(AConn, modelIds.join(QLatin1Char(',')));
    // Appending keeps the ascending ID order of the query, which becomes the order of the size
    // rows.
    for (int i = 0; i < sizeRows.RecordCount(); ++i)
        sizes[sizeRows.Value(i, QStringLiteral("MODELID")).AsLargeInt()].push_back(
            sizeRows.Value(i, QStringLiteral("ID")).AsLargeInt());

    // addRow fills these by position: the eight fixed columns are 0 to 7 and the figures begin at
    // 8. A column added here shifts the indexes there.
    QStringList columns{QStringLiteral("MODELID"),  QStringLiteral("MODELKODU"),
                        QStringLiteral("MODELADI"), QStringLiteral("STOKID"),
                        QStringLiteral("RENKADI"),  QStringLiteral("RENK"),
                        QStringLiteral("KAVALA"),   QStringLiteral("BEDENDETAYID")};
    columns << AFigureColumns;
    TDataSet result(columns);
    const size_t figureCount = size_t(AFigureColumns.size());
    const std::vector<TDecimal> zeros(figureCount);

    // Variants holds positions in the variants vector, in their sorted order, so the first one
    // supplies the descriptive fields of the group.
    struct TGroup {
        std::vector<size_t> Variants;
        bool Moved = false;
    };
    // Appends one row with the summed figures of the members, limited to the size ASize when
    // ABySize is set. If stock 10 of size 3 has a balance of 5 and stock 11 of size 4 never moved,
    // the calls for sizes 3 and 4 give rows of 5 and 0.
    auto addRow = [&](const TVaryant &AFirst, const std::vector<const TVaryant *> &AMembers,
                      qint64 ASize, bool ABySize) {
        std::vector<TDecimal> sums = zeros;
        for (const TVaryant *v : AMembers) {
            if (ABySize && v->BedenID != ASize)
                continue;
            // A variant without movements adds nothing, but the row is still written, which gives
            // the zero rows of the unused sizes.
            const auto it = ARakamlar.constFind(v->StokID);
            if (it == ARakamlar.constEnd())
                continue;
            for (size_t f = 0; f < figureCount; ++f)
                sums[f] += it.value()[f];
        }
        std::vector<QVariant> &row = result.AppendRow();
        row[0] = AFirst.ModelID;
        row[1] = AFirst.ModelKodu;
        row[2] = AFirst.ModelAdi;
        row[3] = AFirst.StokID;
        // Fields that can differ within a group are left empty: type 3 mixes colours, and types 1
        // and 2 mix dimensions. The stock ID remains that of the first variant in each type.
        row[4] = ATip < 3 ? AFirst.RenkAdi : QString();
        row[5] = ATip < 3 ? AFirst.Renk : QString();
        row[6] = ATip == 0 ? AFirst.Kavala : QString();
        // Without sizes the column stays unset, so the 0 passed as ASize does not appear as a size
        // entry.
        if (ABySize)
            row[7] = ASize;
        for (size_t f = 0; f < figureCount; ++f)
            row[8 + f] = QVariant::fromValue(sums[f]);
    };

    // Each pass handles one model, the run of rows from begin up to end. The groups are kept in a
    // vector because a QHash has no order of its own; groupOf only finds the position for a key,
    // so the groups stay in the order of their first variant.
    for (size_t begin = 0; begin < variants.size();) {
        const qint64 model = variants[begin].ModelID;
        size_t end = begin;
        std::vector<TGroup> groups;
        QHash<QString, size_t> groupOf;
        for (; end < variants.size() && variants[end].ModelID == model; ++end) {
            const TVaryant &v = variants[end];
            // For the colour MAVI with dimensions 32 and 34, type 0 gives the keys "MAVI~32" and
            // "MAVI~34" and so two groups, while types 1 and 2 give "MAVI" once. Type 3 uses an
            // empty key, which puts the whole model in one group.
            const QString key = ATip == 0  ? v.RenkAdi + QLatin1Char('~') + v.Kavala
                                : ATip < 3 ? v.RenkAdi
                                           : QString();
            auto it = groupOf.find(key);
            if (it == groupOf.end()) {
                it = groupOf.insert(key, groups.size());
                groups.emplace_back();
            }
            // Taken after emplace_back, which may move the vector's elements.
            TGroup &g = groups[it.value()];
            g.Variants.push_back(end);
            g.Moved = g.Moved || ARakamlar.contains(v.StokID);
        }
        const auto sizeIt = sizes.find(model);
        // Size rows need both a detailed type and a model with size entries; otherwise each group
        // gives a single row.
        const bool bySize = ATip < 2 && sizeIt != sizes.end() && !sizeIt->second.empty();
        for (const TGroup &g : groups) {
            if (!g.Moved)
                continue;
            std::vector<const TVaryant *> members;
            for (size_t i : g.Variants)
                members.push_back(&variants[i]);
            const TVaryant &first = *members.front();
            if (bySize)
                for (qint64 size : sizeIt->second)
                    addRow(first, members, size, true);
            else
                addRow(first, members, 0, false);
        }
        begin = end;
    }
    return result;
}

// Refuses a type outside 0 to 3 up front. The later code only compares with "<" and "==", so a 7
// would otherwise be laid out like type 3.
int ReportTip(const TProcContext &ctx) {
    const int tip = ctx.Int(QStringLiteral("@TIP"));
    if (tip < 0 || tip > 3)
        ctx.Raise(QStringLiteral("Geçersiz rapor tipi: %1").arg(tip));
    return tip;
}

// Has no start date: it sums all movements up to the end of the day, so the difference is the
// stock on hand. 12 in and 5 out give 7.
void EnvanterBody(TProcContext &ctx) {
    const int tip = ReportTip(ctx);
    // Two plain sums subtracted here: a difference per movement row would be
    // half a million function calls on SQLite.
    const TDataSet sums =
        StockSums(ctx, QStringLiteral("SUM(H.GIRENMIKTAR) AS GIREN, SUM(H.CIKANMIKTAR) AS CIKAN"),
                  {}, DayEnd(ctx, QStringLiteral("@TARIH")));
    TRakamlar bakiyeler = ReadRakamlar(sums, 2);
    // The list shrinks from two figures to one. Its length must match the figure columns passed to
    // BuildResult, which reads one figure per column.
    for (std::vector<TDecimal> &figures : bakiyeler)
        figures = {figures[0] - figures[1]};
    ctx.AddResult(BuildResult(ctx.Conn, IdList(ctx.Str(QStringLiteral("@MODELIDS"))), bakiyeler,
                              {QStringLiteral("BAKIYE")}, tip));
}

// The unit price of each stock in the price choice.
QHash<qint64, TDecimal> Fiyatlar(TProcContext &ctx, qint64 AFiyatTipID, const QDateTime &AUntil) {
    // A stock for which no price is found gets no entry, and the caller then counts with zero.
    QHash<qint64, TDecimal> prices;
    // The average is weighted by quantity: 10 pieces for 100.00 and 30 for 360.00 give 460 / 40 =
    // 11.5, not the 11 between the unit prices 10 and 12. It takes the purchases of all warehouses
    // from the beginning, whatever the report is limited to.
    if (AFiyatTipID == kFiyatOrtalamaAlis) {
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT STOKID, SUM(TUTAR) AS TUTAR, SUM(GIRENMIKTAR) AS MIKTAR FROM "
                           "TBL_STOK_HAREKET WHERE HAREKETTIPID = ? AND TARIH < ? GROUP BY STOKID"),
            {kAlisFaturasi, AUntil});
        for (int i = 0; i < rows.RecordCount(); ++i) {
            const TDecimal quantity = DecimalOf(rows.Value(i, QStringLiteral("MIKTAR")).Value());
            // A quantity of zero cannot be divided by, so such a stock stays without a price.
            if (!quantity.IsZero())
                prices.insert(
                    rows.Value(i, QStringLiteral("STOKID")).AsLargeInt(),
                    TDecimal::Divide(DecimalOf(rows.Value(i, QStringLiteral("TUTAR")).Value()),
                                     quantity, kFiyatBasamak)
                        .value_or(TDecimal()));
        }
    } else if (AFiyatTipID == kFiyatSonMaliyet) {
        // Ordered oldest first: the last row of a stock is its last purchase.
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT STOKID, FIYAT FROM TBL_STOK_HAREKET WHERE HAREKETTIPID = ? AND "
                           "TARIH < ? ORDER BY STOKID, TARIH, ID"),
            {kAlisFaturasi, AUntil});
        // insert() replaces the value of an existing key, so the latest row wins; the ID in the
        // sort order decides between purchases of the same time.
        for (int i = 0; i < rows.RecordCount(); ++i)
            prices.insert(rows.Value(i, QStringLiteral("STOKID")).AsLargeInt(),
                          rows.Value(i, QStringLiteral("FIYAT")).AsDecimal());
    } else {
        // The first price row of the type, as the stock's price list gives it.
        const TDataSet rows =
            QueryToDataSet(ctx.Conn,
                           QStringLiteral("SELECT STOKID, FIYAT FROM TBL_STOK_FIYAT WHERE "
                                          "FIYATTIPID = ? ORDER BY STOKID, ID"),
                           {AFiyatTipID});
        // Here the first row has to win, so a stock already entered is skipped; the lowest ID
        // gives the price.
        for (int i = 0; i < rows.RecordCount(); ++i) {
            const qint64 stok = rows.Value(i, QStringLiteral("STOKID")).AsLargeInt();
            if (!prices.contains(stok))
                prices.insert(stok, rows.Value(i, QStringLiteral("FIYAT")).AsDecimal());
        }
    }
    return prices;
}

// Rounds each stock's amount to two decimals before BuildResult adds them up, so a group's amount
// is the sum of its stocks' amounts. 3 pieces at 1.234567 give 3.70.
TDecimal Tutar(const TDecimal &AMiktar, const TDecimal &AFiyat) {
    return TDecimal::Multiply(AMiktar, AFiyat, kTutarBasamak);
}

void GirisCikisBody(TProcContext &ctx) {
    const int tip = ReportTip(ctx);
    bool ok = false;
    // The price choice comes as text. One that is not a whole number is refused, because
    // toLongLong would return 0 and the report would run with the price type 0.
    const qint64 fiyatTipID = ctx.Str(QStringLiteral("@FIYATTIPID")).trimmed().toLongLong(&ok);
    if (!ok)
        ctx.Raise(
            QStringLiteral("Geçersiz fiyat tipi: %1").arg(ctx.Str(QStringLiteral("@FIYATTIPID"))));
    const QDateTime from = DayStart(ctx, QStringLiteral("@ILKTARIH"));
    // With 10 in before the range, then 4 in and 6 out within it, the sums are 4, 6 and a balance
    // of 8. That is why the query is limited only by the end date and the start date sits inside
    // the CASE expressions.
    const QDateTime until = DayEnd(ctx, QStringLiteral("@SONTARIH"));
    // The remaining quantity is the balance at the end of the range, with
    // what came before it.
    const TDataSet sums = StockSums(
        ctx,
        QStringLiteral("SUM(CASE WHEN H.TARIH >= ? THEN H.GIRENMIKTAR ELSE 0 END) AS "
                       "GIRIS, SUM(CASE WHEN H.TARIH >= ? THEN H.CIKANMIKTAR ELSE 0 END) "
                       "AS CIKIS, SUM(DECIMAL_SUB(H.GIRENMIKTAR, H.CIKANMIKTAR)) AS BAKIYE"),
        {from, from}, until);
    // One price per stock, as of the end of the range, values what came in, what went out and what
    // remains alike.
    const QHash<qint64, TDecimal> prices = Fiyatlar(ctx, fiyatTipID, until);
    TRakamlar rakamlar = ReadRakamlar(sums, 3);
    for (auto it = rakamlar.begin(); it != rakamlar.end(); ++it) {
        // value() gives a zero decimal for a stock without a price: its quantities still show, and
        // its amounts are 0.
        const TDecimal price = prices.value(it.key());
        const std::vector<TDecimal> q = it.value();
        // Quantity and amount alternate in the order of the column names below, which is also that
        // of row types 1 to 6 in the matrix. Quantities 4, 6 and 8 at a price of 2.5 become 4,
        // 10.00, 6, 15.00, 8, 20.00.
        it.value() = {q[0], Tutar(q[0], price), q[1], Tutar(q[1], price), q[2], Tutar(q[2], price)};
    }
    ctx.AddResult(BuildResult(ctx.Conn, IdList(ctx.Str(QStringLiteral("@MODELIDS"))), rakamlar,
                              {QStringLiteral("GIRISMIKTARI"), QStringLiteral("GIRISTUTARI"),
                               QStringLiteral("CIKISMIKTARI"), QStringLiteral("CIKISTUTARI"),
                               QStringLiteral("BAKIYE"), QStringLiteral("BAKIYETUTARI")},
                              tip));
}
} // namespace

// Gives each size entry of a model once, although many colours share it; the GROUP BY removes the
// repeats. "1 = 1" lets the optional " AND ..." of InList follow. Variants without a size drop out
// in the join, so a model without sizes has no rows, which BuildResult reads as one row per group.
TDataSet TekstilBedenleri(TConnection &AConn, const QString &AModelIDs) {
    std::vector<QVariant> binds;
    return QueryToDataSet(
        AConn,
        QStringLiteral("SELECT D.MODELID, B.ID, B.NUMARASI FROM TBL_MODEL_DETAY D "
                       "JOIN TBL_BEDEN_DETAY B ON B.ID = D.BEDENDETAYID WHERE 1 = 1") +
            InList(QStringLiteral("D.MODELID"), IdList(AModelIDs), binds) +
            QStringLiteral(" GROUP BY D.MODELID, B.ID, B.NUMARASI ORDER BY D.MODELID, B.ID"),
        binds);
}

// A repeated call returns at the guard, so each procedure is entered in the catalogue once.
void RegisterTekstilRaporDatabase() {
    if (!FirstRegistration(&RegisterTekstilRaporDatabase))
        return;
    RegisterStokHareketDatabase();
    RegisterModelDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The two procedures share these definitions. Left out, the lists are empty and mean all
    // warehouses and all models, and the type is 0.
    const TProcParamDef depoIds = P("@DEPOIDS", TParamType::String, QString());
    const TProcParamDef modelIds = P("@MODELIDS", TParamType::String, QString());
    const TProcParamDef tip = P("@TIP", TParamType::Integer, 0);
    cat.Register(TProcDef{QStringLiteral("SP_TEKSTIL_ENVANTER_REPORT"),
                          {Required("@TARIH", TParamType::DateTime), depoIds, modelIds, tip},
                          EnvanterBody,
                          true});
    // Without a price choice the procedure uses "-2", the last cost, which is also the form's
    // starting choice.
    cat.Register(TProcDef{QStringLiteral("SP_TEKSTIL_GIRIS_CIKIS_REPORT"),
                          {Required("@ILKTARIH", TParamType::DateTime),
                           Required("@SONTARIH", TParamType::DateTime), depoIds, modelIds,
                           P("@FIYATTIPID", TParamType::String, QStringLiteral("-2")), tip},
                          GirisCikisBody,
                          true});
}
