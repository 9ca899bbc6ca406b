/*
 * Tests the imports of product and account files from start to end: a fixed-width file is written
 * into a data folder, the form's import is run, and then the tables, the ini status, the message
 * and the register's request file are compared. A file is taken whole or not at all, so many cases
 * put a good line before a bad one and expect neither to be stored. The remaining tests cover the
 * offer of a new data file, the separate connection, and the searches that follow an import. The
 * last suite runs on server backends alone, since it reads PostgreSQL's own statistics.
 */
#include "devices/RegisterImport.h"
#include "core/config/Settings.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/outside/RegisterFiles.h"
#include "devices/CariImport.h"
#include "devices/DevicesForms.h"
#include "devices/UrunImport.h"
#include "tests/devices/DevicesFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

namespace {
// A line of the default product layout.
QString Urun(const QString &APlu, const QString &ABarkod, const QString &AAd, const QString &AFiyat,
             const QString &ADept = "01", const QString &ABirim = "KG") {
    // Counted from one, the PLU starts at column 2, the barcode at 8, the name at 28, the price at
    // 48, the department at 57 and the unit at 59. The line is 62 characters long, so text
    // appended to it starts at 63. The padding does not shorten a value: one that is too long
    // pushes the later fields to the right.
    return " " + APlu.leftJustified(6) + ABarkod.leftJustified(20) + AAd.leftJustified(20) +
           AFiyat.rightJustified(9) + ADept.rightJustified(2) + ABirim.leftJustified(4);
}

class RegisterImport : public DevicesFixture {
protected:
    // Prepares what the imports look up: the data folder, the register number, a sales price type
    // and the unit KG. The base comes first because the procedures need conn.
    void SetUp() override {
        DevicesFixture::SetUp();
        data = home.FilePath("data");
        ASSERT_TRUE(QDir().mkpath(data));
        // The folder is set with a backslash at its end although the files are written under a
        // forward slash. Another test sets it without one, and both forms have to work.
        WriteIni("DB", "PATHDATA", data + "\\");
        // Register 7 makes the request file MESAJ.7, the name Request() reads.
        WriteIni("DB", "POSKASANO", "7");
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                 {{"@ACIKLAMA", "SATIS"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KG"}});
    }
    void WriteData(const QString &AName, const QStringList &ALines) {
        // WriteOnly empties a file that is already there, so each call replaces the last one's
        // lines. An empty list leaves an empty file, which is not the same as no file.
        QFile f(data + "/" + AName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &line : ALines)
            f.write(line.toUtf8() + "\r\n");
    }
    QByteArray Request() {
        QFile f(data + "/MESAJ.7");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // STOKKODU|STOKADI|PLUNO|price of the sales type, per stock.
    QStringList Stocks() {
        // A stock without a barcode is not listed, because that join is an inner one. A stock
        // without a price is listed with the price blank.
        return Rows("SELECT M.STOKKODU, M.STOKADI, M.PLUNO, F.FIYAT FROM TBL_STOK_MAIN M "
                    "JOIN TBL_STOK_BARKOD B ON B.STOKID = M.ID LEFT JOIN TBL_STOK_FIYAT F ON "
                    "F.STOKID = M.ID ORDER BY M.ID",
                    {"STOKKODU", "STOKADI", "PLUNO", "FIYAT"});
    }
    QString data;
};

// Small files through the default layout: what is committed, the message,
// the done mark and the register's answer.
TEST_P(RegisterImport, ProductFilesAreImportedWholeOrNotAtAll) {
    TProcCatalogue &cat = TProcCatalogue::Company();
    // A copy of the real procedure, kept because one case replaces it in the catalogue that the
    // whole program shares.
    const TProcDef real = *cat.Find("SP_STOK_MAIN_IMPORT");
    struct Case {
        const char *Name;
        QStringList Lines;
        bool FailSecondCall;
        QStringList Stored;
        const char *Message;
    } cases[] = {
        {"price",
         {Urun("12", "869001", "ELMA", "995")},
         false,
         {"869001|ELMA|12|9.95"},
         "Ürün İmport İşlemi Tamamlandı.!"},
        {"skips",
         {"   ", Urun("0", "869002", "SIFIR", "100"), Urun("3", "", "BARKODSUZ", "100"),
          Urun("4", "869004", "ARMUT", "250")},
         false,
         {"869004|ARMUT|4|2.5"},
         "Ürün İmport İşlemi Tamamlandı.!"},
        {"invalid plu",
         {Urun("5", "869005", "KIRAZ", "100"), "", "X"},
         false,
         {},
         "3 Nolu Satırdaki Plu No Bilgisi Geçersiz.!"},
        {"database error",
         {Urun("5", "869005", "KIRAZ", "100"), Urun("6", "869006", "ERIK", "100")},
         true,
         {},
         "2 Nolu Satırda Hata : stok tablosu kilitli"},
        {"empty", {}, false, {}, "Ürün İmport İşlemi Tamamlandı.!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Rows that hold a STOKID go first and the stocks last, so no row is left pointing at a
        // deleted stock.
        conn->Exec("DELETE FROM TBL_STOK_FIYAT_LOG").finish();
        conn->Exec("DELETE FROM TBL_STOK_FIYAT").finish();
        conn->Exec("DELETE FROM TBL_STOK_BARKOD").finish();
        conn->Exec("DELETE FROM TBL_STOK_MAIN").finish();
        // 1 means a file is waiting and 2 that it has been imported. Starting each case from 1
        // shows whether the run changed it.
        WriteIni("IMPORT", "URUNIMPORTSTATUS", "1");
        QFile::remove(data + "/MESAJ.7");
        QFile request(data + "/MESAJ.7");
        ASSERT_TRUE(request.open(QIODevice::WriteOnly));
        // The register's request starts with 1. A finished import turns that digit into 3 and
        // leaves the rest; a failed one must leave the file as it is.
        request.write("100000000000000\r\n");
        request.close();
        WriteData("URUN.DAT", c.Lines);
        if (c.FailSecondCall) {
            TProcDef failing = real;
            // The count is shared through a pointer because the body is copied into the catalogue,
            // and each copy has to count on the same number.
            auto calls = std::make_shared<int>(0);
            failing.Body = [real, calls](TProcContext &ctx) {
                // The first line has already been stored when the second call fails, so an empty
                // table afterwards proves the rollback.
                if (++*calls == 2)
                    ctx.Raise("stok tablosu kilitli");
                real.Body(ctx);
            };
            cat.Register(failing);
        }
        prompt.Scripted().ClearCalls();
        THeld<TfrmUrunImport> form(new TfrmUrunImport(nullptr, conn.get()));
        const bool ok = form->btnImportClick();
        // Put back before the checks, so the next case starts with the real procedure whatever
        // this one gave. For the other cases it changes nothing.
        cat.Register(real);
        // The expected outcome is taken from the message: those that end in Tamamlandı.! belong to
        // finished runs, and all the checks below follow from it.
        const bool done = QString::fromUtf8(c.Message).endsWith("Tamamlandı.!");
        EXPECT_EQ(ok, done);
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Message));
        EXPECT_EQ(Stocks(), c.Stored);
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_EQ(ReadIni("IMPORT", "URUNIMPORTSTATUS"), done ? "2" : "1");
        EXPECT_EQ(Request(),
                  done ? QByteArray("300000000000000\r\n") : QByteArray("100000000000000\r\n"));
        EXPECT_EQ(form->lblInfo->text(),
                  done ? QStringLiteral("İşlem Tamamlandı.") : QString::fromUtf8(c.Message));
        // The controls locked during the run must be usable again after a failure as well as after
        // a success.
        EXPECT_TRUE(form->btnImport->isEnabled() && form->pnlBottom->isEnabled() &&
                    form->grdMain->isEnabled());
    }
}

// A barcode that exists changes its stock; the layout as it stands is saved
// before the file is read, a divisor below 1 as 100; no request file is made.
TEST_P(RegisterImport, AKnownBarcodeChangesItsStockAndTheLayoutIsSaved) {
    WriteData("URUN.DAT", {Urun("12", "869001", "ELMA", "995")});
    {
        // The first run has its own scope, so its form is gone before the second one is made and
        // reads the settings.
        THeld<TfrmUrunImport> form(new TfrmUrunImport(nullptr, conn.get()));
        ASSERT_TRUE(form->btnImportClick());
    }
    // The name moves two columns right: its start cell is changed in the grid.
    WriteData("URUN.DAT", {Urun("12", "869001", "  YESIL ELMA", "1250")});
    THeld<TfrmUrunImport> form(new TfrmUrunImport(nullptr, conn.get()));
    EXPECT_FALSE(form->grdMain->isVisible() && form->pnlAyar->isVisible());
    // Row 2 of the grid is the product name and column 2 its start. The file above has two spaces
    // before the name, so its letters start at 30 instead of 28.
    form->grdMain->item(2, 2)->setText("30");
    form->edtKatSayi->setValue(0);
    ASSERT_TRUE(form->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    // The barcode is known, so no second stock appears. The price shows the divisor that was used:
    // 1250 by 100 is 12.5.
    EXPECT_EQ(Stocks(), QStringList{"869001|YESIL ELMA|12|12.5"});
    EXPECT_EQ(ReadIni("IMPORT", "URUNADIBAS"), "30");
    EXPECT_EQ(ReadIni("IMPORT", "KATSAYI"), "100");
    EXPECT_EQ(ReadIni("IMPORT", "ENCODING"), "1");
    // The field itself is corrected to 100 too, not just the saved setting.
    EXPECT_EQ(form->edtKatSayi->value(), 100);
    EXPECT_EQ(Request(), QByteArray("<none>")) << "no request file, none made";
    // One entry for the price of 9.95 and one for the change to 12.5.
    EXPECT_EQ(Rows("SELECT COUNT(*) AS N FROM TBL_STOK_FIYAT_LOG", {"N"}), QStringList{"2"});

    // A stock whose code is the barcode takes the barcode and the line's values.
    const qint64 kivi = NewStok("869009", "");
    // The start goes back to 28, because the form still holds 30 and would cut the first two
    // letters off KIVI.
    form->grdMain->item(2, 2)->setText("28");
    WriteData("URUN.DAT", {Urun("19", "869009", "KIVI", "700")});
    ASSERT_TRUE(form->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Stocks(), (QStringList{"869001|YESIL ELMA|12|12.5", "869009|KIVI|19|7"}));
    // The barcode belongs to the stock that was there before, so the import made no second one
    // with the same code.
    EXPECT_EQ(Rows("SELECT STOKID FROM TBL_STOK_BARKOD WHERE BARKOD = '869009'", {"STOKID"}),
              QStringList{QString::number(kivi)});
}

// A file sent again writes nothing to the stocks it names; each run reads the
// code tables as they stand then (a unit added since is found); the names'
// search finds the imported and the renamed stocks once a run has ended.
TEST_P(RegisterImport, AFileSentAgainChangesNothingAndEachRunReadsTheCodeTablesAnew) {
    // Makes a new form for each run. An ASSERT that fails inside the lambda leaves the lambda, not
    // the test.
    auto run = [&](const QStringList &ALines) {
        WriteData("URUN.DAT", ALines);
        THeld<TfrmUrunImport> form(new TfrmUrunImport(nullptr, conn.get()));
        ASSERT_TRUE(form->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    };
    // The row version and the change date are read as well, so an update that wrote the same
    // values again would still show. The outer join gives a blank where the stock has no unit.
    auto stock = [&] {
        return Rows("SELECT M.STOKADI, M.ROWVERSION, M.CHANGEDATE, B.BIRIM FROM TBL_STOK_MAIN M "
                    "LEFT JOIN TBL_BIRIM B ON B.ID = M.BIRIMID ORDER BY M.ID",
                    {"STOKADI", "ROWVERSION", "CHANGEDATE", "BIRIM"});
    };
    // TextMatchSql builds the condition and adds its values to binds, so it has to run before they
    // are handed to Rows.
    auto found = [&](const QString &APattern) {
        std::vector<QVariant> binds;
        const QString sql = QStringLiteral("SELECT M.STOKKODU FROM TBL_STOK_MAIN M WHERE ") +
                            TextMatchSql(*conn, "TBL_STOK_MAIN", "M", "STOKADI", APattern, binds);
        return Rows(sql + " ORDER BY M.STOKKODU", {"STOKKODU"}, binds);
    };
    // The unit LT is not in the unit table yet. The lines are accepted all the same and the stocks
    // get no unit.
    const QStringList file{Urun("12", "869001", "ELMA", "995", "01", "LT"),
                           Urun("13", "869002", "ARMUT", "450", "01", "LT")};
    run(file);
    const QStringList first = stock();
    ASSERT_EQ(first.size(), 2);
    // Version 0 means not changed since it was made, and the bar at the end means a blank unit.
    EXPECT_TRUE(first[0].startsWith("ELMA|0|") && first[0].endsWith("|")) << first[0].toStdString();
    run(file);
    EXPECT_EQ(stock(), first);
    // One price entry for each stock from the first run; the repeated file added none.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_FIYAT_LOG"), 2);

    CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "LT"}});
    // The second line is the same as before, yet its stock changes too, because LT can now be
    // found.
    run({Urun("12", "869001", "YESIL ELMA", "995", "01", "LT"), file[1]});
    const QStringList third = stock();
    EXPECT_TRUE(third[0].startsWith("YESIL ELMA|1|") && third[0].endsWith("|LT"))
        << third[0].toStdString();
    // Version 1 and not 2: the repeated run in between did not count as a change.
    EXPECT_TRUE(third[1].startsWith("ARMUT|1|") && third[1].endsWith("|LT"))
        << third[1].toStdString();
    EXPECT_EQ(found("%ELMA%"), QStringList{"869001"});
    // The search ignores case but not the letter itself: the name is stored with S, so a pattern
    // with Ş does not find it, while YESIL does.
    EXPECT_EQ(found("%YEŞIL%"), QStringList{});
    EXPECT_EQ(found("%YESIL%"), QStringList{"869001"});
    EXPECT_EQ(found("%ARMUT%"), QStringList{"869002"});
    // The index is kept by the table's own triggers again after a run.
    CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "K1"}, {"@STOKADI", "ELMA SUYU"}});
    EXPECT_EQ(found("%ELMA%"), (QStringList{"869001", "K1"}));
}

// Accounts: a blank code skips its line, a known code changes its account, a
// new one is made; a failing line names its one-based number.
TEST_P(RegisterImport, AccountFilesChangeKnownCodesAndMakeNewOnes) {
    // C1 is there before the import, so the file's first line has an account to change.
    CallProc(*conn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C1"}, {"@CARIADI", "ESKI"}});
    auto line = [](const QString &AKod, const QString &AAd, const QString &AIl, const QString &AVn,
                   const QString &AIndirim) {
        // After seven unused characters the code starts at column 8, the name at 28, the address
        // at 48, the city at 108, the tax number at 123 and the discount at 138.
        return QString(7, ' ') + AKod.leftJustified(20) + AAd.leftJustified(20) +
               QString("SOKAK 1").leftJustified(60) + AIl.leftJustified(15) +
               AVn.leftJustified(15) + AIndirim;
    };
    WriteData("CARI.DAT",
              {line("C1", "YENI AD", "ANKARA", "111", "5"), line("", "KODSUZ", "X", "2", "1"),
               line("C2", "IKINCI", "IZMIR", "222", "10")});
    THeld<TfrmCariImport> form(new TfrmCariImport(nullptr, conn.get()));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cari İmport İşlemi"));
    ASSERT_TRUE(form->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Cari İmport İşlemi Tamamlandı.!"));
    // The city field is stored as the tax office as well: ANKARA and IZMIR appear under
    // VERGIDAIRESI here, and the next check finds IZMIR in the address. The line without a code
    // has left no row.
    EXPECT_EQ(Rows("SELECT CARIKODU, CARIADI, VERGIDAIRESI, VERGINO, INDIRIM, RISKLIMITI FROM "
                   "TBL_CARI_MAIN ORDER BY ID",
                   {"CARIKODU", "CARIADI", "VERGIDAIRESI", "VERGINO", "INDIRIM", "RISKLIMITI"}),
              (QStringList{"C1|YENI AD|ANKARA|111|5|0", "C2|IKINCI|IZMIR|222|10|0"}));
    EXPECT_EQ(Rows("SELECT A.IL FROM TBL_CARI_ADRES A JOIN TBL_CARI_MAIN C ON C.ID = A.CARIID "
                   "WHERE C.CARIKODU = 'C2'",
                   {"IL"}),
              QStringList{"IZMIR"});
    EXPECT_EQ(ReadIni("IMPORT", "CARIIMPORTSTATUS"), "2");

    WriteData("CARI.DAT", {line("C3", "UCUNCU", "", "", "1"), line("C4", "", "", "", "1")});
    EXPECT_FALSE(form->btnImportClick());
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("2 Nolu Satırda Hata : "))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_MAIN"), 2) << "the first line is rolled back with it";
}

// A VAT field sets the stock's rate by its number; a line without one (the
// default layout reads 0) leaves the rate as it is, even where the company
// has a 0% rate.
TEST_P(RegisterImport, TheVatFieldSetsTheRateAndALineWithoutOneKeepsIt) {
    // A 0% rate is made on purpose. If the import took a missing field as the number 0, it would
    // find this rate and put it on the stock.
    const qint64 sifir = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 0}, {"@ACIKLAMA", "0"}});
    const qint64 onsekiz =
        CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 18}, {"@ACIKLAMA", "18"}});
    ASSERT_NE(sifir, onsekiz);
    auto vat = [&] {
        return Rows("SELECT PERAKENDEKDVID, TOPTANKDVID FROM TBL_STOK_MAIN",
                    {"PERAKENDEKDVID", "TOPTANKDVID"});
    };
    // arg replaces both marks with the same ID, since the retail and the wholesale rate are each
    // set from the one field.
    const QString rate = QStringLiteral("%1|%1").arg(onsekiz);
    // Column 63 is the first one after the 62 characters of Urun, which is where the 18 is
    // appended below.
    WriteIni("IMPORT", "KDVBAS", "63");
    WriteIni("IMPORT", "KDVUZ", "2");
    WriteData("URUN.DAT", {Urun("12", "869001", "ELMA", "995") + "18"});
    {
        THeld<TfrmUrunImport> form(new TfrmUrunImport(nullptr, conn.get()));
        ASSERT_TRUE(form->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    }
    EXPECT_EQ(vat(), QStringList{rate});
    // A start and a length of 0 mean that the layout has no VAT field.
    WriteIni("IMPORT", "KDVBAS", "0");
    WriteIni("IMPORT", "KDVUZ", "0");
    // The price is changed so that the line has something to write.
    WriteData("URUN.DAT", {Urun("12", "869001", "ELMA", "1095")});
    THeld<TfrmUrunImport> form(new TfrmUrunImport(nullptr, conn.get()));
    ASSERT_TRUE(form->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(vat(), QStringList{rate});
    // 10.95 shows that the line was applied, so the rate was kept by an actual update and not
    // because the line was skipped.
    EXPECT_EQ(Stocks(), QStringList{"869001|ELMA|12|10.95"});
}

// Writes down the tones instead of sounding them.
class TCountingBeeper : public TBeeper {
public:
    void Beep(int AFrequencyHz, int ADurationMs) override {
        Tones << QStringLiteral("%1/%2").arg(AFrequencyHz).arg(ADurationMs);
    }
    // Returns at once, so the test does not wait between tones.
    void Pause(int) override {}
    QStringList Tones;
};

// The main window's look at the data folder: a file whose time is new marks
// the import as waiting, beeps and asks (or opens it unattended); the time is
// kept whatever the answer, so the same file is offered once.
TEST_P(RegisterImport, ANewDataFileIsOfferedOnceAndOpenedUnattendedWhenSet) {
    TCountingBeeper beeper;
    // The program now holds a pointer to a local object, so it is reset before the test ends.
    SetBeeper(&beeper);
    int opened = 0;
    // The function passed in stands for opening the import form, so opened counts how often that
    // would happen.
    auto check = [&] { return CheckRegisterDataFile(*conn, "URUN.DAT", [&] { ++opened; }); };
    EXPECT_FALSE(check()) << "no file";
    WriteData("URUN.DAT", {Urun("12", "869001", "ELMA", "995")});
    // A fixed time makes the saved text predictable and does not depend on when the test runs.
    const QDateTime first = QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15));
    {
        QFile f(data + "/URUN.DAT");
        // Setting the time needs an open file, and WriteOnly would empty it. The braces close the
        // file before the check looks at it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(first, QFileDevice::FileModificationTime));
    }
    // Starts from done, so that the change to waiting can be seen.
    WriteIni("IMPORT", "URUNIMPORTSTATUS", "2");
    prompt.Scripted().AnswerQuestion(false);
    // True although the user said no, and true again below for an unchanged file: the result tells
    // that the file is there, not that it was opened.
    EXPECT_TRUE(check());
    const auto asked = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Data"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Ürün Bilgileri Geldi Güncellemek İstiyor musunuz?"));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(beeper.Tones, QStringList{"800/200"});
    EXPECT_EQ(ReadIni("IMPORT", "URUNIMPORTSTATUS"), "1");
    const QString kept = ReadIni("IMPORT", "URUNDATLASTDATE");
    // The time of day alone is compared, so the check does not depend on how the date is written.
    EXPECT_TRUE(kept.endsWith(" 08:30:15")) << kept.toStdString();

    // The file's time equals the one kept, so there is neither a second question nor a second
    // tone.
    EXPECT_TRUE(check());
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).size(), 1u);
    EXPECT_EQ(beeper.Tones.size(), 1);

    // With this setting at 1 a new file is opened without asking.
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "OTOMATIKUPDATE"}, {"@VALUE", "1"}});
    {
        QFile f(data + "/URUN.DAT");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // One minute later is enough for the file to count as new.
        ASSERT_TRUE(f.setFileTime(first.addSecs(60), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(check());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).size(), 1u);
    EXPECT_NE(ReadIni("IMPORT", "URUNDATLASTDATE"), kept);
    SetBeeper(nullptr);
}

// Opened without a connection (from the menu, a timer or the sale screen) the
// import takes one of its own: what runs on the shared connection meanwhile
// (a timer of the main window) is outside the import's transaction and sees
// none of it until the commit; the controls and the closing wait for the end.
TEST_P(RegisterImport, TheImportRunsOnAConnectionOfItsOwn) {
    WriteData("URUN.DAT",
              {Urun("12", "869001", "ELMA", "995"), Urun("13", "869002", "ARMUT", "450")});
    THeld<TfrmUrunImport> form(new TfrmUrunImport);
    // Each starting value is one that fails its check, so the test cannot pass if the timer does
    // not fire during the import.
    bool sharedInTransaction = true, importDisabled = false, closed = true;
    int seen = -1;
    // A timer of zero fires when events are next processed. That happens inside btnImportClick, so
    // the function sees the program in the middle of the import.
    QTimer::singleShot(0, [&] {
        sharedInTransaction = module.connDB->InTransaction();
        seen = CountRows(*module.connDB, "TBL_STOK_MAIN");
        importDisabled = !form->btnImport->isEnabled() && !form->grdMain->isEnabled();
        // close() gives false when the form refuses to close, which it must do while the import is
        // running.
        closed = form->close();
    });
    ASSERT_TRUE(form->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_FALSE(sharedInTransaction);
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(importDisabled);
    EXPECT_FALSE(closed);
    // After the commit the shared connection and the test's own both see the two stocks.
    EXPECT_EQ(CountRows(*module.connDB, "TBL_STOK_MAIN"), 2);
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_MAIN"), 2);
}

// The actions open an import only with its file in the data folder.
TEST_P(RegisterImport, TheActionsWarnWithoutTheirFile) {
    // The folder is set here but holds no URUN.DAT.
    EXPECT_FALSE(OpenRegisterImport("URUN.DAT"));
    EXPECT_EQ(
        prompt.Scripted().LastMessage(),
        QStringLiteral("Yönetim Programından Data Klasörü Parametresini ve Ürün.Dat Dosyasının "
                       "Bu Klasörde Olduğunu Kontrol Ediniz.!"));
    WriteIni("DB", "PATHDATA", "   ");
    // Now the file exists in the folder while the setting is blank, so it is the setting that
    // causes the refusal.
    WriteData("CARI.DAT", {});
    EXPECT_FALSE(OpenRegisterImport("CARI.DAT"));
    EXPECT_EQ(
        prompt.Scripted().LastMessage(),
        QStringLiteral("Yönetim Programından Data Klasörü Parametresini ve Cari.Dat Dosyasının "
                       "Bu Klasörde Olduğunu Kontrol Ediniz.!"));
    WriteIni("DB", "PATHDATA", data);
    prompt.Scripted().AnswerModal([](QDialog &d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmCariImport"));
        return int(QDialog::Rejected);
    });
    // True because the form was opened; that the dialog was then cancelled does not matter.
    EXPECT_TRUE(OpenRegisterImport("CARI.DAT"));
}

// A file over the size limit is refused before it is read, and a register
// number that is not all digits names no request file (it would otherwise
// become part of a path).
TEST_P(RegisterImport, AnOversizedFileAndALetteredRegisterNumberChangeNothing) {
    EXPECT_EQ(QFileInfo(RegisterRequestFile()).fileName(), QStringLiteral("MESAJ.7"));
    // A letter, a path, a blank and a sign. With ../7 used as it stands, the name would no longer
    // be one inside the data folder.
    for (const char *kasa : {"7A", "../7", " ", "-7"}) {
        WriteIni("DB", "POSKASANO", kasa);
        EXPECT_TRUE(RegisterRequestFile().isEmpty()) << kasa;
        EXPECT_FALSE(AnswerRegisterRequest()) << kasa;
    }

    WriteIni("IMPORT", "URUNIMPORTSTATUS", "1");
    {
        QFile big(data + "/URUN.DAT");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The file begins with a valid line, which would be stored if reading came before the size
        // check.
        big.write(Urun("1", "869001", "ELMA", "995").toUtf8() + "\r\n");
        // One byte over is the smallest size that must be refused.
        ASSERT_TRUE(big.resize(kImportFileLimit + 1)); // sparse: nothing is written
    }
    THeld<TfrmUrunImport> form(new TfrmUrunImport(nullptr, conn.get()));
    EXPECT_FALSE(form->btnImportClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Dosya Boyutu 64 MB Sınırını Aşıyor.!"));
    EXPECT_TRUE(Stocks().isEmpty());
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(ReadIni("IMPORT", "URUNIMPORTSTATUS"), "1");
    EXPECT_TRUE(form->btnImport->isEnabled());
}

// What a line cannot carry into the database as the file means it stops the
// run naming the line and the field, and nothing of the file is written.
TEST_P(RegisterImport, FieldsThatCannotBeStoredFaithfullyRefuseTheFile) {
    const QString good = Urun("1", "869001", "ELMA", "995");
    QString nulBetween = Urun("2", "869002", "ARMUT", "100");
    // Column 1 belongs to no field, so the message can name the line but no field.
    nulBetween[0] = QChar(0);
    // In the case with a NUL inside the PLU, the field is 12, NUL, 3. Reading that stopped at the
    // NUL would take it as 12 and store the wrong PLU, so the field is refused instead.
    const struct {
        const char *Name;
        QString Line;
        const char *Message;
    } urun[] = {
        {"tab in the barcode", Urun("2", "869\t002", "ARMUT", "100"),
         "2 Nolu Satırdaki Barkod Bilgisi Geçersiz.!"},
        {"control character in the name", Urun("2", "869002", "AR\x01MUT", "100"),
         "2 Nolu Satırdaki Ürün Adı Bilgisi Geçersiz.!"},
        {"replacement character in the name",
         Urun("2", "869002", QStringLiteral("AR\uFFFDMUT"), "100"),
         "2 Nolu Satırdaki Ürün Adı Bilgisi Geçersiz.!"},
        {"control character in the unit", Urun("2", "869002", "ARMUT", "100", "01", "K\x7fG"),
         "2 Nolu Satırdaki Birim Adı Bilgisi Geçersiz.!"},
        {"negative plu", Urun("-5", "869002", "ARMUT", "100"),
         "2 Nolu Satırdaki Plu No Bilgisi Geçersiz.!"},
        {"negative price", Urun("2", "869002", "ARMUT", "-100"),
         "2 Nolu Satırdaki Satış Fiyatı Bilgisi Geçersiz.!"},
        {"NUL inside the plu", Urun(QStringLiteral("12") + QChar(0) + "3", "869002", "ARMUT", "1"),
         "2 Nolu Satırdaki Plu No Bilgisi Geçersiz.!"},
        {"NUL outside the fields", nulBetween, "2 Nolu Satırda Geçersiz Karakter Var.!"},
        {"empty name", Urun("2", "869002", "", "100"),
         "2 Nolu Satırdaki Ürün Adı Bilgisi Geçersiz.!"},
    };
    for (const auto &c : urun) {
        SCOPED_TRACE(c.Name);
        // Set back to waiting for each case, to show that a refusal does not mark the file as
        // done.
        WriteIni("IMPORT", "URUNIMPORTSTATUS", "1");
        WriteData("URUN.DAT", {good, c.Line});
        THeld<TfrmUrunImport> form(new TfrmUrunImport(nullptr, conn.get()));
        EXPECT_FALSE(form->btnImportClick());
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Message));
        EXPECT_TRUE(Stocks().isEmpty()) << "the first line is rolled back with it";
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_EQ(ReadIni("IMPORT", "URUNIMPORTSTATUS"), "1");
    }

    // The same columns as in the account test above, with address, city and tax number fixed, so
    // that just the tested fields vary.
    auto cari = [](const QString &AKod, const QString &AAd, const QString &AIndirim) {
        return QString(7, ' ') + AKod.leftJustified(20) + AAd.leftJustified(20) +
               QString("SOKAK 1").leftJustified(60) + QString("ANKARA").leftJustified(15) +
               QString("111").leftJustified(15) + AIndirim;
    };
    const struct {
        const char *Name;
        QString Line;
        const char *Message;
    } accounts[] = {
        {"negative discount", cari("C2", "IKINCI", "-5"),
         "2 Nolu Satırdaki İndirim Bilgisi Geçersiz.!"},
        {"tab in the code", cari("C\t2", "IKINCI", "5"),
         "2 Nolu Satırdaki Cari Kodu Bilgisi Geçersiz.!"},
    };
    for (const auto &c : accounts) {
        SCOPED_TRACE(c.Name);
        WriteData("CARI.DAT", {cari("C1", "BIRINCI", "5"), c.Line});
        THeld<TfrmCariImport> form(new TfrmCariImport(nullptr, conn.get()));
        EXPECT_FALSE(form->btnImportClick());
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Message));
        // C1 on the first line is valid, so zero rows means that it was rolled back.
        EXPECT_EQ(CountRows(*conn, "TBL_CARI_MAIN"), 0);
    }
}

// Bytes that are not UTF-8 are letters of the Windows Turkish code page,
// never seven-bit masks of them.
TEST(ProductFile, BytesThatAreNotUtf8AreReadInTheCodePage) {
    // In code page 1254 DE is Ş and C7 is Ç; masked to seven bits they would be ^ and G. The
    // literals are split because E and A are hex digits, which the escapes would otherwise take
    // in.
    const QByteArray bytes("\xDE"
                           "EKER\r\n\xC7"
                           "AY\r\n");
    // The encoding flag makes no difference for such bytes.
    for (bool encoding : {true, false})
        EXPECT_EQ(ProductFileLines(bytes, encoding),
                  (QStringList{QStringLiteral("ŞEKER"), QStringLiteral("ÇAY")}));
}

// A name is found by a piece of it whichever way it was written: the card's
// insert and update, an import that makes a stock or account and one that
// renames it, and a statement of a script. On PostgreSQL every row's folded
// copy, which the search compares, is its name folded.
TEST_P(RegisterImport, ANameWrittenByEveryPathIsFoundByAPiece) {
    const bool pg = GetParam() == TTestBackend::PostgreSQL;
    CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "K1"}, {"@STOKADI", "Taze İncir"}});
    const qint64 renamed =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "K2"}, {"@STOKADI", "Eski Ad"}});
    // Renames Eski Ad through the update procedure, so the old name must vanish from the searches
    // and the new one appear.
    CallProc(*conn, "SP_STOK_MAIN_UPDATE;1",
             {{"@ID", renamed}, {"@STOKKODU", "K2"}, {"@STOKADI", "Kuru Üzüm"}});
    NewStok("K3", "869003");
    const qint64 scripted = NewStok("K4", "");
    // 869001 is unknown and makes a stock with that code, while 869003 is K3's barcode and renames
    // K3 to ERIK.
    WriteData("URUN.DAT",
              {Urun("1", "869001", "KAYISI", "100"), Urun("3", "869003", "ERIK", "100")});
    THeld<TfrmUrunImport> urun(new TfrmUrunImport(nullptr, conn.get()));
    ASSERT_TRUE(urun->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    // Goes past the procedures, so the searchable copy has to be kept by the database itself.
    conn->Exec("UPDATE TBL_STOK_MAIN SET STOKADI = ? WHERE ID = ?",
               {QStringLiteral("Çam Fıstığı"), scripted})
        .finish();

    CallProc(*conn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C1"}, {"@CARIADI", "Güneş Ticaret"}});
    const qint64 cari =
        CallProc(*conn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C2"}, {"@CARIADI", "Eski Ad"}});
    CallProc(*conn, "SP_CARI_MAIN_UPDATE;1", {{"@ID", cari}, {"@CARIADI", "Yıldız Gıda"}});
    CallProc(*conn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C3"}, {"@CARIADI", "Eski Ad"}});
    const qint64 cariScripted =
        CallProc(*conn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C4"}, {"@CARIADI", "Eski Ad"}});
    auto account = [](const QString &AKod, const QString &AAd) {
        // The line ends after the name, at 47 characters. The import accepts it although the
        // address and all later fields are missing.
        return QString(7, ' ') + AKod.leftJustified(20) + AAd.leftJustified(20);
    };
    // C3 exists and is renamed; C5 is new.
    WriteData("CARI.DAT", {account("C3", "BATI YAPI"), account("C5", "DOGU INSAAT")});
    THeld<TfrmCariImport> cariForm(new TfrmCariImport(nullptr, conn.get()));
    ASSERT_TRUE(cariForm->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    conn->Exec("UPDATE TBL_CARI_MAIN SET CARIADI = ? WHERE ID = ?",
               {QStringLiteral("Çınar Mobilya"), cariScripted})
        .finish();

    // The trigram index answers on PostgreSQL too, however few rows there are
    // (and the plans, costed past any table scan, are not compiled).
    if (pg)
        conn->ExecScript("SET enable_seqscan = off; SET jit = off");
    auto found = [&](const char *AProc, const char *AParam, const char *ACode,
                     const char *APattern) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QLatin1String(AProc));
        sp.Parameters.Refresh();
        sp.ParamByName(QLatin1String(AParam)) = QString::fromUtf8(APattern);
        sp.Open();
        QStringList codes;
        for (; !sp.Eof(); sp.Next())
            codes << sp.FieldByName(QLatin1String(ACode)).AsString();
        // Codes are made unique and sorted, so the comparison does not depend on the order or the
        // repetition of rows.
        codes.removeDuplicates();
        codes.sort();
        return codes.join(QLatin1Char(','));
    };
    // The patterns have a % in front but none at the end, yet %yıldız finds Yıldız Gıda, so the
    // search leaves the end open. Case is folded by Turkish rules: %kayısı finds KAYISI, and
    // %incir finds Taze İncir.
    const struct {
        const char *Pattern, *Stocks, *Accounts;
    } cases[] = {
        {"%incir", "K1", ""},      {"%üzüm", "K2", ""},   {"%KAYISI", "869001", ""},
        {"%kayısı", "869001", ""}, {"%ERIK", "K3", ""},   {"%fıstığı", "K4", ""},
        {"%güneş", "", "C1"},      {"%yıldız", "", "C2"}, {"%batı", "", "C3"},
        {"%dogu", "", "C5"},       {"%çınar", "", "C4"},  {"%eski", "", ""},
        {"%AD", "", ""}, // every old name is gone from the searches
    };
    for (const auto &c : cases) {
        EXPECT_EQ(found("SP_STOK_MAIN_BROWSE;1", "@STOKADI", "STOKKODU", c.Pattern),
                  QLatin1String(c.Stocks))
            << c.Pattern;
        EXPECT_EQ(found("SP_CARI_MAIN_BROWSE;1", "@CARIADI", "CARIKODU", c.Pattern),
                  QLatin1String(c.Accounts))
            << c.Pattern;
    }
    if (!pg)
        return;
    for (const char *table : {"TBL_STOK_MAIN|STOKADI", "TBL_CARI_MAIN|CARIADI"}) {
        const QStringList parts = QString::fromLatin1(table).split(QLatin1Char('|'));
        // For the first entry this reads STOKADI and STOKADI_TR from TBL_STOK_MAIN. The folded
        // column is the part checked on PostgreSQL alone.
        const QStringList rows =
            Rows(QStringLiteral("SELECT %2 AS AD, %2_TR AS FOLDED FROM %1").arg(parts[0], parts[1]),
                 {"AD", "FOLDED"});
        // Without a minimum, an empty result would let the loop below pass with nothing compared.
        ASSERT_GE(rows.size(), 4) << table;
        for (const QString &row : rows) {
            const QStringList pair = row.split(QLatin1Char('|'));
            EXPECT_EQ(pair[1], TurkishFold(pair[0])) << table;
        }
    }
}

DEVICES_BACKENDS(RegisterImport);

// A class of its own, so that its tests can be given the server backends while the setup and
// helpers are inherited.
class ServerRegisterImport : public RegisterImport {};

// The planner knows the tables as the import left them: the searches that
// follow it are planned for the stocks and accounts it made.
TEST_P(ServerRegisterImport, AnImportLeavesThePlannerTheRowsItWrote) {
    auto known = [&](const char *ATable) {
        // reltuples is the planner's row estimate, refreshed by ANALYZE and not by plain inserts.
        // Unquoted table names are stored in lower case, hence toLower.
        return Rows("SELECT CAST(reltuples AS INTEGER) AS N FROM pg_class WHERE relname = ?", {"N"},
                    {QString::fromLatin1(ATable).toLower()});
    };
    QStringList lines;
    // Each line has its own PLU and barcode, from 1 with 869001 to 120 with 869120, so each makes
    // a new stock.
    for (int i = 1; i <= 120; ++i)
        lines << Urun(QString::number(i), QString::number(869000 + i), "URUN", "100");
    WriteData("URUN.DAT", lines);
    THeld<TfrmUrunImport> urun(new TfrmUrunImport(nullptr, conn.get()));
    ASSERT_TRUE(urun->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    // Tables this small are sampled whole by ANALYZE, so the estimate can be compared exactly.
    EXPECT_EQ(known("TBL_STOK_MAIN"), QStringList{"120"});
    EXPECT_EQ(known("TBL_STOK_BARKOD"), QStringList{"120"});

    // Accounts already in the table are part of the estimate, so they are added to the 80 new
    // ones.
    const qint64 before = CountRows(*conn, "TBL_CARI_MAIN");
    QStringList accounts;
    for (int i = 1; i <= 80; ++i)
        accounts << QString(7, ' ') + QStringLiteral("C%1").arg(i).leftJustified(20) + "HESAP";
    WriteData("CARI.DAT", accounts);
    THeld<TfrmCariImport> cari(new TfrmCariImport(nullptr, conn.get()));
    ASSERT_TRUE(cari->btnImportClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(known("TBL_CARI_MAIN"), QStringList{QString::number(before + 80)});
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerRegisterImport, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// ServerBackends() may be empty where no server is set up; googletest would otherwise report a
// suite with no instance as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerRegisterImport);
} // namespace
