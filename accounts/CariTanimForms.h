#pragma once

// The current-account card.
void RegisterCariTanimForms();
void InstallCariTanimHooks();
