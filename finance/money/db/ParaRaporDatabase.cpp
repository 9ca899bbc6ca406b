/*
 * Provides the cash box and bank reports and enters them as procedures in the company catalogue.
 * Each report turns its parameters into a TParaReportScope, whose holders come from ReportHolders.
 * KasaReport, KasaDefteri and BankaReport then leave the rows to ParaHareketRows and differ in the
 * filters they set. KasaVirmanReport takes just the holders and days from the scope and runs its
 * own grouped query.
 */
#include "finance/money/db/ParaRaporDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "money/db/ParaHareketDatabase.h"

namespace {
using ProcParams::P;
using ProcParams::Required;

// The holders a report covers, in the order of their codes: those of the
// list parameter (every one when it is empty) that the session's user may
// report on.
std::vector<qint64> ReportHolders(TProcContext &ctx, const QString &AListParam,
                                  const QString &ATable, const QString &ACodeColumn,
                                  const QString &AUserColumn) {
    // A null list counts as an empty one, which sets no limit.
    const std::vector<QVariant> asked =
        IdListValues(ctx.IsNull(AListParam) ? QString() : ctx.Str(AListParam), AListParam);
    const std::vector<QVariant> own = UserHolderIds(ctx, AUserColumn);
    QStringList where;
    std::vector<QVariant> binds;
    // Each list that is not empty adds a condition, joined by AND: asked for 3 and 5 with 5 and 8
    // as the user's own, just 5 remains. The binds are added in the same pass, so they keep the
    // order of the placeholders.
    for (const std::vector<QVariant> *ids : {&asked, &own})
        if (!ids->empty()) {
            where << QStringLiteral("ID IN (%1)").arg(Placeholders(ids->size()));
            binds.insert(binds.end(), ids->begin(), ids->end());
        }
    std::vector<qint64> holders;
    TRowReader q = ctx.Conn.Read(
        QStringLiteral("SELECT ID FROM %1%2 ORDER BY %3, ID")
            .arg(ATable,
                 where.isEmpty() ? QString()
                                 : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                 ACodeColumn),
        binds);
    while (q.Next())
        holders.push_back(q.Int64(0));
    return holders;
}

// The time of day is dropped, so a period is given in whole days.
QDate DayOf(const TProcContext &ctx, const char *AParam) {
    return TField(ctx.Param(QLatin1String(AParam))).AsDateTime().date();
}

// The parameters the four procedures share; a report with more of them appends its own to the
// returned list.
std::vector<TProcParamDef> PeriodParams(const char *AListParam) {
    return {P(AListParam, TParamType::String, QString()),
            Required("@ILKTARIH", TParamType::DateTime),
            Required("@SONTARIH", TParamType::DateTime)};
}

// Sets the holders and the period alone; direction, cost centre and Devir are left to the caller.
TParaReportScope KasaScope(TProcContext &ctx) {
    TParaReportScope scope;
    scope.Holders = ReportHolders(ctx, QStringLiteral("@KASAIDS"), QStringLiteral("TBL_KASA_MAIN"),
                                  QStringLiteral("KASAKODU"), QStringLiteral("KASAIDS"));
    scope.First = DayOf(ctx, "@ILKTARIH");
    scope.Last = DayOf(ctx, "@SONTARIH");
    return scope;
}

void KasaReport(TProcContext &ctx) {
    const int islemTipi = ctx.Int(QStringLiteral("@ISLEMTIPI"));
    // Checked before the number is cast to TParaYon below, since the cast itself would accept a
    // value outside the enum.
    if (islemTipi < 0 || islemTipi > 2)
        ctx.Raise(QStringLiteral("@ISLEMTIPI 0 (Tümü), 1 (Giriş) ya da 2 (Çıkış) olmalıdır: %1")
                      .arg(islemTipi));
    TParaReportScope scope = KasaScope(ctx);
    if (!ctx.IsNull(QStringLiteral("@MASRAFMERKEZIID")))
        scope.MasrafMerkeziID = ctx.Int64(QStringLiteral("@MASRAFMERKEZIID"));
    scope.Yon = TParaYon(islemTipi);
    // The parameter asks to hide, the scope to show, hence the negation: with the default false,
    // Devir is on.
    scope.Devir = !ctx.Bool(QStringLiteral("@DEVIRGOSTERME"));
    ctx.AddResult(ParaHareketRows(ctx.Conn, TParaHesap::Kasa, QStringLiteral("KASAKODU"),
                                  QStringLiteral("KASAADI"), scope));
}

// The cash book has no parameter to turn Devir off, so it is set here.
void KasaDefteri(TProcContext &ctx) {
    TParaReportScope scope = KasaScope(ctx);
    scope.Devir = true;
    ctx.AddResult(ParaHareketRows(ctx.Conn, TParaHesap::Kasa, QStringLiteral("KASAKODU"),
                                  QStringLiteral("KASAADI"), scope));
}

void BankaReport(TProcContext &ctx) {
    TParaReportScope scope;
    scope.Holders =
        ReportHolders(ctx, QStringLiteral("@BANKAIDS"), QStringLiteral("TBL_BANKA_MAIN"),
                      QStringLiteral("BANKAKODU"), QStringLiteral("BANKAIDS"));
    scope.First = DayOf(ctx, "@ILKTARIH");
    scope.Last = DayOf(ctx, "@SONTARIH");
    // Movements of this type are left out unless the caller asks for them.
    if (!ctx.Bool(QStringLiteral("@POSBLOKEGOSTER")))
        scope.ExceptTypes = {HareketTip::BankaPosBloke};
    scope.Devir = !ctx.Bool(QStringLiteral("@DEVIRGOSTERME"));
    ctx.AddResult(ParaHareketRows(ctx.Conn, TParaHesap::Banka, QStringLiteral("BANKAKODU"),
                                  QStringLiteral("BANKAADI"), scope));
}

// The day of a stored date as each database writes it.
QString DaySql(TProvider AProvider, const QString &AColumn) {
    // Both forms drop the time, so a day's movements fall into one group. The first ten
    // characters, as in 2024-03-05, also sort as text in calendar order.
    if (AProvider == TProvider::PostgreSQL)
        return QStringLiteral("CAST(%1 AS DATE)").arg(AColumn);
    return QStringLiteral("substr(%1, 1, 10)").arg(AColumn); // SQLite's ISO text
}

void KasaVirmanReport(TProcContext &ctx) {
    TDataSet rows(QStringList{QStringLiteral("KASAID"), QStringLiteral("BELGETARIHI"),
                              QStringLiteral("TUTAR")});
    const TParaReportScope scope = KasaScope(ctx);
    // 0 stands for no target box.
    const qint64 hedef =
        ctx.IsNull(QStringLiteral("@HEDEFKASAID")) ? 0 : ctx.Int64(QStringLiteral("@HEDEFKASAID"));
    std::vector<QVariant> binds;
    // The target box is taken out even when the list names it, so its own movements are not
    // counted.
    for (const qint64 id : scope.Holders)
        if (id != hedef)
            binds.emplace_back(id);
    // Without a box the IN list would be empty, so the report answers with its columns and no
    // rows.
    if (binds.empty()) {
        ctx.AddResult(std::move(rows));
        return;
    }
    // Counted before the two dates join the binds; counted later, the IN list would get two
    // placeholders too many.
    const size_t boxes = binds.size();
    binds.emplace_back(QDateTime(scope.First, QTime(0, 0)));
    // The end is the day after the last one, exclusive: with a last day of 31 March, a movement at
    // 18:00 that day is below 1 April 00:00 and counts.
    binds.emplace_back(QDateTime(scope.Last.addDays(1), QTime(0, 0)));
    const QString day = DaySql(ctx.Conn.Provider(), QStringLiteral("H.BELGETARIHI"));
    // Summed by the database, day by day: the rows of a busy year never
    // leave it. Whether a day's sum is above 0 is decided here, where a
    // decimal compares as a number on both databases.
    TRowReader q = ctx.Conn.Read(
        QStringLiteral("SELECT H.KASAID, %1 AS GUN, SUM(DECIMAL_SUB(H.BORC, H.ALACAK)) FROM "
                       "TBL_KASA_HAREKET H WHERE H.KASAID IN (%2) AND H.BELGETARIHI >= ? AND "
                       "H.BELGETARIHI < ? GROUP BY H.KASAID, %1 ORDER BY GUN, H.KASAID")
            .arg(day, Placeholders(boxes)),
        binds);
    while (q.Next()) {
        const TDecimal tutar = q.Decimal(2);
        // 300 in and 120 out on a day give a row of 180; 100 in and 100 out give none, nor does a
        // day with more out than in.
        if (tutar <= TDecimal())
            continue;
        // The day arrives as a date from PostgreSQL and as text from SQLite, so it is read through
        // TField.
        const QDate gun = TField(q.Value(1)).AsDateTime().date();
        rows.AddRow({q.Int64(0), QDateTime(gun, QTime(0, 0)), QVariant::fromValue(tutar)});
    }
    ctx.AddResult(std::move(rows));
}
} // namespace

void RegisterParaRaporDatabase() {
    if (!FirstRegistration(&RegisterParaRaporDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    std::vector<TProcParamDef> kasa = PeriodParams("@KASAIDS");
    // No default is given, and KasaReport tests for null before it filters by cost centre.
    kasa.push_back(P("@MASRAFMERKEZIID", TParamType::Integer));
    kasa.push_back(P("@ISLEMTIPI", TParamType::Integer, 0));
    kasa.push_back(P("@DEVIRGOSTERME", TParamType::Boolean, false));
    cat.Register(TProcDef{QStringLiteral("SP_KASA_REPORT"), kasa, KasaReport, true});
    std::vector<TProcParamDef> banka = PeriodParams("@BANKAIDS");
    banka.push_back(P("@POSBLOKEGOSTER", TParamType::Boolean, false));
    banka.push_back(P("@DEVIRGOSTERME", TParamType::Boolean, false));
    cat.Register(TProcDef{QStringLiteral("SP_BANKA_REPORT"), banka, BankaReport, true});
    // The cash book takes the shared parameters unchanged, without the extra ones of
    // SP_KASA_REPORT.
    cat.Register(TProcDef{QStringLiteral("SP_KASA_DEFTERI_REPORT"), PeriodParams("@KASAIDS"),
                          KasaDefteri, true});
    std::vector<TProcParamDef> virman = PeriodParams("@KASAIDS");
    virman.push_back(P("@HEDEFKASAID", TParamType::Integer));
    cat.Register(TProcDef{QStringLiteral("SP_KASA_VIRMAN_REPORT"), virman, KasaVirmanReport, true});
}
