// The colour texts: what a colour is stored as and what a stored text paints.
#include "core/text/RenkText.h"

#include <gtest/gtest.h>

namespace {
TEST(RenkText, ATextReadsAsItsColourOrAsNothing) {
    const struct {
        const char *Text;
        QColor Color; // invalid: nothing is painted
    } cases[] = {
        {"clBlack", QColor(0, 0, 0)},
        {"clRed", QColor(255, 0, 0)},
        {"clnavy", QColor(0, 0, 128)}, // names are read without regard to case
        {"clMoneyGreen", QColor(192, 220, 192)},
        {"clBtnFace", QColor(240, 240, 240)}, // a system colour as the classic scheme paints it
        {"$00FF8000", QColor(0, 128, 255)},   // red in the low byte
        {"$0000FF", QColor(255, 0, 0)},
        {"32768", QColor(0, 128, 0)},         // a decimal number of the same value
        {"-16777201", QColor(240, 240, 240)}, // clBtnFace as a signed number
        {"", QColor()},
        {"   ", QColor()},
        {"clNone", QColor()},
        {"clDefault", QColor()},
        {"Kırmızı", QColor()},
        {"$GG0000", QColor()},
        {"$123456789", QColor()},
        {"12.5", QColor()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RenkText::TextToColor(QString::fromUtf8(c.Text)), c.Color) << c.Text;
}

TEST(RenkText, AColourIsStoredByItsNameOrInTheDollarFormAndReadBackExactly) {
    const struct {
        QColor Color;
        const char *Text;
    } cases[] = {
        {QColor(0, 0, 0), "clBlack"},   {QColor(255, 255, 255), "clWhite"},
        {QColor(0, 0, 255), "clBlue"},  {QColor(160, 160, 164), "clMedGray"},
        {QColor(1, 2, 3), "$00030201"}, {QColor(0, 128, 255), "$00FF8000"},
    };
    for (const auto &c : cases) {
        const QString text = RenkText::ColorToText(c.Color);
        EXPECT_EQ(text, QString::fromLatin1(c.Text));
        EXPECT_EQ(RenkText::TextToColor(text), c.Color) << c.Text;
    }
}
} // namespace
