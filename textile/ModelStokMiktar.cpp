/*
 * Takes stock quantities for the variants of one model in a colour-by-size grid. The constructor
 * builds the widgets and LoadMatrix then reads the model, ticks its colours, lays out the grid and
 * attaches a stock ID to each cell that has a variant. From there on that ID decides which cells
 * can be edited, how they are coloured, which ones a copy reaches and which are handed back. The
 * caller's TModelDetayList supplies the starting quantities and receives the result; without one
 * the cells start at zero and nothing is returned. iActiveRow is the row the copies start from.
 */
#include "textile/ModelStokMiktar.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"
#include "textile/ModelMatris.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using TIDRef = std::shared_ptr<TID>;
Q_DECLARE_METATYPE(TIDRef)

namespace {
const QColor kVariantColour(140, 255, 140);
const QColor kNoVariantColour(255, 213, 213);
} // namespace

// AModelDetayList may be null. It is kept as a plain pointer and used again on Tamam, so it has to
// outlive the dialog.
TfrmModelStokMiktar::TfrmModelStokMiktar(const QString &AModelID, TModelDetayList *AModelDetayList,
                                         QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(FormBase::FormConnection(this, AConn)),
      fModelDetayList(AModelDetayList) {
    setObjectName(QStringLiteral("frmModelStokMiktar"));
    setWindowTitle(QStringLiteral("Model Stok Miktar Girişi"));
    auto *layout = new QGridLayout(this);
    auto *left = new QWidget(this);
    auto *leftLayout = new QGridLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto readOnly = [left](const char *AName) {
        auto *e = new QLineEdit(left);
        e->setObjectName(QLatin1String(AName));
        e->setReadOnly(true);
        return e;
    };
    edtBeden = readOnly("edtBeden");
    edtKavala = readOnly("edtKavala");
    leftLayout->addWidget(new QLabel(QStringLiteral("Beden Tipi"), left), 0, 0);
    leftLayout->addWidget(edtBeden, 0, 1);
    leftLayout->addWidget(new QLabel(QStringLiteral("Boyut Tipi"), left), 1, 0);
    leftLayout->addWidget(edtKavala, 1, 1);
    lstVColors = new QTreeWidget(left);
    lstVColors->setObjectName(QStringLiteral("lstVColors"));
    ModelMatris::MakeRenkList(*lstVColors);
    lstVColors->setEnabled(false);
    leftLayout->addWidget(lstVColors, 2, 0, 1, 2);
    layout->addWidget(left, 0, 0);
    grdMain = new TDocumentGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->SetAutoNumber(true);
    layout->addWidget(grdMain, 0, 1);
    layout->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout();
    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(btnOk, &QPushButton::clicked, this, &TfrmModelStokMiktar::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Only a variant's cell takes a quantity.
    grdMain->OnCanEditCell = [this](int ACol, int ARow) { return !StokIDOf(ACol, ARow).isEmpty(); };
    grdMain->OnCellColor = [this](int ACol, int ARow) {
        if (!ModelMatris::IsSizeColumn(*grdMain, ACol))
            return QColor();
        return StokIDOf(ACol, ARow).isEmpty() ? kNoVariantColour : kVariantColour;
    };
    // Row changes to the header or to no row are ignored, so the copies keep the last data row as
    // their source.
    connect(grdMain, &TDocumentGrid::RowChanged, this, [this](int ARow) {
        if (ARow > 0)
            iActiveRow = ARow;
    });
    auto *menu = new QMenu(grdMain);
    auto item = [&](const char *AText, Qt::Key AKey, void (TfrmModelStokMiktar::*AHandler)()) {
        QAction *action = menu->addAction(QString::fromUtf8(AText));
        action->setShortcut(QKeySequence(Qt::CTRL | AKey));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Added to the grid as well as the menu, because the shortcut answers only around a widget
        // that has the action. This way it works without opening the menu.
        grdMain->addAction(action);
        connect(action, &QAction::triggered, this, AHandler);
    };
    item("Hücreleri Sağa Kopyala", Qt::Key_R, &TfrmModelStokMiktar::mnuSagaKopyala);
    item("Hücreleri Aşağı Kopyala", Qt::Key_K, &TfrmModelStokMiktar::mnuAsagiKopyala);
    item("Hücreleri Aşağı Kopyala (Sadece Bu Renkte)", Qt::Key_P,
         &TfrmModelStokMiktar::mnuAsagiKopyalaRenk);
    item("Tüm Hücrelere Kopyala", Qt::Key_J, &TfrmModelStokMiktar::mnuTumuneKopyala);
    item("Tüm Hücreleri Temizle", Qt::Key_H, &TfrmModelStokMiktar::mnuTumunuTemizle);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &APos) { menu->popup(grdMain->mapToGlobal(APos)); });

    LoadMatrix(AModelID);
}

void TfrmModelStokMiktar::LoadMatrix(const QString &AModelID) {
    ModelMatris::FillRenkList(*lstVColors, *fConn, false);
    TStoredProc model(fConn);
    model.SetProcedureName(QStringLiteral("SP_MODEL_MAIN_LIST;1"));
    model.Parameters.Refresh();
    model.ParamByName(QStringLiteral("@ID")) = AModelID.trimmed().toLongLong();
    model.Open();
    // Both stay 0 when the model is not found. No colour is ticked then either, and Build leaves
    // an empty grid.
    qint64 bedenId = 0, kavalaId = 0;
    if (!model.Eof()) {
        edtBeden->setText(model.FieldByName(QStringLiteral("BEDEN")).AsString());
        edtKavala->setText(model.FieldByName(QStringLiteral("KAVALA")).AsString());
        bedenId = model.FieldByName(QStringLiteral("BEDENID")).AsLargeInt();
        kavalaId = model.FieldByName(QStringLiteral("KAVALAID")).AsLargeInt();
        ModelMatris::CheckRenkIDs(*lstVColors,
                                  model.FieldByName(QStringLiteral("RENKIDS")).AsString());
    }
    const auto renkler = ModelMatris::CheckedRenkler(*lstVColors);
    ModelMatris::Build(
        *grdMain, renkler,
        renkler.empty() ? std::vector<ModelMatris::TOlcu>()
                        : ModelMatris::OlcuRows(*fConn, QStringLiteral("BEDEN"), bedenId),
        renkler.empty() ? std::vector<ModelMatris::TOlcu>()
                        : ModelMatris::OlcuRows(*fConn, QStringLiteral("KAVALA"), kavalaId),
        TGridEditor::Text);
    // IsSizeColumn looks at the header objects, so this can only follow Build.
    for (int c = 0; c < grdMain->ColCount(); ++c)
        if (ModelMatris::IsSizeColumn(*grdMain, c))
            grdMain->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    if (renkler.empty() || bedenId == 0)
        return;
    TStoredProc details(fConn);
    details.SetProcedureName(QStringLiteral("SP_MODEL_DETAY_LIST;1"));
    details.Parameters.Refresh();
    details.ParamByName(QStringLiteral("@MODELID")) = AModelID.trimmed().toLongLong();
    details.Open();
    for (; !details.Eof(); details.Next()) {
        int col = 0, row = 0;
        // A variant whose colour, size or dimension row has no place in the grid is passed over.
        // It gets no cell, so Tamam returns no quantity for it.
        if (!ModelMatris::CellOf(*grdMain, details.FieldByName(QStringLiteral("RENKID")).AsString(),
                                 details.FieldByName(QStringLiteral("BEDENDETAYID")).AsString(),
                                 details.FieldByName(QStringLiteral("KAVALADETAYID")).AsString(),
                                 col, row))
            continue;
        const QString stokId = details.FieldByName(QStringLiteral("STOKID")).AsString();
        grdMain->SetObjects(col, row, QVariant::fromValue(std::make_shared<TID>(stokId)));
        // Quantities the caller already holds come back by stock ID; other variants start at "0".
        const TModelDetay *given = fModelDetayList ? fModelDetayList->FindStok(stokId) : nullptr;
        grdMain->SetCells(col, row, given ? FloatToStr(given->Miktar()) : QStringLiteral("0"));
    }
}

// An empty result is the sign for "no variant here". It covers the header row, columns that are no
// size, and size cells to which LoadMatrix attached nothing.
QString TfrmModelStokMiktar::StokIDOf(int ACol, int ARow) const {
    if (ARow < 1 || !ModelMatris::IsSizeColumn(*grdMain, ACol))
        return QString();
    const TIDRef id = grdMain->Objects(ACol, ARow).value<TIDRef>();
    return id ? id->ID() : QString();
}

void TfrmModelStokMiktar::btnOkClick() {
    if (fModelDetayList) {
        // The list is rebuilt and not merged, so a variant set back to 0 drops out of it. Entries
        // are added column by column: with two sizes and two rows, both rows of the first size
        // come before those of the second.
        fModelDetayList->Clear();
        for (int c = 0; c < grdMain->ColCount(); ++c)
            for (int r = 1; r < grdMain->RowCount(); ++r) {
                const QString stokId = StokIDOf(c, r);
                if (stokId.isEmpty())
                    continue;
                // Blank or unreadable text counts as 0, and only quantities above 0 are added.
                const TDecimal miktar = TextToDecimalDef(grdMain->Cells(c, r), TDecimal());
                if (TDecimal() < miktar)
                    fModelDetayList->AddModelDetay(
                        std::make_unique<TModelDetay>(QString(), stokId, miktar));
            }
    }
    accept();
}

// AKind must be a TKopya value, as it is cast back unchecked. The column comes from the grid but
// the row from iActiveRow. Clearing is a copy of empty text, and Tamam later reads such cells as
// 0.
void TfrmModelStokMiktar::Copy(int AKind, bool AClear) {
    const int col = grdMain->Col();
    const QString text = AClear ? QString() : grdMain->Cells(col, iActiveRow);
    ModelMatris::Copy(*grdMain, ModelMatris::TKopya(AKind), col, iActiveRow, text,
                      [this](int ACol, int ARow) { return !StokIDOf(ACol, ARow).isEmpty(); });
}

void TfrmModelStokMiktar::mnuSagaKopyala() {
    Copy(int(ModelMatris::TKopya::Right), false);
}

void TfrmModelStokMiktar::mnuAsagiKopyala() {
    Copy(int(ModelMatris::TKopya::Down), false);
}

void TfrmModelStokMiktar::mnuAsagiKopyalaRenk() {
    // Unlike the other copies this one needs a variant in the starting cell, not just a size
    // column.
    if (!StokIDOf(grdMain->Col(), iActiveRow).isEmpty())
        Copy(int(ModelMatris::TKopya::DownSameColour), false);
}

void TfrmModelStokMiktar::mnuTumuneKopyala() {
    Copy(int(ModelMatris::TKopya::All), false);
}

// Does nothing unless the current column is a size column, since ModelMatris::Copy turns back
// otherwise.
void TfrmModelStokMiktar::mnuTumunuTemizle() {
    Copy(int(ModelMatris::TKopya::All), true);
}

void TfrmModelStokMiktar::keyPressEvent(QKeyEvent *AEvent) {
    // Ctrl+Enter confirms. The keypad modifier is masked out so that the Enter key there counts
    // too, while Ctrl+Shift+Enter does not match. Plain Enter is left to QDialog. Both this and
    // Escape go through the buttons, so a disabled button is respected.
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) &&
        (AEvent->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        btnOk->click();
        return;
    }
    if (AEvent->key() == Qt::Key_Escape) {
        btnClose->click();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TfrmModelStokMiktar::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    grdMain->setFocus();
    // Starts on the first variant in reading order: the topmost row that has one, then its
    // leftmost cell. iActiveRow is set directly, so a copy has its source row even if SelectCell
    // reports no row change.
    for (int r = 1; r < grdMain->RowCount(); ++r)
        for (int c = 0; c < grdMain->ColCount(); ++c)
            if (!StokIDOf(c, r).isEmpty()) {
                grdMain->SelectCell(c, r);
                iActiveRow = r;
                return;
            }
}
