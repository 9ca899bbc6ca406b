// The sale grid of the touch screen: its columns, colours and events, the
// stock and price-type lists it opens, and what the sale asks of the screen.
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/LineEntry.h"
#include "pos/lists/TouchLists.h"
#include "pos/screen/ErrorSound.h"
#include "pos/screen/FaturaKayitHizliSatisEkrani.h"
#include "pos/screen/SaleGridSource.h"
#include "pos/screen/StokOzellik.h"
#include "stock/card/HizliStokKart.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

using F = TfrmFaturaKayitHizliSatisEkrani;
using namespace SaleCol;

namespace {
// Rows open at this height and cannot be made lower, which leaves room for a stock name of two
// lines.
constexpr int kRowHeight = 36;
} // namespace

// Creates the grid on the first page of pgMain, sets up its columns and binds its events to the
// handlers below. The page must already have a layout, and fSale must exist, since the grid source
// is built from its rows.
void F::BuildGrid() {
    grdMain = new TDocumentGrid(pgMain->widget(0));
    grdMain->setObjectName(QStringLiteral("grdMain"));
    pgMain->widget(0)->layout()->addWidget(grdMain);
    grdMain->SetColCount(Count);
    const auto &defs = SaleColumnDefs();
    for (int c = 0; c < Count; ++c) {
        const TSaleColumnDef &d = defs[size_t(c)];
        grdMain->SetColWidth(c, d.Width);
        // Column 0 gets no editor. Of the editable columns, Birim drops down, StokKodu takes free
        // text and the rest take numbers; a column not marked editable stays with None.
        TGridEditor editor = TGridEditor::None;
        if (d.Editable)
            editor = c == Birim ? TGridEditor::DropDown
                                : (c == StokKodu ? TGridEditor::Text : TGridEditor::Number);
        if (c > 0)
            grdMain->SetColumnEditor(c, editor);
    }
    // This has to follow the loop, which gives KDV either a number editor or none and would
    // overwrite the drop-down.
    grdMain->SetColumnEditor(KDV, TGridEditor::DropDown);
    grdMain->SetColumnAlignment(StokAdi, Qt::AlignLeft | Qt::AlignVCenter);
    grdMain->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grdMain->verticalHeader()->setMinimumSectionSize(kRowHeight);
    // A header click opens a list in GridHeaderClicked, so it must not sort the rows as well.
    grdMain->SortsOnHeaderClick = false;
    grdMain->AdvancesOnEnter = false;
    grdMain->RefusedEditStays = false;
    grdMain->MovesAfterCommit = true;
    grdMain->setWordWrap(true);
    fGridSource = std::make_unique<TSaleGridSource>(fSale->Rows, *grdMain);

    // GridValidate catches exceptions itself because the grid needs a verdict back. The other
    // events go through RunGuarded instead.
    grdMain->OnCellValidate = [this](int ACol, int ARow, QString &AValue) {
        return GridValidate(ACol, ARow, AValue);
    };
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) {
        bool used = false;
        FormBase::RunGuarded([&] { used = GridKeyDown(AKey); });
        return used;
    };
    // Column 0 keeps the grid's own colour, as an invalid QColor is returned. The complimentary
    // colour is tested before the banding and so wins on odd and even rows alike. A TColor holds
    // blue, green, red from the high byte down: 14540287 is DDDDFF in hex, so red 255, green 221,
    // blue 221, a pale pink.
    grdMain->OnCellColor = [this](int ACol, int ARow) -> QColor {
        if (ACol == 0)
            return {};
        if (fSale->Rows.IsComplimentary(ARow))
            return TDocumentGrid::ColorFromTColor(14540287);
        return ARow % 2 == 1 ? QToolTip::palette().color(QPalette::ToolTipBase)
                             : TDocumentGrid::ColorFromTColor(16380652);
    };
    grdMain->OnCellFont = [this](int ACol, int ARow) -> std::optional<QFont> {
        if (ACol != StokAdi)
            return std::nullopt;
        QFont font = grdMain->font();
        // A name with a line break drops from 10 to 8 points so that both lines fit the row
        // height.
        font.setPointSize(fSale->Rows.Text(StokAdi, ARow).contains(QLatin1Char('\n')) ? 8 : 10);
        return font;
    };
    connect(grdMain, &TDocumentGrid::CellSelected, this, [this](int ACol, int ARow) {
        FormBase::RunGuarded([&] { GridCellSelected(ACol, ARow); });
    });
    connect(grdMain, &TDocumentGrid::ComboObjectChanged, this,
            [this](int ACol, int ARow, int, const QVariant &AObject) {
                FormBase::RunGuarded([&] { GridComboChanged(ACol, ARow, AObject); });
            });
    connect(grdMain, &TDocumentGrid::HeaderClicked, this,
            [this](int ACol) { FormBase::RunGuarded([&] { GridHeaderClicked(ACol); }); });
    connect(grdMain, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &AIndex) {
        // Model rows count from 0 and the sale's rows from 1: a double click on model row 0 is row
        // 1 of the sale.
        FormBase::RunGuarded([&] { GridDoubleClicked(AIndex.row() + 1); });
    });

    // The row menu, "İşlemler".
    auto *menu = new QMenu(QStringLiteral("İşlemler"), grdMain);
    auto *ekle = menu->addAction(QStringLiteral("Satır Ekle"), this, [this] {
        FormBase::RunGuarded([&] {
            fSale->InsertRowBefore();
            KeepRecoveryCopy();
        });
    });
    ekle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    auto *sil = menu->addAction(QStringLiteral("Satır Sil"), this, [this] {
        FormBase::RunGuarded([&] {
            fSale->DeleteRow(true, true);
            KeepRecoveryCopy();
        });
    });
    sil->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    for (QAction *a : {ekle, sil}) {
        // The shortcuts work while the focus is in the grid or in an open cell editor inside it,
        // and nowhere else on the form. For that the actions must belong to the grid too, not just
        // to the popup menu.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdMain->addAction(a);
    }
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [menu, this](const QPoint &APos) { menu->popup(grdMain->mapToGlobal(APos)); });
}

// ---------------------------------------------------------------------------
// The grid's events

bool F::GridValidate(int ACol, int ARow, QString &AValue) {
    if (bProgress)
        return false;
    // The active row is set before validating, because the sale may call back into the screen and
    // OpenCodeEditor works on iActiveRow.
    fSale->iActiveRow = ARow;
    bool valid = false;
    try {
        valid = fSale->ValidateCell(ACol, ARow, AValue);
    } catch (const std::exception &e) {
        // An exception counts as a refused value: the message is shown and the grid gets false, so
        // nothing derived from std::exception leaves the handler.
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        valid = false;
    }
    KeepRecoveryCopy();
    return valid;
}

// Keeps the sale's active row in step with the grid and fills the drop-down of the cell just
// entered.
void F::GridCellSelected(int ACol, int ARow) {
    fSale->iActiveRow = ARow;
    if ((ACol == Fiyat || ACol == Tutar) && !fSettings.FiyatGirisYetki) {
        // Without the right to enter prices, the cursor is sent to the code cell of the same row.
        // The move waits for the event loop so that the selection does not change inside its own
        // signal. It ends there, since StokKodu is not one of the barred columns.
        QTimer::singleShot(0, this, [this, ARow] { grdMain->SelectCell(StokKodu, ARow); });
        return;
    }
    if (ACol == Birim && fSale->Rows.IsFilled(ARow)) {
        // Units depend on the stock in the row, so the list is rebuilt on each visit; without the
        // clear, the choices would pile up. Each item carries its own copy of the unit, which
        // GridComboChanged takes back.
        grdMain->ClearComboItems(Birim);
        for (const TBirim &unit : fSale->UnitChoices(ARow))
            grdMain->AddComboItem(Birim, unit.Birim(),
                                  QVariant::fromValue(std::make_shared<TBirim>(unit)));
    } else if (ACol == KDV && fSale->Rows.IsFilled(ARow)) {
        grdMain->ClearComboItems(KDV);
        for (const QString &rate : fSale->VatChoices())
            grdMain->AddComboItem(KDV, rate);
    }
}

void F::GridComboChanged(int ACol, int ARow, const QVariant &AObject) {
    if (ACol == Birim) {
        // The type asked for must be exactly the one stored in GridCellSelected. Any other object
        // yields a null pointer and the unit stays as it was.
        if (const auto unit = AObject.value<std::shared_ptr<TBirim>>())
            fSale->ChooseUnit(ARow, *unit);
    } else if (ACol == KDV) {
        // VAT items carry no object, so the rate is read from the row's text, which must already
        // hold the new choice.
        fSale->ChooseVat(ARow, fSale->Rows.Text(KDV, ARow));
    }
    KeepRecoveryCopy();
}

void F::GridHeaderClicked(int ACol) {
    // Buffered keys come first: if they were taken, the click is used up and no list opens.
    if (TakeBufferedKeys())
        return;
    if (ACol == StokKodu || ACol == StokAdi)
        ListEntry(true);
    else if (ACol == Fiyat)
        ChoosePriceType();
}

void F::GridDoubleClicked(int ARow) {
    if (ARow > 0 && fSale->ChangeFeatures(ARow))
        KeepRecoveryCopy();
}

// Opens the stock list and enters what was picked. AFromHeader is true for a header click and
// false for F10 and the keypad.
void F::ListEntry(bool AFromHeader) {
    if (bProgress)
        return;
    // LookupDepoID is shared with the lookups: it must be set before the list is built and goes
    // back to 0 once the list is gone.
    LookupDepoID = fSale->DepoID.toInt();
    std::vector<TSale::TChosenStock> chosen;
    {
        TfrmlstStokDokunmatik list(true, QStringLiteral("ID"), QString(), QString(), this, fConn);
        if (Prompt().RunModal(list) == QDialog::Accepted) {
            // The rows belong to the list, so ids and barcodes are copied out before the block
            // ends and destroys it.
            TDataSet &rows = list.csSubList();
            for (int r = 0; r < rows.RecordCount(); ++r)
                chosen.push_back({rows.Value(r, QStringLiteral("ID")).AsLargeInt(),
                                  rows.Value(r, QStringLiteral("BARKOD")).AsString()});
        }
    }
    LookupDepoID = 0;
    if (chosen.empty())
        return;
    fSale->EnterChosenStocks(chosen, AFromHeader);
    KeepRecoveryCopy();
}

// LookupAlisSatis is set just for the life of the list, like LookupDepoID in ListEntry. The list
// writes the chosen ID into id, which is declared outside the block so that it outlives the list.
void F::ChoosePriceType() {
    QString id;
    LookupAlisSatis = QStringLiteral("S");
    {
        TfrmlstFiyatTipDokunmatik list(this, fConn);
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"), TListTarget(), QString());
        if (Prompt().RunModal(list) != QDialog::Accepted)
            id.clear();
    }
    LookupAlisSatis.clear();
    if (id.trimmed().isEmpty())
        return;
    fSale->ChangePriceType(id.trimmed());
    KeepRecoveryCopy();
}

// ---------------------------------------------------------------------------
// What the sale asks of the screen

void F::SelectCodeCell(int ARow) {
    // An editor left open would take its stale text with it when the focus
    // moves.
    grdMain->CancelEdit();
    // The grid takes the focus only if its page is in front; the cell is selected either way.
    if (pgMain->currentIndex() == 0)
        grdMain->setFocus();
    grdMain->SelectCell(StokKodu, ARow);
}

void F::OpenCodeEditor() {
    grdMain->EditCell(StokKodu, fSale->iActiveRow);
}

void F::CloseEditor() {
    grdMain->CancelEdit();
}

void F::StartTimer(const QString &AName, int ATag) {
    if (AName == QLatin1String("tmrSatirSil")) {
        // The tag is stored before the timer starts, so it is in place when the timer fires. The
        // other two timers ignore ATag, and an unknown name starts nothing.
        fRemoveRowTag = ATag;
        tmrSatirSil->start();
    } else if (AName == QLatin1String("tmrPelNor")) {
        tmrPelNor->start();
    } else if (AName == QLatin1String("tmrBekletme")) {
        tmrBekletme->start();
    }
}

void F::ProcessMessages() {
    // Painting and timers go on during long work, while clicks and keys stay queued until events
    // are next processed in full.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::shared_ptr<TStokOzellikList>
F::PickFeatures(qint64 AStokID, const std::shared_ptr<TStokOzellikList> &ATicked) {
    TfrmStokOzellik picker(*fConn, AStokID, ATicked, this);
    // The dialog's result is not looked at: the picker's Ticked decides what comes back, after a
    // cancel too.
    Prompt().RunModal(picker);
    return picker.Ticked();
}

bool F::WeightFieldShown() const {
    return fSettings.TeraziPortNo >= 1;
}

void F::PlayErrorSound() {
    PlayErrorSoundWave();
}

void F::ShowTotals() {
    // The flag is up just while the two fields are filled, so code reacting to their change can
    // tell this from typing.
    fShowingSale = true;
    edtIndTutar->SetDecimal(fSale->Totals.Indirim);
    edtToplamTutar->SetDecimal(fSale->Totals.Toplam);
    fShowingSale = false;
}

void F::ShowWeight() {
    edtGramaj->setText(fSale->Gramaj);
}

void F::ShowFiyatTip() {
    btnSatis->setText(fSale->FiyatTipAdi.isEmpty()
                          ? QStringLiteral("SATIŞ FATURASI")
                          : QStringLiteral("SATIŞ FATURASI\r\n") + fSale->FiyatTipAdi);
}

void F::ShowDiscountPanel(int ARow, bool APercent) {
    lblIskontoBaslik->setText(fSale->Rows.Text(StokAdi, ARow));
    lblIskonto->setText(APercent ? QStringLiteral("İskonto %") : QStringLiteral("İskonto TL"));
    edtIskonto->SetDecimal(fSale->Rows.Number(APercent ? Isk1 : IskTutar, ARow));
    // The tag records which kind of discount the panel is open for: 0 for percent, 1 for an
    // amount.
    pnlIskonto->setProperty("Tag", APercent ? 0 : 1);
    // The size must be settled before centring, as the caption changes it. On a form 1000 wide, a
    // panel of 400 lands at x = 300.
    pnlIskonto->adjustSize();
    pnlIskonto->move((width() - pnlIskonto->width()) / 2, (height() - pnlIskonto->height()) / 2);
    pnlIskonto->show();
    pnlIskonto->raise();
    // With the old value selected, the first digit typed replaces it.
    edtIskonto->selectAll();
    edtIskonto->setFocus();
}

void F::OpenQuickStockCard(qint64 AStokID) {
    TfrmHizliStokTanim card(QString::number(AStokID), true, false, this);
    Prompt().RunModal(card);
}
