#include "core/forms/DocumentGridTools.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <xlsxwriter.h>
#include <zip.h>

namespace {
// The spreadsheet number format of a number as typed in the regional format:
// its grouping and its count of decimals ("1.234,50" gives "#,##0.00").
QString NumberTextFormat(const QString &AText) {
    const QString text = AText.trimmed();
    const qsizetype point = text.indexOf(DecimalSeparator());
    QString code =
        text.contains(ThousandSeparator()) ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (point >= 0 && point + 1 < text.size())
        code += QLatin1Char('.') + QString(text.size() - point - 1, QLatin1Char('0'));
    return code;
}

// The program's format of such a spreadsheet number format ("#,##0.00" gives
// "0,.00"); empty for any other (a date, General).
QString ProgramNumberFormat(const QString &ACode) {
    static const QRegularExpression plain(QStringLiteral(R"re(^(#,##)?0(\.(0+))?$)re"));
    const QRegularExpressionMatch m = plain.match(ACode);
    if (!m.hasMatch())
        return QString();
    return (m.capturedLength(1) > 0 ? QStringLiteral("0,") : QStringLiteral("0")) +
           (m.capturedLength(3) > 0 ? QLatin1Char('.') + m.captured(3) : QString());
}

// A spreadsheet's day number (day 0 is 30 December 1899, the spreadsheets'
// own count) as the date it stands for.
QDate SpreadsheetDate(double ADays) {
    return QDate(1899, 12, 30).addDays(qint64(std::floor(ADays)));
}
} // namespace

namespace {
const QString kTextFilter = QStringLiteral("Text Dosyalar (*.txt);;Tüm Dosyalar (*.*)");
const QString kXlsxFilter = QStringLiteral("Excel Dosyaları (*.xlsx);;Tüm Dosyalar (*.*)");
// Widths beyond this are no screen widths; a file giving one is damaged.
constexpr int kMaxColumnWidth = 10000;
// The most a spreadsheet part may unpack to.
constexpr zip_uint64_t kMaxXlsxPart = 256ull * 1024 * 1024;

bool ColumnInTools(const TDocumentGrid &AGrid, int ACol) {
    return ACol >= 1 && AGrid.ColumnTag(ACol) != 1;
}

bool ParseInt(QStringView AText, int &AValue) {
    bool ok = false;
    const qlonglong v = AText.trimmed().toLongLong(&ok);
    if (!ok || v < INT_MIN || v > INT_MAX)
        return false;
    AValue = int(v);
    return true;
}

QString EscapeCell(const QString &AText) {
    QString s = AText;
    s.replace(QChar('\r'), QChar('\t'));
    s.replace(QChar('\n'), QChar('\b'));
    s.replace(QChar(0), QChar(1));
    return s;
}

QString UnescapeCell(const QString &AText) {
    QString s = AText;
    s.replace(QChar('\t'), QChar('\r'));
    s.replace(QChar('\b'), QChar('\n'));
    s.replace(QChar(1), QChar(0));
    return s;
}

bool Fail(QString *AError, const QString &AText) {
    if (AError)
        *AError = AText;
    return false;
}

// Checks the counts of a file and the cells against them.
bool CountsUsable(int ACols, int ARows) {
    return ACols > 0 && ARows > 0 && ARows <= GridFileMaxRows;
}
} // namespace

// ---------------------------------------------------------------------------
// Lines

void InsertGridLine(TDocumentGrid &AGrid, int ARow) {
    AGrid.InsertRows(std::clamp(ARow, 1, AGrid.RowCount()), 1);
    AGrid.Renumber();
}

void DeleteGridLine(TDocumentGrid &AGrid, int ARow) {
    if (ARow < 1 || ARow >= AGrid.RowCount())
        return;
    AGrid.BeginUpdate();
    if (!AGrid.Cells(GridIDColumn, ARow).trimmed().isEmpty()) {
        AGrid.SetCells(GridDeleteColumn, ARow, QStringLiteral("1"));
        // The filter may be off (a new document switches it off): the line
        // must disappear all the same, and its editor with it.
        AGrid.SetFilterActive(true);
        AGrid.CancelEdit();
    } else {
        AGrid.CancelEdit();
        AGrid.RemoveRows(ARow, 1);
    }
    AGrid.EndUpdate();
    if (AGrid.RowCount() <= 1)
        AGrid.SetRowCount(GridEmptyLines + 1);
    AGrid.Renumber();
}

TDecimal SumGridColumn(const TDocumentGrid &AGrid, int ACol) {
    TDecimal sum;
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        if (AGrid.Cells(GridDeleteColumn, r) == QLatin1String("1"))
            continue;
        sum += TextToDecimalDef(AGrid.Cells(ACol, r), TDecimal());
    }
    return sum;
}

// ---------------------------------------------------------------------------
// Criterion delete

QStringList CriterionOperatorTexts() {
    return {QStringLiteral("= (Eşit Olan Satırları Sil)"),
            QStringLiteral("< (Küçük Olan Satırları Sil)"),
            QStringLiteral("> (Büyük Olan Satırları Sil)"),
            QStringLiteral("<= (Küçük ve Eşit Olan Satırları Sil)"),
            QStringLiteral(">= (Büyük ve Eşit Olan Satırları Sil)"),
            QStringLiteral("<> (Eşit Olmayan Satırları Sil)")};
}

int MarkLinesByCriterion(TDocumentGrid &AGrid, int ACol, TCriterionOperator AOperator,
                         const TDecimal &AValue) {
    int marked = 0;
    AGrid.BeginUpdate();
    AGrid.SetFilterActive(false);
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        const QString text = AGrid.Cells(ACol, r);
        if (text.isEmpty())
            continue;
        const TDecimal v = TextToDecimalDef(text, TDecimal());
        bool hit = false;
        switch (AOperator) {
        case TCriterionOperator::Equal:
            hit = v == AValue;
            break;
        case TCriterionOperator::Less:
            hit = v < AValue;
            break;
        case TCriterionOperator::Greater:
            hit = v > AValue;
            break;
        case TCriterionOperator::LessEqual:
            hit = v <= AValue;
            break;
        case TCriterionOperator::GreaterEqual:
            hit = v >= AValue;
            break;
        case TCriterionOperator::NotEqual:
            hit = v != AValue;
            break;
        }
        if (hit) {
            AGrid.SetCells(GridDeleteColumn, r, QStringLiteral("1"));
            ++marked;
        }
    }
    AGrid.SetFilterActive(true);
    AGrid.EndUpdate();
    AGrid.Renumber();
    return marked;
}

bool CriterionDelete(TDocumentGrid &AGrid, TCriterionOperator AOperator, const TDecimal &AValue) {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Vermiş Olduğunuz Kriterlere Ait Satırlar Silinecek.\r\n"
                                          "Devam Etmek İstiyor musunuz?")))
        return false;
    MarkLinesByCriterion(AGrid, AGrid.Col(), AOperator, AValue);
    return true;
}

// ---------------------------------------------------------------------------
// Column layout

bool StoreColumnWidths(const TDocumentGrid &AGrid, const QString &AFormName) {
    try {
        for (int c = 1; c < AGrid.ColCount(); ++c)
            if (ColumnInTools(AGrid, c))
                WriteGraphicIni(AFormName, QString::number(c), QString::number(AGrid.ColWidth(c)));
    } catch (const std::exception &) {
        // A folder without write access keeps the layout of this session only.
        return false;
    }
    return true;
}

void ApplyStoredColumnWidths(TDocumentGrid &AGrid, const QString &AFormName, int AFormVersion) {
    if (AFormName == QLatin1String("frmKimyaUrunTakip"))
        return;
    if (ReadGraphicIni(AFormName, QStringLiteral("1")).isEmpty())
        return;
    int version = 0;
    if (!ParseInt(ReadGraphicIni(AFormName, QStringLiteral("Version")), version))
        version = 0;
    if (version != AFormVersion) {
        // A new layout: the design widths replace what the user kept.
        StoreColumnWidths(AGrid, AFormName);
        for (int c = 1; c < AGrid.ColCount(); ++c)
            if (ColumnInTools(AGrid, c) && AGrid.ColWidth(c) == 0)
                AGrid.SetColumnReadOnly(c, true);
        try {
            WriteGraphicIni(AFormName, QStringLiteral("Version"), QString::number(AFormVersion));
        } catch (const std::exception &) {
        }
        return;
    }
    for (int c = 1; c < AGrid.ColCount(); ++c) {
        if (!ColumnInTools(AGrid, c))
            continue;
        int width = 0;
        if (ParseInt(ReadGraphicIni(AFormName, QString::number(c)), width) && width >= 0)
            AGrid.SetColWidth(c, std::min(width, kMaxColumnWidth));
        if (AGrid.ColWidth(c) == 0)
            AGrid.SetColumnReadOnly(c, true);
    }
}

std::vector<TColumnChoice> ColumnChoices(const TDocumentGrid &AGrid) {
    std::vector<TColumnChoice> list;
    for (int c = 1; c < AGrid.ColCount(); ++c)
        if (ColumnInTools(AGrid, c))
            list.push_back({c, AGrid.Cells(c, 0), AGrid.ColWidth(c) != 0});
    return list;
}

void ApplyColumnChoices(TDocumentGrid &AGrid, const std::vector<TColumnChoice> &AChoices,
                        const QString &AFormName) {
    for (const TColumnChoice &choice : AChoices) {
        if (!ColumnInTools(AGrid, choice.Col) || choice.Col >= AGrid.ColCount())
            continue;
        if (choice.Shown) {
            if (AGrid.ColWidth(choice.Col) < 1)
                AGrid.SetColWidth(choice.Col, 50);
        } else {
            AGrid.SetColWidth(choice.Col, 0);
            AGrid.SetColumnReadOnly(choice.Col, true);
        }
    }
    StoreColumnWidths(AGrid, AFormName);
}

// ---------------------------------------------------------------------------
// The grid as a file

QString CorruptGridFileText(const QString &AFileName) {
    return QStringLiteral("File contains no data or corrupt file ") + AFileName;
}

TGridFile GridToFile(const TDocumentGrid &AGrid) {
    TGridFile f;
    f.Cols = AGrid.ColCount();
    for (int c = 0; c < f.Cols; ++c) {
        f.Widths.emplace_back(c, AGrid.ColWidth(c));
        f.Editors[c] = int(AGrid.ColumnEditor(c));
    }
    int out = 0;
    for (int r = 0; r < AGrid.RowCount(); ++r) {
        if (r > 0 && AGrid.IsRowHidden(r))
            continue;
        for (int c = 0; c < f.Cols; ++c) {
            const QString text = AGrid.Cells(c, r);
            if (!text.isEmpty())
                f.Cells.push_back({c, out, text});
        }
        ++out;
    }
    f.Rows = out;
    return f;
}

void LoadGridFile(TDocumentGrid &AGrid, const TGridFile &AFile) {
    AGrid.BeginUpdate();
    AGrid.ClearRows();
    AGrid.SetRowCount(std::max(AFile.Rows, 1));
    for (const auto &[col, width] : AFile.Widths)
        if (col >= 0 && col < AGrid.ColCount())
            AGrid.SetColWidth(col, width);
    for (const TGridFileCell &cell : AFile.Cells)
        if (cell.Col >= 0 && cell.Col < AGrid.ColCount() && cell.Row >= 0 &&
            cell.Row < AGrid.RowCount()) {
            // A spreadsheet keeps a date as a day number: the date column shows it as a date.
            if (cell.Row > 0 && !qIsNaN(cell.Number) &&
                AGrid.ColumnEditor(cell.Col) == TGridEditor::Date)
                AGrid.SetCells(cell.Col, cell.Row,
                               SpreadsheetDate(cell.Number).toString(ShortDateFormat()));
            else
                AGrid.SetCells(cell.Col, cell.Row, cell.Text);
        }
    // The lines come in as new ones.
    for (int r = 1; r < AGrid.RowCount(); ++r)
        AGrid.SetCells(GridIDColumn, r, QString());
    for (int c = 1; c < AGrid.ColCount(); ++c) {
        if (AGrid.ColumnEditor(c) != TGridEditor::CheckBox)
            continue;
        for (int r = 1; r < AGrid.RowCount(); ++r) {
            const QString text = AGrid.Cells(c, r);
            if (text.isEmpty())
                continue;
            const bool off = text == QLatin1String("N") || text == QLatin1String("0");
            AGrid.SetCells(c, r, off ? QStringLiteral("0") : QStringLiteral("1"));
        }
    }
    AGrid.EndUpdate();
    AGrid.Renumber();
}

bool WriteGridTextFile(const TGridFile &AFile, const QString &AFileName, QString *AError) {
    QString text;
    text += QString::number(AFile.Cols) + QLatin1Char(',') + QString::number(AFile.Rows) +
            QStringLiteral("\r\n");
    for (const auto &[col, width] : AFile.Widths)
        text += QStringLiteral("cw ") + QString::number(col) + QLatin1Char(',') +
                QString::number(width) + QStringLiteral("\r\n");
    for (const TGridFileCell &cell : AFile.Cells)
        text += QString::number(cell.Col) + QLatin1Char(',') + QString::number(cell.Row) +
                QLatin1Char(',') + EscapeCell(cell.Text) + QStringLiteral("\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder.encode(text);
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Fail(AError, QStringLiteral("%1 yazılamadı: %2").arg(AFileName, file.errorString()));
    return true;
}

bool ReadGridTextFile(const QString &AFileName, TGridFile &AFile, QString *AError) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(AError, CorruptGridFileText(AFileName));
    const QByteArray bytes = file.readAll();
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Fail(AError, CorruptGridFileText(AFileName));

    TGridFile f;
    bool first = true;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (first) {
            first = false;
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            if (comma < 0 || !ParseInt(line.left(comma), f.Cols) ||
                !ParseInt(line.mid(comma + 1), f.Rows) || !CountsUsable(f.Cols, f.Rows))
                return Fail(AError, CorruptGridFileText(AFileName));
            continue;
        }
        if (line.startsWith(QLatin1String("cw "))) {
            const QStringView rest = line.mid(3);
            const qsizetype comma = rest.indexOf(QLatin1Char(','));
            int col = 0, width = 0;
            if (comma < 0 || !ParseInt(rest.left(comma), col) ||
                !ParseInt(rest.mid(comma + 1), width) || col < 0 || width < 0 ||
                width > kMaxColumnWidth)
                return Fail(AError, CorruptGridFileText(AFileName));
            f.Widths.emplace_back(col, width);
            continue;
        }
        const qsizetype c1 = line.indexOf(QLatin1Char(','));
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(QLatin1Char(','), c1 + 1);
        int col = 0, row = 0;
        if (c2 < 0 || !ParseInt(line.left(c1), col) ||
            !ParseInt(line.mid(c1 + 1, c2 - c1 - 1), row) || col < 0 || row < 0)
            return Fail(AError, CorruptGridFileText(AFileName));
        if (col < f.Cols && row < f.Rows)
            f.Cells.push_back({col, row, UnescapeCell(line.mid(c2 + 1).toString())});
    }
    if (first)
        return Fail(AError, CorruptGridFileText(AFileName));
    AFile = std::move(f);
    return true;
}

// ---------------------------------------------------------------------------
// Spreadsheet

bool WriteGridXlsxFile(const TGridFile &AFile, const QString &AFileName, QString *AError) {
    const QByteArray name = QFile::encodeName(AFileName);
    lxw_workbook *book = workbook_new(name.constData());
    if (!book)
        return Fail(AError, QStringLiteral("%1 yazılamadı").arg(AFileName));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    // A number keeps the decimals and grouping its text showed, so that the
    // sheet shows it alike and reading it back gives the same text.
    std::map<QString, lxw_format *> numberFormats;
    auto numberFormat = [&](const QString &AText) {
        const QString code = NumberTextFormat(AText);
        auto it = numberFormats.find(code);
        if (it == numberFormats.end()) {
            lxw_format *f = workbook_add_format(book);
            format_set_num_format(f, code.toUtf8().constData());
            it = numberFormats.emplace(code, f).first;
        }
        return it->second;
    };
    // The lines' numbers and dates go as typed cells, so that the sheet
    // computes with them; the header row and other texts as texts.
    for (const TGridFileCell &cell : AFile.Cells) {
        const auto editor = AFile.Editors.find(cell.Col);
        const TGridEditor kind =
            editor == AFile.Editors.end() ? TGridEditor::Text : TGridEditor(editor->second);
        const auto row = lxw_row_t(cell.Row);
        const auto col = lxw_col_t(cell.Col);
        if (cell.Row > 0 && kind == TGridEditor::Number) {
            const double number = TextToFloatDef(cell.Text, qQNaN());
            if (!qIsNaN(number)) {
                worksheet_write_number(sheet, row, col, number, numberFormat(cell.Text));
                continue;
            }
        } else if (cell.Row > 0 && kind == TGridEditor::Date) {
            const QDate date = QDate::fromString(cell.Text.trimmed(), ShortDateFormat());
            if (date.isValid()) {
                lxw_datetime when{date.year(), uint8_t(date.month()), uint8_t(date.day()), 0, 0, 0};
                worksheet_write_datetime(sheet, row, col, &when, dateFormat);
                continue;
            }
        }
        worksheet_write_string(sheet, row, col, cell.Text.toUtf8().constData(), nullptr);
    }
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR)
        return Fail(AError, QStringLiteral("%1 yazılamadı: %2")
                                .arg(AFileName, QString::fromUtf8(lxw_strerror(err))));
    return true;
}

namespace {
struct TZipClose {
    void operator()(zip_t *z) const { zip_discard(z); }
};

// One part of the workbook, or nothing when it is missing or too large.
std::optional<QByteArray> ReadZipPart(zip_t *AZip, const char *AName) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(AZip, AName, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxXlsxPart)
        return std::nullopt;
    zip_file_t *f = zip_fopen(AZip, AName, 0);
    if (!f)
        return std::nullopt;
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (n < 0 || zip_uint64_t(n) != st.size)
        return std::nullopt;
    return data;
}

// "BC12" -> column 54, row 11 (both from 0).
bool ParseCellRef(QStringView ARef, int &ACol, int &ARow) {
    qsizetype i = 0;
    qint64 col = 0;
    while (i < ARef.size() && ARef[i].isLetter()) {
        col = col * 26 + (ARef[i].toUpper().unicode() - 'A' + 1);
        if (col > 16384)
            return false;
        ++i;
    }
    int row = 0;
    if (i == 0 || !ParseInt(ARef.mid(i), row) || row < 1)
        return false;
    ACol = int(col - 1);
    ARow = row - 1;
    return true;
}

// The texts of <t> elements inside the current element (a shared string or an
// inline string), rich-text runs joined.
QString ReadStringItem(QXmlStreamReader &AXml) {
    QString text;
    const QString endName = AXml.name().toString();
    while (!AXml.atEnd()) {
        AXml.readNext();
        if (AXml.isStartElement() && AXml.name() == QLatin1String("t"))
            text += AXml.readElementText();
        else if (AXml.isEndElement() && AXml.name() == endName)
            break;
    }
    return text;
}

QString XlsxNumberText(const QString &ARaw) {
    bool ok = false;
    const double v = ARaw.toDouble(&ok);
    return ok ? FloatToStr(v) : ARaw;
}

// The target of the first sheet of the workbook ("xl/worksheets/sheet1.xml").
QString FirstSheetPart(zip_t *AZip) {
    const auto book = ReadZipPart(AZip, "xl/workbook.xml");
    const auto rels = ReadZipPart(AZip, "xl/_rels/workbook.xml.rels");
    if (!book || !rels)
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QString id;
    QXmlStreamReader x(*book);
    while (!x.atEnd() && id.isEmpty()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : x.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
    }
    QXmlStreamReader r(*rels);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship") &&
            r.attributes().value(QLatin1String("Id")) == id) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}
} // namespace

bool ReadGridXlsxFile(const QString &AFileName, TGridFile &AFile, QString *AError) {
    int err = 0;
    std::unique_ptr<zip_t, TZipClose> zip(
        zip_open(QFile::encodeName(AFileName).constData(), ZIP_RDONLY, &err));
    if (!zip)
        return Fail(AError, CorruptGridFileText(AFileName));

    QStringList shared;
    if (const auto strings = ReadZipPart(zip.get(), "xl/sharedStrings.xml")) {
        QXmlStreamReader x(*strings);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                shared.append(ReadStringItem(x));
        }
        if (x.hasError())
            return Fail(AError, CorruptGridFileText(AFileName));
    }
    const auto sheet = ReadZipPart(zip.get(), FirstSheetPart(zip.get()).toUtf8().constData());
    if (!sheet)
        return Fail(AError, CorruptGridFileText(AFileName));
    // The cell styles' number formats, so that a number shows with the
    // decimals and grouping it was written with.
    std::map<int, QString> formatCodes;
    std::vector<QString> styleFormats;
    if (const auto styles = ReadZipPart(zip.get(), "xl/styles.xml")) {
        QXmlStreamReader x(*styles);
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
                formatCodes[x.attributes().value(QLatin1String("numFmtId")).toInt()] =
                    x.attributes().value(QLatin1String("formatCode")).toString();
            else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                inXfs = false;
            else if (inXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
                styleFormats.push_back(
                    formatCodes[x.attributes().value(QLatin1String("numFmtId")).toInt()]);
        }
    }

    TGridFile f;
    QXmlStreamReader x(*sheet);
    int maxCol = -1, maxRow = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("c"))
            continue;
        int col = 0, row = 0;
        if (!ParseCellRef(x.attributes().value(QLatin1String("r")), col, row) ||
            row >= GridFileMaxRows)
            return Fail(AError, CorruptGridFileText(AFileName));
        const QString type = x.attributes().value(QLatin1String("t")).toString();
        const int style = x.attributes().value(QLatin1String("s")).toInt();
        QString value;
        bool haveValue = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c"))
                break;
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("v")) {
                value = x.readElementText();
                haveValue = true;
            } else if (x.name() == QLatin1String("is")) {
                value = ReadStringItem(x);
                haveValue = true;
            }
        }
        if (!haveValue)
            continue;
        QString text;
        if (type == QLatin1String("s")) {
            int i = -1;
            if (!ParseInt(value, i) || i < 0 || i >= shared.size())
                return Fail(AError, CorruptGridFileText(AFileName));
            text = shared.at(i);
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") ||
                   type == QLatin1String("b") || type == QLatin1String("e")) {
            text = value;
        } else {
            const QString format = style >= 0 && style < int(styleFormats.size())
                                       ? ProgramNumberFormat(styleFormats[size_t(style)])
                                       : QString();
            bool ok = false;
            const double number = value.toDouble(&ok);
            text = ok && !format.isEmpty() ? FormatFloat(format, number) : XlsxNumberText(value);
        }
        if (text.isEmpty())
            continue;
        TGridFileCell cell{col, row, text};
        if (type.isEmpty() || type == QLatin1String("n")) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok)
                cell.Number = number;
        }
        f.Cells.push_back(std::move(cell));
        maxCol = std::max(maxCol, col);
        maxRow = std::max(maxRow, row);
    }
    if (x.hasError() || maxRow < 0)
        return Fail(AError, CorruptGridFileText(AFileName));
    f.Cols = maxCol + 1;
    f.Rows = maxRow + 1;
    AFile = std::move(f);
    return true;
}

// ---------------------------------------------------------------------------
// Menu commands

namespace {
bool ImportWith(TDocumentGrid &AGrid, const QString &AFilter,
                bool (*ARead)(const QString &, TGridFile &, QString *),
                const TNewDocumentHook &ANewDocument, const TCalculateHook &ACalculate) {
    const QString name = Prompt().OpenFileName(QString(), AFilter, QString());
    if (name.isEmpty())
        return false;
    TGridFile file;
    QString error;
    if (!ARead(name, file, &error)) {
        Prompt().ErrorBox(error);
        return false;
    }
    // The lines go into a new document only: on top of a loaded one they
    // would be saved as its lines a second time.
    if (!ANewDocument || !ANewDocument())
        return false;
    LoadGridFile(AGrid, file);
    if (ACalculate)
        ACalculate();
    return true;
}
} // namespace

bool ExportGridText(const TDocumentGrid &AGrid) {
    const QString name = Prompt().SaveFileName(QString(), kTextFilter, QString());
    if (name.isEmpty())
        return false;
    QString error;
    if (!WriteGridTextFile(GridToFile(AGrid), name + QStringLiteral(".Txt"), &error)) {
        Prompt().ErrorBox(error);
        return false;
    }
    return true;
}

bool ImportGridText(TDocumentGrid &AGrid, const TNewDocumentHook &ANewDocument,
                    const TCalculateHook &ACalculate) {
    return ImportWith(AGrid, kTextFilter, &ReadGridTextFile, ANewDocument, ACalculate);
}

bool ExportGridXlsx(const TDocumentGrid &AGrid) {
    const QString name = Prompt().SaveFileName(QString(), kXlsxFilter, QString());
    if (name.isEmpty())
        return false;
    QString error;
    if (!WriteGridXlsxFile(GridToFile(AGrid), name + QStringLiteral(".xlsx"), &error)) {
        Prompt().ErrorBox(error);
        return false;
    }
    return true;
}

bool ImportGridXlsx(TDocumentGrid &AGrid, const TNewDocumentHook &ANewDocument,
                    const TCalculateHook &ACalculate) {
    return ImportWith(AGrid, kXlsxFilter, &ReadGridXlsxFile, ANewDocument, ACalculate);
}

// ---------------------------------------------------------------------------
// Finding text

bool FindGridText(const TDocumentGrid &AGrid, const QString &AText,
                  const TGridFindOptions &AOptions, int &ACol, int &ARow) {
    if (AText.isEmpty() || AGrid.RowCount() < 2 || AGrid.ColCount() < 2)
        return false;
    const Qt::CaseSensitivity cs = AOptions.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int only = AOptions.CurrentColumnOnly ? std::max(1, AGrid.Col()) : -1;
    const int first = only > 0 ? only : 1;
    const int last = only > 0 ? only : AGrid.ColCount() - 1;
    auto matches = [&](int c, int r) {
        if (AGrid.IsHiddenColumn(c))
            return false;
        const QString text = AGrid.Cells(c, r);
        return AOptions.WholeCell ? text.compare(AText, cs) == 0 : text.contains(AText, cs);
    };
    int c = ACol, r = ARow;
    const bool start = ARow < 1;
    if (AOptions.Forward) {
        if (start) {
            r = 1;
            c = first - 1;
        }
        for (; r < AGrid.RowCount(); ++r, c = first - 1) {
            if (AGrid.IsRowHidden(r))
                continue;
            for (int cc = std::max(c + 1, first); cc <= last; ++cc)
                if (matches(cc, r)) {
                    ACol = cc;
                    ARow = r;
                    return true;
                }
        }
    } else {
        if (start) {
            r = AGrid.RowCount() - 1;
            c = last + 1;
        }
        for (; r >= 1; --r, c = last + 1) {
            if (AGrid.IsRowHidden(r))
                continue;
            for (int cc = std::min(c - 1, last); cc >= first; --cc)
                if (matches(cc, r)) {
                    ACol = cc;
                    ARow = r;
                    return true;
                }
        }
    }
    return false;
}

TGridFindDialog::TGridFindDialog(TDocumentGrid &AGrid, QWidget *parent)
    : QDialog(parent), fGrid(AGrid) {
    setObjectName(QStringLiteral("GrdFindDialog"));
    setWindowTitle(QStringLiteral("Bul"));
    auto *layout = new QVBoxLayout(this);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("Metin Bulmak İçin"), this));
    fText = new QLineEdit(this);
    textRow->addWidget(fText);
    layout->addLayout(textRow);
    auto group = [this](const QString &ACaption, QLayout *&AInner) {
        auto *box = new QGroupBox(ACaption, this);
        AInner = new QVBoxLayout(box);
        return box;
    };
    auto *groups = new QHBoxLayout;
    QLayout *inner = nullptr;
    QGroupBox *direction = group(QStringLiteral("Yön"), inner);
    fForward = new QRadioButton(QStringLiteral("İleri"), direction);
    fBackward = new QRadioButton(QStringLiteral("Geri"), direction);
    inner->addWidget(fForward);
    inner->addWidget(fBackward);
    groups->addWidget(direction);
    QGroupBox *scope = group(QStringLiteral("Alan"), inner);
    fAllColumns = new QRadioButton(QStringLiteral("Tüm Sütunlar"), scope);
    fCurrentColumn = new QRadioButton(QStringLiteral("Seçili Sütun"), scope);
    inner->addWidget(fAllColumns);
    inner->addWidget(fCurrentColumn);
    groups->addWidget(scope);
    QGroupBox *options = group(QStringLiteral("Seçenekler"), inner);
    fMatchCase = new QCheckBox(QStringLiteral("Büyük / Küçük Harf Duyarlı"), options);
    fWholeCell = new QCheckBox(QStringLiteral("Tüm Hücre"), options);
    inner->addWidget(fMatchCase);
    inner->addWidget(fWholeCell);
    groups->addWidget(options);
    layout->addLayout(groups);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TGridFindDialog::FindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetOptions({});
}

TGridFindOptions TGridFindDialog::Options() const {
    return {fForward->isChecked(), fCurrentColumn->isChecked(), fMatchCase->isChecked(),
            fWholeCell->isChecked()};
}

void TGridFindDialog::SetOptions(const TGridFindOptions &AOptions) {
    (AOptions.Forward ? fForward : fBackward)->setChecked(true);
    (AOptions.CurrentColumnOnly ? fCurrentColumn : fAllColumns)->setChecked(true);
    fMatchCase->setChecked(AOptions.MatchCase);
    fWholeCell->setChecked(AOptions.WholeCell);
}

bool TGridFindDialog::FindNext() {
    const QString text = fText->text();
    if (text != fLastText) {
        fLastText = text;
        fFoundOnce = false;
        fCol = fRow = 0;
    }
    int col = fCol, row = fRow;
    if (FindGridText(fGrid, text, Options(), col, row)) {
        fCol = col;
        fRow = row;
        fFoundOnce = true;
        fGrid.SelectCell(col, row);
        return true;
    }
    Prompt().SystemMessage(fFoundOnce ? QStringLiteral("Daha Fazla Sonuç Bulunamadı")
                                      : QStringLiteral("Aradığınız Bilgi Bulunamadı"));
    return false;
}

// ---------------------------------------------------------------------------
// Panels

TColumnChooserPanel::TColumnChooserPanel(TDocumentGrid &AGrid, QString AFormName, QWidget *parent)
    : QFrame(parent), fGrid(AGrid), fFormName(std::move(AFormName)) {
    setObjectName(QStringLiteral("pnlColumns"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("lstColumns"));
    // Two columns of entries: the list flows top to bottom and wraps.
    fList->setFlow(QListView::TopToBottom);
    fList->setWrapping(true);
    fList->setResizeMode(QListView::Adjust);
    layout->addWidget(fList);
    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnColumnOk"));
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &TColumnChooserPanel::Accept);
    resize(420, 360);
    hide();
}

void TColumnChooserPanel::Popup() {
    fList->clear();
    for (const TColumnChoice &choice : ColumnChoices(fGrid)) {
        auto *item = new QListWidgetItem(choice.Caption, fList);
        item->setData(Qt::UserRole, QString::number(choice.Col));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(choice.Shown ? Qt::Checked : Qt::Unchecked);
    }
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
    show();
    raise();
}

void TColumnChooserPanel::Accept() {
    std::vector<TColumnChoice> choices;
    for (int i = 0; i < fList->count(); ++i) {
        const QListWidgetItem *item = fList->item(i);
        choices.push_back({item->data(Qt::UserRole).toString().toInt(), item->text(),
                           item->checkState() == Qt::Checked});
    }
    ApplyColumnChoices(fGrid, choices, fFormName);
    hide();
}

TCriterionPanel::TCriterionPanel(TDocumentGrid &AGrid, QWidget *parent)
    : QFrame(parent), fGrid(AGrid) {
    setObjectName(QStringLiteral("pnlKriterDel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(new QLabel(QStringLiteral("Kriter Değeri"), this));
    fValue = new TNumberEdit(this);
    fValue->setObjectName(QStringLiteral("edtKriterDel"));
    fValue->SetDecimalPlaces(3);
    fValue->SetAllowNegative(true);
    fValue->SetDisplayFormat(QStringLiteral("### ### ##0.000;-### ### ##0.000;0"));
    valueRow->addWidget(fValue);
    layout->addLayout(valueRow);
    auto *group = new QGroupBox(QStringLiteral("Kriter Operatörü"), this);
    group->setObjectName(QStringLiteral("rgpKriterDel"));
    auto *groupLayout = new QVBoxLayout(group);
    fOperators = new QButtonGroup(this);
    const QStringList texts = CriterionOperatorTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto *radio = new QRadioButton(texts.at(i), group);
        fOperators->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    fOperators->button(0)->setChecked(true);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TCriterionPanel::Accept);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void TCriterionPanel::Popup() {
    show();
    raise();
}

TCriterionOperator TCriterionPanel::Operator() const {
    return TCriterionOperator(std::max(0, fOperators->checkedId()));
}

void TCriterionPanel::SetOperator(TCriterionOperator AOperator) {
    if (QAbstractButton *b = fOperators->button(int(AOperator)))
        b->setChecked(true);
}

void TCriterionPanel::Accept() {
    if (!CriterionDelete(fGrid, Operator(), fValue->Decimal()))
        return;
    hide();
}

QMenu *AddGridLineMenu(TDocumentGrid &AGrid, QWidget *AOwner,
                       const std::vector<TGridLineCommand> &ACommands) {
    auto *menu = new QMenu(AOwner);
    for (const TGridLineCommand &command : ACommands) {
        QAction *action = menu->addAction(command.Text);
        action->setShortcut(command.Key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        AGrid.addAction(action);
        QObject::connect(action, &QAction::triggered, AOwner, command.Run);
    }
    AGrid.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&AGrid, &QWidget::customContextMenuRequested, menu,
                     [menu, grid = &AGrid](const QPoint &APoint) {
                         menu->exec(grid->viewport()->mapToGlobal(APoint));
                     });
    return menu;
}

bool SaveGridLines(TDocumentGrid &AGrid, TConnection &AConn,
                   const std::function<void(int ARow)> &ASaveLine,
                   const std::function<QString(int ARow)> &AFailure) {
    int row = 1;
    AConn.BeginTrans();
    AGrid.BeginUpdate();
    AGrid.SetFilterActive(false);
    try {
        for (; row < AGrid.RowCount(); ++row)
            ASaveLine(row);
        AConn.CommitTrans();
    } catch (const EDatabaseError &e) {
        AGrid.SetFilterActive(true);
        AGrid.EndUpdate();
        if (AConn.InTransaction())
            AConn.RollbackTrans();
        ShowMessageForm(QString::number(row) + QStringLiteral(" Nolu Satırda ") + AFailure(row) +
                            QStringLiteral("\r\nHata : ") + e.Message,
                        mtError, true);
        return false;
    }
    AGrid.EndUpdate();
    return true;
}
