#pragma once
// What an invoice uses to be settled from its own form: the chooser
// "Seçenekler" of how (cash, bank, card or an earlier voucher), and the list
// of the vouchers whose lines settle the invoice.
#include "core/forms/ListMain.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QButtonGroup;
class QGroupBox;
class TConnection;

// The invoice the earlier-vouchers list reads when it opens (0: every
// settling voucher). Set just before the list is made and reset after it.
inline qint64 ListFaturaID = 0;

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

// "Ödeme - Tahsilat Listesi": the vouchers of ListFaturaID; the chosen row
// gives BELGEID and ISLEMTIPI (1 cash voucher, 2 bank voucher).
class TfrmlstFaturaKasaBanka : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstFaturaKasaBanka(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
