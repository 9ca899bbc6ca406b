#pragma once
#include <QString>

class TConnection;
class TUser;

// The terminal settings ("Ayarlar.ini", section DB unless named), the
// company settings and the special rights the touch sale screen reads, taken
// once when the screen is made, with the defaults the screen applies to what
// is missing. A few are read again where they are used (the functions at the
// end), as the screen reads them each time.
struct TSaleSettings {
    // --- terminal
    int KasaTip = 0;   // KASATIP: the register type, 0 to 8
    QString PosKasaNo; // POSKASANO: the register number
    int KasaPort = 0;  // KASAPORT
    int SharpBilgiPortNo = 0;
    int GostergePort = 0;
    int GostergeUzunlugu = 20;
    QString TeraziTipi;
    int TeraziPortNo = 0; // 1 or more shows the weight field
    QString TeraziPortSettings = QStringLiteral("9600,n,8,1");
    int CallerIdPortNo = 0;
    bool CallerIdCid = false; // the caller-ID device control; the port is 0 then
    bool MasaTakip = false;   // table tracking
    bool MasaButton = false;
    bool MasaKisi = false;
    bool MasaLock = false;
    bool MasaSure = false;
    int MasaSayisi = 0;
    int KoridorSayisi = 0;
    int MasaUyariSuresi = 0; // "Masa.ini", section GENEL
    bool UrunBulunamadiMesaji = false;
    bool GrupKisayol = false;
    bool GunSonuKullaniciBazindaOlmasin = false;
    bool TutarFiyat = false; // a weighed row's amount changes its price
    bool IsShowYazarkasa = true;
    bool IsBekletmeNotUse = false; // scanned held-sale tickets are not recalled
    bool HizliSatisYaziciyaGonderim = false;
    bool AcikOdemeIrsaliye = false;
    int KullanimSekli = 0; // 0 right hand, 1 left hand
    int DefaultPrinterIndex = 0;
    int FaturaPrinterIndex = 0;
    int PaketServisPrinterIndex = 0;
    int DefaultBekletmePrinterIndex = 0;
    int DefaultXRaporuPrinterIndex = 0;
    int ResimWidth = 55;
    int ResimHeight = 55;
    bool ResimCaption = true;
    int DefaultShortcutReyonID = 0;
    QString FiyatGor; // "1": every new document opens the price check
    QString DefaultTeraziProgrami;
    QString DefaultTeraziDosyaID;
    QString ConnStrMrk; // the head office
    QString PathHareket;
    QString DeveloperPath;
    QString HuginPath;       // section POS
    QString BarkodWeb;       // section PELNOR
    QString BarkodBaslangic; // section PELNOR
    QString Mesaj1, Mesaj2;  // section MUSTERIEKRANI
    QString Uygulama;        // section APP
    QString UygulamaAciklama;
    QString UrunImportStatus, CariImportStatus; // section IMPORT

    // --- company
    bool IsToptanSatis = false;               // HIZLISATISTOPTAN 1
    bool IsSifirFiyatSatis = true;            // SIFIRFIYATSATIS 1
    bool IsMiktarBirlestirmeKapali = true;    // HIZLISATISMIKTARBIRLESTIRME 1
    bool IsPromosyonOtomatik = true;          // HIZLISATISPROMOSYON 0
    bool IsHareketDosyasiOtomatik = true;     // HIZLISATISHAREKET 1
    bool IsKrediKartYazarkasaKontrol = false; // HIZLISATISKREDIKART "1"

    // --- special rights (an administrator holds all of them)
    bool RaporYetki = false;          // HIZLISATISRAPORYETKI
    bool XRaporuYetki = false;        // HIZLISATISXRAPORUYETKI
    bool FiyatGirisYetki = false;     // HIZLISATISFIYATGIRISYETKI
    bool IskontoYetki = false;        // HIZLISATISISKONTOYETKI
    bool YeniYetki = false;           // HIZLISATISYENIYETKI, password
    bool SatirSilYetki = false;       // HIZLISATISSATIRSILYETKI, password
    bool KisayolFiyatYetki = false;   // HIZLISATISKISAYOLFIYAT, password
    bool IadeYetki = false;           // HIZLISATISIADEYETKI, password
    bool GecisYetki = false;          // HIZLISATISGECISYETKI
    bool BelgeSilYetki = false;       // HIZLISATISBELGESILYETKI
    bool DuzenlemeYetki = false;      // HIZLISATISDUZENLEMEYETKI
    bool BekletileniSilYetki = false; // BEKLETILENISILYETKI

    // The settings of this workstation, the company on AConn and the rights
    // of AUser (none without one). Database errors reach the caller.
    static TSaleSettings Read(TConnection &AConn, const TUser *AUser);

    // What the screen reads each time it acts: "Ürün Bulunamadığında Mesaj
    // Çıksın", the scale model, and a company setting.
    static bool UrunBulunamadiMesajiNow();
    static QString TeraziTipiNow();
    static QString CompanySettingNow(TConnection &AConn, const QString &AName);
};

// A right of the table marked "password": held, or granted for this one
// action by an authorised user's password (the caller shows its refusal).
bool SaleRightOrPassword(bool AHeld, const QString &ARight);
