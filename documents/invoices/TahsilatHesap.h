#pragma once
// The collection dialog's arithmetic without its window: the rows of the
// collection types, the amounts a cashier tenders on them in the local or a
// foreign currency, what each row applies to the invoice (capped at what is
// left), a card row's instalments and the commission its amount holds, the
// totals and the change. Amounts are kept as the dialog's cells show them:
// tendered, applied and commission amounts in the local currency, the
// remaining amount worked out with four decimals.
#include "core/text/Decimal.h"

#include <QString>
#include <optional>
#include <vector>

struct TTahsilatSatir {
    QString FinansTipi; // what the row is called (ACIKLAMA)
    QString Tip;        // "N" cash, "K" card
    qint64 DovizID = 0;
    qint64 FinansTipID = 0; // the cash box or the bank; 0: no collection row
    qint64 FinansHareketID = 0;
    int KrediNo = 0;
    TDecimal Tutar;       // tendered, in the local currency
    TDecimal DovizTutari; // the applied amount in the chosen currency
    TDecimal Uygulanan;   // applied to the invoice
    int TaksitSayisi = 0;
    TDecimal KomisyonOrani, KomisyonTutari;
    TDecimal Toplam;
};

// One instalment choice of a card row (the bank's commission table).
struct TTaksitSecenek {
    int TaksitSayisi = 0;
    TDecimal KomisyonOrani;
};

class TTahsilatHesap {
public:
    TDecimal FaturaToplam;
    TDecimal DovizKuru = TDecimal(1);
    std::vector<TTahsilatSatir> Satirlar; // the grid's rows from 1
    // Set while the balance is put on a row: its entry is in the local currency.
    bool BakiyeAktariliyor = false;

    // The invoice total less what the rows with a type apply.
    TDecimal Kalan() const;
    // An amount typed into a row's "Tutar": false when nothing is left for
    // the row (the entry is refused and the row keeps its amounts).
    bool Gir(size_t ASatir, const TDecimal &AGirilen);
    // The row's currency amount, commission and total from its applied amount.
    void SatirTutarlari(size_t ASatir);
    // The instalment choice of a card row, with its amounts.
    void TaksitSec(size_t ASatir, const TTaksitSecenek &ASecenek);

    TDecimal TahsilatToplami() const;
    TDecimal KomisyonToplami() const;
    TDecimal GenelToplam() const { return TahsilatToplami(); }
    TDecimal ParaUstu() const;

    // "Bakiye = Nakit" ("N") and "Bakiye = Kredi" ("K"): the first row of the
    // kind takes what is left, on top of what it holds. Nothing when there is
    // no such row; the row's index otherwise (also when nothing was left).
    std::optional<size_t> BakiyeAktar(const QString &ATip);

    // Why the collection cannot be confirmed, empty when it can.
    enum class TKontrol { Tamam, Eksik, Negatif };
    TKontrol Kontrol() const;
    // 0 when a row with an amount is cash, else 1 when one is a card, else -1.
    int OdemeTipi() const;
};

// The amount as a cell shows it ("0,.#0": two decimals, grouped thousands).
QString TutarMetni(const TDecimal &AValue);
