#pragma once
#include "core/forms/FieldBindings.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TConnection;
class TDecimal;
class TLookupEdit;

// One entry of the label-type list.
class TEtiket {
public:
    explicit TEtiket(int AID) : fID(AID) {}
    int fID;
};

// "Toplu Etiket Basımı": the products to label in one grid, printed row by
// row through the label routine. One instance at a time (frmTopluEtiketBasimi).
class TfrmTopluEtiketBasimi : public QDialog {
    Q_OBJECT
public:
    // The grid's columns.
    enum {
        colNo,
        colBarkod,
        colStokAdi,
        colGrup,
        colEskiFiyat,
        colYeniFiyat,
        colAdet,
        colOnay,
        colID,
        colLogID,
        colBarkodTipID,
        colIsInsert,
        colAciklama,
        colCount
    };

    explicit TfrmTopluEtiketBasimi(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmTopluEtiketBasimi() override;

    QDateTimeEdit *dtpIlkTarih;
    QDateTimeEdit *dtpSonTarih;
    QLineEdit *edtFiyatTipID;
    TLookupEdit *edtFiyatTipi;
    QButtonGroup *rgSecenekler;
    QComboBox *cbxGrupTipi;
    QLineEdit *edtGrupID;
    TLookupEdit *edtGrupSecimi;
    QPushButton *btnListele;
    QPushButton *btnTemizle;
    QPushButton *btnStokSecimi;
    QLabel *lblInfo;
    QTableWidget *grdMain;
    QMenu *popGrid;
    QAction *mnuAltSatirlaraUygula;
    QAction *mnuFiyatGuncelle;
    QAction *mnuBakiyeHesapla;
    QAction *mnuInsertOnay;
    QAction *mnuUrunImport;
    QAction *mnuExcelExport;
    QPlainTextEdit *memHatalar;
    QProgressBar *pbDurum;
    QComboBox *cbxEtiketTipi;
    QSpinBox *edtBolumKatsayisi;
    QComboBox *cbxPrinter;
    QPushButton *btnBarkodBas;
    QPushButton *btnKapat;

    // The grid's rows as the user counts them: the header row too.
    int RowCount() const;
    // The 0-based grid row the next chosen stock or imported line goes to.
    int CurrentRow() const { return fCurrentRow; }
    QString Cell(int ARow, int ACol) const;
    void SetCell(int ARow, int ACol, const QString &AText);
    bool IsChecked(int ARow) const;
    void SetChecked(int ARow, bool AChecked);

    // The rows of the program-wide grid value list, replacing the grid's.
    void ShowGridValues();
    void btnListeleClick();
    void btnStokSecimiClick();
    void btnTemizleClick();
    // A barcode typed into the row; false when it was refused (and removed).
    bool BarkodEntered(int ARow);
    void mnuFiyatGuncelleClick();
    void mnuBakiyeHesaplaClick();
    void mnuAltSatirlaraUygulaClick();
    void mnuInsertOnayClick();
    void mnuUrunImportClick();
    void mnuExcelExportClick();
    // "Bölüm Katsayısı" left: each count as it stood before the first
    // division, divided by the number now in the field.
    void edtBolumKatsayisiExit();
    void HeaderClicked(int ACol);
    void btnBarkodBasClick();

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TConnection &Connection() const;
    bool HasFiyatTip(const QString &ARefusal);
    void ResetGrid(int ADataRows);
    void Renumber();
    void FillRow(int ARow, const QString &ABarkod, const QString &AStokAdi,
                 const TDecimal &AEskiFiyat, const TDecimal &AYeniFiyat, const QString &AAdet,
                 bool AOnay, const QVariant &AStokID, const QVariant &ALogID,
                 const QVariant &ABarkodTipID);
    // A cell the user has just typed into (and left).
    void CellTyped(int ARow, int ACol);
    QString GrupAdi(const QVariant &AStokID);
    void Paint();
    // The group lookup's list for the group type chosen.
    void SetGrupList();

    TConnection *fConn;
    TFieldBindings fBindings;
    std::vector<std::unique_ptr<TEtiket>> fEtiketler;
    int fCurrentRow = 0;
    bool fFilling = false;
};

// The open bulk form, empty while none is open.
extern QPointer<TfrmTopluEtiketBasimi> frmTopluEtiketBasimi;
// The open form brought to the front, or a new one made; shown modally (the
// menu) or beside the caller (a document). The form in either case.
TfrmTopluEtiketBasimi *ShowTopluEtiketBasimi(bool AModal);
