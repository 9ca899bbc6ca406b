/*
 * Registers the cost centre table, its reference to the branches, its procedures and its user
 * default kind with the company schema and catalogue. Registration takes effect once; after that
 * ListBody answers both reading procedures, building a filtered SELECT from the parameters of the
 * call. One table definition feeds both the schema and the generated save procedures, so the two
 * cannot drift apart.
 */
#include "money/db/MasrafMerkeziDatabase.h"
#include "core/db/CoreDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kTable = QStringLiteral("TBL_MASRAF_MERKEZI");

// Each filter only when it is given. "@ISMERKEZ" 1 keeps the cost centres of
// the head office: those of a head-office branch and those of no branch,
// which belong to the company as a whole.
void ListBody(TProcContext &ctx) {
    QString where;
    std::vector<QVariant> binds;
    // The first condition opens the WHERE clause and later ones are joined with AND. Each call is
    // paired with a push to binds in the same order, because the placeholders are filled by
    // position.
    auto add = [&where](const QString &ACondition) {
        where +=
            (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + ACondition;
    };
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        add(QStringLiteral("X.ID = ?"));
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    if (!ctx.IsNull(QStringLiteral("@ACIKLAMA"))) {
        add(QStringLiteral("X.ACIKLAMA = ?"));
        binds.push_back(ctx.Str(QStringLiteral("@ACIKLAMA")));
    }
    if (!ctx.IsNull(QStringLiteral("@ISMERKEZ")) && ctx.Bool(QStringLiteral("@ISMERKEZ"))) {
        // A cost centre without a branch finds no row in the LEFT JOIN, so S.ISMERKEZ is NULL and
        // the comparison alone would drop it. The brackets hold the OR together when an "@ID" or
        // "@ACIKLAMA" condition stands before it.
        add(QStringLiteral("(X.SUBEID IS NULL OR S.ISMERKEZ = ?)"));
        binds.push_back(true);
    }
    ctx.Select(QStringLiteral("SELECT X.*, S.SUBEKODU, S.SUBEADI FROM TBL_MASRAF_MERKEZI X"
                              " LEFT JOIN TBL_SUBE_MAIN S ON S.ID = X.SUBEID") +
                   where + QStringLiteral(" ORDER BY X.ID"),
               binds);
}
} // namespace

void RegisterMasrafMerkeziDatabase() {
    if (!FirstRegistration(&RegisterMasrafMerkeziDatabase))
        return;
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TTableDef table{kTable,
                          {C{QStringLiteral("ACIKLAMA"), T::Text, 50, true},
                           C{QStringLiteral("SUBEID"), T::Integer},
                           C{QStringLiteral("MUHASEBENO"), T::Text, 5}},
                          {TIndexDef{{QStringLiteral("SUBEID")}, false}}};
    schema.AddTable(table);
    schema.AddReference({kTable, QStringLiteral("SUBEID"), QStringLiteral("TBL_SUBE_MAIN"), false,
                         QStringLiteral("Masraf Merkezi")});
    RegisterCrudProcedures(table, cat);
    const std::vector<TProcParamDef> params{P("@ID", TParamType::Integer),
                                            P("@ISMERKEZ", TParamType::Boolean),
                                            P("@ACIKLAMA", TParamType::String)};
    // Both names run the same body with the same parameters, so a change to ListBody shows in
    // both.
    cat.Register(TProcDef{QStringLiteral("SP_MASRAF_MERKEZI_LIST"), params, ListBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_MASRAF_MERKEZI_BROWSE"), params, ListBody, true});
    // A cost centre has no code of its own: its name stands for both.
    RegisterDefaultKind(QStringLiteral("M"), QStringLiteral("MASRAFMERKEZIID"), kTable,
                        QStringLiteral("ACIKLAMA"), QStringLiteral("ACIKLAMA"));
}
