/*
 * Declares the mail group and mail address tables in the company schema and registers the
 * procedures that insert, update and list their rows. An address written through the insert or
 * update procedure passes through AddressValues, which turns group 0 into NULL, and ListBody turns
 * that NULL back into 0, so callers see 0 where the table holds no group. The table accessors
 * dereference the schema lookup, so each table has to be added before its accessor is first used.
 * RegisterMailDatabase is the entry point and does its work on the first registration only.
 */
#include "accounts/db/MailDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kGrupTable = QStringLiteral("TBL_MAIL_GRUP");
const QString kListTable = QStringLiteral("TBL_MAIL_LIST");
const QString kGrupID = QStringLiteral("GRUPID");

const TTableDef &GrupTable() {
    return *TSchema::Company().Table(kGrupTable);
}
const TTableDef &ListTable() {
    return *TSchema::Company().Table(kListTable);
}

// An address saved while no mail group exists comes with group 0, which names
// no group: it is kept as none, so that every group an address does name is a
// real one, and the list reads it back as 0.
std::vector<std::pair<QString, QVariant>> AddressValues(const TProcContext &ACtx) {
    std::vector<std::pair<QString, QVariant>> values = RecordValues(ListTable(), ACtx, true);
    // Only the group column is rewritten, and only when its value reads as the whole number 0:
    // GRUPID 0 becomes NULL, GRUPID 7 stays 7, and a 0 in CARIID passes through as it came.
    for (auto &[column, value] : values) {
        qint64 id = 0;
        if (column == kGrupID && WholeNumberOf(value, id) && id == 0)
            value = QVariant();
    }
    return values;
}

void ListBody(TProcContext &ACtx) {
    // The LEFT JOIN keeps addresses without a group in the result; such a row has GRUPID 0 and a
    // NULL GRUPADI. An inner join would drop it.
    QString sql = QStringLiteral(
        "SELECT L.ID, L.ADISOYADI, L.EMAIL, COALESCE(L.GRUPID, 0) AS GRUPID, G.GRUPADI, "
        "L.ACIKLAMA, L.ISKEP, L.CARIID, L.CREATEDATE, L.CREATEUSERID, L.CHANGEDATE, "
        "L.CHANGEUSERID FROM TBL_MAIL_LIST L LEFT JOIN TBL_MAIL_GRUP G ON G.ID = L.GRUPID");
    // Each condition is added together with its bind, since the placeholders are filled by
    // position. With both parameters set the text ends in "WHERE L.ID = ? AND L.CARIID = ?" and
    // the binds hold the ID first; with neither set there is no WHERE and every address is listed.
    QStringList where;
    std::vector<QVariant> binds;
    if (!ACtx.IsNull(QStringLiteral("@ID"))) {
        where << QStringLiteral("L.ID = ?");
        binds.push_back(ACtx.Param(QStringLiteral("@ID")));
    }
    if (!ACtx.IsNull(QStringLiteral("@CARIID"))) {
        where << QStringLiteral("L.CARIID = ?");
        binds.push_back(ACtx.Param(QStringLiteral("@CARIID")));
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    ACtx.Select(sql + QStringLiteral(" ORDER BY L.ID"), binds);
}

void RegisterGroups(TProcCatalogue &ACat) {
    TSchema::Company().AddTable(
        {kGrupTable, {C{QStringLiteral("GRUPADI"), T::Text, 20, true}}, {}});
    RegisterCrudProcedures(GrupTable(), ACat);
    const QStringList required{QStringLiteral("GRUPADI")};
    // The bodies look the table up when the procedure runs, so they hold no reference taken at
    // registration.
    ACat.Register(TProcDef{QStringLiteral("SP_MAIL_GRUP_INSERT"),
                           RecordParams(GrupTable(), false, required), [](TProcContext &ctx) {
                               InsertRecord(ctx, GrupTable(), RecordValues(GrupTable(), ctx, true));
                           }});
    ACat.Register(TProcDef{QStringLiteral("SP_MAIL_GRUP_UPDATE"),
                           RecordParams(GrupTable(), true, required), [](TProcContext &ctx) {
                               UpdateRecord(ctx, GrupTable(), RecordValues(GrupTable(), ctx, true));
                           }});
}

void RegisterAddresses(TProcCatalogue &ACat) {
    TSchema &schema = TSchema::Company();
    schema.AddTable(
        {kListTable,
         {C{QStringLiteral("ADISOYADI"), T::Text, 50}, C{QStringLiteral("EMAIL"), T::Memo},
          C{kGrupID, T::Integer}, C{QStringLiteral("ACIKLAMA"), T::Memo},
          C{QStringLiteral("ISKEP"), T::Boolean, 0, true, false},
          C{QStringLiteral("CARIID"), T::Integer}},
         {TIndexDef{{QStringLiteral("CARIID")}, false}, TIndexDef{{kGrupID}, false}}});
    // An account's own addresses go with it; a group still in use stays.
    schema.AddReference({kListTable, QStringLiteral("CARIID"), QStringLiteral("TBL_CARI_MAIN"),
                         true, QStringLiteral("Mail Tanımı")});
    schema.AddReference({kListTable, kGrupID, kGrupTable, false, QStringLiteral("Mail Tanımı")});

    RegisterCrudProcedures(ListTable(), ACat);
    // Every parameter left unset keeps the column: an insert without "@CARIID"
    // stores no account, and an update without "@GRUPID" keeps the group.
    ACat.Register(
        TProcDef{QStringLiteral("SP_MAIL_LIST_INSERT"), RecordParams(ListTable(), false),
                 [](TProcContext &ctx) { InsertRecord(ctx, ListTable(), AddressValues(ctx)); }});
    ACat.Register(
        TProcDef{QStringLiteral("SP_MAIL_LIST_UPDATE"), RecordParams(ListTable(), true),
                 [](TProcContext &ctx) { UpdateRecord(ctx, ListTable(), AddressValues(ctx)); }});
    // The address card browses every address; an account's dialog only its own.
    const std::vector<TProcParamDef> listParams{P("@ID", TParamType::Integer),
                                                P("@CARIID", TParamType::Integer)};
    // Both names share one body and one parameter list, so a change to ListBody changes the two
    // alike.
    ACat.Register(TProcDef{QStringLiteral("SP_MAIL_LIST_LIST"), listParams, ListBody, true});
    ACat.Register(TProcDef{QStringLiteral("SP_MAIL_LIST_BROWSE"), listParams, ListBody, true});
}
} // namespace

void RegisterMailDatabase() {
    if (!FirstRegistration(&RegisterMailDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterGroups(cat);
    RegisterAddresses(cat);
}
