#include "core/report/ReportText.h"

#include "core/report/ReportDesign.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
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

// Same advance widths and line heights as the fonts the designs name, so a
// design breaks its lines where it did on the system it was made on.
struct TFontAlias {
    const char *Name;
    const char *Family;
};
constexpr TFontAlias kFontAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

// The files are registered with the program's own font database rather than
// left to fontconfig, whose aliases may rank another family of the same
// metrics (or none of them) first once other font packages are installed.
void LoadLiberationFonts() {
    static const bool loaded = [] {
        const QDir dir(QStringLiteral("/usr/share/fonts/truetype/liberation2"));
        for (const char *family : {"Sans", "Serif", "Mono"})
            for (const char *style : {"Regular", "Bold", "Italic", "BoldItalic"}) {
                const QString file =
                    dir.filePath(QStringLiteral("Liberation%1-%2.ttf")
                                     .arg(QLatin1String(family), QLatin1String(style)));
                // Without the file the family is whatever fontconfig finds for it.
                if (QFile::exists(file))
                    QFontDatabase::addApplicationFont(file);
            }
        return true;
    }();
    Q_UNUSED(loaded);
}

} // namespace

QString ReportFontFamily(const QString &designFamily) {
    LoadLiberationFonts();
    const QString name = designFamily.trimmed();
    for (const TFontAlias &alias : kFontAliases)
        if (name.compare(QLatin1String(alias.Name), Qt::CaseInsensitive) == 0)
            return QLatin1String(alias.Family);
    return designFamily;
}

QFont MakeReportFont(const TReportFont &f) {
    QFont font(ReportFontFamily(f.Family));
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
