#pragma once

// The reads behind the stock pop-ups (monthly balances, prices and quantities,
// prices per price type, balances per warehouse, purchase costs), the unit
// update of a stock and the stock-account link table with its procedures.
void RegisterStokPopupDatabase();
