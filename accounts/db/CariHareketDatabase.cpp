/*
 * Keeps the movements of the accounts and the balance stored with each account in step. Each write
 * or delete gathers its differences, debit minus credit, in a TBalanceMoves that is applied to the
 * stored balances once the movement rows are changed; the functions that post, delete or replace
 * movements do both inside one transaction scope. On this stand the procedures that save and
 * delete debit and credit notes, while a third only reads the movements for a statement with
 * running and monthly balances.
 */
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QDate>
#include <QSqlQuery>
#include <limits>

void RegisterCariMainCodes(); // CariMainCodes.cpp

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;
using ProcParams::P;
using ProcParams::Required;

const QString kTable = QStringLiteral("TBL_CARI_HAREKET");
// The movement type of a note. The code check, the change and the deletion all filter on it, so a
// movement of another document cannot be altered through the note procedures.
constexpr int kDekont = HareketTip::CariHareketDekontu;

// Needs the table in the schema, so RegisterCariHareketDatabase has to run before any movement is
// written.
const TTableDef &Table() {
    return *TSchema::Company().Table(kTable);
}

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// ------------------------------------------------------------------ the report

// The statement's columns in the grid's order; the report fills its rows by
// these positions.
const QStringList kMovementColumns{
    QStringLiteral("BELGETARIHI"),  QStringLiteral("VADETARIHI"),
    QStringLiteral("BELGEKODU"),    QStringLiteral("HAREKETACIKLAMA"),
    QStringLiteral("DEPOKODU"),     QStringLiteral("BORC"),
    QStringLiteral("ALACAK"),       QStringLiteral("BAKIYE"),
    QStringLiteral("BORCALACAK"),   QStringLiteral("EFATURAKODU"),
    QStringLiteral("DOVIZADI"),     QStringLiteral("DOVIZTUTARI"),
    QStringLiteral("ACIKLAMA"),     QStringLiteral("CARIKODU"),
    QStringLiteral("CARIADI"),      QStringLiteral("ID"),
    QStringLiteral("CARIID"),       QStringLiteral("ILKTARIH"),
    QStringLiteral("SONTARIH"),     QStringLiteral("HAREKETTIPID"),
    QStringLiteral("BELGEID"),      QStringLiteral("CARIHAREKETID"),
    QStringLiteral("COLOR"),        QStringLiteral("DOVIZID"),
    QStringLiteral("MASRAFMERKEZI")};
const QStringList kMonthColumns{QStringLiteral("AYACIKLAMA"), QStringLiteral("AY"),
                                QStringLiteral("BORC"), QStringLiteral("ALACAK"),
                                QStringLiteral("BAKIYE")};
const QStringList kVeresiyeColumns{
    QStringLiteral("BELGEID"),      QStringLiteral("BELGETARIHI"), QStringLiteral("VADETARIHI"),
    QStringLiteral("BELGEKODU"),    QStringLiteral("HAREKETTIPI"), QStringLiteral("DEPOADI"),
    QStringLiteral("PLAKANO"),      QStringLiteral("STOKADI"),     QStringLiteral("MIKTAR"),
    QStringLiteral("BIRIMFIYATI"),  QStringLiteral("TOPLAMTUTAR"), QStringLiteral("ACIKLAMA"),
    QStringLiteral("HAREKETTIPID"), QStringLiteral("CARIKODU"),    QStringLiteral("CARIADI")};

// "B" while the account owes, "A" while it is owed, nothing when even.
QString BorcAlacak(const TDecimal &ABakiye) {
    if (ABakiye.IsZero())
        return QString();
    return ABakiye.IsNegative() ? QStringLiteral("A") : QStringLiteral("B");
}

// ReportBody reads the result by number: 0 to 10 are the movement's own columns in this order, 11
// is the warehouse code, 12 the currency's name, 13 the cost centre and 14 the type's name.
// Ordering by ID after the date fixes the sequence of movements with the same time; without it
// their running balances could differ from one run to the next.
QString PeriodSql() {
    return QStringLiteral(
               "SELECT H.ID, H.HAREKETTIPID, H.BELGEID, H.BELGEKODU, H.BELGETARIHI, "
               "H.VADETARIHI, H.BORC, H.ALACAK, H.DOVIZID, H.DOVIZTUTARI, H.ACIKLAMA, ") +
           ColumnOf(QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("D"),
                    QStringLiteral("DEPOKODU"), QStringLiteral("DEPOKODU")) +
           QStringLiteral(", ") +
           ColumnOf(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("DV"),
                    QStringLiteral("DOVIZADI"), QStringLiteral("DOVIZADI")) +
           QStringLiteral(", ") +
           ColumnOf(QStringLiteral("TBL_MASRAF_MERKEZI"), QStringLiteral("MM"),
                    QStringLiteral("ACIKLAMA"), QStringLiteral("MASRAFMERKEZI")) +
           QStringLiteral(", ") +
           ColumnOf(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                    QStringLiteral("ACIKLAMA"), QStringLiteral("HAREKETACIKLAMA")) +
           QStringLiteral(" FROM TBL_CARI_HAREKET H") +
           JoinById(QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("D"),
                    QStringLiteral("H.DEPOID")) +
           JoinById(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("DV"),
                    QStringLiteral("H.DOVIZID")) +
           JoinById(QStringLiteral("TBL_MASRAF_MERKEZI"), QStringLiteral("MM"),
                    QStringLiteral("H.MASRAFMERKEZIID")) +
           JoinById(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                    QStringLiteral("H.HAREKETTIPID")) +
           QStringLiteral(" WHERE H.CARIID = ? AND H.BELGETARIHI >= ? AND H.BELGETARIHI < ? "
                          "ORDER BY H.BELGETARIHI, H.ID");
}

// The account's statement: what came before the period in one opening row of
// type 0, the period's movements with the running balance, the period's months
// with the balance at each month's end, and the credit-sale lines (none until
// the documents that write them exist).
void ReportBody(TProcContext &ctx) {
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    const QDate first = TField(ctx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date();
    const QDate last = TField(ctx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date();
    const QDateTime from(first, QTime(0, 0));
    const QDateTime until(last.addDays(1), QTime(0, 0)); // the whole last day
    // The rows show the last day itself as SONTARIH, while until, a day later, only bounds the
    // query.
    const QDateTime lastDay(last, QTime(0, 0));

    // Read once and repeated in each statement row; an unknown account leaves both null and does
    // not stop the report.
    QVariant cariKodu, cariAdi;
    {
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT CARIKODU, CARIADI FROM TBL_CARI_MAIN WHERE ID = ?"), {cariId});
        if (q.next()) {
            cariKodu = q.value(0);
            cariAdi = q.value(1);
        }
        q.finish();
    }
    qint64 before = 0;
    TDecimal balance;
    {
        // Over no rows the sum is NULL and the count 0. The count is what decides on the opening
        // row below, so earlier movements that cancel each other out still get one, with a balance
        // of zero.
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT COUNT(*), SUM(DECIMAL_SUB(BORC, ALACAK)) FROM TBL_CARI_HAREKET "
                           "WHERE CARIID = ? AND BELGETARIHI < ?"),
            {cariId, from});
        if (q.next()) {
            before = q.value(0).toLongLong();
            balance = TField(q.value(1)).AsDecimal();
        }
        q.finish();
    }
    // Kept apart because balance moves on with each row of the period, and the months below have
    // to start again from this value.
    const TDecimal opening = balance;

    TDataSet rows(kMovementColumns);
    // Looks the column up by name, which is cheap enough for the one opening row; the loop over
    // the period writes by position instead.
    auto set = [&rows](std::vector<QVariant> &r, const char *AColumn, QVariant AValue) {
        r[size_t(rows.ColumnIndex(QLatin1String(AColumn)))] = std::move(AValue);
    };
    if (before > 0) {
        // The opening row's name is the movement type 0's, as the user named it.
        QString devir = QStringLiteral("DEVİR");
        {
            QSqlQuery &q = ctx.Conn.Exec(
                QStringLiteral("SELECT ACIKLAMA FROM TBL_HAREKET_TIP WHERE ID = 0"), {});
            // A missing type 0 or an empty name leaves the built-in word in place.
            if (q.next() && !q.value(0).toString().isEmpty())
                devir = q.value(0).toString();
            q.finish();
        }
        // The columns not named here, such as VADETARIHI and BELGEKODU, stay as AppendRow made
        // them. With an opening balance of -75 the row shows ALACAK 75, BORC 0, BAKIYE -75 and the
        // letter "A".
        std::vector<QVariant> &r = rows.AppendRow();
        set(r, "BELGETARIHI", from);
        set(r, "HAREKETACIKLAMA", devir);
        set(r, "BORC", Dec(balance.IsNegative() ? TDecimal() : balance));
        set(r, "ALACAK", Dec(balance.IsNegative() ? -balance : TDecimal()));
        set(r, "BAKIYE", Dec(balance));
        set(r, "BORCALACAK", BorcAlacak(balance));
        set(r, "EFATURAKODU", QString());
        set(r, "DOVIZTUTARI", Dec(TDecimal()));
        set(r, "CARIKODU", cariKodu);
        set(r, "CARIADI", cariAdi);
        set(r, "ID", 0);
        set(r, "CARIID", cariId);
        set(r, "ILKTARIH", from);
        set(r, "SONTARIH", lastDay);
        set(r, "HAREKETTIPID", 0);
        set(r, "CARIHAREKETID", 0);
        set(r, "COLOR", 0);
    }

    struct TMonth {
        TDecimal Borc, Alacak;
    };
    // The key's order is the order of time: (2023, 12) stands before (2024, 1), and the monthly
    // running balance relies on that.
    std::map<std::pair<int, int>, TMonth> months; // (year, month)
    // One pass over the period's rows straight into the result, each value
    // read typed (dates as dates, amounts as decimals) on both databases: a
    // statement of a busy account holds tens of thousands of rows.
    auto dateOf = [](const QVariant &AValue) {
        // A null date stays an empty variant, so a movement without a due date does not get an
        // invalid one.
        return TField(AValue).IsNull() ? QVariant() : QVariant(TField(AValue).AsDateTime());
    };
    std::pair<int, int> monthKey{0, 0};
    // Points at the entry of the previous row's month. Rows arrive in date order, so the map is
    // searched only when the month changes, and the pointer stays good because a std::map does not
    // move its elements when others are added.
    TMonth *month = nullptr;
    QSqlQuery &q = ctx.Conn.Exec(PeriodSql(), {cariId, from, until});
    while (q.next()) {
        const QDateTime when = TField(q.value(4)).AsDateTime();
        const TDecimal borc = TField(q.value(6)).AsDecimal();
        const TDecimal alacak = TField(q.value(7)).AsDecimal();
        balance += borc - alacak;
        const std::pair<int, int> key{when.date().year(), when.date().month()};
        if (!month || key != monthKey) {
            monthKey = key;
            month = &months[key];
        }
        month->Borc += borc;
        month->Alacak += alacak;
        const QVariant id = q.value(0);
        std::vector<QVariant> &r = rows.AppendRow();
        // The positions are those of kMovementColumns: 5 to 8 hold the debit, the credit, the
        // balance and its side, 15 to 21 the IDs and the period. A column put into the middle of
        // that list shifts these numbers without any error at compile time.
        r[0] = when;
        r[1] = dateOf(q.value(5));
        r[2] = q.value(3);
        r[3] = q.value(14);
        r[4] = q.value(11);
        r[5] = Dec(borc);
        r[6] = Dec(alacak);
        r[7] = Dec(balance);
        r[8] = BorcAlacak(balance);
        r[9] = QString();
        r[10] = q.value(12);
        r[11] = Dec(TField(q.value(9)).AsDecimal());
        r[12] = q.value(10);
        r[13] = cariKodu;
        r[14] = cariAdi;
        r[15] = id;
        r[16] = cariId;
        r[17] = from;
        r[18] = lastDay;
        r[19] = q.value(1);
        r[20] = q.value(2);
        r[21] = id;
        r[22] = 0;
        r[23] = q.value(8);
        r[24] = q.value(13);
    }
    q.finish();
    ctx.AddResult(std::move(rows));

    TDataSet monthSet(kMonthColumns);
    TDecimal running = opening;
    // A month without movements gets no row. From an opening balance of 100, a January of +50 and
    // a March of -30 give 150 and 120, with no line for February. The last month's balance equals
    // the BAKIYE of the last movement row, since both add the same amounts to the same opening.
    for (const auto &[key, m] : months) {
        running += m.Borc - m.Alacak;
        // The month is padded to two digits in the label, as in "2024/03", while AY holds the bare
        // number 3.
        monthSet.AddRow(
            {QStringLiteral("%1/%2").arg(key.first).arg(key.second, 2, 10, QLatin1Char('0')),
             key.second, Dec(m.Borc), Dec(m.Alacak), Dec(running)});
    }
    ctx.AddResult(std::move(monthSet));
    ctx.AddResult(TDataSet(kVeresiyeColumns));
}

// ------------------------------------------------------------------ the notes

// |ATutar / ADovizTutari| rounded half away from zero to 4 decimals. Both
// have at most the 6 decimals of their columns, so they are compared as whole
// millionths and the quotient is exact before its rounding.
TDecimal RateOf(const TDecimal &ATutar, const TDecimal &ADovizTutari) {
    // Drops the decimal point and then takes the digits alone, which also drops the sign: -12.5 is
    // written "-12.500000" and becomes 12500000. This is why the rate of a credit note comes out
    // positive.
    auto millionths = [](const TDecimal &AValue) {
        const QString digits = AValue.Rounded(6).ToString(6).remove(QLatin1Char('.'));
        __int128 v = 0;
        for (QChar c : digits)
            if (c.isDigit())
                v = v * 10 + (c.unicode() - '0');
        return v;
    };
    const __int128 a = millionths(ATutar);
    const __int128 b = millionths(ADovizTutari);
    if (b == 0) // below the column's last decimal: no amount to work a rate from
        return TDecimal(1);
    // The factor puts the rate's four decimals into the whole quotient: 100 / 3 is 100000000 *
    // 10000 / 3000000 = 333333, which stands for 33.3333. An amount of 21 digits times 10000 does
    // not fit in 64 bits, hence the __int128.
    const __int128 scaled = a * 10000;
    __int128 q = scaled / b;
    // Doubling the remainder tests for half a unit without fractions. For 100 / 3 the remainder
    // 1000000 doubled stays below 3000000 and nothing is added; for 200 / 3 the remainder is
    // 2000000, and 666666 becomes 666667.
    if ((scaled % b) * 2 >= b)
        ++q;
    // FromParts is given a 64-bit count of ten-thousandths, and the cast would cut a larger
    // quotient to a wrong rate, so the note is refused instead.
    if (q > std::numeric_limits<qint64>::max())
        throw EDatabaseError(QStringLiteral("Dekontun döviz kuru hesaplanamadı: döviz tutarı "
                                            "tutara göre çok küçük."));
    return TDecimal::FromParts(qint64(q), 4);
}

// The same width as the BELGEKODU column. The parameter's size and the shortening in FreeNoteCode
// both go by it, so it has to change together with the column.
constexpr int kBelgeKoduSize = 50;

// Whether another note than AExceptID carries the code.
bool NoteCodeTaken(TConnection &AConn, const QString &ACode, qint64 AExceptID) {
    // Leaving out the note's own row lets a changed note keep its code when it is saved again.
    QSqlQuery &q = AConn.Exec(QStringLiteral("SELECT COUNT(*) FROM TBL_CARI_HAREKET WHERE "
                                             "HAREKETTIPID = ? AND BELGEKODU = ? AND ID <> ?"),
                              {kDekont, ACode, AExceptID});
    const bool taken = q.next() && q.value(0).toLongLong() > 0;
    q.finish();
    return taken;
}

// The code a note is saved under: the one given, unless another note has it
// already (the code is the date and the time to the second, and two
// workstations write notes in the same second). Then the user's ID follows
// it, as the collection vouchers carry theirs, and a running number after
// that. The choice waits for every other save choosing a note code: SQLite
// lets one writer in at a time anyway; on PostgreSQL a lock held to the end
// of the transaction keeps two saves from taking the same free code.
QString FreeNoteCode(TConnection &AConn, const QString &ACode, qint64 AExceptID) {
    // The lock has to come before the first look at the codes: taken after it, two saves could
    // both have seen the same code free.
    if (AConn.Provider() == TProvider::PostgreSQL)
        // 5404: the note's movement type, a number no other lock of the program uses.
        AConn.Exec(QStringLiteral("SELECT pg_advisory_xact_lock(5404)")).finish();
    if (!NoteCodeTaken(AConn, ACode, AExceptID))
        return ACode;
    const QString user = QLatin1Char('_') + QString::number(AConn.Session().UserID);
    for (int n = 1;; ++n) {
        // For user 7 the code "X" is tried as "X_7", then "X_7_2", "X_7_3" and so on until one is
        // free.
        const QString suffix = n == 1 ? user : user + QLatin1Char('_') + QString::number(n);
        // The given code is shortened, not the suffix that tells the notes apart: 50 characters
        // with "_7" keep their first 48. The room is worked out anew in each round, because the
        // suffix grows with the running number.
        const QString code = ACode.left(kBelgeKoduSize - suffix.size()) + suffix;
        if (!NoteCodeTaken(AConn, code, AExceptID))
            return code;
    }
}

std::vector<TProcParamDef> DekontParams() {
    TProcParamDef kodu =
        Required("@BELGEKODU", TParamType::String, QStringLiteral("Belge Kodu Boş Geçilemez.!"));
    kodu.Size = kBelgeKoduSize;
    TProcParamDef aciklama = P("@ACIKLAMA", TParamType::String, QString());
    // The width of the ACIKLAMA column.
    aciklama.Size = 100;
    // @HAREKETID is not Required because its absence asks for a new note; a @DOVIZTUTARI left at 0
    // makes DekontBody store a rate of 1.
    return {P("@HAREKETID", TParamType::Integer),
            Required("@CARIID", TParamType::Integer),
            kodu,
            Required("@BELGETARIHI", TParamType::DateTime),
            aciklama,
            ProcParams::Decimal("@TUTAR", 21, 6, QVariant(), false),
            P("@DOVIZID", TParamType::Integer),
            ProcParams::Decimal("@DOVIZTUTARI", 21, 6, 0)};
}

// One debit (a positive amount) or credit (a negative one) note of an account,
// new or, with @HAREKETID, one of its notes changed. The note is its own
// document: BELGEID is the movement's own ID.
void DekontBody(TProcContext &ctx) {
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    const TDecimal tutar = ctx.Decimal(QStringLiteral("@TUTAR"));
    if (tutar.IsZero())
        ctx.Raise(QStringLiteral("Dekont tutarı sıfır olamaz."));
    const TDecimal dovizTutari = ctx.Decimal(QStringLiteral("@DOVIZTUTARI"));
    // Signs play no part in the rate: -500 against 20 gives 25.
    const TDecimal kur = dovizTutari.IsZero() ? TDecimal(1) : RateOf(tutar, dovizTutari);
    // A currency ID of 0 is stored as null like a missing one, because the column refers to
    // TBL_DOVIZ_MAIN and 0 only stands for no currency here.
    const QVariant dovizId =
        ctx.IsNull(QStringLiteral("@DOVIZID")) || ctx.Int64(QStringLiteral("@DOVIZID")) == 0
            ? QVariant()
            : QVariant(ctx.Int64(QStringLiteral("@DOVIZID")));
    const QDateTime tarih = TField(ctx.Param(QStringLiteral("@BELGETARIHI"))).AsDateTime();
    // Zero was refused above, so exactly one side is filled: 250 gives BORC 250 and -250 gives
    // ALACAK 250. That makes borc - alacak the signed amount again, which the balance move further
    // down uses.
    const TDecimal borc = tutar.IsNegative() ? TDecimal() : tutar;
    const TDecimal alacak = tutar.IsNegative() ? -tutar : TDecimal();
    const bool isNew =
        ctx.IsNull(QStringLiteral("@HAREKETID")) || ctx.Int64(QStringLiteral("@HAREKETID")) == 0;
    // On PostgreSQL this takes the lock that lasts to the end of the transaction, so the insert or
    // update below has to run in the same transaction for the code to stay free until it is
    // written.
    const QString belgeKodu = FreeNoteCode(ctx.Conn, ctx.Str(QStringLiteral("@BELGEKODU")),
                                           isNew ? 0 : ctx.Int64(QStringLiteral("@HAREKETID")));
    // What a change rewrites, together with the account added further down. Columns not listed,
    // such as DEPOID and MASRAFMERKEZIID, keep what the note had. A new note goes through
    // TCariHareketRow instead, so a field added to notes has to be put in both places.
    const std::vector<std::pair<QString, QVariant>> values{
        {QStringLiteral("BELGEKODU"), belgeKodu},
        {QStringLiteral("BELGETARIHI"), tarih},
        {QStringLiteral("VADETARIHI"), tarih},
        {QStringLiteral("BORC"), Dec(borc)},
        {QStringLiteral("ALACAK"), Dec(alacak)},
        {QStringLiteral("DOVIZID"), dovizId},
        {QStringLiteral("DOVIZKURU"), Dec(kur)},
        {QStringLiteral("DOVIZTUTARI"), Dec(dovizTutari)},
        {QStringLiteral("ACIKLAMA"), ctx.Str(QStringLiteral("@ACIKLAMA"))}};

    if (isNew) {
        TCariHareketRow row;
        row.CariID = cariId;
        row.HareketTipID = kDekont;
        row.BelgeKodu = belgeKodu;
        row.BelgeTarihi = tarih;
        row.VadeTarihi = tarih;
        row.Borc = borc;
        row.Alacak = alacak;
        row.DovizID = dovizId;
        row.DovizKuru = kur;
        row.DovizTutari = dovizTutari;
        row.Aciklama = ctx.Str(QStringLiteral("@ACIKLAMA"));
        // Writes the row and moves the account's balance in one call. BELGEID can only follow in a
        // second statement, because it is the ID that this insert gives out.
        const qint64 id = PostCariHareket(ctx.Conn, {row}).front();
        ctx.Conn
            .Exec(QStringLiteral("UPDATE TBL_CARI_HAREKET SET BELGEID = ? WHERE ID = ?"), {id, id})
            .finish();
        ctx.SetReturn(id);
        return;
    }

    // A note changed: locked, so that a second workstation changing the same
    // note waits and then moves the balances from what this one left. Its
    // account may change too (a note document's line given another account):
    // the old account gives back what the note did to it.
    const qint64 id = ctx.Int64(QStringLiteral("@HAREKETID"));
    // Zero stands for not found, which works because WriteCariHareket refuses a movement without
    // an account.
    qint64 oldCari = 0;
    TDecimal old;
    {
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT CARIID, BORC, ALACAK FROM TBL_CARI_HAREKET WHERE ID = ? AND "
                           "HAREKETTIPID = ?") +
                ctx.Conn.ForUpdate(),
            {id, kDekont});
        if (q.next()) {
            oldCari = q.value(0).toLongLong();
            // The old effect has to be read before the update overwrites the amounts, or there
            // would be nothing left to take back from the balance.
            old = TField(q.value(1)).AsDecimal() - TField(q.value(2)).AsDecimal();
        }
        q.finish();
    }
    if (oldCari == 0)
        ctx.Raise(QStringLiteral("%1 numaralı dekont bulunamadı.").arg(id));
    std::vector<std::pair<QString, QVariant>> changed = values;
    changed.emplace_back(QStringLiteral("CARIID"), cariId);
    TableWriter::Update(ctx.Conn, Table(), id, changed);
    TBalanceMoves moves;
    // With the account unchanged both moves meet on it: a note changed from 100 to 150 adds -100
    // and +150, 50 in all. With another account, the old one gets -100 and the new one +150.
    moves.Add(CariBalance(), oldCari, -old);
    moves.Add(CariBalance(), cariId, borc - alacak);
    moves.Apply(ctx.Conn);
    ctx.SetReturn(id);
}

// One note deleted. Every other movement is the effect of its document and
// goes only with it: deleting it alone would leave an invoice or a voucher
// that no longer moves the account it names.
void DeleteBody(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    TBalanceMoves moves;
    if (moves.DeleteMovements(ctx.Conn, CariBalance(),
                              QStringLiteral("ID = ? AND HAREKETTIPID = ?"), {id, kDekont}) == 0) {
        // Nothing was deleted, and this query only finds out which message fits: the movement
        // exists but belongs to another document, or there is no such record.
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT HAREKETTIPID FROM TBL_CARI_HAREKET WHERE ID = ?"), {id});
        const bool other = q.next();
        q.finish();
        if (other)
            ctx.Raise(QStringLiteral("%1 numaralı cari hareketi bir dekont değildir; ait olduğu "
                                     "belge ile silinir.")
                          .arg(id));
        TableWriter::RefuseMissingRecord(id);
    }
    // Deleting the row only gathers its difference; without this step the note would be gone while
    // the account's BAKIYE still counted it.
    moves.Apply(ctx.Conn);
}
} // namespace

void RegisterCariHareketDatabase() {
    if (!FirstRegistration(&RegisterCariHareketDatabase))
        return;
    TSchema &schema = TSchema::Company();
    // The indexes follow the searches made here: account and date for the statements, type with
    // BELGEID or DETAYID for deleting a document's movements, type with BELGEKODU for the check on
    // note codes.
    schema.AddTable(
        {kTable,
         {C{QStringLiteral("CARIID"), T::Integer, 0, true},
          C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
          C{QStringLiteral("BELGEID"), T::Integer}, C{QStringLiteral("DETAYID"), T::Integer},
          C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          C{QStringLiteral("VADETARIHI"), T::DateTime},
          DecimalColumn(QStringLiteral("BORC"), 21, 6, true, 0),
          DecimalColumn(QStringLiteral("ALACAK"), 21, 6, true, 0),
          C{QStringLiteral("DOVIZID"), T::Integer},
          DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6),
          DecimalColumn(QStringLiteral("DOVIZTUTARI"), 21, 6, false, 0),
          C{QStringLiteral("DEPOID"), T::Integer}, C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100}},
         {TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("BELGETARIHI")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEID")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("DETAYID")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEKODU")}, false}}});
    // A movement goes with its document, never with what it names: an account,
    // a warehouse, a currency or a cost centre with movements stays.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CARIID", "TBL_CARI_MAIN"},
             {"DEPOID", "TBL_DEPO_MAIN"},
             {"DOVIZID", "TBL_DOVIZ_MAIN"},
             {"MASRAFMERKEZIID", "TBL_MASRAF_MERKEZI"}})
        schema.AddReference({kTable, QLatin1String(column), QLatin1String(target), false,
                             QStringLiteral("Cari Hareketi")});

    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_CARI_HAREKET_REPORT"),
                          {Required("@CARIID", TParamType::Integer),
                           Required("@ILKTARIH", TParamType::DateTime),
                           Required("@SONTARIH", TParamType::DateTime)},
                          ReportBody,
                          true});
    // Serves changes as well as new notes, whatever its name says: a @HAREKETID other than 0
    // updates that note.
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_HAREKET_DEKONT_INSERT"), DekontParams(), DekontBody});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_HAREKET_DELETE"),
                          {Required("@ID", TParamType::Integer)},
                          DeleteBody});
    RegisterCariMainCodes();
}

// Ties the movement table and its account column to the table and column that hold the sum.
// Posting, deleting and recomputing all take it from here, so they work on the same balance. It is
// built at the first call and the reference stays good from then on.
const TStoredBalance &CariBalance() {
    static const TStoredBalance balance{kTable, QStringLiteral("CARIID"),
                                        QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("BAKIYE")};
    return balance;
}

// Inserts the rows in the order given and returns their IDs in the same order. It neither opens a
// transaction nor applies the balances: the caller has to call Apply on AMoves afterwards, and
// needs a scope around both, since a refusal at the third row comes when two are already inserted.
std::vector<qint64> WriteCariHareket(TConnection &AConn, const std::vector<TCariHareketRow> &ARows,
                                     TBalanceMoves &AMoves) {
    const TTableDef &table = Table();
    std::vector<qint64> ids;
    ids.reserve(ARows.size());
    for (const TCariHareketRow &r : ARows) {
        if (r.CariID == 0)
            throw EDatabaseError(QStringLiteral("Cari hareketinin carisi yok."));
        // The statements select by BELGETARIHI, so a movement without a date would count in the
        // balance and appear in no period.
        if (!r.BelgeTarihi.isValid())
            throw EDatabaseError(QStringLiteral("Cari hareketinin tarihi yok."));
        // A rate of zero is written as null, while zero amounts are written as they are.
        ids.push_back(TableWriter::Insert(
            AConn, table,
            {{QStringLiteral("CARIID"), r.CariID},
             {QStringLiteral("HAREKETTIPID"), r.HareketTipID},
             {QStringLiteral("BELGEID"), r.BelgeID},
             {QStringLiteral("DETAYID"), r.DetayID},
             {QStringLiteral("BELGEKODU"), r.BelgeKodu},
             {QStringLiteral("BELGETARIHI"), r.BelgeTarihi},
             {QStringLiteral("VADETARIHI"), r.VadeTarihi},
             {QStringLiteral("BORC"), Dec(r.Borc)},
             {QStringLiteral("ALACAK"), Dec(r.Alacak)},
             {QStringLiteral("DOVIZID"), r.DovizID},
             {QStringLiteral("DOVIZKURU"), r.DovizKuru.IsZero() ? QVariant() : Dec(r.DovizKuru)},
             {QStringLiteral("DOVIZTUTARI"), Dec(r.DovizTutari)},
             {QStringLiteral("DEPOID"), r.DepoID},
             {QStringLiteral("MASRAFMERKEZIID"), r.MasrafMerkeziID},
             {QStringLiteral("ACIKLAMA"), r.Aciklama}}));
        // A debit raises the account's balance and a credit lowers it, the same sign the
        // statements use.
        AMoves.Add(CariBalance(), r.CariID, r.Borc - r.Alacak);
    }
    return ids;
}

// For callers with nothing else to write: the rows and the balances they move are committed
// together. If a row is refused, the exception leaves before Commit and before any balance is
// applied.
std::vector<qint64> PostCariHareket(TConnection &AConn, const std::vector<TCariHareketRow> &ARows) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    std::vector<qint64> ids = WriteCariHareket(AConn, ARows, moves);
    moves.Apply(AConn);
    scope.Commit();
    return ids;
}

namespace {
// The common part of the two deletions below. AWhere is a condition on the movement table with
// placeholders, and ABinds holds their values in the same order. The result is the number of
// movements deleted, which the callers pass on.
int DeleteCariHareketWhere(TConnection &AConn, const QString &AWhere,
                           const std::vector<QVariant> &ABinds) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    const int n = moves.DeleteMovements(AConn, CariBalance(), AWhere, ABinds);
    moves.Apply(AConn);
    scope.Commit();
    return n;
}
} // namespace

// The type belongs to the key, because BELGEID alone does not say which kind of document it names.
int DeleteCariHareketByBelge(TConnection &AConn, int AHareketTipID, qint64 ABelgeID) {
    return DeleteCariHareketWhere(AConn, QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                                  {AHareketTipID, ABelgeID});
}

int DeleteCariHareketByDetay(TConnection &AConn, int AHareketTipID, qint64 ADetayID) {
    return DeleteCariHareketWhere(AConn, QStringLiteral("HAREKETTIPID = ? AND DETAYID = ?"),
                                  {AHareketTipID, ADetayID});
}

// Both halves gather into the same moves, so an account's balance gets the old effect taken off
// and the new one added in a single Apply. Empty ARows leave the document without movements. The
// new rows carry their own type and BELGEID, and these have to equal the arguments, or the next
// replacement will not find them.
void ReplaceCariHareket(TConnection &AConn, int AHareketTipID, qint64 ABelgeID,
                        const std::vector<TCariHareketRow> &ARows) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    // Has to come before the new rows are written: they carry the same type and document and would
    // be deleted with the old ones.
    moves.DeleteMovements(AConn, CariBalance(), QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                          {AHareketTipID, ABelgeID});
    WriteCariHareket(AConn, ARows, moves);
    moves.Apply(AConn);
    scope.Commit();
}

// This and RecomputeCariBakiye only hand CariBalance to the general functions, so a change in that
// definition reaches them together with the posting code.
TDecimal CariBakiyeOfMovements(TConnection &AConn, qint64 ACariID) {
    return BalanceOfMovements(AConn, CariBalance(), ACariID);
}

int RecomputeCariBakiye(TConnection &AConn, std::optional<qint64> ACariID) {
    return RecomputeStoredBalances(AConn, CariBalance(), ACariID);
}
