/*
 * Keeps the POS blocked-amount releases: declares their two tables in the company schema and
 * registers the procedures that list, browse, write and delete them. Whether a collection is
 * blocked is stored nowhere; it follows from no line naming the movement, so writing or deleting a
 * line is enough to change it. Updates and line writes lock the release first, then check the
 * request, write the record and end in PostRelease, which makes the release's own bank movement
 * anew from what the tables then hold. Deleting a release takes that movement away with the lines.
 * The tables must be declared before the procedures are registered, because the parameters are
 * built from the table definitions.
 */
#include "finance/money/db/PosBlokeDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "core/db/StoredBalance.h"
#include "money/db/ParaHareketDatabase.h"

#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

const QString kMain = QStringLiteral("TBL_BANKA_POS_BLOKE_MAIN");
const QString kLine = QStringLiteral("TBL_BANKA_POS_BLOKE_DETAY");
const QString kUsedBy = QStringLiteral("Banka Pos Bloke Fişi");
const QString kBankaDegismez =
    QStringLiteral("Kayıtlı Belgeler Üzerinde Banka Bilgisi Değiştirilemez.!");

// Looked up in the company schema at each call and dereferenced at once, so Declare must have
// added the table first. The same holds for Line.
const TTableDef &Main() {
    return *TSchema::Company().Table(kMain);
}
const TTableDef &Line() {
    return *TSchema::Company().Table(kLine);
}

// Adds the tables before the references that name them, then the upgrade step. The schema only
// learns the rules here; the order in which the procedures below clear, delete and write follows
// from these references.
void Declare() {
    TSchema &schema = TSchema::Company();
    schema.AddTable(
        {kMain,
         {C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          C{QStringLiteral("BANKAID"), T::Integer, 0, true},
          C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
          C{QStringLiteral("BASLANGICTARIHI"), T::DateTime},
          C{QStringLiteral("BITISTARIHI"), T::DateTime},
          DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
          C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100},
          C{QStringLiteral("BANKAHAREKETID"), T::Integer}},
         {TIndexDef{{QStringLiteral("BELGETARIHI")}}, TIndexDef{{QStringLiteral("BANKAID")}}}});
    // WriteLine relies on the unique index when two writers have both passed CheckMovement: once a
    // line of release 3 names movement 12, a line of release 5 naming 12 fails at the write
    // itself.
    schema.AddTable({kLine,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("BANKAHAREKETID"), T::Integer, 0, true}},
                     {TIndexDef{{QStringLiteral("BELGEID")}},
                      // A movement is released once.
                      TIndexDef{{QStringLiteral("BANKAHAREKETID")}, true}}});
    schema.AddReference({kLine, QStringLiteral("BELGEID"), kMain, true, kUsedBy});
    // A released movement, and the release's own, stay while a release names
    // them: the card collection is not posted again under its release.
    schema.AddReference({kLine, QStringLiteral("BANKAHAREKETID"),
                         QStringLiteral("TBL_BANKA_HAREKET"), false, kUsedBy});
    // Because the header refers to its own movement as well, PostRelease and DeleteRelease set the
    // column to NULL before they delete that movement.
    schema.AddReference({kMain, QStringLiteral("BANKAHAREKETID"),
                         QStringLiteral("TBL_BANKA_HAREKET"), false, kUsedBy});
    schema.AddReference(
        {kMain, QStringLiteral("BANKAID"), QStringLiteral("TBL_BANKA_MAIN"), false, kUsedBy});
    schema.AddReference({kMain, QStringLiteral("MASRAFMERKEZIID"),
                         QStringLiteral("TBL_MASRAF_MERKEZI"), false, kUsedBy});
    // Companies made before the releases had no movement type for them.
    schema.AddUpgrade(
        {8, QStringLiteral("Banka pos bloke hareket tipi"), [](TConnection &AConn) {
             // The ID alone decides whether the row is missing, so a company that already has this
             // movement type keeps its row as it stands.
             TableWriter::InsertIfMissing(
                 AConn, *TSchema::Company().Table(QStringLiteral("TBL_HAREKET_TIP")),
                 {QStringLiteral("ID")},
                 {{QStringLiteral("ID"), int(HareketTip::BankaPosBloke)},
                  {QStringLiteral("ACIKLAMA"), QStringLiteral("Banka Pos Bloke Fişi")}});
         }});
}

// The condition that a bank movement is a card collection no release names.
QString BlockedSql() {
    // The text expects the movement table under the alias H in the query that takes it in, and it
    // has no placeholder to bind, so it can stand anywhere without shifting the caller's binds.
    // HareketList and Hesap share it, which keeps the listed movements and the blocked total on
    // one rule.
    return QStringLiteral("H.HAREKETTIPID = %1 AND NOT EXISTS (SELECT 1 FROM %2 L WHERE "
                          "L.BANKAHAREKETID = H.ID)")
        .arg(int(HareketTip::KrediKartiTahsilat))
        .arg(kLine);
}

// The release's own movement made anew: its lines' total on both sides, on
// the header's bank, code, date and cost centre.
void PostRelease(TConnection &AConn, qint64 ABelgeId) {
    // The header is read back from the table and not taken from the caller's parameters, so this
    // must run after the header or line has been written. An update that sent only some of the
    // columns still posts with the stored values of the others.
    const TDataSet header = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT BANKAID, BELGEKODU, BELGETARIHI, MASRAFMERKEZIID, ACIKLAMA FROM %1 "
                       "WHERE ID = ?")
            .arg(kMain),
        {ABelgeId});
    if (header.IsEmpty())
        TableWriter::RefuseMissingRecord(ABelgeId);
    TDecimal total;
    {
        // The total comes from the movements the lines name, debit less credit, and not from the
        // header's TOPLAMTUTAR, which is neither read nor written here. Lines naming collections
        // of 100 and 250 give 350.
        TRowReader q = AConn.Read(QStringLiteral("SELECT SUM(DECIMAL_SUB(H.BORC, H.ALACAK)) FROM "
                                                 "%1 L JOIN TBL_BANKA_HAREKET H ON H.ID = "
                                                 "L.BANKAHAREKETID WHERE L.BELGEID = ?")
                                      .arg(kLine),
                                  {ABelgeId});
        if (q.Next())
            total = q.Decimal(0);
    }
    auto v = [&](const char *AColumn) { return header.Value(0, QLatin1String(AColumn)); };
    // Taking the old movement away, writing the new one and naming it in the header belong
    // together: stopped halfway, the header would be left without a movement or with one that is
    // not its own.
    TTransactionScope scope(AConn);
    // The header lets go of its movement first, since the reference on BANKAHAREKETID keeps a
    // movement in place while a header names it.
    AConn.Write(QStringLiteral("UPDATE %1 SET BANKAHAREKETID = NULL WHERE ID = ?").arg(kMain),
                {ABelgeId});
    // One collector takes both the deletion and the new movement and is applied once, after both.
    // The old and the new amounts so reach the stored balances together, also when the header has
    // moved to another bank and two accounts are concerned.
    TBalanceMoves moves;
    moves.DeleteMovements(AConn, ParaHesapTables(TParaHesap::Banka),
                          QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                          {int(HareketTip::BankaPosBloke), ABelgeId});
    TParaHareketRow r;
    r.HesapID = v("BANKAID").AsLargeInt();
    r.HareketTipID = HareketTip::BankaPosBloke;
    r.BelgeID = ABelgeId;
    r.BelgeKodu = v("BELGEKODU").AsString();
    r.BelgeTarihi = v("BELGETARIHI").AsDateTime();
    // The same total on both sides nets to nothing: with 350 in and 350 out the bank's balance
    // stays where the collections themselves put it.
    r.Borc = total;
    r.Alacak = total;
    r.DovizTutari = total;
    // Passed on as the field's own value and not as a number, so that a header without a cost
    // centre does not post to a cost centre 0.
    r.MasrafMerkeziID = v("MASRAFMERKEZIID").Value();
    r.Aciklama = v("ACIKLAMA").AsString();
    // One row is handed over, so the first ID returned is that of the new movement; the header
    // names it below. The ID is a new one after each posting, so nothing should hold on to an
    // earlier one.
    const qint64 own = WriteParaHareket(AConn, TParaHesap::Banka, {r}, moves).front();
    moves.Apply(AConn);
    AConn.Write(QStringLiteral("UPDATE %1 SET BANKAHAREKETID = ? WHERE ID = ?").arg(kMain),
                {own, ABelgeId});
    scope.Commit();
}

// The release locked for the writing of its header or a line: its bank, and
// whether it has lines.
struct TLockedRelease {
    qint64 BankaID = 0;
    bool HasLines = false;
};
// Locks the header's row, so a change of bank and a write of a line in the same release wait for
// each other. Without that, a line could be checked against a bank that the header is just
// leaving. A release that is not there is refused by its ID.
TLockedRelease LockRelease(TProcContext &ctx, qint64 ABelgeId) {
    TLockedRelease out;
    bool found = false;
    {
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT BANKAID FROM %1 WHERE ID = ?").arg(kMain) + ctx.Conn.ForUpdate(),
            {ABelgeId});
        found = q.next();
        if (found)
            out.BankaID = q.value(0).toLongLong();
        // The values are copied out before finish, which ends the result, and the query is
        // finished before the next statement runs on the same connection.
        q.finish();
    }
    if (!found)
        ctx.Raise(QStringLiteral("Fiş bulunamadı: %1").arg(ABelgeId));
    // One row is enough to know that the release has lines, so only the first is fetched.
    QSqlQuery &l =
        ctx.Conn.Exec(QStringLiteral("SELECT 1 FROM %1 WHERE BELGEID = ?").arg(kLine), {ABelgeId});
    out.HasLines = l.next();
    l.finish();
    return out;
}

// Finds the release a stored line belongs to and refuses a line that is not there. LineWrite needs
// it to notice a line sent to another release, and DeleteLine needs it because the line cannot
// tell its release once it is gone.
qint64 LineRelease(TProcContext &ctx, qint64 ALineId) {
    QSqlQuery &q =
        ctx.Conn.Exec(QStringLiteral("SELECT BELGEID FROM %1 WHERE ID = ?").arg(kLine), {ALineId});
    const bool found = q.next();
    const qint64 belge = found ? q.value(0).toLongLong() : 0;
    q.finish();
    if (!found)
        TableWriter::RefuseMissingRecord(ALineId);
    return belge;
}

// The code is empty when the refusal comes from WriteLine, where only the index has spoken and the
// other release was not read.
QString AlreadyReleased(const QString &ABelgeKodu) {
    return QStringLiteral("Banka Pos Hareketi Başka Bir Pos Bloke Fişinde Kayıtlıdır.! (Belge "
                          "Kodu : %1)")
        .arg(ABelgeKodu);
}

// The movement a line names, locked while the line is written, so that a
// second workstation releasing it waits and then finds it released: a card
// collection of the release's bank that no other line names.
void CheckMovement(TProcContext &ctx, const TLockedRelease &ARelease, qint64 AMovement,
                   qint64 ALineId) {
    // Three refusals in turn: the movement does not exist, it is not a card collection of the
    // release's bank, or another line has it. The lock is taken with the first read, before the
    // search for other lines, so the answer of that search still holds when the line is written.
    qint64 banka = 0;
    int tip = 0;
    bool found = false;
    {
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT BANKAID, HAREKETTIPID FROM TBL_BANKA_HAREKET WHERE ID = ?") +
                ctx.Conn.ForUpdate(),
            {AMovement});
        found = q.next();
        if (found) {
            banka = q.value(0).toLongLong();
            tip = q.value(1).toInt();
        }
        q.finish();
    }
    if (!found)
        ctx.Raise(QStringLiteral("Banka Pos Hareketi Bulunamadı.! (ID : %1)").arg(AMovement));
    // Both conditions must hold. For a release on bank 3, a card collection of bank 5 is refused,
    // and so is any other kind of movement on bank 3 itself.
    if (banka != ARelease.BankaID || tip != HareketTip::KrediKartiTahsilat)
        ctx.Raise(QStringLiteral("Seçilen Hareket Fişin Bankasına Ait Bir Pos Hareketi "
                                 "Değildir.! (ID : %1)")
                      .arg(AMovement));
    QSqlQuery &q = ctx.Conn.Exec(
        QStringLiteral("SELECT M.BELGEKODU FROM %1 L JOIN %2 M ON M.ID = L.BELGEID WHERE "
                       "L.BANKAHAREKETID = ? AND L.ID <> ?")
            .arg(kLine, kMain),
        {AMovement, ALineId});
    const bool taken = q.next();
    const QString kodu = taken ? q.value(0).toString() : QString();
    q.finish();
    if (taken)
        ctx.Raise(AlreadyReleased(kodu));
}

// A line written; a release that got the movement in the same moment on a
// database that let both read it free is refused as the check refuses it.
template <typename F> void WriteLine(TProcContext &ctx, F AWrite) {
    // Only a unique violation is turned into the refusal text; any other database error goes on to
    // the caller unchanged, so that it is not mistaken for a movement already released.
    try {
        AWrite();
    } catch (const EDatabaseError &e) {
        if (e.Refusal != TDbRefusal::Unique)
            throw;
        ctx.Raise(AlreadyReleased(QString()));
    }
}

// Shared by insert and update. The release's own movement is kept out of the values, as only
// PostRelease may set it; a caller's value there could tie the release to a foreign movement.
void HeaderWrite(TProcContext &ctx, bool AUpdate) {
    const QStringList except{QStringLiteral("BANKAHAREKETID")};
    auto values = RecordValues(Main(), ctx, true, except);
    // A cost centre sent as 0 means none and is stored as NULL: the column refers to
    // TBL_MASRAF_MERKEZI, where 0 would have to name a row. The loop works on references, so the
    // change reaches the values written below.
    for (auto &[column, value] : values) {
        qint64 n = 0;
        if (column == QLatin1String("MASRAFMERKEZIID") && WholeNumberOf(value, n) && n == 0)
            value = QVariant();
    }
    qint64 id = 0;
    if (AUpdate) {
        id = ctx.Int64(QStringLiteral("@ID"));
        // The lines name movements of the stored bank, so the bank is fixed while there are lines.
        // With bank 3 stored and lines present, sending 5 is refused, while sending 3 or leaving
        // the parameter unset passes. A release without lines may change its bank.
        const TLockedRelease stored = LockRelease(ctx, id);
        if (!ctx.IsUnset(QStringLiteral("@BANKAID")) && stored.HasLines &&
            ctx.Int64(QStringLiteral("@BANKAID")) != stored.BankaID)
            ctx.Raise(kBankaDegismez);
        UpdateRecord(ctx, Main(), values);
    } else {
        InsertRecord(ctx, Main(), values);
        id = ctx.ReturnValue.toLongLong();
    }
    // An insert posts too, before the first line exists, so a release has its own movement from
    // the start. After an update the movement takes on the new code, date, bank and cost centre.
    PostRelease(ctx.Conn, id);
}

// Locks the release, then takes it apart from the outside in: the header's hold on its movement,
// the lines, the movement, and the header last, as the lines refer to it.
void DeleteRelease(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    QSqlQuery &h = ctx.Conn.Exec(
        QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(kMain) + ctx.Conn.ForUpdate(), {id});
    const bool found = h.next();
    h.finish();
    if (!found)
        TableWriter::RefuseMissingRecord(id);
    ctx.Conn.Write(QStringLiteral("UPDATE %1 SET BANKAHAREKETID = NULL WHERE ID = ?").arg(kMain),
                   {id});
    // With the lines gone, BlockedSql finds no release naming their movements, which are blocked
    // again without being touched themselves.
    ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE BELGEID = ?").arg(kLine), {id});
    TBalanceMoves moves;
    moves.DeleteMovements(ctx.Conn, ParaHesapTables(TParaHesap::Banka),
                          QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                          {int(HareketTip::BankaPosBloke), id});
    moves.Apply(ctx.Conn);
    TableWriter::DeleteRecord(ctx.Conn, Main(), id);
}

// An update may leave out the release, and the stored one is then used; an insert must name it.
void LineWrite(TProcContext &ctx, bool AUpdate) {
    const qint64 lineId = AUpdate ? ctx.Int64(QStringLiteral("@ID")) : 0;
    const qint64 stored = AUpdate ? LineRelease(ctx, lineId) : 0;
    const qint64 belge = AUpdate && ctx.IsUnset(QStringLiteral("@BELGEID"))
                             ? stored
                             : ctx.Int64(QStringLiteral("@BELGEID"));
    if (AUpdate && stored != belge)
        ctx.Raise(QStringLiteral("Satır başka bir fişe taşınamaz: %1").arg(lineId));
    // The release is locked before the movement and gives the bank the movement is checked
    // against. An update that sends no movement skips that check.
    const TLockedRelease release = LockRelease(ctx, belge);
    if (!ctx.IsUnset(QStringLiteral("@BANKAHAREKETID")))
        CheckMovement(ctx, release, ctx.Int64(QStringLiteral("@BANKAHAREKETID")), lineId);
    const auto values = RecordValues(Line(), ctx, true);
    WriteLine(ctx, [&] {
        if (AUpdate)
            UpdateRecord(ctx, Line(), values);
        else
            InsertRecord(ctx, Line(), values);
    });
    // Comes after the write, so that the sum already contains the line as it now stands.
    PostRelease(ctx.Conn, belge);
}

// The release is read and locked while the line still exists; the posting afterwards lowers its
// movement by the deleted line. With lines of 100 and 250, deleting the 250 leaves 100 on both
// sides.
void DeleteLine(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    const qint64 belge = LineRelease(ctx, id);
    LockRelease(ctx, belge);
    TableWriter::DeleteRecord(ctx.Conn, Line(), id);
    PostRelease(ctx.Conn, belge);
}

// The card collections of the bank between the two days (the whole last
// one) that no release names, of the cost centre when one is given.
void HareketList(TProcContext &ctx) {
    // The times of day are dropped and the end is the midnight after the last day. For 1 to 31
    // March the query takes dates from 1 March 00:00 to before 1 April 00:00, so a movement of 31
    // March 17:30 is in.
    std::vector<QVariant> binds{
        ctx.Int64(QStringLiteral("@BANKAID")),
        QDateTime(TField(ctx.Param(QStringLiteral("@BASLANGICTARIHI"))).AsDateTime().date(),
                  QTime(0, 0)),
        QDateTime(TField(ctx.Param(QStringLiteral("@BITISTARIHI"))).AsDateTime().date().addDays(1),
                  QTime(0, 0))};
    QString masraf;
    if (!ctx.IsNull(QStringLiteral("@MASRAFMERKEZIID"))) {
        // This bind is added last because its placeholder stands after the bank and the two dates;
        // a further condition must keep the binds in the order of the text.
        masraf = QStringLiteral(" AND H.MASRAFMERKEZIID = ?");
        binds.emplace_back(ctx.Int64(QStringLiteral("@MASRAFMERKEZIID")));
    }
    // The outer joins keep a movement that has no cost centre. TUTAR is debit less credit, the
    // same figure PostRelease adds up once the movement is released.
    ctx.Select(
        QStringLiteral("SELECT H.ID AS BANKAHAREKETID, H.BELGETARIHI, H.BELGEKODU, T.ACIKLAMA AS "
                       "HAREKETTIPI, H.MASRAFMERKEZIID, MM.ACIKLAMA AS MASRAFMERKEZI, "
                       "DECIMAL_SUB(H.BORC, H.ALACAK) AS TUTAR FROM TBL_BANKA_HAREKET H LEFT JOIN "
                       "TBL_HAREKET_TIP T ON T.ID = H.HAREKETTIPID LEFT JOIN TBL_MASRAF_MERKEZI MM "
                       "ON MM.ID = H.MASRAFMERKEZIID WHERE H.BANKAID = ? AND H.BELGETARIHI >= ? "
                       "AND H.BELGETARIHI < ?%1 AND %2 ORDER BY H.BELGETARIHI, H.ID")
            .arg(masraf, BlockedSql()),
        binds);
}

// Adds up the blocked amount from the movements at each call, so it needs no upkeep when lines
// change. Of collections of 100, 250 and 400 with the 250 released, it answers 500. No dates
// apply, so it can be more than the sum of a HareketList for some days.
void Hesap(TProcContext &ctx) {
    const qint64 banka = ctx.Int64(QStringLiteral("@BANKAID"));
    TDecimal kalan;
    {
        TRowReader q = ctx.Conn.Read(QStringLiteral("SELECT SUM(DECIMAL_SUB(H.BORC, H.ALACAK)) "
                                                    "FROM TBL_BANKA_HAREKET H WHERE H.BANKAID = "
                                                    "? AND %1")
                                         .arg(BlockedSql()),
                                     {banka});
        if (q.Next())
            kalan = q.Decimal(0);
    }
    TDataSet row(QStringList{QStringLiteral("BANKAID"), QStringLiteral("KALANBLOKETUTAR")});
    row.AddRow({banka, QVariant::fromValue(kalan)});
    ctx.AddResult(std::move(row));
}

// Returns every column of the header, the release's own BANKAHAREKETID among them, although the
// insert and update procedures do not take that one as a parameter.
void MainList(TProcContext &ctx) {
    ctx.Select(QStringLiteral("SELECT X.*, B.BANKAKODU, B.BANKAADI, MM.ACIKLAMA AS MASRAFMERKEZI "
                              "FROM %1 X LEFT JOIN TBL_BANKA_MAIN B ON B.ID = X.BANKAID LEFT JOIN "
                              "TBL_MASRAF_MERKEZI MM ON MM.ID = X.MASRAFMERKEZIID WHERE X.ID = ?")
                   .arg(kMain),
               {ctx.Int64(QStringLiteral("@ID"))});
}

// TUTAR is calculated as in PostRelease, so the rows of a release add up to the amount on its own
// movement. The lines come in the order they were entered, by ID, not by the movement's date.
void LineList(TProcContext &ctx) {
    ctx.Select(
        QStringLiteral("SELECT L.ID, L.BELGEID, L.BANKAHAREKETID, H.BELGETARIHI, H.BELGEKODU, "
                       "T.ACIKLAMA AS HAREKETTIPI, H.MASRAFMERKEZIID, MM.ACIKLAMA AS "
                       "MASRAFMERKEZI, DECIMAL_SUB(H.BORC, H.ALACAK) AS TUTAR FROM %1 L JOIN "
                       "TBL_BANKA_HAREKET H ON H.ID = L.BANKAHAREKETID LEFT JOIN TBL_HAREKET_TIP T "
                       "ON T.ID = H.HAREKETTIPID LEFT JOIN TBL_MASRAF_MERKEZI MM ON MM.ID = "
                       "H.MASRAFMERKEZIID WHERE L.BELGEID = ? ORDER BY L.ID")
            .arg(kLine),
        {ctx.Int64(QStringLiteral("@BELGEID"))});
}

// Each filter given narrows the list, joined by AND; with none given the condition is 1 = 1 and
// all the releases are listed. Conditions and binds are collected in the same order, which the
// positional placeholders need.
void Browse(TProcContext &ctx) {
    QStringList where;
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        where << QStringLiteral("M.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    const std::pair<const char *, std::pair<const char *, const char *>> searches[] = {
        {"@BELGEKODU", {"M", "BELGEKODU"}},
        {"@BANKAKODU", {"B", "BANKAKODU"}},
        {"@BANKAADI", {"B", "BANKAADI"}}};
    // A text of spaces alone counts as no filter. Otherwise the text gets a % at its end and
    // matches from the beginning: "AK" finds codes that start with AK. The column's table is
    // passed along with its alias, the header's for M and the bank's for B.
    for (const auto &[param, column] : searches) {
        const QString name = QLatin1String(param);
        if (ctx.IsNull(name) || ctx.Str(name).trimmed().isEmpty())
            continue;
        where << TextMatchSql(
            ctx.Conn, column.first == QLatin1String("M") ? kMain : QStringLiteral("TBL_BANKA_MAIN"),
            QLatin1String(column.first), QLatin1String(column.second),
            ctx.Str(name) + QLatin1Char('%'), binds);
    }
    ctx.Select(QStringLiteral("SELECT M.ID, M.BELGEKODU, M.BELGETARIHI, M.BANKAID, B.BANKAKODU, "
                              "B.BANKAADI, M.TOPLAMTUTAR FROM %1 M LEFT JOIN TBL_BANKA_MAIN B ON "
                              "B.ID = M.BANKAID WHERE %2 ORDER BY M.BELGETARIHI, M.ID")
                   .arg(kMain, where.isEmpty() ? QStringLiteral("1 = 1")
                                               : where.join(QStringLiteral(" AND "))),
               binds);
}

// The columns required at insert are not required at update, where HeaderWrite and LineWrite test
// for unset parameters. The exception list is the one HeaderWrite uses, and both must name the
// same columns, or a parameter would be offered that the write ignores.
void Register(TProcCatalogue &ACat) {
    const QStringList except{QStringLiteral("BANKAHAREKETID")};
    const QStringList headRequired{QStringLiteral("BELGETARIHI"), QStringLiteral("BANKAID")};
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_HAREKET_LIST"),
                           {Required("@BANKAID", TParamType::Integer),
                            Required("@BASLANGICTARIHI", TParamType::DateTime),
                            Required("@BITISTARIHI", TParamType::DateTime),
                            P("@MASRAFMERKEZIID", TParamType::Integer)},
                           HareketList,
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_HESAP"),
                           {Required("@BANKAID", TParamType::Integer)},
                           Hesap,
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_LIST"),
                           {P("@ID", TParamType::Integer)},
                           MainList,
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_LIST"),
                           {P("@BELGEID", TParamType::Integer)},
                           LineList,
                           true});
    ACat.Register(
        TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_BROWSE"),
                 {P("@ID", TParamType::Integer), P("@BELGEKODU", TParamType::String),
                  P("@BANKAKODU", TParamType::String), P("@BANKAADI", TParamType::String)},
                 Browse,
                 true});
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_INSERT"),
                           RecordParams(Main(), false, headRequired, except),
                           [](TProcContext &ctx) { HeaderWrite(ctx, false); }});
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_UPDATE"),
                           RecordParams(Main(), true, {}, except),
                           [](TProcContext &ctx) { HeaderWrite(ctx, true); }});
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_DELETE"),
                           {Required("@ID", TParamType::Integer)},
                           DeleteRelease});
    // A new line needs both its release and its movement, so at insert CheckMovement has a
    // movement to look at.
    const QStringList lineRequired{QStringLiteral("BELGEID"), QStringLiteral("BANKAHAREKETID")};
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_INSERT"),
                           RecordParams(Line(), false, lineRequired),
                           [](TProcContext &ctx) { LineWrite(ctx, false); }});
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_UPDATE"),
                           RecordParams(Line(), true),
                           [](TProcContext &ctx) { LineWrite(ctx, true); }});
    ACat.Register(TProcDef{QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_DELETE"),
                           {Required("@ID", TParamType::Integer)},
                           DeleteLine});
}
} // namespace

void RegisterPosBlokeDatabase() {
    if (!FirstRegistration(&RegisterPosBlokeDatabase))
        return;
    // The order matters: Register builds parameters from Main and Line, which exist in the schema
    // only after Declare. A second call returns above, so nothing is declared or registered twice.
    Declare();
    Register(TProcCatalogue::Company());
}
