/*
 * Puts an editable grid for document lines on a Qt table view, with its own model for cells and
 * columns and a delegate for the editors. Grid rows count the header as row 0, so grid row r is
 * model row r - 1, while columns are numbered alike in both. A text entered in an editor, a
 * clicked check box and the Space key all end in EditorCommitted(), which validates the value,
 * stores it through SetCells(), marks the cell and emits the signals. Texts live in the grid's
 * rows or, in sourced columns, in the line source. Row numbers and hidden rows follow from the
 * filter column and are worked out again after changes.
 */
#include "core/widgets/DocumentGrid.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <optional>
#include <vector>

namespace {
constexpr int kDefaultColWidth = 64;

// A dot or a comma that is not the regional decimal separator: typed into a
// cell it stands for the separator.
bool IsOtherDecimalKey(const QString &AText) {
    // With a comma as the regional separator "." gives true and "," gives false. The whole text is
    // compared, so a key without text or with several characters does not match.
    return (AText == QLatin1String(".") || AText == QLatin1String(",")) &&
           AText != QString(DecimalSeparator());
}

// What the grid knows of one column. The settings apply to the data rows; the header's text is a
// cell of row 0.
struct TGridColumn {
    // Zero means hidden: there is no separate flag, and IsCellEditable() refuses such a column.
    int Width = kDefaultColWidth;
    int ShownWidth = kDefaultColWidth; // the width to come back to after hiding
    int Tag = 0;
    TGridEditor Editor = TGridEditor::Text;
    bool ReadOnly = false;
    bool Sourced = false; // the cells are the line source's
    QString Format;
    // Left empty, the alignment follows from the editor kind, see Alignment().
    Qt::Alignment Alignment = {};
    QStringList Items;
    // Runs parallel to Items: the object at an index belongs to the text at the same index, so
    // both lists have to change together.
    QVariantList ItemObjects;
};

// One grid row, the header included. The lists may be shorter than the column count, so readers
// check the size before they index.
struct TGridRow {
    QStringList Cells;
    QVariantList Objects; // empty until an object is set
    QList<bool> Modified; // empty until the user edits a cell of the row
    // -1 means that no line of the source is assigned; ClearRow() then writes nothing to the
    // source.
    int Line = -1;        // the source's line the row shows
};

// A line edit with a small button at its right end.
class TGridButtonEdit : public QLineEdit {
public:
    explicit TGridButtonEdit(QWidget *parent) : QLineEdit(parent) {
        fButton = new QToolButton(this);
        fButton->setText(QStringLiteral("..."));
        fButton->setCursor(Qt::ArrowCursor);
        // Without a focus policy a click on the button leaves the focus in the line edit, so the
        // click does not end the editing through a lost focus.
        fButton->setFocusPolicy(Qt::NoFocus);
    }
    QToolButton *Button() const { return fButton; }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QLineEdit::resizeEvent(event);
        // The button is square up to 22 pixels: a height of 20 gives a width of 20, a height of 40
        // gives 22. The right text margin is as wide, so the text does not run under the button.
        const int w = std::min(height(), 22);
        fButton->setGeometry(width() - w, 0, w, height());
        setTextMargins(0, 0, w, 0);
    }

private:
    QToolButton *fButton;
};
} // namespace

// ---------------------------------------------------------------------------
// The model: row 0 of the grid is the header, model row i is grid row i + 1.
class TDocumentGridModel : public QAbstractTableModel {
public:
    explicit TDocumentGridModel(TDocumentGrid *AGrid) : QAbstractTableModel(AGrid), fGrid(AGrid) {
        // The header row and column 0 exist from the start. The setters of the grid keep at least
        // these, and rowCount() relies on it when it subtracts the header.
        fRows.push_back(TGridRow{});
        fColumns.resize(1);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(fRows.size()) - 1;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(fColumns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        const int col = index.column();
        const int row = index.row() + 1;
        const TGridColumn &c = fColumns[size_t(col)];
        switch (role) {
        case Qt::DisplayRole:
            // A check box cell has no text of its own, its "1" or "0" is drawn through the check
            // state. Column 0 is left out because it carries the row number.
            if (col > 0 && c.Editor == TGridEditor::CheckBox)
                return {};
            // The source is asked for the shown text with true here and with false in Text(), so
            // what is painted may differ from what is edited, sorted and filtered.
            if (c.Sourced && fGrid->fSource)
                return fGrid->fSource->LineText(col, fRows[size_t(row)].Line, true);
            return Text(col, row);
        case Qt::EditRole:
            return Text(col, row);
        case Qt::CheckStateRole:
            // Only "1" is checked; an empty cell counts as unchecked.
            if (col > 0 && c.Editor == TGridEditor::CheckBox)
                return Text(col, row) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Alignment(col));
        case Qt::FontRole:
            if (fGrid->OnCellFont)
                if (const std::optional<QFont> f = fGrid->OnCellFont(col, row))
                    return *f;
            return {};
        case Qt::BackgroundRole:
            // The order of the tests is the order of precedence: number column, the form's own
            // colour, the modified mark, the active row, then the alternating colours. An invalid
            // colour from OnCellColor means "no opinion" and falls through to the next test.
            if (col == 0)
                return QApplication::palette().button();
            if (fGrid->OnCellColor)
                if (const QColor c = fGrid->OnCellColor(col, row); c.isValid())
                    return c;
            if (const QList<bool> &m = fRows[size_t(row)].Modified; col < m.size() && m[col])
                return TDocumentGrid::ColorFromTColor(TDocumentGrid::ModifiedCellColorValue);
            if (row == fGrid->Row())
                return TDocumentGrid::ActiveRowColor();
            return row % 2 == 1 ? TDocumentGrid::OddRowColor() : TDocumentGrid::EvenRowColor();
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(fColumns.size()))
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (role) {
        case Qt::DisplayRole:
            // The titles are the cells of grid row 0, so SetCells() with row 0 changes a header.
            return Text(section, 0);
        case Qt::FontRole:
            return fHeaderFont.has_value() ? QVariant(*fHeaderFont) : QVariant();
        case Qt::ForegroundRole:
            return fHeaderColor.isValid() ? QVariant(fHeaderColor) : QVariant();
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int col = index.column();
        // A check box cell becomes checkable instead of editable: no editor opens on it, and a
        // click arrives in setData() as a check state.
        if (fGrid->IsCellEditable(col, index.row() + 1)) {
            if (fColumns[size_t(col)].Editor == TGridEditor::CheckBox)
                f |= Qt::ItemIsUserCheckable;
            else
                f |= Qt::ItemIsEditable;
        }
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (!index.isValid())
            return false;
        // A clicked check box takes the same way as a typed text, so the validation, the modified
        // mark and CellChanged apply to it too. The -1 says that no combo item was chosen.
        if (role == Qt::CheckStateRole) {
            const bool on = value.toInt() == Qt::Checked;
            fGrid->EditorCommitted(index.column(), index.row() + 1,
                                   on ? QStringLiteral("1") : QStringLiteral("0"), -1);
            return true;
        }
        return false; // edits arrive through the delegate
    }

    // An alignment set on the column wins over the defaults: numbers to the right, check boxes and
    // the row number centred, the rest to the left.
    Qt::Alignment Alignment(int ACol) const {
        const TGridColumn &c = fColumns[size_t(ACol)];
        if (c.Alignment != Qt::Alignment())
            return c.Alignment;
        if (c.Editor == TGridEditor::Number)
            return Qt::AlignRight | Qt::AlignVCenter;
        if (c.Editor == TGridEditor::CheckBox || ACol == 0)
            return Qt::AlignCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    }

    // The header is never the source's, and without a source a sourced column falls back to the
    // grid's own cells.
    bool IsSourced(int ACol, int ARow) const {
        return ARow > 0 && fGrid->fSource && ACol < int(fColumns.size()) &&
               fColumns[size_t(ACol)].Sourced;
    }

    // The single way to read a stored cell text, used by the editors, the filter and the header.
    // It does not check the ranges itself; Cells() does that for outside callers.
    QString Text(int ACol, int ARow) const {
        // The numbers are written lazily, at the first read of column 0 after a change, so many
        // changes in a row cost one numbering.
        if (ACol == 0 && ARow > 0)
            EnsureNumbers();
        if (IsSourced(ACol, ARow))
            return fGrid->fSource->LineText(ACol, fRows[size_t(ARow)].Line, false);
        const QStringList &cells = fRows[size_t(ARow)].Cells;
        return ACol < cells.size() ? cells[ACol] : QString();
    }

    void SetText(int ACol, int ARow, const QString &AText) {
        if (IsSourced(ACol, ARow)) {
            // Writing hands the source the grid row, while reading hands it the row's Line.
            fGrid->fSource->SetLineText(ACol, ARow, AText);
            return;
        }
        QStringList &cells = fRows[size_t(ARow)].Cells;
        // A row may hold fewer cells than there are columns; it is grown to full width before the
        // write so that the index exists.
        if (cells.size() <= ACol)
            cells.resize(fColumns.size());
        cells[ACol] = AText;
    }

    // Writes the running numbers into column 0. Hidden rows get an empty text and do not count:
    // with three rows and the second hidden the texts are "1", "" and "2". It is const because it
    // is called while painting, hence the cast.
    void EnsureNumbers() const {
        if (!fNumbersDirty)
            return;
        // Cleared before the loop because IsRowHidden() reads through Text(), which calls back
        // here when the filter column is column 0; the flag ends that recursion.
        fNumbersDirty = false;
        auto *self = const_cast<TDocumentGridModel *>(this);
        int n = 0;
        for (size_t r = 1; r < fRows.size(); ++r) {
            QStringList &cells = self->fRows[r].Cells;
            if (cells.isEmpty())
                cells.resize(fColumns.size());
            cells[0] = fGrid->IsRowHidden(int(r)) ? QString() : QString::number(++n);
        }
    }

    // With automatic numbering off this does nothing, so the texts a caller has put into column 0
    // stay. Otherwise the view is told to read the column again, and that read does the numbering.
    void MarkNumbersDirty() {
        if (!fAutoNumber)
            return;
        fNumbersDirty = true;
        if (fRows.size() > 1)
            emit dataChanged(index(0, 0), index(int(fRows.size()) - 2, 0), {Qt::DisplayRole});
    }

    void EmitCell(int ACol, int ARow) {
        // The header has no model index, its changes go out through the header's own signal.
        if (ARow == 0) {
            emit headerDataChanged(Qt::Horizontal, ACol, ACol);
            return;
        }
        const QModelIndex i = index(ARow - 1, ACol);
        emit dataChanged(i, i);
    }

    // Tells the view that each role of the row may have changed, as when the source's line has new
    // values.
    void EmitRowCells(int ARow) {
        if (ARow >= 1 && ARow < int(fRows.size()) && !fColumns.empty())
            emit dataChanged(index(ARow - 1, 0), index(ARow - 1, int(fColumns.size()) - 1));
    }

    // Announces the background only: enough when the cursor moves and the active row colour has to
    // follow it.
    void EmitRow(int ARow) {
        if (ARow >= 1 && ARow < int(fRows.size()) && !fColumns.empty())
            emit dataChanged(index(ARow - 1, 0), index(ARow - 1, int(fColumns.size()) - 1),
                             {Qt::BackgroundRole});
    }

    void InsertRows(int ARow, int ACount) {
        // Qt wants the first and last model row, both inclusive. Two rows inserted at grid row 3
        // become model rows 2 and 3: 3 - 1 and 3 + 2 - 2. The caller has already limited ARow to 1
        // up to the row count.
        beginInsertRows(QModelIndex(), ARow - 1, ARow + ACount - 2);
        TGridRow blank;
        blank.Cells.resize(fColumns.size());
        fRows.insert(fRows.begin() + ARow, size_t(ACount), blank);
        endInsertRows();
    }

    void RemoveRows(int ARow, int ACount) {
        // The same conversion as for inserting. The count must not reach past the last row,
        // RemoveRows() of the grid cuts it beforehand.
        beginRemoveRows(QModelIndex(), ARow - 1, ARow + ACount - 2);
        fRows.erase(fRows.begin() + ARow, fRows.begin() + ARow + ACount);
        endRemoveRows();
    }

    void SetColCount(int ACount) {
        // A full reset, as each row changes its shape. The view loses its current cell by it, and
        // the grid applies widths and hidden rows again afterwards.
        beginResetModel();
        fColumns.resize(size_t(ACount));
        for (TGridRow &r : fRows) {
            r.Cells.resize(ACount);
            // Empty lists stay empty: rows without objects or marks should not pay for them.
            if (!r.Objects.isEmpty())
                r.Objects.resize(ACount);
            if (!r.Modified.isEmpty())
                r.Modified.resize(ACount);
        }
        endResetModel();
    }

    // Sorts the data rows by one column, empty cells last in either direction;
    // numbers compare as numbers, other texts by the locale.
    void SortRows(int ACol, bool AAscending) {
        // Views keep persistent indexes and need this announcement before the rows change places;
        // layoutChanged() closes it.
        emit layoutAboutToBeChanged();
        // Asked once with row 1, which stands for the data rows: whether a column is sourced does
        // not depend on the row.
        const bool sourced = IsSourced(ACol, 1);
        auto key = [&](const TGridRow &r) -> QString {
            if (sourced)
                return fGrid->fSource->LineText(ACol, r.Line, false);
            return ACol < r.Cells.size() ? r.Cells[ACol] : QString();
        };
        std::stable_sort(fRows.begin() + 1, fRows.end(), [&](const TGridRow &a, const TGridRow &b) {
            const QString x = key(a);
            const QString y = key(b);
            // Decided before the direction is looked at, which keeps empty cells at the end both
            // ways. Two empty cells count as equal, as the sort requires.
            if (x.isEmpty() || y.isEmpty())
                return !x.isEmpty() && y.isEmpty();
            const std::optional<TDecimal> nx = TextToDecimal(x);
            // The second text is parsed only if the first is a number. When both are, 9 comes
            // before 10, which a comparison of texts would reverse.
            const std::optional<TDecimal> ny = nx ? TextToDecimal(y) : std::nullopt;
            int cmp;
            if (nx && ny)
                cmp = *nx < *ny ? -1 : (*ny < *nx ? 1 : 0);
            else
                cmp = QString::localeAwareCompare(x, y);
            // Equal keys give false in both directions, so rows with the same value keep their
            // present order in the stable sort.
            return AAscending ? cmp < 0 : cmp > 0;
        });
        // Each index is mapped to itself: the cursor and the selection stay at their positions and
        // do not travel with the sorted rows.
        changePersistentIndexList(persistentIndexList(), persistentIndexList());
        emit layoutChanged();
    }

    TDocumentGrid *fGrid;
    std::vector<TGridRow> fRows;
    std::vector<TGridColumn> fColumns;
    // Mutable because const readers settle the numbers, see EnsureNumbers().
    mutable bool fNumbersDirty = false;
    bool fAutoNumber = true;
    // While the filter is active, a row whose text in this column is "1" is hidden and left out of
    // the numbering.
    int fFilterColumn = 3;
    bool fFilterActive = true;
    std::optional<QFont> fHeaderFont;
    QColor fHeaderColor;
};

// ---------------------------------------------------------------------------
// The cell editors.
class TDocumentGridDelegate : public QStyledItemDelegate {
public:
    explicit TDocumentGridDelegate(TDocumentGrid *AGrid)
        : QStyledItemDelegate(AGrid), fGrid(AGrid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override {
        const int col = index.column();
        const int row = index.row() + 1;
        const TGridColumn &c = fGrid->fModel->fColumns[size_t(col)];
        QWidget *editor = nullptr;
        // No editor for these two kinds: None is not edited, and a check box is toggled in place.
        switch (c.Editor) {
        case TGridEditor::None:
        case TGridEditor::CheckBox:
            return nullptr;
        case TGridEditor::Text:
            editor = new QLineEdit(parent);
            break;
        case TGridEditor::Number: {
            auto *e = new TNumberEdit(parent);
            e->SetDecimalPlaces(-1);
            e->SetAllowNegative(true);
            editor = e;
            break;
        }
        case TGridEditor::Date:
            editor = new TDateEdit(parent);
            break;
        case TGridEditor::Button: {
            auto *e = new TGridButtonEdit(parent);
            TDocumentGrid *grid = fGrid;
            // Column and row are captured as numbers when the editor opens, so the signal names
            // the cell the editor was made for. The grid is the context object, so the connection
            // ends with it.
            QObject::connect(e->Button(), &QToolButton::clicked, grid,
                             [grid, col, row] { emit grid->ButtonClicked(col, row); });
            editor = e;
            break;
        }
        case TGridEditor::DropDown: {
            auto *e = new QComboBox(parent);
            e->setEditable(true);
            e->addItems(c.Items);
            e->lineEdit()->installEventFilter(const_cast<TDocumentGridDelegate *>(this));
            editor = e;
            break;
        }
        }
        // IsEditing(), CancelEdit() and the Enter handling below recognise the open editor by this
        // pointer.
        fGrid->fEditor = editor;
        // Without a filled background the cell's painted text could show through the editor.
        editor->setAutoFillBackground(true);
        editor->installEventFilter(const_cast<TDocumentGridDelegate *>(this));
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        ShowText(editor, fGrid->fModel->Text(index.column(), index.row() + 1));
    }

    // Puts a cell text into an editor.
    void ShowText(QWidget *editor, const QString &text) const {
        // Chosen by type, the special editors before the plain line edit. A button edit declares
        // no Qt meta type of its own and is served by the QLineEdit branch.
        if (auto *n = qobject_cast<TNumberEdit *>(editor)) {
            if (text.trimmed().isEmpty())
                n->Clear();
            else
                n->SetDecimal(TextToDecimalDef(text, TDecimal()));
            n->setText(n->EditText());
        } else if (auto *d = qobject_cast<TDateEdit *>(editor)) {
            // A text that is no date in the regional format gives an invalid date, and SetDate()
            // then empties the edit.
            d->SetDate(QDate::fromString(text, ShortDateFormat()));
        } else if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            // A text that is not in the list gives -1, which clears the combo. The edit text must
            // therefore be set afterwards, or free texts would be lost.
            cb->setCurrentIndex(cb->findText(text));
            cb->setEditText(text);
        } else if (auto *l = qobject_cast<QLineEdit *>(editor)) {
            l->setText(text);
        }
    }

    // Hands the editor's value to EditorCommitted() and not to the model's setData(), which takes
    // check states only.
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override {
        const int col = index.column();
        const int row = index.row() + 1;
        QString text;
        int comboIndex = -1;
        if (auto *n = qobject_cast<TNumberEdit *>(editor)) {
            text = NumberText(col, n->text());
        } else if (auto *d = qobject_cast<TDateEdit *>(editor)) {
            text = d->IsEmpty() ? QString() : d->Date().toString(ShortDateFormat());
        } else if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            text = cb->currentText();
            // The list index of the text, or -1 for a free text. EditorCommitted() needs it to
            // find the item's object when the validation changes the text.
            comboIndex = cb->findText(text);
        } else if (auto *l = qobject_cast<QLineEdit *>(editor)) {
            text = l->text();
        }
        fGrid->EditorCommitted(col, row, text, comboIndex);
    }

    // The typed text of a number cell as the cell keeps it: in the column's
    // format, or as the plain regional number.
    // A source's line keeps the typed value whole: the format is its display's.
    QString NumberText(int ACol, const QString &ATyped) const {
        // An emptied number cell stays empty and is not turned into a number.
        if (ATyped.trimmed().isEmpty())
            return QString();
        const TDecimal v = TextToDecimalDef(ATyped, TDecimal());
        const TGridColumn &c = fGrid->fModel->fColumns[size_t(ACol)];
        return c.Format.isEmpty() || (c.Sourced && fGrid->fSource) ? FloatToStr(v)
                                                                   : FormatFloat(c.Format, v);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override {
        editor->setGeometry(option.rect);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // The keys of a combo arrive at its line edit first, and those it
            // leaves pass the combo again: the form hears them at the line edit.
            const bool comboItself = qobject_cast<QComboBox *>(editor) != nullptr;
            // The form's handler comes first; when it returns true the key goes no further, not
            // even to the Enter handling below.
            if (fGrid->OnKeyDown && !comboItself && fGrid->OnKeyDown(key))
                return true;
            // A dot or a comma typed into a cell is the decimal separator.
            if (qobject_cast<QLineEdit *>(editor) && IsOtherDecimalKey(key->text())) {
                // The replacement passes this filter again, but its text is now the separator
                // itself, so it is not replaced a second time. A date edit is no QLineEdit, so its
                // dots are left as typed.
                QKeyEvent sep(QEvent::KeyPress, Qt::Key_unknown, key->modifiers(),
                              QString(DecimalSeparator()));
                QApplication::sendEvent(editor, &sep);
                return true;
            }
            // The line edit of a combo leaves Enter to the combo itself.
            if (qobject_cast<QComboBox *>(editor->parentWidget()) &&
                static_cast<QComboBox *>(editor->parentWidget())->lineEdit() == editor)
                return false;
            // Enter is handled here so that a refused value can keep the editor open. While the
            // list of a combo is showing, Enter belongs to the list and picks the item.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(qobject_cast<QComboBox *>(editor) && static_cast<QComboBox *>(editor)->view() &&
                  static_cast<QComboBox *>(editor)->view()->isVisible())) {
                // Reset first, because EditorCommitted() only ever sets the flag; one left from an
                // earlier refusal would block this Enter.
                fGrid->fLastCommitRefused = false;
                emit commitData(editor);
                if (fGrid->fLastCommitRefused)
                    return true;
                // The commit may have moved the cursor and closed the editor.
                if (fGrid->fEditor != editor || !fGrid->IsEditing())
                    return true;
                emit closeEditor(editor, NoHint);
                // Started by a zero timer, so that the view has finished closing this editor
                // before the cursor moves on.
                if (fGrid->AdvancesOnEnter)
                    QTimer::singleShot(0, fGrid, [g = fGrid] { g->AdvanceCell(); });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TDocumentGrid *fGrid;
};

// ---------------------------------------------------------------------------
TDocumentGrid::TDocumentGrid(QWidget *parent) : QTableView(parent) {
    // Model and delegate are children of the grid and go with it. The model has to exist before
    // the calls below, since column counts and widths are read from it.
    fModel = new TDocumentGridModel(this);
    fDelegate = new TDocumentGridDelegate(this);
    setModel(fModel);
    setItemDelegate(fDelegate);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    // Allows columns and rows narrower than the minimum of the style.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(HeaderRowHeight);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TDocumentGrid::OnHeaderSectionClicked);
    // Takes over widths the user drags. Zero and hidden columns are ignored, since ShownWidth has
    // to keep the last visible width for UnHideColumn().
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int ACol, int, int ANew) {
                if (ACol >= 0 && ACol < ColCount() && ANew > 0 && !isColumnHidden(ACol)) {
                    fModel->fColumns[size_t(ACol)].Width = ANew;
                    fModel->fColumns[size_t(ACol)].ShownWidth = ANew;
                }
            });
    // Column 0 holds the row numbers: a fixed starting width and no editor.
    fModel->fColumns[0].Width = fModel->fColumns[0].ShownWidth = FixedColWidth;
    fModel->fColumns[0].Editor = TGridEditor::None;
    ApplyColWidth(0);
}

TDocumentGrid::~TDocumentGrid() = default;

int TDocumentGrid::ColCount() const {
    return int(fModel->fColumns.size());
}

void TDocumentGrid::SetColCount(int ACount) {
    // Column 0 cannot be removed.
    ACount = std::max(ACount, 1);
    const int old = ColCount();
    if (ACount == old)
        return;
    fModel->SetColCount(ACount);
    // New columns have no width in the view yet, and the model reset may have disturbed the
    // others, so the stored widths and the filter are applied again.
    for (int c = 0; c < ACount; ++c)
        ApplyColWidth(c);
    RefreshHiddenRows();
    fModel->MarkNumbersDirty();
}

int TDocumentGrid::RowCount() const {
    return int(fModel->fRows.size());
}

// The count includes the header: 1 leaves a grid without data rows. Rows are added and removed at
// the end.
void TDocumentGrid::SetRowCount(int ACount) {
    ACount = std::max(ACount, 1);
    const int old = RowCount();
    if (ACount > old)
        InsertRows(old, ACount - old);
    else if (ACount < old)
        RemoveRows(ACount, old - ACount);
}

QString TDocumentGrid::Cells(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        return QString();
    return fModel->Text(ACol, ARow);
}

// The program's way to write a cell: no validation, no modified mark and no CellChanged, which
// belong to the user's edits. Cells outside the grid are ignored.
void TDocumentGrid::SetCells(int ACol, int ARow, const QString &AText) {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        return;
    fModel->SetText(ACol, ARow, AText);
    fModel->EmitCell(ACol, ARow);
    // The filter column decides whether the row is visible, and with it the numbers of the rows
    // below. Between BeginUpdate() and EndUpdate() the hiding waits for the end.
    if (ARow > 0 && ACol == fModel->fFilterColumn) {
        if (fUpdateCount == 0)
            RefreshRowHidden(ARow);
        fModel->MarkNumbersDirty();
    }
}

QVariant TDocumentGrid::Objects(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        return {};
    const QVariantList &o = fModel->fRows[size_t(ARow)].Objects;
    return ACol < o.size() ? o[ACol] : QVariant();
}

void TDocumentGrid::SetObjects(int ACol, int ARow, const QVariant &AObject) {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        return;
    QVariantList &o = fModel->fRows[size_t(ARow)].Objects;
    if (o.size() < ColCount())
        o.resize(ColCount());
    o[ACol] = AObject;
}

// Without a current cell the first data row is given, or 0 when there is only the header.
int TDocumentGrid::Row() const {
    const QModelIndex i = currentIndex();
    if (i.isValid())
        return i.row() + 1;
    return RowCount() > 1 ? 1 : 0;
}

int TDocumentGrid::Col() const {
    const QModelIndex i = currentIndex();
    if (i.isValid())
        return i.column();
    return ColCount() > 1 ? 1 : 0;
}

void TDocumentGrid::SetRow(int ARow) {
    SelectCell(Col(), ARow);
}

void TDocumentGrid::SetCol(int ACol) {
    SelectCell(ACol, Row());
}

void TDocumentGrid::SelectCell(int ACol, int ARow) {
    if (ARow < 1 || ARow >= RowCount() || ACol < 0 || ACol >= ColCount())
        return;
    // During a commit the move is only noted and is done when the commit ends. A later move
    // replaces the target but keeps an earlier wish to edit: EditCell(2, 5) followed by
    // SelectCell(3, 5) opens the editor in column 3.
    if (fCommitting) {
        fPendingMove = TPendingMove{ACol, ARow, fPendingMove && fPendingMove->Edit};
        return;
    }
    // An editor left open holds what its cell showed when it opened: the
    // move closes it without taking that.
    if (MovesAfterCommit && IsEditing())
        CancelEdit();
    const QModelIndex i = fModel->index(ARow - 1, ACol);
    setCurrentIndex(i);
}

void TDocumentGrid::EditCell(int ACol, int ARow) {
    if (ARow < 1 || ARow >= RowCount() || ACol < 0 || ACol >= ColCount())
        return;
    if (fCommitting) {
        fPendingMove = TPendingMove{ACol, ARow, true};
        return;
    }
    const QModelIndex i = fModel->index(ARow - 1, ACol);
    // The cell is already being edited: opening it again would lose what has been typed.
    if (IsEditing() && currentIndex() == i)
        return;
    if (IsEditing())
        CancelEdit();
    setCurrentIndex(i);
    if (IsCellEditable(ACol, ARow))
        QTableView::edit(i);
}

void TDocumentGrid::ApplyPendingMove() {
    if (!fPendingMove)
        return;
    // Copied and cleared before it is acted on, so the same move cannot run twice. The editor that
    // has just committed is closed by CancelEdit(), which does not commit it again.
    const TPendingMove move = *fPendingMove;
    fPendingMove.reset();
    CancelEdit();
    if (move.Edit)
        EditCell(move.Col, move.Row);
    else
        SelectCell(move.Col, move.Row);
}

void TDocumentGrid::InsertRows(int ARow, int ACount) {
    if (ACount <= 0)
        return;
    // A row equal to the row count appends; row 0 becomes 1, so nothing gets in before the header.
    ARow = std::clamp(ARow, 1, RowCount());
    fModel->InsertRows(ARow, ACount);
    fModel->MarkNumbersDirty();
}

void TDocumentGrid::RemoveRows(int ARow, int ACount) {
    if (ARow < 1 || ARow >= RowCount() || ACount <= 0)
        return;
    // In a grid of five rows with the header, removing ten from row 3 is cut to 5 - 3 = 2.
    ACount = std::min(ACount, RowCount() - ARow);
    fModel->RemoveRows(ARow, ACount);
    fModel->MarkNumbersDirty();
}

void TDocumentGrid::ClearRows(int AFrom) {
    AFrom = std::max(AFrom, 1);
    if (AFrom < RowCount())
        RemoveRows(AFrom, RowCount() - AFrom);
}

void TDocumentGrid::ClearRow(int ARow) {
    if (ARow < 1 || ARow >= RowCount())
        return;
    // A source's cells are emptied in its line.
    for (int c = 1; c < ColCount(); ++c)
        if (fModel->IsSourced(c, ARow) && fModel->fRows[size_t(ARow)].Line >= 0)
            fModel->SetText(c, ARow, QString());
    // The row itself stays, and so does its Line; texts, objects and modified marks go.
    TGridRow &r = fModel->fRows[size_t(ARow)];
    r.Cells = QStringList();
    r.Cells.resize(ColCount());
    r.Objects.clear();
    r.Modified.clear();
    emit fModel->dataChanged(fModel->index(ARow - 1, 0), fModel->index(ARow - 1, ColCount() - 1));
    if (fUpdateCount == 0)
        RefreshRowHidden(ARow);
    fModel->MarkNumbersDirty();
}

int TDocumentGrid::AddRow() {
    // The count before the insertion is the number of the new row, because the header is row 0.
    const int row = RowCount();
    InsertRows(row, 1);
    return row;
}

int TDocumentGrid::ColWidth(int ACol) const {
    if (ACol < 0 || ACol >= ColCount())
        return 0;
    return fModel->fColumns[size_t(ACol)].Width;
}

void TDocumentGrid::SetColWidth(int ACol, int AWidth) {
    if (ACol < 0 || ACol >= ColCount())
        return;
    TGridColumn &c = fModel->fColumns[size_t(ACol)];
    // A width of 0 hides the column and leaves ShownWidth alone: 80, then 0, then UnHideColumn()
    // gives 80 again. Negative widths count as 0.
    c.Width = std::max(AWidth, 0);
    if (c.Width > 0)
        c.ShownWidth = c.Width;
    ApplyColWidth(ACol);
}

void TDocumentGrid::HideColumn(int ACol) {
    SetColWidth(ACol, 0);
}

void TDocumentGrid::UnHideColumn(int ACol) {
    if (ACol < 0 || ACol >= ColCount() || !IsHiddenColumn(ACol))
        return;
    const int w = fModel->fColumns[size_t(ACol)].ShownWidth;
    SetColWidth(ACol, w > 0 ? w : kDefaultColWidth);
}

bool TDocumentGrid::IsHiddenColumn(int ACol) const {
    return ACol >= 0 && ACol < ColCount() && fModel->fColumns[size_t(ACol)].Width == 0;
}

int TDocumentGrid::ColumnTag(int ACol) const {
    return ACol >= 0 && ACol < ColCount() ? fModel->fColumns[size_t(ACol)].Tag : 0;
}

void TDocumentGrid::SetColumnTag(int ACol, int ATag) {
    if (ACol >= 0 && ACol < ColCount())
        fModel->fColumns[size_t(ACol)].Tag = ATag;
}

void TDocumentGrid::SetColumnEditor(int ACol, TGridEditor AEditor, const QStringList &AItems) {
    if (ACol < 0 || ACol >= ColCount())
        return;
    TGridColumn &c = fModel->fColumns[size_t(ACol)];
    c.Editor = AEditor;
    c.Items = AItems;
    // New items start without objects; those of the former list must not stay attached to the new
    // texts.
    c.ItemObjects = QVariantList();
    c.ItemObjects.resize(AItems.size());
    if (RowCount() > 1)
        emit fModel->dataChanged(fModel->index(0, ACol), fModel->index(RowCount() - 2, ACol));
}

TGridEditor TDocumentGrid::ColumnEditor(int ACol) const {
    return ACol >= 0 && ACol < ColCount() ? fModel->fColumns[size_t(ACol)].Editor
                                          : TGridEditor::None;
}

void TDocumentGrid::SetColumnReadOnly(int ACol, bool AReadOnly) {
    if (ACol >= 0 && ACol < ColCount())
        fModel->fColumns[size_t(ACol)].ReadOnly = AReadOnly;
}

bool TDocumentGrid::IsColumnReadOnly(int ACol) const {
    return ACol >= 0 && ACol < ColCount() && fModel->fColumns[size_t(ACol)].ReadOnly;
}

void TDocumentGrid::SetColumnFormat(int ACol, const QString &AFormat) {
    if (ACol >= 0 && ACol < ColCount())
        fModel->fColumns[size_t(ACol)].Format = AFormat;
}

QString TDocumentGrid::ColumnFormat(int ACol) const {
    return ACol >= 0 && ACol < ColCount() ? fModel->fColumns[size_t(ACol)].Format : QString();
}

Qt::Alignment TDocumentGrid::ColumnAlignment(int ACol) const {
    return ACol >= 0 && ACol < ColCount() ? fModel->Alignment(ACol) : Qt::Alignment();
}

void TDocumentGrid::SetColumnAlignment(int ACol, Qt::Alignment AAlignment) {
    if (ACol >= 0 && ACol < ColCount())
        fModel->fColumns[size_t(ACol)].Alignment = AAlignment;
}

QStringList TDocumentGrid::ComboItems(int ACol) const {
    return ACol >= 0 && ACol < ColCount() ? fModel->fColumns[size_t(ACol)].Items : QStringList();
}

QVariant TDocumentGrid::ComboObject(int ACol, int AIndex) const {
    if (ACol < 0 || ACol >= ColCount())
        return {};
    const QVariantList &o = fModel->fColumns[size_t(ACol)].ItemObjects;
    return AIndex >= 0 && AIndex < o.size() ? o[AIndex] : QVariant();
}

void TDocumentGrid::ClearComboItems(int ACol) {
    if (ACol < 0 || ACol >= ColCount())
        return;
    fModel->fColumns[size_t(ACol)].Items.clear();
    fModel->fColumns[size_t(ACol)].ItemObjects.clear();
}

void TDocumentGrid::AddComboItem(int ACol, const QString &AText, const QVariant &AObject) {
    if (ACol < 0 || ACol >= ColCount())
        return;
    // Text and object are appended together so that one index fits both lists. A combo that is
    // already open took its items when it was created and does not see this one.
    fModel->fColumns[size_t(ACol)].Items.append(AText);
    fModel->fColumns[size_t(ACol)].ItemObjects.append(AObject);
}

void TDocumentGrid::SetLineSource(TGridLineSource *ASource) {
    // The grid does not delete the source, so it has to outlive its use here or be detached with a
    // null pointer, after which sourced columns read the grid's own cells.
    fSource = ASource;
    RefreshLines();
}

void TDocumentGrid::SetColumnSourced(int ACol, bool ASourced) {
    // Column 0 is refused, it belongs to the row numbers. Nothing is repainted here;
    // RefreshLines() does that.
    if (ACol > 0 && ACol < ColCount())
        fModel->fColumns[size_t(ACol)].Sourced = ASourced;
}

bool TDocumentGrid::IsColumnSourced(int ACol) const {
    return ACol > 0 && ACol < ColCount() && fModel->fColumns[size_t(ACol)].Sourced;
}

int TDocumentGrid::RowLine(int ARow) const {
    return ARow >= 1 && ARow < RowCount() ? fModel->fRows[size_t(ARow)].Line : -1;
}

void TDocumentGrid::SetRowLine(int ARow, int ALine) {
    // Only stores the link; RefreshLine() shows the line's values. Sorting carries the link along
    // with its row.
    if (ARow >= 1 && ARow < RowCount())
        fModel->fRows[size_t(ARow)].Line = ALine;
}

// To be called when the source's line has changed outside the grid, as the grid reads the source
// only when asked to paint.
void TDocumentGrid::RefreshLine(int ARow) {
    if (ARow < 1 || ARow >= RowCount())
        return;
    fModel->EmitRowCells(ARow);
    if (fUpdateCount == 0)
        RefreshRowHidden(ARow);
}

void TDocumentGrid::RefreshLines() {
    if (RowCount() > 1)
        emit fModel->dataChanged(fModel->index(0, 0),
                                 fModel->index(RowCount() - 2, ColCount() - 1));
    if (fUpdateCount == 0)
        RefreshHiddenRows();
    fModel->MarkNumbersDirty();
}

// The one rule for what may be edited; the item flags, the edit triggers, the keys and
// AdvanceCell() all ask here. The form's handler is asked last, for cells that are otherwise
// editable, and without a handler they all are.
bool TDocumentGrid::IsCellEditable(int ACol, int ARow) const {
    if (ACol <= 0 || ACol >= ColCount() || ARow < 1 || ARow >= RowCount())
        return false;
    const TGridColumn &c = fModel->fColumns[size_t(ACol)];
    if (c.Editor == TGridEditor::None || c.ReadOnly || c.Width == 0)
        return false;
    if (IsRowHidden(ARow))
        return false;
    return !OnCanEditCell || OnCanEditCell(ACol, ARow);
}

int TDocumentGrid::FilterColumn() const {
    return fModel->fFilterColumn;
}

void TDocumentGrid::SetFilterColumn(int ACol) {
    fModel->fFilterColumn = ACol;
    RefreshHiddenRows();
    fModel->MarkNumbersDirty();
}

bool TDocumentGrid::FilterActive() const {
    return fModel->fFilterActive;
}

void TDocumentGrid::SetFilterActive(bool AActive) {
    if (fModel->fFilterActive == AActive)
        return;
    fModel->fFilterActive = AActive;
    RefreshHiddenRows();
    fModel->MarkNumbersDirty();
}

// Tells what the data say, not what the view shows; RefreshRowHidden() brings the view into line.
// A filter column outside the grid, such as -1, hides nothing.
bool TDocumentGrid::IsRowHidden(int ARow) const {
    if (!fModel->fFilterActive || ARow < 1 || ARow >= RowCount())
        return false;
    const int col = fModel->fFilterColumn;
    return col >= 0 && col < ColCount() && fModel->Text(col, ARow) == QLatin1String("1");
}

void TDocumentGrid::Renumber() {
    const bool was = fModel->fAutoNumber;
    // Switched on for the moment, since MarkNumbersDirty() does nothing while automatic numbering
    // is off. The numbers are written at once, and the former setting returns.
    fModel->fAutoNumber = true;
    fModel->MarkNumbersDirty();
    fModel->EnsureNumbers();
    fModel->fAutoNumber = was;
}

bool TDocumentGrid::AutoNumber() const {
    return fModel->fAutoNumber;
}

void TDocumentGrid::SetAutoNumber(bool AOn) {
    fModel->fAutoNumber = AOn;
    if (AOn)
        fModel->MarkNumbersDirty();
}

void TDocumentGrid::BeginUpdate() {
    // Calls may be nested; the outermost EndUpdate() does the refreshing. Painting and signals are
    // not held back.
    ++fUpdateCount;
}

void TDocumentGrid::EndUpdate() {
    // An EndUpdate() without its BeginUpdate() is ignored, so the count cannot go below zero.
    if (fUpdateCount == 0)
        return;
    if (--fUpdateCount == 0) {
        RefreshHiddenRows();
        fModel->MarkNumbersDirty();
    }
}

void TDocumentGrid::SortByColumn(int ACol) {
    if (ACol < 0 || ACol >= ColCount())
        return;
    // Keeps the direction used now, before it is reversed for the next sort. The direction is
    // shared by the columns: after an ascending sort by column 2, column 3 sorts descending unless
    // ResetSortDirection() is called between them.
    fLastSortAscending = fSortAscending;
    // A corner title of "No" marks column 0 as running numbers, which are written anew after the
    // sort. Under another title its texts stay with their rows.
    const bool renumber = Cells(0, 0) == QLatin1String("No");
    fModel->SortRows(ACol, fSortAscending);
    fSortAscending = !fSortAscending;
    // The view hides rows by position, so after the rows have changed places the hidden ones must
    // be found again.
    RefreshHiddenRows();
    if (renumber)
        Renumber();
    viewport()->update();
}

void TDocumentGrid::ResetSortDirection() {
    fSortAscending = true;
}

bool TDocumentGrid::LastSortAscending() const {
    return fLastSortAscending;
}

// Goes to the next editable cell in reading order. From column 3 of row 2 it tries row 2 from
// column 4 on, then row 3 from column 1, passing over hidden rows. The result is false when no
// column can be edited.
bool TDocumentGrid::AdvanceCell() {
    const int rows = RowCount();
    int col = Col();
    int row = Row();
    if (row < 1)
        row = 1;
    for (int r = row; r < rows; ++r) {
        if (IsRowHidden(r))
            continue;
        for (int c = (r == row ? col + 1 : 1); c < ColCount(); ++c)
            if (IsCellEditable(c, r)) {
                SelectCell(c, r);
                return true;
            }
    }
    // Past the last line: a new line, the cursor on its first editable cell.
    bool any = false;
    // Looks at the columns alone, as there is no new row yet to ask OnCanEditCell about. Without
    // an editable column no line is added, otherwise each Enter would append an empty one.
    for (int c = 1; c < ColCount() && !any; ++c) {
        const TGridColumn &info = fModel->fColumns[size_t(c)];
        any = info.Editor != TGridEditor::None && !info.ReadOnly && info.Width > 0;
    }
    if (!any)
        return false;
    const int added = AddRow();
    // Sent before the search for a cell, so that a listener can fill the new line first; its
    // values may decide what OnCanEditCell allows.
    emit RowAppended(added);
    for (int c = 1; c < ColCount(); ++c)
        if (IsCellEditable(c, added)) {
            SelectCell(c, added);
            return true;
        }
    SelectCell(std::min(1, ColCount() - 1), added);
    return true;
}

void TDocumentGrid::CancelEdit() {
    if (!fEditor || state() != EditingState)
        return;
    // The editor losing its focus as it closes would commit its text.
    const bool was = fCancelling;
    // EditorCommitted() returns at once while this is set. The former value is put back
    // afterwards, so nested calls do not end an outer cancel early.
    fCancelling = true;
    closeEditor(fEditor, QAbstractItemDelegate::NoHint);
    fCancelling = was;
}

bool TDocumentGrid::IsCellModified(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < 1 || ARow >= RowCount())
        return false;
    const QList<bool> &m = fModel->fRows[size_t(ARow)].Modified;
    return ACol < m.size() && m[ACol];
}

void TDocumentGrid::ClearModified() {
    for (TGridRow &r : fModel->fRows)
        r.Modified.clear();
    viewport()->update();
}

bool TDocumentGrid::IsEditing() const {
    return state() == EditingState && fEditor;
}

QWidget *TDocumentGrid::Editor() const {
    return IsEditing() ? fEditor.data() : nullptr;
}

QColor TDocumentGrid::ColorFromTColor(unsigned AValue) {
    // Red is in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128 and blue
    // 255.
    return QColor(int(AValue & 0xFF), int((AValue >> 8) & 0xFF), int((AValue >> 16) & 0xFF));
}

QColor TDocumentGrid::ActiveRowColor() {
    return ColorFromTColor(ActiveRowColorValue);
}

QColor TDocumentGrid::EvenRowColor() {
    return QColor(236, 242, 249);
}

QColor TDocumentGrid::OddRowColor() {
    return QToolTip::palette().color(QPalette::ToolTipBase);
}

void TDocumentGrid::SetHeaderFont(const QFont &AFont) {
    fModel->fHeaderFont = AFont;
    if (ColCount() > 0)
        emit fModel->headerDataChanged(Qt::Horizontal, 0, ColCount() - 1);
}

void TDocumentGrid::SetHeaderColor(const QColor &AColor) {
    fModel->fHeaderColor = AColor;
    if (ColCount() > 0)
        emit fModel->headerDataChanged(Qt::Horizontal, 0, ColCount() - 1);
}

void TDocumentGrid::SetBoldMaroonHeader() {
    QFont f = horizontalHeader()->font();
    f.setBold(true);
    SetHeaderFont(f);
    SetHeaderColor(QColor(128, 0, 0));
}

void TDocumentGrid::keyPressEvent(QKeyEvent *event) {
    if (OnKeyDown && OnKeyDown(event))
        return;
    const int key = event->key();
    // Enter outside an editor only moves on; it does not open the cell.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
        AdvanceCell();
        return;
    }
    // Space toggles a check box through the same commit as a click. The key is used up even if the
    // cell may not be edited.
    if (key == Qt::Key_Space && ColumnEditor(Col()) == TGridEditor::CheckBox) {
        if (IsCellEditable(Col(), Row()))
            EditorCommitted(Col(), Row(),
                            Cells(Col(), Row()) == QLatin1String("1") ? QStringLiteral("0")
                                                                      : QStringLiteral("1"),
                            -1);
        return;
    }
    // A dot or a comma that starts the edit of a cell is the decimal separator.
    const TGridEditor editor = ColumnEditor(Col());
    // Dates keep their dots. For the other kinds a key event with the separator as its text goes
    // to the base class, which starts the editing with it.
    if (editor != TGridEditor::Date && editor != TGridEditor::CheckBox &&
        IsOtherDecimalKey(event->text()) && IsCellEditable(Col(), Row())) {
        QKeyEvent sep(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(),
                      QString(DecimalSeparator()));
        QTableView::keyPressEvent(&sep);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDocumentGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    // The form may refuse a move, for example to leave an incomplete line. The cursor then goes
    // back to the previous cell, and the flag keeps the way back from being put to the form as
    // well.
    if (!fReverting && OnCellChanging && previous.isValid() && current.isValid() &&
        current != previous &&
        !OnCellChanging(previous.column(), previous.row() + 1, current.column(),
                        current.row() + 1)) {
        fReverting = true;
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        fReverting = false;
        return;
    }
    QTableView::currentChanged(current, previous);
    if (fReverting || !current.isValid())
        return;
    const int row = current.row() + 1;
    // Both rows are repainted, the one that loses the active colour and the one that gets it.
    if (previous.isValid())
        fModel->EmitRow(previous.row() + 1);
    fModel->EmitRow(row);
    // RowChanged comes once per change of row, CellSelected for each accepted move. Listeners to
    // both hear of the row first.
    if (row != fLastRow) {
        fLastRow = row;
        emit RowChanged(row);
    }
    emit CellSelected(current.column(), row);
}

bool TDocumentGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // Stops each edit trigger of the view at cells that are not editable. An invalid index is left
    // to the base class.
    if (index.isValid() && !IsCellEditable(index.column(), index.row() + 1))
        return false;
    return QTableView::edit(index, trigger, event);
}

void TDocumentGrid::RefreshHiddenRows() {
    for (int r = 1; r < RowCount(); ++r)
        RefreshRowHidden(r);
}

void TDocumentGrid::RefreshRowHidden(int ARow) {
    const bool hide = IsRowHidden(ARow);
    // Called only on a difference, which spares the view a new layout for rows that stay as they
    // are.
    if (isRowHidden(ARow - 1) != hide)
        setRowHidden(ARow - 1, hide);
}

void TDocumentGrid::ApplyColWidth(int ACol) {
    const int w = fModel->fColumns[size_t(ACol)].Width;
    if (w == 0) {
        setColumnHidden(ACol, true);
    } else {
        // Shown first, then sized, so that the width goes to a visible section.
        setColumnHidden(ACol, false);
        setColumnWidth(ACol, w);
    }
}

// The common end of the user's edits: validate, store, mark, then signal. Listeners to CellChanged
// therefore find the new text and its modified mark in place.
void TDocumentGrid::EditorCommitted(int ACol, int ARow, const QString &AText, int AComboIndex) {
    if (fCancelling)
        return;
    // Ends the commit on each way out of the method, refusals included. Its destructor runs last,
    // so a move requested by the validation or by a listener happens after the signals. Without
    // MovesAfterCommit moves are not held back.
    struct TCommit {
        TDocumentGrid &Grid;
        explicit TCommit(TDocumentGrid &AGrid) : Grid(AGrid) {
            Grid.fCommitting = Grid.MovesAfterCommit;
        }
        ~TCommit() {
            Grid.fCommitting = false;
            Grid.ApplyPendingMove();
        }
    } commit(*this);
    QString value = AText;
    // The handler gets a copy it may rewrite, and the rewritten text is what is stored or, after a
    // refusal, shown again.
    if (OnCellValidate && !OnCellValidate(ACol, ARow, value)) {
        fLastCommitRefused = true;
        // A move requested during the validation has priority over keeping or closing the refused
        // editor, as ApplyPendingMove() closes it anyway.
        if (RefusedEditStays && !fPendingMove)
            EditorRefused(ACol, ARow, value);
        else if (!fPendingMove)
            CancelEdit();
        return;
    }
    SetCells(ACol, ARow, value);
    QList<bool> &modified = fModel->fRows[size_t(ARow)].Modified;
    if (modified.size() < ColCount())
        modified.resize(ColCount());
    modified[ACol] = true;
    emit CellChanged(ACol, ARow);
    if (ColumnEditor(ACol) == TGridEditor::DropDown) {
        // The stored text is looked up first, as the validation may have changed it: if "kg" was
        // chosen and became "g", the object of "g" is reported. The editor's index serves only
        // when the text is not in the list, and a free text without either sends no signal.
        const int i = ComboItems(ACol).indexOf(value);
        if (i >= 0 || AComboIndex >= 0)
            emit ComboObjectChanged(ACol, ARow, i >= 0 ? i : AComboIndex,
                                    ComboObject(ACol, i >= 0 ? i : AComboIndex));
    }
}

void TDocumentGrid::EditorRefused(int ACol, int ARow, const QString &AValue) {
    // The refused text stays out of the cell; the cell stays in editing (its
    // editor opens again when leaving it closed it) and shows the text as the
    // validation left it.
    QTimer::singleShot(0, this, [this, ACol, ARow, AValue] {
        // The timer fires later, when the grid may have fewer rows or columns than at the refusal.
        if (ARow >= RowCount() || ACol >= ColCount())
            return;
        const QModelIndex i = fModel->index(ARow - 1, ACol);
        if (!(IsEditing() && currentIndex() == i)) {
            setCurrentIndex(i);
            QTableView::edit(i);
        }
        if (IsEditing() && currentIndex() == i)
            fDelegate->ShowText(fEditor, AValue);
    });
}

void TDocumentGrid::OnHeaderSectionClicked(int ASection) {
    // The corner has its own signal and does not sort.
    if (ASection == 0) {
        emit TopLeftClicked();
        return;
    }
    // Sent before the sort, so a listener can still call ResetSortDirection() or change
    // SortsOnHeaderClick for this click.
    emit HeaderClicked(ASection);
    if (SortsOnHeaderClick)
        SortByColumn(ASection);
}
