#pragma once
#include "core/report/PreparedReport.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class TPrintItem;
class TReportEngine;
struct TReportDesign;

// Printing a print design entry (TPrintItem) through the report engine: its
// procedures feed the data sets "Data_0", "Data_1" ... in order, the calling
// form answers the variables the design names, and the result goes to the
// preview, the printer or a PDF file.

// Answers one variable the design reads ("PAGECOUNT", "YAZITUTAR" ...); nullopt
// when the form has no value for it, which stops the report naming the variable.
using TReportVariables = std::function<std::optional<QVariant>(const QString &AName)>;

// The variables a design reads, without the engine's own Page, TotalPages and
// Date; each name once, in the order first met.
QStringList DesignVariableNames(const TReportDesign &ADesign);

// The full path of a design inside the "Print" folder of the program folder;
// empty for a name that is no plain file name (a path, "." or "..").
QString PrintDesignPath(const QString &AFileName);

// Empty when every procedure of the entry is a read procedure of its
// connection; else the refusal naming the first one that is not. A print
// entry must never change data when someone prints.
QString CheckPrintProcedures(const TPrintItem &AItem);

// Opens the entry's procedures in order: parameters refreshed, "@ID" = AID
// where the procedure has it and an ID is given, then opened. Empty on
// success, else the text shown for the procedure that failed (its name, then
// " isimli Rutinde Hata : " and the database's text); the later ones stay shut.
QString OpenPrintProcedures(const TPrintItem &AItem, std::optional<qint64> AID);

// Loads the entry's design and lays it out over its open procedures.
// EReportError with the text to show: the missing design file, a procedure
// that is no read procedure, or the engine's fault.
TPreparedPages PrepareReport(const TPrintItem &AItem, const TReportVariables &AVariables = {});

// Previews (IsPreview) or prints (the print dialog first when IsPrinter) on
// the entry's printer: PrinterIndex, else the design's own. A fault is shown
// as an error. False when nothing came out.
bool PrintReport(const TPrintItem &AItem, const TReportVariables &AVariables = {});

// Writes the report as PDF; a fault is shown as an error. False when no file
// was written.
bool ExportReportPdf(const TPrintItem &AItem, const QString &APath,
                     const TReportVariables &AVariables = {});

// "Form.pdf" in the program folder, then the e-mail form with it and the
// subject "Form" (ReportMailSender; nothing opens while none is installed).
bool MailReport(const TPrintItem &AItem, const TReportVariables &AVariables = {});

// The designer on a design with live data: the report engine bound to the
// entry's open procedures with the design loaded (an empty design when the
// file is not there yet) and the full path it is saved under. The designer
// installs itself here; while none is installed, designing prepares the
// report and opens nothing.
using TReportDesignerHook = std::function<void(TReportEngine &AEngine, const QString &APath)>;
TReportDesignerHook &ReportDesignerHook();

// Designing an entry whose procedures are open: the design prepared once
// with "YAZITUTAR" answered by the words for 0, then the designer. A fault is
// shown as an error; false then.
bool DesignReport(const TPrintItem &AItem);

// Installs the report engine for the form bases and the label routine
// (Hooks().Print): an entry with IsDesign is designed, any other one printed
// or mailed; and the designer on live data (ReportDesignerHook). Called once
// at start-up.
void InstallPrintHooks();
