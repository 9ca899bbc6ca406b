#include "core/db/HareketTipDatabase.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
const QString kTable = QStringLiteral("TBL_HAREKET_TIP");

// A type missing from the table is added; a name the user changed stays.
// Workstations starting the same upgrade at once add each type once.
void FillMissingTypes(TConnection &AConn) {
    const TTableDef &table = *TSchema::Company().Table(kTable);
    for (const HareketTip::TEntry &t : HareketTip::kAll)
        TableWriter::InsertIfMissing(AConn, table, {QStringLiteral("ID")},
                                     {{QStringLiteral("ID"), t.ID},
                                      {QStringLiteral("ACIKLAMA"), QString::fromUtf8(t.Aciklama)}});
}
} // namespace

void RegisterHareketTipDatabase() {
    if (!FirstRegistration(&RegisterHareketTipDatabase))
        return;
    // The ID is the code itself, given by the program, never by a sequence.
    TSchema::Company().AddTable(
        {kTable, {TColumnDef{QStringLiteral("ACIKLAMA"), TColumnType::Text, 50}}, {}});
    TSchema::Company().AddSeed(FillMissingTypes);
    TSchema::Company().AddUpgrade({2, QStringLiteral("Hareket tipleri"),
                                   [](TConnection &AConn) { FillMissingTypes(AConn); }});
}
