/*
 * Draws one page of the design as a sheet of stacked bands and turns mouse and key input into
 * edits. The canvas keeps no copy of the page: it reads the designer's design each time and
 * changes it only through the designer's methods, which then trigger the repaint. Geometry is kept
 * in millimetres; Scale and the two conversion methods link it to pixels. A press picks a drag
 * mode and stores the starting geometry, moves derive the new geometry from that start, and the
 * release ends the drag.
 */
#include "core/report/ReportDesignerCanvas.h"

#include "core/report/Barcode.h"
#include "core/report/PreparedReport.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportRender.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr double kScreenDpi = 96;
constexpr double kHandle = 7; // pixels, the resize handle's side
constexpr double kEdge = 4;   // pixels: how near a band's bottom edge a drag takes its height

// Rounds to whole millimetres, halves away from zero: 12.4 gives 12, 12.5 gives 13.
double Snap(double mm) {
    return std::round(mm);
}

// Lines may have a zero width or height; they are picked within a millimetre.
QRectF PickRect(const QRectF &r) {
    QRectF n = r.normalized();
    if (n.width() < 1)
        n.adjust(-0.5, 0, 0.5, 0);
    if (n.height() < 1)
        n.adjust(0, -0.5, 0, 0.5);
    return n;
}

bool IsLine(const TReportObject &o) {
    return o.Kind == TObjectKind::Line;
}
} // namespace

// The designer and page index must be valid already, because UpdateSize reads the page. Strong
// focus lets a click bring the arrow and Delete keys here. Without mouse tracking, moves arrive
// only while a button is held.
TReportDesignerCanvas::TReportDesignerCanvas(TfrmReportDesigner *designer, int page,
                                             QWidget *parent)
    : QWidget(parent), fDesigner(designer), fPage(page) {
    setObjectName(QStringLiteral("cnvPage%1").arg(page + 1));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    UpdateSize();
}

// The index is not checked. Once the designer has replaced its design, the old canvases must be
// gone before they are used again; RebuildPages sees to that.
const TReportPage &TReportDesignerCanvas::Page() const {
    return fDesigner->Design().Pages[size_t(fPage)];
}

// Also serves to measure the sheet again after an edit: the designer calls it with an unchanged
// zoom when bands may have grown. Values outside 0.25 to 4 are clamped.
void TReportDesignerCanvas::SetZoom(double zoom) {
    fZoom = qBound(0.25, zoom, 4.0);
    UpdateSize();
    update();
}

// Pixels per millimetre: at zoom 1 this is 96 / 25.4, about 3.78, so 25.4 mm take 96 pixels.
double TReportDesignerCanvas::Scale() const {
    return fZoom * kScreenDpi / 25.4;
}

// The border is in pixels and is added after scaling, so it keeps its width at any zoom. PixelToMm
// reverses these steps and has to change together with this.
QPointF TReportDesignerCanvas::MmToPixel(QPointF mm) const {
    return QPointF(kBorder + mm.x() * Scale(), kBorder + mm.y() * Scale());
}

QPointF TReportDesignerCanvas::PixelToMm(QPointF pixel) const {
    return QPointF((pixel.x() - kBorder) / Scale(), (pixel.y() - kBorder) / Scale());
}

// Gives the band's body in sheet millimetres, without its caption strip. With a top margin of 10
// and a first band of height 20, the second body starts at 30 plus two captions. An index without
// a band gives an empty rectangle.
QRectF TReportDesignerCanvas::BandRect(int band) const {
    const TReportPage &p = Page();
    double y = p.MarginTop;
    for (int i = 0; i < int(p.Bands.size()); ++i) {
        y += kCaption;
        const double h = p.Bands[size_t(i)].Height;
        if (i == band)
            return QRectF(p.MarginLeft, y, p.Width() - p.MarginLeft - p.MarginRight, h);
        y += h;
    }
    return {};
}

// Object positions are relative to the band's body, so moving a band moves its objects. The
// indices must exist; they are not checked. A line's rectangle may have negative sizes.
QRectF TReportDesignerCanvas::ObjectRect(int band, int object) const {
    const QRectF b = BandRect(band);
    const TReportObject &o = Page().Bands[size_t(band)].Objects[size_t(object)];
    return QRectF(b.left() + o.Left, b.top() + o.Top, o.Width, o.Height);
}

double TReportDesignerCanvas::SheetHeight() const {
    const TReportPage &p = Page();
    double y = p.MarginTop;
    for (const TReportBand &b : p.Bands)
        y += kCaption + b.Height;
    // The sheet is at least as high as the page and grows when the bands need more. With a page
    // height of 297, margins of 10 and 10, and bands with captions taking 300, it becomes 320.
    return qMax(p.Height(), y + p.MarginBottom);
}

void TReportDesignerCanvas::UpdateSize() {
    const QSize s = sizeHint();
    setMinimumSize(s);
    resize(s);
}

QSize TReportDesignerCanvas::sizeHint() const {
    return QSize(int(std::ceil(Page().Width() * Scale())) + 2 * kBorder,
                 int(std::ceil(SheetHeight() * Scale())) + 2 * kBorder);
}

// The caption strip counts as part of its band. On an edge shared by two bands the upper one wins,
// because the search runs from the top. A point in the side margins gives -1.
int TReportDesignerCanvas::BandAt(QPointF mm) const {
    const TReportPage &p = Page();
    for (int i = 0; i < int(p.Bands.size()); ++i) {
        const QRectF body = BandRect(i);
        const QRectF all(body.left(), body.top() - kCaption, body.width(),
                         body.height() + kCaption);
        if (all.contains(mm))
            return i;
    }
    return -1;
}

std::pair<int, int> TReportDesignerCanvas::ObjectAt(QPointF mm) const {
    const TReportPage &p = Page();
    // Runs backwards because later objects are drawn over earlier ones, so the topmost is found
    // first. Bands are all searched, since an object may reach out of its own band.
    for (int b = int(p.Bands.size()) - 1; b >= 0; --b)
        for (int o = int(p.Bands[size_t(b)].Objects.size()) - 1; o >= 0; --o)
            if (PickRect(ObjectRect(b, o)).contains(mm))
                return {b, o};
    return {-1, -1};
}

bool TReportDesignerCanvas::OnHandle(QPointF pixel) const {
    const TDesignerSelection &s = fDesigner->Selection();
    if (fDesigner->CurrentPage() != fPage || s.Object < 0)
        return false;
    const QPointF corner = MmToPixel(ObjectRect(s.Band, s.Object).bottomRight());
    // Compared in pixels, so the handle is equally easy to grab at any zoom. The reach is 7 pixels
    // to each side, more than the 3.5 that the drawn square extends from the corner.
    return qAbs(pixel.x() - corner.x()) <= kHandle && qAbs(pixel.y() - corner.y()) <= kHandle;
}

void TReportDesignerCanvas::paintEvent(QPaintEvent *) {
    const TReportPage &page = Page();
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    const double s = Scale();
    const auto px = [&](const QRectF &mm) {
        return QRectF(MmToPixel(mm.topLeft()), mm.size() * s);
    };
    p.fillRect(px(QRectF(0, 0, page.Width(), SheetHeight())), Qt::white);

    QPen guide(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DashLine);
    p.setPen(guide);
    p.drawRect(px(QRectF(page.MarginLeft, page.MarginTop,
                         page.Width() - page.MarginLeft - page.MarginRight,
                         SheetHeight() - page.MarginTop - page.MarginBottom)));

    // Objects through the renderer the printout uses, so that what the designer
    // shows is what prints (with the expressions in place of their values).
    TPreparedPage sheet;
    // The sheet gets the page's paper settings and, further down, copies of its objects, so
    // nothing done for drawing alters the design.
    sheet.PaperWidth = page.PaperWidth;
    sheet.PaperHeight = page.PaperHeight;
    sheet.Landscape = page.Landscape;
    struct TPlaceholder {
        QRectF Box;
        QString Label;
    };
    std::vector<TPlaceholder> placeholders;
    for (int b = 0; b < int(page.Bands.size()); ++b) {
        const TReportBand &band = page.Bands[size_t(b)];
        const QRectF body = BandRect(b);
        const QRectF caption(body.left(), body.top() - kCaption, body.width(), kCaption);
        p.fillRect(px(caption), QColor(0xe4, 0xe8, 0xf0));
        p.setPen(QColor(0x40, 0x40, 0x60));
        QFont f = font();
        // The caption text follows the zoom but never gets smaller than 8 pixels.
        f.setPixelSize(qMax(8, int(kCaption * s * 0.6)));
        p.setFont(f);
        QString label = BandTypeName(band.Type) + QStringLiteral(": ") + band.Name;
        if (!band.DataSet.isEmpty())
            label += QStringLiteral(" (") + band.DataSet + QLatin1Char(')');
        p.drawText(px(caption).adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.setPen(guide);
        p.drawLine(MmToPixel(body.bottomLeft()), MmToPixel(body.bottomRight()));
        for (const TReportObject &o : band.Objects) {
            TPreparedObject po;
            po.Object = o;
            // Prepared objects are placed on the sheet, so the band's origin, which includes the
            // page margins and captions, is added to the copy.
            po.Object.Left += body.left();
            po.Object.Top += body.top();
            po.Band = band.Name;
            if (o.Kind == TObjectKind::Picture)
                po.Image = QImage::fromData(o.Picture);
            if (o.Kind == TObjectKind::Barcode) {
                // Data with expressions has no value here: the symbol is shown as
                // a box with its type and data.
                const auto type = BarcodeTypeFromName(o.BarcodeType);
                // The order of the tests matters: the type may only be dereferenced once it is
                // known to exist, and text with a "[" is not tried as barcode data. Only fixed
                // data that encodes without an error is drawn as a real symbol.
                if (!type || o.Text.contains(QLatin1Char('[')) ||
                    !EncodeBarcode(*type, o.Text, o.ShowText).Error.isEmpty()) {
                    placeholders.push_back(
                        {QRectF(po.Object.Left, po.Object.Top, o.Width, o.Height),
                         o.BarcodeType + u'\n' + o.Text});
                    // Keeps the barcode out of the sheet, so only its box is drawn. A picture
                    // without an image, below, stays in the sheet and has its box painted over it.
                    continue;
                }
            }
            if (o.Kind == TObjectKind::Picture && po.Image.isNull())
                placeholders.push_back({QRectF(po.Object.Left, po.Object.Top, o.Width, o.Height),
                                        QStringLiteral("Resim")});
            sheet.Objects.push_back(std::move(po));
        }
    }
    {
        p.save();
        // Dividing by the device's own pixels per millimetre leaves just the zoom for the painter,
        // as RenderPage works in device resolution itself. On a 96 dpi device the factors are 1 at
        // zoom 1 and 2 at zoom 2.
        const double kx = p.device()->logicalDpiX() / 25.4;
        const double ky = p.device()->logicalDpiY() / 25.4;
        // Translating before scaling keeps the border in unscaled pixels, which matches MmToPixel.
        // The restore afterwards matters too, because the drawing below passes pixel coordinates.
        p.translate(kBorder, kBorder);
        p.scale(s / kx, s / ky);
        RenderPage(p, sheet);
        p.restore();
    }
    // Placeholders, and the outline of every object, so that empty texts can be
    // found and picked.
    p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 0, Qt::DotLine));
    for (int b = 0; b < int(page.Bands.size()); ++b)
        for (int o = 0; o < int(page.Bands[size_t(b)].Objects.size()); ++o)
            if (!IsLine(page.Bands[size_t(b)].Objects[size_t(o)]))
                p.drawRect(px(ObjectRect(b, o)));
    for (const TPlaceholder &h : placeholders) {
        const QRectF r = px(h.Box).normalized();
        p.fillRect(r, QColor(0xf0, 0xf0, 0xf0));
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawRect(r);
        p.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, h.Label);
    }

    const TDesignerSelection &sel = fDesigner->Selection();
    // The selection's indices refer to the designer's current page; on another page's canvas they
    // would mark an unrelated band.
    if (fDesigner->CurrentPage() == fPage && sel.Band >= 0 && sel.Band < int(page.Bands.size())) {
        if (sel.Object >= 0) {
            const QRectF r = px(ObjectRect(sel.Band, sel.Object)).normalized();
            p.setPen(QPen(QColor(0x20, 0x60, 0xe0), 0, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(-1, -1, 1, 1));
            // The corner is taken from the rectangle before normalising, so for a line drawn
            // backwards the handle sits on its end point, where OnHandle looks for it.
            const QPointF c = MmToPixel(ObjectRect(sel.Band, sel.Object).bottomRight());
            p.fillRect(QRectF(c.x() - kHandle / 2, c.y() - kHandle / 2, kHandle, kHandle),
                       QColor(0x20, 0x60, 0xe0));
        } else {
            const QRectF body = BandRect(sel.Band);
            p.setPen(QPen(QColor(0x20, 0x60, 0xe0), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(px(QRectF(body.left(), body.top() - kCaption, body.width(),
                                 body.height() + kCaption)));
        }
    }
}

void TReportDesignerCanvas::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // Has to happen before any selecting, as Select and AddObject work on the designer's current
    // page. The switch also clears the old selection.
    if (fDesigner->CurrentPage() != fPage)
        fDesigner->SetCurrentPage(fPage);
    const QPointF pixel = event->position();
    const QPointF mm = PixelToMm(pixel);
    fPressMm = mm;
    fDrag = TDrag::None;

    if (fDesigner->Tool() != TDesignerTool::Select) {
        const int band = BandAt(mm);
        if (band < 0)
            return;
        const QRectF body = BandRect(band);
        // With the body starting at 10 mm, a click at 32.6 gives 22.6 and snaps to 23. A click on
        // the caption lies above the body and gives 0.
        const QPointF at(Snap(qMax(0.0, mm.x() - body.left())),
                         Snap(qMax(0.0, mm.y() - body.top())));
        // The tool is read before SetTool replaces it. Going back to Select makes each tool place
        // one object per choice; a click outside the bands returned earlier and keeps the tool.
        const TDesignerTool tool = fDesigner->Tool();
        fDesigner->SetTool(TDesignerTool::Select);
        fDesigner->AddObject(band, tool, at);
        return;
    }

    // The handle is tested first because it reaches beyond its object and may lie over another
    // one. Objects come next, then the bottom edges of bands, and last the band under the pointer.
    if (OnHandle(pixel)) {
        const TDesignerSelection &s = fDesigner->Selection();
        fDrag = TDrag::Resize;
        fDragBand = s.Band;
        fDragObject = s.Object;
    } else if (const auto [b, o] = ObjectAt(mm); o >= 0) {
        fDesigner->Select(b, o);
        fDrag = TDrag::Move;
        fDragBand = b;
        fDragObject = o;
    } else {
        const TReportPage &page = Page();
        for (int i = 0; i < int(page.Bands.size()); ++i) {
            const QRectF body = BandRect(i);
            const double edge = MmToPixel(body.bottomLeft()).y();
            // The edge can be grabbed from 4 pixels above to 4 below, so this also catches the top
            // of the next band's caption. The return skips the object geometry at the end, as
            // fDragObject is not set here.
            if (mm.x() >= body.left() && mm.x() <= body.right() &&
                qAbs(pixel.y() - edge) <= kEdge) {
                fDesigner->Select(i, -1);
                fDrag = TDrag::BandHeight;
                fDragBand = i;
                fOriginH = page.Bands[size_t(i)].Height;
                return;
            }
        }
        // Outside the bands BandAt gives -1, so a click there clears the selection.
        fDesigner->Select(BandAt(mm), -1);
        return;
    }
    const TReportObject &o = Page().Bands[size_t(fDragBand)].Objects[size_t(fDragObject)];
    // Moves are worked out from this start and not from the last position. With snapping, steps of
    // 0.3 mm would each round back to the old place; measured from the start, four of them make
    // 1.2 and move the object by 1.
    fOrigin = QRectF(o.Left, o.Top, o.Width, o.Height);
}

void TReportDesignerCanvas::mouseMoveEvent(QMouseEvent *event) {
    if (fDrag == TDrag::None || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    // The distance from the press point in millimetres; the border cancels out in the subtraction.
    const QPointF d = PixelToMm(event->position()) - fPressMm;
    switch (fDrag) {
    case TDrag::Move: {
        // An object at 10 dragged by 3.4 lands on 13. It stops at the band's left and top but may
        // be dragged out to the right or below.
        const QRectF r(Snap(qMax(0.0, fOrigin.left() + d.x())),
                       Snap(qMax(0.0, fOrigin.top() + d.y())), fOrigin.width(), fOrigin.height());
        fDesigner->SetObjectGeometry(fDragBand, fDragObject, r);
        break;
    }
    case TDrag::Resize: {
        const bool line = IsLine(Page().Bands[size_t(fDragBand)].Objects[size_t(fDragObject)]);
        // A line keeps any direction; other objects keep at least a millimetre.
        const double w = Snap(fOrigin.width() + d.x());
        const double h = Snap(fOrigin.height() + d.y());
        // A width of 40 dragged by -45 gives -5: a line keeps it and now points left, while
        // another object stops at 1.
        const QRectF r(fOrigin.left(), fOrigin.top(), line ? w : qMax(1.0, w),
                       line ? h : qMax(1.0, h));
        fDesigner->SetObjectGeometry(fDragBand, fDragObject, r);
        break;
    }
    case TDrag::BandHeight: {
        TReportBand b = Page().Bands[size_t(fDragBand)];
        // A band keeps at least one millimetre, so its edge can still be pulled back. SetBand
        // ignores the objects in this copy and keeps the band's own.
        b.Height = qMax(1.0, Snap(fOriginH + d.y()));
        fDesigner->SetBand(fDragBand, b);
        break;
    }
    case TDrag::None:
        break;
    }
}

void TReportDesignerCanvas::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        fDrag = TDrag::None;
    QWidget::mouseReleaseEvent(event);
}

// Delete acts on the selected object or band. The arrows move the selected object by one
// millimetre without snapping, so 12.4 becomes 13.4, and stop at 0. Other keys, and arrows without
// a selected object, go to the base class, which leaves them to the parent widget.
void TReportDesignerCanvas::keyPressEvent(QKeyEvent *event) {
    const TDesignerSelection s = fDesigner->Selection();
    if (event->key() == Qt::Key_Delete) {
        fDesigner->DeleteSelected();
        return;
    }
    if (s.Object >= 0) {
        QPointF d;
        switch (event->key()) {
        case Qt::Key_Left:
            d = {-1, 0};
            break;
        case Qt::Key_Right:
            d = {1, 0};
            break;
        case Qt::Key_Up:
            d = {0, -1};
            break;
        case Qt::Key_Down:
            d = {0, 1};
            break;
        default:
            return QWidget::keyPressEvent(event);
        }
        const TReportObject &o = Page().Bands[size_t(s.Band)].Objects[size_t(s.Object)];
        fDesigner->SetObjectGeometry(
            s.Band, s.Object,
            QRectF(qMax(0.0, o.Left + d.x()), qMax(0.0, o.Top + d.y()), o.Width, o.Height));
        return;
    }
    QWidget::keyPressEvent(event);
}
