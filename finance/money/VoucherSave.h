#pragma once
#include "core/text/Decimal.h"

class QString;
class TfrmGridTanim;

// What every money voucher form does once its save went through and the
// saved voucher is shown again: the print question when the company asks
// for it after a save (KAYITSONRASIPRINT "1", for the vouchers that print:
// APrints), then a new voucher when it asks for one (KAYITSONRASIYENIKAYIT
// "1" and the new button enabled), otherwise the "done" alert.
void VoucherSaved(TfrmGridTanim &AForm, bool APrints);

// The voucher's total: AColumn summed over its lines not marked deleted
// (0 while no voucher is shown).
TDecimal VoucherTotal(const TfrmGridTanim &AForm, const QString &AColumn);
