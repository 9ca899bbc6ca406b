#include "stock/textile/reports/TextileReports.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "stock/textile/reports/TekstilRapor.h"
#include "stock/textile/reports/TekstilRaporDatabase.h"

void RegisterTextileReportDatabase() {
    if (!FirstRegistration(&RegisterTextileReportDatabase))
        return;
    RegisterTekstilRaporDatabase();
}

void RegisterTextileReportForms() {
    if (!FirstRegistration(&RegisterTextileReportForms))
        return;
    RegisterForm<TfrmTekstilEnvanterRapor>(QStringLiteral("frmTekstilEnvanterRapor"));
    RegisterForm<TfrmTekstilGirisCikisRapor>(QStringLiteral("frmTekstilGirisCikisRapor"));
}
