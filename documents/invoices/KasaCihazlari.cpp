/*
 * Builds and sends short texts to two serial devices of the till. For the pole display, two
 * messages become fixed-width lines that go out as one block. For the fiscal register,
 * SendYazarkasaMessage checks the settings, has YazarkasaSatirlari load the saved invoice's lines
 * and YazarkasaMetni turn them into one string of typed items, and only then opens the port, so a
 * refused line never reaches the device. No state outlives a call, and both senders share the line
 * settings of KasaCihazAyari.
 */
#include "documents/invoices/KasaCihazlari.h"
#include "core/config/Settings.h"
#include "core/db/StoredProc.h"
#include "core/outside/RegisterFiles.h"
#include "core/text/Codec.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

namespace {
constexpr int kGostergeSatir = 20;

QString Kurus(const TDecimal &AValue) {
    return CurrToDigits(AValue.ToCurrency());
}

bool TamSayi(const TDecimal &AValue) {
    return AValue.Rounded(0) == AValue;
}
} // namespace

TSerialSettings KasaCihazAyari() {
    TSerialSettings s;
    s.Parse(QStringLiteral("9600,n,8,1"));
    s.Dtr = true;
    s.Rts = true;
    return s;
}

// " 3 " gives 3, while "COM3", "-1" and "0" give 0.
int GostergePortNo(const QString &AValue) {
    bool ok = false;
    const int port = AValue.trimmed().toInt(&ok);
    return ok && port > 0 ? port : 0;
}

// The cut to 20 comes before the trim, so leading blanks use up places of the 20. The final fill
// also truncates, which keeps the width at exactly 20 whatever the letter conversion returns.
QString GostergeSatiri(const QString &AMesaj) {
    return TurkishToAscii(AMesaj.left(kGostergeSatir).trimmed())
        .leftJustified(kGostergeSatir, QLatin1Char(' '), true);
}

// No separator is sent: the second line starts at character 21 only because the first is filled to
// 20. Windows-1254 takes one byte per character, so the block is 40 bytes.
QByteArray GostergeMetni(const QString &AMesaj1, const QString &AMesaj2) {
    return EncodeText(GostergeSatiri(AMesaj1) + GostergeSatiri(AMesaj2), TCodePage::Windows1254);
}

bool GostergeyeGonder(TPrompt &APrompt, int APortNo, const QString &AMesaj1,
                      const QString &AMesaj2) {
    TSerialPort port;
    if (!port.Open(SerialPortDevice(APortNo), KasaCihazAyari())) {
        AlertBeep();
        APrompt.Message(
            QStringLiteral("Port Açılamadı. Göstergeye Bilgi Gönderilemedi.\r\nHata :") +
                port.ErrorString(),
            mtError, true);
        return false;
    }
    const bool written = port.Write(GostergeMetni(AMesaj1, AMesaj2));
    if (!written)
        APrompt.Message(QStringLiteral("OutPut Hata : ") + port.ErrorString(), mtError, true);
    port.Close();
    return written;
}

// The price prefix is tested first, so a weighed item whose 7-character code starts with it is
// FiyatKodu, not Tartili. The test for an empty prefix is needed because startsWith accepts every
// code for one.
TYazarkasaSinif YazarkasaSinifi(const TYazarkasaSatir &ASatir, const QString &ABarkodFiyat) {
    const QString onEk = ABarkodFiyat.left(2);
    if (ASatir.StokKodu.size() == 7 && !onEk.isEmpty() && ASatir.StokKodu.startsWith(onEk))
        return TYazarkasaSinif::FiyatKodu;
    if (ASatir.Tartili && ASatir.StokKodu.size() == 7)
        return TYazarkasaSinif::Tartili;
    return TYazarkasaSinif::Kod;
}

TYazarkasaMetni YazarkasaMetni(const QList<TYazarkasaSatir> &ASatirlar, const QString &ABarkodFiyat,
                               int AOdemeTipi) {
    TYazarkasaMetni out;
    QString metin;
    bool sonBarkod = false; // the last item written ends with the check position "0,"
    for (int i = 0; i < ASatirlar.size(); ++i) {
        const TYazarkasaSatir &s = ASatirlar[i];
        const TYazarkasaSinif sinif = YazarkasaSinifi(s, ABarkodFiyat);
        if (sinif == TYazarkasaSinif::Tartili) {
            // A weighed line goes out once, with its total in place of a unit price and 99999 in
            // place of the stock code. Its quantity is not read, so 1.250 passes without the
            // whole-number test below.
            metin += ABarkodFiyat.left(2) + QStringLiteral("99999") +
                     PadLeftZeros(Kurus(s.ToplamTutar), 5) + QStringLiteral("0,");
            sonBarkod = true;
            continue;
        }
        // The register counts whole units: a part of one would be lost or
        // made whole, and the receipt would differ from the invoice.
        if (!TamSayi(s.Miktar)) {
            // out.Metin is still unset here, so the items already gathered in metin are dropped
            // and the invoice goes out whole or not at all.
            out.Ret = QString::number(i + 1) + QStringLiteral(" Nolu Satırda ") + s.StokKodu +
                      QStringLiteral(" Kodlu Ürünün Miktarı Küsuratlı (") +
                      s.Miktar.Normalised().ToString() +
                      QStringLiteral("). Yazarkasaya Bilgi Gönderilmedi.!");
            return out;
        }
        QString kalem;
        if (sinif == TYazarkasaSinif::FiyatKodu) {
            // The unit price is worked back from the line total: 30 over a quantity of 3 gives 10
            // for each of three items. A zero quantity skips the division, and the loop below then
            // adds nothing.
            const std::optional<TDecimal> fiyat =
                s.Miktar.IsZero() ? std::optional<TDecimal>(TDecimal())
                                  : TDecimal::Divide(s.ToplamTutar, s.Miktar, 4);
            kalem = s.StokKodu + PadLeftZeros(Kurus(fiyat.value_or(TDecimal())), 5) +
                    QStringLiteral("0,");
        } else {
            kalem = s.StokKodu + QLatin1Char(',');
        }
        const qint64 adet = s.Miktar.ToInt64();
        for (qint64 n = 0; n < adet; ++n)
            metin += kalem;
        // A line that typed no unit leaves the flag alone, since the item before it is still the
        // last one in the text.
        if (adet > 0)
            sonBarkod = sinif == TYazarkasaSinif::FiyatKodu;
    }
    // The closing "0," of a barcode is two characters long; chop removes them to make room for the
    // payment key, so the ending becomes "3," for a card and "1," otherwise. After a plain code
    // nothing is replaced.
    if (sonBarkod) {
        metin.chop(2);
        metin += AOdemeTipi == 1 ? QStringLiteral("3,") : QStringLiteral("1,");
    }
    out.Metin = metin;
    return out;
}

QList<TYazarkasaSatir> YazarkasaSatirlari(TConnection &AConn, qint64 ABelgeID) {
    QList<TYazarkasaSatir> out;
    TStoredProc detay(&AConn);
    detay.SetProcedureName(QStringLiteral("SP_FATURA_DETAY_LIST;1"));
    detay.Parameters.Refresh();
    detay.ParamByName(QStringLiteral("@BELGEID")) = ABelgeID;
    detay.Open();
    TStoredProc stok(&AConn);
    stok.SetProcedureName(QStringLiteral("SP_STOK_MAIN_LIST;1"));
    for (; !detay.Eof(); detay.Next()) {
        if (detay.FieldByName(QStringLiteral("STOKID")).IsNull())
            continue;
        stok.Close();
        stok.Parameters.Refresh();
        stok.ParamByName(QStringLiteral("@ID")) =
            detay.FieldByName(QStringLiteral("STOKID")).AsLargeInt();
        stok.Open();
        TYazarkasaSatir s;
        if (!stok.Eof()) {
            s.StokKodu = stok.FieldByName(QStringLiteral("STOKKODU")).AsString().trimmed();
            s.Tartili =
                stok.FieldByName(QStringLiteral("TARTILI")).AsString().trimmed().toUpper() ==
                QLatin1String("E");
        }
        s.Miktar = detay.FieldByName(QStringLiteral("MIKTAR")).AsDecimal();
        s.ToplamTutar = detay.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal();
        out << s;
    }
    return out;
}

bool SendYazarkasaMessage(TConnection &AConn, TPrompt &APrompt, qint64 ABelgeID, int AOdemeTipi) {
    const QString barkodFiyat = ReadIni(QStringLiteral("DB"), QStringLiteral("BARKODFIYAT"));
    if (barkodFiyat.isEmpty()) {
        APrompt.Message(
            QStringLiteral("Talvo Yönetim Programında Barkod Fiyat Parametresi Belirtilmemiş.!"),
            mtWarning, true);
        return false;
    }
    const QString kasaPort = ReadIni(QStringLiteral("DB"), QStringLiteral("KASAPORT"));
    if (kasaPort.isEmpty()) {
        APrompt.Message(
            QStringLiteral("Talvo Yönetim Programında Yazarkasa Port Parametresi Belirtilmemiş.!"),
            mtWarning, true);
        return false;
    }
    const TYazarkasaMetni metin =
        YazarkasaMetni(YazarkasaSatirlari(AConn, ABelgeID), barkodFiyat, AOdemeTipi);
    if (!metin.Ret.isEmpty()) {
        APrompt.Message(metin.Ret, mtWarning, true);
        return false;
    }
    // Nothing to type, for example when every unit-typed line has quantity zero: the port stays
    // closed and the result is false.
    if (metin.Metin.isEmpty())
        return false;
    bool numeric = false;
    // Unlike the display, where a value that is no number means off, the register falls back to
    // port 1.
    int portNo = kasaPort.trimmed().toInt(&numeric);
    if (!numeric)
        portNo = 1;
    TSerialPort port;
    if (!port.Open(SerialPortDevice(portNo), KasaCihazAyari())) {
        AlertBeep();
        APrompt.Message(QStringLiteral("Port Açılamadı. Bilgi Gönderilemedi.\r\nHata :") +
                            port.ErrorString(),
                        mtError, true);
        return false;
    }
    const bool written = port.Write(EncodeText(metin.Metin, TCodePage::Windows1254));
    if (!written)
        APrompt.Message(QStringLiteral("OutPut Hata : ") + port.ErrorString(), mtError, true);
    port.Close();
    return written;
}
