#pragma once

// The users, user groups and rights forms as the action catalogue opens them.
void RegisterUserAdminForms();
// Gives the rights action of the catalogue its work, once the action list exists.
void InstallUserAdminActions();
