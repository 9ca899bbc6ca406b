/*
 * Keeps two kinds of card voucher, collections into a bank account and payments with a company
 * card, through one set of functions steered by a TKartFisKind. Startup declares each kind's
 * tables and then its procedures. Writing a line stores it first; PostLine then reads it back,
 * books one current-account and one holder movement, and notes their IDs in the line. Saving a
 * header posts its lines again. Deletes free the movements from the lines that name them before
 * removing them. AddKartFisOdemeleri feeds both kinds into an invoice's payment list.
 */
#include "money/db/KartFisDatabase.h"
#include "core/config/Secrets.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "money/db/FisHareket.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

// One of the twins: the card collection, whose lines name a bank account,
// or the company-card payment, whose lines name a company card.
struct TKartFisKind {
    QString Stem; // "BANKA_KREDI_KART_TAHSILAT_FIS"
    int HareketTipID;
    QString HolderColumn; // of the line: BANKAID or KREDIKARTID
    QString HolderTable;
    TParaHesap Hesap;
    QString MovementColumn; // the line's holder movement
    QString UsedBy;         // what a refused delete calls the vouchers
    QString OdemeAciklama;  // the kind as the invoice's payment list shows it
    int IslemTipi;          // and its number there
    bool Tahsilat;          // a collection: the bank in, the account credited
};

// The static object keeps its address for the rest of the run. The registered handlers capture the
// kind by reference and depend on that, so a temporary or a local copy must not take its place.
const TKartFisKind &Tahsilat() {
    static const TKartFisKind kind{QStringLiteral("BANKA_KREDI_KART_TAHSILAT_FIS"),
                                   HareketTip::KrediKartiTahsilat,
                                   QStringLiteral("BANKAID"),
                                   QStringLiteral("TBL_BANKA_MAIN"),
                                   TParaHesap::Banka,
                                   QStringLiteral("BANKAHAREKETID"),
                                   QStringLiteral("Kredi Kartı Tahsilat Fişi"),
                                   QStringLiteral("Kredi Kartı Tahsilatı"),
                                   4,
                                   true};
    return kind;
}
// The mirror of the collection: the holder is a card instead of a bank account, and the closing
// false swaps the debit and credit sides in PostLine and leaves KREDIKARTNO out of the line table.
const TKartFisKind &Odeme() {
    static const TKartFisKind kind{QStringLiteral("BANKA_KREDI_KART_ODEME_FIS"),
                                   HareketTip::KrediKartiOdeme,
                                   QStringLiteral("KREDIKARTID"),
                                   QStringLiteral("TBL_BANKA_KREDI_KART"),
                                   TParaHesap::KrediKart,
                                   QStringLiteral("KREDIKARTHAREKETID"),
                                   QStringLiteral("Kredi Kartı Ödeme Fişi"),
                                   QStringLiteral("Kredi Kartı Ödemesi"),
                                   3,
                                   false};
    return kind;
}

// For a collection this gives TBL_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN, and LineTable gives the same
// name ending in _DETAY. The procedure names are built from the same stem, so changing a stem
// renames tables and procedures together.
QString MainTable(const TKartFisKind &AKind) {
    return QStringLiteral("TBL_%1_MAIN").arg(AKind.Stem);
}
QString LineTable(const TKartFisKind &AKind) {
    return QStringLiteral("TBL_%1_DETAY").arg(AKind.Stem);
}
// Declare must have run for the kind first: the result of the lookup is dereferenced directly,
// here and in Line.
const TTableDef &Main(const TKartFisKind &AKind) {
    return *TSchema::Company().Table(MainTable(AKind));
}
const TTableDef &Line(const TKartFisKind &AKind) {
    return *TSchema::Company().Table(LineTable(AKind));
}

// The customer's card number of a collection line is kept sealed, as the
// company's own card numbers are, and opened where the line list returns it.
const QString kKrediKartNo = QStringLiteral("KREDIKARTNO");

// Runs work that seals or opens a secret and passes its result through. An ESecretError leaves as
// an EDatabaseError with the same message, so callers of a procedure have one kind of error to
// handle.
template <typename F> auto WithSecrets(F AWork) {
    try {
        return AWork();
    } catch (const ESecretError &e) {
        throw EDatabaseError(e.Message);
    }
}

// Builds the header and line tables of one kind and the references between them. The kinds differ
// only in the line: the holder column, the movement column and, for collections, the customer's
// card number.
void Declare(const TKartFisKind &AKind) {
    TSchema &schema = TSchema::Company();
    const QString main = MainTable(AKind);
    const QString line = LineTable(AKind);
    schema.AddTable(
        {main,
         {C{QStringLiteral("CARIID"), T::Integer, 0, true},
          C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
          C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
          C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100},
          C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
          C{QStringLiteral("FATURAID"), T::Integer}},
         {TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")}},
          TIndexDef{{QStringLiteral("CARIID")}}, TIndexDef{{QStringLiteral("FATURAID")}}}});
    std::vector<TColumnDef> lineColumns{C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                                        C{AKind.HolderColumn, T::Integer, 0, true}};
    // The width of 200 is for the sealed text that is stored, not for the digits of a card number.
    if (AKind.Tahsilat)
        lineColumns.push_back(C{kKrediKartNo, T::Text, 200});
    lineColumns.insert(lineColumns.end(),
                       {C{QStringLiteral("TAKSITSAYISI"), T::Integer, 0, false, 0},
                        C{QStringLiteral("TAKSITATLATMA"), T::Integer, 0, false, 0},
                        DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
                        C{QStringLiteral("ACIKLAMA"), T::Text, 100},
                        C{QStringLiteral("CARIHAREKETID"), T::Integer},
                        C{AKind.MovementColumn, T::Integer}});
    schema.AddTable({line,
                     lineColumns,
                     {TIndexDef{{QStringLiteral("BELGEID")}}, TIndexDef{{AKind.HolderColumn}}}});
    // Lines go with their voucher; an account, a bank, a card, a cost centre
    // or an invoice that a voucher names stays. The movements a line names
    // are the voucher's to remove.
    schema.AddReference({line, QStringLiteral("BELGEID"), main, true, AKind.UsedBy});
    for (const auto &[column, target] : std::initializer_list<std::pair<QString, QString>>{
             {QStringLiteral("CARIID"), QStringLiteral("TBL_CARI_MAIN")},
             {QStringLiteral("MASRAFMERKEZIID"), QStringLiteral("TBL_MASRAF_MERKEZI")},
             {QStringLiteral("FATURAID"), QStringLiteral("TBL_FATURA_MAIN")}})
        schema.AddReference({main, column, target, false, AKind.UsedBy});
    schema.AddReference({line, AKind.HolderColumn, AKind.HolderTable, false, AKind.UsedBy});
    // This reference and the next hold a movement for as long as a line names it. That is why
    // PostLine and DeleteLine set both columns to NULL before the movements are removed, and
    // DeleteVoucher deletes the lines first.
    schema.AddReference({line, QStringLiteral("CARIHAREKETID"), QStringLiteral("TBL_CARI_HAREKET"),
                         false, AKind.UsedBy});
    schema.AddReference(
        {line, AKind.MovementColumn, ParaHesapTables(AKind.Hesap).Movements, false, AKind.UsedBy});
}

// The two line columns that PostLine fills itself. The line procedures hand this list to
// RecordParams and RecordValues so that these columns are treated apart from the caller's fields.
// One static list per kind lets the function return a reference.
const QStringList &MovementColumns(const TKartFisKind &AKind) {
    static const QStringList tahsilat{QStringLiteral("CARIHAREKETID"), Tahsilat().MovementColumn};
    static const QStringList odeme{QStringLiteral("CARIHAREKETID"), Odeme().MovementColumn};
    return AKind.Tahsilat ? tahsilat : odeme;
}

// The ID columns where callers send 0 for "none": stored as NULL, since a
// reference holds them.
void ZeroIdsToNull(std::vector<std::pair<QString, QVariant>> &AValues) {
    // A FATURAID of 0 becomes NULL, while 125 stays 125. A value that WholeNumberOf does not
    // accept is left as it came, and other columns are not touched even when they hold 0. This has
    // to happen before the record is written, or the 0 would be taken for the ID of a real invoice
    // or cost centre.
    for (auto &[column, value] : AValues) {
        qint64 n = 0;
        if ((column == QLatin1String("MASRAFMERKEZIID") || column == QLatin1String("FATURAID")) &&
            WholeNumberOf(value, n) && n == 0)
            value = QVariant();
    }
}

// Runs between RecordValues and the write, so the clear number does not reach the table. A payment
// line has no such column and passes through unchanged.
void SealCardNumber(std::vector<std::pair<QString, QVariant>> &AValues) {
    for (auto &[column, value] : AValues)
        if (column == kKrediKartNo && !value.isNull()) {
            const QString clear = value.toString();
            // Empty text skips the sealing, so a cleared field does not turn into a sealed value
            // that looks like a number.
            value = clear.isEmpty() ? QVariant(QString())
                                    : QVariant(WithSecrets([&] { return SealSecret(clear); }));
        }
}

// The line's movements made anew from the line and its voucher as stored.
void PostLine(TConnection &AConn, const TKartFisKind &AKind, qint64 ALineId) {
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT D.BELGEID, D.%1 AS HESAPID, D.TOPLAMTUTAR, D.ACIKLAMA, M.CARIID, "
                       "M.BELGEKODU, M.BELGETARIHI, M.MASRAFMERKEZIID, M.HAREKETTIPID FROM %2 D "
                       "JOIN %3 M ON M.ID = D.BELGEID WHERE D.ID = ?")
            .arg(AKind.HolderColumn, LineTable(AKind), MainTable(AKind)),
        {ALineId});
    // The join is an inner one, so a line whose voucher is gone is refused just like a line that
    // does not exist.
    if (rows.IsEmpty())
        TableWriter::RefuseMissingRecord(ALineId);
    auto v = [&](const char *AColumn) { return rows.Value(0, QLatin1String(AColumn)); };
    const qint64 belgeId = v("BELGEID").AsLargeInt();
    // The line lets go of its movements before they are replaced.
    AConn
        .Exec(QStringLiteral("UPDATE %1 SET CARIHAREKETID = NULL, %2 = NULL WHERE ID = ?")
                  .arg(LineTable(AKind), AKind.MovementColumn),
              {ALineId})
        .finish();
    // The one amount lands on opposite sides of the two movements. A collection of 250 credits the
    // current account (Alacak) and debits the bank (Borc) by 250; a payment of 250 debits the
    // account and credits the card. Each line thus stays balanced, and a change to one side needs
    // the matching change to the other.
    const TDecimal tutar = v("TOPLAMTUTAR").AsDecimal();
    TFisLineMovements m;
    TCariHareketRow cari;
    cari.CariID = v("CARIID").AsLargeInt();
    cari.HareketTipID = AKind.HareketTipID;
    cari.BelgeID = belgeId;
    cari.DetayID = ALineId;
    cari.BelgeKodu = v("BELGEKODU").AsString();
    cari.BelgeTarihi = v("BELGETARIHI").AsDateTime();
    // Neither the header nor the line has a due date column, so the movement falls due on the
    // voucher's own date.
    cari.VadeTarihi = cari.BelgeTarihi;
    // Taken as a raw value and not as a number, so that a voucher without a cost centre passes on
    // NULL and not an ID of 0.
    cari.MasrafMerkeziID = v("MASRAFMERKEZIID").Value();
    cari.Aciklama = v("ACIKLAMA").AsString();
    (AKind.Tahsilat ? cari.Alacak : cari.Borc) = tutar;
    m.Cari.push_back(cari);
    // The holder's row repeats the type, voucher and line IDs of the account's row. The next
    // replacement or removal finds both rows by these three, so a row written with other values
    // would be left behind.
    TParaHareketRow para;
    para.HesapID = v("HESAPID").AsLargeInt();
    para.HareketTipID = AKind.HareketTipID;
    para.BelgeID = belgeId;
    para.DetayID = ALineId;
    para.BelgeKodu = cari.BelgeKodu;
    para.BelgeTarihi = cari.BelgeTarihi;
    para.CariID = cari.CariID;
    para.MasrafMerkeziID = cari.MasrafMerkeziID;
    para.Aciklama = cari.Aciklama;
    // Money into the bank account is its debit; a payment with a company
    // card is the card's credit (its used limit grows).
    (AKind.Tahsilat ? para.Borc : para.Alacak) = tutar;
    m.Para.emplace_back(AKind.Hesap, para);
    const TFisLineMovementIds ids =
        ReplaceFisLineMovements(AConn, AKind.HareketTipID, belgeId, ALineId, m);
    // Exactly one row of each sort was handed over above, so front() is the ID of this line's
    // movement in both lists. Without this write the line would keep the NULLs set earlier and no
    // longer name what it booked.
    AConn
        .Exec(QStringLiteral("UPDATE %1 SET CARIHAREKETID = ?, %2 = ? WHERE ID = ?")
                  .arg(LineTable(AKind), AKind.MovementColumn),
              {ids.Cari.front(), ids.Para.front(), ALineId})
        .finish();
}

// Every line of the voucher posted again (its account, code or date changed).
void PostLines(TConnection &AConn, const TKartFisKind &AKind, qint64 ABelgeId) {
    // The IDs are read in full before the loop, because PostLine updates the same line table. A
    // voucher without lines posts nothing. Each line settles its balances in its own call, so
    // three lines mean three rounds of removing and writing.
    const TDataSet lines = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT ID FROM %1 WHERE BELGEID = ? ORDER BY ID").arg(LineTable(AKind)),
        {ABelgeId});
    for (int i = 0; i < lines.RecordCount(); ++i)
        PostLine(AConn, AKind, lines.Value(i, QStringLiteral("ID")).AsLargeInt());
}

// PostLine books under the kind's own type number and the deletes search by it. The check keeps
// the type stored in the header equal to that number, so that both describe the same movements.
void CheckType(const TProcContext &ctx, const TKartFisKind &AKind) {
    if (ctx.IsNull(QStringLiteral("@HAREKETTIPID")))
        return; // the declaration's own refusal names it
    const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
    if (tip != AKind.HareketTipID)
        ctx.Raise(QStringLiteral("%1 fişinin hareket tipi %2 olmalıdır: %3")
                      .arg(AKind.UsedBy)
                      .arg(AKind.HareketTipID)
                      .arg(tip));
}

// The line's voucher, locked while the line is written so that a delete of
// the voucher on another workstation waits for it.
void LockVoucher(TProcContext &ctx, const TKartFisKind &AKind, qint64 ABelgeId) {
    QSqlQuery &q =
        ctx.Conn.Exec(QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(MainTable(AKind)) +
                          ctx.Conn.ForUpdate(),
                      {ABelgeId});
    const bool found = q.next();
    // The result is closed before the refusal is raised, so no open query stays on the connection
    // when the error leaves.
    q.finish();
    if (!found)
        ctx.Raise(QStringLiteral("Fiş bulunamadı: %1").arg(ABelgeId));
}

// Finds the voucher a stored line belongs to. The 0 is only a filler for a missing line, which is
// refused before it could be returned. Both values are taken before finish(), after which the
// query can no longer be read.
qint64 LineVoucher(TProcContext &ctx, const TKartFisKind &AKind, qint64 ALineId) {
    QSqlQuery &q = ctx.Conn.Exec(
        QStringLiteral("SELECT BELGEID FROM %1 WHERE ID = ?").arg(LineTable(AKind)), {ALineId});
    const bool found = q.next();
    const qint64 belge = found ? q.value(0).toLongLong() : 0;
    q.finish();
    if (!found)
        TableWriter::RefuseMissingRecord(ALineId);
    return belge;
}

void DeleteLine(TProcContext &ctx, const TKartFisKind &AKind) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    // Read first, because the removal of the movements needs the voucher's ID and the line that
    // holds it is deleted at the end.
    const qint64 belge = LineVoucher(ctx, AKind, id);
    ctx.Conn
        .Exec(QStringLiteral("UPDATE %1 SET CARIHAREKETID = NULL, %2 = NULL WHERE ID = ?")
                  .arg(LineTable(AKind), AKind.MovementColumn),
              {id})
        .finish();
    // Passing the line's ID limits the removal to this line; the voucher's other lines keep their
    // movements.
    RemoveFisMovements(ctx.Conn, AKind.HareketTipID, belge, id);
    TableWriter::DeleteRecord(ctx.Conn, Line(AKind), id);
}

// The voucher with its lines and every movement they posted; a voucher that
// another workstation removed first is refused, and nothing is undone twice.
void DeleteVoucher(TProcContext &ctx, const TKartFisKind &AKind) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    // The header row is locked before anything is removed. A line being written takes the same
    // lock through LockVoucher, so the two wait for each other and no line is added halfway
    // through the delete.
    QSqlQuery &h =
        ctx.Conn.Exec(QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(MainTable(AKind)) +
                          ctx.Conn.ForUpdate(),
                      {id});
    const bool found = h.next();
    h.finish();
    if (!found)
        TableWriter::RefuseMissingRecord(id);
    // The lines go first because they name the movements. Once they are gone nothing in this
    // voucher holds those rows, and the single call below, given no line ID, removes them all with
    // their effect on the balances. The header goes last.
    ctx.Conn.Exec(QStringLiteral("DELETE FROM %1 WHERE BELGEID = ?").arg(LineTable(AKind)), {id})
        .finish();
    RemoveFisMovements(ctx.Conn, AKind.HareketTipID, id);
    TableWriter::DeleteRecord(ctx.Conn, Main(AKind), id);
}

// A search field with only blanks counts as not given; otherwise the blanks would become a pattern
// that few codes or names begin with. The trimming serves this test alone, and the search uses the
// text as it was typed.
bool Given(const TProcContext &ACtx, const QString &AName) {
    return !ACtx.IsNull(AName) && !ACtx.Str(AName).trimmed().isEmpty();
}

void MainList(TProcContext &ctx, const TKartFisKind &AKind) {
    // The invoice's code needs both OptionalJoin calls: one gives the column, the other the join
    // it is read from. They must keep the same table and the same alias F. The left joins return
    // the header even when it names no cost centre or invoice.
    ctx.Select(
        QStringLiteral("SELECT M.*, C.CARIKODU, C.CARIADI, MM.ACIKLAMA AS MASRAFMERKEZI, %1 FROM "
                       "%2 M LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID LEFT JOIN "
                       "TBL_MASRAF_MERKEZI MM ON MM.ID = M.MASRAFMERKEZIID %3 WHERE M.ID = ?")
            .arg(OptionalJoin::ColumnOf(QStringLiteral("TBL_FATURA_MAIN"), QStringLiteral("F"),
                                        QStringLiteral("BELGEKODU"), QStringLiteral("FATURAKODU")),
                 MainTable(AKind),
                 OptionalJoin::JoinById(QStringLiteral("TBL_FATURA_MAIN"), QStringLiteral("F"),
                                        QStringLiteral("M.FATURAID"))),
        {ctx.Int64(QStringLiteral("@ID"))});
}

void LineList(TProcContext &ctx, const TKartFisKind &AKind) {
    // A collection line names its bank account directly. A payment line names only a card, so the
    // bank's name is reached through the card's own BANKAID.
    const QString sql =
        AKind.Tahsilat
            ? QStringLiteral(
                  "SELECT D.*, B.BANKAADI FROM %1 D LEFT JOIN TBL_BANKA_MAIN B ON B.ID = "
                  "D.BANKAID WHERE D.BELGEID = ? ORDER BY D.ID")
                  .arg(LineTable(AKind))
            : QStringLiteral("SELECT D.*, K.KARTNO, B.BANKAADI FROM %1 D LEFT JOIN "
                             "TBL_BANKA_KREDI_KART K ON K.ID = D.KREDIKARTID LEFT JOIN "
                             "TBL_BANKA_MAIN B ON B.ID = K.BANKAID WHERE D.BELGEID = ? ORDER BY "
                             "D.ID")
                  .arg(LineTable(AKind));
    TDataSet rows = QueryToDataSet(ctx.Conn, sql, {ctx.Int64(QStringLiteral("@BELGEID"))});
    // The card numbers, sealed as stored, are opened for the form.
    const int sealed = rows.ColumnIndex(AKind.Tahsilat ? kKrediKartNo : QStringLiteral("KARTNO"));
    TDataSet out(rows.Columns());
    for (int i = 0; i < rows.RecordCount(); ++i) {
        // Works on a copy of the row, so opening a number changes only what is sent to the form.
        // The reference no points into this copy and must be finished with before the row is moved
        // into the result.
        std::vector<QVariant> row = rows.Row(i);
        QVariant &no = row[size_t(sealed)];
        // A number that is not in sealed form is passed on as it stands. NULL is skipped; it
        // appears when a line has no number or its card is not found by the left join.
        if (!no.isNull() && IsSealedSecret(no.toString()))
            no = WithSecrets([&] { return OpenSecret(no.toString()); });
        out.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(out));
}

// The vouchers of "@HAREKETTIPID" (every type without it), narrowed by the
// list's searches, the oldest first.
void Browse(TProcContext &ctx, const TKartFisKind &AKind) {
    // The conditions and their values grow side by side, and the question marks are filled by
    // position. A new filter must add its value at the same point as its condition; TextMatchSql
    // is given binds for this reason.
    QStringList where;
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        where << QStringLiteral("M.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    // A type of 0 or below means no filter, the same as leaving the parameter out.
    if (!ctx.IsNull(QStringLiteral("@HAREKETTIPID")) &&
        ctx.Int(QStringLiteral("@HAREKETTIPID")) > 0) {
        where << QStringLiteral("M.HAREKETTIPID = ?");
        binds.push_back(ctx.Int(QStringLiteral("@HAREKETTIPID")));
    }
    // The added percent sign makes this a search by beginning: typing KT looks for codes that
    // match KT%.
    if (Given(ctx, QStringLiteral("@BELGEKODU")))
        where << TextMatchSql(ctx.Conn, MainTable(AKind), QStringLiteral("M"),
                              QStringLiteral("BELGEKODU"),
                              ctx.Str(QStringLiteral("@BELGEKODU")) + QLatin1Char('%'), binds);
    // Each name serves twice, as the column and, with @ in front, as the parameter: CARIADI is
    // searched with the value of @CARIADI.
    for (const char *column : {"CARIKODU", "CARIADI"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (Given(ctx, param))
            where << TextMatchSql(ctx.Conn, QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("C"),
                                  QLatin1String(column), ctx.Str(param) + QLatin1Char('%'), binds);
    }
    // With no filter given, 1 = 1 keeps the WHERE clause valid and every voucher is listed. M.ID
    // settles the order of vouchers that share a date.
    ctx.Select(QStringLiteral("SELECT M.ID, M.BELGEKODU, M.BELGETARIHI, M.CARIID, C.CARIKODU, "
                              "C.CARIADI, M.TOPLAMTUTAR, M.HAREKETTIPID FROM %1 M LEFT JOIN "
                              "TBL_CARI_MAIN C ON C.ID = M.CARIID WHERE %2 ORDER BY M.BELGETARIHI, "
                              "M.ID")
                   .arg(MainTable(AKind), where.isEmpty() ? QStringLiteral("1 = 1")
                                                          : where.join(QStringLiteral(" AND "))),
               binds);
}

// Registers the eight procedures of one kind. Declare must have added its tables already, and
// AKind must outlive the catalogue's handlers, since each captures it by reference.
void Register(const TKartFisKind &AKind, TProcCatalogue &ACat) {
    const TTableDef &main = Main(AKind);
    const TTableDef &line = Line(AKind);
    const QString stem = AKind.Stem;
    const QStringList &moves = MovementColumns(AKind);
    const QStringList headRequired{QStringLiteral("CARIID"), QStringLiteral("HAREKETTIPID"),
                                   QStringLiteral("BELGETARIHI")};
    // The closing true appears on the three procedures that return rows; the five that write leave
    // it out.
    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_LIST").arg(stem),
                           {P("@ID", TParamType::Integer)},
                           [&AKind](TProcContext &ctx) { MainList(ctx, AKind); },
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_%1_DETAY_LIST").arg(stem),
                           {P("@BELGEID", TParamType::Integer)},
                           [&AKind](TProcContext &ctx) { LineList(ctx, AKind); },
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_BROWSE").arg(stem),
                           {P("@ID", TParamType::Integer), P("@HAREKETTIPID", TParamType::Integer),
                            P("@BELGEKODU", TParamType::String), P("@CARIKODU", TParamType::String),
                            P("@CARIADI", TParamType::String)},
                           [&AKind](TProcContext &ctx) { Browse(ctx, AKind); },
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_INSERT").arg(stem),
                           RecordParams(main, false, headRequired), [&AKind](TProcContext &ctx) {
                               // The type is checked before any value is gathered, so a header
                               // meant for the other kind is refused with nothing written.
                               CheckType(ctx, AKind);
                               auto values = RecordValues(Main(AKind), ctx, true);
                               ZeroIdsToNull(values);
                               InsertRecord(ctx, Main(AKind), values);
                           }});
    // A header saved again moves its lines' movements with it: the account,
    // the code or the date they carry may have changed.
    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_UPDATE").arg(stem),
                           RecordParams(main, true, headRequired), [&AKind](TProcContext &ctx) {
                               CheckType(ctx, AKind);
                               auto values = RecordValues(Main(AKind), ctx, true);
                               ZeroIdsToNull(values);
                               UpdateRecord(ctx, Main(AKind), values);
                               // Must follow UpdateRecord, since PostLine reads the header from
                               // the table. If CARIID changes from 10 to 12, the movements on
                               // account 10 are removed and the same amounts are booked on account
                               // 12. Posting before the update would book them on 10 again.
                               PostLines(ctx.Conn, AKind, ctx.Int64(QStringLiteral("@ID")));
                           }});
    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_DELETE").arg(stem),
                           {ProcParams::Required("@ID", TParamType::Integer)},
                           [&AKind](TProcContext &ctx) { DeleteVoucher(ctx, AKind); }});
    const QStringList lineRequired{QStringLiteral("BELGEID"), AKind.HolderColumn};
    ACat.Register(
        TProcDef{QStringLiteral("SP_%1_DETAY_INSERT").arg(stem),
                 RecordParams(line, false, lineRequired, moves), [&AKind](TProcContext &ctx) {
                     // Taken before the insert, so a line cannot be added to a voucher that is
                     // already gone, and the error names the voucher.
                     LockVoucher(ctx, AKind, ctx.Int64(QStringLiteral("@BELGEID")));
                     auto values = RecordValues(Line(AKind), ctx, true, MovementColumns(AKind));
                     SealCardNumber(values);
                     InsertRecord(ctx, Line(AKind), values);
                     // InsertRecord leaves the new line's ID in ReturnValue, so posting can only
                     // come after it.
                     PostLine(ctx.Conn, AKind, ctx.ReturnValue.toLongLong());
                 }});
    ACat.Register(
        TProcDef{QStringLiteral("SP_%1_DETAY_UPDATE").arg(stem),
                 RecordParams(line, true, lineRequired, moves), [&AKind](TProcContext &ctx) {
                     const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                     // The voucher is looked up from the stored line, which also refuses a line
                     // that no longer exists before anything is changed.
                     LockVoucher(ctx, AKind, LineVoucher(ctx, AKind, id));
                     auto values = RecordValues(Line(AKind), ctx, true, MovementColumns(AKind));
                     SealCardNumber(values);
                     UpdateRecord(ctx, Line(AKind), values);
                     PostLine(ctx.Conn, AKind, id);
                 }});
    ACat.Register(TProcDef{QStringLiteral("SP_%1_DETAY_DELETE").arg(stem),
                           {ProcParams::Required("@ID", TParamType::Integer)},
                           [&AKind](TProcContext &ctx) { DeleteLine(ctx, AKind); }});
}
} // namespace

void RegisterKartFisDatabase() {
    if (!FirstRegistration(&RegisterKartFisDatabase))
        return;
    // Each kind is declared before it is registered, because Register builds its parameters from
    // the tables that Declare adds.
    for (const TKartFisKind *kind : {&Tahsilat(), &Odeme()}) {
        Declare(*kind);
        Register(*kind, TProcCatalogue::Company());
    }
}

// Appends one row per voucher to AOut. With an invoice ID only that invoice's vouchers are read;
// with NULL, all vouchers that name some invoice. ALock is placed directly behind ORDER BY, so it
// must be empty or a clause that is valid there and brings its own leading space. It applies to
// the headers, not to the sums.
void AddKartFisOdemeleri(TConnection &AConn, TDataSet &AOut, const QVariant &AFaturaID,
                         const QString &ALock) {
    const bool one = !AFaturaID.isNull();
    // Payments are appended before collections; within each kind the rows follow the voucher ID.
    for (const TKartFisKind *kind : {&Odeme(), &Tahsilat()}) {
        const TDataSet vouchers = QueryToDataSet(
            AConn,
            QStringLiteral(
                "SELECT M.ID, M.BELGEKODU, M.FATURAID FROM %1 M WHERE %2 ORDER BY M.ID%3")
                .arg(MainTable(*kind),
                     one ? QStringLiteral("M.FATURAID = ?")
                         : QStringLiteral("M.FATURAID IS NOT NULL"),
                     ALock),
            one ? std::vector<QVariant>{AFaturaID} : std::vector<QVariant>{});
        for (int i = 0; i < vouchers.RecordCount(); ++i) {
            const qint64 id = vouchers.Value(i, QStringLiteral("ID")).AsLargeInt();
            // What the voucher's lines booked, summed exactly.
            const TDataSet sum = QueryToDataSet(
                AConn,
                QStringLiteral("SELECT SUM(TOPLAMTUTAR) AS TUTAR FROM %1 WHERE BELGEID = ?")
                    .arg(LineTable(*kind)),
                {id});
            // The values are matched to AOut's columns by position, so the caller's columns must
            // have this order, with the voucher's ID in first and third place. The amount comes
            // from the lines and not from the header's own TOPLAMTUTAR: lines of 100.50 and 49.50
            // give 150. A voucher without lines still gets its row, though SUM then yields NULL.
            AOut.AddRow({id, kind->OdemeAciklama, id,
                         vouchers.Value(i, QStringLiteral("BELGEKODU")).AsString(),
                         QVariant::fromValue(sum.Value(0, QStringLiteral("TUTAR")).AsDecimal()),
                         kind->IslemTipi,
                         vouchers.Value(i, QStringLiteral("FATURAID")).AsLargeInt()});
        }
    }
}
