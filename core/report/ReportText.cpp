#include "core/report/ReportText.h"

#include "core/report/ReportDesign.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace {
// Layout measures at printer resolution, where rounding to whole pixels no
// longer changes where a line breaks.
constexpr double kMeasureDpi = 1200;

const QImage &MeasureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = int(kMeasureDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}
} // namespace

QFont MakeReportFont(const TReportFont &f) {
    QFont font(f.Family);
    font.setPointSizeF(f.Size > 0 ? f.Size : 1);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    // Outlines scaled exactly, so that the widths do not depend on the device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int ReportTextFlags(const TReportObject &o) {
    int flags = 0;
    switch (o.HAlign) {
    case THAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case THAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case THAlign::Right:
        flags |= Qt::AlignRight;
        break;
    }
    switch (o.VAlign) {
    case TVAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case TVAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case TVAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (o.WordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

double TextHeightMm(const TReportObject &o, const QString &text) {
    const double pxPerMm = kMeasureDpi / 25.4;
    const double width = qMax(0.0, o.Width - 2 * kTextGapX) * pxPerMm;
    const QFontMetricsF fm(MakeReportFont(o.Font), &MeasureDevice());
    // An empty text still takes one line, as a typed-in empty field does.
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e9),
                                     ReportTextFlags(o) & ~Qt::AlignVertical_Mask, measured);
    return r.height() / pxPerMm + 2 * kTextGapY;
}
