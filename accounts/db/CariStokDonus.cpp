#include "accounts/db/CariStokDonus.h"

TCariStokDonus CariStokDonus(const TDecimal &AOrtCikisFiyat, const TDecimal &AOran,
                             const TDecimal &AOrtGirisFiyat, const TDecimal &AGirenMiktar) {
    TCariStokDonus d;
    if (TDecimal() < AOran)
        d.Fiyat =
            TDecimal::Divide(AOrtCikisFiyat, AOran, 4, TRounding::HalfEven).value_or(TDecimal());
    d.Tutar = TDecimal::Multiply(AOrtGirisFiyat - d.Fiyat, AGirenMiktar, 2, TRounding::HalfEven);
    return d;
}
