#pragma once
#include "core/platform/Network.h"

#include <QString>

// The remote-control program the support staff connect through. It is
// downloaded as a zip package, checked against its SHA-256 checksum, unpacked
// into a folder of its own and started there.
//
// Settings of section UZAKYARDIM in "Ayarlar.ini":
//   PROGRAM  the program file in the package (default "ammyy.Exe")
//   ADRES    the address the package is downloaded from
//   SHA256   the package's SHA-256 checksum in hexadecimal
// Without an address or a checksum nothing is downloaded: a package that
// cannot be checked is never unpacked or started.

// The folder the package is unpacked into: "UzakYardim" in the program folder.
QString RemoteHelpFolder();
// The package file: "ammyy.zip" in the program folder.
QString RemoteHelpPackage();

// Deletes an earlier package, downloads the package, checks it (a package that
// fails is deleted), keeps the previous program as its "Old" copy ("ammyyOld.Exe"),
// unpacks the package, brings the previous program back when that fails, and
// starts the program. Every failure is shown to the user here. Returns whether
// the program was started.
bool DownloadRemoteHelp(const TDownloadControl &AControl = {});
