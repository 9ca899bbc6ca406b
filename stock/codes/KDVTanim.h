#pragma once
#include "core/forms/KodTanim.h"

#include <QLineEdit>
#include <functional>
#include <optional>

class QSpinBox;

// A general-ledger account code field: typed freely (not looked up), emptied
// whole by Delete or Backspace, and filled from the chart of accounts through
// its button.
class TMuhasebeKoduEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMuhasebeKoduEdit(QWidget *parent = nullptr);

    // The button's action: the chart of accounts (Hooks().Ledger.PickAccountCode);
    // a confirmed code replaces the text. Until the ledger installs its list
    // the button offers nothing and the code is typed.
    void Pick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The VAT rates ("KDV Tanımları"): the whole-number percentage, a description
// and the eight ledger codes, which must all be given when the company keeps
// its books here (setting MUHASEBE = "1").
class TfrmKDVTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmKDVTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QSpinBox *edtKDV;
    QLineEdit *edtAciklama;
    TMuhasebeKoduEdit *edtMuhasebeKoduAlis;
    TMuhasebeKoduEdit *edtMuhasebeKoduSatis;
    TMuhasebeKoduEdit *edtMuhasebeKoduPos;
    TMuhasebeKoduEdit *edtMuhasebeKoduAlisIade;
    TMuhasebeKoduEdit *edtMuhasebeKoduSatisIade;
    TMuhasebeKoduEdit *edtMuhasebeKoduPosIade;
    TMuhasebeKoduEdit *edtMuhasebeKoduTevkifatAlis;
    TMuhasebeKoduEdit *edtMuhasebeKoduTevkifatSatis;

protected:
    // The ledger codes, required when the company keeps its books here.
    QString Validate() const override;
};
