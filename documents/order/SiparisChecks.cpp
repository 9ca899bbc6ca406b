/*
 * Holds the rules an order must pass before it is saved, and the translation between an order's
 * state, its text and its stored letter. The main check runs from cheap header tests to state
 * rules, line tests and finally stored procedures whose rows may be shown to the user, and stops
 * at the first refusal. Messages, reports and right requests go through callbacks, so the rules
 * need no form. Grid row 0 is the heading, which is why the loops over lines start at 1 and the
 * row numbers in messages match the grid.
 */
#include "documents/order/SiparisChecks.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "documents/common/LineRows.h"

#include <QStringList>
#include <memory>

namespace {
// Reads a company setting as a number. An empty or non-numeric text gives 0, so 0 must stay the
// meaning that applies when nothing was set up.
int SettingInt(TConnection &AConn, const char *AName) {
    return GetSetting(AConn, QLatin1String(AName)).trimmed().toInt();
}

// A line counts as filled when it has a stock ID. Rows without one are the grid's empty lines, and
// the line checks and lists pass over them.
bool HasStok(const TLineRows &ALines, const TSiparisCheckColumns &AColumns, int ARow) {
    return !ALines.IsEmpty(AColumns.StokID, ARow);
}

// The positive quantity rule over lines or model rows.
std::optional<TSiparisRed> MiktarKontrol(const TLineRows &ARows,
                                         const TSiparisCheckColumns &AColumns, TSiparisOdak AOdak) {
    // Stops at the first filled row whose quantity is zero or negative. A row without a stock may
    // have any quantity. The row number is returned with AOdak so the caller can place the cursor
    // in the grid that was checked.
    for (int row = 1; row < ARows.RowCount(); ++row)
        if (HasStok(ARows, AColumns, row) && ARows.Number(AColumns.Miktar, row) <= TDecimal())
            return TSiparisRed{
                QString::number(row) +
                    QStringLiteral(
                        " Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"),
                AOdak, row};
    return std::nullopt;
}

// Builds a refusal from a UTF-8 literal. It returns the optional type so that the checks can
// return it directly; ARow stays 0 when the refusal concerns no line.
std::optional<TSiparisRed> Red(const char *AText, TSiparisOdak AOdak, int ARow = 0) {
    return TSiparisRed{QString::fromUtf8(AText), AOdak, ARow};
}
} // namespace

// The order must match TSiparisDurumu, whose values are used as indexes here and as positions in
// the state choice. The first letter of each text is also the stored code, so "Iptal" is written
// with a plain I: with a dotted capital the code would no longer be the "I" that SiparisDurumOf
// looks for, and a cancelled order would be read back as open.
QStringList SiparisDurumTexts() {
    return {QStringLiteral("Açık"), QStringLiteral("Onay"), QStringLiteral("Kapalı"),
            QStringLiteral("Iptal")};
}

// Reads a stored letter after trimming it, so "K " is still closed. "A", an empty text and an
// unknown letter all give the open state. The comparison is case-sensitive.
TSiparisDurumu SiparisDurumOf(const QString &ACode) {
    const QString code = ACode.trimmed();
    if (code == QLatin1String("O"))
        return TSiparisDurumu::Onay;
    if (code == QLatin1String("K"))
        return TSiparisDurumu::Kapali;
    if (code == QLatin1String("I"))
        return TSiparisDurumu::Iptal;
    return TSiparisDurumu::Acik;
}

// Onay is 1, the text at 1 is "Onay", and its first letter gives "O". The value must be one of the
// four states, since at() does not accept an index outside the list.
QString SiparisDurumCode(TSiparisDurumu ADurum) {
    return SiparisDurumTexts().at(int(ADurum)).left(1);
}

// The order of the tests decides which message appears and whether a right is asked for. What
// passes is open to open, approved or cancelled; approved to open or cancelled, given the right
// and no converted line; and cancelled to open. Closed is never reached from here, because only
// conversion closes an order.
std::optional<QString> SiparisDurumKurallari(TSiparisDurumu ALoaded, TSiparisDurumu AChosen,
                                             bool APartlyConverted, const TYetkiSor &AYetki) {
    using D = TSiparisDurumu;
    if (ALoaded == D::Acik && AChosen == D::Kapali)
        return QStringLiteral("Açık Durumdaki Siparişler, Dönüşüm Yapılmadan\r\n"
                              "Kapalı Duruma Alınamazlar.!");
    // A closed order is refused whatever state was chosen, even when nothing but another field was
    // changed.
    if (ALoaded == D::Kapali)
        return QStringLiteral("Kapalı Durumdaki Siparişler Üzerinde, Dönüşüm Yapıldıkları\r\n"
                              "Belgeler Silinmedikçe İşlem Yapılamaz.!");
    if (ALoaded == D::Onay) {
        // The right comes before the other tests of an approved order, and asking may prompt for a
        // password. The user can therefore be granted the right and still be refused by one of the
        // tests below.
        if (!AYetki(QLatin1String(kSiparisOnayDuzenYetki)))
            return QStringLiteral(
                "Onaylanan Bir Sipariş Üzerinde Yetkiniz Olmadan Değişiklik Yapamazsınız.!");
        if (APartlyConverted)
            return QStringLiteral("Dönüşüme Uğrayan Siparişler Üzerinde,\r\n"
                                  "Dönüşüm Yapıldıkları Belgeler Silinmedikçe İşlem Yapılamaz.!");
        if (AChosen == D::Kapali)
            return QStringLiteral("Onay Durumdaki Siparişler,\r\n"
                                  "Sadece Dönüşüm İşlemi İle Kapalı Duruma Getirilebilirler.!");
        // Saving an approved order as approved is refused too, so it has to be taken back to open,
        // or cancelled, before its contents can change.
        if (AChosen == D::Onay)
            return QStringLiteral("Onay Durumdaki Siparişler Üzerinde Değişiklik Yapılamaz.!");
    }
    if (ALoaded == D::Iptal && AChosen != D::Acik)
        return QStringLiteral(
            "İptal Durumdaki Siparişler,\r\nSadece Açık Duruma Getirilebilirler.!");
    return std::nullopt;
}

// Asks for the right only when the state really changes, so an ordinary save causes no prompt.
// AYetki must hold a function when the two states differ.
std::optional<QString> SiparisDurumDegisimi(TSiparisDurumu ALoaded, TSiparisDurumu AChosen,
                                            const TYetkiSor &AYetki) {
    if (AChosen != ALoaded && !AYetki(QLatin1String(kSiparisDurumDuzenYetki)))
        return QStringLiteral("Sipariş Durum Değiştirme Yetkiniz Yok.!");
    return std::nullopt;
}

// Gives no refusal up to and including the cut-off itself: with "17:30" an order at 17:30:00
// passes and one at 17:30:01 is refused.
std::optional<QString> SiparisSaatKontrol(const QString &ASetting, const QTime &ANow) {
    const QString text = ASetting.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QTime cutOff;
    // QTime::fromString needs the whole text to match, so the formats go from the fullest to the
    // shortest. "17:30" fails the first and matches the second, and "17" only matches the last,
    // giving 17:00.
    for (const char *format : {"H:mm:ss", "H:mm", "H"}) {
        cutOff = QTime::fromString(text, QLatin1String(format));
        if (cutOff.isValid())
            break;
    }
    if (!cutOff.isValid() || ANow <= cutOff)
        return std::nullopt;
    return QStringLiteral("Saat ") + ASetting + QStringLiteral(" den Sonra Sipariş Girilemez.!");
}

// Builds the text the block and limit procedures take as @STOKS. A stock that stands on two lines
// appears twice, since quantities are not added up here. With no filled line the result is empty.
QString SiparisStokMiktarListesi(const TLineRows &ALines, const TSiparisCheckColumns &AColumns) {
    QStringList parts;
    for (int row = 1; row < ALines.RowCount(); ++row)
        if (HasStok(ALines, AColumns, row))
            parts << ALines.Text(AColumns.StokID, row).trimmed() + QLatin1Char('~') +
                         ALines.Number(AColumns.Miktar, row).Normalised().ToString();
    return parts.join(QLatin1Char(','));
}

// Same rows and order as SiparisStokMiktarListesi but without quantities, for the pending-order
// report.
QString SiparisStokIDListesi(const TLineRows &ALines, const TSiparisCheckColumns &AColumns) {
    QStringList parts;
    for (int row = 1; row < ALines.RowCount(); ++row)
        if (HasStok(ALines, AColumns, row))
            parts << ALines.Text(AColumns.StokID, row).trimmed();
    return parts.join(QLatin1Char(','));
}

// A result without a value means the order may be saved. The order of the steps is part of the
// behaviour: tests on values already at hand come first, so that reports and password prompts do
// not appear for an order that would be refused anyway. AScreens.Yetki is called without a test
// for an empty function and must be set for saved orders; the other callbacks may be left empty.
std::optional<TSiparisRed> SiparisCheckBeforeSave(TConnection &AConn,
                                                  const TSiparisCheckHeader &AHeader,
                                                  const TLineRows &ALines, const TLineRows *AModels,
                                                  const TSiparisCheckColumns &AColumns,
                                                  const QTime &ANow,
                                                  const TSiparisCheckScreens &AScreens) {
    using O = TSiparisOdak;
    // The cut-off applies to new orders only, so an order entered in time can still be changed
    // later in the day.
    if (AHeader.IsNew)
        if (auto text = SiparisSaatKontrol(GetSetting(AConn, QStringLiteral("SIPARISSAAT")), ANow))
            return TSiparisRed{*text, O::None, 0};
    if (AHeader.CariID == 0)
        return Red("Cari Seçimi Yapılmamış.!", O::Cari);
    if (AHeader.BelgeKodu.trimmed().isEmpty())
        return Red("Belge Kodu Girilmemiş.!", O::BelgeKodu);
    // Only the first line is tested for a stock. An order whose first row is empty is refused even
    // when later rows are filled.
    if (ALines.RowCount() < 2 || !HasStok(ALines, AColumns, 1))
        return Red("Ürün Bilgisi Girilmemiş", O::Lines, 1);
    if (AHeader.VadeTarihi < AHeader.BelgeTarihi)
        return Red("Vade Tarihi Belge Tarihinden Küçük Olamaz.!", O::VadeTarihi);
    if (AHeader.FiyatTipID == 0)
        return Red("Fiyat Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::FiyatTipi);
    if (AHeader.DovizID == 0)
        return Red("Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Doviz);
    if (AHeader.DovizKuru <= TDecimal())
        return Red("Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!", O::DovizKuru);
    if (AHeader.MasrafMerkeziID == 0)
        return Red("Masraf Merkezi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Masraf);
    if (AHeader.DepoID == 0)
        return Red("Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Depo);

    // A line counts as partly converted when its open balance differs from its quantity: 10
    // ordered with 4 still open sets the flag, 10 and 10 does not. The loop ends at the first such
    // line.
    if (!AHeader.IsNew) {
        bool partly = false;
        for (int row = 1; row < ALines.RowCount() && !partly; ++row)
            partly = ALines.Number(AColumns.Miktar, row) != ALines.Number(AColumns.SBakiye, row);
        if (auto text =
                SiparisDurumKurallari(AHeader.Loaded, AHeader.Chosen, partly, AScreens.Yetki))
            return TSiparisRed{*text, O::Durum, 0};
    }

    if (auto red = MiktarKontrol(ALines, AColumns, O::Lines))
        return red;
    // The model rows use the same column places as the stock lines, so one set of columns serves
    // both. AModels may be null, and the model rows are then not checked.
    if (AHeader.ModelPageActive && AModels)
        if (auto red = MiktarKontrol(*AModels, AColumns, O::Models))
            return red;

    // Each line with both a stock and a salesperson costs one procedure call. An empty result
    // means the stock is not assigned to that salesperson, and the save is refused at that line.
    for (int row = 1; row < ALines.RowCount(); ++row) {
        if (!HasStok(ALines, AColumns, row) || ALines.IsEmpty(AColumns.PlasiyerID, row))
            continue;
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_PLASIYER_STOK_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@PLASIYERID")) =
            ALines.Text(AColumns.PlasiyerID, row).trimmed().toLongLong();
        sp.ParamByName(QStringLiteral("@STOKID")) =
            ALines.Text(AColumns.StokID, row).trimmed().toLongLong();
        sp.Open();
        if (sp.IsEmpty())
            return TSiparisRed{
                QString::number(row) + QStringLiteral(" Nolu Satır ") +
                    ALines.Text(AColumns.StokKodu, row) +
                    QStringLiteral(" Kodlu Stok Tanımlanan Plasiyer İle İlişkisi Kurulmamış.!"),
                O::Lines, row};
    }

    // Kept apart from the state rules above so that the right to change the state is asked for
    // only after the lines have passed.
    if (!AHeader.IsNew)
        if (auto text = SiparisDurumDegisimi(AHeader.Loaded, AHeader.Chosen, AScreens.Yetki))
            return TSiparisRed{*text, O::Durum, 0};

    // Shared by the block and limit checks, which take the same parameters. The procedure object
    // is returned on the heap because its open rows are handed to a report after the lambda has
    // ended. @BELGEID is filled only for a saved order, as a new one has no ID yet.
    const auto stokReport = [&](const char *AProcedure) {
        auto sp = std::make_unique<TStoredProc>(&AConn);
        sp->SetProcedureName(QLatin1String(AProcedure));
        sp->Parameters.Refresh();
        if (!AHeader.IsNew)
            sp->ParamByName(QStringLiteral("@BELGEID")) = AHeader.ID;
        sp->ParamByName(QStringLiteral("@HAREKETTIPID")) = AHeader.HareketTipID;
        sp->ParamByName(QStringLiteral("@DEPOID")) = AHeader.DepoID;
        sp->ParamByName(QStringLiteral("@STOKS")) = SiparisStokMiktarListesi(ALines, AColumns);
        sp->Open();
        return sp;
    };

    // For sales orders, 0 or less turns the check off, 2 shows the report and refuses, and any
    // other positive value shows the report and goes on.
    const int bloke = SettingInt(AConn, "SIPARISBLOKE");
    if (AHeader.HareketTipID == HareketTip::SatisSiparisi && bloke > 0) {
        auto sp = stokReport("SP_SIPARIS_BLOK_LIST;1");
        if (!sp->IsEmpty()) {
            if (AScreens.BlokeRaporu)
                AScreens.BlokeRaporu(sp->Data());
            if (bloke == 2)
                return Red("Bakiyesi Yetersiz Ürünler Mevcut, Kayıt Yapılamaz.!", O::None);
        }
    }
    // This return ends all checks for an automatic order. A check that must also hold for such
    // orders has to stand above it.
    if (AHeader.IsOtoSiparis)
        return std::nullopt;

    // Below 1 the check is off. From 1 up the user must accept the report to go on, and with 2 the
    // save is refused even after it was accepted.
    const int limit = SettingInt(AConn, "ASGARIAZAMILIMIT");
    if (limit >= 1) {
        auto sp = stokReport("SP_ASGARI_AZAMI_KONTROL_REPORT;1");
        if (!sp->IsEmpty()) {
            // A missing callback counts as not accepted. The refusal is returned without a
            // message, since the user has just answered the report.
            if (!AScreens.LimitRaporu || !AScreens.LimitRaporu(sp->Data()))
                return TSiparisRed{};
            if (limit == 2)
                return Red("Limit Aşımı Yapılan Ürünler Mevcut, Kayıt Yapılamaz.!", O::None);
        }
    }

    // For purchase orders this only informs: pending orders for the same stocks are announced and
    // shown, and the save goes on in either case.
    if (AHeader.HareketTipID == HareketTip::AlisSiparisi &&
        SettingInt(AConn, "BEKLEYENSIPARISRAPORU") == 1) {
        const QString stokIDs = SiparisStokIDListesi(ALines, AColumns);
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_SIPARIS_DETAY_KONTROL_REPORT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@DEPOID")) = AHeader.DepoID;
        sp.ParamByName(QStringLiteral("@STOKIDS")) = stokIDs;
        sp.Open();
        if (!sp.IsEmpty()) {
            if (AScreens.Uyari)
                AScreens.Uyari(QStringLiteral("Bekleyen Siparişler Var.!"));
            if (AScreens.KontrolRaporu)
                AScreens.KontrolRaporu(AHeader.DepoID, stokIDs);
        }
    }

    // Any value other than 0 allows the same stock on several lines. An empty setting reads as 0,
    // so repeats are refused by default.
    if (SettingInt(AConn, "SIPARISMUKERRERSTOK") != 0)
        return std::nullopt;
    for (int row = 1; row < ALines.RowCount(); ++row) {
        if (!HasStok(ALines, AColumns, row))
            continue;
        const QString stok = ALines.Text(AColumns.StokID, row).trimmed();
        // Compares each line with those below it and reports the later one: with the same stock on
        // rows 2 and 5, the message and the cursor go to row 5.
        for (int later = row + 1; later < ALines.RowCount(); ++later)
            if (ALines.Text(AColumns.StokID, later).trimmed() == stok)
                return TSiparisRed{QString::number(later) + QStringLiteral(" Nolu Satırdaki ") +
                                       ALines.Text(AColumns.StokKodu, later) +
                                       QStringLiteral(" Kodlu Ürün Mükerrer Girilmiş.!"),
                                   O::Lines, later};
    }
    return std::nullopt;
}
