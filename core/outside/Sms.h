#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TConnection;

// Sending one text to a list of mobile phones through the outside SMS
// provider, with the credits billed against the company's balance at the
// maker's SMS service, the message recorded in the company database and the
// sending reported back to the maker.
//
// Settings of "Ayarlar.ini" (addresses, accounts and codes of this
// installation, never built in):
//   section SMSFIRMA  ADRES (the provider's SOAP address), NAMESPACE, GSMNO and
//                     SIFRE (the provider account)
//   section WEBSERVIS ADRES (the maker's SMS and support service), NAMESPACE,
//                     SIFRE (the access code of the service), MUSTERIKODU (this
//                     installation's customer code with the maker)
// NAMESPACE is the service's target namespace ("http://tempuri.org/" when
// empty). The company settings SMSBASLIK and SMSSIFRE name the company's SMS
// account at the maker.

// The outside SMS provider's service. Every call raises ESoapError (core/Soap.h)
// on failure.
class TSmsProviderService {
public:
    virtual ~TSmsProviderService();
    // True when the sender header is registered for the account.
    virtual bool KullaniciBaslikSorgula(const QString &GSMNo, const QString &Sifre,
                                        const QString &Baslik) = 0;
    // The account's remaining credits as decimal text.
    virtual QString KullaniciKrediSorgula(const QString &GSMNo, const QString &sifre) = 0;
    // Sends one text to every number; the provider's message ID as text.
    virtual QString SMSGonder1n(const QString &GSMNo, const QString &sifre, const QString &baslik,
                                const QStringList &telefonlistesigelen, const QString &mesaj,
                                const QString &turkcekarakter) = 0;
};

// The maker's SMS and support service. Every call raises ESoapError on failure.
class TWebSmsService {
public:
    virtual ~TWebSmsService();
    // The company's credit balance as decimal text, or a refusal beginning with "Hata".
    virtual QString SmsKontor(const QString &Sifre, const QString &SmsBaslik,
                              const QString &SmsSifre) = 0;
    // Records a sent message; "OK" when accepted.
    virtual QString SmsSave(const QString &Sifre, const QString &SmsBaslik, const QString &SmsSifre,
                            int MesajID, const QString &Mesaj, int Kontor,
                            const QStringList &Phones) = 0;
    // The support staff, one text per person with fields separated by "#", or
    // one text beginning with "Hata".
    virtual QStringList SupportStatus(const QString &Sifre, const QString &MusteriKodu) = 0;
    // A new support request; its ID, or a text beginning with "Hata".
    virtual QString SaveService(const QString &Sifre, const QString &UserID,
                                const QString &UserCode, const QString &UserPhone,
                                const QString &FirmaID, const QString &FirmaAdi,
                                const QString &YetkiliKisi, const QString &TelefonNo,
                                const QString &ServisTuruID, const QString &ServisAciklamasi,
                                const QByteArray &AmmyImage) = 0;
    virtual QString SaveServiceStatus(const QString &Sifre, const QString &ServiceID,
                                      const QString &Yorum, int Puan, int Durum) = 0;
};

// New clients bound to the endpoints of the settings (a new one for each use).
// Tests or other transports may install their own makers; an empty function
// restores the SOAP clients.
std::unique_ptr<TSmsProviderService> GetsmswebservisSoap();
std::unique_ptr<TWebSmsService> GetWebSmsServiceSoap();
void SetSmsProviderFactory(std::function<std::unique_ptr<TSmsProviderService>()> AFactory);
void SetWebSmsServiceFactory(std::function<std::unique_ptr<TWebSmsService>()> AFactory);

// The access code of the maker's service and this installation's customer code.
QString WebSmsServicePassword();
QString WebSmsCustomerCode();

// The number of SMS parts a text takes: every character counts 1, the letters
// Ç ç ö Ğ ğ İ ı Ş ş count 2; the sum divided by 155, rounded up, at least 1.
int SmsPartCount(const QString &AText);

// The mobile numbers of a text of numbers separated by "-": blanks removed,
// pieces of 11 characters beginning with "05" lose their "0", pieces of 10
// characters beginning with "5" are kept, the rest is dropped.
QStringList ParseGsmNumbers(const QString &AText);

// Sends AMesaj to every number of ATelefonlar (AUnvanlar: the recipients'
// names at the same positions). True when the message was sent, recorded,
// reported and confirmed; every refusal and error has been shown when it
// gives false. Without a connection it works on the data module's company
// connection.
bool SendSms(const QStringList &AUnvanlar, const QStringList &ATelefonlar, const QString &AMesaj);
bool SendSms(TConnection &AConn, const QStringList &AUnvanlar, const QStringList &ATelefonlar,
             const QString &AMesaj);
