#pragma once
#include "core/db/DataSet.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct TGridSheet;

// What a footer or a group footer shows under a column.
enum class TReportSummaryKind { None, Sum, Count, Min, Max, Average };

// How a column reads its values. Auto shows numbers, dates and texts as they
// come; Date and DateTime also read texts in ISO form as dates (SQLite gives
// its date columns as such texts).
enum class TReportValueKind { Auto, Date, DateTime };

// One column of a report grid: the field it shows and how.
struct TReportColumn {
    QString FieldName;
    QString Caption; // empty: the field name
    int Width = 0;   // pixels; 0 leaves the grid's default width
    bool Visible = true;
    QString DisplayFormat; // number format of core/TextRoutines ("0,.#0"); empty = as it comes
    TReportValueKind Kind = TReportValueKind::Auto;
    TReportSummaryKind Footer = TReportSummaryKind::None;      // the grid footer
    TReportSummaryKind GroupFooter = TReportSummaryKind::None; // every group footer
    QString SummaryFormat; // format of sums, minimums, maximums, averages; empty = DisplayFormat
    int Band = -1;         // index of its header band; -1 without bands
    Qt::Alignment Alignment = {}; // empty: numbers to the right, the rest to the left
    int Tag = 0;                  // the form's own mark
    // A number the user types into the cell, at most EditPrecision digits in
    // all with EditScale of them decimals (EditPrecision 0: any number).
    bool Editable = false;
    int EditPrecision = 0;
    int EditScale = 0;

    // The usual columns: a text shown (or hidden), an amount in "0,.#0"
    // summed in the footer and every group footer, a date.
    static TReportColumn Text(const QString &AField, const QString &ACaption, int AWidth = 0);
    static TReportColumn Hidden(const QString &AField);
    static TReportColumn Amount(const QString &AField, const QString &ACaption, int AWidth = 0);
    static TReportColumn Date(const QString &AField, const QString &ACaption, int AWidth = 0);
};

// A header band over the columns that name it.
struct TGridBand {
    QString Caption;
    QVariant Tag;
    bool Visible = true;
};

// Typing into an editable column (see TReportGridModel::SetCellEditHook).
using TReportCellEditHook =
    std::function<bool(int ARow, const QString &AFieldName, const TDecimal &AValue)>;

// A second level under the rows of the grid: each row of the grid gets the
// detail rows whose DetailField equals its MasterField.
struct TReportDetail {
    TDataSet Data;
    QString MasterField;
    QString DetailField;
    std::vector<TReportColumn> Columns;
    // Typing into an editable column of the detail level, with the row of
    // Data; true shows the number in the detail grid.
    TReportCellEditHook EditHook;
};

// Reported while the rows are ordered and grouped; false stops the work.
using TReportProgress = std::function<bool(qint64 ADone, qint64 ATotal)>;

enum class TReportRowKind { None, Group, Data, GroupFooter, DetailHost };

class TReportGridModel;

// The rows a footer or a group footer sums, handed to the report's own footer
// rules after the summaries are calculated. A rule reads the sums and writes
// the texts it computes itself (a margin from two sums, a total that skips
// some rows).
class TReportSummaryScope {
public:
    const TReportGridModel &Model() const { return fModel; }
    // -1 for the grid footer, 0 for the top groups, 1 for the groups below them...
    int Level() const { return fLevel; }
    // The group's node (-1 for the grid footer) and its value.
    int Group() const { return fGroup; }
    QVariant GroupValue() const;
    // The rows of the result set it covers, in the order shown.
    std::vector<int> Rows() const;
    int RowCount() const { return fLast - fFirst; }
    // The calculated summary of a field's column (invalid without one) and
    // the text shown.
    QVariant Value(const QString &AFieldName) const;
    QString Text(const QString &AFieldName) const;
    void SetText(const QString &AFieldName, const QString &AText);

private:
    friend class TReportGridModel;
    TReportSummaryScope(const TReportGridModel &AModel, int ALevel, int AGroup, int AFirst,
                        int ALast, std::vector<QVariant> &AValues, std::vector<QString> &ATexts)
        : fModel(AModel), fLevel(ALevel), fGroup(AGroup), fFirst(AFirst), fLast(ALast),
          fValues(AValues), fTexts(ATexts) {}
    const TReportGridModel &fModel;
    int fLevel;
    int fGroup;
    int fFirst;
    int fLast;
    std::vector<QVariant> &fValues;
    std::vector<QString> &fTexts;
};
using TReportFooterRule = std::function<void(TReportSummaryScope &AScope)>;

// The rows of a report's result set under its columns, sorted, grouped by any
// number of columns (the groups nested in that order), with a footer and a
// footer per group. Read-only. The tree it offers a view: top-level groups
// (or the rows when nothing is grouped); under a group its sub-groups or its
// rows, then its footer row; under a row with detail rows one row that hosts
// the detail grid.
class TReportGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TReportGridModel(QObject *parent = nullptr);
    ~TReportGridModel() override;

    // Columns, also at run time: groups and sort order are kept for the fields
    // that are still there.
    void SetColumns(std::vector<TReportColumn> AColumns);
    void AddColumn(TReportColumn AColumn);
    const std::vector<TReportColumn> &Columns() const { return fColumns; }
    const TReportColumn &Column(int AColumn) const { return fColumns.at(size_t(AColumn)); }
    int ColumnOfField(const QString &AFieldName) const; // -1 when no column shows it
    void SetColumnCaption(int AColumn, const QString &ACaption);
    void SetColumnVisible(int AColumn, bool AVisible); // remembered here; the view hides it
    QString ColumnCaption(int AColumn) const;

    void SetBands(std::vector<TGridBand> ABands);
    const std::vector<TGridBand> &Bands() const { return fBands; }
    void SetBandVisible(int ABand, bool AVisible);

    // The rows. Without columns every field of the data becomes a column.
    // False when the progress callback stopped the work: the grid is then empty.
    bool SetData(TDataSet AData);
    const TDataSet &Data() const { return fData; }
    void Clear(); // no rows; columns, groups and sort order stay
    int RowCount() const { return fData.RecordCount(); }
    QVariant Value(int ARow, const QString &AFieldName) const;
    // A cell as the grid shows it.
    QString DisplayText(int ARow, int AColumn) const;

    void SetDetail(TReportDetail ADetail);
    void ClearDetail();
    bool HasDetail() const { return fHasDetail; }
    const TReportDetail &Detail() const { return fDetail; }
    // The detail rows (rows of Detail().Data) under a row of the result set.
    const std::vector<int> &DetailRows(int ARow) const;

    // Grouping, by field names, outermost first. A field without a column (or
    // missing from the data) groups nothing until it has one.
    void SetGroupFields(const QStringList &AFields);
    const QStringList &GroupFields() const { return fGroupFields; }
    // The fields the rows are grouped by now, one per group level.
    const QStringList &ActiveGroupFields() const { return fLevelFields; }
    void GroupBy(const QString &AFieldName, int APosition = -1);
    void Ungroup(const QString &AFieldName);
    // Groups follow their own direction; a group's rows the sort order below.
    void SetGroupOrder(const QString &AFieldName, Qt::SortOrder AOrder);
    Qt::SortOrder GroupOrder(const QString &AFieldName) const;

    // The order of the rows (inside their groups), by several fields; empty:
    // the order of the result set.
    struct TSortField {
        QString FieldName;
        Qt::SortOrder Order = Qt::AscendingOrder;
    };
    void SetSortFields(std::vector<TSortField> AFields);
    const std::vector<TSortField> &SortFields() const { return fSortFields; }
    void sort(int AColumn, Qt::SortOrder AOrder = Qt::AscendingOrder) override;

    // The row filter: a row shows only while the text it shows in each
    // filtered field holds the filter's text (without regard to case, the
    // Turkish way). The rows it hides are left out of the order shown, the
    // groups and every summary; the data keeps them. It holds for later fills
    // until it is changed. An empty text takes the field's filter away.
    void SetFilter(const QString &AFieldName, const QString &AText);
    void ClearFilters();
    // The filter's text of a field ("" for none) and the filtered fields.
    QString Filter(const QString &AFieldName) const;
    QStringList FilteredFields() const;
    bool IsFiltered() const { return !fFilters.isEmpty(); }
    // The rows the filter shows, in the order shown (Order() holds them).
    int ShownRowCount() const { return int(fOrder.size()); }
    bool IsRowShown(int ARow) const { return PositionOfRow(ARow) >= 0; }

    // Called during long work (filling, grouping, ordering) with the rows done.
    void SetProgress(TReportProgress AProgress) { fProgress = std::move(AProgress); }

    // Summaries. The footer covers every row; group summaries are calculated
    // when first asked for.
    void SetFooterKind(int AColumn, TReportSummaryKind AKind);
    void SetGroupFooterKind(int AColumn, TReportSummaryKind AKind);
    bool HasGroupSummaries() const;
    QVariant FooterValue(int AColumn) const;
    QString FooterText(int AColumn) const;
    QVariant GroupValue(int AGroup, int AColumn) const;
    QString GroupFooterText(int AGroup, int AColumn) const;
    // The report's own rules, run over the footer and every group after the
    // summaries are calculated.
    void AddFooterRule(TReportFooterRule ARule);
    void ClearFooterRules();

    // The group tree.
    int GroupCount() const { return int(fGroups.size()); }
    int GroupLevel(int AGroup) const;
    int GroupParent(int AGroup) const;
    QVariant GroupKey(int AGroup) const;
    QString GroupText(int AGroup) const; // "Caption : value"
    int GroupRowCount(int AGroup) const; // rows of the result set in it
    std::vector<int> TopGroups() const { return fTopGroups; }
    std::vector<int> GroupChildren(int AGroup) const;
    // The rows of the result set in the order shown; a group covers a run of them.
    const std::vector<int> &Order() const { return fOrder; }
    int PositionOfRow(int ARow) const; // into Order(); -1 for a row that is not there
    std::pair<int, int> GroupRange(int AGroup) const; // [first, last) into Order()

    // Reading the tree the view holds.
    TReportRowKind RowKind(const QModelIndex &AIndex) const;
    int DataRow(const QModelIndex &AIndex) const; // -1 unless a row (or its detail host)
    int GroupOf(const QModelIndex &AIndex) const; // -1 unless a group or its footer
    QModelIndex IndexOfRow(int ARow, int AColumn = 0) const;
    QModelIndex IndexOfGroup(int AGroup, int AColumn = 0) const;

    // The first row, in the order shown and starting at position AFrom of
    // Order(), whose text in the column begins with AText (without regard to
    // case); wraps around. -1 when none.
    int FindText(int AColumn, const QString &AText, int AFrom) const;

    // The grid laid flat. AColumns are the columns in the order shown (the
    // view's visible ones); AExpanded tells whether a group or a row with
    // detail rows is open (empty: all are).
    using TExpanded = std::function<bool(const QModelIndex &AIndex)>;
    TGridSheet Sheet(const std::vector<int> &AColumns, const TExpanded &AExpanded = {}) const;

    // Typing into an editable column: the text read as a number that fits the
    // column is handed to the hook, which stores what the report makes of it
    // (a row worked out again) and answers whether it took it. Without a hook
    // the number itself is stored. Rows keep their places until the next fill.
    using TCellEditHook = TReportCellEditHook;
    void SetCellEditHook(TCellEditHook AHook) { fEditHook = std::move(AHook); }
    // The number a typed text stands for in the column; nothing for a text
    // that is no number or does not fit.
    std::optional<TDecimal> ReadEdit(int AColumn, const QString &AText) const;
    // Changes a cell of the rows in memory; the footers follow. False for a
    // row or field that is not there.
    bool SetValue(int ARow, const QString &AFieldName, const QVariant &AValue);
    // Changes a cell of the detail rows (a row of Detail().Data).
    bool SetDetailValue(int ADetailRow, const QString &AFieldName, const QVariant &AValue);
    // Between these, changes are gathered and shown once at the end.
    void BeginUpdate();
    void EndUpdate();

    // Cell colours the report decides; an invalid colour leaves the grid's own.
    using TCellColorHook = std::function<QColor(int ARow, const QString &AFieldName)>;
    void SetCellColorHook(TCellColorHook AHook) { fColorHook = std::move(AHook); }
    // The look of a whole row where the report decides it row by row (a
    // totals row bold and in a colour of its own), and the number format of
    // its cells where the row's numbers are not the column's (amounts among
    // quantities). A cell colour from the hook above goes over the row's.
    struct TRowStyle {
        QColor Background;
        QColor Foreground;
        bool Bold = false;
        QString DisplayFormat; // empty: the column's
    };
    using TRowStyleHook = std::function<TRowStyle(int ARow)>;
    void SetRowStyleHook(TRowStyleHook AHook) { fRowStyleHook = std::move(AHook); }
    static QColor GroupRowColor();
    static QColor FooterRowColor();

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The order or the groups changed (the view closes every group).
    void Regrouped();
    // A footer value changed.
    void SummariesChanged();

private:
    struct TGroupNode {
        int Parent = -1;
        int Level = 0;
        int First = 0; // into fOrder
        int Last = 0;
        int Position = 0; // among its parent's children
        std::vector<int> Children;
    };
    struct TSummaries {
        bool Ready = false;
        std::vector<QVariant> Values;
        std::vector<QString> Texts;
    };
    struct TLayout {
        std::vector<int> Order;
        std::vector<int> Position;
        std::vector<int> RowGroup;
        std::vector<TGroupNode> Groups;
        std::vector<int> TopGroups;
        QStringList LevelFields;
    };

    // Orders and groups the rows again (with new columns when given). False
    // when the progress callback stopped it: the order and groups stay.
    bool Rebuild(const std::vector<TReportColumn> *AColumns = nullptr);
    bool BuildLayout(const TDataSet &AData, const std::vector<TReportColumn> &AColumns,
                     TLayout &ALayout);
    void MapFields();
    void AdoptLayout(TLayout &&ALayout);
    void BuildDetailIndex();
    void ComputeFooter();
    // Every group's summaries at once, in one pass over the rows.
    void ComputeGroupSummaries() const;
    // The footer (when asked) and, where there are any, the group summaries
    // not calculated yet, in one pass over the rows.
    void ComputeSummaries(bool AFooter) const;
    void ResetGroupSummaries();
    const TSummaries &GroupSummaries(int AGroup) const;
    void RunRules(int ALevel, int AGroup, int AFirst, int ALast, TSummaries &ASummaries) const;
    QString SummaryText(int AColumn, TReportSummaryKind AKind, const QVariant &AValue) const;
    bool Tick(qint64 ADone, qint64 ATotal) const;
    int FieldIndex(int AColumn) const; // column of the data, -1 when it has none
    QVariant RawValue(int ARow, int AColumn) const;
    QString ValueText(const QVariant &AValue, int AColumn) const;
    int PositionInParent(int ARow) const;

    std::vector<TReportColumn> fColumns;
    std::vector<int> fFieldOfColumn;
    std::vector<TGridBand> fBands;
    TDataSet fData;
    QStringList fGroupFields;
    QHash<QString, QString> fFilters;           // upper-cased field name -> its text, folded
    QHash<QString, QString> fFilterTexts;       // upper-cased field name -> as given
    QHash<QString, Qt::SortOrder> fGroupOrders; // upper-cased field names
    std::vector<TSortField> fSortFields;
    TReportProgress fProgress;
    std::vector<TReportFooterRule> fRules;
    TCellColorHook fColorHook;
    TRowStyleHook fRowStyleHook;
    // A cell as a row shows it: the row's own number format where it has one.
    QString RowValueText(int ARow, const QVariant &AValue, int AColumn) const;
    TCellEditHook fEditHook;
    int fUpdating = 0;
    std::map<std::pair<int, int>, QVariant> fPendingEdits; // (row, field) -> value
    void ApplyEdits();

    std::vector<int> fOrder;    // rows in the order shown
    std::vector<int> fPosition; // row -> position in fOrder
    std::vector<int> fRowGroup; // row -> its innermost group, -1 without groups
    std::vector<TGroupNode> fGroups;
    std::vector<int> fTopGroups;
    QStringList fLevelFields;   // the grouped fields that have a column and data
    mutable TSummaries fFooter; // calculated with the group summaries where it can
    mutable std::vector<TSummaries> fGroupSummaries;
    mutable bool fGroupSummariesReady = false;

    bool fHasDetail = false;
    TReportDetail fDetail;
    std::vector<int> fDetailSlot; // row -> index into fDetailLists, -1 without detail rows
    std::vector<std::vector<int>> fDetailLists;
};

// The background of even rows of read-only grids, RGB(236, 242, 249); odd
// rows take the system's tooltip background.
QColor ReportEvenRowColor();
QColor ReportOddRowColor();
