/*
 * Declares the transfer voucher's tables and registers the procedures that list, store and delete
 * it. A header names the one source and each line a target; either can be a cash box, a bank, a
 * credit card or a current account. The writing procedures check the parameters, store the record
 * and then build the movements by reading the stored rows back, so the tables must be written
 * before PostLine runs. Line inserts and updates and the voucher's deletion lock the header row
 * first.
 */
#include "money/db/VirmanDatabase.h"
#include "core/config/Secrets.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "money/db/FisHareket.h"

#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kMain = QStringLiteral("TBL_VIRMAN_MAIN");
const QString kLine = QStringLiteral("TBL_VIRMAN_DETAY");
const QString kUsedBy = QStringLiteral("Virman Fişi");

// A money holder kind as the vouchers store it, with where it lives and
// what a missing one is called.
struct THolderKind {
    // Compared exactly, so the stored letter has to be a single upper-case character without
    // blanks.
    QChar Letter;
    QString Text; // as the voucher's lists show the kind
    // CheckHolder uses Table for each kind, but HolderOf leaves the two column names unused for a
    // card, whose name comes from the joined bank.
    QString Table, CodeColumn, NameColumn;
    // This decides where a movement goes: AddSide puts a kind without a value among the current
    // account rows and the others among the money rows.
    std::optional<TParaHesap> Hesap; // none: a current account
    QString Missing;
};

// Built on the first call and kept unchanged until the program ends, so the pointers and
// references that KindOf and CheckedKind give out stay valid.
const std::vector<THolderKind> &Kinds() {
    static const std::vector<THolderKind> kinds{
        {QLatin1Char('K'), QStringLiteral("KASA"), QStringLiteral("TBL_KASA_MAIN"),
         QStringLiteral("KASAKODU"), QStringLiteral("KASAADI"), TParaHesap::Kasa,
         QStringLiteral("Seçilen Kasa Sistemde Kayıtlı Değil.!")},
        {QLatin1Char('B'), QStringLiteral("BANKA"), QStringLiteral("TBL_BANKA_MAIN"),
         QStringLiteral("BANKAKODU"), QStringLiteral("BANKAADI"), TParaHesap::Banka,
         QStringLiteral("Seçilen Banka Sistemde Kayıtlı Değil.!")},
        {QLatin1Char('R'), QStringLiteral("KKART"), QStringLiteral("TBL_BANKA_KREDI_KART"),
         QStringLiteral("KARTNO"), QStringLiteral("BANKAADI"), TParaHesap::KrediKart,
         QStringLiteral("Seçilen Banka Sistemde Kayıtlı Değil.!")},
        {QLatin1Char('C'), QStringLiteral("CARİ"), QStringLiteral("TBL_CARI_MAIN"),
         QStringLiteral("CARIKODU"), QStringLiteral("CARIADI"), std::nullopt,
         QStringLiteral("Seçilen Cari Sistemde Kayıtlı Değil.!")}};
    return kinds;
}

// Gives null for anything but one known letter: an empty text, "KB" and "k" all fail. The lists
// then leave the holder's columns empty, while PostLine refuses the line.
const THolderKind *KindOf(const QString &ALetter) {
    for (const THolderKind &k : Kinds())
        if (ALetter.size() == 1 && ALetter.at(0) == k.Letter)
            return &k;
    return nullptr;
}

// Blanks and case are forgiven here, so " k" is taken as K; ZeroIdsToNull cleans the stored value
// in the same way. The dereference at the end relies on Raise leaving by an exception.
const THolderKind &CheckedKind(const TProcContext &ctx, const QString &AParam,
                               const QString &AWhat) {
    const QString letter = ctx.Str(AParam).trimmed().toUpper();
    const THolderKind *kind = KindOf(letter);
    if (!kind)
        ctx.Raise(QStringLiteral("%1 tipi K, B, R ya da C olmalıdır: %2").arg(AWhat, letter));
    return *kind;
}

// The holder's code and name as the voucher shows them (a card: its number
// and its bank's name); nothing when it is not there.
std::optional<std::pair<QString, QString>> HolderOf(TConnection &AConn, const THolderKind &AKind,
                                                    qint64 AID) {
    // The table and column names come from Kinds and only the ID is bound. A card needs the join
    // because its own row holds just the bank's ID; the left join still finds a card whose bank is
    // not there, with an empty name.
    const QString sql =
        AKind.Letter == QLatin1Char('R')
            ? QStringLiteral("SELECT K.KARTNO AS KOD, B.BANKAADI AS AD FROM TBL_BANKA_KREDI_KART K "
                             "LEFT JOIN TBL_BANKA_MAIN B ON B.ID = K.BANKAID WHERE K.ID = ?")
            : QStringLiteral("SELECT %1 AS KOD, %2 AS AD FROM %3 WHERE ID = ?")
                  .arg(AKind.CodeColumn, AKind.NameColumn, AKind.Table);
    const TDataSet row = QueryToDataSet(AConn, sql, {AID});
    if (row.IsEmpty())
        return std::nullopt;
    QString kod = row.Value(0, QStringLiteral("KOD")).AsString();
    // Only a sealed card number is opened; one stored as plain text is shown as it is.
    if (AKind.Letter == QLatin1Char('R') && IsSealedSecret(kod)) {
        try {
            kod = OpenSecret(kod);
        } catch (const ESecretError &e) {
            // Turned into the database error type, so that a list reports a number it cannot open
            // like any other failed query.
            throw EDatabaseError(e.Message);
        }
    }
    return std::pair{kod, row.Value(0, QStringLiteral("AD")).AsString()};
}

// A null ID is looked up as 0, so it ends in the kind's own Missing text unless a row has that ID.
void CheckHolder(const TProcContext &ctx, const THolderKind &AKind, const QString &AIdParam) {
    const qint64 id = ctx.IsNull(AIdParam) ? 0 : ctx.Int64(AIdParam);
    QSqlQuery &q =
        ctx.Conn.Exec(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(AKind.Table), {id});
    const bool found = q.next();
    // The query is handed out by the connection as a reference, so its answer is kept in a local
    // and the result released before Raise or another statement.
    q.finish();
    if (!found)
        ctx.Raise(AKind.Missing);
}

void Declare() {
    TSchema &schema = TSchema::Company();
    schema.AddTable({kMain,
                     {C{QStringLiteral("SOURCETYPE"), T::Text, 1, true},
                      C{QStringLiteral("SOURCEID"), T::Integer, 0, true},
                      C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
                      C{QStringLiteral("BELGEKODU"), T::Text, 50},
                      C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
                      C{QStringLiteral("DOVIZID"), T::Integer},
                      DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
                      DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
                      C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
                      C{QStringLiteral("ACIKLAMA"), T::Text, 100}},
                     {TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")}},
                      TIndexDef{{QStringLiteral("SOURCETYPE"), QStringLiteral("SOURCEID")}}}});
    // The index on BELGEID serves the statements that fetch or delete all lines of one voucher.
    schema.AddTable({kLine,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("TARGETTYPE"), T::Text, 1, true},
                      C{QStringLiteral("TARGETID"), T::Integer, 0, true},
                      C{QStringLiteral("DOVIZID"), T::Integer},
                      DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
                      DecimalColumn(QStringLiteral("DOVIZTUTARI"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("TUTAR"), 21, 6, false, 0),
                      C{QStringLiteral("ACIKLAMA"), T::Text, 100},
                      C{QStringLiteral("MASRAFMERKEZIID"), T::Integer}},
                     {TIndexDef{{QStringLiteral("BELGEID")}},
                      TIndexDef{{QStringLiteral("TARGETTYPE"), QStringLiteral("TARGETID")}}}});
    // The source and the targets are holders of four kinds, which one column
    // cannot reference; their movements reference them, so a holder with a
    // transfer is not deleted before it.
    schema.AddReference({kLine, QStringLiteral("BELGEID"), kMain, true, kUsedBy});
    // The currency and cost centre columns may be null, and null is how a record says it has none.
    // A 0 would name a row to look for, which is why ZeroIdsToNull runs before each write.
    schema.AddReference(
        {kMain, QStringLiteral("DOVIZID"), QStringLiteral("TBL_DOVIZ_MAIN"), false, kUsedBy});
    schema.AddReference(
        {kLine, QStringLiteral("DOVIZID"), QStringLiteral("TBL_DOVIZ_MAIN"), false, kUsedBy});
    schema.AddReference({kLine, QStringLiteral("MASRAFMERKEZIID"),
                         QStringLiteral("TBL_MASRAF_MERKEZI"), false, kUsedBy});
}

// Prepares the values of a header or a line just before they are stored. A DOVIZID of 0 becomes
// null and one of 5 stays; holder IDs are not touched, since CheckHolder deals with them.
void ZeroIdsToNull(std::vector<std::pair<QString, QVariant>> &AValues) {
    for (auto &[column, value] : AValues) {
        qint64 n = 0;
        if ((column == QLatin1String("DOVIZID") || column == QLatin1String("MASRAFMERKEZIID")) &&
            WholeNumberOf(value, n) && n == 0)
            value = QVariant();
        // The letter is stored in the form KindOf expects. With " b" in the table, the check would
        // have passed but the posting would not recognise the kind.
        if (column == QLatin1String("SOURCETYPE") || column == QLatin1String("TARGETTYPE"))
            value = value.toString().trimmed().toUpper();
    }
}

// One side of a line into AOut: the line's amount (ABase.Borc) as a credit
// of the source (the money leaves it) or a debit of the target.
void AddSide(TFisLineMovements &AOut, const THolderKind &AKind, qint64 AHolderID, bool ASource,
             const TCariHareketRow &ABase, const QVariant &ACounterCari) {
    // Both sides receive the amount in Borc, whichever way the money goes. For 100, the source
    // gets Alacak 100 and the target Borc 100.
    const TDecimal tutar = ABase.Borc;
    if (!AKind.Hesap) {
        // The copy still has the amount in Borc, so both fields are set, one of them to zero.
        // ACounterCari is not used on this path.
        TCariHareketRow cari = ABase;
        cari.CariID = AHolderID;
        cari.Borc = ASource ? TDecimal() : tutar;
        cari.Alacak = ASource ? tutar : TDecimal();
        AOut.Cari.push_back(cari);
        return;
    }
    // The money row is another type and is filled field by field. A field added to the current
    // account row reaches boxes, banks and cards only when it is copied here too.
    TParaHareketRow para;
    para.HesapID = AHolderID;
    para.HareketTipID = ABase.HareketTipID;
    para.BelgeID = ABase.BelgeID;
    para.DetayID = ABase.DetayID;
    para.BelgeKodu = ABase.BelgeKodu;
    para.BelgeTarihi = ABase.BelgeTarihi;
    para.DovizID = ABase.DovizID;
    para.DovizKuru = ABase.DovizKuru;
    para.DovizTutari = ABase.DovizTutari;
    // Null when the other side is not a current account, as in a transfer from a box to a bank.
    para.CariID = ACounterCari;
    para.MasrafMerkeziID = ABase.MasrafMerkeziID;
    para.Aciklama = ABase.Aciklama;
    (ASource ? para.Alacak : para.Borc) = tutar;
    // The account kind travels beside the row, because HesapID alone does not tell a box from a
    // bank or a card.
    AOut.Para.emplace_back(*AKind.Hesap, para);
}

// Builds both movements of one line from the stored line and its header, then hands them over as
// the line's full set. It therefore runs after the record is written, and again whenever the line
// or its header changes.
void PostLine(TConnection &AConn, qint64 ALineId) {
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT D.BELGEID, D.TARGETTYPE, D.TARGETID, D.DOVIZID, D.DOVIZKURU, "
                       "D.DOVIZTUTARI, D.TUTAR, D.ACIKLAMA, D.MASRAFMERKEZIID, M.SOURCETYPE, "
                       "M.SOURCEID, M.BELGEKODU, M.BELGETARIHI, M.DOVIZID AS FISDOVIZID, "
                       "M.DOVIZKURU AS FISDOVIZKURU FROM %1 D JOIN %2 M ON M.ID = D.BELGEID "
                       "WHERE D.ID = ?")
            .arg(kLine, kMain),
        {ALineId});
    // The join is an inner one, so a line whose header is not there is refused as missing too.
    if (rows.IsEmpty())
        TableWriter::RefuseMissingRecord(ALineId);
    auto v = [&](const char *AColumn) { return rows.Value(0, QLatin1String(AColumn)); };
    const THolderKind *source = KindOf(v("SOURCETYPE").AsString());
    const THolderKind *target = KindOf(v("TARGETTYPE").AsString());
    if (!source || !target) // the inserts refuse them; an older row is left unbooked
        throw EDatabaseError(QStringLiteral("Virman fişinin kaynak ya da hedef tipi hatalı."));
    TCariHareketRow base;
    base.HareketTipID = HareketTip::Virman;
    base.BelgeID = v("BELGEID").AsLargeInt();
    base.DetayID = ALineId;
    base.BelgeKodu = v("BELGEKODU").AsString();
    base.BelgeTarihi = v("BELGETARIHI").AsDateTime();
    // The voucher has no due date of its own, so its movements fall due on the voucher's date.
    base.VadeTarihi = base.BelgeTarihi;
    // Borc only carries the amount as far as AddSide, which puts it on the proper side.
    base.Borc = v("TUTAR").AsDecimal();
    // Taken as a raw value rather than a number, so a line without a currency stays null and does
    // not become currency 0.
    base.DovizID = v("DOVIZID").Value();
    base.DovizKuru = v("DOVIZKURU").AsDecimal();
    base.DovizTutari = v("DOVIZTUTARI").AsDecimal();
    base.MasrafMerkeziID = v("MASRAFMERKEZIID").Value();
    base.Aciklama = v("ACIKLAMA").AsString();
    const qint64 sourceId = v("SOURCEID").AsLargeInt();
    const qint64 targetId = v("TARGETID").AsLargeInt();
    // A box, bank or card movement names the account on the other side.
    const QVariant sourceCari = source->Hesap ? QVariant() : QVariant(sourceId);
    // The accounts are passed crosswise below. In a transfer from a box to current account 7,
    // sourceCari is null and targetCari is 7, so the box's movement names account 7.
    const QVariant targetCari = target->Hesap ? QVariant() : QVariant(targetId);
    // The target takes the line in the line's currency; the money leaves the
    // source in the voucher's, which a line given a currency of its own
    // ("Döviz Tipi") no longer carries. Local amounts are the same on both.
    TCariHareketRow sourceBase = base;
    // Only the three currency fields differ from the target's row; date, code, cost centre and
    // local amount stay as copied.
    sourceBase.DovizID = v("FISDOVIZID").Value();
    sourceBase.DovizKuru = v("FISDOVIZKURU").AsDecimal();
    // The local amount is divided by the voucher's rate and rounded to 2 places: 1000 at rate 32
    // gives 31.25, and 10.05 at rate 2 is 5.025 and becomes 5.03. A rate of zero or below is never
    // divided by; then, as when the division gives no value, the local amount itself is used.
    sourceBase.DovizTutari =
        sourceBase.DovizKuru > TDecimal()
            ? TDecimal::Divide(base.Borc, sourceBase.DovizKuru, 2, TRounding::HalfAwayFromZero)
                  .value_or(base.Borc)
            : base.Borc;
    // Both sides are gathered first and replaced in one call, so the credit and the debit of a
    // line are handed over together.
    TFisLineMovements m;
    AddSide(m, *source, sourceId, true, sourceBase, targetCari);
    AddSide(m, *target, targetId, false, base, sourceCari);
    ReplaceFisLineMovements(AConn, HareketTip::Virman, base.BelgeID.toLongLong(), ALineId, m);
}

// The IDs are read into a data set before the first posting, since PostLine runs queries of its
// own on the same connection. A voucher without lines posts nothing.
void PostLines(TConnection &AConn, qint64 ABelgeId) {
    const TDataSet lines = QueryToDataSet(
        AConn, QStringLiteral("SELECT ID FROM %1 WHERE BELGEID = ? ORDER BY ID").arg(kLine),
        {ABelgeId});
    for (int i = 0; i < lines.RecordCount(); ++i)
        PostLine(AConn, lines.Value(i, QStringLiteral("ID")).AsLargeInt());
}

// Runs before the header is stored, so a refusal here leaves the table as it was. A null movement
// type passes this check; any given one must be the transfer's.
void CheckHeader(const TProcContext &ctx) {
    if (!ctx.IsNull(QStringLiteral("@HAREKETTIPID")) &&
        ctx.Int(QStringLiteral("@HAREKETTIPID")) != HareketTip::Virman)
        ctx.Raise(QStringLiteral("Virman Fişi fişinin hareket tipi %1 olmalıdır: %2")
                      .arg(HareketTip::Virman)
                      .arg(ctx.Int(QStringLiteral("@HAREKETTIPID"))));
    // The check is left out only when both are unset. Giving just one of them still tests both, so
    // a new source is sent as kind and ID together.
    if (ctx.IsUnset(QStringLiteral("@SOURCETYPE")) && ctx.IsUnset(QStringLiteral("@SOURCEID")))
        return; // an update that keeps its source
    CheckHolder(ctx, CheckedKind(ctx, QStringLiteral("@SOURCETYPE"), QStringLiteral("Kaynak")),
                QStringLiteral("@SOURCEID"));
}

// The header's rule applied to the target: kind and ID are left out together or checked together.
void CheckLine(TProcContext &ctx) {
    if (ctx.IsUnset(QStringLiteral("@TARGETTYPE")) && ctx.IsUnset(QStringLiteral("@TARGETID")))
        return; // an update that keeps its target
    CheckHolder(ctx, CheckedKind(ctx, QStringLiteral("@TARGETTYPE"), QStringLiteral("Hedef")),
                QStringLiteral("@TARGETID"));
}

// Locks the header row where the connection's ForUpdate text asks for it, so that two writers of
// the same voucher's lines wait for each other until the transaction ends. A line for a voucher
// that does not exist is refused here, before anything is stored.
qint64 LockedVoucher(TProcContext &ctx, qint64 ABelgeId) {
    QSqlQuery &q = ctx.Conn.Exec(QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(kMain) +
                                     ctx.Conn.ForUpdate(),
                                 {ABelgeId});
    const bool found = q.next();
    q.finish();
    if (!found)
        ctx.Raise(QStringLiteral("Fiş bulunamadı: %1").arg(ABelgeId));
    return ABelgeId;
}

// Reads the voucher from the stored line, because a caller that changes or deletes a line is only
// sure to give the line's ID. It takes no lock itself; the update passes the result to
// LockedVoucher.
qint64 LineVoucher(TProcContext &ctx, qint64 ALineId) {
    QSqlQuery &q =
        ctx.Conn.Exec(QStringLiteral("SELECT BELGEID FROM %1 WHERE ID = ?").arg(kLine), {ALineId});
    const bool found = q.next();
    // The value is copied out before finish, after which the row can no longer be read.
    const qint64 belge = found ? q.value(0).toLongLong() : 0;
    q.finish();
    if (!found)
        TableWriter::RefuseMissingRecord(ALineId);
    return belge;
}

// Gives the header with its source's code and name. The holder's table depends on the letter in
// each row, so it is looked up row by row and not joined.
void MainList(TProcContext &ctx) {
    TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT M.*, D.DOVIZADI FROM %1 M LEFT JOIN TBL_DOVIZ_MAIN D ON D.ID = "
                       "M.DOVIZID WHERE M.ID = ?")
            .arg(kMain),
        {ctx.Int64(QStringLiteral("@ID"))});
    QStringList columns = rows.Columns();
    // The values pushed in the loop must follow the order of these names, as a row is matched to
    // its columns by position.
    columns << QStringLiteral("SOURCEKOD") << QStringLiteral("SOURCEAD");
    TDataSet out(columns);
    for (int i = 0; i < rows.RecordCount(); ++i) {
        std::vector<QVariant> row = rows.Row(i);
        const THolderKind *kind = KindOf(rows.Value(i, QStringLiteral("SOURCETYPE")).AsString());
        const auto holder =
            kind ? HolderOf(ctx.Conn, *kind, rows.Value(i, QStringLiteral("SOURCEID")).AsLargeInt())
                 : std::nullopt;
        // Nulls are pushed when the kind is unknown or the holder is gone, so the row is still
        // shown and keeps as many values as there are columns.
        row.push_back(holder ? QVariant(holder->first) : QVariant());
        row.push_back(holder ? QVariant(holder->second) : QVariant());
        out.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(out));
}

// Gives the voucher's lines in the order of their IDs, each with its target's code, name and kind.
// Every line of a known kind costs one more query for its holder.
void LineList(TProcContext &ctx) {
    TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT D.*, MM.ACIKLAMA AS MASRAFMERKEZI FROM %1 D LEFT JOIN "
                       "TBL_MASRAF_MERKEZI MM ON MM.ID = D.MASRAFMERKEZIID WHERE D.BELGEID = ? "
                       "ORDER BY D.ID")
            .arg(kLine),
        {ctx.Int64(QStringLiteral("@BELGEID"))});
    QStringList columns = rows.Columns();
    columns << QStringLiteral("TARGETKOD") << QStringLiteral("TARGETAD")
            << QStringLiteral("HEDEFTIPI");
    TDataSet out(columns);
    for (int i = 0; i < rows.RecordCount(); ++i) {
        std::vector<QVariant> row = rows.Row(i);
        const THolderKind *kind = KindOf(rows.Value(i, QStringLiteral("TARGETTYPE")).AsString());
        const auto holder =
            kind ? HolderOf(ctx.Conn, *kind, rows.Value(i, QStringLiteral("TARGETID")).AsLargeInt())
                 : std::nullopt;
        row.push_back(holder ? QVariant(holder->first) : QVariant());
        row.push_back(holder ? QVariant(holder->second) : QVariant());
        // This depends on the letter alone, so the kind is still shown when the holder's row is
        // not found.
        row.push_back(kind ? QVariant(kind->Text) : QVariant());
        out.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(out));
}

// Both filters are optional and are joined with AND. Without either, "1 = 1" keeps the statement
// valid and the whole table is listed by date, then ID.
void Browse(TProcContext &ctx) {
    QStringList where;
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        where << QStringLiteral("M.ID = ?");
        // The placeholders are filled by position, so each value is added in the same order as its
        // condition. TextMatchSql gets the same list for the values of its own condition.
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    // A blank code counts as no filter. Otherwise the percent sign makes it a prefix search: "VR"
    // finds the codes that begin with VR.
    if (!ctx.IsNull(QStringLiteral("@BELGEKODU")) &&
        !ctx.Str(QStringLiteral("@BELGEKODU")).trimmed().isEmpty())
        where << TextMatchSql(ctx.Conn, kMain, QStringLiteral("M"), QStringLiteral("BELGEKODU"),
                              ctx.Str(QStringLiteral("@BELGEKODU")) + QLatin1Char('%'), binds);
    ctx.Select(QStringLiteral("SELECT M.ID, M.BELGETARIHI, M.BELGEKODU, M.TOPLAMTUTAR, "
                              "M.SOURCETYPE, M.SOURCEID FROM %1 M WHERE %2 ORDER BY M.BELGETARIHI, "
                              "M.ID")
                   .arg(kMain, where.isEmpty() ? QStringLiteral("1 = 1")
                                               : where.join(QStringLiteral(" AND "))),
               binds);
}

// The parameters of the insert and update procedures are derived from the table definitions, so a
// column added in Declare reaches them without a change here. Both tables must have been declared
// by then, as the pointers are dereferenced at once.
void Register(TProcCatalogue &ACat) {
    const TTableDef &main = *TSchema::Company().Table(kMain);
    const TTableDef &line = *TSchema::Company().Table(kLine);
    const QStringList headRequired{QStringLiteral("SOURCETYPE"), QStringLiteral("SOURCEID"),
                                   QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")};
    const QStringList lineRequired{QStringLiteral("BELGEID"), QStringLiteral("TARGETTYPE"),
                                   QStringLiteral("TARGETID")};
    ACat.Register(TProcDef{
        QStringLiteral("SP_VIRMAN_MAIN_LIST"), {P("@ID", TParamType::Integer)}, MainList, true});
    ACat.Register(TProcDef{QStringLiteral("SP_VIRMAN_DETAY_LIST"),
                           {P("@BELGEID", TParamType::Integer)},
                           LineList,
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_VIRMAN_MAIN_BROWSE"),
                           {P("@ID", TParamType::Integer), P("@BELGEKODU", TParamType::String)},
                           Browse,
                           true});
    // No movements are posted here: they belong to lines, and a new header has none yet.
    ACat.Register(TProcDef{QStringLiteral("SP_VIRMAN_MAIN_INSERT"),
                           RecordParams(main, false, headRequired), [](TProcContext &ctx) {
                               CheckHeader(ctx);
                               auto values =
                                   RecordValues(*TSchema::Company().Table(kMain), ctx, true);
                               ZeroIdsToNull(values);
                               InsertRecord(ctx, *TSchema::Company().Table(kMain), values);
                           }});
    // A header saved again moves its lines' source movements with it.
    ACat.Register(TProcDef{QStringLiteral("SP_VIRMAN_MAIN_UPDATE"),
                           RecordParams(main, true, headRequired), [](TProcContext &ctx) {
                               CheckHeader(ctx);
                               auto values =
                                   RecordValues(*TSchema::Company().Table(kMain), ctx, true);
                               ZeroIdsToNull(values);
                               UpdateRecord(ctx, *TSchema::Company().Table(kMain), values);
                               // Comes after the update because PostLine reads the header from the
                               // table. The source, code, date, currency and rate are repeated in
                               // the movements of every line, so all lines are posted again.
                               PostLines(ctx.Conn, ctx.Int64(QStringLiteral("@ID")));
                           }});
    ACat.Register(TProcDef{
        QStringLiteral("SP_VIRMAN_MAIN_DELETE"),
        {ProcParams::Required("@ID", TParamType::Integer)},
        [](TProcContext &ctx) {
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            // The lock makes a line insert that is under way finish first, or a later one wait, so
            // that no line is added between the deletes below.
            QSqlQuery &h = ctx.Conn.Exec(
                QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(kMain) + ctx.Conn.ForUpdate(),
                {id});
            const bool found = h.next();
            h.finish();
            if (!found)
                TableWriter::RefuseMissingRecord(id);
            // The lines go before the header they refer to, and the header is deleted last.
            ctx.Conn.Exec(QStringLiteral("DELETE FROM %1 WHERE BELGEID = ?").arg(kLine), {id})
                .finish();
            // No line ID is given, so the call is for the voucher as a whole; the line's own
            // delete procedure passes one.
            RemoveFisMovements(ctx.Conn, HareketTip::Virman, id);
            TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(kMain), id);
        }});
    ACat.Register(TProcDef{QStringLiteral("SP_VIRMAN_DETAY_INSERT"),
                           RecordParams(line, false, lineRequired), [](TProcContext &ctx) {
                               // The lock is taken before the checks and the insert, and holds
                               // while the line is stored and posted.
                               LockedVoucher(ctx, ctx.Int64(QStringLiteral("@BELGEID")));
                               CheckLine(ctx);
                               auto values =
                                   RecordValues(*TSchema::Company().Table(kLine), ctx, true);
                               ZeroIdsToNull(values);
                               InsertRecord(ctx, *TSchema::Company().Table(kLine), values);
                               // InsertRecord has left the new line's ID in ReturnValue, and
                               // PostLine needs it to read the line back.
                               PostLine(ctx.Conn, ctx.ReturnValue.toLongLong());
                           }});
    ACat.Register(TProcDef{QStringLiteral("SP_VIRMAN_DETAY_UPDATE"),
                           RecordParams(line, true, lineRequired), [](TProcContext &ctx) {
                               const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                               // The voucher locked is the one the stored line belongs to,
                               // whatever @BELGEID says. A line that does not exist is refused
                               // here.
                               LockedVoucher(ctx, LineVoucher(ctx, id));
                               CheckLine(ctx);
                               auto values =
                                   RecordValues(*TSchema::Company().Table(kLine), ctx, true);
                               ZeroIdsToNull(values);
                               UpdateRecord(ctx, *TSchema::Company().Table(kLine), values);
                               // The line is posted as a whole again, so a changed target, amount
                               // or currency takes the place of the earlier movements.
                               PostLine(ctx.Conn, id);
                           }});
    ACat.Register(
        TProcDef{QStringLiteral("SP_VIRMAN_DETAY_DELETE"),
                 {ProcParams::Required("@ID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                     // Must come before the record is deleted, since LineVoucher still has to read
                     // the line to learn its voucher. The line ID limits the removal to this
                     // line's movements.
                     RemoveFisMovements(ctx.Conn, HareketTip::Virman, LineVoucher(ctx, id), id);
                     TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(kLine), id);
                 }});
}
} // namespace

// Can be called more than once: FirstRegistration, keyed by this function's address, lets only the
// first call through. Declare has to precede Register, which reads the declared tables.
void RegisterVirmanDatabase() {
    if (!FirstRegistration(&RegisterVirmanDatabase))
        return;
    Declare();
    Register(TProcCatalogue::Company());
}
