/*
 * Declares the purchasing agreement table with its references and procedures, and answers the
 * queries on it. The LIST and BROWSE procedures share ListBody; the KONTROL procedure runs
 * KontrolBody, which finds the agreements a document may use. Both start from kListSql, so they
 * return the same columns, and both collect their filters in a TWhereList before running the
 * statement.
 */
#include "purchasing/db/SatinalmaAnlasmaDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "purchasing/db/SatinalmaShared.h"

#include <QDateTime>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kMain = QStringLiteral("TBL_SATINALMA_ANLASMA_MAIN");

// The agreement with the names of what it points to.
const QString kListSql = QStringLiteral(
    "SELECT A.*, C.CARIKODU, C.CARIADI, AD.ADRES, Y.ADISOYADI AS YETKILIADISOYADI, "
    "U.URETICIADI, G.GRUPADI, OK.OZELKOD, OK.OZELKODNO, UC.USERCODE AS CREATEUSERCODE "
    "FROM TBL_SATINALMA_ANLASMA_MAIN A LEFT JOIN TBL_CARI_MAIN C ON C.ID = A.CARIID "
    "LEFT JOIN TBL_CARI_ADRES AD ON AD.ID = A.CARIADRESID "
    "LEFT JOIN TBL_CARI_YETKILI Y ON Y.ID = A.CARIYETKILIID "
    "LEFT JOIN TBL_STOK_URETICI U ON U.ID = A.URETICIID "
    "LEFT JOIN TBL_STOK_GRUP G ON G.ID = A.GRUPID "
    "LEFT JOIN TBL_OZEL_KOD_STOK OK ON OK.ID = A.OZELKODID "
    "LEFT JOIN TBL_USER_MAIN UC ON UC.ID = A.CREATEUSERID");

// Conditions and Binds grow side by side: the placeholders are positional, so values must be
// pushed in the order their question marks appear in the joined text. Without conditions Sql() is
// empty and the statement runs unfiltered.
struct TWhereList {
    QStringList Conditions;
    std::vector<QVariant> Binds;
    QString Sql() const {
        return Conditions.isEmpty()
                   ? QString()
                   : QStringLiteral(" WHERE ") + Conditions.join(QStringLiteral(" AND "));
    }
};

// A null @ID means no filter, but an @ID of 0 is looked up as it is. For @CARIID both null and 0
// mean all accounts. When both are given, an agreement has to match both.
void ListBody(TProcContext &ctx) {
    TWhereList w;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        w.Conditions << QStringLiteral("A.ID = ?");
        w.Binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    if (!ctx.IsNull(QStringLiteral("@CARIID")) && ctx.Int64(QStringLiteral("@CARIID")) != 0) {
        w.Conditions << QStringLiteral("A.CARIID = ?");
        w.Binds.push_back(ctx.Int64(QStringLiteral("@CARIID")));
    }
    ctx.Select(kListSql + w.Sql() + QStringLiteral(" ORDER BY A.ID"), w.Binds);
}

// The purchase agreements of the account in force on the document's date;
// with a payment kind only those of that kind. The agreement that started
// last is the one a document takes when it takes the first: a renewed
// agreement overrides the one it follows. The search fields narrow the list
// the user picks from.
void KontrolBody(TProcContext &ctx) {
    TWhereList w;
    // The type test is a literal and takes no bind, so the account stays the first value.
    w.Conditions << QStringLiteral("A.CARIID = ?") << QStringLiteral("A.ANLASMATIPI = 0");
    w.Binds.push_back(ctx.Int64(QStringLiteral("@CARIID")));
    const QDate day = DayOf(ctx, QStringLiteral("@BELGETARIHI"));
    // Without a usable document date no agreement can be in force. The impossible condition still
    // runs the query, so the caller gets an empty result that has the usual columns.
    if (!day.isValid()) {
        TDataSet none = QueryToDataSet(ctx.Conn, kListSql + QStringLiteral(" WHERE 1 = 0"), {});
        ctx.AddResult(std::move(none));
        return;
    }
    // The condition takes two values, the next midnight and then the day's own. For a document of
    // 15 March these are 16 March 00:00 and 15 March 00:00, whatever time the document carries.
    // Swapping the two pushes would change the test.
    w.Conditions << InForceSql(QStringLiteral("A"));
    w.Binds.push_back(day.addDays(1).startOfDay());
    w.Binds.push_back(day.startOfDay());
    // False is a real filter here; only null lets agreements of both payment kinds through.
    if (!ctx.IsNull(QStringLiteral("@ISVADELI"))) {
        w.Conditions << QStringLiteral("A.ISVADELI = ?");
        w.Binds.push_back(ctx.Bool(QStringLiteral("@ISVADELI")));
    }
    const QString kod = ctx.Str(QStringLiteral("@BELGEKODU")).trimmed();
    // The code is matched from its beginning: "AB" finds "AB12" but not "XAB1". Blanks alone count
    // as no filter.
    if (!kod.isEmpty()) {
        w.Conditions << QStringLiteral("A.BELGEKODU LIKE ?");
        w.Binds.push_back(kod + QLatin1Char('%'));
    }
    // These two narrow by the agreement's own start and end day, apart from the in-force test
    // above. The parameter name without its @ is the column name, which is why name + 1 goes into
    // the SQL. The half-open range matches a whole day: 15 March takes 15 March 00:00 up to, but
    // not including, 16 March 00:00.
    for (const char *name : {"@BASLANGICTARIHI", "@BITISTARIHI"}) {
        const QDate d = DayOf(ctx, QLatin1String(name));
        if (!d.isValid())
            continue;
        w.Conditions << QStringLiteral("A.%1 >= ? AND A.%1 < ?").arg(QLatin1String(name + 1));
        w.Binds.push_back(d.startOfDay());
        w.Binds.push_back(d.addDays(1).startOfDay());
    }
    // Agreements with the same start are ordered by the higher ID, so the first row is the same on
    // every call.
    QString sql =
        kListSql + w.Sql() + QStringLiteral(" ORDER BY A.BASLANGICTARIHI DESC, A.ID DESC");
    // Null, 0 or a negative count returns all matches. The limit stands last in the SQL, so its
    // value has to be pushed after all the others.
    if (!ctx.IsNull(QStringLiteral("@RECORDCOUNT")) &&
        ctx.Int(QStringLiteral("@RECORDCOUNT")) > 0) {
        sql += QStringLiteral(" LIMIT ?");
        w.Binds.push_back(ctx.Int(QStringLiteral("@RECORDCOUNT")));
    }
    ctx.Select(sql, w.Binds);
}

} // namespace

void RegisterSatinalmaAnlasmaDatabase() {
    if (!FirstRegistration(&RegisterSatinalmaAnlasmaDatabase))
        return;
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();
    // This definition feeds both the schema and the CRUD procedures below, so a column added here
    // reaches both. The index on account and start date fits KontrolBody, which filters by the
    // first and sorts by the second.
    const TTableDef main{
        kMain,
        {C{QStringLiteral("BELGEKODU"), T::Text, 20, true},
         C{QStringLiteral("BELGETARIHI"), T::DateTime},
         C{QStringLiteral("ANLASMATIPI"), T::Integer, 0, false, 0},
         C{QStringLiteral("CARIID"), T::Integer, 0, true},
         C{QStringLiteral("CARIADRESID"), T::Integer},
         C{QStringLiteral("CARIYETKILIID"), T::Integer},
         C{QStringLiteral("BASLANGICTARIHI"), T::DateTime, 0, true},
         C{QStringLiteral("BITISTARIHI"), T::DateTime, 0, true},
         C{QStringLiteral("URETICIID"), T::Integer},
         C{QStringLiteral("OZELKODID"), T::Integer},
         C{QStringLiteral("GRUPID"), T::Integer},
         C{QStringLiteral("ISIADE"), T::Boolean, 0, false, true},
         C{QStringLiteral("ISVADELI"), T::Boolean, 0, false, true},
         C{QStringLiteral("ISPROMOSYONELEMANI"), T::Boolean, 0, false, true},
         DecimalColumn(QStringLiteral("PROMOSYONELEMANIBEDELI"), 21, 6, false, 0),
         DecimalColumn(QStringLiteral("ISKONTO1"), 5, 2, false, 0),
         DecimalColumn(QStringLiteral("ISKONTO2"), 5, 2, false, 0),
         DecimalColumn(QStringLiteral("ISKONTO3"), 5, 2, false, 0),
         C{QStringLiteral("ACIKLAMA"), T::Memo},
         C{QStringLiteral("VADE"), T::Integer, 0, false, 0},
         C{QStringLiteral("BELGESAATI"), T::Text, 30}},
        {TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("BASLANGICTARIHI")}, false}}};
    schema.AddTable(main);
    // Each column here is also joined to the same target in kListSql. A new pointer column whose
    // name should show in the lists needs an entry in both places.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CARIID", "TBL_CARI_MAIN"},
             {"CARIADRESID", "TBL_CARI_ADRES"},
             {"CARIYETKILIID", "TBL_CARI_YETKILI"},
             {"URETICIID", "TBL_STOK_URETICI"},
             {"OZELKODID", "TBL_OZEL_KOD_STOK"},
             {"GRUPID", "TBL_STOK_GRUP"}})
        schema.AddReference({kMain, QLatin1String(column), QLatin1String(target), false,
                             QStringLiteral("Satınalma Anlaşması")});
    RegisterCrudProcedures(main, cat);
    const std::vector<TProcParamDef> listParams{P("@ID", TParamType::Integer),
                                                P("@CARIID", TParamType::Integer)};
    cat.Register(
        TProcDef{QStringLiteral("SP_SATINALMA_ANLASMA_MAIN_LIST"), listParams, ListBody, true});
    cat.Register(
        TProcDef{QStringLiteral("SP_SATINALMA_ANLASMA_MAIN_BROWSE"), listParams, ListBody, true});
    // The account is required because KontrolBody reads it without a null check. The other
    // parameters may be null: a missing date empties the result, and the rest then simply don't
    // filter.
    cat.Register(
        TProcDef{QStringLiteral("SP_SATINALMA_ANLASMA_MAIN_KONTROL"),
                 {P("@RECORDCOUNT", TParamType::Integer),
                  ProcParams::Required("@CARIID", TParamType::Integer),
                  P("@BELGETARIHI", TParamType::DateTime), P("@BELGEKODU", TParamType::String),
                  P("@BASLANGICTARIHI", TParamType::DateTime),
                  P("@BITISTARIHI", TParamType::DateTime), P("@ISVADELI", TParamType::Boolean)},
                 KontrolBody,
                 true});
}
