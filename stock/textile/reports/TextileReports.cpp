/*
 * Provides two registration functions, each with its own FirstRegistration key, that add no
 * entries.
 */
#include "stock/textile/reports/TextileReports.h"
#include "core/db/Registration.h"

void RegisterTextileReportDatabase() {
    if (!FirstRegistration(&RegisterTextileReportDatabase))
        return;
}

void RegisterTextileReportForms() {
    if (!FirstRegistration(&RegisterTextileReportForms))
        return;
}
