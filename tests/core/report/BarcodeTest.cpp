/*
 * Checks barcode symbols in two stages: the modules EncodeBarcode produces, and the pixels
 * DrawBarcode paints from them. For EAN, the expected modules are built from digit tables kept
 * here, as text with 1 for dark and 0 for light, and Row brings a symbol into the same form. The
 * other codes are checked by their widths, their fixed patterns, or by comparing two encodings of
 * the same data. The drawing tests paint on a white image and read its pixels back. Data that does
 * not fit a code must give an error text and no bars, and drawing such a symbol shows red text.
 */
#include "core/report/Barcode.h"
#include "core/text/TextRoutines.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The EAN/UPC digit codes as the GS1 standard lists them: L (odd parity), G
// (even parity) and R, and which of L and G the first digit of an EAN-13 asks
// for in the left half.
const char *const kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};
// Each entry is the kR entry of the same digit read backwards: for 0, 1110010 becomes 0100111.
const char *const kG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                            "0111001", "0000101", "0010001", "0001001", "0010111"};
// Each entry is the kL entry with dark and light swapped: for 0, 0001101 becomes 1110010.
const char *const kR[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                            "1001110", "1010000", "1000100", "1001000", "1110100"};
const char *const kParity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                 "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Expects all 13 digits. The first one gets no bars of its own and only picks the kParity row. For
// 5901234123457 that is row 5, LGGLLG, so 9 is taken from kL and the following 0 from kG. The
// guards and twelve digits add up to 3 + 42 + 5 + 42 + 3 = 95 modules.
std::string Ean13Pattern(const QString &code) {
    std::string out = "101";
    const int first = code[0].digitValue();
    for (int i = 1; i <= 6; ++i) {
        const int d = code[i].digitValue();
        out += kParity[first][i - 1] == 'L' ? kL[d] : kG[d];
    }
    out += "01010";
    for (int i = 7; i <= 12; ++i)
        out += kR[code[i].digitValue()];
    return out + "101";
}

// Expects all 8 digits. There is no parity choice here, so the left half uses kL throughout, and
// the width is 3 + 28 + 5 + 28 + 3 = 67.
std::string Ean8Pattern(const QString &code) {
    std::string out = "101";
    for (int i = 0; i < 4; ++i)
        out += kL[code[i].digitValue()];
    out += "01010";
    for (int i = 4; i < 8; ++i)
        out += kR[code[i].digitValue()];
    return out + "101";
}

std::string Row(const TBarcodeSymbol &s, int row) {
    std::string out;
    for (int c = 0; c < s.Columns; ++c)
        out += s.Module(row, c) ? '1' : '0';
    return out;
}

TEST(BarcodeTest, Ean13ModulesFollowTheStandardTables) {
    // Each body has 12 digits, and the check digit is worked out. For 590123412345 the digits in
    // odd places add up to 17 and those in even places to 22, so 17 + 3 * 22 = 83 and the check
    // digit is 7.
    for (const QString body : {"590123412345", "869000000001", "400638133393", "000000000000"}) {
        const QString code = body + CalcEanCheckDigit(body);
        const TBarcodeSymbol s = EncodeBarcode(TBarcodeType::Ean13, code, true);
        ASSERT_TRUE(s.Error.isEmpty()) << s.Error.toStdString();
        ASSERT_EQ(s.Rows, 1);
        ASSERT_EQ(s.Columns, 95);
        EXPECT_EQ(Row(s, 0), Ean13Pattern(code)) << code.toStdString();
        // Without its check digit the code gives the same symbol.
        EXPECT_EQ(Row(EncodeBarcode(TBarcodeType::Ean13, body, true), 0), Row(s, 0));
    }
}

TEST(BarcodeTest, Ean8ModulesFollowTheStandardTables) {
    const QString body = "9638507";
    const QString code = body + CalcEanCheckDigit(body);
    const TBarcodeSymbol s = EncodeBarcode(TBarcodeType::Ean8, code, false);
    ASSERT_TRUE(s.Error.isEmpty()) << s.Error.toStdString();
    ASSERT_EQ(s.Columns, 67);
    EXPECT_EQ(Row(s, 0), Ean8Pattern(code));
    EXPECT_TRUE(s.Captions.empty()); // no human-readable text asked for
    EXPECT_EQ(Row(EncodeBarcode(TBarcodeType::Ean8, body, false), 0), Row(s, 0));
}

TEST(BarcodeTest, CodesWithACheckDigitTakeItOrLeaveItOut) {
    // The bodies leave out the check digit, so they have 11 digits for UPC-A and 13 for ITF-14.
    // The symbols are compared only with each other, not with a table.
    const std::pair<TBarcodeType, QString> cases[] = {
        {TBarcodeType::UpcA, "01234567890"},
        {TBarcodeType::Itf14, "1869050400123"},
    };
    for (const auto &[type, body] : cases) {
        const TBarcodeSymbol without = EncodeBarcode(type, body, true);
        const TBarcodeSymbol with = EncodeBarcode(type, body + CalcEanCheckDigit(body), true);
        ASSERT_TRUE(without.Error.isEmpty()) << without.Error.toStdString();
        ASSERT_TRUE(with.Error.isEmpty()) << with.Error.toStdString();
        // Two symbols without columns would also compare equal, so the width is checked first.
        EXPECT_GT(with.Columns, 0);
        EXPECT_EQ(Row(with, 0), Row(without, 0)) << body.toStdString();
    }
}

TEST(BarcodeTest, Ean13ShowsItsDigitsInThreeGroups) {
    const TBarcodeSymbol s = EncodeBarcode(TBarcodeType::Ean13, "5901234123457", true);
    QStringList texts;
    for (const auto &c : s.Captions)
        texts << c.Text;
    // Joining the captions proves that no digit is lost, repeated or out of order. How many digits
    // each group holds is not checked.
    EXPECT_EQ(texts.join(QString()), QStringLiteral("5901234123457"));
    EXPECT_EQ(texts.size(), 3);
}

TEST(BarcodeTest, Code128HasStartDataChecksumAndStop) {
    const TBarcodeSymbol s = EncodeBarcode(TBarcodeType::Code128, "ABC", false);
    ASSERT_TRUE(s.Error.isEmpty()) << s.Error.toStdString();
    // 11 modules for start, three characters and the checksum, 13 for stop.
    EXPECT_EQ(s.Columns, 11 * 5 + 13);
    // The stop pattern fills the last 13 of the 68 columns, from index 55 on.
    EXPECT_EQ(Row(s, 0).substr(size_t(s.Columns - 13)), "1100011101011");
}

struct TBadData {
    TBarcodeType Type;
    const char *Data;
};

TEST(BarcodeTest, DataThatDoesNotFitTheCodeIsAnErrorNotASymbol) {
    // The wrong check digits are each one too high: 5901234123457, 12345678901231 and 012345678905
    // would be right. The other entries are too short, too long or contain a letter.
    const TBadData cases[] = {
        {TBarcodeType::Ean13, "5901234123458"}, // wrong check digit
        {TBarcodeType::Ean13, "59012341234"},   // too short
        {TBarcodeType::Ean13, "59012341234578"},
        {TBarcodeType::Ean13, "59012341234A"},
        {TBarcodeType::Ean8, "123"},
        {TBarcodeType::UpcA, "12345"},
        {TBarcodeType::Itf14, "1234"},
        {TBarcodeType::Itf14, "12345678901232"}, // wrong check digit
        {TBarcodeType::UpcA, "012345678906"},
    };
    for (const TBadData &c : cases) {
        const TBarcodeSymbol s = EncodeBarcode(c.Type, c.Data, true);
        EXPECT_FALSE(s.Error.isEmpty()) << c.Data;
        EXPECT_TRUE(s.Bars.empty()) << c.Data;
    }
    // Empty data is a case of its own: the symbol is empty, but it carries no error.
    const TBarcodeSymbol empty = EncodeBarcode(TBarcodeType::Ean13, "", true);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Error.isEmpty());
}

TEST(BarcodeTest, TypeNames) {
    // Names are matched without regard to case or surrounding spaces, and an unknown name gives
    // nullopt instead of a default type.
    EXPECT_EQ(BarcodeTypeFromName("ean13"), TBarcodeType::Ean13);
    EXPECT_EQ(BarcodeTypeFromName(" CODE128 "), TBarcodeType::Code128);
    EXPECT_EQ(BarcodeTypeFromName("QR"), TBarcodeType::Qr);
    EXPECT_EQ(BarcodeTypeFromName("EAN99"), std::nullopt);
    for (TBarcodeType t :
         {TBarcodeType::Ean13, TBarcodeType::Ean8, TBarcodeType::UpcA, TBarcodeType::Code128,
          TBarcodeType::Code39, TBarcodeType::Itf14, TBarcodeType::Qr})
        EXPECT_EQ(BarcodeTypeFromName(BarcodeTypeName(t)), t);
}

// A QR symbol of version v is 17 + 4v modules wide; the text's length and kind
// decide the version (error correction level M).
struct TQrCase {
    QString Data;
    int Version;
};

TEST(BarcodeTest, QrMatrixSizeFollowsTheVersionTheDataNeeds) {
    // The versions 1, 6, 3 and 5 give widths of 21, 41, 29 and 37 modules. A hundred digits need a
    // smaller symbol than a hundred letters, because numeric mode packs three digits into 10 bits
    // where byte mode spends 8 bits on each letter.
    const TQrCase cases[] = {
        {"HELLO", 1},
        {QString(100, QChar('a')), 6},           // 100 bytes: more than version 5-M holds
        {QString("0123456789").repeated(10), 3}, // 100 digits in numeric mode
        {"https://ornek.com.tr/fatura?ettn=3f2c1a90-5b7e-4d11-9c2a-7e4b8f00a1b2", 5},
    };
    for (const TQrCase &c : cases) {
        const TBarcodeSymbol s = EncodeBarcode(TBarcodeType::Qr, c.Data, true);
        ASSERT_TRUE(s.Error.isEmpty());
        EXPECT_EQ(s.Rows, 17 + 4 * c.Version) << c.Data.toStdString();
        EXPECT_EQ(s.Columns, s.Rows);
        EXPECT_TRUE(s.Square);
    }
}

TEST(BarcodeTest, QrHasItsThreeFinderPatterns) {
    const TBarcodeSymbol s = EncodeBarcode(TBarcodeType::Qr, "Talvo", true);
    const int n = s.Rows;
    // 7 x 7: dark ring, light ring, dark 3 x 3 core; light separator around it.
    auto finderAt = [&](int top, int left) {
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c) {
                // A module must be dark exactly when it lies on the ring or in the core. At row 1,
                // column 1 both are false, so it must be light, while row 3, column 3 belongs to
                // the core.
                const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
                const bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
                if (s.Module(top + r, left + c) != (ring || core))
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(finderAt(0, 0));
    EXPECT_TRUE(finderAt(0, n - 7));
    EXPECT_TRUE(finderAt(n - 7, 0));
    // A QR symbol has no finder in its bottom right corner. This also shows that finderAt can say
    // no.
    EXPECT_FALSE(finderAt(n - 7, n - 7));
    // Row 7 and column 7 are the light separator of the top left finder, including the corner
    // where they meet.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(s.Module(7, i));
        EXPECT_FALSE(s.Module(i, 7));
    }
}

// Drawn bars, read back from the image along one line, give the modules again.
TEST(BarcodeTest, DrawnEan13ReadsBackAsItsModules) {
    const QString body = "869050400123";
    const TBarcodeSymbol s =
        EncodeBarcode(TBarcodeType::Ean13, body + CalcEanCheckDigit(body), true);
    ASSERT_TRUE(s.Error.isEmpty()) << s.Error.toStdString();
    QImage img(1200, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in its own block, so it has finished with the image before any pixel
        // is read.
        QPainter p(&img);
        DrawBarcode(p, QRectF(0, 0, img.width(), img.height()), s, "Arial", Qt::black);
    }
    // Along the top row every bar of the symbol is present (guards and data).
    std::vector<int> dark;
    // Row 2 is close to the top edge, well away from the digits printed at the bottom.
    for (int x = 0; x < img.width(); ++x)
        dark.push_back(qGray(img.pixel(x, 2)) < 128 ? 1 : 0);
    const int left = int(std::find(dark.begin(), dark.end(), 1) - dark.begin());
    // Searching backwards gives the position just past the last dark pixel, so right - left is the
    // full width. An EAN-13 starts and ends with a dark bar, which makes that width exactly 95
    // modules.
    const int right = int(dark.rend() - std::find(dark.rbegin(), dark.rend(), 1));
    const double module = double(right - left) / 95;
    std::string read;
    // Each module is sampled at its middle, where rounding at the edges of a bar cannot change the
    // result. With modules 10 pixels wide, module 0 is read at left + 5.
    for (int m = 0; m < 95; ++m)
        read += dark[size_t(left + int((m + 0.5) * module))] ? '1' : '0';
    EXPECT_EQ(read, Row(s, 0));
    // The leading digit is drawn left of the start guard, low down.
    bool ink = false;
    // Only the bottom quarter of the image and the columns before the first bar are searched, so
    // any dark pixel found there belongs to the leading digit.
    for (int y = img.height() * 3 / 4; y < img.height(); ++y)
        for (int x = 0; x < left; ++x)
            ink = ink || qGray(img.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST(BarcodeTest, QrIsDrawnAsACentredSquare) {
    const TBarcodeSymbol s = EncodeBarcode(TBarcodeType::Qr, "Talvo", true);
    QImage img(600, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DrawBarcode(p, QRectF(0, 0, 600, 300), s, "Arial", Qt::black);
    }
    // The height is the smaller side, so it sets the module size: 300 pixels shared among the
    // rows. The sample at half a module then falls in the middle of the finder's first module.
    const double module = 300.0 / s.Rows;
    // The square is 300 wide and starts at 150; its top left finder is dark.
    EXPECT_EQ(img.pixelColor(150 + int(module / 2), int(module / 2)), QColor(Qt::black));
    // These two points lie 10 pixels outside the square, which covers 150 to 450, one on each
    // side.
    EXPECT_EQ(img.pixelColor(140, 150), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(460, 150), QColor(Qt::white));
    // The module between the finder's ring and core is light.
    EXPECT_EQ(img.pixelColor(150 + int(1.5 * module), int(1.5 * module)), QColor(Qt::white));
}

TEST(BarcodeTest, ErrorIsWrittenWhereTheSymbolWouldBe) {
    // Two digits are too few for an EAN-13, so the symbol has an error text and no bars to draw.
    const TBarcodeSymbol s = EncodeBarcode(TBarcodeType::Ean13, "12", true);
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DrawBarcode(p, QRectF(0, 0, 400, 200), s, "Arial", Qt::black);
    }
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // White has too much green to count and black too little red, so only reddish pixels
            // do. The loose limits also accept the softened edges of letters. Black was passed as
            // the colour, so the red comes from DrawBarcode itself.
            red += c.red() > 150 && c.green() < 100 ? 1 : 0;
        }
    EXPECT_GT(red, 0);
}

} // namespace
