#include "accounts/mail/MailForms.h"
#include "accounts/mail/MailGrupTanim.h"
#include "core/catalogue/FormRegistry.h"

void RegisterMailForms() {
    RegisterForm<TfrmMailGrupTanim>(QStringLiteral("frmMailGrupTanim"));
}

// Nothing to install: the account card and the messaging part's address card
// call these forms directly.
void InstallMailHooks() {}
