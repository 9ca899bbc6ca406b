/*
 * Draws prepared sheets and sends them to a printer, a PDF file, an image or the preview window.
 * RenderPage does the drawing for all of these: PaintPages calls it once per sheet on a paged
 * device, RenderPageImage on a bitmap that the preview then shows. Sheet measures are millimetres
 * and become device units only inside RenderPage, through the logical resolution of the device
 * being painted on. The preview prints through whatever ReportOutput returns, so an installed
 * output also receives the jobs started there. Failures travel as EReportError up to the preview's
 * button handlers, which show them in a message box.
 */
#include "core/report/ReportRender.h"

#include "core/report/Barcode.h"
#include "core/report/ReportText.h"
#include "core/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The sheet as it lies: a wide one is a turned sheet of the narrow side's width,
// so that the page size itself is always given upright.
QPageLayout LayoutOf(const TPreparedPage &page) {
    // A sheet of 297 x 210 gives the size 210 x 297 with Landscape; a square one counts as
    // upright.
    const double w = page.Width();
    const double h = page.Height();
    const bool wide = w > h;
    const QPageSize size(wide ? QSizeF(h, w) : QSizeF(w, h), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Every sheet on its own page size: a design may mix upright and turned pages.
void PaintPages(QPagedPaintDevice &device, const TPreparedPages &pages) {
    // The first layout has to be set before the painter begins, because begin opens the first page
    // with it. The list must not be empty here; both callers check that beforehand.
    device.setPageLayout(LayoutOf(pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        throw EReportError(QStringLiteral("Yazdırma başlatılamadı"));
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // A new layout takes effect with the next page, so it is set before newPage and not
            // after it.
            device.setPageLayout(LayoutOf(pages[i]));
            if (!device.newPage()) {
                painter.end();
                throw EReportError(QStringLiteral("Yeni sayfa açılamadı"));
            }
        }
        RenderPage(painter, pages[i]);
    }
    if (!painter.end())
        throw EReportError(QStringLiteral("Yazdırma tamamlanamadı"));
}

void PrintOn(QPrinter &printer, const TPreparedPages &pages) {
    if (pages.empty())
        throw EReportError(QStringLiteral("Yazdırılacak sayfa yok"));
    // Puts the origin at the corner of the paper instead of the printable area, which is where the
    // object positions are measured from.
    printer.setFullPage(true);
    PaintPages(printer, pages);
}

void DrawText(QPainter &p, const TReportObject &o, const QRectF &box, double kx, double ky) {
    if (o.Fill.isValid())
        p.fillRect(box, o.Fill);
    // The clip holds for the text only: restore lifts it before the frame is drawn, since frame
    // lines are centred on the box edge and half their width lies outside the box.
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setFont(MakeReportFont(o.Font));
    p.setPen(o.Font.Color);
    // The gaps are scaled per axis, as the horizontal and vertical resolutions of a device may
    // differ.
    const QRectF inner =
        box.adjusted(kTextGapX * kx, kTextGapY * ky, -kTextGapX * kx, -kTextGapY * ky);
    p.drawText(inner, ReportTextFlags(o), o.Text);
    p.restore();
    const TReportFrame &f = o.Frame;
    if (!(f.Left || f.Top || f.Right || f.Bottom))
        return;
    QPen pen(f.Color, f.Width * kx);
    // Square caps lengthen each line by half its width at both ends, so that two sides meeting at
    // a corner leave no notch.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    if (f.Left)
        p.drawLine(box.topLeft(), box.bottomLeft());
    if (f.Top)
        p.drawLine(box.topLeft(), box.topRight());
    if (f.Right)
        p.drawLine(box.topRight(), box.bottomRight());
    if (f.Bottom)
        p.drawLine(box.bottomLeft(), box.bottomRight());
}

void DrawPicture(QPainter &p, const TPreparedObject &po, const QRectF &box) {
    if (po.Image.isNull())
        return;
    QRectF target = box;
    if (po.Object.KeepAspect) {
        // The largest size of the image's own proportions that fits the box, then centred: an
        // image of 200 x 100 in a box of 50 x 50 becomes 50 x 25 with 12.5 free above and below.
        // Without KeepAspect the image is stretched over the whole box.
        QSizeF size = po.Image.size();
        size.scale(box.size(), Qt::KeepAspectRatio);
        target = QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                        size.width(), size.height());
    }
    p.drawImage(target, po.Image);
}

// Not owned, so an installed output must stay alive until it is replaced or set back to null.
TReportOutput *gOutput = nullptr;

} // namespace

void RenderPage(QPainter &p, const TPreparedPage &page) {
    // Device units per millimetre: at 96 dpi the factor is about 3.78, so an object 10 mm from the
    // left starts near 37.8.
    const double kx = p.device()->logicalDpiX() / 25.4;
    const double ky = p.device()->logicalDpiY() / 25.4;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Objects are painted in list order, a later one covering an earlier one where they overlap.
    for (const TPreparedObject &po : page.Objects) {
        const TReportObject &o = po.Object;
        const QRectF box(o.Left * kx, o.Top * ky, o.Width * kx, o.Height * ky);
        switch (o.Kind) {
        case TObjectKind::Text:
            DrawText(p, o, box, kx, ky);
            break;
        case TObjectKind::Line:
            p.setPen(QPen(o.LineColor, o.LineWidth * kx));
            // The line is the diagonal of its box, so a height of 0 makes it horizontal and a
            // width of 0 vertical.
            p.drawLine(box.topLeft(), box.bottomRight());
            break;
        case TObjectKind::Rect:
            // A width of 0 has to select NoPen, because Qt draws a pen of width 0 as a line one
            // pixel wide.
            p.setPen(o.LineWidth > 0 ? QPen(o.LineColor, o.LineWidth * kx) : QPen(Qt::NoPen));
            p.setBrush(o.Fill.isValid() ? QBrush(o.Fill) : QBrush(Qt::NoBrush));
            p.drawRect(box);
            p.setBrush(Qt::NoBrush);
            break;
        case TObjectKind::Picture:
            DrawPicture(p, po, box);
            break;
        case TObjectKind::Barcode:
            // A type name that is not recognised draws nothing, and the rest of the sheet still
            // appears.
            if (const auto type = BarcodeTypeFromName(o.BarcodeType))
                DrawBarcode(p, box, EncodeBarcode(*type, o.Text, o.ShowText),
                            ReportFontFamily(o.Font.Family), o.LineColor);
            break;
        }
    }
    p.restore();
}

QImage RenderPageImage(const TPreparedPage &page, double dpi) {
    // An upright A4 sheet at 96 dpi becomes 794 x 1123 pixels. The minimum of 1 avoids a null
    // image, on which no painter can begin.
    const QSize size(qMax(1, qRound(page.Width() / 25.4 * dpi)),
                     qMax(1, qRound(page.Height() / 25.4 * dpi)));
    QImage img(size, QImage::Format_RGB32);
    // Must be set before painting, as RenderPage takes its scale from the image's resolution. 96
    // dpi is stored as 3780 dots per metre, which Qt reads back as 96.
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage holds uninitialised pixels, so the paper colour has to be filled in first.
    img.fill(Qt::white);
    QPainter p(&img);
    RenderPage(p, page);
    p.end();
    return img;
}

void ExportPdf(const TPreparedPages &pages, const QString &path) {
    if (pages.empty())
        throw EReportError(QStringLiteral("Yazdırılacak sayfa yok"));
    {
        // Opening the file first yields the system's reason for a failure to put in the message.
        // It creates the file or empties an existing one, and the block closes it again before the
        // writer opens the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw EReportError(
                QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Program"));
    // Errors from painting are raised again with the path added, so that the user sees which file
    // failed.
    try {
        PaintPages(writer, pages);
    } catch (const EReportError &e) {
        throw EReportError(QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, e.Message));
    }
}

void Print(const TPreparedPages &pages, const QString &printerName, int copies) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    // An unknown name leaves QPrinter on another printer or on file output.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat ||
        (!printerName.isEmpty() && printer.printerName() != printerName))
        throw EReportError(QStringLiteral("Yazıcı bulunamadı: %1").arg(printerName));
    // Zero or a negative count prints one copy.
    printer.setCopyCount(qMax(1, copies));
    PrintOn(printer, pages);
}

// The empty result for an index outside the list means the system default when passed on to Print,
// so a caller that wants no such fallback must test for it.
QString PrinterNameByIndex(int index) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return index >= 0 && index < names.size() ? names[index] : QString();
}

// ---------------------------------------------------------------------------

TReportOutput::~TReportOutput() = default;

void TSystemReportOutput::Preview(const TPreparedPages &pages, const QString &printerName) {
    TReportPreview preview(pages, printerName, QApplication::activeWindow());
    preview.exec();
}

bool TSystemReportOutput::PrintPages(const TPreparedPages &pages, const QString &printerName,
                                     int copies, bool askPrinter) {
    if (!askPrinter) {
        Print(pages, printerName, copies);
        return true;
    }
    // Here the name and the copies only preset the dialog; the user's choices are written back
    // into the printer object, which is then printed on.
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setCopyCount(qMax(1, copies));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    PrintOn(printer, pages);
    return true;
}

TReportOutput &ReportOutput() {
    // Created on the first call and kept until the program ends; gOutput is looked at on every
    // call, so a change of output takes effect at once.
    static TSystemReportOutput system;
    return gOutput ? *gOutput : system;
}

void SetReportOutput(TReportOutput *o) {
    gOutput = o;
}

// ---------------------------------------------------------------------------

namespace {
// These values are exact in binary, so SetZoom finds them again by comparing doubles.
const double kZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
// The resolution at zoom 1; zoom 2 renders the sheet at 192 dpi instead of enlarging a finished
// picture.
constexpr double kScreenDpi = 96;
} // namespace

TReportPreview::TReportPreview(TPreparedPages pages, QString printerName, QWidget *parent)
    : QDialog(parent), fPages(std::move(pages)), fPrinterName(std::move(printerName)) {
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(QStringLiteral("Ön İzleme"));
    resize(900, 1000);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default otherwise, and Enter would then press one of
        // them.
        b->setAutoDefault(false);
        return b;
    };
    fFirst = button("btnFirst", QStringLiteral("İlk Sayfa"));
    fPrior = button("btnPrior", QStringLiteral("Önceki"));
    fNext = button("btnNext", QStringLiteral("Sonraki"));
    fLast = button("btnLast", QStringLiteral("Son Sayfa"));
    fPrior->setShortcut(QKeySequence(Qt::Key_PageUp));
    fNext->setShortcut(QKeySequence(Qt::Key_PageDown));
    auto *print = button("btnPrint", QStringLiteral("Yazdır"));
    auto *pdf = button("btnPdf", QStringLiteral("PDF Olarak Kaydet"));
    auto *close = button("btnClose", QStringLiteral("Kapat"));
    fPageLabel = new QLabel(this);
    fPageLabel->setObjectName(QStringLiteral("lblPage"));
    fZoomBox = new QComboBox(this);
    fZoomBox->setObjectName(QStringLiteral("cmbZoom"));
    // The caption puts the percent sign first, as in %75, while the item data carries the factor
    // 0.75 that SetZoom receives.
    for (double z : kZoomSteps)
        fZoomBox->addItem(QStringLiteral("%%1").arg(qRound(z * 100)), z);
    // Index 2 is the step 1.0 and has to agree with the initial value of fZoom. The box is not
    // connected yet, so this draws nothing.
    fZoomBox->setCurrentIndex(2);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(fFirst), static_cast<QWidget *>(fPrior),
                       static_cast<QWidget *>(fPageLabel), static_cast<QWidget *>(fNext),
                       static_cast<QWidget *>(fLast), static_cast<QWidget *>(fZoomBox)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(close);

    fImage = new QLabel;
    fImage->setObjectName(QStringLiteral("lblImage"));
    fImage->setAlignment(Qt::AlignCenter);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrPage"));
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setWidget(fImage);
    // The label keeps the size Redraw gives it, and scroll bars appear when the sheet is larger
    // than the window.
    scroll->setWidgetResizable(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    connect(fFirst, &QPushButton::clicked, this, [this] { ShowPage(0); });
    connect(fPrior, &QPushButton::clicked, this, [this] { ShowPage(fCurrent - 1); });
    connect(fNext, &QPushButton::clicked, this, [this] { ShowPage(fCurrent + 1); });
    connect(fLast, &QPushButton::clicked, this, [this] { ShowPage(PageCount() - 1); });
    connect(print, &QPushButton::clicked, this, &TReportPreview::PrintClicked);
    connect(pdf, &QPushButton::clicked, this, &TReportPreview::PdfClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(fZoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { SetZoom(fZoomBox->itemData(i).toDouble()); });
    Redraw();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::ShowPage(int index) {
    // With 5 sheets an index of 5 becomes 4 and -1 becomes 0. Without sheets the inner maximum
    // keeps the upper bound at 0 instead of -1.
    fCurrent = qBound(0, index, qMax(0, PageCount() - 1));
    Redraw();
}

void TReportPreview::SetZoom(double zoom) {
    if (zoom <= 0)
        return;
    fZoom = zoom;
    // A zoom that is not among the steps is still applied, and the box then keeps its former
    // entry.
    const int i = fZoomBox->findData(zoom);
    if (i >= 0 && i != fZoomBox->currentIndex()) {
        // Without the blocker the change of index would call SetZoom again and render the sheet
        // twice.
        const QSignalBlocker block(fZoomBox);
        fZoomBox->setCurrentIndex(i);
    }
    Redraw();
}

void TReportPreview::Redraw() {
    const int n = PageCount();
    fPageLabel->setText(QStringLiteral("%1 / %2").arg(n == 0 ? 0 : fCurrent + 1).arg(n));
    fFirst->setEnabled(fCurrent > 0);
    fPrior->setEnabled(fCurrent > 0);
    fNext->setEnabled(fCurrent + 1 < n);
    fLast->setEnabled(fCurrent + 1 < n);
    if (n == 0) {
        fImage->clear();
        return;
    }
    const QImage img = RenderPageImage(fPages[size_t(fCurrent)], kScreenDpi * fZoom);
    fImage->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not resize the label, so it has to follow each new picture itself.
    fImage->resize(img.size());
}

void TReportPreview::PrintClicked() {
    try {
        // A cancelled dialog returns false and needs no message. Errors are caught here because
        // exceptions must not pass through Qt's event loop.
        ReportOutput().PrintPages(fPages, fPrinterName, 1, true);
    } catch (const EReportError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TReportPreview::PdfClicked() {
    QString path =
        Prompt().SaveFileName(QStringLiteral("PDF Olarak Kaydet"),
                              QStringLiteral("PDF Dosyası (*.pdf);;Tüm Dosyalar (*)"), QString());
    if (path.isEmpty())
        return;
    // The name "rapor" becomes "rapor.pdf" and "rapor.txt" becomes "rapor.txt.pdf", while
    // "RAPOR.PDF" stays as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        ExportPdf(fPages, path);
    } catch (const EReportError &e) {
        Prompt().ErrorBox(e.Message);
    }
}
