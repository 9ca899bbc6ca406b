#pragma once

// The report forms of the shell, registered with the form registry by their
// form names (the catalogue actions open them).
void RegisterShellReportForms();
