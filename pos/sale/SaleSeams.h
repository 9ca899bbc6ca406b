#pragma once
#include "core/text/Decimal.h"

#include <QString>
#include <memory>

class TSale;
class TfrmFaturaKayitHizliSatisEkrani;

// What later parts of the touch sale bring to the screen. Each is an
// interface the screen calls at its place in the sale; until a part installs
// its own, the default does nothing (or, where the sale needs an answer,
// gives the one that changes nothing), so that the rows work without it.

// "KAYDET": posting the sale, and what else follows the sale on the screen.
class ISalePosting {
public:
    virtual ~ISalePosting() = default;
    // The sale posted; false when it was not (the screen stays as it is).
    virtual bool Save(TfrmFaturaKayitHizliSatisEkrani &) { return false; }
    // "YENİ" discarding a sale that was never saved: its lines into the
    // register movement file.
    virtual void WriteSaleMovementFile(TfrmFaturaKayitHizliSatisEkrani &) {}
};

// Held sales: the ticket scanned into the code cell (recalled from the held-
// sale timer) and the hold-or-recall button.
class IHeldSales {
public:
    virtual ~IHeldSales() = default;
    virtual void Recall(TfrmFaturaKayitHizliSatisEkrani &, const QString & /*ACode*/) {}
    virtual void HoldOrRecall(TfrmFaturaKayitHizliSatisEkrani &) {}
};

// The scale: asked for the weight of a weighed item about to be sold. It
// writes the weight into the sale's weight field (TSale::Gramaj) as the
// scale answers, waiting at most 5000 ms with pending window messages let
// through; without a scale that answers the field keeps what it shows.
class ISaleScale {
public:
    virtual ~ISaleScale() = default;
    virtual void RequestWeight(TSale &) {}
};

// The pole display: two lines of text; its idle text on its timer.
class IPoleDisplay {
public:
    virtual ~IPoleDisplay() = default;
    virtual void SendToPoleDisplay(const QString & /*ALine1*/, const QString & /*ALine2*/) {}
    virtual void IdleStep(TfrmFaturaKayitHizliSatisEkrani &) {}
};

// The purchase-price step of a filled row, before the row is worked out.
class IPurchasePriceStep {
public:
    virtual ~IPurchasePriceStep() = default;
    virtual void CheckPurchasePrice(TSale &, int /*ARow*/) {}
};

// The register, shortcut-key, device and report parts of the screen: each
// button, timer and page they own reaches them by its name here.
class IScreenParts {
public:
    virtual ~IScreenParts() = default;
    // A button of the tool bar or the menu whose action is theirs
    // ("btnYazarkasa", "btnTerazi", "btnGunSonu" ...).
    virtual void ButtonClicked(TfrmFaturaKayitHizliSatisEkrani &, const QString & /*AButton*/) {}
    // A timer of theirs fired ("tmrResize", "tmrTerazi", "tmrCallerID",
    // "tmrCallNumber", "tmrHesap").
    virtual void TimerFired(TfrmFaturaKayitHizliSatisEkrani &, const QString & /*ATimer*/) {}
    // The screen was made (after its own creation steps: the ports, printers
    // and devices are theirs), shown (every show), shown the first time, and
    // its report page APage (1 to 3) chosen.
    virtual void Created(TfrmFaturaKayitHizliSatisEkrani &) {}
    virtual void Shown(TfrmFaturaKayitHizliSatisEkrani &) {}
    virtual void FirstShown(TfrmFaturaKayitHizliSatisEkrani &) {}
    virtual void ReportPage(TfrmFaturaKayitHizliSatisEkrani &, int /*APage*/) {}
    // A section button of the section bar pressed (its ID).
    virtual void SectionChosen(TfrmFaturaKayitHizliSatisEkrani &, int /*AReyonID*/) {}
};

// The seams of one screen; each starts with its default.
struct TSaleSeams {
    std::shared_ptr<ISalePosting> Posting = std::make_shared<ISalePosting>();
    std::shared_ptr<IHeldSales> HeldSales = std::make_shared<IHeldSales>();
    std::shared_ptr<ISaleScale> Scale = std::make_shared<ISaleScale>();
    std::shared_ptr<IPoleDisplay> PoleDisplay = std::make_shared<IPoleDisplay>();
    std::shared_ptr<IPurchasePriceStep> PurchasePrice = std::make_shared<IPurchasePriceStep>();
    std::shared_ptr<IScreenParts> Parts = std::make_shared<IScreenParts>();
};

// The seams every screen made from now on starts with: a later part puts its
// own in here at start-up.
TSaleSeams &DefaultSaleSeams();
