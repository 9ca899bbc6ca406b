#pragma once
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <optional>

class QKeyEvent;
class TDocumentGridModel;
class TDocumentGridDelegate;

// The keeper of the lines a grid shows when their values live outside it (a
// document in memory). A grid row names its line by a number the keeper
// gives (-1: a row without a line); the number moves with the row through
// inserts, removals and sorting. The cells of the columns the grid marks as
// the keeper's are never held by the grid: it reads and writes them here.
class TGridLineSource {
public:
    virtual ~TGridLineSource() = default;
    // The text of a cell of the line ALine (-1 or unknown: empty). AShown:
    // as the grid paints it (in the column's display format); otherwise with
    // every digit, as code and editors read it.
    virtual QString LineText(int ACol, int ALine, bool AShown) const = 0;
    // A text written into the cell of grid row ARow: into its line, made
    // when the row had none. The keeper sets the rows' line numbers itself.
    virtual void SetLineText(int ACol, int ARow, const QString &AText) = 0;
};

// The editor a column of a document grid offers for its cells.
enum class TGridEditor {
    None,     // not editable
    Text,     // a plain line edit
    Number,   // a number in the regional format (core/Regional.h)
    Date,     // a date in the regional short date format
    CheckBox, // "1" ticked, "0" (or empty) not ticked; toggled with a click or Space
    Button,   // a line edit with a button that emits ButtonClicked
    DropDown, // a combo of the column's items (editable text)
};

// The line grid of the document forms. It is addressed as the forms address
// it: row 0 is the header row (its cells are the column captions), data rows
// start at 1; column 0 is the line-number column. Every cell holds a text and
// may carry an object (a QVariant). RowCount() counts the header row.
//
// Rows whose deletion mark (the filter column, 3 by default) is "1" are hidden
// while the filter is on; they stay in the grid (the save deletes them from the
// database) but are skipped by the Enter navigation, by the line numbers of
// column 0 and by the sums of the tools.
//
// Typing "." or "," into a cell enters the regional decimal separator (date
// cells keep their own separators). A column of width 0 is hidden. Cells are painted in alternating
// colours (the tooltip background on odd rows, RGB(236, 242, 249) on even ones), the cursor's row
// in the active row colour.
class TDocumentGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDocumentGrid(QWidget *parent = nullptr);
    ~TDocumentGrid() override;
    using QTableView::edit; // opening a cell editor by index stays public

    // --- size
    int ColCount() const;
    void SetColCount(int ACount);
    int RowCount() const; // with the header row
    void SetRowCount(int ACount);

    // --- cells; reading outside the grid gives "" / an invalid variant,
    // writing outside it is ignored
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &AText);
    QVariant Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, const QVariant &AObject);

    // --- the cursor cell
    int Row() const;
    int Col() const;
    void SetRow(int ARow);
    void SetCol(int ACol);
    // With MovesAfterCommit, a move asked for while an edit is being committed
    // (inside OnCellValidate and the signals of the commit) waits until the
    // commit is over and the editor closed, so that no second commit of the
    // same edit starts; any other move closes an open editor without its text.
    void SelectCell(int ACol, int ARow);
    // The cursor onto the cell and its editor open, as Enter on a cell does;
    // nothing for a cell that cannot be edited. Waits like SelectCell.
    void EditCell(int ACol, int ARow);

    // --- rows (cells and objects move with their rows)
    void InsertRows(int ARow, int ACount);
    void RemoveRows(int ARow, int ACount);
    // Removes every row from AFrom on (the header row always stays).
    void ClearRows(int AFrom = 1);
    // Empties every cell and object of the row.
    void ClearRow(int ARow);
    // Appends one empty row and returns its index.
    int AddRow();

    // --- columns
    int ColWidth(int ACol) const;
    // 0 hides the column.
    void SetColWidth(int ACol, int AWidth);
    void HideColumn(int ACol);
    // Shows a hidden column again at the width it had before it was hidden (64
    // when it never had one).
    void UnHideColumn(int ACol);
    bool IsHiddenColumn(int ACol) const;
    // A column whose tag is 1 is left out of the column tools.
    int ColumnTag(int ACol) const;
    void SetColumnTag(int ACol, int ATag);

    void SetColumnEditor(int ACol, TGridEditor AEditor, const QStringList &AItems = {});
    TGridEditor ColumnEditor(int ACol) const;
    void SetColumnReadOnly(int ACol, bool AReadOnly);
    bool IsColumnReadOnly(int ACol) const;
    // The number format of a number column ("0,.#0"...; see FormatFloat); empty
    // keeps the plain number.
    void SetColumnFormat(int ACol, const QString &AFormat);
    QString ColumnFormat(int ACol) const;
    Qt::Alignment ColumnAlignment(int ACol) const;
    void SetColumnAlignment(int ACol, Qt::Alignment AAlignment);

    // The items of a drop-down column, each with an optional object.
    QStringList ComboItems(int ACol) const;
    QVariant ComboObject(int ACol, int AIndex) const;
    void ClearComboItems(int ACol);
    void AddComboItem(int ACol, const QString &AText, const QVariant &AObject = {});

    // --- lines kept by a source (see TGridLineSource); null: every cell is
    // the grid's own. The source outlives the grid or is taken away first.
    void SetLineSource(TGridLineSource *ASource);
    TGridLineSource *LineSource() const { return fSource; }
    void SetColumnSourced(int ACol, bool ASourced);
    bool IsColumnSourced(int ACol) const;
    // The line of a data row (-1: none); setting it repaints nothing.
    int RowLine(int ARow) const;
    void SetRowLine(int ARow, int ALine);
    // The source's lines changed behind the grid: repaint them and bring the
    // hidden rows and line numbers up to date.
    void RefreshLines();
    // The same for the line of one data row.
    void RefreshLine(int ARow);

    // Whether the cell can be edited now: the column has an editor, is not read
    // only, not hidden, not column 0, the row is a data row and the hook (when
    // set) agrees.
    bool IsCellEditable(int ACol, int ARow) const;

    // --- deletion filter
    int FilterColumn() const;
    void SetFilterColumn(int ACol);
    bool FilterActive() const;
    void SetFilterActive(bool AActive);
    // Hidden by the filter (its mark is "1" and the filter is on).
    bool IsRowHidden(int ARow) const;

    // Writes 1..n into column 0 over the visible data rows (hidden rows get "").
    // The grid does this by itself after its row operations; the forms call it
    // after they changed the deletion marks by hand.
    void Renumber();
    bool AutoNumber() const;
    void SetAutoNumber(bool AOn);

    // Batches many changes: hidden rows and line numbers are brought up to date
    // once, at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    // --- sorting: by a column, empty cells last; the direction alternates with
    // every call, beginning ascending after ResetSortDirection. A click on a
    // header cell from column 1 on sorts by that column by itself (after
    // HeaderClicked); the line numbers follow when column 0's header is "No".
    void SortByColumn(int ACol);
    void ResetSortDirection();
    bool LastSortAscending() const;

    // Moves the cursor to the next editable cell as Enter does: to the right in
    // the row, then on to the first editable cell of the next visible row; at
    // the end of the last row a line is appended. Returns false when no cell
    // can be edited at all.
    bool AdvanceCell();

    // Closes an open cell editor without taking its text (as Esc does).
    void CancelEdit();
    // A cell editor is open; the editor widget (nullptr without one).
    bool IsEditing() const;
    QWidget *Editor() const;

    // --- appearance
    static constexpr int DefaultRowHeight = 23;
    static constexpr int HeaderRowHeight = 30;
    static constexpr int FixedColWidth = 40;
    // The active row colour, a TColor value (blue, green, red from the high
    // byte down) as the forms give it.
    static constexpr unsigned ActiveRowColorValue = 15262953;
    // Cells the user edited are painted in the modified-cell colour until the
    // marks are cleared (or their lines removed).
    static constexpr unsigned ModifiedCellColorValue = 4227327;
    bool IsCellModified(int ACol, int ARow) const;
    void ClearModified();
    static QColor ColorFromTColor(unsigned AValue);
    static QColor ActiveRowColor();
    static QColor EvenRowColor(); // RGB(236, 242, 249)
    static QColor OddRowColor();  // the system's tooltip background
    void SetHeaderFont(const QFont &AFont);
    void SetHeaderColor(const QColor &AColor);
    // Bold maroon header texts, as every document form shows them.
    void SetBoldMaroonHeader();

    // --- behaviour a form may change (the touch sale's grid does)
    // A click on a header cell sorts by its column.
    bool SortsOnHeaderClick = true;
    // Enter that ends an edit moves on to the next cell; without, the cursor
    // stays where the validation put it.
    bool AdvancesOnEnter = true;
    // A refused edit keeps the cell in editing with the refused text; without,
    // the editor closes and the cell keeps its text.
    bool RefusedEditStays = true;
    // See SelectCell.
    bool MovesAfterCommit = false;

    // --- hooks of the form
    // The background of a data cell; an invalid colour keeps the grid's own.
    std::function<QColor(int ACol, int ARow)> OnCellColor;
    // The font of a data cell; nothing keeps the grid's own.
    std::function<std::optional<QFont>(int ACol, int ARow)> OnCellFont;
    // Asked before a cell editor opens; false keeps the cell read-only.
    std::function<bool(int ACol, int ARow)> OnCanEditCell;
    // Asked when an edit ends, with the new text (which it may change); false
    // refuses the text: the cell keeps its old text and stays in editing, its
    // editor showing AValue as the hook left it.
    std::function<bool(int ACol, int ARow, QString &AValue)> OnCellValidate;
    // Asked before the cursor leaves a cell; false keeps it there.
    std::function<bool(int AOldCol, int AOldRow, int ANewCol, int ANewRow)> OnCellChanging;
    // A key pressed in the grid or in its open cell editor (IsEditing() tells
    // which); true when the form handled it.
    std::function<bool(QKeyEvent *AEvent)> OnKeyDown;

    TDocumentGridModel *Model() const { return fModel; }

signals:
    // A cell was edited by the user (after the validation accepted it).
    void CellChanged(int ACol, int ARow);
    // The cursor moved to another row / cell.
    void RowChanged(int ARow);
    void CellSelected(int ACol, int ARow);
    // The button of a button cell was pressed.
    void ButtonClicked(int ACol, int ARow);
    // An item of a drop-down cell was chosen.
    void ComboObjectChanged(int ACol, int ARow, int AItemIndex, const QVariant &AObject);
    // A click on a header cell (row 0) and on the top-left cell.
    void HeaderClicked(int ACol);
    void TopLeftClicked();
    // Enter appended a line at the end.
    void RowAppended(int ARow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    friend class TDocumentGridDelegate;
    friend class TDocumentGridModel;
    void RefreshHiddenRows();
    void RefreshRowHidden(int ARow);
    void ApplyColWidth(int ACol);
    void EditorCommitted(int ACol, int ARow, const QString &AText, int AComboIndex);
    void EditorRefused(int ACol, int ARow, const QString &AValue);
    void OnHeaderSectionClicked(int ASection);

    TDocumentGridModel *fModel = nullptr;
    TDocumentGridDelegate *fDelegate = nullptr;
    TGridLineSource *fSource = nullptr;
    int fUpdateCount = 0;
    bool fSortAscending = true;
    bool fLastSortAscending = true;
    bool fReverting = false;
    bool fLastCommitRefused = false;
    bool fCommitting = false;
    bool fCancelling = false;
    struct TPendingMove {
        int Col = -1, Row = -1;
        bool Edit = false;
    };
    std::optional<TPendingMove> fPendingMove;
    void ApplyPendingMove();
    int fLastRow = -1;
    QPointer<QWidget> fEditor; // the open cell editor
};
