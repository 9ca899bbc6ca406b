#pragma once
#include "core/forms/FieldBindings.h"
#include "core/text/Decimal.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TConnection;
class TDataSet;
class TDateEdit;
class TListGrid;
class TLookupEdit;
class TNumberEdit;
class TStoredProc;

// The pop-ups' "Depo Kodu" lookup is the warehouse list of the accounts
// folder (WarehouseCriterion); until it is installed the button chooses
// nothing.

// What the movement grid's footer shows over the given rows: the entered and
// issued quantities as sums of absolute values, and their difference.
struct THareketToplam {
    TDecimal Giren;
    TDecimal Cikan;
    TDecimal Bakiye;
    TDecimal Tutar; // the plain sum of the amounts
};
THareketToplam HareketFooter(const TDataSet &ARows);
// The period's own totals: the footer without the opening row (type 0) that
// carries the balance into the period; the amount as an absolute value.
THareketToplam DonemIciToplam(const TDataSet &ARows);

// A bar chart with the series "GİREN" and "ÇIKAN" of monthly rows (AY ascending,
// AYACIKLAMA as the labels).
QWidget *NewMonthlyChart(QWidget *AParent);
void FillMonthlyChart(QWidget *AChart, const TDataSet &AMonths);

class TfrmStokHareketRaporu : public QDialog {
    Q_OBJECT
public:
    TfrmStokHareketRaporu(const QString &AStokID, const QString &AStokAdi,
                          TConnection *AConn = nullptr);
    ~TfrmStokHareketRaporu() override;

    void btnRaporClick();
    void btnYazdirClick();
    void btnExcelClick();
    QString PrintHeader() const;

    QString fStokID;
    QString fStokAdi;

    TDateEdit *edtIlkTarih;
    TDateEdit *edtSonTarih;
    TLookupEdit *edtDepoKodu;
    QLineEdit *edtDepoID;
    QPushButton *btnYazdir;
    QPushButton *btnExcel;
    QPushButton *btnRapor;
    QPushButton *btnKapat;
    QTabWidget *pgRapor;
    TListGrid *grdHareket;
    TListGrid *grdDepo;
    TListGrid *grdAyTutar;
    TListGrid *grdAyMiktar;
    QWidget *chtTutar;
    QWidget *chtMiktar;
    TNumberEdit *edtGiren;
    TNumberEdit *edtCikan;
    TNumberEdit *edtBakiye;
    TNumberEdit *edtTutar;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
    void UpdateFooter();
    TStoredProc *spRapor;
    TStoredProc *spDepo;
    TFieldBindings fCriteria;
};

// The form's program-wide instance; cleared when the form closes.
extern TfrmStokHareketRaporu *frmStokHareketRaporu;
