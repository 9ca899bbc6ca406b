#include "money/db/FisDatabase.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "money/db/KartFisDatabase.h"
#include "money/db/ParaHareketDatabase.h"

#include <QSqlQuery>
#include <map>
#include <set>

namespace {
using C = TColumnDef;
using T = TColumnType;

// A cash or a bank voucher: the header's own money column (KASAID or
// BANKAID), its movement types, and what its lines have besides the common ones.
struct TFisKind {
    QString Stem; // "KASA_FIS"
    QString OwnerColumn;
    QString OwnerTable; // the cash boxes or the bank accounts
    int Odeme, Tahsilat;
    QString UsedBy;
    std::vector<TColumnDef> ExtraLineColumns;
    // The line's movements of its holder: the amount's, then (bank lines)
    // the commission's.
    QStringList LineMovementColumns;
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

void ZeroIdsToNull(std::vector<std::pair<QString, QVariant>> &AValues) {
    for (auto &[column, value] : AValues) {
        qint64 n = 0;
        if (kOptionalIds.contains(column) && WholeNumberOf(value, n) && n == 0)
            value = QVariant();
    }
}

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
    lineColumns.push_back(C{QStringLiteral("CARIHAREKETID"), T::Integer});
    for (const QString &c : AKind.LineMovementColumns)
        lineColumns.push_back(C{c, T::Integer});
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
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CARIID", "TBL_CARI_MAIN"},
             {"DOVIZID", "TBL_DOVIZ_MAIN"},
             {"MASRAFMERKEZIID", "TBL_MASRAF_MERKEZI"},
             {"CARIHAREKETID", "TBL_CARI_HAREKET"}})
        schema.AddReference(
            {line, QLatin1String(column), QLatin1String(target), false, AKind.UsedBy});
    for (const QString &c : AKind.LineMovementColumns)
        schema.AddReference({line, c, ParaHesapTables(AKind.Hesap).Movements, false, AKind.UsedBy});
}

const QStringList kFilledByDatabase{QStringLiteral("ISPRINT"), QStringLiteral("VARDIYAHAREKETID"),
                                    QStringLiteral("CARIHAREKETID")};

// What a line's movements take from its voucher.
struct TFisHead {
    qint64 HesapID;
    int Tip;
    qint64 BelgeID;
    QString Kodu;
    QDateTime Tarih;
};

// The line's effect on its cash box or bank: a collection moves money in
// (a debit of the holder), a payment out; a bank line's commission is the
// bank's cost either way and leaves the account as a movement of its own.
void PostHolderMovements(TProcContext &ctx, const TFisKind &AKind, const TTableDef &ALine,
                         qint64 ALineId, const TFisHead &AHead, const QVariant &ACariId) {
    TParaHareketRow row;
    row.HesapID = AHead.HesapID;
    row.HareketTipID = AHead.Tip;
    row.BelgeID = AHead.BelgeID;
    row.DetayID = ALineId;
    row.BelgeKodu = AHead.Kodu;
    row.BelgeTarihi = AHead.Tarih;
    row.CariID = ACariId;
    if (!ctx.IsNull(QStringLiteral("@DOVIZID")) && ctx.Int64(QStringLiteral("@DOVIZID")))
        row.DovizID = ctx.Int64(QStringLiteral("@DOVIZID"));
    row.DovizKuru = ctx.Decimal(QStringLiteral("@DOVIZKURU"));
    if (!ctx.IsNull(QStringLiteral("@MASRAFMERKEZIID")) &&
        ctx.Int64(QStringLiteral("@MASRAFMERKEZIID")))
        row.MasrafMerkeziID = ctx.Int64(QStringLiteral("@MASRAFMERKEZIID"));
    row.Aciklama = ctx.Str(QStringLiteral("@ACIKLAMA"));
    std::vector<TParaHareketRow> rows;
    TParaHareketRow amount = row;
    amount.DovizTutari = ctx.Decimal(QStringLiteral("@DOVIZTUTARI"));
    (AHead.Tip == AKind.Odeme ? amount.Alacak : amount.Borc) =
        ctx.Decimal(QStringLiteral("@TUTAR"));
    rows.push_back(amount);
    const bool komisyon = AKind.LineMovementColumns.size() > 1 &&
                          ctx.Decimal(QStringLiteral("@KOMISYONTUTARI")) != TDecimal();
    if (komisyon) {
        TParaHareketRow cost = row;
        cost.Alacak = ctx.Decimal(QStringLiteral("@KOMISYONTUTARI"));
        rows.push_back(cost);
    }
    const std::vector<qint64> ids = PostParaHareket(ctx.Conn, AKind.Hesap, rows);
    std::vector<std::pair<QString, QVariant>> values{{AKind.LineMovementColumns[0], ids[0]}};
    if (komisyon)
        values.push_back({AKind.LineMovementColumns[1], ids[1]});
    TableWriter::Update(ctx.Conn, ALine, ALineId, values);
}

// The voucher with its lines and every movement they posted (the account's
// and the holder's); a voucher that is not there (another workstation
// removed it first) is refused and nothing of it is undone twice.
void DeleteFis(TProcContext &ctx, const TFisKind &AKind) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    TTransactionScope scope(ctx.Conn);
    QSqlQuery &h = ctx.Conn.Exec(
        QStringLiteral("SELECT HAREKETTIPID FROM %1 WHERE ID = ?").arg(MainTable(AKind)), {id});
    const bool found = h.next();
    const int tip = found ? h.value(0).toInt() : 0;
    h.finish();
    if (!found) // says, in the house's words, that there is no such voucher
        TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(MainTable(AKind)), id);
    // Lines go with the header; their movements after them, since the lines
    // name them.
    ctx.Conn.Exec(QStringLiteral("DELETE FROM %1 WHERE BELGEID = ?").arg(LineTable(AKind)), {id})
        .finish();
    ctx.Conn.Exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(MainTable(AKind)), {id})
        .finish();
    DeleteCariHareketByBelge(ctx.Conn, tip, id);
    DeleteParaHareketByBelge(ctx.Conn, AKind.Hesap, tip, id);
    scope.Commit();
}

void RegisterInserts(const TFisKind &AKind, TProcCatalogue &ACat) {
    const TTableDef &main = *TSchema::Company().Table(MainTable(AKind));
    const TTableDef &line = *TSchema::Company().Table(LineTable(AKind));
    QStringList lineExcept = kFilledByDatabase;
    lineExcept << AKind.LineMovementColumns;

    const std::set<int> types{AKind.Odeme, AKind.Tahsilat};
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_MAIN_INSERT").arg(AKind.Stem),
        RecordParams(
            main, false,
            {AKind.OwnerColumn, QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")},
            kFilledByDatabase),
        [types, AKind](TProcContext &ctx) {
            const TTableDef &main = *TSchema::Company().Table(MainTable(AKind));
            const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
            if (!types.count(tip))
                ctx.Raise(QStringLiteral("%1 fişinin hareket tipi %2 ya da %3 olmalıdır: %4")
                              .arg(AKind.UsedBy)
                              .arg(AKind.Odeme)
                              .arg(AKind.Tahsilat)
                              .arg(tip));
            auto values = RecordValues(main, ctx, true, kFilledByDatabase);
            ZeroIdsToNull(values);
            ctx.SetReturn(TableWriter::Insert(ctx.Conn, main, values));
        }});

    // A line posts its account's movement in the voucher's save transaction:
    // a payment (cash or bank) is a debit of the account, a collection a
    // credit, under the voucher's code and date.
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_INSERT").arg(AKind.Stem),
        RecordParams(line, false, {QStringLiteral("BELGEID")}, lineExcept),
        [AKind, lineExcept](TProcContext &ctx) {
            const TTableDef &line = *TSchema::Company().Table(LineTable(AKind));
            const qint64 belgeId = ctx.Int64(QStringLiteral("@BELGEID"));
            QSqlQuery &h = ctx.Conn.Exec(
                QStringLiteral(
                    "SELECT HAREKETTIPID, BELGEKODU, BELGETARIHI, %1 FROM %2 WHERE ID = ?")
                    .arg(AKind.OwnerColumn, MainTable(AKind)),
                {belgeId});
            if (!h.next()) {
                h.finish();
                ctx.Raise(QStringLiteral("Fiş bulunamadı: %1").arg(belgeId));
            }
            const int tip = h.value(0).toInt();
            const QString kodu = h.value(1).toString();
            const QDateTime tarih = TField(h.value(2)).AsDateTime();
            const qint64 hesapId = h.value(3).toLongLong();
            h.finish();

            auto values = RecordValues(line, ctx, true, lineExcept);
            ZeroIdsToNull(values);
            const qint64 lineId = TableWriter::Insert(ctx.Conn, line, values);
            ctx.SetReturn(lineId);
            const QVariant cariId = [&] {
                for (const auto &[column, value] : values)
                    if (column == QLatin1String("CARIID"))
                        return value;
                return QVariant();
            }();
            PostHolderMovements(ctx, AKind, line, lineId, {hesapId, tip, belgeId, kodu, tarih},
                                cariId);
            if (cariId.isNull())
                return;
            TCariHareketRow row;
            row.CariID = cariId.toLongLong();
            row.HareketTipID = tip;
            row.BelgeID = belgeId;
            row.DetayID = lineId;
            row.BelgeKodu = kodu;
            row.BelgeTarihi = tarih;
            row.VadeTarihi = tarih;
            const TDecimal tutar = ctx.Decimal(QStringLiteral("@TUTAR"));
            (tip == AKind.Odeme ? row.Borc : row.Alacak) = tutar;
            if (!ctx.IsNull(QStringLiteral("@DOVIZID")) && ctx.Int64(QStringLiteral("@DOVIZID")))
                row.DovizID = ctx.Int64(QStringLiteral("@DOVIZID"));
            row.DovizKuru = ctx.Decimal(QStringLiteral("@DOVIZKURU"));
            row.DovizTutari = ctx.Decimal(QStringLiteral("@DOVIZTUTARI"));
            if (!ctx.IsNull(QStringLiteral("@MASRAFMERKEZIID")) &&
                ctx.Int64(QStringLiteral("@MASRAFMERKEZIID")))
                row.MasrafMerkeziID = ctx.Int64(QStringLiteral("@MASRAFMERKEZIID"));
            row.Aciklama = ctx.Str(QStringLiteral("@ACIKLAMA"));
            const qint64 hareketId = PostCariHareket(ctx.Conn, {row}).front();
            TableWriter::Update(ctx.Conn, line, lineId,
                                {{QStringLiteral("CARIHAREKETID"), hareketId}});
        }});

    ACat.Register(TProcDef{QStringLiteral("SP_%1_MAIN_DELETE").arg(AKind.Stem),
                           {ProcParams::Required("@ID", TParamType::Integer)},
                           [AKind](TProcContext &ctx) { DeleteFis(ctx, AKind); }});
}

const std::vector<TFisKind> &Kinds() {
    static const std::vector<TFisKind> kinds{
        {QStringLiteral("KASA_FIS"),
         QStringLiteral("KASAID"),
         QStringLiteral("TBL_KASA_MAIN"),
         HareketTip::KasaOdeme,
         HareketTip::KasaTahsilat,
         QStringLiteral("Kasa Fişi"),
         {},
         {QStringLiteral("KASAHAREKETID")},
         TParaHesap::Kasa},
        {QStringLiteral("BANKA_FIS"),
         QStringLiteral("BANKAID"),
         QStringLiteral("TBL_BANKA_MAIN"),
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
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// What the voucher lines of one invoice hold for one cash box or bank.
struct TBooked {
    TDecimal Tutar, DovizTutari, KomisyonTutari, KomisyonOrani;
    int TaksitSayisi = 0;
};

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
        TBooked &b = out[rows.Value(i, QStringLiteral("HESAPID")).AsLargeInt()];
        b.Tutar += rows.Value(i, QStringLiteral("TUTAR")).AsDecimal();
        b.DovizTutari += rows.Value(i, QStringLiteral("DOVIZTUTARI")).AsDecimal();
        if (banka) {
            b.KomisyonTutari += rows.Value(i, QStringLiteral("KOMISYONTUTARI")).AsDecimal();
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
    const bool belge = !ctx.IsNull(QStringLiteral("@ILISKILIBELGEID")) &&
                       ctx.Int64(QStringLiteral("@ILISKILIBELGEID")) > 0;
    const qint64 faturaId = belge ? ctx.Int64(QStringLiteral("@ILISKILIBELGEID")) : 0;
    TDataSet out(QStringList{
        QStringLiteral("ID"), QStringLiteral("TIP"), QStringLiteral("FINANSTIPID"),
        QStringLiteral("ACIKLAMA"), QStringLiteral("DOVIZID"), QStringLiteral("FINANSHAREKETID"),
        QStringLiteral("KREDINO"), QStringLiteral("BANKAID"), QStringLiteral("TUTAR"),
        QStringLiteral("DOVIZTUTARI"), QStringLiteral("KOMISYONTUTARI"),
        QStringLiteral("KOMISYONORANI"), QStringLiteral("TAKSITSAYISI")});
    const bool krediTipleri = OptionalJoin::HasTable(QStringLiteral("TBL_POS_KREDI_TIP"));
    int n = 0;
    for (const TFisKind &kind : Kinds()) {
        const bool banka = kind.Hesap == TParaHesap::Banka;
        const std::map<qint64, TBooked> booked =
            belge ? BookedFor(ctx.Conn, kind, faturaId) : std::map<qint64, TBooked>{};
        const std::vector<QVariant> own =
            UserHolderIds(ctx, banka ? QStringLiteral("BANKAIDS") : QStringLiteral("KASAIDS"));
        QString offered = banka ? QStringLiteral("EXISTS (SELECT 1 FROM TBL_BANKA_ISYERI I "
                                                 "WHERE I.BANKAID = X.ID)")
                                : QStringLiteral("1 = 1");
        std::vector<QVariant> binds = own;
        if (!own.empty())
            offered += QStringLiteral(" AND X.ID IN (%1)").arg(Placeholders(own.size()));
        QString where = offered;
        if (!booked.empty()) {
            where =
                QStringLiteral("(%1) OR X.ID IN (%2)").arg(offered, Placeholders(booked.size()));
            for (const auto &[id, b] : booked)
                binds.push_back(id);
        }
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
            const TBooked b = it == booked.end() ? TBooked{} : it->second;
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
    const bool one = !ctx.IsNull(QStringLiteral("@FATURAID"));
    const QString lock = ctx.Conn.InTransaction() ? ctx.Conn.ForUpdate() : QString();
    TDataSet out(QStringList{QStringLiteral("ID"), QStringLiteral("ACIKLAMA"),
                             QStringLiteral("BELGEID"), QStringLiteral("BELGEKODU"),
                             QStringLiteral("ODEMETUTARI"), QStringLiteral("ISLEMTIPI"),
                             QStringLiteral("FATURAID")});
    int islemTipi = 0;
    for (const TFisKind &kind : Kinds()) {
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
    AddKartFisOdemeleri(ctx.Conn, out,
                        one ? QVariant(ctx.Int64(QStringLiteral("@FATURAID"))) : QVariant(), lock);
    ctx.AddResult(std::move(out));
}
} // namespace

void RegisterFisDatabase() {
    if (!FirstRegistration(&RegisterFisDatabase))
        return;
    for (const TFisKind &kind : Kinds()) {
        Declare(kind);
        RegisterInserts(kind, TProcCatalogue::Company());
    }
    using ProcParams::P;
    TProcCatalogue::Company().Register(TProcDef{QStringLiteral("SP_FINANS_TAHSILAT_LIST"),
                                                {P("@ILISKILIBELGEID", TParamType::Integer)},
                                                FinansTahsilatList,
                                                true});
    TProcCatalogue::Company().Register(TProcDef{QStringLiteral("SP_FATURA_ODEME_LISTESI"),
                                                {P("@FATURAID", TParamType::Integer)},
                                                FaturaOdemeListesi,
                                                true});
}
