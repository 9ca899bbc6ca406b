/*
 * Unpacks the XML parts of an xlsx file and turns them into maps keyed by cell reference. ReadXlsx
 * gathers the shared strings first, then has StyleFormats work out a format code per style number,
 * and walks the sheet last, because its cells point into both by index. ZipEntry opens and closes
 * the archive anew for each part. It answers failure with empty bytes, on which the XML loops stop
 * at once, so an unreadable part shows up as absent data and not as an error.
 */
#include "tests/support/XlsxReader.h"

#include <QFile>
#include <QXmlStreamReader>
#include <zip.h>

namespace {
// The number format code of each cell style of the workbook.
std::map<int, QString> StyleFormats(const QString &AFile) {
    // Codes 0 and 14 are built into the format and not listed in styles.xml, so they are seeded
    // here. Another number without a numFmt element ends up as an empty string.
    std::map<int, QString> codes{{0, "General"}, {14, "m/d/yyyy"}};
    std::map<int, QString> styles;
    QXmlStreamReader x(ZipEntry(AFile, "xl/styles.xml"));
    // Other sections of styles.xml hold xf elements too, such as cellStyleXfs. Counting those
    // would shift the numbers that cells refer to, which are positions within cellXfs.
    bool inXfs = false;
    int xf = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
            codes[x.attributes().value("numFmtId").toInt()] =
                x.attributes().value("formatCode").toString();
        else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
            inXfs = true;
        else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            inXfs = false;
        else if (inXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
            styles[xf++] = codes[x.attributes().value("numFmtId").toInt()];
    }
    return styles;
}

} // namespace

QByteArray ZipEntry(const QString &AArchive, const char *AEntry) {
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(AArchive).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray content;
    zip_stat_t stat;
    if (zip_stat(archive, AEntry, 0, &stat) == 0) {
        zip_file_t *file = zip_fopen(archive, AEntry, 0);
        if (file) {
            content.resize(qsizetype(stat.size));
            // A short or failed read gives up the whole entry, so a caller gets the complete bytes
            // or none.
            if (zip_fread(file, content.data(), stat.size) != zip_int64_t(stat.size))
                content.clear();
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return content;
}

TXlsx ReadXlsx(const QString &AFile) {
    TXlsx result;
    QStringList strings;
    QXmlStreamReader shared(ZipEntry(AFile, "xl/sharedStrings.xml"));
    QString current;
    bool inString = false;
    while (!shared.atEnd()) {
        shared.readNext();
        if (shared.isStartElement() && shared.name() == QLatin1String("si")) {
            inString = true;
            current.clear();
        } else if (shared.isStartElement() && shared.name() == QLatin1String("t") && inString) {
            // A text with mixed formatting is split over several t elements of one si. They are
            // joined, so "AB" and "C" become the single string "ABC" and the index stays one per
            // si.
            current += shared.readElementText();
        } else if (shared.isEndElement() && shared.name() == QLatin1String("si")) {
            strings << current;
            inString = false;
        }
    }
    const std::map<int, QString> styles = StyleFormats(AFile);
    QXmlStreamReader sheet(ZipEntry(AFile, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    int style = 0;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        if (sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value("r").toString();
            type = sheet.attributes().value("t").toString();
            style = sheet.attributes().value("s").toInt();
        } else if (sheet.name() == QLatin1String("v")) {
            // The v element sits inside its c element, so ref, type and style still belong to this
            // cell. A cell without a v gets no entry.
            const QString v = sheet.readElementText();
            // For type "s" the value is an index into strings; an index beyond the list gives an
            // empty text.
            result.Cells[ref] = type == QLatin1String("s") ? strings.value(v.toInt()) : v;
            result.Types[ref] = type;
            if (type.isEmpty())
                result.Formats[ref] = styles.count(style) ? styles.at(style) : QString();
        } else if (sheet.name() == QLatin1String("mergeCell")) {
            result.Merged << sheet.attributes().value("ref").toString();
        }
    }
    return result;
}
