#pragma once

// The tables and procedures of the support requests and of the program
// packages that wait for the users who must install them.
void RegisterAdminServiceDatabase();
