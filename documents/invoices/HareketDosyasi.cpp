/*
 * Turns the invoices of a day, or one receipt handed in, into fixed-width text lines and writes
 * them to a file in the folder named in the ini settings. CreateOnlineHr builds the whole day
 * again from the database: HareketFisleri loads invoices, lines and payments into receipt
 * structures, FisEkle turns each into numbered lines, and Bytes encodes them for the disk.
 * CreateOnlineHi instead reads the lines already on disk with Oku and adds one receipt behind
 * them. The line list in THareketDosyasi is the shared state: its length gives the next line
 * number, so existing lines must be read before a receipt is added.
 */
#include "documents/invoices/HareketDosyasi.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/outside/RegisterFiles.h"
#include "core/session/CompanySettings.h"
#include "core/text/Codec.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace {
// The quantity field is six characters wide and 99.999 is the largest three-decimal value that
// fits, so FisEkle splits anything bigger.
const TDecimal kParca = TDecimal::FromParts(99999, 3); // 99.999 base units a line at most
const QString kBos12(12, QLatin1Char(' '));

QString Kurus(const TDecimal &AValue) {
    return CurrToDigits(AValue.ToCurrency());
}

// Fills a whole twelve-character field; the sale lines pad to ten themselves because the
// department takes the first two.
QString Tutar12(const TDecimal &AValue) {
    return PadLeftBlanks(Kurus(AValue), 12);
}

QString KasaNo(const QString &AKasaNo) {
    return PadLeftZeros(AKasaNo, 3);
}
} // namespace

// Rounds to three decimals and pads to six characters, so 1.5 becomes " 1.500". The width holds
// only up to 99.999; 100.000 would already need seven.
QString HareketMiktarMetni(const TDecimal &AMiktar) {
    return PadLeftBlanks(AMiktar.Rounded(3).ToString(3), 6);
}

THareketDosyasi::THareketDosyasi(const QString &AKasaNo) : fKasaNo(AKasaNo) {}

// Appends the stored lines unchanged, in their old order and with their old numbers. It takes both
// CRLF and bare LF line ends.
void THareketDosyasi::Oku(const QByteArray &AFile) {
    const QString text = DecodeText(AFile, TCodePage::Windows1254);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        // The text after the last line break is empty; keeping it would count as a line and shift
        // the numbers that Ekle gives out.
        if (!l.isEmpty())
            fSatirlar << l;
    }
}

// The number is the count of lines held plus one, padded to five digits: after twelve lines the
// next starts "1,00013,". It runs on across receipts and is not reset for a new one. Callers pass
// both fields already padded to twelve characters; nothing is padded here.
void THareketDosyasi::Ekle(const char *ANo, const char *ATip, const QString &AAlan1,
                           const QString &AAlan2) {
    fSatirlar << QStringLiteral("1,") +
                     QString::number(fSatirlar.size() + 1).rightJustified(5, QLatin1Char('0')) +
                     QLatin1Char(',') + QLatin1String(ANo) + QLatin1Char(',') +
                     QLatin1String(ATip) + QLatin1Char(',') + AAlan1 + QLatin1Char(',') + AAlan2;
}

// Writes one receipt in a set order: header, date and time, sale lines, surcharge, total,
// payments, closing line. The header keeps the first four characters of the cashier code and the
// first six digits of the document code, so "A-123" gives "000123".
void THareketDosyasi::FisEkle(const THareketFisi &AFis) {
    const QString kasa = KasaNo(fKasaNo);
    Ekle("01", "FIS", kasa + PadLeftBlanks(PadLeftZeros(AFis.KasiyerKodu.left(4), 4), 9),
         PadRightBlanks(PadLeftZeros(OnlyDigits(AFis.BelgeKodu).left(6), 6), 12));
    Ekle("03", "TAR", PadRightBlanks(AFis.Tarih, 12), PadRightBlanks(AFis.Saat, 12));

    for (const THareketSatiri &s : AFis.Satirlar) {
        // A missing unit factor counts as one, which also keeps the division below from dividing
        // by zero.
        const TDecimal carpan = s.BirimCarpan.IsZero() ? TDecimal(1) : s.BirimCarpan;
        const TDecimal birimFiyat =
            TDecimal::Divide(s.BirimFiyati, carpan, 12).value_or(TDecimal());
        // Quantity and price are both brought to the base unit. Ten boxes of 24 at 48.00 become
        // 240 units at 2.00, written as 99.999, 99.999 and 40.002. A quantity that rounds to zero
        // or less writes no sale line, and so no discount or STC line either.
        TDecimal kalan = (s.Miktar * carpan).Rounded(3);
        bool ilk = true;
        while (TDecimal() < kalan) {
            const TDecimal parca = kParca < kalan ? kParca : kalan;
            // The amount is worked out from the quantity as printed, so the two figures on the
            // line agree; the unprinted part is used only if the text can't be parsed.
            const QString metin = HareketMiktarMetni(parca);
            const TDecimal tutar =
                TDecimal::Multiply(birimFiyat, TDecimal::Parse(metin.trimmed()).value_or(parca), 4);
            Ekle("04", "SAT", metin + PadLeftZeros(QString::number(s.PluNo), 6),
                 PadLeftZeros(QString::number(s.DeptNo), 2) + PadLeftBlanks(Kurus(tutar), 10));
            // The discount belongs to the whole invoice line, so it follows the first part only;
            // repeating it for further parts would deduct it several times.
            if (ilk && !s.IndirimTutari.IsZero())
                Ekle("06", "IND", QStringLiteral("SNS      %  "), Tutar12(s.IndirimTutari));
            // Unlike the discount, this is repeated behind every part of a split line.
            if (!s.PlasiyerKodu.trimmed().isEmpty())
                Ekle("20", "STC",
                     kasa + QString(5, QLatin1Char(' ')) +
                         PadLeftZeros(s.PlasiyerKodu.trimmed().left(4), 4),
                     kBos12);
            ilk = false;
            kalan -= parca;
        }
    }
    // A surcharge goes out as a sale of quantity 1.000 with item number 000000 in department 01,
    // since it has no invoice line of its own.
    if (TDecimal() < AFis.ArttirimTutari)
        Ekle("04", "SAT", QStringLiteral("01.000000000"),
             QStringLiteral("01") + PadLeftBlanks(Kurus(AFis.ArttirimTutari), 10));
    Ekle("08", "TOP", kBos12, Tutar12(AFis.ToplamTutar));

    // Set only by a positive payment of type N or K. Other types write nothing, so a receipt that
    // has just those still gets the fallback below.
    bool odendi = false;
    for (const THareketOdeme &o : AFis.Odemeler) {
        if (!(TDecimal() < o.Tutar))
            continue;
        if (o.Tip == QLatin1String("N")) {
            Ekle("09", "NAK", kBos12, Tutar12(o.Tutar));
            odendi = true;
        } else if (o.Tip == QLatin1String("K")) {
            Ekle("10", "KRD",
                 QString(10, QLatin1Char(' ')) + PadLeftZeros(QString::number(o.KrediNo), 2),
                 Tutar12(o.Tutar));
            odendi = true;
        }
    }
    // With no payment written, the full total is booked: a return as cash, a sale on the credit
    // number AcikKrediNo.
    if (!odendi) {
        if (AFis.Iade)
            Ekle("09", "NAK", kBos12, Tutar12(AFis.ToplamTutar));
        else
            Ekle("10", "KRD",
                 QString(10, QLatin1Char(' ')) + PadLeftZeros(QString::number(AFis.AcikKrediNo), 2),
                 Tutar12(AFis.ToplamTutar));
    }
    // The account code is spread over both fields: the first twelve characters, then up to eight
    // more. A 15-character code leaves three in the second field, followed by nine blanks. The
    // default account and an empty code leave both blank.
    const QString cari = AFis.CariKodu.trimmed();
    if (AFis.VarsayilanCari || cari.isEmpty())
        Ekle("10", "SON", kBos12, kBos12);
    else
        Ekle("10", "SON", PadLeftBlanks(cari.left(12), 12), PadRightBlanks(cari.mid(12, 8), 12));
}

// Ends every line, the last included, with CRLF and uses the code page Oku decodes, so lines read
// from disk go back in the same encoding. No lines give an empty array.
QByteArray THareketDosyasi::Bytes() const {
    QString text;
    for (const QString &line : fSatirlar)
        text += line + QStringLiteral("\r\n");
    return EncodeText(text, TCodePage::Windows1254);
}

// ---------------------------------------------------------------------------
// The files on disk

bool HareketDosyasiYaz(const QString &APath, const QByteArray &ABytes, QString &AError) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the earlier file intact. The error text is taken before the write is cancelled.
    QSaveFile file(APath);
    if (!file.open(QIODevice::WriteOnly) || file.write(ABytes) != ABytes.size() || !file.commit()) {
        AError = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

namespace {
struct THareketYeri {
    QString Klasor;
    QString KasaNo;
};

// The folder and register of this workstation; an empty folder writes nothing.
THareketYeri Yer() {
    return {ReadIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET")).trimmed(),
            ReadIni(QStringLiteral("DB"), QStringLiteral("POSKASANO")).trimmed()};
}

bool KlasorVar(TPrompt &APrompt, const QString &AKlasor) {
    if (QDir(AKlasor).exists())
        return true;
    APrompt.Message(QStringLiteral("Hareket Yoluna Ulaşılamadı. Hareket Dosyası Oluşturulamadı.!"),
                    mtWarning, true);
    return false;
}

// Turns a failed write into an exception carrying the path, so the callers reach their Yazildi
// result only after a successful commit.
void Yaz(const QString &APath, const QByteArray &ABytes) {
    QString error;
    if (!HareketDosyasiYaz(APath, ABytes, error))
        throw std::runtime_error((APath + QStringLiteral(": ") + error).toStdString());
}

// The credit number of a sale collected by no one: the first credit type
// without a bank (the lowest number), 0 when there is none. The types are the
// POS part's, reached by their procedure's name.
int AcikKrediNo(TConnection &AConn) {
    const QString list = QStringLiteral("SP_POS_KREDI_TIP_LIST;1");
    if (!TProcCatalogue::Company().Contains(list))
        return 0;
    TStoredProc sp(&AConn);
    sp.SetProcedureName(list);
    sp.Parameters.Refresh();
    sp.Open();
    // Empty until a type without a bank turns up, so a real number 0 is not confused with "none
    // yet". Numbers 5 and 2 without a bank give 2.
    std::optional<int> best;
    for (; !sp.Eof(); sp.Next())
        if (sp.FieldByName(QStringLiteral("BANKAID")).IsNull()) {
            const int no = sp.FieldByName(QStringLiteral("KREDINO")).AsInteger();
            if (!best || no < *best)
                best = no;
        }
    return best.value_or(0);
}

// Without the procedure the list is empty, and FisEkle then uses its fallback payment. The type is
// trimmed and upper-cased because FisEkle compares it exactly with "N" and "K".
QList<THareketOdeme> Tahsilatlar(TConnection &AConn, qint64 ABelgeID) {
    QList<THareketOdeme> out;
    const QString list = QStringLiteral("SP_FINANS_TAHSILAT_LIST;1");
    if (!TProcCatalogue::Company().Contains(list))
        return out;
    TStoredProc sp(&AConn);
    sp.SetProcedureName(list);
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ILISKILIBELGEID")) = ABelgeID;
    sp.Open();
    for (; !sp.Eof(); sp.Next())
        out << THareketOdeme{sp.FieldByName(QStringLiteral("TIP")).AsString().trimmed().toUpper(),
                             sp.FieldByName(QStringLiteral("KREDINO")).AsInteger(),
                             sp.FieldByName(QStringLiteral("TUTAR")).AsDecimal()};
    return out;
}

// A value that converts to a date and time gives its time part; anything else, such as the plain
// text "14:05", passes through as it is.
QString Saat(const TField &AField) {
    const QVariant v = AField.Value();
    const QDateTime dt = v.toDateTime();
    if (dt.isValid())
        return dt.time().toString(QStringLiteral("hh:mm:ss"));
    return v.toString();
}
} // namespace

// Gives 0 both when no default account is set and when its code finds no row; HareketFisleri
// relies on that to mean "no default".
qint64 VarsayilanCariID(TConnection &AConn) {
    const QString kod = GetSetting(AConn, QStringLiteral("DEFAULTCARI")).trimmed();
    if (kod.isEmpty())
        return 0;
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_SEARCH;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@CARIKODU")) = kod;
    sp.Open();
    return sp.Eof() ? 0 : sp.FieldByName(QStringLiteral("ID")).AsLargeInt();
}

QList<THareketFisi> HareketFisleri(TConnection &AConn, int AHareketTipID, const QDate &ADay) {
    const qint64 varsayilan = VarsayilanCariID(AConn);
    // Looked up once for the whole day, and only for sales, because FisEkle never uses it for a
    // return.
    const int acikKredi = AHareketTipID == 2 ? AcikKrediNo(AConn) : 0;
    QList<THareketFisi> out;
    TStoredProc fatura(&AConn);
    fatura.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_LIST;1"));
    fatura.Parameters.Refresh();
    fatura.ParamByName(QStringLiteral("@HAREKETTIPID")) = AHareketTipID;
    fatura.ParamByName(QStringLiteral("@BASLANGICTARIHI")) = ADay;
    fatura.ParamByName(QStringLiteral("@BITISTARIHI")) = ADay;
    fatura.Open();
    TStoredProc detay(&AConn);
    detay.SetProcedureName(QStringLiteral("SP_FATURA_DETAY_LIST;1"));
    for (; !fatura.Eof(); fatura.Next()) {
        const qint64 id = fatura.FieldByName(QStringLiteral("ID")).AsLargeInt();
        THareketFisi f;
        f.KasiyerKodu = fatura.FieldByName(QStringLiteral("CREATEUSERCODE")).AsString().trimmed();
        f.BelgeKodu = fatura.FieldByName(QStringLiteral("BELGEKODU")).AsString();
        f.Tarih = fatura.FieldByName(QStringLiteral("BELGETARIHI"))
                      .Value()
                      .toDateTime()
                      .date()
                      .toString(ShortDateFormat());
        f.Saat = Saat(fatura.FieldByName(QStringLiteral("BELGESAATI")));
        f.ArttirimTutari = fatura.FieldByName(QStringLiteral("ARTTIRIMTUTARI")).AsDecimal();
        f.ToplamTutar = fatura.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal();
        f.Iade = AHareketTipID == 4;
        f.AcikKrediNo = acikKredi;
        const qint64 cari = fatura.FieldByName(QStringLiteral("CARIID")).AsLargeInt();
        // The test for 0 keeps an invoice whose account reads as 0 from passing as the default one
        // when none is set.
        f.VarsayilanCari = varsayilan != 0 && cari == varsayilan;
        f.CariKodu = fatura.FieldByName(QStringLiteral("CARIKODU")).AsString();

        // One procedure object serves all invoices, so the previous result is closed and the
        // parameters are renewed before the next document's id goes in.
        detay.Close();
        detay.Parameters.Refresh();
        detay.ParamByName(QStringLiteral("@BELGEID")) = id;
        detay.Open();
        for (; !detay.Eof(); detay.Next()) {
            // Rows without a stock item are left out of the sale lines, while the receipt total
            // still comes from the invoice header.
            if (detay.FieldByName(QStringLiteral("STOKID")).IsNull())
                continue;
            THareketSatiri s;
            s.PluNo = detay.FieldByName(QStringLiteral("PLUNO")).AsInteger();
            s.DeptNo = detay.FieldByName(QStringLiteral("DEPTNO")).AsInteger();
            s.Miktar = detay.FieldByName(QStringLiteral("MIKTAR")).AsDecimal();
            s.BirimCarpan = detay.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal();
            s.BirimFiyati = detay.FieldByName(QStringLiteral("BIRIMFIYATI")).AsDecimal();
            s.IndirimTutari = detay.FieldByName(QStringLiteral("INDIRIMTUTARI")).AsDecimal();
            s.PlasiyerKodu = detay.FieldByName(QStringLiteral("PLASIYERKODU")).AsString();
            f.Satirlar << s;
        }
        f.Odemeler = Tahsilatlar(AConn, id);
        out << f;
    }
    return out;
}

// Handles movement types 2 (sale) and 4 (return), each with its own file name, and replaces the
// day's file completely, so running it again does not double receipts.
THareketSonucu CreateOnlineHr(TConnection &AConn, TPrompt &APrompt, int AHareketTipID,
                              const QDate &ADay) {
    if (AHareketTipID != 2 && AHareketTipID != 4)
        return THareketSonucu::Yok;
    const THareketYeri yer = Yer();
    if (yer.Klasor.isEmpty())
        return THareketSonucu::Yok;
    if (!KlasorVar(APrompt, yer.Klasor))
        return THareketSonucu::KlasorYok;
    const QString path = QDir(yer.Klasor)
                             .filePath(AHareketTipID == 2 ? HrFileName(yer.KasaNo, ADay)
                                                          : HdFileName(yer.KasaNo, ADay));
    const QList<THareketFisi> fisler = HareketFisleri(AConn, AHareketTipID, ADay);
    // A day whose invoices are all gone loses its receipts too; a day that
    // never had a file gets none.
    if (fisler.isEmpty() && !QFile::exists(path))
        return THareketSonucu::Yok;
    THareketDosyasi dosya(yer.KasaNo);
    for (const THareketFisi &f : fisler)
        dosya.FisEkle(f);
    // For a day left without invoices this writes an empty file over the old one instead of
    // deleting it.
    Yaz(path, dosya.Bytes());
    return THareketSonucu::Yazildi;
}

// Adds to the day's file without looking for the receipt in it, so one passed twice appears twice.
THareketSonucu CreateOnlineHi(TPrompt &APrompt, const THareketFisi &AFis, const QDate &ADay) {
    const THareketYeri yer = Yer();
    if (yer.Klasor.isEmpty())
        return THareketSonucu::Yok;
    if (!KlasorVar(APrompt, yer.Klasor))
        return THareketSonucu::KlasorYok;
    const QString path = QDir(yer.Klasor).filePath(HiFileName(yer.KasaNo, ADay));
    THareketDosyasi dosya(yer.KasaNo);
    QFile existing(path);
    if (existing.exists()) {
        // Stops here if the file exists but can't be read; going on would replace the earlier
        // receipts with just the new one.
        if (!existing.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                (path + QStringLiteral(": ") + existing.errorString()).toStdString());
        dosya.Oku(existing.readAll());
    }
    dosya.FisEkle(AFis);
    Yaz(path, dosya.Bytes());
    return THareketSonucu::Yazildi;
}
