#include "accounts/db/CariRaporDatabase.h"
#include "accounts/db/CariStokDonus.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <map>

namespace {
using ProcParams::P;
using namespace OptionalJoin;

// Returns of purchases leave the warehouse, returns of sales come back to it;
// every other movement with an account is an entry or an exit by its quantity.
const QSet<int> kAlisIadeTipleri{3, 9};
const QSet<int> kSatisIadeTipleri{4, 10, 37};
const QSet<int> kAlisTipleri{1, 7};

TDecimal Dec(const QVariant &AValue) {
    return TField(AValue).AsDecimal();
}

QVariant V(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// A / B (times 10^APower) rounded half away from zero to ADecimals; 0 when B is 0.
TDecimal Ratio(const TDecimal &A, const TDecimal &B, int ADecimals, int APower = 0) {
    return TDecimal::Divide(A, B, ADecimals, APower).value_or(TDecimal());
}

// A comma list of IDs; empty means all.
QSet<qint64> IdSet(const TProcContext &ctx, const QString &AName) {
    if (ctx.IsNull(AName))
        return {};
    const QList<qint64> ids =
        SplitIdList(ctx.Str(AName), QStringLiteral("Geçersiz kayıt numarası: %1"));
    return QSet<qint64>(ids.begin(), ids.end());
}

int IntOr(const TProcContext &ctx, const QString &AName, int ADefault) {
    return ctx.IsNull(AName) ? ADefault : ctx.Int(AName);
}

QDateTime StartOf(const TProcContext &ctx) {
    if (ctx.IsNull(QStringLiteral("@ILKTARIH")))
        return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    return QDateTime(TField(ctx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date(),
                     QTime(0, 0));
}

// The first moment after the period: the whole last day counts.
QDateTime EndOf(const TProcContext &ctx) {
    if (ctx.IsNull(QStringLiteral("@SONTARIH")))
        return QDateTime(QDate(9999, 1, 1), QTime(0, 0));
    return QDateTime(TField(ctx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date().addDays(1),
                     QTime(0, 0));
}

// ------------------------------------------------------------------ movements

struct TLine {
    qint64 ID = 0, StokID = 0, DepoID = 0, CariID = 0;
    int Tip = 0;
    QVariant BelgeID, BelgeKodu, Tarih, HareketAciklama, SubeAdi;
    TDecimal Giren, Cikan, Fiyat, Tutar, Kdv, KdvTutar;

    TDecimal Miktar() const { return Giren.IsZero() ? Cikan : Giren; }
    TDecimal KdvDahil() const { return Tutar + KdvTutar; }
};

struct TLineFilter {
    QVariant CariID;        // one account
    bool CariliOnly = true; // only movements with an account
    QVariant StokID;        // one stock
    QSet<qint64> Stoklar;   // empty: all
    QSet<qint64> Depolar;   // empty: all
    bool Belgeler = true;   // the lines' documents, dates and type names
};

std::vector<TLine> Lines(TProcContext &ctx, const TLineFilter &AFilter, const QDateTime &AFrom,
                         const QDateTime &AUntil) {
    // The movement types' names and the warehouses' branch names come from
    // small tables read once: each line shares one copy of them, and the
    // movements are read as their index gives them, without a join per line.
    const QHash<qint64, QVariant> tipler =
        ValuesById(ctx.Conn, QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("ACIKLAMA"));
    const QHash<qint64, QVariant> subeAdlari =
        ValuesById(ctx.Conn, QStringLiteral("TBL_SUBE_MAIN"), QStringLiteral("SUBEADI"));
    QHash<qint64, QVariant> subeler;
    if (!subeAdlari.isEmpty()) {
        const QHash<qint64, QVariant> depoSubeleri =
            ValuesById(ctx.Conn, QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("SUBEID"));
        for (auto it = depoSubeleri.cbegin(); it != depoSubeleri.cend(); ++it)
            if (!it.value().isNull() && subeAdlari.contains(it.value().toLongLong()))
                subeler.insert(it.key(), subeAdlari.value(it.value().toLongLong()));
    }
    QString sql = QStringLiteral(
        "SELECT H.ID, H.STOKID, H.DEPOID, H.CARIID, H.HAREKETTIPID, H.BELGEID, H.BELGEKODU, "
        "H.TARIH, H.GIRENMIKTAR, H.CIKANMIKTAR, H.FIYAT, H.TUTAR, H.KDV, H.KDVTUTAR FROM "
        "TBL_STOK_HAREKET H WHERE H.TARIH >= ? AND H.TARIH < ?");
    std::vector<QVariant> binds{AFrom, AUntil};
    if (!AFilter.CariID.isNull()) {
        sql += QStringLiteral(" AND H.CARIID = ?");
        binds.push_back(AFilter.CariID);
    } else if (AFilter.CariliOnly) {
        sql += QStringLiteral(" AND H.CARIID IS NOT NULL");
    }
    if (!AFilter.StokID.isNull()) {
        sql += QStringLiteral(" AND H.STOKID = ?");
        binds.push_back(AFilter.StokID);
    }
    std::vector<TLine> lines;
    TRowReader r = ctx.Conn.Read(sql + QStringLiteral(" ORDER BY H.TARIH, H.ID"), binds);
    while (r.Next()) {
        TLine l;
        l.StokID = r.Int64(1);
        l.DepoID = r.Int64(2);
        if (!AFilter.Stoklar.isEmpty() && !AFilter.Stoklar.contains(l.StokID))
            continue;
        if (!AFilter.Depolar.isEmpty() && !AFilter.Depolar.contains(l.DepoID))
            continue;
        l.ID = r.Int64(0);
        l.CariID = r.Int64(3);
        l.Tip = int(r.Int64(4));
        if (AFilter.Belgeler) {
            l.BelgeID = r.Value(5);
            l.BelgeKodu = r.Value(6);
            l.Tarih = r.IsNull(7) ? QVariant() : QVariant(r.DateTime(7));
            l.HareketAciklama = tipler.value(l.Tip);
        }
        l.Giren = r.Decimal(8);
        l.Cikan = r.Decimal(9);
        l.Fiyat = r.Decimal(10);
        l.Tutar = r.Decimal(11);
        l.Kdv = r.Decimal(12);
        l.KdvTutar = r.Decimal(13);
        l.SubeAdi = subeler.value(l.DepoID);
        lines.push_back(std::move(l));
    }
    return lines;
}

// What an account's stock movements add up to for one stock (or account).
struct TSums {
    TDecimal Giren, GirisTutar, GirisKdvHaric, GirisKdv;
    TDecimal GirenIade, GirisIadeTutar, GirisIadeKdvHaric, GirisIadeKdv;
    TDecimal Cikan, CikisTutar, CikisKdvHaric, CikisKdv;
    TDecimal CikanIade, CikisIadeTutar, CikisIadeKdvHaric, CikisIadeKdv;
    TDecimal Kdv; // the last line's rate

    void Add(const TLine &l) {
        Kdv = l.Kdv;
        if (kAlisIadeTipleri.contains(l.Tip)) {
            GirenIade += l.Miktar();
            GirisIadeTutar += l.KdvDahil();
            GirisIadeKdvHaric += l.Tutar;
            GirisIadeKdv += l.KdvTutar;
        } else if (kSatisIadeTipleri.contains(l.Tip)) {
            CikanIade += l.Miktar();
            CikisIadeTutar += l.KdvDahil();
            CikisIadeKdvHaric += l.Tutar;
            CikisIadeKdv += l.KdvTutar;
        } else if (!l.Giren.IsZero()) {
            Giren += l.Giren;
            GirisTutar += l.KdvDahil();
            GirisKdvHaric += l.Tutar;
            GirisKdv += l.KdvTutar;
        } else {
            Cikan += l.Cikan;
            CikisTutar += l.KdvDahil();
            CikisKdvHaric += l.Tutar;
            CikisKdv += l.KdvTutar;
        }
    }
    TDecimal Bakiye() const { return Giren - GirenIade - Cikan + CikanIade; }
    TDecimal BakiyeTutar() const {
        return GirisTutar - GirisIadeTutar - CikisTutar + CikisIadeTutar;
    }
};

// ------------------------------------------------------------------ stocks

// What the reports show of a stock beside its figures.
struct TStok {
    QVariant Kodu, Adi, Birim, GrupAdi, UreticiAdi, SaticiKodu, SaticiAdi;
    QVariant OzelKod[10];
    TDecimal SatinalmaFiyati, ToptanKdv;

    // The group column as the group type names it: the stock's group (0),
    // its special code n (1 to 10) or its producer (11).
    QVariant Grup(int AGrupTipi) const {
        if (AGrupTipi >= 1 && AGrupTipi <= 10)
            return OzelKod[AGrupTipi - 1];
        if (AGrupTipi == 11)
            return UreticiAdi;
        return GrupAdi;
    }
};

// The columns of the stocks' rows: see CariRaporStoklari.
QStringList StockColumns() {
    QStringList cols{QStringLiteral("ID"),         QStringLiteral("STOKKODU"),
                     QStringLiteral("STOKADI"),    QStringLiteral("BIRIM"),
                     QStringLiteral("GRUPADI"),    QStringLiteral("URETICIADI"),
                     QStringLiteral("SATICIKODU"), QStringLiteral("SATICIADI"),
                     QStringLiteral("FIYAT"),      QStringLiteral("TOPTANKDV")};
    for (int i = 1; i <= 10; ++i)
        cols << QStringLiteral("OZELKOD%1").arg(i);
    return cols;
}

std::vector<std::vector<QVariant>> StockRowsOf(TConnection &AConn, const QList<qint64> &AIds) {
    // The stocks alone, by their keys; the names of their units, groups,
    // producers, VAT rates and special codes come from small tables read once
    // and their suppliers' for the few the stocks name: sixteen joins per
    // stock had cost more than the report they serve.
    const QHash<qint64, QVariant> birimler =
        ValuesById(AConn, QStringLiteral("TBL_BIRIM"), QStringLiteral("BIRIM"));
    const QHash<qint64, QVariant> gruplar =
        ValuesById(AConn, QStringLiteral("TBL_STOK_GRUP"), QStringLiteral("GRUPADI"));
    const QHash<qint64, QVariant> ureticiler =
        ValuesById(AConn, QStringLiteral("TBL_STOK_URETICI"), QStringLiteral("URETICIADI"));
    QHash<qint64, QVariant> kdvler;
    {
        const QHash<qint64, QVariant> rates =
            ValuesById(AConn, QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("KDV"));
        for (auto it = rates.cbegin(); it != rates.cend(); ++it)
            if (const auto rate = TDecimal::FromVariant(it.value()))
                kdvler.insert(it.key(), rate->ToDouble());
    }
    const bool codes = HasTable(QStringLiteral("TBL_STOK_OZEL_KOD")) &&
                       HasTable(QStringLiteral("TBL_OZEL_KOD_STOK"));
    const QHash<qint64, QVariant> ozelKodlar =
        codes ? ValuesById(AConn, QStringLiteral("TBL_OZEL_KOD_STOK"), QStringLiteral("OZELKOD"))
              : QHash<qint64, QVariant>();
    // A stock has at most one row of special-code IDs.
    QString select = QStringLiteral("SELECT S.ID, S.STOKKODU, S.STOKADI, S.BIRIMID, S.GRUPID, "
                                    "S.URETICIID, S.CARIID, S.FIYAT, S.TOPTANKDVID");
    for (int i = 1; i <= 10; ++i)
        select += codes ? QStringLiteral(", X.OZELKODID%1").arg(i)
                        : QStringLiteral(", CAST(NULL AS INTEGER)");
    select += QStringLiteral(" FROM TBL_STOK_MAIN S");
    if (codes)
        select += QStringLiteral(" LEFT JOIN TBL_STOK_OZEL_KOD X ON X.STOKID = S.ID");
    select += QStringLiteral(" WHERE S.ID IN (");
    const qsizetype width = StockColumns().size();
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(size_t(AIds.size()));
    const auto nameOf = [](const QHash<qint64, QVariant> &ANames, const TRowReader &r, int i) {
        return r.IsNull(i) ? QVariant() : ANames.value(r.Int64(i));
    };
    QSet<qint64> saticilar;
    ForEachIdChunk(AIds, [&](const std::vector<QVariant> &ABinds) {
        TRowReader r = AConn.Read(select + Placeholders(ABinds.size()) + QLatin1Char(')'), ABinds);
        while (r.Next()) {
            std::vector<QVariant> &row = rows.emplace_back(size_t(width));
            row[0] = r.Int64(0);
            row[1] = r.Value(1);
            row[2] = r.Value(2);
            row[3] = nameOf(birimler, r, 3);
            row[4] = nameOf(gruplar, r, 4);
            row[5] = nameOf(ureticiler, r, 5);
            if (!r.IsNull(6)) {
                row[6] = r.Int64(6); // the supplier's ID until its names are read
                saticilar.insert(r.Int64(6));
            }
            if (const auto fiyat = r.DecimalValue(7))
                row[8] = QVariant::fromValue(*fiyat);
            row[9] = nameOf(kdvler, r, 8);
            for (int k = 0; k < 10; ++k)
                row[size_t(10 + k)] = nameOf(ozelKodlar, r, 9 + k);
        }
    });
    const auto cariler = ColumnsById(AConn, QStringLiteral("TBL_CARI_MAIN"),
                                     {QStringLiteral("CARIKODU"), QStringLiteral("CARIADI")},
                                     QList<qint64>(saticilar.begin(), saticilar.end()));
    for (std::vector<QVariant> &row : rows) {
        if (!row[6].isNull()) {
            const auto found = cariler.constFind(row[6].toLongLong());
            row[6] = found == cariler.constEnd() ? QVariant() : (*found)[0];
            row[7] = found == cariler.constEnd() ? QVariant() : (*found)[1];
        }
    }
    return rows;
}

QHash<qint64, TStok> Stocks(TProcContext &ctx, const QList<qint64> &AIds) {
    QHash<qint64, TStok> stocks;
    stocks.reserve(AIds.size());
    for (std::vector<QVariant> &r : StockRowsOf(ctx.Conn, AIds)) {
        TStok &s = stocks[r[0].toLongLong()];
        s.Kodu = std::move(r[1]);
        s.Adi = std::move(r[2]);
        s.Birim = std::move(r[3]);
        s.GrupAdi = std::move(r[4]);
        s.UreticiAdi = std::move(r[5]);
        s.SaticiKodu = std::move(r[6]);
        s.SaticiAdi = std::move(r[7]);
        s.SatinalmaFiyati = Dec(r[8]);
        s.ToptanKdv = Dec(r[9]);
        for (size_t k = 0; k < 10; ++k)
            s.OzelKod[k] = std::move(r[10 + k]);
    }
    return stocks;
}

// What the sales reports show of a stock: its code, its name and the column
// its group type names (see TStok::Grup).
struct TStokAdi {
    QVariant Kodu, Adi, Grup;
};

QHash<qint64, TStokAdi> StockNames(TProcContext &ctx, const QList<qint64> &AIds, int AGrupTipi) {
    const bool ozelKod = AGrupTipi >= 1 && AGrupTipi <= 10;
    const QString grupId = AGrupTipi == 11 ? QStringLiteral("URETICIID") : QStringLiteral("GRUPID");
    QHash<qint64, QVariant> adlar;
    QHash<qint64, std::vector<QVariant>> kodlar;
    if (ozelKod) {
        adlar =
            ValuesById(ctx.Conn, QStringLiteral("TBL_OZEL_KOD_STOK"), QStringLiteral("OZELKOD"));
        kodlar = ColumnsById(ctx.Conn, QStringLiteral("TBL_STOK_OZEL_KOD"),
                             {QStringLiteral("OZELKODID%1").arg(AGrupTipi)}, AIds,
                             QStringLiteral("STOKID"));
    } else if (AGrupTipi == 11) {
        adlar =
            ValuesById(ctx.Conn, QStringLiteral("TBL_STOK_URETICI"), QStringLiteral("URETICIADI"));
    } else {
        adlar = ValuesById(ctx.Conn, QStringLiteral("TBL_STOK_GRUP"), QStringLiteral("GRUPADI"));
    }
    QHash<qint64, TStokAdi> names;
    names.reserve(AIds.size());
    ForEachIdChunk(AIds, [&](const std::vector<QVariant> &ABinds) {
        TRowReader r = ctx.Conn.Read(
            QStringLiteral("SELECT ID, STOKKODU, STOKADI, %1 FROM TBL_STOK_MAIN WHERE ID IN (")
                    .arg(grupId) +
                Placeholders(ABinds.size()) + QLatin1Char(')'),
            ABinds);
        while (r.Next()) {
            const qint64 id = r.Int64(0);
            TStokAdi &n = names[id];
            n.Kodu = r.Value(1);
            n.Adi = r.Value(2);
            QVariant grup;
            if (!ozelKod) {
                if (!r.IsNull(3))
                    grup = r.Value(3);
            } else if (const auto found = kodlar.constFind(id); found != kodlar.constEnd()) {
                grup = (*found)[0];
            }
            if (!grup.isNull())
                n.Grup = adlar.value(grup.toLongLong());
        }
    });
    return names;
}

// A stock of AStocks, or one of empty values.
template <typename T> const T &StokOf(const QHash<qint64, T> &AStocks, qint64 AID) {
    static const T kNone;
    const auto found = AStocks.constFind(AID);
    return found == AStocks.constEnd() ? kNone : *found;
}

// The stocks of the lines in the order they first appear.
QList<qint64> StocksOf(const std::vector<TLine> &ALines) {
    QList<qint64> ids;
    QSet<qint64> seen;
    for (const TLine &l : ALines)
        if (!seen.contains(l.StokID)) {
            seen.insert(l.StokID);
            ids << l.StokID;
        }
    return ids;
}

// The stocks an account supplies: its own on the card and those of its stock page.
QList<qint64> AccountStocks(TProcContext &ctx, qint64 ACariID) {
    QString sql = QStringLiteral("SELECT S.ID FROM TBL_STOK_MAIN S WHERE S.CARIID = ?");
    std::vector<QVariant> binds{ACariID};
    if (HasTable(QStringLiteral("TBL_CARI_STOK"))) {
        sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM TBL_CARI_STOK CS WHERE CS.STOKID = S.ID "
                              "AND CS.CARIID = ?)");
        binds.emplace_back(ACariID);
    }
    const TDataSet rows = QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY S.ID"), binds);
    QList<qint64> ids;
    for (int i = 0; i < rows.RecordCount(); ++i)
        ids << TField(rows.Row(i)[0]).AsLargeInt();
    return ids;
}

// The prices a stock row of the in/out and analysis reports shows.
struct TPrices {
    TDecimal SonAlis, SonMaliyet, SonMaliyetKdv, GecerliSatis, KarYuzde;
};

QHash<qint64, TPrices> Prices(TProcContext &ctx, const QHash<qint64, TStok> &AStocks,
                              const QVariant &AFiyatTipID, const QDateTime &AUntil) {
    QHash<qint64, TPrices> prices;
    const TDataSet purchases = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT STOKID, FIYAT FROM TBL_STOK_HAREKET WHERE HAREKETTIPID IN (?, ?) "
                       "AND TARIH < ? ORDER BY TARIH, ID"),
        {HareketTip::AlisFaturasi, HareketTip::AlisIrsaliyesi, AUntil});
    for (int i = 0; i < purchases.RecordCount(); ++i) {
        const qint64 id = TField(purchases.Row(i)[0]).AsLargeInt();
        if (AStocks.contains(id))
            prices[id].SonAlis = Dec(purchases.Row(i)[1]);
    }
    if (!AFiyatTipID.isNull() && HasTable(QStringLiteral("TBL_STOK_FIYAT"))) {
        const TDataSet sales = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT STOKID, FIYAT FROM TBL_STOK_FIYAT WHERE FIYATTIPID = ?"),
            {AFiyatTipID});
        for (int i = 0; i < sales.RecordCount(); ++i) {
            const qint64 id = TField(sales.Row(i)[0]).AsLargeInt();
            if (AStocks.contains(id))
                prices[id].GecerliSatis = Dec(sales.Row(i)[1]);
        }
    }
    for (auto it = AStocks.constBegin(); it != AStocks.constEnd(); ++it) {
        TPrices &p = prices[it.key()];
        p.SonMaliyet = p.SonAlis;
        // cost × (100 + rate) / 100, exact before its rounding to six decimals
        p.SonMaliyetKdv = Ratio(TDecimal::Multiply(p.SonMaliyet, TDecimal(100) + it->ToptanKdv, 12),
                                TDecimal(100), 6);
        p.KarYuzde = Ratio(p.GecerliSatis - p.SonMaliyetKdv, p.SonMaliyetKdv, 3, 2);
    }
    return prices;
}

void AddStockColumns(QStringList &ACols) {
    for (int i = 1; i <= 10; ++i)
        ACols << QStringLiteral("OZELKOD%1").arg(i);
    ACols << QStringLiteral("URETICIADI") << QStringLiteral("SATICIKODU")
          << QStringLiteral("SATICIADI");
}

void AddStockValues(std::vector<QVariant> &ARow, const TStok &AStok) {
    for (const QVariant &kod : AStok.OzelKod)
        ARow.push_back(kod);
    ARow.push_back(AStok.UreticiAdi);
    ARow.push_back(AStok.SaticiKodu);
    ARow.push_back(AStok.SaticiAdi);
}

// ------------------------------------------------------------------ statement

// One row per movement line of the account.
void EkstreBody(TProcContext &ctx) {
    TLineFilter filter;
    filter.CariID = ctx.Int64(QStringLiteral("@CARIID"));
    if (!ctx.IsNull(QStringLiteral("@STOKID")))
        filter.StokID = ctx.Int64(QStringLiteral("@STOKID"));
    const QDateTime from = StartOf(ctx), until = EndOf(ctx);
    const std::vector<TLine> lines = Lines(ctx, filter, from, until);
    const QHash<qint64, TStok> stocks = Stocks(ctx, StocksOf(lines));
    QStringList cols{QStringLiteral("ID"),
                     QStringLiteral("ILKTARIH"),
                     QStringLiteral("SONTARIH"),
                     QStringLiteral("STOKID"),
                     QStringLiteral("STOKKODU"),
                     QStringLiteral("STOKADI"),
                     QStringLiteral("HAREKETTIPID"),
                     QStringLiteral("HAREKETACIKLAMA"),
                     QStringLiteral("BELGEID"),
                     QStringLiteral("BELGEKODU"),
                     QStringLiteral("BELGETARIHI"),
                     QStringLiteral("KDV"),
                     QStringLiteral("MIKTAR"),
                     QStringLiteral("BIRIM"),
                     QStringLiteral("BIRIMFIYAT"),
                     QStringLiteral("TUTAR"),
                     QStringLiteral("KDVTUTAR"),
                     QStringLiteral("KDVHARICTUTAR"),
                     QStringLiteral("SATINALMAFIYATI"),
                     QStringLiteral("GRUPTIPI")};
    AddStockColumns(cols);
    cols << QStringLiteral("SUBEADI");
    TDataSet result(cols);
    const QVariant first(from), last(until.addDays(-1));
    for (const TLine &l : lines) {
        const TStok &s = StokOf(stocks, l.StokID);
        std::vector<QVariant> r;
        r.reserve(size_t(cols.size()));
        r = {l.ID,
             first,
             last,
             l.StokID,
             s.Kodu,
             s.Adi,
             l.Tip,
             l.HareketAciklama,
             l.BelgeID,
             l.BelgeKodu,
             l.Tarih,
             V(l.Kdv),
             V(l.Miktar()),
             s.Birim,
             V(l.Fiyat),
             V(l.KdvDahil()),
             V(l.KdvTutar),
             V(l.Tutar),
             V(s.SatinalmaFiyati),
             s.GrupAdi};
        AddStockValues(r, s);
        r.push_back(l.SubeAdi);
        result.AddRow(std::move(r));
    }
    ctx.AddResult(std::move(result));
}

// ------------------------------------------------------------------ per stock

// The stock rows of the in/out report (AKdv false) and of the two analysis
// reports (AKdv true): AOrder's stocks with their sums and prices.
void StockRows(TProcContext &ctx, const QList<qint64> &AOrder, const std::map<qint64, TSums> &ASums,
               bool AKdv, int AGrupTipi, const QVariant &AFiyatTipID, const QDateTime &AUntil,
               const QSet<qint64> &ADepolar) {
    const QHash<qint64, TStok> stocks = Stocks(ctx, AOrder);
    const QHash<qint64, TPrices> prices = Prices(ctx, stocks, AFiyatTipID, AUntil);
    QStringList cols{QStringLiteral("STOKID"),
                     QStringLiteral("STOKKODU"),
                     QStringLiteral("STOKADI"),
                     QStringLiteral("GRUPTIPI"),
                     QStringLiteral("SONALISFIYATI"),
                     QStringLiteral("SONMALIYETFIYATI"),
                     QStringLiteral("SONMALIYETFIYATIKDV"),
                     QStringLiteral("GECERLISATISFIYATI"),
                     QStringLiteral("KARYUZDE")};
    const QStringList sides{QStringLiteral("GIRIS"), QStringLiteral("GIRISIADE"),
                            QStringLiteral("CIKIS"), QStringLiteral("CIKISIADE")};
    const QStringList quantities{QStringLiteral("GIRENMIKTAR"), QStringLiteral("GIRENIADEMIKTAR"),
                                 QStringLiteral("CIKANMIKTAR"), QStringLiteral("CIKANIADEMIKTAR")};
    for (int k = 0; k < 4; ++k) {
        cols << quantities[k] << sides[k] + QStringLiteral("TUTAR");
        if (AKdv)
            cols << sides[k] + QStringLiteral("KDVHARIC") << sides[k] + QStringLiteral("KDVTUTAR");
    }
    cols << QStringLiteral("BAKIYE") << QStringLiteral("BAKIYETUTAR");
    // The stock's balance over the chosen warehouses up to the last day.
    QHash<qint64, TDecimal> sonBakiye;
    if (AKdv) {
        cols << QStringLiteral("SONBAKIYEMIKTAR") << QStringLiteral("SONBAKIYETUTAR")
             << QStringLiteral("KDV");
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT STOKID, DEPOID, SUM(GIRENMIKTAR) AS G, SUM(CIKANMIKTAR) AS C "
                           "FROM TBL_STOK_HAREKET WHERE TARIH < ? GROUP BY STOKID, DEPOID"),
            {AUntil});
        for (int i = 0; i < rows.RecordCount(); ++i) {
            const std::vector<QVariant> &r = rows.Row(i);
            const qint64 id = TField(r[0]).AsLargeInt();
            if (!stocks.contains(id) ||
                (!ADepolar.isEmpty() && !ADepolar.contains(TField(r[1]).AsLargeInt())))
                continue;
            sonBakiye[id] += Dec(r[2]) - Dec(r[3]);
        }
    }
    AddStockColumns(cols);
    TDataSet result(cols);
    const TSums zero;
    for (qint64 id : AOrder) {
        const TStok &s = StokOf(stocks, id);
        const TPrices p = prices.value(id);
        const auto found = ASums.find(id);
        const TSums &m = found == ASums.end() ? zero : found->second;
        std::vector<QVariant> r{id,
                                s.Kodu,
                                s.Adi,
                                s.Grup(AGrupTipi),
                                V(p.SonAlis),
                                V(p.SonMaliyet),
                                V(p.SonMaliyetKdv),
                                V(p.GecerliSatis),
                                V(p.KarYuzde)};
        const TDecimal *const parts[4][4] = {
            {&m.Giren, &m.GirisTutar, &m.GirisKdvHaric, &m.GirisKdv},
            {&m.GirenIade, &m.GirisIadeTutar, &m.GirisIadeKdvHaric, &m.GirisIadeKdv},
            {&m.Cikan, &m.CikisTutar, &m.CikisKdvHaric, &m.CikisKdv},
            {&m.CikanIade, &m.CikisIadeTutar, &m.CikisIadeKdvHaric, &m.CikisIadeKdv}};
        for (const auto &side : parts)
            for (int c = 0; c < (AKdv ? 4 : 2); ++c)
                r.push_back(V(*side[c]));
        r.push_back(V(m.Bakiye()));
        r.push_back(V(m.BakiyeTutar()));
        if (AKdv) {
            const TDecimal son = sonBakiye.value(id);
            r.push_back(V(son));
            r.push_back(V(TDecimal::FromDouble(son.ToDouble() * p.SonMaliyet.ToDouble())
                              .value_or(TDecimal())
                              .Rounded(2)));
            r.push_back(V(m.Kdv));
        }
        AddStockValues(r, s);
        result.AddRow(std::move(r));
    }
    ctx.AddResult(std::move(result));
}

// The account's stocks with their entries, exits and returns; with
// @ISONLYSELECTEDCARI only those with the account, otherwise every account's.
void GirisCikisBody(TProcContext &ctx) {
    const qint64 cari = ctx.Int64(QStringLiteral("@CARIID"));
    const bool onlyCari = !ctx.IsNull(QStringLiteral("@ISONLYSELECTEDCARI")) &&
                          ctx.Bool(QStringLiteral("@ISONLYSELECTEDCARI"));
    const QDateTime from = StartOf(ctx), until = EndOf(ctx);
    TLineFilter withCari;
    withCari.CariID = cari;
    const std::vector<TLine> own = Lines(ctx, withCari, from, until);
    QList<qint64> order = AccountStocks(ctx, cari);
    QSet<qint64> listed(order.begin(), order.end());
    for (qint64 id : StocksOf(own))
        if (!listed.contains(id)) {
            listed.insert(id);
            order << id;
        }
    std::vector<TLine> all;
    if (!onlyCari && !listed.isEmpty()) {
        TLineFilter every;
        every.CariliOnly = false;
        every.Stoklar = listed;
        all = Lines(ctx, every, from, until);
    }
    std::map<qint64, TSums> sums;
    for (const TLine &l : onlyCari ? own : all)
        sums[l.StokID].Add(l);
    const QVariant fiyatTip = ctx.IsNull(QStringLiteral("@FIYATTIPID"))
                                  ? QVariant()
                                  : QVariant(ctx.Int64(QStringLiteral("@FIYATTIPID")));
    StockRows(ctx, order, sums, false, IntOr(ctx, QStringLiteral("@GRUPTIPI"), 0), fiyatTip, until,
              {});
}

// The chosen stocks the account supplied (entries) or bought (exits) in the
// chosen warehouses, with every movement of them with the account.
void AnalizBody(TProcContext &ctx, bool ACikis) {
    TLineFilter filter;
    filter.CariID = ctx.Int64(QStringLiteral("@CARIID"));
    filter.Stoklar = IdSet(ctx, QStringLiteral("@STOKIDS"));
    filter.Depolar = IdSet(ctx, QStringLiteral("@DEPOIDS"));
    const QDateTime from = StartOf(ctx), until = EndOf(ctx);
    const std::vector<TLine> lines = Lines(ctx, filter, from, until);
    std::map<qint64, TSums> sums;
    QList<qint64> order;
    for (const TLine &l : lines)
        sums[l.StokID].Add(l);
    for (qint64 id : StocksOf(lines)) {
        const TSums &s = sums[id];
        if (ACikis ? !(s.Cikan.IsZero() && s.CikanIade.IsZero())
                   : !(s.Giren.IsZero() && s.GirenIade.IsZero()))
            order << id;
    }
    const QVariant fiyatTip = ctx.IsNull(QStringLiteral("@FIYATTIPID"))
                                  ? QVariant()
                                  : QVariant(ctx.Int64(QStringLiteral("@FIYATTIPID")));
    StockRows(ctx, order, sums, true, 0, fiyatTip, until, filter.Depolar);
}

// ------------------------------------------------------------------ per account

// The accounts that moved the chosen stocks in the chosen warehouses.
void StokCariBody(TProcContext &ctx) {
    TLineFilter filter;
    filter.Stoklar = IdSet(ctx, QStringLiteral("@STOKIDS"));
    filter.Depolar = IdSet(ctx, QStringLiteral("@DEPOIDS"));
    const std::vector<TLine> lines = Lines(ctx, filter, StartOf(ctx), EndOf(ctx));
    std::map<qint64, TSums> sums;
    for (const TLine &l : lines)
        sums[l.CariID].Add(l);

    const int grupTipi = IntOr(ctx, QStringLiteral("@GRUPTIPI"), 0);
    QString group = QStringLiteral("G.GRUPADI");
    QString joins = QStringLiteral(" LEFT JOIN TBL_CARI_GRUP G ON G.ID = C.GRUPID"
                                   " LEFT JOIN TBL_CARI_TIP T ON T.ID = C.TIPID");
    if (grupTipi >= 1 && grupTipi <= 10) {
        group = QStringLiteral("GZ.OZELKOD");
        joins += QStringLiteral(" LEFT JOIN TBL_CARI_OZEL_KOD GK ON GK.CARIID = C.ID"
                                " LEFT JOIN TBL_OZEL_KOD_CARI GZ ON GZ.ID = GK.OZELKODID%1")
                     .arg(grupTipi);
    }
    QString sql = QStringLiteral("SELECT C.ID, C.CARIKODU, C.CARIADI, ") + group +
                  QStringLiteral(" AS GRUPTIPI, T.ACIKLAMA AS CARITIPI FROM TBL_CARI_MAIN C") +
                  joins + QStringLiteral(" WHERE 1 = 1");
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@GRUPOZELKODID"))) {
        const int no = IntOr(ctx, QStringLiteral("@GRUPOZELKODNO"), 0);
        binds.emplace_back(ctx.Int64(QStringLiteral("@GRUPOZELKODID")));
        sql += no >= 1 && no <= 10
                   ? QStringLiteral(" AND C.ID IN (SELECT OK.CARIID FROM TBL_CARI_OZEL_KOD OK "
                                    "WHERE OK.OZELKODID%1 = ?)")
                         .arg(no)
                   : QStringLiteral(" AND C.GRUPID = ?");
    }
    const TDataSet accounts =
        QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY C.CARIKODU, C.ID"), binds);
    TDataSet result(
        {QStringLiteral("CARIID"), QStringLiteral("CARIKODU"), QStringLiteral("CARIADI"),
         QStringLiteral("GIRISMIKTAR"), QStringLiteral("GIRISISKTUTAR"),
         QStringLiteral("GIRISTUTAR"), QStringLiteral("CIKISMIKTAR"),
         QStringLiteral("CIKISISKTUTAR"), QStringLiteral("CIKISTUTAR"), QStringLiteral("BAKIYE"),
         QStringLiteral("BAKIYETUTAR"), QStringLiteral("GRUPTIPI"), QStringLiteral("CARITIPI")});
    for (int i = 0; i < accounts.RecordCount(); ++i) {
        const std::vector<QVariant> &a = accounts.Row(i);
        const auto found = sums.find(TField(a[0]).AsLargeInt());
        if (found == sums.end())
            continue;
        const TSums &s = found->second;
        // Returns go against the side they undo; the documents carry no
        // discount of their own on the stock movements.
        const TDecimal girisMiktar = s.Giren - s.GirenIade;
        const TDecimal girisTutar = s.GirisTutar - s.GirisIadeTutar;
        const TDecimal cikisMiktar = s.Cikan - s.CikanIade;
        const TDecimal cikisTutar = s.CikisTutar - s.CikisIadeTutar;
        result.AddRow({a[0], a[1], a[2], V(girisMiktar), V(TDecimal()), V(girisTutar),
                       V(cikisMiktar), V(TDecimal()), V(cikisTutar), V(girisMiktar - cikisMiktar),
                       V(girisTutar - cikisTutar), a[3], a[4]});
    }
    ctx.AddResult(std::move(result));
}

// ------------------------------------------------------------------ sales

struct TSatis {
    TDecimal Miktar, Tutar, IadeMiktar, IadeTutar;
    void Add(const TLine &l) {
        if (kSatisIadeTipleri.contains(l.Tip)) {
            IadeMiktar += l.Miktar();
            IadeTutar += l.KdvDahil();
        } else if (!l.Cikan.IsZero() && !kAlisIadeTipleri.contains(l.Tip)) {
            Miktar += l.Cikan;
            Tutar += l.KdvDahil();
        }
    }
    bool Empty() const {
        return Miktar.IsZero() && IadeMiktar.IsZero() && Tutar.IsZero() && IadeTutar.IsZero();
    }
};

const QStringList kSatisColumns{QStringLiteral("CIKISMIKTAR"), QStringLiteral("CIKISFIYAT"),
                                QStringLiteral("CIKISTUTAR"),  QStringLiteral("IADEMIKTAR"),
                                QStringLiteral("IADEFIYAT"),   QStringLiteral("IADETUTAR"),
                                QStringLiteral("IADEORANI"),   QStringLiteral("FARKMIKTAR"),
                                QStringLiteral("FARKFIYAT"),   QStringLiteral("FARKTUTAR")};

void AddSatisValues(std::vector<QVariant> &ARow, const TSatis &s) {
    const TDecimal farkMiktar = s.Miktar - s.IadeMiktar, farkTutar = s.Tutar - s.IadeTutar;
    ARow.insert(ARow.end(), {V(s.Miktar), V(Ratio(s.Tutar, s.Miktar, 6)), V(s.Tutar),
                             V(s.IadeMiktar), V(Ratio(s.IadeTutar, s.IadeMiktar, 6)),
                             V(s.IadeTutar), V(Ratio(s.IadeTutar, s.Tutar, 3, 2)), V(farkMiktar),
                             V(Ratio(farkTutar, farkMiktar, 6)), V(farkTutar)});
}

// The account's sales and returns of the chosen stocks, per stock and, with
// @ISSUBE, per branch they went out of.
void SatisBody(TProcContext &ctx) {
    TLineFilter filter;
    filter.CariID = ctx.Int64(QStringLiteral("@CARIID"));
    filter.Stoklar = IdSet(ctx, QStringLiteral("@STOKIDS"));
    filter.Depolar = IdSet(ctx, QStringLiteral("@DEPOIDS"));
    filter.Belgeler = false;
    const bool subeli =
        !ctx.IsNull(QStringLiteral("@ISSUBE")) && ctx.Bool(QStringLiteral("@ISSUBE"));
    const std::vector<TLine> lines = Lines(ctx, filter, StartOf(ctx), EndOf(ctx));
    std::map<std::pair<qint64, QString>, TSatis> sums;
    std::vector<std::pair<qint64, QString>> order;
    for (const TLine &l : lines) {
        const std::pair<qint64, QString> key{l.StokID, subeli ? l.SubeAdi.toString() : QString()};
        auto [it, added] = sums.try_emplace(key);
        if (added)
            order.push_back(key);
        it->second.Add(l);
    }
    const int grupTipi = IntOr(ctx, QStringLiteral("@GRUPTIPI"), 0);
    const QHash<qint64, TStokAdi> stocks = StockNames(ctx, StocksOf(lines), grupTipi);
    QStringList cols{QStringLiteral("STOKID"), QStringLiteral("STOKKODU"),
                     QStringLiteral("STOKADI"), QStringLiteral("GRUPTIPI")};
    cols << kSatisColumns << QStringLiteral("SUBEADI");
    TDataSet result(cols);
    for (const auto &key : order) {
        const TSatis &s = sums[key];
        if (s.Empty())
            continue;
        const TStokAdi &st = StokOf(stocks, key.first);
        std::vector<QVariant> r{key.first, st.Kodu, st.Adi, st.Grup};
        AddSatisValues(r, s);
        r.push_back(subeli ? QVariant(key.second) : QVariant());
        result.AddRow(std::move(r));
    }
    ctx.AddResult(std::move(result));
}

// The sales and returns of the chosen stocks per account group.
void GrupSatisBody(TProcContext &ctx) {
    TLineFilter filter;
    filter.Stoklar = IdSet(ctx, QStringLiteral("@STOKIDS"));
    filter.Depolar = IdSet(ctx, QStringLiteral("@DEPOIDS"));
    filter.Belgeler = false;
    const std::vector<TLine> lines = Lines(ctx, filter, StartOf(ctx), EndOf(ctx));
    const TDataSet groups =
        QueryToDataSet(ctx.Conn,
                       QStringLiteral("SELECT C.ID, C.GRUPID, G.GRUPADI FROM TBL_CARI_MAIN C "
                                      "LEFT JOIN TBL_CARI_GRUP G ON G.ID = C.GRUPID"),
                       {});
    QHash<qint64, std::pair<QVariant, QVariant>> groupOf;
    for (int i = 0; i < groups.RecordCount(); ++i)
        groupOf.insert(TField(groups.Row(i)[0]).AsLargeInt(), {groups.Row(i)[1], groups.Row(i)[2]});
    std::map<std::pair<QString, qint64>, std::pair<QVariant, TSatis>> sums;
    for (const TLine &l : lines) {
        const auto g = groupOf.value(l.CariID);
        auto &entry = sums[{g.second.toString(), l.StokID}];
        entry.first = g.first;
        entry.second.Add(l);
    }
    const QHash<qint64, TStokAdi> stocks = StockNames(ctx, StocksOf(lines), 0);
    QStringList cols{QStringLiteral("GRUPID"), QStringLiteral("GRUPADI"), QStringLiteral("STOKID"),
                     QStringLiteral("STOKKODU"), QStringLiteral("STOKADI")};
    cols << kSatisColumns;
    TDataSet result(cols);
    for (const auto &[key, entry] : sums) {
        if (entry.second.Empty())
            continue;
        const TStokAdi &st = StokOf(stocks, key.second);
        std::vector<QVariant> r{entry.first, key.first, key.second, st.Kodu, st.Adi};
        AddSatisValues(r, entry.second);
        result.AddRow(std::move(r));
    }
    ctx.AddResult(std::move(result));
}

TProcParamDef Dates(const char *AName) {
    return P(AName, TParamType::DateTime);
}
} // namespace

QSet<qint64> CariRaporIdSet(const TProcContext &ctx, const QString &AName) {
    return IdSet(ctx, AName);
}

QDateTime CariRaporBaslangic(const TProcContext &ctx) {
    return StartOf(ctx);
}

QDateTime CariRaporBitis(const TProcContext &ctx) {
    return EndOf(ctx);
}

TDataSet CariRaporStoklari(TConnection &AConn, const QList<qint64> &AIds) {
    TDataSet all(StockColumns());
    for (std::vector<QVariant> &row : StockRowsOf(AConn, AIds))
        all.AddRow(std::move(row));
    all.First();
    return all;
}

// ------------------------------------------------------------------ return prices

namespace {

// The price of each stock's current sales price type.
QHash<qint64, TDecimal> GecerliSatisFiyatlari(TProcContext &ctx, const QList<qint64> &AIds) {
    QHash<qint64, TDecimal> prices;
    if (AIds.isEmpty() || !HasTable(QStringLiteral("TBL_STOK_FIYAT")) ||
        !HasTable(QStringLiteral("TBL_FIYAT_TIP")))
        return prices;
    const QSet<qint64> wanted(AIds.begin(), AIds.end());
    const TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT F.STOKID, F.FIYAT FROM TBL_STOK_FIYAT F JOIN TBL_FIYAT_TIP T ON "
                       "T.ID = F.FIYATTIPID WHERE T.ALISSATIS = ? AND T.GECERLIFIYAT = ? "
                       "ORDER BY F.STOKID, T.ID"),
        {QStringLiteral("S"), QStringLiteral("E")});
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const qint64 id = TField(rows.Row(i)[0]).AsLargeInt();
        if (wanted.contains(id) && !prices.contains(id))
            prices.insert(id, Dec(rows.Row(i)[1]));
    }
    return prices;
}

// One row per stock the account moved in the chosen warehouses: what came in
// from it and went out to it with their average prices, and the return price
// at a ratio of 0 (the ratio is the user's to type).
void StokDonusBody(TProcContext &ctx) {
    TLineFilter filter;
    filter.CariID = ctx.Int64(QStringLiteral("@CARIID"));
    filter.Stoklar = IdSet(ctx, QStringLiteral("@STOKIDS"));
    filter.Depolar = IdSet(ctx, QStringLiteral("@DEPOIDS"));
    const bool kdv =
        !ctx.IsNull(QStringLiteral("@ISKDVDAHIL")) && ctx.Bool(QStringLiteral("@ISKDVDAHIL"));
    const bool iade =
        ctx.IsNull(QStringLiteral("@IADEDAHIL")) || ctx.Bool(QStringLiteral("@IADEDAHIL"));
    const int grupTipi = IntOr(ctx, QStringLiteral("@GRUPTIPI"), 0);
    const std::vector<TLine> lines = Lines(ctx, filter, StartOf(ctx), EndOf(ctx));
    std::map<qint64, TSums> sums;
    for (const TLine &l : lines)
        sums[l.StokID].Add(l);
    const QList<qint64> order = StocksOf(lines);
    const QHash<qint64, TStok> stocks = Stocks(ctx, order);
    const QHash<qint64, TDecimal> gecerli = GecerliSatisFiyatlari(ctx, order);
    TDataSet result(
        {QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
         QStringLiteral("KDV"), QStringLiteral("GIRENMIKTAR"), QStringLiteral("GIRISTUTAR"),
         QStringLiteral("ORTGIRISFIYAT"), QStringLiteral("CIKANMIKTAR"),
         QStringLiteral("CIKISTUTAR"), QStringLiteral("ORTCIKISFIYAT"),
         QStringLiteral("GECERLISATISFIYATI"), QStringLiteral("KARYUZDE"),
         QStringLiteral("DONUSFIYATI"), QStringLiteral("DONUSTUTARI"), QStringLiteral("GRUPTIPI")});
    for (qint64 id : order) {
        const TSums &m = sums[id];
        const TStok &s = StokOf(stocks, id);
        TDecimal giren = m.Giren, girisTutar = kdv ? m.GirisTutar : m.GirisKdvHaric;
        TDecimal cikan = m.Cikan, cikisTutar = kdv ? m.CikisTutar : m.CikisKdvHaric;
        if (iade) {
            giren -= m.GirenIade;
            girisTutar -= kdv ? m.GirisIadeTutar : m.GirisIadeKdvHaric;
            cikan -= m.CikanIade;
            cikisTutar -= kdv ? m.CikisIadeTutar : m.CikisIadeKdvHaric;
        }
        const TDecimal ortGiris =
            TDecimal::Divide(girisTutar, giren, 6, TRounding::HalfEven).value_or(TDecimal());
        const TDecimal ortCikis =
            TDecimal::Divide(cikisTutar, cikan, 6, TRounding::HalfEven).value_or(TDecimal());
        const TCariStokDonus donus = CariStokDonus(ortCikis, TDecimal(), ortGiris, giren);
        result.AddRow({id, s.Kodu, s.Adi, V(m.Kdv), V(giren), V(girisTutar), V(ortGiris), V(cikan),
                       V(cikisTutar), V(ortCikis), V(gecerli.value(id)), V(TDecimal()),
                       V(donus.Fiyat), V(donus.Tutar), s.Grup(grupTipi)});
    }
    ctx.AddResult(std::move(result));
}
} // namespace

void RegisterCariStokRaporDatabase() {
    if (!FirstRegistration(&RegisterCariStokRaporDatabase))
        return;
    using ProcParams::Required;
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TProcParamDef stokIds = P("@STOKIDS", TParamType::String, QString());
    const TProcParamDef depoIds = P("@DEPOIDS", TParamType::String, QString());
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_STOK_EKSTRE_REPORT"),
                 {Required("@CARIID", TParamType::Integer), P("@STOKID", TParamType::Integer),
                  Dates("@ILKTARIH"), Dates("@SONTARIH")},
                 EkstreBody,
                 true});
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_STOK_GIRIS_CIKIS_REPORT"),
                 {Required("@CARIID", TParamType::Integer), P("@FIYATTIPID", TParamType::Integer),
                  Dates("@ILKTARIH"), Dates("@SONTARIH"), P("@GRUPTIPI", TParamType::Integer, 0),
                  P("@ISONLYSELECTEDCARI", TParamType::Boolean, false)},
                 GirisCikisBody,
                 true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_CARI_EKSTRE_REPORT"),
                          {stokIds, depoIds, Dates("@ILKTARIH"), Dates("@SONTARIH"),
                           P("@GRUPTIPI", TParamType::Integer, 0),
                           P("@GRUPOZELKODNO", TParamType::Integer, 0),
                           P("@GRUPOZELKODID", TParamType::Integer)},
                          StokCariBody,
                          true});
    const std::vector<TProcParamDef> analiz{depoIds,
                                            stokIds,
                                            Required("@CARIID", TParamType::Integer),
                                            P("@FIYATTIPID", TParamType::Integer),
                                            Dates("@ILKTARIH"),
                                            Dates("@SONTARIH")};
    cat.Register(TProcDef{QStringLiteral("SP_CARI_STOK_ANALIZ_REPORT"), analiz,
                          [](TProcContext &ctx) { AnalizBody(ctx, false); }, true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_STOK_ANALIZ_CIKIS_REPORT"), analiz,
                          [](TProcContext &ctx) { AnalizBody(ctx, true); }, true});
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_STOK_SATIS_REPORT"),
                 {depoIds, stokIds, Required("@CARIID", TParamType::Integer), Dates("@ILKTARIH"),
                  Dates("@SONTARIH"), P("@ISSUBE", TParamType::Boolean, false),
                  P("@GRUPTIPI", TParamType::Integer, 0)},
                 SatisBody,
                 true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_STOK_REPORT"),
                          {depoIds, stokIds, Required("@CARIID", TParamType::Integer),
                           P("@ISKDVDAHIL", TParamType::Boolean, false), Dates("@ILKTARIH"),
                           Dates("@SONTARIH"), P("@GRUPTIPI", TParamType::Integer, 0),
                           P("@IADEDAHIL", TParamType::Boolean, true)},
                          StokDonusBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_GRUP_STOK_SATIS_REPORT"),
                          {depoIds, stokIds, Dates("@ILKTARIH"), Dates("@SONTARIH")},
                          GrupSatisBody,
                          true});
}
