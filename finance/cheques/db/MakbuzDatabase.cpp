// The cheque and note receipts: one operation applied to cheques (notes).
// Each receipt row sets its cheque's status and moved amount and posts the
// operation's movements inside the receipt's transaction; a row saved again
// replaces them, a row deleted takes them back and returns its cheque to the
// status of its latest remaining receipt.
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "finance/cheques/db/EvrakRows.h"
#include "money/db/ParaHareketDatabase.h"

#include <algorithm>
#include <set>

namespace {
using C = TColumnDef;
using T = TColumnType;

// The three header columns an operation can post against. CheckSide blanks the ones its operation
// has no use for, and headValues puts the caller's value in each of them first, so a column left
// out of this list would escape both steps.
const QStringList kSides{QStringLiteral("CARIID"), QStringLiteral("KASAID"),
                         QStringLiteral("BANKAID")};

// The header values that the rows' movements are built from, read once by ReadHead and handed to
// CheckRow and PostRow. MasrafMerkeziID is a QVariant so that a receipt without a cost centre
// posts null and not 0.
struct TMakbuzHead {
    qint64 ID = 0;
    int IslemTipi = 0;
    int Tip = 0;
    qint64 CariID = 0, KasaID = 0, BankaID = 0;
    QString Kodu;
    QDateTime Tarih;
    QVariant MasrafMerkeziID;
    // Tells whether the movements posted under one header would also be right under the other.
    // HAREKETTIPID is not compared because headValues derives it from ISLEMTIPI. A change of
    // description or total alone therefore leaves the rows' postings as they are.
    bool SamePosting(const TMakbuzHead &A) const {
        return IslemTipi == A.IslemTipi && CariID == A.CariID && KasaID == A.KasaID &&
               BankaID == A.BankaID && Kodu == A.Kodu && Tarih == A.Tarih &&
               MasrafMerkeziID == A.MasrafMerkeziID;
    }
};

// Reads the posting values of one receipt. With ALock the row stays locked until the transaction
// ends; the header's own update and delete ask for that, the row procedures read it unlocked.
TMakbuzHead ReadHead(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID, bool ALock) {
    const TDataSet h = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT ISLEMTIPI, HAREKETTIPID, CARIID, KASAID, BANKAID, "
                       "BELGEKODU, BELGETARIHI, MASRAFMERKEZIID FROM %1 WHERE ID = ?")
                .arg(AFamily.MakbuzTable()) +
            (ALock ? AConn.ForUpdate() : QString()),
        {AID});
    // The reads of row 0 below count on this call not returning.
    if (h.IsEmpty())
        TableWriter::RefuseMissingRecord(AID);
    TMakbuzHead head;
    head.ID = AID;
    head.IslemTipi = h.Value(0, QStringLiteral("ISLEMTIPI")).AsInteger();
    head.Tip = h.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger();
    head.CariID = h.Value(0, QStringLiteral("CARIID")).AsLargeInt();
    head.KasaID = h.Value(0, QStringLiteral("KASAID")).AsLargeInt();
    head.BankaID = h.Value(0, QStringLiteral("BANKAID")).AsLargeInt();
    head.Kodu = h.Value(0, QStringLiteral("BELGEKODU")).AsString();
    head.Tarih = DayOf(h.Value(0, QStringLiteral("BELGETARIHI")).Value());
    // A null cost centre leaves the QVariant unset. Two unset values compare equal in SamePosting,
    // so a receipt that never had a cost centre is not posted again for it.
    if (!h.Value(0, QStringLiteral("MASRAFMERKEZIID")).IsNull())
        head.MasrafMerkeziID = h.Value(0, QStringLiteral("MASRAFMERKEZIID")).AsLargeInt();
    return head;
}

// Turns the stored or sent operation code into the family's description of that operation. A code
// the family does not know, which includes one never chosen, stops the procedure here, so callers
// can use the reference without a test.
const TMakbuzIslem &IslemOf(const TEvrakFamily &AFamily, int ACode) {
    const TMakbuzIslem *islem = AFamily.Islem(ACode);
    if (!islem)
        throw EDatabaseError(QStringLiteral("İşlem Tipi Seçimi Yapılmamış.!"));
    return *islem;
}

// Reduces whatever a parameter holds to a usable ID: 12 gives 12, while null, text that is no
// whole number, 0 and -3 all give 0. Callers need only test for more than 0.
qint64 IdOf(const QVariant &AValue) {
    qint64 n = 0;
    return WholeNumberOf(AValue, n) && n > 0 ? n : 0;
}

// The header an operation needs, in the receipt form's words; the account,
// cash box and bank it does not use are not kept.
void CheckSide(const TMakbuzIslem &AIslem, TRecordValues &AValues) {
    // The three flags are taken before anything is written, because the loop at the end overwrites
    // the same values.
    const bool cari = IdOf(ValueOf(AValues, QStringLiteral("CARIID"))) > 0;
    const bool kasa = IdOf(ValueOf(AValues, QStringLiteral("KASAID"))) > 0;
    const bool banka = IdOf(ValueOf(AValues, QStringLiteral("BANKAID"))) > 0;
    QStringList kept;
    switch (AIslem.Side) {
    case TMakbuzSide::Cari:
        if (!cari)
            throw EDatabaseError(QStringLiteral("Cari Seçimi Yapılmamış.!"));
        kept << QStringLiteral("CARIID");
        break;
    case TMakbuzSide::Banka:
        if (!banka)
            throw EDatabaseError(QStringLiteral("Banka Seçimi Yapılmamış.!"));
        kept << QStringLiteral("BANKAID");
        break;
    case TMakbuzSide::BankaYadaKasa:
        if (!kasa && !banka)
            throw EDatabaseError(QStringLiteral("Banka yada Kasa Seçimi Yapılmamış.!"));
        // With both given the movement would have two possible targets, and PostRow writes one
        // money movement per row, so the choice is forced here.
        if (kasa && banka)
            throw EDatabaseError(
                QStringLiteral("Banka yada Kasa'dan Yanlızca Biri Seçilmelidir.!"));
        // The two tests above leave exactly one of the pair set, so testing the cash box alone
        // decides it.
        kept << (kasa ? QStringLiteral("KASAID") : QStringLiteral("BANKAID"));
        break;
    // Nothing is kept, so the loop below blanks all three columns.
    case TMakbuzSide::Hicbiri:
        break;
    }
    // An unwanted side is set to null and not just ignored, since PostRow takes the cash box
    // whenever KasaID is above 0. For a bank-or-cash operation sent with CARIID 9 and KASAID 4,
    // kept holds KASAID, so the header is stored with KASAID 4 and the other two null.
    for (const QString &side : kSides) {
        const QVariant value = ValueOf(AValues, side);
        PutValue(AValues, side, kept.contains(side) ? QVariant(IdOf(value)) : QVariant());
    }
}

// The account an endorsed cheque went to: that of its latest endorsement
// other than the row AExceptRow (0: none).
qint64 EndorseeOf(TConnection &AConn, const TEvrakFamily &AFamily, qint64 ACekID,
                  qint64 AExceptRow) {
    // Latest means the highest row ID, not the latest receipt date. Excluding AExceptRow keeps a
    // row that is being saved again from serving as its own proof; row IDs are positive, so 0
    // excludes nothing.
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT M.CARIID FROM %1 R JOIN %2 M ON M.ID = R.BELGEID WHERE R.%3 = ? "
                       "AND M.ISLEMTIPI = 1 AND R.ID <> ? ORDER BY R.ID DESC")
            .arg(AFamily.MakbuzLineTable(), AFamily.MakbuzTable(), AFamily.IdColumn),
        {ACekID, AExceptRow});
    // The 0 for a cheque never endorsed matches no account that CheckSide let through, as it keeps
    // positive IDs only, so CheckRow refuses such a cheque.
    return rows.IsEmpty() ? 0 : rows.Value(0, QStringLiteral("CARIID")).AsLargeInt();
}

// The checks of one row, in the receipt's words naming the cheque: whether
// the operation may take it (ATaking: a row that takes the cheque, not one
// saved again), whether it is the account's, and a money row's amount
// against what is still open of it; AOwnMoved is what this row itself had
// moved of the cheque before. Returns the amount the row keeps.
TDecimal CheckRow(TConnection &AConn, const TEvrakFamily &AFamily, const TMakbuzHead &AHead,
                  const TMakbuzIslem &AIslem, const TEvrakLine &ACek, bool ATaking,
                  const TDecimal &ATutar, const TDecimal &AOwnMoved, qint64 ARowID) {
    // Only a row that takes the cheque is tested against its present status. A row saved again has
    // already brought the cheque into the status of its own operation, which that operation need
    // not accept as a starting point.
    if (ATaking && !AIslem.Takes(ACek.Origin, ACek.IslemTipi))
        throw EDatabaseError(QStringLiteral("%1 Bu İşleme Uygun Değil.! (Durumu : %2)")
                                 .arg(AFamily.Word, EvrakDurumText(ACek.IslemTipi)));
    if (AIslem.Cari == TMakbuzCari::BordroTersi && ACek.CariID != AHead.CariID)
        throw EDatabaseError(QStringLiteral("%1 Seçilen Cariye Ait Değil.!").arg(AFamily.Word));
    if (AIslem.Cari == TMakbuzCari::AlacakAlan &&
        EndorseeOf(AConn, AFamily, ACek.ID, ARowID) != AHead.CariID)
        throw EDatabaseError(
            QStringLiteral("%1 Seçilen Cariye Ciro Edilmemiş.!").arg(AFamily.Word));
    // An operation without a money side keeps zero whatever amount was sent. SP_..._DETAY_LIST
    // makes up for this by showing the cheque's amount in such rows.
    if (!AIslem.MovesMoney())
        return TDecimal();
    // Zero is refused along with negatives, so a money row always moves something.
    if (!(ATutar > TDecimal()))
        throw EDatabaseError(QStringLiteral("Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"));
    // MakbuzTutari still counts what this row moved before, so that part is given back first. For
    // a cheque of 1000 with 700 moved, 300 of it by this row, open is 1000 - (700 - 300) = 600:
    // the row may grow from 300 to 600, but 601 is refused. A new row passes zero as AOwnMoved and
    // gets only the remaining 300.
    const TDecimal open = ACek.Tutar - (ACek.MakbuzTutari - AOwnMoved);
    if (ATutar > open)
        throw EDatabaseError(QStringLiteral("Tutar %1 Kalan Tutarını Aşıyor.! (Kalan : %2)")
                                 .arg(AFamily.Genitive, MoneyText(open)));
    return ATutar;
}

// The row's movements: on the account the operation's effect by the cheque's
// amount, on the cash box or bank the row's amount; the row names them.
void PostRow(TConnection &AConn, const TEvrakFamily &AFamily, const TMakbuzHead &AHead,
             const TMakbuzIslem &AIslem, const TEvrakLine &ACek, qint64 ARowID,
             const TDecimal &ATutar) {
    // The row must already be stored, since its ID goes into each movement as DetayID and the
    // movements' IDs are written back to it. For a row posted before, UnpostRow has to run first,
    // otherwise the old movements stay beside the new ones.
    const QString aciklama = QStringLiteral("%1 Nolu %2").arg(ACek.No, AFamily.Word);
    std::vector<std::pair<QString, QVariant>> names;
    // UnpostRow fetches its balance moves by the same call, so taking back and posting anew both
    // work through the moves of the running transaction.
    TBalanceMoves &moves = TransactionBalanceMoves(AConn);
    if (AIslem.Cari != TMakbuzCari::Yok) {
        TCariHareketRow c;
        c.CariID = AHead.CariID;
        c.HareketTipID = AHead.Tip;
        c.BelgeID = AHead.ID;
        c.DetayID = ARowID;
        c.BelgeKodu = AHead.Kodu;
        c.BelgeTarihi = AHead.Tarih;
        c.VadeTarihi = ACek.VadeTarihi;
        // Which side of the account is used depends on the operation, and for BordroTersi also on
        // the cheque: one whose Origin is the family's Giris is debited, any other is credited.
        // The amount is the cheque's full Tutar and not ATutar, because ATutar is zero for an
        // operation that moves no money.
        const bool borc = AIslem.Cari == TMakbuzCari::BorcAlan ||
                          (AIslem.Cari == TMakbuzCari::BordroTersi && ACek.Origin == AFamily.Giris);
        (borc ? c.Borc : c.Alacak) = ACek.Tutar;
        c.DovizID = ACek.DovizID;
        c.DovizKuru = ACek.DovizKuru;
        c.DovizTutari = ACek.DovizTutari;
        c.MasrafMerkeziID = AHead.MasrafMerkeziID;
        c.Aciklama = aciklama;
        // One row is handed over, so the first ID returned is its movement. It is kept in names
        // until the end, so that the receipt row is updated once for both movements.
        names.emplace_back(QStringLiteral("CARIHAREKETID"), WriteCariHareket(AConn, {c}, moves)[0]);
    }
    if (AIslem.Para != TMakbuzPara::Yok) {
        // CheckSide keeps at most one of the two IDs, so without a cash box the bank is the
        // target.
        const bool kasa = AHead.KasaID > 0;
        TParaHareketRow p;
        p.HesapID = kasa ? AHead.KasaID : AHead.BankaID;
        p.HareketTipID = AHead.Tip;
        p.BelgeID = AHead.ID;
        p.DetayID = ARowID;
        p.BelgeKodu = AHead.Kodu;
        p.BelgeTarihi = AHead.Tarih;
        (AIslem.Para == TMakbuzPara::Giris ? p.Borc : p.Alacak) = ATutar;
        p.DovizID = ACek.DovizID;
        p.DovizKuru = ACek.DovizKuru;
        // The account named here is the cheque's own, not the header's: for an operation on a bank
        // or cash box CheckSide has blanked the header's CARIID.
        p.CariID = ACek.CariID;
        p.MasrafMerkeziID = AHead.MasrafMerkeziID;
        p.Aciklama = aciklama;
        const qint64 id =
            WriteParaHareket(AConn, kasa ? TParaHesap::Kasa : TParaHesap::Banka, {p}, moves)[0];
        names.emplace_back(
            kasa ? QStringLiteral("KASAHAREKETID") : QStringLiteral("BANKAHAREKETID"), id);
    }
    // An operation with neither an account nor a money effect posts nothing. Its row then counts
    // only through the status that RecomputeEvrakState works out.
    if (!names.empty())
        TableWriter::Update(AConn, *TSchema::Company().Table(AFamily.MakbuzLineTable()), ARowID,
                            names);
}

// The row lets go of its movements, which go with their effect on the balances.
void UnpostRow(TConnection &AConn, const TEvrakFamily &AFamily, int ATip, qint64 ARowID) {
    // The row's three movement columns are references to the ledgers, so they are blanked before
    // the movements go; deleting first would remove records the row still names.
    TableWriter::Update(AConn, *TSchema::Company().Table(AFamily.MakbuzLineTable()), ARowID,
                        {{QStringLiteral("CARIHAREKETID"), QVariant()},
                         {QStringLiteral("KASAHAREKETID"), QVariant()},
                         {QStringLiteral("BANKAHAREKETID"), QVariant()}});
    TBalanceMoves &moves = TransactionBalanceMoves(AConn);
    // Movements are found by type and row ID, not by the IDs the row held. Row IDs of other kinds
    // of document can be the same number, so the type is needed too, and it must be the one the
    // movements were posted under; callers pass the type of the header as it was at that time.
    const QString where = QStringLiteral("HAREKETTIPID = ? AND DETAYID = ?");
    // All three ledgers are searched whatever the operation was, so the caller need not know where
    // the row had posted.
    moves.DeleteMovements(AConn, CariBalance(), where, {ATip, ARowID});
    moves.DeleteMovements(AConn, ParaHesapTables(TParaHesap::Kasa), where, {ATip, ARowID});
    moves.DeleteMovements(AConn, ParaHesapTables(TParaHesap::Banka), where, {ATip, ARowID});
}

// A receipt row as it stands in the database before a change. RowsOf fills it by position, so the
// order of these fields has to match the values given there.
struct TStoredRow {
    qint64 ID = 0, BelgeID = 0, CekID = 0;
    TDecimal Tutar;
};

// Reads receipt rows by one column: BELGEID for all rows of a receipt, ID for a single row. AWhere
// goes into the SQL text as a column name and must come from the code, while AValue is bound as a
// parameter. No match gives an empty vector, which the row procedures turn into a missing-record
// refusal.
std::vector<TStoredRow> RowsOf(TConnection &AConn, const TEvrakFamily &AFamily,
                               const QString &AWhere, qint64 AValue, bool ALock) {
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT ID, BELGEID, %1 AS CEKID, TUTAR FROM %2 WHERE %3 = ? ORDER BY ID")
                .arg(AFamily.IdColumn, AFamily.MakbuzLineTable(), AWhere) +
            (ALock ? AConn.ForUpdate() : QString()),
        {AValue});
    std::vector<TStoredRow> out;
    for (int i = 0; i < rows.RecordCount(); ++i)
        out.push_back({rows.Value(i, QStringLiteral("ID")).AsLargeInt(),
                       rows.Value(i, QStringLiteral("BELGEID")).AsLargeInt(),
                       rows.Value(i, QStringLiteral("CEKID")).AsLargeInt(),
                       rows.Value(i, QStringLiteral("TUTAR")).AsDecimal()});
    return out;
}

// The cheques of a receipt locked in the order of their IDs, before any of
// them is read to be changed: two workstations moving the same cheques
// then wait for each other instead of deadlocking.
void LockCheques(TConnection &AConn, const TEvrakFamily &AFamily, std::vector<qint64> AIDs) {
    std::sort(AIDs.begin(), AIDs.end());
    // std::unique drops only neighbouring duplicates, so it relies on the sort above: {7, 3, 7}
    // becomes {3, 7, 7} and then {3, 7}. The vector is a copy, so the caller's order is untouched.
    AIDs.erase(std::unique(AIDs.begin(), AIDs.end()), AIDs.end());
    // The line that is read is thrown away, as the call is made for its lock. Callers read the
    // cheque again once all locks are held and so see its settled values.
    for (const qint64 id : AIDs)
        ReadEvrakLine(AConn, AFamily, id, true);
}

// Works out the average due date as the receipt's date plus the stored number of days: 10 March
// with 45 days gives 24 April, and 0 days gives the receipt's own date. It reads the header back
// from the table, so it has to follow the insert or update that stored the two values.
void SetAverage(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID) {
    const TDataSet h =
        QueryToDataSet(AConn,
                       QStringLiteral("SELECT BELGETARIHI, VADEORTALAMAGUNU FROM %1 WHERE ID = ?")
                           .arg(AFamily.MakbuzTable()),
                       {AID});
    const QDateTime day = DayOf(h.Value(0, QStringLiteral("BELGETARIHI")).Value());
    TableWriter::Update(
        AConn, *TSchema::Company().Table(AFamily.MakbuzTable()), AID,
        {{QStringLiteral("VADEORTALAMASI"),
          day.addDays(h.Value(0, QStringLiteral("VADEORTALAMAGUNU")).AsInteger())}});
}

} // namespace

// Declares the receipt header and row tables of one family with their references. It has to run
// before RegisterMakbuzProcedures for the same family, which looks both tables up and dereferences
// the result.
void DeclareMakbuzTables(const TEvrakFamily &AFamily) {
    TSchema &schema = TSchema::Company();
    const QString main = AFamily.MakbuzTable();
    const QString line = AFamily.MakbuzLineTable();
    const QString usedBy =
        AFamily.IsCek ? QStringLiteral("Çek Makbuzu") : QStringLiteral("Senet Makbuzu");
    // ISLEMTIPI and HAREKETTIPID are both mandatory, but only the first comes from the caller;
    // headValues fills the second. The three sides stay nullable because CheckSide leaves at least
    // two of them empty.
    schema.AddTable(
        {main,
         {C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          C{QStringLiteral("ISLEMTIPI"), T::Integer, 0, true},
          C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
          C{QStringLiteral("CARIID"), T::Integer}, C{QStringLiteral("KASAID"), T::Integer},
          C{QStringLiteral("BANKAID"), T::Integer},
          C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100},
          DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
          C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
          C{QStringLiteral("VADEORTALAMAGUNU"), T::Integer, 0, false, 0},
          C{QStringLiteral("VADEORTALAMASI"), T::DateTime}},
         {TIndexDef{{QStringLiteral("BELGETARIHI")}, false}}});
    // The three movement columns are nullable, as a row names at most an account movement and one
    // of the two money movements. The index on BELGEID serves reading a receipt's rows, the one on
    // the cheque column serves EndorseeOf.
    schema.AddTable(
        {line,
         {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
          C{AFamily.IdColumn, T::Integer, 0, true},
          DecimalColumn(QStringLiteral("TUTAR"), 21, 6, true, 0),
          C{QStringLiteral("CARIHAREKETID"), T::Integer},
          C{QStringLiteral("KASAHAREKETID"), T::Integer},
          C{QStringLiteral("BANKAHAREKETID"), T::Integer}},
         {TIndexDef{{QStringLiteral("BELGEID")}, false}, TIndexDef{{AFamily.IdColumn}, false}}});
    // A receipt row names its cheque: a cheque a receipt moved cannot go by
    // any road while the row is there.
    schema.AddReference({line, QStringLiteral("BELGEID"), main, false, usedBy});
    schema.AddReference({line, AFamily.IdColumn, AFamily.LineTable(), false, usedBy});
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CARIHAREKETID", "TBL_CARI_HAREKET"},
             {"KASAHAREKETID", "TBL_KASA_HAREKET"},
             {"BANKAHAREKETID", "TBL_BANKA_HAREKET"}})
        schema.AddReference({line, QLatin1String(column), QLatin1String(target), false, usedBy});
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CARIID", "TBL_CARI_MAIN"},
             {"KASAID", "TBL_KASA_MAIN"},
             {"BANKAID", "TBL_BANKA_MAIN"},
             {"MASRAFMERKEZIID", "TBL_MASRAF_MERKEZI"}})
        schema.AddReference({main, QLatin1String(column), QLatin1String(target), false, usedBy});
}

// Registers the receipt procedures of one family under names built from its stem. All writing
// procedures follow one pattern: open a transaction, read the header, lock the cheques, change
// rows and postings, recompute the cheques' state and commit last. An exception on the way leaves
// before Commit, so no step is kept without the others.
void RegisterMakbuzProcedures(const TEvrakFamily &AFamily, TProcCatalogue &ACat) {
    // The handlers capture this pointer and run long after this function has returned, so the
    // family object must outlive the catalogue.
    const TEvrakFamily *f = &AFamily;
    const QString stem = AFamily.Stem + QStringLiteral("_MAKBUZ");
    const TTableDef &main = *TSchema::Company().Table(AFamily.MakbuzTable());
    const TTableDef &line = *TSchema::Company().Table(AFamily.MakbuzLineTable());
    // Columns the procedures fill themselves and therefore keep out of the caller's hands: the
    // movement type follows from the operation, the average date from SetAverage.
    const QStringList headKept{QStringLiteral("HAREKETTIPID"), QStringLiteral("VADEORTALAMASI")};
    // The movement IDs belong to PostRow and UnpostRow. A caller able to set them could point a
    // row at a movement it did not make.
    const QStringList lineKept{QStringLiteral("CARIHAREKETID"), QStringLiteral("KASAHAREKETID"),
                               QStringLiteral("BANKAHAREKETID")};
    const QStringList headRequired{QStringLiteral("ISLEMTIPI"), QStringLiteral("BELGETARIHI")};

    // The account, cash box and bank go as the caller sends them: one left
    // unset is none, also when a stored receipt had one.
    auto headValues = [f, headKept](TProcContext &ctx) {
        // The table is looked up again on each call, since the reference of the same name outside
        // is a local that the handler does not capture.
        const TTableDef &main = *TSchema::Company().Table(f->MakbuzTable());
        auto values = RecordValues(main, ctx, true, headKept);
        for (const QString &side : kSides)
            PutValue(values, side, ctx.Param(QLatin1Char('@') + side));
        // The operation is settled before the sides, because it alone decides which of them is
        // required and which are dropped.
        const TMakbuzIslem &islem =
            IslemOf(*f, TField(ValueOf(values, QStringLiteral("ISLEMTIPI"))).AsInteger());
        CheckSide(islem, values);
        // Derived on each save, so the movement type always agrees with ISLEMTIPI. UnpostRow
        // relies on this type to find a row's movements.
        PutValue(values, QStringLiteral("HAREKETTIPID"), islem.HareketTipID);
        // A cost centre sent as 0 means none and is stored as null, since the column refers to
        // TBL_MASRAF_MERKEZI and 0 would have to exist there.
        qint64 masraf = 0;
        if (WholeNumberOf(ValueOf(values, QStringLiteral("MASRAFMERKEZIID")), masraf) &&
            masraf == 0)
            PutValue(values, QStringLiteral("MASRAFMERKEZIID"), QVariant());
        return values;
    };

    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_INSERT").arg(stem),
        RecordParams(main, false, headRequired, headKept), [f, headValues](TProcContext &ctx) {
            TTransactionScope scope(ctx.Conn);
            const qint64 id = TableWriter::Insert(
                ctx.Conn, *TSchema::Company().Table(f->MakbuzTable()), headValues(ctx));
            SetAverage(ctx.Conn, *f, id);
            ctx.SetReturn(id);
            scope.Commit();
        }});

    // A receipt saved again: a stale version is refused, its operation stays
    // while it has rows, and a new code, date, account, cash box, bank or
    // cost centre moves every row's postings (the rows' checks hold for the
    // new header too).
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_UPDATE").arg(stem),
        RecordParams(main, true, headRequired, headKept), [f, headValues](TProcContext &ctx) {
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            // The old header is read before the update because its values are needed to tell what
            // changed. The lock makes a second save of the same receipt wait here.
            const TMakbuzHead before = ReadHead(ctx.Conn, *f, id, true);
            const std::vector<TStoredRow> rows =
                RowsOf(ctx.Conn, *f, QStringLiteral("BELGEID"), id, false);
            // The rows were accepted under the old operation, and the check further down passes
            // ATaking as false, so it would not ask whether a new operation may take these
            // cheques. A receipt without rows may still change its operation.
            if (ctx.Int(QStringLiteral("@ISLEMTIPI")) != before.IslemTipi && !rows.empty())
                ctx.Raise(QStringLiteral("Listede %1 Bilgisi Mevcut İken İşlem Tipi "
                                         "Değiştirilemez.!")
                              .arg(f->Word));
            UpdateRecord(ctx, *TSchema::Company().Table(f->MakbuzTable()), headValues(ctx));
            SetAverage(ctx.Conn, *f, id);
            // The new header is read back from the table and not taken from the parameters, so the
            // comparison sees the values as stored, with unused sides already blanked.
            const TMakbuzHead after = ReadHead(ctx.Conn, *f, id, false);
            if (!before.SamePosting(after)) {
                std::vector<qint64> cheques;
                for (const TStoredRow &r : rows)
                    cheques.push_back(r.CekID);
                LockCheques(ctx.Conn, *f, cheques);
                const TMakbuzIslem &islem = IslemOf(*f, after.IslemTipi);
                for (const TStoredRow &r : rows) {
                    // Taking back has to come before posting: old and new movements carry the same
                    // row ID and the same type, so an UnpostRow afterwards would remove the new
                    // ones as well.
                    UnpostRow(ctx.Conn, *f, before.Tip, r.ID);
                    const TEvrakLine cek = ReadEvrakLine(ctx.Conn, *f, r.CekID, false);
                    // The stored amount is passed both as the amount and as the row's own share,
                    // so a row does not collide with itself. A cheque of 1000 moved in full by
                    // this row gives 1000 - (1000 - 1000) = 1000 open, and the row passes.
                    CheckRow(ctx.Conn, *f, after, islem, cek, false, r.Tutar, r.Tutar, r.ID);
                    // No recompute of the cheque follows, as neither the operation nor any row's
                    // amount can have changed on this path.
                    PostRow(ctx.Conn, *f, after, islem, cek, r.ID, r.Tutar);
                }
            }
            scope.Commit();
        }});

    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_INSERT").arg(stem),
        RecordParams(line, false, {QStringLiteral("BELGEID"), AFamily.IdColumn}, lineKept),
        [f](TProcContext &ctx) {
            TTransactionScope scope(ctx.Conn);
            const TMakbuzHead head =
                ReadHead(ctx.Conn, *f, ctx.Int64(QStringLiteral("@BELGEID")), false);
            const TMakbuzIslem &islem = IslemOf(*f, head.IslemTipi);
            const qint64 cekId = ctx.Int64(QLatin1Char('@') + f->IdColumn);
            // The cheque is locked as it is read, so the status and open amount that CheckRow
            // judges cannot be changed by another workstation before the commit.
            const TEvrakLine cek = ReadEvrakLine(ctx.Conn, *f, cekId, true);
            // The row has no ID yet and has moved nothing, hence 0 and a zero amount. The returned
            // value is what gets stored, not the parameter.
            const TDecimal tutar = CheckRow(ctx.Conn, *f, head, islem, cek, true,
                                            ctx.Decimal(QStringLiteral("@TUTAR")), TDecimal(), 0);
            const qint64 rowId =
                TableWriter::Insert(ctx.Conn, *TSchema::Company().Table(f->MakbuzLineTable()),
                                    {{QStringLiteral("BELGEID"), head.ID},
                                     {f->IdColumn, cekId},
                                     {QStringLiteral("TUTAR"), DecimalValue(tutar)}});
            PostRow(ctx.Conn, *f, head, islem, cek, rowId, tutar);
            // Comes after the insert, because the cheque's state is worked out from its receipt
            // rows and must include the new one.
            RecomputeEvrakState(ctx.Conn, *f, cekId);
            ctx.SetReturn(rowId);
            scope.Commit();
        }});

    // A row saved again replaces its postings; a row given another cheque
    // lets go of the first and takes the second as a new row would.
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_UPDATE").arg(stem), RecordParams(line, true, {}, lineKept),
        [f](TProcContext &ctx) {
            const qint64 rowId = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            const std::vector<TStoredRow> stored =
                RowsOf(ctx.Conn, *f, QStringLiteral("ID"), rowId, true);
            if (stored.empty())
                TableWriter::RefuseMissingRecord(rowId);
            const TStoredRow old = stored.front();
            const QString cekParam = QLatin1Char('@') + f->IdColumn;
            // A parameter left unset keeps the stored value, so a caller may send only what
            // changes. The same holds for the cheque and the amount below.
            const qint64 belge = ctx.IsUnset(QStringLiteral("@BELGEID"))
                                     ? old.BelgeID
                                     : ctx.Int64(QStringLiteral("@BELGEID"));
            const qint64 cekId = ctx.IsUnset(cekParam) ? old.CekID : ctx.Int64(cekParam);
            const TDecimal given = ctx.IsUnset(QStringLiteral("@TUTAR"))
                                       ? old.Tutar
                                       : ctx.Decimal(QStringLiteral("@TUTAR"));
            // The old header supplies the type under which the row's movements were posted. It is
            // needed even when the row moves to another receipt, whose header then governs the new
            // posting.
            const TMakbuzHead oldHead = ReadHead(ctx.Conn, *f, old.BelgeID, false);
            const TMakbuzHead head =
                belge == old.BelgeID ? oldHead : ReadHead(ctx.Conn, *f, belge, false);
            // Both cheques are locked in one call so that the ID order holds: a row going from
            // cheque 9 to cheque 4 locks 4 first. When the cheque stays, the duplicate is dropped.
            LockCheques(ctx.Conn, *f, {old.CekID, cekId});
            UnpostRow(ctx.Conn, *f, oldHead.Tip, rowId);
            const bool sameCheque = cekId == old.CekID && head.IslemTipi == oldHead.IslemTipi;
            if (!sameCheque) {
                TableWriter::Update(ctx.Conn, *TSchema::Company().Table(f->MakbuzLineTable()),
                                    rowId, {{QStringLiteral("TUTAR"), DecimalValue(TDecimal())}});
                RecomputeEvrakState(ctx.Conn, *f, old.CekID);
            }
            const TMakbuzIslem &islem = IslemOf(*f, head.IslemTipi);
            const TEvrakLine cek = ReadEvrakLine(ctx.Conn, *f, cekId, false);
            // While the cheque stays, its moved amount still includes the old one, which is
            // therefore given back in the check: the only row on a cheque of 1000, standing at
            // 400, can be raised to 1000.
            const TDecimal tutar = CheckRow(ctx.Conn, *f, head, islem, cek, !sameCheque, given,
                                            sameCheque ? old.Tutar : TDecimal(), rowId);
            TableWriter::UpdateRecord(ctx.Conn, *TSchema::Company().Table(f->MakbuzLineTable()),
                                      rowId,
                                      {{QStringLiteral("BELGEID"), belge},
                                       {f->IdColumn, cekId},
                                       {QStringLiteral("TUTAR"), DecimalValue(tutar)}},
                                      ctx.IsNull(QStringLiteral("@ROWVERSION"))
                                          ? QVariant()
                                          : ctx.Param(QStringLiteral("@ROWVERSION")));
            PostRow(ctx.Conn, *f, head, islem, cek, rowId, tutar);
            RecomputeEvrakState(ctx.Conn, *f, cekId);
            ctx.SetReturn(rowId);
            scope.Commit();
        }});

    ACat.Register(
        TProcDef{QStringLiteral("SP_%1_DETAY_DELETE").arg(stem),
                 {ProcParams::Required("@ID", TParamType::Integer)},
                 [f](TProcContext &ctx) {
                     const qint64 rowId = ctx.Int64(QStringLiteral("@ID"));
                     TTransactionScope scope(ctx.Conn);
                     const std::vector<TStoredRow> stored =
                         RowsOf(ctx.Conn, *f, QStringLiteral("ID"), rowId, true);
                     if (stored.empty())
                         TableWriter::RefuseMissingRecord(rowId);
                     // The header is read just for its movement type, without which UnpostRow
                     // could not find the movements.
                     const TMakbuzHead head = ReadHead(ctx.Conn, *f, stored.front().BelgeID, false);
                     LockCheques(ctx.Conn, *f, {stored.front().CekID});
                     // Has to precede the delete, since it blanks columns in the row itself.
                     UnpostRow(ctx.Conn, *f, head.Tip, rowId);
                     TableWriter::DeleteRecord(
                         ctx.Conn, *TSchema::Company().Table(f->MakbuzLineTable()), rowId);
                     // Runs once the row is gone, so the status falls to the latest row that
                     // remains.
                     RecomputeEvrakState(ctx.Conn, *f, stored.front().CekID);
                     scope.Commit();
                 }});

    // The receipt with its rows; each cheque returns to the status its latest
    // remaining receipt gives it.
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_DELETE").arg(stem),
        {ProcParams::Required("@ID", TParamType::Integer),
         ProcParams::P("@ROWVERSION", TParamType::Integer)},
        [f](TProcContext &ctx) {
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            TTransactionScope scope(ctx.Conn);
            const TMakbuzHead head = ReadHead(ctx.Conn, *f, id, true);
            // The version is compared after the header has been locked, so it cannot change
            // between the check and the delete.
            RefuseStaleDelete(ctx, f->MakbuzTable(), id);
            const std::vector<TStoredRow> rows =
                RowsOf(ctx.Conn, *f, QStringLiteral("BELGEID"), id, false);
            std::vector<qint64> cheques;
            for (const TStoredRow &r : rows)
                cheques.push_back(r.CekID);
            LockCheques(ctx.Conn, *f, cheques);
            // The rows go before the header they refer to. Each is unposted first, as in the
            // deletion of a single row.
            for (const TStoredRow &r : rows) {
                UnpostRow(ctx.Conn, *f, head.Tip, r.ID);
                TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(f->MakbuzLineTable()),
                                          r.ID);
            }
            // Waits until all rows are deleted, otherwise a cheque could take its status from a
            // row about to go. The set makes a cheque that stands in two rows be recomputed once.
            for (const qint64 cek : std::set<qint64>(cheques.begin(), cheques.end()))
                RecomputeEvrakState(ctx.Conn, *f, cek);
            TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(f->MakbuzTable()), id);
            scope.Commit();
        }});

    // The joins are outer joins because at least two of account, cash box and bank are null in
    // each receipt CheckSide has passed; an inner join would return no row for it.
    const QString mainList =
        QStringLiteral("SELECT M.*, C.CARIKODU, C.CARIADI, K.KASAKODU, K.KASAADI, B.BANKAKODU, "
                       "B.BANKAADI, MM.ACIKLAMA AS MASRAFMERKEZI FROM %1 M LEFT JOIN TBL_CARI_MAIN "
                       "C ON C.ID = M.CARIID LEFT JOIN TBL_KASA_MAIN K ON K.ID = M.KASAID LEFT "
                       "JOIN TBL_BANKA_MAIN B ON B.ID = M.BANKAID LEFT JOIN TBL_MASRAF_MERKEZI MM "
                       "ON MM.ID = M.MASRAFMERKEZIID WHERE M.ID = ?")
            .arg(AFamily.MakbuzTable());
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_LIST").arg(stem),
        {ProcParams::Required("@ID", TParamType::Integer)},
        [mainList](TProcContext &ctx) { ctx.Select(mainList, {ctx.Int64(QStringLiteral("@ID"))}); },
        true});

    // The rows with what the form shows of their cheques. A row of an
    // operation that moves no money keeps 0 and shows the cheque's amount,
    // so that a receipt loaded and saved again passes the form's checks.
    QStringList money;
    // Collects the codes for the IN list of the query below, so codes 3 and 5 would give IN (3,
    // 5). Taking them from MovesMoney keeps the list in step with what CheckRow stores.
    for (const TMakbuzIslem &i : AFamily.Islemler)
        if (i.MovesMoney())
            money << QString::number(i.Code);
    // For a cheque the bank card's name and account number come first and what is written on the
    // cheque itself fills in when there is no card. A note has no bank and shows its KEFIL column
    // instead.
    const QString own = AFamily.IsCek ? QStringLiteral("COALESCE(B.BANKAADI, D.BANKAADI) AS "
                                                       "BANKAADI, COALESCE(B.HESAPNO, D.HESAPNO) "
                                                       "AS HESAPNO, D.BANKAID")
                                      : QStringLiteral("D.KEFIL");
    // The cheque column appears twice as %1 and QString::arg fills both places. All pieces are
    // names or fragments from the family; the receipt's ID alone is bound as a parameter.
    const QString rows =
        QStringLiteral("SELECT R.ID, R.BELGEID, R.%1, CASE WHEN M.ISLEMTIPI IN (%2) THEN R.TUTAR "
                       "ELSE D.TUTAR END AS TUTAR, D.%3, D.VADETARIHI, %4, D.DOVIZID, "
                       "D.DOVIZKURU, D.DOVIZTUTARI, D.ACIKLAMA FROM %5 R JOIN %6 M ON M.ID = "
                       "R.BELGEID JOIN %7 D ON D.ID = R.%1 %8 WHERE R.BELGEID = ? ORDER BY R.ID")
            .arg(AFamily.IdColumn, money.join(QStringLiteral(", ")), AFamily.NoColumn, own,
                 AFamily.MakbuzLineTable(), AFamily.MakbuzTable(), AFamily.LineTable(),
                 AFamily.IsCek ? QStringLiteral("LEFT JOIN TBL_BANKA_MAIN B ON B.ID = D.BANKAID")
                               : QString());
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_LIST").arg(stem),
        {ProcParams::Required("@BELGEID", TParamType::Integer)},
        [rows](TProcContext &ctx) { ctx.Select(rows, {ctx.Int64(QStringLiteral("@BELGEID"))}); },
        true});

    // The ID as second sort key keeps receipts of the same day in the order they were entered. A
    // receipt on a bank or cash box is listed with an empty account.
    const QString browse =
        QStringLiteral("SELECT M.ID, M.BELGETARIHI, M.BELGEKODU, M.ISLEMTIPI, C.CARIKODU, "
                       "C.CARIADI, M.TOPLAMTUTAR FROM %1 M LEFT JOIN TBL_CARI_MAIN C ON C.ID = "
                       "M.CARIID ORDER BY M.BELGETARIHI, M.ID")
            .arg(AFamily.MakbuzTable());
    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_BROWSE").arg(stem),
                           {},
                           [browse](TProcContext &ctx) { ctx.Select(browse); },
                           true});
    // The table itself allows a receipt without a cost centre; the demand for one is made here,
    // together with the wording the user sees.
    RequireOnSave(ACat, stem + QStringLiteral("_MAIN"),
                  {{"@ISLEMTIPI", "İşlem Tipi Seçimi Yapılmamış.!"},
                   {"@MASRAFMERKEZIID", "Masraf Merkezi Seçimi Yapılmamış.!"}});
}
