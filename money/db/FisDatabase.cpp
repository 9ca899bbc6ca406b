/*
 * Keeps the cash and bank vouchers and the movements their lines post, with one set of procedures
 * registered per TFisKind. A line's values go with its voucher's head into PostLine, which writes
 * the holder's movement, a bank commission and the account's movement, then stores their IDs in
 * the line. Changing a line, or a header field its movements carry, takes UnpostLine first, under
 * the type they were posted with, and PostLine after it. Each such sequence runs inside a
 * transaction scope, so that line, movements and balances change together. Two further reads span
 * both kinds and serve an invoice's collections and payments.
 */
#include "money/db/FisDatabase.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "core/db/StoredBalance.h"
#include "money/db/KartFisDatabase.h"
#include "money/db/ParaHareketDatabase.h"

#include <QSqlQuery>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {
using C = TColumnDef;
using T = TColumnType;

// A cash or a bank voucher: the header's own money column (KASAID or
// BANKAID), its movement types, and what its lines have besides the common ones.
struct TFisKind {
    // Goes into both table names and the kind's procedure names: KASA_FIS gives TBL_KASA_FIS_MAIN,
    // TBL_KASA_FIS_DETAY and SP_KASA_FIS_MAIN_INSERT.
    QString Stem; // "KASA_FIS"
    QString OwnerColumn;
    QString OwnerTable;             // the cash boxes or the bank accounts
    QString CodeColumn, NameColumn; // of the holder: KASAKODU, KASAADI
    // The two movement types a voucher of the kind may have. CheckTip refuses others, and PostLine
    // chooses the debit or credit side by comparing with Odeme alone.
    int Odeme, Tahsilat;
    // Passed with the schema references of the kind, and also part of CheckTip's refusal text.
    QString UsedBy;
    // Placed between the common line columns and the movement IDs; empty for the cash voucher.
    std::vector<TColumnDef> ExtraLineColumns;
    // The line's movements of its holder: the amount's, then (bank lines)
    // the commission's.
    QStringList LineMovementColumns;
    // Selects the movement table and the balance that posting and deleting work on.
    TParaHesap Hesap;
};

QString MainTable(const TFisKind &AKind) {
    return QStringLiteral("TBL_%1_MAIN").arg(AKind.Stem);
}
QString LineTable(const TFisKind &AKind) {
    return QStringLiteral("TBL_%1_DETAY").arg(AKind.Stem);
}

// The ID columns where the forms send 0 for "none": stored as NULL, since a
// reference holds them.
const QStringList kOptionalIds{QStringLiteral("DOVIZID"), QStringLiteral("MASRAFMERKEZIID"),
                               QStringLiteral("FATURAID"), QStringLiteral("CARIID")};

// Changes the values in place before they are written. Only the columns of kOptionalIds are
// touched, so a 0 in an amount, in BELGEID or in the holder's column is passed on as 0.
void ZeroIdsToNull(std::vector<std::pair<QString, QVariant>> &AValues) {
    for (auto &[column, value] : AValues) {
        qint64 n = 0;
        if (kOptionalIds.contains(column) && WholeNumberOf(value, n) && n == 0)
            value = QVariant();
    }
}

// Declares the header table, the line table and the references from both. It has to run before
// RegisterInserts for the same kind, which looks the two tables up in the schema.
void Declare(const TFisKind &AKind) {
    TSchema &schema = TSchema::Company();
    const QString main = MainTable(AKind);
    const QString line = LineTable(AKind);
    schema.AddTable(
        {main,
         {C{AKind.OwnerColumn, T::Integer, 0, true},
          C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
          C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          C{QStringLiteral("DOVIZID"), T::Integer},
          DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
          DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
          C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100},
          C{QStringLiteral("ISPRINT"), T::Boolean, 0, false, 0},
          C{QStringLiteral("VARDIYAHAREKETID"), T::Integer}},
         {TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")}, false}}});
    std::vector<TColumnDef> lineColumns{
        C{QStringLiteral("BELGEID"), T::Integer, 0, true},
        C{QStringLiteral("CARIID"), T::Integer},
        DecimalColumn(QStringLiteral("TUTAR"), 21, 6, false, 0),
        C{QStringLiteral("DOVIZID"), T::Integer},
        DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
        DecimalColumn(QStringLiteral("DOVIZTUTARI"), 21, 6, false, 0),
        C{QStringLiteral("ACIKLAMA"), T::Text, 100},
        C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
        C{QStringLiteral("FATURAID"), T::Integer}};
    lineColumns.insert(lineColumns.end(), AKind.ExtraLineColumns.begin(),
                       AKind.ExtraLineColumns.end());
    // The movement columns must be able to hold NULL: a line is inserted before its movements
    // exist, and UnpostLine empties the columns again.
    lineColumns.push_back(C{QStringLiteral("CARIHAREKETID"), T::Integer});
    for (const QString &c : AKind.LineMovementColumns)
        lineColumns.push_back(C{c, T::Integer});
    // BELGEID serves the reads of one voucher's lines, FATURAID the searches by invoice in
    // BookedFor and FaturaOdemeListesi.
    schema.AddTable({line,
                     lineColumns,
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("CARIID")}, false},
                      TIndexDef{{QStringLiteral("FATURAID")}, false}}});
    // Lines go with their voucher; an account, a currency or a cost centre
    // that a voucher names stays. The account movement of a line is the
    // voucher's to remove, never the movement report's.
    schema.AddReference({line, QStringLiteral("BELGEID"), main, true, AKind.UsedBy});
    schema.AddReference({main, AKind.OwnerColumn, AKind.OwnerTable, false, AKind.UsedBy});
    schema.AddReference(
        {main, QStringLiteral("DOVIZID"), QStringLiteral("TBL_DOVIZ_MAIN"), false, AKind.UsedBy});
    // FATURAID is not in this list; the line list below likewise allows for a database without the
    // invoice table.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CARIID", "TBL_CARI_MAIN"},
             {"DOVIZID", "TBL_DOVIZ_MAIN"},
             {"MASRAFMERKEZIID", "TBL_MASRAF_MERKEZI"},
             {"CARIHAREKETID", "TBL_CARI_HAREKET"}})
        schema.AddReference(
            {line, QLatin1String(column), QLatin1String(target), false, AKind.UsedBy});
    // One reference for a cash line, two for a bank line, both into the holder's movement table.
    // Because of them a line has to drop its movement IDs before the movements can be deleted.
    for (const QString &c : AKind.LineMovementColumns)
        schema.AddReference({line, c, ParaHesapTables(AKind.Hesap).Movements, false, AKind.UsedBy});
}

// Columns kept out of the procedures' parameters and values. One list serves both tables: the
// first two belong to the header, the third to the lines, whose holder movement columns are added
// in RegisterInserts.
const QStringList kFilledByDatabase{QStringLiteral("ISPRINT"), QStringLiteral("VARDIYAHAREKETID"),
                                    QStringLiteral("CARIHAREKETID")};

// Posting and deleting both fetch the collector through here by connection, so an unpost and the
// post after it add their balance effects to the same one.
TBalanceMoves &PendingMoves(TConnection &AConn) {
    return TransactionBalanceMoves(AConn);
}

// Removes the movements AWhere names of one voucher kind: the holder's and
// the accounts'.
void DeleteMovements(TConnection &AConn, const TParaHesap AHesap, const QString &AWhere,
                     const std::vector<QVariant> &ABinds) {
    // The clause runs against the account's and the holder's movements alike, so it may use only
    // columns both tables have. It must also name the movement type: cash and bank vouchers are
    // numbered by separate tables, so cash voucher 7 and bank voucher 7 can both have account
    // movements with BELGEID 7.
    TBalanceMoves &moves = PendingMoves(AConn);
    moves.DeleteMovements(AConn, CariBalance(), AWhere, ABinds);
    moves.DeleteMovements(AConn, ParaHesapTables(AHesap), AWhere, ABinds);
}

// What a line's movements take from its voucher.
struct TFisHead {
    qint64 HesapID = 0;
    int Tip = 0;
    qint64 BelgeID = 0;
    QString Kodu;
    QDateTime Tarih;
    // Compared before and after a header save to decide whether the lines are posted again.
    // Whatever a movement takes from the header belongs in this struct, or a change of it would
    // leave the old movements standing.
    bool operator==(const TFisHead &) const = default;
};

// Reads the stored header, never the caller's parameters, and throws when there is none. The
// holder's column is selected last, as value 3, though it fills the first member.
TFisHead ReadHead(TConnection &AConn, const TFisKind &AKind, qint64 ABelgeID) {
    QSqlQuery &h = AConn.Exec(
        QStringLiteral("SELECT HAREKETTIPID, BELGEKODU, BELGETARIHI, %1 FROM %2 WHERE ID = ?")
            .arg(AKind.OwnerColumn, MainTable(AKind)),
        {ABelgeID});
    // Exec returns a reference to a query this function does not own, so it is finished on both
    // paths, and the values are copied out before that.
    if (!h.next()) {
        h.finish();
        throw EDatabaseError(QStringLiteral("Fiş bulunamadı: %1").arg(ABelgeID));
    }
    TFisHead head{h.value(3).toLongLong(), h.value(0).toInt(), ABelgeID, h.value(1).toString(),
                  TField(h.value(2)).AsDateTime()};
    h.finish();
    return head;
}

// What a line's movements take from the line itself.
struct TFisLine {
    QVariant CariID, DovizID, MasrafMerkeziID; // NULL: none
    // Only bank lines have a commission column; for a cash line LineOf gets an empty value here.
    TDecimal Tutar, DovizKuru, DovizTutari, KomisyonTutari;
    QString Aciklama;
};

// Treats NULL and 0 alike as none, while 15 stays 15, so PostLine has to test only for NULL.
QVariant NoneAsNull(const QVariant &AValue) {
    qint64 n = 0;
    return AValue.isNull() || (WholeNumberOf(AValue, n) && n == 0) ? QVariant() : AValue;
}

// Takes its values through a lookup by column name, so the insert can answer from its parameters
// and StoredLine from a table row. The lookup must return an empty QVariant for a column it does
// not have, since KOMISYONTUTARI is asked for on cash lines too.
TFisLine LineOf(const std::function<QVariant(const QString &)> &AValue) {
    TFisLine l;
    l.CariID = NoneAsNull(AValue(QStringLiteral("CARIID")));
    l.DovizID = NoneAsNull(AValue(QStringLiteral("DOVIZID")));
    l.MasrafMerkeziID = NoneAsNull(AValue(QStringLiteral("MASRAFMERKEZIID")));
    auto dec = [&](const char *AColumn) {
        return TField(AValue(QLatin1String(AColumn))).AsDecimal();
    };
    l.Tutar = dec("TUTAR");
    l.DovizKuru = dec("DOVIZKURU");
    l.DovizTutari = dec("DOVIZTUTARI");
    l.KomisyonTutari = dec("KOMISYONTUTARI");
    l.Aciklama = AValue(QStringLiteral("ACIKLAMA")).toString();
    return l;
}

// The line as it is stored, after an update that sent only some of it.
TFisLine StoredLine(TConnection &AConn, const TFisKind &AKind, qint64 ALineID) {
    // Two movement columns mark a bank line. The cash line table has no KOMISYONTUTARI, so naming
    // it there would make the query fail.
    const bool banka = AKind.LineMovementColumns.size() > 1;
    const TDataSet row = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT CARIID, DOVIZID, MASRAFMERKEZIID, TUTAR, DOVIZKURU, DOVIZTUTARI, "
                       "ACIKLAMA%1 FROM %2 WHERE ID = ?")
            .arg(banka ? QStringLiteral(", KOMISYONTUTARI") : QString(), LineTable(AKind)),
        {ALineID});
    // Refused before the lookup reads row 0, which an empty result does not have.
    if (row.RecordCount() == 0)
        TableWriter::RefuseMissingRecord(ALineID);
    return LineOf([&](const QString &AColumn) {
        return row.HasField(AColumn) ? row.Value(0, AColumn).Value() : QVariant();
    });
}

// The line's effects: on its cash box or bank a collection moves money in
// (a debit of the holder), a payment out; a bank line's commission is the
// bank's cost either way and leaves the account as a movement of its own.
// On the account a payment is a debit, a collection a credit, under the
// voucher's code and date. The balances move with them, and the line names
// its movements.
void PostLine(TConnection &AConn, const TFisKind &AKind, const TFisHead &AHead, qint64 ALineId,
              const TFisLine &ALine) {
    // What the amount's and the commission's movements have in common; each starts as a copy of
    // this row and then gets its own side and amount.
    TParaHareketRow row;
    row.HesapID = AHead.HesapID;
    row.HareketTipID = AHead.Tip;
    row.BelgeID = AHead.BelgeID;
    row.DetayID = ALineId;
    row.BelgeKodu = AHead.Kodu;
    row.BelgeTarihi = AHead.Tarih;
    row.CariID = ALine.CariID;
    row.DovizID = ALine.DovizID;
    row.DovizKuru = ALine.DovizKuru;
    row.MasrafMerkeziID = ALine.MasrafMerkeziID;
    row.Aciklama = ALine.Aciklama;
    std::vector<TParaHareketRow> rows;
    // A payment goes to Alacak and a collection to Borc. Only this row is given the foreign
    // currency amount; the commission row carries just the currency and its rate.
    TParaHareketRow amount = row;
    amount.DovizTutari = ALine.DovizTutari;
    (AHead.Tip == AKind.Odeme ? amount.Alacak : amount.Borc) = ALine.Tutar;
    rows.push_back(amount);
    // A commission of 0 writes no second movement. A bank collection of 100 with a commission of 2
    // gives one row with Borc 100 and one with Alacak 2, so the bank account gains 98.
    const bool komisyon =
        AKind.LineMovementColumns.size() > 1 && ALine.KomisyonTutari != TDecimal();
    if (komisyon) {
        TParaHareketRow cost = row;
        cost.Alacak = ALine.KomisyonTutari;
        rows.push_back(cost);
    }
    // The procedures that call PostLine have already opened a scope on the connection; this one
    // lies within theirs.
    TTransactionScope scope(AConn);
    TBalanceMoves &moves = PendingMoves(AConn);
    // The IDs are matched to the rows by position: ids[0] is the amount's, ids[1] the
    // commission's. Pushing the rows in another order would store them in each other's columns.
    const std::vector<qint64> ids = WriteParaHareket(AConn, AKind.Hesap, rows, moves);
    std::vector<std::pair<QString, QVariant>> values{{AKind.LineMovementColumns[0], ids[0]}};
    // Without a commission the second column is not written and stays NULL, as the insert or
    // UnpostLine left it.
    if (komisyon)
        values.push_back({AKind.LineMovementColumns[1], ids[1]});
    // A line without an account moves only the cash box or bank, and its CARIHAREKETID stays NULL.
    if (!ALine.CariID.isNull()) {
        // The account's side mirrors the holder's: a cash payment of 250 is Alacak 250 on the box
        // and Borc 250 on the account. The commission is left out here, so the account is settled
        // with the full amount.
        TCariHareketRow c;
        c.CariID = ALine.CariID.toLongLong();
        c.HareketTipID = AHead.Tip;
        c.BelgeID = AHead.BelgeID;
        c.DetayID = ALineId;
        c.BelgeKodu = AHead.Kodu;
        c.BelgeTarihi = AHead.Tarih;
        // The voucher has no due date column, so its own date serves as the movement's due date.
        c.VadeTarihi = AHead.Tarih;
        (AHead.Tip == AKind.Odeme ? c.Borc : c.Alacak) = ALine.Tutar;
        c.DovizID = ALine.DovizID;
        c.DovizKuru = ALine.DovizKuru;
        c.DovizTutari = ALine.DovizTutari;
        c.MasrafMerkeziID = ALine.MasrafMerkeziID;
        c.Aciklama = ALine.Aciklama;
        values.push_back({QStringLiteral("CARIHAREKETID"), WriteCariHareket(AConn, {c}, moves)[0]});
    }
    // Comes last because the IDs exist only now, and goes straight to the table writer because the
    // line procedures leave these columns out of their values.
    TableWriter::Update(AConn, *TSchema::Company().Table(LineTable(AKind)), ALineId, values);
    scope.Commit();
}

// The line lets go of its movements, which then go with their effect on the
// balances.
void UnpostLine(TConnection &AConn, const TFisKind &AKind, int ATip, qint64 ALineId) {
    // ATip must be the type the movements were posted under. After a header changes from
    // collection to payment that is the old type; with the new one the delete would match nothing
    // and the old movements would remain beside the new.
    std::vector<std::pair<QString, QVariant>> none{{QStringLiteral("CARIHAREKETID"), QVariant()}};
    for (const QString &c : AKind.LineMovementColumns)
        none.push_back({c, QVariant()});
    // The columns are emptied first, since the references from the line hold the movements while
    // it still names them.
    TableWriter::Update(AConn, *TSchema::Company().Table(LineTable(AKind)), ALineId, none);
    DeleteMovements(AConn, AKind.Hesap, QStringLiteral("HAREKETTIPID = ? AND DETAYID = ?"),
                    {ATip, ALineId});
}

// The voucher with its lines and every movement they posted (the account's
// and the holder's); a voucher that is not there (another workstation
// removed it first) is refused and nothing of it is undone twice.
void DeleteFis(TProcContext &ctx, const TFisKind &AKind) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    TTransactionScope scope(ctx.Conn);
    // The type is read now because the header is gone by the time the movements are deleted.
    // Inside a transaction the connection's locking clause is added, so of two deletions of one
    // voucher the later can wait and then find no row.
    QSqlQuery &h = ctx.Conn.Exec(
        QStringLiteral("SELECT HAREKETTIPID FROM %1 WHERE ID = ?%2")
            .arg(MainTable(AKind), ctx.Conn.InTransaction() ? ctx.Conn.ForUpdate() : QString()),
        {id});
    const bool found = h.next();
    const int tip = found ? h.value(0).toInt() : 0;
    h.finish();
    // DeleteRecord is called here for its refusal. It has to leave the function, since the steps
    // below would go on with type 0.
    if (!found) // says, in the house's words, that there is no such voucher
        TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(MainTable(AKind)), id);
    // Lines go with the header; their movements after them, since the lines
    // name them.
    ctx.Conn.Exec(QStringLiteral("DELETE FROM %1 WHERE BELGEID = ?").arg(LineTable(AKind)), {id})
        .finish();
    // The lines were removed just before by a statement of their own, so this delete does not
    // depend on the cascade declared in the schema.
    ctx.Conn.Exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(MainTable(AKind)), {id})
        .finish();
    // BELGEID reaches the movements of all the voucher's lines at once, where UnpostLine goes by
    // DETAYID for a single line.
    DeleteMovements(ctx.Conn, AKind.Hesap, QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                    {tip, id});
    scope.Commit();
}

// Runs before a header is written. PostLine takes whatever is not Odeme for a collection, so a
// foreign type let through here would be posted on the wrong side without any error.
void CheckTip(TProcContext &ctx, const TFisKind &AKind) {
    const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
    if (tip != AKind.Odeme && tip != AKind.Tahsilat)
        ctx.Raise(QStringLiteral("%1 fişinin hareket tipi %2 ya da %3 olmalıdır: %4")
                      .arg(AKind.UsedBy)
                      .arg(AKind.Odeme)
                      .arg(AKind.Tahsilat)
                      .arg(tip));
}

// Collects all the IDs before the caller starts, so no query is still reading the line table while
// its rows are unposted and posted again.
std::vector<qint64> LineIds(TConnection &AConn, const TFisKind &AKind, qint64 ABelgeID) {
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT ID FROM %1 WHERE BELGEID = ? ORDER BY ID").arg(LineTable(AKind)),
        {ABelgeID});
    std::vector<qint64> ids;
    for (int i = 0; i < rows.RecordCount(); ++i)
        ids.push_back(rows.Value(i, QStringLiteral("ID")).AsLargeInt());
    return ids;
}

// Registers the kind's reads and deletes as well as its inserts and updates. Declare must have run
// first, since both tables are dereferenced at once. The handlers outlive this call, so they
// capture the kind by value and look the tables up again when they run.
void RegisterInserts(const TFisKind &AKind, TProcCatalogue &ACat) {
    const TTableDef &main = *TSchema::Company().Table(MainTable(AKind));
    const TTableDef &line = *TSchema::Company().Table(LineTable(AKind));
    // For a bank line this leaves out ISPRINT, VARDIYAHAREKETID, CARIHAREKETID, BANKAHAREKETID and
    // KOMISYONHAREKETID, so a caller cannot point a line at movements it did not post.
    QStringList lineExcept = kFilledByDatabase;
    lineExcept << AKind.LineMovementColumns;
    const QStringList headRequired{AKind.OwnerColumn, QStringLiteral("HAREKETTIPID"),
                                   QStringLiteral("BELGETARIHI")};

    // A new header posts nothing, since movements come only with lines. The ID it returns is what
    // the lines then send as "@BELGEID".
    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_INSERT").arg(AKind.Stem),
                           RecordParams(main, false, headRequired, kFilledByDatabase),
                           [AKind](TProcContext &ctx) {
                               const TTableDef &main = *TSchema::Company().Table(MainTable(AKind));
                               CheckTip(ctx, AKind);
                               auto values = RecordValues(main, ctx, true, kFilledByDatabase);
                               ZeroIdsToNull(values);
                               ctx.SetReturn(TableWriter::Insert(ctx.Conn, main, values));
                           }});

    // A header saved again: a stale version is refused; when its holder,
    // type, code or date changed, every line's movements follow it.
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_UPDATE").arg(AKind.Stem),
        RecordParams(main, true, headRequired, kFilledByDatabase), [AKind](TProcContext &ctx) {
            const TTableDef &main = *TSchema::Company().Table(MainTable(AKind));
            CheckTip(ctx, AKind);
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            // Asked before ReadHead, so that a missing voucher gets the common refusal for a
            // missing record and not ReadHead's own message.
            QSqlQuery &exists = ctx.Conn.Exec(
                QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(MainTable(AKind)), {id});
            const bool found = exists.next();
            exists.finish();
            if (!found)
                TableWriter::RefuseMissingRecord(id);
            // Has to be read before UpdateRecord overwrites the row: it is the only source of the
            // type the existing movements were posted under.
            const TFisHead before = ReadHead(ctx.Conn, AKind, id);
            auto values = RecordValues(main, ctx, true, kFilledByDatabase);
            ZeroIdsToNull(values);
            UpdateRecord(ctx, main, values);
            // Read back from the table instead of taken from the parameters, so the comparison is
            // between two stored states.
            const TFisHead after = ReadHead(ctx.Conn, AKind, id);
            // A change of only the description, the total or the header's currency leaves the
            // movements alone, as they take none of these from the header.
            if (!(before == after))
                for (const qint64 lineId : LineIds(ctx.Conn, AKind, id)) {
                    // The old type finds the movements and the new head writes their successors.
                    // When a voucher with three lines moves from cash box 1 to box 2, three
                    // movements leave box 1 and three are written for box 2, with the amounts
                    // taken from the stored lines.
                    UnpostLine(ctx.Conn, AKind, before.Tip, lineId);
                    PostLine(ctx.Conn, AKind, after, lineId, StoredLine(ctx.Conn, AKind, lineId));
                }
            scope.Commit();
        }});

    // A line posts its movements in the voucher's save transaction.
    ACat.Register(TProcDef{QStringLiteral("SP_%1_DETAY_INSERT").arg(AKind.Stem),
                           RecordParams(line, false, {QStringLiteral("BELGEID")}, lineExcept),
                           [AKind, lineExcept](TProcContext &ctx) {
                               const TTableDef &line = *TSchema::Company().Table(LineTable(AKind));
                               // Throws for an unknown voucher before the line is inserted.
                               const TFisHead head =
                                   ReadHead(ctx.Conn, AKind, ctx.Int64(QStringLiteral("@BELGEID")));
                               auto values = RecordValues(line, ctx, true, lineExcept);
                               ZeroIdsToNull(values);
                               TTransactionScope scope(ctx.Conn);
                               // The line has to exist first, because its ID becomes the DETAYID
                               // of its movements; PostLine then writes the movement IDs back into
                               // it.
                               const qint64 lineId = TableWriter::Insert(ctx.Conn, line, values);
                               ctx.SetReturn(lineId);
                               // The lookup answers from the values just inserted, after zeros
                               // became NULL, and gives an empty value for a column not among
                               // them.
                               PostLine(ctx.Conn, AKind, head, lineId,
                                        LineOf([&](const QString &AColumn) {
                                            for (const auto &[column, value] : values)
                                                if (column == AColumn)
                                                    return value;
                                            return QVariant();
                                        }));
                               scope.Commit();
                           }});

    // A line saved again replaces its movements; the columns the caller left
    // unset (a bank line's commission, which the voucher form never sends)
    // keep what is stored.
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_UPDATE").arg(AKind.Stem),
        RecordParams(line, true, {}, lineExcept), [AKind, lineExcept](TProcContext &ctx) {
            const TTableDef &line = *TSchema::Company().Table(LineTable(AKind));
            const qint64 lineId = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            auto values = RecordValues(line, ctx, true, lineExcept);
            ZeroIdsToNull(values);
            UpdateRecord(ctx, line, values);
            // The update does not require BELGEID from the caller, so the voucher is found through
            // the stored line.
            const TFisHead head = ReadHead(
                ctx.Conn, AKind,
                QueryToDataSet(
                    ctx.Conn,
                    QStringLiteral("SELECT BELGEID FROM %1 WHERE ID = ?").arg(LineTable(AKind)),
                    {lineId})
                    .Value(0, QStringLiteral("BELGEID"))
                    .AsLargeInt());
            // Unlike a header save there is no comparison first: the movements are replaced even
            // when the line was saved unchanged.
            UnpostLine(ctx.Conn, AKind, head.Tip, lineId);
            PostLine(ctx.Conn, AKind, head, lineId, StoredLine(ctx.Conn, AKind, lineId));
            scope.Commit();
        }});

    // A line and exactly its movements.
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_DELETE").arg(AKind.Stem),
        {ProcParams::Required("@ID", TParamType::Integer)},
        [AKind](TProcContext &ctx) {
            const qint64 lineId = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            // The movement type is on the header and is reached through the line, so it has to be
            // read before the line is deleted.
            const TDataSet row = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT M.HAREKETTIPID FROM %1 D JOIN %2 M ON M.ID = D.BELGEID "
                               "WHERE D.ID = ?")
                    .arg(LineTable(AKind), MainTable(AKind)),
                {lineId});
            const TTableDef &line = *TSchema::Company().Table(LineTable(AKind));
            // Comes before the type is taken from row 0: for an unknown ID the result above is
            // empty, and DeleteRecord refuses it here. It also frees the movements, which the
            // line's references hold until then.
            TableWriter::DeleteRecord(ctx.Conn, line, lineId);
            const int tip = row.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger();
            DeleteMovements(ctx.Conn, AKind.Hesap,
                            QStringLiteral("HAREKETTIPID = ? AND DETAYID = ?"), {tip, lineId});
            scope.Commit();
        }});

    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_DELETE").arg(AKind.Stem),
                           {ProcParams::Required("@ID", TParamType::Integer)},
                           [AKind](TProcContext &ctx) { DeleteFis(ctx, AKind); }});

    // The reads of the voucher form and its list.
    const QString holder =
        QStringLiteral("LEFT JOIN %1 H ON H.ID = M.%2").arg(AKind.OwnerTable, AKind.OwnerColumn);
    // The holder's code and name are selected under the kind's own column names, so a cash voucher
    // returns KASAKODU and KASAADI, a bank voucher BANKAKODU and BANKAADI.
    const QString holderNames =
        QStringLiteral("H.%1, H.%2").arg(AKind.CodeColumn, AKind.NameColumn);
    // Built once at registration and copied into the handler. The outer joins keep a voucher
    // without a currency in the result, with a NULL DOVIZADI.
    const QString mainList =
        QStringLiteral("SELECT M.*, %1, DV.DOVIZADI FROM %2 M %3 LEFT JOIN TBL_DOVIZ_MAIN DV ON "
                       "DV.ID = M.DOVIZID WHERE M.ID = ?")
            .arg(holderNames, MainTable(AKind), holder);
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_LIST").arg(AKind.Stem),
        {ProcParams::Required("@ID", TParamType::Integer)},
        [mainList](TProcContext &ctx) { ctx.Select(mainList, {ctx.Int64(QStringLiteral("@ID"))}); },
        true});
    const QString lineTable = LineTable(AKind);
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_LIST").arg(AKind.Stem),
        {ProcParams::Required("@BELGEID", TParamType::Integer)},
        [lineTable](TProcContext &ctx) {
            // The invoices are a folder above: read when this database has them.
            const QString fatura = QStringLiteral("TBL_FATURA_MAIN");
            // Put together on each call, unlike the other reads here, so that the presence of the
            // invoice table is checked when the list is read.
            ctx.Select(
                QStringLiteral(
                    "SELECT D.*, C.CARIKODU, C.CARIADI, MM.ACIKLAMA AS MASRAFMERKEZI, %1 FROM %2 D "
                    "LEFT JOIN TBL_CARI_MAIN C ON C.ID = D.CARIID LEFT JOIN TBL_MASRAF_MERKEZI MM "
                    "ON MM.ID = D.MASRAFMERKEZIID %3 WHERE D.BELGEID = ? ORDER BY D.ID")
                    .arg(OptionalJoin::ColumnOf(fatura, QStringLiteral("F"),
                                                QStringLiteral("BELGEKODU"),
                                                QStringLiteral("FATURAKODU")),
                         lineTable,
                         OptionalJoin::JoinById(fatura, QStringLiteral("F"),
                                                QStringLiteral("D.FATURAID"))),
                {ctx.Int64(QStringLiteral("@BELGEID"))});
        },
        true});
    const QString browse =
        QStringLiteral("SELECT M.ID, M.BELGEKODU, M.BELGETARIHI, M.%1, %2, M.TOPLAMTUTAR, "
                       "M.HAREKETTIPID FROM %3 M %4")
            .arg(AKind.OwnerColumn, holderNames, MainTable(AKind), holder);
    // The type defaults to 0, which lists payments and collections together; a positive type
    // narrows the list to that one.
    ACat.Register(
        TProcDef{QStringLiteral("SP_%1_MAIN_BROWSE").arg(AKind.Stem),
                 {ProcParams::P("@HAREKETTIPID", TParamType::Integer, 0)},
                 [browse](TProcContext &ctx) {
                     const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
                     if (tip > 0)
                         ctx.Select(browse + QStringLiteral(" WHERE M.HAREKETTIPID = ? ORDER BY "
                                                            "M.BELGETARIHI, M.ID"),
                                    {tip});
                     else
                         ctx.Select(browse + QStringLiteral(" ORDER BY M.BELGETARIHI, M.ID"));
                 },
                 true});
}

// The order matters: FaturaOdemeListesi derives ISLEMTIPI from the position, and
// FinansTahsilatList lists the boxes before the banks because they come first here.
const std::vector<TFisKind> &Kinds() {
    // The members are filled by position, so a new one in TFisKind has to be added to both entries
    // at the same place. The number of movement columns, one for cash and two for a bank, is what
    // PostLine and StoredLine test to recognise a bank line.
    static const std::vector<TFisKind> kinds{
        {QStringLiteral("KASA_FIS"),
         QStringLiteral("KASAID"),
         QStringLiteral("TBL_KASA_MAIN"),
         QStringLiteral("KASAKODU"),
         QStringLiteral("KASAADI"),
         HareketTip::KasaOdeme,
         HareketTip::KasaTahsilat,
         QStringLiteral("Kasa Fişi"),
         {},
         {QStringLiteral("KASAHAREKETID")},
         TParaHesap::Kasa},
        {QStringLiteral("BANKA_FIS"),
         QStringLiteral("BANKAID"),
         QStringLiteral("TBL_BANKA_MAIN"),
         QStringLiteral("BANKAKODU"),
         QStringLiteral("BANKAADI"),
         HareketTip::BankaOdeme,
         HareketTip::BankaTahsilat,
         QStringLiteral("Banka Fişi"),
         {C{QStringLiteral("TAKSITSAYISI"), T::Integer, 0, false, 0},
          DecimalColumn(QStringLiteral("KOMISYONORANI"), 21, 6, false, 0),
          DecimalColumn(QStringLiteral("KOMISYONTUTARI"), 21, 6, false, 0)},
         {QStringLiteral("BANKAHAREKETID"), QStringLiteral("KOMISYONHAREKETID")},
         TParaHesap::Banka},
    };
    return kinds;
}
// Wraps the decimal in a QVariant as its own type, so it enters a result row without passing
// through a double.
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// What the voucher lines of one invoice hold for one cash box or bank.
struct TBooked {
    // The three amounts are sums over the lines; the commission rate and the instalment count are
    // those of the last line read.
    TDecimal Tutar, DovizTutari, KomisyonTutari, KomisyonOrani;
    int TaksitSayisi = 0;
};

// Groups the invoice's lines by holder, with no entry for a holder that has none, so an empty map
// means nothing is booked. The order by line ID settles which line counts as the last.
std::map<qint64, TBooked> BookedFor(TConnection &AConn, const TFisKind &AKind, qint64 AFaturaId) {
    const bool banka = AKind.Hesap == TParaHesap::Banka;
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT M.%1 AS HESAPID, D.TUTAR, D.DOVIZTUTARI%2 FROM %3 D JOIN %4 M ON "
                       "M.ID = D.BELGEID WHERE D.FATURAID = ? ORDER BY D.ID")
            .arg(AKind.OwnerColumn,
                 banka ? QStringLiteral(", D.KOMISYONTUTARI, D.KOMISYONORANI, D.TAKSITSAYISI")
                       : QString(),
                 LineTable(AKind), MainTable(AKind)),
        {AFaturaId});
    std::map<qint64, TBooked> out;
    for (int i = 0; i < rows.RecordCount(); ++i) {
        // The first line of a holder creates its entry and later ones add to it.
        TBooked &b = out[rows.Value(i, QStringLiteral("HESAPID")).AsLargeInt()];
        b.Tutar += rows.Value(i, QStringLiteral("TUTAR")).AsDecimal();
        b.DovizTutari += rows.Value(i, QStringLiteral("DOVIZTUTARI")).AsDecimal();
        if (banka) {
            b.KomisyonTutari += rows.Value(i, QStringLiteral("KOMISYONTUTARI")).AsDecimal();
            // Overwritten, not added. Bank lines of 300 at rate 1 with 1 instalment and then 200
            // at rate 2 with 3 instalments give an amount of 500, rate 2 and 3 instalments.
            b.KomisyonOrani = rows.Value(i, QStringLiteral("KOMISYONORANI")).AsDecimal();
            b.TaksitSayisi = rows.Value(i, QStringLiteral("TAKSITSAYISI")).AsInteger();
        }
    }
    return out;
}

// The collection types: every cash box (kind "N") and every bank that takes
// cards through a merchant account (kind "K"), of those the session's user
// was given, boxes first, each in ID order. A box or bank that holds a
// collection of the invoice ("@ILISKILIBELGEID") shows it, also one no
// longer offered, so that what was booked is never hidden.
void FinansTahsilatList(TProcContext &ctx) {
    // NULL and 0 or less both mean that no invoice is given; the list then shows only what is
    // offered, with nothing booked.
    const bool belge = !ctx.IsNull(QStringLiteral("@ILISKILIBELGEID")) &&
                       ctx.Int64(QStringLiteral("@ILISKILIBELGEID")) > 0;
    const qint64 faturaId = belge ? ctx.Int64(QStringLiteral("@ILISKILIBELGEID")) : 0;
    TDataSet out(QStringList{
        QStringLiteral("ID"), QStringLiteral("TIP"), QStringLiteral("FINANSTIPID"),
        QStringLiteral("ACIKLAMA"), QStringLiteral("DOVIZID"), QStringLiteral("FINANSHAREKETID"),
        QStringLiteral("KREDINO"), QStringLiteral("BANKAID"), QStringLiteral("TUTAR"),
        QStringLiteral("DOVIZTUTARI"), QStringLiteral("KOMISYONTUTARI"),
        QStringLiteral("KOMISYONORANI"), QStringLiteral("TAKSITSAYISI")});
    // The credit type table may be absent from a database, and the subquery below would fail
    // without it.
    const bool krediTipleri = OptionalJoin::HasTable(QStringLiteral("TBL_POS_KREDI_TIP"));
    // Numbers the rows across both kinds. It fills the ID column, so cash box 1 and bank 1 remain
    // distinct rows; the holder's own ID is in FINANSTIPID.
    int n = 0;
    for (const TFisKind &kind : Kinds()) {
        const bool banka = kind.Hesap == TParaHesap::Banka;
        const std::map<qint64, TBooked> booked =
            belge ? BookedFor(ctx.Conn, kind, faturaId) : std::map<qint64, TBooked>{};
        // An empty list of the user's holders adds no condition, so it restricts nothing.
        const std::vector<QVariant> own =
            UserHolderIds(ctx, banka ? QStringLiteral("BANKAIDS") : QStringLiteral("KASAIDS"));
        // The cash branch needs a condition that is always true, so that the clauses below can be
        // appended to either kind in the same way.
        QString offered = banka ? QStringLiteral("EXISTS (SELECT 1 FROM TBL_BANKA_ISYERI I "
                                                 "WHERE I.BANKAID = X.ID)")
                                : QStringLiteral("1 = 1");
        // The binds have to follow the order of the placeholders, the user's holders first and the
        // booked ones after them. With holders 1 and 2 and a booking on box 5, the condition is
        // box 1 or 2, or else box 5, and the binds are 1, 2, 5.
        std::vector<QVariant> binds = own;
        if (!own.empty())
            offered += QStringLiteral(" AND X.ID IN (%1)").arg(Placeholders(own.size()));
        QString where = offered;
        // The booked holders are joined with OR around the whole offer, so they appear even if the
        // user was not given them or the bank has no merchant account.
        if (!booked.empty()) {
            where =
                QStringLiteral("(%1) OR X.ID IN (%2)").arg(offered, Placeholders(booked.size()));
            for (const auto &[id, b] : booked)
                binds.push_back(id);
        }
        // A bank with several credit types shows the lowest KREDINO; cash boxes, and banks in a
        // database without the table, show 0.
        const QString kredi = banka && krediTipleri
                                  ? QStringLiteral("(SELECT MIN(KT.KREDINO) FROM TBL_POS_KREDI_TIP "
                                                   "KT WHERE KT.BANKAID = X.ID)")
                                  : QStringLiteral("0");
        const TDataSet holders = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT X.ID, X.%1 AS ACIKLAMA, X.DOVIZID, %2 AS KREDINO FROM %3 X "
                           "WHERE %4 ORDER BY X.ID")
                .arg(banka ? QStringLiteral("BANKAADI") : QStringLiteral("KASAADI"), kredi,
                     kind.OwnerTable, where),
            binds);
        for (int i = 0; i < holders.RecordCount(); ++i) {
            const qint64 id = holders.Value(i, QStringLiteral("ID")).AsLargeInt();
            const auto it = booked.find(id);
            // A holder without a booking gets a default TBooked, so it is listed with an
            // instalment count of 0 instead of being skipped.
            const TBooked b = it == booked.end() ? TBooked{} : it->second;
            // The values follow the order of the column names given to the data set above. BANKAID
            // is filled for banks only and is NULL for a cash box.
            out.AddRow({++n, banka ? QStringLiteral("K") : QStringLiteral("N"), id,
                        holders.Value(i, QStringLiteral("ACIKLAMA")).AsString(),
                        holders.Value(i, QStringLiteral("DOVIZID")).AsLargeInt(), kind.Tahsilat,
                        holders.Value(i, QStringLiteral("KREDINO")).AsInteger(),
                        banka ? QVariant(id) : QVariant(), Dec(b.Tutar), Dec(b.DovizTutari),
                        Dec(b.KomisyonTutari), Dec(b.KomisyonOrani), b.TaksitSayisi});
        }
    }
    ctx.AddResult(std::move(out));
}

// The vouchers whose lines settle an invoice ("@FATURAID"; every settling
// line without it), one row per line: ISLEMTIPI 1 a cash voucher, 2 a bank
// voucher; then the card vouchers bound to it, one row per voucher (3, 4). Inside a transaction the
// lines are locked until it ends, so that a save replacing an invoice's vouchers and another one
// doing the same wait for each other instead of both booking.
void FaturaOdemeListesi(TProcContext &ctx) {
    // Only NULL asks for every settling line here; a given number is used as the invoice's ID as
    // it stands.
    const bool one = !ctx.IsNull(QStringLiteral("@FATURAID"));
    // Empty outside a transaction, where a row lock would have nothing to last for. The text goes
    // to the end of the statement, after the ORDER BY.
    const QString lock = ctx.Conn.InTransaction() ? ctx.Conn.ForUpdate() : QString();
    TDataSet out(QStringList{QStringLiteral("ID"), QStringLiteral("ACIKLAMA"),
                             QStringLiteral("BELGEID"), QStringLiteral("BELGEKODU"),
                             QStringLiteral("ODEMETUTARI"), QStringLiteral("ISLEMTIPI"),
                             QStringLiteral("FATURAID")});
    int islemTipi = 0;
    for (const TFisKind &kind : Kinds()) {
        // Raised before use, so the first kind, cash, gets 1 and the second, bank, gets 2.
        ++islemTipi;
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT D.ID, D.BELGEID, M.BELGEKODU, M.HAREKETTIPID, D.TUTAR, "
                           "D.FATURAID FROM %1 D JOIN %2 M ON M.ID = D.BELGEID WHERE %3 ORDER BY "
                           "D.ID%4")
                .arg(LineTable(kind), MainTable(kind),
                     one ? QStringLiteral("D.FATURAID = ?")
                         : QStringLiteral("D.FATURAID IS NOT NULL"),
                     lock),
            one ? std::vector<QVariant>{ctx.Int64(QStringLiteral("@FATURAID"))}
                : std::vector<QVariant>{});
        for (int i = 0; i < rows.RecordCount(); ++i) {
            // Chooses the second word of the description: a bank line of the collection type reads
            // "Banka Tahsilatı", one of the payment type "Banka Ödemesi".
            const bool odeme =
                rows.Value(i, QStringLiteral("HAREKETTIPID")).AsInteger() == kind.Odeme;
            out.AddRow({rows.Value(i, QStringLiteral("ID")).AsLargeInt(),
                        QStringLiteral("%1 %2").arg(
                            kind.Hesap == TParaHesap::Kasa ? QStringLiteral("Kasa")
                                                           : QStringLiteral("Banka"),
                            odeme ? QStringLiteral("Ödemesi") : QStringLiteral("Tahsilatı")),
                        rows.Value(i, QStringLiteral("BELGEID")).AsLargeInt(),
                        rows.Value(i, QStringLiteral("BELGEKODU")).AsString(),
                        Dec(rows.Value(i, QStringLiteral("TUTAR")).AsDecimal()), islemTipi,
                        rows.Value(i, QStringLiteral("FATURAID")).AsLargeInt()});
        }
    }
    // Adds to the same data set, so the card vouchers follow the cash and bank lines, and gets the
    // same lock text. It must run before the set is moved into the result.
    AddKartFisOdemeleri(ctx.Conn, out,
                        one ? QVariant(ctx.Int64(QStringLiteral("@FATURAID"))) : QVariant(), lock);
    ctx.AddResult(std::move(out));
}
} // namespace

void RegisterFisDatabase() {
    if (!FirstRegistration(&RegisterFisDatabase))
        return;
    // For each kind the tables are declared before its procedures are registered, since the
    // registration builds the parameters from the table definitions.
    for (const TFisKind &kind : Kinds()) {
        Declare(kind);
        RegisterInserts(kind, TProcCatalogue::Company());
    }
    using ProcParams::P;
    // Registered once, outside the loop, because this handler and the next go through the kinds
    // themselves. Their parameters may be left NULL, which both handlers test for.
    TProcCatalogue::Company().Register(TProcDef{QStringLiteral("SP_FINANS_TAHSILAT_LIST"),
                                                {P("@ILISKILIBELGEID", TParamType::Integer)},
                                                FinansTahsilatList,
                                                true});
    TProcCatalogue::Company().Register(TProcDef{QStringLiteral("SP_FATURA_ODEME_LISTESI"),
                                                {P("@FATURAID", TParamType::Integer)},
                                                FaturaOdemeListesi,
                                                true});
}
