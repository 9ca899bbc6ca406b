#pragma once
#include <QDate>
#include <QList>

// The banks: the code tables (account types, credit types, POS movement
// types), the bank accounts with their company cards, merchant numbers,
// commissions and POS terminals, and the bank and company-card movements
// with their reports. BAKIYE of a bank account and KULLANILANLIMIT of a card
// are kept by the posting routines only; no procedure takes them.
void RegisterBankaDatabase();

// A company card's number: typed and shown whole, at most this long; stored
// sealed, in a longer form, and found by its typed number through a keyed hash.
constexpr int kKrediKartNoSize = 20;

// The movement types the bank's and the card's movement pages offer.
const QList<int> &BankaHareketTipleri();
const QList<int> &KrediKartHareketTipleri();

// The statement date a card movement of ADay falls into for a card whose
// statement day is ADay: that day of the movement's month, or of the next
// month once it is past; day 0 (or one beyond the month) is the month's end.
QDate HesapKesimTarihi(const QDate &ADay, int AHesapKesimGunu);
