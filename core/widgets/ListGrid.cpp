/*
 * Shows a data set as a read-only table with a summary footer, saved column layouts, printing and
 * a spreadsheet export. The model holds the rows and turns field values into text, colours,
 * alignment and ticks for the view and the print, while the export writes the raw values. Resets,
 * inserts and removals in the model reach the grid as signals, which drop outdated footer texts
 * and are passed on as RowsChanged. Column changes made by the grid's own code run under
 * fRestoring, which keeps them from being reported as ColumnsChanged. Column numbers are the
 * model's logical ones; ColumnsInViewOrder translates where the arrangement on screen counts.
 */
#include "core/widgets/ListGrid.h"
#include "core/text/ColumnCaptions.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QSettings>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace {

// Built-in numbers are recognised by the stored type; decimals have no case of their own and are
// left to IsDecimal. The alignment in data(), the text form in ValueText and the cell type of the
// export depend on this answer.
bool IsNumber(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return IsDecimal(v);
    }
}

// Once floating types and decimals are taken out of IsNumber, the integer types remain, which the
// callers print through toLongLong without a fraction.
bool IsWholeNumber(const QVariant &v) {
    return IsNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float &&
           !IsDecimal(v);
}

// Midnight counts as "no time given": a value at 00:00:00 yields the date alone, one at 14:30:00
// the date, a space and 14:30:00. An invalid value gives an empty text.
QString DateTimeText(const QDateTime &dt) {
    if (!dt.isValid())
        return QString();
    const QString date = dt.date().toString(ShortDateFormat());
    if (dt.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
}

// The order of the checks matters: null comes first, then decimals, since IsNumber accepts those
// too and would send them through a double. A whole 1500 without a format becomes "1500"; with a
// format it goes through FormatFloat.
QString ValueText(const QVariant &v, const QString &format) {
    if (v.isNull() || !v.isValid())
        return QString();
    // A decimal shows every digit it has, not those of a double.
    if (IsDecimal(v))
        return format.isEmpty() ? FloatToStr(v.value<TDecimal>())
                                : FormatFloat(format, v.value<TDecimal>());
    if (IsNumber(v)) {
        if (!format.isEmpty())
            return FormatFloat(format, v.toDouble());
        if (IsWholeNumber(v))
            return QString::number(v.toLongLong());
        return FloatToStr(v.toDouble());
    }
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return DateTimeText(v.toDateTime());
    case QMetaType::QDate:
        return v.toDate().toString(ShortDateFormat());
    case QMetaType::Bool:
        return QString(); // shown as a check mark
    default:
        return v.toString();
    }
}

// Without configured columns the data set's own names are used, and an index outside them gives an
// empty name. With configured columns the index goes on unchecked, so it has to be a column of the
// model.
QString FieldAt(const TListGridModel *m, int col) {
    if (m->Columns().empty())
        return m->Data().Columns().value(col);
    return m->Column(col).FieldName;
}

// Half an inch, in millimetres, used for the four page margins of the preview.
constexpr double kMarginMm = 12.7;
// A quarter of an inch for the band that holds the centred page header; at 600 dots per inch that
// is about 150 printer pixels.
constexpr double kHeaderMm = 6.35;

} // namespace

// ---------------------------------------------------------------- model

TListGridModel::TListGridModel(QObject *parent) : QAbstractTableModel(parent) {}

TListGridModel::~TListGridModel() = default;

// A full reset is needed because the number of columns can change; the rows in fData stay as they
// are. The grid listens to modelReset, so this also leads to its RowsChanged signal.
void TListGridModel::SetColumns(std::vector<TListColumn> columns) {
    beginResetModel();
    fColumns = std::move(columns);
    endResetModel();
}

// Applies to configured columns alone: for a model running on the data's own fields the index is
// out of range and the call does nothing.
void TListGridModel::SetColumnCaption(int column, const QString &caption) {
    if (column < 0 || column >= int(fColumns.size()))
        return;
    fColumns[size_t(column)].Caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Case is ignored and the first match wins when a name occurs twice. The result is a logical
// column, which stays the same when the user's arrangement on screen differs; -1 means no such
// column.
int TListGridModel::ColumnOfField(const QString &fieldName) const {
    if (fColumns.empty()) {
        for (int i = 0; i < fAutoFields.size(); ++i)
            if (fAutoFields[i].compare(fieldName, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    for (size_t i = 0; i < fColumns.size(); ++i)
        if (fColumns[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The reference points into the column or field list, so it must not be kept across SetColumns or
// SetData. The column has to lie below columnCount().
const QString &TListGridModel::FieldOf(int column) const {
    if (fColumns.empty())
        return fAutoFields.at(column);
    return fColumns.at(size_t(column)).FieldName;
}

// The field list is taken from the data only while no columns are configured. With configured
// columns the set may hold more fields than are shown, and Value still finds them by name. Rows
// and fields change inside one reset, so a view never combines new rows with old fields.
void TListGridModel::SetData(TDataSet data) {
    beginResetModel();
    fData = std::move(data);
    fData.First();
    if (fColumns.empty())
        fAutoFields = fData.Columns();
    endResetModel();
}

// The empty set keeps the field names, so columns without a configuration stay in place and rows
// can be appended afterwards. The functions given to SetMoreRows stay set as well.
void TListGridModel::ClearRows() {
    SetData(TDataSet(fData.Columns()));
}

// Announces the fields before there are rows, so that a grid without configured columns can
// already show its headings and AppendRow has fields to fill.
void TListGridModel::SetFields(const QStringList &fields) {
    SetData(TDataSet(fields));
}

// Values are matched by position and fitted to the field count first: with four fields, three
// values get an invalid fourth, and a fifth value would be dropped. The row number is taken before
// the insert, as beginInsertRows needs the place the row is going to have.
void TListGridModel::AppendRow(std::vector<QVariant> values) {
    values.resize(size_t(fData.Columns().size()));
    const int row = fData.RecordCount();
    beginInsertRows(QModelIndex(), row, row);
    fData.AddRow(std::move(values));
    endInsertRows();
}

// Fields are matched by name, so the page may order them differently or lack some. With own fields
// A, B, C and a page of C, A, the list "from" becomes 1, -1, 0: A is read from place 1, C from
// place 0, and B keeps what the new row came with. An empty page has to leave early, since the
// last row announced would lie before the first.
void TListGridModel::AppendRows(const TDataSet &page) {
    if (page.IsEmpty())
        return;
    std::vector<int> from;
    for (const QString &field : fData.Columns())
        from.push_back(page.ColumnIndex(field));
    const int first = fData.RecordCount();
    beginInsertRows(QModelIndex(), first, first + page.RecordCount() - 1);
    // Remembered here and set again after the loop, so that loading a further page does not move
    // the current record.
    const int pos = fData.RecNo();
    for (int r = 0; r < page.RecordCount(); ++r) {
        const std::vector<QVariant> &in = page.Row(r);
        std::vector<QVariant> &out = fData.AppendRow();
        for (size_t c = 0; c < from.size(); ++c)
            if (from[c] >= 0)
                out[c] = in[size_t(from[c])];
    }
    fData.SetRecNo(pos);
    endInsertRows();
}

// Paging needs both functions: one tells whether rows are left, the other gets them. Passing empty
// functions turns paging off. Qt's views ask canFetchMore and call fetchMore when they are
// scrolled to the end.
void TListGridModel::SetMoreRows(TMoreRows more, TFetchRows fetch) {
    fMore = std::move(more);
    fFetch = std::move(fetch);
}

// The cells of a table have no child rows, so a valid parent has nothing to fetch. Both functions
// are tested before fMore is called, because calling an empty std::function throws.
bool TListGridModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && fMore && fFetch && fMore();
}

// Nothing is inserted here: the fetch function has to add its rows through the model, for instance
// with AppendRows, so that the views are told about them.
void TListGridModel::fetchMore(const QModelIndex &parent) {
    if (canFetchMore(parent))
        fFetch();
}

// A row outside the set is ignored. The remaining rows are copied, so one removal costs time in
// proportion to the whole set; a loop over many rows is better served by a new set through
// SetData.
void TListGridModel::RemoveRow(int row) {
    if (row < 0 || row >= fData.RecordCount())
        return;
    // TDataSet keeps its rows to itself, so the set is built again without it.
    TDataSet rest(fData.Columns());
    // The copy is finished before beginRemoveRows, which keeps the visible change of fData between
    // the two announcements.
    for (int i = 0; i < fData.RecordCount(); ++i)
        if (i != row)
            rest.AddRow(fData.Row(i));
    const int pos = fData.RecNo();
    beginRemoveRows(QModelIndex(), row, row);
    fData = std::move(rest);
    // Keeps the current record on its row. With five rows and the position at 3, removing row 1
    // gives 2 and removing row 4 leaves 3. When the current row 4 is itself removed, min(4, 3)
    // gives 3, the new last row; an emptied set ends at 0.
    fData.SetRecNo(pos > row ? pos - 1 : std::min(pos, std::max(0, fData.RecordCount() - 1)));
    endRemoveRows();
}

// Looks in the data set and not in the columns, so a field without a column can be read too. An
// unknown field or a row out of range gives an invalid variant, which ValueText turns into an
// empty text.
QVariant TListGridModel::Value(int row, const QString &fieldName) const {
    const int col = fData.ColumnIndex(fieldName);
    if (row < 0 || row >= fData.RecordCount() || col < 0)
        return QVariant();
    return fData.Row(row)[size_t(col)];
}

// Chosen rows are a matter of colour, separate from the view's selection. The predicate is asked
// again at each paint, but nothing here notices when its answers change; that takes another
// RepaintColors.
void TListGridModel::SetRowChosen(TRowPredicate predicate) {
    fChosen = std::move(predicate);
    RepaintColors();
}

void TListGridModel::SetCellColorHook(TCellColorHook hook) {
    fColorHook = std::move(hook);
    RepaintColors();
}

QColor TListGridModel::EvenRowColor() {
    return QColor(236, 242, 249);
}

// Read from the application's palette at each call, so a changed palette takes effect with the
// next paint.
QColor TListGridModel::OddRowColor() {
    return QApplication::palette().color(QPalette::ToolTipBase);
}

QColor TListGridModel::ChosenRowColor() {
    return QColor(138, 222, 247);
}

// Rows count from 0 here, so the first row has the even colour. The colour of a chosen row
// replaces the stripes.
QColor TListGridModel::BaseBackground(int row) const {
    if (fChosen && fChosen(row))
        return ChosenRowColor();
    return row % 2 == 0 ? EvenRowColor() : OddRowColor();
}

// The hook has the last word, even over a chosen row; an invalid colour from it means "no opinion"
// and falls back to the row's background.
QColor TListGridModel::CellBackground(int row, const QString &fieldName) const {
    if (fColorHook) {
        const QColor c = fColorHook(row, fieldName);
        if (c.isValid())
            return c;
    }
    return BaseBackground(row);
}

// Without rows or columns there are no valid corner cells to name in the signal, so none is sent.
// The role list tells the views that texts and sizes have not changed.
void TListGridModel::RepaintColors() {
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

// Runs over the whole data set at each call and keeps no result. When the data lacks the column's
// field, the index is negative and the loop conditions stop at once, so a count gives 0 instead of
// reading a wrong place.
QVariant TListGridModel::SummaryValue(int column) const {
    if (column < 0 || column >= int(fColumns.size()))
        return QVariant();
    const TListColumn &c = fColumns[size_t(column)];
    const int field = fData.ColumnIndex(c.FieldName);
    switch (c.Summary) {
    case TSummaryKind::None:
        return QVariant();
    // Nulls are left out: three rows holding 5, null and 7 count as 2.
    case TSummaryKind::Count: {
        int n = 0;
        for (int r = 0; field >= 0 && r < fData.RecordCount(); ++r)
            if (!fData.Row(r)[size_t(field)].isNull())
                ++n;
        return n;
    }
    case TSummaryKind::Sum: {
        // Summed exactly: a column of amounts totals to its last digit.
        TDecimal sum;
        // Values that FromVariant cannot turn into a decimal are passed over and do not spoil the
        // total.
        for (int r = 0; field >= 0 && r < fData.RecordCount(); ++r)
            if (const auto v = TDecimal::FromVariant(fData.Row(r)[size_t(field)]))
                sum += *v;
        return QVariant::fromValue(sum);
    }
    }
    return QVariant();
}

// Both the view's cells and Print take their text from here, so they agree in format. Without
// configured columns there is no format and numbers appear plain.
QString TListGridModel::DisplayText(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    const QString format = fColumns.empty() ? QString() : fColumns[size_t(column)].DisplayFormat;
    return ValueText(Value(row, FieldOf(column)), format);
}

// A valid parent is a cell, and a cell has no rows beneath it; Qt expects 0 for it in a table
// model.
int TListGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : fData.RecordCount();
}

int TListGridModel::columnCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return fColumns.empty() ? int(fAutoFields.size()) : int(fColumns.size());
}

// The type of the single value decides alignment and tick, not the column, so cells of one column
// can differ.
QVariant TListGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const QString &field = FieldOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(row, index.column());
    case Qt::BackgroundRole:
        return CellBackground(row, field);
    case Qt::CheckStateRole: {
        const QVariant v = Value(row, field);
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        // Has to be an invalid variant: a valid state, even unchecked, would make the delegate
        // draw a check box in the cell.
        return QVariant();
    }
    case Qt::TextAlignmentRole:
        if (IsNumber(Value(row, field)))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

// An empty caption falls back to one made from the field name. Print and ExportToExcel take their
// headings from here as well, so a changed caption shows up there too.
QVariant TListGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount())
        return QVariant();
    if (fColumns.empty())
        return DefaultColumnCaption(fAutoFields.at(section));
    const TListColumn &c = fColumns[size_t(section)];
    return c.Caption.isEmpty() ? DefaultColumnCaption(c.FieldName) : c.Caption;
}

// Neither editable nor user-checkable, so the ticks of bool fields cannot be toggled. The drag
// flag is what lets a view start a drag with mimeData.
Qt::ItemFlags TListGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

// A drop target has to ask for exactly this type; mimeData stores the row numbers under it.
QString TListGridModel::RowsMimeType() {
    return QStringLiteral("application/x-talvo-list-rows");
}

QStringList TListGridModel::mimeTypes() const {
    return {RowsMimeType()};
}

// A selected row arrives as one index per cell, so row numbers are gathered without repeats: the
// cells (2,0), (2,1) and (5,0) give "2,5". Numbers travel, not values, so the receiver must read
// them against this model while its rows are unchanged. The caller takes over the returned object.
QMimeData *TListGridModel::mimeData(const QModelIndexList &indexes) const {
    QStringList rows;
    for (const QModelIndex &i : indexes)
        if (!rows.contains(QString::number(i.row())))
            rows << QString::number(i.row());
    auto *mime = new QMimeData;
    mime->setData(RowsMimeType(), rows.join(QLatin1Char(',')).toLatin1());
    return mime;
}

// ---------------------------------------------------------------- footer

class TListGridFooter : public QWidget {
public:
    // A child of the grid and not of its viewport, so it does not scroll with the rows; the grid's
    // resizeEvent puts it in place.
    explicit TListGridFooter(TListGrid *grid) : QWidget(grid), fGrid(grid) {
        setAutoFillBackground(true);
    }

protected:
    // Positions are read from the header at each paint, which keeps the totals under their columns
    // after moves, resizes and scrolling. Without configured columns just the empty bar is drawn.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::ButtonText));
        const QHeaderView *h = fGrid->horizontalHeader();
        // Section positions count from the left edge of the viewport, the footer's own from the
        // left edge of the grid; this is the difference.
        const int offset = fGrid->viewport()->x();
        for (const TListColumn &c : fGrid->Model()->Columns()) {
            const int col = fGrid->ColumnOfField(c.FieldName);
            if (col < 0 || h->isSectionHidden(col))
                continue;
            const QString text = fGrid->FooterText(c.FieldName);
            if (text.isEmpty())
                continue;
            // Three pixels of padding on both sides: with an offset of 1, a section at 100 that is
            // 80 wide gives a text area from 104 that is 74 wide.
            const QRect r(offset + h->sectionViewportPosition(col) + 3, 0, h->sectionSize(col) - 6,
                          height());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    TListGrid *fGrid;
};

// Column moves and resizes by the user: a resize is reported when the mouse
// lets go of the header, not at every pixel of the drag.
class TListGridHeaderWatch : public QObject {
public:
    // The grid is its parent and deletes it. The report function is the sole way out, so the watch
    // needs no signal of its own.
    TListGridHeaderWatch(TListGrid *grid, std::function<void()> report)
        : QObject(grid), fReport(std::move(report)) {}
    // True from a mouse press on the header until the release.
    bool fPressed = false;
    // A change came while the button was down and waits for the release.
    bool fPending = false;
    bool fMuted = false;

    // During a drag any number of changes leaves one flag behind, so the release reports once. A
    // change without the button held is reported at once.
    void Changed() {
        if (fMuted)
            return;
        if (fPressed)
            fPending = true;
        else
            fReport();
    }

protected:
    // Looks on without taking the event: false lets the header handle it. A filter sees the
    // release before the header does, so a change the header makes on release finds fPressed
    // already false and is reported directly.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            fPressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            fPressed = false;
            if (fPending) {
                // Cleared before the call, so that a change made by the receiver counts as a new
                // one.
                fPending = false;
                fReport();
            }
        }
        return false;
    }

private:
    std::function<void()> fReport;
};

// ---------------------------------------------------------------- grid

TListGrid::TListGrid(QWidget *parent)
    : QTableView(parent), fModel(new TListGridModel(this)), fFooter(new TListGridFooter(this)),
      fEmptyText(QStringLiteral("<Gösterilecek Veri Bulunamadı>")) {
    setModel(fModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stays hidden until SetFooterVisible; FooterVisible and resizeEvent go by this state.
    fFooter->hide();

    auto *watch = new TListGridHeaderWatch(this, [this] { emit ColumnsChanged(); });
    watch->setObjectName(QStringLiteral("headerWatch"));
    // The header is a scroll area whose mouse events arrive at its viewport, so a filter on the
    // header itself would miss them.
    horizontalHeader()->viewport()->installEventFilter(watch);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this, watch] {
        // Changes made by the grid's own code are not reported, but the footer has to follow the
        // new positions in either case.
        if (!fRestoring)
            watch->Changed();
        fFooter->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this, watch] {
        if (!fRestoring)
            watch->Changed();
        fFooter->update();
    });

    // The footer texts are cleared before the signal goes out, so a receiver of RowsChanged can
    // set fresh ones with SetFooterText and they last until the next change of rows.
    auto rowsChanged = [this] {
        UpdateFooter();
        emit RowsChanged();
    };
    connect(fModel, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(fModel, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(fModel, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
}

TListGrid::~TListGrid() = default;

// The order counts: widths and visibility are set per header section, and the sections match the
// new columns only after the model's reset.
void TListGrid::SetColumns(std::vector<TListColumn> columns) {
    fModel->SetColumns(std::move(columns));
    ApplyColumns();
    UpdateFooter();
}

// A column without a width keeps the section size it has, to be measured later by
// SizeColumnsToContent. The width is set before hiding, because the header remembers it and gives
// it back when the column is shown.
void TListGrid::ApplyColumns() {
    fRestoring = true;
    for (size_t i = 0; i < fModel->Columns().size(); ++i) {
        const TListColumn &c = fModel->Columns()[i];
        if (c.Width > 0)
            setColumnWidth(int(i), c.Width);
        setColumnHidden(int(i), !c.Visible);
    }
    fRestoring = false;
}

// Automatic sizing waits for the first set with rows, as an empty one would leave little but
// captions to measure.
void TListGrid::SetData(TDataSet data) {
    fModel->SetData(std::move(data));
    if (fAutoWidths && fModel->RowCount() > 0)
        SizeColumnsToContent();
    viewport()->update();
}

// Clears fAutoWidths, so that later sets do not undo widths the user has chosen since. Columns
// with a configured width and hidden ones are left alone; for the others the wider of content and
// caption counts, held between the two limits.
void TListGrid::SizeColumnsToContent() {
    fAutoWidths = false;
    fRestoring = true;
    for (size_t i = 0; i < fModel->Columns().size(); ++i) {
        const int col = int(i);
        if (fModel->Columns()[i].Width > 0 || isColumnHidden(col))
            continue;
        // The hint reads the rows in view (at most a thousand), not the whole set.
        const int width =
            std::max(sizeHintForColumn(col), horizontalHeader()->sectionSizeHint(col));
        setColumnWidth(col, std::clamp(width, kMinAutoWidth, kMaxAutoWidth));
    }
    fRestoring = false;
}

void TListGrid::SetMultiSelect(bool multi) {
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::SingleSelection);
}

bool TListGrid::MultiSelect() const {
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TListGrid::SetEmptyText(const QString &text) {
    fEmptyText = text;
    viewport()->update();
}

// An unknown field counts as not visible, the same answer as for a hidden column.
bool TListGrid::IsColumnVisible(const QString &fieldName) const {
    const int col = ColumnOfField(fieldName);
    return col >= 0 && !isColumnHidden(col);
}

void TListGrid::SetColumnVisible(const QString &fieldName, bool visible) {
    const int col = ColumnOfField(fieldName);
    if (col < 0)
        return;
    // Hiding or showing a section makes the header emit sectionResized, which would otherwise be
    // reported as a change by the user.
    fRestoring = true;
    setColumnHidden(col, !visible);
    fRestoring = false;
    fFooter->update();
}

// Gives 0 for an unknown field and also for a hidden column, whose section has no size while it is
// hidden.
int TListGrid::FieldColumnWidth(const QString &fieldName) const {
    const int col = ColumnOfField(fieldName);
    return col < 0 ? 0 : horizontalHeader()->sectionSize(col);
}

// Widths of 0 or less are ignored, so this cannot hide a column; SetColumnVisible is the way to do
// that.
void TListGrid::SetFieldColumnWidth(const QString &fieldName, int width) {
    const int col = ColumnOfField(fieldName);
    if (col < 0 || width <= 0)
        return;
    fRestoring = true;
    setColumnWidth(col, width);
    fRestoring = false;
}

// Translates screen places into model columns: when the header shows columns 2, 0, 1 from left to
// right, the result is 2, 0, 1. Hidden columns are included, since SaveLayout needs their place
// too; other callers filter them out.
std::vector<int> TListGrid::ColumnsInViewOrder() const {
    std::vector<int> cols;
    const QHeaderView *h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        cols.push_back(h->logicalIndex(v));
    return cols;
}

QStringList TListGrid::VisibleFields() const {
    QStringList fields;
    for (int col : ColumnsInViewOrder())
        if (!isColumnHidden(col))
            fields << FieldAt(fModel, col);
    return fields;
}

// The row of the cursor, which need not be selected: FocusRow without select moves the cursor
// alone.
int TListGrid::FocusedRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Sorted because the selection model promises no order; the rows would otherwise come in the order
// of the user's clicks or in any other.
std::vector<int> TListGrid::SelectedRows() const {
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The cursor goes to the leftmost column on show, because scrollTo does nothing for a cell in a
// hidden column. A row out of range is ignored.
void TListGrid::FocusRow(int row, bool select) {
    if (row < 0 || row >= RowCount() || !selectionModel())
        return;
    int col = 0;
    const std::vector<int> order = ColumnsInViewOrder();
    for (int c : order)
        if (!isColumnHidden(c)) {
            col = c;
            break;
        }
    const QModelIndex i = fModel->index(row, col);
    // With select the row replaces the whole selection; without it NoUpdate moves the cursor and
    // leaves the selected rows as they are.
    if (select)
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    else
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    scrollTo(i);
}

void TListGrid::SetFooterVisible(bool visible) {
    fFooter->setVisible(visible);
    // The same height as in resizeEvent; the two have to be changed together.
    const int h = visible ? fontMetrics().height() + 8 : 0;
    setViewportMargins(0, 0, 0, h);
    // Called by hand to place the footer now, without waiting for a change of size. The null event
    // makes resizeEvent leave out the base class.
    resizeEvent(nullptr);
    UpdateFooter();
}

bool TListGrid::FooterVisible() const {
    // Asks for the footer's own state: isVisible() would also be false as long as the grid itself
    // is not on screen.
    return !fFooter->isHidden();
}

// A text from SetFooterText wins, even an empty one, which blanks the cell. Otherwise the model's
// summary is formatted with the summary format, or with the column's display format when that is
// empty. A count takes neither: 12 rows show "12" even in a column of amounts.
QString TListGrid::FooterText(const QString &fieldName) const {
    const QString key = fieldName.toUpper();
    if (fFooterOverride.contains(key))
        return fFooterOverride.value(key);
    const int col = ColumnOfField(fieldName);
    if (col < 0 || fModel->Columns().empty())
        return QString();
    const TListColumn &c = fModel->Column(col);
    const QVariant v = fModel->SummaryValue(col);
    if (!v.isValid())
        return QString();
    if (c.Summary == TSummaryKind::Count)
        return QString::number(v.toInt());
    return ValueText(v, c.SummaryFormat.isEmpty() ? c.DisplayFormat : c.SummaryFormat);
}

void TListGrid::SetFooterText(const QString &fieldName, const QString &text) {
    fFooterOverride.insert(fieldName.toUpper(), text);
    fFooter->update();
}

// Throws away the texts of SetFooterText as well as repainting. SetColumns and SetFooterVisible
// end here too, so such texts have to be set after those calls. Where a repaint alone is wanted,
// the code calls fFooter->update().
void TListGrid::UpdateFooter() {
    fFooterOverride.clear();
    fFooter->update();
}

void TListGrid::resizeEvent(QResizeEvent *event) {
    if (event)
        QTableView::resizeEvent(event);
    if (!fFooter->isHidden()) {
        const QRect vp = viewport()->geometry();
        const int h = fontMetrics().height() + 8;
        // QRect's bottom is the last row inside it: a viewport from y 30 with a height of 200 ends
        // at 229, and the footer starts at 230.
        fFooter->setGeometry(0, vp.bottom() + 1, width(), h);
    }
}

void TListGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Vertical scrolling moves the rows but not the totals, so a sideways shift alone calls for a
    // repaint.
    if (dx != 0)
        fFooter->update();
}

// The base class paints first and the text goes on top of its empty background. The painter opens
// on the viewport, since that is the widget a scroll area's paint event belongs to.
void TListGrid::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    if (fModel->rowCount() > 0 || fEmptyText.isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    const QRect r(0, 8, viewport()->width(), fontMetrics().height() + 8);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, fEmptyText);
}

// ---------------------------------------------------------------- layout

std::unique_ptr<QSettings> OpenGridLayoutStore() {
    // An INI file in the user's own settings folder, so layouts differ from user to user. Saving
    // and restoring must both open it here to meet in the same file.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Talvo"), QStringLiteral("GridLayouts"));
}

void TListGrid::SaveLayout(const QString &key) const {
    if (key.isEmpty())
        return;
    std::unique_ptr<QSettings> s = OpenGridLayoutStore();
    // The old group goes first, or the entries of columns that no longer exist would stay in the
    // file.
    s->remove(key);
    s->beginGroup(key);
    QStringList order;
    for (int col : ColumnsInViewOrder()) {
        // Upper-cased here and stored so in Order, from which RestoreLayout builds the same entry
        // names again.
        const QString field = FieldAt(fModel, col).toUpper();
        order << field;
        s->setValue(field + QStringLiteral("/Width"), horizontalHeader()->sectionSize(col));
        s->setValue(field + QStringLiteral("/Visible"), !isColumnHidden(col));
    }
    s->setValue(QStringLiteral("Order"), order);
    s->endGroup();
    s->sync();
}

// False means that nothing was changed: the key is empty or has no saved Order. Fields in the
// order that the grid no longer has are skipped, and columns missing from it keep their size and
// visibility.
bool TListGrid::RestoreLayout(const QString &key) {
    if (key.isEmpty())
        return false;
    std::unique_ptr<QSettings> s = OpenGridLayoutStore();
    s->beginGroup(key);
    if (!s->contains(QStringLiteral("Order")))
        return false;
    const QStringList order = s->value(QStringLiteral("Order")).toStringList();
    fAutoWidths = false; // the user's own widths win
    fRestoring = true;
    QHeaderView *h = horizontalHeader();
    // Counts the fields found, so a vanished one leaves no gap. With columns A, B, C and a saved
    // order B, X, A, column B moves to 0, X is skipped, A takes 1 and C is left at 2.
    int visual = 0;
    for (const QString &field : order) {
        const int col = ColumnOfField(field);
        if (col < 0)
            continue;
        const int from = h->visualIndex(col);
        if (from != visual)
            h->moveSection(from, visual);
        ++visual;
        bool ok = false;
        const int width = s->value(field + QStringLiteral("/Width")).toInt(&ok);
        const bool visible = s->value(field + QStringLiteral("/Visible"), true).toBool();
        setColumnHidden(col, !visible);
        // A hidden column was saved with width 0; skipping it keeps the width the header remembers
        // for showing the column again.
        if (ok && width > 0)
            setColumnWidth(col, width);
    }
    fRestoring = false;
    fFooter->update();
    return true;
}

// ---------------------------------------------------------------- printing

void TListGrid::Print(QPrinter &printer, const QString &headerCentre) const {
    QPainter p;
    if (!p.begin(&printer))
        return;
    // The printable area in printer pixels. Its size alone is used, as the painter's origin
    // already lies at its top left corner.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double mm = printer.resolution() / 25.4;
    const int headerHeight = int(kHeaderMm * mm);

    struct TPrintColumn {
        int col;
        int width;
    };
    std::vector<TPrintColumn> cols;
    int total = 0;
    for (int col : ColumnsInViewOrder()) {
        if (isColumnHidden(col))
            continue;
        cols.push_back({col, horizontalHeader()->sectionSize(col)});
        total += horizontalHeader()->sectionSize(col);
    }
    // Without a visible column there is nothing to print, and the division by total below would
    // have no meaning.
    if (cols.empty() || total <= 0) {
        p.end();
        return;
    }
    // Screen pixels to printer pixels; a grid wider than the page is narrowed to it.
    double scale = printer.resolution() / 96.0;
    // At 600 dots per inch the scale starts as 6.25. A grid 1000 pixels wide would need 6250; on a
    // page 4500 wide the scale drops to 4.5 and the columns just fit.
    if (total * scale > page.width())
        scale = double(page.width()) / total;

    QFont font = this->font();
    // The text shrinks with a narrowed grid but does not grow: a scale of 4.5 at 600 dots per inch
    // gives 4.5 * 96 / 600 = 0.72, so 10 points become 7.2. An unnarrowed grid has the factor 1.
    font.setPointSizeF(font.pointSizeF() * std::min(1.0, scale * 96.0 / printer.resolution()));
    p.setFont(font);
    // Measured for the printer, whose pixels are much finer than the screen's; the factor leaves
    // space between the lines.
    const int rowHeight = int(QFontMetrics(font, &printer).height() * 1.4);

    // Shared by the header function, which sets it just below the headings, and by the row loop,
    // which moves it on.
    int y = 0;
    auto pageHeader = [&] {
        p.drawText(QRect(0, 0, page.width(), headerHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                   headerCentre);
        y = headerHeight;
        int x = 0;
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        for (const TPrintColumn &c : cols) {
            const int w = int(c.width * scale);
            p.drawRect(x, y, w, rowHeight);
            p.drawText(QRect(x + 4, y, w - 8, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       fModel->headerData(c.col, Qt::Horizontal).toString());
            x += w;
        }
        // Back to the plain font, or the rows of the page would be printed bold.
        p.setFont(font);
        y += rowHeight;
    };
    pageHeader();
    for (int row = 0; row < fModel->rowCount(); ++row) {
        // Tested before the row is drawn, so a row is not cut at the page end but starts the next
        // page below repeated headings.
        if (y + rowHeight > page.height()) {
            printer.newPage();
            pageHeader();
        }
        int x = 0;
        for (const TPrintColumn &c : cols) {
            const int w = int(c.width * scale);
            const QModelIndex i = fModel->index(row, c.col);
            const int align = fModel->data(i, Qt::TextAlignmentRole).toInt();
            p.drawText(QRect(x + 4, y, w - 8, rowHeight), align, fModel->DisplayText(row, c.col));
            x += w;
        }
        y += rowHeight;
    }
    p.end();
}

// Print runs again at each request of the dialog and measures the printer it is handed, so a page
// setup changed in the preview takes effect. The header text is captured by value and the dialog
// is modal.
void TListGrid::PrintPreview(const QString &headerCentre) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                      QPageLayout::Millimeter));
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, headerCentre](QPrinter *target) { Print(*target, headerCentre); });
    preview.exec();
}

// ---------------------------------------------------------------- spreadsheet

bool TListGrid::ExportToExcel(const QString &fileName, QString *error) const {
    // QSaveFile writes beside the target and replaces it at commit, so an export that fails
    // halfway leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    std::vector<int> cols;
    for (int col : ColumnsInViewOrder())
        if (!isColumnHidden(col))
            cols.push_back(col);

    const QString ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Tells Windows that this XML file belongs to Excel, which then opens it as a workbook.
    xml.writeProcessingInstruction(QStringLiteral("mso-application"),
                                   QStringLiteral("progid=\"Excel.Sheet\""));
    xml.writeStartElement(QStringLiteral("Workbook"));
    xml.writeAttribute(QStringLiteral("xmlns"), ns);
    xml.writeAttribute(QStringLiteral("xmlns:ss"), ns);
    // Dates are numbers to a spreadsheet; the style makes them read as dates.
    xml.writeStartElement(QStringLiteral("Styles"));
    xml.writeStartElement(QStringLiteral("Style"));
    xml.writeAttribute(QStringLiteral("ss:ID"), QStringLiteral("sDate"));
    // An empty element still takes the attribute written right after it. It needs no end call, so
    // the two below close Style and Styles.
    xml.writeEmptyElement(QStringLiteral("NumberFormat"));
    xml.writeAttribute(QStringLiteral("ss:Format"), QStringLiteral("General Date"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Worksheet"));
    xml.writeAttribute(QStringLiteral("ss:Name"), QStringLiteral("Sayfa1"));
    xml.writeStartElement(QStringLiteral("Table"));

    // Attributes belong to the element started last, so the style has to be written before Data is
    // opened. The style name must match the ID declared above.
    auto cell = [&](const QString &type, const QString &text, bool date = false) {
        xml.writeStartElement(QStringLiteral("Cell"));
        if (date)
            xml.writeAttribute(QStringLiteral("ss:StyleID"), QStringLiteral("sDate"));
        xml.writeStartElement(QStringLiteral("Data"));
        xml.writeAttribute(QStringLiteral("ss:Type"), type);
        xml.writeCharacters(text);
        xml.writeEndElement();
        xml.writeEndElement();
    };
    xml.writeStartElement(QStringLiteral("Row"));
    for (int col : cols)
        cell(QStringLiteral("String"), fModel->headerData(col, Qt::Horizontal).toString());
    xml.writeEndElement();
    for (int row = 0; row < fModel->rowCount(); ++row) {
        xml.writeStartElement(QStringLiteral("Row"));
        for (int col : cols) {
            // Takes the stored value and not the display text, so that the spreadsheet can
            // calculate with it; the column's display format is not carried over.
            const QVariant v = fModel->Value(row, FieldAt(fModel, col));
            if (v.isNull() || !v.isValid()) {
                // A null still takes its place: without the empty cell the rest of the row would
                // move one column to the left.
                xml.writeEmptyElement(QStringLiteral("Cell"));
            } else if (IsDecimal(v)) {
                // Tested before IsNumber, which accepts decimals too and would write them with the
                // digits of a double.
                cell(QStringLiteral("Number"), v.value<TDecimal>().Normalised().ToString());
            } else if (IsNumber(v)) {
                // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is
                // written as 0.3.
                cell(QStringLiteral("Number"), IsWholeNumber(v)
                                                   ? QString::number(v.toLongLong())
                                                   : QString::number(v.toDouble(), 'g', 15));
            } else if (v.typeId() == QMetaType::Bool) {
                cell(QStringLiteral("Boolean"),
                     v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
                // The fixed ISO form does not depend on the regional settings. A value without a
                // time is written with T00:00:00.000.
                cell(QStringLiteral("DateTime"),
                     v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")), true);
            } else {
                cell(QStringLiteral("String"), v.toString());
            }
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // Table
    xml.writeEndElement(); // Worksheet
    xml.writeEndElement(); // Workbook
    xml.writeEndDocument();
    // The writer's error is tested first, so commit is not reached with incomplete output and the
    // target file is not replaced.
    if (xml.hasError() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
