#pragma once
#include "core/text/Decimal.h"
#include "documents/common/LineArithmetic.h"

#include <QString>
#include <vector>

class TPrompt;

// The product-on-product discount: the amount of one line, goods given away,
// turned into discounts on the other lines in proportion to their amounts.
// The panel's grid rows and its header tick live here; the panel shows them.
class TUrunIskonto {
public:
    struct TRow {
        int No = 0; // the line's row in the line grid
        QString StokKodu;
        QString StokAdi;
        TDecimal AraToplam;
        TDecimal IndirimTutari; // the line's share
        bool Onay = true;
    };

    // AStokKodu, AStokAdi: the lines' code and name columns.
    TUrunIskonto(TLineArithmetic &AArithmetic, int AStokKodu, int AStokAdi);

    // Opens the panel on the free line ARow: false (nothing opened) when the
    // line has no stock or no amount. The other lines with a stock and an
    // amount become the rows, in line order, ticked, and are shared at once.
    bool Open(int ARow);
    // "Uygula": the amount over the ticked rows' amounts; nothing when they
    // sum to 0; a row not ticked gets 0.
    void Uygula();
    // "Tamam": Uygula, then each row's share added to its line's
    // product-on-product discount (repeated uses add up), every line
    // recomputed; the totals.
    TDocumentTotals Tamam(const TDocumentValues &AValues);
    // The click on the "Onay" header: every row ticked as the tag says (1:
    // ticked), then the tag flips; the first click clears all ticks.
    void OnayHeaderClick();

    // "Ürüne Ürün İskontolarını Temizle": after the question, every line's
    // product-on-product discount 0 and every line recomputed; nothing on No.
    std::optional<TDocumentTotals> Temizle(TPrompt &APrompt, const TDocumentValues &AValues);

    std::vector<TRow> &Rows() { return fRows; }
    const std::vector<TRow> &Rows() const { return fRows; }
    const QString &StokKodu() const { return fStokKodu; }
    const QString &StokAdi() const { return fStokAdi; }
    const TDecimal &Tutar() const { return fTutar; }
    int Tag() const { return fTag; }

private:
    TLineArithmetic &fArithmetic;
    int fStokKoduCol, fStokAdiCol;
    QString fStokKodu, fStokAdi;
    TDecimal fTutar;
    std::vector<TRow> fRows;
    int fTag = 0;
};
