// What the cheque and note pop-ups and reports read: a cheque's history, the
// own-cheque limit, the payment plan of own cheques, the cheque and note
// reports and the rows of the bulk cheque print.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "finance/cheques/db/EvrakRows.h"

#include <QLocale>
#include <map>

namespace {
using ProcParams::P;

// The amounts in the result rows below all go through this wrapper, so a change to how a decimal
// becomes a result value belongs in DecimalValue.
QVariant Dec(const TDecimal &AValue) {
    return DecimalValue(AValue);
}

// A cheque with what the reports show of it, read with its voucher, the
// voucher's account and, for a cheque, its bank account.
QString ReportSelect(const TEvrakFamily &AFamily) {
    // The columns in which the two families differ. COALESCE takes the name and number of the
    // linked bank account first and falls back to the texts on the line, as for a cheque with no
    // BANKAID. The IBAN has no such fallback and stays null without a linked account.
    const QString own =
        AFamily.IsCek
            ? QStringLiteral("COALESCE(B.BANKAADI, D.BANKAADI) AS BANKAADI, "
                             "COALESCE(B.HESAPNO, D.HESAPNO) AS HESAPNO, D.BANKAID, B.IBAN")
            : QStringLiteral("D.KEFIL");
    // Table and column names cannot be bound, so they go in as text and must come from the family
    // record. The join of alias B is left out for notes, whose own column does not use it. The
    // account is joined with LEFT so that a line whose voucher has no account is still read. The
    // text ends before any WHERE, which the caller appends.
    return QStringLiteral(
               "SELECT D.ID, D.BELGEID, M.BELGETARIHI, M.BELGEKODU, M.CREATEDATE, "
               "M.HAREKETTIPID, D.VADETARIHI, D.ISLEMTIPI, D.%1, D.TUTAR, D.MAKBUZTUTARI, "
               "M.CARIID, C.CARIKODU, C.CARIADI, C.VERGIDAIRESI, C.VERGINO, %2, "
               "D.ACIKLAMA FROM %3 D JOIN %4 M ON M.ID = D.BELGEID LEFT JOIN "
               "TBL_CARI_MAIN C ON C.ID = M.CARIID %5")
        .arg(AFamily.NoColumn, own, AFamily.LineTable(), AFamily.MainTable(),
             AFamily.IsCek ? QStringLiteral("LEFT JOIN TBL_BANKA_MAIN B ON B.ID = D.BANKAID")
                           : QString());
}

// The bound conditions of a report's criteria.
struct TWhere {
    // The question marks, read from left to right through Parts, take the values of Binds in the
    // same order. Code that writes to the lists directly must add as many values as placeholders,
    // in one go.
    QStringList Parts;
    std::vector<QVariant> Binds;
    // For a condition with exactly one placeholder.
    void Add(const QString &APart, const QVariant &AValue) {
        Parts << APart;
        Binds.push_back(AValue);
    }
    // Gives an empty text when there is no condition, so the result can be appended to a select as
    // it is. The leading space keeps WHERE apart from the join before it.
    QString Sql() const {
        return Parts.isEmpty() ? QString()
                               : QStringLiteral(" WHERE ") + Parts.join(QStringLiteral(" AND "));
    }
};

// A null parameter leaves its end of the range open. Both ends are inclusive and are cut to
// midnight, so a first day given as 14:30 counts from the start of that day. AColumn becomes part
// of the SQL text and must be a column name fixed in the code.
void AddDates(TProcContext &ctx, TWhere &AWhere, const char *AFirst, const char *ALast,
              const QString &AColumn) {
    if (!ctx.IsNull(QLatin1String(AFirst)))
        AWhere.Add(AColumn + QStringLiteral(" >= ?"), DayOf(ctx.Param(QLatin1String(AFirst))));
    if (!ctx.IsNull(QLatin1String(ALast)))
        AWhere.Add(AColumn + QStringLiteral(" <= ?"), DayOf(ctx.Param(QLatin1String(ALast))));
}

// An empty list means no restriction, so the report then covers every account. It has to return
// before the condition is built, because standard SQL has no empty IN list.
void AddAccounts(TProcContext &ctx, TWhere &AWhere) {
    const std::vector<QVariant> ids =
        IdListValues(ctx.Str(QStringLiteral("@CARIIDS")), QStringLiteral("@CARIIDS"));
    if (ids.empty())
        return;
    // One condition with as many placeholders as there are IDs, which is why Add, with its single
    // value, does not fit. The IDs go to the end of Binds just as the condition goes to the end of
    // Parts, and this keeps the two in step.
    AWhere.Parts << QStringLiteral("M.CARIID IN (%1)").arg(Placeholders(ids.size()));
    AWhere.Binds.insert(AWhere.Binds.end(), ids.begin(), ids.end());
}

// A cheque number against a bound of the number range: as numbers when both
// are whole numbers, as texts otherwise.
int CompareNumbers(const QString &A, const QString &B) {
    // Without leading zeros the longer number is the larger one, and numbers of equal length sort
    // as texts in their numeric order. "0045" against "100" becomes "45" against "100", two digits
    // against three, so the answer is -1. Nothing is converted to an integer, so a long cheque
    // number cannot overflow.
    if (AllDigits(A) && AllDigits(B)) {
        const QString a = WithoutLeadingZeros(A), b = WithoutLeadingZeros(B);
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        return QString::compare(a, b);
    }
    // Here digits are compared character by character, so "A9" comes after "A10".
    return QString::compare(A, B, Qt::CaseInsensitive);
}

// The endorsees of cheques: the account of each cheque's latest endorsement.
std::map<qint64, std::pair<QString, QString>> Endorsees(TConnection &AConn,
                                                        const TEvrakFamily &AFamily) {
    // The ascending order by R.ID is what makes the latest endorsement win: the loop below
    // overwrites the entry of a cheque each time it meets it again. With receipt rows 12 and 30
    // for one cheque, the account of row 30 stays. The query reads the endorsements of the whole
    // family, whatever the report's criteria are.
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT R.%1 AS EVRAKID, C.CARIKODU, C.CARIADI FROM %2 R JOIN %3 M ON M.ID "
                       "= R.BELGEID JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID WHERE M.ISLEMTIPI = 1 "
                       "ORDER BY R.ID")
            .arg(AFamily.IdColumn, AFamily.MakbuzLineTable(), AFamily.MakbuzTable()),
        {});
    std::map<qint64, std::pair<QString, QString>> out;
    for (int i = 0; i < rows.RecordCount(); ++i)
        out[rows.Value(i, QStringLiteral("EVRAKID")).AsLargeInt()] = {
            rows.Value(i, QStringLiteral("CARIKODU")).AsString(),
            rows.Value(i, QStringLiteral("CARIADI")).AsString()};
    return out;
}

// March 2025 becomes "03-2025", a text that sorts by month before year. Without a valid date the
// text is empty.
QString AyYil(const QVariant &AVade) {
    const QDateTime day = DayOf(AVade);
    return day.isValid() ? day.toString(QStringLiteral("MM-yyyy")) : QString();
}

// The cheques (notes) a report's criteria name, each with its open amount.
// AUnpaid keeps only those whose money is still to come or to go: an open
// amount left and neither endorsed to another, returned nor cancelled.
void Report(TProcContext &ctx, const TEvrakFamily &AFamily, bool AUnpaid) {
    // What SQL can decide goes into this condition list. The range of cheque numbers and the open
    // amount are tested row by row further down.
    TWhere where;
    where.Add(QStringLiteral("M.HAREKETTIPID = ?"), ctx.Int(QStringLiteral("@HAREKETTIPID")));
    AddAccounts(ctx, where);
    // The voucher dates, the status and the voucher ID are declared by ReportParams for the full
    // report alone. The tests of AUnpaid here and below mirror that list, so the two functions
    // have to change together.
    if (!AUnpaid)
        AddDates(ctx, where, "@ILKTARIH", "@SONTARIH", QStringLiteral("M.BELGETARIHI"));
    AddDates(ctx, where, "@ILKVADETARIH", "@SONVADETARIH", QStringLiteral("D.VADETARIHI"));
    if (!AUnpaid && !ctx.IsNull(QStringLiteral("@ISLEMTIPI")))
        where.Add(QStringLiteral("D.ISLEMTIPI = ?"), ctx.Int(QStringLiteral("@ISLEMTIPI")));
    if (!AUnpaid && !ctx.IsNull(QStringLiteral("@BELGEID")))
        where.Add(QStringLiteral("D.BELGEID = ?"), ctx.Int64(QStringLiteral("@BELGEID")));
    // The family is tested first because a note's report has no "@BANKAID" to ask for.
    if (AFamily.IsCek && !ctx.IsNull(QStringLiteral("@BANKAID")))
        where.Add(QStringLiteral("D.BANKAID = ?"), ctx.Int64(QStringLiteral("@BANKAID")));
    const TDataSet rows = QueryToDataSet(ctx.Conn,
                                         ReportSelect(AFamily) + where.Sql() +
                                             QStringLiteral(" ORDER BY D.VADETARIHI, D.ID"),
                                         where.Binds);
    // Both bounds stay empty for notes and for the unpaid report, and an empty bound drops no row
    // in the loop below.
    QString ilk, son;
    if (AFamily.IsCek && !AUnpaid) {
        ilk = ctx.Str(QStringLiteral("@ILKCEKNO")).trimmed();
        son = ctx.Str(QStringLiteral("@SONCEKNO")).trimmed();
    }
    // The unpaid report leaves out endorsed cheques and has no endorsee columns, so it does
    // without the query.
    const auto endorsees =
        AUnpaid ? std::map<qint64, std::pair<QString, QString>>() : Endorsees(ctx.Conn, AFamily);
    // The columns here and the values in the row loop are put together under the same conditions
    // and in the same order. A new column needs its value pushed at the matching place there, or
    // the later values of the row land under the wrong names.
    QStringList columns{QStringLiteral("BELGEID"),
                        QStringLiteral("BELGETARIHI"),
                        QStringLiteral("VADETARIHI"),
                        QStringLiteral("ISLEMTIPI"),
                        AFamily.NoColumn,
                        QStringLiteral("TUTAR")};
    if (!AUnpaid)
        columns << QStringLiteral("KALANTUTAR");
    columns << QStringLiteral("CARIID") << QStringLiteral("CARIKODU") << QStringLiteral("CARIADI");
    if (AFamily.IsCek)
        columns << QStringLiteral("BANKAADI") << QStringLiteral("HESAPNO");
    else
        columns << QStringLiteral("KEFIL");
    columns << QStringLiteral("ACIKLAMA") << AFamily.IdColumn;
    if (!AUnpaid)
        columns << QStringLiteral("AYYIL");
    if (AFamily.IsCek && !AUnpaid)
        columns << QStringLiteral("CIROCARIKODU") << QStringLiteral("CIROCARIADI")
                << QStringLiteral("VERGIDAIRESI") << QStringLiteral("VERGINO");
    TDataSet out(columns);
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const auto v = [&](const QString &AColumn) { return rows.Value(i, AColumn); };
        const QString no = v(AFamily.NoColumn).AsString();
        // Each bound works without the other and is itself included. From 100 to 200, "0150"
        // passes and "99" is dropped, which a plain text comparison in SQL would not give.
        if (!ilk.isEmpty() && CompareNumbers(no.trimmed(), ilk) < 0)
            continue;
        if (!son.isEmpty() && CompareNumbers(no.trimmed(), son) > 0)
            continue;
        const int status = v(QStringLiteral("ISLEMTIPI")).AsInteger();
        const TDecimal tutar = v(QStringLiteral("TUTAR")).AsDecimal();
        // What the receipts have not moved yet: an amount of 1.000,00 with 400,00 in MAKBUZTUTARI
        // leaves 600,00.
        const TDecimal kalan = tutar - v(QStringLiteral("MAKBUZTUTARI")).AsDecimal();
        // The status is tested apart from the amount, so a cheque with status 1, 2 or 9 drops out
        // even when it still has an open amount.
        if (AUnpaid && (!(kalan > TDecimal()) || status == 1 || status == 2 || status == 9))
            continue;
        const qint64 id = v(QStringLiteral("ID")).AsLargeInt();
        // TUTAR means two things. For 1.000,00 with 400,00 already moved, the unpaid report shows
        // the open 600,00 in it, while the full report shows 1.000,00 and puts the 600,00 into
        // KALANTUTAR right after it.
        std::vector<QVariant> row{v(QStringLiteral("BELGEID")).AsLargeInt(),
                                  DayOf(v(QStringLiteral("BELGETARIHI")).Value()),
                                  DayOf(v(QStringLiteral("VADETARIHI")).Value()),
                                  EvrakDurumText(status),
                                  no,
                                  Dec(AUnpaid ? kalan : tutar)};
        if (!AUnpaid)
            row.push_back(Dec(kalan));
        row.push_back(v(QStringLiteral("CARIID")).AsLargeInt());
        row.push_back(v(QStringLiteral("CARIKODU")).AsString());
        row.push_back(v(QStringLiteral("CARIADI")).AsString());
        if (AFamily.IsCek) {
            row.push_back(v(QStringLiteral("BANKAADI")).AsString());
            row.push_back(v(QStringLiteral("HESAPNO")).AsString());
        } else {
            row.push_back(v(QStringLiteral("KEFIL")).AsString());
        }
        row.push_back(v(QStringLiteral("ACIKLAMA")).AsString());
        row.push_back(id);
        if (!AUnpaid)
            row.push_back(AyYil(v(QStringLiteral("VADETARIHI")).Value()));
        if (AFamily.IsCek && !AUnpaid) {
            // A cheque that was never endorsed gets two empty texts. The map goes by past
            // endorsements and not by the present status, so a cheque that was endorsed and then
            // moved on by a later receipt still shows its endorsee.
            const auto e = endorsees.find(id);
            row.push_back(e == endorsees.end() ? QString() : e->second.first);
            row.push_back(e == endorsees.end() ? QString() : e->second.second);
            row.push_back(v(QStringLiteral("VERGIDAIRESI")).AsString());
            row.push_back(v(QStringLiteral("VERGINO")).AsString());
        }
        out.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(out));
}

// This list has to match what Report asks for under the same two conditions. Report reads
// "@HAREKETTIPID" without testing it for null, so that one is required. It takes an empty text or
// a null in the others as no restriction.
std::vector<TProcParamDef> ReportParams(const TEvrakFamily &AFamily, bool AUnpaid) {
    std::vector<TProcParamDef> params{P("@CARIIDS", TParamType::String, QString()),
                                      ProcParams::Required("@HAREKETTIPID", TParamType::Integer),
                                      P("@ILKVADETARIH", TParamType::DateTime),
                                      P("@SONVADETARIH", TParamType::DateTime)};
    if (!AUnpaid) {
        params.push_back(P("@ILKTARIH", TParamType::DateTime));
        params.push_back(P("@SONTARIH", TParamType::DateTime));
        params.push_back(P("@ISLEMTIPI", TParamType::Integer));
        params.push_back(P("@BELGEID", TParamType::Integer));
    }
    if (AFamily.IsCek)
        params.push_back(P("@BANKAID", TParamType::Integer));
    // The one case in which Report reads the bounds of the number range.
    if (AFamily.IsCek && !AUnpaid) {
        params.push_back(P("@ILKCEKNO", TParamType::String, QString()));
        params.push_back(P("@SONCEKNO", TParamType::String, QString()));
    }
    return params;
}

// A cheque's history: the voucher that brought it in, then every receipt
// that moved it, in the order they were saved.
void DurumReport(TProcContext &ctx, const TEvrakFamily &AFamily) {
    // The name is "@CEKID" or "@SENETID", built the same way as in the registration below.
    const qint64 id = ctx.Int64(QLatin1Char('@') + AFamily.IdColumn);
    TDataSet out({QStringLiteral("BELGETARIHI"), QStringLiteral("BELGEKODU"),
                  QStringLiteral("HAREKETTIPI"), QStringLiteral("CARIADI")});
    const TDataSet fis = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT M.BELGETARIHI, M.BELGEKODU, M.HAREKETTIPID, C.CARIADI FROM %1 D "
                       "JOIN %2 M ON M.ID = D.BELGEID LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID "
                       "WHERE D.ID = ?")
            .arg(AFamily.LineTable(), AFamily.MainTable()),
        {id});
    // An unknown ID raises no error here; the history simply lacks its voucher row.
    if (!fis.IsEmpty())
        out.AddRow(
            {DayOf(fis.Value(0, QStringLiteral("BELGETARIHI")).Value()),
             fis.Value(0, QStringLiteral("BELGEKODU")).AsString(),
             AFamily.VoucherCaption(fis.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger()),
             fis.Value(0, QStringLiteral("CARIADI")).AsString()});
    // The order follows the receipt rows' IDs and not their dates, so a receipt saved later but
    // dated earlier still stands after the others.
    const TDataSet makbuz = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT M.BELGETARIHI, M.BELGEKODU, M.ISLEMTIPI, C.CARIADI FROM %1 R JOIN "
                       "%2 M ON M.ID = R.BELGEID LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID "
                       "WHERE R.%3 = ? ORDER BY R.ID")
            .arg(AFamily.MakbuzLineTable(), AFamily.MakbuzTable(), AFamily.IdColumn),
        {id});
    for (int i = 0; i < makbuz.RecordCount(); ++i) {
        // Islem gives null for a code outside 1 to 11. The row is kept with an empty caption, so
        // that no step disappears from the history.
        const TMakbuzIslem *islem =
            AFamily.Islem(makbuz.Value(i, QStringLiteral("ISLEMTIPI")).AsInteger());
        out.AddRow({DayOf(makbuz.Value(i, QStringLiteral("BELGETARIHI")).Value()),
                    makbuz.Value(i, QStringLiteral("BELGEKODU")).AsString(),
                    islem ? islem->Caption : QString(),
                    makbuz.Value(i, QStringLiteral("CARIADI")).AsString()});
    }
    ctx.AddResult(std::move(out));
}

// The months of the voucher's own cheques in which the company's own cheques
// due (those neither returned nor cancelled) come to more than the limit:
// "MM/yyyy" and the month's total.
void LimitReport(TProcContext &ctx) {
    const TEvrakFamily &f = CekFamily();
    const qint64 belge = ctx.Int64(QStringLiteral("@BELGEID"));
    const TDecimal limit = ctx.Decimal(QStringLiteral("@CEKLIMITIAY"));
    // The movement type is checked along with the ID, so a voucher of received cheques yields no
    // months and the result is empty.
    const TDataSet months = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT D.VADETARIHI FROM TBL_CEK_DETAY D JOIN TBL_CEK_MAIN M ON M.ID = "
                       "D.BELGEID WHERE D.BELGEID = ? AND M.HAREKETTIPID = ?"),
        {belge, f.Cikis});
    // With the year first, the map's order is the order of time: "202412" comes before "202501".
    // Several cheques due in one month share a key, so the month is totalled and reported once.
    std::map<QString, std::pair<QDate, TDecimal>> totals; // "yyyyMM" -> first day, total
    for (int i = 0; i < months.RecordCount(); ++i) {
        const QDate day = DayOf(months.Value(i, QStringLiteral("VADETARIHI")).Value()).date();
        if (day.isValid())
            totals[day.toString(QStringLiteral("yyyyMM"))] = {QDate(day.year(), day.month(), 1),
                                                              {}};
    }
    TDataSet out({QStringLiteral("TARIH"), QStringLiteral("TUTAR")});
    for (auto &[key, month] : totals) {
        const QDate first = month.first;
        // This adds up all given cheques due in the month, not just those of the voucher. The
        // range is half open: for March 2025 it runs from 1 March up to but not including 1 April,
        // so the length of the month does not matter.
        const TDataSet due = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT D.TUTAR FROM TBL_CEK_DETAY D JOIN TBL_CEK_MAIN M ON M.ID = "
                           "D.BELGEID WHERE M.HAREKETTIPID = ? AND D.VADETARIHI >= ? AND "
                           "D.VADETARIHI < ? AND D.ISLEMTIPI NOT IN (2, 9)"),
            {f.Cikis, first.startOfDay(), first.addMonths(1).startOfDay()});
        TDecimal total;
        // The full amount of each cheque counts, whatever part of it receipts have already moved.
        for (int i = 0; i < due.RecordCount(); ++i)
            total += due.Value(i, QStringLiteral("TUTAR")).AsDecimal();
        // A month that comes to exactly the limit is not reported. With a limit of 0, each month
        // whose total is above zero is.
        if (total > limit)
            out.AddRow({first.toString(QStringLiteral("MM/yyyy")), Dec(total)});
    }
    ctx.AddResult(std::move(out));
}

QString DayName(const QDate &ADay) {
    // Qt counts the weekdays from 1 for Monday to 7 for Sunday, so the names must stay in this
    // order: Wednesday is 3 and reads index 2, "Çarşamba". The date has to be tested first,
    // because an invalid one has weekday 0 and would read index -1.
    static const char *const names[] = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                                        "Cuma",      "Cumartesi", "Pazar"};
    return ADay.isValid() ? QString::fromUtf8(names[ADay.dayOfWeek() - 1]) : QString();
}

// The own cheques still to be paid (outstanding or partly paid, something
// left open) due within 15 days either side of "@VADETARIHI": one row per
// due date with its weekday and total, then the cheques themselves.
void OdemePlani(TProcContext &ctx) {
    const QDate day = DayOf(ctx.Param(QStringLiteral("@VADETARIHI"))).date();
    // The window is in whole days with both ends included: for 20 March it runs from 5 March to 4
    // April. SQL picks by status and due date, and the loop then checks what is left open.
    const TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT D.ID, M.BELGEKODU, D.VADETARIHI, M.BELGETARIHI, C.CARIKODU, "
                       "C.CARIADI, D.CEKNO, D.TUTAR, D.MAKBUZTUTARI, COALESCE(B.BANKAADI, "
                       "D.BANKAADI) AS BANKAADI, COALESCE(B.HESAPNO, D.HESAPNO) AS HESAPNO, "
                       "D.ACIKLAMA FROM TBL_CEK_DETAY D JOIN TBL_CEK_MAIN M ON M.ID = D.BELGEID "
                       "LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID LEFT JOIN TBL_BANKA_MAIN B "
                       "ON B.ID = D.BANKAID WHERE M.HAREKETTIPID = ? AND D.ISLEMTIPI IN (0, 11) "
                       "AND D.VADETARIHI >= ? AND D.VADETARIHI <= ? ORDER BY D.VADETARIHI, D.ID"),
        {CekFamily().Cikis, day.addDays(-15).startOfDay(), day.addDays(15).startOfDay()});
    TDataSet detail({QStringLiteral("BELGEKODU"), QStringLiteral("VADETARIHI"),
                     QStringLiteral("BELGETARIHI"), QStringLiteral("CARIKODU"),
                     QStringLiteral("CARIADI"), QStringLiteral("CEKNO"), QStringLiteral("TUTAR"),
                     QStringLiteral("BANKAADI"), QStringLiteral("HESAPNO"),
                     QStringLiteral("ACIKLAMA"), QStringLiteral("ID")});
    // Keyed by date, so the days come out in order and the cheques of one day add up in one entry
    // that starts at zero.
    std::map<QDate, TDecimal> byDay;
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const auto v = [&](const char *AColumn) { return rows.Value(i, QLatin1String(AColumn)); };
        const TDecimal open = v("TUTAR").AsDecimal() - v("MAKBUZTUTARI").AsDecimal();
        // A settled cheque has to be skipped before byDay is touched, otherwise a day with nothing
        // left to pay would appear with a total of zero.
        if (!(open > TDecimal()))
            continue;
        const QDateTime due = DayOf(v("VADETARIHI").Value());
        // The total and the detail row use the same open amount, so a day's total equals the sum
        // of its cheques. One of 1.000,00 with 250,00 paid and another of 500,00 due the same day
        // give 1.250,00.
        byDay[due.date()] += open;
        detail.AddRow({v("BELGEKODU").AsString(), due, DayOf(v("BELGETARIHI").Value()),
                       v("CARIKODU").AsString(), v("CARIADI").AsString(), v("CEKNO").AsString(),
                       Dec(open), v("BANKAADI").AsString(), v("HESAPNO").AsString(),
                       v("ACIKLAMA").AsString(), v("ID").AsLargeInt()});
    }
    TDataSet master({QStringLiteral("VADETARIHI"), QStringLiteral("GUN"), QStringLiteral("TUTAR")});
    for (const auto &[due, total] : byDay)
        master.AddRow({due.startOfDay(), DayName(due), Dec(total)});
    // The caller gets two results, the days first and the cheques second. The detail rows belong
    // to a day by VADETARIHI, which is cut to the day in both.
    ctx.AddResult(std::move(master));
    ctx.AddResult(std::move(detail));
}

// The cheques of the bulk print, in the order of "@CEKIDS".
void TopluCek(TProcContext &ctx) {
    const std::vector<QVariant> ids =
        IdListValues(ctx.Str(QStringLiteral("@CEKIDS")), QStringLiteral("@CEKIDS"));
    TDataSet out({QStringLiteral("ID"), QStringLiteral("BELGEID"), QStringLiteral("CEKNO"),
                  QStringLiteral("VADETARIHI"), QStringLiteral("BANKAID"),
                  QStringLiteral("BANKAADI"), QStringLiteral("HESAPNO"), QStringLiteral("ACIKLAMA"),
                  QStringLiteral("TUTAR"), QStringLiteral("ISLEMTIPI"), QStringLiteral("BELGEKODU"),
                  QStringLiteral("CARIID"), QStringLiteral("CARIKODU"), QStringLiteral("CARIADI"),
                  QStringLiteral("BELGETARIHI"), QStringLiteral("BELGESAATI"),
                  QStringLiteral("IBANNO"), QStringLiteral("VERGIDAIRESI"),
                  QStringLiteral("VERGINO")});
    // An empty list still returns one result with all its columns and no rows, and the query with
    // its IN list is not run.
    if (ids.empty()) {
        ctx.AddResult(std::move(out));
        return;
    }
    const TDataSet rows =
        QueryToDataSet(ctx.Conn,
                       ReportSelect(CekFamily()) +
                           QStringLiteral(" WHERE D.ID IN (%1)").arg(Placeholders(ids.size())),
                       ids);
    // IN promises no order of its own, so this notes at which row each cheque was read.
    std::map<qint64, int> at;
    for (int i = 0; i < rows.RecordCount(); ++i)
        at[rows.Value(i, QStringLiteral("ID")).AsLargeInt()] = i;
    // Going through the requested IDs and not the rows read gives the caller's order: 9, 4, 7
    // stays so even if the database returns 4, 7, 9. An ID with no cheque is passed over without
    // an error.
    for (const QVariant &id : ids) {
        const auto it = at.find(id.toLongLong());
        if (it == at.end())
            continue;
        const int i = it->second;
        const auto v = [&](const char *AColumn) { return rows.Value(i, QLatin1String(AColumn)); };
        // BELGETARIHI is cut to its day, so the time shown as BELGESAATI comes from the voucher's
        // CREATEDATE, and is empty when that is not a valid date.
        const QDateTime created = v("CREATEDATE").AsDateTime();
        // BANKAID is passed on as null when the cheque has no linked account, so that it cannot be
        // taken for the ID of one.
        out.AddRow({v("ID").AsLargeInt(), v("BELGEID").AsLargeInt(), v("CEKNO").AsString(),
                    DayOf(v("VADETARIHI").Value()),
                    v("BANKAID").IsNull() ? QVariant() : QVariant(v("BANKAID").AsLargeInt()),
                    v("BANKAADI").AsString(), v("HESAPNO").AsString(), v("ACIKLAMA").AsString(),
                    Dec(v("TUTAR").AsDecimal()), v("ISLEMTIPI").AsInteger(),
                    v("BELGEKODU").AsString(), v("CARIID").AsLargeInt(), v("CARIKODU").AsString(),
                    v("CARIADI").AsString(), DayOf(v("BELGETARIHI").Value()),
                    created.isValid() ? created.toString(QStringLiteral("HH:mm")) : QString(),
                    v("IBAN").AsString(), v("VERGIDAIRESI").AsString(), v("VERGINO").AsString()});
    }
    ctx.AddResult(std::move(out));
}
} // namespace

// Gives each family its three procedures under names made from its stem, such as SP_CEK_REPORT and
// SP_SENET_REPORT, and then adds the three that exist for cheques alone. The lambdas keep the
// pointer f and not a copy of the family, so both family objects must live as long as the
// catalogue can run a procedure.
void RegisterEvrakReportProcedures(TProcCatalogue &ACat) {
    for (const TEvrakFamily *f : {&CekFamily(), &SenetFamily()}) {
        ACat.Register(
            TProcDef{QStringLiteral("SP_%1_DURUM_REPORT").arg(f->Stem),
                     {ProcParams::Required(QLatin1Char('@') + f->IdColumn, TParamType::Integer)},
                     [f](TProcContext &ctx) { DurumReport(ctx, *f); },
                     true});
        ACat.Register(TProcDef{QStringLiteral("SP_%1_REPORT").arg(f->Stem), ReportParams(*f, false),
                               [f](TProcContext &ctx) { Report(ctx, *f, false); }, true});
        // The flag given to ReportParams and the one in the lambda must agree, or Report would ask
        // for parameters that this procedure does not declare.
        ACat.Register(TProcDef{QStringLiteral("SP_%1_ODENMEYEN_REPORT").arg(f->Stem),
                               ReportParams(*f, true),
                               [f](TProcContext &ctx) { Report(ctx, *f, true); }, true});
    }
    ACat.Register(TProcDef{QStringLiteral("SP_CEK_LIMIT_KONTROL_REPORT"),
                           {ProcParams::Required("@BELGEID", TParamType::Integer),
                            ProcParams::Decimal("@CEKLIMITIAY", 21, 6, 0)},
                           LimitReport,
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_CEK_ODEME_PLANI"),
                           {ProcParams::Required("@VADETARIHI", TParamType::DateTime)},
                           OdemePlani,
                           true});
    ACat.Register(TProcDef{QStringLiteral("PR_CEK_FIS_TOPLU_MAIN"),
                           {P("@CEKIDS", TParamType::String, QString())},
                           TopluCek,
                           true});
}
