#pragma once
#include "core/text/Decimal.h"
#include "documents/common/CheckRefusal.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

class TConnection;
class TDataSet;
class TLineRows;

// The states of an order, by their place in the state choice; the stored
// code is the first letter of the text ("A", "O", "K", "I").
enum class TSiparisDurumu { Acik = 0, Onay = 1, Kapali = 2, Iptal = 3 };

// The choice's texts in their order, and the state of a stored code (another
// code: open).
QStringList SiparisDurumTexts();
TSiparisDurumu SiparisDurumOf(const QString &ACode);
QString SiparisDurumCode(TSiparisDurumu ADurum);

// The special rights that guard the changes of a saved order's state.
inline constexpr const char *kSiparisOnayDuzenYetki = "SIPONAYDUZENYETKI";
inline constexpr const char *kSiparisDurumDuzenYetki = "SIPDURUMDUZENYETKI";

// Asks for a special right: true when the user holds it or an authorised user
// gave his password for it.
using TYetkiSor = std::function<bool(const QString &ARight)>;

// The rules of a saved order loaded in ALoaded and saved in AChosen, up to
// the line checks: the refusal's text, or nothing. APartlyConverted: a line's
// quantity differs from its quantity not yet converted.
std::optional<QString> SiparisDurumKurallari(TSiparisDurumu ALoaded, TSiparisDurumu AChosen,
                                             bool APartlyConverted, const TYetkiSor &AYetki);
// The state change itself, after the line checks.
std::optional<QString> SiparisDurumDegisimi(TSiparisDurumu ALoaded, TSiparisDurumu AChosen,
                                            const TYetkiSor &AYetki);

// The cut-off hour of new orders: the company setting's text read as a time
// of day, and the refusal when ANow is later. An empty or unreadable setting
// sets no cut-off.
std::optional<QString> SiparisSaatKontrol(const QString &ASetting, const QTime &ANow);

// The order's line columns the checks read.
struct TSiparisCheckColumns {
    int StokKodu = 1;
    int Miktar = 5;
    int SBakiye = 6;
    int StokID = 33;
    int PlasiyerID = 36;
};

using TSiparisOdak = TCheckOdak;
using TSiparisRed = TCheckRed;

// What the checks read of the header. IDs 0: none.
struct TSiparisCheckHeader {
    bool IsNew = true;
    qint64 ID = 0;
    int HareketTipID = 0;
    qint64 CariID = 0;
    QString BelgeKodu;
    QDate BelgeTarihi;
    QDate VadeTarihi;
    qint64 FiyatTipID = 0;
    qint64 DovizID = 0;
    TDecimal DovizKuru;
    qint64 MasrafMerkeziID = 0;
    qint64 DepoID = 0;
    TSiparisDurumu Loaded = TSiparisDurumu::Acik;
    TSiparisDurumu Chosen = TSiparisDurumu::Acik;
    // The model lines are checked only while their page is shown.
    bool ModelPageActive = false;
    // An automatic batch order skips the limit, pending-order and duplicate
    // checks.
    bool IsOtoSiparis = false;
};

// What the checks show and ask on their way. Each report gets the rows the
// procedure returned; the limit report answers true for OK.
struct TSiparisCheckScreens {
    TYetkiSor Yetki;
    std::function<void(TDataSet &ARows)> BlokeRaporu;
    std::function<bool(TDataSet &ARows)> LimitRaporu;
    std::function<void(const QString &AText)> Uyari;
    std::function<void(qint64 ADepoID, const QString &AStokIDs)> KontrolRaporu;
};

// The stock list of the block and limit checks: "12~5,40~2.5" (quantities in
// the line's unit, "." as the decimal separator), and the stock IDs alone
// ("12,40"), over the lines with a stock in grid order.
QString SiparisStokMiktarListesi(const TLineRows &ALines, const TSiparisCheckColumns &AColumns);
QString SiparisStokIDListesi(const TLineRows &ALines, const TSiparisCheckColumns &AColumns);

// The checks before an order is saved, in their order; the first that fails
// is returned. The company settings are read on AConn; ANow is the time of
// day of the cut-off hour.
std::optional<TSiparisRed> SiparisCheckBeforeSave(TConnection &AConn,
                                                  const TSiparisCheckHeader &AHeader,
                                                  const TLineRows &ALines, const TLineRows *AModels,
                                                  const TSiparisCheckColumns &AColumns,
                                                  const QTime &ANow,
                                                  const TSiparisCheckScreens &AScreens);
