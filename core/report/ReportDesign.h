#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <stdexcept>
#include <vector>

// The model of a print design and its file.
//
// Design files live in the "Print" folder under the names the forms give them
// ("MUTABAKAT.fr3", "XRAPORU.fr3" ...), whatever the extension says; their
// content is the UTF-8 XML below. Lengths and positions are millimetres (with a
// "." as decimal point), font sizes points, colours "#RRGGBB". An attribute left
// out takes the default named here, and saving leaves out nothing, so a file
// written by the program lists every value.
//
//   <report version="1" printer="">            printer: the design's own printer,
//                                              empty for the system default
//     <page name="Page1" width="210" height="297" orientation="portrait"
//           left="10" top="10" right="10" bottom="10">
//                                              width/height: the sheet upright
//                                              (A4 210 x 297); orientation
//                                              "portrait" or "landscape" turns
//                                              it; left..bottom: the margins
//       <band type="..." name="..." height="20" dataSet="Data_0"
//             condition="[Data_0.&quot;GRUP&quot;]" masterKey="ID" detailKey="RTID">
//         objects ...
//       </band>
//     </page>  (a design may hold several pages; each one is laid out in turn)
//   </report>
//
// Band types and what they are bound to:
//   reportTitle   once, at the top of the page's first sheet (above the page header)
//   pageHeader    at the top of every sheet
//   groupHeader   before the rows of a group: a group changes when the text of
//                 `condition` (a text with [expressions], evaluated on every row
//                 of the master band it precedes) changes. Several group headers
//                 before one master band nest, the first one outermost.
//   masterData    once per row of `dataSet`; without a data set it prints once.
//   detailData    after each master row, once per row of its own `dataSet` whose
//                 `detailKey` field equals the master row's `masterKey` field
//                 (all rows when the keys are empty); it belongs to the master
//                 band before it.
//   groupFooter   after the rows of a group; the footers after a master band
//                 close its groups from the innermost outwards.
//   summary       once, after all data of the page
//   pageFooter    at the bottom of every sheet (it keeps its designed height)
//
// Objects, each with name, left, top, width, height (relative to its band):
//   <text ... format="0,.#0" halign="left|center|right" valign="top|center|bottom"
//         wordWrap="1" canGrow="0" fill="">
//     <font family="Arial" size="10" bold="0" italic="0" underline="0" color="#000000"/>
//     <frame left="0" top="0" right="0" bottom="0" width="0.2" color="#000000"/>
//     <content>Sayfa [Page] / [TotalPages]</content>
//   </text>
//      `format`, when set, writes every number an expression gives with that
//      number format (the format texts of the grids, "0,.#0" ...); `canGrow`
//      lets the object, its band and the objects below it grow to fit the text;
//      `fill` is the background, empty for none.
//   <line ... lineWidth="0.2" color="#000000"/>   from (left, top) to
//                                                 (left + width, top + height)
//   <rect ... lineWidth="0.2" color="#000000" fill=""/>
//   <picture ... keepAspect="1">base64 of a PNG or JPEG file</picture>
//   <barcode ... type="EAN13" showText="1" color="#000000">
//     <font .../> (the human-readable text)
//     <content>[Data_0."BARKOD"]</content>
//   </barcode>
//      type: EAN13, EAN8, UPCA, CODE128, CODE39, ITF14 or QR.
//
// Expressions inside [ ] (see core/report/ReportExpression.h): fields
// Data_0."STOKADI", variables the calling form supplies (NAME), Page,
// TotalPages, Date, numbers, 'texts', + - * / and parentheses, and the
// aggregates SUM(expr), AVG(expr), MIN(expr), MAX(expr) and COUNT(), each with
// an optional data band name as last argument.

// Raised for a design that cannot be read or written and for every failure
// while a report is prepared, printed or exported. `Message` is shown to the user.
class EReportError : public std::runtime_error {
public:
    explicit EReportError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

enum class TBandType {
    ReportTitle,
    PageHeader,
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    Summary,
    PageFooter
};
enum class TObjectKind { Text, Line, Rect, Picture, Barcode };
enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Center, Bottom };

struct TReportFont {
    QString Family = QStringLiteral("Arial");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = QColor(0, 0, 0);
    bool operator==(const TReportFont &) const = default;
};

struct TReportFrame {
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
    double Width = 0.2; // mm
    QColor Color = QColor(0, 0, 0);
    bool operator==(const TReportFrame &) const = default;
};

// One object of a band. The kind decides which of the fields count; the others
// keep their defaults and are saved all the same.
struct TReportObject {
    TObjectKind Kind = TObjectKind::Text;
    QString Name;
    double Left = 0; // mm from the band's left edge
    double Top = 0;  // mm from the band's top edge
    double Width = 0;
    double Height = 0;
    QString Text;   // text: the text with [expressions]; barcode: its data
    QString Format; // number format of the expressions' numbers; empty: plain
    TReportFont Font;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    bool WordWrap = true;
    bool CanGrow = false;
    TReportFrame Frame;
    QColor Fill;                        // invalid: no background
    double LineWidth = 0.2;             // mm, lines and rectangles
    QColor LineColor = QColor(0, 0, 0); // lines, rectangles and barcodes
    QByteArray Picture;                 // the image file's bytes
    bool KeepAspect = true;
    QString BarcodeType = QStringLiteral("EAN13");
    bool ShowText = true;
    bool operator==(const TReportObject &) const = default;
};

struct TReportBand {
    TBandType Type = TBandType::MasterData;
    QString Name;
    double Height = 0; // mm
    QString DataSet;   // master and detail data
    QString Condition; // group header
    QString MasterKey; // detail data: the master row's field ...
    QString DetailKey; // ... that this data set's field must equal
    std::vector<TReportObject> Objects;
    bool operator==(const TReportBand &) const = default;
};

struct TReportPage {
    QString Name;
    double PaperWidth = 210; // mm, the sheet upright
    double PaperHeight = 297;
    bool Landscape = false;
    double MarginLeft = 10;
    double MarginTop = 10;
    double MarginRight = 10;
    double MarginBottom = 10;
    std::vector<TReportBand> Bands;

    // The sheet as it lies, after the orientation.
    double Width() const { return Landscape ? PaperHeight : PaperWidth; }
    double Height() const { return Landscape ? PaperWidth : PaperHeight; }
    bool operator==(const TReportPage &) const = default;
};

struct TReportDesign {
    QString PrinterName; // empty: the system's default printer
    std::vector<TReportPage> Pages;

    // A design to start from: one empty A4 page, upright, 10 mm margins.
    static TReportDesign Empty();

    // EReportError naming the line and the fault when the text is no design.
    static TReportDesign FromXml(const QByteArray &xml);
    QByteArray ToXml() const;
    // EReportError when the file cannot be read or written, or is no design.
    static TReportDesign LoadFromFile(const QString &path);
    void SaveToFile(const QString &path) const;

    bool operator==(const TReportDesign &) const = default;
};

// The names the files use for the enumerations ("masterData", "center" ...).
QString BandTypeName(TBandType type);
