/*
 * Declares the print design table and puts the procedures that work on it, plus a browse list of
 * the forms, into the company catalogue. Registering runs no query: the two list bodies are stored
 * as lambdas and run when CallProcedure is given their definition. By then the parameters have
 * been converted, so a body only builds its statement from those that are not NULL and leaves the
 * rows in the context's results.
 */
#include "core/db/PrintDesignsDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
} // namespace

void RegisterPrintDesignsDatabase() {
    // Register replaces a procedure of the same name and raises the catalogue's generation, so a
    // repeated call is stopped here before it changes anything.
    if (!FirstRegistration(&RegisterPrintDesignsDatabase))
        return;
    const TTableDef table{QStringLiteral("TBL_PRINT_DESIGN"),
                          {C{QStringLiteral("ACIKLAMA"), T::Text, 100},
                           C{QStringLiteral("FORMID"), T::Integer, 0, true},
                           C{QStringLiteral("DOSYAADI"), T::Text, 100},
                           C{QStringLiteral("PROCEDURES"), T::Memo},
                           C{QStringLiteral("ISPREVIEW"), T::Boolean, 0, false, 1},
                           C{QStringLiteral("ISPRINTER"), T::Boolean, 0, false, 0}},
                          {TIndexDef{{QStringLiteral("FORMID")}, false}}};
    // The schema is also consulted when results are read: on PostgreSQL, column names folded to
    // lower case get their declared spelling back from it.
    TSchema::Company().AddTable(table);
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(table, cat);

    // The list carries the form's description from the form catalogue; the
    // entries of one form come in the order they were made, which is the
    // order of the form's print menu.
    cat.Register(
        TProcDef{QStringLiteral("SP_PRINT_DESIGN_LIST"),
                 {P("@ID", TParamType::Integer), P("@FORMID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     // FORMADI is here the form's ACIKLAMA, not the FORMADI column that
                     // SP_FORMS_BROWSE returns. The LEFT JOIN keeps a design whose form is not in
                     // TBL_FORMS, with a NULL FORMADI. "WHERE 1 = 1" lets either filter be added
                     // with a plain AND.
                     QString sql = QStringLiteral(
                         "SELECT P.ID, P.ACIKLAMA, P.FORMID, F.ACIKLAMA AS FORMADI, P.DOSYAADI, "
                         "P.PROCEDURES, P.ISPREVIEW, P.ISPRINTER, P.CREATEDATE, P.CREATEUSERID, "
                         "P.CHANGEDATE, P.CHANGEUSERID FROM TBL_PRINT_DESIGN P "
                         "LEFT JOIN TBL_FORMS F ON F.ID = P.FORMID WHERE 1 = 1");
                     // The marks are filled by position, so each value must be pushed in the order
                     // its condition is added. With @ID NULL and @FORMID 5 the text gains only
                     // "AND P.FORMID = ?" and binds holds just 5.
                     std::vector<QVariant> binds;
                     if (!ctx.IsNull(QStringLiteral("@ID"))) {
                         sql += QStringLiteral(" AND P.ID = ?");
                         binds.push_back(ctx.Param(QStringLiteral("@ID")));
                     }
                     if (!ctx.IsNull(QStringLiteral("@FORMID"))) {
                         sql += QStringLiteral(" AND P.FORMID = ?");
                         binds.push_back(ctx.Param(QStringLiteral("@FORMID")));
                     }
                     ctx.Select(sql + QStringLiteral(" ORDER BY P.ID"), binds);
                 },
                 true});

    // The forms list of the print designs, the date locks and the automatic
    // codes; "@TIP" narrows it to one form type (1: document forms).
    cat.Register(
        TProcDef{QStringLiteral("SP_FORMS_BROWSE"),
                 {P("@ID", TParamType::Integer), P("@TIP", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     QString sql = QStringLiteral(
                         "SELECT ID, FORMADI, ACIKLAMA, TIP, CREATEDATE, CREATEUSERID, CHANGEDATE, "
                         "CHANGEUSERID FROM TBL_FORMS WHERE 1 = 1");
                     std::vector<QVariant> binds;
                     // Only NULL leaves the filter out, and a blank text has become NULL by now; 0
                     // is a value and searches for ID 0.
                     if (!ctx.IsNull(QStringLiteral("@ID"))) {
                         sql += QStringLiteral(" AND ID = ?");
                         binds.push_back(ctx.Param(QStringLiteral("@ID")));
                     }
                     if (!ctx.IsNull(QStringLiteral("@TIP"))) {
                         sql += QStringLiteral(" AND TIP = ?");
                         binds.push_back(ctx.Param(QStringLiteral("@TIP")));
                     }
                     ctx.Select(sql + QStringLiteral(" ORDER BY ID"), binds);
                 },
                 true});
}
