/*
 * Gives many stocks one classification value at a time: grid rows are dragged onto an entry of a
 * value list, and a stored procedure runs for the dropped rows inside one transaction. FillList
 * loads the values, a click or F10 loads stocks into the grid, and a drop enters lstGrupDragDrop,
 * which asks the derived form for the procedure and its parameters through virtuals. Most of those
 * answers come from a TTopluKayitDef, so four forms differ by data alone, while the special-code
 * form overrides what depends on its number box. spDo is shared by list filling, F10 and the drop
 * loop, so its procedure name and parameters are set up anew before each use. The loop lets events
 * through, and fRunning turns away clicks, F10, further drops and closing until it ends.
 */
#include "stock/bulk/TopluKayit.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "stock/bulk/HizliGrup.h"
#include "stock/codes/OzelKodCaption.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// The item role that carries the entry's ID: AddEntry writes it and EntryID reads it back.
constexpr int kIDRole = Qt::UserRole + 1;

// An unaccepted dialog gives nullopt, on which Pick leaves the grid as it is. Accepting with no
// rows gives an empty list instead, and Pick goes on with it.
std::optional<QStringList> PickFromStockList(QWidget *AParent, TConnection *AConn) {
    TfrmlstStok list(true, QString(), QString(), QString(), AParent, AConn);
    if (RunModal(list) != QDialog::Accepted)
        return std::nullopt;
    // The IDs are copied out as text here because the dialog, a local object, is gone once the
    // function returns.
    QStringList ids;
    TDataSet &chosen = list.csSubList();
    for (int r = 0; r < chosen.RecordCount(); ++r)
        ids << chosen.Value(r, QStringLiteral("ID")).AsString();
    return ids;
}

// The columns are the same for the stock forms except for the heading of GRUPADI, which the
// definition supplies, for example "Reyon Adı" in the shelf form. The ID field is what a drop
// later reads from the grid's model.
std::vector<TListColumn> GridColumns(const QString &grupAdiCaption) {
    std::vector<TListColumn> cols{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
        TListColumn{QStringLiteral("STOKKODU"),
                    QStringLiteral("Stok Kodu"),
                    110,
                    true,
                    0,
                    {},
                    TSummaryKind::Count},
        TListColumn{QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 110},
        TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), 250},
        TListColumn{QStringLiteral("GRUPADI"), grupAdiCaption, 130},
        TListColumn{QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 90, true, 0,
                    QStringLiteral("0,.###0")},
        TListColumn{QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 90},
        TListColumn{QStringLiteral("GRUPID"), QStringLiteral("GRUPID"), 0, false},
        TListColumn{QStringLiteral("STOKGRUPADI"), QStringLiteral("Grup Adı"), 120},
    };
    for (int i = 1; i <= 10; ++i)
        cols.push_back(TListColumn{QStringLiteral("OZELKOD%1").arg(i),
                                   QStringLiteral("Özel Kod %1").arg(i), 100});
    cols.push_back(TListColumn{QStringLiteral("REYONADI"), QStringLiteral("Reyon Adı"), 100});
    cols.push_back(
        TListColumn{QStringLiteral("FIYATGRUPADI"), QStringLiteral("Fiyat Grup Adı"), 100});
    cols.push_back(TListColumn{QStringLiteral("URETICIADI"), QStringLiteral("Üretici Adı"), 100});
    return cols;
}

QString Field(const TDataSet &row, const char *name) {
    return row.FieldByName(QLatin1String(name)).AsString();
}
} // namespace

// ---------------------------------------------------------------------------

TTopluKayitList::TTopluKayitList(TfrmTopluKayit *AForm, QWidget *AParent)
    : QListWidget(AParent), fForm(AForm) {
    setAcceptDrops(true);
    // A drop lands on an entry, not between two, so an insertion mark would mislead.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
}

// The source is the widget that began the drag, and is null when the drag comes from another
// application. Comparing it with this form's grid also refuses rows from a second open bulk form.
// The grid is looked up at each event because the form creates it after this list.
bool TTopluKayitList::FromOwnGrid(const QDropEvent *event) const {
    return event->source() == fForm->grdList;
}

// Decides by source alone. The base handler is left out because it would judge the drag by its
// MIME types instead.
void TTopluKayitList::dragEnterEvent(QDragEnterEvent *event) {
    if (FromOwnGrid(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TTopluKayitList::dragMoveEvent(QDragMoveEvent *event) {
    if (FromOwnGrid(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base handler is not called, so Qt does not insert the dragged rows into the list as new
// entries; the form is just told which entry was hit. The whole assignment runs inside this
// handler.
void TTopluKayitList::dropEvent(QDropEvent *event) {
    if (!FromOwnGrid(event)) {
        event->ignore();
        return;
    }
    // Below the last entry there is no item, so -1 is passed on and lstGrupDragDrop returns
    // without doing anything.
    QListWidgetItem *target = itemAt(event->position().toPoint());
    event->acceptProposedAction();
    fForm->lstGrupDragDrop(target ? row(target) : -1);
}

// ---------------------------------------------------------------------------

TfrmTopluKayit::TfrmTopluKayit(const QString &AFormName, const QString &ACaption, QWidget *parent,
                               TConnection *AConn, bool AListOnRight)
    : QWidget(parent), fConn(FormBase::FormConnection(this, AConn)),
      spDo(std::make_unique<TStoredProc>(fConn)), spBrowse(std::make_unique<TStoredProc>(fConn)) {
    setObjectName(AFormName);
    setWindowTitle(ACaption);
    // Qt deletes the form once a close is accepted, and the child widgets go with it. No pointer
    // to the form may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *main = new QVBoxLayout(this);
    auto *listPanel = new QWidget(this);
    lytList = new QVBoxLayout(listPanel);
    lytList->setContentsMargins(0, 0, 0, 0);
    lstGrup = new TTopluKayitList(this, listPanel);
    lstGrup->setObjectName(QStringLiteral("lstGrup"));
    QFont bold = lstGrup->font();
    bold.setBold(true);
    lstGrup->setFont(bold);
    // Entries must keep the order in which they were added: lstGrupDragDrop takes row 0 for the
    // "all" entry.
    lstGrup->setSortingEnabled(false);
    lytList->addWidget(lstGrup);
    // itemClicked comes from the mouse, so moving through the entries with the arrow keys changes
    // the current entry without reloading the grid.
    connect(lstGrup, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        FormBase::RunGuarded([this, item] { lstGrupClick(lstGrup->row(item)); });
    });

    grdList = new TListGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetMultiSelect(true);
    grdList->SetFooterVisible(true);
    grdList->setDragEnabled(true);
    grdList->setDragDropMode(QAbstractItemView::DragOnly);
    // With a move as the default, Qt's item view would remove the dragged rows from the grid after
    // the drop.
    grdList->setDefaultDropAction(Qt::CopyAction);

    if (AListOnRight) {
        auto *splitter = new QSplitter(Qt::Horizontal, this);
        splitter->addWidget(grdList);
        splitter->addWidget(listPanel);
        splitter->setStretchFactor(0, 1);
        main->addWidget(splitter, 1);
    } else {
        listPanel->setMaximumWidth(320);
        auto *body = new QHBoxLayout;
        body->addWidget(listPanel);
        body->addWidget(grdList, 1);
        main->addLayout(body, 1);
    }

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the close button to the right. Controls that a derived form inserts from
    // index 0 land before the stretch and stay on the left.
    bottom->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("Kapat"), pnlBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(btnClose);
    main->addWidget(pnlBottom);

    // The form previews keys: F10 and Escape work wherever the focus is.
    installEventFilter(this);
    // A key press goes to the focused control first, and the form would see just what that control
    // leaves unhandled. Hence the list and the grid are watched themselves.
    WatchKeys(lstGrup);
    WatchKeys(grdList);

    setWindowState(windowState() | Qt::WindowMaximized);
}

// Defined here and not in the header because the unique_ptr members need the complete TStoredProc
// to delete it, and the header only declares its name.
TfrmTopluKayit::~TfrmTopluKayit() = default;

void TfrmTopluKayit::WatchKeys(QWidget *AControl) {
    AControl->installEventFilter(this);
}

int TfrmTopluKayit::EntryID(int ARow) const {
    const QListWidgetItem *item = lstGrup->item(ARow);
    return item ? item->data(kIDRole).toInt() : 0;
}

void TfrmTopluKayit::AddEntry(const QString &AText, int AID) {
    auto *item = new QListWidgetItem(AText);
    item->setData(kIDRole, AID);
    // The list takes ownership of the item and deletes it on clear().
    lstGrup->addItem(item);
}

// Without a bar the three progress methods do nothing, which lets the drop loop call them
// unconditionally.
void TfrmTopluKayit::StartProgress(int AMaximum) {
    if (!pBar)
        return;
    pBar->setMaximum(AMaximum);
    pBar->setValue(0);
}

void TfrmTopluKayit::StepProgress() {
    if (pBar)
        pBar->setValue(pBar->value() + 1);
}

void TfrmTopluKayit::ResetProgress() {
    if (pBar)
        pBar->setValue(0);
}

// Also called by lstGrupDragDrop to reload the grid after a run, which works only once fRunning
// has been cleared.
void TfrmTopluKayit::lstGrupClick(int ARow) {
    if (fRunning || ARow < 0 || ARow >= lstGrup->count())
        return;
    ListEntry(EntryID(ARow));
}

void TfrmTopluKayit::LoadPicked() {
    if (fRunning)
        return;
    // An entry has to be current even though the stock forms' Pick does not send its ID to the
    // procedure.
    if (lstGrup->currentRow() < 0) {
        ShowMessageForm(PickWarning(), mtWarning, true);
        return;
    }
    Pick();
}

// Assigns the entry's value to the selected records. It collects their IDs, runs the update for
// one after another with events let through in between, then commits or rolls back, reports the
// outcome and shows the target's records in the grid.
void TfrmTopluKayit::lstGrupDragDrop(int ARow) {
    if (fRunning || ARow < 0 || ARow >= lstGrup->count())
        return;
    // Row 0 is the "all" entry because FillList adds it first. Among the stock forms just the
    // group form refuses it, and does so without a message.
    if (ARow == 0 && !AcceptsAllEntry())
        return;
    const std::vector<int> rows = grdList->SelectedRows();
    if (rows.empty())
        return;
    // The IDs are read before the loop starts, so the loop no longer depends on the grid's rows or
    // selection while events are processed.
    std::vector<qint64> ids;
    for (int r : rows)
        ids.push_back(grdList->Model()->Value(r, QStringLiteral("ID")).toLongLong());

    // Begun before fRunning is set and the grid disabled, so an exception here leaves neither
    // state behind.
    fConn->BeginTrans();
    fTargetID = EntryID(ARow);
    fGoOn = true;
    fRunning = true;
    fEscapeSeen = false;
    // Keeps the events processed during the loop from starting another drag or changing the
    // selection.
    grdList->setEnabled(false);
    StartProgress(int(ids.size()));
    QString error;
    try {
        for (const qint64 id : ids) {
            // KeyDown sets the mark while events are processed, so the question comes before the
            // next record. With three records, Escape during the second asks before the third;
            // Escape during the third comes after the last check, and the run is committed.
            if (fEscapeSeen) {
                // Cleared before asking, so after a "no" the run goes on without asking again
                // until the next Escape.
                fEscapeSeen = false;
                fGoOn = !Prompt().Question(QStringLiteral("Uyarı"),
                                           QStringLiteral("Atama durdurulsun mu ?"));
            }
            if (!fGoOn)
                break;
            StepProgress();
            // The name has to be set before Refresh, which reads that procedure's parameters, and
            // SetUpdateParams then fills them by name. It may leave the value parameter unassigned
            // on purpose.
            spDo->Close();
            spDo->SetProcedureName(UpdateProcedure());
            spDo->Parameters.Refresh();
            SetUpdateParams(*spDo, id);
            spDo->ExecProc();
            // Keeps the window painted and lets the Escape key through.
            QCoreApplication::processEvents();
        }
    } catch (const EDatabaseError &e) {
        error = e.Message;
    }
    spDo->Close();
    // In both branches the transaction ends before the closing message opens, so it is not held
    // while the user reads.
    if (error.isEmpty() && fGoOn) {
        fConn->CommitTrans();
        ShowMessageForm(QStringLiteral("Atama İşlemi Tamamlandı."), mtOk, true);
    } else {
        // A database error may already have ended the transaction, so it is rolled back only if
        // still open.
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        if (!error.isEmpty())
            Prompt().ErrorBox(error);
        else
            ShowMessageForm(QStringLiteral("Atama İşlemi İptal Edildi.!"), mtWarning, true);
    }
    // Cleared after the message boxes, so the form cannot be closed while one is up, and before
    // lstGrupClick below, which would otherwise return at once. The grid must likewise be enabled
    // again before it can take the focus.
    fRunning = false;
    ResetProgress();
    grdList->setEnabled(true);
    grdList->setFocus();
    lstGrup->setCurrentRow(ARow);
    // setCurrentRow does not emit itemClicked, so the reload is called directly. It also runs
    // after a cancelled or failed drop.
    lstGrupClick(ARow);
}

// Returning true swallows the key. Escape is swallowed in both states: during a run it leaves a
// mark for the loop, otherwise it clears the selection. F10 during a run is not handled and passes
// on to the control.
bool TfrmTopluKayit::KeyDown(int AKey) {
    if (AKey == Qt::Key_Escape) {
        if (fRunning)
            fEscapeSeen = true;
        else
            grdList->clearSelection();
        return true;
    }
    if (AKey == Qt::Key_F10 && !fRunning) {
        FormBase::RunGuarded([this] { LoadPicked(); });
        return true;
    }
    return false;
}

bool TfrmTopluKayit::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && KeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TfrmTopluKayit::closeEvent(QCloseEvent *event) {
    // The run's transaction is on the shared connection; closing under it
    // would leave it open.
    if (fRunning) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------

TfrmStokTopluKayit::TfrmStokTopluKayit(TTopluKayitDef ADef, QWidget *parent, TConnection *AConn,
                                       bool AFillList)
    : TfrmTopluKayit(ADef.FormName, ADef.Caption, parent, AConn), fDef(std::move(ADef)) {
    // The definition is read from fDef from here on: ADef was moved into it after the base class
    // had taken its name and caption.
    if (fDef.HasFilter) {
        edtStokGrup = new QLineEdit(this);
        edtStokGrup->setObjectName(QStringLiteral("edtStokGrup"));
        lytList->insertWidget(0, edtStokGrup);
        // The list is queried again on every change of the text, not on Enter.
        connect(edtStokGrup, &QLineEdit::textChanged, this,
                [this] { FormBase::RunGuarded([this] { FillList(); }); });
        WatchKeys(edtStokGrup);
    }
    grdList->SetColumns(GridColumns(fDef.GrupAdiCaption));
    // A virtual call inside a constructor runs this class's own version, even when a derived form
    // is being built. A form that overrides FillList therefore passes AFillList as false and calls
    // it from its own constructor.
    if (AFillList)
        FormBase::RunGuarded([this] { FillList(); });
}

TfrmStokTopluKayit::~TfrmStokTopluKayit() = default;

void TfrmStokTopluKayit::FillList() {
    spDo->Close();
    spDo->SetProcedureName(fDef.ListProc);
    spDo->Parameters.Refresh();
    // An empty filter leaves @GRUPADI unset instead of sending empty text.
    if (edtStokGrup && !edtStokGrup->text().isEmpty())
        spDo->ParamByName(QStringLiteral("@GRUPADI")) = edtStokGrup->text();
    spDo->Open();
    // Cleared after Open, so an exception from the procedure leaves the old entries standing.
    lstGrup->clear();
    AddEntry(fDef.AllText, -1);
    for (TDataSet &rows = spDo->Data(); !rows.Eof(); rows.Next())
        AddEntry(fDef.EntryText(rows), rows.FieldByName(QStringLiteral("ID")).AsInteger());
    spDo->Close();
}

// Sends what narrows the browse and leaves the rest unset. Shelf 7 sends @GRUPID 7 and @GRUPTIPI
// 11; the shelf form's "all" entry, with ID -1, sends just @GRUPTIPI 11; the price-group form's
// "all" entry sends neither.
void TfrmStokTopluKayit::ListEntry(int AID) {
    spBrowse->Close();
    spBrowse->SetProcedureName(QStringLiteral("SP_STOK_TOPLU_KAYIT_LIST;1"));
    spBrowse->Parameters.Refresh();
    if (AID != -1)
        spBrowse->ParamByName(QStringLiteral("@GRUPID")) = AID;
    if (AID != -1 || !fDef.AllWithoutType)
        spBrowse->ParamByName(QStringLiteral("@GRUPTIPI")) = GrupTipi();
    spBrowse->Open();
    grdList->SetData(spBrowse->Data());
}

// Uses the same procedure as ListEntry, but names the stocks instead of a group: picked IDs 5, 9
// and 12 go as "5,9,12". BeforePick has to come before the dialog opens, so that a derived form
// can prepare the lookup.
void TfrmStokTopluKayit::Pick() {
    BeforePick();
    const std::optional<QStringList> ids = PickFromStockList(this, fConn);
    if (!ids)
        return;
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_STOK_TOPLU_KAYIT_LIST;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@STOKIDS")) = ids->join(QLatin1Char(','));
    spDo->ParamByName(QStringLiteral("@GRUPTIPI")) = GrupTipi();
    spDo->Open();
    grdList->SetData(spDo->Data());
    spDo->Close();
}

// A target of 7 sends 7. For the "all" entry, a MinusOne form sends -1 and an Unset form leaves
// the value parameter unassigned; a Refused form does not get here, since the drop was turned away
// earlier.
void TfrmStokTopluKayit::SetUpdateParams(TStoredProc &sp, qint64 AStokID) {
    sp.ParamByName(fDef.StokParam) = AStokID;
    if (TargetID() != -1)
        sp.ParamByName(fDef.ValueParam) = TargetID();
    else if (fDef.Tumu == TTopluTumu::MinusOne)
        sp.ParamByName(fDef.ValueParam) = -1;
}

// ---------------------------------------------------------------------------

TfrmStokOzelKodTopluKayit::TfrmStokOzelKodTopluKayit(QWidget *parent, TConnection *AConn)
    : TfrmStokTopluKayit(
          TTopluKayitDef{
              QStringLiteral("frmStokOzelKodTopluKayit"), QStringLiteral("Stok Özel Kod Atamaları"),
              QStringLiteral("SP_OZEL_KOD_STOK_LIST;1"), QStringLiteral("TÜM ÖZEL KODLAR"), 1,
              QStringLiteral("SP_STOK_OZEL_KOD_SINGLE_UPDATE;1"), QStringLiteral("@STOKID"),
              QStringLiteral("@OZELKODID"), TTopluTumu::Unset,
              QStringLiteral("Lütfen Bir Özel Kod Seçiniz.!"), QStringLiteral("Grup Adı"), false,
              [](const TDataSet &row) { return Field(row, "OZELKOD"); }},
          parent, AConn, false) {
    // The cast is unchecked and relies on the base constructor giving pnlBottom a QHBoxLayout;
    // another layout type there would break it.
    auto *bottom = static_cast<QHBoxLayout *>(pnlBottom->layout());
    int at = 0;
    bottom->insertWidget(at++, new QLabel(QStringLiteral("Özel Kod No"), pnlBottom));
    edtOzelKodNo = new QSpinBox(pnlBottom);
    edtOzelKodNo->setObjectName(QStringLiteral("edtOzelKodNo"));
    // The number also serves as @GRUPTIPI, where 1 to 10 are the special codes and the other
    // definitions use 0, 11, 12 and 13. The range also matches the grid's OZELKOD1 to OZELKOD10
    // columns.
    edtOzelKodNo->setRange(1, 10);
    edtOzelKodNo->setValue(1);
    bottom->insertWidget(at++, edtOzelKodNo);
    bottom->insertWidget(at++, new QLabel(QStringLiteral("Açıklama"), pnlBottom));
    edtAciklama = new QLineEdit(pnlBottom);
    edtAciklama->setObjectName(QStringLiteral("edtAciklama"));
    edtAciklama->setMaxLength(50);
    edtAciklama->setEnabled(false);
    bottom->insertWidget(at++, edtAciklama);
    btnList = new QPushButton(QStringLiteral("Listele"), pnlBottom);
    btnList->setObjectName(QStringLiteral("btnList"));
    bottom->insertWidget(at++, btnList);
    connect(btnList, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([this] { FillList(); }); });
    // The list follows the number at once: a drop always names a code of the
    // number it is sent with.
    connect(edtOzelKodNo, &QSpinBox::valueChanged, this, [this] {
        ShowAciklama();
        FormBase::RunGuarded([this] { FillList(); });
    });
    // The box got its value before the signal was connected, so the first caption and the first
    // list are asked for here.
    ShowAciklama();
    FormBase::RunGuarded([this] { FillList(); });
}

void TfrmStokOzelKodTopluKayit::FillList() {
    const int no = edtOzelKodNo->value();
    spDo->Close();
    spDo->SetProcedureName(fDef.ListProc);
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@OZELKODNO")) = no;
    spDo->Open();
    lstGrup->clear();
    AddEntry(fDef.AllText, -1);
    for (TDataSet &rows = spDo->Data(); !rows.Eof(); rows.Next())
        AddEntry(Field(rows, "OZELKOD"), rows.FieldByName(QStringLiteral("ID")).AsInteger());
    spDo->Close();
    // Set last: if the box goes from 3 to 4 and Open throws, the list keeps the codes of 3 and
    // this number stays 3 with it.
    fListedNo = no;
}

// The default caption stands in when the form has no connection to read from.
void TfrmStokOzelKodTopluKayit::ShowAciklama() {
    edtAciklama->setText(fConn ? OzelKodCaption(*fConn, QStringLiteral("S"), edtOzelKodNo->value())
                               : DefaultOzelKodCaption(edtOzelKodNo->value()));
}

void TfrmStokOzelKodTopluKayit::showEvent(QShowEvent *event) {
    // Read again on each show, so a caption changed since the form was built appears.
    ShowAciklama();
    TfrmStokTopluKayit::showEvent(event);
}

// Replaces the fixed 1 of the definition, so that the base class's ListEntry and Pick follow the
// box: with 4 in it they send @GRUPTIPI 4.
int TfrmStokOzelKodTopluKayit::GrupTipi() const {
    return edtOzelKodNo->value();
}

// The number is needed for the "all" entry too. With 4 in the box such a drop sends the stock and
// @OZELKODNO 4 but no @OZELKODID, and the number alone tells which code is meant.
void TfrmStokOzelKodTopluKayit::SetUpdateParams(TStoredProc &sp, qint64 AStokID) {
    TfrmStokTopluKayit::SetUpdateParams(sp, AStokID);
    sp.ParamByName(QStringLiteral("@OZELKODNO")) = edtOzelKodNo->value();
}

// LookupGrupTipi lives outside the form, so it is set again before each opening of the stock list.
void TfrmStokOzelKodTopluKayit::BeforePick() {
    LookupGrupTipi = edtOzelKodNo->value();
}

// ---------------------------------------------------------------------------

TTopluKayitDef StokGrupTopluKayitDef() {
    // The values are matched to the members by position, and most are strings, so two swapped ones
    // would still compile. Keep them in the order of TTopluKayitDef.
    return TTopluKayitDef{QStringLiteral("frmStokGrupTopluKayit"),
                          QStringLiteral("Stok Grup Atamaları"),
                          QStringLiteral("SP_STOK_GRUP_LIST;1"),
                          QStringLiteral("00 TÜM GRUPLAR"),
                          0,
                          QStringLiteral("SP_STOK_MAIN_GRUP_UPDATE;1"),
                          QStringLiteral("@ID"),
                          QStringLiteral("@GRUPID"),
                          TTopluTumu::Refused,
                          QStringLiteral("Lütfen Bir Grup Seçiniz.!"),
                          QStringLiteral("Grup Adı"),
                          true,
                          [](const TDataSet &row) {
                              // Number and name are joined by a space, so GRUPNO 05 reads "05 "
                              // and the name, in the style of the "00" of the "all" entry.
                              return Field(row, "GRUPNO") + QLatin1Char(' ') +
                                     Field(row, "GRUPADI");
                          }};
}

TTopluKayitDef StokFiyatGrupTopluKayitDef() {
    TTopluKayitDef def{QStringLiteral("frmStokFiyatGrupTopluKayit"),
                       QStringLiteral("Stok Fiyat Grup Atamaları"),
                       QStringLiteral("SP_STOK_FIYAT_GRUP_LIST;1"),
                       QStringLiteral("TÜM GRUPLAR"),
                       12,
                       QStringLiteral("SP_STOK_MAIN_FIYAT_GRUP_UPDATE;1"),
                       QStringLiteral("@ID"),
                       QStringLiteral("@GRUPID"),
                       TTopluTumu::MinusOne,
                       QStringLiteral("Lütfen Bir Fiyat Grubu Seçiniz.!"),
                       QStringLiteral("Grup Adı"),
                       false,
                       [](const TDataSet &row) { return Field(row, "GRUPADI"); }};
    // Set by name because it is the last member, behind EntryText, and is false by default. It
    // makes the "all" browse send no type.
    def.AllWithoutType = true;
    return def;
}

TTopluKayitDef StokUreticiTopluKayitDef() {
    return TTopluKayitDef{QStringLiteral("frmStokUreticiTopluKayit"),
                          QStringLiteral("Stok Üretici Kodu Atamaları"),
                          QStringLiteral("SP_STOK_URETICI_LIST;1"),
                          QStringLiteral("00 TÜM ÜRETİCİLER"),
                          13,
                          QStringLiteral("SP_STOK_MAIN_URETICI_UPDATE;1"),
                          QStringLiteral("@ID"),
                          QStringLiteral("@URETICIID"),
                          TTopluTumu::Unset,
                          QStringLiteral("Lütfen Bir Üretici Seçiniz.!"),
                          QStringLiteral("Üretici Adı"),
                          false,
                          [](const TDataSet &row) { return Field(row, "URETICIADI"); }};
}

TTopluKayitDef StokReyonTopluKayitDef() {
    return TTopluKayitDef{QStringLiteral("frmStokReyonTopluKayit"),
                          QStringLiteral("Stok Reyon Kodu Atamaları"),
                          QStringLiteral("SP_STOK_REYON_LIST;1"),
                          QStringLiteral("(0000) TÜM REYONLAR"),
                          11,
                          QStringLiteral("SP_STOK_MAIN_REYON_UPDATE;1"),
                          QStringLiteral("@ID"),
                          QStringLiteral("@REYONID"),
                          TTopluTumu::Unset,
                          QStringLiteral("Lütfen Bir Reyon Seçiniz.!"),
                          QStringLiteral("Reyon Adı"),
                          false,
                          [](const TDataSet &row) {
                              // The ID is padded to four digits to line up with "(0000)": 7
                              // becomes "(0007) " and the name, while 12345 keeps its five digits.
                              return QStringLiteral("(") +
                                     Field(row, "ID").rightJustified(4, QLatin1Char('0')) +
                                     QStringLiteral(") ") + Field(row, "REYONADI");
                          }};
}

// The factory captures the function pointer by value and builds a fresh definition for each form
// it opens; d serves just to read the name. No connection is passed, so FormBase::FormConnection
// settles which one the form uses.
void RegisterTopluKayitForms() {
    for (TTopluKayitDef (*def)() : {&StokGrupTopluKayitDef, &StokFiyatGrupTopluKayitDef,
                                    &StokUreticiTopluKayitDef, &StokReyonTopluKayitDef}) {
        const TTopluKayitDef d = def();
        RegisterFormFactory(
            d.FormName, [def](QWidget *AParent) { return new TfrmStokTopluKayit(def(), AParent); });
    }
    // Registered on its own because it is a class of its own, not a definition; the name equals
    // the FormName its constructor sets.
    RegisterForm<TfrmStokOzelKodTopluKayit>(QStringLiteral("frmStokOzelKodTopluKayit"));
}
