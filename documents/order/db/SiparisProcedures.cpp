// The order procedures: the header's, and the list, insert, update and delete
// of every set below it.
#include "core/db/Connection.h"
#include "core/db/IdList.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "documents/common/TradeHeader.h"
#include "documents/db/DocumentSetProcedures.h"
#include "documents/db/TradeLineDatabase.h"
#include "documents/order/db/SiparisDatabase.h"
#include "documents/order/db/SiparisDeclarations.h"
#include "documents/order/db/SiparisReads.h"

namespace {
using namespace SiparisTables;
using ProcParams::P;
using ProcParams::Required;

const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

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

QString ListSql(const TSetDef &ASet, const QString &AWhere) {
    const QString numbered = Declared(ASet.Table).Column(QStringLiteral("KALEMNO"))
                                 ? QStringLiteral("X.KALEMNO, ")
                                 : QString();
    return QStringLiteral("SELECT X.*%1 FROM %2 X%3 WHERE %4 ORDER BY X.%5, %6X.ID")
        .arg(ASet.JoinColumns, ASet.Table, ASet.Joins, AWhere, ASet.Parent, numbered);
}

void RegisterSet(TProcCatalogue &ACat, const TSetDef &ASet) {
    RegisterDocumentSet(ACat, {ASet.Table, ASet.Parent,
                               ListSql(ASet, QStringLiteral("X.%1 = ?").arg(ASet.Parent)),
                               ASet.DeleteByParent, ASet.Updates,
                               [](const TTableDef &ATable, const TProcContext &ACtx, bool AUpdate) {
                                   return DocumentSaveValues(ATable, ACtx, AUpdate);
                               }});
}

// The names a stock or model line shows beside its IDs.
QString LineJoins(const QString &AItemTable, const QString &AItemColumn) {
    return QStringLiteral(" LEFT JOIN %1 S ON S.ID = X.%2"
                          " LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID"
                          " LEFT JOIN TBL_DEPO_MAIN D ON D.ID = X.DEPOID")
        .arg(AItemTable, AItemColumn);
}

TSetDef DetaySet() {
    return {Detay,
            QStringLiteral("BELGEID"),
            QStringLiteral(", S.STOKKODU, S.STOKADI, B.BIRIM, D.DEPOADI, %1 AS SIPBAKIYE")
                .arg(SipBakiyeSql(QStringLiteral("X"))),
            LineJoins(QStringLiteral("TBL_STOK_MAIN"), QStringLiteral("STOKID")),
            false,
            true};
}

void RegisterSets(TProcCatalogue &ACat) {
    const TSetDef detay = DetaySet();
    RegisterSet(ACat, detay);
    RegisterSet(ACat, {DetayFark, QStringLiteral("DETAYID"), {}, {}, false, true});
    RegisterSet(ACat, {ModelDetay, QStringLiteral("BELGEID"),
                       QStringLiteral(", S.MODELKODU, S.MODELADI, B.BIRIM, D.DEPOADI"),
                       LineJoins(QStringLiteral("TBL_MODEL_MAIN"), QStringLiteral("MODELID")),
                       false, true});
    RegisterSet(ACat, {ModelStok, QStringLiteral("DETAYID"), {}, {}, true, false});
    RegisterSet(ACat, {TalepDonusum, QStringLiteral("BELGEID"), {}, {}, true, false});

    // The lines of one order, or of the orders of a comma list ("@BELGEIDS":
    // the request transfer reads several at once), in the list's order.
    const QString one = ListSql(detay, QStringLiteral("X.BELGEID = ?"));
    ACat.Register(TProcDef{QStringLiteral("SP_SIPARIS_DETAY_LIST"),
                           {P("@BELGEID", TParamType::Integer), P("@BELGEIDS", TParamType::String)},
                           [one](TProcContext &ctx) {
                               if (!ctx.IsNull(QStringLiteral("@BELGEID"))) {
                                   ctx.Select(one, {ctx.Int64(QStringLiteral("@BELGEID"))});
                                   return;
                               }
                               const std::vector<QVariant> ids =
                                   IdListValues(ctx.Str(QStringLiteral("@BELGEIDS")),
                                                QStringLiteral("@BELGEIDS"));
                               // An empty list reads no order, with the columns all the same.
                               TDataSet all = QueryToDataSet(ctx.Conn, one, {QVariant(qint64(0))});
                               for (const QVariant &id : ids) {
                                   const TDataSet part = QueryToDataSet(ctx.Conn, one, {id});
                                   for (int r = 0; r < part.RecordCount(); ++r)
                                       all.AddRow(part.Row(r));
                               }
                               ctx.AddResult(std::move(all));
                           },
                           true});

    // A model line is saved with all its variant rows after it and no delete
    // of the old ones: its update removes them, so that after every save the
    // stored variant rows are exactly the line's list, never twice.
    const TProcDef *modelUpdate = ACat.Find(QStringLiteral("SP_SIPARIS_MODEL_DETAY_UPDATE"));
    ACat.Register(TProcDef{
        modelUpdate->Name, modelUpdate->Params, [](TProcContext &ctx) {
            const TTableDef &t = Declared(ModelDetay);
            UpdateRecord(ctx, t, DocumentSaveValues(t, ctx, true));
            ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE DETAYID = ?").arg(ModelStok),
                           {ctx.Int64(QStringLiteral("@ID"))});
        }});

    // The request link is sent again at every save of the order: it is made
    // once (the unique index holds it under workstations saving at once). An
    // order comes from one request: a link to another request replaces it.
    const TProcDef *link = ACat.Find(QStringLiteral("SP_SIPARIS_TALEP_DONUSUM_INSERT"));
    ACat.Register(
        TProcDef{link->Name, link->Params, [](TProcContext &ctx) {
                     const TTableDef &t = Declared(TalepDonusum);
                     const qint64 belge = ctx.Int64(QStringLiteral("@BELGEID"));
                     const qint64 talep = ctx.Int64(QStringLiteral("@TALEPID"));
                     const qint64 kind = ctx.Int64(QStringLiteral("@SIPTYPE"));
                     ctx.Conn.Write(QStringLiteral("DELETE FROM %1 WHERE BELGEID = ? AND "
                                                   "SIPTYPE = ? AND TALEPID <> ?")
                                        .arg(t.Name),
                                    {belge, kind, talep});
                     const QStringList key{QStringLiteral("BELGEID"), QStringLiteral("TALEPID"),
                                           QStringLiteral("SIPTYPE")};
                     qint64 id = TableWriter::InsertIfMissing(
                         ctx.Conn, t, key, {{key[0], belge}, {key[1], talep}, {key[2], kind}});
                     if (id == 0)
                         id = QueryToDataSet(ctx.Conn,
                                             QStringLiteral("SELECT ID FROM %1 WHERE "
                                                            "BELGEID = ? AND TALEPID = ? "
                                                            "AND SIPTYPE = ?")
                                                 .arg(t.Name),
                                             {belge, talep, kind})
                                  .Value(0, QStringLiteral("ID"))
                                  .AsLargeInt();
                     ctx.SetReturn(id);
                 }});
    ACat.Register(
        TProcDef{QStringLiteral("SP_SIPARIS_TALEP_DONUSUM_LIST"),
                 {Required("@BELGEID", TParamType::Integer), P("@SIPTYPE", TParamType::Integer, 0)},
                 [](TProcContext &ctx) {
                     ctx.Select(QStringLiteral("SELECT * FROM %1 WHERE BELGEID = ? AND "
                                               "SIPTYPE = ? ORDER BY ID")
                                    .arg(TalepDonusum),
                                {ctx.Int64(QStringLiteral("@BELGEID")),
                                 ctx.Int64(QStringLiteral("@SIPTYPE"))});
                 },
                 true});
}

// ---------------------------------------------------------------- the header

// The header as the form reads it: its columns with the row version and the
// names beside its IDs (left joins: a name that is gone leaves the order).
void MainList(TProcContext &ACtx) {
    ACtx.AddResult(TradeHeaderRows(ACtx, Main));
}

// The stored order locked, refused when it is gone, when "@ROWVERSION" names
// another version than the stored one, or when it is no longer open.
void RefuseStaleDelete(TProcContext &ACtx, qint64 AID) {
    const TDataSet row =
        QueryToDataSet(ACtx.Conn,
                       QStringLiteral("SELECT ROWVERSION, DURUMU FROM %1 WHERE ID = ?").arg(Main) +
                           ACtx.Conn.ForUpdate(),
                       {AID});
    if (row.IsEmpty())
        TableWriter::RefuseMissingRecord(AID);
    if (!ACtx.IsNull(QStringLiteral("@ROWVERSION")) &&
        row.Value(0, QStringLiteral("ROWVERSION")).AsLargeInt() !=
            ACtx.Int64(QStringLiteral("@ROWVERSION")))
        ACtx.Raise(QStringLiteral("Kayıt Siz Çağırdıktan Sonra Başka Bir Kullanıcı Tarafından "
                                  "Değiştirilmiş.!\r\nSilinmedi; Lütfen Kaydı Tekrar Çağırınız."));
    if (row.Value(0, QStringLiteral("DURUMU")).AsString().trimmed() != SiparisDurumu::Acik)
        ACtx.Raise(QStringLiteral("Sadece Açık Durumdaki Siparişler Silinebilir.!"));
}

void RegisterMain(TProcCatalogue &ACat) {
    const TTableDef &main = Declared(Main);
    ACat.Register(TProcDef{QStringLiteral("SP_SIPARIS_MAIN_LIST"),
                           {P("@ID", TParamType::Integer), P("@HAREKETTIPID", TParamType::Integer)},
                           MainList,
                           true});
    // A new order is open, whatever "@DURUMU" says (the form sends none).
    ACat.Register(TProcDef{
        QStringLiteral("SP_SIPARIS_MAIN_INSERT"), RecordParams(main, false), [](TProcContext &ctx) {
            const TTableDef &t = Declared(Main);
            auto values = DocumentSaveValues(t, ctx, false, {QStringLiteral("DURUMU")});
            values.emplace_back(QStringLiteral("DURUMU"), SiparisDurumu::Acik);
            InsertRecord(ctx, t, values);
        }});
    // Whether a batch made the order stays as the insert wrote it.
    ACat.Register(TProcDef{
        QStringLiteral("SP_SIPARIS_MAIN_UPDATE"), RecordParams(main, true), [](TProcContext &ctx) {
            const TTableDef &t = Declared(Main);
            UpdateRecord(ctx, t, DocumentSaveValues(t, ctx, true, {QStringLiteral("ISOTOMATIK")}));
        }});
    // Everything below the order goes with it (the references cascade).
    ACat.Register(
        TProcDef{QStringLiteral("SP_SIPARIS_MAIN_DELETE"),
                 {Required("@ID", TParamType::Integer), P("@ROWVERSION", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                     RefuseStaleDelete(ctx, id);
                     TableWriter::DeleteRecord(ctx.Conn, Declared(Main), id);
                 }});
    RequireOnSave(ACat, main.Stem(),
                  {{"@CARIID", "Cari Seçimi Yapılmamış.!"},
                   {"@BELGETARIHI", "Belge Tarihi Boş Geçilemez.!"},
                   {"@HAREKETTIPID", "Hareket Tipi Boş Geçilemez.!"},
                   {"@DEPOID", "Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!"}});
}

// The order's special rights.
void AddSpecialRights(TConnection &AConn) {
    AddDocumentSpecialRights(
        AConn,
        {{SiparisYetki::OnayDuzen, QStringLiteral("Onaylanan Sipariş Üzerinde Değişiklik Yetkisi")},
         {SiparisYetki::DurumDuzen, QStringLiteral("Sipariş Durum Değiştirme Yetkisi")}});
}
} // namespace

QString SipBakiyeSql(const QString &AAlias) {
    // Until conversions are recorded against order lines, nothing of a line
    // has been delivered.
    return AAlias + QStringLiteral(".MIKTAR");
}

void RegisterSiparisDatabase() {
    if (!FirstRegistration(&RegisterSiparisDatabase))
        return;
    DeclareSiparisTables();
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterMain(cat);
    RegisterSets(cat);
    RequireTradeLineValues(cat, QStringLiteral("SIPARIS_DETAY"), "@STOKID",
                           "Stok Bilgisi Boş Geçilemez.!");
    RequireTradeLineValues(cat, QStringLiteral("SIPARIS_MODEL_DETAY"), "@MODELID",
                           "Model Bilgisi Boş Geçilemez.!");
    RequireOnSave(
        cat, QStringLiteral("SIPARIS_MODEL_DETAY_STOK"),
        {{"@STOKID", "Stok Bilgisi Boş Geçilemez.!"}, {"@MIKTAR", "Miktar Boş Geçilemez.!"}});
    RequireOnSave(
        cat, QStringLiteral("SIPARIS_DETAY_FARK"),
        {{"@STOKID", "Stok Bilgisi Boş Geçilemez.!"}, {"@MIKTAR", "Miktar Boş Geçilemez.!"}});
    RegisterSiparisReads(cat);
    RegisterSiparisKapaliStok(cat);
    TSchema::Company().AddSeed(AddSpecialRights);
    TSchema::Company().AddUpgrade({5, QStringLiteral("Sipariş özel yetkileri"), AddSpecialRights});
}
