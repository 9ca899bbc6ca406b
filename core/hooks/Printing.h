#pragma once
#include "core/hooks/Hook.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class TDataSet;
class TPrintItem;

// Answers one variable a design reads ("PAGECOUNT" and whatever the form
// supplies); nullopt when the form has no value for it.
using TDocumentReportVariables = std::function<std::optional<QVariant>(const QString &AName)>;

// Printing a label from a report design: the stock row is the data set
// "dsBarkod", the variables "INDIRIMLIFIYAT", "INDIRIMTUTARI", "FIYAT" and
// "ACIKLAMA" are set.
struct TLabelDesignJob {
    QString DesignFile;
    const TDataSet *Stock = nullptr;
    QVariantMap Variables;
    int PrinterIndex = -1; // -1: the setting BARKODPRINTERINDEX
};

// The report engine as the form bases and the label routine drive it; it
// lives above them. Until it is installed a design cannot be read, and the
// print buttons report its file as missing.
struct TPrintHooks {
    // A print design entry whose procedures are open (the k-th feeds the data
    // set "Data_" + k) and the record's ID: printed or previewed as the entry
    // says. False when nothing came out.
    THook<bool(const TPrintItem &AItem, qint64 AID)> Report{"Print.Report"};
    // The same exported as "Form.pdf" into the program folder and handed to
    // the e-mail form.
    THook<bool(const TPrintItem &AItem, qint64 AID)> MailReport{"Print.MailReport"};
    // A document's entry laid out once: its number of pages; -1 when it failed
    // (the fault has been shown).
    THook<int(const TPrintItem &AItem, const TDocumentReportVariables &AVariables)>
        DocumentPageCount{"Print.DocumentPageCount"};
    // A document's entry previewed or printed; false when nothing came out.
    THook<bool(const TPrintItem &AItem, const TDocumentReportVariables &AVariables)> DocumentPrint{
        "Print.DocumentPrint"};
    // A document's entry written as PDF to APath; false when no file was written.
    THook<bool(const TPrintItem &AItem, const QString &APath,
               const TDocumentReportVariables &AVariables)>
        DocumentExportPdf{"Print.DocumentExportPdf"};
    // A label printed from its report design.
    THook<void(const TLabelDesignJob &AJob)> LabelDesign{"Print.LabelDesign"};
};
