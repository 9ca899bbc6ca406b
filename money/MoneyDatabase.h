#pragma once

// The tables and procedures of the cash, bank and cheque families.
void RegisterMoneyDatabase();
