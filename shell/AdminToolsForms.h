#pragma once
#include <functional>

class TfrmlstMain;

// Registers the administration tools' forms: the own password change, the
// settings table editor, the automatic code definitions and the error log;
// and gives the login's user lookup the user list.
void RegisterAdminToolsForms();

// How these forms show a lookup list modally: the default runs exec(); tests
// install a runner that picks a row and confirms, or cancels. Returns the
// dialog's result.
using TAdminListRunner = std::function<int(TfrmlstMain &AList)>;
TAdminListRunner &AdminListRunner();
int RunAdminList(TfrmlstMain &AList);
