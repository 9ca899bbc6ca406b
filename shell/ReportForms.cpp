/*
 * Registers TfrmLogRapor so that it can be opened by name.
 */
#include "shell/ReportForms.h"
#include "core/catalogue/FormRegistry.h"
#include "shell/LogRapor.h"

void RegisterShellReportForms() {
    RegisterForm<TfrmLogRapor>(QStringLiteral("frmLogRapor"));
}
