#pragma once
// What an invoice uses to be settled from its own form: the chooser
// "Seçenekler" of how (cash, bank, card or an earlier voucher), and the list
// of the vouchers whose lines settle the invoice.
#include "core/forms/ListMain.h"
#include "money/MoneyListValues.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QButtonGroup;
class QGroupBox;
class TConnection;

// "Seçenekler": four choices of a collection (AIsOdeme false) or a payment;
// the first is selected. Modal; the chosen position is ItemIndex().
class TfrmFaturaOdemeSecim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFaturaOdemeSecim(bool AIsOdeme, QWidget *parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    // The items' captions, in order.
    QStringList Items() const;

    QGroupBox *rgpSecim;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QButtonGroup *fGroup;
};

// "Ödeme - Tahsilat Listesi": the vouchers of ListFaturaID (MoneyListValues.h),
// which it sets back to 0 when it closes; the chosen row gives BELGEID and
// ISLEMTIPI (1 cash voucher, 2 bank voucher, 3 company-card payment, 4 card
// collection).
class TfrmlstFaturaKasaBanka : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstFaturaKasaBanka(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmlstFaturaKasaBanka() override;
    void done(int AResult) override;

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
