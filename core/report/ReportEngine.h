#pragma once
#include "core/report/PreparedReport.h"
#include "core/report/ReportDesign.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class TDataSet;

// Lays a design out into sheets over the data the calling form hands it.
//
// Data sets are bound by the names the design uses ("Data_0", "Data_1" ...,
// or any other name such as "dsBarkod"); the engine reads their rows and never
// moves their cursors. Outside the band bound to it a data set stands on its
// first row, and after its band on its last one, so that a title can show the
// document's header row and a summary the last line.
//
// Layout of one design page: the report title on the first sheet, then the
// page header on every sheet; the data sections (group headers, master rows,
// their detail rows, group footers) band after band, a band that no longer fits
// above the page footer going to the next sheet; the summary after the data;
// the page footer at the bottom of every sheet. A band taller than a whole
// sheet is placed on a sheet of its own and cut at its bottom.
//
// Aggregates count the master rows of the band they are written in: a group's
// rows in its header and footer, all rows in the title and summary, the rows
// laid out on the sheet in the page footer (none in the page header), the
// current row in a data band. With a band name they count that band's rows in
// the same span: a detail band's rows under those master rows.
//
// Prepare runs the layout twice: the first run counts the sheets, the second
// one prints [TotalPages]; should that change the count (a longer number that
// wraps), it runs once more.
class TReportEngine {
public:
    explicit TReportEngine(TReportDesign design);
    ~TReportEngine();
    TReportEngine(const TReportEngine &) = delete;
    TReportEngine &operator=(const TReportEngine &) = delete;

    const TReportDesign &Design() const { return fDesign; }

    // Not owned; it must live until Prepare returns. nullptr unbinds the name.
    void SetDataSet(const QString &name, const TDataSet *data);
    void ClearDataSets();
    // The bound data sets by the name they were bound under (upper case).
    const QHash<QString, const TDataSet *> &DataSets() const { return fDataSets; }

    void SetVariable(const QString &name, const QVariant &value);
    void SetVariables(const QVariantMap &values);
    const QVariantMap &Variables() const { return fVariables; }
    // A variable worked out each time the design reads it, from the rows
    // the data sets stand on then (a data band's current row): AValue reads a
    // field of a bound data set there ("frxDBDataset1", "TUTAR").
    using TFieldReader = std::function<QVariant(const QString &ADataSet, const QString &AField)>;
    void SetVariable(const QString &name, std::function<QVariant(const TFieldReader &)> AValue);

    // EReportError naming the object and the fault (an unknown data set, field
    // or variable, a bad barcode type ...).
    TPreparedPages Prepare();

    // One text with [expressions] evaluated as a text object outside any band
    // would be, with the format for its numbers.
    QString EvaluateText(const QString &text, const QString &format = QString());

private:
    class TLayout;
    friend class TLayout;
    TReportDesign fDesign;
    QHash<QString, const TDataSet *> fDataSets; // upper-cased name
    QVariantMap fVariables;
    QHash<QString, std::function<QVariant(const TFieldReader &)>> fRowVariables; // upper-cased name
};
