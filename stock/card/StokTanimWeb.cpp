/*
 * Finds the service that answers product questions by barcode and supplies a SOAP client when none
 * is installed. StokWebInfo prefers the installed pointer and otherwise rebuilds a shared fallback
 * from the settings; the password and the barcode are arguments of GetWebStok, and
 * StokWebInfoParts cuts a reply into parts.
 */
#include "stock/card/StokTanimWeb.h"
#include "core/config/Settings.h"
#include "core/outside/Soap.h"

#include <QRegularExpression>

namespace {
const QString kSection = QStringLiteral("WEBSTOK");
const QString kDefaultNamespace = QStringLiteral("http://tempuri.org/");

// Returns the static pointer by reference, so SetStokWebInfo can assign through it; null means
// none is installed.
IStokWebInfo *&Installed() {
    static IStokWebInfo *service = nullptr;
    return service;
}

QString Setting(const char *AKey) {
    return ReadIni(kSection, QLatin1String(AKey)).trimmed();
}
} // namespace

IStokWebInfo::~IStokWebInfo() = default;

TSoapStokWebInfo::TSoapStokWebInfo(QString AEndpoint, QString ANamespace, int ATimeoutMs)
    : fEndpoint(std::move(AEndpoint)), fNamespace(std::move(ANamespace)), fTimeoutMs(ATimeoutMs) {}

bool TSoapStokWebInfo::Configured() const {
    return !fEndpoint.trimmed().isEmpty();
}

QString TSoapStokWebInfo::GetWebStok(const QString &ASifre, const QString &ABarkod) {
    TSoapClient client(fEndpoint, fNamespace.isEmpty() ? kDefaultNamespace : fNamespace);
    client.TimeoutMs = fTimeoutMs;
    return client.CallText(QStringLiteral("GetWebStok"), {{QStringLiteral("Sifre"), ASifre},
                                                          {QStringLiteral("Barkod"), ABarkod}});
}

IStokWebInfo &StokWebInfo() {
    if (Installed())
        return *Installed();
    // Read for every call, so that a changed address is used at once.
    static TSoapStokWebInfo fallback{QString(), QString()};
    // Overwrites the one shared object, so a reference from an earlier call sees the new settings
    // too.
    fallback = TSoapStokWebInfo(Setting("SERVISADRESI"), Setting("NAMESPACE"));
    return fallback;
}

void SetStokWebInfo(IStokWebInfo *AService) {
    Installed() = AService;
}

QString StokWebInfoPassword() {
    return Setting("SERVISSIFRE");
}

QStringList StokWebInfoParts(const QString &AReply) {
    static const QRegularExpression separators(QStringLiteral("[~\\r\\n]"));
    // Dropped parts shift the later ones: "A~~8" gives just "A" and "8".
    return AReply.split(separators, Qt::SkipEmptyParts);
}
