/*
 * Creates the starting label designs and ties them to the barcode types. WriteDefaultLabels adds a
 * product and a shelf label type, writes a design file for each into the Print folder, and adds a
 * file row for each barcode type. DefaultLabelDesignXml lays out the name, barcode and price as
 * report XML. The insert procedures must be registered and the barcode types present before it
 * runs.
 */
#include "devices/db/DefaultLabels.h"
#include "core/config/Settings.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {
// QString::number ignores the locale, so the decimal sign is a point everywhere: 50 becomes
// "50.0". Font sizes go through here as well.
QString Mm(double AValue) {
    return QString::number(AValue, 'f', 1);
}

// The stream writer takes attributes only straight after a start element, so those of the text
// come before the font is opened. The font is closed before the content, which makes both children
// of the text element.
void Text(QXmlStreamWriter &AXml, const QString &AName, double ALeft, double ATop, double AWidth,
          double AHeight, const QString &AText, double ASize, const QString &AAlign) {
    AXml.writeStartElement(QStringLiteral("text"));
    AXml.writeAttribute(QStringLiteral("name"), AName);
    AXml.writeAttribute(QStringLiteral("left"), Mm(ALeft));
    AXml.writeAttribute(QStringLiteral("top"), Mm(ATop));
    AXml.writeAttribute(QStringLiteral("width"), Mm(AWidth));
    AXml.writeAttribute(QStringLiteral("height"), Mm(AHeight));
    AXml.writeAttribute(QStringLiteral("halign"), AAlign);
    AXml.writeAttribute(QStringLiteral("valign"), QStringLiteral("center"));
    AXml.writeStartElement(QStringLiteral("font"));
    AXml.writeAttribute(QStringLiteral("size"), Mm(ASize));
    AXml.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
    AXml.writeEndElement();
    AXml.writeTextElement(QStringLiteral("content"), AText);
    AXml.writeEndElement();
}
} // namespace

QString DefaultLabelFileName(bool AShelf) {
    return AShelf ? QStringLiteral("RAFETIKETI.fr3") : QStringLiteral("ETIKET.fr3");
}

QByteArray DefaultLabelDesignXml(bool AShelf) {
    // A product label is 50 x 30 mm, a shelf label 80 x 40 mm with a larger
    // price, the one a customer reads from a distance.
    const double width = AShelf ? 80 : 50;
    const double height = AShelf ? 40 : 30;
    const double margin = 2;
    // Positions inside the band start after the margin: a product label has 50 - 4 = 46 mm of
    // width to fill, a shelf label 80 - 4 = 76 mm.
    const double inner = width - 2 * margin;
    const double nameHeight = AShelf ? 9 : 6;
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Page1"));
    xml.writeAttribute(QStringLiteral("width"), Mm(width));
    xml.writeAttribute(QStringLiteral("height"), Mm(height));
    for (const char *side : {"left", "top", "right", "bottom"})
        xml.writeAttribute(QLatin1String(side), Mm(margin));
    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("masterData"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("MasterData1"));
    xml.writeAttribute(QStringLiteral("height"), Mm(height - 2 * margin));
    // The bracketed fields name this data set, so the name here and in the contents must change
    // together.
    xml.writeAttribute(QStringLiteral("dataSet"), QStringLiteral("dsBarkod"));
    Text(xml, QStringLiteral("memStokAdi"), 0, 0, inner, nameHeight,
         QStringLiteral("[dsBarkod.\"STOKADI\"]"), AShelf ? 11 : 8, QStringLiteral("left"));
    // Code 128 takes every barcode a stock may carry (EAN-8, EAN-13, a scale
    // or an in-house code); the scanner at the till reads it alike.
    xml.writeStartElement(QStringLiteral("barcode"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("bcBarkod"));
    xml.writeAttribute(QStringLiteral("left"), Mm(0));
    // On the product label the barcode runs from 7 to 19 mm and the price from 19 to 26, which is
    // the full band height of 30 - 4. Making one part taller means taking the space from another.
    xml.writeAttribute(QStringLiteral("top"), Mm(nameHeight + 1));
    xml.writeAttribute(QStringLiteral("width"), Mm(AShelf ? inner / 2 : inner));
    xml.writeAttribute(QStringLiteral("height"), Mm(AShelf ? 18 : 12));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("CODE128"));
    xml.writeAttribute(QStringLiteral("showText"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("content"), QStringLiteral("[dsBarkod.\"BARKOD\"]"));
    xml.writeEndElement();
    // The shelf label sets the price beside the barcode: the barcode takes the left 38 mm, and the
    // price starts at 40 with a width of 36, ending at the inner edge of 76.
    if (AShelf)
        Text(xml, QStringLiteral("memFiyat"), inner / 2 + 2, nameHeight + 1, inner / 2 - 2, 18,
             QStringLiteral("[FIYAT] TL"), 20, QStringLiteral("right"));
    else
        Text(xml, QStringLiteral("memFiyat"), 0, nameHeight + 13, inner, 7,
             QStringLiteral("[FIYAT] TL"), 12, QStringLiteral("right"));
    xml.writeEndElement(); // band
    xml.writeEndElement(); // page
    xml.writeEndElement(); // report
    xml.writeEndDocument();
    return out;
}

void WriteDefaultLabels(TConnection &AConn) {
    const QString folder = ProgramFolder() + QStringLiteral("Print/");
    // mkpath also succeeds when the folder is already there, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw EDatabaseError(QStringLiteral("Print Klasörü Oluşturulamadı : ") + folder);
    // Read once for both labels. Without barcode types the label types and design files are still
    // made, but no file rows.
    const TDataSet types =
        QueryToDataSet(AConn, QStringLiteral("SELECT ID FROM TBL_STOK_BARKOD_TIP ORDER BY ID"), {});
    for (const bool shelf : {false, true}) {
        const qint64 etiket =
            InsertDefaultRow(AConn, QStringLiteral("SP_STOK_BARKOD_ETIKET_INSERT;1"),
                             {{QStringLiteral("@ETIKETADI"),
                               shelf ? QStringLiteral("RAF ETİKET") : QStringLiteral("ETİKET")}});
        // The absolute path is what goes into DOSYADI, so finding the design does not depend on
        // the working directory.
        const QString file = QFileInfo(folder + DefaultLabelFileName(shelf)).absoluteFilePath();
        // A design already on disk is kept, so a label the user has changed is not overwritten;
        // its file rows are added all the same.
        if (!QFileInfo::exists(file)) {
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(DefaultLabelDesignXml(shelf)) < 0)
                throw EDatabaseError(QStringLiteral("Etiket Dizaynı Yazılamadı : ") + file);
        }
        // Each label is tied to every barcode type: three types give three rows per label, six in
        // all.
        for (int row = 0; row < types.RecordCount(); ++row)
            InsertDefaultRow(AConn, QStringLiteral("SP_STOK_BARKOD_DOSYA_INSERT;1"),
                             {{QStringLiteral("@BARKODTIPID"),
                               types.Value(row, QStringLiteral("ID")).AsLargeInt()},
                              {QStringLiteral("@BARKODETIKETID"), etiket},
                              {QStringLiteral("@DOSYADI"), file}});
    }
}
