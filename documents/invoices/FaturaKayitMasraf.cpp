// The invoice form's expenses: the invoice's own (pnlMasraf, grdMasraf) and
// those of one line (pnlMasrafDetay, grdMasrafDetay, shown from and written
// back into the line's TMasrafDetayList), and the line's cost detail.
#include "core/catalogue/FormRegistry.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListChoice.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/FormWidgets.h"
#include "documents/common/GridLineRows.h"
#include "documents/common/LineArithmetic.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "documents/invoices/FaturaMasraf.h"
#include "documents/invoices/FaturaMasrafTipList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace M = MasrafColumn;
using F = TfrmFaturaKayit;

namespace {
// Text form of a set flag in the grids' cells; an unset flag is "0" or an empty cell. Tests for
// deletion trim the cell and compare it with this text, so code that marks a row must write
// exactly "1".
const QString kYes = QStringLiteral("1");

// The grid's filter switched off for a while (every row seen, deleted ones
// too) and back as it was, also when a step fails.
struct TFilterOff {
    // The filter's state is read in the initialiser list, before the body switches the filter off;
    // read later, it would always come out as off.
    explicit TFilterOff(TDocumentGrid &AGrid) : Grid(AGrid), Was(AGrid.FilterActive()) {
        Grid.SetFilterActive(false);
    }
    // Puts back the state found on entry, not simply "on", so a guard inside another one leaves
    // the filter off until the outer one ends.
    ~TFilterOff() { Grid.SetFilterActive(Was); }
    TDocumentGrid &Grid;
    bool Was;
};

// Adds a caption and a read-only amount to the row and hands back the edit, which the caller keeps
// in a form member. Both widgets have AParent as parent, so Qt deletes them with the panel.
TNumberEdit *TotalEdit(QWidget *AParent, QHBoxLayout *ARow, const char *AName,
                       const QString &ACaption) {
    auto *label = new QLabel(ACaption, AParent);
    auto *edit = new TNumberEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // Totals come from code rather than typing, and a sum may fall below zero.
    edit->SetAllowNegative(true);
    edit->setReadOnly(true);
    ARow->addWidget(label);
    ARow->addWidget(edit);
    return edit;
}

// The 15 columns of an expense grid: captions, editors and the hidden ones.
void PrepareExpenseGrid(TDocumentGrid &AGrid) {
    // The captions stand in the order of the MasrafColumn values, since the loop below uses the
    // column number as index. A column that is added or moved there needs its caption at the same
    // place here.
    static const char *const kHeaders[M::Count] = {
        "No",        "Masraf Tipi", "KDV Dahil", "KDV",          "Miktar",
        "Fiyat",     "Tutar",       "KDV Tutar", "Toplam Tutar", "Açıklama",
        "IsMaliyet", "MasrafTipID", "IsDelete",  "ID",           "IsToplam"};
    AGrid.SetColCount(M::Count);
    for (int c = 0; c < M::Count; ++c)
        AGrid.SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
    AGrid.SetColumnEditor(M::Adi, TGridEditor::None);
    // These two texts are the cell's own values as well as the choices shown. KalemMasraflar1Click
    // and FillExpenseRow write the same words, so a changed spelling has to be changed there too.
    AGrid.SetColumnEditor(M::KDVDahil, TGridEditor::DropDown,
                          {QStringLiteral("Evet"), QStringLiteral("Hayır")});
    AGrid.SetColumnEditor(M::KDV, TGridEditor::None);
    AGrid.SetColumnEditor(M::Miktar, TGridEditor::Number);
    AGrid.SetColumnEditor(M::Fiyat, TGridEditor::Number);
    AGrid.SetColumnEditor(M::AraToplam, TGridEditor::None);
    AGrid.SetColumnEditor(M::Aciklama, TGridEditor::Text);
    // Width 0 takes the columns out of view while their cells stay in use: they carry the IDs, the
    // flags and the two amounts between the stored expense, the arithmetic and the line's list.
    for (int c : {int(M::KDVTutar), int(M::ToplamTutar), int(M::IsMaliyet), int(M::MasrafTipID),
                  int(M::IsDelete), int(M::ID), int(M::IsToplam)})
        AGrid.SetColWidth(c, 0);
    // The filter works on the deletion mark, so a stored row that was deleted stays in the grid
    // with its ID but out of sight.
    AGrid.SetFilterColumn(M::IsDelete);
    AGrid.SetFilterActive(true);
}

// The row a chosen type goes into: row 1 while it has no type; otherwise the
// current row when it has one (its expense is replaced), else the first row
// without a type (a new last row when every row has one).
int TargetRow(TDocumentGrid &AGrid, int ACurrent) {
    // A row counts as used by its type ID, not by its name or amounts; blank text in that cell
    // makes it free.
    const auto typed = [&AGrid](int ARow) {
        return !AGrid.Cells(M::MasrafTipID, ARow).trimmed().isEmpty();
    };
    // With only the header row present there is no row 1 yet, so one is added.
    if (AGrid.RowCount() < 2 || !typed(1))
        return AGrid.RowCount() < 2 ? AGrid.AddRow() : 1;
    // With types in rows 1 and 2 and row 3 empty, current row 2 gives 2 and its expense is
    // replaced, while current row 3 or 5 falls through to the search below and gives 3.
    if (ACurrent >= 1 && ACurrent < AGrid.RowCount() && typed(ACurrent))
        return ACurrent;
    // Hidden rows are passed over, as an expense put there could not be seen.
    for (int r = 1; r < AGrid.RowCount(); ++r)
        if (!AGrid.IsRowHidden(r) && !typed(r))
            return r;
    return AGrid.AddRow();
}
} // namespace

void F::BuildSubRecordPanels() {
    BuildMasrafPanels();
    BuildSeriPanels();
}

// Builds both panels in one loop from a table of their parts, then connects their events and adds
// the menu entries. pnlMasraf, both grids, popGrid and mnuFaturaMaliyetDetayi must exist before
// the call; the edits and buttons are created here, so the connections have to follow the loop.
void F::BuildMasrafPanels() {
    pnlMasraf->setWindowTitle(QStringLiteral("FATURA MASRAFLARI"));
    pnlMasrafDetay = new QFrame(this);
    pnlMasrafDetay->setObjectName(QStringLiteral("pnlMasrafDetay"));
    pnlMasrafDetay->setFrameShape(QFrame::Panel);
    pnlMasrafDetay->setAutoFillBackground(true);
    pnlMasrafDetay->setWindowTitle(QStringLiteral("KALEM MASRAFLARI"));
    pnlMasrafDetay->hide();

    // What differs between the two panels. The double pointers are addresses of form members,
    // which lets the loop store each new widget straight into its member.
    struct TPanelParts {
        QFrame *Panel;
        TDocumentGrid *Grid;
        QLineEdit **TipID;
        const char *TipIDName;
        TNumberEdit **Totals[4];
        const char *TotalNames[4];
        QPushButton **Ok;
        const char *OkName;
        QPushButton **Cancel;
        const char *CancelName;
    };
    // The panel and grid pointers are copied into the table at this point, so pnlMasrafDetay has
    // to be created above it.
    const TPanelParts parts[] = {
        {pnlMasraf,
         grdMasraf,
         &edtMasrafTipID,
         "edtMasrafTipID",
         {&edtMasrafAraToplam, &edtMasrafKDVTutari, &edtMasrafToplamTutar, &edtMasrafMaliyetTutar},
         {"edtMasrafAraToplam", "edtMasrafKDVTutari", "edtMasrafToplamTutar",
          "edtMasrafMaliyetTutar"},
         &btnMasrafOk,
         "btnMasrafOk",
         &btnMasrafCancel,
         "btnMasrafCancel"},
        {pnlMasrafDetay,
         grdMasrafDetay,
         &edtMasrafDetayTipID,
         "edtMasrafDetayTipID",
         {&edtMasrafDetayAraToplam, &edtMasrafDetayKDVTutari, &edtMasrafDetayToplamTutar,
          &edtMasrafDetayMaliyetTutar},
         {"edtMasrafDetayAraToplam", "edtMasrafDetayKDVTutari", "edtMasrafDetayToplamTutar",
          "edtMasrafDetayMaliyetTutar"},
         &btnMasrafDetayOk,
         "btnMasrafDetayOk",
         &btnMasrafDetayCancel,
         "btnMasrafDetayCancel"}};
    const QString captions[4] = {QStringLiteral("Ara Toplam"), QStringLiteral("KDV Tutarı"),
                                 QStringLiteral("Toplam Tutar"),
                                 QStringLiteral("Maliyete Yansıyacak Tutar")};
    for (const TPanelParts &p : parts) {
        auto *layout = new QVBoxLayout(p.Panel);
        auto *title = new QLabel(p.Panel->windowTitle(), p.Panel);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);
        PrepareExpenseGrid(*p.Grid);
        layout->addWidget(p.Grid);
        p.Grid->show();
        auto *totals = new QHBoxLayout;
        for (int k = 0; k < 4; ++k)
            *p.Totals[k] = TotalEdit(p.Panel, totals, p.TotalNames[k], captions[k]);
        layout->addLayout(totals);
        *p.TipID = new QLineEdit(p.Panel);
        (*p.TipID)->setObjectName(QLatin1String(p.TipIDName));
        (*p.TipID)->hide();
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        *p.Ok = new QPushButton(QStringLiteral("Tamam"), p.Panel);
        (*p.Ok)->setObjectName(QLatin1String(p.OkName));
        *p.Cancel = new QPushButton(QStringLiteral("Temizle"), p.Panel);
        (*p.Cancel)->setObjectName(QLatin1String(p.CancelName));
        buttons->addWidget(*p.Ok);
        buttons->addWidget(*p.Cancel);
        layout->addLayout(buttons);
        p.Panel->resize(760, 360);
    }

    // Turns a handler without arguments into a slot that runs through Guarded. Qt drops the
    // signal's own argument (the text or the checked state), so one wrapper serves both kinds of
    // signal. The handler is captured by value because the slot outlives this call.
    const auto guarded = [this](void (F::*AHandler)()) {
        return [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); };
    };
    // textChanged also fires when code sets the text, unlike textEdited. MasrafTipSecimi depends
    // on this: it writes the chosen ID into the hidden edit, and this connection starts the
    // filling of the row.
    connect(edtMasrafTipID, &QLineEdit::textChanged, this, guarded(&F::edtMasrafTipIDChange));
    connect(edtMasrafDetayTipID, &QLineEdit::textChanged, this,
            guarded(&F::edtMasrafDetayTipIDChange));
    connect(btnMasrafOk, &QPushButton::clicked, this, guarded(&F::btnMasrafOkClick));
    connect(btnMasrafDetayOk, &QPushButton::clicked, this, guarded(&F::btnMasrafDetayOkClick));
    connect(btnMasrafCancel, &QPushButton::clicked, this, guarded(&F::btnMasrafCancelClick));
    connect(btnMasrafDetayCancel, &QPushButton::clicked, this,
            guarded(&F::btnMasrafDetayCancelClick));

    // The grids' events, the same for both.
    for (const bool detay : {false, true}) {
        TDocumentGrid *grid = detay ? grdMasrafDetay : grdMasraf;
        // The address of the form's member, not its value, so the grid's events and the form's
        // methods share one current row per grid.
        int *active = detay ? &iMDetayActiveRow : &iMActiveRow;
        const auto calculate = [this, detay](int ARow) {
            detay ? CalculateMasrafDetayRow(ARow) : CalculateMasrafRow(ARow);
        };
        // Notes the row being moved to, which TargetRow later takes as the current one; returning
        // true lets the move go on.
        grid->OnCellChanging = [active](int, int, int, int ANewRow) {
            *active = ANewRow;
            return true;
        };
        // The arithmetic reads its figures from the grid's cells, so the new text is written there
        // before the row is calculated. Otherwise the totals would still be those of the value
        // before the edit.
        grid->OnCellValidate = [this, grid, calculate](int ACol, int ARow, QString &AValue) {
            if (ACol == M::Fiyat)
                AValue = FormatFloat(QStringLiteral("0,.#0"), TextToDecimalDef(AValue, TDecimal()));
            grid->SetCells(ACol, ARow, AValue);
            Guarded([&] { calculate(ARow); });
            return true;
        };
        // A choice from the list is put into the cell as text before the row is calculated. The
        // range test covers index -1, which means that nothing is selected.
        connect(grid, &TDocumentGrid::ComboObjectChanged, this,
                [this, grid, calculate](int ACol, int ARow, int AIndex, const QVariant &) {
                    const QStringList items = grid->ComboItems(ACol);
                    if (ACol == M::KDVDahil && AIndex >= 0 && AIndex < items.size())
                        grid->SetCells(ACol, ARow, items[AIndex]);
                    Guarded([&] { calculate(ARow); });
                });
        // F10 opens the list of expense types and is used up here; false leaves other keys to the
        // grid.
        grid->OnKeyDown = [this, detay](QKeyEvent *AKey) {
            if (AKey->key() != Qt::Key_F10)
                return false;
            Guarded([this, detay] { MasrafTipSecimi(detay); });
            return true;
        };
        // With this policy Qt builds the context menu from the grid's own actions, so adding an
        // action below gives both the menu entry and its shortcut.
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        const auto add = [this, grid](const char *AName, const QString &ACaption,
                                      const QKeySequence &AKey, void (F::*AHandler)()) {
            auto *action = new QAction(ACaption, grid);
            action->setObjectName(QLatin1String(AName));
            action->setShortcut(AKey);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            connect(action, &QAction::triggered, this,
                    [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
            grid->addAction(action);
            return action;
        };
        QAction *ekle = add(detay ? "MenuItem5" : "mnuMasrafEkle", QStringLiteral("Satır Ekle"),
                            QKeySequence(Qt::CTRL | Qt::Key_I),
                            detay ? &F::MenuItem5Click : &F::mnuMasrafEkleClick);
        QAction *sil = add(detay ? "MenuItem9" : "mnuMasrafSil", QStringLiteral("Satır Sil"),
                           QKeySequence(Qt::CTRL | Qt::Key_D),
                           detay ? &F::MenuItem9Click : &F::mnuMasrafSilClick);
        (detay ? MenuItem5 : mnuMasrafEkle) = ekle;
        (detay ? MenuItem9 : mnuMasrafSil) = sil;
    }

    // The line grid's menu.
    const auto item = [this](const char *AName, const QString &ACaption, const QKeySequence &AKey,
                             void (F::*AHandler)()) {
        auto *action = popGrid->addAction(ACaption);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(AKey);
        connect(action, &QAction::triggered, this,
                [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
        return action;
    };
    FaturaMasraflar1 =
        item("FaturaMasraflar1", QStringLiteral("Fatura Masrafları"),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), &F::FaturaMasraflar1Click);
    KalemMasraflar1 = item("KalemMasraflar1", QStringLiteral("Kalem Masrafları"),
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K), &F::KalemMasraflar1Click);
    mnuFaturaMaliyetDetayi->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
    connect(mnuFaturaMaliyetDetayi, &QAction::triggered, this,
            [this] { Guarded([this] { mnuFaturaMaliyetDetayClick(); }); });
}

// ---------------------------------------------------------------------------
// Opening the panels

void F::FaturaMasraflar1Click() {
    // Nothing is loaded here: the invoice's expenses stay in grdMasraf while the panel is hidden,
    // whereas those of a line are filled in anew at each opening.
    ShowCentred(*pnlMasraf);
    grdMasraf->setFocus();
}

void F::KalemMasraflar1Click() {
    // The row is fixed at opening and kept in the panel's Tag. CalculateMasrafDetayRow writes back
    // to the Tag's line, so a later change of iActiveRow does not send the expenses to another
    // line.
    const int row = iActiveRow;
    // A row without a stock has no line to keep the expenses.
    if (row < 1 || row >= grdMain->RowCount() || grdMain->Cells(colStokID, row).trimmed().isEmpty())
        return;
    pnlMasrafDetay->setProperty("Tag", row);
    // The rows of the line shown before must go first, since the write-back takes the whole grid
    // and would give them to this line.
    EmptyGrid(*grdMasrafDetay);
    const auto list = CellObject<TMasrafDetayList>(grdMain->Objects(colMasrafTutari, row));
    if (list) {
        const auto amount = [](const TDecimal &AValue) {
            return FormatFloat(QStringLiteral("0,.#0"), AValue);
        };
        int n = 0;
        // Deleted expenses are loaded too, with their mark. The list is later rebuilt from the
        // grid, so an expense left out here would be lost from the line along with its ID.
        for (const auto &e : list->All()) {
            ++n;
            grdMasrafDetay->AddRow();
            const std::pair<int, QString> cells[] = {
                {M::No, QString::number(n)},
                {M::Adi, e->fMasrafTipi},
                {M::KDVDahil, e->fKDVDahil == QLatin1String("E") ? QStringLiteral("Evet")
                                                                 : QStringLiteral("Hayır")},
                {M::KDV, FloatToStr(e->fKDV)},
                {M::Miktar, FloatToStr(e->fMiktar)},
                {M::Fiyat, amount(e->fFiyat)},
                {M::AraToplam, amount(e->fAraToplam)},
                {M::KDVTutar, amount(e->fKDVTutar)},
                {M::ToplamTutar, amount(e->fToplamTutar)},
                {M::Aciklama, e->fAciklama},
                {M::IsMaliyet, e->fIsMaliyet ? kYes : QStringLiteral("0")},
                {M::IsToplam, e->fIsToplam},
                {M::MasrafTipID, QString::number(e->fMasrafTipID)},
                {M::IsDelete, e->fIsDelete},
                {M::ID, e->fID > 0 ? QString::number(e->fID) : QString()}};
            // An expense without a positive ID gets an empty ID cell. Deleting and clearing read
            // that as not stored and remove the row instead of marking it.
            for (const auto &[col, text] : cells)
                grdMasrafDetay->SetCells(col, n, text);
        }
    }
    // Hides the loaded rows that are marked deleted, which must happen before the calculation
    // below, as the totals leave out hidden rows.
    grdMasrafDetay->SetFilterActive(true);
    grdMasrafDetay->Renumber();
    iMDetayActiveRow = 1;
    // Also writes the list back to the line, so it must come after the rows are filled; called
    // earlier, it would replace the line's expenses with an empty list.
    CalculateMasrafDetayRow(1);
    ShowCentred(*pnlMasrafDetay);
    grdMasrafDetay->setFocus();
}

void F::mnuFaturaMaliyetDetayClick() {
    const int row = iActiveRow;
    const QString id =
        row >= 1 && row < grdMain->RowCount() ? grdMain->Cells(colID, row).trimmed() : QString();
    const QString stok = row >= 1 && row < grdMain->RowCount()
                             ? grdMain->Cells(colStokID, row).trimmed()
                             : QString();
    // Three things must be present: the line's ID, its stock and the document's ID. A line just
    // entered in a saved document has no ID of its own yet and gets the message as well.
    if (id.isEmpty() || stok.isEmpty() || edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Kayıtlı Bir Belge ve Ürün Üzerinde Seçim Yapınız.!"),
                        mtWarning);
        return;
    }
    // The dialog belongs to the document reports; it is reached by its name
    // and reads what it shows from these properties.
    if (QWidget *dialog = FormRegistry().CreateForm(kMaliyetDetayForm, TFormWindow::Plain)) {
        dialog->setProperty("AValue", id);
        dialog->setProperty("AStokID", stok);
        dialog->setProperty("ABelgeID", QString());
    }
}

// ---------------------------------------------------------------------------
// The expense type

void F::MasrafTipSecimi(bool ADetay) {
    // The choice does not touch the grid directly. Its ID goes into the hidden edit, whose change
    // handler fills and calculates the row; without a choice nothing changes.
    TfrmlstFaturaMasrafTip list(this, &Connection());
    if (const auto chosen = ChooseFromList(list, QStringLiteral("MASRAFADI")))
        (ADetay ? edtMasrafDetayTipID : edtMasrafTipID)->setText(chosen->ID);
}

namespace {
// The chosen type into the grid's target row; AKDVDahil what "KDV Dahil"
// starts as. The row is the current one afterwards.
int FillExpenseRow(TConnection &AConn, TDocumentGrid &AGrid, int &AActive, const QString &ATipID,
                   const QString &AKDVDahil) {
    // The target is noted as the active row before the query, so that later steps work on the same
    // row.
    const int row = TargetRow(AGrid, AActive);
    AActive = row;
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_FATURA_MASRAF_TIP_LIST;1"));
    // The parameters are fetched from the procedure first, so that @ID exists when it is looked up
    // by name.
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = ATipID.trimmed();
    sp.Open();
    const bool found = !sp.Eof();
    // With no record found each field gives empty text. The row then loses its type ID too and
    // counts as free again, instead of keeping half of the former expense.
    const auto field = [&](const char *AName) {
        return found ? sp.FieldByName(QLatin1String(AName)).AsString() : QString();
    };
    const auto flag = [&](const char *AName) {
        return found
                   ? (sp.FieldByName(QLatin1String(AName)).AsBoolean() ? kYes : QStringLiteral("0"))
                   : QString();
    };
    // The ID and IsDelete cells are left as they are, so replacing the type of a stored expense
    // keeps its ID. The amounts are not written here either; the caller has to calculate the row
    // afterwards.
    AGrid.SetCells(M::No, row, QString::number(row));
    AGrid.SetCells(M::Adi, row, field("MASRAFADI"));
    AGrid.SetCells(M::KDVDahil, row, found ? AKDVDahil : QString());
    AGrid.SetCells(M::KDV, row,
                   found ? FloatToStr(sp.FieldByName(QStringLiteral("KDV")).AsDecimal())
                         : QString());
    // A quantity of 1 makes the type's own price count at once; the cell is selected at the end so
    // that another quantity can be typed.
    AGrid.SetCells(M::Miktar, row, found ? QStringLiteral("1") : QString());
    AGrid.SetCells(M::Fiyat, row,
                   found ? FormatFloat(QStringLiteral("0,.#0"),
                                       sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal())
                         : QString());
    AGrid.SetCells(M::IsMaliyet, row, flag("ISMALIYET"));
    AGrid.SetCells(M::IsToplam, row, flag("ISTOPLAM"));
    AGrid.SetCells(M::MasrafTipID, row, field("ID"));
    AGrid.SelectCell(M::Miktar, row);
    return row;
}
} // namespace

void F::edtMasrafTipIDChange() {
    const QString tip = edtMasrafTipID->text();
    // Also ends the second call caused by the clear() at the end of this method.
    if (tip.trimmed().isEmpty())
        return;
    const int row =
        FillExpenseRow(Connection(), *grdMasraf, iMActiveRow, tip, QStringLiteral("Evet"));
    CalculateMasrafRow(row);
    // The edit is emptied so that choosing the same type again is a change of text; with the old
    // ID left in it, Qt would send no signal and no row would be filled.
    edtMasrafTipID->clear();
}

void F::edtMasrafDetayTipIDChange() {
    const QString tip = edtMasrafDetayTipID->text();
    if (tip.trimmed().isEmpty())
        return;
    // Same path as for the invoice's expenses, except that a line's expense starts with "Hayır"
    // for "KDV Dahil".
    const int row = FillExpenseRow(Connection(), *grdMasrafDetay, iMDetayActiveRow, tip,
                                   QStringLiteral("Hayır"));
    CalculateMasrafDetayRow(row);
    edtMasrafDetayTipID->clear();
}

// ---------------------------------------------------------------------------
// The arithmetic

void F::CalculateMasrafRow(int iRow) {
    TGridLineRows rows(*grdMasraf);
    // A row outside the grid is no error: its calculation is skipped and the totals are still
    // refreshed.
    if (iRow >= 1 && iRow < grdMasraf->RowCount())
        CalculateMasrafSatiri(rows, iRow);
    // Rows hidden by the filter are left out of the sums, so a row marked deleted stops counting
    // once the filter has been applied.
    const TMasrafToplamlari t =
        MasrafToplamlari(rows, [this](int ARow) { return !grdMasraf->IsRowHidden(ARow); });
    edtMasrafAraToplam->SetDecimal(t.AraToplam);
    edtMasrafKDVTutari->SetDecimal(t.KDVTutari);
    edtMasrafToplamTutar->SetDecimal(t.ToplamTutar);
    edtMasrafMaliyetTutar->SetDecimal(t.MaliyetTutar);
}

// Calculates one row and the panel's totals, then stores the grid's expenses in the invoice line.
// As this runs after each edit, type choice, deletion and clearing, the line is up to date before
// "Tamam" is pressed.
void F::CalculateMasrafDetayRow(int iRow) {
    TGridLineRows rows(*grdMasrafDetay);
    if (iRow >= 1 && iRow < grdMasrafDetay->RowCount())
        CalculateMasrafSatiri(rows, iRow);
    const TMasrafToplamlari t =
        MasrafToplamlari(rows, [this](int ARow) { return !grdMasrafDetay->IsRowHidden(ARow); });
    edtMasrafDetayAraToplam->SetDecimal(t.AraToplam);
    edtMasrafDetayKDVTutari->SetDecimal(t.KDVTutari);
    edtMasrafDetayToplamTutar->SetDecimal(t.ToplamTutar);
    edtMasrafDetayMaliyetTutar->SetDecimal(t.MaliyetTutar);
    // The line's list is replaced, never edited: every row with a type,
    // deleted ones too, in grid order.
    const int line = pnlMasrafDetay->property("Tag").toInt();
    // A Tag that was never set reads as 0, so without an opened line nothing is written back.
    if (line < 1 || line >= grdMain->RowCount())
        return;
    std::shared_ptr<TMasrafDetayList> list;
    {
        // Switched off only now: the totals above need the filter to leave out deleted rows, while
        // the list needs those rows so that their deletion is not forgotten. The block ends before
        // the list is stored, which puts the filter back.
        TFilterOff all(*grdMasrafDetay);
        list = MasrafDetayListOf(rows);
    }
    grdMain->SetObjects(colMasrafTutari, line, QVariant::fromValue(list));
}

// Works out the invoice's expense total from two sources, the grid of its own expenses and the
// lists kept in the lines, and shows it in edtMasrafTutari.
void F::MasrafTutariHesapla() {
    // Owns the lists during the calculation; the plain pointers passed on below are valid only
    // while these are held.
    std::vector<std::shared_ptr<TMasrafDetayList>> held;
    {
        // Lines that a filter keeps out of view still bring their expenses in; the test below
        // leaves out those marked deleted.
        TFilterOff all(*grdMain);
        for (int r = 1; r < grdMain->RowCount(); ++r) {
            if (grdMain->Cells(colIsDelete, r).trimmed() == kYes)
                continue;
            if (auto list = CellObject<TMasrafDetayList>(grdMain->Objects(colMasrafTutari, r)))
                held.push_back(std::move(list));
        }
    }
    std::vector<const TMasrafDetayList *> lists;
    for (const auto &list : held)
        lists.push_back(list.get());
    TFilterOff all(*grdMasraf);
    edtMasrafTutari->SetDecimal(FaturaMasrafTutari(TGridLineRows(*grdMasraf), lists));
}

// ---------------------------------------------------------------------------
// The buttons

void F::btnMasrafOkClick() {
    MasrafTutariHesapla();
    // Everything is worked out again: the model rows too, so that their
    // totals stay in view on the model tab.
    ReCalculateDocument(HasModelRows());
    // The panel closes last, so if a step above throws, it stays open with its entries.
    pnlMasraf->hide();
}

void F::btnMasrafDetayOkClick() {
    // Nothing is copied from the grid here, because CalculateMasrafDetayRow has already put the
    // list into the line.
    MasrafTutariHesapla();
    // Everything is worked out again: the model rows too, so that their
    // totals stay in view on the model tab.
    ReCalculateDocument(HasModelRows());
    pnlMasrafDetay->hide();
}

namespace {
// "Temizle": every row with a type goes (a stored one marked deleted and
// hidden), an empty row taking its place.
void ClearExpenses(TDocumentGrid &AGrid) {
    AGrid.BeginUpdate();
    // Rows already marked deleted come back into reach, and a row marked in the loop is not hidden
    // halfway through it.
    AGrid.SetFilterActive(false);
    int r = 1;
    while (r < AGrid.RowCount()) {
        if (AGrid.Cells(M::MasrafTipID, r).trimmed().isEmpty() ||
            AGrid.Cells(M::IsDelete, r).trimmed() == kYes) {
            ++r;
            continue;
        }
        // Take a stored row 1, an unsaved row 2 and an empty row 3. Row 1 is marked and an empty
        // row is added at the end; row 2 is removed and another is added. Four rows remain, of
        // which three are visible, as before.
        if (!AGrid.Cells(M::ID, r).trimmed().isEmpty()) {
            AGrid.SetCells(M::IsDelete, r, kYes);
            ++r;
        } else {
            // r stays where it is, since the next row moves up into this place and would be
            // skipped otherwise.
            AGrid.RemoveRows(r, 1);
        }
        AGrid.AddRow();
    }
    // The header counts as a row, so 11 gives ten empty ones.
    if (AGrid.RowCount() <= 1)
        AGrid.SetRowCount(11);
    AGrid.SetFilterActive(true);
    AGrid.Renumber();
    AGrid.EndUpdate();
}

// "Satır Sil": a stored row is marked deleted and hidden, another removed.
// The cell editor is closed first, so that nothing typed there is written
// into the row that takes the deleted one's place.
int DeleteExpense(TDocumentGrid &AGrid, int ARow) {
    AGrid.CancelEdit();
    if (ARow < 1 || ARow >= AGrid.RowCount())
        return 1;
    AGrid.BeginUpdate();
    if (!AGrid.Cells(M::ID, ARow).trimmed().isEmpty()) {
        AGrid.SetCells(M::IsDelete, ARow, kYes);
        // Off and on again makes the grid apply the filter anew, which hides the row just marked.
        AGrid.SetFilterActive(false);
        AGrid.SetFilterActive(true);
    } else {
        AGrid.RemoveRows(ARow, 1);
    }
    AGrid.Renumber();
    if (AGrid.RowCount() <= 1)
        AGrid.SetRowCount(11);
    AGrid.EndUpdate();
    // The row to go on with. Removing row 5 of a grid with RowCount 6 leaves 5, so the result is
    // 4; a stored row is only hidden, and its number stays valid.
    return std::min(ARow, AGrid.RowCount() - 1);
}

void InsertExpense(TDocumentGrid &AGrid, int ARow) {
    // The upper limit is RowCount itself, one past the last row, so a new row can also go at the
    // end: with RowCount 11, 0 becomes 1 and 15 becomes 11. No calculation follows, as an empty
    // row has no type and no amounts.
    AGrid.InsertRows(std::clamp(ARow, 1, AGrid.RowCount()), 1);
    AGrid.Renumber();
}

const QString kTemizle = QStringLiteral("Masraf Bilgilerini Temizlemek İstiyor musunuz?");
} // namespace

void F::btnMasrafCancelClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"), kTemizle))
        return;
    ClearExpenses(*grdMasraf);
    // Refreshes the totals after the clearing; row 1 serves merely as a valid row to calculate.
    CalculateMasrafRow(1);
}

void F::btnMasrafDetayCancelClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"), kTemizle))
        return;
    ClearExpenses(*grdMasrafDetay);
    // Stores the cleared state in the line: saved expenses remain in its list with their deletion
    // mark, unsaved ones are gone from it.
    CalculateMasrafDetayRow(1);
    for (TNumberEdit *total : {edtMasrafDetayAraToplam, edtMasrafDetayKDVTutari,
                               edtMasrafDetayToplamTutar, edtMasrafDetayMaliyetTutar})
        total->SetDecimal(TDecimal());
}

void F::mnuMasrafEkleClick() {
    // The grid's own current row comes first; the remembered one is used when the grid has none.
    InsertExpense(*grdMasraf, grdMasraf->Row() > 0 ? grdMasraf->Row() : iMActiveRow);
}

void F::MenuItem5Click() {
    InsertExpense(*grdMasrafDetay,
                  grdMasrafDetay->Row() > 0 ? grdMasrafDetay->Row() : iMDetayActiveRow);
}

void F::mnuMasrafSilClick() {
    // The row number returned becomes the active one before the calculation, because the old
    // number may lie past the end after a removal.
    iMActiveRow = DeleteExpense(*grdMasraf, grdMasraf->Row() > 0 ? grdMasraf->Row() : iMActiveRow);
    CalculateMasrafRow(iMActiveRow);
}

void F::MenuItem9Click() {
    iMDetayActiveRow = DeleteExpense(
        *grdMasrafDetay, grdMasrafDetay->Row() > 0 ? grdMasrafDetay->Row() : iMDetayActiveRow);
    // Besides the totals this renews the line's list, so the deletion reaches the invoice line at
    // once.
    CalculateMasrafDetayRow(iMDetayActiveRow);
}
