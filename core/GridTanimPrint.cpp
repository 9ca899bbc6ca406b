/*
 * Fills a print or mail menu from the rows of SP_PRINT_DESIGN_LIST and runs the design the user
 * picks. A menu action leads to SendPrint or SendMail, and PrintQuestion sends the first design to
 * SendPrint. Both senders let OpenPrintItem check the record and the design and open its
 * procedures, then count the pages, then call the print or PDF hook. The member fPageCount links
 * the two passes: CountPages sets it, frxReportGetValue reads it and the senders reset it at the
 * end.
 */
#include "core/GridTanim.h"
#include "core/Message.h"
#include "core/Module.h"
#include "core/Prompt.h"
#include "core/RaporTanim.h"
#include "core/Records.h"
#include "core/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTime>

// Printing and e-mailing the current document from the form's print designs.
// A design may print the page count, so each report is laid out twice: the
// first pass counts the pages, the second prints them with "PAGECOUNT".

namespace {
const QString kPrintRecordFirst =
    QStringLiteral("Lütfen Öncelikle Yazdırmak İstediğiniz Kaydı Çağırınız.!");
const QString kMailRecordFirst =
    QStringLiteral("Lütfen Öncelikle Mail Göndermek İstediğiniz Kaydı Çağırınız.!");
const QString kDesignMissing = QStringLiteral(" Dosya Print Klasöründe Bulunamadı.!");
const QString kProcedureFailed = QStringLiteral(" isimli Rutinde Hata : ");
const QString kNotReadProcedure =
    QStringLiteral(" isimli Rutin Okuma Rutini Olmadığından Yazdırmada Kullanılamaz.!");
const QString kPrintQuestion = QStringLiteral("Evrağı Yazdırmak İstiyor musunuz?");
// While btnPrint carries this Tag, btnPrintClick refills the menu and the entry list but does not
// pop the menu up.
constexpr int kFillOnlyTag = 99;

// A design is a file directly inside the "Print" folder; a name from the
// design table that points anywhere else is treated as a missing file.
bool DesignFileExists(const QString &AFileName) {
    // "." and ".." hold no separator, so they need tests of their own, and an empty name would
    // leave just the folder path. "a/b" is refused here, while "b" goes on to the lookup of
    // Print/b.
    if (AFileName.isEmpty() || AFileName.contains(QLatin1Char('/')) ||
        AFileName.contains(QLatin1Char('\\')) || AFileName == QLatin1String(".") ||
        AFileName == QLatin1String(".."))
        return false;
    return QFileInfo(ProgramFolder() + QStringLiteral("Print/") + AFileName).isFile();
}
} // namespace

// Rebuilds the menu and fPrintEntries together, in the order of the procedure's rows.
// PrintQuestion depends on that order, because it prints the front entry.
void TfrmGridTanim::FillPrintMenu(QMenu *AMenu, bool AMail) {
    AMenu->clear();
    fPrintEntries.clear();
    // spDo is a shared member, so a result left open by an earlier use is closed before the
    // procedure name changes.
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_PRINT_DESIGN_LIST;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@FORMID")) = fFormID;
    spDo->Open();
    for (; !spDo->Eof(); spDo->Next()) {
        TPrintDesignEntry entry;
        entry.Aciklama = spDo->FieldByName(QStringLiteral("ACIKLAMA")).AsString();
        entry.DosyaAdi = spDo->FieldByName(QStringLiteral("DOSYAADI")).AsString();
        entry.Procedures = spDo->FieldByName(QStringLiteral("PROCEDURES")).AsString();
        entry.IsPreview = spDo->FieldByName(QStringLiteral("ISPREVIEW")).AsBoolean();
        entry.IsPrinter = spDo->FieldByName(QStringLiteral("ISPRINTER")).AsBoolean();
        fPrintEntries.push_back(entry);
        QAction *item = AMenu->addAction(entry.Aciklama);
        // The entry is captured by value: the next fill clears fPrintEntries, so a reference into
        // it would dangle.
        connect(item, &QAction::triggered, this, [this, entry, AMail] {
            Guarded([&] {
                if (AMail)
                    SendMail(entry);
                else
                    SendPrint(entry);
            });
        });
    }
    spDo->Close();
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

// Offers to print the first design without showing the menu. It borrows btnPrintClick to load the
// entries, with the Tag set so that no popup appears.
void TfrmGridTanim::PrintQuestion() {
    const QVariant tag = btnPrint->property("Tag");
    btnPrint->setProperty("Tag", kFillOnlyTag);
    // Puts the old Tag back in its destructor, so the early return, a No answer and an exception
    // all restore it. Otherwise later clicks on the button would never open the menu.
    struct TRestore {
        QPushButton *Button;
        QVariant Tag;
        ~TRestore() { Button->setProperty("Tag", Tag); }
    } restore{btnPrint, tag};
    btnPrintClick();
    if (fPrintEntries.empty())
        return;
    if (Prompt().Question(QStringLiteral("Uyarı"), kPrintQuestion))
        SendPrint(fPrintEntries.front());
}

// Gives the item with its procedures open, or null after a message has been shown, so callers just
// return on null. The cheap checks of record and file come before the item is built. AMail only
// picks the wording of the missing-record message.
std::unique_ptr<TPrintItem> TfrmGridTanim::OpenPrintItem(const TPrintDesignEntry &AEntry,
                                                         bool AMail) {
    if (edtID->text().isEmpty()) {
        ShowMessageForm(AMail ? kMailRecordFirst : kPrintRecordFirst, mtWarning);
        return nullptr;
    }
    if (!DesignFileExists(AEntry.DosyaAdi)) {
        ShowMessageForm(AEntry.DosyaAdi + kDesignMissing, mtWarning);
        return nullptr;
    }
    std::unique_ptr<TPrintItem> item;
    try {
        item = std::make_unique<TPrintItem>(AEntry.DosyaAdi, AEntry.Procedures, AEntry.IsPreview,
                                            AEntry.IsPrinter, false, false, fConn,
                                            dmdPrj ? dmdPrj->connMrk : nullptr);
    } catch (const EDatabaseError &e) {
        // Name the procedure the connection does not know.
        for (const QString &part : AEntry.Procedures.split(QLatin1Char(','))) {
            // The list is split at commas and trimmed, so "A, B," gives A, B and an empty part
            // that is skipped.
            const QString name = part.trimmed();
            if (name.isEmpty())
                continue;
            // Refreshing the parameters of one procedure at a time shows which name raises the
            // error; the first that fails is reported.
            try {
                TStoredProc probe(fConn);
                probe.SetProcedureName(name);
                probe.Parameters.Refresh();
            } catch (const EDatabaseError &unknown) {
                ShowMessageForm(name + kProcedureFailed + unknown.Message, mtError);
                return nullptr;
            }
        }
        // Reached when each name passes the probe on its own; the whole list is then reported with
        // the original error.
        ShowMessageForm(AEntry.Procedures + kProcedureFailed + e.Message, mtError);
        return nullptr;
    }
    // A print entry may only read: a procedure that writes never runs from here.
    for (int k = 0; k < item->StoredProcCount(); ++k) {
        // This loop ends before the next one opens anything, so one unsuitable procedure stops the
        // design before any of them runs. A name the catalogue does not know is refused like one
        // that writes.
        const TProcDef *def = fConn->Catalogue().Find(item->ProcedureNames().at(k));
        if (!def || !def->ReadOnly) {
            ShowMessageForm(item->ProcedureNames().at(k) + kNotReadProcedure, mtError);
            return nullptr;
        }
    }
    const qint64 id = edtID->text().trimmed().toLongLong();
    for (int k = 0; k < item->StoredProcCount(); ++k) {
        TStoredProc &sp = item->StoredProc(k);
        try {
            sp.Close();
            sp.Parameters.Refresh();
            // The @ID parameter is optional: a procedure without it is opened with its parameters
            // as refreshed.
            if (TParameter *p = sp.Parameters.FindParam(QStringLiteral("@ID")))
                p->SetValue(id);
            sp.Open();
        } catch (const EDatabaseError &e) {
            ShowMessageForm(item->ProcedureNames().at(k) + kProcedureFailed + e.Message, mtError);
            return nullptr;
        }
    }
    return item;
}

// Answers PAGECOUNT in any letter case, with 0 when no count is held. An empty optional for other
// names means the form has no value for them.
std::optional<QVariant> TfrmGridTanim::frxReportGetValue(const QString &AName) {
    if (AName.compare(QLatin1String("PAGECOUNT"), Qt::CaseInsensitive) == 0)
        return QVariant(fPageCount.value_or(0));
    return std::nullopt;
}

// The lambda reads fPageCount when it is called, not when it is made, so the same code answers 0
// in the counting pass and the total in the final one. It holds this, so it must not outlive the
// form.
TDocumentReportVariables TfrmGridTanim::ReportVariables() {
    return [this](const QString &AName) { return frxReportGetValue(AName); };
}

// Runs the first pass with the count at 0. For a result of 5, fPageCount becomes 5 for the second
// pass; a negative result means failure, clears the count and makes the caller stop.
bool TfrmGridTanim::CountPages(const TPrintItem &AItem) {
    fPageCount = 0;
    const int pages = DocumentReportHooks().PageCount(AItem, ReportVariables());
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
    const TDocumentReportHooks &hooks = DocumentReportHooks();
    // Both hooks are tested before the first pass, so no pages are counted for a report that could
    // not be printed afterwards.
    if (!hooks.PageCount || !hooks.Print) {
        ShowMessageForm(AEntry.DosyaAdi + kDesignMissing, mtWarning);
        return;
    }
    if (!CountPages(*item))
        return;
    hooks.Print(*item, ReportVariables());
    // Cleared only after printing, since the second pass still asks for the count.
    fPageCount.reset();
}

void TfrmGridTanim::SendMail(const TPrintDesignEntry &AEntry) {
    const std::unique_ptr<TPrintItem> item = OpenPrintItem(AEntry, true);
    if (!item)
        return;
    const TDocumentReportHooks &hooks = DocumentReportHooks();
    if (!hooks.PageCount || !hooks.ExportPdf) {
        ShowMessageForm(AEntry.DosyaAdi + kDesignMissing, mtWarning);
        return;
    }
    if (!CountPages(*item))
        return;
    const QString folder = ProgramFolder() + QStringLiteral("Export/");
    QDir().mkpath(folder);
    // The name holds only the time, so 14:05:09 gives Form140509.pdf on any day. A file left from
    // the same second of another day is therefore removed first.
    const QString file = folder + QStringLiteral("Form") +
                         QTime::currentTime().toString(QStringLiteral("HHmmss")) +
                         QStringLiteral(".pdf");
    if (QFile::exists(file))
        QFile::remove(file);
    const bool written = hooks.ExportPdf(*item, file, ReportVariables());
    // Reset before the result is tested, so that a failed export does not leave the count behind.
    fPageCount.reset();
    if (!written)
        return;
    // Without a registered sender the PDF simply stays in the Export folder.
    if (const TReportMailSender &sender = ReportMailSender())
        sender(file, QStringLiteral("Form"));
}
