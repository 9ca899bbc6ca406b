#pragma once

// Installs what the form bases and the core windows need of the shell (the
// login-row check, the user list of the log windows). Called once at
// start-up, after the shell's forms are registered.
void InstallShellHooks();
