#pragma once
#include "core/reportgrid/ReportGridModel.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QWidget>
#include <vector>

class QSettings;
class TReportFilterBar;
class TReportFooterBar;
class TReportGroupPanel;
class TReportHeaderView;
struct TGridSheet;

// The tree of a report grid: alternate row colours, group captions across the
// whole row, the empty text across an empty grid, incremental search in the
// focused column, and an open row's detail level as a small grid of its own.
class TReportTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TReportTreeView(QWidget *parent = nullptr);

    TReportGridModel *ReportModel() const;
    void SetEmptyText(const QString &AText);
    const QString &EmptyText() const { return fEmptyText; }

    // The typed text so far; a pause longer than the system's key interval
    // starts a new search.
    void keyboardSearch(const QString &ASearch) override;
    // The search itself: the first row from the focused one on whose text in
    // AColumn starts with AText; it is focused (its groups opened). False when
    // none matches.
    bool IncrementalSearch(int AColumn, const QString &AText, bool AFromNext);

    // The grid of a row's detail level, made when the row is opened.
    QWidget *DetailWidget(int ARow) const;
    // Stores what the open editor of a cell holds and closes it.
    void CommitEdit();

protected:
    void drawRow(QPainter *APainter, const QStyleOptionViewItem &AOption,
                 const QModelIndex &AIndex) const override;
    void closeEditor(QWidget *AEditor, QAbstractItemDelegate::EndEditHint AHint) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    void ShowDetail(const QModelIndex &AIndex);

    QString fEmptyText;
    QString fSearch;
    QElapsedTimer fSearchTimer;
};

// The footer of a report grid: each column's summary under it. A right click
// on a column chooses its summary.
class TReportFooterBar : public QWidget {
    Q_OBJECT
public:
    TReportFooterBar(TReportGridModel *AModel, TReportHeaderView *AHeader,
                     QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The menu texts of the summary kinds.
    static QString KindCaption(TReportSummaryKind AKind);

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    TReportGridModel *fModel;
    TReportHeaderView *fHeader;
};

// One level of a report grid: the group strip, the tree over the report's
// model and the footer. Columns, bands, grouping, order, summaries and the
// layout the user made are kept here; the layout can be stored per form.
class TReportGridView : public QWidget {
    Q_OBJECT
public:
    explicit TReportGridView(QWidget *parent = nullptr);
    ~TReportGridView() override;

    TReportGridModel *Model() const { return fModel; }
    TReportTreeView *Tree() const { return fTree; }
    TReportHeaderView *Header() const { return fHeader; }
    TReportGroupPanel *GroupPanel() const { return fGroupPanel; }
    TReportFooterBar *Footer() const { return fFooter; }
    // The filter row over the columns (shown unless a grid hides it).
    TReportFilterBar *FilterBar() const { return fFilter; }
    void SetFilterBarVisible(bool AVisible);

    // Columns (also at run time) with their widths and visibility.
    void SetColumns(std::vector<TReportColumn> AColumns);
    void AddColumn(TReportColumn AColumn);
    void SetBands(std::vector<TGridBand> ABands);
    void SetBandVisible(int ABand, bool AVisible);

    // The rows; false when the progress callback stopped the work.
    bool SetData(TDataSet AData);
    void Clear();
    int RowCount() const { return fModel->RowCount(); }

    void SetEmptyText(const QString &AText);

    // Columns by field name.
    bool IsColumnVisible(const QString &AFieldName) const;
    void SetColumnVisible(const QString &AFieldName, bool AVisible);
    int ColumnWidth(const QString &AFieldName) const;
    void SetColumnWidth(const QString &AFieldName, int AWidth);
    // The model columns that show, left to right as the user sees them.
    std::vector<int> VisibleColumns() const;
    QStringList VisibleFields() const;

    void ExpandAll();
    void CollapseAll();

    // The focused row of the result set (-1 when a group or nothing is focused),
    // the selected rows, and focusing one.
    int FocusedRow() const;
    std::vector<int> SelectedRows() const;
    void FocusRow(int ARow);
    void SetMultiSelect(bool AMulti);

    void SetGroupPanelVisible(bool AVisible);
    bool GroupPanelVisible() const;
    void SetFooterVisible(bool AVisible);
    bool FooterVisible() const;
    // Off: columns cannot be dragged to the strip (a grid without grouping).
    void SetGroupingEnabled(bool AEnabled);
    void SetSortingEnabled(bool AEnabled);

    // The grid laid flat: as the user sees it (open and closed groups), or
    // with every group and detail level open.
    TGridSheet Sheet(bool AAsShown) const;

    // The layout: column order, widths and visibility, grouping, order and the
    // footer summaries, by field name; a field the stored layout does not know
    // keeps its design.
    void SaveLayout(QSettings &AStore) const;
    bool RestoreLayout(QSettings &AStore);

signals:
    void FocusedRowChanged(int ARow);
    void RowDoubleClicked(int ARow);
    void ContextMenuRequested(const QPoint &AGlobalPos);

private:
    void ApplyColumns();
    void UpdateRootDecoration();
    void SortClicked(int ALogicalIndex);

    TReportGridModel *fModel;
    TReportGroupPanel *fGroupPanel;
    TReportTreeView *fTree;
    TReportHeaderView *fHeader;
    TReportFooterBar *fFooter;
    TReportFilterBar *fFilter;
    bool fSorting = true;
};
