#pragma once
#include "stock/card/StokKartPage.h"

#include <functional>

class QPushButton;
class TfrmlstMain;
class TLookupEdit;
class TNumberEdit;

// "Stok Fiyat": the stock's prices per price type, each with its currency; a
// price change is checked against the related stocks and the purchase side
// before it is written, and the database keeps its history.
class TStokFiyatPage : public TStokKartPage {
    Q_OBJECT
public:
    explicit TStokFiyatPage(IStokKart &ACard, int AIndex = 2, QWidget *AParent = nullptr);
    static TStokKartPageDef PageDef(int AIndex = 2);

    // The lookups of the two edits.
    void edtStokFiyatTipiLookup();
    void edtDovizAdiLookup();
    // "Fiyat Tarihçesi": the price history of the row's price type, and the
    // document behind a chosen history row.
    void btnFiyatLogClick();

    QLineEdit *edtStokFiyatTipID;
    TLookupEdit *edtStokFiyatTipi;
    TNumberEdit *edtStokFiyat;
    QLineEdit *edtDovizID;
    TLookupEdit *edtDovizAdi;
    QPushButton *btnFiyatLog;

protected:
    bool CheckPage() override;
    QWidget *FirstField() const override;
};
