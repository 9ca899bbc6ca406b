/*
 * Calls the register and install functions of the nine account form groups, one after the other.
 */
#include "accounts/AccountForms.h"
#include "accounts/CariTanimForms.h"
#include "accounts/HizliCariForms.h"
#include "accounts/branches/DepoForms.h"
#include "accounts/branches/SubeForms.h"
#include "accounts/bulk/CariBulkForms.h"
#include "accounts/codes/CariKodForms.h"
#include "accounts/lookups/CariListForms.h"
#include "accounts/mail/MailForms.h"
#include "accounts/reports/CariRaporForms.h"

// The list names the same groups in the same order as InstallAccountsHooks(); a new group that
// also has hooks needs a call in both.
void RegisterAccountForms() {
    RegisterCariKodForms();
    RegisterCariListForms();
    RegisterDepoForms();
    RegisterSubeForms();
    RegisterMailForms();
    RegisterCariBulkForms();
    RegisterCariTanimForms();
    RegisterHizliCariForms();
    RegisterCariRaporForms();
}

void InstallAccountsHooks() {
    InstallCariKodHooks();
    InstallCariListHooks();
    InstallDepoHooks();
    InstallSubeHooks();
    InstallMailHooks();
    InstallCariBulkHooks();
    InstallCariTanimHooks();
    InstallHizliCariHooks();
    InstallCariRaporHooks();
}
