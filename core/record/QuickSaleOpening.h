#pragma once
#include <QString>

class TConnection;

// What the touch quick-sale screen asks before it opens, whether the menu's
// action or the start-up timer opens it: the separate touch POS program in
// its sub-folder of the program folder is started instead; otherwise the
// company setting OTOMATIKKOD must be "1" and the form's automatic-code row
// (made once when missing) must name the user.
enum class TQuickSaleOpening {
    PosProgram, // the separate program was started; nothing more opens
    Refused,    // a refusal was shown
    Open,       // the screen may open
};
// Shows the refusals; database errors reach the caller.
TQuickSaleOpening CheckQuickSaleOpening(TConnection &AConn, int AFormID, int AUserID);

// The form's automatic-code row ("HF", number 1, length 6, the user) when the
// form has none: one row between workstations that open the screen at once.
void EnsureQuickSaleCode(TConnection &AConn, int AFormID, int AUserID);

// The separate POS program's file in its sub-folder; empty when it is not there.
QString QuickSalePosProgram();
