#pragma once

// Registers the administration tools' forms: the own password change, the
// settings table editor, the automatic code definitions and the error log;
// and gives the login's user lookup the user list.
void RegisterAdminToolsForms();
