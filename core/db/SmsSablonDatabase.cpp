/*
 * Declares the table of SMS templates and the two procedures that read and write it, then enters
 * them in the company schema and catalogue. Registration has to come before either body runs,
 * because saving looks the table's definition up in the schema again. Both bodies get their
 * parameters and connection from the call's context and keep no state here.
 */
#include "core/db/SmsSablonDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using ProcParams::Required;

const QString kTable = QStringLiteral("TBL_SMS_SABLON");

// The lookup result is dereferenced unchecked, which relies on AddTable having run for kTable.
const TTableDef &Declared() {
    return *TSchema::Company().Table(kTable);
}

void ListBody(TProcContext &ctx) {
    ctx.Select(QStringLiteral("SELECT ID, TIP, SABLON FROM TBL_SMS_SABLON WHERE TIP = ?"),
               {ctx.Str(QStringLiteral("@TIP"))});
}

// A kind keeps one template: a second save replaces the first, also when two
// workstations save the same kind at once. The text is kept as typed, an
// empty one included.
void InsertUpdateBody(TProcContext &ctx) {
    const QString tip = ctx.Str(QStringLiteral("@TIP"));
    // Trimming serves this test alone; the value written below is the untrimmed one.
    if (tip.trimmed().isEmpty())
        ctx.Raise(QStringLiteral("Şablon Tipi Boş Geçilemez.!"));
    const QString sablon =
        ctx.IsNull(QStringLiteral("@SABLON")) ? QString() : ctx.Str(QStringLiteral("@SABLON"));
    // TIP is the key the upsert matches on, and its result becomes the procedure's return value.
    ctx.SetReturn(
        TableWriter::Upsert(ctx.Conn, Declared(), {QStringLiteral("TIP")},
                            {{QStringLiteral("TIP"), tip}, {QStringLiteral("SABLON"), sablon}}));
}
} // namespace

void RegisterSmsSablonDatabase() {
    // The function's own address identifies the registration, so a repeated call adds nothing
    // twice.
    if (!FirstRegistration(&RegisterSmsSablonDatabase))
        return;
    TSchema::Company().AddTable(
        {kTable,
         {TColumnDef{QStringLiteral("TIP"), TColumnType::Text, 1, true},
          TColumnDef{QStringLiteral("SABLON"), TColumnType::Memo, 0, true, QStringLiteral("")}},
         {TIndexDef{{QStringLiteral("TIP")}, true}}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_SMS_SABLON_LIST"),
                          {Required("@TIP", TParamType::String)},
                          ListBody,
                          true});
    // A copy is made so that its size can be set to 1, the size the TIP column is declared with.
    TProcParamDef tip = Required("@TIP", TParamType::String);
    tip.Size = 1;
    cat.Register(TProcDef{QStringLiteral("SP_SMS_SABLON_INSERT_UPDATE"),
                          {tip, ProcParams::Given("@SABLON", TParamType::String)},
                          InsertUpdateBody});
}
