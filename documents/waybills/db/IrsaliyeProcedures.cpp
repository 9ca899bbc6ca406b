// The waybill procedures: the header's, the list, insert, update and delete
// of every set below it, the status-only update, and the conversion links
// that close and reopen a waybill.
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/document/Document.h"
#include "documents/common/TradeHeader.h"
#include "documents/db/DocumentSetProcedures.h"
#include "documents/db/TradeLineDatabase.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"
#include "documents/waybills/db/IrsaliyeListProcedures.h"
#include "documents/waybills/db/IrsaliyeReport.h"

namespace {
using namespace IrsaliyeTables;
using ProcParams::P;
using ProcParams::Required;

const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

const QString kKapaliText =
    QStringLiteral("Kapalı Durumdaki İrsaliyeler Üzerinde, Dönüştürüldükleri \r\nBelgeler "
                   "Silinmedikçe İşlem Yapılamaz.!");
const QString kKapatilamazText =
    QStringLiteral("Açık Durumdaki İrsaliyeler, Dönüşüm Yapılmadan\r\nKapalı Duruma Alınamazlar.!");
const QString kIptalText =
    QStringLiteral("İptal Durumdaki İrsaliyeler,\r\nSadece Açık Duruma Getirilebilirler.!");

// A set below the header or a line: its table, its parent column and what
// its list reads besides its own columns.
struct TSetDef {
    QString Table;
    QString Parent;      // BELGEID or DETAYID
    QString JoinColumns; // ", S.STOKKODU, ..." (declared names only)
    QString Joins;       // " LEFT JOIN ..."
    bool DeleteByParent; // the delete takes "@" + parent, not "@ID"
    bool Updates;        // has an update procedure
};

void RegisterSet(TProcCatalogue &ACat, const TSetDef &ASet) {
    const QString numbered = Declared(ASet.Table).Column(QStringLiteral("KALEMNO"))
                                 ? QStringLiteral("X.KALEMNO, ")
                                 : QString();
    const QString list = QStringLiteral("SELECT X.*%1 FROM %2 X%3 WHERE X.%4 = ? ORDER BY %5X.ID")
                             .arg(ASet.JoinColumns, ASet.Table, ASet.Joins, ASet.Parent, numbered);
    RegisterDocumentSet(ACat, {ASet.Table, ASet.Parent, list, ASet.DeleteByParent, ASet.Updates,
                               [](const TTableDef &ATable, const TProcContext &ACtx, bool AUpdate) {
                                   return DocumentSaveValues(ATable, ACtx, AUpdate);
                               }});
}

QString LineJoins(const QString &AItemTable, const QString &AItemColumn) {
    return QStringLiteral(" LEFT JOIN %1 S ON S.ID = X.%2"
                          " LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID")
        .arg(AItemTable, AItemColumn);
}

void RegisterSets(TProcCatalogue &ACat) {
    RegisterSet(
        ACat, {Detay, QStringLiteral("BELGEID"), QStringLiteral(", S.STOKKODU, S.STOKADI, B.BIRIM"),
               LineJoins(QStringLiteral("TBL_STOK_MAIN"), QStringLiteral("STOKID")), false, true});
    RegisterSet(ACat, {Serino, QStringLiteral("DETAYID"), {}, {}, true, false});
    RegisterSet(ACat, {ModelDetay, QStringLiteral("BELGEID"),
                       QStringLiteral(", S.MODELKODU, S.MODELADI, B.BIRIM"),
                       LineJoins(QStringLiteral("TBL_MODEL_MAIN"), QStringLiteral("MODELID")),
                       false, true});
    RegisterSet(ACat, {ModelStok, QStringLiteral("DETAYID"), {}, {}, true, false});
    RegisterSet(ACat, {TalepDonusum, QStringLiteral("BELGEID"), {}, {}, true, false});

    // A model line is saved with all its variant rows after it and no delete
    // of the old ones: its update removes them, so that after every save the
    // stored variant rows are exactly the line's list, never twice.
    const TProcDef *modelUpdate = ACat.Find(QStringLiteral("SP_IRSALIYE_MODEL_DETAY_UPDATE"));
    ACat.Register(TProcDef{
        modelUpdate->Name, modelUpdate->Params, [](TProcContext &ctx) {
            const TTableDef &t = Declared(ModelDetay);
            ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE DETAYID = ?").arg(ModelStok),
                           {ctx.Int64(QStringLiteral("@ID"))});
            UpdateRecord(ctx, t, DocumentSaveValues(t, ctx, true));
        }});

    // The request link is sent again at every save of the waybill: it is
    // made once (the unique index holds it under workstations saving at
    // once); the link's ID either way.
    const TProcDef *link = ACat.Find(QStringLiteral("SP_IRSALIYE_TALEP_DONUSUM_INSERT"));
    ACat.Register(TProcDef{
        link->Name, link->Params, [](TProcContext &ctx) {
            const TTableDef &t = Declared(TalepDonusum);
            const QStringList key{QStringLiteral("BELGEID"), QStringLiteral("TALEPID"),
                                  QStringLiteral("IRSTYPE")};
            std::vector<QVariant> binds{ctx.Int64(QStringLiteral("@BELGEID")),
                                        ctx.Int64(QStringLiteral("@TALEPID")),
                                        ctx.Int64(QStringLiteral("@IRSTYPE"))};
            qint64 id = TableWriter::InsertIfMissing(
                ctx.Conn, t, key, {{key[0], binds[0]}, {key[1], binds[1]}, {key[2], binds[2]}});
            if (id == 0)
                id = QueryToDataSet(ctx.Conn,
                                    QStringLiteral("SELECT ID FROM %1 WHERE BELGEID = ? AND "
                                                   "TALEPID = ? AND IRSTYPE = ?")
                                        .arg(t.Name),
                                    binds)
                         .Value(0, QStringLiteral("ID"))
                         .AsLargeInt();
            ctx.SetReturn(id);
        }});
}

// ---------------------------------------------------------------- the header

// The header as the form reads it: its columns with the row version, the
// names beside its IDs (left joins: a name that is gone leaves the waybill)
// and the orders it was made from, as one kind and a comma list.
void MainList(TProcContext &ACtx) {
    const TDataSet rows = TradeHeaderRows(ACtx, Main);
    QStringList columns = rows.Columns();
    columns << QStringLiteral("DONUSUMTIP") << QStringLiteral("DONUSUMIDS");
    TDataSet out(columns);
    for (int r = 0; r < rows.RecordCount(); ++r) {
        std::vector<QVariant> row = rows.Row(r);
        const TDataSet links = QueryToDataSet(
            ACtx.Conn,
            QStringLiteral("SELECT KAYNAKID FROM TBL_DONUSUM_MAIN WHERE HEDEFID = ? AND TIP = "
                           "'SI' ORDER BY ID"),
            {rows.Value(r, QStringLiteral("ID")).AsLargeInt()});
        QStringList ids;
        for (int l = 0; l < links.RecordCount(); ++l)
            ids << QString::number(links.Value(l, QStringLiteral("KAYNAKID")).AsLargeInt());
        row.push_back(ids.isEmpty() ? QVariant() : QVariant(QStringLiteral("SI")));
        row.push_back(ids.isEmpty() ? QVariant() : QVariant(ids.join(QLatin1Char(','))));
        out.AddRow(std::move(row));
    }
    ACtx.AddResult(std::move(out));
}

// The stored waybill locked for the rest of the transaction (two
// workstations deciding on one waybill wait for each other): its version and
// status, or a refusal when it is gone.
struct TStored {
    qint64 Version = 0;
    QString Durumu;
};
TStored LockStored(TConnection &AConn, qint64 AID) {
    const TDataSet row =
        QueryToDataSet(AConn,
                       QStringLiteral("SELECT ROWVERSION, DURUMU FROM %1 WHERE ID = ?").arg(Main) +
                           AConn.ForUpdate(),
                       {AID});
    if (row.IsEmpty())
        TableWriter::RefuseMissingRecord(AID);
    return {row.Value(0, QStringLiteral("ROWVERSION")).AsLargeInt(),
            row.Value(0, QStringLiteral("DURUMU")).AsString().trimmed()};
}

void RefuseStale(TProcContext &ACtx, const TStored &AStored, const QString &AWhat) {
    if (!ACtx.IsNull(QStringLiteral("@ROWVERSION")) &&
        AStored.Version != ACtx.Int64(QStringLiteral("@ROWVERSION")))
        ACtx.Raise(QStringLiteral("Kayıt Siz Çağırdıktan Sonra Başka Bir Kullanıcı Tarafından "
                                  "Değiştirilmiş.!\r\n%1; Lütfen Kaydı Tekrar Çağırınız.")
                       .arg(AWhat));
}

// The status a save may give a waybill stored with AStored: a closed waybill
// is changed by nobody but its conversion, an open one is not closed by
// hand, a cancelled one can only be opened again.
void RefuseStatus(TProcContext &ACtx, const QString &AStored, const QString &AWanted) {
    if (AStored == IrsaliyeDurumu::Kapali)
        ACtx.Raise(kKapaliText);
    if (AWanted == IrsaliyeDurumu::Kapali)
        ACtx.Raise(kKapatilamazText);
    if (AStored == IrsaliyeDurumu::Iptal && AWanted != IrsaliyeDurumu::Acik && !AWanted.isEmpty())
        ACtx.Raise(kIptalText);
}

void UpdateBody(TProcContext &ACtx) {
    const TTableDef &t = Declared(Main);
    const qint64 id = ACtx.Int64(QStringLiteral("@ID"));
    const TStored stored = LockStored(ACtx.Conn, id);
    const QString wanted = ACtx.IsUnset(QStringLiteral("@DURUMU"))
                               ? QString()
                               : ACtx.Str(QStringLiteral("@DURUMU")).trimmed();
    RefuseStatus(ACtx, stored.Durumu, wanted);
    // The full save of a cancelled waybill is refused: it is opened first.
    if (stored.Durumu == IrsaliyeDurumu::Iptal && wanted != IrsaliyeDurumu::Acik)
        ACtx.Raise(kIptalText);
    UpdateRecord(ACtx, t, DocumentSaveValues(t, ACtx, true));
}

// The status-only road of the save: DURUMU, the change date and the change
// user (and the row version, so that a workstation holding the old one is
// refused), for the version the form loaded.
void DurumUpdateBody(TProcContext &ACtx) {
    const qint64 id = ACtx.Int64(QStringLiteral("@ID"));
    const QString wanted = ACtx.Str(QStringLiteral("@DURUMU")).trimmed();
    if (wanted != IrsaliyeDurumu::Acik && wanted != IrsaliyeDurumu::Iptal &&
        wanted != IrsaliyeDurumu::Kapali)
        ACtx.Raise(QStringLiteral("Geçersiz Durum Bilgisi.!"));
    const TStored stored = LockStored(ACtx.Conn, id);
    RefuseStale(ACtx, stored, QStringLiteral("Durum Değiştirilmedi"));
    RefuseStatus(ACtx, stored.Durumu, wanted);
    TableWriter::UpdateRecord(ACtx.Conn, Declared(Main), id, {{QStringLiteral("DURUMU"), wanted}},
                              QVariant(stored.Version));
    ACtx.SetReturn(id);
}

void DeleteBody(TProcContext &ACtx) {
    const qint64 id = ACtx.Int64(QStringLiteral("@ID"));
    const TStored stored = LockStored(ACtx.Conn, id);
    RefuseStale(ACtx, stored, QStringLiteral("Silinmedi"));
    if (stored.Durumu != IrsaliyeDurumu::Acik)
        ACtx.Raise(QStringLiteral("Sadece Açık Durumdaki İrsaliyeler Silinebilir.!"));
    // Everything below the waybill goes with it (the references cascade).
    TableWriter::DeleteRecord(ACtx.Conn, Declared(Main), id);
}

void RegisterMain(TProcCatalogue &ACat) {
    const TTableDef &main = Declared(Main);
    ACat.Register(TProcDef{QStringLiteral("SP_IRSALIYE_MAIN_LIST"),
                           {P("@ID", TParamType::Integer), P("@HAREKETTIPID", TParamType::Integer)},
                           MainList,
                           true});
    // A new waybill is sent without "@DURUMU" and stored open (the column's
    // default); it is closed by its conversion alone.
    ACat.Register(TProcDef{QStringLiteral("SP_IRSALIYE_MAIN_INSERT"), RecordParams(main, false),
                           [](TProcContext &ctx) {
                               if (!ctx.IsUnset(QStringLiteral("@DURUMU")) &&
                                   ctx.Str(QStringLiteral("@DURUMU")).trimmed() ==
                                       IrsaliyeDurumu::Kapali)
                                   ctx.Raise(kKapatilamazText);
                               const TTableDef &t = Declared(Main);
                               InsertRecord(ctx, t, DocumentSaveValues(t, ctx, false));
                           }});
    ACat.Register(
        TProcDef{QStringLiteral("SP_IRSALIYE_MAIN_UPDATE"), RecordParams(main, true), UpdateBody});
    ACat.Register(
        TProcDef{QStringLiteral("SP_IRSALIYE_MAIN_DURUM_UPDATE"),
                 {Required("@ID", TParamType::Integer), Required("@DURUMU", TParamType::String),
                  P("@ROWVERSION", TParamType::Integer)},
                 DurumUpdateBody});
    ACat.Register(
        TProcDef{QStringLiteral("SP_IRSALIYE_MAIN_DELETE"),
                 {Required("@ID", TParamType::Integer), P("@ROWVERSION", TParamType::Integer)},
                 DeleteBody});
    RequireOnSave(ACat, main.Stem(),
                  {{"@CARIID", "Cari Seçimi Yapılmamış.!"},
                   {"@BELGETARIHI", "Belge Tarihi Boş Geçilemez.!"},
                   {"@HAREKETTIPID", "Hareket Tipi Boş Geçilemez.!"},
                   {"@DEPOID", "Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!"}});
}

// ------------------------------------------------------- the status by links

// Whether a link of the kind has a waybill as its source.
bool ClosesWaybill(TProcContext &ACtx) {
    return ACtx.Str(QStringLiteral("@TIP")).trimmed() == kIrsaliyeFaturaDonusum;
}

void SetStatus(TConnection &AConn, qint64 AID, const QString &ADurumu) {
    AConn.Write(QStringLiteral("UPDATE %1 SET DURUMU = ?, ROWVERSION = ROWVERSION + 1 WHERE ID = ?")
                    .arg(Main),
                {ADurumu, AID});
}

// A closed waybill no invoice link names any more is open again.
void ReopenIfUnlinked(TConnection &AConn, qint64 AWaybill) {
    const TDataSet row = QueryToDataSet(
        AConn, QStringLiteral("SELECT DURUMU FROM %1 WHERE ID = ?").arg(Main) + AConn.ForUpdate(),
        {AWaybill});
    if (row.IsEmpty() ||
        row.Value(0, QStringLiteral("DURUMU")).AsString().trimmed() != IrsaliyeDurumu::Kapali)
        return;
    const TDataSet left = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN WHERE KAYNAKID = ? AND TIP = ?"),
        {AWaybill, kIrsaliyeFaturaDonusum});
    if (left.Value(0, QStringLiteral("N")).AsLargeInt() == 0)
        SetStatus(AConn, AWaybill, IrsaliyeDurumu::Acik);
}

// A waybill turned into an invoice is closed by the link; one already closed
// or cancelled is refused, so that of two workstations converting it at once
// one closes it and the other is told (the lock makes the second wait for
// the first's outcome). An invoice saved again deletes its link and writes it
// anew: the waybill is open in between.
void WrapLinks(TProcCatalogue &ACat) {
    RegisterDocumentDatabase();
    const TProcDef *insert = ACat.Find(QStringLiteral("SP_DONUSUM_MAIN_INSERT"));
    const TProcFunction insertBody = insert->Body;
    ACat.Register(TProcDef{
        insert->Name, insert->Params, [insertBody](TProcContext &ctx) {
            if (!ClosesWaybill(ctx)) {
                insertBody(ctx);
                return;
            }
            // A source that is no stored waybill has no status to keep.
            const qint64 source = ctx.Int64(QStringLiteral("@KAYNAKID"));
            const TDataSet row =
                QueryToDataSet(ctx.Conn,
                               QStringLiteral("SELECT DURUMU FROM %1 WHERE ID = ?").arg(Main) +
                                   ctx.Conn.ForUpdate(),
                               {source});
            if (row.IsEmpty()) {
                insertBody(ctx);
                return;
            }
            if (row.Value(0, QStringLiteral("DURUMU")).AsString().trimmed() != IrsaliyeDurumu::Acik)
                ctx.Raise(kIrsaliyeAcikDegil);
            insertBody(ctx);
            SetStatus(ctx.Conn, source, IrsaliyeDurumu::Kapali);
        }});
    const TProcDef *remove = ACat.Find(QStringLiteral("SP_DONUSUM_MAIN_DELETE"));
    const TProcFunction removeBody = remove->Body;
    ACat.Register(TProcDef{remove->Name, remove->Params, [removeBody](TProcContext &ctx) {
                               removeBody(ctx);
                               if (ClosesWaybill(ctx))
                                   ReopenIfUnlinked(ctx.Conn,
                                                    ctx.Int64(QStringLiteral("@KAYNAKID")));
                           }});
    // An invoice deleted by its procedure alone takes the links to the
    // waybills it was made from along, and they are open again.
    const TProcDef *invoiceDelete = ACat.Find(QStringLiteral("SP_FATURA_MAIN_DELETE"));
    if (!invoiceDelete)
        return;
    const TProcFunction deleteBody = invoiceDelete->Body;
    ACat.Register(TProcDef{
        invoiceDelete->Name, invoiceDelete->Params, [deleteBody](TProcContext &ctx) {
            deleteBody(ctx);
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            const TDataSet links = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT DISTINCT KAYNAKID FROM TBL_DONUSUM_MAIN WHERE HEDEFID = ? "
                               "AND TIP = ?"),
                {id, kIrsaliyeFaturaDonusum});
            for (const char *table : {"TBL_DONUSUM_DETAY", "TBL_DONUSUM_MAIN"})
                ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE HEDEFID = ? AND TIP = ?")
                                   .arg(QLatin1String(table)),
                               {id, kIrsaliyeFaturaDonusum});
            for (int r = 0; r < links.RecordCount(); ++r)
                ReopenIfUnlinked(ctx.Conn, links.Value(r, QStringLiteral("KAYNAKID")).AsLargeInt());
        }});
}
} // namespace

void RegisterIrsaliyeDatabase() {
    if (!FirstRegistration(&RegisterIrsaliyeDatabase))
        return;
    DeclareIrsaliyeTables();
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterMain(cat);
    RegisterSets(cat);
    RequireTradeLineValues(cat, QStringLiteral("IRSALIYE_DETAY"), "@STOKID",
                           "Stok Bilgisi Boş Geçilemez.!");
    RequireTradeLineValues(cat, QStringLiteral("IRSALIYE_MODEL_DETAY"), "@MODELID",
                           "Model Bilgisi Boş Geçilemez.!");
    RequireOnSave(
        cat, QStringLiteral("IRSALIYE_MODEL_DETAY_STOK"),
        {{"@STOKID", "Stok Bilgisi Boş Geçilemez.!"}, {"@MIKTAR", "Miktar Boş Geçilemez.!"}});
    RequireOnSave(cat, QStringLiteral("IRSALIYE_DETAY_SERINO"),
                  {{"@SERINO", "Seri No Boş Geçilemez.!"}});
    WrapLinks(cat);
    RegisterIrsaliyeReport(cat);
    RegisterIrsaliyeListProcedures(cat);
    AddDocumentVirmanSteps({Main, Detay, Serino, ModelDetay, ModelStok});
    auto rights = [](TConnection &AConn) {
        AddDocumentSpecialRights(
            AConn, {{kIrsaliyeDurumYetki, QStringLiteral("İrsaliye Durum Değiştirme Yetkisi")}});
    };
    TSchema::Company().AddSeed(rights);
    TSchema::Company().AddUpgrade({6, QStringLiteral("İrsaliye durum yetkisi"), rights});
}
