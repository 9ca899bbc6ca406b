/*
 * Defines two tables in the company schema and the procedures that read and write them.
 * RegisterStokGrupDatabase adds the group table first and the monthly target table second, because
 * the second refers to the first. The group list is written by hand so that it can add a computed
 * text, while the targets have a read by group and a single write that either changes or adds a
 * month's row.
 */
#include "stock/db/StokGrupProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

const QString kGrupTable = QStringLiteral("TBL_STOK_GRUP");
const QString kDetayTable = QStringLiteral("TBL_STOK_GRUP_DETAY");

void RegisterGrupTable(TProcCatalogue &cat) {
    TSchema::Company().AddTable({kGrupTable,
                                 {C{QStringLiteral("GRUPNO"), T::Text, 24, true},
                                  C{QStringLiteral("GRUPADI"), T::Text, 40, true},
                                  DecimalColumn(QStringLiteral("KARYUZDE"), 5, 2, false, 0),
                                  DecimalColumn(QStringLiteral("MALIYETYUZDE"), 5, 2, false, 0),
                                  C{QStringLiteral("KACGUNLUKSIPARIS"), T::Integer, 0, false, 0},
                                  C{QStringLiteral("STOKDEVIRGUNU"), T::Integer, 0, false, 0},
                                  DecimalColumn(QStringLiteral("HEDEFCIRO"), 21, 6, false, 0),
                                  C{QStringLiteral("PRINTINDEX"), T::Integer, 0, false, 0},
                                  C{QStringLiteral("PRINTERADI"), T::Text, 255}},
                                 {TIndexDef{{QStringLiteral("GRUPNO")}, false}}});
    // A reference is enough here, as the definition is used only during this call; the table has
    // to be in the schema before it can be looked up.
    const TTableDef &table = *TSchema::Company().Table(kGrupTable);
    RegisterCrudProcedures(table, cat);

    // The display text is the number and the name as pickers show them side by
    // side; it is built here so that every caller spells it the same way.
    auto listBody = [](TProcContext &ctx) {
        // A group with number 01 and name Gida comes back with GRUPADIADET "01 Gida".
        QString sql = QStringLiteral("SELECT T.*, T.GRUPNO || ' ' || T.GRUPADI AS GRUPADIADET "
                                     "FROM TBL_STOK_GRUP T");
        // Conditions and binds grow side by side: the ID value is pushed before TextMatchSql is
        // handed the same vector, so the values stay in the order of their placeholders.
        std::vector<QVariant> binds;
        QStringList where;
        if (!ctx.IsNull(QStringLiteral("@ID"))) {
            where << QStringLiteral("T.ID = ?");
            binds.push_back(ctx.Param(QStringLiteral("@ID")));
        }
        // A name filter finds the name anywhere, as a search edit's text is
        // typed ("%" and "_" its wildcards, a backslash a character).
        if (!ctx.IsNull(QStringLiteral("@GRUPADI")) &&
            !ctx.Str(QStringLiteral("@GRUPADI")).isEmpty())
            where << TextMatchSql(ctx.Conn, kGrupTable, QStringLiteral("T"),
                                  QStringLiteral("GRUPADI"),
                                  QLatin1Char('%') +
                                      ctx.Str(QStringLiteral("@GRUPADI"))
                                          .replace(QLatin1Char('\\'), QLatin1String("\\\\")) +
                                      QLatin1Char('%'),
                                  binds);
        // With neither filter given, no WHERE is added and the whole table is listed; with both, a
        // group has to meet the two conditions.
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        ctx.Select(sql + QStringLiteral(" ORDER BY T.ID"), binds);
    };
    const std::vector<TProcParamDef> listParams{P("@ID", TParamType::Integer),
                                                P("@GRUPADI", TParamType::String)};
    // Both names share one body and one parameter list, so the two lists cannot drift apart. They
    // are registered after the generated procedures, which makes these the later definitions.
    cat.Register(TProcDef{QStringLiteral("SP_STOK_GRUP_LIST"), listParams, listBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_GRUP_BROWSE"), listParams, listBody, true});
}

void RegisterDetayTable(TProcCatalogue &cat) {
    // The key has a month but no year, so a group has one set of targets that serves any year.
    TSchema::Company().AddTable(
        {kDetayTable,
         {C{QStringLiteral("GRUPID"), T::Integer, 0, true},
          C{QStringLiteral("AY"), T::Integer, 0, true},
          DecimalColumn(QStringLiteral("HEDEFCIRO"), 21, 6, false, 0)},
         {TIndexDef{{QStringLiteral("GRUPID"), QStringLiteral("AY")}, true}}});
    // A deleted group takes its monthly targets with it, so the target reports
    // never count a group that no longer exists.
    TSchema::Company().AddReference(
        {kDetayTable, QStringLiteral("GRUPID"), kGrupTable, true, QStringLiteral("Grup Hedefi")});
    // Copied rather than referenced, because the lambda below captures the definition and runs
    // long after this function has returned.
    const TTableDef detay = *TSchema::Company().Table(kDetayTable);

    // Returns the stored months only, in calendar order; a group with targets for March and May
    // gives two rows, not twelve.
    cat.Register(TProcDef{QStringLiteral("SP_STOK_GRUP_DETAY_LIST"),
                          {Required("@GRUPID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              ctx.Select(QStringLiteral("SELECT * FROM TBL_STOK_GRUP_DETAY "
                                                        "WHERE GRUPID = ? ORDER BY AY"),
                                         {ctx.Param(QStringLiteral("@GRUPID"))});
                          },
                          true});

    // One amount per group and month: the month's row is changed when it
    // exists and added otherwise; the unique key keeps two workstations
    // saving the same group from both adding it.
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_GRUP_DETAY_INSERT_UPDATE"),
        {Required("@GRUPID", TParamType::Integer), Required("@AY", TParamType::Integer),
         P("@HEDEFCIRO", TParamType::Decimal, 0.0)},
        [detay](TProcContext &ctx) {
            const qint64 grupId = ctx.Int64(QStringLiteral("@GRUPID"));
            const int ay = ctx.Int(QStringLiteral("@AY"));
            // Checked before the write, as the unique key alone would accept a month 0 or 13.
            if (ay < 1 || ay > 12)
                ctx.Raise(QStringLiteral("Geçersiz Ay : %1").arg(ay));
            // A call that leaves the amount out writes the parameter's default of 0, so it resets
            // the month's target instead of leaving it as it was.
            const QVariant tutar = QVariant::fromValue(ctx.Decimal(QStringLiteral("@HEDEFCIRO")));
            // The first list names the key columns. For group 5 and month 3, a first call adds the
            // row and a second one changes its HEDEFCIRO.
            ctx.SetReturn(TableWriter::Upsert(ctx.Conn, detay,
                                              {QStringLiteral("GRUPID"), QStringLiteral("AY")},
                                              {{QStringLiteral("GRUPID"), grupId},
                                               {QStringLiteral("AY"), ay},
                                               {QStringLiteral("HEDEFCIRO"), tutar}}));
        }});
}
} // namespace

void RegisterStokGrupDatabase() {
    if (!FirstRegistration(&RegisterStokGrupDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The group table goes first so that the reference made by the detail table names a table
    // already in the schema.
    RegisterGrupTable(cat);
    RegisterDetayTable(cat);
}
