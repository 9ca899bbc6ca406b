#pragma once
#include "core/db/DataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QSettings;
class TListGridFooter;

// What the footer shows under a column.
enum class TSummaryKind { None, Sum, Count };

// One column of a read-only list grid: the field it shows and how.
struct TListColumn {
    QString FieldName;
    QString Caption; // empty: the field name
    int Width = 0;   // pixels; 0 leaves the grid's default width
    bool Visible = true;
    // 1 offers a hidden column in a column chooser; other values are the
    // form's own marks.
    int Tag = 0;
    QString DisplayFormat; // number format of core/TextRoutines ("0,.#0"); empty = plain
    TSummaryKind Summary = TSummaryKind::None;
    QString SummaryFormat; // format of a sum; empty = DisplayFormat
};

// The rows of one result set (or rows added one by one) under a list of
// columns. It never edits; it paints alternate rows, the chosen rows and any
// cell colour the form asks for.
class TListGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TListGridModel(QObject *parent = nullptr);
    ~TListGridModel() override;

    // The columns shown, in their designed order. Without columns every field
    // of the data is shown under its own name.
    void SetColumns(std::vector<TListColumn> columns);
    const std::vector<TListColumn> &Columns() const { return fColumns; }
    const TListColumn &Column(int column) const { return fColumns.at(size_t(column)); }
    void SetColumnCaption(int column, const QString &caption);
    int ColumnOfField(const QString &fieldName) const; // -1 when no column shows it

    // The rows. The data keeps every field of the result set, shown or not, so
    // that callers read hidden fields from it too.
    void SetData(TDataSet data);
    const TDataSet &Data() const { return fData; }
    // The cursor of the data; the rows stay as they are.
    TDataSet &Cursor() { return fData; }
    void ClearRows();                             // keeps the fields
    void SetFields(const QStringList &fields);    // drops the rows
    void AppendRow(std::vector<QVariant> values); // in the order of Data().Columns()
    // The rows of a further page of the same result, after those held (its
    // fields taken by name).
    void AppendRows(const TDataSet &page);
    void RemoveRow(int row);
    int RowCount() const { return fData.RecordCount(); }
    QVariant Value(int row, const QString &fieldName) const; // invalid when missing

    // Row colours. A row for which the predicate holds is painted in
    // ChosenRowColor(); the others alternate between EvenRowColor() (row index
    // 0, 2, ...) and the system's tooltip background. A colour hook, when set,
    // decides every cell (it may start from BaseBackground).
    using TRowPredicate = std::function<bool(int row)>;
    using TCellColorHook = std::function<QColor(int row, const QString &fieldName)>;
    void SetRowChosen(TRowPredicate predicate);
    void SetCellColorHook(TCellColorHook hook);
    QColor BaseBackground(int row) const;
    QColor CellBackground(int row, const QString &fieldName) const;
    static QColor EvenRowColor();   // RGB(236, 242, 249)
    static QColor OddRowColor();    // the system's tooltip background
    static QColor ChosenRowColor(); // RGB(138, 222, 247)
    void RepaintColors();           // after the chosen rows changed

    // The footer value of a column: the sum or count over all rows, invalid
    // without a summary.
    QVariant SummaryValue(int column) const;
    // A cell as the grid shows it.
    QString DisplayText(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    // The drag format of rows of a list grid (their row numbers).
    static QString RowsMimeType();

    // Rows that are not read yet: whether there are more, and the reading of
    // the next of them, which the grid asks for when it is scrolled to its
    // last row. Without a source every row is held.
    using TMoreRows = std::function<bool()>;
    using TFetchRows = std::function<void()>;
    void SetMoreRows(TMoreRows more, TFetchRows fetch);
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    const QString &FieldOf(int column) const;
    std::vector<TListColumn> fColumns;
    QStringList fAutoFields; // shown when no columns are declared
    TDataSet fData;
    TRowPredicate fChosen;
    TCellColorHook fColorHook;
    TMoreRows fMore;
    TFetchRows fFetch;
};

// The read-only list grid of lists, reports and pop-ups: whole-row selection,
// the text "<Gösterilecek Veri Bulunamadı>" across the empty grid, an optional
// footer with sums, and a layout (column order, widths, visibility) that is
// kept per form in the user's settings.
class TListGrid : public QTableView {
    Q_OBJECT
public:
    explicit TListGrid(QWidget *parent = nullptr);
    ~TListGrid() override;

    TListGridModel *Model() const { return fModel; }

    // Sets the columns and applies their widths and visibility.
    void SetColumns(std::vector<TListColumn> columns);
    // The rows. The first fill that brings rows sizes the columns without a
    // declared width to their content (caption included, between kMinAutoWidth
    // and kMaxAutoWidth pixels), unless a stored layout was restored; later
    // fills keep the widths the user sees.
    void SetData(TDataSet data);
    static constexpr int kMinAutoWidth = 48;
    static constexpr int kMaxAutoWidth = 360;
    int RowCount() const { return fModel->RowCount(); }

    void SetMultiSelect(bool multi);
    bool MultiSelect() const;

    void SetEmptyText(const QString &text);
    const QString &EmptyText() const { return fEmptyText; }

    // Columns by field name.
    int ColumnOfField(const QString &fieldName) const { return fModel->ColumnOfField(fieldName); }
    bool IsColumnVisible(const QString &fieldName) const;
    void SetColumnVisible(const QString &fieldName, bool visible);
    int FieldColumnWidth(const QString &fieldName) const; // 0 when no column shows it
    void SetFieldColumnWidth(const QString &fieldName, int width);
    // The fields of the visible columns, left to right as the user sees them.
    QStringList VisibleFields() const;
    // The model columns left to right as the user sees them (hidden ones too).
    std::vector<int> ColumnsInViewOrder() const;

    // The focused row (-1 when none) and the selected rows in ascending order.
    int FocusedRow() const;
    std::vector<int> SelectedRows() const;
    void FocusRow(int row, bool select);

    // Footer with the columns' summaries. A form that computes a footer value
    // of its own puts it with SetFooterText after every change of the rows
    // (signal RowsChanged); it holds until the next change.
    void SetFooterVisible(bool visible);
    bool FooterVisible() const;
    QString FooterText(const QString &fieldName) const;
    void SetFooterText(const QString &fieldName, const QString &text);

    // The layout kept under `key` (the form's name) in the user's settings.
    // A missing key leaves the designed layout; fields it does not know are
    // ignored, so a layout of an older program does no harm.
    void SaveLayout(const QString &key) const;
    bool RestoreLayout(const QString &key);

    // The grid as printed: A4 portrait, margins 12.7 mm, the header's centre
    // part `headerCentre`. PrintPreview shows the program's preview window.
    void Print(QPrinter &printer, const QString &headerCentre) const;
    void PrintPreview(const QString &headerCentre);

    // The visible columns in view order and every row as a spreadsheet (the
    // XML spreadsheet format that spreadsheet programs open under ".xls"),
    // numbers, dates and booleans in their own types. False with the reason
    // in `error` when the file cannot be written.
    bool ExportToExcel(const QString &fileName, QString *error = nullptr) const;

signals:
    // The user moved or resized a column.
    void ColumnsChanged();
    // The rows were replaced, added or removed.
    void RowsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateFooter();
    void ApplyColumns();
    void SizeColumnsToContent();
    friend class TListGridFooter;

    TListGridModel *fModel;
    TListGridFooter *fFooter;
    QString fEmptyText;
    QHash<QString, QString> fFooterOverride;
    bool fRestoring = false;
    bool fAutoWidths = true; // until sized once or a stored layout is restored
};

// The store of grid layouts: QSettings in the user's configuration folder
// (Talvo/GridLayouts.ini), one group per form.
std::unique_ptr<QSettings> OpenGridLayoutStore();
