#pragma once

// Tables and procedures of the shell and administration forms.
void RegisterShellDatabase();
