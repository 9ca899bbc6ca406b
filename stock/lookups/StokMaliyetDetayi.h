#pragma once
#include "core/text/Decimal.h"

#include <QDialog>
#include <QString>
#include <functional>

class QListWidget;
class QMenu;
class QPushButton;
class QWidget;
class TConnection;
class TDataSet;
class TDateEdit;
class TDocumentGrid;
class TListGrid;
class TStoredProc;

// A purchase document form that takes an earlier purchase line's price and
// discounts into its active line. The purchase invoice, purchase return
// invoice, purchase order, purchase waybill and purchase return waybill forms
// implement it; their line grids name the columns by their headers ("Miktar",
// "Fiyat", "İsk1" … "İsk6", "İskTutar").
class IStokMaliyetHedef {
public:
    virtual ~IStokMaliyetHedef() = default;
    // The document's "KDV Dahil" combo shows "Evet".
    virtual bool MaliyetHedefKDVDahil() const = 0;
    virtual TDocumentGrid *MaliyetHedefGrid() const = 0;
    virtual int MaliyetHedefActiveRow() const = 0;
    // The document form's own recalculation of the line and the totals.
    virtual void MaliyetHedefCalculateRow(int ARow) = 0;
};

// The open document form that receives a line for a movement type: each of
// the purchase document forms registers the reach of its program-wide instance
// for its own type (1, 3, 5, 7, 9); other types have no target.
using TStokMaliyetHedefInstance = std::function<IStokMaliyetHedef *()>;
void RegisterStokMaliyetHedef(int AHareketTipID, TStokMaliyetHedefInstance AInstance);
IStokMaliyetHedef *StokMaliyetHedef(int AHareketTipID);

// What a double click takes from a cost row.
struct TMaliyetSatiri {
    QString Iskonto[6];
    QString BirimFiyati;
    TDecimal IskontoTutar;
    TDecimal Miktar;
    TDecimal KDV;
    bool IsKDVDahil = false;
};
TMaliyetSatiri MaliyetSatiriOku(const TDataSet &ARows, int ARow);
// The discount per unit of the row (to a unit price's 17 decimals); a row
// without a quantity gives none.
TDecimal BirimIskonto(const TMaliyetSatiri &ASatir);
// The price converted to the target's VAT inclusion, rounded to 6 decimals.
TDecimal HedefFiyat(const TMaliyetSatiri &ASatir, bool AHedefKDVDahil);
// Writes the row into the target's active line and recalculates it.
void MaliyetSatiriAktar(const TMaliyetSatiri &ASatir, IStokMaliyetHedef &AHedef);

class TfrmStokMaliyetDetayi : public QDialog {
    Q_OBJECT
public:
    TfrmStokMaliyetDetayi(const QString &AStokID, int AHareketTipID, TConnection *AConn = nullptr);
    ~TfrmStokMaliyetDetayi() override;

    void btnRaporClick();
    void btnExcelClick();
    // The focused row into the open document's line; true when it was taken.
    bool grdMainDblClick();
    void btnKolonTamamClick();

    QString fStokID;
    int fHareketTipID = 0;

    TDateEdit *edtIlkTarih;
    TDateEdit *edtSonTarih;
    QPushButton *btnRapor;
    QPushButton *btnTamam;
    QPushButton *btnKapat;
    QPushButton *btnExcel;
    TListGrid *grdMain;
    QWidget *pnlKolon;
    QListWidget *lstKolon;
    QPushButton *btnKolonTamam;
    QMenu *popGrid;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    TStoredProc *spRapor;
};

extern TfrmStokMaliyetDetayi *frmStokMaliyetDetayi;
