/*
 * Takes one stock or one account per call and either makes the record or changes the one already
 * known by the same barcode or code, returning its ID. The stock import writes the stock and
 * barcode tables itself and then sets the sales price through SetStokFiyat, while the account
 * import hands its values to the insert or update procedure. Small lookups turn texts and rates
 * into IDs and give a null QVariant when nothing matches. The stock import leaves such a unit or
 * VAT rate out of the write; the account import passes the null on.
 */
#include "stock/devices/db/ImportDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "stock/db/StokKartFiyatDatabase.h"

namespace {
using P = TParamType;

// The query must name its result column ID. MIN(ID) over no rows still gives one row, holding
// null, so the value is checked as well as the row count.
QVariant FirstId(TConnection &AConn, const QString &ASql,
                 const std::vector<QVariant> &ABinds = {}) {
    const TDataSet row = QueryToDataSet(AConn, ASql, ABinds);
    if (row.IsEmpty() || row.Value(0, QStringLiteral("ID")).IsNull())
        return QVariant();
    return row.Value(0, QStringLiteral("ID")).AsLargeInt();
}

// ASide is compared with ALISSATIS: CariImport passes A for @ALISFIYATID and S for @SATISFIYATID.
// Among the price types whose GECERLIFIYAT is 'E' the lowest ID wins.
QVariant FirstValidPriceType(TConnection &AConn, const char *ASide) {
    return FirstId(AConn,
                   QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_FIYAT_TIP WHERE ALISSATIS = ? AND "
                                  "GECERLIFIYAT = 'E'"),
                   {QString::fromLatin1(ASide)});
}

// Compares numbers rather than texts, so a stored 18.00 matches the rate 18 while 18.5 matches no
// whole rate. If two rows have the same rate, the order by ID makes the lower ID win.
QVariant KdvOf(TConnection &AConn, int ARate) {
    const TDataSet rows =
        QueryToDataSet(AConn, QStringLiteral("SELECT ID, KDV FROM TBL_KDV_MAIN ORDER BY ID"), {});
    for (int r = 0; r < rows.RecordCount(); ++r)
        if (rows.Value(r, QStringLiteral("KDV")).AsDecimal().ToDouble() == double(ARate))
            return rows.Value(r, QStringLiteral("ID")).AsLargeInt();
    return QVariant();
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
        // Another length, 12 for example, gives no type, and the barcode is then stored with a
        // null BARKODTIPID.
        return QVariant();
    }
    return FirstId(AConn,
                   QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_STOK_BARKOD_TIP WHERE TIPADI = ?"),
                   {name});
}

// Looks for the stock by barcode, then by a stock code equal to the barcode, and makes it when
// both fail. The barcode row comes after that because it needs the stock's ID, and the price comes
// last for the same reason.
void StokImport(TProcContext &ctx) {
    TConnection &conn = ctx.Conn;
    const QString barkod = ctx.Str(QStringLiteral("@BARKOD")).trimmed();
    if (barkod.isEmpty())
        ctx.Raise(QStringLiteral("Barkod Boş Geçilemez.!"));
    const double fiyat = ctx.Float(QStringLiteral("@FIYAT"));
    // STOKADI must stay the first entry: the name check further down compares values[0] and erases
    // the first element.
    std::vector<std::pair<QString, QVariant>> values{
        {QStringLiteral("STOKADI"), ctx.Str(QStringLiteral("@STOKADI")).trimmed()},
        {QStringLiteral("PLUNO"), ctx.Param(QStringLiteral("@PLUNO"))},
        {QStringLiteral("DEPTNO"), ctx.Param(QStringLiteral("@DEPTNO"))},
        {QStringLiteral("FIYAT"), fiyat}};
    const QVariant kdv = KdvOf(conn, ctx.Int(QStringLiteral("@KDV")));
    // A rate that no VAT row has leaves both columns out, so a known stock keeps the rates it had.
    if (!kdv.isNull()) {
        values.emplace_back(QStringLiteral("PERAKENDEKDVID"), kdv);
        values.emplace_back(QStringLiteral("TOPTANKDVID"), kdv);
    }
    const QString birim = ctx.Str(QStringLiteral("@BIRIM")).trimmed();
    if (!birim.isEmpty()) {
        const QVariant birimId = FirstId(
            conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_BIRIM WHERE BIRIM = ?"), {birim});
        // An unknown unit is not created; the column is left out and a known stock keeps its unit.
        if (!birimId.isNull())
            values.emplace_back(QStringLiteral("BIRIMID"), birimId);
    }

    const TTableDef &main = *TSchema::Company().Table(QStringLiteral("TBL_STOK_MAIN"));
    const TTableDef &barkods = *TSchema::Company().Table(QStringLiteral("TBL_STOK_BARKOD"));
    // The stock of the barcode with the name it has: a name that stays as it
    // is is left out of the change, so the name's search index is not
    // written again for every line of a file sent once more.
    const TDataSet known = QueryToDataSet(
        conn,
        QStringLiteral("SELECT B.STOKID AS ID, M.STOKADI FROM TBL_STOK_BARKOD B JOIN "
                       "TBL_STOK_MAIN M ON M.ID = B.STOKID WHERE B.BARKOD = ?") +
            conn.ForUpdate(),
        {barkod});
    QVariant stokId;
    if (!known.IsEmpty() && !known.Value(0, QStringLiteral("ID")).IsNull()) {
        stokId = known.Value(0, QStringLiteral("ID")).AsLargeInt();
        const TField name = known.Value(0, QStringLiteral("STOKADI"));
        // A null stored name does not count as equal, so the line's name is written over it.
        if (!name.IsNull() && name.AsString() == values[0].second.toString())
            values.erase(values.begin());
    }
    bool inserted = false;
    if (stokId.isNull()) {
        // Barcodes and stock codes are one set of names: a stock already
        // known by this code takes the barcode.
        stokId = FirstId(conn,
                         QStringLiteral("SELECT ID FROM TBL_STOK_MAIN WHERE STOKKODU = ?") +
                             conn.ForUpdate(),
                         {barkod});
        if (stokId.isNull()) {
            // The barcode doubles as the code of a new stock. It goes into a copy so that values,
            // which the update below may still use, does not carry STOKKODU.
            auto withCode = values;
            withCode.emplace_back(QStringLiteral("STOKKODU"), barkod);
            stokId =
                TableWriter::InsertIfMissing(conn, main, {QStringLiteral("STOKKODU")}, withCode);
            // A stock just made holds the line's values already.
            inserted = stokId.toLongLong() != 0;
            // An ID of 0 means the insert made no row because the code was there by then. That
            // stock is read back by its code and updated below like any known one.
            if (!inserted)
                stokId =
                    FirstId(conn, QStringLiteral("SELECT ID FROM TBL_STOK_MAIN WHERE STOKKODU = ?"),
                            {barkod});
        }
        // Reached both for a stock found by its code and for one just made. BARKOD is the key, so
        // a barcode that already has a row does not get a second one.
        TableWriter::InsertIfMissing(conn, barkods, {QStringLiteral("BARKOD")},
                                     {{QStringLiteral("STOKID"), stokId},
                                      {QStringLiteral("BARKOD"), barkod},
                                      {QStringLiteral("BARKODTIPID"), TipOf(conn, barkod)},
                                      {QStringLiteral("BARKODMIKTAR"), 1}});
    }
    // Covers a stock found by barcode, one found by code, and one whose insert found the code
    // already taken.
    if (!inserted)
        TableWriter::Update(conn, main, stokId.toLongLong(), values);
    // The price goes to two places: the FIYAT column written above and the first valid sales price
    // type. Without such a type only the column holds it.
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

// Whether the code is already known picks the procedure: the insert also gets the code and a set
// of defaults, the update gets the ID instead.
void CariImport(TProcContext &ctx) {
    TConnection &conn = ctx.Conn;
    const QString kod = ctx.Str(QStringLiteral("@CARIKODU")).trimmed();
    if (kod.isEmpty())
        ctx.Raise(QStringLiteral("Cari Kodu Boş Geçilemez.!"));
    const QVariant id = FirstId(
        conn, QStringLiteral("SELECT ID FROM TBL_CARI_MAIN WHERE CARIKODU = ?") + conn.ForUpdate(),
        {kod});
    TStoredProc sp(&conn);
    sp.SetProcedureName(id.isNull() ? QStringLiteral("SP_CARI_MAIN_INSERT;1")
                                    : QStringLiteral("SP_CARI_MAIN_UPDATE;1"));
    // The parameters belong to the procedure named just above, so this must follow
    // SetProcedureName and come before the first ParamByName.
    sp.Parameters.Refresh();
    for (const char *name : {"@CARIADI", "@ADRES", "@IL", "@ILCE", "@VERGIDAIRESI", "@VERGINO"})
        sp.ParamByName(QLatin1String(name)) = ctx.Str(QLatin1String(name)).trimmed();
    for (const char *name : {"@RISKLIMITI", "@KREDILIMITI", "@INDIRIM"})
        sp.ParamByName(QLatin1String(name)) = ctx.Float(QLatin1String(name));
    // A new account needs links that the import line does not carry. Each takes the lowest ID of
    // its table, narrowed to TIP 'T' for the type and to the code 'TL' for the currency, and is
    // null when no row fits.
    if (id.isNull()) {
        sp.ParamByName(QStringLiteral("@CARIKODU")) = kod;
        sp.ParamByName(QStringLiteral("@GRUPID")) =
            FirstId(conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_CARI_GRUP"));
        sp.ParamByName(QStringLiteral("@BOLGEID")) =
            FirstId(conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_BOLGE"));
        sp.ParamByName(QStringLiteral("@TIPID")) =
            FirstId(conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_CARI_TIP WHERE TIP = 'T'"));
        sp.ParamByName(QStringLiteral("@DOVIZID")) = FirstId(
            conn,
            QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_DOVIZ_MAIN WHERE DOVIZKODU = 'TL'"));
        sp.ParamByName(QStringLiteral("@ALISFIYATID")) = FirstValidPriceType(conn, "A");
        sp.ParamByName(QStringLiteral("@SATISFIYATID")) = FirstValidPriceType(conn, "S");
    } else {
        sp.ParamByName(QStringLiteral("@ID")) = id;
    }
    sp.ExecProc();
    // For a new account the ID is what the insert procedure returns; for a known one it is the ID
    // found at the start.
    ctx.SetReturn(id.isNull() ? sp.ReturnValue() : id);
}
} // namespace

void RegisterImportDatabase() {
    if (!FirstRegistration(&RegisterImportDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    // @KDV defaults to 0, so a line without it looks up the rate 0 rather than skipping the
    // lookup. @FIYAT likewise defaults to 0, and that price is written.
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_MAIN_IMPORT"),
                 {ProcParams::P("@PLUNO", P::Integer), ProcParams::P("@BARKOD", P::String),
                  ProcParams::P("@STOKADI", P::String), ProcParams::P("@KDV", P::Integer, 0),
                  ProcParams::P("@DEPTNO", P::Integer, 0), ProcParams::P("@BIRIM", P::String),
                  ProcParams::P("@FIYAT", P::Float, 0.0)},
                 StokImport});
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_MAIN_IMPORT"),
        {ProcParams::P("@CARIKODU", P::String), ProcParams::P("@CARIADI", P::String),
         ProcParams::P("@ADRES", P::String), ProcParams::P("@IL", P::String),
         ProcParams::P("@ILCE", P::String), ProcParams::P("@VERGIDAIRESI", P::String),
         ProcParams::P("@VERGINO", P::String), ProcParams::P("@RISKLIMITI", P::Float, 0.0),
         ProcParams::P("@KREDILIMITI", P::Float, 0.0), ProcParams::P("@INDIRIM", P::Float, 0.0)},
        CariImport});
}
