/*
 * Answers questions about the machine and its network, and fetches files over HTTP. The name and
 * address lookups each read the system and pass the raw value through a small helper that depends
 * only on its input. The external address is a chain: a setting names the page, DownloadToFile
 * stores it, and the stored file is searched for the tag. The internet question goes through
 * InternetState, so an installed object can answer in place of the system.
 */
#include "core/platform/Network.h"
#include "core/config/Settings.h"
#include "core/text/TextRoutines.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace {

// Lengths count UTF-16 units. With ALength 15 and a high surrogate at index 14, the result has 14
// units. ALength must be at least 1, because the unit before the cut is read.
QString CutTo(const QString &AText, qsizetype ALength) {
    if (AText.size() <= ALength)
        return AText;
    // Never leave half of a character made of two code units.
    const qsizetype cut = AText.at(ALength - 1).isHighSurrogate() ? ALength - 1 : ALength;
    return AText.left(cut);
}

// Asks Qt's reachability first and falls back to the interface flags when no backend loads or it
// answers Unknown. Just Online counts as connected; a reachability limited to the local network
// gives false.
class TSystemInternetState : public TInternetState {
public:
    bool Connected() override {
        if (QCoreApplication::instance()) {
            // The load is tried once, on the first call made with an application object, and its
            // result is kept. Calls before that skip this block, so they do not use up the
            // attempt.
            static const bool loaded = QNetworkInformation::loadBackendByFeatures(
                QNetworkInformation::Feature::Reachability);
            const QNetworkInformation *info = QNetworkInformation::instance();
            if (loaded && info &&
                info->reachability() != QNetworkInformation::Reachability::Unknown)
                return info->reachability() == QNetworkInformation::Reachability::Online;
        }
        QList<TInterfaceState> states;
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
            states << TInterfaceState{i.flags().testFlag(QNetworkInterface::IsUp),
                                      i.flags().testFlag(QNetworkInterface::IsRunning),
                                      i.flags().testFlag(QNetworkInterface::IsLoopBack),
                                      int(i.addressEntries().size())};
        return AnyInterfaceConnected(states);
    }
};

// Not owned: the installed object must stay alive until another one or nullptr is set.
TInternetState *gInternetState = nullptr;

const QString ExternalIPTag = QStringLiteral(R"(<span id="Label1">)");

} // namespace

QString ShortComputerName(const QString &AHostName) {
    return CutTo(AHostName, 15);
}

QString GetPcName() {
    return ShortComputerName(QSysInfo::machineHostName());
}

QString ReadComputerName() {
    const QString name = CutTo(QSysInfo::machineHostName(), 255);
    return name.isEmpty() ? QStringLiteral("COMPUTER_ERROR") : name;
}

QString ReadUserName() {
    // sysconf gives -1 when the system names no limit, hence the fallback size.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, '\0');
    passwd entry{};
    passwd *found = nullptr;
    // A user ID without an entry returns 0 with found left null, so both are tested. The name
    // points into buffer, which must live until the text is converted.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), size_t(buffer.size()), &found) != 0 ||
        !found || !found->pw_name || !*found->pw_name)
        return QStringLiteral("USER_ERROR");
    return QString::fromLocal8Bit(found->pw_name);
}

QString LastIPv4(const QList<QHostAddress> &AAddresses) {
    // The loopback address stands in only on a computer without any network.
    QString last, lastLoopback;
    for (const QHostAddress &address : AAddresses) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        (address.isLoopback() ? lastLoopback : last) = address.toString();
    }
    return last.isEmpty() ? lastLoopback : last;
}

QString GetLocalIP() {
    QList<QHostAddress> addresses;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : i.addressEntries())
            addresses << entry.ip();
    }
    return LastIPv4(addresses);
}

QString ExternalIPFromPage(const QString &APage) {
    const qsizetype at = APage.indexOf(ExternalIPTag);
    if (at < 0)
        return {};
    return DigitsAndDots(APage.mid(at + ExternalIPTag.size(), 15));
}

QString GetExternalIP() {
    const QString page = ReadIni(QStringLiteral("INTERNET"), QStringLiteral("DISIPSAYFASI"));
    if (page.trimmed().isEmpty())
        return {};
    const QString fileName = ProgramFolder() + QStringLiteral("externalip.txt");
    // A failed download ends here, so an address left in the file by an earlier run is not
    // reported as current.
    if (DownloadToFile(page.trimmed(), fileName) != TDownloadResult::Ok)
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ExternalIPFromPage(QString::fromUtf8(file.readAll()));
}

TInternetState::~TInternetState() = default;

TInternetState &InternetState() {
    static TSystemInternetState system;
    return gInternetState ? *gInternetState : system;
}

void SetInternetState(TInternetState *AState) {
    gInternetState = AState;
}

// One interface must meet all four conditions by itself; an address on one and a running link on
// another do not add up.
bool AnyInterfaceConnected(const QList<TInterfaceState> &AInterfaces) {
    for (const TInterfaceState &i : AInterfaces)
        if (i.Up && i.Running && !i.Loopback && i.AddressCount > 0)
            return true;
    return false;
}

bool HasInternetConnection() {
    // An installed state may throw; that counts as not connected.
    try {
        return InternetState().Connected();
    } catch (...) {
        return false;
    }
}

bool IsInternetConnected() {
    return HasInternetConnection();
}

// Blocks the caller while a local event loop delivers the data, so other handlers of the thread
// can run before it returns. AError is written on Failed alone and keeps its old text on Ok and
// Cancelled.
TDownloadResult DownloadToFile(const QString &AUrl, const QString &AFileName,
                               const TDownloadControl &AControl, QString *AError) {
    auto fail = [AError](const QString &text) {
        if (AError)
            *AError = text;
        return TDownloadResult::Failed;
    };
    const QUrl url(AUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return fail(QStringLiteral("Geçersiz adres: %1").arg(AUrl));

    // The file appears under its name only when everything arrived.
    QSaveFile out(AFileName);
    // Opened before the request, so an unwritable target fails without any network traffic.
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects may go from http to https, but not from https back to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(AControl.StallTimeoutMs);
    // Declared after manager so that it is destroyed first; manager is its parent and would
    // otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));

    bool cancelled = false;
    bool writeFailed = false;
    qint64 received = 0;
    QEventLoop loop;
    QTimer poll;
    auto checkCancel = [&] {
        if (!cancelled && AControl.Cancel && AControl.Cancel->load()) {
            // Set before abort, which can emit finished at once, and it keeps later polls from
            // aborting again.
            cancelled = true;
            reply->abort();
        }
    };
    // Progress is told from the data itself: the reply's own progress signal
    // comes in bursts, seconds apart.
    auto take = [&] {
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || writeFailed)
            return;
        if (out.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        received += chunk.size();
        if (AControl.Progress && !cancelled) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            AControl.Progress(received, length.isValid() ? length.toLongLong() : -1);
        }
        checkCancel();
    };
    // With loop as the context these connections end before reply and the captured locals are
    // destroyed.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, checkCancel);
    poll.start(100);
    // Catches a flag set before the call. An abort here finishes the reply before the loop runs,
    // and its quit would be lost, hence the isFinished test.
    checkCancel();
    if (!reply->isFinished())
        loop.exec();
    poll.stop();

    // Collects what is still buffered after the end. It can itself set cancelled or writeFailed,
    // so both are tested afterwards.
    if (!cancelled && !writeFailed && reply->error() == QNetworkReply::NoError)
        take();
    // Cancelling and write failures come before the reply's error, because abort leaves an error
    // on the reply that would hide the real cause.
    if (cancelled) {
        out.cancelWriting();
        return TDownloadResult::Cancelled;
    }
    if (writeFailed) {
        // Read first, since cancelWriting puts an error of its own on the file.
        const QString text = out.errorString();
        out.cancelWriting();
        return fail(text);
    }
    if (reply->error() != QNetworkReply::NoError) {
        out.cancelWriting();
        return fail(reply->errorString());
    }
    if (!out.commit())
        return fail(out.errorString());
    return TDownloadResult::Ok;
}
