#pragma once

// The touch sale's forms in the registry, the handler of the menu's quick-
// sale screen, and the hooks the lower folders reach the touch lists and the
// screen through. Called once at start-up, after the lower folders.
void RegisterPosForms();
void InstallPosHooks();
