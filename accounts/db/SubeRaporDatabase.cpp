/*
 * Computes the branch reports from the stock movements: totals per branch, totals per stock group,
 * the detail of one branch, an order proposal for one warehouse and a check of stocks against a
 * branch's settings. The three status reports take their branches with warehouses from Subeler and
 * read the period's movements through Lines; Durum turns them into totals for the plain and the
 * detail report. The order proposal lets the database sum a warehouse's whole history per stock
 * and then works out the quantities here. Amounts stay in TDecimal until V puts them into a result
 * row.
 */
#include "accounts/db/CariRaporDatabase.h"
#include "core/db/Connection.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

// The branch reports over the stock movements of each branch's warehouses.
// Purchases are the purchase documents' lines less their returns, POS sales
// the POS invoices' lines less their returns; the expenses have no movements
// of their own yet and come out as 0. The difference is what the POS sales
// leave after the purchases and the expenses; the inventory is each stock's
// balance at the end of the period at its purchase price.

namespace {
using ProcParams::P;
using namespace OptionalJoin;

// The first four sets drive the if-chain in Durum, where a movement counts under the first set
// that holds its type. They must stay disjoint, or a type in two sets would be counted in one of
// them only. DurumDetayBody uses the first two again for its document rows.
const QSet<int> kAlis{1, 7, 30};
const QSet<int> kAlisIade{3, 9};
const QSet<int> kPosSatis{36};
const QSet<int> kPosIade{37};
// The sales the shipment proposal counts, less their returns.
const QSet<int> kSatis{2, 8, 36, 75};
// Returns come into the warehouse, so SevkiyatBody sums GIRENMIKTAR for these types and
// CIKANMIKTAR for the sales.
const QSet<int> kSatisIade{4, 10, 37};
// The purchases whose date and price the shipment proposal shows.
const QSet<int> kSevkAlis{1, 7};

// "HAREKETTIPID IN (...)" of a fixed set of types, for a condition in SQL.
QString TypeIn(const QSet<int> &ATypes) {
    // A QSet has no fixed order, so the types are sorted to give the same SQL text on each run.
    // The set {36, 2, 75, 8} becomes "HAREKETTIPID IN (2, 8, 36, 75)". An empty set would give an
    // empty list in the brackets, so the callers pass filled ones.
    QList<int> types(ATypes.begin(), ATypes.end());
    std::sort(types.begin(), types.end());
    QStringList parts;
    for (const int t : types)
        parts << QString::number(t);
    return QStringLiteral("HAREKETTIPID IN (%1)").arg(parts.join(QStringLiteral(", ")));
}

TDecimal Dec(const QVariant &AValue) {
    return TField(AValue).AsDecimal();
}
// Wraps the decimal itself in the variant, so that a result cell keeps the exact value and does
// not pass through a floating-point number.
QVariant V(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}
// A / B to ADecimals decimals, halves away from zero; 0 when B is 0.
TDecimal Ratio(const TDecimal &A, const TDecimal &B, int ADecimals) {
    // A division that yields no value also comes out as 0, so a report cell is filled in either
    // case.
    return B.IsZero() ? TDecimal() : TDecimal::Divide(A, B, ADecimals).value_or(TDecimal());
}
// The least whole number not below A / B (B positive).
TDecimal CeilRatio(const TDecimal &A, const TDecimal &B) {
    // Seventeen decimals tell a whole quotient from one above it: the
    // operands carry at most six decimals.
    const TDecimal q = TDecimal::Divide(A, B, 17).value_or(TDecimal());
    // Rounding to the nearest whole may land on either side of the quotient, and the two branches
    // correct it. 7 / 3 = 2.33 rounds to 2, which lies below and becomes 3. 8 / 3 = 2.67 rounds to
    // 3, and since 2 would not cover it, 3 stays. 6 / 3 = 2 stays 2.
    TDecimal whole = q.Rounded(0);
    if (whole < q)
        whole += TDecimal(1);
    else if (whole - TDecimal(1) >= q)
        whole -= TDecimal(1);
    return whole;
}

// One branch with the IDs of its warehouses. The movements know only their warehouse, so this list
// is what ties a movement to a branch. It may be empty, and the queries on it have to allow for
// that.
struct TSube {
    qint64 ID = 0;
    QVariant Adi;
    QList<qint64> Depolar;
};

// The chosen branches (all with an empty list) by name, with their warehouses.
std::vector<TSube> Subeler(TProcContext &ctx, const QSet<qint64> &AIds) {
    std::vector<TSube> subeler;
    // Sorting by name fixes the order of the report rows; the ID settles equal names, so the order
    // does not change between runs.
    const TDataSet rows = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT ID, SUBEADI FROM TBL_SUBE_MAIN ORDER BY SUBEADI, ID"), {});
    // Holds each branch's position in the vector and not a pointer, because push_back may move the
    // elements while the vector grows.
    QHash<qint64, size_t> at;
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const qint64 id = TField(rows.Row(i)[0]).AsLargeInt();
        // An empty set stands for no restriction. A set with an unknown ID is not empty, so it
        // yields no branch instead of all of them.
        if (!AIds.isEmpty() && !AIds.contains(id))
            continue;
        at.insert(id, subeler.size());
        subeler.push_back(TSube{id, rows.Row(i)[1], {}});
    }
    const TDataSet depolar = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT ID, SUBEID FROM TBL_DEPO_MAIN ORDER BY ID"), {});
    for (int i = 0; i < depolar.RecordCount(); ++i) {
        // The warehouses are read whole and sorted into their branches here, which saves a query
        // per branch. A warehouse whose branch was not chosen is passed over.
        const auto found = at.constFind(TField(depolar.Row(i)[1]).AsLargeInt());
        if (found != at.constEnd())
            subeler[*found].Depolar << TField(depolar.Row(i)[0]).AsLargeInt();
    }
    return subeler;
}

// One stock movement as the reports need it. The members are filled by position in Lines, so a
// change of their order has to be made there as well.
struct TLine {
    qint64 StokID = 0, DepoID = 0;
    int Tip = 0;
    QVariant BelgeID, BelgeKodu, Tarih, TipAdi;
    TDecimal Giren, Cikan, Tutar;
};

// The movements of the warehouses from AFrom up to AUntil.
std::vector<TLine> Lines(TProcContext &ctx, const QList<qint64> &ADepolar, const QDateTime &AFrom,
                         const QDateTime &AUntil) {
    std::vector<TLine> lines;
    // An empty list would produce "IN ()", which is not valid SQL on all databases, so a branch
    // without warehouses ends here with no movements.
    if (ADepolar.isEmpty())
        return lines;
    // The two dates come first and the warehouses after them, in the order of the question marks
    // in the statement below.
    std::vector<QVariant> binds{AFrom, AUntil};
    for (qint64 id : ADepolar)
        binds.emplace_back(id);
    // The period includes AFrom and leaves out AUntil: a movement stamped exactly AUntil belongs
    // to the next period, so adjoining periods do not count it twice. The order by date and then
    // ID is what DurumDetayBody relies on for listing documents as they came.
    const TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT H.STOKID, H.DEPOID, H.HAREKETTIPID, H.BELGEID, H.BELGEKODU, "
                       "H.TARIH, H.GIRENMIKTAR, H.CIKANMIKTAR, H.TUTAR, ") +
            ColumnOf(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                     QStringLiteral("ACIKLAMA"), QStringLiteral("HAREKETTIPI")) +
            QStringLiteral(" FROM TBL_STOK_HAREKET H") +
            JoinById(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                     QStringLiteral("H.HAREKETTIPID")) +
            QStringLiteral(" WHERE H.TARIH >= ? AND H.TARIH < ? AND H.DEPOID IN (") +
            Placeholders(size_t(ADepolar.size())) + QStringLiteral(") ORDER BY H.TARIH, H.ID"),
        binds);
    lines.reserve(size_t(rows.RecordCount()));
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const std::vector<QVariant> &r = rows.Row(i);
        // The joined type name is the last column, r[9], but stands before the three decimals r[6]
        // to r[8] in the struct, so the indexes do not run in sequence here.
        lines.push_back(TLine{TField(r[0]).AsLargeInt(), TField(r[1]).AsLargeInt(),
                              TField(r[2]).AsInteger(), r[3], r[4], r[5], r[9], Dec(r[6]),
                              Dec(r[7]), Dec(r[8])});
    }
    return lines;
}

// The totals of one branch, or of one stock group, starting from zero. Fark is computed on demand,
// so it cannot go stale while the sums are still growing: with sales of 500, purchases of 300 and
// no expenses it gives 200.
struct TDurum {
    TDecimal MalAlim, PosSatis, Masraf, Envanter;
    TDecimal Fark() const { return PosSatis - MalAlim - Masraf; }
};

// Two separate reads fill the result. The purchase and sales totals look at the period alone,
// while the inventory looks at the whole history before its end.
TDurum Durum(TProcContext &ctx, const TSube &ASube, const QDateTime &AFrom,
             const QDateTime &AUntil) {
    TDurum d;
    for (const TLine &l : Lines(ctx, ASube.Depolar, AFrom, AUntil)) {
        if (kAlis.contains(l.Tip))
            d.MalAlim += l.Tutar;
        else if (kAlisIade.contains(l.Tip))
            d.MalAlim -= l.Tutar;
        else if (kPosSatis.contains(l.Tip))
            d.PosSatis += l.Tutar;
        else if (kPosIade.contains(l.Tip))
            d.PosSatis -= l.Tutar;
    }
    // Guards the second query as Lines guards the first: without warehouses there is no list for
    // the IN, and the totals stay 0.
    if (ASube.Depolar.isEmpty())
        return d;
    // AFrom is missing on purpose from the binds: a balance is the sum of every movement before
    // AUntil, including those older than the period.
    std::vector<QVariant> binds{AUntil};
    for (qint64 id : ASube.Depolar)
        binds.emplace_back(id);
    // One row per stock: its quantity in less quantity out over the branch's warehouses, and its
    // price. Each group has a single stock, so MAX does not choose between prices; it only makes
    // the column allowed beside GROUP BY.
    const TDataSet stok = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT H.STOKID, SUM(DECIMAL_SUB(H.GIRENMIKTAR, H.CIKANMIKTAR)), "
                       "MAX(S.FIYAT) "
                       "FROM TBL_STOK_HAREKET H JOIN TBL_STOK_MAIN S ON S.ID = H.STOKID "
                       "WHERE H.TARIH < ? AND H.DEPOID IN (") +
            Placeholders(size_t(ASube.Depolar.size())) + QStringLiteral(") GROUP BY H.STOKID"),
        binds);
    // The sum is rounded once, at the end. Two stocks worth 1.004 each give 2.008 and so 2.01,
    // where rounding each one first would give 2.00. A stock with a negative balance lowers the
    // total.
    TDecimal envanter;
    for (int i = 0; i < stok.RecordCount(); ++i)
        envanter += Dec(stok.Row(i)[1]) * Dec(stok.Row(i)[2]);
    d.Envanter = envanter.Rounded(2);
    return d;
}

void DurumBody(TProcContext &ctx) {
    const QDateTime from = CariRaporBaslangic(ctx), until = CariRaporBitis(ctx);
    TDataSet result({QStringLiteral("SUBEID"), QStringLiteral("SUBEADI"),
                     QStringLiteral("MALALIMTUTARI"), QStringLiteral("POSSATISTUTARI"),
                     QStringLiteral("MASRAFTUTARI"), QStringLiteral("ENVANTERTUTARI"),
                     QStringLiteral("FARKTUTARI")});
    // A branch without warehouses or movements still gets its row, with zeros, so the report shows
    // the same branches whatever the period.
    for (const TSube &s : Subeler(ctx, CariRaporIdSet(ctx, QStringLiteral("@SUBEIDS")))) {
        const TDurum d = Durum(ctx, s, from, until);
        result.AddRow(
            {s.ID, s.Adi, V(d.MalAlim), V(d.PosSatis), V(d.Masraf), V(d.Envanter), V(d.Fark())});
    }
    ctx.AddResult(std::move(result));
}

// A type list of the group report; unlike ID lists elsewhere an empty one
// means no type: the user unticked them all.
QSet<int> Tipler(const TProcContext &ctx, const QString &AName) {
    // The shared ID reader returns 64-bit numbers, while the type of a movement is an int, so the
    // list is converted once here.
    QSet<int> tipler;
    for (qint64 id : CariRaporIdSet(ctx, AName))
        tipler.insert(int(id));
    return tipler;
}

// The group of each stock for the group kind: its group (0) or special code n.
QHash<qint64, QVariant> Gruplar(TProcContext &ctx, const QList<qint64> &AStoklar, int AGrupTipi) {
    QHash<qint64, QVariant> gruplar;
    const TDataSet rows = CariRaporStoklari(ctx.Conn, AStoklar);
    // Columns 10 to 19 of the stock rows hold the ten special codes and column 4 the group, so
    // kind 3 reads column 12. A kind outside 1 to 10 falls back to the group. SevkiyatBody reads
    // the same layout, and a change in CariRaporStoklari has to be followed in both.
    const int column = AGrupTipi >= 1 && AGrupTipi <= 10 ? 9 + AGrupTipi : 4;
    for (int i = 0; i < rows.RecordCount(); ++i)
        gruplar.insert(TField(rows.Row(i)[0]).AsLargeInt(), rows.Row(i)[size_t(column)]);
    return gruplar;
}

// Unlike Durum, the types that count as purchases and as sales come from the parameters here and
// not from the fixed sets. The inventory stays out of it, as the result has no column for it.
void DurumGrupBody(TProcContext &ctx) {
    const QDateTime from = CariRaporBaslangic(ctx), until = CariRaporBitis(ctx);
    const QSet<int> alis = Tipler(ctx, QStringLiteral("@ALISTIPS"));
    const QSet<int> satis = Tipler(ctx, QStringLiteral("@SATISTIPS"));
    const int grupTipi =
        ctx.IsNull(QStringLiteral("@GRUPTIPI")) ? 0 : ctx.Int(QStringLiteral("@GRUPTIPI"));
    TDataSet result({QStringLiteral("SUBEID"), QStringLiteral("SUBEADI"), QStringLiteral("GRUPADI"),
                     QStringLiteral("MALALIMTUTARI"), QStringLiteral("POSSATISTUTARI"),
                     QStringLiteral("FARKTUTARI")});
    for (const TSube &s : Subeler(ctx, CariRaporIdSet(ctx, QStringLiteral("@SUBEIDS")))) {
        const std::vector<TLine> lines = Lines(ctx, s.Depolar, from, until);
        // Collects each stock once, in the order of first appearance, so that the groups are
        // fetched with one call per branch and not with one per movement.
        QList<qint64> stoklar;
        QSet<qint64> seen;
        for (const TLine &l : lines)
            if (!seen.contains(l.StokID)) {
                seen.insert(l.StokID);
                stoklar << l.StokID;
            }
        const QHash<qint64, QVariant> gruplar = Gruplar(ctx, stoklar, grupTipi);
        std::map<QString, std::pair<QVariant, TDurum>> sums;
        for (const TLine &l : lines) {
            // Movements of types that were not chosen are skipped before the map is touched, so a
            // group without a matching movement gets no row of zeros.
            if (!alis.contains(l.Tip) && !satis.contains(l.Tip))
                continue;
            const QVariant grup = gruplar.value(l.StokID);
            // The map is keyed by the group's text, which sorts the rows by it within a branch and
            // collects stocks without a group under the empty text. The variant is kept beside the
            // sums so that the row shows the value as it was read.
            auto &entry = sums[grup.toString()];
            entry.first = grup;
            // Two separate tests and not an else: a type ticked in both lists counts on both
            // sides, and its amount then cancels out in the difference.
            if (alis.contains(l.Tip))
                entry.second.MalAlim += l.Tutar;
            if (satis.contains(l.Tip))
                entry.second.PosSatis += l.Tutar;
        }
        for (const auto &[key, entry] : sums)
            result.AddRow({s.ID, s.Adi, entry.first, V(entry.second.MalAlim),
                           V(entry.second.PosSatis), V(entry.second.Fark())});
    }
    ctx.AddResult(std::move(result));
}

// Returns three results in a fixed order: the five totals, the purchase documents and the expense
// documents.
void DurumDetayBody(TProcContext &ctx) {
    const QDateTime from = CariRaporBaslangic(ctx), until = CariRaporBitis(ctx);
    const std::vector<TSube> subeler = Subeler(ctx, {ctx.Int64(QStringLiteral("@SUBEID"))});
    // An unknown branch leaves the vector empty. The empty TSube has no warehouses, so the totals
    // come out as 0 and the document list without rows, and no query is made with an empty list.
    const TSube sube = subeler.empty() ? TSube{} : subeler.front();
    const TDurum d = Durum(ctx, sube, from, until);
    TDataSet genel({QStringLiteral("ID"), QStringLiteral("TIP"), QStringLiteral("TUTAR")});
    // The order of this array is the order of the rows and of their IDs, 1 to 5. The texts are
    // UTF-8 literals and are decoded as such when the row is added.
    const std::pair<const char *, TDecimal> rows[] = {{"Mal Alım Tutarı", d.MalAlim},
                                                      {"Pos Satış Tutarı", d.PosSatis},
                                                      {"Masraf Tutarı", d.Masraf},
                                                      {"Envanter Tutarı", d.Envanter},
                                                      {"Fark Tutarı", d.Fark()}};
    int id = 0;
    for (const auto &[tip, tutar] : rows)
        genel.AddRow({++id, QString::fromUtf8(tip), V(tutar)});
    ctx.AddResult(std::move(genel));

    // One row per purchase document, in the order the documents came.
    TDataSet alislar({QStringLiteral("BELGEKODU"), QStringLiteral("BELGETARIHI"),
                      QStringLiteral("HAREKETTIPI"), QStringLiteral("TUTAR")});
    // Maps a document's key to its place in belgeRows. The vector keeps the order of arrival,
    // which a hash would lose.
    QHash<QString, int> belgeler;
    std::vector<std::pair<std::vector<QVariant>, TDecimal>> belgeRows;
    for (const TLine &l : Lines(ctx, sube.Depolar, from, until)) {
        const bool iade = kAlisIade.contains(l.Tip);
        if (!kAlis.contains(l.Tip) && !iade)
            continue;
        // The type is part of the key because documents of different types may share an ID: "1/25"
        // and "3/25" are two documents.
        const QString key = QStringLiteral("%1/%2").arg(l.Tip).arg(l.BelgeID.toString());
        auto found = belgeler.constFind(key);
        // The first line of a document opens its row and gives it the code, date and type name;
        // later lines only add to the amount.
        if (found == belgeler.constEnd()) {
            found = belgeler.insert(key, int(belgeRows.size()));
            belgeRows.push_back({{l.BelgeKodu, l.Tarih, l.TipAdi}, TDecimal()});
        }
        // A return is subtracted, so a return document of 40 shows -40. The signs and the sets are
        // those of Durum, so over the same movements the rows add up to its purchase total.
        belgeRows[size_t(*found)].second += iade ? -l.Tutar : l.Tutar;
    }
    for (auto &[values, tutar] : belgeRows) {
        // The amount becomes the fourth cell, behind the code, date and type name, as the column
        // list above has it.
        values.push_back(V(tutar));
        alislar.AddRow(std::move(values));
    }
    ctx.AddResult(std::move(alislar));
    // The expenses have no rows to show, but the result is still added with its columns, so a
    // reader that expects three results finds the third.
    ctx.AddResult(TDataSet({QStringLiteral("BELGEKODU"), QStringLiteral("BELGETARIHI"),
                            QStringLiteral("ACIKLAMA"), QStringLiteral("TUTAR")}));
}

// ------------------------------------------------------------------ shipment

QStringList SevkiyatColumns() {
    // SevkiyatBody fills its rows by position against this list: 42 columns here, then the ten
    // special codes, then the producer and the head-office flag. A column added or moved here
    // needs the same change in the row built there.
    QStringList cols{QStringLiteral("ID"),
                     QStringLiteral("DEPOID"),
                     QStringLiteral("DEPOADI"),
                     QStringLiteral("STOKID"),
                     QStringLiteral("STOKKODU"),
                     QStringLiteral("BARKOD"),
                     QStringLiteral("STOKADI"),
                     QStringLiteral("HOLUNITE"),
                     QStringLiteral("BIRIM1"),
                     QStringLiteral("BIRIM2"),
                     QStringLiteral("BIRIMCARPAN2"),
                     QStringLiteral("BIRIM3"),
                     QStringLiteral("BIRIMCARPAN3"),
                     QStringLiteral("STOKBIRIMCARPAN"),
                     QStringLiteral("SKORYUZDE"),
                     QStringLiteral("BUGUNSTOK"),
                     QStringLiteral("MERKEZDEPOBAKIYE"),
                     QStringLiteral("SON30GUNLUKSATIS"),
                     QStringLiteral("KACGUNDURYOKSATIYOR"),
                     QStringLiteral("SIPARIS"),
                     QStringLiteral("BIRINCIONAYLANANSIPARIS"),
                     QStringLiteral("IKINCIONAYLANANSIPARIS"),
                     QStringLiteral("UCUNCUONAYLANANSIPARIS"),
                     QStringLiteral("RBG"),
                     QStringLiteral("SDG"),
                     QStringLiteral("SIPARISSDG"),
                     QStringLiteral("TOPLAMSDG"),
                     QStringLiteral("KACGUNLUKSIPARIS"),
                     QStringLiteral("STOKDEVIRGUNU"),
                     QStringLiteral("SATISFIYATI"),
                     QStringLiteral("SATISFIYAT"),
                     QStringLiteral("SONALISTARIHI"),
                     QStringLiteral("SONALISFIYATI"),
                     QStringLiteral("SONSATISTARIHI"),
                     QStringLiteral("ASGARILIMIT"),
                     QStringLiteral("AZAMILIMIT"),
                     QStringLiteral("OPTIMUMLIMIT"),
                     QStringLiteral("AKTIF"),
                     QStringLiteral("SIPARISAKTIF"),
                     QStringLiteral("CARIKODU"),
                     QStringLiteral("CARIADI"),
                     QStringLiteral("GRUPADI")};
    for (int i = 1; i <= 10; ++i)
        cols << QStringLiteral("OZELKOD%1").arg(i);
    cols << QStringLiteral("URETICIADI") << QStringLiteral("ISMERKEZ");
    return cols;
}

// What is gathered for one stock of the warehouse: its balance, the net sales of the last 30 days
// and its latest dates. Listed tells whether the stock has already been put into the output order.
struct TSevk {
    TDecimal Bakiye, Satis;
    QVariant SonAlisTarihi, SonSatisTarihi;
    TDecimal SonAlisFiyati;
    bool Listed = false;
};

// The order proposal of one warehouse: each stock of its branch's stock
// settings or with movements in it, its balance, the last 30 days' sales
// (less returns), and what covers the days asked for within the limits.
void SevkiyatBody(TProcContext &ctx) {
    const QSet<qint64> depolar = CariRaporIdSet(ctx, QStringLiteral("@DEPOIDS"));
    // A missing number of days counts as 21. A given one is held between 1 and 1000, so that 0 or
    // a negative value cannot turn the need for stock around.
    const int gunSayisi = ctx.IsNull(QStringLiteral("@GUNSAYISI"))
                              ? 21
                              : std::clamp(ctx.Int(QStringLiteral("@GUNSAYISI")), 1, 1000);
    TDataSet result(SevkiyatColumns());
    // The proposal is made for exactly one warehouse. With none or several chosen, the caller gets
    // the columns without rows and no error.
    if (depolar.size() != 1) {
        ctx.AddResult(std::move(result));
        return;
    }
    const qint64 depo = *depolar.begin();
    const TDataSet d = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT DEPOADI, SUBEID, ISMERKEZ FROM TBL_DEPO_MAIN WHERE ID = ?"), {depo});
    if (d.IsEmpty()) {
        ctx.AddResult(std::move(result));
        return;
    }
    const QVariant depoAdi = d.Row(0)[0], sube = d.Row(0)[1], merkez = d.Row(0)[2];
    const QDate today = QDate::currentDate();
    // Midnight 29 days back makes 30 calendar days with today included, which matches the 30 that
    // the daily sales are reckoned with below.
    const QDateTime since(today.addDays(-29), QTime(0, 0));

    // Two containers on purpose: the map holds the figures by stock, and the list holds the order
    // in which the stocks are shown. Stocks from the branch settings come first, by ID, then the
    // others in the order in which they first moved.
    std::map<qint64, TSevk> sevk;
    QList<qint64> order;
    // Finds or creates a stock's figures and records its place the first time it is asked for. The
    // returned reference stays valid while more stocks are added, because a std::map does not move
    // its elements.
    auto entry = [&](qint64 AStok) -> TSevk & {
        TSevk &s = sevk[AStok];
        if (!s.Listed) {
            s.Listed = true;
            order << AStok;
        }
        return s;
    };
    // The branch's settings for one stock. A limit of 0 means that no limit is set.
    struct TAyar {
        QVariant Aktif, SiparisAktif, Hol;
        TDecimal Asgari, Azami, Optimum;
    };
    QHash<qint64, TAyar> ayarlar;
    // A warehouse without a branch has no settings to read. Its stocks then come from the
    // movements alone and use the defaults below.
    if (!sube.isNull()) {
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT X.STOKID, X.AKTIF, X.SIPARISAKTIF, X.ASGARILIMIT, X.AZAMILIMIT, "
                           "X.OPTIMUMLIMIT, ") +
                ColumnOf(QStringLiteral("TBL_SUBE_HOL"), QStringLiteral("HL"),
                         QStringLiteral("HOL"), QStringLiteral("HOL")) +
                QStringLiteral(", ") +
                ColumnOf(QStringLiteral("TBL_SUBE_UNITE"), QStringLiteral("UN"),
                         QStringLiteral("UNITE"), QStringLiteral("UNITE")) +
                QStringLiteral(" FROM TBL_SUBE_STOK X") +
                JoinById(QStringLiteral("TBL_SUBE_HOL"), QStringLiteral("HL"),
                         QStringLiteral("X.HOLID")) +
                JoinById(QStringLiteral("TBL_SUBE_UNITE"), QStringLiteral("UN"),
                         QStringLiteral("X.UNITEID")) +
                QStringLiteral(" WHERE X.SUBEID = ? ORDER BY X.STOKID"),
            {sube});
        for (int i = 0; i < rows.RecordCount(); ++i) {
            const std::vector<QVariant> &r = rows.Row(i);
            const qint64 id = TField(r[0]).AsLargeInt();
            QStringList hol;
            // Joins the parts that are filled: "A" and "3" give "A-3", and a single part stands
            // without the dash.
            for (const QVariant &part : {r[6], r[7]})
                if (!TField(part).AsString().isEmpty())
                    hol << TField(part).AsString();
            ayarlar.insert(
                id, TAyar{r[1], r[2], hol.join(QLatin1Char('-')), Dec(r[3]), Dec(r[4]), Dec(r[5])});
            // A stock with settings is listed even if it never moved in this warehouse, so a
            // proposal can be made for an article the branch has not stocked yet.
            entry(id);
        }
    }
    // Balances, recent sales and the last dates summed by the database per
    // stock, in the order the stocks first moved: a warehouse's whole history
    // is hundreds of thousands of lines, its stocks some thousands.
    const QString satis = TypeIn(kSatis), iade = TypeIn(kSatisIade), alis = TypeIn(kSevkAlis);
    // The last purchase is the greatest of "date|ID|price" over the
    // purchases (the ID made 13 digits to sort as a number), which brings its
    // price along in the same pass instead of a second ranking of every
    // purchase.
    const QString sonAlis =
        ctx.Conn.Provider() == TProvider::PostgreSQL
            ? QStringLiteral("TO_CHAR(TARIH, 'YYYY-MM-DD\"T\"HH24:MI:SS.MS') || '|' || "
                             "CAST(1000000000000 + ID AS TEXT) || '|' || "
                             "COALESCE(CAST(FIYAT AS TEXT), '')")
            : QStringLiteral("TARIH || '|' || (1000000000000 + ID) || '|' || COALESCE(FIYAT, '')");
    {
        // The statement makes one pass over the warehouse. A CASE without a match gives null,
        // which SUM and MAX ignore, so each column counts only its own types, while the first two
        // sums cover the whole history. The binds follow the question marks: the start of the 30
        // days for the sales, again for the returns, then the warehouse.
        TRowReader r = ctx.Conn.Read(
            QStringLiteral("SELECT STOKID, SUM(GIRENMIKTAR), SUM(CIKANMIKTAR), "
                           "SUM(CASE WHEN TARIH >= ? THEN CASE WHEN %1 THEN CIKANMIKTAR END END), "
                           "SUM(CASE WHEN TARIH >= ? THEN CASE WHEN %2 THEN GIRENMIKTAR END END), "
                           "MAX(CASE WHEN %1 THEN TARIH END), MAX(CASE WHEN %3 THEN %4 END), "
                           "MIN(TARIH) AS ILK, MIN(ID) AS ILKID FROM TBL_STOK_HAREKET "
                           "WHERE DEPOID = ? GROUP BY STOKID ORDER BY ILK, ILKID")
                .arg(satis, iade, alis, sonAlis),
            {since, since, depo});
        while (r.Next()) {
            TSevk &s = entry(r.Int64(0));
            s.Bakiye = r.Decimal(1) - r.Decimal(2);
            // The net sales may be negative when more came back than was sold. The value is kept
            // as it is for display and cut off at zero only where it is reckoned with.
            s.Satis = r.Decimal(3) - r.Decimal(4);
            // A stock that was never sold keeps a null date, which the days without sales rely on
            // below.
            if (!r.IsNull(5))
                s.SonSatisTarihi = r.DateTime(5);
            if (!r.IsNull(6)) {
                const QString last = r.Value(6).toString();
                // The date ends at the first bar and the price begins after the last one; the ID
                // between them served only for comparing. A price that cannot be parsed, such as
                // an empty one, is taken as 0.
                const qsizetype date = last.indexOf(QLatin1Char('|'));
                const qsizetype price = last.lastIndexOf(QLatin1Char('|'));
                s.SonAlisTarihi = DateTimeFromIsoText(QStringView(last).left(date));
                s.SonAlisFiyati = TDecimal::Parse(last.mid(price + 1)).value_or(TDecimal());
            }
        }
    }
    const TDataSet stokRows = CariRaporStoklari(ctx.Conn, order);
    // Gives the row of a stock by its ID, so the output can follow the order list whatever order
    // the stock rows came in.
    QHash<qint64, int> stokAt;
    for (int i = 0; i < stokRows.RecordCount(); ++i)
        stokAt.insert(TField(stokRows.Row(i)[0]).AsLargeInt(), i);
    const TDecimal zero;
    TDecimal toplamSatis;
    // The total for the score column takes negative sales as 0, so that the shares of the other
    // stocks are not inflated. A stock with 30 of 120 sold gets 25.
    for (const auto &[id, s] : sevk)
        toplamSatis += std::max(zero, s.Satis);
    const TDecimal gun(gunSayisi), ay(30), yuz(100);
    // Stands for a stock without settings in the branch: active, active for orders, no place and
    // no limits.
    const TAyar kVarsayilan{true, true, QVariant(), {}, {}, {}};
    int no = 0;
    for (qint64 id : order) {
        const auto found = stokAt.constFind(id);
        // A stock without a row in the stock data has no code or name to show and is left out. The
        // running number is raised further down, so it has no gap.
        if (found == stokAt.constEnd())
            continue;
        const std::vector<QVariant> &st = stokRows.Row(*found);
        const TSevk &s = sevk[id];
        const auto ayar = ayarlar.constFind(id);
        const TAyar &a = ayar == ayarlar.constEnd() ? kVarsayilan : *ayar;
        // A day's sales are the last 30 days' over 30; the order covers the
        // days asked for, in whole units, within the branch's limits. The days
        // of stock (SDG) are a quantity over a day's sales.
        const TDecimal bakiye = s.Bakiye, satis = std::max(zero, s.Satis);
        // The need is kept 30 times too large, so nothing is divided before the final rounding.
        // With 45 sold, 21 days and a balance of 10 it is 45 * 21 - 10 * 30 = 645, and 645 / 30 =
        // 21.5 gives an order of 22. A negative balance adds to the need; a need of zero or less
        // orders nothing.
        const TDecimal ihtiyac = satis * gun - bakiye * ay;
        TDecimal siparis = ihtiyac > zero ? CeilRatio(ihtiyac, ay) : zero;
        // Lifts the order until the balance reaches the lower limit: with 10 in stock, 22 proposed
        // and a limit of 50, the order becomes 40.
        if (a.Asgari > zero && bakiye + siparis < a.Asgari)
            siparis = a.Asgari - bakiye;
        // Comes after the lower limit, so the upper one wins if the two conflict: with 10 in stock
        // and a limit of 25, the order falls to 15. A balance already above the limit gives 0 and
        // not a negative order.
        if (a.Azami > zero && bakiye + siparis > a.Azami)
            siparis = std::max(zero, a.Azami - bakiye);
        // With the figures above and no limits, the stock lasts 10 * 30 / 45 = 6.67 days, the
        // order 14.67 and both together 21.33. Without sales the three are 0, which here means
        // that no figure can be given and not that the stock is used up.
        const TDecimal sdg = Ratio(bakiye * ay, satis, 2);
        const TDecimal siparisSdg = Ratio(siparis * ay, satis, 2);
        const TDecimal toplamSdg = Ratio((bakiye + siparis) * ay, satis, 2);
        const QVariant sonSatis = s.SonSatisTarihi;
        // The days since the last sale, by calendar date and whatever the hour; 0 also stands for
        // a stock that was never sold.
        const int yokSatiyor =
            sonSatis.isNull() ? 0 : int(TField(sonSatis).AsDateTime().date().daysTo(today));
        const QVariant oneri = V(siparis.Rounded(2));
        // The cells follow SevkiyatColumns one by one. The days without sales appear twice: under
        // KACGUNDURYOKSATIYOR only when the balance is zero or less, and under RBG whatever the
        // balance.
        std::vector<QVariant> r{++no,
                                depo,
                                depoAdi,
                                id,
                                st[1],
                                QVariant(),
                                st[2],
                                a.Hol,
                                st[3],
                                QVariant(),
                                V(TDecimal()),
                                QVariant(),
                                V(TDecimal()),
                                V(TDecimal(1)),
                                V(Ratio(satis * yuz, toplamSatis, 2)),
                                V(s.Bakiye),
                                V(TDecimal()),
                                V(s.Satis),
                                bakiye <= 0 ? yokSatiyor : 0,
                                oneri,
                                oneri,
                                V(TDecimal()),
                                oneri,
                                yokSatiyor,
                                V(sdg),
                                V(siparisSdg),
                                V(toplamSdg),
                                gunSayisi,
                                V(sdg),
                                V(Dec(st[8])),
                                V(Dec(st[8])),
                                s.SonAlisTarihi,
                                V(s.SonAlisFiyati),
                                sonSatis,
                                V(a.Asgari),
                                V(a.Azami),
                                V(a.Optimum),
                                a.Aktif,
                                a.SiparisAktif,
                                st[6],
                                st[7],
                                st[4]};
        // The special codes sit in columns 10 to 19 of the stock row, the same places that Gruplar
        // reads; the producer is column 5.
        for (int k = 0; k < 10; ++k)
            r.push_back(st[size_t(10 + k)]);
        r.push_back(st[5]);
        r.push_back(merkez);
        result.AddRow(std::move(r));
    }
    ctx.AddResult(std::move(result));
}

// The stocks of a document's lines whose state in the branch of the chosen
// warehouse does not suit the check: not active ("1"), not active for
// orders ("2"), prices not active ("3"). A stock without a row for the
// branch has the defaults, which are all active, and so does every stock in
// a warehouse that belongs to no branch. An unknown kind finds nothing.
void SubeStokKontrolBody(TProcContext &ctx) {
    // Turns the kind into a column name. Only names from this table are joined into the SQL text
    // below; the parameter itself never is.
    static const QHash<QString, QString> kFlag{
        {QStringLiteral("1"), QStringLiteral("AKTIF")},
        {QStringLiteral("2"), QStringLiteral("SIPARISAKTIF")},
        {QStringLiteral("3"), QStringLiteral("FIYATAKTIF")}};
    const QString flag = kFlag.value(ctx.Str(QStringLiteral("@KONTROLTIP")).trimmed());
    const QSet<qint64> stoklar = CariRaporIdSet(ctx, QStringLiteral("@STOKIDS"));
    TDataSet out({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI")});
    // Without a known kind, a stock or a warehouse there is nothing to compare, and the caller
    // gets the columns with no rows, the same answer as when no stock is refused.
    if (!flag.isEmpty() && !stoklar.isEmpty() && !ctx.IsNull(QStringLiteral("@DEPOID"))) {
        // The branch's refusals are few beside the stocks of a document, so
        // they are read whole and matched here rather than sent as a list.
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT X.STOKID, S.STOKKODU, S.STOKADI FROM TBL_SUBE_STOK X"
                           " JOIN TBL_DEPO_MAIN D ON D.SUBEID = X.SUBEID"
                           " JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID"
                           " WHERE D.ID = ? AND X.") +
                flag + QStringLiteral(" = ? ORDER BY S.STOKKODU, X.STOKID"),
            {ctx.Int64(QStringLiteral("@DEPOID")), false});
        // Keeps a stock to one row even if the branch has several settings rows for it. The rows
        // keep the query's order by stock code.
        QSet<qint64> shown;
        for (int i = 0; i < rows.RecordCount(); ++i) {
            const qint64 id = rows.Value(i, QStringLiteral("STOKID")).AsLargeInt();
            if (stoklar.contains(id) && !shown.contains(id)) {
                shown.insert(id);
                out.AddRow(rows.Row(i));
            }
        }
    }
    ctx.AddResult(std::move(out));
}

TProcParamDef Dates(const char *AName) {
    return P(AName, TParamType::DateTime);
}
} // namespace

// Calls after the first have no effect. The reports read tables that are registered elsewhere;
// this adds procedures and no tables.
void RegisterSubeRaporDatabase() {
    if (!FirstRegistration(&RegisterSubeRaporDatabase))
        return;
    using ProcParams::Required;
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The default is an empty text, which Subeler takes as all branches, so both reports run over
    // the whole company when no branch is chosen.
    const TProcParamDef subeIds = P("@SUBEIDS", TParamType::String, QString());
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_DURUM_REPORT"),
                          {subeIds, Dates("@ILKTARIH"), Dates("@SONTARIH")},
                          DurumBody,
                          true});
    // The type lists also default to an empty text, but there it means no type: without both lists
    // the report returns no rows.
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_DURUM_GRUP_REPORT"),
                          {subeIds, P("@ALISTIPS", TParamType::String, QString()),
                           P("@SATISTIPS", TParamType::String, QString()), Dates("@ILKTARIH"),
                           Dates("@SONTARIH"), P("@GRUPTIPI", TParamType::Integer, 0)},
                          DurumGrupBody,
                          true});
    // The branch is required here, since the detail has no meaning over several branches and its
    // results carry no branch column.
    cat.Register(
        TProcDef{QStringLiteral("SP_SUBE_DURUM_DETAY_REPORT"),
                 {Required("@SUBEID", TParamType::Integer), Dates("@ILKTARIH"), Dates("@SONTARIH")},
                 DurumDetayBody,
                 true});
    cat.Register(
        TProcDef{QStringLiteral("SP_SUBE_STOK_KONTROL"),
                 {P("@STOKIDS", TParamType::String, QString()), P("@DEPOID", TParamType::Integer),
                  P("@KONTROLTIP", TParamType::String, QString())},
                 SubeStokKontrolBody,
                 true});
    cat.Register(
        TProcDef{QStringLiteral("SP_OZEL_RAPOR_SUBE_SEVKIYAT"),
                 {P("@DEPOIDS", TParamType::String, QString()),
                  P("@GUNSAYISI", TParamType::Integer, 21), P("@GRUPTIPI", TParamType::Integer, 0)},
                 SevkiyatBody,
                 true});
}
