#pragma once
#include "core/forms/KodTanim.h"

// The shelves ("Reyon Tanımları"): the shelf's name; its code is computed by
// the list and only shown.
class TfrmStokReyonTanim : public TfrmKodAdTanim {
    Q_OBJECT
public:
    explicit TfrmStokReyonTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtReyon;
};
