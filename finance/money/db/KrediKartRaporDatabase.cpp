/*
 * Builds two reports over the movements of company cards and enters them as procedures in the
 * company catalogue. Both start from Kartlar, which picks the cards and sets their order.
 * AnalizReport nets each movement, spreads the spendings over payment months through AddTaksitler,
 * pools the payments, settles the earliest months with them and then adds month, year and card
 * rows. GenelReport leaves the rows to ParaHareketRows, handing it a scope, a callback for the
 * statement and bank columns, and OpenKartNo for the card number.
 */
#include "finance/money/db/KrediKartRaporDatabase.h"
#include "core/config/Secrets.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "money/db/BankaDatabase.h"
#include "money/db/ParaHareketDatabase.h"

#include <algorithm>
#include <map>

namespace {
using ProcParams::P;
using ProcParams::Required;

constexpr int kToplam = 999; // the year or month of a total row

// A company card as the reports read it.
struct TKart {
    qint64 ID = 0;
    int KesimGunu = 0, OdemeGunu = 0;
    QVariant BankaID, BankaKodu, BankaAdi;
};

// The cards of the list parameter (every card when it is empty), by bank
// name and then as they were made.
std::vector<TKart> Kartlar(TProcContext &ctx) {
    const QString param = QStringLiteral("@KREDIKARTIDS");
    // Null is tested before the text is read, so a null list counts as an empty one and the query
    // below gets no WHERE.
    const std::vector<QVariant> ids =
        IdListValues(ctx.IsNull(param) ? QString() : ctx.Str(param), param);
    std::vector<TKart> out;
    // The inner join leaves out a card whose BANKAID matches no bank.
    TRowReader q = ctx.Conn.Read(
        QStringLiteral("SELECT X.ID, X.HESAPKESIMGUNU, X.ODEMEGUNU, X.BANKAID, B.BANKAKODU, "
                       "B.BANKAADI FROM TBL_BANKA_KREDI_KART X JOIN TBL_BANKA_MAIN B ON B.ID = "
                       "X.BANKAID%1 ORDER BY B.BANKAADI, X.ID")
            .arg(ids.empty() ? QString()
                             : QStringLiteral(" WHERE X.ID IN (%1)").arg(Placeholders(ids.size()))),
        ids);
    // The positions follow the SELECT and fill TKart in the order of its fields, so a change to
    // one of the three needs the others changed too.
    while (q.Next())
        out.push_back(
            {q.Int64(0), int(q.Int64(1)), int(q.Int64(2)), q.Value(3), q.Value(4), q.Value(5)});
    return out;
}

// The first day of the month a statement is paid in.
QDate OdemeAyi(const QDate &AHesapKesim, int AOdemeGunu) {
    // For a statement on 15 March, payment day 25 gives March; payment day 5, and 15 itself, give
    // April.
    const QDate month(AHesapKesim.year(), AHesapKesim.month(), 1);
    return AOdemeGunu > AHesapKesim.day() ? month : month.addMonths(1);
}

// One instalment of a spending: the month it is paid in and what is open of it.
struct TTaksit {
    QDate Ay;
    TDecimal Tutar;
};

// The instalments of one spending of ATutar on ADay.
void AddTaksitler(std::vector<TTaksit> &AOut, const TKart &AKart, const QDate &ADay,
                  const TDecimal &ATutar, int ATaksitSayisi, int AAtlatma) {
    // A count below 1 is taken as one instalment and a negative skip as none, which also keeps the
    // divisor above zero.
    const int count = std::max(1, ATaksitSayisi);
    const int skip = std::max(0, AAtlatma);
    const QDate firstStatement = HesapKesimTarihi(ADay, AKart.KesimGunu);
    // Months are counted from the first, where addMonths is exact; from 31 January, one month on
    // would be cut to the end of February.
    const QDate statementMonth(firstStatement.year(), firstStatement.month(), 1);
    // 100.00 in 3 gives two parts of 33.33 and a last one of 33.34; in 6 it gives five of 16.67
    // and a last one of 16.65.
    const TDecimal part =
        TDecimal::Divide(ATutar, TDecimal(count), 2, TRounding::HalfEven).value_or(ATutar);
    TDecimal given;
    for (int i = 0; i < count; ++i) {
        const QDate statement =
            HesapKesimTarihi(statementMonth.addMonths(skip + i), AKart.KesimGunu);
        // The last instalment is the amount less what was given before it, so the instalments add
        // up to ATutar exactly.
        const TDecimal tutar = i + 1 < count ? part : ATutar - given;
        given += tutar;
        AOut.push_back({OdemeAyi(statement, AKart.OdemeGunu), tutar});
    }
}

void AnalizReport(TProcContext &ctx) {
    TDataSet rows(QStringList{QStringLiteral("KREDIKARTID"), QStringLiteral("YIL"),
                              QStringLiteral("AY"), QStringLiteral("TUTAR")});
    const std::vector<TKart> kartlar = Kartlar(ctx);
    struct TMonthRow {
        QDate Ay;
        qint64 Kart;
        TDecimal Tutar;
    };
    std::vector<TMonthRow> months;
    std::vector<std::pair<qint64, std::map<int, TDecimal>>> years; // per card, by year
    std::vector<std::pair<qint64, TDecimal>> totals;
    for (const TKart &kart : kartlar) {
        struct TMove {
            int Tip;
            qint64 Detay;
            QDate Day;
            TDecimal Net; // spent (credit) less paid (debit)
        };
        std::vector<TMove> moves;
        QList<qint64> odemeLines;
        {
            TRowReader q = ctx.Conn.Read(
                QStringLiteral("SELECT HAREKETTIPID, DETAYID, BELGETARIHI, BORC, ALACAK FROM "
                               "TBL_BANKA_KREDI_KART_HAREKET WHERE KREDIKARTID = ? ORDER BY "
                               "BELGETARIHI, ID"),
                {kart.ID});
            while (q.Next()) {
                TMove m{int(q.Int64(0)), q.Int64(1), q.DateTime(2).date(),
                        q.Decimal(4) - q.Decimal(3)};
                // The voucher line IDs are gathered here so that their instalment columns come
                // from one call, made after the reader's block has ended.
                if (m.Tip == HareketTip::KrediKartiOdeme && m.Detay > 0)
                    odemeLines << m.Detay;
                moves.push_back(m);
            }
        }
        const auto taksitler = ColumnsById(
            ctx.Conn, QStringLiteral("TBL_BANKA_KREDI_KART_ODEME_FIS_DETAY"),
            {QStringLiteral("TAKSITSAYISI"), QStringLiteral("TAKSITATLATMA")}, odemeLines);
        std::vector<TTaksit> schedule;
        TDecimal paid;
        for (const TMove &m : moves) {
            if (m.Net.IsNegative()) {
                // Net is negative here, so subtracting it raises paid: a debit of 500 gives Net
                // -500 and adds 500. Payments are pooled whatever their date.
                paid -= m.Net;
                continue;
            }
            if (m.Net.IsZero())
                continue;
            // One instalment without a skip holds for the other movement types and for a payment
            // whose voucher line is not found.
            int count = 1, skip = 0;
            if (m.Tip == HareketTip::KrediKartiOdeme)
                if (const auto line = taksitler.constFind(m.Detay); line != taksitler.constEnd()) {
                    count = TField((*line)[0]).AsInteger();
                    skip = TField((*line)[1]).AsInteger();
                }
            AddTaksitler(schedule, kart, m.Day, m.Net, count, skip);
        }
        // What was paid settles the oldest instalments first.
        std::stable_sort(schedule.begin(), schedule.end(),
                         [](const TTaksit &a, const TTaksit &b) { return a.Ay < b.Ay; });
        for (TTaksit &t : schedule) {
            if (paid.IsZero())
                break;
            // With 150 paid against two instalments of 100, the first falls to 0 and the second to
            // 50. Anything left of paid after the last instalment appears in no row.
            const TDecimal settled = std::min(paid, t.Tutar);
            t.Tutar -= settled;
            paid -= settled;
        }
        std::map<QDate, TDecimal> byMonth;
        for (const TTaksit &t : schedule)
            if (!t.Tutar.IsZero())
                byMonth[t.Ay] += t.Tutar;
        // A card with nothing open gets no row, not even its totals.
        if (byMonth.empty())
            continue;
        std::map<int, TDecimal> byYear;
        TDecimal total;
        for (const auto &[ay, tutar] : byMonth) {
            months.push_back({ay, kart.ID, tutar});
            byYear[ay.year()] += tutar;
            total += tutar;
        }
        years.emplace_back(kart.ID, std::move(byYear));
        totals.emplace_back(kart.ID, total);
    }
    // The months in order, so that the columns made in the order of the rows
    // stand in the order of the calendar.
    std::stable_sort(months.begin(), months.end(),
                     [](const TMonthRow &a, const TMonthRow &b) { return a.Ay < b.Ay; });
    for (const TMonthRow &m : months)
        rows.AddRow({m.Kart, m.Ay.year(), m.Ay.month(), QVariant::fromValue(m.Tutar)});
    // A card with 100 open in December 2024 and 50 in January 2025 has its two month rows above,
    // then 2024/999 with 100 and 2025/999 with 50 here, and 999/999 with 150 from the last loop.
    for (const auto &[kart, byYear] : years)
        for (const auto &[yil, tutar] : byYear)
            rows.AddRow({kart, yil, kToplam, QVariant::fromValue(tutar)});
    for (const auto &[kart, total] : totals)
        rows.AddRow({kart, kToplam, kToplam, QVariant::fromValue(total)});
    ctx.AddResult(std::move(rows));
}

// A null or unsealed number passes through unchanged. One that cannot be opened raises
// EDatabaseError instead of returning the sealed text.
QVariant OpenKartNo(const QVariant &AStored) {
    if (AStored.isNull() || !IsSealedSecret(AStored.toString()))
        return AStored;
    try {
        return OpenSecret(AStored.toString());
    } catch (const ESecretError &e) {
        throw EDatabaseError(e.Message);
    }
}

void GenelReport(TProcContext &ctx) {
    const std::vector<TKart> kartlar = Kartlar(ctx);
    // The pointers lead into kartlar and the callback below holds byId by reference, so both must
    // stay as they are until ParaHareketRows returns.
    std::map<qint64, const TKart *> byId;
    TParaReportScope scope;
    for (const TKart &k : kartlar) {
        scope.Holders.push_back(k.ID);
        byId[k.ID] = &k;
    }
    scope.First = TField(ctx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date();
    scope.Last = TField(ctx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date();
    scope.Types =
        IdListValues(ctx.Str(QStringLiteral("@HAREKETTIPIDS")), QStringLiteral("@HAREKETTIPIDS"));
    // The callback returns its four values in the order of the four column names. Its at() throws
    // for a card outside kartlar, which is why scope.Holders is filled from the same cards.
    TParaReportExtra extra{
        {QStringLiteral("HESAPKESIMTARIHI"), QStringLiteral("BANKAID"), QStringLiteral("BANKAKODU"),
         QStringLiteral("BANKAADI")},
        [&byId](qint64 AKart, const QDateTime &AWhen) {
            const TKart &k = *byId.at(AKart);
            return std::vector<QVariant>{
                QVariant(HesapKesimTarihi(AWhen.date(), k.KesimGunu).startOfDay()), k.BankaID,
                k.BankaKodu, k.BankaAdi};
        },
        OpenKartNo};
    ctx.AddResult(ParaHareketRows(ctx.Conn, TParaHesap::KrediKart, QStringLiteral("KARTNO"),
                                  QStringLiteral("KARTSAHIBI"), scope, extra));
}
} // namespace

void RegisterKrediKartRaporDatabase() {
    // A repeated call returns here, before the catalogue is touched again.
    if (!FirstRegistration(&RegisterKrediKartRaporDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_BANKA_KREDI_KART_ODEME_ANALIZ_REPORT"),
                          {P("@KREDIKARTIDS", TParamType::String, QString())},
                          AnalizReport,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_BANKA_KREDI_KART_ODEME_GENEL_REPORT"),
                          {P("@KREDIKARTIDS", TParamType::String, QString()),
                           P("@HAREKETTIPIDS", TParamType::String, QString()),
                           Required("@ILKTARIH", TParamType::DateTime),
                           Required("@SONTARIH", TParamType::DateTime)},
                          GenelReport,
                          true});
}
