#include "accounts/db/CariB2BDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QHash>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

const QString kFormRights = QStringLiteral("TBL_CARI_B2B_PERMISSION");
const QString kDepoRights = QStringLiteral("TBL_CARI_B2B_DEPO_PERMISSION");

// The forms a customer or a supplier works with through the B2B portal: his
// orders, delivery notes and invoices, his statements and the order report
// of the portal. The back office's own forms (definitions, the ledger, the
// tills) are no business of an outside account, so they are not offered.
// The list is in the order the dialog shows it.
const char *const kB2BForms[] = {
    "frmSiparisKayitSatis",    "frmSiparisKayitAlis",    "frmIrsaliyeKayitSatis",
    "frmIrsaliyeKayitAlis",    "frmFaturaKayitSatis",    "frmFaturaKayitAlis",
    "frmFaturaKayitSatisIade", "frmFaturaKayitAlisIade", "frmCariHesapEkstreRapor",
    "frmCariStokEkstreRapor",  "frmCariBorcAlacakRapor", "frmSiparisB2BRapor",
};

const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

bool CariExists(TConnection &AConn, qint64 ACariID) {
    return !QueryToDataSet(AConn, QStringLiteral("SELECT ID FROM TBL_CARI_MAIN WHERE ID = ?"),
                           {ACariID})
                .IsEmpty();
}

void DeclareTables() {
    TSchema &schema = TSchema::Company();
    schema.AddTable({kFormRights,
                     {C{QStringLiteral("CARIID"), T::Integer, 0, true},
                      C{QStringLiteral("FORMID"), T::Integer, 0, true},
                      C{QStringLiteral("ISBROWSE"), T::Boolean, 0, true, false}},
                     {TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("FORMID")}, true}}});
    schema.AddTable({kDepoRights,
                     {C{QStringLiteral("CARIID"), T::Integer, 0, true},
                      C{QStringLiteral("DEPOID"), T::Integer, 0, true},
                      C{QStringLiteral("AKTIF"), T::Boolean, 0, true, false}},
                     {TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("DEPOID")}, true}}});
    // A right means nothing without its account, its form or its warehouse,
    // so each goes with them rather than stop their deletion.
    schema.AddReference({kFormRights, QStringLiteral("CARIID"), QStringLiteral("TBL_CARI_MAIN"),
                         true, QStringLiteral("Cari B2B Yetkisi")});
    schema.AddReference({kFormRights, QStringLiteral("FORMID"), QStringLiteral("TBL_FORMS"), true,
                         QStringLiteral("Cari B2B Yetkisi")});
    schema.AddReference({kDepoRights, QStringLiteral("CARIID"), QStringLiteral("TBL_CARI_MAIN"),
                         true, QStringLiteral("Cari B2B Depo Yetkisi")});
    schema.AddReference({kDepoRights, QStringLiteral("DEPOID"), QStringLiteral("TBL_DEPO_MAIN"),
                         true, QStringLiteral("Cari B2B Depo Yetkisi")});
}

// One row per offered form that the catalogue holds, in the list's order:
// its caption as the user knows it from the menu (the form's name when it
// has none), its ID and whether the account may open it.
void PermissionListBody(TProcContext &ctx) {
    TDataSet out(
        QStringList{QStringLiteral("FORM"), QStringLiteral("FORMID"), QStringLiteral("ISBROWSE")});
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    if (CariExists(ctx.Conn, cariId)) {
        QStringList marks;
        std::vector<QVariant> binds{cariId};
        for (const char *name : kB2BForms) {
            marks << QStringLiteral("?");
            binds.emplace_back(QLatin1String(name));
        }
        const TDataSet forms = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT F.ID, F.FORMADI, F.ACIKLAMA, P.ISBROWSE FROM TBL_FORMS F "
                           "LEFT JOIN TBL_CARI_B2B_PERMISSION P ON P.FORMID = F.ID AND "
                           "P.CARIID = ? WHERE F.FORMADI IN (") +
                marks.join(QLatin1Char(',')) + QStringLiteral(")"),
            binds);
        QHash<QString, int> rowOf;
        for (int i = 0; i < forms.RecordCount(); ++i)
            rowOf.insert(forms.Value(i, QStringLiteral("FORMADI")).AsString(), i);
        for (const char *name : kB2BForms) {
            const auto found = rowOf.constFind(QLatin1String(name));
            if (found == rowOf.constEnd())
                continue;
            const int i = *found;
            const QString caption = forms.Value(i, QStringLiteral("ACIKLAMA")).AsString();
            out.AddRow({caption.trimmed().isEmpty() ? QString(QLatin1String(name)) : caption,
                        forms.Value(i, QStringLiteral("ID")).AsLargeInt(),
                        forms.Value(i, QStringLiteral("ISBROWSE")).AsBoolean()});
        }
    }
    ctx.AddResult(std::move(out));
}

// Every warehouse, ticked where the account has it; none for an account
// that is not there.
void DepoPermissionListBody(TProcContext &ctx) {
    TDataSet out(
        QStringList{QStringLiteral("DEPOID"), QStringLiteral("DEPOKODU"), QStringLiteral("AKTIF")});
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    if (CariExists(ctx.Conn, cariId)) {
        const TDataSet depots = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT D.ID, D.DEPOKODU, P.AKTIF FROM TBL_DEPO_MAIN D "
                           "LEFT JOIN TBL_CARI_B2B_DEPO_PERMISSION P ON P.DEPOID = D.ID AND "
                           "P.CARIID = ? ORDER BY D.DEPOKODU, D.ID"),
            {cariId});
        for (int i = 0; i < depots.RecordCount(); ++i)
            out.AddRow({depots.Value(i, QStringLiteral("ID")).AsLargeInt(),
                        depots.Value(i, QStringLiteral("DEPOKODU")).AsString(),
                        depots.Value(i, QStringLiteral("AKTIF")).AsBoolean()});
    }
    ctx.AddResult(std::move(out));
}

// One right of the account, made or changed; the references refuse an
// account, a form or a warehouse that is not there.
void PermissionUpsertBody(TProcContext &ctx) {
    ctx.SetReturn(TableWriter::Upsert(
        ctx.Conn, Declared(kFormRights), {QStringLiteral("CARIID"), QStringLiteral("FORMID")},
        {{QStringLiteral("CARIID"), ctx.Int64(QStringLiteral("@CARIID"))},
         {QStringLiteral("FORMID"), ctx.Int64(QStringLiteral("@FORMID"))},
         {QStringLiteral("ISBROWSE"), ctx.Bool(QStringLiteral("@ISBROWSE"))}}));
}

void DepoPermissionUpsertBody(TProcContext &ctx) {
    ctx.SetReturn(TableWriter::Upsert(
        ctx.Conn, Declared(kDepoRights), {QStringLiteral("CARIID"), QStringLiteral("DEPOID")},
        {{QStringLiteral("CARIID"), ctx.Int64(QStringLiteral("@CARIID"))},
         {QStringLiteral("DEPOID"), ctx.Int64(QStringLiteral("@DEPOID"))},
         {QStringLiteral("AKTIF"), ctx.Bool(QStringLiteral("@AKTIF"))}}));
}
} // namespace

void RegisterCariB2BDatabase() {
    if (!FirstRegistration(&RegisterCariB2BDatabase))
        return;
    DeclareTables();
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_CARI_B2B_PERMISSION_LIST"),
                          {Required("@CARIID", TParamType::Integer)},
                          PermissionListBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_B2B_DEPO_PERMISSION_LIST"),
                          {Required("@CARIID", TParamType::Integer)},
                          DepoPermissionListBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_B2B_PERMISSION_INSERT_UPDATE"),
                          {Required("@CARIID", TParamType::Integer),
                           Required("@FORMID", TParamType::Integer),
                           P("@ISBROWSE", TParamType::Boolean, false)},
                          PermissionUpsertBody});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_B2B_DEPO_PERMISSION_INSERT_UPDATE"),
                          {Required("@CARIID", TParamType::Integer),
                           Required("@DEPOID", TParamType::Integer),
                           P("@AKTIF", TParamType::Boolean, false)},
                          DepoPermissionUpsertBody});
}
