/*
 * Checks how the report engine turns texts with bracketed expressions into the words and figures a
 * report prints. The fixture binds a two-row data set and a few variables to an engine built on an
 * empty design, and the tests call EvaluateText directly, so no sheet is prepared. One large table
 * covers texts that evaluate; the later tests cover today's date, an empty data set, faults and
 * unbinding. Expected values are in printed form, with a decimal comma and dd.MM.yyyy dates, while
 * numbers inside expressions use a decimal point.
 */
#include "core/db/DataSet.h"
#include "core/report/ReportEngine.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class ReportExpressionTest : public ::testing::Test {
protected:
    ReportExpressionTest() : engine(TReportDesign::Empty()) {
        data = TDataSet({"STOKADI", "MIKTAR", "FIYAT", "TARIH", "SAAT", "BOS", "TUTAR"});
        data.AddRow(
            {QStringLiteral("Elma"), 3, 2.5, QDateTime(QDate(2024, 3, 5), QTime(0, 0)),
             QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)), QVariant(),
             QVariant::fromValue(*TDecimal::Parse(QStringLiteral("123456789012345.123456")))});
        // No test moves the data set off its first row, so 'Armut' or 7 in a result would mean
        // that the wrong row was read.
        data.AddRow({QStringLiteral("Armut"), 7, 1.25, QVariant(), QVariant(), QVariant(),
                     QVariant::fromValue(*TDecimal::Parse(QStringLiteral("99999999999999.99")))});
        engine.SetDataSet(QStringLiteral("Data_0"), &data);
        // FIYAT is also a field of Data_0, with 2.5 in the first row. The bare name must reach
        // this variable, whose text is read as 1234.50, so [FIYAT * 2] prints 2.469,00 and not
        // 5,00.
        engine.SetVariables({{QStringLiteral("KDV"), 18},
                             {QStringLiteral("ACIKLAMA"), QStringLiteral("Not")},
                             {QStringLiteral("FIYAT"), QStringLiteral("1.234,50")},
                             {QStringLiteral("ORAN"), 0.5}});
    }
    // Declared before engine, so it is destroyed after it: the engine is handed a pointer to this
    // object.
    TDataSet data;
    TReportEngine engine;
};

struct TCase {
    const char *Text;
    const char *Format;
    QString Expected;
};

TEST_F(ReportExpressionTest, TextsEvaluateAsAReportPrintsThem) {
    // The TUTAR rows have more digits than a double can hold, so they fail if the arithmetic
    // passes through one. Likewise -1.005 must give -1,01, though the nearest double lies just
    // short of the half. In "[Page] / [TotalPages]" the slash is plain text between two
    // expressions, hence "1 / 0", while "[1 / 0]" is a division and gives 0.
    const TCase cases[] = {
        // fields, as the designs write them and without quotes; any case
        {"[Data_0.\"STOKADI\"]", "", "Elma"},
        {"Ad: [Data_0.STOKADI]!", "", "Ad: Elma!"},
        {"[data_0.\"stokadi\"]", "", "Elma"},
        {"[Data_0.\"MIKTAR\"] x [Data_0.\"FIYAT\"]", "", "3 x 2,5"},
        // arithmetic and its order
        {"[Data_0.\"MIKTAR\" * Data_0.\"FIYAT\"]", "", "7,5"},
        {"[1 + 2 * 3]", "", "7"},
        {"[(1 + 2) * 3]", "", "9"},
        {"[10 - 4 - 3]", "", "3"},
        {"[-2 + 5]", "", "3"},
        {"[- (2 * 3)]", "", "-6"},
        {"[7 / 2]", "", "3,5"},
        {"[1 / 0]", "", "0"},
        {"[0.1 + 0.2]", "", "0,3"},
        // an amount keeps every digit through the arithmetic
        {"[Data_0.\"TUTAR\" + 0.000001]", "", "123456789012345,123457"},
        {"[Data_0.\"TUTAR\" * 2]", "", "246913578024690,246912"},
        {"[Data_0.\"TUTAR\" - 0.1]", "0,.#0", "123.456.789.012.345,02"},
        {"[Data_0.\"TUTAR\" / 3]", "", "41152263004115,041152"},
        {"[-Data_0.\"TUTAR\"]", "", "-123456789012345,123456"},
        {"[Data_0.\"TUTAR\" * Data_0.\"MIKTAR\"]", "", "370370367037035,370368"},
        {"[34.123456 * 100]", "", "3412,3456"},
        // formats apply to numbers only
        {"[Data_0.\"FIYAT\"]", "0,.#0", "2,50"},
        {"[1234567.891]", "0,.#0", "1.234.567,89"},
        {"[Data_0.\"MIKTAR\"]", "0.000", "3,000"},
        {"[-1.005]", "0,.#0", "-1,01"},
        {"[ACIKLAMA] [KDV]", "0,.#0", "Not 18,00"},
        // variables, in any case; texts joined, numbers added
        {"[KDV]", "", "18"},
        {"[kdv]", "", "18"},
        {"[KDV + 2]", "", "20"},
        {"['Toplam: ' + KDV]", "", "Toplam: 18"},
        {"[ACIKLAMA + '!']", "", "Not!"},
        {"[FIYAT * 2]", "0,.#0", "2.469,00"},
        {"[ORAN * 100]", "", "50"},
        {"['O''Neil']", "", "O'Neil"},
        // dates; NULL prints as nothing and counts as 0 in sums
        {"[Data_0.\"TARIH\"]", "", "05.03.2024"},
        {"[Data_0.\"SAAT\"]", "", "05.03.2024 14:30:00"},
        {"<[Data_0.\"BOS\"]>", "", "<>"},
        {"[Data_0.\"BOS\" + 1]", "", "1"},
        {"[Data_0.\"BOS\" + 'a']", "", "a"},
        // brackets that hold no expression stay as written
        {"[ Kayıt Sayısı ]", "", "[ Kayıt Sayısı ]"},
        {"a [b", "", "a [b"},
        {"[]", "", "[]"},
        {"[1 +]", "", "[1 +]"},
        {"['a]b']", "", "a]b"},
        {"[Data_0.\"STOKADI\"][KDV]", "", "Elma18"},
        // the engine's own names, outside any sheet
        {"[Page] / [TotalPages]", "", "1 / 0"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed text tells which row
    // failed.
    for (const TCase &c : cases)
        EXPECT_EQ(engine.EvaluateText(QString::fromUtf8(c.Text), QString::fromUtf8(c.Format)),
                  c.Expected)
            << c.Text;
}

TEST_F(ReportExpressionTest, DateIsToday) {
    EXPECT_EQ(engine.EvaluateText(QStringLiteral("[Date]")),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// No band is running here, so the field comes from the first row; a data set with no rows prints
// as nothing instead of raising a fault.
TEST_F(ReportExpressionTest, OutsideItsBandADataSetStandsOnItsFirstRow) {
    EXPECT_EQ(engine.EvaluateText(QStringLiteral("[Data_0.\"STOKADI\"]")), QStringLiteral("Elma"));
    TDataSet empty({"STOKADI"});
    engine.SetDataSet(QStringLiteral("Data_1"), &empty);
    EXPECT_EQ(engine.EvaluateText(QStringLiteral("<[Data_1.\"STOKADI\"]>")), QStringLiteral("<>"));
}

struct TFault {
    const char *Text;
    // A fragment the message must contain, not the whole message.
    const char *Fault;
};

TEST_F(ReportExpressionTest, UnknownNamesStopTheReportWithTheirName) {
    // The last case is a known name with an unusable value: 'Not' can be joined with + but not
    // multiplied.
    const TFault cases[] = {
        {"[YOK]", "Bilinmeyen değişken: YOK"},
        {"[Data_0.\"YOK\"]", "Alan bulunamadı: Data_0.\"YOK\""},
        {"[Data_9.\"STOKADI\"]", "Veri kümesi bulunamadı: Data_9"},
        {"[ACIKLAMA * 2]", "Sayı değil: 'Not'"},
    };
    for (const TFault &c : cases) {
        try {
            engine.EvaluateText(QString::fromUtf8(c.Text));
            // Reached only when nothing was thrown; the loop then goes on to the other cases.
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const EReportError &e) {
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.Fault)))
                << c.Text << " -> " << e.Message.toStdString();
        }
    }
}

TEST_F(ReportExpressionTest, UnboundDataSetIsForgotten) {
    // The name differs in case from the one bound in the fixture, so this also shows that
    // unbinding ignores case. A null pointer removes the entry, and the field that gave 'Elma' now
    // throws.
    engine.SetDataSet(QStringLiteral("data_0"), nullptr);
    EXPECT_THROW(engine.EvaluateText(QStringLiteral("[Data_0.\"STOKADI\"]")), EReportError);
}

} // namespace
