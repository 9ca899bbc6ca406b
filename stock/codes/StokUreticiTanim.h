#pragma once
#include "core/forms/KodTanim.h"

// The manufacturers ("Üretici Tanımları"): one name per manufacturer.
class TfrmStokUreticiTanim : public TfrmKodAdTanim {
    Q_OBJECT
public:
    explicit TfrmStokUreticiTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtUretici;
};
