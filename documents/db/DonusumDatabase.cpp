/*
 * Serves the conversion of one document into another: it lists the lines of waybills, lists the
 * documents at either end of a link, and keeps an order's status in step with its links. The
 * status is handled by wrapping procedures that are already registered: writing an order link
 * closes an approved order, and removing the last one, directly or by deleting the invoice or
 * waybill, approves it again. For that the invoice, order and waybill registrations have to run
 * before the wrapping, which registers the wrappers under the same names.
 */
#include "documents/db/DonusumDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "core/document/Document.h"
#include "documents/common/LineArithmetic.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "documents/order/db/SiparisDatabase.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"

namespace {
using ProcParams::Required;

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// ------------------------------------------------------- the waybill lines

const QStringList &IrsaliyeLineColumns() {
    // One list gives the order of both the select and the result, so a cell stands at the same
    // place in each. A column added here is read from the line table unless
    // DonusumIrsaliyeListBody names another table for it.
    static const QStringList columns{
        QStringLiteral("ID"),
        QStringLiteral("BELGEID"),
        QStringLiteral("STOKID"),
        QStringLiteral("STOKKODU"),
        QStringLiteral("STOKADI"),
        QStringLiteral("MIKTAR"),
        QStringLiteral("BIRIM"),
        QStringLiteral("BIRIMID"),
        QStringLiteral("BIRIMCARPAN"),
        QStringLiteral("BIRIMFIYATI"),
        QStringLiteral("KDV"),
        QStringLiteral("ISKONTO1"),
        QStringLiteral("ISKONTO2"),
        QStringLiteral("ISKONTO3"),
        QStringLiteral("ISKONTO4"),
        QStringLiteral("ISKONTO5"),
        QStringLiteral("ISKONTO6"),
        QStringLiteral("MALFAZISK"),
        QStringLiteral("ISKONTOTUTAR"),
        QStringLiteral("HARICIISKYUZDE"),
        QStringLiteral("HARICIISKTUTAR"),
        QStringLiteral("URUNISKONTOTUTAR"),
        QStringLiteral("ALTISKONTOTUTAR"),
        QStringLiteral("TOPLAMTUTAR"),
        QStringLiteral("DOVIZID"),
        QStringLiteral("DOVIZKURU"),
        QStringLiteral("VADE"),
        QStringLiteral("HARICIINDIRIMTUTARI"),
        QStringLiteral("DEPOID"),
        QStringLiteral("DEPOADI"),
        QStringLiteral("BELGEKODU"),
    };
    return columns;
}

// "SP_DONUSUM_IRSALIYE_LIST;1": the lines of the waybills of the list, one
// waybill after the other, each in its own line order.
void DonusumIrsaliyeListBody(TProcContext &ctx) {
    QStringList select;
    for (const QString &column : IrsaliyeLineColumns()) {
        if (column == QLatin1String("STOKKODU") || column == QLatin1String("STOKADI"))
            select << QStringLiteral("S.") + column;
        else if (column == QLatin1String("BIRIM"))
            select << QStringLiteral("B.BIRIM");
        else if (column == QLatin1String("DEPOID") || column == QLatin1String("BELGEKODU"))
            select << QStringLiteral("M.") + column;
        else if (column == QLatin1String("DEPOADI"))
            select << QStringLiteral("D.DEPOADI");
        else
            select << QStringLiteral("X.") + column;
    }
    // Filling three places leaves %4 open for each chunk's question marks. The left joins keep a
    // line whose stock, unit or depot row is missing, with empty cells there.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 X JOIN %3 M ON M.ID = X.BELGEID "
                       "LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID "
                       "LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID "
                       "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = M.DEPOID "
                       "WHERE X.BELGEID IN (%4) ORDER BY X.BELGEID, X.KALEMNO, X.ID")
            .arg(select.join(QStringLiteral(", ")), IrsaliyeTables::Detay, IrsaliyeTables::Main);
    QStringList columns = IrsaliyeLineColumns();
    // The cost price has no column in the statement; it is computed below and pushed onto each row
    // as its last cell, matching this place.
    columns << QStringLiteral("MALIYETFIYATI");
    TDataSet out(columns);
    // Every waybill's lines read at once, then given in the list's order.
    QList<qint64> ids;
    for (const QVariant &id :
         IdListValues(ctx.Str(QStringLiteral("@IRSALIYEIDS")), QStringLiteral("@IRSALIYEIDS")))
        ids << id.toLongLong();
    // Without repeats an ID falls into one chunk only, so a waybill's lines are read once and stay
    // together in their KALEMNO order.
    QList<qint64> distinct;
    for (qint64 id : ids)
        if (!distinct.contains(id))
            distinct << id;
    QHash<qint64, std::vector<std::vector<QVariant>>> byWaybill;
    ForEachIdChunk(distinct, [&](std::vector<QVariant> AIds) {
        const TDataSet part = QueryToDataSet(ctx.Conn, sql.arg(Placeholders(AIds.size())), AIds);
        const int belgeAt = part.ColumnIndex(QStringLiteral("BELGEID"));
        const int miktarAt = part.ColumnIndex(QStringLiteral("MIKTAR"));
        const int fiyatAt = part.ColumnIndex(QStringLiteral("BIRIMFIYATI"));
        const int hariciAt = part.ColumnIndex(QStringLiteral("HARICIINDIRIMTUTARI"));
        const int malFazAt = part.ColumnIndex(QStringLiteral("MALFAZISK"));
        for (int r = 0; r < part.RecordCount(); ++r) {
            std::vector<QVariant> row = part.Row(r);
            const auto number = [&row](int AAt) { return TField(row[size_t(AAt)]).AsDecimal(); };
            const TDecimal miktar = number(miktarAt);
            // The cost price takes HARICIINDIRIMTUTARI and the value of MALFAZISK off the gross
            // amount and spreads the rest over the quantity: 10 at 20 with 15 and 1 in those
            // columns gives (200 - 15 - 20) / 10 = 16.5. A quantity of 0 gives 0 instead of a
            // division by zero.
            const TDecimal fiyat = number(fiyatAt);
            // What the waybill form shows as the line's cost price.
            const TDecimal maliyet =
                miktar.IsZero()
                    ? TDecimal()
                    : TLineArithmetic::Quotient(
                          miktar * fiyat - number(hariciAt) - fiyat * number(malFazAt), miktar);
            row.push_back(Dec(maliyet));
            byWaybill[TField(row[size_t(belgeAt)]).AsLargeInt()].push_back(std::move(row));
        }
    });
    // A waybill named twice gives its lines twice; the last time they move.
    QHash<qint64, int> left;
    // Counts how often each waybill is still to come: for 5, 8, 5 the count of 5 is 2, so its rows
    // are copied the first time, when it falls to 1, and moved the second time, when it reaches 0.
    for (qint64 id : ids)
        ++left[id];
    for (qint64 id : ids) {
        const auto rows = byWaybill.find(id);
        if (rows == byWaybill.end())
            continue;
        const bool last = --left[id] == 0;
        for (std::vector<QVariant> &row : *rows) {
            if (last)
                out.AddRow(std::move(row));
            else
                out.AddRow(row);
        }
    }
    ctx.AddResult(std::move(out));
}

// --------------------------------------------------- the conversion lists

// A kind of link: its sources' and its targets' tables.
struct TLinkKind {
    QString Tip;
    QString Source;
    QString Target;
};
// These three kinds decide what the lists can find: an order leads to invoices and waybills, a
// waybill to invoices, and an invoice to nothing further.
const std::vector<TLinkKind> &LinkKinds() {
    static const std::vector<TLinkKind> kinds{
        {DonusumTip::SiparisFatura, SiparisTables::Main, FaturaTables::Main},
        {DonusumTip::IrsaliyeFatura, IrsaliyeTables::Main, FaturaTables::Main},
        {DonusumTip::SiparisIrsaliye, SiparisTables::Main, IrsaliyeTables::Main},
    };
    return kinds;
}

// The family letter of a document table.
QString FamilyOf(const QString &ATable) {
    if (ATable == FaturaTables::Main)
        return QStringLiteral("F");
    if (ATable == IrsaliyeTables::Main)
        return QStringLiteral("I");
    // S is the answer for any other table, so a new table in LinkKinds needs its own letter above,
    // or its links would be mixed with those of the orders.
    return QStringLiteral("S");
}

QString HareketTipiAdi(int AHareketTipID) {
    switch (AHareketTipID) {
    case TalepHareketTip::IrsaliyeTalebi:
        return QStringLiteral("İrsaliye Talebi");
    case TalepHareketTip::IrsaliyeIadeTalebi:
        return QStringLiteral("İrsaliye İade Talebi");
    case TalepHareketTip::FaturaTalebi:
        return QStringLiteral("Fatura Talebi");
    case TalepHareketTip::FaturaIadeTalebi:
        return QStringLiteral("Fatura İade Talebi");
    default:
        // The request types are answered above; other types are searched in the shared list, and
        // an ID found in neither gives an empty name.
        for (const HareketTip::TEntry &entry : HareketTip::kAll)
            if (entry.ID == AHareketTipID)
                return QString::fromUtf8(entry.Aciklama);
        return QString();
    }
}

TDataSet DonusumListSet() {
    return TDataSet({QStringLiteral("BELGEID"), QStringLiteral("HAREKETTIPID"),
                     QStringLiteral("BELGETARIHI"), QStringLiteral("BELGEKODU"),
                     QStringLiteral("HAREKETTIPI"), QStringLiteral("BELGETUTARI")});
}

// The row of the document AID of a document table into the list; nothing
// for a document that is gone.
void AddDocumentRow(TConnection &AConn, TDataSet &AOut, const QString &ATable, qint64 AID) {
    const TDataSet row = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT HAREKETTIPID, BELGETARIHI, BELGEKODU, TOPLAMTUTAR FROM %1 "
                       "WHERE ID = ?")
            .arg(ATable),
        {AID});
    if (row.IsEmpty())
        return;
    const int tip = row.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger();
    AOut.AddRow({AID, tip, row.Value(0, QStringLiteral("BELGETARIHI")).Value(),
                 row.Value(0, QStringLiteral("BELGEKODU")).Value(), HareketTipiAdi(tip),
                 Dec(row.Value(0, QStringLiteral("TOPLAMTUTAR")).AsDecimal())});
}

// The requests of a document (its request links in ALinkTable, the kind in
// AKindColumn, the return kind AIadeKind) into the list.
void AddRequestRows(TConnection &AConn, TDataSet &AOut, qint64 ABelgeID, const QString &ALinkTable,
                    const QString &ARequestTable, const char *AKindColumn, int ATalepTip,
                    int AIadeTip) {
    // A request table that is not declared cannot be queried, so a family without one simply gets
    // no request rows.
    if (!TSchema::Company().Table(ALinkTable) || !TSchema::Company().Table(ARequestTable))
        return;
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT L.TALEPID, L.%1 AS KIND, T.BELGETARIHI, T.BELGEKODU FROM %2 L "
                       "JOIN %3 T ON T.ID = L.TALEPID WHERE L.BELGEID = ? ORDER BY L.ID")
            .arg(QLatin1String(AKindColumn), ALinkTable, ARequestTable),
        {ABelgeID});
    for (int r = 0; r < rows.RecordCount(); ++r) {
        // Only a KIND of 1 is a return request; other values count as an ordinary one.
        const int tip =
            rows.Value(r, QStringLiteral("KIND")).AsInteger() == 1 ? AIadeTip : ATalepTip;
        AOut.AddRow({rows.Value(r, QStringLiteral("TALEPID")).AsLargeInt(), tip,
                     rows.Value(r, QStringLiteral("BELGETARIHI")).Value(),
                     rows.Value(r, QStringLiteral("BELGEKODU")).Value(), HareketTipiAdi(tip),
                     Dec(TDecimal())});
    }
}

// The documents at the other end of the links of the document AID of the
// family AFamily: its targets (ATargets) or its sources, in the order the
// links were written.
void AddLinkedDocuments(TConnection &AConn, TDataSet &AOut, qint64 AID, const QString &AFamily,
                        bool ATargets) {
    QHash<QString, QString> others;
    QStringList tips;
    for (const TLinkKind &kind : LinkKinds())
        if (FamilyOf(ATargets ? kind.Source : kind.Target) == AFamily) {
            others.insert(kind.Tip, ATargets ? kind.Target : kind.Source);
            tips << kind.Tip;
        }
    // An unknown letter, or an invoice asked for its targets, matches no kind; without this return
    // the statement would hold an empty IN list.
    if (tips.isEmpty())
        return;
    std::vector<QVariant> binds{AID};
    for (const QString &tip : tips)
        binds.push_back(tip);
    // Searching for targets means the document is the source, KAYNAKID, and HEDEFID is read; for
    // sources the two change places.
    const QString own = ATargets ? QStringLiteral("KAYNAKID") : QStringLiteral("HEDEFID");
    const QString other = ATargets ? QStringLiteral("HEDEFID") : QStringLiteral("KAYNAKID");
    const TDataSet links = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT %1, TIP FROM TBL_DONUSUM_MAIN WHERE %2 = ? AND TIP IN (%3) "
                       "ORDER BY ID")
            .arg(other, own, Placeholders(size_t(tips.size()))),
        binds);
    // TIP tells which table the other document is in, as documents in different tables may have
    // equal IDs. It is trimmed so that a value with trailing blanks still finds its key.
    for (int r = 0; r < links.RecordCount(); ++r)
        AddDocumentRow(AConn, AOut,
                       others.value(links.Value(r, QStringLiteral("TIP")).AsString().trimmed()),
                       links.Value(r, other).AsLargeInt());
}

void HedefListBody(TProcContext &ctx) {
    TDataSet out = DonusumListSet();
    AddLinkedDocuments(ctx.Conn, out, ctx.Int64(QStringLiteral("@KAYNAKID")),
                       ctx.Str(QStringLiteral("@KAYNAKTIP")).trimmed().toUpper(), true);
    ctx.AddResult(std::move(out));
}

void KaynakListBody(TProcContext &ctx) {
    const qint64 hedef = ctx.Int64(QStringLiteral("@HEDEFID"));
    const QString family = ctx.Str(QStringLiteral("@HEDEFTIP")).trimmed().toUpper();
    TDataSet out = DonusumListSet();
    AddLinkedDocuments(ctx.Conn, out, hedef, family, false);
    // Requests are listed for invoices and waybills only, after the rows of the linked documents;
    // an order gets none.
    if (family == QLatin1String("F"))
        AddRequestRows(ctx.Conn, out, hedef, FaturaTables::TalepDonusum, FaturaTables::FaturaTalep,
                       "FATTYPE", TalepHareketTip::FaturaTalebi, TalepHareketTip::FaturaIadeTalebi);
    else if (family == QLatin1String("I"))
        AddRequestRows(ctx.Conn, out, hedef, IrsaliyeTables::TalepDonusum,
                       QStringLiteral("TBL_IRSALIYE_TALEP_MAIN"), "IRSTYPE",
                       TalepHareketTip::IrsaliyeTalebi, TalepHareketTip::IrsaliyeIadeTalebi);
    ctx.AddResult(std::move(out));
}

// ------------------------------------------------------ the order's status

bool ClosesOrder(const TProcContext &ACtx) {
    const QString tip = ACtx.Str(QStringLiteral("@TIP")).trimmed();
    return tip == DonusumTip::SiparisFatura || tip == DonusumTip::SiparisIrsaliye;
}

// ROWVERSION goes up with the status, so a copy of the order read before can be told from the
// changed row.
void SetOrderStatus(TConnection &AConn, qint64 AID, const QString &ADurumu) {
    AConn.Write(QStringLiteral("UPDATE %1 SET DURUMU = ?, ROWVERSION = ROWVERSION + 1 WHERE ID = ?")
                    .arg(SiparisTables::Main),
                {ADurumu, AID});
}

// A closed order that no invoice or waybill link names any more is
// approved again.
void ReopenOrderIfUnlinked(TConnection &AConn, qint64 AOrder) {
    // The lock is taken before the links are counted, so another conversion of this order, which
    // locks the same row, cannot come in between.
    const TDataSet row = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT DURUMU FROM %1 WHERE ID = ?").arg(SiparisTables::Main) +
            AConn.ForUpdate(),
        {AOrder});
    if (row.IsEmpty() ||
        row.Value(0, QStringLiteral("DURUMU")).AsString().trimmed() != SiparisDurumu::Kapali)
        return;
    // The caller has to remove its links first, since a link still in the table counts here. One
    // remaining link of either kind keeps the order closed.
    const TDataSet left = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN WHERE KAYNAKID = ? "
                       "AND TIP IN (?, ?)"),
        {AOrder, DonusumTip::SiparisFatura, DonusumTip::SiparisIrsaliye});
    if (left.Value(0, QStringLiteral("N")).AsLargeInt() == 0)
        SetOrderStatus(AConn, AOrder, SiparisDurumu::Onay);
}

// Both link procedures have to be registered by now. Each wrapper takes over the name and
// parameters of the procedure it wraps and calls a copy of its body.
void WrapOrderLinks(TProcCatalogue &ACat) {
    const TProcDef *insert = ACat.Find(QStringLiteral("SP_DONUSUM_MAIN_INSERT"));
    const TProcFunction insertBody = insert->Body;
    ACat.Register(TProcDef{
        insert->Name, insert->Params, [insertBody](TProcContext &ctx) {
            if (!ClosesOrder(ctx)) {
                insertBody(ctx);
                return;
            }
            // The order stays locked to the end of the transaction: a second
            // workstation converting it waits, then finds it closed.
            const qint64 source = ctx.Int64(QStringLiteral("@KAYNAKID"));
            const TDataSet row = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT DURUMU FROM %1 WHERE ID = ?").arg(SiparisTables::Main) +
                    ctx.Conn.ForUpdate(),
                {source});
            // A source without an order row has no status to check or close, so only the link is
            // written.
            if (row.IsEmpty()) {
                insertBody(ctx);
                return;
            }
            // Checked under the lock and before the link is written: of two conversions of one
            // approved order the second finds Kapali here and is refused.
            if (row.Value(0, QStringLiteral("DURUMU")).AsString().trimmed() != SiparisDurumu::Onay)
                ctx.Raise(kSiparisOnayliDegil);
            insertBody(ctx);
            SetOrderStatus(ctx.Conn, source, SiparisDurumu::Kapali);
        }});
    const TProcDef *remove = ACat.Find(QStringLiteral("SP_DONUSUM_MAIN_DELETE"));
    const TProcFunction removeBody = remove->Body;
    ACat.Register(TProcDef{remove->Name, remove->Params, [removeBody](TProcContext &ctx) {
                               // The link goes first; counted with it still in place, the order
                               // would stay closed.
                               removeBody(ctx);
                               if (ClosesOrder(ctx))
                                   ReopenOrderIfUnlinked(ctx.Conn,
                                                         ctx.Int64(QStringLiteral("@KAYNAKID")));
                           }});
    // An invoice or a waybill deleted by its procedure alone takes its links
    // to the orders along, and they are approved again.
    for (const auto &[procedure, tip] :
         {std::pair{"SP_FATURA_MAIN_DELETE", DonusumTip::SiparisFatura},
          std::pair{"SP_IRSALIYE_MAIN_DELETE", DonusumTip::SiparisIrsaliye}}) {
        const TProcDef *target = ACat.Find(QLatin1String(procedure));
        if (!target)
            continue;
        const TProcFunction deleteBody = target->Body;
        // A QString of its own, captured by value, because the loop's pair is gone when the body
        // runs.
        const QString kind = tip;
        ACat.Register(TProcDef{
            target->Name, target->Params, [deleteBody, kind](TProcContext &ctx) {
                deleteBody(ctx);
                const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                // The orders are noted before the links go, as the links are what tells this body
                // which orders to look at. DISTINCT has each order looked at once.
                const TDataSet links = QueryToDataSet(
                    ctx.Conn,
                    QStringLiteral("SELECT DISTINCT KAYNAKID FROM TBL_DONUSUM_MAIN WHERE HEDEFID = "
                                   "? AND TIP = ?"),
                    {id, kind});
                // Line links and document links both go by target and kind, as an invoice and a
                // waybill may have the same ID.
                for (const char *table : {"TBL_DONUSUM_DETAY", "TBL_DONUSUM_MAIN"})
                    ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE HEDEFID = ? AND TIP = ?")
                                       .arg(QLatin1String(table)),
                                   {id, kind});
                for (int r = 0; r < links.RecordCount(); ++r)
                    ReopenOrderIfUnlinked(ctx.Conn,
                                          links.Value(r, QStringLiteral("KAYNAKID")).AsLargeInt());
            }});
    }
}
} // namespace

void RegisterDonusumDatabase() {
    // More than a saving here: a second pass would wrap the wrappers, and one link would then
    // raise the order's ROWVERSION twice.
    if (!FirstRegistration(&RegisterDonusumDatabase))
        return;
    // The invoice's first: the waybill's wraps its delete.
    RegisterFaturaDatabase();
    RegisterSiparisDatabase();
    RegisterIrsaliyeDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_DONUSUM_IRSALIYE_LIST"),
                          {Required("@IRSALIYEIDS", TParamType::String)},
                          DonusumIrsaliyeListBody,
                          true});
    cat.Register(TProcDef{
        QStringLiteral("SP_DONUSUM_MAIN_HEDEF_LIST"),
        {Required("@KAYNAKID", TParamType::Integer), Required("@KAYNAKTIP", TParamType::String)},
        HedefListBody,
        true});
    cat.Register(TProcDef{
        QStringLiteral("SP_DONUSUM_MAIN_KAYNAK_LIST"),
        {Required("@HEDEFID", TParamType::Integer), Required("@HEDEFTIP", TParamType::String)},
        KaynakListBody,
        true});
    // This comes last, since it looks procedures up by name and can wrap only what is in the
    // catalogue already.
    WrapOrderLinks(cat);
}
