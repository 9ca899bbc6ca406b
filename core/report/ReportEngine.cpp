/*
 * Turns a report design and its bound data sets into prepared sheets, with text evaluated and
 * objects placed in sheet coordinates. Prepare makes a fresh TLayout for each run; Run sorts a
 * page's bands into sections, opens a sheet, lays out the rows and closes the sheet. Bands are
 * built first and placed afterwards, so their final height is known before a sheet break is
 * decided. While texts are evaluated, the expression code calls back into the layout, which
 * answers from shared state: the row cursors, the current scope and the sheets so far. That state
 * must therefore be set before a band is built.
 */
#include "core/report/ReportEngine.h"

#include "core/db/DataSet.h"
#include "core/report/Barcode.h"
#include "core/report/ReportExpression.h"
#include "core/report/ReportText.h"
#include "core/text/TextRoutines.h"

#include <QDate>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {
// Tolerance in mm for comparing positions, so that rounding doesn't push out a band that exactly
// fills the sheet or separate two objects that touch.
constexpr double kEpsilon = 1e-6;

// Data set names match whatever their case because binding, cursor and lookup all go through this
// key.
QString Key(const QString &name) {
    return name.toUpper();
}

// Master and detail keys compare as text, numbers in one shape whatever their
// type (5 and 5.0 are one key).
QString KeyText(const QVariant &v) {
    // 17 significant digits keep different doubles apart. A number 5 also gives the text "5", so
    // it meets a text key "5".
    if (IsNumber(v))
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

// Good for one Run only, since that moves the pages out. It keeps pointers to bands and objects
// inside the engine's design, so the design must stay unchanged while it lives.
class TReportEngine::TLayout : public TExpressionContext {
public:
    TLayout(TReportEngine &engine, int totalPages) : E(engine), fTotalPages(totalPages) {}

    TPreparedPages Run() {
        for (const TReportPage &page : E.fDesign.Pages) {
            fPage = &page;
            // A data set without an entry reads row 0, so clearing puts all of them back on their
            // first row for each design page.
            fCursor.clear();
            // Must come before StartSheet, which prints the titles and headers collected here and
            // reserves room for the footers.
            BuildSections(page);
            StartSheet(true);
            for (int i = 0; i < int(fSections.size()); ++i)
                RunSection(i);
            // Summaries go through PlaceBand like data rows, so they too move to a new sheet when
            // there is no room left.
            for (const TReportBand *b : fSummaries)
                PlaceBand(*b, AllRowsScope());
            EndSheet();
        }
        // A member isn't moved out implicitly on return; without the move all sheets would be
        // copied.
        return std::move(fOut);
    }

    // The format reaches expression values only; literal pieces are added as they stand.
    QString EvalText(const QString &text, const QString &format) {
        const TTextTemplate &t = Template(text);
        QString out;
        for (const TTextTemplate::TPiece &p : t.Pieces)
            out += p.Expression ? ValueToText(EvaluateExpression(*p.Expression, *this), format)
                                : p.Literal;
        return out;
    }

    // ---- what expressions read

    QVariant Field(const QString &dataSet, const QString &field) override {
        const TDataSet *ds = DataSet(dataSet);
        if (!ds->HasField(field))
            throw EReportError(QStringLiteral("Alan bulunamadı: %1.\"%2\"").arg(dataSet, field));
        // Row 0 is the default for a data set whose band hasn't run yet. With no records, 0 >= 0
        // holds and the field reads as null instead of raising an error, though an unknown field
        // name has already thrown.
        const int row = fCursor.value(Key(dataSet), 0);
        if (row < 0 || row >= ds->RecordCount())
            return {};
        return ds->Value(row, field).Value();
    }

    // The order of the lookups is the precedence: built-in names first, then row variables, then
    // plain ones. A plain variable called "date" is thus hidden by the built-in one.
    QVariant Name(const QString &name) override {
        // Sheets are counted across all design pages. The lower bound of 1 serves EvaluateText,
        // where no sheet has been opened.
        if (SameName(name, QStringLiteral("Page")))
            return qMax(1, int(fOut.size()));
        if (SameName(name, QStringLiteral("TotalPages")))
            return fTotalPages;
        if (SameName(name, QStringLiteral("Date")))
            return QDate::currentDate();
        // The callback reads through Field and so sees the cursors of this moment, including the
        // row an aggregate is visiting.
        if (const auto row = E.fRowVariables.constFind(name.toUpper());
            row != E.fRowVariables.constEnd())
            return row.value()([this](const QString &ADataSet, const QString &AField) {
                return Field(ADataSet, AField);
            });
        const auto exact = E.fVariables.constFind(name);
        if (exact != E.fVariables.constEnd())
            return exact.value();
        // The map is case-sensitive, so an exact match wins and only then does the first key that
        // differs in case count.
        for (auto it = E.fVariables.constBegin(); it != E.fVariables.constEnd(); ++it)
            if (SameName(it.key(), name))
                return it.value();
        throw EReportError(QStringLiteral("Bilinmeyen değişken: %1").arg(name));
    }

    // Visits each row of the scope, moves the cursors there and evaluates the argument, keeping
    // integer, exact and double tallies side by side. The result uses the most precise tally that
    // held for all rows. Nulls take part as 0: AVG over 4, null and 8 is 12 / 3 = 4.
    QVariant Aggregate(TAggregate function, const TExprNode *arg, const QString &band) override {
        // Evaluating the argument can come back here through a nested aggregate; the flag stops
        // that, for COUNT as well, as it is tested first.
        if (fInAggregate)
            throw EReportError(QStringLiteral("Toplama işlevleri iç içe kullanılamaz"));
        const std::vector<TRowRef> rows = ScopeRows(band);
        // COUNT needs no values and has no argument node, so it must return before arg is
        // dereferenced.
        if (function == TAggregate::Count)
            return qlonglong(rows.size());

        // The loop moves cursors that the surrounding band still reads from, so they are put back
        // on the normal and on the error path.
        const QHash<QString, int> saved = fCursor;
        fInAggregate = true;
        double sum = 0;
        qlonglong intSum = 0;
        bool allIntegers = true;
        double low = 0;
        double high = 0;
        int count = 0;
        // Amounts add up exactly while every value is an exact number.
        TDecimal exactSum, exactLow, exactHigh;
        bool allExact = true;
        try {
            for (const TRowRef &r : rows) {
                const TSection &s = fSections[size_t(r.Section)];
                // Both cursors are set, so that one argument can combine master and detail fields
                // of the same row.
                SetCursor(s.Master, r.MasterRow);
                if (r.DetailRow >= 0)
                    SetCursor(r.Band, r.DetailRow);
                const QVariant v = EvaluateExpression(*arg, *this);
                const double x = ToNumber(v);
                // A null leaves the integer tally valid: 2, null and 3 still add up to the integer
                // 5. Other types end it, and the sum then comes from the exact or the double
                // tally.
                if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                    intSum += v.toLongLong();
                else if (v.isValid() && !v.isNull())
                    allIntegers = false;
                sum += x;
                low = count == 0 ? x : qMin(low, x);
                high = count == 0 ? x : qMax(high, x);
                // Once one value has no exact form, allExact stays false and later rows skip the
                // conversion; the double tallies carry on for all rows.
                if (const auto d = allExact ? ToExactNumber(v) : std::nullopt) {
                    try {
                        exactSum += *d;
                    } catch (const EConvertError &) {
                        allExact = false; // beyond 38 digits
                    }
                    exactLow = count == 0 ? *d : std::min(exactLow, *d);
                    exactHigh = count == 0 ? *d : std::max(exactHigh, *d);
                } else {
                    allExact = false;
                }
                ++count;
            }
        } catch (...) {
            // The guard and the cursors are reset before rethrowing, so the error doesn't leave
            // the layout in the middle of an aggregate.
            fInAggregate = false;
            fCursor = saved;
            throw;
        }
        fInAggregate = false;
        fCursor = saved;
        switch (function) {
        case TAggregate::Sum:
            // Also the result for an empty scope: no row cleared the flag, so the sum is the
            // integer 0.
            if (allIntegers)
                return QVariant(intSum);
            return allExact ? QVariant::fromValue(exactSum) : QVariant(sum);
        case TAggregate::Avg:
            if (count == 0)
                return 0.0;
            // If the exact division yields no value, control falls through to the double quotient
            // below.
            if (allExact)
                if (const auto mean =
                        TDecimal::Divide(exactSum, TDecimal(qint64(count)), kQuotientDecimals))
                    return QVariant::fromValue(mean->Normalised());
            return sum / count;
        case TAggregate::Min:
            // When all values are integers or null, the double is returned rather than a decimal;
            // an empty scope gives 0.
            return allExact && !allIntegers ? QVariant::fromValue(exactLow) : QVariant(low);
        case TAggregate::Max:
            return allExact && !allIntegers ? QVariant::fromValue(exactHigh) : QVariant(high);
        case TAggregate::Count:
            break;
        }
        return {};
    }

private:
    // A master band with the bands that depend on it. Headers and Footers have the same length,
    // and the same index means the same group level.
    struct TSection {
        const TReportBand *Master = nullptr;
        std::vector<const TReportBand *> Headers; // outermost first
        std::vector<const TReportBand *> Footers; // per header level, null where none
        std::vector<const TReportBand *> Details;
    };
    // One data row laid out: a master row, or a detail row under a master row.
    struct TRowRef {
        const TReportBand *Band = nullptr;
        // Index into fSections, valid only until BuildSections starts the next design page.
        int Section = 0;
        int MasterRow = 0;
        // -1 marks a master row; detail rows carry their row in the detail data set.
        int DetailRow = -1;
    };
    // The rows an aggregate counts.
    struct TScope {
        // None finds no rows, as in EvaluateText or on a page without data sections. Rows takes
        // the listed master rows of Section, and Sheet takes what fSheetRows holds at the time of
        // evaluation.
        enum class TKind { None, Rows, Sheet };
        TKind Kind = TKind::None;
        int Section = -1;
        std::vector<int> MasterRows;
    };

    // ---- data sets and templates

    const TDataSet *DataSet(const QString &name) const {
        const TDataSet *ds = E.fDataSets.value(Key(name), nullptr);
        if (!ds)
            throw EReportError(QStringLiteral("Veri kümesi bulunamadı: %1").arg(name));
        return ds;
    }

    // A band without a data set is accepted and ignored, so callers needn't test for an unbound
    // master.
    void SetCursor(const TReportBand *band, int row) {
        if (band && !band->DataSet.isEmpty())
            fCursor[Key(band->DataSet)] = row;
    }

    int RowCount(const TSection &s) const {
        // A master band without a data set is laid out exactly once, as if it had one row.
        return s.Master->DataSet.isEmpty() ? 1 : DataSet(s.Master->DataSet)->RecordCount();
    }

    // Parsed templates are kept by their text, since a band's texts are evaluated again for each
    // of its rows.
    const TTextTemplate &Template(const QString &text) {
        auto it = fTemplates.find(text);
        if (it == fTemplates.end())
            it = fTemplates.emplace(text, ParseTemplate(text)).first;
        return it->second;
    }

    // Finds the detail rows under one master row. The first call for a band indexes the whole
    // detail set, later calls only look up: detail keys 1, 2, 1 give "1" -> rows 0 and 2, "2" ->
    // row 1. Without a key on either side, each master row gets all detail rows. The reference
    // holds until BuildSections clears the index.
    const std::vector<int> &DetailRows(const TSection &s, const TReportBand *detail,
                                       int masterRow) {
        auto &index = fDetailIndex[detail];
        const TDataSet *dds = DataSet(detail->DataSet);
        if (!index.Built) {
            index.Built = true;
            if (detail->MasterKey.isEmpty() || detail->DetailKey.isEmpty()) {
                for (int i = 0; i < dds->RecordCount(); ++i)
                    index.All.push_back(i);
            } else {
                if (!dds->HasField(detail->DetailKey))
                    throw EReportError(QStringLiteral("Alan bulunamadı: %1.\"%2\"")
                                           .arg(detail->DataSet, detail->DetailKey));
                for (int i = 0; i < dds->RecordCount(); ++i)
                    index.ByKey[KeyText(dds->Value(i, detail->DetailKey).Value())].push_back(i);
            }
        }
        if (detail->MasterKey.isEmpty() || detail->DetailKey.isEmpty())
            return index.All;
        if (s.Master->DataSet.isEmpty())
            throw EReportError(
                QStringLiteral("%1: ana veri bandının veri kümesi yok").arg(detail->Name));
        const TDataSet *mds = DataSet(s.Master->DataSet);
        if (!mds->HasField(detail->MasterKey))
            throw EReportError(QStringLiteral("Alan bulunamadı: %1.\"%2\"")
                                   .arg(s.Master->DataSet, detail->MasterKey));
        const QString key = KeyText(mds->Value(masterRow, detail->MasterKey).Value());
        const auto found = index.ByKey.constFind(key);
        // The function returns a reference, so "no rows" must be a member and not a temporary.
        return found == index.ByKey.constEnd() ? fNoRows : found.value();
    }

    // ---- structure of a page

    void BuildSections(const TReportPage &page) {
        // One layout serves all design pages in turn, so whatever the previous page left behind
        // goes first.
        fSections.clear();
        fTitles.clear();
        fHeaders.clear();
        fSummaries.clear();
        fFooters.clear();
        fDetailIndex.clear();
        std::vector<const TReportBand *> pendingGroups;
        int current = -1; // the section that detail bands and group footers join
        int footersSeen = 0;
        auto name = [](const TReportBand &b) {
            return b.Name.isEmpty() ? BandTypeName(b.Type) : b.Name;
        };
        for (const TReportBand &b : page.Bands) {
            switch (b.Type) {
            case TBandType::ReportTitle:
                fTitles.push_back(&b);
                break;
            case TBandType::PageHeader:
                fHeaders.push_back(&b);
                break;
            case TBandType::PageFooter:
                fFooters.push_back(&b);
                break;
            case TBandType::Summary:
                fSummaries.push_back(&b);
                break;
            case TBandType::GroupHeader:
                pendingGroups.push_back(&b);
                // A group header ends the section before it: a detail band or group footer is
                // refused until the next master band has come.
                current = -1;
                break;
            case TBandType::MasterData: {
                TSection s;
                s.Master = &b;
                s.Headers = std::move(pendingGroups);
                // Levels whose footer never turns up stay null, which RunSection tests before
                // placing them.
                s.Footers.assign(s.Headers.size(), nullptr);
                // The vector was moved from just above; clearing gives it a defined empty state
                // for the next groups.
                pendingGroups.clear();
                fSections.push_back(std::move(s));
                current = int(fSections.size()) - 1;
                footersSeen = 0;
                break;
            }
            case TBandType::DetailData:
                if (current < 0)
                    throw EReportError(
                        QStringLiteral("Detay bandı %1 bir ana veri bandının ardından gelmeli")
                            .arg(name(b)));
                if (b.DataSet.isEmpty())
                    throw EReportError(
                        QStringLiteral("Detay bandı %1 bir veri kümesine bağlı değil")
                            .arg(name(b)));
                fSections[size_t(current)].Details.push_back(&b);
                break;
            case TBandType::GroupFooter: {
                if (current < 0 || footersSeen >= int(fSections[size_t(current)].Headers.size()))
                    throw EReportError(
                        QStringLiteral("Grup alt bandı %1 bir grup başlığına bağlı değil")
                            .arg(name(b)));
                TSection &s = fSections[size_t(current)];
                // Footers close from the inside out. With headers A, B the first footer goes to
                // index 2 - 1 - 0 = 1 (B) and the second to index 0 (A).
                s.Footers[s.Headers.size() - 1 - size_t(footersSeen)] = &b;
                ++footersSeen;
                break;
            }
            }
        }
        // Group headers left over here have no master band after them and so no rows to group.
        if (!pendingGroups.empty())
            throw EReportError(QStringLiteral("Grup başlığı %1 bir ana veri bandına bağlı değil")
                                   .arg(name(*pendingGroups.front())));
    }

    // ---- sheets

    double PrintableHeight() const {
        // With a height of 297 and margins of 10 each, 277 mm remain.
        return fPage->Height() - fPage->MarginTop - fPage->MarginBottom;
    }

    // Opens an empty sheet and makes it the one Put writes to. The footer height is taken off
    // first, so that bands are measured against the room really left: 277 mm with 12 mm of footers
    // gives a limit of 265.
    void StartSheet(bool first) {
        TPreparedPage sheet;
        sheet.PaperWidth = fPage->PaperWidth;
        sheet.PaperHeight = fPage->PaperHeight;
        sheet.Landscape = fPage->Landscape;
        fOut.push_back(std::move(sheet));
        fY = 0;
        // Page headers leave this false. A band too tall for a sheet is then placed under them
        // instead of being sent on to new sheets without end.
        fHasBody = false;
        fSheetRows.clear();
        double footer = 0;
        for (const TReportBand *b : fFooters)
            footer += b->Height;
        fLimit = PrintableHeight() - footer;
        if (first)
            for (const TReportBand *b : fTitles) {
                Emit(*b, AllRowsScope());
                // A title counts as body, so a first band that doesn't fit below it may still move
                // to the next sheet.
                fHasBody = true;
            }
        for (const TReportBand *b : fHeaders)
            Emit(*b, SheetScope());
    }

    // Jumps to the footer area wherever the body ended. It must run before the next StartSheet,
    // which clears the rows that footer aggregates count.
    void EndSheet() {
        double footer = 0;
        for (const TReportBand *b : fFooters)
            footer += b->Height;
        fY = PrintableHeight() - footer;
        for (const TReportBand *b : fFooters) {
            const double top = fY;
            Emit(*b, SheetScope());
            fY = top + b->Height; // a page footer keeps its designed height
        }
    }

    // Covers the master rows of the page's first section only; aggregates over a later section
    // need its band name. A page without sections keeps the kind None.
    TScope AllRowsScope() const {
        TScope s;
        if (fSections.empty())
            return s;
        s.Kind = TScope::TKind::Rows;
        s.Section = 0;
        const int n = RowCount(fSections.front());
        for (int i = 0; i < n; ++i)
            s.MasterRows.push_back(i);
        return s;
    }
    // Carries no rows itself: ScopeRows looks them up when the aggregate is evaluated.
    static TScope SheetScope() {
        TScope s;
        s.Kind = TScope::TKind::Sheet;
        return s;
    }
    // The range is half open: first 3 and last 6 cover rows 3, 4 and 5.
    static TScope RowsScope(int section, int first, int last) {
        TScope s;
        s.Kind = TScope::TKind::Rows;
        s.Section = section;
        for (int i = first; i < last; ++i)
            s.MasterRows.push_back(i);
        return s;
    }

    // ---- data sections

    void RunSection(int si) {
        // Works in two passes: the first evaluates the group conditions of all rows, the second
        // lays the rows out. Groups are runs of neighbouring rows with equal texts; nothing is
        // sorted here, so a text that returns after another one opens a new group.
        const TSection &s = fSections[size_t(si)];
        const int n = RowCount(s);
        // An empty data set prints nothing at all, not even group headers or footers.
        if (n == 0)
            return;
        const size_t levels = s.Headers.size();
        // The group texts of every row, so that a header knows its group's rows.
        std::vector<std::vector<QString>> keys(levels, std::vector<QString>(size_t(n)));
        for (int r = 0; r < n; ++r) {
            // The condition is evaluated as the row itself would see it, so both cursor and scope
            // have to be on that row.
            SetCursor(s.Master, r);
            fScope = RowsScope(si, r, r + 1);
            for (size_t l = 0; l < levels; ++l)
                keys[l][size_t(r)] = Evaluated(
                    *s.Headers[l], [&] { return EvalText(s.Headers[l]->Condition, QString()); });
        }
        // Compares the outer levels too, since an inner group ends with its outer group even when
        // its own text stays the same.
        auto sameGroup = [&](size_t level, int a, int b) {
            for (size_t k = 0; k <= level; ++k)
                if (keys[k][size_t(a)] != keys[k][size_t(b)])
                    return false;
            return true;
        };
        std::vector<int> start(levels, 0);
        for (int r = 0; r < n; ++r) {
            // The outermost level whose text changed. With rows (A,1), (A,2), (B,2), row 1 gives
            // level 1 and restarts the inner group only; row 2 gives level 0 and restarts both,
            // although the inner text is still 2. The value of levels means no change.
            size_t changed = r == 0 ? 0 : levels;
            for (size_t l = 0; r > 0 && l < levels; ++l)
                if (keys[l][size_t(r)] != keys[l][size_t(r - 1)]) {
                    changed = l;
                    break;
                }
            if (r > 0 && changed < levels) {
                // Footers read the last row of their group.
                SetCursor(s.Master, r - 1);
                // Inner footers come before outer ones. Testing before decrementing keeps the
                // unsigned counter from wrapping below 0. start still holds the old group's first
                // row, as it is updated only further down.
                for (size_t l = levels; l-- > changed;)
                    if (s.Footers[l])
                        PlaceBand(*s.Footers[l], RowsScope(si, start[l], r));
            }
            SetCursor(s.Master, r);
            for (size_t l = changed; l < levels; ++l) {
                start[l] = r;
                int end = r + 1;
                // The header prints before its rows, so the end of the group is looked up ahead
                // for its aggregates.
                while (end < n && sameGroup(l, r, end))
                    ++end;
                PlaceBand(*s.Headers[l], RowsScope(si, r, end));
            }
            // The row reference gets the band into fSheetRows, where page footer aggregates find
            // it.
            PlaceBand(*s.Master, RowsScope(si, r, r + 1), TRowRef{s.Master, si, r, -1});
            for (const TReportBand *d : s.Details) {
                // Held by reference while bands are placed. An aggregate in such a band may index
                // other detail bands meanwhile, which doesn't move this list.
                const std::vector<int> &rows = DetailRows(s, d, r);
                for (int dr : rows) {
                    SetCursor(d, dr);
                    PlaceBand(*d, RowsScope(si, r, r + 1), TRowRef{d, si, r, dr});
                }
            }
        }
        // No later row shows a change for the last groups, so they are closed here, with the
        // cursor still on the last row.
        for (size_t l = levels; l-- > 0;)
            if (s.Footers[l])
                PlaceBand(*s.Footers[l], RowsScope(si, start[l], n));
    }

    // ---- bands

    struct TBuilt {
        std::vector<TPreparedObject> Objects; // relative to the band's top left
        // Never less than the designed height; Build only raises it.
        double Height = 0;
    };

    // Puts the name of the object being built, or else of the band, in front of a report error.
    // Other exception types pass through unchanged.
    template <typename F> auto Evaluated(const TReportBand &band, F &&f) -> decltype(f()) {
        try {
            return f();
        } catch (const EReportError &e) {
            const QString where = fObject && !fObject->Name.isEmpty()
                                      ? fObject->Name
                                      : (band.Name.isEmpty() ? BandTypeName(band.Type) : band.Name);
            throw EReportError(where + QStringLiteral(": ") + e.Message);
        }
    }

    // Evaluates and measures a band without touching the sheets or fY, so PlaceBand can throw the
    // result away and build again.
    TBuilt Build(const TReportBand &band) {
        TBuilt built;
        const size_t n = band.Objects.size();
        std::vector<double> grow(n, 0);
        built.Objects.reserve(n);
        for (const TReportObject &o : band.Objects) {
            fObject = &o;
            TPreparedObject p;
            // Works on a copy: evaluated text and new positions must not reach the design, which
            // serves further rows and runs.
            p.Object = o;
            p.Band = band.Name;
            Evaluated(band, [&] {
                switch (o.Kind) {
                case TObjectKind::Text:
                    p.Object.Text = EvalText(o.Text, o.Format);
                    // The extra height the text needs, never negative: an object 5 mm high whose
                    // text takes 12 mm grows by 7.
                    if (o.CanGrow)
                        grow[built.Objects.size()] =
                            qMax(0.0, TextHeightMm(o, p.Object.Text) - o.Height);
                    break;
                case TObjectKind::Barcode:
                    if (!BarcodeTypeFromName(o.BarcodeType))
                        throw EReportError(
                            QStringLiteral("Bilinmeyen barkod tipi: %1").arg(o.BarcodeType));
                    p.Object.Text = EvalText(o.Text, QString());
                    break;
                case TObjectKind::Picture:
                    p.Image = Picture(o);
                    break;
                case TObjectKind::Line:
                case TObjectKind::Rect:
                    break;
                }
                return 0;
            });
            built.Objects.push_back(std::move(p));
        }
        // Errors raised later outside an object, as in a group condition, then name the band and
        // not the last object built.
        fObject = nullptr;

        // An object below a grown one moves down with it (when they overlap
        // across), so that a growing address pushes the lines under it.
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = i;
        // Going from top to bottom means an object's own shift is final before the objects below
        // it add to it.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return band.Objects[a].Top < band.Objects[b].Top;
        });
        std::vector<double> shift(n, 0);
        built.Height = band.Height;
        for (size_t oi = 0; oi < n; ++oi) {
            const size_t i = order[oi];
            const TReportObject &b = band.Objects[i];
            for (size_t oj = 0; oj < oi; ++oj) {
                const size_t j = order[oj];
                const TReportObject &a = band.Objects[j];
                const bool above = a.Top + a.Height <= b.Top + kEpsilon;
                const bool across = a.Left < b.Left + b.Width && b.Left < a.Left + a.Width;
                // The largest push wins, not the sum: two objects side by side that grow by 7 and
                // 3 move the one below both by 7. shift[j] passes a push on through objects that
                // didn't grow themselves.
                if (above && across)
                    shift[i] = qMax(shift[i], shift[j] + grow[j]);
            }
            TReportObject &placed = built.Objects[i].Object;
            placed.Top += shift[i];
            placed.Height += grow[i];
            // Only a moved or grown object can stretch the band; one designed to reach past the
            // bottom edge leaves its height alone.
            if (shift[i] > 0 || grow[i] > 0)
                built.Height = qMax(built.Height, placed.Top + placed.Height);
        }
        return built;
    }

    QImage Picture(const TReportObject &o) {
        // Each picture is decoded once per run and found by the address of its design object. An
        // empty picture gives a null image, not an error.
        auto it = fImages.find(&o);
        if (it == fImages.end()) {
            QImage img;
            if (!o.Picture.isEmpty() && !img.loadFromData(o.Picture))
                throw EReportError(QStringLiteral("Resim okunamadı"));
            it = fImages.emplace(&o, img).first;
        }
        return it->second;
    }

    // Puts the band at the current height without looking for room.
    void Emit(const TReportBand &band, TScope scope) {
        // StartSheet and EndSheet print through here, and PlaceBand calls those two on a sheet
        // break, so this must never break a sheet itself. The caller's scope is put back
        // afterwards.
        const TScope saved = std::exchange(fScope, std::move(scope));
        TBuilt built = Build(band);
        fScope = saved;
        Put(built);
    }

    // Turns band positions into sheet positions: with a top margin of 10 and fY at 40, an object
    // at 2 lands at 52. The objects are moved out, so a TBuilt can be put only once.
    void Put(TBuilt &built) {
        for (TPreparedObject &p : built.Objects) {
            p.Object.Left += fPage->MarginLeft;
            p.Object.Top += fPage->MarginTop + fY;
            fOut.back().Objects.push_back(std::move(p));
        }
        fY += built.Height;
    }

    // Puts a body band, on the next sheet when it does not fit on this one.
    void PlaceBand(const TReportBand &band, TScope scope, std::optional<TRowRef> row = {}) {
        const TScope saved = fScope;
        fScope = scope;
        TBuilt built = Build(band);
        // With a limit of 265, fY at 260 and a band of 8 mm, 268 is too far and the band moves on.
        // On a sheet without body it is placed regardless, as a new sheet would offer no more
        // room.
        if (fHasBody && fY + built.Height > fLimit + kEpsilon) {
            fScope = saved;
            EndSheet();
            StartSheet(false);
            fScope = scope;
            built = Build(band); // again, for the new sheet's [Page]
        }
        fScope = saved;
        Put(built);
        fHasBody = true;
        // Recorded only after a possible sheet break, so the row counts on the sheet it stands on.
        if (row)
            fSheetRows.push_back(*row);
    }

    // ---- aggregates

    const TReportBand *FindDataBand(const QString &name, int *section) const {
        // The first match in section order wins, masters before their details. The section index
        // goes back to the caller because the rows depend on it.
        for (int i = 0; i < int(fSections.size()); ++i) {
            const TSection &s = fSections[size_t(i)];
            if (SameName(s.Master->Name, name)) {
                *section = i;
                return s.Master;
            }
            for (const TReportBand *d : s.Details)
                if (SameName(d->Name, name)) {
                    *section = i;
                    return d;
                }
        }
        throw EReportError(QStringLiteral("Veri bandı bulunamadı: %1").arg(name));
    }

    // Turns the current scope and an optional band name into the rows an aggregate visits. Without
    // a name the target is the master band of the scope's section, or of the first section in
    // sheet scope.
    std::vector<TRowRef> ScopeRows(const QString &bandName) {
        std::vector<TRowRef> rows;
        int section = fScope.Kind == TScope::TKind::Rows ? fScope.Section : 0;
        const TReportBand *target = nullptr;
        if (!bandName.isEmpty())
            target = FindDataBand(bandName, &section);
        else if (section >= 0 && section < int(fSections.size()))
            target = fSections[size_t(section)].Master;
        if (!target)
            return rows;
        if (fScope.Kind == TScope::TKind::Sheet) {
            for (const TRowRef &r : fSheetRows)
                if (r.Band == target)
                    rows.push_back(r);
            return rows;
        }
        if (fScope.Kind != TScope::TKind::Rows)
            return rows;
        const TSection &s = fSections[size_t(section)];
        std::vector<int> masters;
        // Master rows of the scope mean nothing in another section, so a band named from there
        // counts over all of its section's rows.
        if (section == fScope.Section) {
            masters = fScope.MasterRows;
        } else {
            for (int i = 0; i < RowCount(s); ++i)
                masters.push_back(i);
        }
        for (int m : masters) {
            if (target == s.Master) {
                rows.push_back(TRowRef{target, section, m, -1});
                continue;
            }
            // Two master rows with 2 and 3 detail rows give 5 entries, each keeping its master row
            // for the cursor.
            for (int d : DetailRows(s, target, m))
                rows.push_back(TRowRef{target, section, m, d});
        }
        return rows;
    }

    // Only one of the two containers is filled: All when a key name is missing, ByKey otherwise.
    struct TDetailIndex {
        bool Built = false;
        std::vector<int> All;
        QHash<QString, std::vector<int>> ByKey;
    };

    TReportEngine &E;
    // 0 during the first run of Prepare, when the number of sheets isn't known yet.
    int fTotalPages = 0;
    TPreparedPages fOut;
    QHash<QString, int> fCursor; // upper-cased data set name -> row
    // Node-based maps: references into them stay valid while others are added.
    std::unordered_map<QString, TTextTemplate> fTemplates;
    std::unordered_map<const TReportObject *, QImage> fImages;
    std::unordered_map<const TReportBand *, TDetailIndex> fDetailIndex;
    const std::vector<int> fNoRows;

    const TReportPage *fPage = nullptr;
    std::vector<TSection> fSections;
    std::vector<const TReportBand *> fTitles, fHeaders, fSummaries, fFooters;

    double fY = 0;     // mm below the top margin
    double fLimit = 0; // where the page footer begins
    bool fHasBody = false;
    // Master and detail rows placed on the current sheet so far, in layout order.
    std::vector<TRowRef> fSheetRows;

    // The rows that aggregates in the band being built refer to; Emit and PlaceBand swap it for
    // each band.
    TScope fScope;
    bool fInAggregate = false;
    const TReportObject *fObject = nullptr;
};

TReportEngine::TReportEngine(TReportDesign design) : fDesign(std::move(design)) {}
TReportEngine::~TReportEngine() = default;

// Binding a name again, in whatever case, replaces the earlier data set.
void TReportEngine::SetDataSet(const QString &name, const TDataSet *data) {
    if (data)
        fDataSets.insert(Key(name), data);
    else
        fDataSets.remove(Key(name));
}

void TReportEngine::ClearDataSets() {
    fDataSets.clear();
}

void TReportEngine::SetVariable(const QString &name, const QVariant &value) {
    fVariables.insert(name, value);
}

// Stored in upper case, unlike plain variables, because Name looks these up by the upper-cased
// name. One of these hides a plain variable of the same name.
void TReportEngine::SetVariable(const QString &name,
                                std::function<QVariant(const TFieldReader &)> AValue) {
    fRowVariables.insert(name.toUpper(), std::move(AValue));
}

// Adds to the variables already set and overwrites those with the same key; the others stay.
void TReportEngine::SetVariables(const QVariantMap &values) {
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        fVariables.insert(it.key(), it.value());
}

// A first run with total 0 that yields 9 sheets is followed by one printing 9; if that also yields
// 9, it is returned. The loop is bounded, so layouts whose count keeps changing still end after
// three runs.
TPreparedPages TReportEngine::Prepare() {
    TPreparedPages pages = TLayout(*this, 0).Run();
    for (int run = 0; run < 2; ++run) {
        const int counted = int(pages.size());
        pages = TLayout(*this, counted).Run();
        if (int(pages.size()) == counted)
            break;
    }
    return pages;
}

QString TReportEngine::EvaluateText(const QString &text, const QString &format) {
    // No page is laid out here, so fields read the first row, Page is 1, TotalPages is 0 and COUNT
    // without a band name is 0.
    return TLayout(*this, 0).EvalText(text, format);
}
