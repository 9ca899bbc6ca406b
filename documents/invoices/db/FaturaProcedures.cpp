// The invoice procedures: the header's with its document-code rule, and the
// list, insert, update and delete of every set below it.
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "documents/common/TradeHeader.h"
#include "documents/db/DocumentSetProcedures.h"
#include "documents/db/TradeLineDatabase.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "documents/invoices/db/FaturaDeclarations.h"
#include "documents/invoices/db/FaturaPostings.h"
#include "stock/db/StokVirmanProcedures.h"
#include <map>

#include <QSqlQuery>

namespace {
using namespace FaturaTables;
using ProcParams::P;
using ProcParams::Required;

const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

// The references a client sends 0 for when there is none: stored as NULL,
// since the reference must hold.
const QStringList kOptionalIds{QStringLiteral("CARIADRESID"),     QStringLiteral("CARIYETKILIID"),
                               QStringLiteral("DOVIZID"),         QStringLiteral("FIYATTIPID"),
                               QStringLiteral("MASRAFMERKEZIID"), QStringLiteral("PLASIYERID"),
                               QStringLiteral("DEPOID")};

// What an insert or an update writes. The client sends the whole row each
// time and leaves a parameter unset where its cell is empty ("@PLASIYERID",
// "@DEPOID", "@SONKULLANMATARIHI" ...), so an unset parameter writes its
// default (a salesman taken off a stored line is gone), except for a column
// the row is not made without, which keeps what is stored.
std::vector<std::pair<QString, QVariant>> SaveValues(const TTableDef &ATable,
                                                     const TProcContext &ACtx, bool AUpdate) {
    std::vector<std::pair<QString, QVariant>> values;
    for (const TColumnDef &c : ATable.Columns) {
        const QString p = QLatin1Char('@') + c.Name.toUpper();
        if (ACtx.IsUnset(p) && (!AUpdate || (c.NotNull && c.Default.isNull())))
            continue; // the table's default on an insert; a required column keeps its value
        QVariant value = ACtx.Param(p);
        qint64 n = 0;
        if (kOptionalIds.contains(c.Name) && !c.NotNull && WholeNumberOf(value, n) && n == 0)
            value = QVariant();
        values.emplace_back(c.Name, value);
    }
    return values;
}

// A set below the header or a line: its table, its parent column and what
// its list reads besides its own columns.
struct TSetDef {
    QString Table;
    QString Parent;      // BELGEID or DETAYID
    QString JoinColumns; // ", S.STOKKODU, ..." (declared names only)
    QString Joins;       // " LEFT JOIN ..."
    QString Order;       // " ORDER BY ..."
    bool DeleteByParent; // the delete takes "@" + parent, not "@ID"
    bool Updates;        // has an update procedure
};

void RegisterSet(TProcCatalogue &ACat, const TSetDef &ASet) {
    const QString sql =
        QStringLiteral("SELECT X.*%1 FROM %2 X%3 WHERE X.%4 = ?%5")
            .arg(ASet.JoinColumns, ASet.Table, ASet.Joins, ASet.Parent,
                 ASet.Order.isEmpty() ? QStringLiteral(" ORDER BY X.ID") : ASet.Order);
    RegisterDocumentSet(ACat, {ASet.Table, ASet.Parent, sql, ASet.DeleteByParent, ASet.Updates,
                               [](const TTableDef &ATable, const TProcContext &ACtx, bool AUpdate) {
                                   return SaveValues(ATable, ACtx, AUpdate);
                               }});
}

// The expense type's name and flags, NULL while the expense types are not
// declared in this installation.
QString ExpenseTypeColumns() {
    using namespace OptionalJoin;
    return QStringLiteral(", ") +
           ColumnOf(MasrafTip, QStringLiteral("M"), QStringLiteral("MASRAFADI"),
                    QStringLiteral("MASRAFADI"), QStringLiteral("VARCHAR(100)")) +
           QStringLiteral(", ") +
           ColumnOf(MasrafTip, QStringLiteral("M"), QStringLiteral("ISMALIYET"),
                    QStringLiteral("ISMALIYET"), QStringLiteral("INTEGER")) +
           QStringLiteral(", ") +
           ColumnOf(MasrafTip, QStringLiteral("M"), QStringLiteral("ISTOPLAM"),
                    QStringLiteral("ISTOPLAM"), QStringLiteral("INTEGER"));
}

// The names a stock or model line shows beside its IDs.
QString LineJoins(const QString &AItemTable, const QString &AItemColumn) {
    return QStringLiteral(" LEFT JOIN %1 S ON S.ID = X.%2"
                          " LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID"
                          " LEFT JOIN TBL_DEPO_MAIN D ON D.ID = X.DEPOID")
        .arg(AItemTable, AItemColumn);
}

void RegisterSets(TProcCatalogue &ACat) {
    const QString byLine = QStringLiteral(" ORDER BY X.KALEMNO, X.ID");
    // The salesman's code of a line, for the register movement files.
    QString plasiyerJoin = OptionalJoin::JoinById(
        QStringLiteral("TBL_PLASIYER_MAIN"), QStringLiteral("P"), QStringLiteral("X.PLASIYERID"));
    if (!plasiyerJoin.isEmpty())
        plasiyerJoin.prepend(QLatin1Char(' '));
    RegisterSet(ACat, {Adres, QStringLiteral("BELGEID"), {}, {}, {}, false, true});
    RegisterSet(
        ACat,
        {Detay, QStringLiteral("BELGEID"),
         QStringLiteral(", S.STOKKODU, S.STOKADI, B.BIRIM, D.DEPOADI, S.PLUNO, "
                        "S.DEPTNO, ") +
             OptionalJoin::ColumnOf(QStringLiteral("TBL_PLASIYER_MAIN"), QStringLiteral("P"),
                                    QStringLiteral("PLASIYERKODU"), QStringLiteral("PLASIYERKODU"),
                                    QStringLiteral("VARCHAR(20)")),
         LineJoins(QStringLiteral("TBL_STOK_MAIN"), QStringLiteral("STOKID")) + plasiyerJoin,
         byLine, false, true});
    RegisterSet(ACat, {Serino, QStringLiteral("DETAYID"), {}, {}, {}, true, false});
    RegisterSet(ACat, {Kunye, QStringLiteral("DETAYID"), {}, {}, {}, true, false});
    const QString expenseJoin =
        OptionalJoin::JoinById(MasrafTip, QStringLiteral("M"), QStringLiteral("X.MASRAFTIPID"));
    RegisterSet(ACat, {DetayMasraf,
                       QStringLiteral("DETAYID"),
                       ExpenseTypeColumns(),
                       expenseJoin.isEmpty() ? QString() : QLatin1Char(' ') + expenseJoin,
                       {},
                       false,
                       true});
    RegisterSet(ACat, {MainMasraf,
                       QStringLiteral("BELGEID"),
                       ExpenseTypeColumns(),
                       expenseJoin.isEmpty() ? QString() : QLatin1Char(' ') + expenseJoin,
                       {},
                       false,
                       true});
    RegisterSet(ACat, {ModelDetay, QStringLiteral("BELGEID"),
                       QStringLiteral(", S.MODELKODU, S.MODELADI, B.BIRIM, D.DEPOADI"),
                       LineJoins(QStringLiteral("TBL_MODEL_MAIN"), QStringLiteral("MODELID")),
                       byLine, false, true});
    RegisterSet(ACat, {ModelStok, QStringLiteral("DETAYID"), {}, {}, {}, true, false});
    RegisterSet(ACat, {TalepDonusum, QStringLiteral("BELGEID"), {}, {}, {}, true, false});

    // A model line is saved with all its variant rows after it and no
    // delete of the old ones: its update removes them, so that they are not
    // there twice.
    const TProcDef *modelUpdate = ACat.Find(QStringLiteral("SP_FATURA_MODEL_DETAY_UPDATE"));
    ACat.Register(TProcDef{
        modelUpdate->Name, modelUpdate->Params, [](TProcContext &ctx) {
            const TTableDef &t = Declared(ModelDetay);
            UpdateRecord(ctx, t, SaveValues(t, ctx, true));
            ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE DETAYID = ?").arg(ModelStok),
                           {ctx.Int64(QStringLiteral("@ID"))});
        }});
    // A stock line posts its movement as it is written and takes it along
    // when it goes.
    const TProcDef *lineInsert = ACat.Find(QStringLiteral("SP_FATURA_DETAY_INSERT"));
    ACat.Register(TProcDef{lineInsert->Name, lineInsert->Params, [](TProcContext &ctx) {
                               const TTableDef &t = Declared(Detay);
                               InsertRecord(ctx, t, SaveValues(t, ctx, false));
                               PostFaturaLine(ctx.Conn, ctx.ReturnValue.toLongLong(), true);
                           }});
    const TProcDef *lineUpdate = ACat.Find(QStringLiteral("SP_FATURA_DETAY_UPDATE"));
    ACat.Register(TProcDef{lineUpdate->Name, lineUpdate->Params, [](TProcContext &ctx) {
                               const TTableDef &t = Declared(Detay);
                               UpdateRecord(ctx, t, SaveValues(t, ctx, true));
                               PostFaturaLine(ctx.Conn, ctx.Int64(QStringLiteral("@ID")));
                           }});
    const TProcDef *lineDelete = ACat.Find(QStringLiteral("SP_FATURA_DETAY_DELETE"));
    ACat.Register(TProcDef{lineDelete->Name, lineDelete->Params, [](TProcContext &ctx) {
                               const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                               RemoveFaturaLine(ctx.Conn, id);
                               TableWriter::DeleteRecord(ctx.Conn, Declared(Detay), id);
                           }});
    // An invoice comes from one request: a second link replaces the first
    // (the save sends the link again each time the invoice is saved).
    const TProcDef *link = ACat.Find(QStringLiteral("SP_FATURA_TALEP_DONUSUM_INSERT"));
    // The link is made once (the unique index holds it under workstations
    // saving at once), and the request is approved by it.
    ACat.Register(TProcDef{
        link->Name, link->Params, [](TProcContext &ctx) {
            const TTableDef &t = Declared(TalepDonusum);
            const qint64 belge = ctx.Int64(QStringLiteral("@BELGEID"));
            const qint64 talep = ctx.Int64(QStringLiteral("@TALEPID"));
            const qint64 kind = ctx.Int64(QStringLiteral("@FATTYPE"));
            ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE BELGEID = ? AND "
                                          "(TALEPID <> ? OR FATTYPE <> ?)")
                               .arg(t.Name),
                           {belge, talep, kind});
            qint64 id = TableWriter::InsertIfMissing(
                ctx.Conn, t,
                {QStringLiteral("BELGEID"), QStringLiteral("TALEPID"), QStringLiteral("FATTYPE")},
                {{QStringLiteral("BELGEID"), belge},
                 {QStringLiteral("TALEPID"), talep},
                 {QStringLiteral("FATTYPE"), kind}});
            if (id == 0)
                id = QueryToDataSet(ctx.Conn,
                                    QStringLiteral("SELECT ID FROM %1 WHERE "
                                                   "BELGEID = ? AND TALEPID = ? "
                                                   "AND FATTYPE = ?")
                                        .arg(t.Name),
                                    {belge, talep, kind})
                         .Value(0, QStringLiteral("ID"))
                         .AsLargeInt();
            ctx.SetReturn(id);
            ctx.Conn.Write(QStringLiteral("UPDATE %1 SET DURUMU = 1 WHERE ID = ?").arg(FaturaTalep),
                           {talep});
        }});
}

// ---------------------------------------------------------------- the header

// Another invoice of the type and account with the code, refused. The
// caller holds the account's row locked, so that of two workstations saving
// one code at once the second sees the first's row.
void RefuseTakenCode(TProcContext &ACtx, qint64 AID, const QString &AKod, int ATip,
                     qint64 ACariID) {
    const QString kod = AKod.trimmed();
    if (kod.isEmpty() || !CodeIsChecked(ATip))
        return;
    const TDataSet other = QueryToDataSet(
        ACtx.Conn,
        QStringLiteral("SELECT ID FROM %1 WHERE HAREKETTIPID = ? AND CARIID = ? AND BELGEKODU = ? "
                       "AND ID <> ?")
            .arg(Main),
        {ATip, ACariID, kod, AID});
    if (!other.IsEmpty())
        ACtx.Raise(TakenCodeText(kod));
}

void LockAccount(TConnection &AConn, qint64 ACariID) {
    AConn
        .Exec(QStringLiteral("SELECT ID FROM TBL_CARI_MAIN WHERE ID = ?") + AConn.ForUpdate(),
              {ACariID})
        .finish();
}

// The code, type and account the saved header will have: the given ones, or
// for an update the stored ones where none is given.
struct TCodeKey {
    QString Kod;
    int Tip = 0;
    qint64 CariID = 0;
    // What the stored header's stock movements carry besides.
    QDateTime Tarih;
    qint64 DepoID = 0;
};
TCodeKey KeyOf(TProcContext &ACtx, qint64 AStoredID, bool AGiven = true) {
    TCodeKey key;
    if (AStoredID > 0) {
        const TDataSet stored = QueryToDataSet(
            ACtx.Conn,
            QStringLiteral("SELECT BELGEKODU, HAREKETTIPID, CARIID, BELGETARIHI, DEPOID FROM %1 "
                           "WHERE ID = ?")
                .arg(Main),
            {AStoredID});
        if (!stored.IsEmpty()) {
            key.Tarih = stored.Value(0, QStringLiteral("BELGETARIHI")).AsDateTime();
            key.DepoID = stored.Value(0, QStringLiteral("DEPOID")).AsLargeInt();
            key.Kod = stored.Value(0, QStringLiteral("BELGEKODU")).AsString();
            key.Tip = stored.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger();
            key.CariID = stored.Value(0, QStringLiteral("CARIID")).AsLargeInt();
        }
    }
    if (!AGiven)
        return key;
    if (!ACtx.IsUnset(QStringLiteral("@BELGEKODU")))
        key.Kod = ACtx.Str(QStringLiteral("@BELGEKODU"));
    if (!ACtx.IsUnset(QStringLiteral("@HAREKETTIPID")))
        key.Tip = ACtx.Int(QStringLiteral("@HAREKETTIPID"));
    if (!ACtx.IsUnset(QStringLiteral("@CARIID")))
        key.CariID = ACtx.Int64(QStringLiteral("@CARIID"));
    return key;
}

// The stored header locked; refused when it is gone or when "@ROWVERSION"
// names another version than the stored one. The account goes first, as in
// the insert and the update: a save and a delete of one invoice taking the
// two locks in opposite orders would each wait for the other.
void RefuseStaleDelete(TProcContext &ACtx, qint64 AID) {
    const TDataSet cari = QueryToDataSet(
        ACtx.Conn, QStringLiteral("SELECT CARIID FROM %1 WHERE ID = ?").arg(Main), {AID});
    if (!cari.IsEmpty() && cari.Value(0, QStringLiteral("CARIID")).AsLargeInt() > 0)
        LockAccount(ACtx.Conn, cari.Value(0, QStringLiteral("CARIID")).AsLargeInt());
    const TDataSet row = QueryToDataSet(
        ACtx.Conn,
        QStringLiteral("SELECT ROWVERSION FROM %1 WHERE ID = ?").arg(Main) + ACtx.Conn.ForUpdate(),
        {AID});
    if (row.IsEmpty())
        TableWriter::RefuseMissingRecord(AID);
    if (!ACtx.IsNull(QStringLiteral("@ROWVERSION")) &&
        row.Value(0, QStringLiteral("ROWVERSION")).AsLargeInt() !=
            ACtx.Int64(QStringLiteral("@ROWVERSION")))
        ACtx.Raise(QStringLiteral("Kayıt Siz Çağırdıktan Sonra Başka Bir Kullanıcı Tarafından "
                                  "Değiştirilmiş.!\r\nSilinmedi; Lütfen Kaydı Tekrar Çağırınız."));
}

// The header as the form reads it: its columns, the names beside its IDs,
// the conversion it was made from and its row version.
void MainList(TProcContext &ACtx) {
    // The register movement files take the cashier and the time of the
    // receipt from the user who made the invoice and when.
    QString sql = QStringLiteral("SELECT F.*, C.RESIM AS CARIRESIM, U.USERCODE AS CREATEUSERCODE, "
                                 "F.CREATEDATE AS BELGESAATI, ") +
                  TradeHeaderNameColumns() + QStringLiteral(" FROM TBL_FATURA_MAIN F") +
                  TradeHeaderNameJoins(QStringLiteral("F")) +
                  QStringLiteral(" LEFT JOIN TBL_USER_MAIN U ON U.ID = F.CREATEUSERID");
    QStringList where;
    std::vector<QVariant> binds;
    if (!ACtx.IsNull(QStringLiteral("@ID"))) {
        where << QStringLiteral("F.ID = ?");
        binds.push_back(ACtx.Int64(QStringLiteral("@ID")));
    }
    if (!ACtx.IsNull(QStringLiteral("@HAREKETTIPID"))) {
        where << QStringLiteral("F.HAREKETTIPID = ?");
        binds.push_back(ACtx.Int(QStringLiteral("@HAREKETTIPID")));
    }
    // Whole days: from the start of the first to the end of the last.
    if (!ACtx.IsNull(QStringLiteral("@BASLANGICTARIHI"))) {
        where << QStringLiteral("F.BELGETARIHI >= ?");
        binds.push_back(
            ACtx.Param(QStringLiteral("@BASLANGICTARIHI")).toDateTime().date().startOfDay());
    }
    if (!ACtx.IsNull(QStringLiteral("@BITISTARIHI"))) {
        where << QStringLiteral("F.BELGETARIHI < ?");
        binds.push_back(
            ACtx.Param(QStringLiteral("@BITISTARIHI")).toDateTime().date().addDays(1).startOfDay());
    }
    const QString filter = where.isEmpty()
                               ? QString()
                               : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += filter + QStringLiteral(" ORDER BY F.ID");
    const TDataSet rows = QueryToDataSet(ACtx.Conn, sql, binds);

    // The e-invoice codes and the conversion sources of all the rows, read
    // once for the list rather than once a row (a day-end list holds
    // thousands).
    const QString ofRows =
        QStringLiteral("(SELECT F.ID FROM TBL_FATURA_MAIN F") + filter + QLatin1Char(')');
    std::map<std::pair<qint64, int>, QVariant> eKodlar;
    if (!rows.IsEmpty() && OptionalJoin::HasTable(QStringLiteral("TBL_EFATURA_RECEIVE_MAIN"))) {
        const TDataSet e = QueryToDataSet(
            ACtx.Conn,
            QStringLiteral("SELECT BELGEID, HAREKETTIPID, BELGEKODU FROM TBL_EFATURA_RECEIVE_MAIN "
                           "WHERE BELGEID IN ") +
                ofRows + QStringLiteral(" ORDER BY ID"),
            binds);
        for (int i = 0; i < e.RecordCount(); ++i)
            eKodlar.try_emplace({e.Value(i, QStringLiteral("BELGEID")).AsLargeInt(),
                                 e.Value(i, QStringLiteral("HAREKETTIPID")).AsInteger()},
                                e.Value(i, QStringLiteral("BELGEKODU")).Value());
    }
    // The sources of a converted invoice, as one kind and a comma list.
    std::map<qint64, std::pair<QString, QStringList>> kaynaklar;
    if (!rows.IsEmpty()) {
        const TDataSet links = QueryToDataSet(
            ACtx.Conn,
            QStringLiteral("SELECT HEDEFID, TIP, KAYNAKID FROM TBL_DONUSUM_MAIN WHERE TIP IN "
                           "('SF', 'IF') AND HEDEFID IN ") +
                ofRows + QStringLiteral(" ORDER BY ID"),
            binds);
        for (int l = 0; l < links.RecordCount(); ++l) {
            auto &[kind, ids] = kaynaklar[links.Value(l, QStringLiteral("HEDEFID")).AsLargeInt()];
            const QString t = links.Value(l, QStringLiteral("TIP")).AsString();
            if (kind.isEmpty())
                kind = t;
            if (t == kind)
                ids << QString::number(links.Value(l, QStringLiteral("KAYNAKID")).AsLargeInt());
        }
    }
    QStringList columns = rows.Columns();
    columns << QStringLiteral("EFATURAKODU") << QStringLiteral("DONUSUMTIP")
            << QStringLiteral("DONUSUMIDS");
    TDataSet out(columns);
    for (int r = 0; r < rows.RecordCount(); ++r) {
        std::vector<QVariant> row = rows.Row(r);
        const qint64 id = rows.Value(r, QStringLiteral("ID")).AsLargeInt();
        const int tip = rows.Value(r, QStringLiteral("HAREKETTIPID")).AsInteger();
        const auto e = eKodlar.find({id, tip});
        row.push_back(e == eKodlar.end() ? QVariant() : e->second);
        const auto k = kaynaklar.find(id);
        const bool linked = k != kaynaklar.end() && !k->second.first.isEmpty();
        row.push_back(linked ? QVariant(k->second.first) : QVariant());
        row.push_back(linked ? QVariant(k->second.second.join(QLatin1Char(','))) : QVariant());
        out.AddRow(std::move(row));
    }
    ACtx.AddResult(std::move(out));
}

void RegisterMain(TProcCatalogue &ACat) {
    const TTableDef &main = Declared(Main);
    const QString stem = main.Stem();
    ACat.Register(TProcDef{QStringLiteral("SP_FATURA_MAIN_LIST"),
                           {P("@ID", TParamType::Integer), P("@HAREKETTIPID", TParamType::Integer),
                            P("@BASLANGICTARIHI", TParamType::DateTime),
                            P("@BITISTARIHI", TParamType::DateTime)},
                           MainList,
                           true});
    ACat.Register(TProcDef{QStringLiteral("SP_FATURA_MAIN_INSERT"), RecordParams(main, false),
                           [](TProcContext &ctx) {
                               const TTableDef &t = Declared(Main);
                               const TCodeKey key = KeyOf(ctx, 0);
                               LockAccount(ctx.Conn, key.CariID);
                               RefuseTakenCode(ctx, 0, key.Kod, key.Tip, key.CariID);
                               InsertRecord(ctx, t, SaveValues(t, ctx, false));
                               PostFaturaHeader(ctx.Conn, ctx.ReturnValue.toLongLong(), false);
                           }});
    ACat.Register(TProcDef{
        QStringLiteral("SP_FATURA_MAIN_UPDATE"), RecordParams(main, true), [](TProcContext &ctx) {
            const TTableDef &t = Declared(Main);
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            const TCodeKey stored = KeyOf(ctx, id, false);
            const TCodeKey key = KeyOf(ctx, id);
            LockAccount(ctx.Conn, key.CariID);
            RefuseTakenCode(ctx, id, key.Kod, key.Tip, key.CariID);
            // Another type posts under another type: the old
            // movements go first.
            if (stored.Tip != key.Tip)
                RemoveFaturaPostings(ctx.Conn, id);
            UpdateRecord(ctx, t, SaveValues(t, ctx, true));
            const TCodeKey saved = KeyOf(ctx, id, false);
            PostFaturaHeader(ctx.Conn, id,
                             saved.Tip != stored.Tip || saved.Kod != stored.Kod ||
                                 saved.CariID != stored.CariID || saved.Tarih != stored.Tarih ||
                                 saved.DepoID != stored.DepoID);
        }});
    // The lines and every sub-record go with the header (the references
    // cascade), and its movements with it; the conversion links are the
    // document's to remove in the same transaction. With the version the
    // caller loaded, an invoice saved over since is refused, deleting nothing.
    ACat.Register(
        TProcDef{QStringLiteral("SP_FATURA_MAIN_DELETE"),
                 {Required("@ID", TParamType::Integer), P("@ROWVERSION", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                     RefuseStaleDelete(ctx, id);
                     RemoveFaturaPostings(ctx.Conn, id);
                     TableWriter::DeleteRecord(ctx.Conn, Declared(Main), id);
                 }});
    ACat.Register(TProcDef{
        QStringLiteral("SP_FATURA_MAIN_EXIST"),
        {P("@ID", TParamType::Integer), P("@BELGEKODU", TParamType::String),
         Required("@HAREKETTIPID", TParamType::Integer), P("@CARIID", TParamType::Integer)},
        [](TProcContext &ctx) {
            if (ctx.IsNull(QStringLiteral("@CARIID")))
                return;
            RefuseTakenCode(
                ctx, ctx.IsNull(QStringLiteral("@ID")) ? 0 : ctx.Int64(QStringLiteral("@ID")),
                ctx.Str(QStringLiteral("@BELGEKODU")), ctx.Int(QStringLiteral("@HAREKETTIPID")),
                ctx.Int64(QStringLiteral("@CARIID")));
        },
        true});
    RequireOnSave(ACat, stem,
                  {{"@CARIID", "Cari Seçimi Yapılmamış.!"},
                   {"@BELGETARIHI", "Belge Tarihi Boş Geçilemez.!"},
                   {"@HAREKETTIPID", "Hareket Tipi Boş Geçilemez.!"},
                   {"@DEPOID", "Depo Seçimi Yapılmamış.!"}});
}

// A stock's movements moved to another stock take the invoice rows that
// name it along: the lines, their serial numbers and the model lines'
// variant rows of the invoices dated in the range.
void AddVirmanSteps() {
    const QString inRange =
        QStringLiteral("SELECT ID FROM TBL_FATURA_MAIN WHERE BELGETARIHI >= ? AND BELGETARIHI < ?");
    AddStokVirmanStep(Detay, [inRange](TConnection &AConn, const TStokVirmanRequest &AReq) {
        MoveStokRows(AConn, Detay, QStringLiteral("STOKID"), AReq.SourceID, AReq.TargetID,
                     QStringLiteral("BELGEID IN (%1)").arg(inRange), {AReq.From, AReq.Until});
    });
    AddStokVirmanStep(Serino, [inRange](TConnection &AConn, const TStokVirmanRequest &AReq) {
        MoveStokRows(AConn, Serino, QStringLiteral("STOKID"), AReq.SourceID, AReq.TargetID,
                     QStringLiteral("DETAYID IN (SELECT ID FROM %1 WHERE BELGEID IN (%2))")
                         .arg(Detay, inRange),
                     {AReq.From, AReq.Until});
    });
    AddStokVirmanStep(ModelStok, [inRange](TConnection &AConn, const TStokVirmanRequest &AReq) {
        MoveStokRows(AConn, ModelStok, QStringLiteral("STOKID"), AReq.SourceID, AReq.TargetID,
                     QStringLiteral("DETAYID IN (SELECT ID FROM %1 WHERE BELGEID IN (%2))")
                         .arg(ModelDetay, inRange),
                     {AReq.From, AReq.Until});
    });
}
} // namespace

QString TakenCodeText(const QString &ABelgeKodu) {
    return QStringLiteral("%1 Belge Kodlu Başka Bir Fatura Bu Cari İçin Zaten Kayıtlı.!")
        .arg(ABelgeKodu.trimmed());
}

bool CodeIsChecked(int AHareketTipID) {
    return AHareketTipID != HareketTip::PosSatisFaturasi &&
           AHareketTipID != HareketTip::PosIadeFaturasi;
}

qint64 FaturaOfCode(TConnection &AConn, const QString &ABelgeKodu, int AHareketTipID) {
    const TDataSet found = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT ID FROM %1 WHERE HAREKETTIPID = ? AND BELGEKODU = ? ORDER BY ID")
            .arg(Main),
        {AHareketTipID, ABelgeKodu.trimmed()});
    return found.IsEmpty() ? 0 : found.Value(0, QStringLiteral("ID")).AsLargeInt();
}

namespace {
// The quick-sale invoice's special rights, for every user not given.
void AddHizliSatisRights(TConnection &AConn) {
    AddDocumentSpecialRights(
        AConn,
        {{HizliSatisYetki::Gecis, QStringLiteral("Hızlı Satışta Kaydetmeden Belge Geçiş Yetkisi")},
         {HizliSatisYetki::Yeni, QStringLiteral("Hızlı Satışta Kaydetmeden Yeni Belge Yetkisi")},
         {HizliSatisYetki::Cikis, QStringLiteral("Hızlı Satışta Kaydetmeden Çıkış Yetkisi")},
         {HizliSatisYetki::Vazgec, QStringLiteral("Hızlı Satışta Vazgeçme Yetkisi")},
         {HizliSatisYetki::SatirSil, QStringLiteral("Hızlı Satışta Satır Silme Yetkisi")}});
}
} // namespace

void RegisterFaturaDatabase() {
    if (!FirstRegistration(&RegisterFaturaDatabase))
        return;
    DeclareFaturaTables();
    TSchema::Company().AddSeed(AddHizliSatisRights);
    TSchema::Company().AddUpgrade(
        {7, QStringLiteral("Hızlı satış özel yetkileri"), AddHizliSatisRights});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterMain(cat);
    RegisterSets(cat);
    AddVirmanSteps();
    RequireTradeLineValues(cat, QStringLiteral("FATURA_DETAY"), "@STOKID",
                           "Stok Bilgisi Boş Geçilemez.!");
    RequireTradeLineValues(cat, QStringLiteral("FATURA_MODEL_DETAY"), "@MODELID",
                           "Model Bilgisi Boş Geçilemez.!");
    RequireOnSave(cat, QStringLiteral("FATURA_DETAY_SERINO"),
                  {{"@SERINO", "Seri No Boş Geçilemez.!"}});
    RequireOnSave(cat, QStringLiteral("FATURA_DETAY_KUNYE"),
                  {{"@KUNYENO", "Künye No Boş Geçilemez.!"}});
    for (const char *stem : {"FATURA_DETAY_MASRAF", "FATURA_MAIN_MASRAF"})
        RequireOnSave(cat, QLatin1String(stem),
                      {{"@MASRAFTIPID", "Masraf Tipi Boş Geçilemez.!"},
                       {"@KDV", "KDV Boş Geçilemez.!"},
                       {"@MIKTAR", "Miktar Boş Geçilemez.!"},
                       {"@FIYAT", "Fiyat Boş Geçilemez.!"},
                       {"@ARATOPLAM", "Ara Toplam Boş Geçilemez.!"},
                       {"@TOPLAMTUTAR", "Toplam Tutar Boş Geçilemez.!"}});
}
