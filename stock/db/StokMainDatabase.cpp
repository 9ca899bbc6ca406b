#include "stock/db/StokMainDatabase.h"
#include "core/db/Connection.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "stock/db/StokHareketDatabase.h"
#include "stock/db/StokKartBarkodDatabase.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "stock/db/StokKartIliskiDatabase.h"
#include "stock/db/StokKartSubDatabase.h"

#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;

const QString kTable = QStringLiteral("TBL_STOK_MAIN");

// Kept with the record for the label and scale files: no save of the card
// sends them, so its procedures neither take nor write them.
const QStringList kNotSaved{QStringLiteral("SKT"), QStringLiteral("SAAT"),
                            QStringLiteral("TARIHSAAT"), QStringLiteral("DOVIZID")};
const QStringList kRequired{QStringLiteral("STOKKODU"), QStringLiteral("STOKADI")};

const TTableDef &Table() {
    return *TSchema::Company().Table(kTable);
}

// What no stock may be saved without, whoever writes it; the cards show the
// text as they show their own refusals.
// What no stock may be without, whoever writes it; empty when it is complete.
QString IncompleteText(const TProcContext &ctx) {
    if (ctx.Str(QStringLiteral("@STOKKODU")).trimmed().isEmpty())
        return QStringLiteral("Stok Kodu Boş Geçilemez.!");
    if (ctx.Str(QStringLiteral("@STOKADI")).trimmed().isEmpty())
        return QStringLiteral("Stok Adı Boş Geçilemez.!");
    return QString();
}

void RefuseIncomplete(const TProcContext &ctx) {
    if (const QString text = IncompleteText(ctx); !text.isEmpty())
        ctx.Raise(text);
}

// The cards ask before they show their own checks: the answer is a row with
// UYARI (empty when the stock is complete), so that a typing slip leaves no
// row in the error table.
void CheckBody(TProcContext &ctx) {
    ctx.Select(QStringLiteral("SELECT CAST(? AS VARCHAR(200)) AS UYARI"), {IncompleteText(ctx)});
}

// A parameter the card leaves unset is written as its default (NULL for
// most), also on an update: a choice taken away on the card is taken away in
// the record.
void InsertBody(TProcContext &ctx) {
    RefuseIncomplete(ctx);
    InsertRecord(ctx, Table(), RecordValues(Table(), ctx, false, kNotSaved));
}

void UpdateBody(TProcContext &ctx) {
    RefuseIncomplete(ctx);
    UpdateRecord(ctx, Table(), RecordValues(Table(), ctx, false, kNotSaved));
}

// The record's columns; with a price type its FIYAT is the stock's price of
// that type (read from the join FP), empty where the stock has none.
QString RecordColumns(bool AByPriceType) {
    if (!AByPriceType)
        return QStringLiteral("S.*");
    QStringList cols;
    for (const QString &c : Table().ColumnNames())
        cols << (c.compare(QLatin1String("FIYAT"), Qt::CaseInsensitive) == 0
                     ? QStringLiteral("FP.FIYAT AS FIYAT")
                     : QStringLiteral("S.") + c);
    return cols.join(QStringLiteral(", "));
}

// The load set: the record, the names of what it points to, the first barcode
// and the balance over all warehouses.
QString ListSql(bool AByPriceType) {
    QStringList cols{
        RecordColumns(AByPriceType),
        ColumnOf(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("TK"), QStringLiteral("KDV"),
                 QStringLiteral("TOPTANKDV"), QStringLiteral("FLOAT")),
        ColumnOf(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("PK"), QStringLiteral("KDV"),
                 QStringLiteral("PERAKENDEKDV"), QStringLiteral("FLOAT")),
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B1"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM")),
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B2"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM2")),
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B3"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM3")),
        ColumnOf(QStringLiteral("TBL_STOK_GRUP"), QStringLiteral("G"), QStringLiteral("GRUPADI"),
                 QStringLiteral("GRUPADI")),
        ColumnOf(QStringLiteral("TBL_STOK_FIYAT_GRUP"), QStringLiteral("FG"),
                 QStringLiteral("GRUPADI"), QStringLiteral("FIYATGRUPADI")),
        ColumnOf(QStringLiteral("TBL_STOK_REYON"), QStringLiteral("R"), QStringLiteral("REYONADI"),
                 QStringLiteral("REYONADI")),
        ColumnOf(QStringLiteral("TBL_STOK_URETICI"), QStringLiteral("U"),
                 QStringLiteral("URETICIADI"), QStringLiteral("URETICIADI")),
        ColumnOf(QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("CR"), QStringLiteral("CARIADI"),
                 QStringLiteral("CARIADI")),
        ColumnOf(QStringLiteral("TBL_MUHASEBE_DETAY_KOD"), QStringLiteral("DK"),
                 QStringLiteral("DETAYNO"), QStringLiteral("DETAYNO")),
        // The colour, size and dimension tables belong to the variants' folder.
        ColumnOf(QStringLiteral("TBL_RENK_TIP"), QStringLiteral("RT"), QStringLiteral("ACIKLAMA"),
                 QStringLiteral("RENKACIKLAMA")),
        ColumnOf(QStringLiteral("TBL_RENK_TIP"), QStringLiteral("RT"), QStringLiteral("RENK"),
                 QStringLiteral("RENK")),
        ColumnOf(QStringLiteral("TBL_RENK_TIP"), QStringLiteral("RT"), QStringLiteral("KOD"),
                 QStringLiteral("RENKKODU"), QStringLiteral("VARCHAR(10)")),
        ColumnOf(QStringLiteral("TBL_BEDEN_MAIN"), QStringLiteral("BDM"),
                 QStringLiteral("ACIKLAMA"), QStringLiteral("BEDENACIKLAMA")),
        ColumnOf(QStringLiteral("TBL_BEDEN_DETAY"), QStringLiteral("BDD"),
                 QStringLiteral("NUMARASI"), QStringLiteral("BEDENNUMARASI"),
                 QStringLiteral("VARCHAR(20)")),
        ColumnOf(QStringLiteral("TBL_BEDEN_MAIN"), QStringLiteral("BDM"), QStringLiteral("KOD"),
                 QStringLiteral("BEDENKODU"), QStringLiteral("VARCHAR(10)")),
        ColumnOf(QStringLiteral("TBL_KAVALA_MAIN"), QStringLiteral("KVM"),
                 QStringLiteral("ACIKLAMA"), QStringLiteral("KAVALAACIKLAMA")),
        ColumnOf(QStringLiteral("TBL_KAVALA_DETAY"), QStringLiteral("KVD"),
                 QStringLiteral("NUMARASI"), QStringLiteral("KAVALANUMARASI"),
                 QStringLiteral("VARCHAR(20)")),
        ColumnOf(QStringLiteral("TBL_KAVALA_MAIN"), QStringLiteral("KVM"), QStringLiteral("KOD"),
                 QStringLiteral("KAVALAKODU"), QStringLiteral("VARCHAR(10)")),
        QStringLiteral("(SELECT SB.BARKOD FROM TBL_STOK_BARKOD SB WHERE SB.STOKID = S.ID "
                       "ORDER BY SB.ID LIMIT 1) AS BARKOD"),
        QStringLiteral("(SELECT SB.BARKODTIPID FROM TBL_STOK_BARKOD SB WHERE SB.STOKID = S.ID "
                       "ORDER BY SB.ID LIMIT 1) AS BARKODTIPID"),
        QStringLiteral("(SELECT COALESCE(SUM(DECIMAL_SUB(H.GIRENMIKTAR, H.CIKANMIKTAR)), 0) "
                       "FROM TBL_STOK_HAREKET H WHERE H.STOKID = S.ID) AS BAKIYE"),
    };
    if (HasTable(QStringLiteral("TBL_KDV_DEPARTMAN")) && HasTable(QStringLiteral("TBL_KDV_MAIN")))
        cols << QStringLiteral("(SELECT DK2.KDV FROM TBL_KDV_DEPARTMAN DP JOIN TBL_KDV_MAIN DK2 "
                               "ON DK2.ID = DP.KDVID WHERE DP.DEPTNO = S.DEPTNO ORDER BY DP.ID "
                               "LIMIT 1) AS POSKDV");
    else
        cols << QStringLiteral("CAST(NULL AS FLOAT) AS POSKDV");
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM TBL_STOK_MAIN S");
    if (AByPriceType)
        sql += QStringLiteral(
            " LEFT JOIN TBL_STOK_FIYAT FP ON FP.STOKID = S.ID AND FP.FIYATTIPID = ?");
    sql += JoinById(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("TK"),
                    QStringLiteral("S.TOPTANKDVID"));
    sql += JoinById(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("PK"),
                    QStringLiteral("S.PERAKENDEKDVID"));
    sql += JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B1"), QStringLiteral("S.BIRIMID"));
    sql +=
        JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B2"), QStringLiteral("S.BIRIMID2"));
    sql +=
        JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B3"), QStringLiteral("S.BIRIMID3"));
    sql +=
        JoinById(QStringLiteral("TBL_STOK_GRUP"), QStringLiteral("G"), QStringLiteral("S.GRUPID"));
    sql += JoinById(QStringLiteral("TBL_STOK_FIYAT_GRUP"), QStringLiteral("FG"),
                    QStringLiteral("S.FIYATGRUPID"));
    sql += JoinById(QStringLiteral("TBL_STOK_REYON"), QStringLiteral("R"),
                    QStringLiteral("S.REYONID"));
    sql += JoinById(QStringLiteral("TBL_STOK_URETICI"), QStringLiteral("U"),
                    QStringLiteral("S.URETICIID"));
    sql +=
        JoinById(QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("CR"), QStringLiteral("S.CARIID"));
    sql += JoinById(QStringLiteral("TBL_MUHASEBE_DETAY_KOD"), QStringLiteral("DK"),
                    QStringLiteral("S.DETAYKODID"));
    sql +=
        JoinById(QStringLiteral("TBL_RENK_TIP"), QStringLiteral("RT"), QStringLiteral("S.RENKID"));
    // A scale is named through its row.
    if (HasTable(QStringLiteral("TBL_BEDEN_DETAY")))
        sql += JoinById(QStringLiteral("TBL_BEDEN_DETAY"), QStringLiteral("BDD"),
                        QStringLiteral("S.BEDENDETAYID")) +
               JoinById(QStringLiteral("TBL_BEDEN_MAIN"), QStringLiteral("BDM"),
                        QStringLiteral("BDD.BEDENID"));
    if (HasTable(QStringLiteral("TBL_KAVALA_DETAY")))
        sql += JoinById(QStringLiteral("TBL_KAVALA_DETAY"), QStringLiteral("KVD"),
                        QStringLiteral("S.KAVALADETAYID")) +
               JoinById(QStringLiteral("TBL_KAVALA_MAIN"), QStringLiteral("KVM"),
                        QStringLiteral("KVD.KAVALAID"));
    return sql;
}

void ListBody(TProcContext &ctx) {
    std::vector<QVariant> binds;
    const bool byType =
        !ctx.IsNull(QStringLiteral("@FIYATTIPID")) && ctx.Int64(QStringLiteral("@FIYATTIPID")) != 0;
    if (byType)
        binds.push_back(ctx.Int64(QStringLiteral("@FIYATTIPID")));
    if (ctx.IsNull(QStringLiteral("@ID")))
        ctx.Select(ListSql(byType) + QStringLiteral(" ORDER BY S.ID"), binds);
    else {
        binds.push_back(ctx.Param(QStringLiteral("@ID")));
        ctx.Select(ListSql(byType) + QStringLiteral(" WHERE S.ID = ?"), binds);
    }
}

void DeleteBody(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    // Movements carry the stock's history and balances; deleting the stock under
    // them would leave documents pointing at nothing.
    TDataSet moved = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET WHERE STOKID = ?"),
        {id});
    if (!moved.Eof() && moved.FieldByName(QStringLiteral("N")).AsInteger() > 0)
        ctx.Raise(QStringLiteral("Hareket Görmüş Stok Silinemez.!"));
    // The card's pages (barcodes, prices and the rest) go with it by their
    // references.
    TableWriter::DeleteRecord(ctx.Conn, Table(), id);
}
// A rate as the product service writes it ("18", "18,00" or "18.0").
QVariant Rate(const QString &text) {
    bool ok = false;
    const double v =
        QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

QVariant FirstValue(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds,
                    const QString &column) {
    TDataSet set = QueryToDataSet(conn, sql, binds);
    return set.IsEmpty() ? QVariant() : set.Row(0)[size_t(set.ColumnIndex(column))];
}

// The names and rates that the product service gives, matched with this
// database's units, groups, VAT rates and POS departments. Nothing is created:
// what is not found stays empty for the user to choose.
void WebInfoBody(TProcContext &ctx) {
    TConnection &conn = ctx.Conn;
    const QString birimAdi = ctx.Str(QStringLiteral("@BIRIMADI")).trimmed();
    const QVariant birimId =
        FirstValue(conn,
                   QStringLiteral("SELECT ID FROM TBL_BIRIM WHERE %1 = ? ORDER BY ID")
                       .arg(TurkishFoldSql(QStringLiteral("BIRIM"), conn.Provider())),
                   {TurkishFold(birimAdi)}, QStringLiteral("ID"));
    QVariant grupId, grupAdi = ctx.Str(QStringLiteral("@GRUPADI")).trimmed();
    if (HasTable(QStringLiteral("TBL_STOK_GRUP"))) {
        TDataSet g = QueryToDataSet(
            conn,
            QStringLiteral("SELECT ID, GRUPADI FROM TBL_STOK_GRUP WHERE GRUPNO = ? ORDER BY ID"),
            {ctx.Str(QStringLiteral("@GRUPNO")).trimmed()});
        if (!g.IsEmpty()) {
            grupId = g.Value(0, QStringLiteral("ID")).AsLargeInt();
            grupAdi = g.Value(0, QStringLiteral("GRUPADI")).AsString();
        }
    }
    auto vatId = [&](const QVariant &rate) {
        if (rate.isNull())
            return QVariant();
        return FirstValue(conn,
                          QStringLiteral("SELECT ID FROM TBL_KDV_MAIN WHERE KDV > ? AND KDV < ? "
                                         "ORDER BY ID"),
                          {rate.toDouble() - 0.005, rate.toDouble() + 0.005}, QStringLiteral("ID"));
    };
    const QVariant toptan = Rate(ctx.Str(QStringLiteral("@TOPTANKDV")));
    const QVariant perakende = Rate(ctx.Str(QStringLiteral("@PERAKENDEKDV")));
    const QVariant toptanId = vatId(toptan);
    const QVariant perakendeId = vatId(perakende);
    const QVariant deptNo =
        perakendeId.isNull()
            ? QVariant()
            : FirstValue(conn,
                         QStringLiteral("SELECT DEPTNO FROM TBL_KDV_DEPARTMAN WHERE KDVID = ? "
                                        "ORDER BY DEPTNO"),
                         {perakendeId}, QStringLiteral("DEPTNO"));
    TDataSet set({QStringLiteral("STOKADI"), QStringLiteral("BIRIMADI"), QStringLiteral("BIRIMID"),
                  QStringLiteral("GRUPID"), QStringLiteral("GRUPADI"),
                  QStringLiteral("PERAKENDEKDV"), QStringLiteral("PERAKENDEKDVID"),
                  QStringLiteral("TOPTANKDV"), QStringLiteral("TOPTANKDVID"),
                  QStringLiteral("DEPTNO")});
    set.AddRow({ctx.Str(QStringLiteral("@STOKADI")).trimmed().left(50), birimAdi, birimId, grupId,
                grupAdi, perakende, perakendeId, toptan, toptanId, deptNo});
    ctx.AddResult(std::move(set));
}
} // namespace

QStringList StokMainSavedColumns() {
    QStringList columns;
    for (const TColumnDef &c : Table().Columns)
        if (!kNotSaved.contains(c.Name, Qt::CaseInsensitive))
            columns << c.Name;
    return columns;
}

void RegisterStokMainDatabase() {
    if (!FirstRegistration(&RegisterStokMainDatabase))
        return;
    TSchema::Company().AddTable(
        {kTable,
         {C{QStringLiteral("STOKKODU"), T::Text, 20, true},
          C{QStringLiteral("STOKADI"), T::Text, 50, true},
          C{QStringLiteral("KISAADI"), T::Text, 25}, C{QStringLiteral("TOPTANKDVID"), T::Integer},
          C{QStringLiteral("PERAKENDEKDVID"), T::Integer}, C{QStringLiteral("DEPTNO"), T::Integer},
          C{QStringLiteral("TARTILI"), T::Text, 1, false, QStringLiteral("H")},
          C{QStringLiteral("BIRIMID"), T::Integer}, C{QStringLiteral("BIRIMID2"), T::Integer},
          DecimalColumn(QStringLiteral("BIRIMCARPAN2"), 21, 6),
          C{QStringLiteral("BIRIMID3"), T::Integer},
          DecimalColumn(QStringLiteral("BIRIMCARPAN3"), 21, 6),
          C{QStringLiteral("GRUPID"), T::Integer}, C{QStringLiteral("FIYATGRUPID"), T::Integer},
          C{QStringLiteral("REYONID"), T::Integer}, C{QStringLiteral("URETICIID"), T::Integer},
          C{QStringLiteral("CARIID"), T::Integer}, DecimalColumn(QStringLiteral("GRAMAJ"), 21, 6),
          C{QStringLiteral("GRAMAJTIPI"), T::Integer, 0, false, 0},
          DecimalColumn(QStringLiteral("KARYUZDE"), 5, 2),
          DecimalColumn(QStringLiteral("MASRAFYUZDE"), 5, 2), C{QStringLiteral("VADE"), T::Integer},
          C{QStringLiteral("PLUNO"), T::Integer},
          DecimalColumn(QStringLiteral("FIYAT"), 21, 6, false, 0),
          C{QStringLiteral("DETAYKODID"), T::Integer},
          C{QStringLiteral("TAKSITSAYISI"), T::Integer}, C{QStringLiteral("RESIM"), T::Text, 200},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100},
          C{QStringLiteral("CALISMASEKLI"), T::Text, 1, false, QStringLiteral("T")},
          DecimalColumn(QStringLiteral("ALISISKONTO"), 5, 2),
          DecimalColumn(QStringLiteral("SATISISKONTO"), 5, 2),
          C{QStringLiteral("ISHALKUNYE"), T::Boolean, 0, false, false},
          C{QStringLiteral("ISSERINOTAKIP"), T::Boolean, 0, false, false},
          C{QStringLiteral("RENKID"), T::Integer}, C{QStringLiteral("BEDENDETAYID"), T::Integer},
          C{QStringLiteral("KAVALADETAYID"), T::Integer},
          // Kept with the record for the label and scale files; the card shows none.
          C{QStringLiteral("SKT"), T::Text, 30}, C{QStringLiteral("SAAT"), T::Text, 8},
          C{QStringLiteral("TARIHSAAT"), T::Text, 19}, C{QStringLiteral("DOVIZID"), T::Integer}},
         {TIndexDef{{QStringLiteral("STOKKODU")}, true},
          TIndexDef{{QStringLiteral("PLUNO")}, false}, TIndexDef{{QStringLiteral("GRUPID")}, false},
          TIndexDef{{QStringLiteral("STOKADI")}, false}}});
    // The stock lists find a stock by the beginning of its code and by any
    // piece of its name ("*ELMA*").
    TSchema::Company().AddTextSearch({kTable, QStringLiteral("STOKKODU"), TTextSearch::Prefix});
    TSchema::Company().AddTextSearch({kTable, QStringLiteral("STOKADI"), TTextSearch::Fragment});
    // What a stock names. The colour, size and dimension columns wait for the
    // variants' tables; DEPTNO is the department's number, not its row.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"TOPTANKDVID", "TBL_KDV_MAIN"},
             {"PERAKENDEKDVID", "TBL_KDV_MAIN"},
             {"BIRIMID", "TBL_BIRIM"},
             {"BIRIMID2", "TBL_BIRIM"},
             {"BIRIMID3", "TBL_BIRIM"},
             {"GRUPID", "TBL_STOK_GRUP"},
             {"FIYATGRUPID", "TBL_STOK_FIYAT_GRUP"},
             {"REYONID", "TBL_STOK_REYON"},
             {"URETICIID", "TBL_STOK_URETICI"},
             {"CARIID", "TBL_CARI_MAIN"},
             {"DETAYKODID", "TBL_MUHASEBE_DETAY_KOD"},
             {"DOVIZID", "TBL_DOVIZ_MAIN"}})
        TSchema::Company().AddReference({kTable, QLatin1String(column), QLatin1String(target),
                                         false, QStringLiteral("Stok Kartı")});

    // The card's pages and the movements come with the record.
    RegisterStokHareketDatabase();
    RegisterStokKartBarkodDatabase();
    RegisterStokKartFiyatDatabase();
    RegisterStokKartIliskiDatabase();
    RegisterStokKartSubDatabase();

    TProcCatalogue &cat = TProcCatalogue::Company();
    const TProcParamDef optionalId = ProcParams::P("@ID", TParamType::Integer);
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_LIST"),
                          {optionalId, ProcParams::P("@FIYATTIPID", TParamType::Integer)},
                          ListBody,
                          true});
    // "SP_STOK_MAIN_BROWSE;1" is the stock lookup lists' search (StokListProcedures).
    const TTableDef &table = Table();
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_INSERT"),
                          RecordParams(table, false, kRequired, kNotSaved), InsertBody});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_UPDATE"),
                          RecordParams(table, true, kRequired, kNotSaved), UpdateBody});
    // The layer refuses a blank code or name before the body, in the cards' words.
    RequireOnSave(
        cat, QStringLiteral("STOK_MAIN"),
        {{"@STOKKODU", "Stok Kodu Boş Geçilemez.!"}, {"@STOKADI", "Stok Adı Boş Geçilemez.!"}});
    // The check a card asks before its own checks and questions: the same
    // refusals as a row, so that they come first, as they always did, and no
    // transaction stays open while the card asks.
    std::vector<TProcParamDef> checked{optionalId};
    for (TProcParamDef &p : RecordParams(table, false, {}, kNotSaved))
        checked.push_back(std::move(p));
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_MAIN_KONTROL"), std::move(checked), CheckBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_WEB_INFO"),
                          {ProcParams::P("@STOKADI", TParamType::String, QString()),
                           ProcParams::P("@BIRIMADI", TParamType::String, QString()),
                           ProcParams::P("@TOPTANKDV", TParamType::String, QString()),
                           ProcParams::P("@PERAKENDEKDV", TParamType::String, QString()),
                           ProcParams::P("@GRUPNO", TParamType::String, QString()),
                           ProcParams::P("@GRUPADI", TParamType::String, QString())},
                          WebInfoBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_DELETE"),
                          {ProcParams::Required("@ID", TParamType::Integer)},
                          DeleteBody});
}
