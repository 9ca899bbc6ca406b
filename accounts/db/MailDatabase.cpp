#include "accounts/db/MailDatabase.h"
#include "core/db/Registration.h"

void RegisterMailDatabase() {
    if (!FirstRegistration(&RegisterMailDatabase))
        return;
}
