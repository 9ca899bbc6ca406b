#pragma once
#include "core/forms/KodTanim.h"

// The price groups ("Fiyat Grup Tanımları"): one name per group.
class TfrmStokFiyatGrupTanim : public TfrmKodAdTanim {
    Q_OBJECT
public:
    explicit TfrmStokFiyatGrupTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtGrup;
};
