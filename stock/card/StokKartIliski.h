#pragma once
#include "core/text/Decimal.h"
#include "stock/card/StokKartPage.h"

class QLabel;
class TLookupEdit;
class TNumberEdit;

namespace StokKartIliski {
// The sum rule of a related stock's price: the other related rows' prices
// plus this one, rounded to four decimals, may reach the main price but not
// exceed it (also rounded to four decimals).
bool SumWithinMainPrice(const TDecimal &AOthersSum, const TDecimal &APrice,
                        const TDecimal &AMainPrice);
} // namespace StokKartIliski

// "İlişkili Stoklar": the stocks the loaded main stock is made of, each with a
// quantity and its share of the main stock's sales price.
class TStokIliskiPage : public TStokKartPage {
    Q_OBJECT
public:
    explicit TStokIliskiPage(IStokKart &ACard, int AIndex = 5, QWidget *AParent = nullptr);
    static TStokKartPageDef PageDef(int AIndex = 5);

    // The stock list; on OK the chosen stock's name goes into "Stok Adı".
    void edtIliskiStokKoduLookup();
    // The main stock's current sales price (0 without one).
    TDecimal MainSalesPrice() const;

    QLineEdit *edtIliskiStokID;
    TLookupEdit *edtIliskiStokKodu;
    QLineEdit *edtIliskiStokAdi;
    TNumberEdit *edtIliskiMiktar;
    TNumberEdit *edtIliskiAnaFiyat;
    TNumberEdit *edtIliskiFiyat;
    QLabel *lblIliskiNot;

protected:
    void ClearPage() override; // IliskiClear
    bool CheckPage() override;
    QWidget *FirstField() const override;
};
