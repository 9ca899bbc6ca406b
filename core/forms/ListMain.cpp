/*
 * Shows the rows of a stored procedure in a modal dialog and copies picked rows into a second
 * grid, whose focused row goes back to the caller as ID and text. Search edits come from visible
 * columns that match a procedure parameter; Enter in one fills the parameters and reopens the
 * list, and further pages are read by key. Creation waits for the first exec or show, so name,
 * columns and paging must be set before that. One event filter routes keys and drops and holds
 * input back while rows are copied.
 */
#include "core/forms/ListMain.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "core/ui/ExportFile.h"
#include "core/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kEmptyText = QStringLiteral("Gösterilecek Veri Bulunamadı");

// Qt reports the main key as Key_Return and the one on the keypad as Key_Enter.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Qt marks Enter on the keypad with KeypadModifier. Without dropping it, the comparisons with
// NoModifier and ControlModifier in grdListKeyDown would fail for that key.
Qt::KeyboardModifiers Shift(const QKeyEvent *e) {
    return e->modifiers() & ~Qt::KeypadModifier;
}

QString ErrorText(const std::exception &e) {
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&e))
        return db->Message;
    return QString::fromUtf8(e.what());
}

// Runs at the end of a transfer into the selection whatever happened on the way.
class TScopeExit {
public:
    explicit TScopeExit(std::function<void()> f) : fF(std::move(f)) {}
    // Destructors are noexcept by default, so a function that lets an exception out here ends the
    // program.
    ~TScopeExit() { fF(); }
    // A copy would run the function a second time when it is destroyed.
    TScopeExit(const TScopeExit &) = delete;
    TScopeExit &operator=(const TScopeExit &) = delete;

private:
    std::function<void()> fF;
};

} // namespace

// A null edit leaves fSetter unassigned.
TListTarget::TListTarget(QLineEdit *edit) {
    if (!edit)
        return;
    // The caller's edit may be gone by the time the list writes back.
    // A list writes back only what the user chose: the form counts it as his
    // change, as if typed.
    fSetter = [p = QPointer<QLineEdit>(edit)](const QString &text) {
        if (!p)
            return;
        // setText does not emit textEdited, so the change is marked by hand, once the text is in
        // place.
        p->setText(text);
        FormBase::MarkUserChange(p);
    };
}

// BuildForm has to run before the settings below it, which work on its widgets. The preset field
// and value are only stored here; PrepareSearchEdits puts them into an edit and runs the search.
TfrmlstMain::TfrmlstMain(bool AMultiSelect, const QString &AIndexFieldName,
                         const QString &ASetFieldName, const QString &ASetFieldValue,
                         QWidget *parent)
    : QDialog(parent), spList(new TStoredProc(dmdPrj ? dmdPrj->connDB : nullptr)) {
    // The object name is also the key under which size, layout and criteria are stored, so a list
    // that wants its own settings must be renamed before it is first shown.
    setObjectName(QStringLiteral("frmlstMain"));
    setWindowTitle(QStringLiteral("frmlstMain"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);
    BuildForm();
    resize(833, 441);

    SetFieldName = ASetFieldName;
    SetFieldValue = ASetFieldValue;
    IndexFieldName = AIndexFieldName;
    grdList->SetMultiSelect(AMultiSelect);
    grdSubList->hide();
    btnSelect->setVisible(AMultiSelect);
    pBar->setVisible(AMultiSelect);
}

TfrmlstMain::~TfrmlstMain() {
    // The form owns spList through a plain pointer. The widgets are children and go later, with
    // the base class.
    delete spList;
}

void TfrmlstMain::BuildForm() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(33);
    // A hidden pattern for the search edits: they take its font, top and height, while
    // IsSearchEdit and SearchEdit pass over it.
    edtDefault = new QLineEdit(pnlTop);
    edtDefault->setObjectName(QStringLiteral("edtDefault"));
    edtDefault->setGeometry(0, 6, 121, 21);
    edtDefault->hide();
    layout->addWidget(pnlTop);

    grdList = new TListGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetEmptyText(kEmptyText);
    grdList->setDragEnabled(true);
    grdList->setDragDropMode(QAbstractItemView::DragOnly);
    grdList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grdList, 3);

    grdSubList = new TListGrid(this);
    grdSubList->setObjectName(QStringLiteral("grdSubList"));
    grdSubList->SetMultiSelect(true);
    grdSubList->setAcceptDrops(true);
    // In an item view the drag and drop events arrive at the viewport, so it has to accept drops
    // as well, and eventFilter compares with it.
    grdSubList->viewport()->setAcceptDrops(true);
    grdSubList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grdSubList, 2);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(6, 4, 6, 4);
    chkIsCriterSave = new QCheckBox(QStringLiteral("Kriterleri Kaydet"), pnlBottom);
    chkIsCriterSave->setObjectName(QStringLiteral("chkIsCriterSave"));
    btnSelect = new QPushButton(QStringLiteral("Seçilenleri Göster"), pnlBottom);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    // The tag tells what the next click does: 0 shows the selection grid, 1 hides it.
    // ShowSelection changes it together with the caption.
    btnSelect->setProperty("tag", 0);
    btnOk = new QPushButton(QStringLiteral("&Tamam"), pnlBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Kapat"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter belongs to the search edits and the grid, never to a default button.
    for (QPushButton *b : {btnSelect, btnOk, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    bottom->addWidget(chkIsCriterSave);
    bottom->addWidget(btnSelect);
    bottom->addStretch(1);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addWidget(pnlBottom);

    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setTextVisible(false);
    pBar->setRange(0, 1);
    pBar->setValue(0);
    pBar->hide();
    layout->addWidget(pBar);

    sBar = new QStatusBar(this);
    sBar->setObjectName(QStringLiteral("sBar"));
    sBar->setSizeGripEnabled(false);
    // Even places hold captions, odd ones values and the stretch: 1 gets the row count, 3 the
    // database, 5 the application name.
    const QString texts[6] = {QStringLiteral("Gösterilen Kayıt Sayısı"), QString(),
                              QStringLiteral("Aktif Veri Tabanı"),       QString(),
                              QStringLiteral("Aktif Kullanıcı"),         QString()};
    for (int i = 0; i < 6; ++i) {
        fPanels[i] = new QLabel(texts[i], sBar);
        fPanels[i]->setObjectName(QStringLiteral("sBarPanel%1").arg(i));
        sBar->addWidget(fPanels[i], i % 2 == 1 ? 1 : 0);
    }
    layout->addWidget(sBar);

    // The chooser stays out of the layout, so it lies over the grid instead of pushing it aside.
    pnlColumns = new QFrame(this);
    pnlColumns->setObjectName(QStringLiteral("pnlColumns"));
    static_cast<QFrame *>(pnlColumns)->setFrameShape(QFrame::StyledPanel);
    pnlColumns->setAutoFillBackground(true);
    auto *cols = new QVBoxLayout(pnlColumns);
    lstColumns = new QListWidget(pnlColumns);
    lstColumns->setObjectName(QStringLiteral("lstColumns"));
    btnColOk = new QPushButton(QStringLiteral("Tamam"), pnlColumns);
    btnColOk->setObjectName(QStringLiteral("btnColOk"));
    btnColOk->setAutoDefault(false);
    cols->addWidget(lstColumns);
    cols->addWidget(btnColOk);
    pnlColumns->hide();

    popGrid = new QMenu(this);
    popGrid->setObjectName(QStringLiteral("popGrid"));
    popSubGrid = new QMenu(this);
    popSubGrid->setObjectName(QStringLiteral("popSubGrid"));
    // The title is read when a menu action runs, so a caption set after construction is the one
    // printed.
    auto header = [this] { return TurkishToAscii(windowTitle()).toUpper(); };
    // Printing and the export take every row of the search, not the pages read.
    popGrid->addAction(QStringLiteral("Listeyi Yazdır"), this, [this, header] {
        if (FetchAllOrSay())
            grdList->PrintPreview(header());
    });
    popGrid->addAction(QStringLiteral("Excel Export"), this, [this] {
        if (FetchAllOrSay())
            ExportGrid(grdList);
    });
    popGrid->addAction(QStringLiteral("Sütun Göster / Gizle"), this,
                       &TfrmlstMain::ShowColumnChooser);
    popSubGrid->addAction(QStringLiteral("Listeyi Yazdır"), this,
                          [this, header] { grdSubList->PrintPreview(header()); });
    popSubGrid->addAction(QStringLiteral("Excel Export"), this, [this] { ExportGrid(grdSubList); });

    connect(grdList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popGrid->popup(grdList->viewport()->mapToGlobal(pos)); });
    connect(grdSubList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        popSubGrid->popup(grdSubList->viewport()->mapToGlobal(pos));
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmlstMain::Confirm);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmlstMain::CloseList);
    connect(btnSelect, &QPushButton::clicked, this,
            [this] { ShowSelection(btnSelect->property("tag").toInt() == 0); });
    connect(btnColOk, &QPushButton::clicked, this, &TfrmlstMain::ApplyColumnChooser);
    connect(grdList, &QAbstractItemView::doubleClicked, this,
            [this] { grdListDBTableView1DblClick(); });
    connect(grdSubList, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { RemoveSelectionRow(i.row()); });
    // Keeps the data set's position on the grid's current row for callers that read csSubList. The
    // connection belongs to the present selection model and would be lost if grdSubList were given
    // another one.
    connect(grdSubList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    grdSubList->Model()->Cursor().SetRecNo(current.row());
            });
    // The layout must be stored first, because PrepareSearchEdits restores it from the settings;
    // the other way round the user's change would be undone. The list is also reopened by this.
    connect(grdList, &TListGrid::ColumnsChanged, this, [this] {
        StoreSizeAndLayout();
        PrepareSearchEdits();
    });

    // The model asks back here for chosen rows, so a change to fChosenKeys needs RepaintColors
    // before it can be seen.
    grdList->Model()->SetRowChosen([this](int row) { return RowIsChosen(row); });
    grdList->Model()->SetCellColorHook([this](int row, const QString &field) {
        return grdListDBTableView1CustomDrawCell(row, field);
    });

    // findChildren does not return the dialog itself, so it is watched separately.
    WatchKeys(this);
    for (QWidget *w : findChildren<QWidget *>())
        WatchKeys(w);
    grdSubList->viewport()->installEventFilter(this);
}

void TfrmlstMain::WatchKeys(QWidget *w) {
    // Installing twice replaces the first installation, so this may run again
    // for controls that a derived list added.
    w->installEventFilter(this);
}

// Only stores the targets. Confirm writes to them when the user accepts, so whatever they refer to
// must live until exec has returned.
void TfrmlstMain::SetParameters(TListTarget AIDObj, const QString &AIDFieldName,
                                TListTarget ARetObj, const QString &ARetFieldName) {
    IDObj = std::move(AIDObj);
    IDFieldName = AIDFieldName;
    RetObj = std::move(ARetObj);
    RetFieldName = ARetFieldName;
}

// The grid is given the whole set each time. fDeclared keeps it because BuildSelectionColumns
// needs the same columns for the selection grid.
void TfrmlstMain::AddColumn(TListColumn column) {
    fDeclared.push_back(std::move(column));
    grdList->SetColumns(fDeclared);
}

void TfrmlstMain::EnsureCreated() {
    if (fCreated)
        return;
    // Set before FormCreate, so a nested call returns at once and a failed creation is reported
    // once instead of being tried again at the next show.
    fCreated = true;
    try {
        FormCreate();
    } catch (const std::exception &e) {
        Prompt().ErrorBox(ErrorText(e));
    }
}

int TfrmlstMain::exec() {
    // Creates the list, first search included, before the window appears. showEvent calls this
    // again for a list opened with show(); after exec that call does nothing.
    EnsureCreated();
    return QDialog::exec();
}

void TfrmlstMain::FormCreate() {
    // IsEnter is false for 999, so the first Enter in the grid is not taken for one that follows
    // Ctrl+Enter.
    OldKey = 999;
    OldShiftState = Qt::NoModifier;
    PrepareSearchEdits();
    // PrepareSearchEdits has already made the first fetch; this text stands in place of the count
    // caption until the next UpdateCount.
    fPanels[0]->setText(QStringLiteral("Lütfen Arama Yapınız"));
    if (TConnection *conn = spList->Connection()) {
        fPanels[3]->setText(conn->DatabaseName());
        fPanels[5]->setText(TConnectionInfo::Parse(conn->ConnectionString).ApplicationName);
    }
}

void TfrmlstMain::showEvent(QShowEvent *event) {
    EnsureCreated();
    // Controls added after BuildForm are not watched yet and would otherwise miss Esc and the
    // search keys.
    for (QWidget *w : findChildren<QWidget *>())
        WatchKeys(w);
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Loading the criteria then would overwrite what the user has typed.
    if (!event->spontaneous()) {
        try {
            FormShow();
        } catch (const std::exception &e) {
            Prompt().ErrorBox(ErrorText(e));
        }
    }
}

void TfrmlstMain::FormShow() {
    LoadCriteria();
}

void TfrmlstMain::done(int r) {
    // accept and reject both end in done, so the layout is stored on either way out. The flag
    // keeps a done called from within FormClose from storing it again.
    if (!fClosing) {
        fClosing = true;
        FormClose();
        fClosing = false;
    }
    QDialog::done(r);
}

void TfrmlstMain::FormClose() {
    try {
        StoreSizeAndLayout();
    } catch (const std::exception &) {
        // Size and layout are a convenience; a settings file that cannot be
        // written must not keep the list from closing.
    }
}

// PrepareSearchEdits reads the same keys back. A list named frmlstMain that is 833 by 441 stores
// frmlstMain_WIDTH as 833 and frmlstMain_HEIGHT as 441.
void TfrmlstMain::StoreSizeAndLayout() {
    grdList->SaveLayout(objectName());
    WriteIni(QStringLiteral("LISTFORMS"), objectName() + QStringLiteral("_WIDTH"),
             QString::number(width()));
    WriteIni(QStringLiteral("LISTFORMS"), objectName() + QStringLiteral("_HEIGHT"),
             QString::number(height()));
}

// ---------------------------------------------------------------- search edits

bool TfrmlstMain::IsSearchEdit(QObject *object) const {
    // Every line edit placed directly on pnlTop counts, also one that a derived list adds; edits
    // inside a nested panel do not.
    auto *edit = qobject_cast<QLineEdit *>(object);
    return edit && edit != edtDefault && edit->parentWidget() == pnlTop;
}

QLineEdit *TfrmlstMain::SearchEdit(const QString &fieldName) const {
    if (fieldName.isEmpty())
        return nullptr;
    for (QLineEdit *e : pnlTop->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (e != edtDefault && e->objectName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// Names that start with edt are left out, which drops edtDefault too. Children come in order of
// creation, so they are sorted by x; Search takes the first as the leftmost.
std::vector<QLineEdit *> TfrmlstMain::SearchEdits() const {
    std::vector<QLineEdit *> edits;
    for (QLineEdit *e : pnlTop->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (!e->objectName().startsWith(QStringLiteral("edt")))
            edits.push_back(e);
    std::stable_sort(edits.begin(), edits.end(),
                     [](QLineEdit *a, QLineEdit *b) { return a->x() < b->x(); });
    return edits;
}

// Runs at creation and after each change of columns. The layout must be back before the edits are
// placed, since their order and width follow the visible columns, and the parameters must be
// refreshed before fields are matched with them. New edits start empty except for the preset.
void TfrmlstMain::PrepareSearchEdits() {
    // 1. The search edits of an earlier run.
    for (QLineEdit *e : pnlTop->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        // Only edits that name both a grid column and a parameter are deleted, the kind that step
        // 5 builds. Other edits on the panel stay.
        if (e == edtDefault || grdList->ColumnOfField(e->objectName()) < 0)
            continue;
        if (spList->Parameters.FindParam(QStringLiteral("@") + e->objectName()))
            delete e;
    }

    // 2. The size of the last run.
    const QString name = objectName();
    // The width key alone tells whether a size was stored. A width or height that is not a
    // positive number falls back to the present one, each for itself.
    if (!ReadIni(QStringLiteral("LISTFORMS"), name + QStringLiteral("_WIDTH")).isEmpty()) {
        bool okW = false;
        bool okH = false;
        const int w =
            ReadIni(QStringLiteral("LISTFORMS"), name + QStringLiteral("_WIDTH")).toInt(&okW);
        const int h =
            ReadIni(QStringLiteral("LISTFORMS"), name + QStringLiteral("_HEIGHT")).toInt(&okH);
        resize(okW && w > 0 ? w : width(), okH && h > 0 ? h : height());
    }

    // 3. The column chooser and the layout of the last run.
    lstColumns->clear();
    const auto &columns = grdList->Model()->Columns();
    for (int col : grdList->ColumnsInViewOrder()) {
        // The index is used on the declared columns below, so a view column without a declaration
        // is passed over.
        if (col >= int(columns.size()))
            continue;
        const TListColumn &c = columns[size_t(col)];
        if (grdList->isColumnHidden(col) && c.Tag != 1)
            continue;
        auto *item = new QListWidgetItem(
            grdList->Model()->headerData(col, Qt::Horizontal).toString(), lstColumns);
        // The item shows a caption, so the field name is kept with it; ApplyColumnChooser finds
        // the column by that name.
        item->setData(Qt::UserRole, c.FieldName);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The stored layout can hide or show columns, so the check marks are set from the grid only
    // after this.
    grdList->RestoreLayout(name);
    for (int i = 0; i < lstColumns->count(); ++i) {
        QListWidgetItem *item = lstColumns->item(i);
        item->setCheckState(grdList->IsColumnVisible(item->data(Qt::UserRole).toString())
                                ? Qt::Checked
                                : Qt::Unchecked);
    }

    // 4. The procedure's parameters as it declares them.
    spList->Parameters.Refresh();

    // 5. One edit per visible column with a parameter, left to right.
    int left = 0;
    QWidget *previous = nullptr;
    for (const QString &field : grdList->VisibleFields()) {
        // A visible column CODE gets an edit only if the procedure has a parameter @CODE.
        if (!spList->Parameters.FindParam(QStringLiteral("@") + field))
            continue;
        auto *edit = new QLineEdit(pnlTop);
        edit->setObjectName(field);
        edit->setFont(edtDefault->font());
        const int width = grdList->FieldColumnWidth(field);
        // Each edit starts where the one before it ends: widths of 80 and 120 put edits at 0 and
        // 80 and the next at 200. Columns without a parameter take no room.
        edit->setGeometry(left, edtDefault->y(), width, edtDefault->height());
        left += width;
        if (field.compare(SetFieldName, Qt::CaseInsensitive) == 0)
            edit->setText(SetFieldValue);
        // SetSearchHint stores its keys in upper case, so the field name is raised in the same
        // way.
        if (const auto hint = fSearchHints.constFind(field.toUpper());
            hint != fSearchHints.cend()) {
            edit->setPlaceholderText(*hint);
            edit->setToolTip(*hint);
        }
        edit->setCursorPosition(edit->text().length());
        // After a change of columns no showEvent follows to do this, and without it Enter and Down
        // in the new edit would not start anything.
        WatchKeys(edit);
        // Qt keeps a child hidden when it is created under a parent that is already visible.
        edit->show();
        if (previous)
            QWidget::setTabOrder(previous, edit);
        previous = edit;
    }

    // 6. The first fetch.
    OpenList();

    // 7. The caller's preset search.
    if (QLineEdit *preset = SearchEdit(SetFieldName))
        edtDefaultKeyDown(preset, Qt::Key_Return);
}

void TfrmlstMain::spListBeforeOpen(TStoredProc &DataSet) {
    // Only the first fetch is limited, so a list opens quickly and the first
    // search shows everything that matches.
    if (IsFirstRun)
        if (TParameter *p = DataSet.Parameters.FindParam(QStringLiteral("@RECORDCOUNT")))
            p->SetValue(50);
    // Cleared even when the procedure has no @RECORDCOUNT, so later fetches get no limit from
    // here.
    IsFirstRun = false;
}

// Each pair in AKeys is a list field and the parameter that receives this field's value from the
// last row held. A page size of 0 or less leaves paging off.
void TfrmlstMain::SetPaging(int APageSize, std::vector<std::pair<QString, QString>> AKeys) {
    fPageSize = APageSize;
    fPageKeys = std::move(AKeys);
    grdList->Model()->SetMoreRows([this] { return fMorePages; },
                                  [this] {
                                      try {
                                          FetchMore();
                                      } catch (const std::exception &e) {
                                          fMorePages = false;
                                          Prompt().ErrorBox(ErrorText(e));
                                      }
                                  });
}

void TfrmlstMain::SetSearchHint(const QString &AFieldName, const QString &AHint) {
    // Kept for edits that are built later; an edit that exists already gets the hint at once.
    fSearchHints.insert(AFieldName.toUpper(), AHint);
    if (QLineEdit *edit = SearchEdit(AFieldName)) {
        edit->setPlaceholderText(AHint);
        edit->setToolTip(AHint);
    }
}

// Reads the first page with the present parameters of spList. Paging is on when a page size was
// set, the procedure has @RECORDCOUNT and that limit holds no positive value yet. The 50 of the
// first run is such a value, so that fetch has no further pages.
void TfrmlstMain::OpenList() {
    spList->Close();
    fMorePages = false;
    fPageParams.clear();
    // Has to run before the limit is looked at, because it may set @RECORDCOUNT itself.
    spListBeforeOpen(*spList);
    TParameter *limit =
        fPageSize > 0 ? spList->Parameters.FindParam(QStringLiteral("@RECORDCOUNT")) : nullptr;
    const bool paged = limit && !(limit->Assigned && limit->AsField().AsInteger() > 0);
    if (paged) {
        limit->SetValue(fPageSize);
        // The first page starts without a key, so values left in the key parameters are removed.
        for (const auto &key : fPageKeys)
            spList->Parameters.ParamByName(key.second).Clear();
        // FetchMore works from this copy, so later changes to the parameters of spList cannot mix
        // another search into the list.
        fPageParams = spList->Parameters.Items();
    }
    // The parameters stay as the list set them, so that opening again
    // without a search reads the first page again.
    auto restore = [&] {
        if (paged)
            limit->Clear();
    };
    try {
        spList->Open();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // A full page means there may be more: with a size of 100, 100 rows keep paging on and 99 end
    // it. If the total is an exact multiple, one more fetch returns nothing and ends it.
    fMorePages = paged && spList->Data().RecordCount() >= fPageSize;
    grdList->SetData(spList->Data());
    // While the selection holds rows its columns stay as they are, so rows can be gathered over
    // several searches.
    if (csSubList().IsEmpty())
        BuildSelectionColumns();
    // The second argument selects the row. With multiple selection the first row only gets the
    // focus, so it is not transferred unless the user picks it.
    if (grdList->RowCount() > 0)
        grdList->FocusRow(0, !grdList->MultiSelect());
    UpdateCount();
}

void TfrmlstMain::FetchMore() {
    const TDataSet &held = grdList->Model()->Data();
    // Without a held row there is no key to go on from.
    if (!fMorePages || held.IsEmpty())
        return;
    // Cleared before reading, so a request that comes in during the fetch returns at once and a
    // failed page is not asked for again. Only a full page sets it again.
    fMorePages = false;
    // A procedure object of its own leaves the data and parameters of spList untouched.
    TStoredProc page(spList->Connection());
    page.SetProcedureName(spList->ProcedureName());
    page.Parameters.Refresh();
    for (const TParameter &p : fPageParams)
        if (p.Assigned)
            page.ParamByName(p.Def.Name).SetValue(p.Value);
    // Written after the saved values, because FetchAll raises fPageSize between pages and the
    // saved limit is still the old one.
    page.ParamByName(QStringLiteral("@RECORDCOUNT")).SetValue(fPageSize);
    const int last = held.RecordCount() - 1;
    for (const auto &[field, param] : fPageKeys) {
        const TField value = held.Value(last, field);
        // A last row with ID 1250 sends 1250 in the parameter paired with ID; a null key is sent
        // as 0.
        page.ParamByName(param) = value.IsNull() ? QVariant(0) : value.Value();
    }
    page.Open();
    const int read = page.Data().RecordCount();
    grdList->Model()->AppendRows(page.Data());
    fMorePages = read >= fPageSize;
    UpdateCount();
}

void TfrmlstMain::FetchAll() {
    if (!fMorePages)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TScopeExit cursor([] { QApplication::restoreOverrideCursor(); });
    // The rest in pages ten times the size: every page is a search of its
    // own (a name piece looked up in the index again, each page's rows
    // looked up anew), and a list read to its end does not need the first
    // page's promptness for each of them.
    const int pageSize = fPageSize;
    // With a page size of 100 the rest is read in pages of 1000, and 100 is back afterwards, also
    // when FetchMore throws.
    TScopeExit size([&] { fPageSize = pageSize; });
    fPageSize = pageSize * 10;
    // Ends because FetchMore clears the flag and sets it again only after a full page.
    while (fMorePages)
        FetchMore();
}

bool TfrmlstMain::FetchAllOrSay() {
    try {
        FetchAll();
        return true;
    } catch (const std::exception &e) {
        fMorePages = false;
        Prompt().ErrorBox(ErrorText(e));
        return false;
    }
}

QString TfrmlstMain::StatusText(int panel) const {
    return panel >= 0 && panel < 6 ? fPanels[panel]->text() : QString();
}

void TfrmlstMain::UpdateCount() {
    fPanels[0]->setText(QStringLiteral("Gösterilen Kayıt Sayısı"));
    fPanels[1]->setText(QString::number(grdList->RowCount()));
}

// Down moves into the grid and Enter searches; other keys return false so that the edit handles
// them itself. PrepareSearchEdits and Search call this with Key_Return to run a search without a
// key press, so Sender need not be an edit.
bool TfrmlstMain::edtDefaultKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift) {
    Q_UNUSED(Shift);
    if (Key == Qt::Key_Down) {
        grdList->setFocus();
        if (grdList->RowCount() > 0)
            grdList->FocusRow(0, true);
        return true;
    }
    if (!IsEnter(Key))
        return false;

    grdList->SetEmptyText(kEmptyText);
    try {
        spList->Close();
        // An empty edit sets no parameter below, so the search relies on this to drop the values
        // of the one before.
        spList->Parameters.Refresh();
        for (QLineEdit *e : pnlTop->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
            if (e->text().trimmed().isEmpty())
                continue;
            // The asterisk is the user's wildcard and % the one of SQL LIKE: AB* is sent as AB%.
            // Blanks are trimmed only for the empty test, not in the value.
            if (TParameter *p = spList->Parameters.FindParam(QStringLiteral("@") + e->objectName()))
                p->SetValue(QString(e->text()).replace(QLatin1Char('*'), QLatin1Char('%')));
        }
        OpenList();
    } catch (const std::exception &e) {
        // After an error the grid is emptied, so rows of the earlier search do not stand under the
        // new criteria.
        spList->Close();
        grdList->Model()->ClearRows();
        UpdateCount();
        Prompt().SystemMessage(QStringLiteral("Parametre Hatalı\n") + ErrorText(e));
    }
    // Selecting the text lets the next typing replace it. In the list named here the text stays
    // unselected, so typing goes on at the cursor.
    if (IsSearchEdit(Sender) && objectName() != QStringLiteral("frmlstMuhasebeHesapPlani"))
        static_cast<QLineEdit *>(Sender)->selectAll();
    return true;
}

void TfrmlstMain::Search() {
    const std::vector<QLineEdit *> edits = SearchEdits();
    // With no search edit the dialog stands in as sender; the search still runs and only the
    // selecting of text is left out.
    edtDefaultKeyDown(edits.empty() ? static_cast<QObject *>(this) : edits.front(), Qt::Key_Return);
}

// ---------------------------------------------------------------- selection

TDataSet &TfrmlstMain::csSubList() {
    // This is the selection itself, not a copy: callers see the live rows and can move the
    // position.
    return grdSubList->Model()->Cursor();
}

// Gives the selection the fields of the present result. AddRowToSelection fills its rows by these
// names.
void TfrmlstMain::BuildSelectionColumns() {
    const TDataSet &list = grdList->Model()->Data();
    grdSubList->Model()->SetFields(list.Columns());
    // A copy, so that number formats found in this result do not stay in the declared columns.
    std::vector<TListColumn> columns = fDeclared;
    if (columns.empty())
        for (const QString &field : list.Columns())
            columns.push_back(TListColumn{field, field});
    for (TListColumn &c : columns) {
        if (!c.DisplayFormat.isEmpty())
            continue;
        const int field = list.ColumnIndex(c.FieldName);
        // The first value that is not null decides on the number format: with null, null, 12.5 it
        // is the third row. A column of nulls gets no format.
        for (int r = 0; field >= 0 && r < list.RecordCount(); ++r) {
            const QVariant &v = list.Row(r)[size_t(field)];
            if (v.isNull())
                continue;
            const int t = v.typeId();
            if (t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int ||
                t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong)
                c.DisplayFormat = QStringLiteral("0,.##0");
            break;
        }
    }
    grdSubList->SetColumns(std::move(columns));
}

// Keys are compared as strings, the form in which AddRowToSelection stores them. Without an index
// field no row counts as chosen.
bool TfrmlstMain::RowIsChosen(int row) const {
    if (IndexFieldName.isEmpty() || fChosenKeys.isEmpty())
        return false;
    return fChosenKeys.contains(grdList->Model()->Value(row, IndexFieldName).toString());
}

void TfrmlstMain::TransferSelection() {
    std::vector<int> rows = grdList->SelectedRows();
    // With nothing selected, the only row of a list is taken as the one meant.
    if (rows.empty() && grdList->RowCount() == 1) {
        grdList->FocusRow(0, true);
        rows = grdList->SelectedRows();
    }
    // AddRowToSelection lets events run between rows. The list must not change meanwhile, because
    // rows holds plain row numbers.
    grdList->setEnabled(false);
    pnlBottom->setEnabled(false);
    grdSubList->setUpdatesEnabled(false);
    // Set up before the empty test, so the widgets are enabled again on the early return and after
    // an exception too.
    TScopeExit cleanup([this] {
        // With no rows the filter was never installed, hence the test.
        if (fTransferring) {
            qApp->removeEventFilter(this);
            fTransferring = false;
        }
        pBar->setValue(0);
        grdSubList->setUpdatesEnabled(true);
        grdList->setEnabled(true);
        pnlBottom->setEnabled(true);
        // A widget loses the focus when it is disabled, so it is given back here.
        grdList->setFocus();
        grdList->Model()->RepaintColors();
    });
    if (rows.empty())
        return;

    // Five rows give a range of 0 to 4. A single row gives 0 to 1, because Qt shows a busy
    // indicator for 0 to 0.
    pBar->setRange(0, std::max(1, int(rows.size()) - 1));
    pBar->setValue(0);
    // While rows are copied the user's input is held back; Esc is noted so
    // that a long transfer can be stopped.
    fEscPressed = false;
    fTransferring = true;
    // Installed on the application, the filter also sees events of widgets outside this dialog,
    // such as a message box.
    qApp->installEventFilter(this);
    bool stop = false;
    for (int row : rows) {
        AddRowToSelection(row, stop);
        if (stop)
            break;
    }
}

void TfrmlstMain::AddRowToSelection(int row, bool &stop) {
    // Lets the progress bar be drawn and an Esc press reach eventFilter, which notes it in
    // fEscPressed.
    QCoreApplication::processEvents();
    if (fEscPressed) {
        fEscPressed = false;
        fTransferring = false; // the question itself needs the keyboard
        const bool yes =
            Prompt().Question(QStringLiteral("Uyarı"), QStringLiteral("Aktarım durdurulsun mu ?"));
        // Set back whatever the answer is, because the cleanup in TransferSelection removes the
        // filter only if it finds the flag set.
        fTransferring = true;
        if (yes) {
            stop = true;
            return;
        }
    }
    pBar->setValue(pBar->value() + 1);

    QString key;
    if (!IndexFieldName.isEmpty()) {
        key = grdList->Model()->Value(row, IndexFieldName).toString();
        // A row already chosen is skipped, so several searches may return it and it is still held
        // once. Without an index field the same row can be added again.
        if (fChosenKeys.contains(key))
            return;
    }
    TListGridModel *sel = grdSubList->Model();
    const TDataSet &list = grdList->Model()->Data();
    std::vector<QVariant> values;
    // Values are matched by field name, since the list may come from a later search with other
    // fields. A missing field gets a null value, which keeps the row at full length.
    for (const QString &field : sel->Data().Columns()) {
        const int col = list.ColumnIndex(field);
        values.push_back(col >= 0 ? list.Row(row)[size_t(col)] : QVariant());
    }
    sel->AppendRow(std::move(values));
    if (!IndexFieldName.isEmpty())
        fChosenKeys.insert(key);
    // Confirm returns the focused row, so after a transfer of several rows it is the last one
    // added.
    grdSubList->FocusRow(sel->RowCount() - 1, true);
    sel->Cursor().SetRecNo(sel->RowCount() - 1);
}

void TfrmlstMain::RemoveSelectionRow(int row) {
    TListGridModel *sel = grdSubList->Model();
    if (row < 0 || row >= sel->RowCount())
        return;
    // The key has to be read before the row is gone. Left in the set, it would keep the row marked
    // and stop it from being chosen again.
    if (!IndexFieldName.isEmpty())
        fChosenKeys.remove(sel->Value(row, IndexFieldName).toString());
    sel->RemoveRow(row);
    grdList->Model()->RepaintColors();
}

// Hiding the grid does not empty the selection. Its visibility also decides whether Enter and a
// double click only gather rows or confirm as well.
void TfrmlstMain::ShowSelection(bool show) {
    grdSubList->setVisible(show);
    btnSelect->setProperty("tag", show ? 1 : 0);
    btnSelect->setText(show ? QStringLiteral("Seçilenleri Gizle")
                            : QStringLiteral("Seçilenleri Göster"));
}

// ---------------------------------------------------------------- confirm and close

void TfrmlstMain::Confirm() {
    // Criteria that cannot be stored are reported, but the choice goes on.
    try {
        SaveCriteria();
    } catch (const std::exception &e) {
        Prompt().ErrorBox(ErrorText(e));
    }
    // OK with nothing gathered takes the rows selected in the list; rows gathered before are left
    // as they are.
    if (csSubList().IsEmpty())
        TransferSelection();
    // The targets are written only while the list is open and has rows, but the dialog is accepted
    // in either case.
    if (spList->Active() && grdList->RowCount() > 0) {
        const TDataSet &sel = csSubList();
        // Only the focused row goes to the targets; a caller that wants the others reads
        // csSubList. Without a focused row the targets get an empty text.
        const int current = grdSubList->FocusedRow();
        auto value = [&](const QString &field) {
            return current >= 0 && current < sel.RecordCount()
                       ? sel.Value(current, field).AsString()
                       : QString();
        };
        // The text is written before the ID, so code that reacts to the ID finds the text in
        // place.
        if (RetObj.IsSet() && !RetFieldName.isEmpty() && sel.HasField(RetFieldName))
            RetObj.SetText(value(RetFieldName));
        if (IDObj.IsSet() && !IDFieldName.isEmpty() && sel.HasField(IDFieldName))
            IDObj.SetText(value(IDFieldName));
    }
    accept();
}

void TfrmlstMain::CloseList() {
    // Asks only when two or more rows would be given up, in the list or in the selection.
    if (grdList->SelectedRows().size() > 1 || csSubList().RecordCount() >= 2) {
        if (!Prompt().Question(QStringLiteral("Kemvira"),
                               QStringLiteral("Listeyi Kapatmak İstiyor musunuz ?")))
            return;
    }
    reject();
}

// ---------------------------------------------------------------- criteria

QString TfrmlstMain::CriterionSection() const {
    // A list named frmlstMain uses the section frmlstMain_Kriter, so renaming a list loses its
    // stored criteria.
    return objectName() + QStringLiteral("_Kriter");
}

// A list may lack either panel. Controls without an object name are passed over, because the name
// is their key in the settings.
std::vector<QWidget *> TfrmlstMain::CriterionControls() const {
    std::vector<QWidget *> controls;
    for (const char *panelName : {"pnlOzelKod", "pnlOzelKodH"}) {
        auto *panel = findChild<QWidget *>(QLatin1String(panelName));
        if (!panel)
            continue;
        for (QWidget *w : panel->findChildren<QWidget *>()) {
            if (w->objectName().isEmpty())
                continue;
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) ||
                qobject_cast<QComboBox *>(w))
                controls.push_back(w);
        }
    }
    return controls;
}

void TfrmlstMain::LoadCriteria() {
    const QString section = CriterionSection();
    chkIsCriterSave->setChecked(ReadIni(section, QStringLiteral("KRITERKAYIT")).toInt() != 0);
    bool restored = false;
    for (QWidget *w : CriterionControls()) {
        const QString value = ReadIni(section, w->objectName());
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(value);
            restored = restored || !value.isEmpty();
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setChecked(value.toInt() != 0);
            restored = restored || !value.isEmpty();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const int index = value.toInt();
            // A missing setting reads as 0 and picks the first entry; an index beyond the entries
            // leaves the combo as it is.
            if (index >= 0 && index < combo->count())
                combo->setCurrentIndex(index);
            // The first entry does not count as a criterion, so a combo standing there does not
            // start a search by itself.
            restored = restored || combo->currentIndex() > 0;
        }
    }
    for (QLineEdit *edit : SearchEdits()) {
        const QString value = ReadIni(section, edit->objectName());
        edit->setText(value);
        restored = restored || !value.isEmpty();
    }
    // One search after all controls are filled; searching earlier would use only part of the
    // criteria.
    if (restored)
        Search();
}

void TfrmlstMain::SaveCriteria() {
    const QString section = CriterionSection();
    // With the box not ticked, empty or zero values are still written, which wipes what an earlier
    // run had kept.
    const bool keep = chkIsCriterSave->isChecked();
    WriteIni(section, QStringLiteral("KRITERKAYIT"),
             keep ? QStringLiteral("1") : QStringLiteral("0"));
    for (QWidget *w : CriterionControls()) {
        QString value;
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            value = keep ? edit->text() : QString();
        else if (auto *check = qobject_cast<QCheckBox *>(w))
            value = keep && check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            value = keep ? QString::number(combo->currentIndex()) : QStringLiteral("0");
        WriteIni(section, w->objectName(), value);
    }
    for (QLineEdit *edit : SearchEdits())
        WriteIni(section, edit->objectName(), keep ? edit->text() : QString());
}

// ---------------------------------------------------------------- columns

void TfrmlstMain::ShowColumnChooser() {
    const QRect area = grdList->geometry();
    // The height is 16 less than the grid's but at least 120: a grid 400 high gives 384, one 100
    // high gives 120.
    pnlColumns->setGeometry(area.x() + 8, area.y() + 8, 260, std::max(120, area.height() - 16));
    pnlColumns->show();
    pnlColumns->raise();
}

void TfrmlstMain::ApplyColumnChooser() {
    for (int i = 0; i < lstColumns->count(); ++i) {
        const QListWidgetItem *item = lstColumns->item(i);
        grdList->SetColumnVisible(item->data(Qt::UserRole).toString(),
                                  item->checkState() == Qt::Checked);
    }
    // Stored before PrepareSearchEdits restores the layout, or the choice just made would be
    // undone.
    StoreSizeAndLayout();
    PrepareSearchEdits();
    pnlColumns->hide();
}

void TfrmlstMain::ExportGrid(TListGrid *grid) {
    // The sheet always gets the extension "xls", whatever the name ended in.
    const QString fileName =
        AskExportFile(QString(), QStringLiteral("Excel Dosyaları (*.xls);;Tüm Dosyalar (*.*)"),
                      windowTitle(), QStringLiteral(".xls"));
    if (fileName.isEmpty())
        return;
    QString error;
    if (!grid->ExportToExcel(fileName, &error))
        Prompt().ErrorBox(fileName + QStringLiteral("\n") + error);
    else
        ShowExportSaved(fileName);
}

// ---------------------------------------------------------------- keys and mouse

QColor TfrmlstMain::grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) {
    Q_UNUSED(AFieldName);
    // The field is not used, so the cells of a row share one background.
    return grdList->Model()->BaseBackground(ARow);
}

void TfrmlstMain::grdListDBTableView1DblClick() {
    TransferSelection();
    if (grdSubList->isHidden())
        Confirm();
}

bool TfrmlstMain::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    Q_UNUSED(Sender);
    // eventFilter asks here first, so Esc works from the search edits and the grid alike, and
    // QDialog does not reject the list without the question in CloseList.
    if (Key->key() == Qt::Key_Escape) {
        CloseList();
        return true;
    }
    return false;
}

bool TfrmlstMain::grdListKeyDown(QKeyEvent *Key) {
    const int key = Key->key();
    const Qt::KeyboardModifiers shift = Shift(Key);
    bool used = false;
    // Ctrl+Enter gathers the selected rows and confirms at once only while the selection grid is
    // hidden.
    if (IsEnter(key) && shift == Qt::ControlModifier) {
        TransferSelection();
        if (grdSubList->isHidden())
            Confirm();
        used = true;
    } else if (IsEnter(key) && shift == Qt::NoModifier) {
        bool transferred = false;
        if (grdList->SelectedRows().size() == 1 && !grdSubList->isHidden() &&
            csSubList().IsEmpty()) {
            TransferSelection();
            transferred = true;
        }
        // With the selection visible, Ctrl+Enter gathers rows and a plain Enter straight after it
        // accepts the dialog.
        if (IsEnter(OldKey) && OldShiftState == Qt::ControlModifier) {
            Confirm();
        } else if (!grdSubList->isHidden()) {
            // One Enter copies the row once, also without a key field.
            if (!transferred)
                TransferSelection();
        } else {
            TransferSelection();
            Confirm();
        }
        used = true;
    } else if (key == Qt::Key_A && shift == Qt::ControlModifier) {
        // Using up Ctrl+A here also keeps the grid from selecting all its rows.
        ShowSelection(true);
        used = true;
    } else if (key == Qt::Key_Up && shift == Qt::NoModifier && spList->Active() &&
               (grdList->RowCount() == 0 || grdList->FocusedRow() <= 0)) {
        // Up on the first row or in an empty list moves to the first visible column that has a
        // search edit. If there is none, the grid keeps the key.
        for (const QString &field : grdList->VisibleFields())
            if (QLineEdit *edit = SearchEdit(field)) {
                edit->setFocus();
                used = true;
                break;
            }
    }
    // Stored for unused keys too, so another key between Ctrl+Enter and Enter breaks the pair.
    OldKey = key;
    OldShiftState = shift;
    return used;
}

// Returning true swallows the event. The hold during a transfer comes first, then drag and drop
// onto the selection, then the keys.
bool TfrmlstMain::eventFilter(QObject *watched, QEvent *event) {
    if (fTransferring) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                fEscPressed = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        // Other events, painting among them, pass, so the progress bar keeps moving.
        default:
            break;
        }
    }

    if (watched == grdSubList->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->source() == grdList &&
                drag->mimeData()->hasFormat(TListGridModel::RowsMimeType())) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->source() == grdList) {
                drop->acceptProposedAction();
                // The dropped data is not read: the drop copies the rows selected in grdList, just
                // as Enter does.
                TransferSelection();
                return true;
            }
        }
    }

    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (FormKeyDown(watched, key))
            return true;
        if (IsSearchEdit(watched))
            return edtDefaultKeyDown(watched, key->key(), key->modifiers());
        if (watched == grdList)
            return grdListKeyDown(key);
    }
    return QDialog::eventFilter(watched, event);
}

// Must run before the list is first shown, because creation reads the settings under the object
// name and makes the first fetch with this procedure and these columns.
void DefineList(TfrmlstMain &AList, TConnection *AConn, const QString &AFormName,
                const QString &ACaption, const QString &AProcedure,
                std::initializer_list<TListColumn> AVisible,
                std::initializer_list<const char *> AHidden) {
    AList.setObjectName(AFormName);
    AList.setWindowTitle(ACaption);
    // A null connection keeps the one the constructor took from dmdPrj.
    if (AConn)
        AList.spList->SetConnection(AConn);
    AList.spList->SetProcedureName(AProcedure);
    AList.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    for (const TListColumn &c : AVisible)
        AList.AddColumn(c);
    for (const char *hidden : AHidden)
        AList.AddColumn(TListColumn{QString::fromLatin1(hidden), QString(), 0, false, 1});
    // Added to every list, so a name given here and in AHidden would be declared twice.
    for (const char *audit : {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        AList.AddColumn(TListColumn{QString::fromLatin1(audit), QString(), 0, false, 1});
}
