// The line import's work on the company database: the work table, the
// merged and unmerged results, the files of negative and unknown lines, two
// sessions of one user at once and a failure that leaves nothing behind.
#include "core/db/Query.h"
#include "documents/import/LineImport.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/documents/LineImportRows.h"
#include "tests/support/TempHome.h"
#include "tests/support/Workstations.h"

#include <QDir>
#include <QFile>

namespace {

class LineImportRun : public InvoiceDb {
protected:
    static std::vector<TImportField> Fields() {
        std::vector<TImportField> fields = DefaultImportFields();
        for (const auto &[i, length] : {std::pair{0, "13"}, {1, "5"}, {2, "8"}})
            fields[size_t(i)].SetLength(QString::fromLatin1(length));
        fields.push_back({QStringLiteral("ISK1"), -1, -1, {QStringLiteral("5")}, false});
        // Never filled: a column of NULLs.
        fields.push_back({QStringLiteral("NOT"), -1, -1, {QStringLiteral("0")}, false});
        return fields;
    }
    static std::vector<TImportLine> Lines(const std::vector<QStringList> &AValues) {
        std::vector<TImportLine> lines;
        for (size_t i = 0; i < AValues.size(); ++i)
            lines.push_back({int(i), AValues[i].join(';'), AValues[i]});
        return lines;
    }
    QByteArray File(const QString &AName) const {
        QFile file(home.FilePath(AName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    int WorkRows(TConnection &AConn) const {
        return QueryToDataSet(AConn, QStringLiteral("SELECT COUNT(*) AS N FROM STOKIMPORT_1"), {})
            .Value(0, QStringLiteral("N"))
            .AsInteger();
    }
    TTempHome home;
};

// One file, the three switches' cases: the same barcode on three lines
// (2, 3 and -1), a barcode whose lines sum below 0, an unknown barcode, a
// quantity of 0, a quantity that is no number and a caption line.
TEST_P(LineImportRun, MergedAndUnmergedResultsWithTheirFiles) {
    const std::vector<QStringList> values{
        {"BARKOD", "MİKTAR", "FİYAT", "İSK"},
        {"8690000000017", "2", "1", "10"},
        {"2700021", "5", "3", ""},
        {"8690000000017", "3", "4", "20"},
        {"8690000000017", "-1", "2", "30"},
        {"8690000000024", "-4", "6,5", ""},
        {"9999999999999", "1", "7", ""},
        {"2700021", "0", "9", ""},
        {"2700021", "x", "1", ""},
        {"2700021", "1", "1", "123456"},
    };
    const QByteArray negativeMerged = "8690000000024       4.0000    6.5000              \r\n";
    const QByteArray negativeLines = "8690000000017       1.0000    2.0000              \r\n"
                                     "8690000000024       4.0000    6.5000              \r\n";
    const QByteArray unknown = "9999999999999       1         7                   \r\n";
    const struct {
        bool NoMerge, UnknownList;
        QStringList Rows;
        QByteArray Negative, Unknown;
    } cases[] = {
        {false,
         false,
         {"8690000000017 4 4", "2700021 5 9", "9999999999999 1 7"},
         negativeMerged,
         "<none>"},
        {false, true, {"8690000000017 4 4", "2700021 5 9"}, negativeMerged, unknown},
        {true,
         false,
         {"8690000000017 2 1", "2700021 5 3", "8690000000017 3 4", "9999999999999 1 7"},
         negativeLines,
         "<none>"},
        {true,
         true,
         {"8690000000017 2 1", "2700021 5 3", "8690000000017 3 4"},
         negativeLines,
         unknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.NoMerge) + std::to_string(c.UnknownList));
        QFile::remove(home.FilePath(kNegativeFile));
        QFile::remove(home.FilePath(kUnknownFile));
        prompt.Scripted().ClearCalls();
        TLineImportOptions options;
        options.NoMerge = c.NoMerge;
        options.UnknownList = c.UnknownList;
        options.Caption = true;
        TLineImportRun run(*conn, Fields(), options);
        TQuery result;
        int progress = 0;
        run.Run(Lines(values), result, [&](int i, int n) {
            EXPECT_EQ(i, progress++);
            EXPECT_EQ(n, int(values.size()));
        });
        ASSERT_TRUE(result.Active());
        EXPECT_EQ(ImportRows(result), c.Rows);
        EXPECT_EQ(File(kNegativeFile).toStdString(), c.Negative.toStdString());
        EXPECT_EQ(File(kUnknownFile).toStdString(), c.Unknown.toStdString());
        EXPECT_EQ(run.Log(),
                  QStringList({"Satır : 8 Data : 2700021;x;1; Hata : Miktar alanının değeri bir "
                               "sayı değil.",
                               "Satır : 9 Data : 2700021;1;1;123456 Hata : ISK1 alanının değeri 5 "
                               "karakterden uzun."}));
        QStringList expectedMessages{QStringLiteral("Eksi Bakiyeli Ürünler ") + home.Path() +
                                     QStringLiteral("EBImport.Txt Dosyasına Yazılmıştır.")};
        if (c.UnknownList)
            expectedMessages << QStringLiteral("Bulunamayan Ürünler ") + home.Path() +
                                    QStringLiteral("BulunamayanUrunler.Txt Dosyasına Yazılmıştır.");
        EXPECT_EQ(prompt.Scripted().Messages(), expectedMessages);
        if (c.NoMerge) {
            EXPECT_EQ(result.Data().Columns(), QStringList({"ID", "BARKOD", "MIKTAR", "FIYAT"}));
            result.First();
            EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
        } else {
            // The grouped values first, then the first line's own columns.
            EXPECT_EQ(result.Data().Columns(),
                      QStringList({"BARKOD", "MIKTAR", "FIYAT", "Barkod", "Miktar", "Fiyat", "ISK1",
                                   "NOT", "ID"}));
            result.First();
            EXPECT_EQ(result.FieldByName(QStringLiteral("ISK1")).AsString(), "10");
            EXPECT_EQ(result.Data().Value(0, QStringLiteral("Miktar")).AsString(), "4");
            EXPECT_EQ(result.Data().Row(0)[4].toString(), "2");
            EXPECT_TRUE(result.Data().Row(0)[7].isNull());
        }
    }
}

// An empty file gives an open result without rows; a list without one of
// the three fields the result needs is refused before the table is touched.
TEST_P(LineImportRun, AnEmptyFileAndAListWithoutFiyat) {
    TQuery result;
    TLineImportRun(*conn, Fields(), {}).Run({}, result);
    EXPECT_TRUE(result.Active());
    EXPECT_TRUE(result.IsEmpty());
    std::vector<TImportField> fields = Fields();
    fields[2].Caption = QStringLiteral("FIYAT");
    TLineImportRun(*conn, Fields(), {}).Run(Lines({{"8690000000017", "1", "1", "1"}}), result);
    try {
        TLineImportRun(*conn, fields, {}).Run(Lines({{"8690000000017", "1", "1", "1"}}), result);
        ADD_FAILURE() << "imported without Fiyat";
    } catch (const EDatabaseError &e) {
        EXPECT_NE(e.Message.indexOf(QStringLiteral("\"Fiyat\"")), -1);
    }
    EXPECT_FALSE(result.Active());
}

// The file that cannot be written stops the import after the load: its
// error goes to the caller, the result stays closed and the work table is
// gone with its rows, the earlier import's too.
TEST_P(LineImportRun, AFailureLeavesNoWorkRows) {
    TQuery result;
    TLineImportRun(*conn, Fields(), {}).Run(Lines({{"8690000000017", "1", "1", "1"}}), result);
    ASSERT_EQ(WorkRows(*conn), 1);
    ASSERT_TRUE(QDir(home.Path()).mkdir(kNegativeFile));
    try {
        TLineImportRun(*conn, Fields(), {})
            .Run(Lines({{"8690000000017", "1", "1", "1"}, {"2700021", "-2", "1", ""}}), result);
        ADD_FAILURE() << "the import went on without its file";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(kNegativeFile), -1);
    }
    EXPECT_FALSE(result.Active());
    EXPECT_THROW(WorkRows(*conn), EDatabaseError);
    EXPECT_FALSE(conn->InTransaction());
}

// One user on two workstations importing at the same moment: each session
// has its own work table and its own result.
TEST_P(LineImportRun, TwoSessionsOfOneUserImportAtOnce) {
    std::vector<QStringList> rows[2];
    for (int n = 0; n < 300; ++n) {
        rows[0].push_back({"8690000000017", "1", "2", ""});
        rows[1].push_back(
            {QStringLiteral("%1").arg(n % 3 == 0 ? "2700021" : "8690000000024"), "2", "3", ""});
    }
    QStringList results[2];
    int counts[2] = {0, 0};
    const QStringList errors = AtOnce(*db, 2, [&](TConnection &AConn, int AStation) {
        AConn.Session().UserID = 1;
        TQuery result;
        TLineImportRun(AConn, Fields(), {}).Run(Lines(rows[AStation]), result);
        results[AStation] = ImportRows(result);
        counts[AStation] = WorkRows(AConn);
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(results[0], QStringList({"8690000000017 300 2"}));
    EXPECT_EQ(results[1], QStringList({"2700021 200 3", "8690000000024 400 3"}));
    EXPECT_EQ(counts[0], 300);
    EXPECT_EQ(counts[1], 300);
}

TEST(LineImportReport, PadsWithoutCutting) {
    EXPECT_EQ(TLineImportRun::ReportLine(" 123 ", "1.0000", "2.5000").toStdString(),
              "123                 1.0000    2.5000              ");
    const QString longBarkod(25, QLatin1Char('9'));
    EXPECT_EQ(TLineImportRun::ReportLine(longBarkod, "12345678901", "1").size(), 25 + 11 + 20);
}

INSTANTIATE_TEST_SUITE_P(Backends, LineImportRun, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
