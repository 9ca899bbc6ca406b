#pragma once
#include "core/forms/FieldBindings.h"
#include "core/text/Decimal.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTabWidget;
class TConnection;
class TDataSet;
class TListGrid;
class TLookupEdit;
class TStoredProc;

// The balance footer of a monthly grid: |sum of GIREN| − |sum of CIKAN|; the
// return columns take no part in it.
TDecimal AylikBakiyeFooter(const TDataSet &ARows);

class TfrmStokBakiyeYillikRaporu : public QDialog {
    Q_OBJECT
public:
    TfrmStokBakiyeYillikRaporu(const QString &AStokID, const QString &AStokAdi,
                               TConnection *AConn = nullptr);
    ~TfrmStokBakiyeYillikRaporu() override;

    void btnRaporClick();

    QString fStokID;
    TLookupEdit *edtDepoKodu;
    QLineEdit *edtDepoID;
    QPushButton *btnRapor;
    QPushButton *btnKapat;
    QTabWidget *pgRapor;
    TListGrid *grdMiktar;
    TListGrid *grdTutar;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    TStoredProc *spRapor;
    TFieldBindings fCriteria;
};

extern TfrmStokBakiyeYillikRaporu *frmStokBakiyeYillikRaporu;
