#include "core/text/RenkText.h"

#include <QPalette>

namespace {
struct TNamedColor {
    const char *Name;
    quint32 Value;
};

// The platform's colour names in its own order. The values whose high byte is
// 0xFF are the system colours (the low byte their index); they are read as
// the classic desktop scheme paints them, since this program has no such
// system palette.
constexpr quint32 kSystem = 0xFF000000u;
constexpr TNamedColor kNamedColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", kSystem | 10},
    {"clActiveCaption", kSystem | 2},
    {"clAppWorkSpace", kSystem | 12},
    {"clBackground", kSystem | 1},
    {"clBtnFace", kSystem | 15},
    {"clBtnHighlight", kSystem | 20},
    {"clBtnShadow", kSystem | 16},
    {"clBtnText", kSystem | 18},
    {"clCaptionText", kSystem | 9},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", kSystem | 27},
    {"clGradientInactiveCaption", kSystem | 28},
    {"clGrayText", kSystem | 17},
    {"clHighlight", kSystem | 13},
    {"clHighlightText", kSystem | 14},
    {"clHotLight", kSystem | 26},
    {"clInactiveBorder", kSystem | 11},
    {"clInactiveCaption", kSystem | 3},
    {"clInactiveCaptionText", kSystem | 19},
    {"clInfoBk", kSystem | 24},
    {"clInfoText", kSystem | 23},
    {"clMenu", kSystem | 4},
    {"clMenuBar", kSystem | 30},
    {"clMenuHighlight", kSystem | 29},
    {"clMenuText", kSystem | 7},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", kSystem | 0},
    {"cl3DDkShadow", kSystem | 21},
    {"cl3DLight", kSystem | 22},
    {"clWindow", kSystem | 5},
    {"clWindowFrame", kSystem | 6},
    {"clWindowText", kSystem | 8},
};

// The classic scheme's colours of the system colour indexes 0 to 30, red in
// the low byte.
constexpr quint32 kSystemColors[31] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

const TNamedColor *ByName(const QString &AName) {
    for (const TNamedColor &c : kNamedColors)
        if (AName.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// A number as the platform reads one: "$" and hex digits, or a decimal
// (negative for the system colours, as a signed 32-bit value).
bool ParseNumber(const QString &AText, quint32 &AValue) {
    bool ok = false;
    if (AText.startsWith(QLatin1Char('$'))) {
        const QString digits = AText.mid(1);
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        AValue = digits.toUInt(&ok, 16);
        return ok;
    }
    const qint64 number = AText.toLongLong(&ok, 10);
    if (!ok || number < -2147483648LL || number > 0xFFFFFFFFLL)
        return false;
    AValue = quint32(number);
    return true;
}
} // namespace

namespace RenkText {
quint32 ColorValue(const QColor &AColor) {
    return quint32(AColor.red()) | (quint32(AColor.green()) << 8) | (quint32(AColor.blue()) << 16);
}

QColor ColorOfValue(quint32 AValue) {
    if ((AValue & 0xFF000000u) == kSystem) {
        const quint32 index = AValue & 0xFFu;
        if (index >= std::size(kSystemColors))
            return QColor();
        AValue = kSystemColors[index];
    } else if (AValue & 0xFF000000u) {
        // clNone, clDefault and any other value beyond a plain colour.
        return QColor();
    }
    return QColor(int(AValue & 0xFF), int((AValue >> 8) & 0xFF), int((AValue >> 16) & 0xFF));
}

QString ColorToText(const QColor &AColor) {
    const quint32 value = ColorValue(AColor.isValid() ? AColor : QColor(Qt::black));
    for (const TNamedColor &c : kNamedColors)
        if (c.Value == value)
            return QLatin1String(c.Name);
    return QStringLiteral("$") + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QColor TextToColor(const QString &AText) {
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return QColor();
    if (const TNamedColor *named = ByName(text))
        return ColorOfValue(named->Value);
    quint32 value = 0;
    if (!ParseNumber(text, value))
        return QColor();
    return ColorOfValue(value);
}
} // namespace RenkText
