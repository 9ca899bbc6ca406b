#pragma once

// Warehouses, halls and units.
void RegisterDepoDatabase();
