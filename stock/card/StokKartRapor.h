#pragma once
#include "core/forms/MovementReportTools.h"
#include "core/text/Decimal.h"
#include "stock/card/StokKartPage.h"

#include <QDate>
#include <QString>

class QAction;
class QChartView;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class TDataSet;
class TLookupEdit;
class TReportGrid;
class TReportGridView;

// The in-period totals of a movement report: what came in and went out in the
// range itself, without the balance carried into it.
struct TStokDonemToplam {
    TDecimal Giren;
    TDecimal Cikan;
    TDecimal Bakiye;
    TDecimal Tutar;
};

namespace StokKartRapor {
using MovementReport::DateText;
using MovementReport::ParseDate;
// The totals of a movement report's rows; a first row of movement type 0 is the
// carried-over balance and is taken out again. In and out count with their
// absolute values (a return booked with a negative quantity still counts as a
// movement), the amount as the absolute value of its sum.
TStokDonemToplam DonemToplam(const TDataSet &ARows);
} // namespace StokKartRapor

// What the report pages share: each has its own date range and warehouse
// filter; nothing they do writes to the database.
class TStokRaporPage : public TStokKartPage {
    Q_OBJECT
public:
    TStokRaporPage(IStokKart &ACard, TStokKartPageDef ADef, QWidget *AParent = nullptr);
    bool IsReportPage() const override { return true; }

    // A change of the card's stock: every report set closes and the totals go
    // back to 0, so that no report of another stock stays on screen.
    virtual void StockChanged() = 0;

protected:
    void ClearPage() override { StockChanged(); }
    // Builds the filter row (first date, last date, warehouse) into the entry
    // panel; the dates start at the first of January and today.
    void BuildFilter(QLineEdit *&AIlk, QLineEdit *&ASon, TLookupEdit *&ADepoKodu,
                     QLineEdit *&ADepoID, const QString &AIlkName, const QString &ASonName,
                     const QString &ADepoKoduName, const QString &ADepoIDName);
    // The two date checks of "Rapor Al", each raised into the error box.
    bool CheckDates(QLineEdit *AIlk, QLineEdit *ASon);
    // The common parameters: the stock, the warehouse when one is chosen and,
    // with ADates, the range.
    void SetReportParams(TStoredProc &AProc, QLineEdit *ADepoID, QLineEdit *AIlk, QLineEdit *ASon,
                         bool ADates);
    // "Excel'e Gönder": asks for a file and writes the grid level there.
    void ExportGrid(TReportGrid *AGrid);
    // The preview with the three header lines: title, empty, stock and range.
    void Preview(TReportGrid *AGrid, const QString &ATitle, QLineEdit *AIlk, QLineEdit *ASon);
    QWidget *fFilter = nullptr;
    QHBoxLayout *fFilterLayout = nullptr;
    // The warehouse filters, kept apart from the page's (empty) row fields.
    TFieldBindings fCriteria;
};

// "Hareketler": the stock's movements in a range, its balances per warehouse
// and the monthly totals by amount and by quantity with their charts.
class TStokHareketPage : public TStokRaporPage {
    Q_OBJECT
public:
    explicit TStokHareketPage(IStokKart &ACard, int AIndex = -1, QWidget *AParent = nullptr);
    ~TStokHareketPage() override;

    // The related stocks' page: while its set holds a row the report reads the
    // related stocks' movements too.
    void SetRelatedPage(const TStokKartPage *APage) { fRelated = APage; }
    bool HasRelatedStocks() const;

    // "Rapor Al"; false when a check refused it or the database failed.
    bool btnHareketClick();
    void btnExcelClick();
    // The movement grid's preview, after the card offered its print designs.
    void PrintPreview();
    // A double click on the movement or a monthly grid.
    void OpenCurrentDocument();
    void StockChanged() override;
    // The grids' layouts under the card's name, as the card opens and closes.
    void RestoreLayouts();
    void SaveLayouts() const;
    // "Tamam" of the column chooser.
    void ApplyColumnChoice();
    const TStokDonemToplam &Toplam() const { return fToplam; }

    QLineEdit *edtIlkTarih;
    QLineEdit *edtSonTarih;
    TLookupEdit *edtDepoKodu;
    QLineEdit *edtDepoID;
    QPushButton *btnHareket;
    QPushButton *btnExcel;
    QPushButton *btnYazdir;
    QTabWidget *pgRapor;
    QWidget *tbsHareket;
    QWidget *tbsDepo;
    TReportGrid *grdHareket;
    TReportGrid *grdDepo;
    TReportGrid *grdYear;
    TReportGrid *grdYearMiktar;
    QChartView *chrYear;
    QChartView *chrYearMiktar;
    QLineEdit *edtGirenTop;
    QLineEdit *edtCikanTop;
    QLineEdit *edtBakiyeTop;
    QLineEdit *edtTutarTop;
    QWidget *pnlColumns;
    QListWidget *lstColumns;
    QMenu *popHareket;
    // The cost and transfer items: their work belongs to the card, which
    // connects their triggered signals.
    QAction *mnuFaturaMaliyetDetayi;
    QAction *mnuGenelMaliyetDetayi;
    QAction *mnuStokHareketVirmani;
    // Shows the invoice cost item only for an invoice row (movement type 1).
    void UpdateMenuItems();

private:
    void ShowTotals();
    void FillChart(QChartView *AChart, const TDataSet &AMonths);
    const TStokKartPage *fRelated = nullptr;
    TStokDonemToplam fToplam;
    bool fReported = false;
};

// "Sipariş": the stock's order lines in a range.
class TStokSiparisPage : public TStokRaporPage {
    Q_OBJECT
public:
    explicit TStokSiparisPage(IStokKart &ACard, int AIndex = -1, QWidget *AParent = nullptr);
    bool btnSiparisHareketClick();
    void btnSiparisExcelClick();
    void btnSiparisPrintClick();
    // A double click or "Evrak Kaydı".
    void OpenCurrentDocument();
    void StockChanged() override;

    QLineEdit *edtIlkTarihSiparis;
    QLineEdit *edtSonTarihSiparis;
    TLookupEdit *edtDepoKoduSiparis;
    QLineEdit *edtDepoIDSiparis;
    QPushButton *btnSiparisHareket;
    QPushButton *btnSiparisExcel;
    QPushButton *btnSiparisPrint;
    TReportGrid *grdSiparis;
    QMenu *popSiparis;

private:
    bool fReported = false;
};

// "İrs.li Hareket": the stock's movements counted by waybill.
class TStokIrsaliyePage : public TStokRaporPage {
    Q_OBJECT
public:
    explicit TStokIrsaliyePage(IStokKart &ACard, int AIndex = -1, QWidget *AParent = nullptr);
    // The card shows the page only when the company setting STOKIRSALIYEHAREKET is 1.
    static bool IsVisibleFor(TConnection &AConn);

    bool btnIrsHareketClick();
    void btnIrsExcelClick();
    void btnIrsPrintClick();
    void OpenCurrentDocument();
    void StockChanged() override;
    void RestoreLayouts();
    void SaveLayouts() const;
    void ApplyColumnChoice();
    const TStokDonemToplam &Toplam() const { return fToplam; }

    QLineEdit *edtIrsIlkTarih;
    QLineEdit *edtIrsSonTarih;
    TLookupEdit *edtIrsDepoKodu;
    QLineEdit *edtIrsDepoID;
    QPushButton *btnIrsHareket;
    QPushButton *btnIrsExcel;
    QPushButton *btnIrsPrint;
    TReportGrid *grdIrsHareket;
    QLineEdit *edtIrsGirenTop;
    QLineEdit *edtIrsCikanTop;
    QLineEdit *edtIrsBakiyeTop;
    QLineEdit *edtIrsTutarTop;
    QWidget *pnlColumnsIrs;
    QListWidget *lstColumnsIrs;
    QMenu *popIrsHareket;
    QAction *mnuIrsFaturaMaliyetDetayi;
    QAction *mnuIrsGenelMaliyetDetayi;
    void UpdateMenuItems();

private:
    TStokDonemToplam fToplam;
    bool fReported = false;
};
