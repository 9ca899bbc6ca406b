// The line import's layout file and the reading of the file's lines: pure
// code, no database.
#include "core/text/Decimal.h"
#include "documents/import/ImportLayout.h"
#include "documents/import/LineImportParse.h"
#include "tests/support/Decimals.h"

#include <gtest/gtest.h>

namespace {

// Pins the line import's text handling without a database. Field lists go through
// WriteImportLayout and ReadImportLayout and must come back equal, field by field and byte by
// byte, while damaged layouts must be refused with an error text. The parsing tests follow a
// file's way in: ImportFileText turns bytes into lines, SplitImportLine or FixedWidthValues cuts a
// line into values, and CleanImportValue prepares a value for ImportAmount. The tests share no
// state, and most of them are tables whose SCOPED_TRACE names the failing row.
std::string Str(const QString &AText) {
    return AText.toStdString();
}

// A layout with a Turkish name, a name longer than 64 characters holding a
// quote, and an empty length: the file's exact bytes, and the same bytes
// after reading it back.
TEST(LineImportLayout, IsWrittenInTheStreamedTextFormAndReadBackByteForByte) {
    // The prefix has 12 characters, so 12 + 60 = 72. The writer breaks a string after 64
    // characters, which puts 52 of the x's in the first piece and 8 in the second.
    const QString longName = QStringLiteral("Müşteri'nin ") + QString(60, QLatin1Char('x'));
    ASSERT_EQ(longName.size(), 72);
    std::vector<TImportField> fields = DefaultImportFields();
    fields[0].SetLength(QStringLiteral("13"));
    fields.push_back({QStringLiteral("İSK1"), -1, -1, {QStringLiteral("5")}, false});
    fields.push_back({longName, 2, -1, {QString()}, true});

    // The 5 counts the three default fields and the two added above. In a field the caption is
    // followed by two indexes, the number of sub items, the sub item holding the length, and the
    // check mark. Characters outside ASCII and the quote leave the quoted text as decimal codes,
    // so İSK1 becomes #304'SK1'. A caption that needs breaking starts on a line of its own, and
    // the blanks before that line break belong to the bytes.
    const QByteArray expected = "object TExListViewNew\r\n"
                                "  Items = (\r\n"
                                "    5\r\n"
                                "    (\r\n"
                                "      'Barkod'\r\n"
                                "      -1\r\n"
                                "      0\r\n"
                                "      1\r\n"
                                "      '13'\r\n"
                                "      False)\r\n"
                                "    (\r\n"
                                "      'Miktar'\r\n"
                                "      -1\r\n"
                                "      0\r\n"
                                "      1\r\n"
                                "      '0'\r\n"
                                "      False)\r\n"
                                "    (\r\n"
                                "      'Fiyat'\r\n"
                                "      -1\r\n"
                                "      0\r\n"
                                "      1\r\n"
                                "      '0'\r\n"
                                "      False)\r\n"
                                "    (\r\n"
                                "      #304'SK1'\r\n"
                                "      -1\r\n"
                                "      -1\r\n"
                                "      1\r\n"
                                "      '5'\r\n"
                                "      False)\r\n"
                                "    (\r\n"
                                "      \r\n"
                                "        'M'#252#351'teri'#39'nin " +
                                QByteArray(52, 'x') +
                                "' +\r\n"
                                "        '" +
                                QByteArray(8, 'x') +
                                "'\r\n"
                                "      2\r\n"
                                "      -1\r\n"
                                "      1\r\n"
                                "      ''\r\n"
                                "      True))\r\n"
                                "end\r\n";
    const QByteArray written = WriteImportLayout(kLayoutClassNew, fields);
    EXPECT_EQ(written.toStdString(), expected.toStdString());

    QString error;
    const auto read = ReadImportLayout(written, &error);
    // The result is dereferenced below, so a failed read has to end the test here, with the
    // reader's own error as the message. The size check after it guards the indexing in the loop
    // in the same way.
    ASSERT_TRUE(read) << Str(error);
    ASSERT_EQ(read->size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Str((*read)[i].Caption), Str(fields[i].Caption));
        EXPECT_EQ((*read)[i].StateIndex, fields[i].StateIndex);
        EXPECT_EQ((*read)[i].ImageIndex, fields[i].ImageIndex);
        EXPECT_EQ((*read)[i].SubItems, fields[i].SubItems);
        EXPECT_EQ((*read)[i].Checked, fields[i].Checked);
    }
    EXPECT_EQ(WriteImportLayout(kLayoutClassNew, *read), written);
    // The older dialog's class, and a file with bare line feeds, read alike.
    QByteArray older = WriteImportLayout(kLayoutClassOld, *read);
    // Only the class name is checked here. The field list behind it is the one just read, so the
    // caption comparison below also covers a name split over two lines.
    EXPECT_TRUE(older.startsWith("object TExListView\r\n"));
    older.replace("\r\n", "\n");
    const auto olderRead = ReadImportLayout(older);
    ASSERT_TRUE(olderRead);
    EXPECT_EQ(Str(olderRead->back().Caption), Str(longName));
}

TEST(LineImportLayout, RefusesWhatIsNoLayoutFile) {
    // In order: an empty text, an object without Items, a count of 2 followed by a single field,
    // and a text that ends inside a quoted string. The third is well formed apart from its count,
    // so the reader has to compare the count with what follows.
    for (const char *text : {"", "object TExListViewNew\r\nend\r\n",
                             "object TExListViewNew\r\n  Items = (\r\n    2\r\n    (\r\n      "
                             "'Barkod'\r\n      -1\r\n      0\r\n      1\r\n      '0'\r\n      "
                             "False))\r\nend\r\n",
                             "object X\r\n  Items = (\r\n    1\r\n    (\r\n      'Bar"}) {
        SCOPED_TRACE(text);
        QString error;
        EXPECT_FALSE(ReadImportLayout(QByteArray(text), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// The values of a line, by separator and by fixed width, as a table.
TEST(LineImportParse, TheValuesOfALine) {
    const struct {
        const char *Line;
        const char *Separator; // "" for fixed width over 13, 0, 5, 8
        QStringList Values;
    } cases[] = {
        {"8690000000017;5;2,5", ";", {"8690000000017", "5", "2,5"}},
        // Quotes keep the separator in; the quotes stay with the value.
        {"'A;B';\"C;D\";3", ";", {"'A;B'", "\"C;D\"", "3"}},
        {"'it''s';1", ";", {"'it''s'", "1"}},
        // Empty pieces are dropped; blanks are a piece.
        {";a;;b; ;", ";", {"a", "b", " "}},
        {"", ";", {}},
        {"a\tb", "\t", {"a", "b"}},
        {"869000000001700005    2,50", "", {"8690000000017", "00005", "2,50"}},
        // Short lines give empty values; an empty line a row of them.
        {"8690000000017 3", "", {"8690000000017", "3", ""}},
        {"", "", {"", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        const QString line = QString::fromUtf8(c.Line);
        // An empty separator string starts with its terminating zero, which selects the fixed
        // widths. Width 0 means the field is not in the line and yields no value, so four widths
        // give three values. In "869000000001700005    2,50" the first 13 characters are the
        // barcode, the next 5 are "00005", and the last 8 are "    2,50", trimmed to "2,50".
        const QStringList values = *c.Separator ? SplitImportLine(line, QLatin1Char(c.Separator[0]))
                                                : FixedWidthValues(line, {13, 0, 5, 8});
        EXPECT_EQ(values, c.Values);
    }
}

// The file's signs made the system's, and the stored value read exactly.
TEST(LineImportParse, SignsAndAmounts) {
    // Cleaning trims the blanks, drops the thousand sign and puts the system's sign in place of
    // the file's decimal sign: " 1.234,5 " becomes "1234,5". ImportAmount takes a comma or a point
    // as the decimal sign and rounds to four places, so 2.12345 gives 2.1235. An empty value
    // counts as 0, but a second decimal sign, an exponent or eighteen digits give no number.
    const struct {
        const char *Value, *Thousand, *Decimal;
        char System;
        const char *Cleaned;
        const char *Amount; // nullptr: no number
    } cases[] = {
        {" 1.234,5 ", ".", ",", ',', "1234,5", "1234.5"},
        {"1.234,5", ".", ",", '.', "1234.5", "1234.5"},
        {"1,234.5", ",", ".", ',', "1234,5", "1234.5"},
        {"00005", ".", ",", ',', "00005", "5"},
        {"2.12345", "", ".", '.', "2.12345", "2.1235"},
        {"-1", ".", ",", ',', "-1", "-1"},
        {"", ".", ",", ',', "", "0"},
        {"1.2.3", "", "", ',', "1.2.3", nullptr},
        {"abc", ".", ",", ',', "abc", nullptr},
        {"1e5", ".", ",", ',', "1e5", nullptr},
        {"123456789012345678", ".", ",", ',', "123456789012345678", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value);
        const QString cleaned = CleanImportValue(
            QString::fromUtf8(c.Value),
            {QString::fromUtf8(c.Thousand), QString::fromUtf8(c.Decimal), QLatin1Char(c.System)});
        EXPECT_EQ(Str(cleaned), c.Cleaned);
        const std::optional<TDecimal> amount = ImportAmount(cleaned);
        if (c.Amount) {
            ASSERT_TRUE(amount);
            EXPECT_EQ(*amount, DecimalOf(c.Amount));
        } else
            EXPECT_FALSE(amount);
    }
    // Single quotes are removed only as a pair around the value, and a doubled one inside becomes
    // one. A lone opening quote and double quotes are data and stay.
    EXPECT_EQ(Str(StoredImportValue(QStringLiteral("'it''s'"))), "it's");
    EXPECT_EQ(Str(StoredImportValue(QStringLiteral("''"))), "");
    EXPECT_EQ(Str(StoredImportValue(QStringLiteral("'x"))), "'x");
    EXPECT_EQ(Str(StoredImportValue(QStringLiteral("\"x\""))), "\"x\"");
}

// UTF-8 with or without its mark; bytes that are no UTF-8 in the Windows
// Turkish code page.
TEST(LineImportParse, TheFileIsUtf8OrTheWindowsTurkishCodePage) {
    const QStringList expected{QStringLiteral("ÜRÜN;Şeker"), QStringLiteral("ığ;1")};
    // The line break at the end adds no empty third line; the next case has no final break and
    // gives the same two lines.
    EXPECT_EQ(ImportFileText(QStringLiteral("ÜRÜN;Şeker\r\nığ;1\r\n").toUtf8()), expected);
    EXPECT_EQ(ImportFileText("\xEF\xBB\xBF" + QStringLiteral("ÜRÜN;Şeker\nığ;1").toUtf8()),
              expected);
    // The literal is split after \xDE because a hex escape takes in as many hex digits as follow,
    // and the e of "eker" is one. A byte such as \xDC followed by a plain letter is not valid
    // UTF-8, which is what sends the text to the code page.
    EXPECT_EQ(ImportFileText(QByteArray("\xDCR\xDCN;\xDE"
                                        "eker\r\n\xFD\xF0;1")),
              expected);
}

} // namespace
