/*
 * Registers the workplace details of a branch and the three code tables those details point to:
 * two numbered branch-of-industry lists and the workplace sections. The code tables are registered
 * first and the detail table last, because its references and its list query name all three.
 * Deleting a branch removes its details, while a code in use is held by the reference. Saving goes
 * through the general record functions, and the lists add the codes' descriptions to the stored
 * IDs.
 */
#include "accounts/db/SubeDetayDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

// The tables are registered under these names, but the list queries below spell the table names
// out in their SQL, so a renamed table has to be changed in both places.
const QString kDetayTable = QStringLiteral("TBL_SUBE_DETAY");
const QString kCsgbTable = QStringLiteral("TBL_MUHASEBE_TANIM_CSGB_ISKOLLARI");
const QString kIgiaTable = QStringLiteral("TBL_MUHASEBE_TANIM_IGIA_ISKOLLARI");
const QString kBolumTable = QStringLiteral("TBL_MUHASEBE_TANIM_ISYERI_BOLUM");

// The danger degree's name beside its letter, as the section list shows it.
const QString kTehlikeAciklama =
    QStringLiteral("CASE X.TEHLIKEDERECESI WHEN 'U' THEN 'Üst' WHEN 'N' THEN 'Normal' "
                   "WHEN 'A' THEN 'Alt' ELSE '' END AS TEHLIKEACIKLAMA");

// A numbered description: the two branch-of-industry lists.
void RegisterNumbered(const QString &ATable) {
    // Both lists have the same shape, so one definition serves the two. A row saved without a
    // number gets 1, which means that NUMARA need not be unique; the description is required.
    TSchema::Company().AddTable({ATable,
                                 {C{QStringLiteral("NUMARA"), T::Integer, 0, false, 1},
                                  C{QStringLiteral("ACIKLAMA"), T::Text, 100, true}},
                                 {}});
    RegisterCrudProcedures(*TSchema::Company().Table(ATable), TProcCatalogue::Company());
}

// The sections carry their own danger class, danger degree and premium rate, with the defaults 1,
// "N" and 0 for a new row.
void RegisterBolum() {
    TSchema::Company().AddTable(
        {kBolumTable,
         {C{QStringLiteral("BOLUMADI"), T::Text, 50, true},
          C{QStringLiteral("TEHLIKESINIFI"), T::Integer, 0, false, 1},
          C{QStringLiteral("TEHLIKEDERECESI"), T::Text, 1, false, QStringLiteral("N")},
          DecimalColumn(QStringLiteral("PRIMORANI"), 5, 2, false, 0)},
         {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(kBolumTable), cat);
    // One body serves the list and the browse, so a single section read by its ID also carries
    // TEHLIKEACIKLAMA, just as it does in the full list.
    auto body = [](TProcContext &ctx) {
        // The alias X is fixed by kTehlikeAciklama, which reads X.TEHLIKEDERECESI. A stored "U"
        // comes out as "Üst", while a null or unknown letter gives an empty text and not a null.
        QString sql = QStringLiteral("SELECT X.*, ") + kTehlikeAciklama +
                      QStringLiteral(" FROM TBL_MUHASEBE_TANIM_ISYERI_BOLUM X");
        std::vector<QVariant> binds;
        // A null "@ID" leaves the WHERE out and returns the sections together. The bind is added
        // only along with its question mark, so the two stay equal in number.
        if (!ctx.IsNull(QStringLiteral("@ID"))) {
            sql += QStringLiteral(" WHERE X.ID = ?");
            binds.push_back(ctx.Int64(QStringLiteral("@ID")));
        }
        ctx.Select(sql + QStringLiteral(" ORDER BY X.ID"), binds);
    };
    for (const char *name :
         {"SP_MUHASEBE_TANIM_ISYERI_BOLUM_LIST", "SP_MUHASEBE_TANIM_ISYERI_BOLUM_BROWSE"})
        cat.Register(
            TProcDef{QLatin1String(name), {ProcParams::P("@ID", TParamType::Integer)}, body, true});
}

void RegisterDetay() {
    // The three code IDs are required, so a detail row cannot be stored before a code of each kind
    // exists. The daily working hours default to 7.5, the premium rate to 0 and the danger class
    // to 1.
    TSchema::Company().AddTable(
        {kDetayTable,
         {C{QStringLiteral("SUBEID"), T::Integer, 0, true},
          C{QStringLiteral("UNVAN"), T::Text, 200},
          C{QStringLiteral("ISTANIMI"), T::Text, 200},
          C{QStringLiteral("MERSISNO"), T::Text, 20},
          C{QStringLiteral("ISKURNO"), T::Text, 20},
          C{QStringLiteral("TCKIMLIKNO"), T::Text, 20},
          C{QStringLiteral("ISYERITURU"), T::Text, 1},
          C{QStringLiteral("ISYERITIPI"), T::Text, 1},
          C{QStringLiteral("SSKSUBE"), T::Text, 50},
          C{QStringLiteral("ISEBASLAMATARIHI"), T::DateTime},
          C{QStringLiteral("ISINBITISTARIHI"), T::DateTime},
          C{QStringLiteral("VERGIDAIRESI"), T::Text, 50},
          C{QStringLiteral("VERGINO"), T::Text, 20},
          C{QStringLiteral("CSGBISKOLUID"), T::Integer, 0, true},
          C{QStringLiteral("IGIAISKOLUID"), T::Integer, 0, true},
          C{QStringLiteral("SSKSICILNO"), T::Text, 50, true},
          C{QStringLiteral("TEHLIKESINIFI"), T::Integer, 0, false, 1},
          C{QStringLiteral("TEHLIKEDERECESI"), T::Text, 1},
          DecimalColumn(QStringLiteral("PRIMORANI"), 5, 2, false, 0),
          DecimalColumn(QStringLiteral("GUNLUKCALISMASAATI"), 4, 2, false, 7.5),
          C{QStringLiteral("BOLUMID"), T::Integer, 0, true}},
         {TIndexDef{{QStringLiteral("SUBEID")}, false}}});
    TSchema &schema = TSchema::Company();
    // The details are the branch's own and go with it; a code still named by
    // a branch's details cannot be deleted.
    schema.AddReference({kDetayTable, QStringLiteral("SUBEID"), QStringLiteral("TBL_SUBE_MAIN"),
                         true, QStringLiteral("Şube Detayı")});
    // The three code references differ only in column and target. Their false stops a code from
    // being deleted while a detail row uses it, against the true of the branch reference above.
    for (const auto &[column, target] :
         {std::pair{"CSGBISKOLUID", kCsgbTable}, std::pair{"IGIAISKOLUID", kIgiaTable},
          std::pair{"BOLUMID", kBolumTable}})
        schema.AddReference(
            {kDetayTable, QLatin1String(column), target, false, QStringLiteral("Şube Detayı")});

    const TTableDef &table = *schema.Table(kDetayTable);
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(table, cat);
    cat.Register(TProcDef{
        QStringLiteral("SP_SUBE_DETAY_LIST"),
        {ProcParams::Required("@SUBEID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // LEFT JOINs keep a detail row in the list even if one of its code rows cannot be
            // found; the description is then null and the row can still be opened and corrected.
            ctx.Select(
                QStringLiteral(
                    "SELECT X.*, CS.ACIKLAMA AS CSGBISKOLU, IG.ACIKLAMA AS IGIAISKOLU, "
                    "BL.BOLUMADI AS BOLUMADI FROM TBL_SUBE_DETAY X "
                    "LEFT JOIN TBL_MUHASEBE_TANIM_CSGB_ISKOLLARI CS ON CS.ID = X.CSGBISKOLUID "
                    "LEFT JOIN TBL_MUHASEBE_TANIM_IGIA_ISKOLLARI IG ON IG.ID = X.IGIAISKOLUID "
                    "LEFT JOIN TBL_MUHASEBE_TANIM_ISYERI_BOLUM BL ON BL.ID = X.BOLUMID "
                    "WHERE X.SUBEID = ? ORDER BY X.ID"),
                {ctx.Int64(QStringLiteral("@SUBEID"))});
        },
        true});
    // Every field goes with each save; an unset one writes its default.
    const QStringList required{QStringLiteral("SUBEID"), QStringLiteral("CSGBISKOLUID"),
                               QStringLiteral("IGIAISKOLUID"), QStringLiteral("SSKSICILNO"),
                               QStringLiteral("BOLUMID")};
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_DETAY_INSERT"),
                          RecordParams(table, false, required), [](TProcContext &ctx) {
                              // The definition is fetched at call time, which leaves the lambda
                              // without captures. The values are stored as sent, with no
                              // conversion such as the connection string of a branch needs.
                              const TTableDef &t = *TSchema::Company().Table(kDetayTable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_DETAY_UPDATE"),
                          RecordParams(table, true, required), [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kDetayTable);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
}
} // namespace

// Calls after the first return at once. The code tables must stay ahead of RegisterDetay, whose
// references are made to them.
void RegisterSubeDetayDatabase() {
    if (!FirstRegistration(&RegisterSubeDetayDatabase))
        return;
    RegisterNumbered(kCsgbTable);
    RegisterNumbered(kIgiaTable);
    RegisterBolum();
    RegisterDetay();
}
