#pragma once

// The quick account card and the B2B rights dialog.
void RegisterHizliCariForms();
void InstallHizliCariHooks();
