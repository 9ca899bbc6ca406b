// The cheque and note vouchers: their tables, the procedures of the voucher
// forms, the pickers' lists and the own-cheque numbers.
#include "finance/cheques/db/EvrakDatabase.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "core/text/TextRoutines.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "finance/cheques/db/EvrakRows.h"
#include "money/db/ParaHareketDatabase.h"

#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;

// The ID columns where the forms send 0 for "none": stored as NULL, since a
// reference holds them.
const QStringList kOptionalIds{QStringLiteral("DOVIZID"), QStringLiteral("MASRAFMERKEZIID"),
                               QStringLiteral("BANKAID")};

// Changes only the listed columns, and only when the value reads as a whole number equal to 0:
// BANKAID 0 becomes NULL, while a CARIID of 0 stays 0. Call it after RecordValues and before the
// values are written.
void ZeroIdsToNull(std::vector<std::pair<QString, QVariant>> &AValues) {
    for (auto &[column, value] : AValues) {
        qint64 n = 0;
        if (kOptionalIds.contains(column) && WholeNumberOf(value, n) && n == 0)
            value = QVariant();
    }
}

// The columns the line's procedures never take: the database keeps them.
QStringList LineKept() {
    // RecomputeEvrakState writes the first two from the receipts, and PostLine and UnpostLine
    // write the third. As parameters they would let a form overwrite the status, the moved amount
    // or the link to the posting.
    return {QStringLiteral("ISLEMTIPI"), QStringLiteral("MAKBUZTUTARI"),
            QStringLiteral("CARIHAREKETID")};
}

// A voucher as its lines' postings read it.
struct TFisHead {
    qint64 ID = 0;
    int Tip = 0;
    qint64 CariID = 0;
    QString Kodu;
    QDateTime Tarih;
    // NULL when the voucher has no cost centre, otherwise a 64-bit whole number; ReadHead brings
    // it to that form so that SamePosting can compare it.
    QVariant MasrafMerkeziID;
    // Compares exactly what PostLine copies from the head into a movement, apart from the ID. A
    // head field newly used in PostLine has to be added here too, or changing it would leave old
    // postings in place.
    bool SamePosting(const TFisHead &AOther) const {
        return Tip == AOther.Tip && CariID == AOther.CariID && Kodu == AOther.Kodu &&
               Tarih == AOther.Tarih && MasrafMerkeziID == AOther.MasrafMerkeziID;
    }
};

// Must run inside the caller's transaction when ALock is set, since the lock is to last until the
// voucher has been written. A missing voucher is refused, so callers can use the result without a
// test.
TFisHead ReadHead(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID, bool ALock) {
    const TDataSet h = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT HAREKETTIPID, CARIID, BELGEKODU, BELGETARIHI, MASRAFMERKEZIID FROM "
                       "%1 WHERE ID = ?")
                .arg(AFamily.MainTable()) +
            (ALock ? AConn.ForUpdate() : QString()),
        {AID});
    if (h.IsEmpty())
        TableWriter::RefuseMissingRecord(AID);
    TFisHead head;
    head.ID = AID;
    head.Tip = h.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger();
    head.CariID = h.Value(0, QStringLiteral("CARIID")).AsLargeInt();
    head.Kodu = h.Value(0, QStringLiteral("BELGEKODU")).AsString();
    // The time of day is dropped, so saving a voucher with another hour on the same day does not
    // count as a new posting date.
    head.Tarih = DayOf(h.Value(0, QStringLiteral("BELGETARIHI")).Value());
    head.MasrafMerkeziID = h.Value(0, QStringLiteral("MASRAFMERKEZIID")).Value();
    // Converted to one number type whatever the driver returned, because the value is later
    // compared as a variant. NULL is left alone, as reading it as a number would lose the
    // difference between none and 0.
    if (head.MasrafMerkeziID.isValid() && !head.MasrafMerkeziID.isNull())
        head.MasrafMerkeziID = h.Value(0, QStringLiteral("MASRAFMERKEZIID")).AsLargeInt();
    return head;
}

// Each family accepts only its own two movement types, so a note's type cannot be stored in the
// cheque table, where the postings would be filed under the wrong movement.
void CheckTip(const TProcContext &ctx, const TEvrakFamily &AFamily) {
    const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
    if (!AFamily.IsVoucherType(tip))
        ctx.Raise(QStringLiteral("%1 bordrosunun hareket tipi %2 ya da %3 olmalıdır: %4")
                      .arg(AFamily.Word)
                      .arg(AFamily.Giris)
                      .arg(AFamily.Cikis)
                      .arg(tip));
}

// The line's one effect: a cheque received (21, 60) credits the voucher's
// account, one given (22, 61) debits it, by the cheque's amount, under the
// voucher's code and date and the cheque's due date.
void PostLine(TConnection &AConn, const TEvrakFamily &AFamily, const TFisHead &AHead,
              qint64 ALineID) {
    // Reads the line back from the table instead of taking the caller's values, so the line must
    // be inserted or updated before this is called. Columns the caller did not send are then
    // posted with what is stored.
    const TDataSet l = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT TUTAR, VADETARIHI, DOVIZID, DOVIZKURU, DOVIZTUTARI, ACIKLAMA, %1 "
                       "FROM %2 WHERE ID = ?")
            .arg(AFamily.NoColumn, AFamily.LineTable()),
        {ALineID});
    if (l.IsEmpty())
        TableWriter::RefuseMissingRecord(ALineID);
    TCariHareketRow c;
    c.CariID = AHead.CariID;
    c.HareketTipID = AHead.Tip;
    // The movement carries both IDs: BELGEID lets the voucher's delete remove all its movements at
    // once, DETAYID lets UnpostLine find the movement of a single line.
    c.BelgeID = AHead.ID;
    c.DetayID = ALineID;
    c.BelgeKodu = AHead.Kodu;
    c.BelgeTarihi = AHead.Tarih;
    c.VadeTarihi = DayOf(l.Value(0, QStringLiteral("VADETARIHI")).Value());
    // The amount goes to one side only. A line of 1,000 on a voucher of type Giris gives Alacak
    // 1,000; on the other type it gives Borc 1,000.
    const TDecimal tutar = l.Value(0, QStringLiteral("TUTAR")).AsDecimal();
    (AHead.Tip == AFamily.Giris ? c.Alacak : c.Borc) = tutar;
    const QVariant doviz = l.Value(0, QStringLiteral("DOVIZID")).Value();
    // No currency is passed on as NULL, not as 0, since a reference column would look for a
    // currency with the ID 0.
    c.DovizID = doviz.isNull() ? QVariant() : QVariant(TField(doviz).AsLargeInt());
    c.DovizKuru = l.Value(0, QStringLiteral("DOVIZKURU")).AsDecimal();
    c.DovizTutari = l.Value(0, QStringLiteral("DOVIZTUTARI")).AsDecimal();
    c.MasrafMerkeziID = AHead.MasrafMerkeziID;
    c.Aciklama = l.Value(0, QStringLiteral("ACIKLAMA")).AsString();
    // One row is handed over, so the first ID returned is its movement. The balance change goes
    // through the transaction's shared collector, the same one UnpostLine uses.
    const qint64 movement = WriteCariHareket(AConn, {c}, TransactionBalanceMoves(AConn))[0];
    // The line can name the movement only once it exists, because CARIHAREKETID is declared as a
    // reference to the movement table.
    TableWriter::Update(AConn, *TSchema::Company().Table(AFamily.LineTable()), ALineID,
                        {{QStringLiteral("CARIHAREKETID"), movement}});
}

// The line lets go of its movement, which goes with its effect on the balance.
void UnpostLine(TConnection &AConn, const TEvrakFamily &AFamily, int ATip, qint64 ALineID) {
    // The link is cleared first: while the line still names the movement, the reference stands in
    // the way of deleting it.
    TableWriter::Update(AConn, *TSchema::Company().Table(AFamily.LineTable()), ALineID,
                        {{QStringLiteral("CARIHAREKETID"), QVariant()}});
    // ATip has to be the type the line was posted under. DETAYID alone is not enough, since cheque
    // lines and note lines live in separate tables and may have the same ID.
    TransactionBalanceMoves(AConn).DeleteMovements(
        AConn, CariBalance(), QStringLiteral("HAREKETTIPID = ? AND DETAYID = ?"), {ATip, ALineID});
}

// The IDs are read in full before the caller changes any line, so posting again does not disturb
// the list being walked. A voucher without lines gives an empty list.
std::vector<qint64> LineIds(TConnection &AConn, const TEvrakFamily &AFamily, qint64 ABelgeID) {
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT ID FROM %1 WHERE BELGEID = ? ORDER BY ID").arg(AFamily.LineTable()),
        {ABelgeID});
    std::vector<qint64> ids;
    for (int i = 0; i < rows.RecordCount(); ++i)
        ids.push_back(rows.Value(i, QStringLiteral("ID")).AsLargeInt());
    return ids;
}

// The first line of the voucher a receipt has moved, as its number; empty
// when none has been.
QString MovedLineOf(TConnection &AConn, const TEvrakFamily &AFamily, qint64 ABelgeID) {
    // EXISTS keeps a line to one result row however many receipts name it. Only the first row is
    // used, so the message names the line with the lowest ID.
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT D.%1 FROM %2 D WHERE D.BELGEID = ? AND EXISTS (SELECT 1 FROM %3 R "
                       "WHERE R.%4 = D.ID) ORDER BY D.ID")
            .arg(AFamily.NoColumn, AFamily.LineTable(), AFamily.MakbuzLineTable(),
                 AFamily.IdColumn),
        {ABelgeID});
    if (rows.IsEmpty())
        return QString();
    const QString no = rows.Value(0, AFamily.NoColumn).AsString();
    // An empty result means that nothing has been moved, so a moved line with an empty number has
    // to return something else.
    return no.isEmpty() ? QStringLiteral("?") : no;
}

// Joins the number, the family's word and the consequence. For cheque 0045 and "Silinemez" the
// text reads "0045 Nolu Çek Makbuz İşlemi Görmüş; Silinemez.!". AWhat is read as UTF-8 because the
// callers pass Turkish literals.
QString MovedText(const TEvrakFamily &AFamily, const QString &ANo, const char *AWhat) {
    return QStringLiteral("%1 Nolu %2 Makbuz İşlemi Görmüş; %3.!")
        .arg(ANo, AFamily.Word, QString::fromUtf8(AWhat));
}

// ---------------------------------------------------------------------------
// Own-cheque numbers

// Whole numbers of any length compared as numbers.
bool NumberLess(const QString &A, const QString &B) {
    // Both texts must consist of digits only. Without leading zeros the shorter number is the
    // smaller one, and equal lengths compare like text: "99" comes before "100", which plain text
    // order would reverse. No conversion to an integer means no overflow on long numbers.
    const QString a = WithoutLeadingZeros(A), b = WithoutLeadingZeros(B);
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Adds one digit by digit, so the length is not limited by an integer type. "0199" loses its zero
// and becomes "200"; "999" turns into "000" and then gets a 1 in front, giving "1000". The text
// must be digits only.
QString PlusOne(const QString &ADigits) {
    QString s = WithoutLeadingZeros(ADigits);
    int i = int(s.size()) - 1;
    while (i >= 0 && s[i] == QLatin1Char('9')) {
        s[i] = QLatin1Char('0');
        --i;
    }
    // The index falls below 0 only when every digit was a 9; otherwise it stands on the last digit
    // that can be raised without a carry.
    if (i < 0)
        s.prepend(QLatin1Char('1'));
    else
        s[i] = QChar(s[i].unicode() + 1);
    return s;
}

// Two numbers of cheques are one when they read the same, or as numbers
// ("0045" and "45").
bool SameNumber(const QString &A, const QString &B) {
    // Zeros are ignored only when both sides are pure digits; "A045" and "A45" remain two numbers.
    const QString a = A.trimmed(), b = B.trimmed();
    if (a == b)
        return true;
    return AllDigits(a) && AllDigits(b) && WithoutLeadingZeros(a) == WithoutLeadingZeros(b);
}

QStringList OwnNumbers(TConnection &AConn, qint64 ABankaID, qint64 AExceptLine) {
    // Takes only vouchers of type Cikis, so a customer's cheque that happens to carry the same
    // number does not count. AExceptLine leaves out the line being saved; 0 leaves out none.
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT D.ID, D.CEKNO FROM TBL_CEK_DETAY D JOIN TBL_CEK_MAIN M ON M.ID = "
                       "D.BELGEID WHERE M.HAREKETTIPID = ? AND D.BANKAID = ?"),
        {CekFamily().Cikis, ABankaID});
    QStringList out;
    for (int i = 0; i < rows.RecordCount(); ++i)
        if (rows.Value(i, QStringLiteral("ID")).AsLargeInt() != AExceptLine)
            out << rows.Value(i, QStringLiteral("CEKNO")).AsString();
    return out;
}

// An own cheque's number is the bank account's once: the account is locked
// while its numbers are read and the line is written, so that two vouchers
// given the same proposal at once cannot both keep it.
void RefuseTakenOwnNumber(TConnection &AConn, const TEvrakFamily &AFamily, const TFisHead &AHead,
                          const QVariant &ABankaID, const QString &ANo, qint64 AExceptLine) {
    // Nothing to check for notes, for vouchers of the other type, without a bank account or
    // without a number. These cases return before a lock is taken, so they do not hold up other
    // users of the account.
    qint64 banka = 0;
    if (!AFamily.IsCek || AHead.Tip != AFamily.Cikis || !WholeNumberOf(ABankaID, banka) ||
        banka <= 0 || ANo.trimmed().isEmpty())
        return;
    // The row is read for its lock, not for its content. It must come before OwnNumbers: read the
    // other way round, two vouchers could both see the number as free. The caller's transaction
    // has to be open already.
    if (QueryToDataSet(
            AConn, QStringLiteral("SELECT ID FROM TBL_BANKA_MAIN WHERE ID = ?") + AConn.ForUpdate(),
            {banka})
            .IsEmpty())
        return; // the reference refuses it when the line is written
    // Compared here and not in SQL, because "0045" and "45" are the same number although the
    // stored texts differ.
    for (const QString &no : OwnNumbers(AConn, banka, AExceptLine))
        if (SameNumber(no, ANo))
            throw EDatabaseError(QStringLiteral("%1 Nolu Çek Bu Banka Hesabında Zaten Kayıtlı.!")
                                     .arg(ANo.trimmed()));
}

// ---------------------------------------------------------------------------
// Tables

void DeclareTables(const TEvrakFamily &AFamily) {
    TSchema &schema = TSchema::Company();
    const QString main = AFamily.MainTable();
    const QString line = AFamily.LineTable();
    const QString usedBy =
        AFamily.IsCek ? QStringLiteral("Çek Bordrosu") : QStringLiteral("Senet Bordrosu");
    std::vector<TColumnDef> head{C{QStringLiteral("BELGEKODU"), T::Text, 50},
                                 C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
                                 C{QStringLiteral("CARIID"), T::Integer, 0, true},
                                 C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
                                 C{QStringLiteral("VADEORTALAMAGUNU"), T::Integer, 0, false, 0},
                                 C{QStringLiteral("VADEORTALAMASI"), T::DateTime},
                                 C{QStringLiteral("DOVIZID"), T::Integer},
                                 DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
                                 DecimalColumn(QStringLiteral("DOVIZTUTARI"), 21, 6, false, 0),
                                 DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
                                 C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
                                 C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
                                 C{QStringLiteral("ACIKLAMA"), T::Text, 100}};
    // Exists for the cheque family only, so a statement that names it must not be shared with the
    // note vouchers.
    if (AFamily.IsCek)
        head.push_back(C{QStringLiteral("ISFIRMACEKI"), T::Boolean, 0, false, 0});
    // The first index fits the browse list, which filters by movement type and orders by date; the
    // second fits lookups by account.
    schema.AddTable(
        {main,
         head,
         {TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")}, false},
          TIndexDef{{QStringLiteral("CARIID")}, false}}});
    std::vector<TColumnDef> lines{C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                                  C{AFamily.NoColumn, T::Text, 50, true},
                                  C{QStringLiteral("VADETARIHI"), T::DateTime, 0, true}};
    if (AFamily.IsCek) {
        // A cheque carries the bank's name and account number as text, for banks the company has
        // no account with, and BANKAID for its own accounts. LineListSql chooses between the two
        // when reading.
        lines.push_back(C{QStringLiteral("BANKAADI"), T::Text, 50});
        lines.push_back(C{QStringLiteral("HESAPNO"), T::Text, 50});
        lines.push_back(C{QStringLiteral("BANKAID"), T::Integer});
    } else {
        lines.push_back(C{QStringLiteral("KEFIL"), T::Text, 255});
    }
    for (TColumnDef c : {C{QStringLiteral("DOVIZID"), T::Integer},
                         DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
                         DecimalColumn(QStringLiteral("DOVIZTUTARI"), 21, 6, false, 0),
                         DecimalColumn(QStringLiteral("TUTAR"), 21, 6, true, 0),
                         C{QStringLiteral("ACIKLAMA"), T::Text, 100}})
        lines.push_back(c);
    if (AFamily.IsCek)
        lines.push_back(C{QStringLiteral("RESIM"), T::Text, 255});
    // The same three columns that LineKept keeps out of the procedures' parameters. A further
    // column maintained by the database belongs in both places.
    for (TColumnDef c : {C{QStringLiteral("ISLEMTIPI"), T::Integer, 0, true, 0},
                         DecimalColumn(QStringLiteral("MAKBUZTUTARI"), 21, 6, true, 0),
                         C{QStringLiteral("CARIHAREKETID"), T::Integer}})
        lines.push_back(c);
    std::vector<TIndexDef> lineIndexes{TIndexDef{{QStringLiteral("BELGEID")}, false},
                                       TIndexDef{{QStringLiteral("ISLEMTIPI")}, false},
                                       TIndexDef{{QStringLiteral("VADETARIHI")}, false}};
    // Fits the reads by bank account, such as OwnNumbers and the picker's filter. The rule that an
    // own number is used once is kept by RefuseTakenOwnNumber.
    if (AFamily.IsCek)
        lineIndexes.push_back(TIndexDef{{QStringLiteral("BANKAID"), AFamily.NoColumn}, false});
    schema.AddTable({line, lines, lineIndexes});
    // The voucher's delete removes its lines itself (refusing moved ones);
    // an account, a currency, a cost centre or a bank that a voucher names stays.
    schema.AddReference({line, QStringLiteral("BELGEID"), main, false, usedBy});
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CARIID", "TBL_CARI_MAIN"},
             {"DOVIZID", "TBL_DOVIZ_MAIN"},
             {"MASRAFMERKEZIID", "TBL_MASRAF_MERKEZI"}})
        schema.AddReference({main, QLatin1String(column), QLatin1String(target), false, usedBy});
    // The reference from the line to its movement sets the order in all code below: the line lets
    // go of the movement or is deleted before the movement is.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"DOVIZID", "TBL_DOVIZ_MAIN"}, {"CARIHAREKETID", "TBL_CARI_HAREKET"}})
        schema.AddReference({line, QLatin1String(column), QLatin1String(target), false, usedBy});
    if (AFamily.IsCek)
        schema.AddReference(
            {line, QStringLiteral("BANKAID"), QStringLiteral("TBL_BANKA_MAIN"), false, usedBy});
}

// Whether a value a caller sends is the one stored, read as the column's type.
bool SameValue(const TColumnDef &AColumn, const QVariant &AStored, const QVariant &AGiven) {
    // Used to tell whether a moved cheque would really change. NULL equals only NULL, except that
    // in text columns NULL and an empty text count as the same, since a form may send either for
    // an empty field.
    const TField stored(AStored), given(AGiven);
    if (stored.IsNull() || given.IsNull())
        return stored.IsNull() == given.IsNull() ||
               (AColumn.Type == T::Text && stored.AsString().isEmpty() &&
                given.AsString().isEmpty());
    switch (AColumn.Type) {
    // Compared as decimals, so the same amount sent in another form, for instance as text, is not
    // taken for a change.
    case T::Decimal:
        return stored.AsDecimal() == given.AsDecimal();
    case T::Integer:
    case T::BigInt:
    case T::Boolean:
        return stored.AsLargeInt() == given.AsLargeInt();
    case T::DateTime:
        // Only the day counts, so a form that sends the same due date with another time of day is
        // not refused.
        return stored.AsDateTime().date() == given.AsDateTime().date();
    default:
        return stored.AsString() == given.AsString();
    }
}

// Left joins keep the voucher in the result when it has no currency or no cost centre; an inner
// join would make it disappear.
QString VoucherListSql(const TEvrakFamily &AFamily) {
    return QStringLiteral("SELECT M.*, C.CARIKODU, C.CARIADI, DV.DOVIZADI, MM.ACIKLAMA AS "
                          "MASRAFMERKEZI FROM %1 M LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID "
                          "LEFT JOIN TBL_DOVIZ_MAIN DV ON DV.ID = M.DOVIZID LEFT JOIN "
                          "TBL_MASRAF_MERKEZI MM ON MM.ID = M.MASRAFMERKEZIID WHERE M.ID = ?")
        .arg(AFamily.MainTable());
}

// The lines with the voucher's date beside them: an own cheque shows its
// bank account's name and number.
QString LineListSql(const TEvrakFamily &AFamily, const QString &AWhere) {
    // The columns come from the declared table, so a column added there is listed without a change
    // here. For the same reason the table must be declared before this runs.
    const TTableDef &line = *TSchema::Company().Table(AFamily.LineTable());
    QStringList columns;
    for (const QString &c : line.ColumnNames()) {
        // The linked account's own name wins. Without a BANKAID the join finds nothing, and
        // COALESCE falls back to the text stored on the line.
        if (AFamily.IsCek && c == QLatin1String("BANKAADI"))
            columns << QStringLiteral("COALESCE(B.BANKAADI, D.BANKAADI) AS BANKAADI");
        else if (AFamily.IsCek && c == QLatin1String("HESAPNO"))
            columns << QStringLiteral("COALESCE(B.HESAPNO, D.HESAPNO) AS HESAPNO");
        else
            columns << QStringLiteral("D.") + c;
    }
    // FISTARIHI is the name WithDueDays looks for, so it must not be renamed here alone.
    return QStringLiteral("SELECT %1, M.BELGETARIHI AS FISTARIHI, M.HAREKETTIPID FROM %2 D JOIN %3 "
                          "M ON M.ID = D.BELGEID %4 WHERE %5 ORDER BY D.ID")
        .arg(columns.join(QStringLiteral(", ")), AFamily.LineTable(), AFamily.MainTable(),
             AFamily.IsCek ? QStringLiteral("LEFT JOIN TBL_BANKA_MAIN B ON B.ID = D.BANKAID")
                           : QString(),
             AWhere);
}

// The due days of each line: its due date less its voucher's date.
TDataSet WithDueDays(const TDataSet &ALines) {
    // A voucher of 1 March with a line due 31 March gives 30. A due date before the voucher's date
    // gives a negative number, and a missing date on either side gives NULL.
    return WithColumn(ALines, QStringLiteral("VADE"), [&](int ARow) {
        const QDate due = DayOf(ALines.Value(ARow, QStringLiteral("VADETARIHI")).Value()).date();
        const QDate day = DayOf(ALines.Value(ARow, QStringLiteral("FISTARIHI")).Value()).date();
        return due.isValid() && day.isValid() ? QVariant(day.daysTo(due)) : QVariant();
    });
}

void RegisterProcedures(const TEvrakFamily &AFamily, TProcCatalogue &ACat) {
    // The handlers below keep this pointer and run long after this function has returned, so the
    // family must live as long as the catalogue. The local references to the tables are looked up
    // again inside each handler instead of being captured.
    const TEvrakFamily *f = &AFamily;
    const QString stem = AFamily.Stem;
    const TTableDef &main = *TSchema::Company().Table(AFamily.MainTable());
    const TTableDef &line = *TSchema::Company().Table(AFamily.LineTable());
    // Left out of the parameters because setAverage derives it. A date sent by a form could
    // contradict the day count stored beside it.
    const QStringList headKept{QStringLiteral("VADEORTALAMASI")};
    const QStringList headRequired{QStringLiteral("CARIID"), QStringLiteral("HAREKETTIPID"),
                                   QStringLiteral("BELGETARIHI")};
    const QStringList lineRequired{QStringLiteral("BELGEID"), AFamily.NoColumn,
                                   QStringLiteral("VADETARIHI")};

    // Turns the average from days into a date: a voucher of 10 March with 25 days gets 4 April.
    // Both values are read from the stored row, so this runs after the insert or update and also
    // works when the caller sent only one of them.
    auto setAverage = [f](TConnection &AConn, qint64 AID) {
        const TDataSet h = QueryToDataSet(
            AConn,
            QStringLiteral("SELECT BELGETARIHI, VADEORTALAMAGUNU FROM %1 WHERE ID = ?")
                .arg(f->MainTable()),
            {AID});
        const QDateTime day = DayOf(h.Value(0, QStringLiteral("BELGETARIHI")).Value());
        TableWriter::Update(
            AConn, *TSchema::Company().Table(f->MainTable()), AID,
            {{QStringLiteral("VADEORTALAMASI"),
              day.addDays(h.Value(0, QStringLiteral("VADEORTALAMAGUNU")).AsInteger())}});
    };

    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_INSERT").arg(stem),
                           RecordParams(main, false, headRequired, headKept),
                           [f, headKept, setAverage](TProcContext &ctx) {
                               const TTableDef &main = *TSchema::Company().Table(f->MainTable());
                               // Checked before the transaction is opened, since it needs only the
                               // parameter.
                               CheckTip(ctx, *f);
                               auto values = RecordValues(main, ctx, true, headKept);
                               ZeroIdsToNull(values);
                               TTransactionScope scope(ctx.Conn);
                               const qint64 id = TableWriter::Insert(ctx.Conn, main, values);
                               setAverage(ctx.Conn, id);
                               // The new ID is what the form uses to save the lines afterwards.
                               // The insert posts nothing itself, because the movements belong to
                               // the lines.
                               ctx.SetReturn(id);
                               scope.Commit();
                           }});

    // A voucher saved again: a stale version is refused; its movement type
    // stays; its account stays while a receipt has moved one of its cheques;
    // a new code, date, account or cost centre moves every line's posting.
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_UPDATE").arg(stem),
        RecordParams(main, true, headRequired, headKept),
        [f, headKept, setAverage](TProcContext &ctx) {
            const TTableDef &main = *TSchema::Company().Table(f->MainTable());
            CheckTip(ctx, *f);
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            // The lock comes before every check, so the account, the type and the moved lines
            // cannot change between the test and the write. The head as it was is kept for
            // comparison with the saved one.
            const TFisHead before = ReadHead(ctx.Conn, *f, id, true);
            auto values = RecordValues(main, ctx, true, headKept);
            ZeroIdsToNull(values);
            // The movements of the lines are filed under the type and found again by it. Another
            // type would also turn a credit into a debit.
            if (HasValue(values, QStringLiteral("HAREKETTIPID")) &&
                TField(ValueOf(values, QStringLiteral("HAREKETTIPID"))).AsInteger() != before.Tip)
                ctx.Raise(QStringLiteral("Kayıtlı Bir Bordronun Hareket Tipi Değiştirilemez.!"));
            // A receipt has already worked with the cheque under the old account. The check runs
            // only when the account really differs, so sending the same one again passes.
            if (HasValue(values, QStringLiteral("CARIID")) &&
                TField(ValueOf(values, QStringLiteral("CARIID"))).AsLargeInt() != before.CariID)
                if (const QString moved = MovedLineOf(ctx.Conn, *f, id); !moved.isEmpty())
                    ctx.Raise(MovedText(*f, moved, "Bordronun Carisi Değiştirilemez"));
            UpdateRecord(ctx, main, values);
            // Comes after the update, because a new date or a new day count moves the average
            // date.
            setAverage(ctx.Conn, id);
            // Read back from the table, so columns that were not sent are compared with their
            // stored values. The row is already locked by the first read.
            const TFisHead after = ReadHead(ctx.Conn, *f, id, false);
            // A save that changes only the note or the totals leaves the movements untouched. When
            // the date moves, every line is posted again, also those a receipt has moved, since
            // that date stands in each movement.
            if (!before.SamePosting(after))
                for (const qint64 lineId : LineIds(ctx.Conn, *f, id)) {
                    // The old movement goes first, so that the balance never holds the line's
                    // amount twice.
                    UnpostLine(ctx.Conn, *f, before.Tip, lineId);
                    PostLine(ctx.Conn, *f, after, lineId);
                }
            scope.Commit();
        }});

    QStringList lineExcept = LineKept();
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_INSERT").arg(stem),
        RecordParams(line, false, lineRequired, lineExcept), [f, lineExcept](TProcContext &ctx) {
            const TTableDef &line = *TSchema::Company().Table(f->LineTable());
            TTransactionScope scope(ctx.Conn);
            // Refuses a line whose voucher does not exist and supplies what the posting needs:
            // type, account, code, date and cost centre.
            const TFisHead head =
                ReadHead(ctx.Conn, *f, ctx.Int64(QStringLiteral("@BELGEID")), false);
            auto values = RecordValues(line, ctx, true, lineExcept);
            ZeroIdsToNull(values);
            // Written as not greater than zero, so that 0 and negative amounts are caught by one
            // test. A negative amount would post to the opposite side.
            if (!(TField(ValueOf(values, QStringLiteral("TUTAR"))).AsDecimal() > TDecimal()))
                ctx.Raise(QStringLiteral("Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"));
            // The line has no ID yet, so 0 is passed and every stored number of the account is
            // compared.
            RefuseTakenOwnNumber(ctx.Conn, *f, head, ValueOf(values, QStringLiteral("BANKAID")),
                                 ValueOf(values, f->NoColumn).toString(), 0);
            // A new line starts with no receipt: status 0 and nothing moved, the same values
            // RecomputeEvrakState gives when the last receipt row is gone.
            PutValue(values, QStringLiteral("ISLEMTIPI"), 0);
            PutValue(values, QStringLiteral("MAKBUZTUTARI"), DecimalValue(TDecimal()));
            const qint64 lineId = TableWriter::Insert(ctx.Conn, line, values);
            // Needs the ID from the insert, and the inserted row to read from.
            PostLine(ctx.Conn, *f, head, lineId);
            ctx.SetReturn(lineId);
            scope.Commit();
        }});

    // A cheque a receipt has moved keeps what it is: only its note and its
    // picture may change (a voucher saved again sends every line as it is).
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_UPDATE").arg(stem), RecordParams(line, true, {}, lineExcept),
        [f, lineExcept](TProcContext &ctx) {
            const TTableDef &line = *TSchema::Company().Table(f->LineTable());
            const qint64 lineId = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            // Locks the cheque's row, the same row a receipt's save locks in MakbuzAccess. A
            // receipt therefore cannot move the cheque between the check below and the update.
            const TDataSet stored =
                QueryToDataSet(ctx.Conn,
                               QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(f->LineTable()) +
                                   ctx.Conn.ForUpdate(),
                               {lineId});
            if (stored.IsEmpty())
                TableWriter::RefuseMissingRecord(lineId);
            auto values = RecordValues(line, ctx, true, lineExcept);
            ZeroIdsToNull(values);
            const qint64 belgeBefore = stored.Value(0, QStringLiteral("BELGEID")).AsLargeInt();
            const bool moved = EvrakMoved(ctx.Conn, *f, lineId);
            if (moved) {
                // Only the columns that were sent are compared. The first one that differs stops
                // the save, and the message names the cheque by its stored number, not by the one
                // being sent.
                for (const auto &[column, value] : values) {
                    if (column == QLatin1String("ACIKLAMA") || column == QLatin1String("RESIM"))
                        continue;
                    if (!SameValue(*line.Column(column), stored.Value(0, column).Value(), value))
                        ctx.Raise(MovedText(*f, stored.Value(0, f->NoColumn).AsString(),
                                            "Değiştirilemez"));
                }
            } else if (HasValue(values, QStringLiteral("TUTAR")) &&
                       !(TField(ValueOf(values, QStringLiteral("TUTAR"))).AsDecimal() >
                         TDecimal())) {
                ctx.Raise(QStringLiteral("Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"));
            }
            // The line may be handed to another voucher. Without a BELGEID among the values it
            // stays where it is.
            const qint64 belge =
                HasValue(values, QStringLiteral("BELGEID"))
                    ? TField(ValueOf(values, QStringLiteral("BELGEID"))).AsLargeInt()
                    : belgeBefore;
            // Two heads are needed when the voucher changes: the old one gives the type the
            // movement is filed under, the new one supplies the data for the next posting. If the
            // voucher is the same, one read serves both.
            const TFisHead headBefore = ReadHead(ctx.Conn, *f, belgeBefore, false);
            const TFisHead head =
                belge == belgeBefore ? headBefore : ReadHead(ctx.Conn, *f, belge, false);
            // A moved cheque has just been shown to keep its number, bank and voucher, so there is
            // nothing to check. For the others, values not sent come from the stored line, and the
            // line's own ID is left out so that it does not clash with itself.
            if (!moved)
                RefuseTakenOwnNumber(ctx.Conn, *f, head,
                                     !f->IsCek ? QVariant()
                                     : HasValue(values, QStringLiteral("BANKAID"))
                                         ? ValueOf(values, QStringLiteral("BANKAID"))
                                         : stored.Value(0, QStringLiteral("BANKAID")).Value(),
                                     HasValue(values, f->NoColumn)
                                         ? ValueOf(values, f->NoColumn).toString()
                                         : stored.Value(0, f->NoColumn).AsString(),
                                     lineId);
            // Must come before the posting, because PostLine reads the line from the table.
            UpdateRecord(ctx, line, values);
            if (!moved) {
                UnpostLine(ctx.Conn, *f, headBefore.Tip, lineId);
                PostLine(ctx.Conn, *f, head, lineId);
            }
            scope.Commit();
        }});

    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_DELETE").arg(stem),
        {ProcParams::Required("@ID", TParamType::Integer)},
        [f](TProcContext &ctx) {
            const qint64 lineId = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            // The movement type is fetched together with the number now, because it can no longer
            // be reached through the line once that is deleted.
            const TDataSet stored = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT D.%1, M.HAREKETTIPID FROM %2 D JOIN %3 M ON M.ID = "
                               "D.BELGEID WHERE D.ID = ?")
                        .arg(f->NoColumn, f->LineTable(), f->MainTable()) +
                    ctx.Conn.ForUpdate(),
                {lineId});
            if (stored.IsEmpty())
                TableWriter::RefuseMissingRecord(lineId);
            // Checked while the line is locked. Deleting a moved cheque would leave a receipt row
            // pointing at nothing.
            if (EvrakMoved(ctx.Conn, *f, lineId))
                ctx.Raise(MovedText(*f, stored.Value(0, f->NoColumn).AsString(), "Silinemez"));
            const int tip = stored.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger();
            // The line goes before its movement, since it is the line that refers to the movement.
            // UnpostLine is not needed here, as the link disappears with the row.
            TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(f->LineTable()), lineId);
            TransactionBalanceMoves(ctx.Conn).DeleteMovements(
                ctx.Conn, CariBalance(), QStringLiteral("HAREKETTIPID = ? AND DETAYID = ?"),
                {tip, lineId});
            scope.Commit();
        }});

    // The voucher with its lines and their postings; refused while a
    // receipt has moved one of its cheques.
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_DELETE").arg(stem),
        {ProcParams::Required("@ID", TParamType::Integer),
         ProcParams::P("@ROWVERSION", TParamType::Integer)},
        [f](TProcContext &ctx) {
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            // Locks the voucher first, so the version compared next is still the current one when
            // the delete runs. It also makes sure that the row RefuseStaleDelete reads exists.
            const TFisHead head = ReadHead(ctx.Conn, *f, id, true);
            RefuseStaleDelete(ctx, f->MainTable(), id);
            if (const QString moved = MovedLineOf(ctx.Conn, *f, id); !moved.isEmpty())
                ctx.Raise(MovedText(*f, moved, "Bordro Silinemez"));
            // The order follows the references: the lines name both the voucher and the movements,
            // so they go first, then the movements, then the voucher itself.
            ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE BELGEID = ?").arg(f->LineTable()),
                           {id});
            // Takes all the voucher's movements in one step. The type is part of the condition
            // because a voucher of the other family may have the same ID.
            TransactionBalanceMoves(ctx.Conn).DeleteMovements(
                ctx.Conn, CariBalance(), QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                {head.Tip, id});
            TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(f->MainTable()), id);
            scope.Commit();
        }});

    // The text is built once at registration and copied into the handler, since it depends only on
    // the family and not on the call.
    const QString mainList = VoucherListSql(AFamily);
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_LIST").arg(stem),
        {ProcParams::Required("@ID", TParamType::Integer)},
        [mainList](TProcContext &ctx) { ctx.Select(mainList, {ctx.Int64(QStringLiteral("@ID"))}); },
        true});

    // A voucher's lines by "@BELGEID", or one cheque by "@ID" (the receipts
    // read what they show of it, MAKBUZTUTARI among its columns).
    const QString byVoucher = LineListSql(AFamily, QStringLiteral("D.BELGEID = ?"));
    const QString byId = LineListSql(AFamily, QStringLiteral("D.ID = ?"));
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_LIST").arg(stem),
        {ProcParams::P("@BELGEID", TParamType::Integer), ProcParams::P("@ID", TParamType::Integer)},
        [byVoucher, byId](TProcContext &ctx) {
            // "@ID" wins when both are given; "@BELGEID" is read only when "@ID" is null.
            const bool one = !ctx.IsNull(QStringLiteral("@ID"));
            ctx.AddResult(WithDueDays(QueryToDataSet(
                ctx.Conn, one ? byId : byVoucher,
                {one ? ctx.Int64(QStringLiteral("@ID")) : ctx.Int64(QStringLiteral("@BELGEID"))})));
        },
        true});

    const QString browse =
        QStringLiteral("SELECT M.ID, M.BELGEKODU, M.BELGETARIHI, M.CARIID, C.CARIKODU, C.CARIADI, "
                       "M.TOPLAMTUTAR, M.HAREKETTIPID FROM %1 M LEFT JOIN TBL_CARI_MAIN C ON C.ID "
                       "= M.CARIID")
            .arg(AFamily.MainTable());
    ACat.Register(
        TProcDef{QStringLiteral("SP_%1_MAIN_BROWSE").arg(stem),
                 {ProcParams::P("@HAREKETTIPID", TParamType::Integer, 0)},
                 [browse](TProcContext &ctx) {
                     const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
                     // The default 0 means every type. Both branches sort by date and then by ID,
                     // so vouchers of one day keep a fixed order.
                     if (tip > 0)
                         ctx.Select(browse + QStringLiteral(" WHERE M.HAREKETTIPID = ? ORDER BY "
                                                            "M.BELGETARIHI, M.ID"),
                                    {tip});
                     else
                         ctx.Select(browse + QStringLiteral(" ORDER BY M.BELGETARIHI, M.ID"));
                 },
                 true});
}

// The status as the lists show it, made by the statement itself.
QString DurumSql(const QString &AColumn) {
    // Covers 0, a cheque no receipt has touched, and the codes 1 to 11 of the operations. Any
    // other code gives NULL, as there is no ELSE. The texts are placed between single quotes as
    // they are, so none of them may contain one.
    QString sql = QStringLiteral("CASE %1").arg(AColumn);
    for (int code = 0; code <= 11; ++code)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(code).arg(EvrakDurumText(code));
    return sql + QStringLiteral(" END");
}

// The picker's list: the cheques (notes) of a voucher movement type, of
// the statuses an operation may take, of an account, due between two dates
// and, for cheques, of a bank account; with their open amount.
void RegisterList(const TEvrakFamily &AFamily, TProcCatalogue &ACat) {
    using ProcParams::P;
    const TEvrakFamily *f = &AFamily;
    std::vector<TProcParamDef> params{P("@HAREKETTIPID", TParamType::Integer, 0),
                                      P("@ISLEMTIPS", TParamType::String),
                                      P("@CARIID", TParamType::Integer, 0),
                                      P("@ILKVADETARIHI", TParamType::DateTime),
                                      P("@SONVADETARIHI", TParamType::DateTime),
                                      P("@CARIKODU", TParamType::String),
                                      P("@CARIADI", TParamType::String),
                                      P(QLatin1Char('@') + AFamily.NoColumn, TParamType::String)};
    // Declared for cheques only. The handler must therefore ask for it only behind the same IsCek
    // test.
    if (AFamily.IsCek)
        params.push_back(P("@BANKAID", TParamType::Integer, 0));
    // One column of the list differs by family: the bank's name for cheques, the guarantor text
    // KEFIL for notes. The bank join below is added under the same condition, as this expression
    // uses its alias B.
    const QString bank = AFamily.IsCek ? QStringLiteral("COALESCE(B.BANKAADI, D.BANKAADI) AS "
                                                        "BANKAADI")
                                       : QStringLiteral("D.KEFIL");
    // KALANTUTAR is what is still open: a cheque of 1,000 with 400 moved shows 600. The
    // subtraction goes through DECIMAL_SUB instead of the minus sign.
    const QString select =
        QStringLiteral("SELECT D.ID, D.BELGEID AS %1, C.CARIKODU, "
                       "C.CARIADI, D.VADETARIHI, %2, D.%3, D.TUTAR, D.MAKBUZTUTARI, "
                       "DECIMAL_SUB(D.TUTAR, D.MAKBUZTUTARI) AS KALANTUTAR, D.ISLEMTIPI, %4 AS "
                       "ISLEMTIPIACIKLAMA, D.ACIKLAMA FROM %5 D JOIN %6 M ON M.ID = D.BELGEID "
                       "LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID %7")
            .arg(AFamily.FisColumn, bank, AFamily.NoColumn, DurumSql(QStringLiteral("D.ISLEMTIPI")),
                 AFamily.LineTable(), AFamily.MainTable(),
                 AFamily.IsCek ? QStringLiteral("LEFT JOIN TBL_BANKA_MAIN B ON B.ID = D.BANKAID")
                               : QString());
    // The family's name for the procedure may carry the suffix ";1", which callers may write but
    // under which it is not registered.
    QString name = AFamily.ListProcedure();
    name.remove(QStringLiteral(";1"));
    ACat.Register(TProcDef{
        name, params,
        [f, select](TProcContext &ctx) {
            // Conditions and bind values grow side by side. Each question mark added to where
            // needs its value pushed at the same point, or later values would slide to the wrong
            // condition.
            QStringList where;
            std::vector<QVariant> binds;
            if (const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID")); tip > 0) {
                where << QStringLiteral("M.HAREKETTIPID = ?");
                binds.push_back(tip);
            }
            if (!ctx.Str(QStringLiteral("@ISLEMTIPS")).trimmed().isEmpty()) {
                const std::vector<QVariant> statuses = IdListValues(
                    ctx.Str(QStringLiteral("@ISLEMTIPS")), QStringLiteral("@ISLEMTIPS"));
                // An empty IN list is not valid SQL everywhere, so a text that yields no status
                // adds no condition. Otherwise two statuses give two placeholders and two bind
                // values.
                if (!statuses.empty()) {
                    where
                        << QStringLiteral("D.ISLEMTIPI IN (%1)").arg(Placeholders(statuses.size()));
                    binds.insert(binds.end(), statuses.begin(), statuses.end());
                }
            }
            if (const qint64 cari = ctx.Int64(QStringLiteral("@CARIID")); cari > 0) {
                where << QStringLiteral("M.CARIID = ?");
                binds.push_back(cari);
            }
            // Both limits include their day and either may be left out. The given times are cut
            // off, so a due date stored at the start of the day matches the limit of that same
            // day.
            if (!ctx.IsNull(QStringLiteral("@ILKVADETARIHI"))) {
                where << QStringLiteral("D.VADETARIHI >= ?");
                binds.push_back(DayOf(ctx.Param(QStringLiteral("@ILKVADETARIHI"))));
            }
            if (!ctx.IsNull(QStringLiteral("@SONVADETARIHI"))) {
                where << QStringLiteral("D.VADETARIHI <= ?");
                binds.push_back(DayOf(ctx.Param(QStringLiteral("@SONVADETARIHI"))));
            }
            // The family test comes first, because the note list has no such parameter. A value of
            // 0, the default, means every bank account.
            if (f->IsCek)
                if (const qint64 banka = ctx.Int64(QStringLiteral("@BANKAID")); banka > 0) {
                    where << QStringLiteral("D.BANKAID = ?");
                    binds.push_back(banka);
                }
            // An empty search text adds nothing. "AB" becomes "AB%" and finds what begins with it,
            // while a text that already holds a percent sign, such as "%AB", is used as typed. The
            // helper receives binds because its condition brings its own values.
            const auto like = [&](const QString &AParam, const QString &ATable,
                                  const QString &AAlias, const QString &AColumn) {
                const QString text = ctx.Str(AParam).trimmed();
                if (text.isEmpty())
                    return;
                QString pattern = text;
                if (!pattern.contains(QLatin1Char('%')))
                    pattern += QLatin1Char('%');
                where << TextMatchSql(ctx.Conn, ATable, AAlias, AColumn, pattern, binds);
            };
            like(QStringLiteral("@CARIKODU"), QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("C"),
                 QStringLiteral("CARIKODU"));
            like(QStringLiteral("@CARIADI"), QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("C"),
                 QStringLiteral("CARIADI"));
            // The number's column and its parameter share a name that differs by family, so both
            // are taken from NoColumn.
            like(QLatin1Char('@') + f->NoColumn, f->LineTable(), QStringLiteral("D"), f->NoColumn);
            // With no filter at all the whole list is returned. The ID as second sort key keeps
            // cheques due on the same day in a fixed order.
            ctx.Select(select +
                           (where.isEmpty()
                                ? QString()
                                : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))) +
                           QStringLiteral(" ORDER BY D.VADETARIHI, D.ID"),
                       binds);
        },
        true});
}
} // namespace

// ---------------------------------------------------------------------------
// What the procedure files share

QVariant ValueOf(const TRecordValues &AValues, const QString &AColumn) {
    // A column that is absent and one stored as NULL both give an empty value; where the
    // difference matters, as in the update procedures, ask HasValue first.
    for (const auto &[column, value] : AValues)
        if (column == AColumn)
            return value;
    return QVariant();
}

bool HasValue(const TRecordValues &AValues, const QString &AColumn) {
    // True also for a column sent as NULL, which means that the caller wants it emptied and not
    // left as it is.
    for (const auto &value : AValues)
        if (value.first == AColumn)
            return true;
    return false;
}

void PutValue(TRecordValues &AValues, const QString &AColumn, const QVariant &AValue) {
    // Replaces the value if the column is already there, so that a column does not appear twice in
    // the written statement; otherwise it is added at the end.
    for (auto &[column, value] : AValues)
        if (column == AColumn) {
            value = AValue;
            return;
        }
    AValues.emplace_back(AColumn, AValue);
}

bool AllDigits(const QString &AText) {
    // An empty text is not a number. NumberLess and PlusOne rely on this check having been made by
    // their callers.
    if (AText.isEmpty())
        return false;
    // QChar counts digits of other scripts as digits too. They are excluded, since PlusOne
    // calculates with the characters from '0' to '9'.
    for (QChar c : AText)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    return true;
}

QString WithoutLeadingZeros(const QString &ADigits) {
    int i = 0;
    // Stops before the last character, so "000" becomes "0" and not an empty text. An empty text
    // comes back empty.
    while (i < ADigits.size() - 1 && ADigits[i] == QLatin1Char('0'))
        ++i;
    return ADigits.mid(i);
}

void RefuseStaleDelete(TProcContext &ACtx, const QString &ATable, qint64 AID) {
    // A caller that sends no version asks for no comparison, and its delete goes ahead unchecked.
    if (ACtx.IsNull(QStringLiteral("@ROWVERSION")))
        return;
    // The row must exist and should already be locked, as SP_..._MAIN_DELETE does through
    // ReadHead; the first row is used without a test.
    const TDataSet v = QueryToDataSet(
        ACtx.Conn, QStringLiteral("SELECT ROWVERSION FROM %1 WHERE ID = ?").arg(ATable), {AID});
    if (v.Value(0, QStringLiteral("ROWVERSION")).AsLargeInt() !=
        ACtx.Int64(QStringLiteral("@ROWVERSION")))
        ACtx.Raise(QStringLiteral("Kayıt Siz Çağırdıktan Sonra Başka Bir Kullanıcı Tarafından "
                                  "Değiştirilmiş.!\r\nSilinmedi; Lütfen Kaydı Tekrar Çağırınız."));
}

QVariant DecimalValue(const TDecimal &AValue) {
    // Wraps the decimal as its own type, so the amount does not pass through a floating-point
    // number on its way to the database.
    return QVariant::fromValue(AValue);
}

QDateTime DayOf(const QVariant &AValue) {
    // 5 May 14:35 becomes 5 May 00:00. A value that is NULL or not a date gives an invalid time,
    // so callers can test the result with isValid.
    const QDateTime when = TField(AValue).AsDateTime();
    return when.isValid() ? when.date().startOfDay() : QDateTime();
}

QString MoneyText(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.#0"), AValue);
}

TDataSet WithColumn(const TDataSet &AData, const QString &AColumn,
                    const std::function<QVariant(int)> &AValue) {
    // Builds a new data set and leaves the given one as it was. AValue gets the row's index, so it
    // can read other columns of the same row, and the order of the rows is kept.
    QStringList columns = AData.Columns();
    columns << AColumn;
    TDataSet out(columns);
    for (int i = 0; i < AData.RecordCount(); ++i) {
        std::vector<QVariant> row = AData.Row(i);
        row.push_back(AValue(i));
        out.AddRow(std::move(row));
    }
    return out;
}

TEvrakLine ReadEvrakLine(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID, bool ALock) {
    // The lock is a statement of its own on the line's table, because the read below joins the
    // voucher, which is not meant to be locked. Reading after the lock gives the status and the
    // moved amount as they then stand.
    if (ALock)
        QueryToDataSet(AConn,
                       QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(AFamily.LineTable()) +
                           AConn.ForUpdate(),
                       {AID});
    const TDataSet r = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT D.ID, D.BELGEID, M.CARIID, M.HAREKETTIPID, D.ISLEMTIPI, D.TUTAR, "
                       "D.MAKBUZTUTARI, D.DOVIZID, D.DOVIZKURU, D.DOVIZTUTARI, D.%1, D.ACIKLAMA, "
                       "D.VADETARIHI FROM %2 D JOIN %3 M ON M.ID = D.BELGEID WHERE D.ID = ?")
            .arg(AFamily.NoColumn, AFamily.LineTable(), AFamily.MainTable()),
        {AID});
    // Names the ID in the message, since without the row there is no number to show. Callers
    // always get a filled line or an exception.
    if (r.IsEmpty())
        throw EDatabaseError(
            QStringLiteral("%1 Bulunamadı.! (ID : %2)").arg(AFamily.Word).arg(AID));
    TEvrakLine l;
    l.ID = AID;
    l.BelgeID = r.Value(0, QStringLiteral("BELGEID")).AsLargeInt();
    l.CariID = r.Value(0, QStringLiteral("CARIID")).AsLargeInt();
    l.Origin = r.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger();
    l.IslemTipi = r.Value(0, QStringLiteral("ISLEMTIPI")).AsInteger();
    l.Tutar = r.Value(0, QStringLiteral("TUTAR")).AsDecimal();
    l.MakbuzTutari = r.Value(0, QStringLiteral("MAKBUZTUTARI")).AsDecimal();
    const QVariant doviz = r.Value(0, QStringLiteral("DOVIZID")).Value();
    l.DovizID = doviz.isNull() ? QVariant() : QVariant(TField(doviz).AsLargeInt());
    l.DovizKuru = r.Value(0, QStringLiteral("DOVIZKURU")).AsDecimal();
    l.DovizTutari = r.Value(0, QStringLiteral("DOVIZTUTARI")).AsDecimal();
    l.No = r.Value(0, AFamily.NoColumn).AsString();
    l.Aciklama = r.Value(0, QStringLiteral("ACIKLAMA")).AsString();
    l.VadeTarihi = DayOf(r.Value(0, QStringLiteral("VADETARIHI")).Value());
    return l;
}

bool EvrakMoved(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID) {
    // True as soon as one receipt row names the cheque, also for an operation that moves no money.
    // It is therefore not the same as MAKBUZTUTARI being above 0.
    return !QueryToDataSet(AConn,
                           QStringLiteral("SELECT ID FROM %1 WHERE %2 = ? LIMIT 1")
                               .arg(AFamily.MakbuzLineTable(), AFamily.IdColumn),
                           {AID})
                .IsEmpty();
}

void RecomputeEvrakState(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID) {
    // Works the state out afresh from all receipt rows instead of adding to the stored values, so
    // it gives the same result after an insert, a change or a delete, and may be run twice.
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT R.TUTAR, M.ISLEMTIPI FROM %1 R JOIN %2 M ON M.ID = R.BELGEID WHERE "
                       "R.%3 = ? ORDER BY R.ID")
            .arg(AFamily.MakbuzLineTable(), AFamily.MakbuzTable(), AFamily.IdColumn),
        {AID});
    TDecimal moved;
    int status = 0;
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const int code = rows.Value(i, QStringLiteral("ISLEMTIPI")).AsInteger();
        const TMakbuzIslem *islem = AFamily.Islem(code);
        // Only operations that move money add to the amount. Rows of 300 and 200 from such
        // operations, followed by one of another kind with 500, give 500 moved and not 1,000.
        if (islem && islem->MovesMoney())
            moved += rows.Value(i, QStringLiteral("TUTAR")).AsDecimal();
        // The row with the highest ID wins. When the latest receipt row is deleted, the cheque
        // falls back to the operation before it, or to 0 if none is left.
        status = code;
    }
    TableWriter::Update(AConn, *TSchema::Company().Table(AFamily.LineTable()), AID,
                        {{QStringLiteral("MAKBUZTUTARI"), DecimalValue(moved)},
                         {QStringLiteral("ISLEMTIPI"), status}});
}

void DeclareEvrakFisTables(const TEvrakFamily &AFamily) {
    DeclareTables(AFamily);
}

void RegisterEvrakFisProcedures(const TEvrakFamily &AFamily, TProcCatalogue &ACat) {
    // The family's tables must be declared by now, since both functions build their SQL and
    // parameters from the schema.
    RegisterProcedures(AFamily, ACat);
    RegisterList(AFamily, ACat);
    // Adds the missing account's message to the voucher's save procedures, so the user reads which
    // choice is missing.
    RequireOnSave(ACat, AFamily.Stem + QStringLiteral("_MAIN"),
                  {{"@CARIID", "Cari Seçimi Yapılmamış.!"}});
}

std::optional<QString> NextOwnChequeNumber(TConnection &AConn, qint64 ABankaID) {
    std::optional<QString> greatest;
    // Every own number of the account is looked at, with 0 leaving out none. They are compared as
    // numbers, so "0099" and "100" give "101".
    for (const QString &stored : OwnNumbers(AConn, ABankaID, 0)) {
        const QString no = stored.trimmed();
        // One number that is not made of digits stops the proposal, because it has no place in the
        // order and no successor. The message shows it so that it can be found.
        if (!AllDigits(no))
            throw EDatabaseError(QStringLiteral("Çek numarası bir sayı değil: %1")
                                     .arg(no.isEmpty() ? QStringLiteral("''") : no));
        if (!greatest || NumberLess(*greatest, no))
            greatest = no;
    }
    // No cheque yet means there is nothing to count on from, so the caller gets no proposal
    // instead of an invented first number.
    if (!greatest)
        return std::nullopt;
    // This is only a proposal and reserves nothing. Whether the number is still free is decided by
    // RefuseTakenOwnNumber when the line is saved.
    return PlusOne(*greatest);
}

void RegisterEvrakDatabase() {
    // Lets the function be called from several places; from the second call on it does nothing, so
    // tables and procedures are not declared twice.
    if (!FirstRegistration(&RegisterEvrakDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    for (const TEvrakFamily *f : {&CekFamily(), &SenetFamily()}) {
        // Both table steps come before the procedures, which dereference the schema's tables while
        // they are being registered.
        DeclareEvrakFisTables(*f);
        DeclareMakbuzTables(*f);
        RegisterEvrakFisProcedures(*f, cat);
        RegisterMakbuzProcedures(*f, cat);
    }
    // Registered once after the loop and without a family, when the tables of both are in place.
    RegisterEvrakReportProcedures(cat);
}
