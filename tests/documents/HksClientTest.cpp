// The produce registry's client against a registry on the loopback: what
// each request carries, the two answers merged into the tag grid's rows, the
// failure texts, compressed answers and the time-out.
#include "core/config/Settings.h"
#include "core/outside/Soap.h"
#include "tests/documents/HksClientFake.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The date and plate that the queries here ask for; the first answer's dates lie on or just before
// this day.
const QDate kTarih(2026, 3, 10);
const QString kPlaka = QStringLiteral("34 ABC 123");

// The passwords contain markup characters and letters outside ASCII, so they arrive unchanged only
// if the client escapes and encodes them properly.
THksAyarlari Ayarlar(const THksFake &AFake) {
    return {AFake.Adres(), QStringLiteral("11111111110"), QStringLiteral("şifre<&>"),
            QStringLiteral("servis-şifresi")};
}

using TRow = std::array<QString, 10>;

TEST(HksClient, DecodeContentReadsEveryCodingTheServiceMaySend) {
    // The body comes to 517 bytes in UTF-8: 500 for the filler and 17 for the two tags, in which
    // "ü" takes two bytes each time.
    const QByteArray xml = QStringLiteral("<künye>%1</künye>").arg(QString(500, 'x')).toUtf8();
    struct TCase {
        const char *How;      // how the body is compressed ("" none)
        const char *Encoding; // the Content-Encoding it is declared in
        bool Decodes;
    };
    const TCase cases[] = {
        {"", "", true},           {"", "identity", true},       {"gzip", "gzip", true},
        {"gzip", "x-gzip", true}, {"deflate", "deflate", true}, {"raw-deflate", "deflate", true},
        {"gzip", "br", false},    {"", "gzip", false}, // declared compressed, sent plain
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.How) + "/" + c.Encoding);
        // An empty How means that the body goes in as it is, which gives the case of plain text
        // declared as gzip.
        const QByteArray body = *c.How ? Compressed(xml, c.How) : xml;
        const std::optional<QByteArray> decoded = DecodeContent(body, c.Encoding);
        // Has to be an ASSERT, because the value is dereferenced below and an empty optional must
        // not get that far.
        ASSERT_EQ(decoded.has_value(), c.Decodes);
        if (c.Decodes) {
            EXPECT_EQ(*decoded, xml);
        }
    }
    // Cut short, or larger than allowed once decoded: refused.
    const QByteArray gz = Compressed(xml, "gzip");
    // Half a stream gives no value at all, rather than the part that could be decoded.
    EXPECT_FALSE(DecodeContent(gz.left(gz.size() / 2), "gzip"));
    // The limit applies to the decoded size: 517 bytes are too many for 100, while a limit equal
    // to the size is still accepted on the next line.
    EXPECT_FALSE(DecodeContent(gz, "gzip", 100));
    EXPECT_TRUE(DecodeContent(gz, "gzip", xml.size()));
}

TEST(HksClient, BothAnswersAreMergedAndEachRequestCarriesItsFields) {
    THksFake fake;
    // Two numbers begin with "2" and one does not. The second date has a fraction of a second and
    // a zone offset, so the client must read that form too.
    fake.Kunyeler = {
        {"2260000012345", "DOMATES", "1250.5", "KG", "ALİ VELİ", "2026-03-10T08:15:00"},
        {"1170000000001", "BİBER", "40", "KASA", "HAL KOMİSYONCUSU", "2026-03-09T23:30:00.5+03:00"},
        {"2260000099999", "PATATES", "12", "KG", "AYŞE", "2026-03-10T07:00:00"},
    };
    fake.Etiketler = {
        {"2260000012345", "ÜRETİCİ A.Ş.", "ANTALYA / SERİK", "ÖRTÜ ALTI", "SALKIM",
         "2026-03-01T00:00:00"},
        // Numbers that do not begin with "2" keep the first answer's data,
        {"1170000000001", "BAŞKASI", "YER", "ŞEKİL", "CİNS", "2026-01-01T00:00:00"},
        // and a label of a tag not in the first answer changes nothing.
        {"2999999999999", "YOK", "YOK", "YOK", "YOK", "2026-01-01T00:00:00"},
    };
    THksClient client(Ayarlar(fake));
    const TKunyeSorgusu sorgu = KunyeSorgula(client, kTarih, kPlaka);

    ASSERT_EQ(sorgu.Sonuc, TKunyeSorgusu::TSonuc::Bulundu) << sorgu.Mesaj.toStdString();
    // In the first row the label replaces the notifier with the producer and the date 10.03.2026
    // with 01.03.2026, and fills the three columns between them. The amount "1250.5" is shown with
    // a decimal comma as "1250,5". The second row keeps its own day, 09.03.2026, although a label
    // with its number was sent.
    const std::vector<TRow> expected{
        {"1", "2260000012345", "DOMATES", "1250,5", "KG", "ÜRETİCİ A.Ş.", "ANTALYA / SERİK",
         "ÖRTÜ ALTI", "SALKIM", "01.03.2026"},
        {"2", "1170000000001", "BİBER", "40", "KASA", "HAL KOMİSYONCUSU", "", "", "", "09.03.2026"},
        // A label entry missing for a "2" number: the first answer stands.
        {"3", "2260000099999", "PATATES", "12", "KG", "AYŞE", "", "", "", "10.03.2026"},
    };
    EXPECT_EQ(sorgu.Satirlar, expected);

    // What each request carried.
    const auto first = fake.Requests(THksFake::kTopluKunye);
    // Two tags qualify for labels, but one request is expected: the labels are asked for once for
    // the whole query, not once for each tag.
    const auto second = fake.Requests(THksFake::kEtiket);
    // Both sizes are asserted, because the first elements are taken by index right after.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    for (const TSoapTestRequest *r : {&first[0], &second[0]}) {
        SCOPED_TRACE(r->Operation.toStdString());
        EXPECT_EQ(r->Path, kHksServicePath);
        // The header value includes the quotation marks, as SOAP 1.1 writes a SOAPAction.
        EXPECT_EQ(r->SoapAction,
                  QStringLiteral("\"%1/IBildirimService/%2\"").arg(kHksNamespace, r->Operation));
        EXPECT_EQ(r->Headers.value("accept-encoding"), "gzip, deflate");
        EXPECT_EQ(r->Headers.value("content-type"), "text/xml; charset=utf-8");
        EXPECT_EQ(RequestField(*r, "UserName"), QStringLiteral("11111111110"));
        EXPECT_EQ(RequestField(*r, "Password"), QStringLiteral("şifre<&>"));
        EXPECT_EQ(RequestField(*r, "ServicePassword"), QStringLiteral("servis-şifresi"));
        EXPECT_EQ(RequestField(*r, "AracPlakaNo"), kPlaka);
        // Only the day is compared, so the client is free in the time of day it sends.
        EXPECT_EQ(QDateTime::fromString(RequestField(*r, "BildirimTarihi"), Qt::ISODate).date(),
                  kTarih);
        // BelgeNo must be present but empty, while GidecekYerIlId must be left out altogether;
        // RequestField returns a null text only for a missing element.
        EXPECT_FALSE(RequestField(*r, "BelgeNo").isNull());
        EXPECT_TRUE(RequestField(*r, "BelgeNo").isEmpty());
        EXPECT_TRUE(RequestField(*r, "GidecekYerIlId").isNull());
    }
    // The owner's number belongs to the label request alone, where it is the user name from the
    // settings.
    EXPECT_TRUE(RequestField(first[0], "MalinSahibiTcKimlikNo").isNull());
    EXPECT_EQ(RequestField(second[0], "MalinSahibiTcKimlikNo"), QStringLiteral("11111111110"));
}

TEST(HksClient, FailuresAndEmptyAnswersGiveTheirTexts) {
    struct TCase {
        const char *Name;
        QString IslemKodu;
        std::vector<std::pair<int, QString>> HataKodlari;
        std::vector<TFakeKunye> Kunyeler;
        TKunyeSorgusu::TSonuc Sonuc;
        QString Mesaj;
        QString Fault = {};
    };
    // The failing cases also send this tag, so their empty row list shows that the failure wins
    // over the data that came with it.
    const TFakeKunye tag{"2260000012345", "DOMATES", "10", "KG", "ALİ", "2026-03-10T08:00:00"};
    // With several errors only the first message is shown, after "Hata :". Without a list the
    // general text stands alone. A SOAP fault has a longer form: the general text, a line break,
    // and then the fault's own text behind the words for an unreachable registry.
    const std::vector<TCase> cases{
        {"a failure code without error list",
         "GTBWSRV0000099",
         {},
         {tag},
         TKunyeSorgusu::TSonuc::Hata,
         "Künye Numarası Kontrolde Hata Oluştu"},
        {"a failure code with its errors: the first message",
         "GTBWSRV0000013",
         {{13, "Kullanıcı adı veya şifre hatalı"}, {14, "İkinci hata"}},
         {tag},
         TKunyeSorgusu::TSonuc::Hata,
         "Künye Numarası Kontrolde Hata :Kullanıcı adı veya şifre hatalı"},
        {"no code at all",
         QString(),
         {},
         {tag},
         TKunyeSorgusu::TSonuc::Hata,
         "Künye Numarası Kontrolde Hata Oluştu"},
        {"no tags", kHksBasarili, {}, {}, TKunyeSorgusu::TSonuc::Bulunamadi, "Künye Bulunamadı"},
        {"a fault instead of an answer",
         kHksBasarili,
         {},
         {tag},
         TKunyeSorgusu::TSonuc::Hata,
         "Künye Numarası Kontrolde Hata Oluştu.!\r\nHata : Hal Kayıt Sistemine Ulaşılamadı: "
         "Yetkisiz erişim",
         "Yetkisiz erişim"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new fake for each case starts with an empty request list, so the check for label
        // requests below sees this case only.
        THksFake fake;
        fake.IslemKodu = c.IslemKodu;
        fake.HataKodlari = c.HataKodlari;
        fake.Kunyeler = c.Kunyeler;
        fake.Fault = c.Fault;
        const TKunyeSorgusu sorgu = KunyeSorgula(THksClient(Ayarlar(fake)), kTarih, kPlaka);
        EXPECT_EQ(sorgu.Sonuc, c.Sonuc);
        EXPECT_EQ(sorgu.Mesaj, c.Mesaj);
        EXPECT_TRUE(sorgu.Satirlar.empty());
        // A failed or empty first answer asks for no labels.
        EXPECT_TRUE(fake.Requests(THksFake::kEtiket).empty());
    }
}

TEST(HksClient, CompressedAnswersAreDecoded) {
    for (const char *how : {"gzip", "deflate", "raw-deflate"}) {
        SCOPED_TRACE(how);
        THksFake fake;
        // Applies to both answers. The producer and the label's date in the expected row show that
        // the second one was decoded as well.
        fake.Sikistirma = how;
        fake.Kunyeler = {{"2260000012345", "DOMATES", "3.75", "KG", "ALİ", "2026-03-10T08:00:00"}};
        fake.Etiketler = {
            {"2260000012345", "ÇİFTÇİ", "MERSİN", "TARLA", "İRİ", "2026-03-02T00:00:00"}};
        const TKunyeSorgusu sorgu = KunyeSorgula(THksClient(Ayarlar(fake)), kTarih, kPlaka);
        ASSERT_EQ(sorgu.Sonuc, TKunyeSorgusu::TSonuc::Bulundu) << sorgu.Mesaj.toStdString();
        ASSERT_EQ(sorgu.Satirlar.size(), 1u);
        EXPECT_EQ(sorgu.Satirlar[0], (TRow{"1", "2260000012345", "DOMATES", "3,75", "KG", "ÇİFTÇİ",
                                           "MERSİN", "TARLA", "İRİ", "02.03.2026"}));
    }
}

TEST(HksClient, AFailedSecondAnswerLeavesTheFirstAnswersRows) {
    // The row as the first answer alone gives it: the notifier, three empty columns and the tag's
    // own date. The label data set below would change each of these if it were used.
    const TRow row{"1", "2260000012345", "DOMATES", "10", "KG", "ALİ", "", "", "", "10.03.2026"};
    struct TCase {
        const char *Name;
        QString EtiketIslemKodu;
        bool Sessiz;
    };
    for (const TCase &c : {TCase{"failure code", "GTBWSRV0000050", false},
                           TCase{"no answer in time", kHksBasarili, true}}) {
        SCOPED_TRACE(c.Name);
        THksFake fake;
        fake.Kunyeler = {{"2260000012345", "DOMATES", "10", "KG", "ALİ", "2026-03-10T08:00:00"}};
        fake.Etiketler = {
            {"2260000012345", "ÇİFTÇİ", "MERSİN", "TARLA", "İRİ", "2026-03-02T00:00:00"}};
        fake.EtiketIslemKodu = c.EtiketIslemKodu;
        // Silences the label request only; the first request is still answered, so the query has
        // rows to keep when the second one runs out of time.
        fake.EtiketSessiz = c.Sessiz;
        THksClient client(Ayarlar(fake));
        // The silent case waits this long, so it is kept short, yet it also has to be enough for
        // the first answer to arrive.
        client.TimeoutMs = 400;
        const TKunyeSorgusu sorgu = KunyeSorgula(client, kTarih, kPlaka);
        ASSERT_EQ(sorgu.Sonuc, TKunyeSorgusu::TSonuc::Bulundu) << sorgu.Mesaj.toStdString();
        EXPECT_EQ(sorgu.Satirlar, std::vector<TRow>{row});
        // The label request was really sent, and sent once: the rows stand because its failure was
        // tolerated, not because it was skipped or repeated.
        EXPECT_EQ(fake.Requests(THksFake::kEtiket).size(), 1u);
    }
}

TEST(HksClient, NoLabelRequestWhenNoNumberBeginsWithTwo) {
    THksFake fake;
    // One number begins with "1" and the other with "3", so the rule rests on the leading "2" and
    // not on a single exception.
    fake.Kunyeler = {{"1170000000001", "BİBER", "40", "KASA", "KOMİSYONCU", "2026-03-10T08:00:00"},
                     {"3120000000002", "ELMA", "5", "KASA", "BAHÇE", "2026-03-10T08:00:00"}};
    const TKunyeSorgusu sorgu = KunyeSorgula(THksClient(Ayarlar(fake)), kTarih, kPlaka);
    ASSERT_EQ(sorgu.Sonuc, TKunyeSorgusu::TSonuc::Bulundu);
    ASSERT_EQ(sorgu.Satirlar.size(), 2u);
    // Index 5 is the column that a label would fill with the producer; here it keeps the notifier.
    EXPECT_EQ(sorgu.Satirlar[0][5], QStringLiteral("KOMİSYONCU"));
    EXPECT_EQ(sorgu.Satirlar[1][5], QStringLiteral("BAHÇE"));
    EXPECT_EQ(fake.Requests(THksFake::kTopluKunye).size(), 1u);
    EXPECT_TRUE(fake.Requests(THksFake::kEtiket).empty());
}

TEST(HksClient, TheTimeOutEndsTheQueryWithItsText) {
    THksFake fake;
    fake.Sessiz = true;
    THksClient client(Ayarlar(fake));
    // The text gives the limit in seconds with a decimal comma, so 300 ms becomes "0,3".
    client.TimeoutMs = 300;
    const TKunyeSorgusu sorgu = KunyeSorgula(client, kTarih, kPlaka);
    EXPECT_EQ(sorgu.Sonuc, TKunyeSorgusu::TSonuc::Hata);
    EXPECT_EQ(sorgu.Mesaj, QStringLiteral("Künye Numarası Kontrolde Hata Oluştu.!\r\nHata : Hal "
                                          "Kayıt Sistemi 0,3 Saniye İçinde Cevap Vermedi."));
    // A query that ran out of time is not sent a second time.
    EXPECT_EQ(fake.Requests(THksFake::kTopluKunye).size(), 1u);
}

TEST(HksClient, TheAddressComesFromTheSettingsAndTheAccountNeverTravelsInClear) {
    struct TCase {
        const char *Adres;
        const char *Endpoint; // "" refused
    };
    const TCase cases[] = {
        {"https://kayit.example.org", "https://kayit.example.org/WebServices/BildirimService.svc"},
        {"https://kayit.example.org:8443/",
         "https://kayit.example.org:8443/WebServices/BildirimService.svc"},
        {"https://kayit.example.org/WebServices/BildirimService.svc",
         "https://kayit.example.org/WebServices/BildirimService.svc"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/WebServices/BildirimService.svc"},
        {"http://localhost", "http://localhost/WebServices/BildirimService.svc"},
        {"http://kayit.example.org", ""},
        {"ftp://kayit.example.org", ""},
        {"", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Adres);
        QString hata;
        const QString endpoint =
            THksClient({QString::fromUtf8(c.Adres), "u", "p", "s"}).Endpoint(&hata);
        EXPECT_EQ(endpoint, QString::fromUtf8(c.Endpoint));
        // Endpoint gives either an address or a reason: the error text must be empty exactly when
        // an endpoint is expected.
        EXPECT_EQ(hata.isEmpty(), *c.Endpoint != '\0') << hata.toStdString();
    }
    // A refused address is said before anything is sent.
    const TKunyeSorgusu sorgu =
        KunyeSorgula(THksClient({QString(), "u", "p", "s"}), kTarih, kPlaka);
    EXPECT_EQ(sorgu.Sonuc, TKunyeSorgusu::TSonuc::Hata);
    // The message names the section and key of the setting, so the user knows which one to fill
    // in.
    EXPECT_TRUE(sorgu.Mesaj.contains(QStringLiteral("[HKS] SERVISADRESI")))
        << sorgu.Mesaj.toStdString();

    // The settings as the settings window writes them; the file stays the
    // owner's.
    WriteIni("HKS", "SERVISADRESI", "https://kayit.example.org");
    WriteIni("HKS", "USERNAME", "11111111110");
    WriteIni("HKS", "PASSWORD", "gizli");
    WriteIni("HKS", "WEBSERVICEPASSWORD", "çok gizli");
    // Reads back the four values just written; the one with a letter outside ASCII shows that the
    // encoding survives the file.
    const THksAyarlari ayarlar = THksAyarlari::Oku();
    EXPECT_EQ(ayarlar.Adres, QStringLiteral("https://kayit.example.org"));
    EXPECT_EQ(ayarlar.KullaniciAdi, QStringLiteral("11111111110"));
    EXPECT_EQ(ayarlar.Sifre, QStringLiteral("gizli"));
    EXPECT_EQ(ayarlar.ServisSifresi, QStringLiteral("çok gizli"));
    // The file now holds the passwords, so the group and other bits for reading and writing must
    // all be off. The mask leaves the owner's bits out of the comparison.
    EXPECT_EQ(QFile::permissions(ProgramFolder() + "Ayarlar.ini") &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

} // namespace
