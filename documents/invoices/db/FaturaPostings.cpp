/*
 * Builds an invoice's stock and account movements from what is stored, not from the caller's
 * parameters. One query joins lines with their header, so that posting a single line and reposting
 * a whole invoice build their rows the same way, and the header's movement type decides the
 * direction of both kinds of movement. A save must therefore write its row before posting, and a
 * removal must run while that row still exists. An ID that finds no row posts and removes nothing.
 */
#include "documents/invoices/db/FaturaPostings.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "posting/Postings.h"
#include "stock/db/StokHareketDatabase.h"

#include <optional>

namespace {
// A line with what its movement takes from the header.
const QString kLineSql = QStringLiteral(
    "SELECT D.ID, D.BELGEID, D.STOKID, D.MIKTAR, D.BIRIMCARPAN, D.MALFAZISK, D.DEPOID, D.KDV, "
    "D.KDVTUTARI, D.TOPLAMTUTAR, D.DOVIZID, D.DOVIZTUTARI, D.ACIKLAMA, F.HAREKETTIPID, "
    "F.BELGEKODU, F.BELGETARIHI, F.DEPOID AS FATURADEPOID, F.CARIID "
    "FROM TBL_FATURA_DETAY D JOIN TBL_FATURA_MAIN F ON F.ID = D.BELGEID WHERE D.%1 = ? "
    "ORDER BY D.ID");

// A reference stored as 0 counts as no reference, just like NULL.
QVariant IdOrNull(const TField &AField) {
    return AField.IsNull() || AField.AsLargeInt() == 0 ? QVariant() : QVariant(AField.AsLargeInt());
}

// The movement of line ARow of ALines; none when the line moves nothing.
std::optional<TStokHareketRow> StockRow(const TDataSet &ALines, int ARow) {
    auto v = [&](const char *AColumn) { return ALines.Value(ARow, QLatin1String(AColumn)); };
    const int tip = v("HAREKETTIPID").AsInteger();
    const int sign = FaturaStockSign(tip);
    // Free goods come in base units beside the line's quantity and move with
    // it: a purchase's free goods are in the shelf as the paid ones are.
    const TDecimal miktar =
        v("MIKTAR").AsDecimal() * v("BIRIMCARPAN").AsDecimal() + v("MALFAZISK").AsDecimal();
    // 3 units with a multiplier of 12 and 2 free goods make 3 × 12 + 2 = 38. A line of free goods
    // alone still moves. Leaving at zero also keeps the unit price below from dividing by it.
    if (sign == 0 || miktar.IsZero())
        return std::nullopt;
    TStokHareketRow r;
    r.StokID = v("STOKID").AsLargeInt();
    r.DepoID = IdOrNull(v("DEPOID"));
    // The header's warehouse is copied into the movement here, so a later change of it reaches
    // such lines only when they are posted again. With neither set, it stays null.
    if (r.DepoID.isNull())
        r.DepoID = IdOrNull(v("FATURADEPOID"));
    r.HareketTipID = tip;
    r.BelgeID = v("BELGEID").AsLargeInt();
    r.DetayID = v("ID").AsLargeInt();
    r.BelgeKodu = v("BELGEKODU").AsString();
    r.Tarih = v("BELGETARIHI").AsDateTime();
    (sign > 0 ? r.GirenMiktar : r.CikanMiktar) = miktar;
    r.Kdv = v("KDV").AsDecimal();
    r.KdvTutar = v("KDVTUTARI").AsDecimal();
    r.Tutar = v("TOPLAMTUTAR").AsDecimal() - r.KdvTutar; // the line's total holds its VAT
    // The price is per base unit, without VAT and spread over the free goods too: a total of 456
    // with 76 VAT leaves 380, and over 38 units that is 10.
    r.Fiyat = TDecimal::Divide(r.Tutar, miktar, 6).value_or(TDecimal());
    r.DovizID = IdOrNull(v("DOVIZID"));
    r.DovizTutari = v("DOVIZTUTARI").AsDecimal();
    r.Aciklama = v("ACIKLAMA").AsString();
    r.CariID = IdOrNull(v("CARIID"));
    return r;
}

std::vector<TStokHareketRow> StockRows(const TDataSet &ALines) {
    std::vector<TStokHareketRow> rows;
    // Lines that move nothing are left out, so the result can be shorter than the set, or empty.
    for (int r = 0; r < ALines.RecordCount(); ++r)
        if (std::optional<TStokHareketRow> row = StockRow(ALines, r))
            rows.push_back(std::move(*row));
    return rows;
}
} // namespace

int FaturaStockSign(int AHareketTipID) {
    switch (AHareketTipID) {
    case HareketTip::AlisFaturasi:
    case HareketTip::SatisIadeFaturasi:
    case HareketTip::PosIadeFaturasi:
        return 1;
    case HareketTip::SatisFaturasi:
    case HareketTip::AlisIadeFaturasi:
    case HareketTip::PosSatisFaturasi:
    case HareketTip::TaksitliSatisFaturasi:
        return -1;
    // Any other type gets neither stock rows nor an account row.
    default:
        return 0;
    }
}

void PostFaturaLine(TConnection &AConn, qint64 ADetayID, bool AInserted) {
    const TDataSet line = QueryToDataSet(AConn, kLineSql.arg(QStringLiteral("ID")), {ADetayID});
    if (line.IsEmpty())
        return;
    if (AInserted) {
        PostStokHareket(AConn, StockRows(line));
        return;
    }
    const int tip = line.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger();
    const qint64 belge = line.Value(0, QStringLiteral("BELGEID")).AsLargeInt();
    // An empty list is passed on as well, so that a line changed to zero quantity does not keep
    // its earlier movement.
    ReplaceStokHareketOfDetay(AConn, tip, belge, ADetayID, StockRows(line));
}

void RemoveFaturaLine(TConnection &AConn, qint64 ADetayID) {
    const TDataSet line =
        QueryToDataSet(AConn,
                       QStringLiteral("SELECT D.BELGEID, F.HAREKETTIPID FROM TBL_FATURA_DETAY D "
                                      "JOIN TBL_FATURA_MAIN F ON F.ID = D.BELGEID WHERE D.ID = ?"),
                       {ADetayID});
    if (line.IsEmpty())
        return;
    DeleteStokHareketByDetay(AConn, line.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger(),
                             line.Value(0, QStringLiteral("BELGEID")).AsLargeInt(), ADetayID);
}

void PostFaturaHeader(TConnection &AConn, qint64 ABelgeID, bool ACarryLines) {
    const TDataSet h = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT HAREKETTIPID, BELGEKODU, BELGETARIHI, VADETARIHI, CARIID, "
                       "TOPLAMTUTAR, DOVIZID, DOVIZKURU, DOVIZTUTARI, DEPOID, MASRAFMERKEZIID, "
                       "ACIKLAMA FROM TBL_FATURA_MAIN WHERE ID = ?"),
        {ABelgeID});
    if (h.IsEmpty())
        return;
    auto v = [&](const char *AColumn) { return h.Value(0, QLatin1String(AColumn)); };
    const int tip = v("HAREKETTIPID").AsInteger();
    const int sign = FaturaStockSign(tip);
    std::vector<TCariHareketRow> account;
    // A sale (sign -1) puts its total in Borc, a purchase (sign 1) in Alacak.
    if (sign != 0 && v("CARIID").AsLargeInt() > 0) {
        TCariHareketRow r;
        r.CariID = v("CARIID").AsLargeInt();
        r.HareketTipID = tip;
        r.BelgeID = ABelgeID;
        r.BelgeKodu = v("BELGEKODU").AsString();
        r.BelgeTarihi = v("BELGETARIHI").AsDateTime();
        r.VadeTarihi =
            v("VADETARIHI").IsNull() ? QVariant() : QVariant(v("VADETARIHI").AsDateTime());
        (sign < 0 ? r.Borc : r.Alacak) = v("TOPLAMTUTAR").AsDecimal();
        r.DovizID = IdOrNull(v("DOVIZID"));
        r.DovizKuru = v("DOVIZKURU").AsDecimal();
        r.DovizTutari = v("DOVIZTUTARI").AsDecimal();
        r.DepoID = IdOrNull(v("DEPOID"));
        r.MasrafMerkeziID = IdOrNull(v("MASRAFMERKEZIID"));
        r.Aciklama = v("ACIKLAMA").AsString();
        account.push_back(std::move(r));
    }
    // Called even with no row, so that a header left without an account loses its old movement. It
    // works under the current type only: after a type change, the old type's movements must
    // already have been removed.
    ReplaceCariHareket(AConn, tip, ABelgeID, account);
    if (ACarryLines)
        ReplaceStokHareket(
            AConn, tip, ABelgeID,
            StockRows(QueryToDataSet(AConn, kLineSql.arg(QStringLiteral("BELGEID")), {ABelgeID})));
}

void RemoveFaturaPostings(TConnection &AConn, qint64 ABelgeID) {
    const TDataSet h = QueryToDataSet(
        AConn, QStringLiteral("SELECT HAREKETTIPID FROM TBL_FATURA_MAIN WHERE ID = ?"), {ABelgeID});
    if (h.IsEmpty())
        return;
    // The type comes from the stored header, so this has to run before the header is deleted or
    // given another type.
    RemovePostings(AConn, {h.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger()}, ABelgeID);
}
