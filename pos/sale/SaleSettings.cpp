/*
 * Collects the options of the sale screen into one plain structure. Read takes them from three
 * places in turn: the settings file, the company settings reached through the connection, and the
 * special rights of the user. The result is a snapshot, so the methods ending in Now ask again for
 * the values that must be current. The small helpers at the top decide what a missing or malformed
 * text means, and each call brings its own default.
 */
#include "pos/sale/SaleSettings.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/Rights.h"
#include "core/config/Settings.h"
#include "core/session/CompanySettings.h"
#include "core/session/Records.h"

namespace {
QString Db(const char *AKey) {
    return ReadIni(QStringLiteral("DB"), QLatin1String(AKey)).trimmed();
}

// A whole number of the settings file; ADefault when it is empty or no number.
int Whole(const QString &AText, int ADefault) {
    // The whole text must be a number that fits an int: "12" gives 12, while "12a" or a number too
    // large gives the default. Negative numbers pass through, as no range is checked.
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

bool Flag(const QString &AText, bool ADefault) {
    // Only 1 means yes. A "2" is no even where the default is true, because the default stands in
    // only for a text that is no number.
    return Whole(AText, ADefault ? 1 : 0) == 1;
}

QString TextOr(const QString &AText, const QString &ADefault) {
    return AText.isEmpty() ? ADefault : AText;
}
} // namespace

TSaleSettings TSaleSettings::Read(TConnection &AConn, const TUser *AUser) {
    TSaleSettings s;
    s.KasaTip = Whole(Db("KASATIP"), 0);
    s.PosKasaNo = Db("POSKASANO");
    s.KasaPort = Whole(Db("KASAPORT"), 0);
    s.SharpBilgiPortNo = Whole(Db("SHARPBILGIPORTNO"), 0);
    s.GostergePort = Whole(Db("GOSTERGEPORT"), 0);
    s.GostergeUzunlugu = Whole(Db("GOSTERGEUZUNLUGU"), 20);
    s.TeraziTipi = Db("TERAZITIPI");
    s.TeraziPortNo = Whole(Db("TERAZIPORTNO"), 0);
    s.TeraziPortSettings = TextOr(Db("TERAZIPORTSETTINGS"), QStringLiteral("9600,n,8,1"));
    s.CallerIdCid = Flag(Db("CALLERIDCID"), false);
    // Depends on the line above it: with CallerIdCid on, the port is 0 whatever the file holds.
    s.CallerIdPortNo = s.CallerIdCid ? 0 : Whole(Db("CALLERIDPORTNO"), 0);
    s.MasaTakip = Flag(Db("MASATAKIP"), false);
    s.MasaButton = Flag(Db("MASABUTTON"), false);
    s.MasaKisi = Flag(Db("MASAKISI"), false);
    s.MasaLock = Flag(Db("MASALOCK"), false);
    s.MasaSure = Flag(Db("MASASURE"), false);
    s.MasaSayisi = Whole(Db("MASASAYISI"), 0);
    s.KoridorSayisi = Whole(Db("KORIDORSAYISI"), 0);
    s.MasaUyariSuresi =
        Whole(ReadMasaIni(QStringLiteral("GENEL"), QStringLiteral("MASAUYARISURESI")), 0);
    // Unlike the flags around it, any number other than 0 turns this on, so "2" counts as yes.
    // UrunBulunamadiMesajiNow repeats the rule and must stay in step.
    s.UrunBulunamadiMesaji = Whole(Db("URUNBULUNAMADIMESAJI"), 0) != 0;
    s.GrupKisayol = Flag(Db("GRUPKISAYOL"), false);
    s.GunSonuKullaniciBazindaOlmasin = Flag(Db("GUNSONUKULLANICIBAZINDAOLMASIN"), false);
    s.TutarFiyat = Flag(Db("TUTARFIYAT"), false);
    s.IsShowYazarkasa = Flag(Db("ISSHOWYAZARKASA"), true);
    s.IsBekletmeNotUse = Flag(Db("ISBEKLETMENOTUSE"), false);
    s.HizliSatisYaziciyaGonderim = Flag(Db("HIZLISATISYAZICIYAGONDERIM"), false);
    s.AcikOdemeIrsaliye = Flag(Db("ACIKODEMEIRSALIYE"), false);
    s.KullanimSekli = Whole(Db("KULLANIMSEKLI"), 0);
    s.DefaultPrinterIndex = Whole(Db("DEFAULTPRINTERINDEX"), 0);
    s.FaturaPrinterIndex = Whole(Db("FATURAPRINTERINDEX"), 0);
    s.PaketServisPrinterIndex = Whole(Db("PAKETSERVISPRINTERINDEX"), 0);
    s.DefaultBekletmePrinterIndex = Whole(Db("DEFAULTBEKLETMEPRINTERINDEX"), 0);
    s.DefaultXRaporuPrinterIndex = Whole(Db("DEFAULTXRAPORUPRINTERINDEX"), 0);
    s.ResimWidth = Whole(Db("RESIMWIDTH"), 55);
    s.ResimHeight = Whole(Db("RESIMHEIGHT"), 55);
    s.ResimCaption = Flag(Db("RESIMCAPTION"), true);
    s.DefaultShortcutReyonID = Whole(Db("DEFAULTSHORTCUTREYONID"), 0);
    s.FiyatGor = Db("FIYATGOR");
    s.DefaultTeraziProgrami = Db("DEFAULTTERAZIPROGRAMI");
    s.DefaultTeraziDosyaID = Db("DEFAULTTERAZIDOSYAID");
    // Read without Db and so not trimmed: blanks at either end are kept, as they are for the other
    // texts below that have no trimmed call.
    s.ConnStrMrk = ReadIni(QStringLiteral("DB"), QStringLiteral("CONNSTRMRK"));
    s.PathHareket = Db("PATHHAREKET");
    s.DeveloperPath = Db("DEVELOPERPATH");
    s.HuginPath = ReadIni(QStringLiteral("POS"), QStringLiteral("HUGINPATH")).trimmed();
    s.BarkodWeb = ReadIni(QStringLiteral("PELNOR"), QStringLiteral("BARKODWEB")).trimmed();
    s.BarkodBaslangic = ReadIni(QStringLiteral("PELNOR"), QStringLiteral("BARKODBASLANGIC"));
    s.Mesaj1 = ReadIni(QStringLiteral("MUSTERIEKRANI"), QStringLiteral("MESAJ1"));
    s.Mesaj2 = ReadIni(QStringLiteral("MUSTERIEKRANI"), QStringLiteral("MESAJ2"));
    s.Uygulama = ReadIni(QStringLiteral("APP"), QStringLiteral("UYGULAMA")).trimmed();
    s.UygulamaAciklama = ReadIni(QStringLiteral("APP"), QStringLiteral("UYGULAMAACIKLAMA"));
    s.UrunImportStatus = ReadIni(QStringLiteral("IMPORT"), QStringLiteral("URUNIMPORTSTATUS"));
    s.CariImportStatus = ReadIni(QStringLiteral("IMPORT"), QStringLiteral("CARIIMPORTSTATUS"));

    auto setting = [&AConn](const char *AName) {
        return GetSetting(AConn, QLatin1String(AName)).trimmed();
    };
    s.IsToptanSatis = Whole(setting("HIZLISATISTOPTAN"), 0) == 1;
    // The default of 1 makes this true when the setting is missing or no number; the same goes for
    // the other settings here that default to 1.
    s.IsSifirFiyatSatis = Whole(setting("SIFIRFIYATSATIS"), 1) == 1;
    s.IsMiktarBirlestirmeKapali = Whole(setting("HIZLISATISMIKTARBIRLESTIRME"), 1) == 1;
    // Tested the other way round: 0 or a missing setting gives true, and 1 gives false.
    s.IsPromosyonOtomatik = Whole(setting("HIZLISATISPROMOSYON"), 0) == 0;
    s.IsHareketDosyasiOtomatik = Whole(setting("HIZLISATISHAREKET"), 1) == 1;
    // Compared as text, so "01" does not turn it on, though Whole would read it as 1.
    s.IsKrediKartYazarkasaKontrol = setting("HIZLISATISKREDIKART") == QLatin1String("1");

    auto right = [&](const char *AName) {
        // Without a user every right is false, and HasSpecialRight is not called, so the null
        // pointer is never followed.
        return AUser && HasSpecialRight(AConn, *AUser, QLatin1String(AName));
    };
    s.RaporYetki = right("HIZLISATISRAPORYETKI");
    s.XRaporuYetki = right("HIZLISATISXRAPORUYETKI");
    s.FiyatGirisYetki = right("HIZLISATISFIYATGIRISYETKI");
    s.IskontoYetki = right("HIZLISATISISKONTOYETKI");
    s.YeniYetki = right("HIZLISATISYENIYETKI");
    s.SatirSilYetki = right("HIZLISATISSATIRSILYETKI");
    s.KisayolFiyatYetki = right("HIZLISATISKISAYOLFIYAT");
    s.IadeYetki = right("HIZLISATISIADEYETKI");
    s.GecisYetki = right("HIZLISATISGECISYETKI");
    s.BelgeSilYetki = right("HIZLISATISBELGESILYETKI");
    s.DuzenlemeYetki = right("HIZLISATISDUZENLEMEYETKI");
    s.BekletileniSilYetki = right("BEKLETILENISILYETKI");
    return s;
}

bool TSaleSettings::UrunBulunamadiMesajiNow() {
    return Whole(Db("URUNBULUNAMADIMESAJI"), 0) != 0;
}

// Gives the value at the time of the call, which can differ from the TeraziTipi of a structure
// read earlier.
QString TSaleSettings::TeraziTipiNow() {
    return Db("TERAZITIPI");
}

// Hands the text back as it comes, while Read trims the same kind of value, so a caller that
// compares it must allow for blanks.
QString TSaleSettings::CompanySettingNow(TConnection &AConn, const QString &AName) {
    return GetSetting(AConn, AName);
}

// The password is asked for only when the right is not held; the answer to it then decides. ARight
// plays no part when AHeld is true.
bool SaleRightOrPassword(bool AHeld, const QString &ARight) {
    return AHeld || AskAuthorizedPassword(ARight);
}
