/*
 * Works out how much of each invoice is still unpaid and lists the result as a browse procedure.
 * The body turns the parameters into conditions, Settled adds up the cash, bank and card voucher
 * lines under those conditions, and a second query reads the invoices, from whose totals the sums
 * are then subtracted. Both steps use the same conditions and binds on the invoice table, so a
 * change to one affects the other. Registration declares the invoice tables, then the voucher
 * references, then the procedure.
 */
#include "documents/invoices/db/FaturaOdemeProcedures.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "documents/invoices/db/FaturaDatabase.h"

#include <map>

namespace {
using ProcParams::P;

// The voucher lines that settle invoices, with what a refused invoice delete
// calls them.
const std::pair<const char *, const char *> kSettling[] = {{"TBL_KASA_FIS_DETAY", "Kasa Fişi"},
                                                           {"TBL_BANKA_FIS_DETAY", "Banka Fişi"}};
// The card vouchers, bound to the invoice by their header's FATURAID.
const char *const kCardSettling[] = {"BANKA_KREDI_KART_TAHSILAT_FIS", "BANKA_KREDI_KART_ODEME_FIS"};

// A search of nothing but spaces counts as not given. The trimming is only for this test: the
// caller searches with the text as it was typed.
bool Given(const TProcContext &ACtx, const QString &AName) {
    return !ACtx.IsNull(AName) && !ACtx.Str(AName).trimmed().isEmpty();
}

// What the voucher lines hold of each invoice the condition keeps (on the
// invoice table F), summed exactly: the cash and bank lines that carry its
// ID and the lines of the card vouchers whose header does.
std::map<qint64, TDecimal> Settled(TConnection &AConn, const QString &ACondition,
                                   const std::vector<QVariant> &ABinds) {
    // An invoice without voucher lines gets no entry, so the caller has to treat a missing key as
    // nothing settled.
    std::map<qint64, TDecimal> out;
    for (const auto &[table, usedBy] : kSettling) {
        // ABinds must follow the order of the question marks in ACondition, which may name only
        // columns of F, as no account or warehouse table is joined here.
        const TDataSet rows = QueryToDataSet(
            AConn,
            QStringLiteral("SELECT D.FATURAID, D.TUTAR FROM %1 D JOIN TBL_FATURA_MAIN F ON F.ID = "
                           "D.FATURAID WHERE %2")
                .arg(QLatin1String(table), ACondition),
            ABinds);
        for (int i = 0; i < rows.RecordCount(); ++i)
            out[rows.Value(i, QStringLiteral("FATURAID")).AsLargeInt()] +=
                rows.Value(i, QStringLiteral("TUTAR")).AsDecimal();
    }
    // A card voucher is bound to its invoice on the header; its lines hold
    // what it settled.
    for (const char *stem : kCardSettling) {
        // The amount comes from the line but the invoice from the header, so each line of a
        // voucher with several lines adds to the same invoice.
        const TDataSet rows = QueryToDataSet(
            AConn,
            QStringLiteral("SELECT M.FATURAID, D.TOPLAMTUTAR AS TUTAR FROM TBL_%1_DETAY D JOIN "
                           "TBL_%1_MAIN M ON M.ID = D.BELGEID JOIN TBL_FATURA_MAIN F ON F.ID = "
                           "M.FATURAID WHERE %2")
                .arg(QLatin1String(stem), ACondition),
            ABinds);
        for (int i = 0; i < rows.RecordCount(); ++i)
            out[rows.Value(i, QStringLiteral("FATURAID")).AsLargeInt()] +=
                rows.Value(i, QStringLiteral("TUTAR")).AsDecimal();
    }
    return out;
}

// One invoice ("@ID") with its open amount as TOPLAMTUTAR, or, without it,
// the invoices of "@HAREKETTIPID" that still have an amount open, the
// oldest first, narrowed by the list's searches.
void OdemeBrowseBody(TProcContext &ctx) {
    QStringList conditions;
    std::vector<QVariant> binds;
    const bool one = !ctx.IsNull(QStringLiteral("@ID"));
    if (one) {
        conditions << QStringLiteral("F.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    // Null, zero or a negative value means no filter. The filter also holds beside "@ID": an
    // invoice of another movement type then gives an empty result.
    if (!ctx.IsNull(QStringLiteral("@HAREKETTIPID")) &&
        ctx.Int64(QStringLiteral("@HAREKETTIPID")) > 0) {
        conditions << QStringLiteral("F.HAREKETTIPID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@HAREKETTIPID")));
    }
    if (!ctx.IsNull(QStringLiteral("@CARIID")) && ctx.Int64(QStringLiteral("@CARIID")) > 0) {
        conditions << QStringLiteral("F.CARIID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@CARIID")));
    }
    // With no filter the text is still a valid condition after WHERE, and the sums then cover
    // every invoice.
    const QString condition =
        conditions.isEmpty() ? QStringLiteral("1 = 1") : conditions.join(QStringLiteral(" AND "));
    const std::map<qint64, TDecimal> settled = Settled(ctx.Conn, condition, binds);

    // The searches go into a copy because they may name the account table C, which Settled does
    // not join. Copying the binds first keeps their values ahead of the search values, matching
    // the order of the conditions.
    QStringList searches = conditions;
    std::vector<QVariant> searchBinds = binds;
    if (Given(ctx, QStringLiteral("@BELGEKODU")))
        searches << TextMatchSql(ctx.Conn, QStringLiteral("TBL_FATURA_MAIN"), QStringLiteral("F"),
                                 QStringLiteral("BELGEKODU"),
                                 ctx.Str(QStringLiteral("@BELGEKODU")) + QLatin1Char('%'),
                                 searchBinds);
    for (const char *column : {"CARIKODU", "CARIADI"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (Given(ctx, param))
            searches << TextMatchSql(ctx.Conn, QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("C"),
                                     QLatin1String(column), ctx.Str(param) + QLatin1Char('%'),
                                     searchBinds);
    }
    const TDataSet invoices = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT F.ID, F.BELGETARIHI, F.BELGEKODU, F.CARIID, C.CARIKODU, C.CARIADI, "
                       "F.TOPLAMTUTAR, D.DEPOADI, F.HAREKETTIPID FROM TBL_FATURA_MAIN F "
                       "LEFT JOIN TBL_CARI_MAIN C ON C.ID = F.CARIID "
                       "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = F.DEPOID WHERE ") +
            (searches.isEmpty() ? QStringLiteral("1 = 1")
                                : searches.join(QStringLiteral(" AND "))) +
            QStringLiteral(" ORDER BY F.BELGETARIHI, F.ID"),
        searchBinds);
    // TOPLAMTUTAR carries the open amount here and FATURATUTARI the invoice's full total. AddRow
    // below fills the columns by position, so both lists must change together.
    TDataSet out(QStringList{QStringLiteral("ID"), QStringLiteral("BELGETARIHI"),
                             QStringLiteral("BELGEKODU"), QStringLiteral("CARIID"),
                             QStringLiteral("CARIKODU"), QStringLiteral("CARIADI"),
                             QStringLiteral("TOPLAMTUTAR"), QStringLiteral("DEPOADI"),
                             QStringLiteral("HAREKETTIPID"), QStringLiteral("FATURATUTARI")});
    for (int i = 0; i < invoices.RecordCount(); ++i) {
        const qint64 id = invoices.Value(i, QStringLiteral("ID")).AsLargeInt();
        const TDecimal total = invoices.Value(i, QStringLiteral("TOPLAMTUTAR")).AsDecimal();
        const auto it = settled.find(id);
        // A total of 1000 with 300 in cash lines and 200 in card lines leaves 500 open; settling
        // 1100 would give -100.
        const TDecimal open = it == settled.end() ? total : total - it->second;
        // The list drops settled and overpaid invoices, while a single invoice asked for by "@ID"
        // is returned even at zero or below.
        if (!one && open <= TDecimal())
            continue;
        out.AddRow({id, invoices.Value(i, QStringLiteral("BELGETARIHI")).Value(),
                    invoices.Value(i, QStringLiteral("BELGEKODU")).Value(),
                    invoices.Value(i, QStringLiteral("CARIID")).Value(),
                    invoices.Value(i, QStringLiteral("CARIKODU")).Value(),
                    invoices.Value(i, QStringLiteral("CARIADI")).Value(), QVariant::fromValue(open),
                    invoices.Value(i, QStringLiteral("DEPOADI")).Value(),
                    invoices.Value(i, QStringLiteral("HAREKETTIPID")).Value(),
                    QVariant::fromValue(total)});
    }
    ctx.AddResult(std::move(out));
}
} // namespace

void RegisterFaturaOdemeProcedures() {
    // A repeated call ends here, so the references and the procedure are registered once.
    if (!FirstRegistration(&RegisterFaturaOdemeProcedures))
        return;
    RegisterFaturaDatabase();
    // Only the cash and bank lines carry FATURAID themselves; the card vouchers hold it on their
    // header and are not declared in this loop.
    for (const auto &[table, usedBy] : kSettling)
        TSchema::Company().AddReference({QLatin1String(table), QStringLiteral("FATURAID"),
                                         QStringLiteral("TBL_FATURA_MAIN"), false,
                                         QString::fromUtf8(usedBy)});
    TProcCatalogue::Company().Register(
        TProcDef{QStringLiteral("SP_FATURA_MAIN_ODEME_BROWSE"),
                 {P("@ID", TParamType::Integer), P("@HAREKETTIPID", TParamType::Integer),
                  P("@CARIID", TParamType::Integer), P("@BELGEKODU", TParamType::String),
                  P("@CARIKODU", TParamType::String), P("@CARIADI", TParamType::String)},
                 OdemeBrowseBody,
                 true});
}
