#include "shell/ReportForms.h"
#include "core/catalogue/FormRegistry.h"
#include "shell/LogRapor.h"

void RegisterShellReportForms() {
    RegisterFormFactory(QStringLiteral("frmLogRapor"),
                        [](QWidget *AParent) { return new TfrmLogRapor(AParent); });
}
