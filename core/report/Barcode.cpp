/*
 * Turns a text into a barcode symbol and paints it. EncodeBarcode sends QR data to libqrencode and
 * the other types to zint; both paths end in the same TBarcodeSymbol, with its dark rectangles in
 * the symbol's own units. DrawBarcode scales these to the target and needs to know nothing of the
 * type beyond the Square flag. Failures travel inside the symbol as its Error text, which is
 * painted in place of the code.
 */
#include "core/report/Barcode.h"

#include "core/text/TextRoutines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <qrencode.h>
#include <zint.h>

namespace {

struct TTypeName {
    TBarcodeType Type;
    const char *Name;
    int Symbology; // zint's, 0 for QR
    int MinDigits; // digit-only codes: without the check digit ...
    int MaxDigits; // ... and with it; 0 for free text
};

const TTypeName kTypes[] = {
    {TBarcodeType::Ean13, "EAN13", BARCODE_EANX, 12, 13},
    {TBarcodeType::Ean8, "EAN8", BARCODE_EANX, 7, 8},
    {TBarcodeType::UpcA, "UPCA", BARCODE_UPCA, 11, 12},
    {TBarcodeType::Code128, "CODE128", BARCODE_CODE128, 0, 0},
    {TBarcodeType::Code39, "CODE39", BARCODE_CODE39, 0, 0},
    {TBarcodeType::Itf14, "ITF14", BARCODE_ITF14, 13, 14},
    {TBarcodeType::Qr, "QR", 0, 0, 0},
};

// A type without a row gets the first one, so a new type needs its row in kTypes: otherwise it
// would be encoded and named as EAN13.
const TTypeName &Info(TBarcodeType type) {
    for (const TTypeName &t : kTypes)
        if (t.Type == type)
            return t;
    return kTypes[0];
}

// With these deleters a unique_ptr frees the library's object on early returns too.
struct TZintDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
struct TQrDeleter {
    void operator()(QRcode *q) const { QRcode_free(q); }
};

// Dark runs of each module row as rectangles one module high.
void RunsToBars(TBarcodeSymbol &s) {
    for (int r = 0; r < s.Rows; ++r) {
        int c = 0;
        while (c < s.Columns) {
            if (!s.Module(r, c)) {
                ++c;
                continue;
            }
            // Neighbouring dark modules become one rectangle: dark, dark, light, dark gives bars
            // at column 0 (2 wide) and column 3 (1 wide).
            const int start = c;
            while (c < s.Columns && s.Module(r, c))
                ++c;
            s.Bars.emplace_back(start, r, c - start, 1);
        }
    }
}

TBarcodeSymbol EncodeQr(const QString &data) {
    TBarcodeSymbol s;
    const QByteArray utf8 = data.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the data; the result is null
    // when the data does not fit.
    std::unique_ptr<QRcode, TQrDeleter> q(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (!q) {
        s.Error = QStringLiteral("QR kod oluşturulamadı: %1").arg(data);
        return s;
    }
    s.Rows = s.Columns = q->width;
    s.Modules.resize(size_t(q->width) * size_t(q->width));
    // Only the lowest bit of a module's byte says dark or light; the higher bits hold other flags
    // and have to be masked off.
    for (int i = 0; i < q->width * q->width; ++i)
        s.Modules[size_t(i)] = (q->data[i] & 1) != 0;
    s.Width = s.Height = q->width;
    s.Square = true;
    RunsToBars(s);
    return s;
}

TBarcodeSymbol EncodeLinear(const TTypeName &info, const QString &data, bool showText) {
    TBarcodeSymbol s;
    QString input = data;
    if (info.MaxDigits > 0) {
        bool digits = !data.isEmpty();
        for (QChar c : data)
            digits = digits && c >= u'0' && c <= u'9';
        // MaxDigits is MinDigits + 1 in each digit-only row, so just two lengths pass, without and
        // with the check digit. For EAN8, "1234567" and "12345670" pass this test, "123456" does
        // not.
        if (!digits || data.size() < info.MinDigits || data.size() > info.MaxDigits) {
            s.Error =
                QStringLiteral("%1 için geçersiz barkod: %2").arg(QLatin1String(info.Name), data);
            return s;
        }
        // The check digit is tested here and zint given the code without it,
        // since zint takes a full-length code for another symbol (8 digits
        // make an EAN-13 there) or not at all (ITF-14).
        if (data.size() == info.MaxDigits) {
            input = data.left(data.size() - 1);
            if (CalcEanCheckDigit(input) != data.back()) {
                s.Error = QStringLiteral("%1 için hatalı kontrol hanesi: %2")
                              .arg(QLatin1String(info.Name), data);
                return s;
            }
        }
    }
    // The symbol owns its error text and its vector drawing, so whatever is needed from them is
    // copied into s before z goes out of scope.
    std::unique_ptr<zint_symbol, TZintDeleter> z(ZBarcode_Create());
    z->symbology = info.Symbology;
    z->input_mode = UNICODE_MODE;
    z->show_hrt = showText ? 1 : 0;
    const QByteArray utf8 = input.toUtf8();
    const int rc = ZBarcode_Encode(
        z.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    // Codes below ZINT_ERROR are warnings: the symbol was made all the same and is used.
    if (rc >= ZINT_ERROR) {
        s.Error = QString::fromUtf8(z->errtxt);
        return s;
    }
    s.Rows = z->rows;
    s.Columns = z->width;
    s.Modules.resize(size_t(s.Rows) * size_t(s.Columns));
    // zint packs eight modules into a byte, lowest bit first: column 10 is bit 2 of byte 1 (10 >>
    // 3 = 1, 10 & 7 = 2).
    for (int r = 0; r < s.Rows; ++r)
        for (int c = 0; c < s.Columns; ++c)
            s.Modules[size_t(r * s.Columns + c)] =
                ((z->encoded_data[r][c >> 3] >> (c & 7)) & 1) != 0;

    // zint's own drawing keeps the guard bars and the digit groups of EAN and UPC.
    if (ZBarcode_Buffer_Vector(z.get(), 0) >= ZINT_ERROR || !z->vector) {
        s.Error = QString::fromUtf8(z->errtxt);
        return s;
    }
    s.Width = z->vector->width;
    s.Height = z->vector->height;
    for (const zint_vector_rect *r = z->vector->rectangles; r; r = r->next)
        s.Bars.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string *t = z->vector->strings; t; t = t->next) {
        TBarcodeSymbol::TCaption cap;
        cap.Text = QString::fromUtf8(reinterpret_cast<const char *>(t->text));
        cap.Size = t->fsize;
        cap.Box = QRectF(t->x - t->width / 2, t->y - t->fsize, t->width, t->fsize);
        cap.Align =
            t->halign == 1 ? Qt::AlignLeft : (t->halign == 2 ? Qt::AlignRight : Qt::AlignHCenter);
        s.Captions.push_back(cap);
    }
    return s;
}

} // namespace

std::optional<TBarcodeType> BarcodeTypeFromName(const QString &name) {
    for (const TTypeName &t : kTypes)
        if (name.trimmed().compare(QLatin1String(t.Name), Qt::CaseInsensitive) == 0)
            return t.Type;
    return std::nullopt;
}

QString BarcodeTypeName(TBarcodeType type) {
    return QLatin1String(Info(type).Name);
}

TBarcodeSymbol EncodeBarcode(TBarcodeType type, const QString &data, bool showText) {
    if (data.isEmpty())
        return {};
    // QR has to branch off before EncodeLinear, because the 0 in its row is not a zint symbology.
    if (type == TBarcodeType::Qr)
        return EncodeQr(data);
    return EncodeLinear(Info(type), data, showText);
}

void DrawBarcode(QPainter &painter, const QRectF &target, const TBarcodeSymbol &symbol,
                 const QString &fontFamily, const QColor &colour) {
    // Tested before IsEmpty: a symbol that failed early has no rows either, and its error would
    // otherwise go unseen.
    if (!symbol.Error.isEmpty()) {
        painter.save();
        painter.setPen(Qt::red);
        QFont f(fontFamily);
        // The size follows the tighter side but stays at 6 or more: a target 200 wide and 80 high
        // gives min(20, 16.7), so 16 pixels.
        f.setPixelSize(qMax(6, int(qMin(target.height() / 4, target.width() / 12))));
        painter.setFont(f);
        painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, symbol.Error);
        painter.restore();
        return;
    }
    if (symbol.IsEmpty() || symbol.Width <= 0 || symbol.Height <= 0)
        return;
    QRectF area = target;
    if (symbol.Square) {
        const double side = qMin(target.width(), target.height());
        area = QRectF(target.center().x() - side / 2, target.center().y() - side / 2, side, side);
    }
    // The two scales are independent, so a linear code stretches to fill its target. For a QR code
    // they are equal: 25 modules in a 100 x 60 target get a square of side 60, set in by 20 on the
    // left, at 2.4 per module.
    const double sx = area.width() / symbol.Width;
    const double sy = area.height() / symbol.Height;
    painter.save();
    // Crisp edges: a bar that is smoothed into grey reads worse on a scanner.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const QRectF &b : symbol.Bars)
        painter.drawRect(QRectF(area.left() + b.left() * sx, area.top() + b.top() * sy,
                                b.width() * sx, b.height() * sy));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(colour);
    for (const TBarcodeSymbol::TCaption &cap : symbol.Captions) {
        const QRectF box(area.left() + cap.Box.left() * sx, area.top() + cap.Box.top() * sy,
                         cap.Box.width() * sx, cap.Box.height() * sy);
        QFont f(fontFamily);
        double px = cap.Size * sy;
        f.setPixelSize(qMax(1, qRound(px)));
        // Narrow symbols get smaller digits rather than digits over the bars.
        const double wide = QFontMetricsF(f, painter.device()).horizontalAdvance(cap.Text);
        if (wide > box.width() && wide > 0) {
            // Shrinks in proportion: 20 pixels whose text is 120 wide in a box of 90 become 15.
            // The size is cut down, not rounded, so that it does not grow past the fit again; it
            // stays at 1 or more because a font needs a positive pixel size.
            px = px * box.width() / wide;
            f.setPixelSize(qMax(1, int(px)));
        }
        painter.setFont(f);
        painter.drawText(box, int(cap.Align | Qt::AlignBottom) | Qt::TextDontClip, cap.Text);
    }
    painter.restore();
}
