#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QWidget;
class TDataSet;

// The modal report windows the document checks before saving open (the
// waybill and invoice-request control reports, the order-block report, the
// stock-limit report): one small seam, so that the checks do not know the
// report forms and a test can stand in for the user.

// What a check hands to its report: the report's form name, its inputs by
// the names the report forms take them (StokIDs, DepoID, BelgeTarihi,
// IrsaliyeIDs, HareketTipID), and, for a report that shows the check's own
// rows, those rows (valid while the report is open).
struct TCheckReport {
    QString FormName;
    QHash<QString, QString> Values;
    const TDataSet *Rows = nullptr;
};

// How the report was closed: with OK (the user goes on) or otherwise, and
// the request the user picked in the request report (empty for none) with
// its kind.
struct TCheckReportAnswer {
    bool Ok = true;
    QString BelgeID;
    int FatType = 0;
};

// A report form implements this beside being a QDialog: it takes the
// check's inputs before it is shown and gives its answer after it closed.
class ICheckReport {
public:
    virtual ~ICheckReport() = default;
    virtual void SetCheckReport(const TCheckReport &AReport) = 0;
    virtual TCheckReportAnswer CheckReportAnswer() const = 0;
};

using TCheckReportOpener =
    std::function<TCheckReportAnswer(QWidget *AParent, const TCheckReport &AReport)>;

// Opens the report through the installed opener. The program's opener makes
// the report's form through the form registry by its name and runs it
// modally through the prompt; while the program has no such form (or it is
// no dialog taking a check report), the check goes on as if it had been
// closed with OK and nothing picked.
TCheckReportAnswer OpenCheckReport(QWidget *AParent, const TCheckReport &AReport);
// The installed opener; a test sets its own and puts the empty one back,
// which means the program's.
TCheckReportOpener &CheckReportOpener();
