#pragma once
#include "core/text/Decimal.h"
#include "documents/common/CheckRefusal.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;
class TConnection;
class TDocumentGrid;

// The statuses below are the places in the waybill's status choice, as its
// tag (the status loaded) and its item index (the one chosen) hold them:
// 0 "Açık", 1 "Kapalı", 2 "Iptal".
inline constexpr int kIrsaliyeAcik = 0;
inline constexpr int kIrsaliyeKapali = 1;
inline constexpr int kIrsaliyeIptal = 2;

// What the save does with a stored waybill loaded in one status and saved in
// another: the whole waybill, the status alone, or nothing (the rules refuse).
enum class TIrsaliyeKayitYolu { Tam, DurumOnly, Red };

// The status rules of a stored waybill: the refusal's text, or nothing. The
// program never closes a waybill itself (its conversion does), a closed one
// stays as it is until the documents made from it are deleted, and a
// cancelled one can only be reopened.
std::optional<QString> IrsaliyeDurumKurali(int ALoaded, int AChosen);
// The road the save takes for a stored waybill; a new one is always saved
// whole.
TIrsaliyeKayitYolu IrsaliyeKayitYolu(int ALoaded, int AChosen);

// The waybill grids' columns the checks read (the model grid has the same
// places, its model ID where the lines have the stock ID).
struct TIrsaliyeCheckColumns {
    static constexpr int StokKodu = 1;
    static constexpr int Miktar = 5;
    static constexpr int StokID = 29;
    static constexpr int PlasiyerID = 32;
};

using TIrsaliyeOdak = TCheckOdak;
using TIrsaliyeRed = TCheckRed;

// What the checks read of the header. IDs 0: none.
struct TIrsaliyeCheckHeader {
    qint64 ID = 0; // the stored waybill's
    int HareketTipID = 0;
    qint64 CariID = 0;
    QString BelgeKodu;
    QDate BelgeTarihi;
    QDate VadeTarihi;
    qint64 FiyatTipID = 0;
    qint64 DovizID = 0;
    TDecimal DovizKuru;
    qint64 MasrafID = 0;
    qint64 DepoID = 0;
    // The status as loaded and the one chosen now.
    int Loaded = kIrsaliyeAcik;
    int Chosen = kIrsaliyeAcik;
    // The model lines are checked only while their page is in front (from
    // the stock page they have been turned into stock lines already).
    bool ModelPageActive = false;
};

// The waybill's checks before saving, in their order; the first that fails
// is returned. The grids are read as shown (lines marked deleted are
// filtered out); AModels may be null. The order-block and stock-limit
// reports open over AParent through the check reports; the company settings
// and the procedures are read on AConn. No transaction is open: a failing
// procedure's error goes to the caller before the save begins.
std::optional<TIrsaliyeRed> IrsaliyeCheckBeforeSave(TConnection &AConn, QWidget *AParent,
                                                    const TIrsaliyeCheckHeader &AHeader,
                                                    const TDocumentGrid &ALines,
                                                    const TDocumentGrid *AModels);
