#pragma once

// Registers the backup window, the support request form and the outside-program
// shortcut dialog with the form registry, and sets the login's program-update
// hooks. Called once at start-up, before the login.
void RegisterAdminServiceForms();

// Gives the special action actBackup its handler (a new backup window on every
// run). The actions exist only once the program's action list is made, so this
// is called after that (calling it again does no harm).
void InstallAdminServiceActions();
