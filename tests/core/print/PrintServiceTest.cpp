/*
 * Follows a record from its stored procedures to finished pages, and on to a preview, a printer, a
 * mailed PDF or the designer. A test builds a TPrintItem, has OpenPrintProcedures run the listed
 * procedures, and then lets PrepareReport or PrintReport lay the saved design out over their
 * results. The design addresses those results by position, Data_0 to Data_2, so the order of the
 * procedure list matters. TRecordingOutput stands in for the preview and the printer. The last
 * test works through the global Hooks() and ReportDesignerHook(), and sets the ones it used back
 * to null before it ends.
 */
#include "core/print/PrintService.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/RaporTanim.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Hooks.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRender.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "tests/core/report/ReportBuilders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// SetUp sets this to 0 before each test, so a value still at 0 afterwards shows that the procedure
// was refused before it ran.
int gWrites = 0; // runs of the writing procedure

TProcParamDef P(const char *name, TParamType type) {
    return TProcParamDef{QLatin1String(name), type, QVariant(), true, false};
}

// A document with a head and 40 lines; document 2 has one line.
void RegisterPrintProcedures() {
    // The catalogue outlives a single test while SetUp runs before each one, so the procedures are
    // registered only on the first call.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto &cat = TProcCatalogue::Company();
    // The last field of each entry is true for the procedures that only build a result and false
    // for SP_TEST_PRINT_WRITE. The refusal test depends on that difference.
    cat.Register(
        {"SP_TEST_PRINT_HEAD",
         {P("@ID", TParamType::Integer)},
         [](TProcContext &ctx) {
             TDataSet set({"ID", "BELGENO", "CARIADI"});
             // An id other than 1 or 2 gives a result with its columns but no rows.
             const int id = ctx.Int("@ID");
             if (id == 1 || id == 2)
                 set.AddRow({id, QStringLiteral("IRS-%1").arg(id), QStringLiteral("Öz Gıda")});
             ctx.AddResult(std::move(set));
         },
         true});
    cat.Register({"SP_TEST_PRINT_LINES",
                  {P("@ID", TParamType::Integer)},
                  [](TProcContext &ctx) {
                      // SP_TEST_PRINT_HEAD has no such check, so opening the list without an ID
                      // gets past it and fails here. The resulting message therefore names this
                      // procedure.
                      if (ctx.IsNull("@ID"))
                          ctx.Raise("@ID parametresi eksik");
                      TDataSet set({"RTID", "STOKADI", "MIKTAR"});
                      const int id = ctx.Int("@ID");
                      // Document 1 gets 40 lines and any other id gets one. RTID repeats the id,
                      // so the lines can be matched to the ID of the head, and MIKTAR equals the
                      // line number.
                      const int count = id == 1 ? 40 : 1;
                      for (int i = 1; i <= count; ++i)
                          set.AddRow({id, QStringLiteral("Ürün %1").arg(i), i});
                      ctx.AddResult(std::move(set));
                  },
                  true});
    // It takes no parameters, so it can be opened without an ID. The test of a design not made yet
    // relies on that.
    cat.Register({"SP_TEST_PRINT_NOID",
                  {},
                  [](TProcContext &ctx) {
                      TDataSet set({"FIRMA"});
                      set.AddRow({QStringLiteral("Talvo Mağazaları")});
                      ctx.AddResult(std::move(set));
                  },
                  true});
    cat.Register({"SP_TEST_PRINT_FAIL",
                  {P("@ID", TParamType::Integer)},
                  [](TProcContext &ctx) { ctx.Raise("Belge kilitli"); },
                  true});
    cat.Register({"SP_TEST_PRINT_WRITE",
                  {P("@ID", TParamType::Integer)},
                  [](TProcContext &ctx) {
                      // Counted before the result is added, so even a run whose result is thrown
                      // away leaves a trace.
                      ++gWrites;
                      ctx.AddResult(TDataSet({"X"}));
                  },
                  false});
}

// The document design: the head as master, its lines as detail, the amount in
// words in the summary and the page numbers in the page footer.
TReportDesign DocumentDesign() {
    TReportBand master = Band(TBandType::MasterData, "Head", 20,
                              {TextObj("No", 0, 0, 80, 8, "Belge: [Data_0.\"BELGENO\"]"),
                               TextObj("Firma", 90, 0, 90, 8, "[Data_2.\"FIRMA\"]")},
                              "Data_0");
    // This band repeats for each line. At a height of 10, the 40 lines of document 1 take 400 and
    // run on to a second sheet, while the single line of document 2 stays on the first.
    TReportBand detail = Band(TBandType::DetailData, "Lines", 10,
                              {TextObj("Stok", 0, 0, 120, 8, "[Data_1.\"STOKADI\"]"),
                               TextObj("Miktar", 130, 0, 40, 8, "[Data_1.\"MIKTAR\"]", "0,.#0")},
                              "Data_1");
    // These two fields tie the bands together: a line belongs to the head whose ID equals its
    // RTID.
    detail.MasterKey = "ID";
    detail.DetailKey = "RTID";
    // YAZITUTAR is no field of any result. Its value comes from the callback given to
    // PrepareReport, and a report whose callback does not know it fails.
    TReportBand summary =
        Band(TBandType::Summary, "Sum", 10, {TextObj("Yazi", 0, 0, 190, 8, "[YAZITUTAR]")});
    TReportBand footer = Band(TBandType::PageFooter, "Foot", 10,
                              {TextObj("Sayfa", 0, 0, 100, 8, "Sayfa [Page] / [TotalPages]")});
    // Tests reach bands by position: Bands[0] is the master, and the hooks test erases index 2,
    // the summary. Reordering this list would break them.
    return OnePage({master, detail, summary, footer});
}

// Records what would have gone to the preview or the printer.
class TRecordingOutput : public TReportOutput {
public:
    // Preview and PrintPages add to the same Printers list, so it shows the printer names of both
    // kinds of output in the order they came.
    void Preview(const TPreparedPages &pages, const QString &printer) override {
        Previews.push_back(pages);
        Printers << printer;
    }
    bool PrintPages(const TPreparedPages &pages, const QString &printer, int copies,
                    bool askPrinter) override {
        Prints.push_back(pages);
        Printers << printer;
        Asked.push_back(askPrinter);
        // Only the last call's number of copies is kept, unlike the lists, which grow with each
        // call.
        Copies = copies;
        return true;
    }
    std::vector<TPreparedPages> Previews;
    std::vector<TPreparedPages> Prints;
    std::vector<bool> Asked;
    QStringList Printers;
    int Copies = 0;
};

class PrintService : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPrintProcedures();
        gWrites = 0;
        conn = db.Connect();
        // The folder has to exist before SaveToFile writes the design into it.
        QDir().mkpath(home.FilePath("Print"));
        TReportDesign design = DocumentDesign();
        // The name travels inside the saved file. When it turns up in TRecordingOutput::Printers,
        // it has been read back from the design.
        design.PrinterName = "Depo Yazıcısı";
        design.SaveToFile(home.FilePath("Print/IRSALIYE.fr3"));
    }
    std::unique_ptr<TPrintItem> Item(const QString &procs, bool preview = true,
                                     bool printer = false, bool design = false,
                                     const QString &file = "IRSALIYE.fr3") {
        return std::make_unique<TPrintItem>(file, procs, preview, printer, false, design,
                                            conn.get(), nullptr);
    }
    // The comparison ignores case because a design may spell the variable differently, as
    // [yazitutar] does below. Returning nullopt says the name is unknown, which is different from
    // an empty value.
    static std::optional<QVariant> Words(const QString &name) {
        if (name.compare("YAZITUTAR", Qt::CaseInsensitive) == 0)
            return QVariant(QStringLiteral("YÜZ TL"));
        return std::nullopt;
    }

    TTempHome home;
    TPromptScope prompt;
    TTestDatabase db{TTestBackend::SQLite};
    // Declared after db, so the connection is destroyed before the database it came from.
    std::unique_ptr<TConnection> conn;
    // One comma is followed by a space and the other is not, so reading the list has to cope with
    // both.
    const QString kProcs = "SP_TEST_PRINT_HEAD, SP_TEST_PRINT_LINES,SP_TEST_PRINT_NOID";
};

TEST_F(PrintService, MasterAndDetailOverTwoProceduresOnTheirPages) {
    auto item = Item(kProcs);
    // An empty string means that all the procedures opened. Any other text is the error message.
    ASSERT_EQ(OpenPrintProcedures(*item, 1), QString());
    const TPreparedPages pages = PrepareReport(*item, Words);
    ASSERT_EQ(pages.size(), 2u);

    const QStringList first = SheetTexts(pages[0]);
    const QStringList second = SheetTexts(pages[1]);
    EXPECT_EQ(TextsOfBand(pages[0], "Head"),
              QStringList({"Belge: IRS-1", QStringLiteral("Talvo Mağazaları")}));
    EXPECT_TRUE(first.contains(QStringLiteral("Ürün 1")));
    // The head is printed once for its record and is not repeated when the lines continue on the
    // second sheet.
    EXPECT_TRUE(TextsOfBand(pages[1], "Head").isEmpty());
    EXPECT_EQ(TextsOfBand(pages[0], "Foot"), QStringList({"Sayfa 1 / 2"}));
    EXPECT_EQ(TextsOfBand(pages[1], "Foot"), QStringList({"Sayfa 2 / 2"}));
    EXPECT_EQ(TextsOfBand(pages[1], "Sum"), QStringList({QStringLiteral("YÜZ TL")}));
    EXPECT_TRUE(second.contains(QStringLiteral("Ürün 40")));

    // Every line once, in order, across both sheets.
    QStringList lines = TextsOfBand(pages[0], "Lines") + TextsOfBand(pages[1], "Lines");
    // The band yields both the product name and the amount of each line, so the texts are filtered
    // by their "Ürün" prefix before being counted.
    QStringList names;
    for (const QString &t : lines)
        if (t.startsWith(QStringLiteral("Ürün")))
            names << t;
    ASSERT_EQ(names.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(names[i], QStringLiteral("Ürün %1").arg(i + 1));

    // Page 1 for a person to look at, in the folder TALVO_SCREENSHOT_DIR names
    // (nowhere else: a test writes only into its own temporary folders).
    const QImage image = RenderPageImage(pages[0], 96);
    ASSERT_FALSE(image.isNull());
    if (!qEnvironmentVariableIsEmpty("TALVO_SCREENSHOT_DIR"))
        EXPECT_TRUE(image.save(
            QDir(qEnvironmentVariable("TALVO_SCREENSHOT_DIR")).filePath("PrintServicePage1.png")));
    bool inked = false;
    // Every second pixel in both directions is enough to find text, and the search stops at the
    // first dark one. A page rendered blank would leave inked false.
    for (int y = 0; y < image.height() && !inked; y += 2)
        for (int x = 0; x < image.width() && !inked; x += 2)
            inked = image.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(inked);
}

// The same design gives one sheet for the one-line document, so the total in the footer has to
// come from the pages actually made.
TEST_F(PrintService, PageCountFollowsTheRecord) {
    auto item = Item(kProcs);
    ASSERT_EQ(OpenPrintProcedures(*item, 2), QString());
    const TPreparedPages pages = PrepareReport(*item, Words);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(TextsOfBand(pages[0], "Foot"), QStringList({"Sayfa 1 / 1"}));
    EXPECT_EQ(TextsOfBand(pages[0], "Head")[0], "Belge: IRS-2");
}

TEST_F(PrintService, MissingDesignFailingAndWritingProcedures) {
    // Only a bare file name inside the Print folder counts as a design. "../Print/IRSALIYE.fr3"
    // would lead back to the existing file if it were simply joined to that folder, yet it is
    // reported as not found, with the name repeated as given.
    for (const QString &file : {QString("YOK.fr3"), QString("../Print/IRSALIYE.fr3"),
                                QString("Print/IRSALIYE.fr3"), QString("..")}) {
        auto item = Item(kProcs, true, false, false, file);
        // Opening succeeds even for a missing design, because the file is first needed in
        // PrepareReport.
        ASSERT_EQ(OpenPrintProcedures(*item, 1), QString());
        try {
            PrepareReport(*item, Words);
            ADD_FAILURE() << file.toStdString();
        } catch (const EReportError &e) {
            EXPECT_EQ(e.Message, file + QStringLiteral(" Dosya Print Klasöründe Bulunamadı.!"));
        }
    }

    // The first procedure works, so the message must pick out the second one and carry the text it
    // raised.
    auto failing = Item("SP_TEST_PRINT_HEAD,SP_TEST_PRINT_FAIL");
    EXPECT_EQ(OpenPrintProcedures(*failing, 1),
              QStringLiteral("SP_TEST_PRINT_FAIL isimli Rutinde Hata : Belge kilitli"));

    auto writing = Item("SP_TEST_PRINT_HEAD,SP_TEST_PRINT_WRITE");
    // The item is refused while gWrites stays 0, so the check comes before the procedure runs.
    // CheckPrintProcedures reports the same procedure by name, and PrepareReport throws for such
    // an item.
    EXPECT_FALSE(OpenPrintProcedures(*writing, 1).isEmpty());
    EXPECT_EQ(gWrites, 0);
    EXPECT_TRUE(CheckPrintProcedures(*writing).startsWith("SP_TEST_PRINT_WRITE isimli Rutin"));
    EXPECT_THROW(PrepareReport(*writing, Words), EReportError);

    // Without an ID the procedure that needs one fails and names itself.
    auto design = Item(kProcs);
    EXPECT_EQ(OpenPrintProcedures(*design, std::nullopt),
              QStringLiteral("SP_TEST_PRINT_LINES isimli Rutinde Hata : @ID parametresi eksik"));
}

TEST_F(PrintService, VariablesComeFromTheCallback) {
    TReportDesign d = DocumentDesign();
    d.Pages[0].Bands[0].Objects.push_back(
        TextObj("V", 0, 10, 50, 8, "[PAGECOUNT] [Page] [yazitutar] [INDIRIMLIFIYAT + 1]"));
    // Page and the Data_ fields are left out, and names are taken out of expressions such as
    // [INDIRIMLIFIYAT + 1]. The summary's YAZITUTAR differs from yazitutar only in case, so one
    // entry remains, in the spelling met first.
    EXPECT_EQ(DesignVariableNames(d), QStringList({"PAGECOUNT", "yazitutar", "INDIRIMLIFIYAT"}));

    // The design changed above was never saved, so this item still loads IRSALIYE.fr3 as SetUp
    // wrote it, with YAZITUTAR as its one callback variable.
    auto item = Item(kProcs);
    ASSERT_EQ(OpenPrintProcedures(*item, 2), QString());
    // A design variable the form does not know stops the report, naming it.
    try {
        PrepareReport(*item, {});
        ADD_FAILURE();
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.Message.contains("YAZITUTAR")) << e.Message.toStdString();
    }
}

TEST_F(PrintService, PreviewOrPrintAsTheEntrySays) {
    // Declared before the scope that refers to it, so it is still alive when the scope ends.
    TRecordingOutput out;
    TReportOutputScope scope(out);
    auto preview = Item(kProcs, true, false);
    ASSERT_EQ(OpenPrintProcedures(*preview, 2), QString());
    EXPECT_TRUE(PrintReport(*preview, Words));
    ASSERT_EQ(out.Previews.size(), 1u);
    EXPECT_TRUE(out.Prints.empty());

    // With preview off the pages go straight to PrintPages, and the item's printer flag arrives
    // there as askPrinter.
    for (bool dialog : {false, true}) {
        auto direct = Item(kProcs, false, dialog);
        ASSERT_EQ(OpenPrintProcedures(*direct, 2), QString());
        EXPECT_TRUE(PrintReport(*direct, Words));
    }
    ASSERT_EQ(out.Prints.size(), 2u);
    EXPECT_EQ(out.Asked, std::vector<bool>({false, true}));
    EXPECT_EQ(out.Copies, 1);
    // Three entries: one from the preview and two from the direct prints, all with the printer
    // saved in the design.
    EXPECT_EQ(out.Printers, QStringList(3, QStringLiteral("Depo Yazıcısı")));

    // A fault comes out as an error and nothing is printed.
    auto missing = Item(kProcs, false, false, false, "YOK.fr3");
    // PrepareReport throws for the same missing file. PrintReport instead shows the message
    // through the prompt and returns false.
    EXPECT_FALSE(PrintReport(*missing, Words));
    EXPECT_EQ(out.Prints.size(), 2u);
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList({QStringLiteral("YOK.fr3 Dosya Print Klasöründe Bulunamadı.!")}));
}

TEST_F(PrintService, InstalledHooksPrintMailAndDesign) {
    TRecordingOutput out;
    TReportOutputScope scope(out);
    InstallPrintHooks();
    ASSERT_TRUE(Hooks().Print.Report);
    ASSERT_TRUE(Hooks().Print.MailReport);

    // The definition forms' designs name no variables of their own.
    TReportDesign plain = DocumentDesign();
    // Index 2 is the summary, the only band that uses YAZITUTAR. Without it, the design can be
    // printed through the hook, which is given only the item and a number.
    plain.Pages[0].Bands.erase(plain.Pages[0].Bands.begin() + 2);
    plain.SaveToFile(home.FilePath("Print/KART.fr3"));

    auto item = Item(kProcs, false, false, false, "KART.fr3");
    ASSERT_EQ(OpenPrintProcedures(*item, 2), QString());
    EXPECT_TRUE(Hooks().Print.Report(*item, 2));
    EXPECT_EQ(out.Prints.size(), 1u);

    QStringList mailed;
    // The lambda holds mailed by reference and sits in a global hook, so it is cleared right after
    // the call, before mailed goes out of scope.
    Hooks().Mail.SendFile = [&](const QString &file, const QString &subject) {
        mailed << file << subject;
    };
    EXPECT_TRUE(Hooks().Print.MailReport(*item, 2));
    Hooks().Mail.SendFile = nullptr;
    const QString pdf = home.FilePath("Form.pdf");
    EXPECT_EQ(mailed, QStringList({pdf, "Form"}));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, so a real document was written and not just an
    // empty file.
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // Designing: live data, the amount in words of 0, the design's own path.
    QString designed;
    QString path;
    // Preparing the report inside the hook shows that the engine arrives with its data already
    // attached. The summary is printed last, so it is looked up on the last page.
    ReportDesignerHook() = [&](TReportEngine &engine, const QString &p) {
        path = p;
        designed = TextsOfBand(engine.Prepare().back(), "Sum").value(0);
    };
    auto design = Item(kProcs, true, false, true);
    ASSERT_EQ(OpenPrintProcedures(*design, 2), QString());
    // The item's design flag is true, so the same Report hook opens the designer instead of
    // printing. The amount passed is 0, and the summary must show that in words.
    EXPECT_TRUE(Hooks().Print.Report(*design, 0));
    EXPECT_EQ(path, home.FilePath("Print/IRSALIYE.fr3"));
    EXPECT_EQ(designed, AmountToWords(0.0));
    // A design not made yet starts empty.
    path.clear();
    // Here a missing YENI.fr3 is no error, although PrintReport fails on a missing file. The
    // designer still receives the path where the new design belongs.
    auto fresh = Item("SP_TEST_PRINT_NOID", true, false, true, "YENI.fr3");
    ASSERT_EQ(OpenPrintProcedures(*fresh, std::nullopt), QString());
    EXPECT_TRUE(DesignReport(*fresh));
    EXPECT_EQ(path, home.FilePath("Print/YENI.fr3"));
    // The designer hook holds path and designed by reference, so leaving it set would let a later
    // test write through dead references.
    ReportDesignerHook() = nullptr;
    Hooks().Print.Report = nullptr;
    Hooks().Print.MailReport = nullptr;
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().Messages().join("|").toStdString();
}

} // namespace
