#pragma once

// Registers the tables and procedures of the stock items, one line per unit.
void RegisterStockDatabase();
