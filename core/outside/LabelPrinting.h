#pragma once
#include "core/db/DataSet.h"
#include "core/text/Decimal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class TConnection;

// Shelf and product labels, one label request at a time. The database names
// one design file per barcode type and label type: a report design (".fr3")
// printed through the report engine, or a text template in the label
// printer's own command language whose [FIELD] names are filled from the
// stock's data, written to "Barkod.Txt" and sent to the label printer.

// Everything a template field can read. Stock holds the stock row of the
// barcode, its cursor on that row.
struct TLabelData {
    TDataSet Stock;
    TDecimal Fiyat;
    TDecimal OncekiFiyat;
    TDecimal Miktar;
    QString Aciklama;
    TDecimal IndirimliFiyat;
    TDecimal IndirimTutari;
    QString BelgeKodu;
    QString BelgeTarihi;
    QString CariAdi;
};

// The value of one field name as the templates know it.
QString LabelFieldValue(const QString &AField, const TLabelData &AData);
// The widest field a template may ask for, start and length alike: no label
// printer prints a line of more characters.
inline constexpr int kLabelFieldLimit = 1000;
// One template line filled: its width directive taken out, the first field in
// brackets replaced everywhere on the line and the line made plain ASCII. A
// line without a field comes back as it is. A directive beyond
// kLabelFieldLimit fills nothing: AFits, when given, is false then.
QString FillLabelLine(const QString &ALine, const TLabelData &AData, bool *AFits = nullptr);

// A template file's text and how it was written, so that the filled lines go
// out in the same encoding.
struct TLabelTemplate {
    enum class TEncoding { Windows1254, Utf8, Utf16LE, Utf16BE };
    TEncoding Encoding = TEncoding::Windows1254;
    QStringList Lines;
};
TLabelTemplate DecodeLabelTemplate(const QByteArray &ABytes);
// The lines, each ended by CR LF, in the encoding with its byte-order mark.
QByteArray EncodeLabelTemplate(const TLabelTemplate &ATemplate);

// A label file's path comes from the database: only a regular file (no
// folder, device or pipe) of at most kLabelFileLimit bytes is ever read, and
// only through the design and template parsers.
inline constexpr qint64 kLabelFileLimit = 4 * 1024 * 1024;
enum class TLabelFileState { Usable, Missing, TooLarge };
TLabelFileState LabelFileState(const QString &APath);
bool IsUsableLabelFile(const QString &APath);
// What a label request says of a file that is not usable.
QString LabelFileRefusal(const QString &ABarkod, TLabelFileState AState);

// Sends the file to the label printer: with APortSendType "1" through CUPS
// ("lp -d APort -o raw AFile", started without a shell, its outcome not
// checked); otherwise the file's bytes are written over APort, a device
// (serial or USB printer) or a file path. False when that write fails or
// when the port takes no byte for ATimeoutMs (a printer that is off or out
// of paper holds its port), so that no caller waits for it for ever.
inline constexpr int kLabelPortTimeoutMs = 5000;
bool SendLabelFile(const QString &AFile, const QString &APort, const QString &APortSendType,
                   int ATimeoutMs = kLabelPortTimeoutMs);

// A label whose type names a report design goes to the report engine as a
// TLabelDesignJob (Hooks().Print.LabelDesign); without the engine it prints
// nothing.

// One label for the barcode. AError is empty after success, otherwise the
// reason; nothing is shown (callers collect or show it). Database errors
// propagate. AConn: the company connection unless given.
void PrintBarcodeLabels(const QString &ABarkod, int ABarkodTipID, int ABarkodEtiketID,
                        const TDecimal &AMiktar, const TDecimal &AFiyat,
                        const TDecimal &AOncekiFiyat, int APrinterIndex, const QString &AAciklama,
                        QString &AError, TConnection *AConn = nullptr);
