#pragma once
#include "accounts/reports/CariRaporAddon.h"

// "Cari Kredi & Risk Limit Raporu": the accounts' balances beside their
// credit and risk limits and what is left of them.
class TfrmCariKrediRiskLimitRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmCariKrediRiskLimitRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariKrediRiskLimitRapor() override;

    bool btnRaporClick() override;

    QCheckBox *chkBakiye;
};
