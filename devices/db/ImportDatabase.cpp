#include "devices/db/ImportDatabase.h"
#include "core/db/BulkWrite.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/SchemaDdl.h"
#include "core/db/StoredProc.h"
#include "core/text/Decimal.h"
#include "stock/db/StokKartFiyatDatabase.h"

namespace {
using P = TParamType;

QVariant FirstId(TConnection &AConn, const QString &ASql,
                 const std::vector<QVariant> &ABinds = {}) {
    const QVariant id = SchemaDdl::Scalar(AConn, ASql, ABinds);
    if (id.isNull())
        return QVariant();
    return TField(id).AsLargeInt();
}

// The ID of a row of a code table (a VAT rate, a unit, a price type), looked
// up once per transaction: a file's lines are one transaction that adds no
// such rows, and every line asks for the same few.
QVariant CodeId(TConnection &AConn, const QString &ASql, const QVariant &ABind = QVariant()) {
    const QString key = ASql + QChar(0x1f) + TField(ABind).AsString();
    QHash<QString, QVariant> &memo = AConn.TransactionMemo();
    const auto known = memo.constFind(key);
    if (known != memo.constEnd())
        return *known;
    const QVariant id = FirstId(
        AConn, ASql, ABind.isValid() ? std::vector<QVariant>{ABind} : std::vector<QVariant>{});
    if (AConn.InTransaction())
        memo.insert(key, id);
    return id;
}

QVariant FirstValidPriceType(TConnection &AConn, const char *ASide) {
    return CodeId(AConn,
                  QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_FIYAT_TIP WHERE ALISSATIS = ? AND "
                                 "GECERLIFIYAT = 'E'"),
                  QString::fromLatin1(ASide));
}

QVariant KdvOf(TConnection &AConn, int ARate) {
    return CodeId(AConn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_KDV_MAIN WHERE KDV = ?"),
                  QVariant::fromValue(TDecimal(qint64(ARate))));
}

// The barcode type a register barcode's length says, as the stock card reads it.
QVariant TipOf(TConnection &AConn, const QString &ABarkod) {
    QString name;
    switch (ABarkod.size()) {
    case 7:
        name = QStringLiteral("TERAZİ");
        break;
    case 8:
        name = QStringLiteral("EAN8");
        break;
    case 13:
        name = QStringLiteral("EAN13");
        break;
    default:
        return QVariant();
    }
    return CodeId(AConn,
                  QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_STOK_BARKOD_TIP WHERE TIPADI = ?"),
                  name);
}

// Whether a stored value is the one a line brings (a number compared as a
// number, whatever its text).
bool Same(const TField &AStored, const QVariant &ALine) {
    if (AStored.IsNull() || ALine.isNull())
        return AStored.IsNull() && ALine.isNull();
    if (IsDecimal(ALine))
        return AStored.AsDecimal() == *static_cast<const TDecimal *>(ALine.constData());
    if (ALine.typeId() == QMetaType::QString)
        return AStored.AsString() == ALine.toString();
    return AStored.AsLargeInt() == ALine.toLongLong();
}

void StokImport(TProcContext &ctx) {
    TConnection &conn = ctx.Conn;
    const QString barkod = ctx.Str(QStringLiteral("@BARKOD")).trimmed();
    if (barkod.isEmpty())
        ctx.Raise(QStringLiteral("Barkod Boş Geçilemez.!"));
    // A whole file goes through one transaction of the caller's: the names'
    // search index is caught up once at its end, the price history is
    // written a hundred rows at a time, and the planner learns the tables
    // anew.
    if (!ctx.OwnTransaction) {
        DeferTextSearches(conn, QStringLiteral("TBL_STOK_MAIN"));
        DeferInserts(conn, QStringLiteral("TBL_STOK_FIYAT_LOG"));
        AnalyzeAtCommit(conn, QStringLiteral("TBL_STOK_MAIN"));
        AnalyzeAtCommit(conn, QStringLiteral("TBL_STOK_BARKOD"));
    }
    const TDecimal fiyat = ctx.Decimal(QStringLiteral("@FIYAT")).Rounded(6);
    std::vector<std::pair<QString, QVariant>> values{
        {QStringLiteral("STOKADI"), ctx.Str(QStringLiteral("@STOKADI")).trimmed()},
        {QStringLiteral("PLUNO"), ctx.Param(QStringLiteral("@PLUNO"))},
        {QStringLiteral("DEPTNO"), ctx.Param(QStringLiteral("@DEPTNO"))},
        {QStringLiteral("FIYAT"), QVariant::fromValue(fiyat)}};
    // 0 is also what a file without the VAT field brings (the default
    // layout): it leaves the stock's VAT as it is, instead of setting every
    // stock to a 0% rate the company may have defined.
    const int rate = ctx.Int(QStringLiteral("@KDV"));
    const QVariant kdv = rate == 0 ? QVariant() : KdvOf(conn, rate);
    if (!kdv.isNull()) {
        values.emplace_back(QStringLiteral("PERAKENDEKDVID"), kdv);
        values.emplace_back(QStringLiteral("TOPTANKDVID"), kdv);
    }
    const QString birim = ctx.Str(QStringLiteral("@BIRIM")).trimmed();
    if (!birim.isEmpty()) {
        const QVariant birimId = CodeId(
            conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_BIRIM WHERE BIRIM = ?"), birim);
        if (!birimId.isNull())
            values.emplace_back(QStringLiteral("BIRIMID"), birimId);
    }

    const TTableDef &main = *TSchema::Company().Table(QStringLiteral("TBL_STOK_MAIN"));
    const TTableDef &barkods = *TSchema::Company().Table(QStringLiteral("TBL_STOK_BARKOD"));
    // The stock of the barcode as it stands: what the line does not change is
    // left out, and a line that changes nothing writes nothing, so a file
    // sent once more neither stamps every stock as changed nor writes the
    // names' search index again.
    QString columns;
    for (const auto &v : values)
        columns += QStringLiteral(", M.") + v.first;
    const TDataSet known = QueryToDataSet(
        conn,
        QStringLiteral("SELECT B.STOKID AS ID%1 FROM TBL_STOK_BARKOD B JOIN TBL_STOK_MAIN M ON "
                       "M.ID = B.STOKID WHERE B.BARKOD = ?")
                .arg(columns) +
            conn.ForUpdate(),
        {barkod});
    QVariant stokId;
    if (!known.IsEmpty() && !known.Value(0, QStringLiteral("ID")).IsNull()) {
        stokId = known.Value(0, QStringLiteral("ID")).AsLargeInt();
        std::vector<std::pair<QString, QVariant>> changed;
        for (size_t i = 0; i < values.size(); ++i)
            if (!Same(TField(known.Row(0)[i + 1]), values[i].second))
                changed.push_back(values[i]);
        if (!changed.empty())
            TableWriter::Update(conn, main, stokId.toLongLong(), changed);
    } else {
        // Barcodes and stock codes are one set of names: a stock already
        // known by this code takes the barcode.
        stokId = FirstId(conn,
                         QStringLiteral("SELECT ID FROM TBL_STOK_MAIN WHERE STOKKODU = ?") +
                             conn.ForUpdate(),
                         {barkod});
        qint64 made = 0;
        if (stokId.isNull()) {
            auto withCode = values;
            withCode.emplace_back(QStringLiteral("STOKKODU"), barkod);
            made = TableWriter::InsertIfMissing(conn, main, {QStringLiteral("STOKKODU")}, withCode);
            // A stock just made holds the line's values already.
            if (made != 0)
                stokId = made;
            else
                stokId =
                    FirstId(conn, QStringLiteral("SELECT ID FROM TBL_STOK_MAIN WHERE STOKKODU = ?"),
                            {barkod});
        }
        // A stock known by the code (or made meanwhile by another workstation) takes them.
        if (stokId.toLongLong() != made)
            TableWriter::Update(conn, main, stokId.toLongLong(), values);
        TableWriter::InsertIfMissing(conn, barkods, {QStringLiteral("BARKOD")},
                                     {{QStringLiteral("STOKID"), stokId},
                                      {QStringLiteral("BARKOD"), barkod},
                                      {QStringLiteral("BARKODTIPID"), TipOf(conn, barkod)},
                                      {QStringLiteral("BARKODMIKTAR"), 1}});
    }
    const QVariant fiyatTip = FirstValidPriceType(conn, "S");
    if (!fiyatTip.isNull()) {
        TStokFiyatChange change;
        change.StokID = stokId.toLongLong();
        change.FiyatTipID = fiyatTip.toLongLong();
        change.Fiyat = fiyat;
        SetStokFiyat(conn, change);
    }
    ctx.SetReturn(stokId);
}

void CariImport(TProcContext &ctx) {
    TConnection &conn = ctx.Conn;
    const QString kod = ctx.Str(QStringLiteral("@CARIKODU")).trimmed();
    if (kod.isEmpty())
        ctx.Raise(QStringLiteral("Cari Kodu Boş Geçilemez.!"));
    if (!ctx.OwnTransaction) {
        DeferTextSearches(conn, QStringLiteral("TBL_CARI_MAIN"));
        AnalyzeAtCommit(conn, QStringLiteral("TBL_CARI_MAIN"));
    }
    const QVariant id = FirstId(
        conn, QStringLiteral("SELECT ID FROM TBL_CARI_MAIN WHERE CARIKODU = ?") + conn.ForUpdate(),
        {kod});
    TStoredProc sp(&conn);
    sp.SetProcedureName(id.isNull() ? QStringLiteral("SP_CARI_MAIN_INSERT;1")
                                    : QStringLiteral("SP_CARI_MAIN_UPDATE;1"));
    sp.Parameters.Refresh();
    for (const char *name : {"@CARIADI", "@ADRES", "@IL", "@ILCE", "@VERGIDAIRESI", "@VERGINO"})
        sp.ParamByName(QLatin1String(name)) = ctx.Str(QLatin1String(name)).trimmed();
    for (const char *name : {"@RISKLIMITI", "@KREDILIMITI", "@INDIRIM"})
        sp.ParamByName(QLatin1String(name)) = QVariant::fromValue(ctx.Decimal(QLatin1String(name)));
    if (id.isNull()) {
        sp.ParamByName(QStringLiteral("@CARIKODU")) = kod;
        sp.ParamByName(QStringLiteral("@GRUPID")) =
            CodeId(conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_CARI_GRUP"));
        sp.ParamByName(QStringLiteral("@BOLGEID")) =
            CodeId(conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_BOLGE"));
        sp.ParamByName(QStringLiteral("@TIPID")) =
            CodeId(conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_CARI_TIP WHERE TIP = 'T'"));
        sp.ParamByName(QStringLiteral("@DOVIZID")) = CodeId(
            conn,
            QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_DOVIZ_MAIN WHERE DOVIZKODU = 'TL'"));
        sp.ParamByName(QStringLiteral("@ALISFIYATID")) = FirstValidPriceType(conn, "A");
        sp.ParamByName(QStringLiteral("@SATISFIYATID")) = FirstValidPriceType(conn, "S");
    } else {
        sp.ParamByName(QStringLiteral("@ID")) = id;
    }
    sp.ExecProc();
    ctx.SetReturn(id.isNull() ? sp.ReturnValue() : id);
}
} // namespace

void RegisterImportDatabase() {
    if (!FirstRegistration(&RegisterImportDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_MAIN_IMPORT"),
                 {ProcParams::P("@PLUNO", P::Integer), ProcParams::P("@BARKOD", P::String),
                  ProcParams::P("@STOKADI", P::String), ProcParams::P("@KDV", P::Integer, 0),
                  ProcParams::P("@DEPTNO", P::Integer, 0), ProcParams::P("@BIRIM", P::String),
                  ProcParams::P("@FIYAT", P::Decimal, 0)},
                 StokImport});
    // A stock is not made nameless from a line, whichever database it is on.
    RequireValues(cat, QStringLiteral("SP_STOK_MAIN_IMPORT"),
                  {{"@STOKADI", "Stok Adı Boş Geçilemez.!"}});
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_MAIN_IMPORT"),
        {ProcParams::P("@CARIKODU", P::String), ProcParams::P("@CARIADI", P::String),
         ProcParams::P("@ADRES", P::String), ProcParams::P("@IL", P::String),
         ProcParams::P("@ILCE", P::String), ProcParams::P("@VERGIDAIRESI", P::String),
         ProcParams::P("@VERGINO", P::String), ProcParams::P("@RISKLIMITI", P::Decimal, 0),
         ProcParams::P("@KREDILIMITI", P::Decimal, 0), ProcParams::P("@INDIRIM", P::Decimal, 0)},
        CariImport});
}
