/*
 * Checks the conversion of texts to and from the Windows-1254 and DOS 857 byte pages. A text goes
 * through EncodeText to bytes and back through DecodeText, and the cases cover the Turkish
 * letters, single bytes, control bytes and characters a page has no place for. The last case
 * combines both pages: letters are swapped so that a 1254 writer puts out 857 bytes, and swapped
 * back after reading.
 */
#include "core/text/Codec.h"
#include "core/text/TextRoutines.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// The order matters: the n-th letter belongs to the n-th byte of both hex strings below, so ğ is
// f0 in 1254 and a7 in 857.
const char *kLetters = "ğüşıöçĞÜŞİÖÇ";

TEST(Codec, TurkishLettersHaveTheirBytesInBothPages) {
    struct Case {
        TCodePage page;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {TCodePage::Windows1254, QByteArray::fromHex("f0fcfefdf6e7d0dcdeddd6c7")},
        {TCodePage::Dos857, QByteArray::fromHex("a7819f8d9487a69a9e989980")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodeText(U(kLetters), c.page), c.bytes);
        EXPECT_EQ(DecodeText(c.bytes, c.page), U(kLetters));
    }
}

TEST(Codec, TextsSurviveTheRoundTrip) {
    const std::vector<QString> texts = {
        U(kLetters),
        U("Fiş No: 12,50 TL\r\nŞEKER 1 KG\t%18 KDV"),
        QString(),
        QStringLiteral("plain ascii ~!@#$^&*()_+{}|:<>?"),
    };
    for (const TCodePage page : {TCodePage::Windows1254, TCodePage::Dos857})
        for (const QString &text : texts)
            EXPECT_EQ(DecodeText(EncodeText(text, page), page), text) << text.toStdString();
}

TEST(Codec, EveryDefinedByteComesBack) {
    for (const TCodePage page : {TCodePage::Windows1254, TCodePage::Dos857}) {
        int defined = 0;
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString text = DecodeText(byte, page);
            ASSERT_EQ(text.size(), 1);
            // The replacement character marks a byte the page leaves undefined; it has no way
            // back, so it is neither encoded nor counted.
            if (text.at(0) == QChar(0xFFFD))
                continue;
            ++defined;
            EXPECT_EQ(EncodeText(text, page), byte) << "byte " << b;
        }
        // Only a handful of bytes may be undefined in either page.
        EXPECT_GE(defined, 250);
    }
    // The undefined bytes of 1254 come back as control characters; the register
    // texts' substitutes for ü, ı and Ş depend on it.
    EXPECT_EQ(DecodeText(QByteArray("\x81\x8d\x9e"), TCodePage::Windows1254),
              QString::fromUtf16(u"\u0081\u008d\u009e"));
}

TEST(Codec, ControlBytesAreLeftAlone) {
    // End-of-file, field separator and delete must not turn into PC graphics.
    const QByteArray controls("\x1a\x1c\x7f\r\n\t", 6);
    for (const TCodePage page : {TCodePage::Windows1254, TCodePage::Dos857}) {
        EXPECT_EQ(DecodeText(controls, page), QString::fromLatin1(controls));
        EXPECT_EQ(EncodeText(QString::fromLatin1(controls), page), controls);
    }
}

TEST(Codec, CharactersAPageCannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(EncodeText(U("a中b"), TCodePage::Windows1254), QByteArray("a?b"));
    EXPECT_EQ(EncodeText(U("a€b"), TCodePage::Dos857), QByteArray("a?b"));
    // The literal is split after \x80 because a hex escape takes in the hex digits that follow,
    // and b is one of them.
    EXPECT_EQ(EncodeText(U("a€b"), TCodePage::Windows1254), QByteArray("a\x80"
                                                                       "b"));
    // one character outside the basic plane is one question mark
    EXPECT_EQ(EncodeText(U("x\U0001F600y"), TCodePage::Dos857), QByteArray("x?y"));
}

TEST(Codec, SubstituteLettersWrittenIn1254CarryThe857Bytes) {
    const QString text = U("Şeker ve Çay, 2 adet İçecek: ğüşıöç");
    for (const QString &t : {text, U(kLetters)}) {
        const QByteArray as857 = EncodeText(t, TCodePage::Dos857);
        // ü is 81 in 857, so its substitute has to be the character that 1254 writes as 81, which
        // is U+0081.
        EXPECT_EQ(EncodeText(TurkishToCp857(t), TCodePage::Windows1254), as857);
        EXPECT_EQ(Cp857ToTurkish(DecodeText(as857, TCodePage::Windows1254)), t);
    }
}

} // namespace
