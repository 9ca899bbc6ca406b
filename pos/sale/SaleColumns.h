#pragma once
#include <array>

// The 56 columns of a touch sale's rows, by the places the screen's grid and
// every routine of the sale address them with. Row 0 is the header; the
// sale's rows start at 1.
namespace SaleCol {
constexpr int No = 0;
constexpr int StokKodu = 1;
constexpr int ID = 2;       // the detail row of a saved document
constexpr int IsDelete = 3; // "1": a saved row deleted, hidden until posting
constexpr int StokAdi = 4;
constexpr int Miktar = 5;
constexpr int Birim = 6;
constexpr int Fiyat = 7;
constexpr int KDV = 8;
constexpr int Isk1 = 9; // to Isk6 = 14; "İsk1" 100 marks a complimentary row
constexpr int Isk6 = 14;
constexpr int MalFazIsk = 15;
constexpr int IskTutar = 16;
constexpr int HariciIskYuzde = 17;
constexpr int HariciIskTutar = 18;
constexpr int UrunIskTutar = 19;
constexpr int AltIskTutar = 20;
constexpr int Tutar = 21;
constexpr int KDVTutar = 22;
constexpr int IndTutar = 23;
constexpr int ToplamTutar = 24;
constexpr int DovizTutari = 25;
constexpr int DovizKuru = 26;
constexpr int DovizID = 27;
constexpr int MaliyetFiyati = 28;
constexpr int SatinalmaFiyati = 29;
constexpr int StokID = 30; // a row is filled exactly when this is not empty
constexpr int BirimID = 31;
constexpr int BirimCarpan = 32;
constexpr int PlasiyerID = 33;
constexpr int Vade = 34;
constexpr int IlkFiyat = 35;
constexpr int HariciIskToplami = 36;
constexpr int MasrafTutari = 37;
constexpr int Aciklama = 38;
constexpr int DepoAdi = 39;
constexpr int DepoID = 40;
constexpr int SonKullanmaTarihi = 41;
constexpr int KunyeNo = 42;
constexpr int Tartili = 43; // "E" weighed, "P" fractions allowed, else whole
constexpr int EksiGramaj = 44;
constexpr int TeslimTarihi = 45;
constexpr int TeslimEdildi = 46;
constexpr int CreateUserID = 47;
constexpr int CreateDate = 48;
constexpr int UrunPromosyonTipi = 49;
constexpr int UrunPromosyonTutari = 50;
constexpr int UrunPromosyonAciklama = 51;
constexpr int AraToplamPromosyonTipi = 52;
constexpr int AraToplamPromosyonTutari = 53;
constexpr int AraToplamPromosyonAciklama = 54;
constexpr int ToplamTutarUzun = 55;
constexpr int Count = 56;
} // namespace SaleCol

// One column as the grid shows it: its header, its name, its width (0:
// hidden) and whether the cashier may type into it.
struct TSaleColumnDef {
    const char *Header; // UTF-8
    const char *Name;   // UTF-8
    int Width;
    bool Editable;
};
const std::array<TSaleColumnDef, SaleCol::Count> &SaleColumnDefs();
