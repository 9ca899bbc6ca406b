#pragma once

// Registers the form factories of this folder with the form registry.
void RegisterDevicesForms();

// Installs the hooks this folder answers (lookups and actions the lower
// folders reach upward). Called once at start-up, after RegisterDevicesForms.
void InstallDevicesHooks();

class QString;
// The product ("URUN.DAT") or account ("CARI.DAT") import, modal, when the
// file is in the register data folder; otherwise the warning. True when the
// dialog was shown.
bool OpenRegisterImport(const QString &AFileName);
