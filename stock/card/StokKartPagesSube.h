#pragma once
#include "stock/card/StokKartPage.h"

class QCheckBox;
class TLookupEdit;
class TNumberEdit;
class TSubeStokFields;

// The branch page's lists belong to the accounts folder (Hooks().Accounts):
// the branches (ID, SUBEKODU), the warehouse halls (ID, HOL) and units (ID, UNITE).

// "Şube Bilgileri": the stock's settings per branch.
class TStokSubePage : public TStokKartPage {
    Q_OBJECT
public:
    explicit TStokSubePage(IStokKart &ACard, QWidget *AParent = nullptr);

    TLookupEdit *edtSubeKodu;
    QLineEdit *edtSubeID;
    QCheckBox *chkAktif;
    QCheckBox *chkSiparisAktif;
    QCheckBox *chkFiyatAktif;
    TNumberEdit *edtAsgari;
    TNumberEdit *edtAzami;
    TNumberEdit *edtOptimum;
    TLookupEdit *edtHol;
    QLineEdit *edtHolID;
    TLookupEdit *edtUnite;
    QLineEdit *edtUniteID;

protected:
    bool CheckPage() override;
    QWidget *FirstField() const override;

private:
    TSubeStokFields *fFields;
};
