#pragma once
#include "stock/card/StokKartPage.h"

class TLookupEdit;

// The supplier page's account lookup is the account list of the accounts
// folder (Hooks().Accounts.PickAccount: ID, CARIKODU and CARIADI as the second
// text); it does nothing until that list is installed.

// "Firma Kodları": the codes and names under which suppliers know the stock.
class TStokFirmaPage : public TStokKartPage {
    Q_OBJECT
public:
    explicit TStokFirmaPage(IStokKart &ACard, QWidget *AParent = nullptr);

    TLookupEdit *edtFirmaCariKodu;
    QLineEdit *edtFirmaCariID;
    QLineEdit *edtFirmaCariAdi;
    QLineEdit *edtFirmaStokKodu;
    QLineEdit *edtFirmaStokAdi;

protected:
    void ClearPage() override;
    void FillFromRow() override;
    QWidget *FirstField() const override;
};
