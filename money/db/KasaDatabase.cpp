/*
 * Builds the SQL and the registrations through which cash boxes and their types are stored, listed
 * and reported on. RegisterKasaDatabase puts the table definitions into the company schema and
 * binds procedure names to the bodies above it; those bodies run later, when a procedure is
 * called, and read their parameters from the TProcContext. Both list bodies take the name of a
 * register kind from PosTipiSql, which turns the PosTipiNames list into a CASE expression, so that
 * list is the one source for the stored index and its text. The type table is registered before
 * the box table that refers to it.
 */
#include "money/db/KasaDatabase.h"
#include "core/db/Connection.h"
#include "core/db/CoreDatabase.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "money/db/ParaHareketDatabase.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

const QString kTip = QStringLiteral("TBL_KASA_TIP");
const QString kMain = QStringLiteral("TBL_KASA_MAIN");

// The kind's name from its index, worked out by the database so that every
// list shows the same; only the constant names reach the text.
QString PosTipiSql(const QString &AColumn) {
    // For T.POSTIPI the result reads CASE T.POSTIPI WHEN 1 THEN 'ESPOS' WHEN 2 THEN 'HUGIN' and so
    // on up to WHEN 9 THEN 'NPOS' ELSE '' END.
    QString sql = QStringLiteral("CASE %1").arg(AColumn);
    const QStringList &names = PosTipiNames();
    // Starts at 1 because entry 0 has no name. Index 0, a NULL and a number past the end of the
    // list all fall to the ELSE and give an empty text. Names are pasted between single quotes
    // without escaping, so a name added to the list must not contain one.
    for (int i = 1; i < names.size(); ++i)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(names[i]);
    return sql + QStringLiteral(" ELSE '' END");
}

// Returns one type when "@ID" is given and all of them otherwise; the id travels as a bound value
// and not in the text.
void TipListBody(TProcContext &ctx) {
    QString sql = QStringLiteral("SELECT X.*, %1 AS POSTIPIACIKLAMA FROM TBL_KASA_TIP X")
                      .arg(PosTipiSql(QStringLiteral("X.POSTIPI")));
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        sql += QStringLiteral(" WHERE X.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    ctx.Select(sql + QStringLiteral(" ORDER BY X.ID"), binds);
}

// The shared SELECT of the box lists, without WHERE or ORDER BY, which KasaListBody appends. Its
// conditions rely on the aliases X, D and T set here. The left joins keep a box in the list even
// when its DEPOID, DOVIZID or TIPID finds no row. JoinById comes last because it joins on
// D.SUBEID, and the three ColumnOf calls must name the same table and alias SB as it does.
QString KasaSelect() {
    using namespace OptionalJoin;
    const QString sube = QStringLiteral("TBL_SUBE_MAIN");
    return QStringLiteral("SELECT X.*, D.DEPOKODU, D.DEPOADI, D.SUBEID, ") +
           ColumnOf(sube, QStringLiteral("SB"), QStringLiteral("SUBEKODU"),
                    QStringLiteral("SUBEKODU")) +
           QStringLiteral(", ") +
           ColumnOf(sube, QStringLiteral("SB"), QStringLiteral("SUBEADI"),
                    QStringLiteral("SUBEADI")) +
           QStringLiteral(", ") +
           ColumnOf(sube, QStringLiteral("SB"), QStringLiteral("FIYATTIPID"),
                    QStringLiteral("FIYATTIPID"), QStringLiteral("INTEGER")) +
           QStringLiteral(", D.MASRAFMERKEZIID, DV.DOVIZKODU, DV.DOVIZADI, T.TIPADI, T.ISPOS, "
                          "T.POSTIPI, ") +
           PosTipiSql(QStringLiteral("T.POSTIPI")) +
           QStringLiteral(" AS POSTIPIACIKLAMA FROM TBL_KASA_MAIN X"
                          " LEFT JOIN TBL_DEPO_MAIN D ON D.ID = X.DEPOID"
                          " LEFT JOIN TBL_DOVIZ_MAIN DV ON DV.ID = X.DOVIZID"
                          " LEFT JOIN TBL_KASA_TIP T ON T.ID = X.TIPID") +
           JoinById(sube, QStringLiteral("SB"), QStringLiteral("D.SUBEID"));
}

// The cash boxes, each filter only when it is given. "@ISRAPOR" 1 keeps the
// boxes the session's user was given (KASAIDS); an administrator, a user
// given none and a session without a user see every box.
void KasaListBody(TProcContext &ctx) {
    QString where;
    std::vector<QVariant> binds;
    // Adds a condition and its value together, since the question marks are matched to the binds
    // by position. With "@KASAKODU" and "@DEPOID" given, the text becomes WHERE X.KASAKODU = ? AND
    // X.DEPOID = ? and the binds hold the code, then the id.
    auto add = [&](const QString &ACondition, const QVariant &AValue) {
        where +=
            (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + ACondition;
        binds.push_back(AValue);
    };
    if (!ctx.IsNull(QStringLiteral("@ID")))
        add(QStringLiteral("X.ID = ?"), ctx.Int64(QStringLiteral("@ID")));
    if (!ctx.IsNull(QStringLiteral("@KASAKODU")))
        add(QStringLiteral("X.KASAKODU = ?"), ctx.Str(QStringLiteral("@KASAKODU")));
    if (!ctx.IsNull(QStringLiteral("@DEPOID")))
        add(QStringLiteral("X.DEPOID = ?"), ctx.Int64(QStringLiteral("@DEPOID")));
    // This condition and the one on T.ISPOS test left-joined columns, so once either is given, a
    // box whose join found no row drops out: NULL equals nothing.
    if (!ctx.IsNull(QStringLiteral("@SUBEID")))
        add(QStringLiteral("D.SUBEID = ?"), ctx.Int64(QStringLiteral("@SUBEID")));
    if (!ctx.IsNull(QStringLiteral("@ISPOS")))
        add(QStringLiteral("T.ISPOS = ?"), ctx.Bool(QStringLiteral("@ISPOS")));
    // A false "@ISRAPOR" acts like one not given.
    if (!ctx.IsNull(QStringLiteral("@ISRAPOR")) && ctx.Bool(QStringLiteral("@ISRAPOR"))) {
        const std::vector<QVariant> own = UserHolderIds(ctx, QStringLiteral("KASAIDS"));
        // This condition takes several values, so it bypasses add: the mark count comes from
        // own.size() and the ids are appended in one go. It has to do both, or the binds no longer
        // match the marks.
        if (!own.empty()) {
            where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                     QStringLiteral("X.ID IN (%1)").arg(Placeholders(own.size()));
            binds.insert(binds.end(), own.begin(), own.end());
        }
    }
    ctx.Select(KasaSelect() + where + QStringLiteral(" ORDER BY X.ID"), binds);
}

// Shared by the LIST and BROWSE procedures, which run the same body; a filter added to
// KasaListBody needs its parameter here.
std::vector<TProcParamDef> ListParams() {
    return {P("@ID", TParamType::Integer),     P("@KASAKODU", TParamType::String),
            P("@DEPOID", TParamType::Integer), P("@SUBEID", TParamType::Integer),
            P("@ISPOS", TParamType::Boolean),  P("@ISRAPOR", TParamType::Boolean)};
}
} // namespace

// The position in this list is the value stored in POSTIPI, so new kinds go at the end; inserting
// or reordering would rename the kind of rows already saved.
const QStringList &PosTipiNames() {
    static const QStringList names{QString(),
                                   QStringLiteral("ESPOS"),
                                   QStringLiteral("HUGIN"),
                                   QStringLiteral("INTER"),
                                   QStringLiteral("IBM"),
                                   QStringLiteral("DOKUNMATİK"),
                                   QStringLiteral("WINCOR"),
                                   QStringLiteral("DESIS"),
                                   QStringLiteral("NCR"),
                                   QStringLiteral("NPOS")};
    return names;
}

const QList<int> &KasaHareketTipleri() {
    static const QList<int> types{11, 12, 15, 17, 30, 36, 37, 43, 44, 47, 48, 53,
                                  55, 56, 67, 68, 71, 72, 76, 77, 91, 92, 97};
    return types;
}

void RegisterKasaDatabase() {
    // A repeated call stops here, before any table or procedure is registered twice.
    if (!FirstRegistration(&RegisterKasaDatabase))
        return;
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();

    const TTableDef tip{kTip,
                        {C{QStringLiteral("TIPADI"), T::Text, 20, true},
                         C{QStringLiteral("ISPOS"), T::Boolean, 0, true, false},
                         C{QStringLiteral("POSTIPI"), T::Integer, 0, true, 0}},
                        {}};
    schema.AddTable(tip);
    RegisterCrudProcedures(tip, cat);
    cat.Register(TProcDef{
        QStringLiteral("SP_KASA_TIP_LIST"), {P("@ID", TParamType::Integer)}, TipListBody, true});

    const TTableDef main{kMain,
                         {C{QStringLiteral("KASAKODU"), T::Text, 20, true},
                          C{QStringLiteral("KASAADI"), T::Text, 40, true},
                          C{QStringLiteral("DEPOID"), T::Integer, 0, true},
                          C{QStringLiteral("DOVIZID"), T::Integer, 0, true},
                          C{QStringLiteral("TIPID"), T::Integer, 0, true},
                          C{QStringLiteral("PATHDATA"), T::Text, 255},
                          C{QStringLiteral("PATHMESAJ"), T::Text, 255},
                          C{QStringLiteral("PATHHAREKET"), T::Text, 255},
                          C{QStringLiteral("MUHASEBEKODU"), T::Text, 25},
                          DecimalColumn(QStringLiteral("BAKIYE"), 21, 6, true, 0)},
                         {TIndexDef{{QStringLiteral("KASAKODU")}, true},
                          TIndexDef{{QStringLiteral("DEPOID")}, false}}};
    schema.AddTable(main);
    // The pair type is spelled out because a range-for cannot deduce it from nested braces.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"DEPOID", "TBL_DEPO_MAIN"}, {"DOVIZID", "TBL_DOVIZ_MAIN"}, {"TIPID", "TBL_KASA_TIP"}})
        schema.AddReference(
            {kMain, QLatin1String(column), QLatin1String(target), false, QStringLiteral("Kasa")});
    // Has to stay ahead of the insert and update registered below, which take the place of the
    // generic ones so that BAKIYE is left out.
    RegisterCrudProcedures(main, cat);
    // The balance is the movements' to keep: neither procedure takes it.
    const QStringList except{QStringLiteral("BAKIYE")};
    // Demanded on insert only; the update passes an empty list instead. These are the columns
    // flagged like BAKIYE in the definition above, without BAKIYE itself.
    const QStringList required{QStringLiteral("KASAKODU"), QStringLiteral("KASAADI"),
                               QStringLiteral("DEPOID"), QStringLiteral("DOVIZID"),
                               QStringLiteral("TIPID")};
    cat.Register(TProcDef{QStringLiteral("SP_KASA_MAIN_INSERT"),
                          RecordParams(main, false, required, except), [except](TProcContext &ctx) {
                              // Looks the table up by name on each call, because the local
                              // definition is gone once registration returns; the list of excluded
                              // columns is captured by value for the same reason.
                              const TTableDef &t = *TSchema::Company().Table(kMain);
                              InsertRecord(ctx, t, RecordValues(t, ctx, true, except));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_KASA_MAIN_UPDATE"),
                          RecordParams(main, true, {}, except), [except](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kMain);
                              // The same exclusion goes to RecordParams and RecordValues, so that
                              // the parameters declared and the values written cover the same
                              // columns.
                              UpdateRecord(ctx, t, RecordValues(t, ctx, true, except));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_KASA_MAIN_LIST"), ListParams(), KasaListBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_KASA_MAIN_BROWSE"), ListParams(), KasaListBody, true});

    DeclareParaHareket(TParaHesap::Kasa);
    // The box and both dates are required, while "@HAREKETTIPIDS" defaults to a null string. The
    // body only hands the shared report routine the account kind and the names of the code and
    // name columns.
    cat.Register(TProcDef{QStringLiteral("SP_KASA_HAREKET_REPORT"),
                          {Required("@KASAID", TParamType::Integer),
                           Required("@ILKTARIH", TParamType::DateTime),
                           Required("@SONTARIH", TParamType::DateTime),
                           P("@HAREKETTIPIDS", TParamType::String, QString())},
                          [](TProcContext &ctx) {
                              ParaHareketReport(ctx, TParaHesap::Kasa, QStringLiteral("KASAKODU"),
                                                QStringLiteral("KASAADI"));
                          },
                          true});
    RegisterDefaultKind(QStringLiteral("K"), QStringLiteral("KASAID"), kMain,
                        QStringLiteral("KASAKODU"), QStringLiteral("KASAADI"));
}
