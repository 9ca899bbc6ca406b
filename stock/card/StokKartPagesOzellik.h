#pragma once
#include "stock/card/StokKartPage.h"

class QPushButton;
class TNumberEdit;

// "Özellikler": the stock's features with their prices.
class TStokOzellikPage : public TStokKartPage {
    Q_OBJECT
public:
    explicit TStokOzellikPage(IStokKart &ACard, QWidget *AParent = nullptr);

    // "Özellikleri Başka Bir Stoğa Kopyala": after the question, the features
    // of the card's stock are added to the stock picked in the stock list.
    // True when a copy ran.
    bool CopyToOtherStock();

    QLineEdit *edtOzellikAciklama;
    TNumberEdit *edtOzellikFiyat;
    QPushButton *btnOzellikKopyala;

protected:
    bool CheckPage() override;
    QWidget *FirstField() const override;
};
