#pragma once
#include "core/forms/KodTanim.h"

class QLineEdit;
class QSpinBox;
class TLookupEdit;
class TMuhasebeKoduEdit;

// The POS departments ("Departman Tanımları"): the register's department
// number, its VAT rate (picked from the VAT list, kept by row ID), a free code,
// a description and the ledger codes of its POS sales and returns, required
// when the company keeps its books here (setting MUHASEBE = "1").
class TfrmDepartmanTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmDepartmanTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QSpinBox *edtDeptNo;
    QLineEdit *edtKDVID; // hidden: the chosen rate's ID
    TLookupEdit *edtKDV; // the rate's percentage, as the VAT list gives it
    QLineEdit *edtKod;
    QLineEdit *edtAciklama;
    TMuhasebeKoduEdit *edtMuhasebeKoduPos;
    TMuhasebeKoduEdit *edtMuhasebeKoduPosIade;

protected:
    QString Validate() const override;
};
