// The reconciliation letter of the statement: its data, the template it
// needs, the design, the PDF and the e-mail.
#include "core/report/ReportDesign.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportRender.h"
#include "tests/accounts/CariHesapEkstreFixture.h"
#include "tests/support/PreviewRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

namespace {
// Every text of the prepared letter, in one string.
QString TextsOf(const TPreparedPages &APages) {
    QStringList texts;
    for (const TPreparedPage &page : APages)
        for (const TPreparedObject &o : page.Objects)
            texts << o.Object.Text;
    // The bar keeps neighbouring texts apart, so a search cannot match across the end of one
    // object and the start of the next.
    return texts.join(QLatin1Char('|'));
}

// googletest names a suite after its fixture class, so the letter tests get a suite of their own
// over the same ledger, apart from the statement tests that use CariHesapEkstre itself.
class CariHesapEkstreMektup : public CariHesapEkstre {};

TEST_P(CariHesapEkstreMektup, TheLetterBindsTheRowOfTheRunAndIsPreviewed) {
    TPreviewRecorder output;
    TReportOutputScope scope(output);
    QPointer<TfrmCariHesapEkstreRapor> form = Run();
    form->btnMektup->click();
    ASSERT_EQ(output.Previews.size(), 1u) << prompt.Scripted().LastMessage().toStdString();
    const QString texts = TextsOf(output.Previews.front());
    // February's debits are 200 + 100 = 300 and its credit is 150. With the 1000 and 300 of
    // January the totals are 1300 and 450, which leaves 850. The mean due date is the date of
    // February's one credit, 15 February, which has no due date of its own.
    for (const char *want :
         {"Sayın Yılmaz Gıda", "Cari Kodu : C001", "01.02.2026 - 28.02.2026", "300,00", "150,00",
          "1.300,00", "450,00", "850,00", "Ortalama Vade : 15.02.2026"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want;
    // A file that is no design of this program is refused with the engine's text.
    QFile other(TfrmCariHesapEkstreRapor::MektupPath());
    ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Well-formed XML, so broken syntax is not what gets it refused. It replaces the template
    // while the form keeps its run, so only the template differs between the two clicks.
    other.write("<?xml version=\"1.0\"?><TfrxReport Version=\"5.1\"/>");
    other.close();
    form->btnMektup->click();
    EXPECT_EQ(output.Previews.size(), 1u);
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    Close(form);
}

// Before a run every letter function asks for one; without the template all
// but the design name the missing file, and the design starts on an empty
// A4 page.
TEST_P(CariHesapEkstreMektup, TheLetterFunctionsNeedARunAndTheTemplate) {
    TPreviewRecorder output;
    TReportOutputScope scope(output);
    QTemporaryDir target;
    const QString pdf = target.filePath("mektup.pdf");
    struct TFunction {
        const char *Name;
        void (TfrmCariHesapEkstreRapor::*Work)();
        bool AsksFile;
    };
    // The table is gone through twice, before a run and after one with the template removed.
    // AsksFile marks the function that needs a file name scripted beforehand.
    const std::vector<TFunction> functions{
        {"preview", &TfrmCariHesapEkstreRapor::btnMektupClick, false},
        {"design", &TfrmCariHesapEkstreRapor::mnuMektupDizayniClick, false},
        {"e-mail", &TfrmCariHesapEkstreRapor::mnuEPostaGonderClick, false},
        {"pdf", &TfrmCariHesapEkstreRapor::mnuPdfKaydetClick, true},
    };
    QPointer<TfrmCariHesapEkstreRapor> form = new TfrmCariHesapEkstreRapor(nullptr, conn.get());
    // A run refused for want of an account leaves no result, so the functions below still ask for
    // one.
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Cari Bilgisi Boş Geçilemez.!");
    for (const TFunction &f : functions) {
        prompt.Scripted().ClearCalls();
        if (f.AsksFile)
            prompt.Scripted().AnswerFile(pdf);
        (form->*f.Work)();
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Lütfen Rapor Alınız.!"}) << f.Name;
    }
    Close(form);

    form = Run();
    // remove() fails on a file that is not there, so this also shows that the template existed
    // until now.
    ASSERT_TRUE(QFile::remove(TfrmCariHesapEkstreRapor::MektupPath()));
    const QString missing =
        QDir::toNativeSeparators(home.Path() + "Print/MUTABAKAT.fr3") + " Bulunamadı.!";
    bool designed = false;
    // Plays the user at the designer. The cast gives null for another kind of dialog, and designed
    // then stays false. TOPLAMBAKIYE is a field of the statement's letter row, so it tells that
    // set from the list of movements.
    prompt.Scripted().AnswerModal([&designed](QDialog &ADialog) {
        auto *designer = qobject_cast<TfrmReportDesigner *>(&ADialog);
        designed = designer && designer->Design() == TReportDesign::Empty() &&
                   designer->DataSets().size() == 1 &&
                   designer->DataSets().front().first == "frxDBDataset1" &&
                   designer->DataSets().front().second.HasField("TOPLAMBAKIYE");
        return int(QDialog::Rejected);
    });
    for (const TFunction &f : functions) {
        prompt.Scripted().ClearCalls();
        if (f.AsksFile)
            prompt.Scripted().AnswerFile(pdf);
        (form->*f.Work)();
        const QStringList want = f.Work == &TfrmCariHesapEkstreRapor::mnuMektupDizayniClick
                                     ? QStringList()
                                     : QStringList{missing};
        EXPECT_EQ(prompt.Scripted().Messages(), want) << f.Name;
    }
    // Needed beside the empty message list, which would look the same if no designer had opened.
    EXPECT_TRUE(designed);
    EXPECT_TRUE(output.Previews.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    Close(form);
}

// PdfFileName is static and needs neither form nor database, hence a plain TEST. Only a closing
// ".pdf" with its dot counts: "mektuppdf" gets one added, and "mektup.txt" keeps its own extension
// and becomes "mektup.txt.pdf".
TEST(CariHesapEkstrePdf, TheExtensionIsAddedUnlessTheNameHasItInAnyCase) {
    const std::vector<std::pair<QString, QString>> cases{
        {"/tmp/mektup", "/tmp/mektup.pdf"},       {"/tmp/mektup.pdf", "/tmp/mektup.pdf"},
        {"/tmp/mektup.PDF", "/tmp/mektup.PDF"},   {"/tmp/mektup.Pdf", "/tmp/mektup.Pdf"},
        {"/tmp/mektuppdf", "/tmp/mektuppdf.pdf"}, {"/tmp/mektup.txt", "/tmp/mektup.txt.pdf"}};
    for (const auto &[chosen, want] : cases)
        EXPECT_EQ(TfrmCariHesapEkstreRapor::PdfFileName(chosen), want) << chosen.toStdString();
}

// "PDF Olarak Kaydet" writes where the user chose; each e-mailed letter is a
// file of its own outside the program folder, gone when the e-mail form is done.
TEST_P(CariHesapEkstreMektup, TheLetterIsSavedWhereChosenAndMailedFromAFolderOfItsOwn) {
    QPointer<TfrmCariHesapEkstreRapor> form = Run();
    QTemporaryDir target;
    prompt.Scripted().AnswerFile(target.filePath("mektup"));
    form->mnuPdfKaydetClick();
    // size() is 0 for a missing file, so this covers both existence and content.
    EXPECT_TRUE(QFileInfo(target.filePath("mektup.pdf")).size() > 0);
    prompt.Scripted().AnswerFile(target.filePath("ek.PDF"));
    form->mnuPdfKaydetClick();
    EXPECT_TRUE(QFile::exists(target.filePath("ek.PDF")));
    EXPECT_FALSE(QFile::exists(target.filePath("ek.PDF.pdf")));
    // An empty name is what a cancelled file dialog gives: nothing more is written, and the folder
    // still holds just mektup.pdf and ek.PDF.
    prompt.Scripted().AnswerFile(QString());
    form->mnuPdfKaydetClick();
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), 2);

    QStringList sent;
    // The file is checked inside the hook because it is gone once the call returns. The lambda
    // holds references to locals of this test, so the hook must not stay set; the fixture's
    // TearDown clears it.
    Hooks().Mail.SendFile = [&](const QString &AFile, const QString &ASubject) {
        EXPECT_EQ(ASubject, "Mutabakat Formu");
        EXPECT_TRUE(QFileInfo(AFile).size() > 0);
        EXPECT_FALSE(AFile.startsWith(home.Path()));
        sent << AFile;
    };
    form->mnuEPostaGonderClick();
    form->mnuEPostaGonderClick();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(sent[0], sent[1]);
    EXPECT_FALSE(QFile::exists(sent[0]));
    EXPECT_FALSE(QFile::exists(sent[1]));
    EXPECT_EQ(QDir(home.Path()).entryList({"*.pdf"}, QDir::Files), QStringList());
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().LastMessage().toStdString();
    Close(form);
}

CARI_MAIN_BACKENDS(CariHesapEkstreMektup);
} // namespace
