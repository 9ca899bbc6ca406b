#pragma once
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

class QHostAddress;

// The computer, its user and its network: names and addresses the login
// records, the internet state, and downloads over HTTP. None of these raise:
// they give False, empty texts or the error texts below.

// The computer's name cut to 15 characters (the short form the login rows
// keep); empty when it cannot be read.
QString GetPcName();
// The computer's name, up to 255 characters; "COMPUTER_ERROR" when it cannot
// be read.
QString ReadComputerName();
// The name of the user running the program; "USER_ERROR" when it cannot be read.
QString ReadUserName();

// The computer's IPv4 address in dotted form: the last one listed by the
// network interfaces that are up; empty when there is none.
QString GetLocalIP();

// The public IPv4 address of the site, read from the page named by the setting
// DISIPSAYFASI of section INTERNET; the page is kept as "externalip.txt" in the
// program folder. Empty when the setting is empty, the download fails or the
// page does not carry the address.
QString GetExternalIP();

// Whether the computer is on the internet; any error gives False. The two
// names are the same question.
bool HasInternetConnection();
bool IsInternetConnected();

// What the routines above work out from their input alone.
QString ShortComputerName(const QString &AHostName);     // cut to 15 characters
QString LastIPv4(const QList<QHostAddress> &AAddresses); // "" when none
// The address in a page of the public-address service: up to 15 characters
// after <span id="Label1">, of which digits and dots are kept; "" when the
// page has no such tag.
QString ExternalIPFromPage(const QString &APage);

// Where the internet state comes from. By default the system's network
// information, or, where it knows nothing, whether a network interface other
// than the loopback is up with an address. Tests install their own.
class TInternetState {
public:
    virtual ~TInternetState();
    virtual bool Connected() = 0;
};

TInternetState &InternetState();               // the installed one; by default the system's
void SetInternetState(TInternetState *AState); // nullptr restores it; not owned

// One network interface as the default internet state sees it.
struct TInterfaceState {
    bool Up = false;
    bool Running = false;
    bool Loopback = false;
    int AddressCount = 0;
};
bool AnyInterfaceConnected(const QList<TInterfaceState> &AInterfaces);

// Downloads. They run on the user-interface thread inside a local event loop,
// so the window keeps painting and a cancel button keeps working.
struct TDownloadControl {
    // Bytes received so far and in all (-1 while unknown).
    std::function<void(qint64 AReceived, qint64 ATotal)> Progress;
    // Set to cancel; looked at on every progress step and ten times a second.
    const std::atomic_bool *Cancel = nullptr;
    // A transfer that moves no data for this long fails.
    int StallTimeoutMs = 30000;
};

enum class TDownloadResult { Ok, Failed, Cancelled };

// Downloads AUrl (http or https only) into AFileName. The file is written only
// when the download succeeds; a failed or cancelled download leaves an earlier
// file as it was and no partial one. AError receives the error text of a
// failure.
TDownloadResult DownloadToFile(const QString &AUrl, const QString &AFileName,
                               const TDownloadControl &AControl = {}, QString *AError = nullptr);
