/*
 * Tests label printing from a single template line up to a complete request. The lower tests feed
 * FillLabelLine, the template codec and SendLabelFile with plain structs, temporary files and
 * pseudo terminals, so they need no database. LabelRequest then stores a stock, its barcode, a
 * label and the path of a template file, and calls PrintBarcodeLabels through Print. Its tests
 * change one of these pieces, or a setting, and look at the returned error text and at the bytes
 * that arrived in port.out. Report designs take another way out, through a hook that the test
 * replaces.
 */
#include "core/outside/LabelPrinting.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "devices/DevicesForms.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The row's own FIYAT is 99, a number that appears in no expected text, so a line filled from the
// row instead of from d.Fiyat would show. SATISIFYT does come from the row: 1234.5 prints as
// "1.234,50".
TLabelData Stock(const QString &AStokAdi, double AGramaj = 0) {
    TLabelData d;
    d.Stock = TDataSet({"ID", "STOKADI", "BARKOD", "FIYAT", "SATISIFYT", "GRAMAJ"});
    d.Stock.AddRow({7, AStokAdi, QStringLiteral("8690000000001"), 99.0, 1234.5, AGramaj});
    d.Stock.First();
    return d;
}

// Fiyat is the price asked for and goes into TLabelData; Gramaj goes into the stock row, where the
// unit price needs it.
struct TLineCase {
    const char *Line;
    double Fiyat;
    double Gramaj;
    const char *Expected;
};

// The stock name is longer than 20 characters and carries Turkish letters.
const QString kName = QStringLiteral("Çay Şekeri Kutu Büyük Boy 500 gr");

class LabelLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LabelLine, FillsAsTheTemplateSays) {
    const TLineCase &c = GetParam();
    TLabelData d = Stock(kName, c.Gramaj);
    d.Fiyat = TDecimal::FromDouble(c.Fiyat).value();
    // FromParts takes the digits and the number of decimals: 1575 with 2 is 15.75, and 95 with 1
    // further down is 9.5.
    d.OncekiFiyat = TDecimal::FromParts(1575, 2);
    d.Miktar = 3;
    d.Aciklama = QStringLiteral("İndirim");
    d.IndirimliFiyat = TDecimal::FromParts(95, 1);
    d.IndirimTutari = TDecimal::FromParts(5, 1);
    d.BelgeKodu = QStringLiteral("IRS-1");
    d.CariAdi = QStringLiteral("Öz Gıda");
    EXPECT_EQ(FillLabelLine(QString::fromUtf8(c.Line), d), QString::fromUtf8(c.Expected));
}

// A directive reads {kind,start,length}, with start counted from 1: {XX,5,6} skips "Çay " and
// takes "Sekeri". SR and ZR fill on the right with blanks or zeros, SL and ZL on the left, and XX
// does not fill. The name has 32 characters, so a length of 40 adds 8 blanks and 35 adds 3. A
// start that is no number counts as 1. Without a directive the nine characters of "[STOKADI]"
// limit the value to "Cay Seker". BIRIMFIYAT is the price per 1000 of weight: 10 at 250 gives
// 40,00, and a weight of 0 gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Template, LabelLine,
    ::testing::Values(
        // cut to 20, blanks on the right, made ASCII
        TLineCase{"A10,[STOKADI]{SR,1,20}", 12.5, 0, "A10,Cay Sekeri Kutu Buyu"},
        TLineCase{"[STOKADI]{SR,1,40}|", 12.5, 0, "Cay Sekeri Kutu Buyuk Boy 500 gr        |"},
        TLineCase{"[STOKADI]{SL,1,35}", 12.5, 0, "   Cay Sekeri Kutu Buyuk Boy 500 gr"},
        // the price, zeros on the left to six
        TLineCase{"A50,[FIYAT]{ZL,1,6}", 12.5, 0, "A50,012,50"},
        TLineCase{"[FIYAT]{ZR,1,7}", 12.5, 0, "12,5000"},
        // the directive may stand anywhere; start and length cut first
        TLineCase{"{XX,5,6}P[STOKADI]", 12.5, 0, "PSekeri"},
        TLineCase{"[STOKADI]{SR,bad,5}", 12.5, 0, "Cay S"},
        // without a directive the value is cut to the line's length
        TLineCase{"[STOKADI]", 12.5, 0, "Cay Seker"},
        // only the first field counts; it is replaced everywhere on the line
        TLineCase{"[BARKOD] [STOKADI] [BARKOD]", 1, 0, "8690000000001 [STOKADI] 8690000000001"},
        // a directive of two parts is no directive
        TLineCase{"{SR,1}[BARKOD]{SR,1,13}", 1, 0, "{SR,1}8690000000001"},
        // no field: the line stays as it is, Turkish letters too
        TLineCase{"Ş İ ]x[", 1, 0, "Ş İ ]x["}, TLineCase{"N", 1, 0, "N"},
        // the field values
        TLineCase{"[SATISIFYT]{XX,1,10}", 1, 0, "1.234,50"},
        TLineCase{"[FIYAT]{XX,1,10}", 0, 0, "0,00"},
        TLineCase{"[BIRIMFIYAT]{XX,1,10}", 10, 250, "40,00"},
        TLineCase{"[BIRIMFIYAT]{XX,1,10}x", 10, 0, "x"},
        TLineCase{"[INDIRIMLIFIYAT]{XX,1,10}", 10, 0, "9,50"},
        TLineCase{"[ONCEKIFIYAT]{XX,1,10}", 10, 0, "15,75"},
        TLineCase{"[INDIRIMTUTARI]{XX,1,10}", 10, 0, "0,50"},
        TLineCase{"[ACIKLAMA]{XX,1,10}", 10, 0, "Indirim"},
        TLineCase{"[BELGEKODU]{XX,1,10}", 10, 0, "IRS-1"},
        TLineCase{"[ARGOXMIKTAR]{XX,1,10}", 10, 0, "3"},
        TLineCase{"Q[CARIADI]{XX,1,10}", 10, 0, "QOz Gida"},
        TLineCase{"<[BILINMEYEN]>", 10, 0, "<>"}));

TEST(LabelTemplate, KeepsTheTemplatesEncoding) {
    // Windows Turkish code page without a byte-order mark: "Ş" is 0xDE.
    const QByteArray ansi("\xDE"
                          "A\r\n[STOKADI]\r\n");
    // The literal above is split after \xDE because the letter A is a hex digit and would
    // otherwise be read as part of the escape. The line end that closes the text must not produce
    // a third, empty line.
    TLabelTemplate t = DecodeLabelTemplate(ansi);
    ASSERT_EQ(t.Lines.size(), 2);
    EXPECT_EQ(t.Lines[0], QStringLiteral("ŞA"));
    // A line changed after decoding has to come out in the code page of the file too: "Ğ" becomes
    // 0xD0.
    t.Lines[1] = QStringLiteral("ĞB");
    EXPECT_EQ(EncodeLabelTemplate(t), QByteArray("\xDE"
                                                 "A\r\n\xD0"
                                                 "B\r\n"));

    // This text ends without a line end and uses a bare LF. Encoding puts CR LF after both lines
    // and restores the byte order mark.
    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + QStringLiteral("ŞA\nX").toUtf8();
    t = DecodeLabelTemplate(utf8);
    EXPECT_EQ(t.Lines, QStringList({QStringLiteral("ŞA"), QStringLiteral("X")}));
    EXPECT_EQ(EncodeLabelTemplate(t),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("ŞA\r\nX\r\n").toUtf8());

    // The size of 8 is spelled out because the text holds zero bytes; without it QByteArray would
    // stop at the first one, after "A".
    const QByteArray utf16 = QByteArray("\xFF\xFE"
                                        "A\0\r\0\n\0",
                                        8);
    t = DecodeLabelTemplate(utf16);
    EXPECT_EQ(t.Lines, QStringList({QStringLiteral("A")}));
    EXPECT_EQ(EncodeLabelTemplate(t), QByteArray("\xFF\xFE"
                                                 "A\0\r\0\n\0",
                                                 8));
}

// Start and length may each go up to 1000. At 1001 the field is refused and the line comes back
// empty, so a huge length cannot make the program build a huge string. 99999999999 does not fit an
// int and counts as no number; the length is then that of the line without its directive, the 9
// characters of "[STOKADI]".
TEST(LabelTemplate, AFieldWiderThanALabelIsRefusedNotPadded) {
    const TLabelData d = Stock(kName);
    const struct {
        const char *Line;
        bool Fits;
        qsizetype Size;
    } cases[] = {{"{SR,1,2147483647}[STOKADI]", false, 0},
                 {"{ZL,1,1001}[STOKADI]", false, 0},
                 {"{SL,1001,5}[STOKADI]", false, 0},
                 {"{SR,1,1000}[STOKADI]", true, 1000},
                 // beyond an int it is no number: the line's length
                 {"{ZR,1,99999999999}[STOKADI]", true, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        // Preset to the opposite of what is expected, so a call that leaves the flag untouched
        // fails the test.
        bool fits = !c.Fits;
        const QString line = FillLabelLine(QString::fromLatin1(c.Line), d, &fits);
        EXPECT_EQ(fits, c.Fits);
        EXPECT_EQ(line.size(), c.Size);
    }
}

TEST(LabelTemplate, AnOversizedFileIsRefusedAsSuchNotAsMissing) {
    TTempHome home;
    const QString big = home.FilePath("buyuk.prn");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize sets the length without any data being written. One byte over the limit is the
        // smallest size that must be refused.
        ASSERT_TRUE(f.resize(kLabelFileLimit + 1));
    }
    const QString fits = home.FilePath("sinir.prn");
    {
        QFile f(fits);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kLabelFileLimit));
    }
    // The limit itself is still allowed.
    EXPECT_EQ(LabelFileState(fits), TLabelFileState::Usable);
    EXPECT_EQ(LabelFileState(big), TLabelFileState::TooLarge);
    EXPECT_EQ(LabelFileState(home.FilePath("yok.prn")), TLabelFileState::Missing);
    EXPECT_EQ(LabelFileState(home.FilePath(".")), TLabelFileState::Missing) << "a folder";
    // The two states need different texts, or a user would go looking for a file that is there but
    // too big.
    EXPECT_EQ(LabelFileRefusal("869", TLabelFileState::TooLarge),
              QStringLiteral("869 Kodlu Barkoda Ait Barkod Dosyası 4 MB'tan Büyük Olduğu İçin "
                             "Okunmadı.!"));
    EXPECT_EQ(LabelFileRefusal("869", TLabelFileState::Missing),
              QStringLiteral("869 Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!"));
}

// ---------------------------------------------------------------------------
// Sending

TEST(LabelSend, WritesTheFileToASerialDevice) {
    int master = -1, slave = -1;
    char name[256] = {};
    // The pseudo terminal plays the serial device: name receives the path of the slave side, which
    // SendLabelFile opens like a port, and the test reads from the master side what a printer
    // would get.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(slave, &raw);
    // Raw mode keeps the terminal layer from rewriting the bytes, for example turning LF into CR
    // LF on output.
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);

    TTempHome home;
    const QString file = home.FilePath("Barkod.Txt");
    const QByteArray bytes("N\r\nA10,Cay\r\nP1\r\n");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_TRUE(SendLabelFile(file, QString::fromLocal8Bit(name), QString()));

    QByteArray received;
    // Without O_NONBLOCK a read would wait forever if bytes were lost; this way the test ends with
    // a failed comparison.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buf[256];
    // The bytes may arrive in pieces, so they are collected until all are there. 100 tries with
    // pauses of 10 ms give up after about a second.
    for (int tries = 0; tries < 100 && received.size() < bytes.size(); ++tries) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
            received.append(buf, int(n));
        else
            usleep(10000);
    }
    EXPECT_EQ(received, bytes);
    // The slave side is held open until here so that the terminal does not hang up when
    // SendLabelFile closes its own handle.
    close(slave);
    close(master);
}

TEST(LabelSend, CopiesOverAPlainPathAndReportsAFailedOne) {
    TTempHome home;
    const QString file = home.FilePath("Barkod.Txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NEW");
    }
    const QString port = home.FilePath("port.out");
    {
        QFile f(port);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old content is longer than the new on purpose: a copy that did not truncate would
        // leave "NEW CONTENT THAT IS LONGER".
        f.write("OLD CONTENT THAT IS LONGER");
    }
    EXPECT_TRUE(SendLabelFile(file, port, QStringLiteral("0")));
    QFile out(port);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("NEW"));

    // Three ways to fail, each reported as false: a port in a folder that does not exist, an empty
    // port name and a missing label file.
    EXPECT_FALSE(SendLabelFile(file, home.FilePath("no/such/folder/port"), QString()));
    EXPECT_FALSE(SendLabelFile(file, QString(), QString()));
    EXPECT_FALSE(SendLabelFile(home.FilePath("missing.txt"), port, QString()));
}

TEST(LabelSend, PrintCommandIsAnArgumentListWithoutAShell) {
    TRecordingStarter starter;
    // To a shell the semicolon would end the command and start another. Here the whole text has to
    // arrive as one argument, the name of the printer after -d.
    const QString port = QStringLiteral("Zebra; rm -rf ~");
    EXPECT_TRUE(SendLabelFile(QStringLiteral("/tmp/x/Barkod.Txt"), port, QStringLiteral("1")));
    ASSERT_EQ(starter.Calls.size(), 1u);
    EXPECT_EQ(starter.Calls[0].Program, QStringLiteral("lp"));
    // The "--" ends the options, so a file name that begins with a dash would still be taken as a
    // file.
    EXPECT_EQ(starter.Calls[0].Arguments,
              QStringList({"-d", port, "-o", "raw", "--", "/tmp/x/Barkod.Txt"}));
}

TEST(LabelSend, APortThatTakesNothingTimesOutInsteadOfHolding) {
    // A terminal whose other end nobody reads: its queue fills and stays full.
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    TTempHome home;
    const QString file = home.FilePath("Barkod.Txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1 MiB is far more than the queue of a pseudo terminal holds, so the write is sure to get
        // stuck.
        f.write(QByteArray(1 << 20, 'A'));
    }
    // The last argument is the time limit, kept small so that the test is over soon.
    EXPECT_FALSE(SendLabelFile(file, QString::fromLocal8Bit(name), QString(), 50));
    close(slave);
    close(master);
}

// ---------------------------------------------------------------------------
// The whole request, on the company database's own stock and label tables

class LabelRequest : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Builds the chain a request follows: barcode 869 leads to the stock, and the pair of barcode
    // type and label leads to the template file. The order matters, because each insert needs IDs
    // that the earlier steps returned.
    void SetUp() override {
        // The label definitions come through the devices folder's hooks.
        InstallDevicesHooks();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        // The stock, its price and its barcode of the barcode type EAN13.
        const qint64 stok = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                     {{"@STOKKODU", "S1"},
                                      {"@STOKADI", QStringLiteral("Şeker")},
                                      {"@FIYAT", QVariant::fromValue(TDecimal(20))}});
        // The ID of EAN13 is looked up by name, so the test does not depend on the numbers in the
        // database.
        TStoredProc types(conn.get());
        types.SetProcedureName("SP_STOK_BARKOD_TIP_LIST;1");
        types.Parameters.Refresh();
        types.ParamByName("@TIPADI") = QStringLiteral("EAN13");
        types.Open();
        tip = types.FieldByName("ID").AsInteger();
        ASSERT_GT(tip, 0);
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", stok}, {"@BARKOD", "869"}, {"@BARKODTIPID", tip}});
        // The shelf label of that barcode type is a template file.
        raf = int(CallProc(*conn, "SP_STOK_BARKOD_ETIKET_INSERT;1", {{"@ETIKETADI", "RAF"}}));
        QDir().mkpath(home.FilePath("Etiket"));
        design = home.FilePath("Etiket/raf.prn");
        // The ID of this row is kept because MoveDesign has to update the same row later.
        dosya = CallProc(*conn, "SP_STOK_BARKOD_DOSYA_INSERT;1",
                         {{"@BARKODTIPID", tip}, {"@BARKODETIKETID", raf}, {"@DOSYADI", design}});
        WriteTemplate("N\r\nA1,[STOKADI]{SR,1,8}\r\nA2,[FIYAT]{ZL,1,6}\r\nA3,[INDIRIMLIFIYAT]\r\n");
        // The port is a plain file in the temporary home and the send type "0" copies to it, so a
        // test can read back what was printed.
        WriteIni("DB", "BARKODPORT", home.FilePath("port.out"));
        WriteIni("DB", "PORTSENDTYPE", "0");
    }
    void WriteTemplate(const QByteArray &bytes) {
        QFile f(design);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The label file of the pair becomes another file.
    void MoveDesign(const QString &APath) {
        // File and row change together; with only one of them moved, the request would find no
        // label file.
        ASSERT_TRUE(QFile::rename(design, APath));
        design = APath;
        CallProc(*conn, "SP_STOK_BARKOD_DOSYA_UPDATE;1",
                 {{"@ID", dosya},
                  {"@BARKODTIPID", tip},
                  {"@BARKODETIKETID", raf},
                  {"@DOSYADI", design}});
    }
    // The promotions come with the POS part; until then this connection alone
    // gets a promotion check that sells the stock at 9,50, 10,50 off.
    void WithPromotion() {
        // The catalogue is a member because SetCatalogue receives its address; a local one would
        // be gone by the time Print runs.
        catalogue = TProcCatalogue::Company();
        catalogue.Register(
            {"SP_POS_PROMOSYON_URUN_KONTROL",
             {ProcParams::P("@STOKID", TParamType::Integer), ProcParams::Decimal("@FIYAT", 21, 6)},
             [](TProcContext &ctx) {
                 // The answer is the same whatever stock and price are passed in. It fits the
                 // stored price: 20 less 10.50 is 9.50.
                 TDataSet set({"INDIRIMLIFIYAT", "INDIRIMTUTARI"});
                 set.AddRow({QVariant::fromValue(TDecimal::FromParts(95, 1)),
                             QVariant::fromValue(TDecimal::FromParts(105, 1))});
                 ctx.AddResult(std::move(set));
             },
             true});
        conn->SetCatalogue(&catalogue);
    }
    // A negative AEtiket stands for the label made in SetUp. The error starts as "unset", so an
    // empty result proves that PrintBarcodeLabels cleared it.
    QString Print(const char *ABarkod, const TDecimal &AFiyat, int AEtiket = -1) {
        QString error = "unset";
        PrintBarcodeLabels(ABarkod, tip, AEtiket < 0 ? raf : AEtiket, 1, AFiyat, 0, -1, QString(),
                           error, conn.get());
        return error;
    }
    // Empty when nothing was sent, since port.out does not exist until the first label goes out.
    QByteArray Port() {
        QFile f(home.FilePath("port.out"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void AllowZeroPrices() {
        conn->Exec("INSERT INTO TBL_SETTINGS (NAME, VALUE) VALUES ('ISSIFIRFIYATETIKET', '1')")
            .finish();
    }
    // Members are destroyed in reverse order: the connection goes before the database it came
    // from, and the temporary home goes last.
    TTempHome home;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    TProcCatalogue catalogue;
    int tip = 0, raf = 0;
    qint64 dosya = 0;
    QString design;
};

const TDecimal k1250 = TDecimal::FromParts(1250, 2);

TEST_P(LabelRequest, TemplateGoesToThePortAsBarkodTxt) {
    EXPECT_EQ(Print("869", k1250), QString());
    // "Şeker" becomes ASCII and is filled to 8 characters, and 12,50 gets one zero in front to
    // reach 6.
    const QByteArray plain("N\r\nA1,Seker   \r\nA2,012,50\r\nA3,0,00\r\n");
    EXPECT_EQ(Port(), plain) << "no promotions: no discounted price";
    QFile txt(home.FilePath("Barkod.Txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(txt.readAll(), plain);

    WithPromotion();
    EXPECT_EQ(Print("869", k1250), QString());
    // Only the third line differs from the first run, and the port holds a single label: the
    // second copy replaced the first.
    EXPECT_EQ(Port(), QByteArray("N\r\nA1,Seker   \r\nA2,012,50\r\nA3,9,50\r\n"));
}

TEST_P(LabelRequest, RefusalsComeBackInTheErrorText) {
    // No label file is stored for label 9999, which gives the same text as a stored file that has
    // gone from the disk, tried further down.
    EXPECT_EQ(Print("869", k1250, 9999),
              QStringLiteral("869 Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!"));
    EXPECT_EQ(Print("870", k1250), QStringLiteral("870 Barkodlu Ürün Bulunamadı.!"));
    EXPECT_EQ(Print("869", TDecimal()),
              QStringLiteral("Şeker İSİMLİ STOĞA AİT FİYAT SIFIR OLDUĞUNDAN ETİKET BASILAMADI.!"));
    QFile::remove(design);
    EXPECT_EQ(Print("869", k1250),
              QStringLiteral("869 Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!"));
    // None of the refusals so far may have sent anything.
    EXPECT_TRUE(Port().isEmpty());

    // The template was removed above and has to be back, or the request would stop at the missing
    // file and never reach the port.
    WriteTemplate("[STOKADI]\r\n");
    WriteIni("DB", "BARKODPORT", home.FilePath("no/such/port"));
    EXPECT_EQ(Print("869", k1250), QStringLiteral("Barkod Dosyası Barkod Portuna Gönderilemedi.!"));
}

TEST_P(LabelRequest, ZeroPriceAllowedBySetting) {
    AllowZeroPrices();
    WriteTemplate("[FIYAT]{SR,1,6}\r\n");
    // Once allowed, the zero is printed as it is and filled to 6 characters; the stock's price of
    // 20 does not take its place.
    EXPECT_EQ(Print("869", TDecimal()), QString());
    EXPECT_EQ(Port(), QByteArray("0,00  \r\n"));
}

TEST_P(LabelRequest, ReportDesignGoesToTheDesignPrinter) {
    // Only the name and the stored path change; the .FR3 ending is what sends the request to the
    // hook instead of the port.
    MoveDesign(home.FilePath("Etiket/raf.FR3"));
    WithPromotion();
    std::vector<TLabelDesignJob> jobs;
    QString stockName;
    // The stock name is read while the hook runs, because the job carries only a pointer to the
    // data set and the copy kept in jobs may outlive it.
    Hooks().Print.LabelDesign = [&](const TLabelDesignJob &job) {
        jobs.push_back(job);
        stockName = job.Stock->FieldByName("STOKADI").AsString();
    };
    QString error = "unset";
    PrintBarcodeLabels("869", tip, raf, 1, TDecimal(), 0, 3, "Raf", error, conn.get());
    EXPECT_FALSE(error.isEmpty()) << "a zero price is refused first";
    AllowZeroPrices();
    PrintBarcodeLabels("869", tip, raf, 1, TDecimal(), 0, 3, "Raf", error, conn.get());
    // The hook refers to local variables and lives outside the fixture, so it is cleared before an
    // assertion can leave the test.
    Hooks().Print.LabelDesign = nullptr;
    EXPECT_EQ(error, QString());
    // One job from two calls: the refused one must not have reached the hook.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].DesignFile, design);
    EXPECT_EQ(jobs[0].PrinterIndex, 3);
    EXPECT_EQ(stockName, QStringLiteral("Şeker"));
    // The request passed a price of zero, so the 20,00 can only be the stock's own price.
    EXPECT_EQ(jobs[0].Variables.value("FIYAT").toString(), QStringLiteral("20,00")); // stock's
    EXPECT_EQ(jobs[0].Variables.value("INDIRIMLIFIYAT").toString(), QStringLiteral("9,50"));
    EXPECT_EQ(jobs[0].Variables.value("INDIRIMTUTARI").toString(), QStringLiteral("10,50"));
    EXPECT_EQ(jobs[0].Variables.value("ACIKLAMA").toString(), QStringLiteral("Raf"));
    EXPECT_TRUE(Port().isEmpty());
}

// Runs the request tests once for each backend. gtest puts the returned name into the test name,
// so it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, LabelRequest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

} // namespace
