#pragma once
// The produce registry's notification service (its contract IBildirimService):
// the produce tags notified for a vehicle on a day, and the label data of
// those tags, over SOAP with the registry account of this workstation.
//
// Plain code, no widgets: the invoice form's tag panel shows what KunyeSorgula
// gives. A call runs in a local event loop (the windows keep painting) and
// never waits longer than the client's time-out, both calls of one query
// together.
#include "core/text/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

// The service's namespace and the path of its endpoint on the server.
inline const QString kHksNamespace = QStringLiteral("http://www.gtb.gov.tr//WebServices");
inline const QString kHksServicePath = QStringLiteral("/WebServices/BildirimService.svc");
// The code of an answer that succeeded.
inline const QString kHksBasarili = QStringLiteral("GTBWSRV0000001");
// Section HKS of "Ayarlar.ini": the server's address (scheme and host, the
// path above is added) and the registry account. The account's values must
// reach the service as they are, so they stay in the settings file, which is
// readable by its owner only; they are never written to a log or a message.
inline const QString kHksSection = QStringLiteral("HKS");
inline const QString kHksServisAdresi = QStringLiteral("SERVISADRESI");

struct THksAyarlari {
    QString Adres;         // SERVISADRESI
    QString KullaniciAdi;  // USERNAME
    QString Sifre;         // PASSWORD
    QString ServisSifresi; // WEBSERVICEPASSWORD
    // The values of section HKS as they stand in "Ayarlar.ini" now.
    static THksAyarlari Oku();
};

struct THksHata {
    int HataKodu = 0;
    QString Mesaj;
};

// A tag of the vehicle (the first operation's TopluKunyeDTO, the fields read).
struct THksKunye {
    QString MalinKunyeNo; // the 64-bit number as integer text
    QString MalinAdi;
    TDecimal MalinMiktar;
    QString MiktarBirimAd;
    QString Bildirimci;
    QDateTime KayitTarihi;
};

// The label data of a tag (the second operation's BildirimEtiketDTO).
struct THksEtiket {
    QString MalinKunyeNo;
    QString UreticisininAdUnvani;
    QString UretimYeri;
    QString UretimSekliAdi;
    QString MalinCinsAdi;
    QDateTime UretimTarihi;
};

// One answer. Without Ulasti nothing was read (no address, no connection,
// the time-out, a fault or an unreadable reply): Hata says why in the
// program's words. Otherwise the answer's own fields.
template <class TKayit> struct THksCevap {
    bool Ulasti = false;
    QString Hata;
    QString IslemKodu;
    std::vector<THksHata> HataKodlari;
    std::vector<TKayit> Kunyeler;
    bool Basarili() const { return Ulasti && IslemKodu == kHksBasarili; }
};

class THksClient {
public:
    explicit THksClient(THksAyarlari AAyarlar);

    // The longest one query may wait for the service, both calls together.
    int TimeoutMs = 30000;

    // BildirimServisTopluKunye: the tags notified for the plate on the day.
    THksCevap<THksKunye> TopluKunye(const QDate &ABildirimTarihi, const QString &AAracPlakaNo,
                                    int ATimeoutMs) const;
    // BildirimServisBildirimEtiket: the label data of the plate's tags.
    THksCevap<THksEtiket> BildirimEtiket(const QDate &ABildirimTarihi, const QString &AAracPlakaNo,
                                         int ATimeoutMs) const;

    // The endpoint the calls go to; empty with Hata set when the address
    // setting is missing or not one the account's values may travel to
    // (https, or http to this machine only).
    QString Endpoint(QString *AHata = nullptr) const;
    // The SOAPAction of an operation of the contract.
    static QString Action(const QString &AOperation);

private:
    THksAyarlari fAyarlar;
};

// The tag grid's rows of a query (columns 0 to 9 of the panel's grid: the
// running number, the tag number, product, quantity, unit, producer, place,
// method and kind of production, date), or why there are none.
struct TKunyeSorgusu {
    enum class TSonuc { Bulundu, Hata, Bulunamadi };
    TSonuc Sonuc = TSonuc::Hata;
    // Hata: the error text; Bulunamadi: the warning.
    QString Mesaj;
    std::vector<std::array<QString, 10>> Satirlar;
};

// The registry's query of the plate's tags on the day: the tags by vehicle,
// then, only when one of their numbers begins with "2", their label data over
// the first answer's producer, place, method, kind and date. A failed second
// answer leaves the first answer's rows. Quantities and dates are written in
// the regional formats.
TKunyeSorgusu KunyeSorgula(const THksClient &AClient, const QDate &ABelgeTarihi,
                           const QString &AAracPlakaNo);
