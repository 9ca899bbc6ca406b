#include "core/text/Codec.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <stdexcept>

namespace {

struct TCodeTable {
    std::array<char16_t, 256> ToUnicode{};
    QHash<char16_t, char> FromUnicode;
};

// Qt's converters (ICU underneath) know both pages, but ICU's 857 swaps three
// control bytes for the old PC graphics (0x1A, 0x1C, 0x7F), which would corrupt
// the end-of-file and separator bytes of register files. So the tables are taken
// from Qt for the upper half only and the lower half is plain ASCII, as in the
// Windows tables.
TCodeTable BuildTable(const char *name) {
    TCodeTable table;
    for (int b = 0; b < 0x80; ++b)
        table.ToUnicode[size_t(b)] = char16_t(b);
    for (int b = 0x80; b < 0x100; ++b) {
        QStringDecoder decoder(name);
        if (!decoder.isValid())
            throw std::runtime_error(std::string("code page not available: ") + name);
        const char byte = char(b);
        const QString s = decoder.decode(QByteArrayView(&byte, 1));
        const bool defined = !decoder.hasError() && s.size() == 1 && s.at(0) != QChar(0xFFFD);
        table.ToUnicode[size_t(b)] = defined ? s.at(0).unicode() : char16_t(0xFFFD);
    }
    for (int b = 0; b < 0x100; ++b) {
        const char16_t u = table.ToUnicode[size_t(b)];
        if (u != 0xFFFD && !table.FromUnicode.contains(u))
            table.FromUnicode.insert(u, char(b));
    }
    return table;
}

const TCodeTable &Table(TCodePage page) {
    static const TCodeTable cp1254 = BuildTable("windows-1254");
    static const TCodeTable cp857 = BuildTable("IBM857");
    return page == TCodePage::Windows1254 ? cp1254 : cp857;
}

} // namespace

QByteArray EncodeText(QStringView text, TCodePage page) {
    const TCodeTable &table = Table(page);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        // A character outside the basic plane is one character, so one "?".
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            out += '?';
            continue;
        }
        const auto it = table.FromUnicode.constFind(u);
        out += it == table.FromUnicode.constEnd() ? '?' : *it;
    }
    return out;
}

QString DecodeText(QByteArrayView bytes, TCodePage page) {
    const TCodeTable &table = Table(page);
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        out += QChar(table.ToUnicode[size_t(uchar(b))]);
    return out;
}
