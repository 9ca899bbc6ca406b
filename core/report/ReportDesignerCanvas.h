#pragma once
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <utility>

class TfrmReportDesigner;
struct TReportPage;

// One page of a design as the designer draws it: the sheet with its margins,
// every band under a caption strip, the band's objects inside it. A click
// with a placing tool puts a new object into the band under the mouse; with
// the select tool it selects, drags (moving) or drags the corner handle
// (resizing) an object, or drags the bottom edge of a band (its height).
// Positions and sizes dragged with the mouse snap to whole millimetres.
class TReportDesignerCanvas : public QWidget {
    Q_OBJECT
public:
    // The height of the caption strip above each band, mm.
    static constexpr double kCaption = 5;
    // The grey border around the sheet, pixels.
    static constexpr int kBorder = 12;

    TReportDesignerCanvas(TfrmReportDesigner *designer, int page, QWidget *parent = nullptr);

    void SetZoom(double zoom); // 1 is 100 %
    double Zoom() const { return fZoom; }
    // Pixels per millimetre at the zoom.
    double Scale() const;

    // Sheet coordinates (mm from the sheet's top left corner) and pixels.
    QPointF MmToPixel(QPointF mm) const;
    QPointF PixelToMm(QPointF pixel) const;
    // The band's body and an object, in sheet coordinates.
    QRectF BandRect(int band) const;
    QRectF ObjectRect(int band, int object) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class TDrag { None, Move, Resize, BandHeight };
    const TReportPage &Page() const;
    double SheetHeight() const;
    // The band whose caption or body holds the point; -1 for none.
    int BandAt(QPointF mm) const;
    // The topmost object under the point as (band, object); (-1, -1) for none.
    std::pair<int, int> ObjectAt(QPointF mm) const;
    bool OnHandle(QPointF pixel) const;
    void UpdateSize();

    TfrmReportDesigner *fDesigner;
    int fPage;
    double fZoom = 1;
    TDrag fDrag = TDrag::None;
    int fDragBand = -1;
    int fDragObject = -1;
    QPointF fPressMm;
    QRectF fOrigin;      // the object's rectangle, relative to its band
    double fOriginH = 0; // the band's height
};
