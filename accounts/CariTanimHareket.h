#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QChartView;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QLineEdit;
class TConnection;
class TCariDekontPanel;
class TReportGrid;

// The account's movements between two dates: the statement with its balances,
// the monthly summary with its chart and, on the card, the credit-sale lines
// and the debit/credit notes. The account card's movement page and the quick
// card's "HAREKET" page both show it; nothing here writes to the database but
// the notes.
class TCariHareketPanel : public QWidget {
    Q_OBJECT
public:
    // AWithNotes: the card's panel (notes, credit-sale tab, column chooser);
    // without: the quick card's.
    TCariHareketPanel(TConnection &AConn, const QString &AFormName, bool AWithNotes,
                      QWidget *AParent = nullptr);
    ~TCariHareketPanel() override;

    // The loaded account ("" none). A change closes the report shown.
    void SetAccount(const QString &AID, const QString &AName);
    QString AccountID() const { return fCariID; }
    bool WithNotes() const { return fWithNotes; }

    // "Rapor Al"; false when a date check refused it or the database failed.
    bool btnRaporClick();
    // The card's page change: the movement and monthly sets close, the totals
    // go back to 0 and the first tab comes to the front.
    void CloseReport();
    bool HasReport() const { return fReported; }
    // The movement grid's preview; the card offers its own print designs first.
    void PrintPreview();
    // The preview's page settings and header lines, as PrintPreview sets them.
    void PreparePreview();
    // "Excel'e Gönder": the movement grid on the first tab, else the monthly grid.
    void btnExcelClick();
    // The grid layout under the form's name + "_grdHareket".
    void RestoreLayout();
    void SaveLayout() const;
    // Notes: "Kayıt" follows the update right, "Sil" the card's delete button.
    void SetNoteRights(bool ACanUpdate, bool ACanDelete);

    // A double click on a movement row: a note opens in the note panel,
    // anything else the document behind it.
    void grdHareketDblClick();
    // A double click on a credit-sale row.
    void grdVeresiyeDblClick();
    // "Cari Hareket Dekontu": a new note (nothing without an account).
    void btnDekontClick();
    // "Tamam" of the column chooser.
    void ApplyColumnChoice();

    QLineEdit *edtIlkTarih = nullptr;
    QLineEdit *edtSonTarih = nullptr;
    QPushButton *btnRapor = nullptr;
    QPushButton *btnYazdir = nullptr;
    QPushButton *btnExcel = nullptr;  // the card's panel only
    QPushButton *btnDekont = nullptr; // the card's panel only
    QTabWidget *pgRapor = nullptr;
    QWidget *tbsHareketRaporu = nullptr;
    QWidget *tbsYillikRapor = nullptr;
    QWidget *tbsYillikGrafik = nullptr;
    QWidget *tbsVeresiye = nullptr; // the card's panel only
    TReportGrid *grdHareket = nullptr;
    TReportGrid *grdYear = nullptr;
    TReportGrid *grdVeresiye = nullptr; // the card's panel only
    QChartView *chrYear = nullptr;
    QLineEdit *edtBorcTop = nullptr;
    QLineEdit *edtAlacakTop = nullptr;
    QLineEdit *edtBakiyeTop = nullptr;
    QWidget *pnlColumns = nullptr; // the card's panel only
    QListWidget *lstColumns = nullptr;
    QMenu *popHareket = nullptr;
    TCariDekontPanel *pnlDekont = nullptr; // the card's panel only

    // Where a row's document opens (movement type, document ID, both as
    // texts): the document router, unless a caller puts another here.
    std::function<bool(const QString &, const QString &)> DocumentOpener;

signals:
    // A note was saved or deleted: the card reads the account again.
    void AccountChanged();
    // "Yazdır" of the card's panel: the card offers its print designs and then
    // calls PrintPreview. Nobody connected: the preview at once.
    void PrintRequested();

private:
    void BuildCriteria();
    void BuildTabs();
    void BuildGrids();
    void ShowTotals();
    void NoteDone();
    void ClearReport(bool AVeresiye);
    // The focused row of a grid a double click acts on; -1 (after the
    // warning) without a report.
    int ClickedRow(TReportGrid *AGrid, bool AReported) const;

    TConnection &fConn;
    QString fFormName;
    bool fWithNotes;
    QString fCariID;
    QString fCariAdi;
    bool fReported = false;
    bool fVeresiyeReported = false;
    // The movement grid's columns the chooser offers: those shown at creation.
    QStringList fOffered;
};
