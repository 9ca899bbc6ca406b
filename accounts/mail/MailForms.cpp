#include "accounts/mail/MailForms.h"

void RegisterMailForms() {}

void InstallMailHooks() {}
