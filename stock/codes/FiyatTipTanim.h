#pragma once
#include "core/forms/KodTanim.h"

#include <functional>

class QComboBox;
class QLineEdit;
class TLookupEdit;
class TNumberEdit;
class TfrmlstMain;

// The price types ("Fiyat Tip Tanımları"): name, VAT flag, purchase or sales,
// currency, validity, default profit and expense percentages and which of the
// item's units the type prices.
class TfrmFiyatTipTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmFiyatTipTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtAciklama;
    QComboBox *cbxKDVDurumu;
    QComboBox *cbxAlisSatis;
    QLineEdit *edtDovizID; // hidden
    TLookupEdit *edtDovizTipi;
    QComboBox *cbxGecerliFiyat;
    TNumberEdit *edtKarYuzde;
    TNumberEdit *edtMasrafYuzde;
    QComboBox *cbxBirim;

    // Leaves the currency and the unit choice as they are: a new row starts
    // with those of the row shown before.
    void Clear() override;
    void spBrowseAfterScroll() override;
    // The currency button: the currency list, modal, writing ID and DOVIZADI back.

protected:
    // The lists as their first letters, the rounded percentages, the unit's index.
    void SetParameters(TStoredProc &AProc) override;
};
