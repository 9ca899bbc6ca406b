/*
 * Asks the HKS web service over SOAP for the tags notified for a vehicle on a day and turns the
 * answers into table rows or a message for the user. KunyeSorgula drives the client's two
 * operations; each builds an envelope and gives Call a function that reads one tag. Call checks
 * the address, sends the request and reads the fields both answers share. The second operation is
 * asked only when the first returned a tag starting with "2", has only the time left over, and
 * refines rows already built without adding any.
 */
#include "documents/invoices/HksClient.h"
#include "core/config/Settings.h"
#include "core/outside/Soap.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLocale>
#include <QUrl>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

const QString kTopluKunye = QStringLiteral("BildirimServisTopluKunye");
const QString kBildirimEtiket = QStringLiteral("BildirimServisBildirimEtiket");

// Falls back to the tag name without its prefix when the element has no local name: "s:Body" gives
// "Body".
QString LocalName(const QDomElement &AElement) {
    return AElement.localName().isEmpty() ? AElement.tagName().section(QLatin1Char(':'), -1)
                                          : AElement.localName();
}

// An empty name matches the first child element, whatever it is called. A missing child gives a
// null element, whose own children are null too, so lookups can be chained without checks between
// them.
QDomElement Child(const QDomElement &AParent, const QString &AName) {
    for (QDomElement e = AParent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (AName.isEmpty() || LocalName(e) == AName)
            return e;
    return {};
}

// A missing element and an empty one both read as empty text.
QString ChildText(const QDomElement &AParent, const QString &AName) {
    return Child(AParent, AName).text().trimmed();
}

// A 64-bit tag number as integer text; a text that is none stays as sent.
QString KunyeNoText(const QString &AText) {
    // Both answers pass through here, so their numbers can be matched as text: "0025" and "25"
    // both become "25". A number too large for 64 bits stays as it was sent.
    bool ok = false;
    const qint64 number = AText.toLongLong(&ok);
    return ok ? QString::number(number) : AText;
}

// A text neither format can read gives an invalid value, which DateText later shows as blank.
QDateTime DateTimeOf(const QString &AText) {
    QDateTime value = QDateTime::fromString(AText, Qt::ISODateWithMs);
    if (!value.isValid())
        value = QDateTime::fromString(AText, Qt::ISODate);
    return value;
}

QString DateText(const QDateTime &AValue) {
    return AValue.isValid() ? AValue.date().toString(ShortDateFormat()) : QString();
}

// The envelope of an operation: the account and the request's own fields.
QByteArray Envelope(const QString &AOperation, const THksAyarlari &AAyarlar,
                    const std::vector<std::pair<QString, QString>> &AIstek) {
    // The writer escapes the values, so an "&" in a password arrives as part of the password and
    // does not break the XML.
    return SoapEnvelope([&](QXmlStreamWriter &w) {
        w.writeDefaultNamespace(kHksNamespace);
        w.writeStartElement(kHksNamespace, AOperation);
        w.writeStartElement(kHksNamespace, QStringLiteral("request"));
        w.writeTextElement(kHksNamespace, QStringLiteral("UserName"), AAyarlar.KullaniciAdi);
        w.writeTextElement(kHksNamespace, QStringLiteral("Password"), AAyarlar.Sifre);
        w.writeTextElement(kHksNamespace, QStringLiteral("ServicePassword"),
                           AAyarlar.ServisSifresi);
        w.writeStartElement(kHksNamespace, QStringLiteral("Istek"));
        // The fields go out in the order of the caller's list.
        for (const auto &[name, value] : AIstek)
            w.writeTextElement(kHksNamespace, name, value);
        w.writeEndElement(); // Istek
        w.writeEndElement(); // request
        w.writeEndElement(); // operation
    });
}

// Midnight of the day, written with T00:00:00 at the end and no zone offset.
QString TarihText(const QDate &ADate) {
    return QDateTime(ADate, QTime(0, 0)).toString(Qt::ISODate);
}

// One call, its answer's common fields read and each tag of Sonuc.Kunyeler
// handed to ARead.
template <class TKayit, class TRead>
THksCevap<TKayit> Call(const THksClient &AClient, const QString &AOperation,
                       const QByteArray &AEnvelope, int ATimeoutMs, TRead ARead) {
    // An early return leaves its reason in Hata, with Ulasti not yet set; KunyeSorgula tells a
    // failed call from a refused one by that.
    THksCevap<TKayit> cevap;
    QString hata;
    const QString endpoint = AClient.Endpoint(&hata);
    if (endpoint.isEmpty()) {
        cevap.Hata = hata;
        return cevap;
    }
    // The whole query's time-out is what the user is told of.
    const QString timedOut = QStringLiteral("Hal Kayıt Sistemi %1 Saniye İçinde Cevap Vermedi.")
                                 .arg(QLocale().toString(AClient.TimeoutMs / 1000.0, 'g', 3));
    // The second query can arrive with no time left; it then ends as a time-out without anything
    // being sent.
    if (ATimeoutMs <= 0) {
        cevap.Hata = timedOut;
        return cevap;
    }
    TSoapClient soap(endpoint, kHksNamespace);
    soap.TimeoutMs = ATimeoutMs;
    const TSoapXmlReply reply = soap.CallXml(THksClient::Action(AOperation), AEnvelope);
    if (!reply.Ok) {
        cevap.Hata = reply.TimedOut
                         ? timedOut
                         : QStringLiteral("Hal Kayıt Sistemine Ulaşılamadı: %1").arg(reply.Error);
        return cevap;
    }
    QDomDocument doc;
    // Parsing with namespaces fills the local names, so the prefixes the service chooses do not
    // matter.
    doc.setContent(reply.Xml, true);
    const QDomElement response =
        Child(Child(doc.documentElement(), QStringLiteral("Body")), AOperation + "Response");
    // The result is looked up by the operation's name first; failing that, the first element of
    // the response is taken.
    QDomElement result = Child(response, AOperation + "Result");
    if (result.isNull())
        result = Child(response, QString());
    // A missing Body or response element also ends here, as a null element carried through the
    // lookups.
    if (result.isNull()) {
        cevap.Hata = QStringLiteral("Hal Kayıt Sisteminin Cevabı Okunamadı.");
        return cevap;
    }
    // From here the service counts as reached, even if it answers with errors; those go into
    // HataKodlari and leave Hata alone.
    cevap.Ulasti = true;
    cevap.IslemKodu = ChildText(result, QStringLiteral("IslemKodu"));
    const QDomElement hatalar = Child(result, QStringLiteral("HataKodlari"));
    // A code that is no number becomes 0, while its message is kept.
    for (QDomElement e = hatalar.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        cevap.HataKodlari.push_back({ChildText(e, QStringLiteral("HataKodu")).toInt(),
                                     ChildText(e, QStringLiteral("Mesaj"))});
    const QDomElement kunyeler =
        Child(Child(result, QStringLiteral("Sonuc")), QStringLiteral("Kunyeler"));
    // Each child element counts as a tag, whatever its name, and the order of the answer is kept.
    for (QDomElement e = kunyeler.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        cevap.Kunyeler.push_back(ARead(e));
    return cevap;
}

} // namespace

THksAyarlari THksAyarlari::Oku() {
    // The values fill the fields by position, so this order must follow the order in which the
    // struct declares them.
    return {ReadIni(kHksSection, kHksServisAdresi),
            ReadIni(kHksSection, QStringLiteral("USERNAME")),
            ReadIni(kHksSection, QStringLiteral("PASSWORD")),
            ReadIni(kHksSection, QStringLiteral("WEBSERVICEPASSWORD"))};
}

THksClient::THksClient(THksAyarlari AAyarlar) : fAyarlar(std::move(AAyarlar)) {}

QString THksClient::Action(const QString &AOperation) {
    // The SOAP action is the namespace, the service contract and the operation, joined by slashes.
    return kHksNamespace + QStringLiteral("/IBildirimService/") + AOperation;
}

// Empty text means the address was refused; the reason goes to AHata when the caller passes one.
QString THksClient::Endpoint(QString *AHata) const {
    const auto refuse = [AHata](const QString &AText) {
        if (AHata)
            *AHata = AText;
        return QString();
    };
    QString address = fAyarlar.Adres.trimmed();
    if (address.isEmpty())
        return refuse(QStringLiteral("Hal Kayıt Sistemi Adresi Ayarlanmamış "
                                     "(Ayarlar.ini, [HKS] SERVISADRESI)."));
    // Trailing slashes go before the path is compared; otherwise an address that already ends in
    // the service path and a slash would get the path twice.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (!address.endsWith(kHksServicePath, Qt::CaseInsensitive))
        address += kHksServicePath;
    // Strict parsing reports a malformed address as invalid where the tolerant mode would try to
    // repair it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("Hal Kayıt Sistemi Adresi Geçersiz: %1").arg(fAyarlar.Adres));
    // The account's passwords travel in the request: in clear only to this
    // machine.
    const QHostAddress host(url.host());
    const bool local = url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                       (!host.isNull() && host.isLoopback());
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && local))
        return refuse(QStringLiteral("Hal Kayıt Sistemi Adresi https:// İle Başlamalıdır."));
    return address;
}

// BelgeNo is sent empty, so the vehicle plate and the day are what the query names.
THksCevap<THksKunye> THksClient::TopluKunye(const QDate &ABildirimTarihi,
                                            const QString &AAracPlakaNo, int ATimeoutMs) const {
    const QByteArray envelope =
        Envelope(kTopluKunye, fAyarlar,
                 {{QStringLiteral("AracPlakaNo"), AAracPlakaNo},
                  {QStringLiteral("BelgeNo"), QString()},
                  {QStringLiteral("BildirimTarihi"), TarihText(ABildirimTarihi)}});
    return Call<THksKunye>(*this, kTopluKunye, envelope, ATimeoutMs, [](const QDomElement &AKunye) {
        THksKunye k;
        k.MalinKunyeNo = KunyeNoText(ChildText(AKunye, QStringLiteral("MalinKunyeNo")));
        k.MalinAdi = ChildText(AKunye, QStringLiteral("MalinAdi"));
        // A missing or unreadable quantity falls back to a default TDecimal, so one bad tag does
        // not cost the whole answer.
        k.MalinMiktar =
            TDecimal::Parse(ChildText(AKunye, QStringLiteral("MalinMiktar"))).value_or(TDecimal());
        k.MiktarBirimAd = ChildText(AKunye, QStringLiteral("MiktarBirimAd"));
        k.Bildirimci = ChildText(AKunye, QStringLiteral("Bildirimci"));
        k.KayitTarihi = DateTimeOf(ChildText(AKunye, QStringLiteral("KayitTarihi")));
        return k;
    });
}

// Unlike the first operation, this one also sends the account's user name as the identity number
// of the goods' owner.
THksCevap<THksEtiket> THksClient::BildirimEtiket(const QDate &ABildirimTarihi,
                                                 const QString &AAracPlakaNo,
                                                 int ATimeoutMs) const {
    const QByteArray envelope =
        Envelope(kBildirimEtiket, fAyarlar,
                 {{QStringLiteral("AracPlakaNo"), AAracPlakaNo},
                  {QStringLiteral("BelgeNo"), QString()},
                  {QStringLiteral("BildirimTarihi"), TarihText(ABildirimTarihi)},
                  {QStringLiteral("MalinSahibiTcKimlikNo"), fAyarlar.KullaniciAdi}});
    return Call<THksEtiket>(
        *this, kBildirimEtiket, envelope, ATimeoutMs, [](const QDomElement &AEtiket) {
            THksEtiket e;
            e.MalinKunyeNo = KunyeNoText(ChildText(AEtiket, QStringLiteral("MalinKunyeNo")));
            e.UreticisininAdUnvani = ChildText(AEtiket, QStringLiteral("UreticisininAdUnvani"));
            e.UretimYeri = ChildText(AEtiket, QStringLiteral("UretimYeri"));
            e.UretimSekliAdi = ChildText(AEtiket, QStringLiteral("UretimSekliAdi"));
            e.MalinCinsAdi = ChildText(AEtiket, QStringLiteral("MalinCinsAdi"));
            e.UretimTarihi = DateTimeOf(ChildText(AEtiket, QStringLiteral("UretimTarihi")));
            return e;
        });
}

TKunyeSorgusu KunyeSorgula(const THksClient &AClient, const QDate &ABelgeTarihi,
                           const QString &AAracPlakaNo) {
    TKunyeSorgusu sorgu;
    QElapsedTimer clock;
    // Started before the first call, so that both calls share one time limit.
    clock.start();
    const THksCevap<THksKunye> cevap =
        AClient.TopluKunye(ABelgeTarihi, AAracPlakaNo, AClient.TimeoutMs);
    // Three cases are told apart: the call failed and Hata says why, the service refused without a
    // code, or it refused with codes, of which the first one's message is shown.
    if (!cevap.Basarili()) {
        sorgu.Sonuc = TKunyeSorgusu::TSonuc::Hata;
        if (!cevap.Ulasti)
            sorgu.Mesaj =
                QStringLiteral("Künye Numarası Kontrolde Hata Oluştu.!\r\nHata : ") + cevap.Hata;
        else if (cevap.HataKodlari.empty())
            sorgu.Mesaj = QStringLiteral("Künye Numarası Kontrolde Hata Oluştu");
        else
            sorgu.Mesaj =
                QStringLiteral("Künye Numarası Kontrolde Hata :") + cevap.HataKodlari.front().Mesaj;
        return sorgu;
    }
    // A successful answer without tags is a result of its own and not an error.
    if (cevap.Kunyeler.empty()) {
        sorgu.Sonuc = TKunyeSorgusu::TSonuc::Bulunamadi;
        sorgu.Mesaj = QStringLiteral("Künye Bulunamadı");
        return sorgu;
    }
    sorgu.Sonuc = TKunyeSorgusu::TSonuc::Bulundu;
    bool etiketli = false;
    for (const THksKunye &k : cevap.Kunyeler) {
        std::array<QString, 10> row;
        // Numbered from the rows already there, so the first row gets "1". Columns 6 to 8 stay
        // empty unless the second answer fills them.
        row[0] = QString::number(sorgu.Satirlar.size() + 1);
        row[1] = k.MalinKunyeNo;
        row[2] = k.MalinAdi;
        row[3] = FloatToStr(k.MalinMiktar);
        row[4] = k.MiktarBirimAd;
        row[5] = k.Bildirimci;
        row[9] = DateText(k.KayitTarihi);
        // One tag starting with "2" is enough to make the second query worthwhile.
        etiketli = etiketli || k.MalinKunyeNo.startsWith(QLatin1Char('2'));
        sorgu.Satirlar.push_back(std::move(row));
    }
    if (!etiketli)
        return sorgu;
    // The elapsed time is capped at the limit, so the rest is never negative: with a limit of
    // 15000 ms, 4200 ms used leaves 10800, and 16000 ms used leaves 0.
    const int kalan = AClient.TimeoutMs - int(std::min<qint64>(clock.elapsed(), AClient.TimeoutMs));
    const THksCevap<THksEtiket> etiketler =
        AClient.BildirimEtiket(ABelgeTarihi, AAracPlakaNo, kalan);
    if (!etiketler.Basarili())
        return sorgu; // the first answer's rows stand
    for (const THksEtiket &e : etiketler.Kunyeler) {
        if (!e.MalinKunyeNo.startsWith(QLatin1Char('2')))
            continue;
        // Finds the first row with the same tag number; a tag the first answer did not have is
        // passed over. In the row found, the producer replaces the notifier and the production
        // date replaces the registration date, even when the new value is blank.
        const auto row = std::find_if(sorgu.Satirlar.begin(), sorgu.Satirlar.end(),
                                      [&](const auto &ARow) { return ARow[1] == e.MalinKunyeNo; });
        if (row == sorgu.Satirlar.end())
            continue;
        (*row)[5] = e.UreticisininAdUnvani;
        (*row)[6] = e.UretimYeri;
        (*row)[7] = e.UretimSekliAdi;
        (*row)[8] = e.MalinCinsAdi;
        (*row)[9] = DateText(e.UretimTarihi);
    }
    return sorgu;
}
