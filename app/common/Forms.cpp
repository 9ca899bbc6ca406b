/*
 * Registers the forms of the business folders and the shell, then installs the hooks in a second
 * pass. A hook therefore finds the forms of all folders registered, not just those of its own. A
 * new folder needs a call in both passes if it has forms and hooks.
 */
#include "app/common/Forms.h"
#include "accounts/AccountForms.h"
#include "chemical/ChemicalForms.h"
#include "core/db/Registration.h"
#include "core/print/PrintService.h"
#include "devices/DevicesForms.h"
#include "documents/DocumentsForms.h"
#include "finance/FinanceForms.h"
#include "money/MoneyForms.h"
#include "pos/PosForms.h"
#include "shell/AdminServiceForms.h"
#include "shell/AdminToolsForms.h"
#include "shell/EvrakKilitTanim.h"
#include "shell/PrintTanim.h"
#include "shell/ReportForms.h"
#include "shell/ShellHooks.h"
#include "shell/UserAdminForms.h"
#include "stock/StockForms.h"
#include "textile/TextileForms.h"

void RegisterAllForms() {
    // The function's own address is the key, so a repeated call, as from several tests in one
    // process, returns here and registers nothing twice.
    if (!FirstRegistration(&RegisterAllForms))
        return;
    RegisterStockForms();
    RegisterAccountForms();
    RegisterTextileForms();
    RegisterDevicesForms();
    RegisterChemicalForms();
    RegisterMoneyForms();
    RegisterDocumentsForms();
    RegisterFinanceForms();
    RegisterPosForms();
    RegisterAdminServiceForms();
    RegisterPrintDesignForms();
    RegisterEvrakKilitForms();
    RegisterShellReportForms();
    RegisterUserAdminForms();
    RegisterAdminToolsForms();
    // Each folder's hooks, bottom up, once its forms are there.
    InstallPrintHooks();
    InstallStockHooks();
    InstallAccountsHooks();
    InstallTextileHooks();
    InstallDevicesHooks();
    InstallChemicalHooks();
    InstallMoneyHooks();
    InstallDocumentsHooks();
    InstallFinanceHooks();
    InstallPosHooks();
    InstallShellHooks();
}
