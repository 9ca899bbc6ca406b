#pragma once
#include "core/hooks/Hook.h"
#include "core/text/Decimal.h"

#include <QString>
#include <memory>
#include <vector>

class QWidget;
class TConnection;

// One payment of the touch sale's payment screen, as its payment grid shows
// it (texts, as the grid holds them).
struct TOdemeSatiri {
    QString colOdemeTipi; // the payment type's name
    QString colTutar;     // the amount, with the regional decimal separator
    QString colTipID;     // the payment type's ID; for a cash payment the cash box ID
    QString colKrediNo;   // "0" for a cash payment, else the card type's credit number
    QString colBankaID;   // empty for a cash payment, else the card type's bank
};

// The payment screen of the touch sale, as a caller that only wants a sum
// collected works it: made by the hook below, shown modally, read, freed.
class ITahsilatEkrani {
public:
    // What ModalStatus() holds: from creation and after a cancel, and once the
    // payment is complete (also an accepted partial collection).
    static constexpr int kCancelled = 2;
    static constexpr int kCompleted = 1;

    virtual ~ITahsilatEkrani() = default;
    // Hides the product panel and narrows the window by its width.
    virtual void HideProductPanel() = 0;
    // Shows the screen modally and returns when it is closed.
    virtual void ShowModal() = 0;
    virtual int ModalStatus() const = 0;
    // The rows of the payment grid, top to bottom.
    virtual std::vector<TOdemeSatiri> Odemeler() const = 0;
};

// How the payment screen is opened: the document's total and its modes.
struct TTahsilatEkraniArgs {
    TDecimal BelgeToplami;
    bool IsTahsilat = false;    // collecting an account's debt
    bool IsOdemeTahsil = false; // a payment collection
    QString AdisyonKodu;        // the restaurant bill; empty for none
    bool IsIade = false;        // a return
};

// The touch sales screen's forms, reached from the quick stock and account cards.
struct TPosHooks {
    // The touch stock list: the chosen stock's ID, empty without a choice.
    THook<QString(QWidget *AParent)> TouchStockList{"Pos.TouchStockList"};
    // The touch account list, for one account: the chosen account's ID,
    // empty without a choice.
    THook<QString(QWidget *AParent, TConnection *AConn)> TouchAccountList{"Pos.TouchAccountList"};
    // The payment screen, made for the caller, which shows and frees it.
    THook<std::unique_ptr<ITahsilatEkrani>(QWidget *AParent, const TTahsilatEkraniArgs &AArgs)>
        PaymentScreen{"Pos.PaymentScreen"};
};
