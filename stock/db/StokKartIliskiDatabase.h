#pragma once

// The stocks a stock is made of, and the check of which stocks relate to others.
void RegisterStokKartIliskiDatabase();
