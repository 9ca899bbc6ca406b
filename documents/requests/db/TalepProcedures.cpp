// The request procedures of the three families, and the request states that
// follow the documents' links to them.
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "documents/db/DocumentSetProcedures.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "documents/order/db/SiparisDatabase.h"
#include "documents/requests/db/TalepDatabase.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"

#include <QDate>
#include <QHash>

namespace {
using ProcParams::P;
using ProcParams::Required;

// A family of requests: its tables, its kind column, whether it answers
// orders, and the link its documents write to it.
struct TFamily {
    // Stands between "SP_" and the suffix in every procedure name registered here, which keeps the
    // names of the families apart.
    QString Stem; // IRSALIYE_TALEP
    QString Main, Detay;
    // Used as a column of the header table and of the link table, and with "@" before it as a
    // parameter name, so the three must agree.
    QString Kind; // IRSTYPE
    // False for the order requests alone. The code below therefore also reads it as the mark of
    // that family: the closed state, the second unit and the transfer after branch approval depend
    // on it.
    bool Orders;  // SIPARISIDS, and the terms of the order lines
    // Looked up in the catalogue by this name. When it is not found there, the link is not wrapped
    // and its documents do not move the request states.
    QString LinkProcedure;
    QString LinkTable;
    QString TargetDelete; // the delete of the documents made from it
};

// Built on the first call and kept. The entries are filled by position, so a field added in the
// middle of TFamily must be added at the same place in each of them.
const std::vector<TFamily> &Families() {
    using namespace TalepTables;
    static const std::vector<TFamily> families{
        {QStringLiteral("IRSALIYE_TALEP"), IrsaliyeMain, IrsaliyeDetay, QStringLiteral("IRSTYPE"),
         true, QStringLiteral("SP_IRSALIYE_TALEP_DONUSUM_INSERT"), IrsaliyeTables::TalepDonusum,
         QStringLiteral("SP_IRSALIYE_MAIN_DELETE")},
        {QStringLiteral("FATURA_TALEP"), FaturaMain, FaturaDetay, QStringLiteral("FATTYPE"), true,
         QStringLiteral("SP_FATURA_TALEP_DONUSUM_INSERT"), FaturaTables::TalepDonusum,
         QStringLiteral("SP_FATURA_MAIN_DELETE")},
        {QStringLiteral("SIPARIS_TALEP"), SiparisMain, SiparisDetay, QStringLiteral("SIPTYPE"),
         false, QStringLiteral("SP_SIPARIS_TALEP_DONUSUM_INSERT"), SiparisTables::TalepDonusum,
         QStringLiteral("SP_SIPARIS_MAIN_DELETE")},
    };
    return families;
}

// Dereferences the lookup at once, so the table must be declared before this is called;
// RegisterTalepDatabase does that first.
const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

// Null, empty text and text of blanks alone count as not given, so a form may send its empty
// fields as they are.
bool Given(const TProcContext &ACtx, const QString &AName) {
    return !ACtx.IsNull(AName) && !ACtx.Str(AName).trimmed().isEmpty();
}

// Callers test the result for being above 0, so a parameter left out, a 0 and a negative ID all
// mean no filter.
qint64 OptionalId(const TProcContext &ACtx, const QString &AName) {
    return Given(ACtx, AName) ? ACtx.Int64(AName) : 0;
}

// The stored state of the request, locked for the rest of the transaction;
// -1 for a request that is not there.
int LockedState(TConnection &AConn, const TFamily &AFamily, qint64 AID) {
    const TDataSet row = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT DURUMU FROM %1 WHERE ID = ?").arg(AFamily.Main) + AConn.ForUpdate(),
        {AID});
    // The stored states start at 0, so -1 cannot be mistaken for one of them and callers test for
    // a value below 0.
    return row.IsEmpty() ? -1 : row.Value(0, QStringLiteral("DURUMU")).AsInteger();
}

const QString kOnaylanan = QStringLiteral("Onaylanan Belgeler Üzerinde İşlem Yapılamaz.!");

// ---------------------------------------------------------------- headers

QStringList HeaderExcept() {
    // The same list goes to the parameters and to the values of the save, so these two columns are
    // neither asked for nor written by the header procedures.
    return {QStringLiteral("IADETIP"), QStringLiteral("IADEBELGEID")};
}

// Registers the insert, update, delete and list of the family's header. Each body keeps its own
// copy of the family and looks its table up again when it runs, so nothing in it refers to the
// locals of this function.
void RegisterHeader(TProcCatalogue &ACat, const TFamily &AFamily) {
    const TTableDef &main = Declared(AFamily.Main);
    const QString stem = QStringLiteral("SP_") + AFamily.Stem;
    const bool siparis = !AFamily.Orders;
    // A new request waits, whatever the caller says.
    ACat.Register(
        TProcDef{stem + QStringLiteral("_MAIN_INSERT"),
                 RecordParams(main, false, {}, HeaderExcept()), [AFamily](TProcContext &ctx) {
                     const TTableDef &t = Declared(AFamily.Main);
                     QStringList except = HeaderExcept();
                     // DURUMU is taken out of the caller's values and added back as 0. Adding it
                     // without the exception would name the column twice in the insert.
                     except << QStringLiteral("DURUMU");
                     auto values = RecordValues(t, ctx, true, except);
                     values.emplace_back(QStringLiteral("DURUMU"), int(TalepDurumu::Beklemede));
                     InsertRecord(ctx, t, values);
                 }});
    ACat.Register(TProcDef{
        stem + QStringLiteral("_MAIN_UPDATE"), RecordParams(main, true, {}, HeaderExcept()),
        [AFamily, siparis](TProcContext &ctx) {
            const TTableDef &t = Declared(AFamily.Main);
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            // The row is locked before the state is judged, so a document linking the same request
            // cannot approve it between these checks and the update.
            const int stored = LockedState(ctx.Conn, AFamily, id);
            if (stored < 0)
                TableWriter::RefuseMissingRecord(id);
            if (stored == TalepDurumu::Onaylandi)
                ctx.Raise(kOnaylanan);
            // The chosen state is checked when the caller sent one; an update that leaves
            // "@DURUMU" unset skips both refusals below.
            if (!ctx.IsUnset(QStringLiteral("@DURUMU"))) {
                const int chosen = ctx.Int(QStringLiteral("@DURUMU"));
                // A stored 1 has been refused above, so a chosen 1 is at this point a change by
                // hand, for example from 0 to 1.
                if (chosen == TalepDurumu::Onaylandi)
                    ctx.Raise(
                        QStringLiteral("Onaylama İşlemi Aktarım Sonrası Otomatik "
                                       "Gerçekleşir.!\r\nManuel Onaylama İşlemi Yapılamaz.!"));
                // A closed order request may be saved again with 4, since its state does not
                // change. Going from 0 to 4 is refused.
                if (siparis && chosen == TalepDurumu::Kapatildi && stored != TalepDurumu::Kapatildi)
                    ctx.Raise(QStringLiteral(
                        "Kapatma İşlemi Depo Sipariş Toplama Sonrası Otomatik Gerçekleşir.!\r\n"
                        "Manuel Kapatma İşlemi Yapılamaz.!"));
            }
            UpdateRecord(ctx, t, RecordValues(t, ctx, true, HeaderExcept()));
        }});
    ACat.Register(TProcDef{
        stem + QStringLiteral("_MAIN_DELETE"),
        {Required("@ID", TParamType::Integer)},
        [AFamily, siparis](TProcContext &ctx) {
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            const int stored = LockedState(ctx.Conn, AFamily, id);
            if (stored < 0)
                TableWriter::RefuseMissingRecord(id);
            // The order requests are tested first because their message covers both states. A
            // stored 4 stops the delete for them, while the other families are stopped by 1 alone.
            if (siparis && (stored == TalepDurumu::Onaylandi || stored == TalepDurumu::Kapatildi))
                ctx.Raise(
                    QStringLiteral("Onaylanan yada Kapatılan Belgeler Üzerinde İşlem Yapılamaz.!"));
            if (stored == TalepDurumu::Onaylandi)
                ctx.Raise(kOnaylanan);
            TableWriter::DeleteRecord(ctx.Conn, Declared(AFamily.Main), id);
        }});
    ACat.Register(TProcDef{
        stem + QStringLiteral("_MAIN_LIST"),
        {P("@ID", TParamType::Integer)},
        [AFamily](TProcContext &ctx) {
            QString sql = QStringLiteral("SELECT M.*, C.CARIKODU, C.CARIADI, D.DEPOADI FROM %1 M "
                                         "LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID "
                                         "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = M.DEPOID")
                              .arg(AFamily.Main);
            std::vector<QVariant> binds;
            // Without "@ID" no condition is added and the headers of all requests come back, in ID
            // order.
            if (!ctx.IsNull(QStringLiteral("@ID"))) {
                sql += QStringLiteral(" WHERE M.ID = ?");
                binds.push_back(ctx.Int64(QStringLiteral("@ID")));
            }
            const TDataSet rows =
                QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY M.ID"), binds);
            if (!AFamily.Orders) {
                ctx.AddResult(rows);
                return;
            }
            // The codes of the orders the request answers, in their order.
            QStringList columns = rows.Columns();
            columns << QStringLiteral("SIPARISBELGEKODLARI");
            TDataSet out(columns);
            for (int r = 0; r < rows.RecordCount(); ++r) {
                std::vector<QVariant> row = rows.Row(r);
                // The order of this list is the order of the codes in the result; the hash read
                // next has no order of its own.
                const QList<qint64> ids =
                    SplitIdList(rows.Value(r, QStringLiteral("SIPARISIDS")).AsString(), QString());
                const QHash<qint64, std::vector<QVariant>> codes =
                    ColumnsById(ctx.Conn, SiparisTables::Main, {QStringLiteral("BELGEKODU")}, ids);
                QStringList kodlar;
                // Walks the IDs, not the hash: "7,3" gives the code of order 7, then that of order
                // 3. An ID with no order row falls back to a null value's text and still takes its
                // place, so codes and IDs stay in step.
                for (qint64 id : ids)
                    kodlar << TField(codes.value(id, {QVariant()})[0]).AsString();
                // A request that names no orders gets null here, not an empty text.
                row.push_back(kodlar.isEmpty() ? QVariant()
                                               : QVariant(kodlar.join(QLatin1Char(','))));
                out.AddRow(std::move(row));
            }
            ctx.AddResult(std::move(out));
        },
        true});
}

// ------------------------------------------------------------ the browse

void BrowseBody(TProcContext &ctx, const TFamily &AFamily) {
    // Each filter that is given adds its condition here and its values to the binds. The question
    // marks are matched by position, so a condition and its values must be added together, in the
    // same order as the other filters.
    QStringList where;
    std::vector<QVariant> binds;
    const QString kindParam = QStringLiteral("@") + AFamily.Kind;
    if (Given(ctx, kindParam)) {
        where << QStringLiteral("M.%1 = ?").arg(AFamily.Kind);
        binds.push_back(ctx.Str(kindParam).trimmed());
    }
    // This joins the single kind with AND when both are given: kind 5 together with the list "1,2"
    // finds nothing.
    if (AFamily.Kind == QLatin1String("FATTYPE") && Given(ctx, QStringLiteral("@FATTYPES"))) {
        const std::vector<QVariant> kinds =
            IdListValues(ctx.Str(QStringLiteral("@FATTYPES")), QStringLiteral("@FATTYPES"));
        // A text that yields no IDs adds no condition, because an IN with nothing between its
        // brackets is not standard SQL.
        if (!kinds.empty()) {
            where << QStringLiteral("M.%1 IN (%2)").arg(AFamily.Kind, Placeholders(kinds.size()));
            // Bound as text, in the same way as the single kind above.
            for (const QVariant &k : kinds)
                binds.push_back(QString::number(k.toLongLong()));
        }
    }
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        where << QStringLiteral("M.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    // An ID of 0 or below leaves the column unfiltered, so an empty choice in a form can be sent
    // as 0.
    for (const char *column : {"DEPOID", "CARIID"})
        if (const qint64 id = OptionalId(ctx, QStringLiteral("@") + QLatin1String(column));
            id > 0) {
            where << QStringLiteral("M.%1 = ?").arg(QLatin1String(column));
            binds.push_back(id);
        }
    // Tested for being given and not for being above 0, since 0 is the waiting state and a filter
    // in its own right.
    if (Given(ctx, QStringLiteral("@DURUMU"))) {
        where << QStringLiteral("M.DURUMU = ?");
        binds.push_back(ctx.Int(QStringLiteral("@DURUMU")));
    }
    if (Given(ctx, QStringLiteral("@STOKIDS"))) {
        const std::vector<QVariant> stoks =
            IdListValues(ctx.Str(QStringLiteral("@STOKIDS")), QStringLiteral("@STOKIDS"));
        // EXISTS lists a request once even when several of its lines match; a join to the lines
        // would repeat it for each.
        if (!stoks.empty()) {
            where << QStringLiteral("EXISTS (SELECT 1 FROM %1 L WHERE L.BELGEID = M.ID AND "
                                    "L.STOKID IN (%2))")
                         .arg(AFamily.Detay, Placeholders(stoks.size()));
            binds.insert(binds.end(), stoks.begin(), stoks.end());
        }
    }
    if (Given(ctx, QStringLiteral("@ILKTARIH"))) {
        where << QStringLiteral("M.BELGETARIHI >= ?");
        binds.push_back(ProcedureTextDate(ctx, QStringLiteral("@ILKTARIH")).startOfDay());
    }
    if (Given(ctx, QStringLiteral("@SONTARIH"))) {
        where << QStringLiteral("M.BELGETARIHI < ?");
        // The last day counts in full. For 31 January the bound is below 1 February 00:00, so a
        // request of 31 January 23:59 is still found.
        binds.push_back(
            ProcedureTextDate(ctx, QStringLiteral("@SONTARIH")).addDays(1).startOfDay());
    }
    // Adds a search for texts that begin with what was typed: "AB" is matched as "AB%". The binds
    // are passed along so that the value is added together with its condition, which keeps the
    // positions right.
    const auto text = [&](const char *AParam, const QString &ATable, const char *AAlias,
                          const char *AColumn) {
        const QString param = QLatin1String(AParam);
        if (Given(ctx, param))
            where << TextMatchSql(ctx.Conn, ATable, QLatin1String(AAlias), QLatin1String(AColumn),
                                  ctx.Str(param).trimmed() + QLatin1Char('%'), binds);
    };
    text("@BELGEKODU", AFamily.Main, "M", "BELGEKODU");
    text("@CARIKODU", QStringLiteral("TBL_CARI_MAIN"), "C", "CARIKODU");
    text("@CARIADI", QStringLiteral("TBL_CARI_MAIN"), "C", "CARIADI");
    text("@DEPOADI", QStringLiteral("TBL_DEPO_MAIN"), "D", "DEPOADI");
    // The state's text as the list shows it: the states whose text begins so.
    if (Given(ctx, QStringLiteral("@DURUMACIKLAMA"))) {
        // The typed text and the state texts go through the same fold, so they are compared in one
        // form.
        const QString typed = TurkishFold(ctx.Str(QStringLiteral("@DURUMACIKLAMA")).trimmed());
        // A text that fits no state leaves this list empty and becomes "1 = 0", which gives an
        // empty result instead of an unfiltered one.
        QStringList states;
        // The state text is not a column, so the search is turned into the stored numbers whose
        // text begins that way. The loop runs from 0 to 4 without gaps; a state added after
        // Kapatildi is not found until this range covers it.
        for (int s = TalepDurumu::Beklemede; s <= TalepDurumu::Kapatildi; ++s)
            if (TurkishFold(TalepDurumAciklama(s)).startsWith(typed)) {
                states << QStringLiteral("?");
                binds.push_back(s);
            }
        where << (states.isEmpty() ? QStringLiteral("1 = 0")
                                   : QStringLiteral("M.DURUMU IN (%1)").arg(states.join(", ")));
    }
    // Left joins keep a request whose account or warehouse row is missing, with null in the
    // columns of that table.
    QString sql = QStringLiteral("SELECT M.ID, M.BELGEKODU, M.BELGETARIHI, C.CARIKODU, C.CARIADI, "
                                 "D.DEPOADI, M.ACIKLAMA, M.DURUMU, M.%1, M.CARIID, M.DEPOID "
                                 "FROM %2 M LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID "
                                 "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = M.DEPOID")
                      .arg(AFamily.Kind, AFamily.Main);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The ID settles requests of the same date, so a limit keeps the newest ones and cuts at a
    // definite place.
    sql += QStringLiteral(" ORDER BY M.BELGETARIHI DESC, M.ID DESC");
    if (const qint64 count = OptionalId(ctx, QStringLiteral("@RECORDCOUNT")); count > 0) {
        sql += QStringLiteral(" LIMIT ?");
        // The limit is the last mark of the statement, so its value must be bound after those of
        // all the conditions.
        binds.push_back(count);
    }
    const TDataSet rows = QueryToDataSet(ctx.Conn, sql, binds);
    QStringList columns = rows.Columns();
    columns << QStringLiteral("DURUMACIKLAMA");
    TDataSet out(columns);
    for (int r = 0; r < rows.RecordCount(); ++r) {
        std::vector<QVariant> row = rows.Row(r);
        // Added after the columns read, in the place where its name was appended, so values and
        // names stay matched.
        row.push_back(TalepDurumAciklama(rows.Value(r, QStringLiteral("DURUMU")).AsInteger()));
        out.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(out));
}

// Declares what BrowseBody reads, so a new filter has to be added in both places. The list of
// kinds is declared for the invoice requests alone, and the body tests the family before reading
// it.
void RegisterBrowse(TProcCatalogue &ACat, const TFamily &AFamily) {
    std::vector<TProcParamDef> params{P("@ID", TParamType::Integer),
                                      P("@RECORDCOUNT", TParamType::Integer),
                                      P(QStringLiteral("@") + AFamily.Kind, TParamType::String),
                                      P("@DEPOID", TParamType::Integer),
                                      P("@CARIID", TParamType::Integer),
                                      P("@DURUMU", TParamType::String),
                                      P("@STOKIDS", TParamType::String),
                                      P("@ILKTARIH", TParamType::String),
                                      P("@SONTARIH", TParamType::String),
                                      P("@BELGEKODU", TParamType::String),
                                      P("@CARIKODU", TParamType::String),
                                      P("@CARIADI", TParamType::String),
                                      P("@DEPOADI", TParamType::String),
                                      P("@DURUMACIKLAMA", TParamType::String)};
    if (AFamily.Kind == QLatin1String("FATTYPE"))
        params.push_back(P("@FATTYPES", TParamType::String));
    ACat.Register(TProcDef{QStringLiteral("SP_") + AFamily.Stem + QStringLiteral("_MAIN_BROWSE"),
                           params, [AFamily](TProcContext &ctx) { BrowseBody(ctx, AFamily); },
                           true});
}

// -------------------------------------------------------------- the lines

// The terms of the order lines of the request's orders, by stock: the first
// line of each stock, the orders in their order.
struct TOrderTerm {
    // The ID of the order, not of its line; the line list hands it out as SIPARISID.
    qint64 SiparisID = 0;
    // The line's BIRIMFIYATI comes first, followed by one value for each of the 14 names in
    // TermColumns(), so there are 15 values.
    std::vector<QVariant> Values; // TermColumns() of the order line
};
// This one list drives the select, the values kept and the column names of the result, so a term
// is added or moved here alone. The price is kept apart because it goes out under another name,
// SIPARISFIYATI.
const QStringList &TermColumns() {
    static const QStringList columns{
        QStringLiteral("ISKONTO1"),        QStringLiteral("ISKONTO2"),
        QStringLiteral("ISKONTO3"),        QStringLiteral("ISKONTO4"),
        QStringLiteral("ISKONTO5"),        QStringLiteral("ISKONTO6"),
        QStringLiteral("ISKONTOTUTAR"),    QStringLiteral("HARICIISKYUZDE"),
        QStringLiteral("HARICIISKTUTAR"),  QStringLiteral("URUNISKONTOTUTAR"),
        QStringLiteral("ALTISKONTOTUTAR"), QStringLiteral("DOVIZID"),
        QStringLiteral("DOVIZKURU"),       QStringLiteral("MALIYETFIYATI")};
    return columns;
}

// Reads the orders the request names and then their lines, order by order, keeping the first line
// met for each stock. A request that is not there or names no order gives an empty hash, and its
// lines then get zero terms.
QHash<qint64, TOrderTerm> OrderTerms(TConnection &AConn, const TFamily &AFamily, qint64 ATalepID) {
    QHash<qint64, TOrderTerm> terms;
    const TDataSet header = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT SIPARISID, SIPARISIDS FROM %1 WHERE ID = ?").arg(AFamily.Main),
        {ATalepID});
    if (header.IsEmpty())
        return terms;
    QList<qint64> orders =
        SplitIdList(header.Value(0, QStringLiteral("SIPARISIDS")).AsString(), QString());
    // The single SIPARISID counts when the list yields no IDs. With "7,3" in the list a SIPARISID
    // of 5 is not looked at.
    if (orders.isEmpty() && header.Value(0, QStringLiteral("SIPARISID")).AsLargeInt() > 0)
        orders << header.Value(0, QStringLiteral("SIPARISID")).AsLargeInt();
    QStringList select{QStringLiteral("STOKID"), QStringLiteral("BIRIMFIYATI")};
    select << TermColumns();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE BELGEID = ? ORDER BY KALEMNO, ID")
                            .arg(select.join(QStringLiteral(", ")), SiparisTables::Detay);
    for (qint64 order : orders) {
        const TDataSet lines = QueryToDataSet(AConn, sql, {order});
        for (int r = 0; r < lines.RecordCount(); ++r) {
            const qint64 stok = lines.Value(r, QStringLiteral("STOKID")).AsLargeInt();
            // The first line wins. When the list is "7,3" and stock 12 is on both orders, the
            // terms of order 7 stay and those of order 3 are passed over; a second line of stock
            // 12 within order 7 is passed over too.
            if (terms.contains(stok))
                continue;
            TOrderTerm term{order, {}};
            // The price must go in before the terms, since the line list names its columns in that
            // order.
            term.Values.push_back(lines.Value(r, QStringLiteral("BIRIMFIYATI")).Value());
            for (const QString &column : TermColumns())
                term.Values.push_back(lines.Value(r, column).Value());
            terms.insert(stok, std::move(term));
        }
    }
    return terms;
}

// Registers the saves, the delete and the list of the request's lines. The list is one statement
// for every family, with the second unit and the order terms added where the family calls for
// them.
void RegisterLines(TProcCatalogue &ACat, const TFamily &AFamily) {
    const TTableDef &detay = Declared(AFamily.Detay);
    const QString stem = QStringLiteral("SP_") + AFamily.Stem;
    ACat.Register(TProcDef{stem + QStringLiteral("_DETAY_INSERT"), RecordParams(detay, false),
                           [AFamily](TProcContext &ctx) {
                               const TTableDef &t = Declared(AFamily.Detay);
                               InsertRecord(ctx, t, RecordValues(t, ctx, true));
                           }});
    ACat.Register(TProcDef{stem + QStringLiteral("_DETAY_UPDATE"), RecordParams(detay, true),
                           [AFamily](TProcContext &ctx) {
                               const TTableDef &t = Declared(AFamily.Detay);
                               UpdateRecord(ctx, t, RecordValues(t, ctx, true));
                           }});
    ACat.Register(TProcDef{stem + QStringLiteral("_DETAY_DELETE"),
                           {Required("@ID", TParamType::Integer)},
                           [AFamily](TProcContext &ctx) {
                               TableWriter::DeleteRecord(ctx.Conn, Declared(AFamily.Detay),
                                                         ctx.Int64(QStringLiteral("@ID")));
                           }});
    // The stem is passed without "SP_" and without the ending of a save, followed by each required
    // parameter and the message that goes with it.
    RequireOnSave(ACat, AFamily.Stem + QStringLiteral("_DETAY"),
                  {{"@BELGEID", "Belge Bilgisi Boş Geçilemez.!"},
                   {"@STOKID", "Stok Bilgisi Boş Geçilemez.!"}});

    // The order requests answer no orders, so the switch for the order terms is not declared for
    // them.
    std::vector<TProcParamDef> listParams{Required("@BELGEID", TParamType::Integer)};
    if (AFamily.Orders)
        listParams.push_back(P("@ISOKUTMANO", TParamType::Boolean, false));
    ACat.Register(TProcDef{
        stem + QStringLiteral("_DETAY_LIST"), listParams,
        [AFamily](TProcContext &ctx) {
            // Both pieces stay empty for the waybill and invoice requests, which removes the
            // second unit's columns and its join together. One without the other would leave B2
            // undefined in the statement.
            const QString second =
                AFamily.Orders ? QString() : QStringLiteral(", B2.BIRIM AS BIRIM2, S.BIRIMCARPAN2");
            const QString secondJoin =
                AFamily.Orders ? QString()
                               : QStringLiteral(" LEFT JOIN TBL_BIRIM B2 ON B2.ID = S.BIRIMID2");
            const qint64 belge = ctx.Int64(QStringLiteral("@BELGEID"));
            const TDataSet rows = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT X.*, S.STOKKODU, S.STOKADI, B.BIRIM%1 FROM %2 X "
                               "LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID "
                               "LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID%3 "
                               "WHERE X.BELGEID = ? ORDER BY X.KALEMNO, X.ID")
                    .arg(second, AFamily.Detay, secondJoin),
                {belge});
            // The family is tested first, so the switch is not read for the order requests, which
            // do not declare it.
            if (!AFamily.Orders || !ctx.Bool(QStringLiteral("@ISOKUTMANO"))) {
                ctx.AddResult(rows);
                return;
            }
            const QHash<qint64, TOrderTerm> terms = OrderTerms(ctx.Conn, AFamily, belge);
            QStringList columns = rows.Columns();
            columns << QStringLiteral("SIPARISID") << QStringLiteral("SIPARISFIYATI");
            columns << TermColumns();
            TDataSet out(columns);
            // One more than the term columns, for the price: 14 + 1 = 15, the length of
            // TOrderTerm::Values.
            const size_t termCount = size_t(TermColumns().size()) + 1;
            for (int r = 0; r < rows.RecordCount(); ++r) {
                std::vector<QVariant> row = rows.Row(r);
                const auto term =
                    terms.constFind(rows.Value(r, QStringLiteral("STOKID")).AsLargeInt());
                if (term == terms.constEnd()) {
                    // A line whose stock is on none of the orders still gets a full row, order 0
                    // and 15 zeros, so that it is as wide as the column list.
                    row.push_back(qint64(0));
                    for (size_t c = 0; c < termCount; ++c)
                        row.push_back(QVariant::fromValue(TDecimal()));
                } else {
                    // The order's ID, then the price and the terms, must follow the order of the
                    // columns appended above.
                    row.push_back(term->SiparisID);
                    row.insert(row.end(), term->Values.begin(), term->Values.end());
                }
                out.AddRow(std::move(row));
            }
            ctx.AddResult(std::move(out));
        },
        true});
}

// ---------------------------------------------- the states by the links

bool IsWaiting(const TFamily &AFamily, int AState, qint64 AKind) {
    // The kind matters for the order requests alone. Among them kind 1 in state 3 passes and kind
    // 0 in state 3 does not; the other families are transferred from state 0 and no other.
    if (AState == TalepDurumu::Beklemede)
        return true;
    // A warehouse order request is transferred also once its branch approved it.
    return !AFamily.Orders && AKind == 1 && AState == TalepDurumu::SubeOnay;
}

// An approved request no document names any more is waiting again.
void ReopenIfUnlinked(TConnection &AConn, const TFamily &AFamily, qint64 ATalepID) {
    // Counts the links as they are now, so callers must run this after the link has been rewritten
    // or the document deleted.
    const TDataSet left = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE TALEPID = ?").arg(AFamily.LinkTable),
        {ATalepID});
    if (left.Value(0, QStringLiteral("N")).AsLargeInt() != 0)
        return;
    // The condition on the stored state lets 1 go back to 0 and leaves a refused, branch-approved
    // or closed request as it is. An order request that was linked in state 3 also comes back as
    // 0. The write does not go through UpdateRecord, so it raises ROWVERSION itself.
    AConn.Write(QStringLiteral("UPDATE %1 SET DURUMU = ?, ROWVERSION = ROWVERSION + 1 WHERE ID = ? "
                               "AND DURUMU = ?")
                    .arg(AFamily.Main),
                {int(TalepDurumu::Beklemede), ATalepID, int(TalepDurumu::Onaylandi)});
}

// DISTINCT because a document may be linked to one request under more than one kind, and each
// request needs to be looked at once.
QList<qint64> LinkedRequests(TConnection &AConn, const TFamily &AFamily, qint64 ABelgeID) {
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT DISTINCT TALEPID FROM %1 WHERE BELGEID = ?").arg(AFamily.LinkTable),
        {ABelgeID});
    QList<qint64> ids;
    for (int r = 0; r < rows.RecordCount(); ++r)
        ids << rows.Value(r, QStringLiteral("TALEPID")).AsLargeInt();
    return ids;
}

// Puts wrappers around the documents' link and delete procedures, under the same names and
// parameters. Each wrapper runs the earlier body and moves the request states with it, so the
// document code needs to know nothing of the states.
void WrapLinks(TProcCatalogue &ACat, const TFamily &AFamily) {
    if (const TProcDef *link = ACat.Find(AFamily.LinkProcedure)) {
        // The body is copied out before the wrapper is registered under the same name, so the
        // wrapper does not depend on the definition it takes the place of.
        const TProcFunction inner = link->Body;
        ACat.Register(TProcDef{
            link->Name, link->Params, [inner, AFamily](TProcContext &ctx) {
                const qint64 belge = ctx.Int64(QStringLiteral("@BELGEID"));
                const qint64 talep = ctx.Int64(QStringLiteral("@TALEPID"));
                const qint64 kind = ctx.Int64(QStringLiteral("@") + AFamily.Kind);
                // Locked before the links are read. Of two documents taking the same waiting
                // request, the second waits here, then reads state 1 and is refused.
                const int state = LockedState(ctx.Conn, AFamily, talep);
                // Must be read before the inner procedure runs, as the document's earlier links
                // may be gone afterwards.
                const QList<qint64> before = LinkedRequests(ctx.Conn, AFamily, belge);
                // The kind is part of the test, so the same document and request under another
                // kind count as a new link and need a waiting request.
                const bool linked =
                    QueryToDataSet(ctx.Conn,
                                   QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE BELGEID = ? "
                                                  "AND TALEPID = ? AND %2 = ?")
                                       .arg(AFamily.LinkTable, AFamily.Kind),
                                   {belge, talep, kind})
                        .Value(0, QStringLiteral("N"))
                        .AsLargeInt() > 0;
                // A document saved again keeps its link; a new one takes only
                // a waiting request.
                if (state >= 0 && !linked && !IsWaiting(AFamily, state, kind))
                    ctx.Raise(kTalepBeklemedeDegil);
                // Runs after the refusal, so a refused request gets no link from this call.
                inner(ctx);
                // For a request that is not there (-1) nothing is refused above and nothing
                // approved here; what happens is left to the inner procedure.
                if (state >= 0)
                    ctx.Conn.Write(QStringLiteral("UPDATE %1 SET DURUMU = ?, ROWVERSION = "
                                                  "ROWVERSION + 1 WHERE ID = ?")
                                       .arg(AFamily.Main),
                                   {int(TalepDurumu::Onaylandi), talep});
                // A document first saved from request 4 and then from request 9 approves 9 and
                // sends 4 back to waiting, unless another document still names 4. The request just
                // approved is left out.
                for (qint64 other : before)
                    if (other != talep)
                        ReopenIfUnlinked(ctx.Conn, AFamily, other);
            }});
    }
    if (const TProcDef *target = ACat.Find(AFamily.TargetDelete)) {
        const TProcFunction inner = target->Body;
        ACat.Register(TProcDef{target->Name, target->Params, [inner, AFamily](TProcContext &ctx) {
                                   // Read before the delete: the links of an order, for instance,
                                   // go with its header, and the requests could not be found
                                   // afterwards.
                                   const QList<qint64> linked = LinkedRequests(
                                       ctx.Conn, AFamily, ctx.Int64(QStringLiteral("@ID")));
                                   inner(ctx);
                                   // Reached once the delete has gone through, so the count no
                                   // longer includes the deleted document. A request that another
                                   // document still names stays approved.
                                   for (qint64 talep : linked)
                                       ReopenIfUnlinked(ctx.Conn, AFamily, talep);
                               }});
    }
}
} // namespace

// Brings the tables, the documents' procedures and the request procedures together, in that order.
// Later calls return at once; a second pass would put another wrapper around the links and deletes
// already wrapped.
void RegisterTalepDatabase() {
    if (!FirstRegistration(&RegisterTalepDatabase))
        return;
    // The registrations below look up the table definitions while they build their parameter
    // lists, so the tables must be declared by then.
    DeclareTalepTables();
    // The documents' links and deletes are wrapped: theirs come first.
    RegisterFaturaDatabase();
    RegisterIrsaliyeDatabase();
    RegisterSiparisDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The header, browse and line procedures do not depend on one another, while WrapLinks needs
    // the documents' procedures registered above.
    for (const TFamily &family : Families()) {
        RegisterHeader(cat, family);
        RegisterBrowse(cat, family);
        RegisterLines(cat, family);
        WrapLinks(cat, family);
    }
}
