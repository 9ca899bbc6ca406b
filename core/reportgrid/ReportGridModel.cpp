/*
 * Presents the rows of a data set as a Qt item tree: nested group rows with optional footer rows,
 * data rows, and one host row under a data row that has detail records. Setters for columns,
 * groups, sorting and filters change their own state and call Rebuild, where BuildLayout computes
 * a complete TLayout first and AdoptLayout then swaps it in during a model reset. Data rows are
 * never moved: fOrder maps a shown position to a row, fPosition maps back, and a group is a
 * half-open range of positions. The tree methods, from index to data, derive their answers from
 * those arrays and from the kind and payload packed into each internal ID.
 */
#include "core/reportgrid/ReportGridModel.h"
#include "core/db/Schema.h"
#include "core/reportgrid/ReportGridValues.h"
#include "core/text/ColumnCaptions.h"

#include <QApplication>
#include <QCollator>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <algorithm>
#include <numeric>

using namespace ReportGridValues;

namespace {
// The kind of a tree row sits in the top bits of the index's internal ID, the
// row of the result set or the group node below them.
constexpr int kKindShift = 60;
constexpr quintptr kPayloadMask = (quintptr(1) << kKindShift) - 1;
// How many rows pass between two progress reports.
constexpr int kTickRows = 0x3FFF;

// The cast through quint32 keeps a negative payload from spreading its sign bits into the kind.
// The shift by 60 needs a 64-bit quintptr and leaves four bits for the kind.
quintptr MakeId(TReportRowKind AKind, int APayload) {
    return (quintptr(AKind) << kKindShift) | quintptr(quint32(APayload));
}

TReportRowKind KindOf(quintptr AId) {
    return TReportRowKind(int(AId >> kKindShift));
}

// Masks the kind away; without that the top bits would be carried into the conversion to int.
int PayloadOf(quintptr AId) {
    return int(AId & kPayloadMask);
}

// A static vector lets DetailRows return a reference even when a row has no details.
const std::vector<int> &EmptyRows() {
    static const std::vector<int> empty;
    return empty;
}

// The text of a value without a copy when it holds one.
QStringView TextOf(const QVariant &AValue, QString &ABuffer) {
    if (AValue.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(AValue.constData());
    // The returned view points into ABuffer here, so the buffer must outlive the view.
    ABuffer = AValue.toString();
    return ABuffer;
}

// FNV-1a over the UTF-16 units: the texts of one column are short, and a
// cheap hash is what keeps grouping close to a plain read of the rows.
quint64 TextHash(QStringView AText) {
    quint64 h = 14695981039346656037ull;
    for (QChar c : AText) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

// One value as an ordering key: nulls, then numbers (dates count as their
// time), then texts in the regional collation.
struct TRanker {
    // Maps a number to its id, which is its index in NumberValues. Ids follow first appearance and
    // only Ranks turns them into an order.
    QHash<double, int> Numbers;
    std::vector<double> NumberValues;
    // A text's id is its index here and in TextHashes, so both lists must grow together.
    QStringList TextValues;
    std::vector<quint64> TextHashes;
    // The size stays a power of two, because the probing uses size minus one as a bit mask. A slot
    // of -1 is free.
    std::vector<int> Slots = std::vector<int>(64, -1); // open addressing, text ids
    bool HasNull = false;

    // Returns the id of the text and adds the text when it is new. Probing steps to the next slot
    // until it meets the text or a free slot; the loop ends because the table is never left more
    // than half full.
    int FindText(QStringView AText) {
        const quint64 hash = TextHash(AText);
        const size_t mask = Slots.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            const int id = Slots[i];
            if (id < 0) {
                const int added = int(TextValues.size());
                TextValues << AText.toString();
                TextHashes.push_back(hash);
                Slots[i] = added;
                // The 33rd text in 64 slots makes 66 > 64 and doubles the table to 128. The new
                // text must already be in TextValues and TextHashes, since Grow refills the table
                // from those two lists.
                if (TextValues.size() * 2 > qsizetype(Slots.size()))
                    Grow();
                return added;
            }
            // The hash test rejects most other texts cheaply, but different texts can share a
            // hash, so the text itself decides.
            if (TextHashes[size_t(id)] == hash && TextValues.at(id) == AText)
                return id;
        }
    }

    // Reinserts the ids by their stored hashes. The texts are known to be distinct, so finding a
    // free slot is enough and no text is compared.
    void Grow() {
        std::vector<int> table(Slots.size() * 2, -1);
        const size_t mask = table.size() - 1;
        for (int id = 0; id < TextValues.size(); ++id) {
            size_t i = size_t(TextHashes[size_t(id)]) & mask;
            while (table[i] >= 0)
                i = (i + 1) & mask;
            table[i] = id;
        }
        Slots.swap(table);
    }

    // -1 null, >= 0 number id, <= -2 text id.
    int Classify(const QVariant &AValue, TReportValueKind AKind) {
        // Texts first: most grouped columns are codes and names.
        if (AValue.typeId() == QMetaType::QString && !AValue.isNull())
            return -2 - FindText(*static_cast<const QString *>(AValue.constData()));
        if (IsNull(AValue)) {
            HasNull = true;
            return -1;
        }
        const int type = AValue.typeId();
        double number = 0;
        bool isNumber = false;
        // All numeric types meet as double, so an integer 12 and a floating 12.0 get one id and
        // fall into one group. A Bool counts as 0 or 1.
        if (IsNumberType(type) || type == QMetaType::Bool) {
            number = AValue.toDouble();
            isNumber = true;
        } else if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
            // Dates become milliseconds since the epoch and share the id space of the numbers, so
            // they sort by time and not by their text.
            number = double(AsDateTime(AValue, AKind).toMSecsSinceEpoch());
            isNumber = true;
        }
        if (isNumber) {
            const auto it = Numbers.constFind(number);
            if (it != Numbers.constEnd())
                return *it;
            const int id = int(NumberValues.size());
            Numbers.insert(number, id);
            NumberValues.push_back(number);
            return id;
        }
        // Any other type is ranked by its text form. FindText copies what it keeps, so the local
        // buffer may go afterwards.
        QString buffer;
        return -2 - FindText(TextOf(AValue, buffer));
    }

    // Ranks of the classes, 0 for null; returns the highest rank.
    int Ranks(std::vector<int> &ANumberRank, std::vector<int> &ATextRank) const {
        // Rank 0 is reserved for null. With the numbers 5 and 2 and the text A, 2 gets rank 1, 5
        // gets 2, A gets 3, and the result is 3.
        int rank = 1;
        std::vector<int> numbers(NumberValues.size());
        std::iota(numbers.begin(), numbers.end(), 0);
        std::sort(numbers.begin(), numbers.end(),
                  [&](int a, int b) { return NumberValues[size_t(a)] < NumberValues[size_t(b)]; });
        ANumberRank.assign(numbers.size(), 0);
        for (int id : numbers)
            ANumberRank[size_t(id)] = rank++;

        std::vector<int> texts(size_t(TextValues.size()));
        std::iota(texts.begin(), texts.end(), 0);
        // Texts follow the rules of the default locale instead of code unit order.
        QCollator collator{QLocale()};
        if (texts.size() > 64) {
            // Many distinct texts: comparing prepared keys is far cheaper.
            std::vector<QCollatorSortKey> keys;
            keys.reserve(texts.size());
            for (const QString &text : TextValues)
                keys.push_back(collator.sortKey(text));
            std::stable_sort(texts.begin(), texts.end(), [&](int a, int b) {
                return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
            });
        } else {
            std::stable_sort(texts.begin(), texts.end(), [&](int a, int b) {
                return collator.compare(TextValues.at(a), TextValues.at(b)) < 0;
            });
        }
        ATextRank.assign(texts.size(), 0);
        // Each distinct text gets its own rank, even when the collator calls two of them equal.
        // Such texts stand next to each other in order of first appearance but still form separate
        // groups.
        for (int id : texts)
            ATextRank[size_t(id)] = rank++;
        return rank - 1;
    }
};

// Stable counting sort of AOrder by the rank of each row.
void SortByRank(std::vector<int> &AOrder, const std::vector<int> &ARank, int AMaxRank) {
    // The count of rank r is kept at r + 1, hence the two extra entries; after the running sum,
    // start[r] is the first place for rank r. Rows 0, 1, 2 with ranks 2, 0, 2 give counts 0, 1, 0,
    // 2 and sums 0, 1, 1, 3, so the order becomes 1, 0, 2.
    std::vector<int> start(size_t(AMaxRank) + 2, 0);
    for (int row : AOrder)
        ++start[size_t(ARank[size_t(row)]) + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<int> sorted(AOrder.size());
    // Rows are placed in their present order, so equal ranks keep the order of the earlier pass.
    // BuildLayout relies on this to sort by several keys.
    for (int row : AOrder)
        sorted[size_t(start[size_t(ARank[size_t(row)])]++)] = row;
    AOrder.swap(sorted);
}
} // namespace

QColor ReportEvenRowColor() {
    return QColor(236, 242, 249);
}

// The palette is read on each call, so a changed application palette shows at the next paint.
QColor ReportOddRowColor() {
    return QApplication::palette().color(QPalette::ToolTipBase);
}

// ---------------------------------------------------------------------------
// Columns and data

TReportColumn TReportColumn::Text(const QString &AField, const QString &ACaption, int AWidth) {
    TReportColumn c;
    c.FieldName = AField;
    c.Caption = ACaption;
    c.Width = AWidth;
    return c;
}

// A hidden column still counts as declared, so its field can be used for grouping, sorting and
// filtering, which all look for a column first.
TReportColumn TReportColumn::Hidden(const QString &AField) {
    TReportColumn c = Text(AField, QString());
    c.Visible = false;
    return c;
}

// Sums the column both in the grid's footer and in the group footers.
TReportColumn TReportColumn::Amount(const QString &AField, const QString &ACaption, int AWidth) {
    TReportColumn c = Text(AField, ACaption, AWidth);
    c.DisplayFormat = QStringLiteral("0,.#0");
    c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
    return c;
}

TReportColumn TReportColumn::Date(const QString &AField, const QString &ACaption, int AWidth) {
    TReportColumn c = Text(AField, ACaption, AWidth);
    c.Kind = TReportValueKind::Date;
    return c;
}

TReportGridModel::TReportGridModel(QObject *parent) : QAbstractItemModel(parent) {}

TReportGridModel::~TReportGridModel() = default;

// Rebuild copies the columns before it returns, so passing the address of the parameter is enough.
// The new columns are taken even when the layout work is stopped.
void TReportGridModel::SetColumns(std::vector<TReportColumn> AColumns) {
    Rebuild(&AColumns);
}

// Works on a copy, because fColumns may only change inside the model reset that Rebuild performs.
void TReportGridModel::AddColumn(TReportColumn AColumn) {
    std::vector<TReportColumn> columns = fColumns;
    columns.push_back(std::move(AColumn));
    Rebuild(&columns);
}

// Caches the data field behind each column. It has to run again whenever fColumns or the fields of
// fData change, or RawValue would read the wrong cell; a negative entry marks a column without a
// field.
void TReportGridModel::MapFields() {
    fFieldOfColumn.assign(fColumns.size(), -1);
    for (size_t c = 0; c < fColumns.size(); ++c)
        fFieldOfColumn[c] = fData.ColumnIndex(fColumns[c].FieldName);
}

// Ignores case and returns the first match, so with two columns on one field the earlier one
// decides.
int TReportGridModel::ColumnOfField(const QString &AFieldName) const {
    for (size_t c = 0; c < fColumns.size(); ++c)
        if (fColumns[c].FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

void TReportGridModel::SetColumnCaption(int AColumn, const QString &ACaption) {
    if (AColumn < 0 || AColumn >= int(fColumns.size()))
        return;
    fColumns[size_t(AColumn)].Caption = ACaption;
    emit headerDataChanged(Qt::Horizontal, AColumn, AColumn);
}

// Only the flag changes here. No signal is sent, and the column keeps its index and stays in
// columnCount.
void TReportGridModel::SetColumnVisible(int AColumn, bool AVisible) {
    if (AColumn >= 0 && AColumn < int(fColumns.size()))
        fColumns[size_t(AColumn)].Visible = AVisible;
}

// An empty caption falls back to one derived from the field name, so headers and group rows have a
// title without a declared caption.
QString TReportGridModel::ColumnCaption(int AColumn) const {
    if (AColumn < 0 || AColumn >= int(fColumns.size()))
        return QString();
    const TReportColumn &c = fColumns[size_t(AColumn)];
    return c.Caption.isEmpty() ? DefaultColumnCaption(c.FieldName) : c.Caption;
}

void TReportGridModel::SetBands(std::vector<TGridBand> ABands) {
    fBands = std::move(ABands);
    // Bands have no change signal of their own, so the whole header is announced as changed. The
    // maximum keeps the last section from being -1 in a grid without columns.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void TReportGridModel::SetBandVisible(int ABand, bool AVisible) {
    if (ABand >= 0 && ABand < int(fBands.size()))
        fBands[size_t(ABand)].Visible = AVisible;
}

// Lays out the incoming data while the model still holds the old data and columns, so nothing is
// half replaced while the progress callback runs. Returns false when that callback stops the work.
bool TReportGridModel::SetData(TDataSet AData) {
    std::vector<TReportColumn> columns = fColumns;
    if (columns.empty()) {
        // A grid without declared columns shows every field under its name.
        for (const QString &field : AData.Columns())
            columns.push_back(TReportColumn{field});
    }
    TLayout layout;
    if (!BuildLayout(AData, columns, layout)) {
        // The old rows are dropped as well, so a stopped load leaves an empty grid and not the
        // previous result.
        Clear();
        return false;
    }
    beginResetModel();
    // Columns and data come first because MapFields matches the one against the other. The detail
    // index and the footer follow, since they read the new rows, and all of it happens before the
    // views are told to read again.
    fColumns = std::move(columns);
    fData = std::move(AData);
    MapFields();
    AdoptLayout(std::move(layout));
    BuildDetailIndex();
    ComputeFooter();
    endResetModel();
    emit Regrouped();
    emit SummariesChanged();
    return true;
}

void TReportGridModel::Clear() {
    beginResetModel();
    // The field list survives, so the column mapping stays valid without MapFields. Group fields,
    // sort fields and filters are kept too and apply to the next data.
    fData = TDataSet(fData.Columns());
    AdoptLayout(TLayout{});
    BuildDetailIndex();
    ComputeFooter();
    endResetModel();
    emit Regrouped();
    emit SummariesChanged();
}

int TReportGridModel::FieldIndex(int AColumn) const {
    return AColumn >= 0 && AColumn < int(fFieldOfColumn.size()) ? fFieldOfColumn[size_t(AColumn)]
                                                                : -1;
}

// Takes a row of the data set, not a position on screen. A bad row or a column without a field
// gives an invalid QVariant.
QVariant TReportGridModel::RawValue(int ARow, int AColumn) const {
    const int field = FieldIndex(AColumn);
    if (field < 0 || ARow < 0 || ARow >= fData.RecordCount())
        return QVariant();
    return fData.Row(ARow)[size_t(field)];
}

// Looks the field up in the data itself, so it also reads fields that have no column.
QVariant TReportGridModel::Value(int ARow, const QString &AFieldName) const {
    const int field = fData.ColumnIndex(AFieldName);
    if (field < 0 || ARow < 0 || ARow >= fData.RecordCount())
        return QVariant();
    return fData.Row(ARow)[size_t(field)];
}

QString TReportGridModel::ValueText(const QVariant &AValue, int AColumn) const {
    if (AColumn < 0 || AColumn >= int(fColumns.size()))
        return QString();
    return FormatValue(AValue, fColumns[size_t(AColumn)]);
}

QString TReportGridModel::DisplayText(int ARow, int AColumn) const {
    return RowValueText(ARow, RawValue(ARow, AColumn), AColumn);
}

// Lets the row style hook replace the number format for a single row. Only numeric values are
// affected; texts and dates keep the format of their column.
QString TReportGridModel::RowValueText(int ARow, const QVariant &AValue, int AColumn) const {
    if (fRowStyleHook && AColumn >= 0 && AColumn < int(fColumns.size()) &&
        IsNumberType(AValue.typeId())) {
        const QString format = fRowStyleHook(ARow).DisplayFormat;
        if (!format.isEmpty()) {
            // The format is changed on a copy, since the column declaration is shared by all rows.
            TReportColumn column = fColumns[size_t(AColumn)];
            column.DisplayFormat = format;
            return FormatValue(AValue, column);
        }
    }
    return ValueText(AValue, AColumn);
}

// ---------------------------------------------------------------------------
// Detail level

void TReportGridModel::SetDetail(TReportDetail ADetail) {
    // A full reset is needed because a data row with details gains a child row, which changes the
    // shape of the tree.
    beginResetModel();
    fDetail = std::move(ADetail);
    fHasDetail = true;
    BuildDetailIndex();
    endResetModel();
    emit Regrouped();
}

void TReportGridModel::ClearDetail() {
    beginResetModel();
    fDetail = TReportDetail{};
    fHasDetail = false;
    BuildDetailIndex();
    endResetModel();
    emit Regrouped();
}

namespace {
// The link value as text: the master's 12 and the detail's 12.0 meet.
QString LinkKey(const QVariant &AValue) {
    // An empty key means no link: BuildDetailIndex skips it, so a null master value never meets a
    // null detail value.
    if (IsNull(AValue))
        return QString();
    // Seventeen significant digits keep different doubles apart, while 12 and 12.0 both give 12. A
    // text value of 12 matches them as well.
    if (IsNumberType(AValue.typeId()))
        return QString::number(AValue.toDouble(), 'g', 17);
    return AValue.toString();
}
} // namespace

// Links each data row to a list of detail rows through a slot number, where -1 means no details.
// Detail keys 7, 9, 7 give the lists {0, 2} and {1}, and a master row with key 9 gets slot 1. Rows
// hidden by a filter are linked too, so a change of filter needs no new index.
void TReportGridModel::BuildDetailIndex() {
    fDetailSlot.assign(size_t(fData.RecordCount()), -1);
    fDetailLists.clear();
    if (!fHasDetail)
        return;
    const int detailField = fDetail.Data.ColumnIndex(fDetail.DetailField);
    const int masterField = fData.ColumnIndex(fDetail.MasterField);
    if (detailField < 0 || masterField < 0)
        return;
    QHash<QString, int> slotOfKey;
    for (int d = 0; d < fDetail.Data.RecordCount(); ++d) {
        const QString key = LinkKey(fDetail.Data.Row(d)[size_t(detailField)]);
        if (key.isEmpty())
            continue;
        auto it = slotOfKey.find(key);
        if (it == slotOfKey.end()) {
            // The hash stores the list's index and not a pointer, because adding lists can move
            // the earlier ones in memory.
            it = slotOfKey.insert(key, int(fDetailLists.size()));
            fDetailLists.emplace_back();
        }
        fDetailLists[size_t(*it)].push_back(d);
    }
    for (int r = 0; r < fData.RecordCount(); ++r) {
        const auto it = slotOfKey.constFind(LinkKey(fData.Row(r)[size_t(masterField)]));
        // Master rows with the same key share one list.
        if (it != slotOfKey.constEnd())
            fDetailSlot[size_t(r)] = *it;
    }
}

// The reference holds only until BuildDetailIndex runs again.
const std::vector<int> &TReportGridModel::DetailRows(int ARow) const {
    if (ARow < 0 || ARow >= int(fDetailSlot.size()) || fDetailSlot[size_t(ARow)] < 0)
        return EmptyRows();
    return fDetailLists[size_t(fDetailSlot[size_t(ARow)])];
}

// ---------------------------------------------------------------------------
// Grouping and order

void TReportGridModel::SetGroupFields(const QStringList &AFields) {
    // Fields without a column yet are kept: columns made at run time, after a
    // saved layout was read, group as soon as they come.
    const QStringList previous = fGroupFields;
    // Names are stored in the column's own spelling when there is a column, and a repeated field
    // counts once. The member must be set before Rebuild, because BuildLayout reads the groups
    // from it.
    fGroupFields.clear();
    for (const QString &field : AFields) {
        const int c = ColumnOfField(field);
        const QString name = c >= 0 ? fColumns[size_t(c)].FieldName : field;
        if (!name.isEmpty() && !fGroupFields.contains(name, Qt::CaseInsensitive))
            fGroupFields << name;
    }
    if (!Rebuild())
        fGroupFields = previous; // stopped: the groups shown stay the groups named
}

// Adds a group field or moves an existing one. APosition counts after the field has been taken
// out: with A, B, C, moving A to position 2 gives B, C, A. A position out of range puts the field
// last.
void TReportGridModel::GroupBy(const QString &AFieldName, int APosition) {
    const int c = ColumnOfField(AFieldName);
    if (c < 0)
        return;
    QStringList fields = fGroupFields;
    // Goes backwards so that a removal does not shift the entries still to be looked at.
    for (int i = fields.size() - 1; i >= 0; --i)
        if (fields.at(i).compare(AFieldName, Qt::CaseInsensitive) == 0)
            fields.removeAt(i);
    if (APosition < 0 || APosition > fields.size())
        APosition = fields.size();
    fields.insert(APosition, fColumns[size_t(c)].FieldName);
    SetGroupFields(fields);
}

void TReportGridModel::Ungroup(const QString &AFieldName) {
    QStringList fields = fGroupFields;
    for (int i = fields.size() - 1; i >= 0; --i)
        if (fields.at(i).compare(AFieldName, Qt::CaseInsensitive) == 0)
            fields.removeAt(i);
    SetGroupFields(fields);
}

// The direction is kept under the upper-case name even while the field is not grouped, and applies
// once it is. Only a grouped field causes a rebuild, and a stopped one restores the former
// direction.
void TReportGridModel::SetGroupOrder(const QString &AFieldName, Qt::SortOrder AOrder) {
    const Qt::SortOrder previous = GroupOrder(AFieldName);
    fGroupOrders.insert(AFieldName.toUpper(), AOrder);
    if (fGroupFields.contains(AFieldName, Qt::CaseInsensitive) && !Rebuild())
        fGroupOrders.insert(AFieldName.toUpper(), previous);
}

Qt::SortOrder TReportGridModel::GroupOrder(const QString &AFieldName) const {
    return fGroupOrders.value(AFieldName.toUpper(), Qt::AscendingOrder);
}

void TReportGridModel::SetSortFields(std::vector<TSortField> AFields) {
    // The former list is put back when the work is stopped, so the stored sort matches the rows
    // still shown.
    std::vector<TSortField> previous = std::move(fSortFields);
    fSortFields = std::move(AFields);
    if (!Rebuild())
        fSortFields = std::move(previous);
}

void TReportGridModel::sort(int AColumn, Qt::SortOrder AOrder) {
    if (AColumn < 0 || AColumn >= int(fColumns.size()))
        return;
    const QString field = fColumns[size_t(AColumn)].FieldName;
    // BuildLayout ignores sort fields that are also grouped, so sorting such a column has to turn
    // its groups around instead. Any other column replaces the whole sort list.
    if (fGroupFields.contains(field, Qt::CaseInsensitive)) {
        SetGroupOrder(field, AOrder);
        return;
    }
    SetSortFields({TSortField{field, AOrder}});
}

// Without a callback the work always goes on; a callback stops it by returning false.
bool TReportGridModel::Tick(qint64 ADone, qint64 ATotal) const {
    return !fProgress || fProgress(ADone, ATotal);
}

// Recomputes order and groups from the current settings, optionally with new columns. A false
// result means the layout was stopped, and several setters use it to restore their earlier
// setting.
bool TReportGridModel::Rebuild(const std::vector<TReportColumn> *AColumns) {
    // The work (which may let the window paint) runs before the model changes.
    TLayout layout;
    const bool built = BuildLayout(fData, AColumns ? *AColumns : fColumns, layout);
    beginResetModel();
    if (AColumns)
        fColumns = *AColumns;
    MapFields();
    // Stopped: the rows keep their order and groups; the columns may have
    // changed all the same.
    if (built)
        AdoptLayout(std::move(layout));
    else
        ResetGroupSummaries();
    ComputeFooter();
    endResetModel();
    emit Regrouped();
    emit SummariesChanged();
    return built;
}

// Computes order, filter and groups into ALayout without changing the model. Data and columns are
// parameters because SetData and Rebuild call this before storing them. On false the layout is
// incomplete and must be discarded.
bool TReportGridModel::BuildLayout(const TDataSet &AData,
                                   const std::vector<TReportColumn> &AColumns, TLayout &ALayout) {
    const int n = AData.RecordCount();
    // Searches the columns passed in, unlike ColumnOfField, which would still see the old ones.
    auto columnOf = [&](const QString &AFieldName) {
        for (size_t c = 0; c < AColumns.size(); ++c)
            if (AColumns[c].FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
                return int(c);
        return -1;
    };
    struct TKey {
        int Field;
        TReportValueKind Kind;
        bool Descending;
    };
    std::vector<TKey> keys;
    int groupLevels = 0;
    for (const QString &field : fGroupFields) {
        const int c = columnOf(field);
        const int f = AData.ColumnIndex(field);
        // A group field that has no column or is not in the data makes no level, so LevelFields
        // can be shorter than fGroupFields.
        if (c < 0 || f < 0)
            continue;
        keys.push_back({f, AColumns[size_t(c)].Kind, GroupOrder(field) == Qt::DescendingOrder});
        ALayout.LevelFields << AColumns[size_t(c)].FieldName;
        ++groupLevels;
    }
    for (const TSortField &sort : fSortFields) {
        const int c = columnOf(sort.FieldName);
        const int f = AData.ColumnIndex(sort.FieldName);
        if (c < 0 || f < 0 || fGroupFields.contains(sort.FieldName, Qt::CaseInsensitive))
            continue;
        keys.push_back({f, AColumns[size_t(c)].Kind, sort.Order == Qt::DescendingOrder});
    }

    // Each key walks the rows twice, once to classify and once to rank, and the grouping walks
    // them once more. With 1000 rows and two keys the total is 5000.
    const qint64 total = qint64(n) * qint64(2 * keys.size() + 1);
    qint64 done = 0;
    ALayout.Order.resize(size_t(n));
    std::iota(ALayout.Order.begin(), ALayout.Order.end(), 0);
    // Only the ranks of the group keys are kept, for finding the group borders later.
    std::vector<std::vector<int>> groupRanks(static_cast<size_t>(groupLevels));

    // Least significant key first; every pass keeps the order of the last.
    for (int k = int(keys.size()) - 1; k >= 0; --k) {
        const TKey &key = keys[size_t(k)];
        TRanker ranker;
        std::vector<int> classes(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            // The mask lets the test pass at row 0, 16384, 32768 and so on, so the callback costs
            // little per row.
            if ((r & kTickRows) == 0 && !Tick(done + r, total))
                return false;
            classes[size_t(r)] = ranker.Classify(AData.Row(r)[size_t(key.Field)], key.Kind);
        }
        done += n;
        std::vector<int> numberRank, textRank;
        const int maxRank = ranker.Ranks(numberRank, textRank);
        std::vector<int> rank(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            if ((r & kTickRows) == 0 && !Tick(done + r, total))
                return false;
            const int cls = classes[size_t(r)];
            // Turns the class back into an id: -1 is null with rank 0, 0 and above index the
            // number ranks, and -2 - cls indexes the text ranks, so -5 reads entry 3.
            int value = cls == -1  ? 0
                        : cls >= 0 ? numberRank[size_t(cls)]
                                   : textRank[size_t(-2 - cls)];
            // Mirroring keeps the ranks within 0 to maxRank, as SortByRank requires. With maxRank
            // 3, null moves from 0 to 3, so nulls come last in descending order.
            if (key.Descending)
                value = maxRank - value;
            rank[size_t(r)] = value;
        }
        done += n;
        SortByRank(ALayout.Order, rank, maxRank);
        // Group keys come first in the list, so k is also the group level. The ranks are stored by
        // data row, not by position, and stay valid when later passes reorder the rows.
        if (k < groupLevels)
            groupRanks[size_t(k)] = std::move(rank);
    }

    // The filter takes the rows it hides out of the order, before the groups.
    if (!fFilters.isEmpty()) {
        std::vector<std::pair<int, QString>> conditions; // field of the data, folded text
        std::vector<const TReportColumn *> shownAs;
        for (auto it = fFilters.constBegin(); it != fFilters.constEnd(); ++it) {
            const int c = columnOf(it.key());
            const int f = AData.ColumnIndex(it.key());
            // A filter on a field that is not there hides nothing, but stays stored until the
            // field appears.
            if (c < 0 || f < 0)
                continue;
            conditions.emplace_back(f, it.value());
            shownAs.push_back(&AColumns[size_t(c)]);
        }
        if (!conditions.empty())
            std::erase_if(ALayout.Order, [&](int ARow) {
                // A row stays only when it meets every condition. The test is a substring search
                // in the value as its column formats it, folded the same way SetFilter folded the
                // typed text.
                const std::vector<QVariant> &row = AData.Row(ARow);
                for (size_t i = 0; i < conditions.size(); ++i)
                    if (!TurkishFold(FormatValue(row[size_t(conditions[i].first)], *shownAs[i]))
                             .contains(conditions[i].second))
                        return true;
                return false;
            });
    }
    const int shown = int(ALayout.Order.size());
    // Rows that the filter hides keep -1 in both lists, which is how IndexOfRow knows to give no
    // index for them.
    ALayout.Position.assign(size_t(n), -1);
    ALayout.RowGroup.assign(size_t(n), -1);
    // The group now open at each level, outermost first; -1 until the first row is seen.
    std::vector<int> open(static_cast<size_t>(groupLevels), -1);
    for (int p = 0; p < shown; ++p) {
        if ((p & kTickRows) == 0 && !Tick(done + p, total))
            return false;
        const int row = ALayout.Order[size_t(p)];
        ALayout.Position[size_t(row)] = p;
        // The first row opens a group on every level. After that, a change on one level also opens
        // new groups on all deeper levels, so the same city under another country starts a group
        // of its own.
        bool changed = p == 0;
        const int previous = p > 0 ? ALayout.Order[size_t(p - 1)] : -1;
        for (int l = 0; l < groupLevels; ++l) {
            if (!changed &&
                groupRanks[size_t(l)][size_t(row)] != groupRanks[size_t(l)][size_t(previous)])
                changed = true;
            if (!changed)
                continue;
            // Last is exclusive: the group ends just before position p. Keys 1, 1, 2 in order give
            // the ranges 0 to 2 and 2 to 3.
            if (open[size_t(l)] >= 0)
                ALayout.Groups[size_t(open[size_t(l)])].Last = p;
            TGroupNode node;
            node.Level = l;
            node.First = p;
            // Outer levels are handled first, so open[l - 1] already names the group this row
            // belongs to.
            node.Parent = l == 0 ? -1 : open[size_t(l - 1)];
            const int id = int(ALayout.Groups.size());
            if (node.Parent < 0) {
                node.Position = int(ALayout.TopGroups.size());
                ALayout.TopGroups.push_back(id);
            } else {
                // This reference must not be used after the push_back below, which can move the
                // groups in memory.
                TGroupNode &parent = ALayout.Groups[size_t(node.Parent)];
                node.Position = int(parent.Children.size());
                parent.Children.push_back(id);
            }
            ALayout.Groups.push_back(std::move(node));
            open[size_t(l)] = id;
        }
        // A row refers to its innermost group only; the outer ones are reached through Parent.
        if (groupLevels > 0)
            ALayout.RowGroup[size_t(row)] = open[size_t(groupLevels - 1)];
    }
    // The last group of each level sees no following change, so it is closed at the end of the
    // shown rows.
    for (int id : open)
        if (id >= 0)
            ALayout.Groups[size_t(id)].Last = shown;
    return Tick(total, total);
}

// Keeps two forms of the text under the upper-case field name: the folded one for comparing and
// the trimmed one for showing again. Blank text removes the filter, and an unchanged text avoids a
// needless rebuild.
void TReportGridModel::SetFilter(const QString &AFieldName, const QString &AText) {
    const QString key = AFieldName.toUpper();
    const QString text = AText.trimmed();
    if (fFilterTexts.value(key) == text)
        return;
    if (text.isEmpty()) {
        fFilters.remove(key);
        fFilterTexts.remove(key);
    } else {
        fFilters.insert(key, TurkishFold(text));
        fFilterTexts.insert(key, text);
    }
    Rebuild();
}

void TReportGridModel::ClearFilters() {
    if (fFilters.isEmpty())
        return;
    fFilters.clear();
    fFilterTexts.clear();
    Rebuild();
}

QString TReportGridModel::Filter(const QString &AFieldName) const {
    return fFilterTexts.value(AFieldName.toUpper());
}

// The names come back in upper case, as they are stored, and include filters whose field is not in
// the grid at present.
QStringList TReportGridModel::FilteredFields() const {
    return fFilterTexts.keys();
}

// All parts refer to each other by index and must be replaced together, inside a model reset.
// Group numbers and indexes from before are meaningless afterwards.
void TReportGridModel::AdoptLayout(TLayout &&ALayout) {
    fOrder = std::move(ALayout.Order);
    fPosition = std::move(ALayout.Position);
    fRowGroup = std::move(ALayout.RowGroup);
    fGroups = std::move(ALayout.Groups);
    fTopGroups = std::move(ALayout.TopGroups);
    fLevelFields = std::move(ALayout.LevelFields);
    ResetGroupSummaries();
}

int TReportGridModel::GroupLevel(int AGroup) const {
    return AGroup >= 0 && AGroup < int(fGroups.size()) ? fGroups[size_t(AGroup)].Level : -1;
}

int TReportGridModel::GroupParent(int AGroup) const {
    return AGroup >= 0 && AGroup < int(fGroups.size()) ? fGroups[size_t(AGroup)].Parent : -1;
}

// Rows of a group share the rank of its key, so the first row can speak for all of them. When
// equal numbers differ in type, the type of that first row is returned.
QVariant TReportGridModel::GroupKey(int AGroup) const {
    if (AGroup < 0 || AGroup >= int(fGroups.size()))
        return QVariant();
    const TGroupNode &node = fGroups[size_t(AGroup)];
    if (node.First >= node.Last || node.Level >= fLevelFields.size())
        return QVariant();
    return RawValue(fOrder[size_t(node.First)], ColumnOfField(fLevelFields.at(node.Level)));
}

QString TReportGridModel::GroupText(int AGroup) const {
    if (AGroup < 0 || AGroup >= int(fGroups.size()))
        return QString();
    const int level = fGroups[size_t(AGroup)].Level;
    const int c = level < fLevelFields.size() ? ColumnOfField(fLevelFields.at(level)) : -1;
    return ColumnCaption(c) + QStringLiteral(" : ") + ValueText(GroupKey(AGroup), c);
}

// Counts the data rows of all nested groups too, because the range of an outer group spans them.
int TReportGridModel::GroupRowCount(int AGroup) const {
    if (AGroup < 0 || AGroup >= int(fGroups.size()))
        return 0;
    return fGroups[size_t(AGroup)].Last - fGroups[size_t(AGroup)].First;
}

std::vector<int> TReportGridModel::GroupChildren(int AGroup) const {
    if (AGroup < 0 || AGroup >= int(fGroups.size()))
        return {};
    return fGroups[size_t(AGroup)].Children;
}

// The range holds positions in fOrder, first inclusive and last exclusive, not row numbers of the
// data.
std::pair<int, int> TReportGridModel::GroupRange(int AGroup) const {
    if (AGroup < 0 || AGroup >= int(fGroups.size()))
        return {0, 0};
    return {fGroups[size_t(AGroup)].First, fGroups[size_t(AGroup)].Last};
}

QColor TReportGridModel::GroupRowColor() {
    return QColor(222, 226, 232);
}

QColor TReportGridModel::FooterRowColor() {
    return QColor(240, 240, 240);
}

// ---------------------------------------------------------------------------
// The tree

namespace {
// Under a parent that holds groups every group is followed by its footer row.
int Stride(bool AFooters) {
    // With footers the groups stand at rows 0, 2, 4 and their footers at 1, 3, 5; without them the
    // groups stand at 0, 1, 2.
    return AFooters ? 2 : 1;
}
} // namespace

// The test of the model matters because an internal ID means nothing outside the model that made
// it, and an index of a proxy would be misread.
TReportRowKind TReportGridModel::RowKind(const QModelIndex &AIndex) const {
    return AIndex.isValid() && AIndex.model() == this ? KindOf(AIndex.internalId())
                                                      : TReportRowKind::None;
}

// A detail host carries the row number of its master, so both kinds give the same data row.
int TReportGridModel::DataRow(const QModelIndex &AIndex) const {
    const TReportRowKind kind = RowKind(AIndex);
    return kind == TReportRowKind::Data || kind == TReportRowKind::DetailHost
               ? PayloadOf(AIndex.internalId())
               : -1;
}

int TReportGridModel::GroupOf(const QModelIndex &AIndex) const {
    const TReportRowKind kind = RowKind(AIndex);
    return kind == TReportRowKind::Group || kind == TReportRowKind::GroupFooter
               ? PayloadOf(AIndex.internalId())
               : -1;
}

int TReportGridModel::PositionOfRow(int ARow) const {
    return ARow >= 0 && ARow < int(fPosition.size()) ? fPosition[size_t(ARow)] : -1;
}

// ARow must be a valid row that the filter shows, since nothing is checked here. A row at position
// 7 in a group that starts at 5 is child 2; without groups the position itself is the answer.
int TReportGridModel::PositionInParent(int ARow) const {
    const int g = fRowGroup[size_t(ARow)];
    return fPosition[size_t(ARow)] - (g >= 0 ? fGroups[size_t(g)].First : 0);
}

QModelIndex TReportGridModel::IndexOfRow(int ARow, int AColumn) const {
    if (ARow < 0 || ARow >= int(fPosition.size()) || AColumn < 0 ||
        AColumn >= int(fColumns.size()) || fPosition[size_t(ARow)] < 0)
        return QModelIndex();
    return createIndex(PositionInParent(ARow), AColumn, MakeId(TReportRowKind::Data, ARow));
}

QModelIndex TReportGridModel::IndexOfGroup(int AGroup, int AColumn) const {
    if (AGroup < 0 || AGroup >= int(fGroups.size()) || AColumn < 0 ||
        AColumn >= int(fColumns.size()))
        return QModelIndex();
    // Must use the same stride as index and rowCount, or parent would return a different index
    // from the one the view was given.
    return createIndex(fGroups[size_t(AGroup)].Position * Stride(HasGroupSummaries()), AColumn,
                       MakeId(TReportRowKind::Group, AGroup));
}

QModelIndex TReportGridModel::index(int row, int column, const QModelIndex &parent) const {
    if (row < 0 || column < 0 || column >= int(fColumns.size()))
        return QModelIndex();
    const int stride = Stride(HasGroupSummaries());
    auto groupChild = [&](const std::vector<int> &AGroups) {
        // With a stride of 2, row 3 gives group 1 with remainder 1, the footer of the second
        // group. With a stride of 1 the remainder is always 0 and no footer arises.
        const int i = row / stride;
        if (i >= int(AGroups.size()))
            return QModelIndex();
        const bool footer = row % stride == 1;
        return createIndex(row, column,
                           MakeId(footer ? TReportRowKind::GroupFooter : TReportRowKind::Group,
                                  AGroups[size_t(i)]));
    };
    if (!parent.isValid()) {
        if (!fLevelFields.isEmpty())
            return groupChild(fTopGroups);
        if (row >= int(fOrder.size()))
            return QModelIndex();
        return createIndex(row, column, MakeId(TReportRowKind::Data, fOrder[size_t(row)]));
    }
    // Children hang from column 0 only, as Qt's tree views expect; rowCount follows the same rule.
    if (parent.column() != 0)
        return QModelIndex();
    switch (RowKind(parent)) {
    case TReportRowKind::Group: {
        const TGroupNode &node = fGroups[size_t(PayloadOf(parent.internalId()))];
        // A group holds either subgroups or data rows, never both, so this test picks the level
        // below.
        if (!node.Children.empty())
            return groupChild(node.Children);
        if (row >= node.Last - node.First)
            return QModelIndex();
        return createIndex(row, column,
                           MakeId(TReportRowKind::Data, fOrder[size_t(node.First + row)]));
    }
    case TReportRowKind::Data: {
        const int r = PayloadOf(parent.internalId());
        // A data row has at most one child, the host row that stands for all its detail records.
        if (row != 0 || DetailRows(r).empty())
            return QModelIndex();
        return createIndex(0, column, MakeId(TReportRowKind::DetailHost, r));
    }
    default:
        return QModelIndex();
    }
}

QModelIndex TReportGridModel::parent(const QModelIndex &child) const {
    if (!child.isValid())
        return QModelIndex();
    const int payload = PayloadOf(child.internalId());
    switch (RowKind(child)) {
    case TReportRowKind::Group:
    case TReportRowKind::GroupFooter: {
        // A footer is a sibling of its group and not a child, so both share one parent.
        const int p = fGroups[size_t(payload)].Parent;
        return p < 0 ? QModelIndex() : IndexOfGroup(p);
    }
    case TReportRowKind::Data: {
        const int g = fRowGroup[size_t(payload)];
        return g < 0 ? QModelIndex() : IndexOfGroup(g);
    }
    case TReportRowKind::DetailHost:
        return IndexOfRow(payload);
    default:
        return QModelIndex();
    }
}

// Has to agree with index for each kind of parent: each row counted here must yield a valid index
// there.
int TReportGridModel::rowCount(const QModelIndex &parent) const {
    const int stride = Stride(HasGroupSummaries());
    if (!parent.isValid())
        return fLevelFields.isEmpty() ? int(fOrder.size()) : int(fTopGroups.size()) * stride;
    if (parent.column() != 0)
        return 0;
    switch (RowKind(parent)) {
    case TReportRowKind::Group: {
        const TGroupNode &node = fGroups[size_t(PayloadOf(parent.internalId()))];
        if (!node.Children.empty())
            return int(node.Children.size()) * stride;
        return node.Last - node.First;
    }
    case TReportRowKind::Data:
        return DetailRows(PayloadOf(parent.internalId())).empty() ? 0 : 1;
    default:
        return 0;
    }
}

// The same for each parent, with hidden columns included, so column numbers match fColumns
// directly.
int TReportGridModel::columnCount(const QModelIndex &) const {
    return int(fColumns.size());
}

bool TReportGridModel::hasChildren(const QModelIndex &parent) const {
    return rowCount(parent) > 0;
}

QVariant TReportGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.column() >= int(fColumns.size()))
        return QVariant();
    const int c = index.column();
    const TReportColumn &column = fColumns[size_t(c)];
    const int payload = PayloadOf(index.internalId());
    switch (RowKind(index)) {
    case TReportRowKind::Group:
        switch (role) {
        case Qt::DisplayRole:
            // The text of a group stands in column 0 only; the other cells of the row stay empty.
            return c == 0 ? GroupText(payload) : QVariant();
        case Qt::BackgroundRole:
            return GroupRowColor();
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        default:
            return QVariant();
        }
    case TReportRowKind::GroupFooter:
        switch (role) {
        case Qt::DisplayRole:
            return GroupFooterText(payload, c);
        case Qt::BackgroundRole:
            return FooterRowColor();
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::TextAlignmentRole: {
            const std::pair<int, int> range = GroupRange(payload);
            // The first row of the group serves as the sample value, so the footer lines up with
            // the cells above it even when the alignment depends on the type of the value.
            const QVariant sample =
                range.first < range.second ? RawValue(fOrder[size_t(range.first)], c) : QVariant();
            return int(AlignmentOf(column, sample) | Qt::AlignVCenter);
        }
        default:
            return QVariant();
        }
    case TReportRowKind::Data: {
        switch (role) {
        case Qt::EditRole:
            // A column that cannot be edited falls through and gives its display text for this
            // role too.
            if (column.Editable)
                return EditText(RawValue(payload, c));
            [[fallthrough]];
        case Qt::DisplayRole: {
            const QVariant v = RawValue(payload, c);
            // A Bool appears as a check box through CheckStateRole, so the cell has no text beside
            // it.
            if (v.typeId() == QMetaType::Bool)
                return QVariant();
            return RowValueText(payload, v, c);
        }
        case Qt::CheckStateRole: {
            const QVariant v = RawValue(payload, c);
            if (v.typeId() == QMetaType::Bool)
                return v.toBool() ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        }
        case Qt::TextAlignmentRole:
            return int(AlignmentOf(column, RawValue(payload, c)) | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // The cell's own colour wins over the colour of the row style. An invalid colour from
            // a hook means no choice, and with none at all the view paints its default background.
            if (fColorHook) {
                const QColor color = fColorHook(payload, column.FieldName);
                if (color.isValid())
                    return color;
            }
            if (fRowStyleHook) {
                const QColor color = fRowStyleHook(payload).Background;
                if (color.isValid())
                    return color;
            }
            return QVariant();
        case Qt::ForegroundRole:
            if (fRowStyleHook) {
                const QColor color = fRowStyleHook(payload).Foreground;
                if (color.isValid())
                    return color;
            }
            return QVariant();
        case Qt::FontRole:
            if (fRowStyleHook && fRowStyleHook(payload).Bold) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return QVariant();
        default:
            return QVariant();
        }
    }
    default:
        return QVariant();
    }
}

QVariant TReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(fColumns.size()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return ColumnCaption(section);
    return QVariant();
}

Qt::ItemFlags TReportGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The host row can be used but not selected, so a selection holds only rows of this grid.
    if (RowKind(index) == TReportRowKind::DetailHost)
        return Qt::ItemIsEnabled;
    // Only data rows can be edited; the group and footer cells of an editable column stay
    // read-only.
    if (RowKind(index) == TReportRowKind::Data && index.column() < int(fColumns.size()) &&
        fColumns[size_t(index.column())].Editable)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
