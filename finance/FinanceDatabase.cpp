/*
 * Registers the database parts of the documents, the money and card reports, the POS blocks and
 * the cheques in one call; a repeated call returns at once.
 */
#include "finance/FinanceDatabase.h"
#include "core/db/Registration.h"
#include "documents/db/DocumentsDatabase.h"
#include "finance/cheques/db/EvrakDatabase.h"
#include "finance/money/db/KrediKartRaporDatabase.h"
#include "finance/money/db/ParaRaporDatabase.h"
#include "finance/money/db/PosBlokeDatabase.h"

void RegisterFinanceDatabase() {
    if (!FirstRegistration(&RegisterFinanceDatabase))
        return;
    RegisterDocumentsDatabase();
    RegisterParaRaporDatabase();
    RegisterKrediKartRaporDatabase();
    RegisterPosBlokeDatabase();
    RegisterEvrakDatabase();
}
