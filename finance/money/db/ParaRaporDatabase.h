#pragma once

// The cash and bank reports over the movement tables, for the boxes and
// bank accounts the session's user may report on (KASAIDS, BANKAIDS of the
// user; every one for an administrator and for a user given none):
// - "SP_KASA_REPORT": the boxes of "@KASAIDS" (every box when empty), each
//   box's movements between "@ILKTARIH" and "@SONTARIH" with their running
//   balance, only those of "@MASRAFMERKEZIID" when it is given, of
//   "@ISLEMTIPI" 1 the money in (debits), 2 the money out (credits), 0 both;
//   each box begins with its carried-forward row (the balance of what the
//   same filters select before the first day) unless "@DEVIRGOSTERME".
// - "SP_BANKA_REPORT;1": the same for the banks of "@BANKAIDS", without a
//   cost centre or a side; the POS blocked-amount releases' own movements
//   (which move no balance) are listed only with "@POSBLOKEGOSTER".
// - "SP_KASA_DEFTERI_REPORT;1": the cash book's rows, those of the report
//   with every carried-forward row.
// - "SP_KASA_VIRMAN_REPORT;1": one row per source box and day (KASAID,
//   BELGETARIHI, TUTAR) with the day's net cash in (debits less credits)
//   where it is above 0, days in order, the target box "@HEDEFKASAID" left
//   out. A transfer of the day's cash dated that day brings the day to 0,
//   so a second run over the same days finds nothing more to move.
void RegisterParaRaporDatabase();
