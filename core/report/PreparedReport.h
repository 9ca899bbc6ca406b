#pragma once
#include "core/report/ReportDesign.h"

#include <QImage>
#include <QString>
#include <vector>

// A report laid out into sheets, ready to be drawn: what the engine gives and
// the preview, the printer and the PDF export take.

// One object at its place on the sheet: the design's object with its geometry
// measured from the sheet's top left corner (mm), after growing, and its text
// (or barcode data) with every expression replaced by its value.
struct TPreparedObject {
    TReportObject Object;
    QString Band; // the name of the band it came from
    QImage Image; // pictures, decoded once
};

struct TPreparedPage {
    double PaperWidth = 210; // mm, the sheet upright
    double PaperHeight = 297;
    bool Landscape = false;
    std::vector<TPreparedObject> Objects;

    double Width() const { return Landscape ? PaperHeight : PaperWidth; }
    double Height() const { return Landscape ? PaperWidth : PaperHeight; }
};

using TPreparedPages = std::vector<TPreparedPage>;
