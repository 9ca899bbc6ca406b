#pragma once
#include <QString>
#include <vector>

class QPrinter;
struct TGridSheet;

// How a report grid goes on paper: A4, scaled to the page width, the page
// header's centre part (several lines) and the time of printing at its right,
// "page / pages" at the right of the page footer. Distances in millimetres
// from the page's edges.
struct TGridPrintSettings {
    QString HeaderCentre;
    bool Landscape = false;
    double MarginLeft = 13.0;
    double MarginTop = 12.0;
    double MarginRight = 12.7;
    double MarginBottom = 12.7;
    double HeaderOffset = 2.0;
    double FooterOffset = 6.35;
    // Off: the grid footer and the group footers stay off the paper.
    bool Footers = true;
};

// Prints the sheet and returns the number of pages. Every page repeats the
// column header. The printer is set to A4 in the settings' orientation.
int PrintGridSheet(QPrinter &APrinter, const TGridSheet &ASheet,
                   const TGridPrintSettings &ASettings);

// The columns' widths on paper (in the grid's screen pixels, before the scale
// to the page): the grid's own, widened where a caption or a value printed
// would not fit whole.
std::vector<int> GridPrintWidths(const TGridSheet &ASheet, const TGridPrintSettings &ASettings);

// The caption of the preview window.
QString GridPrintPreviewCaption();
// The text at the right of the page footer.
QString GridPageText(int APage, int APages);
