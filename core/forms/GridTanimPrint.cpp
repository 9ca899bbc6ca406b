/*
 * Fills the print and mail menus with the form's designs and carries a chosen design to the
 * printer, or to a PDF passed on to the mail hook. SendPrint and SendMail take the same path: open
 * the print item, make sure the hooks are set, run CountPages, then output the item. The two
 * passes share fPageCount, which the report reads through frxReportGetValue and which is empty
 * again once the output is done.
 */
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/GridTanim.h"
#include "core/forms/RaporTanim.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTime>

// Printing and e-mailing the current document from the form's print designs.
// A design may print the page count, so each report is laid out twice: the
// first pass counts the pages, the second prints them with "PAGECOUNT".

namespace {
const QString kNotReadProcedure =
    QStringLiteral(" isimli Rutin Okuma Rutini Olmadığından Yazdırmada Kullanılamaz.!");
const QString kPrintQuestion = QStringLiteral("Evrağı Yazdırmak İstiyor musunuz?");
// As the print button's Tag, makes btnPrintClick fill the menu without popping it up.
constexpr int kFillOnlyTag = 99;
} // namespace

void TfrmGridTanim::FillPrintMenu(QMenu *AMenu, bool AMail) {
    // The choice is made after this method has returned, so AMail is captured by value.
    FormBase::FillPrintDesignMenu(AMenu, fPrintEntries, *spDo, fFormID, this,
                                  [this, AMail](const TPrintDesignEntry &AEntry) {
                                      Guarded([&] {
                                          if (AMail)
                                              SendMail(AEntry);
                                          else
                                              SendPrint(AEntry);
                                      });
                                  });
}

void TfrmGridTanim::btnPrintClick() {
    FillPrintMenu(PopPrint, false);
    if (btnPrint->property("Tag").toInt() != kFillOnlyTag && !PopPrint->isEmpty())
        PopPrint->popup(QCursor::pos());
}

void TfrmGridTanim::btnMailClick() {
    FillPrintMenu(popMail, true);
    if (!popMail->isEmpty())
        popMail->popup(QCursor::pos());
}

void TfrmGridTanim::PrintQuestion() {
    const QVariant tag = btnPrint->property("Tag");
    btnPrint->setProperty("Tag", kFillOnlyTag);
    // Puts the old Tag back on the early return too; left at 99, later clicks would fill the menu
    // but not show it.
    struct TRestore {
        QPushButton *Button;
        QVariant Tag;
        ~TRestore() { Button->setProperty("Tag", Tag); }
    } restore{btnPrint, tag};
    btnPrintClick();
    if (fPrintEntries.empty())
        return;
    // Only the first design is offered here; the others are reached through the menu.
    if (Prompt().Question(QStringLiteral("Uyarı"), kPrintQuestion))
        SendPrint(fPrintEntries.front());
}

std::unique_ptr<TPrintItem> TfrmGridTanim::OpenPrintItem(const TPrintDesignEntry &AEntry,
                                                         bool AMail) {
    return FormBase::OpenPrintDesign(AEntry, AMail, edtID->text(), fConn, kNotReadProcedure);
}

std::optional<QVariant> TfrmGridTanim::frxReportGetValue(const QString &AName) {
    if (AName.compare(QLatin1String("PAGECOUNT"), Qt::CaseInsensitive) == 0)
        return QVariant(fPageCount.value_or(0));
    return std::nullopt;
}

TDocumentReportVariables TfrmGridTanim::ReportVariables() {
    // The closure reads fPageCount when the report asks, so the same code serves both passes: 0
    // while counting, the total while printing.
    return [this](const QString &AName) { return frxReportGetValue(AName); };
}

bool TfrmGridTanim::CountPages(const TPrintItem &AItem) {
    fPageCount = 0;
    const int pages = Hooks().Print.DocumentPageCount(AItem, ReportVariables());
    // A negative count stops the caller before any output; 0 pages still counts as success.
    if (pages < 0) {
        fPageCount.reset();
        return false;
    }
    fPageCount = pages;
    return true;
}

void TfrmGridTanim::SendPrint(const TPrintDesignEntry &AEntry) {
    const std::unique_ptr<TPrintItem> item = OpenPrintItem(AEntry, false);
    if (!item)
        return;
    const TPrintHooks &hooks = Hooks().Print;
    // Both hooks are checked before counting, so no layout is run that could not be printed.
    if (!hooks.DocumentPageCount || !hooks.DocumentPrint) {
        FormBase::ShowDesignMissing(AEntry);
        return;
    }
    if (!CountPages(*item))
        return;
    hooks.DocumentPrint(*item, ReportVariables());
    fPageCount.reset();
}

void TfrmGridTanim::SendMail(const TPrintDesignEntry &AEntry) {
    const std::unique_ptr<TPrintItem> item = OpenPrintItem(AEntry, true);
    if (!item)
        return;
    const TPrintHooks &hooks = Hooks().Print;
    if (!hooks.DocumentPageCount || !hooks.DocumentExportPdf) {
        FormBase::ShowDesignMissing(AEntry);
        return;
    }
    if (!CountPages(*item))
        return;
    const QString folder = ProgramFolder() + QStringLiteral("Export/");
    QDir().mkpath(folder);
    // At 14:05:09 the name is Form140509.pdf. It holds no date, so a file from the same second of
    // another day can be in the way and is removed first.
    const QString file = folder + QStringLiteral("Form") +
                         QTime::currentTime().toString(QStringLiteral("HHmmss")) +
                         QStringLiteral(".pdf");
    if (QFile::exists(file))
        QFile::remove(file);
    const bool written = hooks.DocumentExportPdf(*item, file, ReportVariables());
    fPageCount.reset();
    if (!written)
        return;
    if (const auto &send = Hooks().Mail.SendFile)
        send(file, QStringLiteral("Form"));
}
