/*
 * Sends one text to a list of phones and keeps the books on it, with SOAP clients for the two
 * services involved. SendSms takes the header and password from the company database, checks the
 * header and the balances at both services, sends, stores the message with its recipients, reports
 * it to the maker and marks the row confirmed. Each stage ends the run with a shown message when
 * it fails, so a later stage can count on the earlier ones. The clients come from two shared
 * factory slots, which fall back to SOAP when empty; endpoints are read from the settings each
 * time a SOAP client is made.
 */
#include "core/outside/Sms.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/outside/Soap.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/text/Decimal.h"
#include "core/ui/Message.h"

#include <QCoreApplication>
#include <cmath>

namespace {

const QString kDefaultNamespace = QStringLiteral("http://tempuri.org/");

// Trimmed, so a setting holding only blanks counts as empty in the checks for a missing value.
QString Setting(const char *ASection, const char *AKey) {
    return ReadIni(QLatin1String(ASection), QLatin1String(AKey)).trimmed();
}

QString NamespaceOf(const char *ASection) {
    const QString ns = Setting(ASection, "NAMESPACE");
    return ns.isEmpty() ? kDefaultNamespace : ns;
}

// Each method hands its arguments to the client as pairs of name and value. The names belong to
// the service and go out as spelled here: the password is "Sifre" in the header query but "sifre"
// in the other two calls, so they must not be made uniform.
class TSoapSmsProvider : public TSmsProviderService {
public:
    // Address and namespace are fixed at construction; a changed setting takes effect with the
    // next client, not in one already made.
    TSoapSmsProvider() : fClient(Setting("SMSFIRMA", "ADRES"), NamespaceOf("SMSFIRMA")) {}

    bool KullaniciBaslikSorgula(const QString &GSMNo, const QString &Sifre,
                                const QString &Baslik) override {
        return fClient.CallBool(QStringLiteral("KullaniciBaslikSorgula"),
                                {{QStringLiteral("GSMNo"), GSMNo},
                                 {QStringLiteral("Sifre"), Sifre},
                                 {QStringLiteral("Baslik"), Baslik}});
    }
    QString KullaniciKrediSorgula(const QString &GSMNo, const QString &sifre) override {
        return fClient.CallText(
            QStringLiteral("KullaniciKrediSorgula"),
            {{QStringLiteral("GSMNo"), GSMNo}, {QStringLiteral("sifre"), sifre}});
    }
    QString SMSGonder1n(const QString &GSMNo, const QString &sifre, const QString &baslik,
                        const QStringList &telefonlistesigelen, const QString &mesaj,
                        const QString &turkcekarakter) override {
        return fClient.CallText(QStringLiteral("SMSGonder1n"),
                                {{QStringLiteral("GSMNo"), GSMNo},
                                 {QStringLiteral("sifre"), sifre},
                                 {QStringLiteral("baslik"), baslik},
                                 {QStringLiteral("telefonlistesigelen"), telefonlistesigelen},
                                 {QStringLiteral("mesaj"), mesaj},
                                 {QStringLiteral("turkcekarakter"), turkcekarakter}});
    }

private:
    TSoapClient fClient;
};

// The counterpart for the maker's service, built the same way. Numbers, phone lists and the image
// are passed in their own types and not turned into text here, so the client decides how each is
// written.
class TSoapWebSmsService : public TWebSmsService {
public:
    TSoapWebSmsService() : fClient(Setting("WEBSERVIS", "ADRES"), NamespaceOf("WEBSERVIS")) {}

    QString SmsKontor(const QString &Sifre, const QString &SmsBaslik,
                      const QString &SmsSifre) override {
        return fClient.CallText(QStringLiteral("SmsKontor"),
                                {{QStringLiteral("Sifre"), Sifre},
                                 {QStringLiteral("SmsBaslik"), SmsBaslik},
                                 {QStringLiteral("SmsSifre"), SmsSifre}});
    }
    QString SmsSave(const QString &Sifre, const QString &SmsBaslik, const QString &SmsSifre,
                    int MesajID, const QString &Mesaj, int Kontor,
                    const QStringList &Phones) override {
        return fClient.CallText(QStringLiteral("SmsSave"),
                                {{QStringLiteral("Sifre"), Sifre},
                                 {QStringLiteral("SmsBaslik"), SmsBaslik},
                                 {QStringLiteral("SmsSifre"), SmsSifre},
                                 {QStringLiteral("MesajID"), MesajID},
                                 {QStringLiteral("Mesaj"), Mesaj},
                                 {QStringLiteral("Kontor"), Kontor},
                                 {QStringLiteral("Phones"), Phones}});
    }
    // The one call of this class that expects a list back; a refusal therefore arrives as an item
    // of the list and not as a plain text.
    QStringList SupportStatus(const QString &Sifre, const QString &MusteriKodu) override {
        return fClient.CallStrings(
            QStringLiteral("SupportStatus"),
            {{QStringLiteral("Sifre"), Sifre}, {QStringLiteral("MusteriKodu"), MusteriKodu}});
    }
    QString SaveService(const QString &Sifre, const QString &UserID, const QString &UserCode,
                        const QString &UserPhone, const QString &FirmaID, const QString &FirmaAdi,
                        const QString &YetkiliKisi, const QString &TelefonNo,
                        const QString &ServisTuruID, const QString &ServisAciklamasi,
                        const QByteArray &AmmyImage) override {
        return fClient.CallText(QStringLiteral("SaveService"),
                                {{QStringLiteral("Sifre"), Sifre},
                                 {QStringLiteral("UserID"), UserID},
                                 {QStringLiteral("UserCode"), UserCode},
                                 {QStringLiteral("UserPhone"), UserPhone},
                                 {QStringLiteral("FirmaID"), FirmaID},
                                 {QStringLiteral("FirmaAdi"), FirmaAdi},
                                 {QStringLiteral("YetkiliKisi"), YetkiliKisi},
                                 {QStringLiteral("TelefonNo"), TelefonNo},
                                 {QStringLiteral("ServisTuruID"), ServisTuruID},
                                 {QStringLiteral("ServisAciklamasi"), ServisAciklamasi},
                                 {QStringLiteral("AmmyImage"), AmmyImage}});
    }
    QString SaveServiceStatus(const QString &Sifre, const QString &ServiceID, const QString &Yorum,
                              int Puan, int Durum) override {
        return fClient.CallText(QStringLiteral("SaveServiceStatus"),
                                {{QStringLiteral("Sifre"), Sifre},
                                 {QStringLiteral("ServiceID"), ServiceID},
                                 {QStringLiteral("Yorum"), Yorum},
                                 {QStringLiteral("Puan"), Puan},
                                 {QStringLiteral("Durum"), Durum}});
    }

private:
    TSoapClient fClient;
};

// The slot lives inside the function and is returned by reference, so the setter and the getter
// work on the same object, and it is constructed on first use, whatever the order in which other
// static objects start.
std::function<std::unique_ptr<TSmsProviderService>()> &ProviderFactory() {
    static std::function<std::unique_ptr<TSmsProviderService>()> factory;
    return factory;
}

std::function<std::unique_ptr<TWebSmsService>()> &WebSmsFactory() {
    static std::function<std::unique_ptr<TWebSmsService>()> factory;
    return factory;
}

// A balance or an ID as the services write it, every digit kept; 0 when it is
// no number.
TDecimal NumberOf(const QString &AText) {
    // A decimal comma becomes a point before parsing, so "12,5" is read as 12.5. Because an
    // unreadable balance turns into 0, it cannot pass for credit: the balance checks in SendSms
    // then refuse a message that has recipients.
    QString text = AText.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return TDecimal::Parse(text).value_or(TDecimal());
}

void Warn(const QString &AText) {
    ShowMessageForm(AText, mtWarning);
}

void Error(const QString &AText) {
    ShowMessageForm(AText, mtError);
}

// The two exception types of the program carry their text in Message and are asked first; for
// other exceptions the what() text is taken as UTF-8.
QString ErrorText(const std::exception &e) {
    if (const auto *soap = dynamic_cast<const ESoapError *>(&e))
        return soap->Message;
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&e))
        return db->Message;
    return QString::fromUtf8(e.what());
}

} // namespace

// The clients are held and deleted through pointers to these base classes, so the destructors have
// to stay virtual.
TSmsProviderService::~TSmsProviderService() = default;
TWebSmsService::~TWebSmsService() = default;

// An installed factory wins over the SOAP client. It is called anew for each request, and the
// caller owns the object it gets.
std::unique_ptr<TSmsProviderService> GetsmswebservisSoap() {
    if (ProviderFactory())
        return ProviderFactory()();
    return std::make_unique<TSoapSmsProvider>();
}

std::unique_ptr<TWebSmsService> GetWebSmsServiceSoap() {
    if (WebSmsFactory())
        return WebSmsFactory()();
    return std::make_unique<TSoapWebSmsService>();
}

// Takes effect from the next request on; clients already handed out are not touched. An empty
// function tests as false in the getter, which is how the SOAP client comes back.
void SetSmsProviderFactory(std::function<std::unique_ptr<TSmsProviderService>()> AFactory) {
    ProviderFactory() = std::move(AFactory);
}

void SetWebSmsServiceFactory(std::function<std::unique_ptr<TWebSmsService>()> AFactory) {
    WebSmsFactory() = std::move(AFactory);
}

QString WebSmsServicePassword() {
    return Setting("WEBSERVIS", "SIFRE");
}

QString WebSmsCustomerCode() {
    return Setting("WEBSERVIS", "MUSTERIKODU");
}

// Counting runs over whole code points, so a character outside the basic plane, such as an emoji,
// weighs 1 and not 2 as its pair of QChars would.
int SmsPartCount(const QString &AText) {
    static const QList<char32_t> doubled{U'Ç', U'ç', U'ö', U'Ğ', U'ğ', U'İ', U'ı', U'Ş', U'ş'};
    qint64 weight = 0;
    for (const char32_t c : AText.toUcs4())
        weight += doubled.contains(c) ? 2 : 1;
    // Adding 154 before the integer division rounds up: weight 155 gives 309 / 155 = 1 part,
    // weight 156 gives 310 / 155 = 2. An empty text gives 154 / 155 = 0, which the next line
    // raises to 1.
    const qint64 parts = (weight + 154) / 155;
    return int(qMax<qint64>(1, parts));
}

// Blanks go before the split, so a number written in groups is still measured by its bare length:
// "0500 000 00 00-5000000000" yields "5000000000" twice. Order and duplicates are kept. Line
// breaks count as blanks too, so numbers on separate lines without a "-" run together into one
// piece, whose length no longer fits, and are dropped.
QStringList ParseGsmNumbers(const QString &AText) {
    QString text;
    for (const QChar c : AText)
        if (!c.isSpace())
            text += c;
    QStringList numbers;
    for (const QString &piece : text.split(QLatin1Char('-'))) {
        if (piece.size() == 11 && piece.startsWith(QLatin1String("05")))
            numbers << piece.mid(1);
        else if (piece.size() == 10 && piece.startsWith(QLatin1Char('5')))
            numbers << piece;
    }
    return numbers;
}

// Only finds the connection and passes on; the null checks must come before the dereference, as
// the other overload takes a reference and tests nothing.
bool SendSms(const QStringList &AUnvanlar, const QStringList &ATelefonlar, const QString &AMesaj) {
    if (!dmdPrj || !dmdPrj->connDB) {
        Error(QStringLiteral("Veri tabanı bağlantısı yok."));
        return false;
    }
    return SendSms(*dmdPrj->connDB, AUnvanlar, ATelefonlar, AMesaj);
}

// The order of the stages matters: all refusals that can be known beforehand come before the
// sending, which cannot be taken back. The database record follows the sending because it needs
// the provider's message ID and the credits used, and the report to the maker follows the record.
bool SendSms(TConnection &AConn, const QStringList &AUnvanlar, const QStringList &ATelefonlar,
             const QString &AMesaj) {
    QString baslik, smsSifre;
    try {
        baslik = GetSetting(AConn, QStringLiteral("SMSBASLIK"));
        smsSifre = GetSetting(AConn, QStringLiteral("SMSSIFRE"));
    } catch (const EDatabaseError &e) {
        Error(e.Message);
        return false;
    }
    // The header identifies the sender in both services' calls, so without it neither is
    // contacted.
    if (baslik.isEmpty()) {
        Warn(QStringLiteral("Sms Başlığı Belirtilmemiş.!"));
        return false;
    }
    const QString gsmNo = Setting("SMSFIRMA", "GSMNO");
    const QString providerPassword = Setting("SMSFIRMA", "SIFRE");
    const QString accessCode = WebSmsServicePassword();

    // The provider knows the header and has credits.
    std::unique_ptr<TSmsProviderService> provider;
    // The provider object stays alive beyond this block, since the same client later sends the
    // message and reads the balance around it.
    TDecimal providerBalance;
    try {
        provider = GetsmswebservisSoap();
        if (!provider->KullaniciBaslikSorgula(gsmNo, providerPassword, baslik)) {
            Warn(baslik + QStringLiteral(" İsimli Başlık Sms Firmasında Tanımlı Değil.!"));
            return false;
        }
        providerBalance = NumberOf(provider->KullaniciKrediSorgula(gsmNo, providerPassword));
    } catch (const std::exception &e) {
        Error(QStringLiteral("Sms Şirketinin Web Servisine Erişimde Hata : ") + ErrorText(e));
        return false;
    }

    // The company's balance at the maker.
    std::unique_ptr<TWebSmsService> maker;
    TDecimal companyBalance;
    try {
        maker = GetWebSmsServiceSoap();
        const QString reply = maker->SmsKontor(accessCode, baslik, smsSifre);
        // A refusal arrives as ordinary text and not as an exception. It has to be caught before
        // NumberOf, which would turn it into 0 and show it as a lack of credits, losing the
        // service's own reason.
        if (reply.left(4) == QLatin1String("Hata")) {
            Warn(QStringLiteral("Kemvira Sms Servisi ") + reply);
            return false;
        }
        companyBalance = NumberOf(reply);
    } catch (const std::exception &e) {
        Error(QStringLiteral("Kemvira Sms Web Servisine Erişimde Hata : ") + ErrorText(e));
        return false;
    }

    // The provider must hold at least the company's whole balance, not just the credits of this
    // message: with 500 at the provider and 800 at the maker even a single SMS is refused.
    if (providerBalance < companyBalance) {
        Warn(QStringLiteral("Sms Firmasında Kontör Bakiyesi Yetersiz"));
        return false;
    }
    const int count = int(ATelefonlar.size());
    // Credits needed are recipients times parts: 3 numbers and a text of weight 200 (2 parts) need
    // 6, and a balance of exactly 6 is enough. The product is formed in 64 bits so that a long
    // list cannot overflow an int.
    if (companyBalance < TDecimal(qint64(count) * SmsPartCount(AMesaj))) {
        Warn(QStringLiteral("Kontör bakiyeniz bu işlem için yetersiz.!"));
        return false;
    }

    // The sending, with the credits it used read from the provider's balance.
    QCoreApplication::processEvents();
    QString mesajId;
    int used = 0;
    try {
        // Read again right before the sending instead of reusing providerBalance, so that the
        // difference covers as little besides this message as possible. With 500 before and 494
        // after, used becomes 6. This measured figure, not the estimate of SmsPartCount, is what
        // gets recorded and reported.
        const TDecimal before = NumberOf(provider->KullaniciKrediSorgula(gsmNo, providerPassword));
        mesajId = provider->SMSGonder1n(gsmNo, providerPassword, baslik, ATelefonlar, AMesaj,
                                        QStringLiteral("true"));
        const TDecimal after = NumberOf(provider->KullaniciKrediSorgula(gsmNo, providerPassword));
        used = int((before - after).Rounded(0).ToInt64());
    } catch (const std::exception &e) {
        Error(QStringLiteral("Sms Gönderiminde Hata : ") + ErrorText(e));
        return false;
    }

    // The record of the message and its recipients.
    qint64 smsId = 0;
    {
        // Declared outside the try so that the specific text survives the unwinding. The inner
        // handlers fill it and rethrow; the outer one shows it, or the plain database message when
        // the error came from elsewhere, such as the commit.
        QString failure;
        try {
            TTransactionScope transaction(AConn);
            TStoredProc sp(&AConn);
            try {
                sp.SetProcedureName(QStringLiteral("SP_SMS_MAIN_INSERT;1"));
                // The parameters are refreshed after the procedure is named and before values are
                // set; the detail procedure below follows the same order.
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@MESAJ")) = AMesaj;
                sp.ParamByName(QStringLiteral("@MESAJID")) = mesajId;
                sp.ParamByName(QStringLiteral("@TELEFONADEDI")) = count;
                sp.ParamByName(QStringLiteral("@KONTORSAYISI")) = used;
                sp.ParamByName(QStringLiteral("@SMSBASLIK")) = baslik;
                // The password is not kept with the message.
                sp.ParamByName(QStringLiteral("@SMSSIFRE")) = QString();
                sp.ExecProc();
                // The procedure's return value is the key of the new message row. It must be read
                // before sp is switched to the detail procedure, and it links the recipient rows
                // as well as the final update.
                smsId = sp.ReturnValue().toLongLong();
            } catch (const EDatabaseError &e) {
                failure = QStringLiteral("Sms Üst Bilgisinin Kaydı Sırasında Hata : ") + e.Message;
                throw;
            }
            sp.SetProcedureName(QStringLiteral("SP_SMS_DETAY_INSERT;1"));
            for (int i = 0; i < count; ++i) {
                // The list of names may be shorter than the list of phones; the missing ones are
                // stored blank.
                const QString unvan = i < AUnvanlar.size() ? AUnvanlar.at(i) : QString();
                try {
                    sp.Parameters.Refresh();
                    sp.ParamByName(QStringLiteral("@SMSID")) = smsId;
                    sp.ParamByName(QStringLiteral("@UNVAN")) = unvan;
                    sp.ParamByName(QStringLiteral("@TELEFONNUMARASI")) = ATelefonlar.at(i);
                    // Integer division: 7 credits over 3 recipients store 2 on each row, so the
                    // rows may add up to less than the total in the main row. A count of 0 never
                    // gets here, because the loop body does not run.
                    sp.ParamByName(QStringLiteral("@KONTOR")) = used / count;
                    sp.ExecProc();
                } catch (const EDatabaseError &e) {
                    failure = unvan +
                              QStringLiteral(
                                  " isimli Carinin Sms Kaydının Talvoa Kaydı Sırasında Hata : ") +
                              e.Message;
                    throw;
                }
            }
            // One commit for the main row and all recipients: if any insert throws, this is not
            // reached and no part of the record stays.
            transaction.Commit();
        } catch (const EDatabaseError &e) {
            // Rolled back by the scope before the message is shown.
            Error(failure.isEmpty() ? e.Message : failure);
            return false;
        }
    }

    // The report to the maker.
    QCoreApplication::processEvents();
    // The transaction is already closed, so a failing report leaves the stored message in place,
    // without the ONAY mark set below.
    try {
        const QString reply =
            maker->SmsSave(accessCode, baslik, smsSifre, int(NumberOf(mesajId).ToInt64()), AMesaj,
                           used, ATelefonlar);
        // Anything but exactly "OK" counts as a refusal, and the reply itself is shown as the
        // reason.
        if (reply != QLatin1String("OK")) {
            Error(mesajId + QStringLiteral(" ID li Mesaj ") + reply);
            return false;
        }
    } catch (const std::exception &e) {
        Error(mesajId +
              QStringLiteral(" ID li Mesajın Kemvira Web Servisine kaydı sırasında Hata : ") +
              ErrorText(e));
        return false;
    }

    // Confirmed: the row is no longer one waiting to be reported.
    TQuery query(&AConn);
    // The result of this update is the result of the whole run: false here means that the message
    // was sent, stored and reported, and only the mark failed.
    return ExecSqlChecked(query, QStringLiteral("UPDATE TBL_SMS_MAIN SET ONAY = 1 WHERE ID = ?"),
                          {smsId});
}
