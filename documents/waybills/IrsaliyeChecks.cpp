/*
 * Decides whether a waybill may be saved: first the header boxes, then the status rule, the
 * quantities, and last the questions put to the database. A failing rule gives a refusal with its
 * message, the part of the form it concerns and a grid row, and the first refusal ends the run, so
 * the checks in memory spare the procedure calls behind them. The status rule depends on nothing
 * but the two statuses, and both the check and the choice of the save's road use it. The two stock
 * reports hang on company settings: 0 leaves a report out, and 2 turns its findings into a
 * refusal.
 */
#include "documents/waybills/IrsaliyeChecks.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"
#include "documents/common/CheckReports.h"
#include "documents/common/StokMiktarList.h"

#include <vector>

namespace {
using C = TIrsaliyeCheckColumns;

// A blank or non-numeric setting reads as 0, which the checks below take as switched off.
int SettingInt(TConnection &AConn, const char *AName) {
    bool ok = false;
    const int value = GetSetting(AConn, QLatin1String(AName)).trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A row of 0 means that the refusal concerns no particular line.
std::optional<TIrsaliyeRed> Red(const char *AText, TIrsaliyeOdak AOdak, int ARow = 0) {
    return TIrsaliyeRed{QString::fromUtf8(AText), AOdak, ARow};
}

// The rows the user sees, in order: the rows marked deleted are hidden by
// the grid's filter and the rules pass them by, as they number the lines.
std::vector<int> ShownRows(const TDocumentGrid &AGrid) {
    std::vector<int> rows;
    const int deleteCol = AGrid.FilterColumn();
    // Row 0 holds the headers, so the lines begin at 1.
    for (int r = 1; r < AGrid.RowCount(); ++r)
        if (AGrid.Cells(deleteCol, r) != QLatin1String("1"))
            rows.push_back(r);
    return rows;
}

bool HasID(const TDocumentGrid &AGrid, int ARow) {
    return !AGrid.Cells(C::StokID, ARow).trimmed().isEmpty();
}

// The positive quantity rule over the shown rows up to the last one that
// holds a stock (or a model).
std::optional<TIrsaliyeRed> MiktarKontrol(const TDocumentGrid &AGrid, TIrsaliyeOdak AOdak) {
    const std::vector<int> rows = ShownRows(AGrid);
    // last is a count, not an index. With stocks in the first and third shown rows it becomes 3,
    // so the blank second row is tested and refused too, while the rows after the third are passed
    // by. Without a stock it stays 0 and nothing is tested.
    size_t last = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (HasID(AGrid, rows[i]))
            last = i + 1;
    for (size_t i = 0; i < last; ++i)
        if (!(TextToDecimalDef(AGrid.Cells(C::Miktar, rows[i]), TDecimal()) > TDecimal()))
            return TIrsaliyeRed{
                QString::number(i + 1) +
                    QStringLiteral(
                        " Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"),
                AOdak, rows[i]};
    return std::nullopt;
}

void OpenWithStoks(TStoredProc &ASp, const QString &AName, const TIrsaliyeCheckHeader &AHeader,
                   const QString &AStoks) {
    // The parameters belong to the named procedure, so the name is set before they are refreshed
    // and filled.
    ASp.SetProcedureName(AName);
    ASp.Parameters.Refresh();
    // A new waybill has no ID yet, so the parameter is left unassigned for it.
    if (AHeader.ID != 0)
        ASp.ParamByName(QStringLiteral("@BELGEID")) = AHeader.ID;
    ASp.ParamByName(QStringLiteral("@HAREKETTIPID")) = AHeader.HareketTipID;
    ASp.ParamByName(QStringLiteral("@DEPOID")) = AHeader.DepoID;
    ASp.ParamByName(QStringLiteral("@STOKS")) = AStoks;
    // The result stays open for the caller, which tests it, hands it to the report and then closes
    // it.
    ASp.Open();
}
} // namespace

// Staying in a status is judged as well: closed to closed (1, 1) and cancelled to cancelled (2, 2)
// are refused, while open to open (0, 0), open to cancelled (0, 2) and cancelled to open (2, 0)
// pass.
std::optional<QString> IrsaliyeDurumKurali(int ALoaded, int AChosen) {
    if (ALoaded == kIrsaliyeAcik && AChosen == kIrsaliyeKapali)
        return QStringLiteral("Açık Durumdaki İrsaliyeler, Dönüşüm Yapılmadan\r\n"
                              "Kapalı Duruma Alınamazlar.!");
    if (ALoaded == kIrsaliyeKapali)
        return QStringLiteral("Kapalı Durumdaki İrsaliyeler Üzerinde, Dönüştürüldükleri \r\n"
                              "Belgeler Silinmedikçe İşlem Yapılamaz.!");
    if (ALoaded == kIrsaliyeIptal && AChosen != kIrsaliyeAcik)
        return QStringLiteral(
            "İptal Durumdaki İrsaliyeler,\r\nSadece Açık Duruma Getirilebilirler.!");
    return std::nullopt;
}

// The rule is asked first, so equal statuses give Tam only for an open waybill: (0, 0) is Tam, (0,
// 2) and (2, 0) are DurumOnly, and (2, 2) is Red.
TIrsaliyeKayitYolu IrsaliyeKayitYolu(int ALoaded, int AChosen) {
    if (IrsaliyeDurumKurali(ALoaded, AChosen))
        return TIrsaliyeKayitYolu::Red;
    return ALoaded == AChosen ? TIrsaliyeKayitYolu::Tam : TIrsaliyeKayitYolu::DurumOnly;
}

std::optional<TIrsaliyeRed> IrsaliyeCheckBeforeSave(TConnection &AConn, QWidget *AParent,
                                                    const TIrsaliyeCheckHeader &AHeader,
                                                    const TDocumentGrid &ALines,
                                                    const TDocumentGrid *AModels) {
    using O = TIrsaliyeOdak;
    const TIrsaliyeCheckHeader &h = AHeader;
    if (h.CariID == 0)
        return Red("Cari Seçimi Yapılmamış.!", O::Cari);
    if (h.BelgeKodu.trimmed().isEmpty())
        return Red("Belge Kodu Girilmemiş.!", O::BelgeKodu);
    const std::vector<int> shown = ShownRows(ALines);
    // The empty test must come first, as front() on an empty vector is undefined. Only the first
    // shown row needs a stock here; gaps further down fall to the quantity rule.
    if (shown.empty() || !HasID(ALines, shown.front()))
        return Red("Ürün Bilgisi Girilmemiş", O::Lines, shown.empty() ? 1 : shown.front());
    if (h.BelgeTarihi > h.VadeTarihi)
        return Red("Vade Tarihi Belge Tarihinden Küçük Olamaz.!", O::VadeTarihi);
    if (h.FiyatTipID == 0)
        return Red("Fiyat Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::FiyatTipi);
    if (h.DovizID == 0)
        return Red("Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Doviz);
    if (!(h.DovizKuru > TDecimal()))
        return Red("Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!", O::DovizKuru);
    if (h.MasrafID == 0)
        return Red("Masraf Merkezi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Masraf);
    if (h.DepoID == 0)
        return Red("Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Depo);

    // A new waybill has no stored status to leave, so the rule is skipped for it. The refusal
    // points at the status box only if the loaded status was open.
    if (h.ID != 0)
        if (const std::optional<QString> red = IrsaliyeDurumKurali(h.Loaded, h.Chosen))
            return TIrsaliyeRed{*red, h.Loaded == kIrsaliyeAcik ? O::Durum : O::None, 0};

    if (auto red = MiktarKontrol(ALines, O::Lines))
        return red;
    if (h.ModelPageActive && AModels)
        if (auto red = MiktarKontrol(*AModels, O::Models))
            return red;

    // A line's salesman sells its stock.
    TStoredProc sp(&AConn);
    // Lines skipped below are counted too, so the number in the message agrees with the quantity
    // rule's.
    int number = 0;
    for (const int r : shown) {
        ++number;
        const QString stok = ALines.Cells(C::StokID, r).trimmed();
        const QString plasiyer = ALines.Cells(C::PlasiyerID, r).trimmed();
        // Without both IDs there is no pair to look up, and a line without a salesman passes.
        if (stok.isEmpty() || plasiyer.isEmpty())
            continue;
        sp.SetProcedureName(QStringLiteral("SP_PLASIYER_STOK_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@PLASIYERID")) = plasiyer.toLongLong();
        sp.ParamByName(QStringLiteral("@STOKID")) = stok.toLongLong();
        sp.Open();
        // One row is enough to tie the two. The result is closed before the next line uses the
        // same procedure object again.
        const bool tied = !sp.IsEmpty();
        sp.Close();
        if (!tied)
            return TIrsaliyeRed{QString::number(number) + QStringLiteral(" Nolu Satır ") +
                                    ALines.Cells(C::StokKodu, r) +
                                    QStringLiteral(" Kodlu Stok Tanımlanan Plasiyer İle "
                                                   "İlişkisi Kurulmamış.!"),
                                O::None, 0};
    }

    // What a sales waybill takes that waiting sales orders hold.
    const int bloke = SettingInt(AConn, "SIPARISBLOKE");
    // At 1 the report is only shown and the save goes on; at 2 the refusal follows it. The
    // report's answer isn't asked for here, unlike with the limits below.
    if (h.HareketTipID == HareketTip::SatisIrsaliyesi && bloke > 0) {
        OpenWithStoks(sp, QStringLiteral("SP_SIPARIS_BLOK_LIST;1"), h,
                      StokMiktarList(ALines, C::StokID, C::Miktar, false));
        if (!sp.IsEmpty()) {
            // The report gets a pointer to the procedure's data, so the procedure is closed only
            // after the call has returned.
            OpenCheckReport(AParent, {QStringLiteral("frmSiparisBlokeRaporu"), {}, &sp.Data()});
            if (bloke == 2)
                return Red("Bakiyesi Yetersiz Ürünler Mevcut, Kayıt Yapılamaz.!", O::None);
        }
        sp.Close();
    }

    // The stocks' minimum and maximum limits, for every kind.
    const int limit = SettingInt(AConn, "ASGARIAZAMILIMIT");
    if (limit > 0) {
        OpenWithStoks(sp, QStringLiteral("SP_ASGARI_AZAMI_KONTROL_REPORT;1"), h,
                      StokMiktarList(ALines, C::StokID, C::Miktar, false));
        if (!sp.IsEmpty()) {
            const TCheckReportAnswer answer = OpenCheckReport(
                AParent, {QStringLiteral("frmAsgariAzamiLimitRaporu"), {}, &sp.Data()});
            // Without an Ok the save stops with a refusal left at its defaults, whatever the
            // setting. With an Ok, only the setting 2 still refuses.
            if (!answer.Ok)
                return TIrsaliyeRed{};
            if (limit == 2)
                return Red("Limit Aşımı Yapılan Ürünler Mevcut, Kayıt Yapılamaz.!", O::None);
        }
        sp.Close();
    }
    return std::nullopt;
}
