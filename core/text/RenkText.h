#pragma once
#include <QColor>
#include <QString>

// The colour texts of the colour definitions (RENK) as the screen colours of
// the old platform write them: a colour name of its table ("clBlack",
// "clRed", "clBtnFace" ...), else "$" and eight hex digits of the colour
// value, whose low byte is red, then green, then blue ("$00FF8000" is a
// light blue). Reading also takes a decimal number of the same value.
namespace RenkText {
// The text a colour is stored as: the table's name when one has exactly this
// colour, otherwise the "$" form.
QString ColorToText(const QColor &AColor);
// The colour a stored text stands for; an invalid colour for an empty text,
// a text that does not convert, and the names that paint nothing ("clNone",
// "clDefault"). Never fails.
QColor TextToColor(const QString &AText);
// The colour value of the old platform (red in the low byte) and back.
quint32 ColorValue(const QColor &AColor);
QColor ColorOfValue(quint32 AValue);
} // namespace RenkText
