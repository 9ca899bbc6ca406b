#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

// Barcodes of print designs and labels. The linear ones come from zint, QR codes
// from libqrencode; both are drawn as filled rectangles, so that they stay sharp
// in a PDF and on any printer resolution.

enum class TBarcodeType { Ean13, Ean8, UpcA, Code128, Code39, Itf14, Qr };

// The names design files use: "EAN13", "EAN8", "UPCA", "CODE128", "CODE39",
// "ITF14", "QR" (any case).
std::optional<TBarcodeType> BarcodeTypeFromName(const QString &name);
QString BarcodeTypeName(TBarcodeType type);

// One encoded symbol.
struct TBarcodeSymbol {
    QString Error; // why the data could not be encoded; empty otherwise
    // The modules, row by row (a linear code has one row): true is dark.
    int Rows = 0;
    int Columns = 0;
    std::vector<bool> Modules;
    bool Module(int row, int column) const { return Modules[size_t(row * Columns + column)]; }

    // The drawing in the symbol's own units, from (0, 0) to (Width, Height):
    // the dark rectangles and the human-readable text.
    double Width = 0;
    double Height = 0;
    std::vector<QRectF> Bars;
    struct TCaption {
        QString Text;
        QRectF Box; // the text sits on the bottom of the box
        Qt::Alignment Align = Qt::AlignHCenter;
        double Size = 0; // pixel size in the symbol's units
    };
    std::vector<TCaption> Captions;
    bool Square = false; // 2D codes keep their proportions when drawn

    bool IsEmpty() const { return Rows == 0; }
};

// Encodes the data. EAN-13, EAN-8 and UPC-A take their digits with or without
// the check digit (a wrong check digit is an error), ITF-14 likewise; empty data
// gives an empty symbol and no error.
TBarcodeSymbol EncodeBarcode(TBarcodeType type, const QString &data, bool showText);

// Draws the symbol into target (device coordinates): linear codes fill it, QR
// codes take the largest centred square. Nothing for an empty symbol; the
// error text for one that failed.
void DrawBarcode(QPainter &painter, const QRectF &target, const TBarcodeSymbol &symbol,
                 const QString &fontFamily, const QColor &colour);
