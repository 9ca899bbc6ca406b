#pragma once
#include "core/forms/RaporTanim.h"
#include "core/hooks/Hook.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class TLookupEdit;
class TfrmlstMain;

// What a multi-selection of a report picks.
enum class TCariRaporSecim { Cari, Stok };

// A kind of multi-selection a higher folder brings (cash boxes, banks,
// cards, cheques ...): the names of its button and of its "all" box, its
// refusal, and how it picks, the chosen rows' IDs joined by "," ("" when its
// list was cancelled). A report hands it to AddSecim; Key names the kind's
// list among its report's lists for the program run.
struct TRaporSecimTuru {
    QString Key;
    QString ButtonName, ButtonCaption;
    QString TumuCaption;
    QString Refusal;
    std::function<QString(QWidget *AParent, TConnection &AConn)> Pick;
};

// Which account "Cari Kartı" opens: the criterion edtCariID or the focused
// row's CARIID.
enum class TCariKartKaynagi { Kriter, Satir };

// The header a successful run sets: the account name with the period, the
// period alone, or none (the base form's stays).
enum class TCariRaporBaslik { Hesap, Donem, Yok };

// The base of the account reports: the criteria pickers, the clearing keys,
// the multi-selections, the warehouse list, the run step, the headers and the
// grid commands, written once for all of them. A report, in its constructor:
// its objectName and caption, the criteria it uses through the Add...
// builders (each makes its controls with the names the reports share and
// leaves the others nullptr), its grid columns, then FormCreate(). Its
// btnRaporClick runs the base step, its own checks, then BeginRun, the
// parameters (SetOptional for optional criteria) and RunReport.
class TfrmCariRaporTanim : public TfrmRaporTanim {
    Q_OBJECT
public:
    // AConn is the company connection unless given.
    explicit TfrmCariRaporTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariRaporTanim() override;

    // --- Criteria builders; each adds captions and controls to ARow.
    // Account: edtCariKodu (lookup, the code), hidden edtCariID, read-only edtCariAdi.
    void AddCariPicker(QLayout *ARow);
    // Stock: edtStokKodu, hidden edtStokID, read-only edtStokAdi. With
    // ACariBagli the pick and the stock selection need the account first and
    // list only its stocks.
    void AddStokPicker(QLayout *ARow, bool ACariBagli = false);
    // Price type: edtFiyatTipi (the description), hidden edtFiyatTipID.
    void AddFiyatTipPicker(QLayout *ARow);
    // Cost centre: edtMasrafMerkezi (the description), hidden edtMasrafMerkeziID.
    void AddMasrafMerkeziPicker(QLayout *ARow);
    // Group or special code: cbxGrupOzelKod ("GRUP KODU", "ÖZEL KOD 1" ...),
    // edtGrupOzelKod, hidden edtGrupOzelKodID.
    void AddGrupOzelKodPicker(QLayout *ARow);
    // Group type: cbxGrupTipi, eleven items, a twelfth "ÜRETİCİ KODU" with
    // AUreticiKodu; the special-code items take the company's captions of kind
    // ATip ("C" accounts, "S" stocks) at FormCreate.
    void AddGrupTipi(QLayout *ARow, const QString &ATip, bool AUreticiKodu = false);
    // Multi-selection: the button ("Cari Seçimi" btnCariList or "Stok Seçimi"
    // btnStokList) and chkTumu ("Tüm Cariler" or "Tüm Stoklar", ATumu ticked).
    // With ACariBagli the stock selection needs the account first and lists
    // only its stocks.
    void AddSecim(QLayout *ARow, TCariRaporSecim AKind, bool ATumu = false,
                  bool ACariBagli = false);
    // A kind of a higher folder, with chkTumu ATumu ticked.
    void AddSecim(QLayout *ARow, const TRaporSecimTuru &AKind, bool ATumu = false);
    // Warehouses: lstDepo ("Depo Seçimi") with the user's branches' warehouses.
    void AddDepoList(QLayout *ARow);
    // The right-click menu of a check list: "Tümünü Seç" (Ctrl+U) and
    // "Seçimi Temizle" (Ctrl+T).
    void AddCheckListMenu(QListWidget *AList);
    // A captioned check list with that menu.
    QListWidget *AddCheckList(QLayout *ARow, const char *AName, const QString &ACaption);
    // Movement types of TBL_HAREKET_TIP among AIds, by ID, all ticked: the
    // description shown, the ID at Qt::UserRole.
    void FillTipList(QListWidget *AList, const std::vector<int> &AIds);
    // Delete or Backspace in these edits empties their pick (the whole choice
    // of a lookup criterion).
    void SetClearingKeys(std::initializer_list<QLineEdit *> AEdits);
    // "Cari Kartı" (Ctrl+C) from AKart, "Stok Kartı" (Ctrl+S), "Evrak Kaydı"
    // (Ctrl+E), after a separator in the grid menu; only those asked for.
    void AddGridCommands(std::optional<TCariKartKaynagi> AKart, bool AStokKarti, bool AEvrakKaydi);
    // A command of the grid menu on Ctrl+AKey; a database error of its work
    // goes to the error box.
    QAction *AddGridAction(const char *AName, const QString &AText, Qt::Key AKey,
                           std::function<void()> AWork);

    // --- The pickers: each is a lookup criterion (AddCriteriaLookup) with its
    // list, its further columns and its filters. Opens the one of AEdit, as
    // its button does.
    void OpenPick(QLineEdit *AEdit);
    // Changing the kind empties the pick and gives the list of that kind.
    void cbxGrupOzelKodChange();
    // The selection button: the list emptied, then the lookup with several rows.
    void btnSecimClick();
    // Empties the pick of a lookup edit (its ID, the edit, a name beside it).
    void ClearPick(QLineEdit *AEdit);
    // With a stock pick bound to the account: "Lütfen Cari Seçimi Yapınız.!"
    // and false while no account is chosen; the list's account filter.
    bool CariChosenFirst() const;
    void FilterStocksByCari() const;

    // --- Multi-selections: one ID list per report kind (the form name) and
    // kind, for the whole program run, joined by ",".
    static QString &SecimListesi(const QString &AReportKind, TCariRaporSecim AKind);
    static QString &SecimListesi(const QString &AReportKind, const QString &AKey);
    QString &SecimListesi(); // this report's, of the kind AddSecim made
    // The "all" box at run time: ticked empties the list and gives "" (all);
    // an empty list unticked warns "Cari Seçimi Yapılmamış.!", "Stok Seçimi
    // Yapılmamış.!" or the refusal of the kind and gives nothing.
    std::optional<QString> SecimIDs();
    // The IDs of the rows chosen in a list of several rows, in the order of
    // the choice, joined by ",".
    static QString ChosenIDs(TfrmlstMain &AList);
    // The ticked warehouses; "Depo Seçimi Yapılmamış.!" and nothing when none is.
    std::optional<QString> DepoIDs();

    // --- The run step, after the base step and the report's own checks.
    // Closes ASp, names its procedure and refreshes its parameters.
    void BeginRun(TStoredProc &ASp, const QString &AProcedure);
    // Sets AName only when AText holds something (an optional criterion).
    static void SetOptional(TStoredProc &ASp, const QString &AName, const QString &AText);
    // Opens ASp into the level (the first unless given) and on success sets
    // the header. False on an error (the grid empty, "Hata : " in lblInfo).
    bool RunReport(TStoredProc &ASp, TCariRaporBaslik AHeader, TReportGridView *AView = nullptr,
                   const QString &AInfo = QString());
    // " [ " + first date + " - " + last date + " ]", and the account name before it.
    QString PeriodHeader() const;
    QString AccountHeader() const;

    // --- Grid commands; each does nothing on an empty grid.
    virtual void mnuCariKartiClick();
    virtual void mnuStokKartiClick();
    virtual void mnuEvrakKaydiClick();
    // A field of the focused row of the first level; "" without one.
    QString FocusedValue(const QString &AFieldName) const;

    // The criteria (nullptr when the report has none of that kind).
    TLookupEdit *edtCariKodu = nullptr;
    QLineEdit *edtCariID = nullptr;
    QLineEdit *edtCariAdi = nullptr;
    TLookupEdit *edtStokKodu = nullptr;
    QLineEdit *edtStokID = nullptr;
    QLineEdit *edtStokAdi = nullptr;
    TLookupEdit *edtFiyatTipi = nullptr;
    QLineEdit *edtFiyatTipID = nullptr;
    TLookupEdit *edtMasrafMerkezi = nullptr;
    QLineEdit *edtMasrafMerkeziID = nullptr;
    QComboBox *cbxGrupOzelKod = nullptr;
    TLookupEdit *edtGrupOzelKod = nullptr;
    QLineEdit *edtGrupOzelKodID = nullptr;
    QComboBox *cbxGrupTipi = nullptr;
    QPushButton *btnCariList = nullptr;
    QPushButton *btnStokList = nullptr;
    QPushButton *btnSecim = nullptr; // the selection button, of whatever kind
    QCheckBox *chkTumu = nullptr;
    QListWidget *lstDepo = nullptr;
    QAction *mnuCariKarti = nullptr;
    QAction *mnuStokKarti = nullptr;
    QAction *mnuEvrakKaydi = nullptr;

    void FormCreate() override;
    void FormShow() override;

protected:
    bool FormKeyDown(QKeyEvent *AKey) override;

private:
    void SetGrupOzelKodList();

    QString fGrupTipiTip;
    TCariRaporSecim fSecim = TCariRaporSecim::Cari;
    std::optional<TRaporSecimTuru> fSecimTuru; // a higher folder's kind
    bool fStokCariBagli = false;
    std::optional<TCariKartKaynagi> fKartKaynagi;
    QList<QLineEdit *> fClearingEdits;
};
