#include "documents/common/CheckReports.h"
#include "core/catalogue/FormRegistry.h"
#include "core/ui/Prompt.h"

#include <QDialog>
#include <QPointer>

namespace {
TCheckReportAnswer OpenThroughRegistry(QWidget *, const TCheckReport &AReport) {
    if (!FormRegistry().HasFactory(AReport.FormName))
        return {};
    // The registry makes and shows its forms itself: the report is taken
    // back from the screen and run modally, as its check needs it.
    QPointer<QWidget> form = FormRegistry().CreateForm(AReport.FormName, TFormWindow::Plain);
    auto *dialog = qobject_cast<QDialog *>(form.data());
    auto *report = dynamic_cast<ICheckReport *>(form.data());
    if (!dialog || !report) {
        delete form.data();
        return {};
    }
    dialog->hide();
    report->SetCheckReport(AReport);
    const int result = RunModal(*dialog);
    TCheckReportAnswer answer;
    if (form) {
        answer = report->CheckReportAnswer();
        delete form.data();
    }
    answer.Ok = result == QDialog::Accepted;
    return answer;
}
} // namespace

TCheckReportOpener &CheckReportOpener() {
    static TCheckReportOpener opener;
    return opener;
}

TCheckReportAnswer OpenCheckReport(QWidget *AParent, const TCheckReport &AReport) {
    if (const TCheckReportOpener &opener = CheckReportOpener())
        return opener(AParent, AReport);
    return OpenThroughRegistry(AParent, AReport);
}
