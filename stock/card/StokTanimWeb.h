#pragma once
#include <QString>
#include <QStringList>

// The product-data web service the stock cards ask for an unknown barcode. It
// answers with the product's data as parts separated by "~" (name, unit,
// wholesale VAT, retail VAT, group number, group name) or with a text that
// begins with "Hata". A failed call raises ESoapError.
class IStokWebInfo {
public:
    virtual ~IStokWebInfo();
    // Whether there is a service to ask at all.
    virtual bool Configured() const { return true; }
    virtual QString GetWebStok(const QString &ASifre, const QString &ABarkod) = 0;
};

// The installed service; by default the SOAP client configured in the settings
// file (section WEBSTOK: SERVISADRESI, NAMESPACE, SERVISSIFRE). Tests install
// their own; nullptr restores the default. Not owned.
IStokWebInfo &StokWebInfo();
void SetStokWebInfo(IStokWebInfo *AService);

// The service password of the installation (section WEBSTOK, key SERVISSIFRE).
QString StokWebInfoPassword();

// The parts of a reply: split at "~" and at line breaks, empty parts dropped.
QStringList StokWebInfoParts(const QString &AReply);

// The SOAP client of the service: operation GetWebStok with the arguments
// Sifre and Barkod. The service is short-lived: one second for the call.
class TSoapStokWebInfo : public IStokWebInfo {
public:
    TSoapStokWebInfo(QString AEndpoint, QString ANamespace, int ATimeoutMs = 1000);
    // Only with an address: an installation that set none has no service.
    bool Configured() const override;
    QString GetWebStok(const QString &ASifre, const QString &ABarkod) override;

private:
    QString fEndpoint;
    QString fNamespace;
    int fTimeoutMs;
};
