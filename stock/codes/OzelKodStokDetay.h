#pragma once
#include "core/text/Decimal.h"

#include <QDialog>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;
class TConnection;

// The monthly turnover targets of one stock special code per warehouse
// ("Özel Kod Hedef Ciro Detayları"). Row 0 of the grid holds the headings,
// then one row per warehouse, then the total row; the columns are the row
// number (hidden), the warehouse, the twelve months, the row total, the
// warehouse ID (hidden) and the row kind (hidden: "0" a warehouse, "1" the
// totals). Nothing is written until "Kayıt".
class TfrmOzelKodStokDetay : public QDialog {
    Q_OBJECT
public:
    // The columns of the grid.
    enum {
        colNo = 0,
        colDepo = 1,
        colOcak = 2,
        colAralik = 13,
        colToplam = 14,
        colDepoID = 15,
        colTip = 16,
        colCount = 17
    };

    TfrmOzelKodStokDetay(qint64 OzelKodID, const QString &OzelKod, QWidget *parent = nullptr,
                         TConnection *AConn = nullptr);

    qint64 OzelKodID() const { return fOzelKodID; }

    // Reads the targets: of this code, or (AWithCode false) the warehouses
    // without any amounts.
    void LoadGrid(bool AWithCode);
    // The row totals and the total row.
    void CalculateTotals();
    // A month cell was left: a negative value becomes 0, the value is written
    // in the grid's format and the totals follow.
    void CellLeft(int ARow, int ACol);
    // The current month cell's value into the same column of every warehouse
    // row below it.
    void AltSatirlaraUygula();
    // The current month cell's value into the months to its right, up to
    // December, on a warehouse row.
    void SagaDogruUygula();
    void btnTemizleClick();
    void btnExcelClick();
    // Saves every month of every warehouse row in one transaction and closes
    // with OK; false when nothing was saved.
    bool btnKayitClick();

    // A cell as a number: thousand separators ignored, anything else 0.
    TDecimal CellValue(int ARow, int ACol) const;
    QString CellText(int ARow, int ACol) const;
    void SetCellText(int ARow, int ACol, const QString &AText);
    bool IsWarehouseRow(int ARow) const;
    bool IsMonthColumn(int ACol) const { return ACol >= colOcak && ACol <= colAralik; }

    QTableWidget *grdMain;
    QMenu *popGrid;
    QAction *mnuAltSatirlaraUygula;
    QAction *mnuSagaDogruUygula;
    QPushButton *btnTemizle;
    QPushButton *btnExcel;
    QPushButton *btnKayit;
    QPushButton *btnIptal;

private:
    void PaintRows();
    TConnection &Conn() const;

    qint64 fOzelKodID;
    TConnection *fConn;
    bool fFilling = false;
};
