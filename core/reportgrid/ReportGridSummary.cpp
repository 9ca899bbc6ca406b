/*
 * Computes the grid footer and the group footers and lets footer rules change their texts.
 * ComputeSummaries adds each counted row to the grid footer and to its innermost group, then
 * merges the groups into their parents. The results become values, then texts, and the rules run
 * last. The grid footer is computed at once when its kind or the rules change. Group footers are
 * cached behind a ready flag and filled when needed, so a change to what they depend on must go
 * through ResetGroupSummaries.
 */
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridValues.h"
#include "core/text/TextRoutines.h"

#include <algorithm>

using namespace ReportGridValues;

// ---------------------------------------------------------------------------
// TReportSummaryScope

QVariant TReportSummaryScope::GroupValue() const {
    // A negative group means the scope is the grid footer, which has no key.
    return fGroup < 0 ? QVariant() : fModel.GroupKey(fGroup);
}

std::vector<int> TReportSummaryScope::Rows() const {
    const std::vector<int> &order = fModel.Order();
    // fFirst and fLast are positions in the shown order, with fLast excluded; the result holds the
    // row numbers found there.
    return std::vector<int>(order.begin() + fFirst, order.begin() + fLast);
}

QVariant TReportSummaryScope::Value(const QString &AFieldName) const {
    const int c = fModel.ColumnOfField(AFieldName);
    return c < 0 || c >= int(fValues.size()) ? QVariant() : fValues[size_t(c)];
}

QString TReportSummaryScope::Text(const QString &AFieldName) const {
    const int c = fModel.ColumnOfField(AFieldName);
    return c < 0 || c >= int(fTexts.size()) ? QString() : fTexts[size_t(c)];
}

void TReportSummaryScope::SetText(const QString &AFieldName, const QString &AText) {
    const int c = fModel.ColumnOfField(AFieldName);
    // A field without a column is passed over silently. The value belonging to the text stays as
    // computed.
    if (c >= 0 && c < int(fTexts.size()))
        fTexts[size_t(c)] = AText;
}

// ---------------------------------------------------------------------------
// Summaries

bool TReportGridModel::HasGroupSummaries() const {
    return std::any_of(fColumns.begin(), fColumns.end(), [](const TReportColumn &c) {
        return c.GroupFooter != TReportSummaryKind::None;
    });
}

QString TReportGridModel::SummaryText(int AColumn, TReportSummaryKind AKind,
                                      const QVariant &AValue) const {
    // No footer, or nothing to summarise, leaves the cell empty instead of showing a zero.
    if (AKind == TReportSummaryKind::None || IsNull(AValue))
        return QString();
    // Comes before the column's formats, so a count over an amount column is not shown with
    // decimals.
    if (AKind == TReportSummaryKind::Count)
        return QString::number(AValue.toLongLong());
    const TReportColumn &column = fColumns[size_t(AColumn)];
    // Decimals are formatted as they are; going through a double would lose digits of long
    // amounts.
    if (IsDecimal(AValue)) {
        const QString format =
            column.SummaryFormat.isEmpty() ? column.DisplayFormat : column.SummaryFormat;
        return format.isEmpty() ? FloatToStr(AValue.value<TDecimal>())
                                : FormatFloat(format, AValue.value<TDecimal>());
    }
    double number = 0;
    if (NumberOf(AValue, number)) {
        const QString format =
            column.SummaryFormat.isEmpty() ? column.DisplayFormat : column.SummaryFormat;
        if (!format.isEmpty())
            return FormatFloat(format, number);
        return FloatToStr(number);
    }
    // Reached by a minimum or maximum that is no number, such as a date or a text.
    return FormatValue(AValue, column);
}

namespace {
// A value of a row read as a number once, for every summary over its field.
struct TNumber {
    bool Ok = false;
    bool Whole = true;
    double Value = 0;
    // A decimal or whole number, kept exactly as well.
    bool Exact = false;
    TDecimal Decimal;

    void Read(const QVariant &AValue) {
        const int type = AValue.typeId();
        if (type == QMetaType::Double) {
            // The common case, read without the general conversion.
            Ok = !AValue.isNull();
            Whole = false;
            // Decimal still holds what an earlier row left there; Exact being false keeps it from
            // being used.
            Exact = false;
            Value = *static_cast<const double *>(AValue.constData());
            return;
        }
        Ok = NumberOf(AValue, Value);
        Whole = IsWholeType(type);
        Exact = Ok && ExactNumberOf(AValue, Decimal);
    }
};

// What a summary gathers over rows, and how two groups' gatherings combine.
struct TAccumulator {
    double Sum = 0;
    qint64 Numbers = 0;
    // Starts as true, so a sum over no numbers comes out as the whole number 0.
    bool Whole = true;
    QVariant Best; // the minimum or maximum so far
    // The sum of amounts to their last digit, while every value is exact.
    TDecimal ExactSum;
    bool Exact = true;

    // A value already read as a number (or found to be none).
    void AddNumber(const TNumber &ANumber) {
        // A value that is no number is left out of the divisor as well: 10, null and 20 average to
        // 30 / 2 = 15, not 10.
        if (!ANumber.Ok)
            return;
        Whole = Whole && ANumber.Whole;
        // The floating sum runs along even while the exact one holds, because it has to take over
        // at any row where exactness ends.
        Sum += ANumber.Value;
        ++Numbers;
        AddExact(ANumber.Exact, ANumber.Decimal);
    }
    void AddExact(bool AExact, const TDecimal &AValue) {
        // Exactness does not come back once lost: ExactSum then lacks some of the values and must
        // not be used.
        if (!Exact)
            return;
        if (!AExact) {
            Exact = false;
            return;
        }
        try {
            ExactSum += AValue;
        } catch (const EConvertError &) {
            Exact = false; // beyond 38 digits: the floating sum stands
        }
    }

    void Add(const QVariant &AValue, const TNumber &ANumber, TReportSummaryKind AKind,
             TReportValueKind AValueKind) {
        // A count gathers nothing here; Result takes it from the number of rows.
        if (AKind == TReportSummaryKind::Sum || AKind == TReportSummaryKind::Average)
            AddNumber(ANumber);
        else if (AKind == TReportSummaryKind::Min || AKind == TReportSummaryKind::Max)
            Keep(AValue, AKind, AValueKind);
    }

    void Keep(const QVariant &AValue, TReportSummaryKind AKind, TReportValueKind AValueKind) {
        if (IsNull(AValue))
            return;
        // The first value that is not null starts the comparison; of equal values the one met
        // first is kept.
        if (IsNull(Best)) {
            Best = AValue;
            return;
        }
        const int cmp = CompareValues(AValue, Best, AValueKind);
        if (AKind == TReportSummaryKind::Min ? cmp < 0 : cmp > 0)
            Best = AValue;
    }

    // Adds a child group's gathering to its parent's. The sums and the number of values are
    // merged, not the averages, so groups of 10 and 20, 30 give 60 / 3 = 20 and not the mean of 10
    // and 25. A child that lost exactness takes it from the parent too, and an empty minimum or
    // maximum is passed over by Keep.
    void Merge(const TAccumulator &AOther, TReportSummaryKind AKind, TReportValueKind AValueKind) {
        Sum += AOther.Sum;
        Numbers += AOther.Numbers;
        Whole = Whole && AOther.Whole;
        AddExact(AOther.Exact, AOther.ExactSum);
        if (AKind == TReportSummaryKind::Min || AKind == TReportSummaryKind::Max)
            Keep(AOther.Best, AKind, AValueKind);
    }

    QVariant Result(TReportSummaryKind AKind, qint64 ARows) const {
        switch (AKind) {
        case TReportSummaryKind::Count:
            return ARows;
        case TReportSummaryKind::Sum:
            // Whole values give a whole result, so a sum of integers does not turn into a decimal
            // or a double.
            if (Whole)
                return Exact ? QVariant(ExactSum.ToInt64()) : QVariant(qint64(Sum));
            return Exact ? QVariant::fromValue(ExactSum) : QVariant(Sum);
        case TReportSummaryKind::Average:
            // Without a number there is no average; this also keeps the division below from
            // dividing by zero.
            if (Numbers <= 0)
                return QVariant();
            // When the exact division gives no result, the floating mean below is returned.
            if (Exact)
                if (const auto mean = TDecimal::Divide(ExactSum, TDecimal(Numbers), 12))
                    return QVariant::fromValue(mean->Normalised());
            return QVariant(Sum / double(Numbers));
        case TReportSummaryKind::Min:
        case TReportSummaryKind::Max:
            return Best;
        default:
            return QVariant();
        }
    }
};

bool NeedsValues(TReportSummaryKind AKind) {
    return AKind != TReportSummaryKind::None && AKind != TReportSummaryKind::Count;
}
} // namespace

void TReportGridModel::ComputeFooter() {
    // Also fills the group footers in the same pass, if there are any and they are not ready.
    ComputeSummaries(true);
}

void TReportGridModel::ComputeGroupSummaries() const {
    ComputeSummaries(false);
}

// With AFooter it computes the grid footer, and the group footers when a column has one and they
// are not ready. Without it just the group footers are computed. It is const because
// GroupSummaries calls it on first use.
void TReportGridModel::ComputeSummaries(bool AFooter) const {
    const size_t columns = fColumns.size();
    const size_t groups = fGroups.size();
    // Group footers show beside every group, open or closed, so they are
    // gathered in the same pass as the grid footer whenever there are any.
    const bool withGroups =
        groups > 0 && !fGroupSummariesReady && (!AFooter || HasGroupSummaries());
    struct TRead {
        size_t Column;
        int Field;
        TReportSummaryKind Kind = TReportSummaryKind::None;
        TReportValueKind ValueKind = TReportValueKind::Auto;
        size_t Slot = 0; // the field's number of the row, read once for all its summaries
    };
    std::vector<TRead> footer, grouped;
    for (size_t c = 0; c < columns; ++c) {
        const int field = FieldIndex(int(c));
        // A column without a field has no values to read, but it can still show a count, which is
        // filled in after the pass.
        if (field < 0)
            continue;
        if (AFooter && NeedsValues(fColumns[c].Footer))
            footer.push_back({c, field});
        if (withGroups && NeedsValues(fColumns[c].GroupFooter))
            grouped.push_back({c, field});
    }
    for (TRead &read : footer) {
        read.Kind = fColumns[read.Column].Footer;
        read.ValueKind = fColumns[read.Column].Kind;
    }
    for (TRead &read : grouped) {
        read.Kind = fColumns[read.Column].GroupFooter;
        read.ValueKind = fColumns[read.Column].Kind;
    }
    std::vector<int> numberFields; // the fields summed or averaged, each once
    // Gives summaries over the same field one shared slot: sums over fields 4 and 7 and a group
    // average over 4 get slots 0, 1 and 0, so field 4 is converted once per row.
    auto slotOf = [&](TRead &read) {
        if (read.Kind != TReportSummaryKind::Sum && read.Kind != TReportSummaryKind::Average)
            return;
        const auto it = std::find(numberFields.begin(), numberFields.end(), read.Field);
        // For a new field the iterator is at the end, so this is the index push_back fills next.
        // It must be worked out first, as push_back may invalidate the iterator.
        read.Slot = size_t(it - numberFields.begin());
        if (it == numberFields.end())
            numberFields.push_back(read.Field);
    };
    for (TRead &read : footer)
        slotOf(read);
    for (TRead &read : grouped)
        slotOf(read);
    std::vector<TNumber> numbers(numberFields.size());
    std::vector<TAccumulator> footerAcc(columns);
    // One flat table, with the summaries of a group side by side: with 3 group summaries, summary
    // 1 of group 2 lies at 2 * 3 + 1 = 7.
    std::vector<TAccumulator> groupAcc(groups * grouped.size());
    // Every row counts, so the rows are read in the order they lie in memory;
    // each row goes into its innermost group.
    const int rowCount = fData.RecordCount();
    // The rows a filter hides count in no summary.
    const bool filtered = fOrder.size() != size_t(rowCount);
    // When the footers are nothing but counts, the pass over the rows is skipped altogether.
    if (!footer.empty() || !grouped.empty())
        for (int r = 0; r < rowCount; ++r) {
            // A negative position marks a row that the filter hides.
            if (filtered && fPosition[size_t(r)] < 0)
                continue;
            const std::vector<QVariant> &row = fData.Row(r);
            for (size_t n = 0; n < numberFields.size(); ++n)
                numbers[n].Read(row[size_t(numberFields[n])]);
            for (const TRead &read : footer)
                footerAcc[read.Column].Add(row[size_t(read.Field)], numbers[read.Slot], read.Kind,
                                           read.ValueKind);
            const int g = grouped.empty() ? -1 : fRowGroup[size_t(r)];
            // A row that belongs to no group has counted for the grid footer above and goes no
            // further.
            if (g < 0)
                continue;
            TAccumulator *acc = &groupAcc[size_t(g) * grouped.size()];
            for (size_t k = 0; k < grouped.size(); ++k)
                acc[k].Add(row[size_t(grouped[k].Field)], numbers[grouped[k].Slot], grouped[k].Kind,
                           grouped[k].ValueKind);
        }

    if (AFooter) {
        fFooter.Values.assign(columns, QVariant());
        fFooter.Texts.assign(columns, QString());
        for (size_t c = 0; c < columns; ++c) {
            // The count is the number of shown rows. A column without a footer gets an empty value
            // and so an empty text.
            fFooter.Values[c] = footerAcc[c].Result(fColumns[c].Footer, qint64(fOrder.size()));
            fFooter.Texts[c] = SummaryText(int(c), fColumns[c].Footer, fFooter.Values[c]);
        }
        fFooter.Ready = true;
        // Runs after the loop, so a rule for one column can read the figures of the others.
        RunRules(-1, -1, 0, int(fOrder.size()), fFooter);
    }
    if (!withGroups)
        return;

    // Each group into its parent: a parent is made before its children.
    for (size_t g = groups; g-- > 0;) {
        // The loop runs from the last group to the first. Children come after their parent, so a
        // group has taken in its own children before it is added to its parent. With 3 groups the
        // order is 2, 1, 0; the test comes before the decrement, so the unsigned index does not
        // wrap below zero.
        const int parent = fGroups[g].Parent;
        if (parent < 0)
            continue;
        for (size_t k = 0; k < grouped.size(); ++k)
            groupAcc[size_t(parent) * grouped.size() + k].Merge(
                groupAcc[g * grouped.size() + k], fColumns[grouped[k].Column].GroupFooter,
                fColumns[grouped[k].Column].Kind);
    }
    fGroupSummaries.assign(groups, TSummaries{});
    for (size_t g = 0; g < groups; ++g) {
        TSummaries &s = fGroupSummaries[g];
        const TGroupNode &node = fGroups[g];
        // Taken from the group's range of positions, which makes the count independent of the pass
        // over the rows.
        const qint64 rows = node.Last - node.First;
        s.Values.assign(columns, QVariant());
        s.Texts.assign(columns, QString());
        // Counts are set apart because they are not in grouped, which holds just the summaries
        // that read values.
        for (size_t c = 0; c < columns; ++c)
            if (fColumns[c].GroupFooter == TReportSummaryKind::Count)
                s.Values[c] = rows;
        for (size_t k = 0; k < grouped.size(); ++k)
            s.Values[grouped[k].Column] = groupAcc[g * grouped.size() + k].Result(
                fColumns[grouped[k].Column].GroupFooter, rows);
        for (size_t c = 0; c < columns; ++c)
            s.Texts[c] = SummaryText(int(c), fColumns[c].GroupFooter, s.Values[c]);
        s.Ready = true;
        RunRules(node.Level, int(g), node.First, node.Last, s);
    }
    // Set last. Until then GroupSummaries would start the computation again, so a rule has to take
    // its figures from its scope and not from the model's group footers.
    fGroupSummariesReady = true;
}

void TReportGridModel::ResetGroupSummaries() {
    fGroupSummaries.clear();
    fGroupSummariesReady = false;
}

void TReportGridModel::RunRules(int ALevel, int AGroup, int AFirst, int ALast,
                                TSummaries &ASummaries) const {
    // The rules run in the order they were added. Level and group are -1 for the grid footer.
    for (const TReportFooterRule &rule : fRules) {
        TReportSummaryScope scope(*this, ALevel, AGroup, AFirst, ALast, ASummaries.Values,
                                  ASummaries.Texts);
        rule(scope);
    }
}

// AGroup is not checked here; the callers test its range first. The reference points into the
// cache and does not survive a reset.
const TReportGridModel::TSummaries &TReportGridModel::GroupSummaries(int AGroup) const {
    if (!fGroupSummariesReady)
        ComputeGroupSummaries();
    return fGroupSummaries[size_t(AGroup)];
}

void TReportGridModel::SetFooterKind(int AColumn, TReportSummaryKind AKind) {
    if (AColumn < 0 || AColumn >= int(fColumns.size()))
        return;
    fColumns[size_t(AColumn)].Footer = AKind;
    // The grid footer has no row in the tree, so the model is not reset and a signal is enough.
    ComputeFooter();
    emit SummariesChanged();
}

void TReportGridModel::SetGroupFooterKind(int AColumn, TReportSummaryKind AKind) {
    if (AColumn < 0 || AColumn >= int(fColumns.size()))
        return;
    // Whether groups have a footer row changes the tree itself.
    beginResetModel();
    fColumns[size_t(AColumn)].GroupFooter = AKind;
    // Dropped, not recomputed: the next question for a group footer gathers them again with the
    // new kind.
    ResetGroupSummaries();
    endResetModel();
    emit Regrouped();
}

QVariant TReportGridModel::FooterValue(int AColumn) const {
    // Before the first ComputeFooter the list is empty, so the check against its own size gives an
    // empty value.
    return AColumn >= 0 && AColumn < int(fFooter.Values.size()) ? fFooter.Values[size_t(AColumn)]
                                                                : QVariant();
}

QString TReportGridModel::FooterText(int AColumn) const {
    return AColumn >= 0 && AColumn < int(fFooter.Texts.size()) ? fFooter.Texts[size_t(AColumn)]
                                                               : QString();
}

QVariant TReportGridModel::GroupValue(int AGroup, int AColumn) const {
    if (AGroup < 0 || AGroup >= int(fGroups.size()) || AColumn < 0 ||
        AColumn >= int(fColumns.size()))
        return QVariant();
    // The first call after a reset computes the footers of all the groups, not of this one alone.
    return GroupSummaries(AGroup).Values[size_t(AColumn)];
}

QString TReportGridModel::GroupFooterText(int AGroup, int AColumn) const {
    if (AGroup < 0 || AGroup >= int(fGroups.size()) || AColumn < 0 ||
        AColumn >= int(fColumns.size()))
        return QString();
    return GroupSummaries(AGroup).Texts[size_t(AColumn)];
}

void TReportGridModel::AddFooterRule(TReportFooterRule ARule) {
    fRules.push_back(std::move(ARule));
    beginResetModel();
    // Must come before ComputeFooter, which fills the group footers in its pass just when they are
    // not ready; the other way round they would be computed and thrown away, or kept from before
    // the rule.
    ResetGroupSummaries();
    ComputeFooter();
    endResetModel();
    emit Regrouped();
    emit SummariesChanged();
}

void TReportGridModel::ClearFooterRules() {
    fRules.clear();
    beginResetModel();
    ResetGroupSummaries();
    // Computing anew replaces the texts that the removed rules had set.
    ComputeFooter();
    endResetModel();
    emit Regrouped();
    emit SummariesChanged();
}
