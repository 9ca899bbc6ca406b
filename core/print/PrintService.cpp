/*
 * Turns a print entry into pages: it finds the design file, binds the entry's open procedures and
 * the form's variables to a report engine, and sends the prepared pages to a preview, a printer, a
 * PDF file or an e-mail. The procedures must be opened first with OpenPrintProcedures; the other
 * routines only read what is open. Lower routines throw EReportError, and the outer ones turn it
 * into a message box and a false result. InstallPrintHooks connects all this to the forms, which
 * reach it through Hooks().Print.
 */
#include "core/print/PrintService.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/outside/LabelPrinting.h"
#include "core/report/ReportDesign.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportExpression.h"
#include "core/report/ReportRender.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"

#include <QFileInfo>

namespace {
// The texts begin with a space because the name of the file or procedure is put in front of them.
const QString kDesignMissing = QStringLiteral(" Dosya Print Klasöründe Bulunamadı.!");
const QString kProcedureFailed = QStringLiteral(" isimli Rutinde Hata : ");
const QString kNotReadProcedure =
    QStringLiteral(" isimli Rutin Okuma Rutini Olmadığından Yazdırmada Kullanılamaz.!");

bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Walks an expression tree depth first and adds each variable name to the list. Names differing
// only in case count as one and keep the spelling met first: "Total" then "TOTAL" leaves "Total".
void CollectNames(const TExprNode &node, QStringList &out) {
    if (node.Kind == TExprNode::TKind::Name) {
        const QString &name = node.Ident;
        // The engine fills these three itself, so the form is not asked for them.
        const bool own = SameName(name, QStringLiteral("Page")) ||
                         SameName(name, QStringLiteral("TotalPages")) ||
                         SameName(name, QStringLiteral("Date"));
        bool seen = false;
        for (const QString &n : out)
            seen = seen || SameName(n, name);
        if (!own && !seen)
            out << name;
    }
    for (const auto &arg : node.Args)
        if (arg)
            CollectNames(*arg, out);
}

// An unacceptable name and a file that is not there end in the same message.
QString DesignPathOrThrow(const TPrintItem &AItem) {
    const QString path = PrintDesignPath(AItem.DosyaAdi());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw EReportError(AItem.DosyaAdi() + kDesignMissing);
    return path;
}

// Binds the procedures and answers the design's variables; a variable the
// form does not know is left unset, so that the engine names it.
void BindItem(TReportEngine &AEngine, const TPrintItem &AItem, const TReportVariables &AVariables) {
    // Asked again here although OpenPrintProcedures asks too, because a report can be prepared
    // without passing through that routine.
    const QString refusal = CheckPrintProcedures(AItem);
    if (!refusal.isEmpty())
        throw EReportError(refusal);
    AEngine.ClearDataSets();
    // The position in the entry decides the name a design must use: the first procedure is
    // "Data_0", the second "Data_1". The engine is given the address of the live data, so the
    // entry has to outlive its use of the engine.
    for (int k = 0; k < AItem.StoredProcCount(); ++k)
        AEngine.SetDataSet(QStringLiteral("Data_") + QString::number(k),
                           &AItem.StoredProc(k).Data());
    // With no function to ask, no variable is set at all.
    if (!AVariables)
        return;
    // The form is asked only for names the design reads. A null QVariant still counts as an answer
    // and is set; only nullopt leaves the variable out.
    for (const QString &name : DesignVariableNames(AEngine.Design()))
        if (const std::optional<QVariant> value = AVariables(name))
            AEngine.SetVariable(name, *value);
}

// An index of 0 or more overrides the printer stored in the design; a negative one means that no
// printer was chosen for the entry.
QString PrinterOf(const TPrintItem &AItem, const TReportDesign &ADesign) {
    if (AItem.PrinterIndex() >= 0)
        return PrinterNameByIndex(AItem.PrinterIndex());
    return ADesign.PrinterName;
}
} // namespace

QStringList DesignVariableNames(const TReportDesign &ADesign) {
    QStringList out;
    for (const TReportPage &page : ADesign.Pages)
        for (const TReportBand &band : page.Bands) {
            // Names in a band's condition come before those of its objects, which fixes the order
            // of the list.
            for (const auto &piece : ParseTemplate(band.Condition).Pieces)
                if (piece.Expression)
                    CollectNames(*piece.Expression, out);
            for (const TReportObject &object : band.Objects) {
                // Only the text of these two kinds is searched for expressions.
                if (object.Kind != TObjectKind::Text && object.Kind != TObjectKind::Barcode)
                    continue;
                for (const auto &piece : ParseTemplate(object.Text).Pieces)
                    if (piece.Expression)
                        CollectNames(*piece.Expression, out);
            }
        }
    return out;
}

// Refusing both slashes keeps the result directly in the Print folder: "a/b" and ".." give an
// empty path, which callers treat as a missing design.
QString PrintDesignPath(const QString &AFileName) {
    if (AFileName.isEmpty() || AFileName.contains(QLatin1Char('/')) ||
        AFileName.contains(QLatin1Char('\\')) || AFileName == QLatin1String(".") ||
        AFileName == QLatin1String(".."))
        return {};
    return ProgramFolder() + QStringLiteral("Print/") + AFileName;
}

// A procedure without a connection, or one its connection's catalogue does not list, is refused
// just like one that writes. Names for the message are taken by the same index, so ProcedureNames
// must run parallel to the procedures.
QString CheckPrintProcedures(const TPrintItem &AItem) {
    for (int k = 0; k < AItem.StoredProcCount(); ++k) {
        const TStoredProc &sp = AItem.StoredProc(k);
        const TProcDef *def =
            sp.Connection() ? sp.Connection()->Catalogue().Find(sp.ProcedureName()) : nullptr;
        if (!def || !def->ReadOnly)
            return AItem.ProcedureNames().at(k) + kNotReadProcedure;
    }
    return {};
}

QString OpenPrintProcedures(const TPrintItem &AItem, std::optional<qint64> AID) {
    // Checked before anything runs: a procedure that writes must not run at all.
    const QString refusal = CheckPrintProcedures(AItem);
    if (!refusal.isEmpty())
        return refusal;
    for (int k = 0; k < AItem.StoredProcCount(); ++k) {
        TStoredProc &sp = AItem.StoredProc(k);
        try {
            sp.Close();
            // The parameter list has to be read before "@ID" can be looked for. A procedure
            // without that parameter is opened as it is.
            sp.Parameters.Refresh();
            if (AID)
                if (TParameter *p = sp.Parameters.FindParam(QStringLiteral("@ID")))
                    p->SetValue(*AID);
            sp.Open();
        } catch (const EDatabaseError &e) {
            // Stops at the first failure: procedures before this one stay open, and those after it
            // are not touched.
            return AItem.ProcedureNames().at(k) + kProcedureFailed + e.Message;
        }
    }
    return {};
}

// Throws instead of showing a message, so each caller can choose its own result for a failure,
// such as false or -1.
TPreparedPages PrepareReport(const TPrintItem &AItem, const TReportVariables &AVariables) {
    TReportEngine engine(TReportDesign::LoadFromFile(DesignPathOrThrow(AItem)));
    BindItem(engine, AItem, AVariables);
    return engine.Prepare();
}

bool PrintReport(const TPrintItem &AItem, const TReportVariables &AVariables) {
    try {
        // Builds the engine here rather than calling PrepareReport, because the design is needed
        // afterwards for its printer name.
        TReportEngine engine(TReportDesign::LoadFromFile(DesignPathOrThrow(AItem)));
        BindItem(engine, AItem, AVariables);
        const TPreparedPages pages = engine.Prepare();
        const QString printer = PrinterOf(AItem, engine.Design());
        if (AItem.IsPreview()) {
            ReportOutput().Preview(pages, printer);
            return true;
        }
        // Prints one copy; the last argument asks for the print dialog first. The output's own
        // answer is passed on as the result.
        return ReportOutput().PrintPages(pages, printer, 1, AItem.IsPrinter());
    } catch (const EReportError &e) {
        ShowMessageForm(e.Message, mtError);
    } catch (const EDatabaseError &e) {
        ShowMessageForm(e.Message, mtError);
    }
    return false;
}

bool ExportReportPdf(const TPrintItem &AItem, const QString &APath,
                     const TReportVariables &AVariables) {
    try {
        ExportPdf(PrepareReport(AItem, AVariables), APath);
        return true;
    } catch (const EReportError &e) {
        ShowMessageForm(e.Message, mtError);
    } catch (const EDatabaseError &e) {
        ShowMessageForm(e.Message, mtError);
    }
    return false;
}

bool MailReport(const TPrintItem &AItem, const TReportVariables &AVariables) {
    // The path is the same for every report, so the name does not tell which report the file
    // holds.
    const QString file = ProgramFolder() + QStringLiteral("Form.pdf");
    if (!ExportReportPdf(AItem, file, AVariables))
        return false;
    if (const auto &send = Hooks().Mail.SendFile)
        send(file, QStringLiteral("Form"));
    // True means that the PDF was written, even when no mail hook is installed and nothing is
    // sent.
    return true;
}

TReportDesignerHook &ReportDesignerHook() {
    // Created on first use, so it can be filled from any start-up code regardless of the order in
    // which source files are initialised.
    static TReportDesignerHook hook;
    return hook;
}

bool DesignReport(const TPrintItem &AItem) {
    try {
        const QString path = PrintDesignPath(AItem.DosyaAdi());
        // Only a bad name stops here. A good name without a file starts from an empty design,
        // which is how a new design begins.
        if (path.isEmpty())
            throw EReportError(AItem.DosyaAdi() + kDesignMissing);
        TReportEngine engine(QFileInfo(path).isFile() ? TReportDesign::LoadFromFile(path)
                                                      : TReportDesign::Empty());
        // Document forms supply the amount in words; here there is no document.
        // The other variables of a document form print empty, so that the
        // designer still opens on the live data.
        BindItem(engine, AItem, [](const QString &AName) -> std::optional<QVariant> {
            if (SameName(AName, QStringLiteral("YAZITUTAR")))
                return AmountToWords(0.0);
            // A null value rather than nullopt: the variable counts as answered and does not stop
            // the report.
            return QVariant();
        });
        // The pages are dropped; the run is there to bring out the engine's errors before the
        // designer opens.
        engine.Prepare();
        if (const TReportDesignerHook &designer = ReportDesignerHook())
            designer(engine, path);
        return true;
    } catch (const EReportError &e) {
        ShowMessageForm(e.Message, mtError);
    } catch (const EDatabaseError &e) {
        ShowMessageForm(e.Message, mtError);
    }
    return false;
}

// Prints a label design on a printer chosen in three steps: the job's index, else the index in the
// settings, else the printer named in the design. Without any installed printer the design's name
// is kept.
static void PrintLabelDesign(const TLabelDesignJob &AJob) {
    try {
        TReportEngine engine(TReportDesign::LoadFromFile(AJob.DesignFile));
        engine.SetDataSet(QStringLiteral("dsBarkod"), AJob.Stock);
        engine.SetVariables(AJob.Variables);
        QString printer = engine.Design().PrinterName;
        // An empty name at index 0 is taken to mean that no printer is installed.
        const bool hasPrinters = !PrinterNameByIndex(0).isEmpty();
        if (AJob.PrinterIndex != -1 && hasPrinters) {
            printer = PrinterNameByIndex(AJob.PrinterIndex);
        } else {
            bool ok = false;
            const int index =
                ReadIni(QStringLiteral("DB"), QStringLiteral("BARKODPRINTERINDEX")).toInt(&ok);
            // Text that is no number clears ok, and the design's printer stays. With "5" in the
            // settings and no sixth printer, the name is empty: the user sees the message, and the
            // labels still go to the design's printer.
            if (ok && index >= 0 && hasPrinters) {
                const QString chosen = PrinterNameByIndex(index);
                if (chosen.isEmpty())
                    ShowMessageForm(QStringLiteral("Barkod Basımında Hata : ") +
                                        QStringLiteral("Yazıcı Bulunamadı : %1").arg(index) +
                                        QStringLiteral("\r\nLütfen Yönetim Programından Barkod "
                                                       "Yazıcı Seçimini Kontrol Ediniz.!"),
                                    mtError);
                else
                    printer = chosen;
            }
        }
        ReportOutput().PrintPages(engine.Prepare(), printer, 1, false);
    } catch (const EReportError &e) {
        ShowMessageForm(e.Message, mtError);
    }
}

void InstallPrintHooks() {
    // Designing a print entry opens the designer on the entry's live data.
    ReportDesignerHook() = [](TReportEngine &AEngine, const QString &APath) {
        QList<QPair<QString, TDataSet>> sets;
        // Data sets without data are skipped, because the list holds the sets themselves and not
        // pointers.
        for (auto it = AEngine.DataSets().cbegin(); it != AEngine.DataSets().cend(); ++it)
            if (it.value())
                sets.append({it.key(), *it.value()});
        // Sorting by name gives the designer a fixed order of data sets.
        std::sort(sets.begin(), sets.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        OpenReportDesigner(QFileInfo(APath).fileName(), sets, nullptr,
                           {{QStringLiteral("YAZITUTAR"), AmountToWords(0.0)}});
    };
    TPrintHooks &print = Hooks().Print;
    print.LabelDesign = PrintLabelDesign;
    // No variables are passed, so these entries suit designs that need none; document forms use
    // the Document hooks below.
    print.Report = [](const TPrintItem &AItem, qint64) {
        return AItem.IsDesign() ? DesignReport(AItem) : PrintReport(AItem);
    };
    print.MailReport = [](const TPrintItem &AItem, qint64) { return MailReport(AItem); };
    print.DocumentPageCount = [](const TPrintItem &AItem,
                                 const TDocumentReportVariables &AVariables) {
        try {
            return int(PrepareReport(AItem, AVariables).size());
        } catch (const EReportError &e) {
            ShowMessageForm(e.Message, mtError);
        } catch (const EDatabaseError &e) {
            ShowMessageForm(e.Message, mtError);
        }
        // -1 marks a failure already shown to the user, distinct from a report of 0 pages.
        return -1;
    };
    print.DocumentPrint = [](const TPrintItem &AItem, const TDocumentReportVariables &AVariables) {
        return AItem.IsDesign() ? DesignReport(AItem) : PrintReport(AItem, AVariables);
    };
    print.DocumentExportPdf = [](const TPrintItem &AItem, const QString &APath,
                                 const TDocumentReportVariables &AVariables) {
        return ExportReportPdf(AItem, APath, AVariables);
    };
}
