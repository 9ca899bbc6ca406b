// The reads other forms make of orders, and the order form's reads of the
// stock items.
#include "documents/order/db/SiparisReads.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "documents/common/StokMiktarList.h"
#include "documents/order/db/SiparisDatabase.h"
#include "stock/db/DepoBakiyeProcedures.h"

#include <QDate>
#include <algorithm>

namespace {
using namespace SiparisTables;
using ProcParams::P;
using ProcParams::Required;

// Answers what documents and lists ask of the stored orders: which stocks a document would take
// beyond what is free, which purchase orders still wait for a stock, the browse list, the lines to
// convert and a stock's last cost. The procedure bodies read their parameters from the context,
// build a data set in memory and add it as the result. What is left of a line comes from
// SipBakiyeSql throughout, and both the block check and the pending report take their states from
// WaitingStates, so a change there reaches them together. RegisterSiparisReads binds the bodies to
// their names; the stock procedures it copies or wraps must be in the catalogue before it runs, or
// those steps are skipped.
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

QList<qint64> IdsOf(const TProcContext &ACtx, const QString &AParam) {
    QList<qint64> ids;
    for (const QVariant &id : IdListValues(ACtx.Str(AParam), AParam))
        ids << id.toLongLong();
    return ids;
}

// A parameter that was not sent becomes 0, which the callers use as "none": the browse adds no
// filter for it, and a condition such as M.ID <> 0 leaves no stored order out.
qint64 OptionalId(const TProcContext &ACtx, const char *AParam) {
    return ACtx.IsNull(QLatin1String(AParam)) ? 0 : ACtx.Int64(QLatin1String(AParam));
}

// The states in which an order still waits for delivery.
QString WaitingStates() {
    // Gives the text ('A', 'O') for an IN condition. Only the two constants go into it, so it
    // needs no bind and does not shift the order of the others.
    return QStringLiteral("('%1', '%2')").arg(SiparisDurumu::Acik, SiparisDurumu::Onay);
}

// ------------------------------------------------------------ blocked stock

// "SP_SIPARIS_BLOK_LIST;1": the stocks of the list whose quantity is more
// than the warehouse holds after what the waiting sales orders block there
// (STOKID, STOKKODU, STOKADI, BAKIYE what is left to take, MIKTAR what the
// document asks). A sales order being saved again does not block itself.
void BlokListBody(TProcContext &ctx) {
    // The quantities are compared with the warehouse balance as they are sent, with no unit
    // multiplier applied here, so the caller has to send them in the unit the balance is kept in.
    const auto pairs =
        ParseStokMiktarList(ctx.Str(QStringLiteral("@STOKS")), QStringLiteral("@STOKS"));
    const qint64 depo = OptionalId(ctx, "@DEPOID");
    // The document's ID is taken for an order's ID only when the document is a sales order. For
    // any other type it stays 0, so that a sales order that happens to have the same ID still
    // blocks its stock.
    const qint64 except = OptionalId(ctx, "@HAREKETTIPID") == HareketTip::SatisSiparisi
                              ? OptionalId(ctx, "@BELGEID")
                              : 0;
    QList<qint64> ids;
    QHash<qint64, TDecimal> asked;
    for (const auto &[stok, miktar] : pairs) {
        // A stock on several lines is asked for once, with the sum: the pairs (7, 3) and (7, 4)
        // give one ID 7 and an asked quantity of 7. Testing before the += matters, since that
        // creates the entry.
        if (!asked.contains(stok))
            ids << stok;
        asked[stok] += miktar;
    }
    const QHash<qint64, TDepoStokBakiye> balances = ReadDepoStokBakiye(ctx.Conn, ids, depo, 0);
    const QHash<qint64, TDecimal> blocked = BlockedQuantities(ctx.Conn, ids, depo, except);
    const QHash<qint64, std::vector<QVariant>> names =
        ColumnsById(ctx.Conn, QStringLiteral("TBL_STOK_MAIN"),
                    {QStringLiteral("STOKKODU"), QStringLiteral("STOKADI")}, ids);
    TDataSet set({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("BAKIYE"), QStringLiteral("MIKTAR")});
    for (const qint64 stok : ids) {
        // With 10 in the warehouse and 4 blocked, 6 are left: asking for 7 lists the stock with
        // BAKIYE 6 and MIKTAR 7, asking for 6 does not. What is left may be negative when more is
        // blocked than held, and is shown so.
        const TDecimal left = balances.value(stok).Depo - blocked.value(stok);
        if (!(left < asked.value(stok)))
            continue;
        // A stock with no names read still gets its row, with two empty values, so that name[0]
        // and name[1] exist in either case.
        const std::vector<QVariant> name = names.value(stok, {QVariant(), QVariant()});
        set.AddRow({stok, name[0], name[1], Dec(left), Dec(asked.value(stok))});
    }
    ctx.AddResult(std::move(set));
}

// ----------------------------------------------------------- pending orders

// "SP_SIPARIS_DETAY_KONTROL_REPORT;1": the purchase orders of the warehouse
// that still wait for the listed stocks (open or approved, something of the
// line not yet delivered), oldest first; "@BELGEID", when given, leaves out
// the order being saved.
void KontrolReportBody(TProcContext &ctx) {
    const QList<qint64> ids = IdsOf(ctx, QStringLiteral("@STOKIDS"));
    const QString rest = SipBakiyeSql(QStringLiteral("X"));
    TDataSet out({QStringLiteral("BELGETARIHI"), QStringLiteral("BELGEKODU"),
                  QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"), QStringLiteral("MIKTAR"),
                  QStringLiteral("BIRIM"), QStringLiteral("ACIKLAMA"), QStringLiteral("BELGEID"),
                  QStringLiteral("HAREKETTIPID"), QStringLiteral("STOKID")});
    // The rows of all chunks are gathered here first: each chunk is a query of its own, so an
    // ORDER BY in the SQL would sort only within a chunk.
    std::vector<std::vector<QVariant>> rows;
    ForEachIdChunk(ids, [&](std::vector<QVariant> AIds) {
        // The first ten columns must stay in the order of the result set above, because rows are
        // copied by position. X.ID comes after them as an eleventh, for sorting only.
        const QString sql =
            QStringLiteral(
                "SELECT M.BELGETARIHI, M.BELGEKODU, S.STOKKODU, S.STOKADI, %1 AS MIKTAR, B.BIRIM, "
                "M.ACIKLAMA, M.ID AS BELGEID, M.HAREKETTIPID, X.STOKID, X.ID "
                "FROM %2 X JOIN %3 M ON M.ID = X.BELGEID "
                "LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID "
                "LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID "
                "WHERE M.HAREKETTIPID = ? AND M.DURUMU IN %4 AND M.DEPOID = ? AND M.ID <> ? "
                "AND X.STOKID IN (%5)")
                .arg(rest, Detay, Main, WaitingStates(), Placeholders(AIds.size()));
        // The binds follow the question marks of the SQL: movement type, warehouse, the order to
        // leave out, then the stock IDs of the chunk.
        std::vector<QVariant> binds{int(HareketTip::AlisSiparisi), OptionalId(ctx, "@DEPOID"),
                                    OptionalId(ctx, "@BELGEID")};
        binds.insert(binds.end(), AIds.begin(), AIds.end());
        const TDataSet part = QueryToDataSet(ctx.Conn, sql, binds);
        // Lines with nothing left, or less than nothing, are dropped here; only a quantity above
        // zero counts as waiting.
        for (int r = 0; r < part.RecordCount(); ++r)
            if (TDecimal() < part.Value(r, QStringLiteral("MIKTAR")).AsDecimal())
                rows.push_back(part.Row(r));
    });
    // Oldest order first, its lines in their order.
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        // The sort reads by position: 0 is BELGETARIHI and 10 is X.ID. Lines of the same date and
        // time fall back to the line ID, which gives equal dates a fixed order.
        const QDateTime da = TField(a[0]).AsDateTime(), db = TField(b[0]).AsDateTime();
        if (da != db)
            return da < db;
        return TField(a[10]).AsLargeInt() < TField(b[10]).AsLargeInt();
    });
    for (std::vector<QVariant> &row : rows) {
        // Takes X.ID off again, so that the row has exactly the ten values the result set has
        // columns for.
        row.pop_back();
        out.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(out));
}

// ------------------------------------------------------------ the order list

QString DurumAciklama(const QString &ADurumu) {
    if (ADurumu == SiparisDurumu::Onay)
        return QStringLiteral("Onay");
    if (ADurumu == SiparisDurumu::Kapali)
        return QStringLiteral("Kapalı");
    if (ADurumu == SiparisDurumu::Iptal)
        return QStringLiteral("Iptal");
    // Any other value, an empty one included, is shown as open. The comparisons are exact, so the
    // caller trims the stored state first.
    return QStringLiteral("Açık");
}

// Where the delivery stands: a closed order is delivered, a cancelled one
// waits for nothing, a waiting one is late once its delivery date is past.
QString TeslimDurumu(const QString &ADurumu, const QDateTime &ATeslim, const QDate &AToday) {
    // The state is tested before the date, so a closed or cancelled order is not called late
    // however old its delivery date is.
    if (ADurumu == SiparisDurumu::Kapali)
        return QStringLiteral("Teslim Edildi");
    if (ADurumu == SiparisDurumu::Iptal)
        return QString();
    // The delivery day itself is not late yet: on 10 May an order due on 9 May is "Gecikmiş", one
    // due on 10 May is "Bekliyor". An order without a delivery date is never late.
    if (ATeslim.isValid() && ATeslim.date() < AToday)
        return QStringLiteral("Gecikmiş");
    return QStringLiteral("Bekliyor");
}

// "SP_SIPARIS_MAIN_BROWSE;1": the orders with the list's filters.
void BrowseBody(TProcContext &ctx) {
    // The left joins keep an order in the list when its account or warehouse row cannot be found;
    // the name columns are then empty.
    QString sql = QStringLiteral(
        "SELECT M.ID, M.BELGEKODU, M.BELGETARIHI, M.CARIID, C.CARIKODU, C.CARIADI, M.TOPLAMTUTAR, "
        "M.KDVTUTARI, M.DEPOID, D.DEPOADI, M.DURUMU, M.TESLIMTARIHI, M.HAREKETTIPID, M.ISOTOMATIK "
        "FROM TBL_SIPARIS_MAIN M LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID "
        "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = M.DEPOID");
    QStringList where;
    std::vector<QVariant> binds;
    // Adds the condition and its value in one step, which keeps the binds in the order of the
    // question marks. A missing, zero or negative ID sets no filter.
    const auto byId = [&](const char *AParam, const char *AColumn) {
        if (OptionalId(ctx, AParam) > 0) {
            where << QStringLiteral("M.%1 = ?").arg(QLatin1String(AColumn));
            binds.push_back(ctx.Int64(QLatin1String(AParam)));
        }
    };
    byId("@ID", "ID");
    byId("@HAREKETTIPID", "HAREKETTIPID");
    byId("@CARIID", "CARIID");
    byId("@DEPOID", "DEPOID");
    if (!ctx.IsNull(QStringLiteral("@DURUMU")) &&
        !ctx.Str(QStringLiteral("@DURUMU")).trimmed().isEmpty()) {
        where << QStringLiteral("M.DURUMU = ?");
        // Only the first letter counts, in upper case, so the stored letter and the captions shown
        // in the list both work: "o" and "Onay" both search for "O".
        binds.push_back(ctx.Str(QStringLiteral("@DURUMU")).trimmed().left(1).toUpper());
    }
    const auto text = [&](const char *AParam, const QString &ATable, const char *AAlias,
                          const char *AColumn) {
        const QString typed = ctx.IsNull(QLatin1String(AParam))
                                  ? QString()
                                  : ctx.Str(QLatin1String(AParam)).trimmed();
        // The trailing % makes the typed text match as the beginning of the value, so "AB" is
        // meant to find "AB12". Blank text sets no filter. The bind list is handed on because the
        // condition brings its own value.
        if (!typed.isEmpty())
            where << TextMatchSql(ctx.Conn, ATable, QLatin1String(AAlias), QLatin1String(AColumn),
                                  typed + QLatin1Char('%'), binds);
    };
    text("@BELGEKODU", Main, "M", "BELGEKODU");
    text("@CARIKODU", QStringLiteral("TBL_CARI_MAIN"), "C", "CARIKODU");
    text("@CARIADI", QStringLiteral("TBL_CARI_MAIN"), "C", "CARIADI");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Newest first; the ID settles equal dates, so that a limited list cuts off at a definite
    // order.
    sql += QStringLiteral(" ORDER BY M.BELGETARIHI DESC, M.ID DESC");
    // The limit stands last in the SQL and its bind must therefore be the last one added. Without
    // a positive count the whole list is read.
    if (OptionalId(ctx, "@RECORDCOUNT") > 0) {
        sql += QStringLiteral(" LIMIT ?");
        binds.push_back(ctx.Int64(QStringLiteral("@RECORDCOUNT")));
    }
    const TDataSet rows = QueryToDataSet(ctx.Conn, sql, binds);
    QStringList columns = rows.Columns();
    // The three calculated columns follow those of the query. The loop below has to push its
    // values in this same order, since a row is matched to the columns by position.
    columns << QStringLiteral("DURUMACIKLAMA") << QStringLiteral("TESLIMDURUMU")
            << QStringLiteral("KDVHARICTUTAR");
    TDataSet out(columns);
    // Read once before the loop, so that all rows are judged by the same day even if midnight
    // passes meanwhile.
    const QDate today = QDate::currentDate();
    for (int r = 0; r < rows.RecordCount(); ++r) {
        std::vector<QVariant> row = rows.Row(r);
        const QString durumu = rows.Value(r, QStringLiteral("DURUMU")).AsString().trimmed();
        row.push_back(DurumAciklama(durumu));
        row.push_back(TeslimDurumu(
            durumu, rows.Value(r, QStringLiteral("TESLIMTARIHI")).AsDateTime(), today));
        // The total includes the VAT here: a TOPLAMTUTAR of 120 with a KDVTUTARI of 20 gives a
        // KDVHARICTUTAR of 100.
        row.push_back(Dec(rows.Value(r, QStringLiteral("TOPLAMTUTAR")).AsDecimal() -
                          rows.Value(r, QStringLiteral("KDVTUTARI")).AsDecimal()));
        out.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(out));
}

// --------------------------------------------------------------- conversion

// "SP_DONUSUM_SIPARIS_LIST;1": the lines of the orders of "@SIPARISIDS" an
// invoice or waybill is filled from, order by order in the list's order,
// each with what it still waits for as its MIKTAR (the ordered quantity
// stays in SIPARISMIKTARI).
void DonusumListBody(TProcContext &ctx) {
    // The columns are named one by one from the declared table instead of X.*, because MIKTAR must
    // appear once only, holding the rest of the line. A column added to the declaration comes
    // along by itself.
    const TTableDef &detay = *TSchema::Company().Table(Detay);
    QStringList columns;
    for (const QString &column : detay.ColumnNames())
        if (column != QLatin1String("MIKTAR"))
            columns << QStringLiteral("X.") + column;
    // There is no condition on the order's state or on the rest being above zero: the lines of
    // every order asked for are returned, and choosing the orders is up to the caller.
    const QString sql =
        QStringLiteral("SELECT %1, %2 AS MIKTAR, X.MIKTAR AS SIPARISMIKTARI, S.STOKKODU, "
                       "S.STOKADI, B.BIRIM, D.DEPOADI, M.BELGEKODU FROM %3 X "
                       "JOIN %4 M ON M.ID = X.BELGEID "
                       "LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID "
                       "LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID "
                       "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = X.DEPOID "
                       "WHERE X.BELGEID = ? ORDER BY X.KALEMNO, X.ID")
            .arg(columns.join(QStringLiteral(", ")), SipBakiyeSql(QStringLiteral("X")), Detay,
                 Main);
    // Reading order 0 supplies the columns without rows, so an empty list still answers with a
    // complete, empty set. One query per order then keeps the sequence of the list.
    TDataSet all = QueryToDataSet(ctx.Conn, sql, {QVariant(qint64(0))});
    for (const QVariant &id :
         IdListValues(ctx.Str(QStringLiteral("@SIPARISIDS")), QStringLiteral("@SIPARISIDS"))) {
        const TDataSet part = QueryToDataSet(ctx.Conn, sql, {id});
        for (int r = 0; r < part.RecordCount(); ++r)
            all.AddRow(part.Row(r));
    }
    ctx.AddResult(std::move(all));
}

// ----------------------------------------------------------------- the cost

// "SP_SIPARIS_SON_MALIYET;1": the stock's last cost as the stock card shows
// it (the unit price of its last purchase invoice), FIYAT with the stock's
// VAT when "@ISKDVDAHIL" asks for prices with VAT, KDVHARICFIYAT without.
void SonMaliyetBody(TProcContext &ctx) {
    // Runs the stock's cost procedure once, with or without VAT. A stock for which it returns no
    // row costs zero rather than failing.
    const auto cost = [&ctx](bool AWithVat) {
        TStoredProc sp(&ctx.Conn);
        sp.SetProcedureName(QStringLiteral("SP_STOK_SON_MALIYET_FIYATI;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@STOKID")) = ctx.Int64(QStringLiteral("@STOKID"));
        sp.ParamByName(QStringLiteral("@ISKDVDAHIL")) = AWithVat;
        sp.Open();
        return sp.IsEmpty() ? TDecimal()
                            : sp.FieldByName(QStringLiteral("MALIYETFIYATI")).AsDecimal();
    };
    // The price without VAT is needed in either case. The second call is made only when prices
    // with VAT are asked for; otherwise both columns hold the same value.
    const TDecimal haric = cost(false);
    const TDecimal fiyat = ctx.Bool(QStringLiteral("@ISKDVDAHIL")) ? cost(true) : haric;
    TDataSet set({QStringLiteral("FIYAT"), QStringLiteral("KDVHARICFIYAT")});
    set.AddRow({Dec(fiyat), Dec(haric)});
    ctx.AddResult(std::move(set));
}
} // namespace

// Adds up what the waiting sales orders block, per stock. A stock with nothing blocked has no
// entry, so callers read with value(), which gives zero. An ADepoID of 0 counts all warehouses,
// and an AExceptID of 0 leaves no order out.
QHash<qint64, TDecimal> BlockedQuantities(TConnection &AConn, const QList<qint64> &AStokIDs,
                                          qint64 ADepoID, qint64 AExceptID) {
    QHash<qint64, TDecimal> out;
    ForEachIdChunk(AStokIDs, [&](std::vector<QVariant> AIds) {
        QString sql = QStringLiteral("SELECT X.STOKID, %1, X.BIRIMCARPAN FROM %2 X "
                                     "JOIN %3 M ON M.ID = X.BELGEID "
                                     "WHERE M.HAREKETTIPID = ? AND M.DURUMU IN %4 AND M.ID <> ? "
                                     "AND X.STOKID IN (%5)")
                          .arg(SipBakiyeSql(QStringLiteral("X")), Detay, Main, WaitingStates(),
                               Placeholders(AIds.size()));
        std::vector<QVariant> binds{int(HareketTip::SatisSiparisi), AExceptID};
        binds.insert(binds.end(), AIds.begin(), AIds.end());
        if (ADepoID > 0) {
            // A line's own warehouse goes before the header's, which counts only when the line
            // names none. The condition is added after the IN list, so its bind has to come after
            // the stock IDs.
            sql += QStringLiteral(" AND COALESCE(X.DEPOID, M.DEPOID) = ?");
            binds.push_back(ADepoID);
        }
        TRowReader r = AConn.Read(sql, binds);
        while (r.Next()) {
            const TDecimal rest = r.Decimal(1);
            // A line with a rest of zero or less is passed over, so that it cannot lower what
            // other lines block. The rest is turned into stock units by the line's multiplier: 3
            // with a BIRIMCARPAN of 12 block 36.
            if (TDecimal() < rest)
                out[r.Int64(0)] += rest * r.Decimal(2);
        }
    });
    return out;
}

void RegisterSiparisReads(TProcCatalogue &ACat) {
    // Only the stock list is required. Without @HAREKETTIPID the check cannot tell that a sales
    // order is being saved, and then leaves no order out.
    const std::vector<TProcParamDef> checkParams{
        P("@BELGEID", TParamType::Integer), P("@HAREKETTIPID", TParamType::Integer),
        P("@DEPOID", TParamType::Integer), Required("@STOKS", TParamType::String)};
    ACat.Register(
        TProcDef{QStringLiteral("SP_SIPARIS_BLOK_LIST"), checkParams, BlokListBody, true});
    ACat.Register(
        TProcDef{QStringLiteral("SP_SIPARIS_DETAY_KONTROL_REPORT"),
                 {P("@DEPOID", TParamType::Integer), Required("@STOKIDS", TParamType::String),
                  P("@BELGEID", TParamType::Integer)},
                 KontrolReportBody,
                 true});
    ACat.Register(TProcDef{QStringLiteral("SP_SIPARIS_MAIN_BROWSE"),
                           {P("@ID", TParamType::Integer), P("@RECORDCOUNT", TParamType::Integer),
                            P("@HAREKETTIPID", TParamType::Integer),
                            P("@DURUMU", TParamType::String), P("@CARIID", TParamType::Integer),
                            P("@DEPOID", TParamType::Integer), P("@BELGEKODU", TParamType::String),
                            P("@CARIKODU", TParamType::String), P("@CARIADI", TParamType::String)},
                           BrowseBody,
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_DONUSUM_SIPARIS_LIST"),
                           {Required("@SIPARISIDS", TParamType::String)},
                           DonusumListBody,
                           true});
    ACat.Register(
        TProcDef{QStringLiteral("SP_SIPARIS_SON_MALIYET"),
                 {Required("@STOKID", TParamType::Integer), P("@FIYATTIPID", TParamType::Integer),
                  P("@ISKDVDAHIL", TParamType::Boolean, false)},
                 SonMaliyetBody,
                 true});
    // The order's line is filled from the same row as any document's line.
    if (const TProcDef *fast = ACat.Find(QStringLiteral("SP_STOK_MAIN_FAST_LIST")))
        ACat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_SIPARIS_FAST_LIST"), fast->Params,
                               fast->Body, true});
    // The stock card's blocked quantity: what the waiting sales orders block
    // in every warehouse.
    if (const TProcDef *bilgi = ACat.Find(QStringLiteral("SP_STOK_MAIN_BILGI"))) {
        // The present body is copied before the same name is registered again, because the new
        // body calls it. Calling it through the catalogue instead would find the wrapper itself.
        const TProcFunction inner = bilgi->Body;
        ACat.Register(TProcDef{bilgi->Name, bilgi->Params,
                               [inner](TProcContext &ctx) {
                                   inner(ctx);
                                   // The wrapped body runs first and leaves its rows in the
                                   // context; when it gave no result there is nothing to fill in.
                                   if (ctx.Results.empty())
                                       return;
                                   const qint64 stok = ctx.Int64(QStringLiteral("@STOKID"));
                                   const TDecimal blocked =
                                       BlockedQuantities(ctx.Conn, {stok}, 0).value(stok);
                                   const TDataSet &read = ctx.Results.back();
                                   // A negative index means the result has no such column; its
                                   // rows are then passed on unchanged.
                                   const int at =
                                       read.ColumnIndex(QStringLiteral("SIPBLOKEMIKTARI"));
                                   TDataSet with(read.Columns());
                                   for (int r = 0; r < read.RecordCount(); ++r) {
                                       std::vector<QVariant> row = read.Row(r);
                                       if (at >= 0)
                                           row[size_t(at)] = Dec(blocked);
                                       with.AddRow(std::move(row));
                                   }
                                   // The copy replaces the last result only after the loop, since
                                   // "read" refers to that very set while its rows are being
                                   // copied.
                                   ctx.Results.back() = std::move(with);
                               },
                               bilgi->ReadOnly});
    }
}
