#pragma once
#include "core/report/PreparedReport.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QComboBox;
class QLabel;
class QPainter;
class QPagedPaintDevice;
class QPushButton;

// Drawing prepared sheets: on any painter, into an image, a PDF file, a
// printer, and the preview window.

// Draws one sheet with its top left corner at the device's origin, in the
// device's own resolution.
void RenderPage(QPainter &painter, const TPreparedPage &page);
// The sheet as a white image of the given resolution.
QImage RenderPageImage(const TPreparedPage &page, double dpi);

// One PDF page per sheet, fonts embedded, creator "Program". EReportError when
// there is nothing to write or the file cannot be written.
void ExportPdf(const TPreparedPages &pages, const QString &path);
// Prints without a dialog on the named printer (empty: the system default).
// EReportError when there is no such printer or printing fails.
void Print(const TPreparedPages &pages, const QString &printerName, int copies);
// The printer at that place of the system's printer list, empty outside it.
QString PrinterNameByIndex(int index);

// Where previews and print jobs go. The program shows the real preview window,
// the system's print dialog and prints through the system; a test installs
// one that records, so that nothing waits for a user or reaches a printer.
class TReportOutput {
public:
    virtual ~TReportOutput();
    // Modal.
    virtual void Preview(const TPreparedPages &pages, const QString &printerName) = 0;
    // askPrinter: the print dialog first. False when the dialog was cancelled.
    virtual bool PrintPages(const TPreparedPages &pages, const QString &printerName, int copies,
                            bool askPrinter) = 0;
};

class TSystemReportOutput : public TReportOutput {
public:
    void Preview(const TPreparedPages &pages, const QString &printerName) override;
    bool PrintPages(const TPreparedPages &pages, const QString &printerName, int copies,
                    bool askPrinter) override;
};

// The installed output; the system's unless another one was installed.
TReportOutput &ReportOutput();
// Installs o (not owned); nullptr puts the system's back.
void SetReportOutput(TReportOutput *o);

// Installs an output for the lifetime of the scope.
class TReportOutputScope {
public:
    explicit TReportOutputScope(TReportOutput &o) { SetReportOutput(&o); }
    ~TReportOutputScope() { SetReportOutput(nullptr); }
    TReportOutputScope(const TReportOutputScope &) = delete;
    TReportOutputScope &operator=(const TReportOutputScope &) = delete;
};

// The preview window: one sheet at a time with page navigation, zoom, printing
// (through the installed output, with the print dialog) and saving as PDF.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreview(TPreparedPages pages, QString printerName = QString(),
                            QWidget *parent = nullptr);
    ~TReportPreview() override;

    int PageCount() const { return int(fPages.size()); }
    int CurrentPage() const { return fCurrent; } // from 0
    double Zoom() const { return fZoom; }        // 1 is 100 %
    void ShowPage(int index);                    // kept inside the sheets
    void SetZoom(double zoom);

private:
    void Redraw();
    void PrintClicked();
    void PdfClicked();

    TPreparedPages fPages;
    QString fPrinterName;
    int fCurrent = 0;
    double fZoom = 1;
    QLabel *fImage = nullptr;
    QLabel *fPageLabel = nullptr;
    QComboBox *fZoomBox = nullptr;
    QPushButton *fFirst = nullptr;
    QPushButton *fPrior = nullptr;
    QPushButton *fNext = nullptr;
    QPushButton *fLast = nullptr;
};
