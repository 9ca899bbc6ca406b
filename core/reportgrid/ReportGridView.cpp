/*
 * Puts a report grid on screen: a tree of group, data and detail rows, with a header, group panel,
 * filter bar and footer strip around it. TReportGridView owns the parts and one shared model; its
 * setters change the model first and then bring the tree and header in line with it. The tree
 * draws group captions itself, searches as the user types and builds a nested grid when a data row
 * is opened. The footer strip has no columns of its own and follows the header's sections.
 * SaveLayout and RestoreLayout carry the user's arrangement through QSettings by field name, so
 * the two must agree on keys and formats.
 */
#include "core/reportgrid/ReportGridView.h"
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/ReportGridHeader.h"
#include "core/text/Regional.h"

#include "core/reportgrid/ReportGridFilter.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// At most this many detail rows show at once; the detail grid scrolls.
constexpr int kDetailRowsShown = 10;

// Gives the row that hosts a detail grid the height of that grid.
class TReportItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // This height counts only while uniform row heights are off, which UpdateRootDecoration sees
    // to when the model has a detail level.
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override {
        QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
        const auto *m = qobject_cast<const TReportGridModel *>(AIndex.model());
        if (m && m->RowKind(AIndex) == TReportRowKind::DetailHost) {
            const int rows =
                std::min(kDetailRowsShown, int(m->DetailRows(m->DataRow(AIndex)).size()));
            // One extra line is for the nested header. With a base height of 18, 3 detail rows
            // give (3 + 1) * 20 + 8 = 88, and 25 rows are capped at 10 and give 228.
            size.setHeight((rows + 1) * (size.height() + 2) + 8);
        }
        return size;
    }
    // An editable column takes only the numbers that fit it.
    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                          const QModelIndex &AIndex) const override {
        QWidget *editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        const auto *m = qobject_cast<const TReportGridModel *>(AIndex.model());
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!m || !line || AIndex.column() >= int(m->Columns().size()))
            return editor;
        // The column check above must come first, as Column() is asked with the index's own column
        // number.
        const TReportColumn &c = m->Column(AIndex.column());
        if (c.Editable && c.EditPrecision > 0) {
            const QString point = QRegularExpression::escape(QString(DecimalSeparator()));
            // EditPrecision counts all digits and EditScale those after the separator. Precision
            // 10 and scale 2 leave 8 whole digits, so with a comma as separator "-12345678,90"
            // fits and a ninth whole digit is refused.
            const QString pattern = c.EditScale > 0
                                        ? QStringLiteral("-?\\d{0,%1}(%2\\d{0,%3})?")
                                              .arg(c.EditPrecision - c.EditScale)
                                              .arg(point)
                                              .arg(c.EditScale)
                                        : QStringLiteral("-?\\d{0,%1}").arg(c.EditPrecision);
            // The line edit is the validator's parent, so both go when the editor closes.
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
        }
        return editor;
    }
};

// Counts the ancestors of an index: 0 for a top-level row, 1 for a row inside one group.
int Depth(const QModelIndex &AIndex) {
    int depth = 0;
    for (QModelIndex a = AIndex.parent(); a.isValid(); a = a.parent())
        ++depth;
    return depth;
}
} // namespace

// ---------------------------------------------------------------------------
// TReportTreeView

TReportTreeView::TReportTreeView(QWidget *parent) : QTreeView(parent) {
    // Holds for a plain grid; UpdateRootDecoration turns it off when detail rows need heights of
    // their own.
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    // Row 0 takes the base colour, row 1 the alternate one, and so on.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ReportEvenRowColor());
    colours.setColor(QPalette::AlternateBase, ReportOddRowColor());
    setPalette(colours);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setRootIsDecorated(false);
    // setItemDelegate() takes no ownership, so the delegate gets the view as its parent.
    setItemDelegate(new TReportItemDelegate(this));
    // Detail grids are built when a row is first opened, not when the data arrives.
    connect(this, &QTreeView::expanded, this, &TReportTreeView::ShowDetail);
}

// Null when no model is set or the model is of another type; the methods here test for that before
// using it.
TReportGridModel *TReportTreeView::ReportModel() const {
    return qobject_cast<TReportGridModel *>(model());
}

void TReportTreeView::SetEmptyText(const QString &AText) {
    fEmptyText = AText;
    viewport()->update();
}

void TReportTreeView::drawRow(QPainter *APainter, const QStyleOptionViewItem &AOption,
                              const QModelIndex &AIndex) const {
    // Rows other than groups keep the standard drawing. For a group the base drawRow is not
    // called, so background, branches and text all have to be painted below.
    const TReportGridModel *m = ReportModel();
    if (!m || m->RowKind(AIndex) != TReportRowKind::Group) {
        QTreeView::drawRow(APainter, AOption, AIndex);
        return;
    }
    // A group caption runs across the whole row.
    const bool selected = selectionModel() && selectionModel()->isSelected(AIndex);
    APainter->fillRect(AOption.rect, selected ? palette().color(QPalette::Highlight)
                                              : TReportGridModel::GroupRowColor());
    // The left edge of column 0 moves with horizontal scrolling, and the caption moves along with
    // it.
    const int x0 = columnViewportPosition(0);
    // With an indentation of 20 and a decorated root, a group at depth 1 gets 20 * (1 + 1) = 40
    // pixels for its branches, and its text starts 4 pixels further on.
    const int indent = indentation() * (Depth(AIndex) + (rootIsDecorated() ? 1 : 0));
    const QRect branches(x0, AOption.rect.y(), indent, AOption.rect.height());
    drawBranches(APainter, branches, AIndex);
    QFont bold = font();
    bold.setBold(true);
    // The painter is shared with the rows drawn after this one, so the bold font and the pen must
    // not outlive the caption.
    APainter->save();
    APainter->setFont(bold);
    APainter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text(x0 + indent + 4, AOption.rect.y(),
                     std::max(0, viewport()->width() - (x0 + indent + 4)), AOption.rect.height());
    APainter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, m->GroupText(m->GroupOf(AIndex)));
    APainter->restore();
}

// Writes the text of an open editor to the model without waiting for the user to leave the cell.
// It does nothing when no edit is going on.
void TReportTreeView::CommitEdit() {
    if (state() != QAbstractItemView::EditingState)
        return;
    // indexWidget() also returns the editor open on an index, which is how the current one is
    // found here.
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        // NoHint closes the editor without moving on, and the base call goes past the override
        // below.
        QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TReportTreeView::closeEditor(QWidget *AEditor, QAbstractItemDelegate::EndEditHint AHint) {
    QTreeView::closeEditor(AEditor, AHint);
    // Enter takes the user on to the next cell, the first of the next row
    // after the last one.
    if (AHint != QAbstractItemDelegate::SubmitModelCache || !model())
        return;
    // Read after the base class has closed the editor, so the step starts from the cell that is
    // current by then.
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return;
    QModelIndex next = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
    // With no further cell, next is invalid or the same cell, and the focus stays.
    if (next.isValid() && next != at)
        setCurrentIndex(next);
}

void TReportTreeView::paintEvent(QPaintEvent *AEvent) {
    // The rows are painted first, since the text goes on top of the viewport and only when the
    // model has no top-level rows.
    QTreeView::paintEvent(AEvent);
    if (!model() || model()->rowCount() > 0 || fEmptyText.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 12, -4, 0), Qt::AlignHCenter | Qt::AlignTop,
                     fEmptyText);
}

void TReportTreeView::keyboardSearch(const QString &ASearch) {
    if (ASearch.isEmpty())
        return;
    // Decided before the timer restarts. "A" followed by "n" within the keyboard interval searches
    // for "An"; after a longer pause "n" starts a new search.
    const bool continuing =
        fSearchTimer.isValid() && fSearchTimer.elapsed() <= QApplication::keyboardInputInterval();
    fSearch = continuing ? fSearch + ASearch : ASearch;
    fSearchTimer.restart();
    // The search runs in the focused column. Without one, or when it is hidden, the first visible
    // column as laid out on screen is taken.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column))
        for (int v = 0; v < header()->count(); ++v)
            if (!header()->isSectionHidden(header()->logicalIndex(v))) {
                column = header()->logicalIndex(v);
                break;
            }
    // A new search moves on from the focused row; more letters keep it while it matches.
    IncrementalSearch(column, fSearch, !continuing);
}

// Finds AText in a column from the focused row on, or from the one after it with AFromNext, and
// focuses the match. Returns false and leaves the focus alone when nothing matches.
bool TReportTreeView::IncrementalSearch(int AColumn, const QString &AText, bool AFromNext) {
    TReportGridModel *m = ReportModel();
    if (!m || AColumn < 0)
        return false;
    // The search counts in display positions, not data rows, so the focused row is translated
    // first. A negative position means the search starts at the top.
    const int current = m->PositionOfRow(m->DataRow(currentIndex()));
    const int from = current < 0 ? 0 : current + (AFromNext ? 1 : 0);
    // The remainder brings a start past the end back to the top: with 5 rows and the focus on
    // position 4, 5 % 5 gives 0. The minimum of 1 avoids dividing by zero in an empty grid.
    const int row = m->FindText(AColumn, AText, from % std::max(1, int(m->Order().size())));
    if (row < 0)
        return false;
    const QModelIndex index = m->IndexOfRow(row, AColumn);
    // Groups around the match must be open, or the row has no place to scroll to.
    for (QModelIndex a = index.parent(); a.isValid(); a = a.parent())
        expand(a);
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

// The nested grid sits on the first child of the data row. The result is null for a row whose
// detail has not been built by ShowDetail yet.
QWidget *TReportTreeView::DetailWidget(int ARow) const {
    const TReportGridModel *m = ReportModel();
    if (!m)
        return nullptr;
    const QModelIndex host = m->index(0, 0, m->IndexOfRow(ARow));
    return host.isValid() ? indexWidget(host) : nullptr;
}

void TReportTreeView::ShowDetail(const QModelIndex &AIndex) {
    TReportGridModel *m = ReportModel();
    // Groups emit expanded too, and they have no detail to show.
    if (!m || m->RowKind(AIndex) != TReportRowKind::Data)
        return;
    const QModelIndex host = m->index(0, 0, AIndex.siblingAtColumn(0));
    // A host that already has its grid keeps it, so closing and reopening a row does not build a
    // second one.
    if (!host.isValid() || indexWidget(host))
        return;
    const int row = m->DataRow(AIndex);
    const TReportDetail &detail = m->Detail();
    // The nested model gets its own data set with copies of this row's detail rows, numbered from
    // 0.
    TDataSet rows(detail.Data.Columns());
    for (int d : m->DetailRows(row))
        rows.AddRow(detail.Data.Row(d));
    auto *grid = new TReportTreeView(viewport());
    // The nested model belongs to its grid, and setIndexWidget() below hands the grid to this
    // view, so both go together.
    auto *gridModel = new TReportGridModel(grid);
    gridModel->SetColumns(detail.Columns);
    gridModel->SetData(std::move(rows));
    grid->setModel(gridModel);
    if (std::any_of(detail.Columns.begin(), detail.Columns.end(),
                    [](const TReportColumn &c) { return c.Editable; })) {
        // The detail grid shows a copy of its rows; what the user types goes
        // to the report's rows through its hook.
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::SelectedClicked);
        // Maps rows of the copy back to the report's detail rows. With source {4, 9}, an edit in
        // row 1 of the nested grid reaches the hook as row 9.
        const std::vector<int> source = m->DetailRows(row);
        // Everything is captured by value because the hook is called long after this method
        // returns. The raw gridModel pointer holds, since that model itself stores the hook.
        gridModel->SetCellEditHook([gridModel, source, hook = detail.EditHook](
                                       int ARow, const QString &AField, const TDecimal &AValue) {
            // The report's hook goes first. If it refuses the value, the copy stays unchanged and
            // the edit is reported as failed.
            if (ARow < 0 || ARow >= int(source.size()) ||
                (hook && !hook(source[size_t(ARow)], AField, AValue)))
                return false;
            return gridModel->SetValue(ARow, AField, QVariant::fromValue(AValue));
        });
    }
    // Must follow setModel(), which gives the header the sections that are hidden and sized here.
    for (size_t c = 0; c < detail.Columns.size(); ++c) {
        grid->setColumnHidden(int(c), !detail.Columns[c].Visible);
        if (detail.Columns[c].Width > 0)
            grid->setColumnWidth(int(c), detail.Columns[c].Width);
    }
    // The detail level sits one column in, under the row it belongs to.
    grid->setViewportMargins(indentation(), 0, 0, 0);
    // Spanning lets the host row use the full width instead of the first column's.
    setFirstColumnSpanned(0, AIndex.siblingAtColumn(0), true);
    setIndexWidget(host, grid);
}

// ---------------------------------------------------------------------------
// TReportFooterBar

TReportFooterBar::TReportFooterBar(TReportGridModel *AModel, TReportHeaderView *AHeader,
                                   QWidget *parent)
    : QWidget(parent), fModel(AModel), fHeader(AHeader) {
    // The strip draws inside the header's sections, so a change of their size, order, number or
    // geometry makes it stale just as new summaries do.
    auto repaint = [this] { update(); };
    connect(fModel, &TReportGridModel::SummariesChanged, this, repaint);
    connect(fModel, &QAbstractItemModel::modelReset, this, repaint);
    connect(fHeader, &QHeaderView::sectionResized, this, repaint);
    connect(fHeader, &QHeaderView::sectionMoved, this, repaint);
    connect(fHeader, &QHeaderView::geometriesChanged, this, repaint);
    connect(fHeader, &QHeaderView::sectionCountChanged, this, repaint);
}

QSize TReportFooterBar::sizeHint() const {
    // The width is nominal, as the layout stretches the strip. The height is one text line plus 8
    // pixels.
    return QSize(200, fontMetrics().height() + 8);
}

// Captions of the summary kinds in the footer's context menu.
QString TReportFooterBar::KindCaption(TReportSummaryKind AKind) {
    switch (AKind) {
    case TReportSummaryKind::None:
        return QStringLiteral("Yok");
    case TReportSummaryKind::Sum:
        return QStringLiteral("Toplam");
    case TReportSummaryKind::Count:
        return QStringLiteral("Adet");
    case TReportSummaryKind::Min:
        return QStringLiteral("En Küçük");
    case TReportSummaryKind::Max:
        return QStringLiteral("En Büyük");
    case TReportSummaryKind::Average:
        return QStringLiteral("Ortalama");
    }
    return QString();
}

void TReportFooterBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), TReportGridModel::FooterRowColor());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    // The header's sections, moved to this strip.
    const int offset =
        fHeader->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    painter.setPen(palette().color(QPalette::Text));
    for (int v = 0; v < fHeader->count(); ++v) {
        const int logical = fHeader->logicalIndex(v);
        if (fHeader->isSectionHidden(logical))
            continue;
        const QString text = fModel->FooterText(logical);
        if (text.isEmpty())
            continue;
        const QRect cell(offset + fHeader->sectionViewportPosition(logical) + 3, 0,
                         fHeader->sectionSize(logical) - 6, height());
        const QVariant value = fModel->FooterValue(logical);
        const bool number = value.typeId() == QMetaType::Double ||
                            value.typeId() == QMetaType::LongLong ||
                            value.typeId() == QMetaType::Int;
        painter.drawText(cell, Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft), text);
    }
}

void TReportFooterBar::contextMenuEvent(QContextMenuEvent *AEvent) {
    const int offset =
        fHeader->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    // Undoes the offset used for painting, so a click lands on the section drawn there. Beyond the
    // last section the result is -1 and no menu opens.
    const int logical = fHeader->logicalIndexAt(AEvent->pos().x() - offset);
    if (logical < 0 || logical >= int(fModel->Columns().size()))
        return;
    QMenu menu(this);
    const TReportSummaryKind current = fModel->Column(logical).Footer;
    for (TReportSummaryKind kind :
         {TReportSummaryKind::Sum, TReportSummaryKind::Min, TReportSummaryKind::Max,
          TReportSummaryKind::Count, TReportSummaryKind::Average, TReportSummaryKind::None}) {
        QAction *item = menu.addAction(KindCaption(kind));
        item->setCheckable(true);
        item->setChecked(kind == current);
        connect(item, &QAction::triggered, this,
                [this, logical, kind] { fModel->SetFooterKind(logical, kind); });
    }
    // exec() blocks until the menu closes, so the menu can live on the stack while its actions
    // fire.
    menu.exec(AEvent->globalPos());
}

// ---------------------------------------------------------------------------
// TReportGridView

TReportGridView::TReportGridView(QWidget *parent) : QWidget(parent) {
    fModel = new TReportGridModel(this);
    fTree = new TReportTreeView(this);
    fTree->setObjectName(QStringLiteral("grdTree"));
    // The header goes into the tree before the model is set, and the footer and filter are built
    // later because they take both.
    fHeader = new TReportHeaderView(fTree);
    fTree->setHeader(fHeader);
    fTree->setModel(fModel);
    fGroupPanel = new TReportGroupPanel(fModel, this);
    fFooter = new TReportFooterBar(fModel, fHeader, this);
    fFilter = new TReportFilterBar(fModel, fHeader, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fGroupPanel);
    layout->addWidget(fFilter);
    layout->addWidget(fTree, 1);
    layout->addWidget(fFooter);

    connect(fHeader, &TReportHeaderView::SortClicked, this, &TReportGridView::SortClicked);
    connect(fHeader, &TReportHeaderView::UngroupRequested, fModel,
            [this](const QString &AField) { fModel->Ungroup(AField); });
    connect(fModel, &TReportGridModel::Regrouped, this, &TReportGridView::UpdateRootDecoration);
    // Scrolling shifts the sections without any of the header signals the footer listens to, so
    // the footer is repainted from here and the filter laid out again.
    connect(fTree->horizontalScrollBar(), &QScrollBar::valueChanged, fFooter,
            [this] { fFooter->update(); });
    connect(fTree->horizontalScrollBar(), &QScrollBar::valueChanged, fFilter,
            [this] { fFilter->Relayout(); });
    fTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport does the
    // mapping to the screen.
    connect(fTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &APos) {
        emit ContextMenuRequested(fTree->viewport()->mapToGlobal(APos));
    });
    // The selection model exists only once setModel() has run, and another setModel() call on the
    // tree would replace it and leave this connection behind.
    connect(
        fTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &ACurrent) { emit FocusedRowChanged(fModel->DataRow(ACurrent)); });
    connect(fTree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &AIndex) {
        // A double click on a group or on the host of a detail grid is not passed on.
        const int row = fModel->DataRow(AIndex);
        if (row >= 0 && fModel->RowKind(AIndex) == TReportRowKind::Data)
            emit RowDoubleClicked(row);
    });
}

TReportGridView::~TReportGridView() = default;

void TReportGridView::SetColumns(std::vector<TReportColumn> AColumns) {
    fModel->SetColumns(std::move(AColumns));
    ApplyColumns();
}

void TReportGridView::AddColumn(TReportColumn AColumn) {
    fModel->AddColumn(std::move(AColumn));
    ApplyColumns();
}

void TReportGridView::SetBands(std::vector<TGridBand> ABands) {
    fModel->SetBands(std::move(ABands));
    ApplyColumns();
}

void TReportGridView::SetBandVisible(int ABand, bool AVisible) {
    fModel->SetBandVisible(ABand, AVisible);
    // The band's setting is written to each of its columns, so showing a band also shows columns
    // that were hidden one by one.
    for (size_t c = 0; c < fModel->Columns().size(); ++c)
        if (fModel->Columns()[c].Band == ABand)
            SetColumnVisible(fModel->Columns()[c].FieldName, AVisible);
    fHeader->viewport()->update();
}

// Brings the tree in line with the model's columns and bands. It has to follow any change of those
// definitions, and it sets widths back to the defined ones.
void TReportGridView::ApplyColumns() {
    const auto &columns = fModel->Columns();
    const auto &bands = fModel->Bands();
    fHeader->SetBandsShown(!bands.empty());
    for (size_t c = 0; c < columns.size(); ++c) {
        const int band = columns[c].Band;
        // A band number outside the list, such as -1, means the column has no band and depends on
        // its own flag alone.
        const bool bandShown = band < 0 || band >= int(bands.size()) || bands[size_t(band)].Visible;
        fTree->setColumnHidden(int(c), !(columns[c].Visible && bandShown));
        // A width of 0 or less means none is defined, and the tree keeps its own.
        if (columns[c].Width > 0)
            fTree->setColumnWidth(int(c), columns[c].Width);
    }
    // A grid the user types into works cell by cell.
    const bool editable = std::any_of(columns.begin(), columns.end(),
                                      [](const TReportColumn &c) { return c.Editable; });
    fTree->setSelectionBehavior(editable ? QAbstractItemView::SelectItems
                                         : QAbstractItemView::SelectRows);
    fTree->setEditTriggers(
        editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                 : QAbstractItemView::NoEditTriggers);
    UpdateRootDecoration();
    fFooter->update();
}

bool TReportGridView::SetData(TDataSet AData) {
    // Noted before the data goes in. If the grid had no columns, those the model has afterwards
    // still need applying; otherwise the user's widths and hidden columns stay as they are.
    const bool hadColumns = !fModel->Columns().empty();
    const bool done = fModel->SetData(std::move(AData));
    if (!hadColumns)
        ApplyColumns();
    return done;
}

void TReportGridView::Clear() {
    fModel->Clear();
}

void TReportGridView::SetEmptyText(const QString &AText) {
    fTree->SetEmptyText(AText);
}

bool TReportGridView::IsColumnVisible(const QString &AFieldName) const {
    // The tree is asked rather than the column's own flag, because a hidden band hides its columns
    // there too.
    const int c = fModel->ColumnOfField(AFieldName);
    return c >= 0 && !fTree->isColumnHidden(c);
}

void TReportGridView::SetColumnVisible(const QString &AFieldName, bool AVisible) {
    const int c = fModel->ColumnOfField(AFieldName);
    if (c < 0)
        return;
    // Model and tree each keep a visibility, and both must change together.
    fModel->SetColumnVisible(c, AVisible);
    fTree->setColumnHidden(c, !AVisible);
    fFooter->update();
}

int TReportGridView::ColumnWidth(const QString &AFieldName) const {
    const int c = fModel->ColumnOfField(AFieldName);
    return c < 0 ? 0 : fTree->columnWidth(c);
}

void TReportGridView::SetColumnWidth(const QString &AFieldName, int AWidth) {
    const int c = fModel->ColumnOfField(AFieldName);
    if (c >= 0)
        fTree->setColumnWidth(c, AWidth);
}

// Lists logical column numbers from left to right as shown. With columns 0, 1, 2, where 2 was
// dragged to the front and 1 is hidden, the result is {2, 0}.
std::vector<int> TReportGridView::VisibleColumns() const {
    std::vector<int> columns;
    for (int v = 0; v < fHeader->count(); ++v) {
        const int logical = fHeader->logicalIndex(v);
        if (!fHeader->isSectionHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

QStringList TReportGridView::VisibleFields() const {
    QStringList fields;
    for (int c : VisibleColumns())
        fields << fModel->Column(c).FieldName;
    return fields;
}

void TReportGridView::ExpandAll() {
    if (!fModel->HasDetail()) {
        fTree->expandAll();
        return;
    }
    // Rows with a detail level open one by one, when the user asks.
    for (int g = 0; g < fModel->GroupCount(); ++g)
        fTree->expand(fModel->IndexOfGroup(g));
}

void TReportGridView::CollapseAll() {
    fTree->collapseAll();
}

// Gives -1 when the focus is on a group, on a detail host or nowhere.
int TReportGridView::FocusedRow() const {
    const QModelIndex current = fTree->currentIndex();
    return fModel->RowKind(current) == TReportRowKind::Data ? fModel->DataRow(current) : -1;
}

std::vector<int> TReportGridView::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex &index : fTree->selectionModel()->selectedRows())
        if (fModel->RowKind(index) == TReportRowKind::Data)
            rows.push_back(fModel->DataRow(index));
    // Data rows come back ascending and without duplicates, whatever order they were picked in: 7
    // and then 2 gives {2, 7}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TReportGridView::FocusRow(int ARow) {
    const QModelIndex index = fModel->IndexOfRow(ARow);
    if (!index.isValid())
        return;
    // A row inside closed groups can't be scrolled to until all of them are open.
    for (QModelIndex a = index.parent(); a.isValid(); a = a.parent())
        fTree->expand(a);
    fTree->setCurrentIndex(index);
    fTree->scrollTo(index);
}

void TReportGridView::SetMultiSelect(bool AMulti) {
    fTree->setSelectionMode(AMulti ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
}

void TReportGridView::SetGroupPanelVisible(bool AVisible) {
    fGroupPanel->setVisible(AVisible);
}

bool TReportGridView::GroupPanelVisible() const {
    // isHidden() tells what was set on the panel itself; isVisible() would also be false while the
    // window is not shown yet.
    return !fGroupPanel->isHidden();
}

void TReportGridView::SetFilterBarVisible(bool AVisible) {
    fFilter->setVisible(AVisible);
}

void TReportGridView::SetFooterVisible(bool AVisible) {
    fFooter->setVisible(AVisible);
}

bool TReportGridView::FooterVisible() const {
    return !fFooter->isHidden();
}

void TReportGridView::SetGroupingEnabled(bool AEnabled) {
    // Grouping by drag needs both ends: the header starts the drag and the panel accepts the drop.
    fHeader->SetGroupDragEnabled(AEnabled);
    fGroupPanel->setAcceptDrops(AEnabled);
}

void TReportGridView::SetSortingEnabled(bool AEnabled) {
    // Stops header clicks from sorting; an order that is already set, or restored from a layout,
    // stays.
    fSorting = AEnabled;
}

void TReportGridView::SortClicked(int ALogicalIndex) {
    if (!fSorting || ALogicalIndex < 0 || ALogicalIndex >= int(fModel->Columns().size()))
        return;
    const QString field = fModel->Column(ALogicalIndex).FieldName;
    Qt::SortOrder order = Qt::AscendingOrder;
    // A grouped column turns its group's direction. Any other column sorts ascending on the first
    // click, descending on the second and ascending again on the third; only the leading sort
    // field is looked at.
    if (fModel->GroupFields().contains(field, Qt::CaseInsensitive)) {
        order = fModel->GroupOrder(field) == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                : Qt::AscendingOrder;
    } else {
        const auto &sort = fModel->SortFields();
        if (!sort.empty() && sort.front().FieldName.compare(field, Qt::CaseInsensitive) == 0 &&
            sort.front().Order == Qt::AscendingOrder)
            order = Qt::DescendingOrder;
    }
    fModel->sort(ALogicalIndex, order);
    fHeader->setSortIndicatorShown(true);
    fHeader->setSortIndicator(ALogicalIndex, order);
}

// Runs after regrouping and after ApplyColumns, so the tree's branches, row heights and sort arrow
// match the model.
void TReportGridView::UpdateRootDecoration() {
    // Branch marks at the top level are needed only when there are groups or details to open.
    fTree->setRootIsDecorated(!fModel->ActiveGroupFields().isEmpty() || fModel->HasDetail());
    fTree->setUniformRowHeights(!fModel->HasDetail());
    const auto &sort = fModel->SortFields();
    // Stays -1 when nothing is sorted or the sort field has no column, and the arrow is hidden
    // then.
    const int sorted = sort.empty() ? -1 : fModel->ColumnOfField(sort.front().FieldName);
    fHeader->setSortIndicatorShown(sorted >= 0);
    if (sorted >= 0)
        fHeader->setSortIndicator(sorted, sort.front().Order);
}

TGridSheet TReportGridView::Sheet(bool AAsShown) const {
    const std::vector<int> columns = VisibleColumns();
    // Left empty unless the sheet is to follow the screen; then the model asks the tree which rows
    // are open.
    TReportGridModel::TExpanded expanded;
    if (AAsShown)
        expanded = [this](const QModelIndex &AIndex) { return fTree->isExpanded(AIndex); };
    TGridSheet sheet = fModel->Sheet(columns, expanded);
    // Sheet column i stands for columns[i], so its width comes from that header section.
    for (size_t i = 0; i < columns.size() && i < sheet.Widths.size(); ++i)
        sheet.Widths[i] = fHeader->sectionSize(columns[i]);
    return sheet;
}

// ---------------------------------------------------------------------------
// Layout

namespace {
// Writes the "FIELD:3" form that KindValues and the sort part of RestoreLayout split again.
QString KindKey(const QString &AField, int AValue) {
    return AField + QLatin1Char(':') + QString::number(AValue);
}

// "FIELD:3" items of a stored list, by field.
QHash<QString, int> KindValues(const QStringList &AItems) {
    QHash<QString, int> values;
    for (const QString &item : AItems) {
        // Cutting at the last colon keeps field names that contain one: "A:B:3" gives "A:B" and 3.
        // Items without a name, a colon or a whole number are dropped.
        const qsizetype cut = item.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int value = item.mid(cut + 1).toInt(&ok);
        // Keys are in upper case, so lookups must use upper case as well. For a repeated field the
        // last item wins.
        if (cut > 0 && ok)
            values.insert(item.left(cut).toUpper(), value);
    }
    return values;
}

// Guards the cast of a stored number to a summary kind. It relies on None being the lowest and
// Average the highest, so a kind added outside that range would be refused here. The numbers live
// in saved layouts, so renumbering kinds changes what those mean.
bool KnownKind(int AValue) {
    return AValue >= int(TReportSummaryKind::None) && AValue <= int(TReportSummaryKind::Average);
}
} // namespace

void TReportGridView::SaveLayout(QSettings &AStore) const {
    QStringList order, hidden, footer, groupFooter, descending, sort;
    QList<QVariant> widths;
    for (int v = 0; v < fHeader->count(); ++v) {
        const int logical = fHeader->logicalIndex(v);
        if (logical < 0 || logical >= int(fModel->Columns().size()))
            continue;
        const TReportColumn &column = fModel->Column(logical);
        // Order and Widths grow in step: entry i of one belongs to entry i of the other, and
        // fields follow their order on screen. A hidden section has size 0, which RestoreLayout
        // doesn't apply.
        order << column.FieldName;
        widths << fHeader->sectionSize(logical);
        if (fHeader->isSectionHidden(logical))
            hidden << column.FieldName;
        footer << KindKey(column.FieldName, int(column.Footer));
        groupFooter << KindKey(column.FieldName, int(column.GroupFooter));
    }
    // Only descending groups are listed; RestoreLayout takes the others as ascending.
    for (const QString &field : fModel->GroupFields())
        if (fModel->GroupOrder(field) == Qt::DescendingOrder)
            descending << field;
    for (const auto &s : fModel->SortFields())
        sort << KindKey(s.FieldName, int(s.Order));
    AStore.setValue(QStringLiteral("Order"), order);
    AStore.setValue(QStringLiteral("Widths"), widths);
    AStore.setValue(QStringLiteral("Hidden"), hidden);
    AStore.setValue(QStringLiteral("Footer"), footer);
    AStore.setValue(QStringLiteral("GroupFooter"), groupFooter);
    AStore.setValue(QStringLiteral("Group"), fModel->GroupFields());
    AStore.setValue(QStringLiteral("GroupDescending"), descending);
    AStore.setValue(QStringLiteral("Sort"), sort);
}

bool TReportGridView::RestoreLayout(QSettings &AStore) {
    // Without a stored order nothing is touched, and the caller learns that the grid keeps its
    // present layout.
    if (!AStore.contains(QStringLiteral("Order")))
        return false;
    const QStringList order = AStore.value(QStringLiteral("Order")).toStringList();
    const QList<QVariant> widths = AStore.value(QStringLiteral("Widths")).toList();
    QStringList hidden;
    for (const QString &field : AStore.value(QStringLiteral("Hidden")).toStringList())
        hidden << field.toUpper();
    int place = 0;
    for (int i = 0; i < order.size(); ++i) {
        const int logical = fModel->ColumnOfField(order.at(i));
        if (logical < 0)
            continue;
        // place advances only for fields the grid still has, so dropped fields leave no gap. From
        // a saved A, X, B without X, A goes to 0 and B to 1. Columns unknown to the layout end up
        // behind. The visual index is looked up anew, as earlier moves shift it.
        fHeader->moveSection(fHeader->visualIndex(logical), place++);
        bool ok = false;
        // A missing, unreadable or zero width leaves the column as wide as it is.
        const int width = i < widths.size() ? widths.at(i).toInt(&ok) : 0;
        if (ok && width > 0)
            fTree->setColumnWidth(logical, width);
        const bool visible = !hidden.contains(order.at(i).toUpper());
        fModel->SetColumnVisible(logical, visible);
        fTree->setColumnHidden(logical, !visible);
    }
    const QHash<QString, int> footer =
        KindValues(AStore.value(QStringLiteral("Footer")).toStringList());
    const QHash<QString, int> groupFooter =
        KindValues(AStore.value(QStringLiteral("GroupFooter")).toStringList());
    // Columns without a stored kind, or with one out of range, keep their present footer.
    for (size_t c = 0; c < fModel->Columns().size(); ++c) {
        const QString key = fModel->Columns()[c].FieldName.toUpper();
        if (footer.contains(key) && KnownKind(footer.value(key)))
            fModel->SetFooterKind(int(c), TReportSummaryKind(footer.value(key)));
        if (groupFooter.contains(key) && KnownKind(groupFooter.value(key)) &&
            fModel->Columns()[c].GroupFooter != TReportSummaryKind(groupFooter.value(key)))
            fModel->SetGroupFooterKind(int(c), TReportSummaryKind(groupFooter.value(key)));
    }
    const QStringList descending = AStore.value(QStringLiteral("GroupDescending")).toStringList();
    const QStringList group = AStore.value(QStringLiteral("Group")).toStringList();
    // The directions are set before SetGroupFields applies the grouping at the end.
    for (const QString &field : group)
        fModel->SetGroupOrder(field, descending.contains(field, Qt::CaseInsensitive)
                                         ? Qt::DescendingOrder
                                         : Qt::AscendingOrder);
    std::vector<TReportGridModel::TSortField> sort;
    for (const QString &item : AStore.value(QStringLiteral("Sort")).toStringList()) {
        const qsizetype cut = item.lastIndexOf(QLatin1Char(':'));
        if (cut <= 0)
            continue;
        // "1" is the number of Qt::DescendingOrder as SaveLayout wrote it; anything else is read
        // as ascending.
        sort.push_back({item.left(cut), item.mid(cut + 1) == QLatin1String("1")
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder});
    }
    fModel->SetSortFields(std::move(sort));
    fModel->SetGroupFields(group);
    fFooter->update();
    return true;
}
