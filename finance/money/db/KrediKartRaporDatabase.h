#pragma once

// The company cards' reports over their movements:
// - "SP_BANKA_KREDI_KART_ODEME_ANALIZ_REPORT;1": the payment schedule of the
//   cards of "@KREDIKARTIDS" (every card when empty), KREDIKARTID, YIL, AY,
//   TUTAR. Each spending with a card (a credit of its movements) falls into
//   the card's statement of its date (HesapKesimTarihi) and is paid in the
//   month of the statement's payment day: the statement's own month when
//   that day comes after the statement's day, the next month otherwise. A
//   payment line of a company-card payment voucher is paid in its
//   instalments (TAKSITSAYISI), the first after the instalments skipped
//   (TAKSITATLATMA), one statement each; the instalments are the amount
//   divided to two decimals, the last one taking what the division left.
//   What was paid to the card (its debits) settles the instalments in the
//   order they fall due, so the schedule holds what is still to pay: one row
//   per month with something open (in the order of the months, the cards
//   after each other within a month), then per card a row per year with AY
//   999 and the card's total with YIL and AY both 999.
// - "SP_BANKA_KREDI_KART_ODEME_GENEL_REPORT;1": the movements of the cards
//   of "@KREDIKARTIDS" (every card when empty) of the movement types of
//   "@HAREKETTIPIDS" between "@ILKTARIH" and "@SONTARIH", each card's with
//   its running used amount, the statement date each falls into
//   (HESAPKESIMTARIHI) and the card's bank; the cards by bank name.
void RegisterKrediKartRaporDatabase();
