#pragma once
#include "core/forms/FieldBindings.h"
#include "core/forms/ListMain.h"
#include "core/hooks/Hook.h"
#include "core/text/Decimal.h"
#include "stock/lookups/StokLookupValues.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;
class TConnection;
class TLookupEdit;
class TLookupField;

// The stock lookups. Every list is created by its caller, given its targets
// with SetParameters, shown modally and deleted by the caller; what a list
// needs beyond that travels in the values of stock/StokLookupValues.h. AConn
// is the company connection unless given.

// One label as the stock list asks for it.
struct TStokLabelRequest {
    QString Barkod;
    int BarkodTipID = 0;
    TDecimal Fiyat;
    int EtiketID = 0;
    int Adet = 1;
    int PrinterIndex = 0;
};
// How the stock list prints a label: the shared label routine unless something
// else is installed. Returns the routine's error text (empty after success).
using TStokLabelPrinter = std::function<QString(const TStokLabelRequest &ARequest)>;
TStokLabelPrinter &StokListLabelPrinter();
// The pause between two labels sent to the printer (the printer needs it to
// take the next one); a plain wait unless something else is installed.
using TStokLabelPause = std::function<void(int AMilliseconds)>;
TStokLabelPause &StokListLabelPause();

// The forms that the stock list's popup commands open: the quick card, the
// pop-ups, the user assignment and the quick grouping, which include the
// stock lists themselves. InstallStockHooks installs them; a command whose
// form is not installed does nothing.
struct TStokListCommands {
    // The quick stock card, modal, on the stock (new-record or edit mode).
    // Returns the ID of the stock it saved, 0 when nothing was saved.
    THook<qint64(QWidget *AParent, qint64 AStokID, bool ANewRecord)> HizliStok{
        "StockList.HizliStok"};
    THook<void(QWidget *AParent, qint64 AStokID, const QString &ABarkod, const QString &AStokAdi)>
        DepoBakiyeleri{"StockList.DepoBakiyeleri"};
    THook<void(QWidget *AParent, qint64 AStokID, const QString &AStokAdi)> AylikBakiye{
        "StockList.AylikBakiye"};
    // VAT excluded, type "A", price 0.
    THook<void(QWidget *AParent, qint64 AStokID)> StokFiyatlari{"StockList.StokFiyatlari"};
    THook<void(QWidget *AParent, qint64 AStokID, const QString &AStokAdi)> FiyatMiktar{
        "StockList.FiyatMiktar"};
    // The user assignment of the stock (type "S"), modal.
    THook<void(QWidget *AParent, qint64 AStokID)> KullaniciIliskileri{
        "StockList.KullaniciIliskileri"};
    THook<void(QWidget *AParent, qint64 AStokID, const QString &AStokAdi)> StokHareket{
        "StockList.StokHareket"};
    // The quick grouping of the stocks, their IDs joined by ",".
    THook<void(QWidget *AParent, const QString &AIDs)> HizliGrup{"StockList.HizliGrup"};
};
TStokListCommands &StokListCommands();

// The filter edits of the stock lists open lists by form name
// ("frmlstUretici", "frmlstCari", "frmlstModel", "frmlstReyon"): the
// manufacturer and shelf lists are known here, the account and model lists
// are the hooks of their folders. A filter whose list is not there opens
// nothing.

// One filter edit of a stock list's panel: a lookup field (the text the user
// sees, the hidden edit with the chosen ID, the list it opens) and the
// parameter the ID goes to.
struct TStokFilter {
    int Tag = 0;
    QString Param;
    TLookupField *Lookup = nullptr;
    TLookupEdit *Edit = nullptr;
    QLineEdit *IDEdit = nullptr;
    QLabel *Label = nullptr;
    int OzelKodNo = 0; // 1-10 for a special code, 0 otherwise
    bool KeptByClear = false;
    QFrame *Panel = nullptr;
};

// What the two stock browses have in common: the group-type combo and the
// special-code filter panels.
class TfrmlstStokBase : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstStokBase(bool AMultiSelect, const QString &AIndexFieldName, const QString &ASetFieldName,
                    const QString &ASetFieldValue, QWidget *parent, TConnection *AConn);

    QComboBox *cbxGrupTipi;
    QFrame *pnlOzelKod;

    // The filter of a tag, nullptr when there is none.
    TStokFilter *FilterByTag(int ATag);
    const std::vector<TStokFilter> &Filters() const { return fFilters; }
    // The filter edit's button (and F10 in it): opens its list and writes the
    // choice back. Delete or Backspace in the edit empties it and its ID.
    void OpenFilterList(int ATag);
    void ClearFilter(int ATag);
    // "Temizle" of a panel: its edits and IDs emptied (the model and shelf
    // filters stay), then "Filtrele".
    void ClearPanel(QFrame *APanel);
    // "Filtrele": the search, and the panel hidden.
    void FilterPanel(QFrame *APanel);
    // The group-type combo changed: kept in LookupGrupTipi, searched again,
    // the group columns renamed.
    void GrupTipiChanged(int AIndex);

protected:
    QFrame *AddFilterPanel(const QString &AName);
    void AddOzelKodFilters(QFrame *APanel, int AFirstTag, bool AExcluding);
    void AddFilter(QFrame *APanel, int ATag, const QString &ACaption, const QString &AParam,
                   const QString &AListForm, const QString &ATextField, bool AKeptByClear);
    void FinishPanel(QFrame *APanel);
    // The filters' IDs into their parameters, each only when chosen.
    void SetFilterParameters(TStoredProc &DataSet, QFrame *APanel);
    void ShowPanel(QFrame *APanel);
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;
    void FormCreate() override;
    void RenameGroupColumns();

    TConnection *fConn = nullptr;

private:
    TFieldBindings fFilterBindings;
    std::vector<TStokFilter> fFilters;
};

// The main stock list ("Stok Listesi"): one row per barcode, searched by name,
// code or barcode, narrowed by two filter panels, and able to print shelf
// labels from the list.
class TfrmlstStok : public TfrmlstStokBase {
    Q_OBJECT
public:
    TfrmlstStok(bool AMultiSelect, const QString &AIndexFieldName, const QString &ASetFieldName,
                const QString &ASetFieldValue, QWidget *parent = nullptr,
                TConnection *AConn = nullptr);
    ~TfrmlstStok() override;

    QFrame *pnlOzelKodH;
    QCheckBox *chkBarkodBasimi;
    QComboBox *cbxEtiketTipi;
    QSpinBox *edtAdet;
    QComboBox *cbxPrinter;
    QLabel *lblLegend;

    // Labels for one row of the list, as Enter in the barcode or code search
    // and a double click print them.
    void PrintLabels(int ARow, int APauseMilliseconds);

    // The popup commands on the focused row; nothing without a row ID.
    void HizliStokYeni();       // F2
    void HizliStokDuzenle();    // F3
    void DepoBakiyeleri();      // Ctrl+Alt+B
    void AylikBakiye();         // Ctrl+X
    void StokFiyatlari();       // Ctrl+F
    void FiyatMiktar();         // Ctrl+Alt+M
    void KullaniciIliskileri(); // Ctrl+Alt+Y, administrators only
    void StokHareket();         // Ctrl+W, with the browse right on the stock card
    // The selection's popup: the chosen stocks to the quick grouping.
    void HizliGruplandirma(); // Ctrl+Alt+G

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    void FormCreate() override;
    void FormClose() override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;
    QColor grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) override;
    void grdListDBTableView1DblClick() override;

private:
    void LoadLabelTypes();
    void ShowLabelControls(bool AShow);
    void AddCommands();
    // The focused row's ID (0 when there is none) and a field of it.
    qint64 FocusedID() const;
    QString FocusedText(const QString &AFieldName) const;
};

// The stock card's jump list (F11 on the card): one row per stock.
class TfrmlstStokF11 : public TfrmlstStokBase {
    Q_OBJECT
public:
    explicit TfrmlstStokF11(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;
};

// Serial numbers of the stock in LookupStokID (0: of no stock); with
// AMultiSelect several at once, the chosen rows carrying SERINO and ACIKLAMA.
class TfrmlstSeriNo : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstSeriNo(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                           bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// Price changes of the stock in LookupStokID for the price type in LookupFiyatTipID.
class TfrmlstFiyatLog : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstFiyatLog(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// The related stocks, one row per relation between a main stock and a
// stock related to it; callers take STOKID (the main stock).
class TfrmlstStokiliski : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstStokiliski(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Units of the stock in LookupStokID.
class TfrmlstStokBirim : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstStokBirim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// Stocks of the branch in LookupSubeID.
class TfrmlstSubeStok : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstSubeStok(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// Price types of the side in LookupAlisSatis; callers take ID and ACIKLAMA.
class TfrmlstFiyatTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstFiyatTip(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
