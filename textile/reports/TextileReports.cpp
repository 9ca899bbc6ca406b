/*
 * Two independent entry points, one for database procedures and one for form factories, each
 * passing a guard before it registers anything.
 */
#include "textile/reports/TextileReports.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "textile/reports/TekstilRapor.h"
#include "textile/reports/TekstilRaporDatabase.h"

void RegisterTextileReportDatabase() {
    if (!FirstRegistration(&RegisterTextileReportDatabase))
        return;
    RegisterTekstilRaporDatabase();
}

void RegisterTextileReportForms() {
    // The guard gets this function's own address, distinct from the one the database registration
    // passes, so the two are told apart.
    if (!FirstRegistration(&RegisterTextileReportForms))
        return;
    RegisterForm<TfrmTekstilEnvanterRapor>(QStringLiteral("frmTekstilEnvanterRapor"));
    RegisterForm<TfrmTekstilGirisCikisRapor>(QStringLiteral("frmTekstilGirisCikisRapor"));
}
