#pragma once
#include "core/text/Decimal.h"

#include <QColor>
#include <QDialog>
#include <QString>

class QPushButton;
class TConnection;
class TListGrid;
class TStoredProc;

// The row colour of a price row by its TIP; invalid (the grid's own) for others.
QColor StokFiyatKarRowColor(int ATip);

// A stock's prices per price type with and without VAT and the profit.
class TfrmStokFiyatKarRaporu : public QDialog {
    Q_OBJECT
public:
    TfrmStokFiyatKarRaporu(const QString &AStokID, bool AIsKDVDahil, const QString &ATip,
                           const TDecimal &AFiyat, TConnection *AConn = nullptr);
    ~TfrmStokFiyatKarRaporu() override;

    void btnExcelClick();

    TListGrid *grdMain;
    QPushButton *btnTamam;
    QPushButton *btnKapat;
    QPushButton *btnExcel;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    TStoredProc *spRapor;
};

extern TfrmStokFiyatKarRaporu *frmStokFiyatKarRaporu;
