/*
 * Runs the ledger procedure named by the caller for one saved document, provided the company keeps
 * a ledger.
 */
#include "finance/money/FisLedger.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/session/CompanySettings.h"

void PostFisLedger(TConnection &AConn, const QString &AProcedure, const TDocument &ADocument) {
    if (GetSetting(AConn, QStringLiteral("MUHASEBE")) != QLatin1String("1"))
        return;
    try {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(AProcedure);
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BELGEID")) = ADocument.ID();
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        // Raised again rather than swallowed, so the caller learns that the ledger step failed and
        // can abandon its save.
        throw EDatabaseError(QStringLiteral("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ") +
                             e.Message);
    }
}
