#pragma once
#include <QtGlobal>

// Values a form hands to the cheque (note) picker it is about to create, as
// the money lists keep theirs (money/MoneyListValues.h); the picker's origin
// filter is the documents' ListHareketTipID. The picker sets all three back
// to 0 when it closes.

// The receipt operation whose cheques the picker offers (0: every cheque of
// the origin, whatever its status).
inline int ListEvrakIslemTipi = 0;
// Only the cheques of this account's vouchers (0: every account).
inline qint64 ListEvrakCariID = 0;
