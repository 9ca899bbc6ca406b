#include "finance/cheques/VadeOrtalama.h"

namespace {
// Day numbers as the program has always counted them: from 30 December
// 1899. A row without a due date weighs 0, so the epoch is part of the
// result and stays this one.
const QDate kEpoch(1899, 12, 30);
} // namespace

TVadeOrtalama CalculateVadeOrtalama(const std::vector<TVadeRow> &ARows, const QDate &ABelgeTarihi) {
    TDecimal total, weighted;
    for (const TVadeRow &r : ARows) {
        total += r.Tutar;
        if (r.Vade.isValid())
            weighted += r.Tutar * TDecimal(kEpoch.daysTo(r.Vade));
    }
    TVadeOrtalama out;
    out.Tarih = ABelgeTarihi;
    if (!total.IsZero())
        if (const auto days = TDecimal::Divide(weighted, total, 0, TRounding::HalfEven))
            out.Tarih = kEpoch.addDays(days->ToInt64());
    out.Gun =
        ABelgeTarihi.isValid() && out.Tarih.isValid() ? int(ABelgeTarihi.daysTo(out.Tarih)) : 0;
    return out;
}
