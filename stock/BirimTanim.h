#pragma once
#include "core/Tanim.h"

class QLabel;
class QLineEdit;

// The units of measure ("Birim Tanımları"): the unit's name and its e-invoice
// code, the list of all units below.
class TfrmBirimTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmBirimTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtBirim;
    QLineEdit *edtEFaturaKodu;
    QLabel *lblNot;

    void Clear() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void spBrowseAfterScroll() override;
};
