#pragma once
#include "core/forms/FieldBindings.h"
#include "core/text/Decimal.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TConnection;
class TLookupEdit;
class TLookupField;
class TNumberEdit;

// "Döviz Seçimi": puts one document line into another currency. The caller
// passes the line's currency, the rate side (0 buying, 1 selling), the amount
// in local currency, the rate and the amount in the currency, shows it
// modally and after OK reads edtDovizID, edtDovizKuru, edtDovizTutar and
// edtAraToplam. The picker never writes to the database.
class TfrmDovizSecim : public QDialog {
    Q_OBJECT
public:
    TfrmDovizSecim(int ADovizID, int AAlisSatis, const TDecimal &AAraToplam,
                   const TDecimal &ADovizKuru, const TDecimal &ADovizTutar,
                   QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // The "Döviz Tipi" button (F10): the currency list, then its current rate.
    void edtDovizTipiButtonClick();
    // The chosen currency's current rate of the dialog's side.
    void TakeCurrentRate();
    void edtDovizKuruExit();
    void edtDovizTutarExit();
    // "Tutar" as the last computation left it, exactly.
    const TDecimal &AraToplam() const { return fAraToplam; }

    TLookupEdit *edtDovizTipi;
    QLineEdit *edtDovizID;
    TNumberEdit *edtAraToplam;
    TNumberEdit *edtDovizKuru;
    TNumberEdit *edtDovizTutar;
    QPushButton *btnTamam;
    QPushButton *btnKapat;
    int fAlisSatis;

protected:
    void showEvent(QShowEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    // A rate that is not above 0 becomes 1.
    void NormaliseRate();
    // "Tutar" = "Döviz Tutarı" x "Döviz Kuru", not rounded.
    void Recompute();

    TConnection *fConn;
    TDecimal fAraToplam;
    TFieldBindings fBindings;
    TLookupField *fDoviz;
};
