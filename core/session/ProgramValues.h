#pragma once
#include "core/session/Records.h"
#include "core/text/Decimal.h"

#include <QString>
#include <memory>

// Values the whole program shares, each set by one part and read by others.

// The ID of the first warehouse marked as head office, as text; "" when none.
// Read once at start-up; the order forms pass it on.
extern QString MerkezDepoID;

// Set while the automatic-order report creates orders unattended; the document
// forms then save without asking.
extern bool AutoOrderMode;

// ---------------------------------------------------------------------------
// Order batches: the reports that propose orders (the head-office warehouse
// order report, the stock reports) hand a batch to a new purchase order form,
// which fills and saves one order after the other.

// The approved head-office quantity of a stock of an order being filled from
// the head-office warehouse order report, and the ID of the saved order line
// of that stock (0 until the save), to which the save writes the difference.
struct TMerkezDepoSiparis {
    TMerkezDepoSiparis(int AStokID, const TDecimal &AMiktar) : fStokID(AStokID), fMiktar(AMiktar) {}
    int fStokID;
    TDecimal fMiktar;
    int fDetayID = 0;
};

class TMerkezDepoSiparisList : public TObjectList<TMerkezDepoSiparis> {
public:
    // The first item of the stock; null when there is none.
    TMerkezDepoSiparis *Find(int AStokID) const {
        for (const auto &item : All())
            if (item->fStokID == AStokID)
                return item.get();
        return nullptr;
    }
};

// The pending order batch (null when there is none); an order form that
// closes abandons it.
extern std::unique_ptr<TSiparis> SiparisBatch;
// The head-office quantities of the order being filled: one list for the
// program, made anew by each order form that is created.
extern std::unique_ptr<TMerkezDepoSiparisList> MerkezDepoSiparisList;
// The pending batch saves itself, order after order.
extern bool IsOtoSiparis;
// Lines are being filled from a batch: the line arithmetic leaves the
// totals alone until the fill ends.
extern bool IsFillingSiparis;
