/*
 * Defines the scale type table with its procedures and builds the product file for a scale from
 * the stock tables. Saving a scale type checks the procedure it names against a process-wide set
 * of scale-file procedures and against the company catalogue; a name missing from either is
 * refused. Registration order matters: the table enters the schema before the procedures built
 * from it, and the PLU procedure enters both catalogue and set.
 */
#include "devices/db/TeraziDatabase.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/text/Decimal.h"

#include <QSet>

namespace {
using C = TColumnDef;
using T = TColumnType;

const QString kTable = QStringLiteral("TBL_TERAZI_TIP");
const QString kPluProcedure = QStringLiteral("SP_TERAZI_DOSYA_PLU");

// A function-local static is built on first use, so names can be added whatever the order in which
// globals are initialised. Names are stored after NormalName, so look-ups need it too.
QSet<QString> &ScaleFileProcedures() {
    static QSet<QString> names;
    return names;
}

void CheckProcedureName(const TProcContext &ctx) {
    const QString name = ctx.Str(QStringLiteral("@PROCEDURENAME")).trimmed();
    if (!IsScaleFileProcedure(name))
        ctx.Raise(ScaleFileProcedureRefusal(name));
}

std::vector<QVariant> SplitIds(const QString &AText) {
    return IdValues(SplitIdList(AText, QString()));
}

// Grows the SQL and its binds side by side: each condition appends its values in the order of its
// question marks, so the two must be changed together. With IDs 7 and 9 and the price-change
// filter on, the binds are price type, 7, 9, price type, first date, last date.
void PluFile(TProcContext &ctx) {
    // The price type is tested in the join, not in WHERE, so a stock without a price of that type
    // stays in the file.
    QString sql = QStringLiteral(
        "SELECT M.ID, M.PLUNO, M.STOKADI, F.FIYAT FROM TBL_STOK_MAIN M LEFT JOIN TBL_STOK_FIYAT F "
        "ON F.STOKID = M.ID AND F.FIYATTIPID = ? WHERE M.PLUNO IS NOT NULL AND M.PLUNO > 0");
    // Text that is not a whole number, the empty default included, binds 0 as the price type.
    bool typeOk = false;
    const qint64 fiyatTipId = ctx.Str(QStringLiteral("@FIYATTIPID")).trimmed().toLongLong(&typeOk);
    std::vector<QVariant> binds{typeOk ? fiyatTipId : qint64(0)};
    const std::vector<QVariant> ids = SplitIds(ctx.Str(QStringLiteral("@STOKIDS")));
    if (!ids.empty()) {
        QStringList marks;
        for (const QVariant &id : ids) {
            marks << QStringLiteral("?");
            binds.push_back(id);
        }
        sql += QStringLiteral(" AND M.ID IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    // EXISTS does not repeat a stock that has several log rows in the period; both end dates count
    // as inside it.
    if (ctx.Bool(QStringLiteral("@ISFIYATDEGISEN"))) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM TBL_STOK_FIYAT_LOG L WHERE L.STOKID = "
                              "M.ID AND L.FIYATTIPID = ? AND L.CREATEDATE >= ? AND "
                              "L.CREATEDATE <= ?)");
        binds.push_back(binds.front());
        binds.push_back(ctx.Param(QStringLiteral("@ILKTARIH")));
        binds.push_back(ctx.Param(QStringLiteral("@SONTARIH")));
    }
    const TDataSet rows =
        QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY M.PLUNO, M.ID"), binds);
    TDataSet out({QStringLiteral("DATA")});
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const TField price = rows.Value(r, QStringLiteral("FIYAT"));
        const QString fiyat =
            price.IsNull() ? QStringLiteral("0.00") : price.AsDecimal().ToString(2);
        // The semicolon separates the fields, so one inside the name would push the price out of
        // its place.
        QString name = rows.Value(r, QStringLiteral("STOKADI")).AsString().left(30);
        name.replace(QLatin1Char(';'), QLatin1Char(' '));
        // PLU 42, name "Elma;Kg" and price 12.5 give "000042;Elma Kg;12.50". The width of 6 only
        // pads, so a longer number is kept whole. Name and price go in with one arg call, so a
        // "%3" inside a name is not taken for the price's place.
        out.AddRow(
            {QStringLiteral("%1;%2;%3")
                 .arg(rows.Value(r, QStringLiteral("PLUNO")).AsLargeInt(), 6, 10, QLatin1Char('0'))
                 .arg(name, fiyat)});
    }
    ctx.AddResult(std::move(out));
}
} // namespace

void RegisterScaleFileProcedure(const QString &AProcedure) {
    ScaleFileProcedures().insert(TProcCatalogue::NormalName(AProcedure.trimmed()));
}

// Both tests are needed: the set marks the procedure as one for scale files, the catalogue shows
// that it exists. The catalogue is asked at each call, so a name may enter the set before its
// procedure is registered.
bool IsScaleFileProcedure(const QString &AProcedure) {
    const QString name = TProcCatalogue::NormalName(AProcedure.trimmed());
    return ScaleFileProcedures().contains(name) && TProcCatalogue::Company().Contains(name);
}

QString ScaleFileProcedureRefusal(const QString &AProcedure) {
    return QStringLiteral("%1 Terazi Dosyası Rutini Olarak Tanımlı Değil.!")
        .arg(AProcedure.trimmed());
}

void RegisterTeraziDatabase() {
    if (!FirstRegistration(&RegisterTeraziDatabase))
        return;
    TSchema &schema = TSchema::Company();
    schema.AddTable({kTable,
                     {C{QStringLiteral("ACIKLAMA"), T::Text, 20, true},
                      C{QStringLiteral("DOSYAADI"), T::Text, 255, true},
                      C{QStringLiteral("PROCEDURENAME"), T::Text, 50, true},
                      C{QStringLiteral("CRLF"), T::Boolean, 0, false, true},
                      C{QStringLiteral("FIYATTIPID"), T::Integer, 0, true}},
                     {}});
    schema.AddReference({kTable, QStringLiteral("FIYATTIPID"), QStringLiteral("TBL_FIYAT_TIP"),
                         false, QStringLiteral("Terazi Tipi")});

    const TTableDef &table = *schema.Table(kTable);
    TProcCatalogue &cat = TProcCatalogue::Company();
    // SP_TERAZI_TIP_DELETE has no registration of its own below and comes from here; list, insert
    // and update get their own bodies.
    RegisterCrudProcedures(table, cat);
    cat.Register(TProcDef{QStringLiteral("SP_TERAZI_TIP_LIST"),
                          {ProcParams::P("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              QString sql = QStringLiteral(
                                  "SELECT X.*, FT.ACIKLAMA AS FIYATTIPI FROM TBL_TERAZI_TIP X "
                                  "LEFT JOIN TBL_FIYAT_TIP FT ON FT.ID = X.FIYATTIPID");
                              std::vector<QVariant> binds;
                              if (!ctx.IsNull(QStringLiteral("@ID"))) {
                                  sql += QStringLiteral(" WHERE X.ID = ?");
                                  binds.push_back(ctx.Param(QStringLiteral("@ID")));
                              }
                              ctx.Select(sql + QStringLiteral(" ORDER BY X.ID"), binds);
                          },
                          true});
    // Shared by insert and update, so both demand the same four columns; CRLF is left out.
    const QStringList required{QStringLiteral("ACIKLAMA"), QStringLiteral("DOSYAADI"),
                               QStringLiteral("PROCEDURENAME"), QStringLiteral("FIYATTIPID")};
    cat.Register(TProcDef{QStringLiteral("SP_TERAZI_TIP_INSERT"),
                          RecordParams(table, false, required), [](TProcContext &ctx) {
                              CheckProcedureName(ctx);
                              const TTableDef &t = *TSchema::Company().Table(kTable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_TERAZI_TIP_UPDATE"),
                          RecordParams(table, true, required), [](TProcContext &ctx) {
                              CheckProcedureName(ctx);
                              const TTableDef &t = *TSchema::Company().Table(kTable);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, false));
                          }});

    cat.Register(TProcDef{kPluProcedure,
                          {ProcParams::P("@STOKIDS", TParamType::String, QString()),
                           ProcParams::P("@ILKTARIH", TParamType::DateTime),
                           ProcParams::P("@SONTARIH", TParamType::DateTime),
                           ProcParams::P("@FIYATTIPID", TParamType::String, QString()),
                           ProcParams::P("@ISFIYATDEGISEN", TParamType::Boolean, false)},
                          PluFile,
                          true});
    // Being in the catalogue is not enough: without this call CheckProcedureName would refuse the
    // name on save.
    RegisterScaleFileProcedure(kPluProcedure);
}
