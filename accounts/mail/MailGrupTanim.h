#pragma once
#include "core/forms/Tanim.h"

class QLineEdit;

// "Mail Grup Tanımları": the groups the company's e-mail addresses are kept
// in. The card names no code field, so it writes no change-log row.
class TfrmMailGrupTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmMailGrupTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void btnNewClick() override;
    bool btnSaveClick() override;

    QLineEdit *edtGrupAdi;
};
