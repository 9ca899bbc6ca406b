#pragma once

// The procedures of the account reports.
void RegisterCariRaporDatabase();
// The statement with its letter, the balance pop-up (CariEkstreDatabase.cpp).
void RegisterCariEkstreDatabase();
// The debit/credit, limit and monthly balance reports (CariBakiyeRaporDatabase.cpp).
void RegisterCariBakiyeRaporDatabase();
