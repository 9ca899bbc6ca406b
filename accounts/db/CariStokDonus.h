#pragma once
#include "core/text/Decimal.h"

// The return price of a stock row of the account stock report: the average
// exit price divided by the ratio, to 4 decimals (0 unless the ratio is above
// 0), and what the entries come to at that price against their average entry
// price, to 2 decimals; both with an exact half going to the even digit.
struct TCariStokDonus {
    TDecimal Fiyat;
    TDecimal Tutar;
};
TCariStokDonus CariStokDonus(const TDecimal &AOrtCikisFiyat, const TDecimal &AOran,
                             const TDecimal &AOrtGirisFiyat, const TDecimal &AGirenMiktar);
