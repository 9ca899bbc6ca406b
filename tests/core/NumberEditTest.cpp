// What a number edit makes of what is typed and pasted, with the Turkish
// separators ("," decimal, "." thousands).
#include "core/widgets/NumberEdit.h"
#include "core/text/TextRoutines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

class NumberEdit : public ::testing::Test {
protected:
    void SetUp() override {
        fSaved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }
    void TearDown() override { QLocale::setDefault(fSaved); }

    // Types the text key by key, as a user does.
    static void Type(TNumberEdit &AEdit, const QString &AText) {
        for (const QChar c : AText) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&AEdit, &press);
        }
    }

    QLocale fSaved;
};

TEST_F(NumberEdit, ATypedSeparatorThatCannotGroupIsTheDecimalOne) {
    struct TCase {
        const char *Typed;
        int Decimals; // -1: any
        const char *Shown;
        double Value;
    } cases[] = {
        {"89,90", 2, "89,90", 89.9},
        {"89.90", 2, "89,90", 89.9},   // the point key of a foreign keyboard
        {"1.234", -1, "1,234", 1.234}, // typed: no grouping is meant yet
        {"1.2.3", -1, "1,23", 1.23},   // a second separator is refused
        {"1,2,3", -1, "1,23", 1.23},
        {"12.5", 0, "125", 125}, // no decimals: the point is refused
        {"-7.25", 2, "-7,25", -7.25},
    };
    for (const TCase &c : cases) {
        TNumberEdit edit;
        edit.SetDecimalPlaces(c.Decimals);
        edit.setFocus();
        Type(edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.Shown)) << c.Typed;
        EXPECT_DOUBLE_EQ(edit.Value(), c.Value) << c.Typed;
    }
}

TEST_F(NumberEdit, APastedGroupedNumberKeepsItsGrouping) {
    struct TCase {
        const char *Pasted;
        double Value; // NaN: refused, the edit stays empty
    } cases[] = {
        {"1.234,56", 1234.56}, {"1.234.567", 1234567}, {"1.234", 1234},
        {"89.90", 89.9},       {"12.34.5", qQNaN()},   {"1.234,5.6", qQNaN()},
    };
    for (const TCase &c : cases) {
        TNumberEdit edit;
        edit.insert(QString::fromLatin1(c.Pasted));
        emit edit.textEdited(edit.text());
        if (qIsNaN(c.Value))
            EXPECT_TRUE(edit.text().isEmpty()) << c.Pasted;
        else
            EXPECT_DOUBLE_EQ(edit.Value(), c.Value) << c.Pasted;
    }
}

// Every digit typed, pasted or set stays: the edit holds the decimal itself,
// not a double of it.
TEST_F(NumberEdit, KeepsEveryDigitOfItsValue) {
    for (const char *pasted :
         {"123.456.789.012.345,123456", "1.234.567.890,123456", "99999999999999,999999"}) {
        TNumberEdit edit;
        edit.insert(QString::fromLatin1(pasted));
        emit edit.textEdited(edit.text());
        EXPECT_EQ(edit.Decimal(), TextToDecimal(QString::fromLatin1(pasted)).value()) << pasted;
    }
    TNumberEdit edit;
    edit.SetDisplayFormat(QStringLiteral("0,.######"));
    edit.SetDecimal(*TDecimal::Parse(QStringLiteral("123456789012345.123456")));
    EXPECT_EQ(edit.EditText(), QStringLiteral("123456789012345,123456"));
    EXPECT_EQ(edit.DisplayText(), QStringLiteral("123.456.789.012.345,123456"));
    edit.SetDecimalPlaces(2);
    edit.SetDecimal(*TDecimal::Parse(QStringLiteral("0.125")));
    EXPECT_EQ(edit.Decimal().ToString(), QStringLiteral("0.13")) << "rounded half away";
}

} // namespace
