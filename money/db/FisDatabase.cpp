#include "money/db/FisDatabase.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QSqlQuery>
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
    QStringList LineMovementColumns; // filled by the money movements to come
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
                      TIndexDef{{QStringLiteral("CARIID")}, false}}});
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
}

const QStringList kFilledByDatabase{QStringLiteral("ISPRINT"), QStringLiteral("VARDIYAHAREKETID"),
                                    QStringLiteral("CARIHAREKETID")};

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
                QStringLiteral("SELECT HAREKETTIPID, BELGEKODU, BELGETARIHI FROM %1 WHERE ID = ?")
                    .arg(MainTable(AKind)),
                {belgeId});
            if (!h.next()) {
                h.finish();
                ctx.Raise(QStringLiteral("Fiş bulunamadı: %1").arg(belgeId));
            }
            const int tip = h.value(0).toInt();
            const QString kodu = h.value(1).toString();
            const QDateTime tarih = TField(h.value(2)).AsDateTime();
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
         {QStringLiteral("KASAHAREKETID")}},
        {QStringLiteral("BANKA_FIS"),
         QStringLiteral("BANKAID"),
         QStringLiteral("TBL_BANKA_MAIN"),
         HareketTip::BankaOdeme,
         HareketTip::BankaTahsilat,
         QStringLiteral("Banka Fişi"),
         {C{QStringLiteral("TAKSITSAYISI"), T::Integer, 0, false, 0},
          DecimalColumn(QStringLiteral("KOMISYONORANI"), 21, 6, false, 0),
          DecimalColumn(QStringLiteral("KOMISYONTUTARI"), 21, 6, false, 0)},
         {QStringLiteral("BANKAHAREKETID"), QStringLiteral("KOMISYONHAREKETID")}},
    };
    return kinds;
}
} // namespace

void RegisterFisDatabase() {
    if (!FirstRegistration(&RegisterFisDatabase))
        return;
    for (const TFisKind &kind : Kinds()) {
        Declare(kind);
        RegisterInserts(kind, TProcCatalogue::Company());
    }
}
