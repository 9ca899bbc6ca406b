#pragma once
#include "core/forms/KodTanim.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class TNumberEdit;

// The stock special codes ("Stok Özel Kod Tanımları"): the values each of the
// ten slots may take, with the default profit percentage, the days of sales an
// order should cover and the stock turnover days; the caption of the row's
// slot is shown, not edited. The monthly targets of a saved value are kept in
// the target dialog (OzelKodStokDetay.h).
class TfrmOzelKodStokTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmOzelKodStokTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QSpinBox *edtOzelKodNo;
    QLineEdit *edtOzelKod;
    TNumberEdit *edtKarYuzde;
    TNumberEdit *edtKacGSip;
    TNumberEdit *edtSDG;
    QLineEdit *edtAciklama;
    QPushButton *btnHedefCiro;

    // New keeps the slot and shows its caption.
    void btnNewClick() override;
    // The special-code list of every slot; the chosen row is shown.
    void btnSearchClick() override;
    // Leaving the profit field: only 0 to 999.99 is kept.
    void edtKarYuzdeExit();
    // The monthly targets of the saved value shown.
    void btnHedefCiroClick();

protected:
    QString Validate() const override;
};
