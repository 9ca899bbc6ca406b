// The two reports of one stored document's lines for its pop-ups.
#include "documents/db/DocumentLineReports.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"

#include <QMap>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {
// The lines of the document with their stock, in line order.
TDataSet DocumentLines(TProcContext &ACtx, const QString &ADetailTable) {
    // The table name goes in as text, since a name cannot be bound; the document's ID is bound.
    // The inner join leaves out a line whose stock row is missing. KALEMNO, then ID, gives a fixed
    // order, which both reports build on.
    return QueryToDataSet(
        ACtx.Conn,
        QStringLiteral("SELECT X.STOKID, S.STOKKODU, S.STOKADI, S.GRAMAJ, X.MIKTAR, "
                       "X.BIRIMCARPAN, X.KDV, X.KDVTUTARI, X.TOPLAMTUTAR FROM %1 X "
                       "JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID WHERE X.BELGEID = ? "
                       "ORDER BY X.KALEMNO, X.ID")
            .arg(ADetailTable),
        {ACtx.Int64(QStringLiteral("@ID"))});
}

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue.Normalised());
}

// The gramage of each stock: its quantity in base units times the stock's
// gramage, added up over its lines exactly.
void GramajBody(TProcContext &ctx, const QString &ADetailTable) {
    const TDataSet lines = DocumentLines(ctx, ADetailTable);
    // QMap sorts by its key, so the order in which the stocks first appear is kept apart in this
    // vector.
    std::vector<qint64> order;
    QMap<qint64, std::tuple<QString, QString, TDecimal>> sums;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const qint64 stok = lines.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        // A line with MIKTAR 3, BIRIMCARPAN 12 and GRAMAJ 0.5 counts 3 * 12 * 0.5 = 18.
        const TDecimal amount = lines.Value(r, QStringLiteral("MIKTAR")).AsDecimal() *
                                lines.Value(r, QStringLiteral("BIRIMCARPAN")).AsDecimal() *
                                lines.Value(r, QStringLiteral("GRAMAJ")).AsDecimal();
        auto at = sums.find(stok);
        if (at == sums.end()) {
            order.push_back(stok);
            sums.insert(stok, {lines.Value(r, QStringLiteral("STOKKODU")).AsString(),
                               lines.Value(r, QStringLiteral("STOKADI")).AsString(), amount});
        } else {
            std::get<2>(*at) += amount;
        }
    }
    TDataSet out({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("GRAMAJMIKTARI")});
    for (const qint64 stok : order) {
        const auto &[kod, adi, amount] = sums[stok];
        // Rounding to 6 places comes once, after the sum; rounding each line would let the small
        // differences add up.
        out.AddRow({stok, kod, adi, Dec(amount.Rounded(6))});
    }
    ctx.AddResult(std::move(out));
}

// Each stock at each VAT rate: the amount without VAT, the VAT and the total
// of its lines (a line's total holds its VAT).
void KdvMatrahBody(TProcContext &ctx, const QString &ADetailTable) {
    const TDataSet lines = DocumentLines(ctx, ADetailTable);
    struct TSum {
        qint64 Stok = 0;
        QString Kod, Adi;
        TDecimal Kdv, Haric, KdvTutari, Toplam;
    };
    // A vector searched from the front keeps the rows in the order a stock and rate first appear;
    // a stock with lines at two rates gets two rows.
    std::vector<TSum> sums;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const qint64 stok = lines.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        const TDecimal kdv = lines.Value(r, QStringLiteral("KDV")).AsDecimal();
        const TDecimal kdvTutari = lines.Value(r, QStringLiteral("KDVTUTARI")).AsDecimal();
        const TDecimal toplam = lines.Value(r, QStringLiteral("TOPLAMTUTAR")).AsDecimal();
        // Rates are compared as read and rounded to 2 places only for the output.
        auto at = std::find_if(sums.begin(), sums.end(),
                               [&](const TSum &s) { return s.Stok == stok && s.Kdv == kdv; });
        if (at == sums.end()) {
            // The three sums are left at their default here, because this first line is added
            // below like the ones that follow it.
            sums.push_back(TSum{stok, lines.Value(r, QStringLiteral("STOKKODU")).AsString(),
                                lines.Value(r, QStringLiteral("STOKADI")).AsString(), kdv});
            // push_back may have moved the elements, so the iterator is taken anew.
            at = sums.end() - 1;
        }
        // A total of 118 with a VAT of 18 adds 100 here.
        at->Haric += toplam - kdvTutari;
        at->KdvTutari += kdvTutari;
        at->Toplam += toplam;
    }
    TDataSet out({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("KDV"), QStringLiteral("KDVHARIC"), QStringLiteral("KDVTUTARI"),
                  QStringLiteral("TOPLAMTUTAR")});
    for (const TSum &s : sums)
        out.AddRow({s.Stok, s.Kod, s.Adi, Dec(s.Kdv.Rounded(2)), Dec(s.Haric.Rounded(6)),
                    Dec(s.KdvTutari.Rounded(6)), Dec(s.Toplam.Rounded(6))});
    ctx.AddResult(std::move(out));
}
} // namespace

// Both bodies capture the table name by value, as they run after this call has returned. The two
// names differ only in what follows the prefix, so two document families need two prefixes to keep
// their reports apart.
void RegisterDocumentLineReports(TProcCatalogue &ACat, const QString &APrefix,
                                 const QString &ADetailTable) {
    ACat.Register(TProcDef{APrefix + QStringLiteral("_GRAMAJ_REPORT"),
                           {ProcParams::Required("@ID", TParamType::Integer)},
                           [ADetailTable](TProcContext &ctx) { GramajBody(ctx, ADetailTable); },
                           true});
    ACat.Register(TProcDef{APrefix + QStringLiteral("_KDVMATRAH_REPORT"),
                           {ProcParams::Required("@ID", TParamType::Integer)},
                           [ADetailTable](TProcContext &ctx) { KdvMatrahBody(ctx, ADetailTable); },
                           true});
}
