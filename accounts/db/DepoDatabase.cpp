#include "accounts/db/DepoDatabase.h"
#include "core/db/Connection.h"
#include "core/db/CoreDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace ProcParams;

const QString kDepoTable = QStringLiteral("TBL_DEPO_MAIN");
const QString kHolTable = QStringLiteral("TBL_SUBE_HOL");
const QString kUniteTable = QStringLiteral("TBL_SUBE_UNITE");
// Tables of other folders the warehouse list reads from; any of them may be
// missing (or lack the column) in this program, and its columns are NULL then.
const QString kSubeTable = QStringLiteral("TBL_SUBE_MAIN");
const QString kCariTable = QStringLiteral("TBL_CARI_MAIN");
const QString kMasrafTable = QStringLiteral("TBL_MASRAF_MERKEZI");
const QString kAktiviteTable = QStringLiteral("TBL_SATINALMA_AKTIVITE_TIP");

bool HasColumn(const QString &ATable, const QString &AColumn) {
    const TTableDef *table = TSchema::Company().Table(ATable);
    return table && table->Column(AColumn);
}

// "<alias>.<column> AS <as>", or a NULL of that name while the column is not declared.
QString ColumnOf(const QString &ATable, const QString &AAlias, const QString &AColumn,
                 const QString &AAs, const QString &ANullType = QStringLiteral("VARCHAR(50)")) {
    if (HasColumn(ATable, AColumn))
        return QStringLiteral("%1.%2 AS %3").arg(AAlias, AColumn, AAs);
    return QStringLiteral("CAST(NULL AS %1) AS %2").arg(ANullType, AAs);
}

QString JoinOn(const QString &ATable, const QString &AAlias, const QString &AColumn,
               const QString &AOn) {
    if (!HasColumn(ATable, AColumn))
        return QString();
    return QStringLiteral(" LEFT JOIN %1 %2 ON %2.%3 = %4").arg(ATable, AAlias, AColumn, AOn);
}

// The four fuel codes the database resolves: the stored code, and the ID and
// the name of the current account of that code. A code that names no account
// stays as it was typed, with an empty ID and name, so the fuel shift sees
// that no account is set rather than a save being refused for a code the
// accounts may get later.
struct TFuelCode {
    const char *Code;
    const char *Id;
    const char *Name;
};
const TFuelCode kFuelCodes[] = {
    {"AKARYAKITOTOMASYONCARIKODU", "AKARYAKITOTOMASYONCARIID", "AKARYAKITOTOMASYONCARIADI"},
    {"AKARYAKITFARKCARIKODU", "AKARYAKITFARKCARIID", "AKARYAKITFARKCARIADI"},
    {"AKARYAKITTANIMSIZPERSONELKODU", "AKARYAKITTANIMSIZPERSONELID",
     "AKARYAKITTANIMSIZPERSONELADI"},
    {"AKARYAKITAKTIVITECARIKODU", "AKARYAKITAKTIVITECARIID", "AKARYAKITAKTIVITECARIADI"},
};

QString DepoListSelect() {
    QString columns = QStringLiteral("SELECT X.*, ") +
                      ColumnOf(kSubeTable, QStringLiteral("SB"), QStringLiteral("SUBEKODU"),
                               QStringLiteral("SUBEKODU")) +
                      QStringLiteral(", ") +
                      ColumnOf(kSubeTable, QStringLiteral("SB"), QStringLiteral("SUBEADI"),
                               QStringLiteral("SUBEADI"));
    QString joins =
        JoinOn(kSubeTable, QStringLiteral("SB"), QStringLiteral("ID"), QStringLiteral("X.SUBEID"));
    int n = 0;
    for (const TFuelCode &f : kFuelCodes) {
        const QString alias = QStringLiteral("C%1").arg(++n);
        columns += QStringLiteral(", ") +
                   ColumnOf(kCariTable, alias, QStringLiteral("ID"), QLatin1String(f.Id),
                            QStringLiteral("INTEGER")) +
                   QStringLiteral(", ") +
                   ColumnOf(kCariTable, alias, QStringLiteral("CARIADI"), QLatin1String(f.Name));
        // Only a code of its own names an account: an empty code joins nothing.
        const QString code = QStringLiteral("X.") + QLatin1String(f.Code);
        if (const QString join = JoinOn(kCariTable, alias, QStringLiteral("CARIKODU"), code);
            !join.isEmpty())
            joins += join + QStringLiteral(" AND %1 <> ''").arg(code);
    }
    columns += QStringLiteral(", ") + ColumnOf(kAktiviteTable, QStringLiteral("AK"),
                                               QStringLiteral("AKTIVITEADI"),
                                               QStringLiteral("AKTIVITEADI"));
    joins += JoinOn(kAktiviteTable, QStringLiteral("AK"), QStringLiteral("ID"),
                    QStringLiteral("X.AKARYAKITAKTIVITETIPID"));
    // The price type and the connection string are the branch's; the cost
    // centre is the warehouse's own.
    columns += QStringLiteral(", ") +
               ColumnOf(kSubeTable, QStringLiteral("SB"), QStringLiteral("FIYATTIPID"),
                        QStringLiteral("FIYATTIPID"), QStringLiteral("INTEGER")) +
               QStringLiteral(", ") +
               ColumnOf(kMasrafTable, QStringLiteral("MM"), QStringLiteral("ACIKLAMA"),
                        QStringLiteral("MASRAFMERKEZI")) +
               QStringLiteral(", ") +
               ColumnOf(kSubeTable, QStringLiteral("SB"), QStringLiteral("CONNSTR"),
                        QStringLiteral("CONNSTR"), QStringLiteral("VARCHAR(4000)"));
    joins += JoinOn(kMasrafTable, QStringLiteral("MM"), QStringLiteral("ID"),
                    QStringLiteral("X.MASRAFMERKEZIID"));
    return columns + QStringLiteral(" FROM TBL_DEPO_MAIN X") + joins;
}

// "SP_DEPO_MAIN_LIST;1": every warehouse, or those the parameters given ask
// for. "@ISRAPOR" true keeps the warehouses marked "Rapor" (the lookups);
// false or unset keeps all (the card). "@ISMERKEZ" true keeps the head-office
// warehouses, lowest ID first, so the first row is the head office the whole
// program uses. The branch's connection string comes without its password:
// the list reaches every lookup, and the branch routines read the full string
// on their own.
void DepoListBody(TProcContext &ctx) {
    QString where;
    std::vector<QVariant> binds;
    auto add = [&](const QString &ACondition, const QVariant &AValue) {
        where +=
            (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + ACondition;
        binds.push_back(AValue);
    };
    if (!ctx.IsNull(QStringLiteral("@ISRAPOR")) && ctx.Bool(QStringLiteral("@ISRAPOR")))
        add(QStringLiteral("X.ISRAPOR = ?"), true);
    if (!ctx.IsNull(QStringLiteral("@ISMERKEZ")) && ctx.Bool(QStringLiteral("@ISMERKEZ")))
        add(QStringLiteral("X.ISMERKEZ = ?"), true);
    if (!ctx.IsNull(QStringLiteral("@ID")))
        add(QStringLiteral("X.ID = ?"), ctx.Int64(QStringLiteral("@ID")));
    // A code or a name is matched as the lookups' search edits send it: "%"
    // for any text, without regard to case; without a wildcard it is the
    // warehouse of that code or name.
    for (const char *column : {"DEPOKODU", "DEPOADI"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (ctx.IsNull(param) || ctx.Str(param).isEmpty())
            continue;
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                 TextMatchSql(ctx.Conn, kDepoTable, QStringLiteral("X"), QLatin1String(column),
                              ctx.Str(param), binds);
    }
    const TDataSet rows = QueryToDataSet(
        ctx.Conn, DepoListSelect() + where + QStringLiteral(" ORDER BY X.ID"), binds);
    TDataSet result(rows.Columns());
    const int connStr = rows.ColumnIndex(QStringLiteral("CONNSTR"));
    for (int r = 0; r < rows.RecordCount(); ++r) {
        std::vector<QVariant> row = rows.Row(r);
        QVariant &cs = row[size_t(connStr)];
        if (!cs.isNull())
            cs = ConnectionStringWithoutPassword(cs.toString());
        result.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(result));
}

void RegisterDepoMain(TProcCatalogue &cat) {
    TSchema::Company().AddTable(
        {kDepoTable,
         {C{QStringLiteral("SUBEID"), T::Integer, 0, true},
          C{QStringLiteral("DEPOKODU"), T::Text, 20, true},
          C{QStringLiteral("DEPOADI"), T::Text, 30, true},
          C{QStringLiteral("ADRES"), T::Text, 150},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100},
          C{QStringLiteral("MAILADRESI"), T::Text, 300},
          C{QStringLiteral("IPADRESI"), T::Text, 50},
          C{QStringLiteral("ISMERKEZ"), T::Boolean, 0, true, false},
          C{QStringLiteral("ISRAPOR"), T::Boolean, 0, true, true},
          C{QStringLiteral("PATHDATA"), T::Text, 100},
          C{QStringLiteral("PATHHAREKET"), T::Text, 100},
          C{QStringLiteral("PATHMESAJ"), T::Text, 100},
          C{QStringLiteral("AKARYAKITOTOMASYONTIPI"), T::Integer, 0, false, 0},
          C{QStringLiteral("AKARYAKITOTOMASYONCARIKODU"), T::Text, 50},
          C{QStringLiteral("AKARYAKITFARKCARIKODU"), T::Text, 50},
          C{QStringLiteral("AKARYAKITTANIMSIZPERSONELKODU"), T::Text, 50},
          C{QStringLiteral("AKARYAKITAKTIVITETIPID"), T::Integer},
          C{QStringLiteral("AKARYAKITAKTIVITECARIKODU"), T::Text, 50},
          C{QStringLiteral("AKARYAKITBELGETIPS"), T::Memo, 0, false, QStringLiteral("1")},
          C{QStringLiteral("MASRAFMERKEZIID"), T::Integer}},
         {TIndexDef{{QStringLiteral("DEPOKODU")}, false},
          TIndexDef{{QStringLiteral("SUBEID")}, false},
          TIndexDef{{QStringLiteral("ISMERKEZ"), QStringLiteral("ID")}, false}}});
    // A branch, a cost centre or an activity type that a warehouse names stays.
    for (const auto &[column, target] :
         {std::pair{"SUBEID", kSubeTable}, std::pair{"MASRAFMERKEZIID", kMasrafTable},
          std::pair{"AKARYAKITAKTIVITETIPID", kAktiviteTable}})
        TSchema::Company().AddReference(
            {kDepoTable, QLatin1String(column), target, false, QStringLiteral("Depo Tanımı")});
    const TTableDef &table = *TSchema::Company().Table(kDepoTable);
    RegisterCrudProcedures(table, cat);

    cat.Register(TProcDef{QStringLiteral("SP_DEPO_MAIN_LIST"),
                          {P("@ISRAPOR", TParamType::Boolean), P("@ISMERKEZ", TParamType::Boolean),
                           P("@ID", TParamType::Integer), P("@DEPOKODU", TParamType::String),
                           P("@DEPOADI", TParamType::String)},
                          DepoListBody,
                          true});

    // The card sends every field; the cost centre is set elsewhere and keeps
    // its value through a save of the card.
    const QStringList required{QStringLiteral("SUBEID"), QStringLiteral("DEPOKODU"),
                               QStringLiteral("DEPOADI")};
    const QStringList except{QStringLiteral("MASRAFMERKEZIID")};
    cat.Register(TProcDef{QStringLiteral("SP_DEPO_MAIN_INSERT"),
                          RecordParams(table, false, required, except),
                          [except](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kDepoTable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, false, except));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_DEPO_MAIN_UPDATE"),
                          RecordParams(table, true, required, except), [except](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kDepoTable);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, false, except));
                          }});
    RegisterDefaultKind(QStringLiteral("D"), QStringLiteral("DEPOID"), kDepoTable,
                        QStringLiteral("DEPOKODU"), QStringLiteral("DEPOADI"));
}

// A hall or a unit: one required name and a description, on the generic
// procedures; the name is refused blank by the card and stored as typed.
void RegisterLocationCode(TProcCatalogue &cat, const QString &ATable, const QString &AColumn) {
    TSchema::Company().AddTable(
        {ATable, {C{AColumn, T::Text, 50, true}, C{QStringLiteral("ACIKLAMA"), T::Memo}}, {}});
    const TTableDef &table = *TSchema::Company().Table(ATable);
    RegisterCrudProcedures(table, cat);
    const QStringList required{AColumn};
    cat.Register(TProcDef{QStringLiteral("SP_%1_INSERT").arg(table.Stem()),
                          RecordParams(table, false, required), [ATable](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(ATable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_%1_UPDATE").arg(table.Stem()),
                          RecordParams(table, true, required), [ATable](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(ATable);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
}
} // namespace

void RegisterDepoDatabase() {
    if (!FirstRegistration(&RegisterDepoDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterDepoMain(cat);
    RegisterLocationCode(cat, kHolTable, QStringLiteral("HOL"));
    RegisterLocationCode(cat, kUniteTable, QStringLiteral("UNITE"));
}

int MerkezDepoID(TConnection &AConn) {
    const QString procedure = QStringLiteral("SP_DEPO_MAIN_LIST;1");
    if (!AConn.Catalogue().Contains(procedure))
        return 0;
    TStoredProc depots(&AConn);
    depots.SetProcedureName(procedure);
    depots.Parameters.Refresh();
    depots.ParamByName(QStringLiteral("@ISMERKEZ")) = true;
    depots.Open();
    return depots.IsEmpty() ? 0 : depots.FieldByName(QStringLiteral("ID")).AsInteger();
}

TDataSet SubeStokUyumsuzlari(TConnection &AConn, const QString &AStokIDs, const QString &ADepoID,
                             const QString &AKontrolTip) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_SUBE_STOK_KONTROL;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKIDS")) = AStokIDs;
    sp.ParamByName(QStringLiteral("@DEPOID")) = ADepoID;
    sp.ParamByName(QStringLiteral("@KONTROLTIP")) = AKontrolTip;
    sp.Open();
    return sp.Data();
}

std::vector<TLookupChoice> DepoListesi(TConnection &AConn) {
    TStoredProc depots(&AConn);
    depots.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
    depots.Parameters.Refresh();
    depots.Open();
    std::vector<TLookupChoice> out;
    for (depots.First(); !depots.Eof(); depots.Next())
        out.push_back({depots.FieldByName(QStringLiteral("ID")).AsString(),
                       depots.FieldByName(QStringLiteral("DEPOADI")).AsString(), QString()});
    return out;
}
