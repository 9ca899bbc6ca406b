#include "pos/db/KrediTipDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "money/db/BankaDatabase.h"
#include "pos/db/PosDatabase.h"

void RegisterKrediTipDatabase() {
    if (!FirstRegistration(&RegisterKrediTipDatabase))
        return;
    RegisterBankaDatabase();
    using C = TColumnDef;
    using T = TColumnType;
    TSchema &schema = TSchema::Company();
    // Credit numbers 1 to 99 (0 is cash) are the registers' own keys: one
    // row each.
    schema.AddTable({PosTables::KrediTip,
                     {C{QStringLiteral("KREDINO"), T::Integer, 0, true},
                      C{QStringLiteral("ACIKLAMA"), T::Text, 50, true},
                      C{QStringLiteral("BANKAID"), T::Integer},
                      C{QStringLiteral("ISTICKET"), T::Boolean, 0, false, 0},
                      // The card scheme's number of a bank card type, and
                      // whether the touch sale offers the type.
                      C{QStringLiteral("BKMNO"), T::Integer},
                      C{QStringLiteral("ISHIZLISATIS"), T::Boolean, 0, false, 1}},
                     {TIndexDef{{QStringLiteral("KREDINO")}, true}}});
    schema.AddReference({PosTables::KrediTip, QStringLiteral("BANKAID"),
                         QStringLiteral("TBL_BANKA_MAIN"), false,
                         QStringLiteral("Pos Kredi Tipi")});
    RegisterCrudProcedures(*schema.Table(PosTables::KrediTip), TProcCatalogue::Company());
}
