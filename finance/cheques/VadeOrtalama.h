#pragma once
#include "core/text/Decimal.h"

#include <QDate>
#include <vector>

// The weighted average due date of cheque vouchers and receipts: every row's
// amount weighs its due date as a day number; the quotient is rounded to a
// whole day, an exact half to the even day. A row without a due date still
// counts with its amount. With no amount at all (the total 0) the average
// is the document date.
struct TVadeRow {
    TDecimal Tutar;
    QDate Vade; // invalid: none
};
struct TVadeOrtalama {
    QDate Tarih;
    int Gun = 0; // the average less the document date
};
TVadeOrtalama CalculateVadeOrtalama(const std::vector<TVadeRow> &ARows, const QDate &ABelgeTarihi);
