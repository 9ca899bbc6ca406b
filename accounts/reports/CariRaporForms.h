#pragma once

// The account reports.
void RegisterCariRaporForms();
void InstallCariRaporHooks();
// The statement and the balance pop-up (CariEkstreForms.cpp).
void RegisterCariEkstreForms();
void InstallCariEkstreHooks();
// The debit/credit, limit and monthly balance reports (CariBakiyeForms.cpp).
void RegisterCariBakiyeForms();
void InstallCariBakiyeHooks();
// The account stock movement and profitability reports (CariStokForms.cpp).
void RegisterCariStokForms();
void InstallCariStokHooks();
