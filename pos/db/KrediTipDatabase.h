#pragma once

// The POS credit types: what a credit number of the registers' files means
// (its description, the bank of a card, a meal ticket). Safe to call more
// than once.
void RegisterKrediTipDatabase();
