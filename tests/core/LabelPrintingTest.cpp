#include "core/outside/LabelPrinting.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/hooks/Hooks.h"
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

TLabelData Stock(const QString &AStokAdi, double AGramaj = 0) {
    TLabelData d;
    d.Stock = TDataSet({"ID", "STOKADI", "BARKOD", "FIYAT", "SATISIFYT", "GRAMAJ"});
    d.Stock.AddRow({7, AStokAdi, QStringLiteral("8690000000001"), 99.0, 1234.5, AGramaj});
    d.Stock.First();
    return d;
}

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
    d.Fiyat = c.Fiyat;
    d.OncekiFiyat = 15.75;
    d.Miktar = 3;
    d.Aciklama = QStringLiteral("İndirim");
    d.IndirimliFiyat = 9.5;
    d.IndirimTutari = 0.5;
    d.BelgeKodu = QStringLiteral("IRS-1");
    d.CariAdi = QStringLiteral("Öz Gıda");
    EXPECT_EQ(FillLabelLine(QString::fromUtf8(c.Line), d), QString::fromUtf8(c.Expected));
}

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
    TLabelTemplate t = DecodeLabelTemplate(ansi);
    ASSERT_EQ(t.Lines.size(), 2);
    EXPECT_EQ(t.Lines[0], QStringLiteral("ŞA"));
    t.Lines[1] = QStringLiteral("ĞB");
    EXPECT_EQ(EncodeLabelTemplate(t), QByteArray("\xDE"
                                                 "A\r\n\xD0"
                                                 "B\r\n"));

    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + QStringLiteral("ŞA\nX").toUtf8();
    t = DecodeLabelTemplate(utf8);
    EXPECT_EQ(t.Lines, QStringList({QStringLiteral("ŞA"), QStringLiteral("X")}));
    EXPECT_EQ(EncodeLabelTemplate(t),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("ŞA\r\nX\r\n").toUtf8());

    const QByteArray utf16 = QByteArray("\xFF\xFE"
                                        "A\0\r\0\n\0",
                                        8);
    t = DecodeLabelTemplate(utf16);
    EXPECT_EQ(t.Lines, QStringList({QStringLiteral("A")}));
    EXPECT_EQ(EncodeLabelTemplate(t), QByteArray("\xFF\xFE"
                                                 "A\0\r\0\n\0",
                                                 8));
}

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
        ASSERT_TRUE(f.resize(kLabelFileLimit + 1));
    }
    const QString fits = home.FilePath("sinir.prn");
    {
        QFile f(fits);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kLabelFileLimit));
    }
    EXPECT_EQ(LabelFileState(fits), TLabelFileState::Usable);
    EXPECT_EQ(LabelFileState(big), TLabelFileState::TooLarge);
    EXPECT_EQ(LabelFileState(home.FilePath("yok.prn")), TLabelFileState::Missing);
    EXPECT_EQ(LabelFileState(home.FilePath(".")), TLabelFileState::Missing) << "a folder";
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
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(slave, &raw);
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
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buf[256];
    for (int tries = 0; tries < 100 && received.size() < bytes.size(); ++tries) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
            received.append(buf, int(n));
        else
            usleep(10000);
    }
    EXPECT_EQ(received, bytes);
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
        f.write("OLD CONTENT THAT IS LONGER");
    }
    EXPECT_TRUE(SendLabelFile(file, port, QStringLiteral("0")));
    QFile out(port);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("NEW"));

    EXPECT_FALSE(SendLabelFile(file, home.FilePath("no/such/folder/port"), QString()));
    EXPECT_FALSE(SendLabelFile(file, QString(), QString()));
    EXPECT_FALSE(SendLabelFile(home.FilePath("missing.txt"), port, QString()));
}

TEST(LabelSend, PrintCommandIsAnArgumentListWithoutAShell) {
    TRecordingStarter starter;
    const QString port = QStringLiteral("Zebra; rm -rf ~");
    EXPECT_TRUE(SendLabelFile(QStringLiteral("/tmp/x/Barkod.Txt"), port, QStringLiteral("1")));
    ASSERT_EQ(starter.Calls.size(), 1u);
    EXPECT_EQ(starter.Calls[0].Program, QStringLiteral("lp"));
    EXPECT_EQ(starter.Calls[0].Arguments,
              QStringList({"-d", port, "-o", "raw", "--", "/tmp/x/Barkod.Txt"}));
}

// ---------------------------------------------------------------------------
// The whole request, over stand-in stock procedures

struct TStandIn {
    QString DesignPath;
    bool HasStock = true;
    double PromoPrice = 9.5;
};
TStandIn &StandIn() {
    static TStandIn s;
    return s;
}

TProcParamDef P(const char *name, TParamType type) {
    return TProcParamDef{QLatin1String(name), type, QVariant(), true, false};
}

// The stock tables belong to the stock part; these stand-ins return fixed rows.
bool RegisterStandIns() {
    auto &cat = TProcCatalogue::Company();
    if (cat.Contains("SP_STOK_MAIN_BARKOD_LIST") && !cat.Contains("SP_TEST_LABEL_MARK"))
        return false; // the real procedures are there: these tests do not apply
    cat.Register({"SP_TEST_LABEL_MARK", {}, [](TProcContext &) {}, true});
    cat.Register(
        {"SP_STOK_BARKOD_DOSYA_LIST",
         {P("@BARKODTIPID", TParamType::Integer), P("@BARKODETIKETID", TParamType::Integer)},
         [](TProcContext &ctx) {
             TDataSet set({"DOSYADI"});
             if (ctx.Int("@BARKODTIPID") == 1 && ctx.Int("@BARKODETIKETID") == 2)
                 set.AddRow({StandIn().DesignPath});
             ctx.AddResult(std::move(set));
         },
         true});
    cat.Register({"SP_STOK_MAIN_BARKOD_LIST",
                  {P("@BARKOD", TParamType::String)},
                  [](TProcContext &ctx) {
                      TDataSet set({"ID", "STOKADI", "FIYAT", "GRAMAJ", "BARKOD"});
                      if (StandIn().HasStock && ctx.Param("@BARKOD").toString() == "869")
                          set.AddRow({7, QStringLiteral("Şeker"), 20.0, 0.0, "869"});
                      ctx.AddResult(std::move(set));
                  },
                  true});
    cat.Register({"SP_POS_PROMOSYON_URUN_KONTROL",
                  {P("@STOKID", TParamType::Integer), P("@FIYAT", TParamType::Float)},
                  [](TProcContext &ctx) {
                      TDataSet set({"INDIRIMLIFIYAT", "INDIRIMTUTARI"});
                      if (ctx.Int("@STOKID") == 7)
                          set.AddRow({StandIn().PromoPrice, 20.0 - StandIn().PromoPrice});
                      ctx.AddResult(std::move(set));
                  },
                  true});
    return true;
}

class LabelRequest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RegisterStandIns())
            GTEST_SKIP() << "the stock procedures are the real ones";
        StandIn() = TStandIn{};
        conn = db.Connect();
        QDir().mkpath(home.FilePath("Etiket"));
        StandIn().DesignPath = home.FilePath("Etiket/raf.prn");
        WriteTemplate("N\r\nA1,[STOKADI]{SR,1,8}\r\nA2,[FIYAT]{ZL,1,6}\r\nA3,[INDIRIMLIFIYAT]\r\n");
        WriteIni("DB", "BARKODPORT", home.FilePath("port.out"));
        WriteIni("DB", "PORTSENDTYPE", "0");
    }
    void WriteTemplate(const QByteArray &bytes) {
        QFile f(StandIn().DesignPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString Print(double fiyat, int tip = 1) {
        QString error = "unset";
        PrintBarcodeLabels("869", tip, 2, 1, fiyat, 0, -1, QString(), error, conn.get());
        return error;
    }
    QByteArray Port() {
        QFile f(home.FilePath("port.out"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TTempHome home;
    TTestDatabase db{TTestBackend::SQLite};
    std::unique_ptr<TConnection> conn;
};

TEST_F(LabelRequest, TemplateGoesToThePortAsBarkodTxt) {
    EXPECT_EQ(Print(12.5), QString());
    const QByteArray expected("N\r\nA1,Seker   \r\nA2,012,50\r\nA3,9,50\r\n");
    EXPECT_EQ(Port(), expected);
    QFile txt(home.FilePath("Barkod.Txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(txt.readAll(), expected);
}

TEST_F(LabelRequest, RefusalsComeBackInTheErrorText) {
    EXPECT_EQ(Print(12.5, 9), QStringLiteral("869 Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!"));
    QFile::remove(StandIn().DesignPath);
    EXPECT_EQ(Print(12.5), QStringLiteral("869 Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!"));
    WriteTemplate("[STOKADI]\r\n");
    StandIn().HasStock = false;
    EXPECT_EQ(Print(12.5), QStringLiteral("869 Barkodlu Ürün Bulunamadı.!"));
    StandIn().HasStock = true;
    EXPECT_EQ(Print(0),
              QStringLiteral("Şeker İSİMLİ STOĞA AİT FİYAT SIFIR OLDUĞUNDAN ETİKET BASILAMADI.!"));
    EXPECT_TRUE(Port().isEmpty());

    WriteIni("DB", "BARKODPORT", home.FilePath("no/such/port"));
    EXPECT_EQ(Print(12.5), QStringLiteral("Barkod Dosyası Barkod Portuna Gönderilemedi.!"));
}

TEST_F(LabelRequest, ZeroPriceAllowedBySetting) {
    conn->Exec("INSERT INTO TBL_SETTINGS (NAME, VALUE) VALUES ('ISSIFIRFIYATETIKET', '1')")
        .finish();
    WriteTemplate("[FIYAT]{SR,1,6}\r\n");
    EXPECT_EQ(Print(0), QString());
    EXPECT_EQ(Port(), QByteArray("0,00  \r\n"));
}

TEST_F(LabelRequest, ReportDesignGoesToTheDesignPrinter) {
    const QString fr3 = home.FilePath("Etiket/raf.FR3");
    QFile::rename(StandIn().DesignPath, fr3);
    StandIn().DesignPath = fr3;
    std::vector<TLabelDesignJob> jobs;
    QString stockName;
    Hooks().Print.LabelDesign = [&](const TLabelDesignJob &job) {
        jobs.push_back(job);
        stockName = job.Stock->FieldByName("STOKADI").AsString();
    };
    QString error = "unset";
    PrintBarcodeLabels("869", 1, 2, 1, 0, 0, 3, "Raf", error, conn.get());
    conn->Exec("INSERT INTO TBL_SETTINGS (NAME, VALUE) VALUES ('ISSIFIRFIYATETIKET', '1')")
        .finish();
    PrintBarcodeLabels("869", 1, 2, 1, 0, 0, 3, "Raf", error, conn.get());
    Hooks().Print.LabelDesign = nullptr;
    EXPECT_EQ(error, QString());
    ASSERT_EQ(jobs.size(), 1u); // the first one was refused for its zero price
    EXPECT_EQ(jobs[0].DesignFile, fr3);
    EXPECT_EQ(jobs[0].PrinterIndex, 3);
    EXPECT_EQ(stockName, QStringLiteral("Şeker"));
    EXPECT_EQ(jobs[0].Variables.value("FIYAT").toString(), QStringLiteral("20,00")); // stock's
    EXPECT_EQ(jobs[0].Variables.value("INDIRIMLIFIYAT").toString(), QStringLiteral("9,50"));
    EXPECT_EQ(jobs[0].Variables.value("INDIRIMTUTARI").toString(), QStringLiteral("10,50"));
    EXPECT_EQ(jobs[0].Variables.value("ACIKLAMA").toString(), QStringLiteral("Raf"));
    EXPECT_TRUE(Port().isEmpty());
}

} // namespace
