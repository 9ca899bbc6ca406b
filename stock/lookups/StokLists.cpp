/*
 * Provides the pick lists for stocks and their serial numbers, units, prices, relations and
 * branches, each reading one stored procedure. Constructors declare procedure and columns; callers
 * set the Lookup members, and spListBeforeOpen turns these into parameters before the procedure
 * opens. TfrmlstStokBase adds the group type combo and floating filter panels, whose choices wait
 * in hidden ID edits until a search sends them. TfrmlstStok adds label printing and menu commands,
 * which go through the handlers in StokListCommands() and do nothing while a handler is not set.
 * FormCreate completes captions, label types and printers after construction.
 */
#include "stock/lookups/StokLists.h"
#include "core/catalogue/Rights.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/outside/LabelPrinting.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/db/StokListProcedures.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {
// The rows a stock list reads at a time: a few screens of the grid.
constexpr int kStokListPage = 300;

const QString kNoLabelType = QStringLiteral("Etiket Tipi Belirtilmemiş.!");

// The list a filter edit opens, by form name: the manufacturer and shelf
// lists are this folder's own; the account and model lists come from the
// folders that own them and are nullptr until those are installed.
TfrmlstMain *NewFilterList(const QString &AFormName, QWidget *AParent, TConnection *AConn) {
    if (AFormName == QLatin1String("frmlstUretici"))
        return new TfrmlstUretici(AParent, AConn);
    if (AFormName == QLatin1String("frmlstReyon"))
        return new TfrmlstReyon(AParent, AConn);
    // Points at the hook itself, not at a copy, so a list installed later is found the next time
    // the filter is opened.
    const THook<TfrmlstMain *(QWidget *, TConnection *)> *other =
        AFormName == QLatin1String("frmlstCari")    ? &Hooks().Accounts.AccountList
        : AFormName == QLatin1String("frmlstModel") ? &Hooks().Stock.ModelList
                                                    : nullptr;
    // Null covers both an unknown form name and a hook that is not installed, so callers have to
    // accept it.
    return other && *other ? (*other)(AParent, AConn) : nullptr;
}

// Without a connection the list keeps the one it already has; the procedure name is set either
// way.
void SetupList(TfrmlstMain &AList, TConnection *AConn, const QString &AFormName,
               const QString &ACaption, const QString &AProcedure) {
    AList.setObjectName(AFormName);
    AList.setWindowTitle(ACaption);
    if (AConn)
        AList.spList->SetConnection(AConn);
    AList.spList->SetProcedureName(AProcedure);
}

// How the stock searches match, where the user types: a name or a code by
// its beginning, a barcode whole, "*" reaching inside any of them.
void AddStokSearchHints(TfrmlstMain &AList) {
    AList.SetSearchHint(QStringLiteral("STOKADI"),
                        QStringLiteral("Adın başı; içinde aramak için *elma"));
    AList.SetSearchHint(QStringLiteral("STOKKODU"),
                        QStringLiteral("Kodun başı; içinde aramak için *123"));
    AList.SetSearchHint(QStringLiteral("BARKOD"),
                        QStringLiteral("Barkodun tamamı; bir parçası için *123*"));
}

// These columns have no caption and start invisible.
void AddHidden(TfrmlstMain &AList, std::initializer_list<const char *> AFields) {
    for (const char *f : AFields)
        AList.AddColumn(TListColumn{QLatin1String(f), QString(), 0, false});
}

// A parameter the procedure may lack (a filter whose data lives in another
// folder): set only when it is declared.
void SetIfDeclared(TStoredProc &ASp, const QString &AName, const QVariant &AValue) {
    if (TParameter *p = ASp.Parameters.FindParam(AName))
        p->SetValue(AValue);
}

// The search texts as the browses read them: a typed "%" or "_" is a
// character, "*" the wildcard. The base sent "*" as "%" already and cannot
// tell a typed "%" from it, so the texts are taken from the edits again.
void ApplySearchPatterns(TfrmlstMain &AList, TStoredProc &ASp) {
    // Has to run after the base's spListBeforeOpen, whose values it replaces. A list without one
    // of these edits, or a procedure without the matching parameter, is skipped for that field.
    for (const char *field : {"STOKADI", "STOKKODU", "BARKOD"}) {
        QLineEdit *edit = AList.SearchEdit(QLatin1String(field));
        TParameter *p = ASp.Parameters.FindParam(QStringLiteral("@") + QLatin1String(field));
        if (!edit || !p)
            continue;
        // An edit with nothing but blanks clears the parameter instead of turning the blanks into
        // a pattern.
        if (edit->text().trimmed().isEmpty())
            p->Clear();
        else
            p->SetValue(StokSearchPattern(edit->text()));
    }
}
} // namespace

// One table for the whole program, created on first use, so it can be filled from any unit
// regardless of the order in which static objects are set up. It is returned by reference for
// assignment.
TStokListCommands &StokListCommands() {
    static TStokListCommands commands;
    return commands;
}

// When set, this function takes the place of PrintBarcodeLabels in PrintLabels; it reports failure
// through the text it returns, and an empty text means success.
TStokLabelPrinter &StokListLabelPrinter() {
    static TStokLabelPrinter printer;
    return printer;
}

// When set, this function takes the place of the timed wait between labels and receives the
// milliseconds.
TStokLabelPause &StokListLabelPause() {
    static TStokLabelPause pause;
    return pause;
}

// ------------------------------------------------------------------ shared base

TfrmlstStokBase::TfrmlstStokBase(bool AMultiSelect, const QString &AIndexFieldName,
                                 const QString &ASetFieldName, const QString &ASetFieldValue,
                                 QWidget *parent, TConnection *AConn)
    : TfrmlstMain(AMultiSelect, AIndexFieldName, ASetFieldName, ASetFieldValue, parent),
      fConn(AConn) {
    if (AConn)
        spList->SetConnection(AConn);
    // The bottom bar with the group type sits between the grids and the buttons.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlStokBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QStringLiteral("Grup Tipi"), bar));
    cbxGrupTipi = new QComboBox(bar);
    cbxGrupTipi->setObjectName(QStringLiteral("cbxGrupTipi"));
    // The position in this combo is the value sent as @GRUPTIPI: 0 for the group, 1 to 10 for the
    // special codes, 11 for the manufacturer, 12 for the supplier. Reordering the items changes
    // what the procedure is asked for.
    QStringList items{QStringLiteral("Grup Adı")};
    for (int i = 1; i <= 10; ++i)
        items << QStringLiteral("ÖZEL KOD %1").arg(i);
    items << QStringLiteral("ÜRETİCİ ADI") << QStringLiteral("SATICI KODU");
    cbxGrupTipi->addItems(items);
    row->addWidget(cbxGrupTipi);
    row->addStretch(1);
    // If pnlBottom is not in that layout, indexOf gives -1 and insertWidget then appends the bar
    // at the end.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(box->indexOf(pnlBottom), bar);
    // Connected after the items are added, because filling an empty combo moves its index from -1
    // to 0 and would start a search from inside the constructor.
    connect(cbxGrupTipi, &QComboBox::currentIndexChanged, this,
            [this](int index) { GrupTipiChanged(index); });

    pnlOzelKod = AddFilterPanel(QStringLiteral("pnlOzelKod"));
}

// The panel is in no layout of the list, so it can float over the grids once ShowPanel places it.
// It needs its own filled background for that, and the panel's yellow colour in TfrmlstStok relies
// on it as well.
QFrame *TfrmlstStokBase::AddFilterPanel(const QString &AName) {
    auto *panel = new QFrame(this);
    panel->setObjectName(AName);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    // Given the panel as parent, the grid becomes its layout; AddFilter and FinishPanel cast
    // layout() back to this type without a check.
    new QGridLayout(panel);
    panel->hide();
    return panel;
}

// Adds one line to a panel: label, visible lookup edit and hidden ID edit. Qt calls the event
// filter installed last first, which is why this list's filter is installed before the lookup is
// added. The tag is the filter's key in FilterByTag and must be unique within one list, though
// another list may use the same number.
void TfrmlstStokBase::AddFilter(QFrame *APanel, int ATag, const QString &ACaption,
                                const QString &AParam, const QString &AListForm,
                                const QString &ATextField, bool AKeptByClear) {
    auto *grid = static_cast<QGridLayout *>(APanel->layout());
    // A new grid layout already counts one row, so the first filter goes to row 1, the next to row
    // 2, and row 0 stays empty.
    const int line = grid->rowCount();
    TStokFilter f;
    f.Tag = ATag;
    f.Param = AParam;
    f.KeptByClear = AKeptByClear;
    f.Panel = APanel;
    f.Label = new QLabel(ACaption, APanel);
    f.Edit = new TLookupEdit(APanel);
    f.Edit->setObjectName(QStringLiteral("edtFiltre%1").arg(ATag));
    f.Edit->setProperty("tag", ATag);
    // The list's own keys first, so that the lookup's Delete comes before them.
    f.Edit->installEventFilter(this);
    // Receives the ID of the chosen record. SetFilterParameters reads this edit and not the
    // visible text.
    f.IDEdit = new QLineEdit(APanel);
    f.IDEdit->setObjectName(QStringLiteral("edtFiltreID%1").arg(ATag));
    f.IDEdit->hide();
    grid->addWidget(f.Label, line, 0);
    grid->addWidget(f.Edit, line, 1);
    // The choices are filters of this list, never columns of a record.
    f.Lookup =
        &fFilterBindings.AddLookup(f.Edit, QString(), f.IDEdit, QString(), fConn).ClearsOnDelete();
    // Without a form name the filter is stored with no list behind it; AddOzelKodFilters uses this
    // and attaches its own list afterwards.
    if (AListForm.isEmpty())
        return fFilters.push_back(f);
    f.Lookup->List(
        [AListForm](QWidget *AParent, TConnection *AConn) {
            // A null from NewFilterList arrives at the lookup as an empty pointer.
            return std::unique_ptr<TfrmlstMain>(NewFilterList(AListForm, AParent, AConn));
        },
        ATextField);
    fFilters.push_back(f);
}

// Adds ten filters with consecutive tags. With AFirstTag 11 and AExcluding set, code 3 gets tag 13
// and the parameter @OZELKODID3H; without AExcluding the final H is absent.
void TfrmlstStokBase::AddOzelKodFilters(QFrame *APanel, int AFirstTag, bool AExcluding) {
    for (int i = 1; i <= 10; ++i) {
        AddFilter(APanel, AFirstTag + i - 1, QStringLiteral("Özel Kod %1").arg(i),
                  QStringLiteral("@OZELKODID%1%2").arg(i).arg(AExcluding ? "H" : ""), QString(),
                  QString(), false);
        // back() is the filter AddFilter has just stored, so nothing may be added in between. The
        // number later tells FormCreate which caption belongs on the label.
        fFilters.back().OzelKodNo = i;
        ListOzelKodStok(*fFilters.back().Lookup, i);
    }
}

// Call it after the panel's last AddFilter: the buttons take the row after the existing ones, and
// the size is fitted to what the panel holds at that moment, since no outer layout does it.
void TfrmlstStokBase::FinishPanel(QFrame *APanel) {
    auto *grid = static_cast<QGridLayout *>(APanel->layout());
    auto *buttons = new QHBoxLayout;
    auto *clear = new QPushButton(QStringLiteral("Temizle"), APanel);
    auto *filter = new QPushButton(QStringLiteral("Filtrele"), APanel);
    clear->setObjectName(APanel->objectName() + QStringLiteral("Temizle"));
    filter->setObjectName(APanel->objectName() + QStringLiteral("Filtrele"));
    buttons->addWidget(clear);
    buttons->addWidget(filter);
    grid->addLayout(buttons, grid->rowCount(), 0, 1, 2);
    connect(clear, &QPushButton::clicked, this, [this, APanel] { ClearPanel(APanel); });
    connect(filter, &QPushButton::clicked, this, [this, APanel] { FilterPanel(APanel); });
    APanel->adjustSize();
}

TStokFilter *TfrmlstStokBase::FilterByTag(int ATag) {
    for (TStokFilter &f : fFilters)
        if (f.Tag == ATag)
            return &f;
    return nullptr;
}

void TfrmlstStokBase::OpenFilterList(int ATag) {
    if (TStokFilter *f = FilterByTag(ATag))
        f->Lookup->Open();
}

// Empties one filter even if it is marked KeptByClear, and does not search again.
void TfrmlstStokBase::ClearFilter(int ATag) {
    if (TStokFilter *f = FilterByTag(ATag))
        f->Lookup->Clear();
}

// Filters marked KeptByClear keep their choice and still narrow the search that follows. The panel
// closes at the end, as it does after filtering.
void TfrmlstStokBase::ClearPanel(QFrame *APanel) {
    for (TStokFilter &f : fFilters)
        if (f.Panel == APanel && !f.KeptByClear)
            f.Lookup->Clear();
    FilterPanel(APanel);
}

void TfrmlstStokBase::FilterPanel(QFrame *APanel) {
    Search();
    APanel->hide();
}

// Blank filters leave their parameter alone, so a value set earlier in spListBeforeOpen survives.
// The choices of a closed panel count too, because hiding it does not empty its edits.
void TfrmlstStokBase::SetFilterParameters(TStoredProc &DataSet, QFrame *APanel) {
    for (const TStokFilter &f : fFilters) {
        if (f.Panel != APanel || f.IDEdit->text().trimmed().isEmpty())
            continue;
        SetIfDeclared(DataSet, f.Param, f.IDEdit->text().trimmed());
    }
}

// isHidden() asks whether the panel itself was hidden, so the test holds even while the list
// window is not on screen. raise() is needed because the panel overlaps sibling widgets.
void TfrmlstStokBase::ShowPanel(QFrame *APanel) {
    if (!APanel->isHidden())
        return;
    APanel->move(grdList->geometry().topLeft());
    APanel->show();
    APanel->raise();
}

// The member must be set before Search, because the parameter is filled from it and not from the
// combo.
void TfrmlstStokBase::GrupTipiChanged(int AIndex) {
    LookupGrupTipi = AIndex;
    Search();
    RenameGroupColumns();
}

// The GRUPADI column holds whatever the combo selects, so its caption follows the combo in both
// grids. A grid without that column is skipped.
void TfrmlstStokBase::RenameGroupColumns() {
    for (TListGrid *grid : {grdList, grdSubList}) {
        const int col = grid->ColumnOfField(QStringLiteral("GRUPADI"));
        if (col >= 0)
            grid->Model()->SetColumnCaption(col, cbxGrupTipi->currentText());
    }
}

void TfrmlstStokBase::FormCreate() {
    TfrmlstMain::FormCreate();
    // The special codes' captions in the combo and on the panels' labels.
    if (TConnection *conn = spList->Connection()) {
        // Without the block, an index change while the combo is refilled would run
        // GrupTipiChanged, overwrite the caller's LookupGrupTipi and start a search.
        const QSignalBlocker block(cbxGrupTipi);
        GetSpecialCodeList(*conn, cbxGrupTipi, QStringLiteral("S"));
    }
    // Special code 1 is item 1, because item 0 is the group name, so the code's number serves
    // directly as the index.
    for (TStokFilter &f : fFilters)
        if (f.OzelKodNo > 0)
            f.Label->setText(cbxGrupTipi->itemText(f.OzelKodNo));
    {
        const QSignalBlocker block(cbxGrupTipi);
        // A caller's preset is shown without starting a search; a value outside the combo, such as
        // 13 among 13 items, shows the first item.
        cbxGrupTipi->setCurrentIndex(
            LookupGrupTipi >= 0 && LookupGrupTipi < cbxGrupTipi->count() ? LookupGrupTipi : 0);
    }
    RenameGroupColumns();
}

bool TfrmlstStokBase::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    // F10 in a filter edit presses its button (its lookup empties it on Delete).
    if (auto *edit = qobject_cast<TLookupEdit *>(Sender)) {
        const int tag = edit->property("tag").toInt();
        // An edit without the property yields tag 0, and another lookup could carry the same
        // number, so the edit itself is compared as well.
        if (TStokFilter *f = FilterByTag(tag); f && f->Edit == edit && Key->key() == Qt::Key_F10) {
            OpenFilterList(tag);
            return true;
        }
    }
    return TfrmlstMain::FormKeyDown(Sender, Key);
}

// ------------------------------------------------------------------ stock list

TfrmlstStok::TfrmlstStok(bool AMultiSelect, const QString &AIndexFieldName,
                         const QString &ASetFieldName, const QString &ASetFieldValue,
                         QWidget *parent, TConnection *AConn)
    : TfrmlstStokBase(AMultiSelect, AIndexFieldName, ASetFieldName, ASetFieldValue, parent, AConn) {
    // The base constructor has already set a connection that was passed in; this adds the names,
    // the title and the procedure.
    SetupList(*this, AConn, QStringLiteral("frmlstStok"), QStringLiteral("Stok Listesi"),
              QStringLiteral("SP_STOK_MAIN_BROWSE;1"));
    AddColumn(TListColumn{QStringLiteral("ID"), QString(), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), 0, true, 1});
    AddColumn(TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), 0, true, 1});
    AddColumn(TListColumn{QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 0, true, 1});
    AddColumn(TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı"), 0, true, 1});
    AddColumn(TListColumn{QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 0, true, 1,
                          QStringLiteral("0,.###0")});
    AddColumn(TListColumn{QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 0, true, 1});
    AddHidden(*this, {"BARKODTIPID", "MASRAFYUZDE", "KARYUZDE", "PLUNO"});
    AddColumn(TListColumn{QStringLiteral("CALISMASEKLIDESC"), QStringLiteral("Çalışma Şekli"), 0,
                          true, 1});
    AddHidden(*this, {"MERKEZAKTIF"});
    AddColumn(TListColumn{QStringLiteral("RENK"), QStringLiteral("Renk"), 0, false, 2});
    AddColumn(TListColumn{QStringLiteral("RENKADI"), QStringLiteral("Renk"), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("BEDEN"), QStringLiteral("Beden"), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("KAVALA"), QStringLiteral("Boyut"), 0, false, 1});
    AddHidden(*this, {"CALISMASEKLI", "ISHALKUNYE", "DEPTNO", "KDV", "TARTILI"});
    AddStokSearchHints(*this);
    // A search over every stock shows its first rows at once and reads the
    // rest as the user scrolls down.
    SetPaging(kStokListPage, {{QStringLiteral("ID"), QStringLiteral("@SONSTOKID")},
                              {QStringLiteral("BARKODID"), QStringLiteral("@SONBARKODID")}});

    // The tags of this list: 1 to 10 for the special codes, 11 to 20 for the same codes on the
    // excluding panel, 21 to 26 for the named lists.
    AddOzelKodFilters(pnlOzelKod, 1, false);
    AddFilter(pnlOzelKod, 21, QStringLiteral("Üretici Adı"), QStringLiteral("@URETICIID"),
              QStringLiteral("frmlstUretici"), QStringLiteral("URETICIADI"), false);
    AddFilter(pnlOzelKod, 22, QStringLiteral("Satıcı Adı"), QStringLiteral("@CARIID"),
              QStringLiteral("frmlstCari"), QStringLiteral("CARIADI"), false);
    // The model and the shelf are kept when the panel is cleared, unlike the filters before them.
    AddFilter(pnlOzelKod, 25, QStringLiteral("Model Adı"), QStringLiteral("@MODELID"),
              QStringLiteral("frmlstModel"), QStringLiteral("MODELADI"), true);
    AddFilter(pnlOzelKod, 26, QStringLiteral("Reyon Adı"), QStringLiteral("@REYONID"),
              QStringLiteral("frmlstReyon"), QStringLiteral("REYONADI"), true);
    FinishPanel(pnlOzelKod);

    // The second panel fills the parameters ending in H, and its own background colour tells it
    // apart from the first.
    pnlOzelKodH = AddFilterPanel(QStringLiteral("pnlOzelKodH"));
    QPalette yellow = pnlOzelKodH->palette();
    yellow.setColor(QPalette::Window, QColor(0xFD, 0xF8, 0xCE));
    pnlOzelKodH->setPalette(yellow);
    AddOzelKodFilters(pnlOzelKodH, 11, true);
    AddFilter(pnlOzelKodH, 23, QStringLiteral("Üretici Adı"), QStringLiteral("@URETICIIDH"),
              QStringLiteral("frmlstUretici"), QStringLiteral("URETICIADI"), false);
    AddFilter(pnlOzelKodH, 24, QStringLiteral("Satıcı Adı"), QStringLiteral("@CARIIDH"),
              QStringLiteral("frmlstCari"), QStringLiteral("CARIADI"), false);
    FinishPanel(pnlOzelKodH);

    // Label printing on the bottom bar.
    auto *bar = findChild<QWidget *>(QStringLiteral("pnlStokBar"));
    // The bar is found by the object name given to it in TfrmlstStokBase, so the two names must
    // stay the same.
    auto *row = static_cast<QHBoxLayout *>(bar->layout());
    chkBarkodBasimi = new QCheckBox(QStringLiteral("Barkod Basımı"), bar);
    chkBarkodBasimi->setObjectName(QStringLiteral("chkBarkodBasimi"));
    cbxEtiketTipi = new QComboBox(bar);
    cbxEtiketTipi->setObjectName(QStringLiteral("cbxEtiketTipi"));
    cbxEtiketTipi->setToolTip(QStringLiteral("Etiket Tipi"));
    edtAdet = new QSpinBox(bar);
    edtAdet->setObjectName(QStringLiteral("edtAdet"));
    edtAdet->setRange(1, 9999);
    cbxPrinter = new QComboBox(bar);
    cbxPrinter->setObjectName(QStringLiteral("cbxPrinter"));
    cbxPrinter->setToolTip(QStringLiteral("Barkod Yazıcısı (Fr3)"));
    lblLegend = new QLabel(QStringLiteral("* Gri Renk = Merkezde Aktif Olmayan Ürünler"), bar);
    // The last item of the row is the stretch, and inserting at count - 1 goes just before it.
    // With label, combo and stretch the first insert is at 2 and the next at 3, so the controls
    // keep this order. The legend is added after the stretch and ends up on the right.
    row->insertWidget(row->count() - 1, chkBarkodBasimi);
    row->insertWidget(row->count() - 1, cbxEtiketTipi);
    row->insertWidget(row->count() - 1, edtAdet);
    row->insertWidget(row->count() - 1, cbxPrinter);
    row->addWidget(lblLegend);
    ShowLabelControls(false);
    AddCommands();
    connect(chkBarkodBasimi, &QCheckBox::toggled, this, [this](bool on) { ShowLabelControls(on); });
}

// Zero is the value spListBeforeOpen takes as not set for the price type, account and warehouse,
// and it stands for the plain group name in LookupGrupTipi.
TfrmlstStok::~TfrmlstStok() {
    LookupFiyatTipID = 0;
    LookupCariID = 0;
    LookupDepoID = 0;
    LookupGrupTipi = 0;
}

void TfrmlstStok::AddCommands() {
    popGrid->addSeparator();
    auto add = [this](QMenu *menu, const QString &text, const QKeySequence &keys,
                      void (TfrmlstStok::*slot)()) {
        QAction *a = menu->addAction(text, this, slot);
        a->setShortcut(keys);
        // The keys work while the focus is on the list or on one of its child widgets, and do not
        // reach other windows.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a); // the keys work while the menu is closed
    };
    // F2 and F3 are handled with the keys: the search edits would take them.
    popGrid->addAction(QStringLiteral("Hızlı Stok Girişi - Yeni Kayıt"), this,
                       &TfrmlstStok::HizliStokYeni);
    popGrid->addAction(QStringLiteral("Hızlı Stok Girişi - Düzenleme"), this,
                       &TfrmlstStok::HizliStokDuzenle);
    add(popGrid, QStringLiteral("Depo Bakiyeleri"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B),
        &TfrmlstStok::DepoBakiyeleri);
    add(popGrid, QStringLiteral("Aylık Bakiye Raporu"), QKeySequence(Qt::CTRL | Qt::Key_X),
        &TfrmlstStok::AylikBakiye);
    add(popGrid, QStringLiteral("Stok Fiyatları"), QKeySequence(Qt::CTRL | Qt::Key_F),
        &TfrmlstStok::StokFiyatlari);
    add(popGrid, QStringLiteral("Stok Fiyat Miktar Raporu"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M), &TfrmlstStok::FiyatMiktar);
    add(popGrid, QStringLiteral("Kullanıcı İlişkileri"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), &TfrmlstStok::KullaniciIliskileri);
    add(popGrid, QStringLiteral("Stok Hareket Raporu"), QKeySequence(Qt::CTRL | Qt::Key_W),
        &TfrmlstStok::StokHareket);
    popSubGrid->addSeparator();
    add(popSubGrid, QStringLiteral("Hızlı Gruplandırma"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G), &TfrmlstStok::HizliGruplandirma);
}

// Gives 0 when no row is focused or the focused row lies outside the grid. The commands below take
// 0 as nothing to work on.
qint64 TfrmlstStok::FocusedID() const {
    const int row = grdList->FocusedRow();
    if (row < 0 || row >= grdList->RowCount())
        return 0;
    return grdList->Model()->Data().Value(row, QStringLiteral("ID")).AsLargeInt();
}

QString TfrmlstStok::FocusedText(const QString &AFieldName) const {
    const int row = grdList->FocusedRow();
    if (row < 0 || row >= grdList->RowCount())
        return QString();
    return grdList->Model()->Data().Value(row, AFieldName).AsString();
}

// The focused stock is handed to the handler together with the flag for a new record, so nothing
// happens on an empty list. The handler returns the ID of the saved stock, or 0 if none was saved,
// and the list then stays as it is.
void TfrmlstStok::HizliStokYeni() {
    const qint64 id = FocusedID();
    if (id == 0 || !StokListCommands().HizliStok)
        return;
    const qint64 saved = StokListCommands().HizliStok(this, id, true);
    if (saved == 0)
        return;
    // The new stock alone, until the next search.
    LookupStokListID = QString::number(saved);
    // spListBeforeOpen uses LookupStokListID for this one opening and clears it.
    OpenList();
    if (grdList->RowCount() > 0)
        grdList->FocusRow(0, true);
}

void TfrmlstStok::HizliStokDuzenle() {
    const qint64 id = FocusedID();
    if (id == 0 || !StokListCommands().HizliStok)
        return;
    // Row and barcode are noted before the handler runs, because OpenList replaces the rows they
    // come from.
    const int row = grdList->FocusedRow();
    const QString barkod = FocusedText(QStringLiteral("BARKOD"));
    StokListCommands().HizliStok(this, id, false);
    OpenList();
    // Back to the same stock and barcode; the same row number when it is gone.
    const TDataSet &rows = grdList->Model()->Data();
    int found = -1;
    // Looks for the same ID and barcode, reading further pages as the search reaches their edge.
    // With 300 rows loaded, r = 300 fetches the next page and goes on; if nothing more comes, the
    // loop ends. A stock that is gone therefore costs reading all remaining pages.
    for (int r = 0; found < 0; ++r) {
        // The row may lie on a page not read yet.
        if (r == rows.RecordCount() && CanFetchMore())
            FetchMore();
        if (r >= rows.RecordCount())
            break;
        if (rows.Value(r, QStringLiteral("ID")).AsLargeInt() == id &&
            rows.Value(r, QStringLiteral("BARKOD")).AsString() == barkod)
            found = r;
    }
    // Also reached when the barcode itself was changed in the edit. If the list has become shorter
    // than the old row number, no row is focused.
    if (found < 0 && row < rows.RecordCount())
        found = row;
    if (found >= 0)
        grdList->FocusRow(found, true);
}

// Like the other commands here, it does nothing without a focused stock or without a handler, so a
// menu item can stay visible before its handler is installed.
void TfrmlstStok::DepoBakiyeleri() {
    if (const qint64 id = FocusedID(); id != 0 && StokListCommands().DepoBakiyeleri)
        StokListCommands().DepoBakiyeleri(this, id, FocusedText(QStringLiteral("BARKOD")),
                                          FocusedText(QStringLiteral("STOKADI")));
}

void TfrmlstStok::AylikBakiye() {
    if (const qint64 id = FocusedID(); id != 0 && StokListCommands().AylikBakiye)
        StokListCommands().AylikBakiye(this, id, FocusedText(QStringLiteral("STOKADI")));
}

void TfrmlstStok::StokFiyatlari() {
    if (const qint64 id = FocusedID(); id != 0 && StokListCommands().StokFiyatlari)
        StokListCommands().StokFiyatlari(this, id);
}

void TfrmlstStok::FiyatMiktar() {
    if (const qint64 id = FocusedID(); id != 0 && StokListCommands().FiyatMiktar)
        StokListCommands().FiyatMiktar(this, id, FocusedText(QStringLiteral("STOKADI")));
}

void TfrmlstStok::KullaniciIliskileri() {
    const qint64 id = FocusedID();
    if (id == 0)
        return;
    // No logged-in user counts as a user without administrator rights. The row is checked first,
    // so an empty list gives no message.
    if (!CurrentUser || !CurrentUser->IsAdmin()) {
        ShowMessageForm(QStringLiteral("Sadece Yönetici Yetkisine Sahip Kullanıcılar "
                                       "İlişkilendirme İşlemini Yapabilirler.!"),
                        mtWarning);
        return;
    }
    if (StokListCommands().KullaniciIliskileri)
        StokListCommands().KullaniciIliskileri(this, id);
}

void TfrmlstStok::StokHareket() {
    const qint64 id = FocusedID();
    if (id == 0)
        return;
    // The rights live on the company connection of the data module; without
    // it there is no one to hold them.
    if (!dmdPrj || !CanBrowseForm(QStringLiteral("frmStokTanim"))) {
        ShowMessageForm(QStringLiteral("Stok Tanımlarını Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    if (StokListCommands().StokHareket)
        StokListCommands().StokHareket(this, id, FocusedText(QStringLiteral("STOKADI")));
}

// Takes every row of the lower grid, not just the focused one, and passes the IDs as one text such
// as 12,15,40. Repeated IDs are not dropped here.
void TfrmlstStok::HizliGruplandirma() {
    const TDataSet &chosen = grdSubList->Model()->Data();
    if (chosen.RecordCount() == 0 || !StokListCommands().HizliGrup)
        return;
    QStringList ids;
    for (int r = 0; r < chosen.RecordCount(); ++r)
        ids << chosen.Value(r, QStringLiteral("ID")).AsString();
    StokListCommands().HizliGrup(this, ids.join(QLatin1Char(',')));
}

void TfrmlstStok::ShowLabelControls(bool AShow) {
    cbxEtiketTipi->setVisible(AShow);
    edtAdet->setVisible(AShow);
    cbxPrinter->setVisible(AShow);
}

// Fills the combo with the type's text and keeps its ID as item data, which PrintLabels reads
// back. A missing hook or connection leaves the combo empty, and the printing paths check for that
// before they print.
void TfrmlstStok::LoadLabelTypes() {
    cbxEtiketTipi->clear();
    try {
        // The label types are the devices folder's.
        if (const auto &types = ReadHooks().LabelTypes; types && spList->Connection())
            for (const TLookupChoice &type : types(*spList->Connection()))
                cbxEtiketTipi->addItem(type.Text, type.ID.toLongLong());
    } catch (const std::exception &) {
        // Without label types the list still works; printing then warns.
        cbxEtiketTipi->clear();
    }
    if (cbxEtiketTipi->count() > 0)
        cbxEtiketTipi->setCurrentIndex(0);
}

void TfrmlstStok::FormCreate() {
    TfrmlstStokBase::FormCreate();
    LoadLabelTypes();
    edtAdet->setValue(1);
    cbxPrinter->clear();
    cbxPrinter->addItems(QPrinterInfo::availablePrinterNames());
    bool ok = false;
    const int index =
        ReadIni(QStringLiteral("DB"), QStringLiteral("BARKODPRINTERINDEX")).toInt(&ok);
    // The stored index is used if it is a number and such a printer exists. With three printers, 2
    // selects the third, while 5 or a missing entry selects the first; without printers the index
    // is -1.
    cbxPrinter->setCurrentIndex(
        ok && index >= 0 && index < cbxPrinter->count() ? index : (cbxPrinter->count() ? 0 : -1));
}

// FormCreate fills the label types again when the list is next set up.
void TfrmlstStok::FormClose() {
    cbxEtiketTipi->clear();
    TfrmlstStokBase::FormClose();
}

void TfrmlstStok::spListBeforeOpen(TStoredProc &DataSet) {
    // A single stock was asked for: its ID is sent and the method returns, so search texts,
    // presets and panel filters play no part. Clearing the member makes this hold for one opening,
    // and the next search is an ordinary one.
    if (!LookupStokListID.isEmpty()) {
        DataSet.Parameters.Refresh();
        DataSet.ParamByName(QStringLiteral("@ID")) = LookupStokListID.trimmed().toLongLong();
        LookupStokListID.clear();
        return;
    }
    // The order matters from here on: first the base's values, then the search patterns that
    // replace some of them, then the caller's presets, and last the panels.
    TfrmlstMain::spListBeforeOpen(DataSet);
    ApplySearchPatterns(*this, DataSet);
    if (!LookupCalismaSekilleri.isEmpty())
        DataSet.ParamByName(QStringLiteral("@CALISMASEKLIS")) = LookupCalismaSekilleri;
    if (LookupFiyatTipID > 0)
        DataSet.ParamByName(QStringLiteral("@FIYATTIPID")) = LookupFiyatTipID;
    // A supplier chosen on the first panel is sent under the same name further down and so
    // replaces this preset.
    if (LookupCariID != 0)
        DataSet.ParamByName(QStringLiteral("@CARIID")) = LookupCariID;
    if (LookupDepoID != 0)
        DataSet.ParamByName(QStringLiteral("@DEPOID")) = LookupDepoID;
    if (LookupIsSiparis)
        SetIfDeclared(DataSet, QStringLiteral("@ISSIPARIS"), true);
    SetFilterParameters(DataSet, pnlOzelKod);
    SetFilterParameters(DataSet, pnlOzelKodH);
    DataSet.ParamByName(QStringLiteral("@GRUPTIPI")) = LookupGrupTipi;
}

// Handles the list's own keys before the base sees them. F10 inside a filter edit is let through,
// so that the base opens that filter's list instead of the panel.
bool TfrmlstStok::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    const int key = Key->key();
    if (key == Qt::Key_F10 && !qobject_cast<TLookupEdit *>(Sender)) {
        ShowPanel(pnlOzelKod);
        return true;
    }
    if (key == Qt::Key_F11) {
        ShowPanel(pnlOzelKodH);
        return true;
    }
    // Just the bare key is taken here; F2 and F3 with a modifier go on to the base.
    if (key == Qt::Key_F2 && Key->modifiers() == Qt::NoModifier) {
        HizliStokYeni();
        return true;
    }
    if (key == Qt::Key_F3 && Key->modifiers() == Qt::NoModifier) {
        HizliStokDuzenle();
        return true;
    }
    // Each press closes one panel, the first one before the excluding one. The key is consumed, so
    // the base gets Escape only when both are closed.
    if (key == Qt::Key_Escape && (!pnlOzelKod->isHidden() || !pnlOzelKodH->isHidden())) {
        (!pnlOzelKod->isHidden() ? pnlOzelKod : pnlOzelKodH)->hide();
        return true;
    }
    // Enter in the barcode or code search: the search, then the labels of the
    // first row when label printing is on.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (Sender == SearchEdit(QStringLiteral("BARKOD")) ||
         Sender == SearchEdit(QStringLiteral("STOKKODU"))) &&
        Sender != nullptr) {
        // The sender is tested for null above because SearchEdit can give null for a missing edit,
        // and two nulls would compare equal. The search has to run before printing, since the
        // label is made from row 0 of its result.
        edtDefaultKeyDown(Sender, key, Key->modifiers());
        if (chkBarkodBasimi->isChecked() && grdList->RowCount() > 0) {
            if (cbxEtiketTipi->count() == 0)
                ShowMessageForm(kNoLabelType, mtWarning);
            else
                PrintLabels(0, 750);
        }
        return true;
    }
    return TfrmlstStokBase::FormKeyDown(Sender, Key);
}

// Prints the labels of one row with the type, count and printer chosen on the bar. A row outside
// the data is ignored, and the first error is shown and ends the run.
void TfrmlstStok::PrintLabels(int ARow, int APauseMilliseconds) {
    const TDataSet &rows = grdList->Model()->Data();
    if (ARow < 0 || ARow >= rows.RecordCount())
        return;
    TStokLabelRequest req;
    req.Barkod = rows.Value(ARow, QStringLiteral("BARKOD")).AsString();
    req.BarkodTipID = rows.Value(ARow, QStringLiteral("BARKODTIPID")).AsInteger();
    req.Fiyat = rows.Value(ARow, QStringLiteral("FIYAT")).AsDecimal();
    req.EtiketID = cbxEtiketTipi->currentData().toInt();
    req.Adet = edtAdet->value();
    req.PrinterIndex = cbxPrinter->currentIndex();
    // A printer that repeats the label itself takes one request for the count.
    const bool repeats =
        ReadIni(QStringLiteral("DB"), QStringLiteral("ARGOX")).trimmed() == QLatin1String("1");
    // For a count of 3 this gives one call when ARGOX is 1, and otherwise three calls with a pause
    // after each.
    const int calls = repeats ? 1 : req.Adet;
    TConnection *conn = spList->Connection();
    for (int i = 0; i < calls; ++i) {
        // Declared inside the loop so that each call starts with an empty text, which is how
        // success is recognised.
        QString error;
        if (const TStokLabelPrinter &printer = StokListLabelPrinter())
            error = printer(req);
        else
            PrintBarcodeLabels(req.Barkod, req.BarkodTipID, req.EtiketID, req.Adet, req.Fiyat, 0,
                               req.PrinterIndex, QString(), error, conn);
        if (!error.isEmpty()) {
            ShowMessageForm(error, mtError);
            return;
        }
        if (repeats)
            break;
        if (const TStokLabelPause &pause = StokListLabelPause()) {
            pause(APauseMilliseconds);
        } else {
            // The printer needs the pause between labels; the window keeps
            // painting meanwhile, but takes no input until the labels are out.
            QEventLoop wait;
            QTimer::singleShot(APauseMilliseconds, &wait, &QEventLoop::quit);
            // Keys and clicks made meanwhile are not lost; Qt holds them back and delivers them
            // later.
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

// While label printing is on, a double click prints the row instead of doing what the base does
// with it. With no rows or no label types it does nothing.
void TfrmlstStok::grdListDBTableView1DblClick() {
    if (!chkBarkodBasimi->isChecked()) {
        TfrmlstStokBase::grdListDBTableView1DblClick();
        return;
    }
    if (grdList->RowCount() == 0 || cbxEtiketTipi->count() == 0)
        return;
    const int row = grdList->FocusedRow();
    if (row < 0) {
        ShowMessageForm(kNoLabelType, mtWarning);
        return;
    }
    int pause = 750;
    if (TConnection *conn = spList->Connection()) {
        bool ok = false;
        // The setting counts as milliseconds and 0 is accepted. A text of 1200 gives 1200, while
        // an empty text, a word or -5 leaves 750.
        const int setting = GetSetting(*conn, QStringLiteral("BARKODTIME")).trimmed().toInt(&ok);
        if (ok && setting >= 0)
            pause = setting;
    }
    PrintLabels(row, pause);
}

// Decides a cell's colour in three steps: the product's own colour in the RENKADI cell, then grey
// for a stock not active at the centre, then the base's choice. The first that applies wins, so a
// coloured cell stays coloured in a grey row.
QColor TfrmlstStok::grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) {
    const TDataSet &rows = grdList->Model()->Data();
    if (AFieldName == QLatin1String("RENKADI")) {
        const QString name = rows.Value(ARow, QStringLiteral("RENKADI")).AsString();
        const QString colour = rows.Value(ARow, QStringLiteral("RENK")).AsString().trimmed();
        if (!name.isEmpty() && !colour.isEmpty()) {
            bool ok = false;
            // The text may be a number or a name. 255 gives pure red and 65280, which is 255 in
            // the second byte, pure green; clRed is read as Red after its first two letters are
            // cut.
            const int number = colour.toInt(&ok);
            // A number is a colour value with red in the low byte.
            const QColor c =
                ok ? QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF)
                   : QColor::fromString(colour.startsWith(QLatin1String("cl")) ? colour.mid(2)
                                                                               : colour);
            // A name Qt does not know gives an invalid colour, and the cell then goes on to the
            // grey test.
            if (c.isValid())
                return c;
        }
    }
    // A missing value does not count as inactive: grey needs a value that is present and false.
    // This is the grey that the legend on the bottom bar explains.
    const QVariant active = rows.Value(ARow, QStringLiteral("MERKEZAKTIF")).Value();
    if (!active.isNull() && active.isValid() && !TField(active).AsBoolean())
        return QColor(0xC0, 0xC0, 0xC0);
    return TfrmlstStokBase::grdListDBTableView1CustomDrawCell(ARow, AFieldName);
}

// ------------------------------------------------------------------ card's jump list

TfrmlstStokF11::TfrmlstStokF11(QWidget *parent, TConnection *AConn)
    : TfrmlstStokBase(false, QString(), QString(), QString(), parent, AConn) {
    SetupList(*this, AConn, QStringLiteral("frmlstStokF11"), QStringLiteral("Stok Listesi"),
              QStringLiteral("SP_STOK_MAIN_F11_BROWSE;1"));
    AddColumn(TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), 229});
    AddColumn(TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), 117});
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 49});
    AddColumn(TListColumn{QStringLiteral("PLUNO"), QStringLiteral("Plu No")});
    AddColumn(TListColumn{QStringLiteral("ALISKDV"), QStringLiteral("A.KDV")});
    AddColumn(TListColumn{QStringLiteral("SATISKDV"), QStringLiteral("S.KDV")});
    AddColumn(TListColumn{QStringLiteral("DEPTNO"), QStringLiteral("D.No")});
    AddColumn(TListColumn{QStringLiteral("DETAYNO"), QStringLiteral("Detay No")});
    AddColumn(TListColumn{QStringLiteral("ALISFIYATI"), QStringLiteral("Alış Fiyatı")});
    AddColumn(TListColumn{QStringLiteral("SATISFIYATI"), QStringLiteral("Satış Fiyatı")});
    AddColumn(TListColumn{QStringLiteral("IKINCIFIYATI"), QStringLiteral("2. Fiyatı")});
    AddColumn(TListColumn{QStringLiteral("BAKIYE"), QStringLiteral("Bakiye")});
    AddColumn(TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")});
    AddColumn(TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim"), 0, false, 1});
    AddStokSearchHints(*this);

    AddOzelKodFilters(pnlOzelKod, 1, false);
    // Tags 11 and 12 mean other filters here than in TfrmlstStok, which is possible because tags
    // are looked up within one list.
    AddFilter(pnlOzelKod, 11, QStringLiteral("Üretici Adı"), QStringLiteral("@URETICIID"),
              QStringLiteral("frmlstUretici"), QStringLiteral("URETICIADI"), false);
    // The browse takes no supplier: the choice is shown but not sent.
    AddFilter(pnlOzelKod, 12, QStringLiteral("Satıcı Adı"), QString(), QStringLiteral("frmlstCari"),
              QStringLiteral("CARIADI"), false);
    FinishPanel(pnlOzelKod);
    SetPaging(kStokListPage, {{QStringLiteral("ID"), QStringLiteral("@SONSTOKID")}});
}

// Has the same order as in TfrmlstStok, but without caller presets, the single-stock opening or an
// excluding panel.
void TfrmlstStokF11::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    ApplySearchPatterns(*this, DataSet);
    SetFilterParameters(DataSet, pnlOzelKod);
    DataSet.ParamByName(QStringLiteral("@GRUPTIPI")) = LookupGrupTipi;
}

bool TfrmlstStokF11::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    if (Key->key() == Qt::Key_F10 && !qobject_cast<TLookupEdit *>(Sender)) {
        ShowPanel(pnlOzelKod);
        return true;
    }
    // Unlike in TfrmlstStok, the key is not consumed, so one press can close the panel and still
    // act on the list.
    if (Key->key() == Qt::Key_Escape && !pnlOzelKod->isHidden())
        pnlOzelKod->hide(); // the key then also reaches the base
    return TfrmlstStokBase::FormKeyDown(Sender, Key);
}

// ------------------------------------------------------------------ small lists

TfrmlstSeriNo::TfrmlstSeriNo(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QString(), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstSeriNo"), QStringLiteral("Seri No Listesi"),
              QStringLiteral("SP_STOK_SERINO_BROWSE;1"));
    AddColumn(TListColumn{QStringLiteral("SERINO"), QStringLiteral("Seri No"), 200});
    AddColumn(TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 350});
}

void TfrmlstSeriNo::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Sent without a test for 0, so the caller has to set LookupStokID before the list opens.
    DataSet.ParamByName(QStringLiteral("@STOKID")) = LookupStokID;
}

TfrmlstFiyatLog::TfrmlstFiyatLog(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QString(), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstFiyatLog"), QStringLiteral("Fiyat Tip Tanımları"),
              QStringLiteral("SP_STOK_FIYAT_LOG_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("CREATEDATE"), QStringLiteral("TARİH"), 176});
    AddColumn(TListColumn{QStringLiteral("USERCODE"), QStringLiteral("KULLANICI KODU"), 237});
    AddColumn(TListColumn{QStringLiteral("ESKIFIYAT"), QStringLiteral("ESKİ FİYAT"), 0, true, 0,
                          QStringLiteral("0,.#####0")});
    AddColumn(TListColumn{QStringLiteral("YENIFIYAT"), QStringLiteral("YENİ FİYAT"), 0, true, 0,
                          QStringLiteral("0,.#####0")});
    AddColumn(TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")});
    AddColumn(TListColumn{QStringLiteral("ISINSERT"), QStringLiteral("Insert"), 48});
    AddHidden(*this, {"BELGEID"});
}

void TfrmlstFiyatLog::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Both values are sent as they are; stock and price type have to be set by the caller
    // beforehand.
    DataSet.ParamByName(QStringLiteral("@STOKID")) = LookupStokID;
    DataSet.ParamByName(QStringLiteral("@FIYATTIPID")) = LookupFiyatTipID;
}

// Each row pairs a stock with a related one; the two IDs stay hidden, and the price and balance
// columns share one number format.
TfrmlstStokiliski::TfrmlstStokiliski(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QString(), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstStokiliski"),
              QStringLiteral("İlişkili Stok Listesi"),
              QStringLiteral("SP_STOK_MAIN_ILISKI_BROWSE;1"));
    const QString amount = QStringLiteral("0,.###0");
    AddHidden(*this, {"STOKID"});
    AddColumn(TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")});
    AddColumn(TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı")});
    AddColumn(
        TListColumn{QStringLiteral("STOKFIYATI"), QStringLiteral("Fiyat"), 0, true, 0, amount});
    AddHidden(*this, {"ILISKILISTOKID"});
    AddColumn(
        TListColumn{QStringLiteral("ILISKILISTOKKODU"), QStringLiteral("İlişkili Stok Kodu")});
    AddColumn(TListColumn{QStringLiteral("ILISKILISTOKADI"), QStringLiteral("İlişkili Stok Adı")});
    AddColumn(TListColumn{QStringLiteral("ILISKILISTOKFIYATI"),
                          QStringLiteral("İlişkili Stok Fiyatı"), 0, true, 0, amount});
    AddColumn(TListColumn{QStringLiteral("ILISKILISTOKBAKIYE"),
                          QStringLiteral("İlişkili Stok Bakiyesi"), 0, true, 0, amount});
}

TfrmlstStokBirim::TfrmlstStokBirim(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QString(), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstStokBirim"), QStringLiteral("Stok Birimleri"),
              QStringLiteral("SP_STOK_BIRIM_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("BIRIM"), QStringLiteral("STOK BİRİMİ"), 273});
    AddHidden(*this, {"ID", "BIRIMID"});
}

void TfrmlstStokBirim::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // As with the serial numbers, the stock must be set before opening, because 0 is sent like any
    // other ID.
    DataSet.ParamByName(QStringLiteral("@STOKID")) = LookupStokID;
}

TfrmlstSubeStok::TfrmlstSubeStok(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QString(), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstSubeStok"), QStringLiteral("Şube Stok Listesi"),
              QStringLiteral("SP_SUBE_STOK_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), 203});
    AddColumn(TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı")});
    AddHidden(*this, {"ID", "SUBEID", "SUBEKODU", "STOKID", "ASGARILIMIT", "AZAMILIMIT",
                      "OPTIMUMLIMIT", "AKTIF", "SIPARISAKTIF", "CREATEDATE", "CREATEUSERID",
                      "CHANGEDATE", "CHANGEUSERID"});
}

void TfrmlstSubeStok::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // A branch of 0 means none was given: the parameter then stays as the base left it.
    if (LookupSubeID != 0)
        DataSet.ParamByName(QStringLiteral("@SUBEID")) = LookupSubeID;
}

// Passes ID as the index field to the base, which the other small lists here leave empty.
TfrmlstFiyatTip::TfrmlstFiyatTip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstFiyatTip"), QStringLiteral("Fiyat Tip Tanımları"),
              QStringLiteral("SP_FIYAT_TIP_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Fiyat Tipi"), 320});
    AddHidden(*this, {"ID", "KDVDURUMU", "ALISSATIS", "DOVIZID", "DOVIZKODU", "DOVIZADI",
                      "GECERLIFIYAT", "KARYUZDE", "MASRAFYUZDE", "CREATEDATE", "CREATEUSERID",
                      "CHANGEDATE", "CHANGEUSERID"});
}

void TfrmlstFiyatTip::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // An empty text leaves the parameter as the base left it instead of sending an empty value.
    if (!LookupAlisSatis.isEmpty())
        DataSet.ParamByName(QStringLiteral("@ALISSATIS")) = LookupAlisSatis;
}
