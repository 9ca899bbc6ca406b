#pragma once
#include "accounts/reports/CariRaporAddon.h"

// The criteria of the account-list reports of today's figures: the base
// form's period hidden, cbxGrupTipi with the accounts' captions, "Cari
// Seçimi" with "Tüm Cariler" ticked, and the report's own check box (AName,
// ACaption, AChecked), which it returns; then the grid commands with the
// row's "Cari Kartı".
QCheckBox *AddCariListeKriterleri(TfrmCariRaporTanim &AForm, const QString &AName,
                                  const QString &ACaption, bool AChecked);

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
