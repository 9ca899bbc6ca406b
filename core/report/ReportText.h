#pragma once
#include <QString>

class QFont;
class QRectF;
struct TReportFont;
struct TReportObject;

// Text objects are measured by the layout and drawn by the renderer with the
// same font, flags and inner gap, so that a text laid out to fit is drawn to fit.

// The gap between a text object's edge and its text, mm.
inline constexpr double kTextGapX = 0.5;
inline constexpr double kTextGapY = 0.25;

// The family a design's font name is drawn with. Designs name the fonts of the
// system they were made on (Arial, Times New Roman, Courier New); those are
// drawn with the Liberation family of the same metrics, loaded from Debian's
// fonts-liberation2, so that a design breaks its lines alike on every
// workstation whatever other fonts are installed. Other names are kept. The
// design itself keeps the name it was given.
QString ReportFontFamily(const QString &designFamily);
QFont MakeReportFont(const TReportFont &font);
int ReportTextFlags(const TReportObject &object);
// The height in mm that the text needs inside the object's width, gaps included.
double TextHeightMm(const TReportObject &object, const QString &text);
