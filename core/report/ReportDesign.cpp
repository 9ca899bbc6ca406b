/*
 * Converts a report design to XML and back. ToXml walks pages, bands and objects through the Write
 * functions, and TReader goes down the same tree, so a value added on one side needs its
 * counterpart on the other. The name tables serve both directions. The read functions share one
 * stream reader: each is entered on its element's start tag, takes the attributes first, and
 * leaves the reader on the matching end tag. Faults in the text are thrown as EReportError with
 * the line reached, and LoadFromFile puts the path in front.
 */
#include "core/report/ReportDesign.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>
#include <utility>

namespace {

// In these tables a value without a row is written as an empty name, which for a band type cannot
// be read back. The array size has to change along with the rows.
const std::array<std::pair<TBandType, const char *>, 8> kBandNames{{
    {TBandType::ReportTitle, "reportTitle"},
    {TBandType::PageHeader, "pageHeader"},
    {TBandType::GroupHeader, "groupHeader"},
    {TBandType::MasterData, "masterData"},
    {TBandType::DetailData, "detailData"},
    {TBandType::GroupFooter, "groupFooter"},
    {TBandType::Summary, "summary"},
    {TBandType::PageFooter, "pageFooter"},
}};

const std::array<std::pair<TObjectKind, const char *>, 5> kObjectNames{{
    {TObjectKind::Text, "text"},
    {TObjectKind::Line, "line"},
    {TObjectKind::Rect, "rect"},
    {TObjectKind::Picture, "picture"},
    {TObjectKind::Barcode, "barcode"},
}};

const std::array<std::pair<THAlign, const char *>, 3> kHAlignNames{{
    {THAlign::Left, "left"},
    {THAlign::Center, "center"},
    {THAlign::Right, "right"},
}};

const std::array<std::pair<TVAlign, const char *>, 3> kVAlignNames{{
    {TVAlign::Top, "top"},
    {TVAlign::Center, "center"},
    {TVAlign::Bottom, "bottom"},
}};

template <typename E, size_t N>
QString NameOf(const std::array<std::pair<E, const char *>, N> &table, E value) {
    for (const auto &[v, name] : table)
        if (v == value)
            return QLatin1String(name);
    return {};
}

// Short texts for lengths: 12.5 stays "12.5", not "12.500000".
QString Num(double v) {
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3, not
    // 0.30000000000000004. The decimal sign is a point whatever the locale, as Number expects it.
    return QString::number(v, 'g', 15);
}
QString Flag(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
QString ColourText(const QColor &c) {
    // An invalid colour, meaning none, becomes an empty text, which TReader::Colour turns back
    // into an invalid one. The name has the form #RRGGBB, so transparency is not kept.
    return c.isValid() ? c.name() : QString();
}

// ---------------------------------------------------------------------------
// Writing

void WriteFont(QXmlStreamWriter &w, const TReportFont &f) {
    // The element stays open for attributes until the next element or text is written, so these
    // calls must follow directly.
    w.writeEmptyElement(QStringLiteral("font"));
    w.writeAttribute(QStringLiteral("family"), f.Family);
    w.writeAttribute(QStringLiteral("size"), Num(f.Size));
    w.writeAttribute(QStringLiteral("bold"), Flag(f.Bold));
    w.writeAttribute(QStringLiteral("italic"), Flag(f.Italic));
    w.writeAttribute(QStringLiteral("underline"), Flag(f.Underline));
    w.writeAttribute(QStringLiteral("color"), ColourText(f.Color));
}

void WriteFrame(QXmlStreamWriter &w, const TReportFrame &f) {
    w.writeEmptyElement(QStringLiteral("frame"));
    w.writeAttribute(QStringLiteral("left"), Flag(f.Left));
    w.writeAttribute(QStringLiteral("top"), Flag(f.Top));
    w.writeAttribute(QStringLiteral("right"), Flag(f.Right));
    w.writeAttribute(QStringLiteral("bottom"), Flag(f.Bottom));
    w.writeAttribute(QStringLiteral("width"), Num(f.Width));
    w.writeAttribute(QStringLiteral("color"), ColourText(f.Color));
}

// A reader turns a written line break "\r\n" into "\n"; a carriage return is
// therefore written as a character reference, so that texts come back as typed.
void WriteContent(QXmlStreamWriter &w, const QString &text) {
    w.writeStartElement(QStringLiteral("content"));
    // For "a\r\nb" the pieces are "a" and "\nb", with one reference written between them. An empty
    // text gives a single empty piece and so no reference.
    const QStringList pieces = text.split(u'\r');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            w.writeEntityReference(QStringLiteral("#13"));
        w.writeCharacters(pieces[i]);
    }
    w.writeEndElement();
}

void WriteObject(QXmlStreamWriter &w, const TReportObject &o) {
    w.writeStartElement(NameOf(kObjectNames, o.Kind));
    w.writeAttribute(QStringLiteral("name"), o.Name);
    w.writeAttribute(QStringLiteral("left"), Num(o.Left));
    w.writeAttribute(QStringLiteral("top"), Num(o.Top));
    w.writeAttribute(QStringLiteral("width"), Num(o.Width));
    w.writeAttribute(QStringLiteral("height"), Num(o.Height));
    // Only the fields the kind uses are written; a value in another field, such as the Fill of a
    // line, is gone after a save and comes back as its default. Within a case the attributes have
    // to come before the font, frame and content, since an attribute can no longer be added to an
    // element once a child or text has begun.
    switch (o.Kind) {
    case TObjectKind::Text:
        w.writeAttribute(QStringLiteral("format"), o.Format);
        w.writeAttribute(QStringLiteral("halign"), NameOf(kHAlignNames, o.HAlign));
        w.writeAttribute(QStringLiteral("valign"), NameOf(kVAlignNames, o.VAlign));
        w.writeAttribute(QStringLiteral("wordWrap"), Flag(o.WordWrap));
        w.writeAttribute(QStringLiteral("canGrow"), Flag(o.CanGrow));
        w.writeAttribute(QStringLiteral("fill"), ColourText(o.Fill));
        WriteFont(w, o.Font);
        WriteFrame(w, o.Frame);
        WriteContent(w, o.Text);
        break;
    case TObjectKind::Line:
        w.writeAttribute(QStringLiteral("lineWidth"), Num(o.LineWidth));
        w.writeAttribute(QStringLiteral("color"), ColourText(o.LineColor));
        break;
    case TObjectKind::Rect:
        w.writeAttribute(QStringLiteral("lineWidth"), Num(o.LineWidth));
        w.writeAttribute(QStringLiteral("color"), ColourText(o.LineColor));
        w.writeAttribute(QStringLiteral("fill"), ColourText(o.Fill));
        break;
    case TObjectKind::Picture:
        w.writeAttribute(QStringLiteral("keepAspect"), Flag(o.KeepAspect));
        // Base64 is plain ASCII, so the detour over Latin-1 loses nothing.
        w.writeCharacters(QString::fromLatin1(o.Picture.toBase64()));
        break;
    case TObjectKind::Barcode:
        w.writeAttribute(QStringLiteral("type"), o.BarcodeType);
        w.writeAttribute(QStringLiteral("showText"), Flag(o.ShowText));
        w.writeAttribute(QStringLiteral("color"), ColourText(o.LineColor));
        WriteFont(w, o.Font);
        WriteContent(w, o.Text);
        break;
    }
    w.writeEndElement();
}

void WriteBand(QXmlStreamWriter &w, const TReportBand &b) {
    w.writeStartElement(QStringLiteral("band"));
    w.writeAttribute(QStringLiteral("type"), BandTypeName(b.Type));
    w.writeAttribute(QStringLiteral("name"), b.Name);
    w.writeAttribute(QStringLiteral("height"), Num(b.Height));
    w.writeAttribute(QStringLiteral("dataSet"), b.DataSet);
    w.writeAttribute(QStringLiteral("condition"), b.Condition);
    w.writeAttribute(QStringLiteral("masterKey"), b.MasterKey);
    w.writeAttribute(QStringLiteral("detailKey"), b.DetailKey);
    // The objects keep their order in the vector, and reading appends them in the same order.
    for (const TReportObject &o : b.Objects)
        WriteObject(w, o);
    w.writeEndElement();
}

void WritePage(QXmlStreamWriter &w, const TReportPage &p) {
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("name"), p.Name);
    // The upright paper size is written, not Width() and Height(), which already include the
    // orientation. Otherwise a landscape A4 page would be saved as 297 x 210 and turned a second
    // time after loading.
    w.writeAttribute(QStringLiteral("width"), Num(p.PaperWidth));
    w.writeAttribute(QStringLiteral("height"), Num(p.PaperHeight));
    w.writeAttribute(QStringLiteral("orientation"),
                     p.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), Num(p.MarginLeft));
    w.writeAttribute(QStringLiteral("top"), Num(p.MarginTop));
    w.writeAttribute(QStringLiteral("right"), Num(p.MarginRight));
    w.writeAttribute(QStringLiteral("bottom"), Num(p.MarginBottom));
    for (const TReportBand &b : p.Bands)
        WriteBand(w, b);
    w.writeEndElement();
}

// ---------------------------------------------------------------------------
// Reading

class TReader {
public:
    explicit TReader(const QByteArray &xml) : r(xml) {}

    TReportDesign Read() {
        TReportDesign d;
        // From here on the reader only moves forwards, so a TReader can read its text once.
        if (!r.readNextStartElement())
            Fail(QStringLiteral("Rapor dizaynı boş"));
        if (r.name() != QLatin1String("report"))
            Fail(QStringLiteral("Rapor dizaynı değil: <%1>").arg(r.name()));
        // A missing version counts as 1; another one is refused at once instead of being read in
        // part.
        const QString version = Attr(QStringLiteral("version"), QStringLiteral("1"));
        if (version != QLatin1String("1"))
            Fail(QStringLiteral("Bilinmeyen dizayn sürümü: %1").arg(version));
        d.PrinterName = Attr(QStringLiteral("printer"));
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("page"))
                d.Pages.push_back(ReadPage());
            else
                Unknown();
        }
        // readNextStartElement returns false both at the end of the enclosing element and on
        // broken XML. In a file that is cut off, the loops here and in ReadPage, ReadBand and
        // ReadObject therefore just end, and this check is what turns the half-read design into an
        // error.
        Check();
        return d;
    }

private:
    // Being noreturn, it lets Boolean and Enum end in a call to it without returning a value. The
    // reason is filled in last, so a "%1" inside it is not taken for a placeholder.
    [[noreturn]] void Fail(const QString &why) {
        throw EReportError(
            QStringLiteral("Rapor dizaynı okunamadı (satır %1): %2").arg(r.lineNumber()).arg(why));
    }
    void Check() {
        if (r.hasError())
            Fail(r.errorString());
    }
    [[noreturn]] void Unknown() { Fail(QStringLiteral("Bilinmeyen öğe <%1>").arg(r.name())); }

    // The default stands in for a missing attribute only; one that is present but empty gives an
    // empty text. A barcode without a type attribute thus becomes EAN13, while type="" leaves the
    // type empty.
    QString Attr(const QString &name, const QString &def = {}) {
        const QXmlStreamAttributes a = r.attributes();
        return a.hasAttribute(name) ? a.value(name).toString() : def;
    }
    // Here an empty attribute counts as missing, unlike in Attr. The text is read without regard
    // to the locale: "12.5" is a number, "12,5" stops the reading.
    double Number(const QString &name, double def) {
        const QString s = Attr(name);
        if (s.isEmpty())
            return def;
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("%1 bir sayı değil: %2").arg(name, s));
        return v;
    }
    // Missing or empty gives the default, but a text such as "yes" is an error, so that a misspelt
    // flag does not silently turn into the default.
    bool Boolean(const QString &name, bool def) {
        const QString s = Attr(name);
        if (s.isEmpty())
            return def;
        if (s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        Fail(QStringLiteral("%1 1 ya da 0 olmalı: %2").arg(name, s));
    }
    // Missing and empty differ here: without the attribute the default holds, while an empty one
    // means no colour and gives an invalid QColor. That is why this looks at the attributes itself
    // instead of going through Attr, whose result would be empty in both cases.
    QColor Colour(const QString &name, const QColor &def) {
        const QXmlStreamAttributes a = r.attributes();
        if (!a.hasAttribute(name))
            return def;
        const QString s = a.value(name).toString();
        if (s.isEmpty())
            return QColor();
        const QColor c = QColor::fromString(s);
        if (!c.isValid())
            Fail(QStringLiteral("%1 bir renk değil: %2").arg(name, s));
        return c;
    }
    // Missing or empty gives the default; otherwise the text must match a name in the table
    // exactly, case included: "center" is known, "Center" is an error.
    template <typename E, size_t N>
    E Enum(const std::array<std::pair<E, const char *>, N> &table, const QString &name, E def) {
        const QString s = Attr(name);
        if (s.isEmpty())
            return def;
        for (const auto &[v, text] : table)
            if (s == QLatin1String(text))
                return v;
        Fail(QStringLiteral("Bilinmeyen %1: %2").arg(name, s));
    }

    TReportPage ReadPage() {
        TReportPage p;
        p.Name = Attr(QStringLiteral("name"));
        // The fresh struct's own value is passed as the default, so the defaults are kept in one
        // place, the header. The same holds for the margins below and for most fields of fonts,
        // frames and objects.
        p.PaperWidth = Number(QStringLiteral("width"), p.PaperWidth);
        p.PaperHeight = Number(QStringLiteral("height"), p.PaperHeight);
        const QString orientation = Attr(QStringLiteral("orientation"), QStringLiteral("portrait"));
        if (orientation == QLatin1String("landscape"))
            p.Landscape = true;
        else if (orientation != QLatin1String("portrait"))
            Fail(QStringLiteral("Bilinmeyen orientation: %1").arg(orientation));
        p.MarginLeft = Number(QStringLiteral("left"), p.MarginLeft);
        p.MarginTop = Number(QStringLiteral("top"), p.MarginTop);
        p.MarginRight = Number(QStringLiteral("right"), p.MarginRight);
        p.MarginBottom = Number(QStringLiteral("bottom"), p.MarginBottom);
        // A missing size has its A4 default by now, so this catches sizes given as zero or
        // negative. The margins are not checked against the paper.
        if (p.PaperWidth <= 0 || p.PaperHeight <= 0)
            Fail(QStringLiteral("Sayfa ölçüleri sıfırdan büyük olmalı"));
        // Moves the reader off the page's start tag, so the page's attributes have to be read
        // before this loop.
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("band"))
                p.Bands.push_back(ReadBand());
            else
                Unknown();
        }
        return p;
    }

    TReportBand ReadBand() {
        TReportBand b;
        const QString type = Attr(QStringLiteral("type"));
        // The type is looked up by hand because Enum would quietly give its default for a missing
        // one. A band without a type matches no name and is refused.
        bool known = false;
        for (const auto &[v, text] : kBandNames)
            if (type == QLatin1String(text)) {
                b.Type = v;
                known = true;
            }
        if (!known)
            Fail(QStringLiteral("Bilinmeyen bant tipi: %1").arg(type));
        b.Name = Attr(QStringLiteral("name"));
        b.Height = Number(QStringLiteral("height"), 0);
        b.DataSet = Attr(QStringLiteral("dataSet"));
        b.Condition = Attr(QStringLiteral("condition"));
        b.MasterKey = Attr(QStringLiteral("masterKey"));
        b.DetailKey = Attr(QStringLiteral("detailKey"));
        while (r.readNextStartElement()) {
            bool isObject = false;
            for (const auto &[kind, text] : kObjectNames)
                if (r.name() == QLatin1String(text)) {
                    // ReadObject returns with the reader on the object's end tag, so the next turn
                    // of the while loop finds the following sibling.
                    b.Objects.push_back(ReadObject(kind));
                    isObject = true;
                    break;
                }
            if (!isObject)
                Unknown();
        }
        return b;
    }

    TReportFont ReadFont() {
        TReportFont f;
        f.Family = Attr(QStringLiteral("family"), f.Family);
        f.Size = Number(QStringLiteral("size"), f.Size);
        f.Bold = Boolean(QStringLiteral("bold"), f.Bold);
        f.Italic = Boolean(QStringLiteral("italic"), f.Italic);
        f.Underline = Boolean(QStringLiteral("underline"), f.Underline);
        f.Color = Colour(QStringLiteral("color"), f.Color);
        // Moves on to the font's end tag. Without this the loop in ReadObject would meet that tag
        // next, take it for the end of the object and miss the frame and content that follow.
        r.skipCurrentElement();
        return f;
    }

    TReportFrame ReadFrame() {
        TReportFrame f;
        f.Left = Boolean(QStringLiteral("left"), f.Left);
        f.Top = Boolean(QStringLiteral("top"), f.Top);
        f.Right = Boolean(QStringLiteral("right"), f.Right);
        f.Bottom = Boolean(QStringLiteral("bottom"), f.Bottom);
        f.Width = Number(QStringLiteral("width"), f.Width);
        f.Color = Colour(QStringLiteral("color"), f.Color);
        // Needed for the same reason as in ReadFont.
        r.skipCurrentElement();
        return f;
    }

    // Reads the attributes of all kinds whatever the kind is; those the element does not carry
    // keep their defaults. A "color" on the object itself goes to LineColor, while a text's colour
    // comes from its font element.
    TReportObject ReadObject(TObjectKind kind) {
        TReportObject o;
        o.Kind = kind;
        o.Name = Attr(QStringLiteral("name"));
        o.Left = Number(QStringLiteral("left"), 0);
        o.Top = Number(QStringLiteral("top"), 0);
        o.Width = Number(QStringLiteral("width"), 0);
        o.Height = Number(QStringLiteral("height"), 0);
        o.Format = Attr(QStringLiteral("format"));
        o.HAlign = Enum(kHAlignNames, QStringLiteral("halign"), o.HAlign);
        o.VAlign = Enum(kVAlignNames, QStringLiteral("valign"), o.VAlign);
        o.WordWrap = Boolean(QStringLiteral("wordWrap"), o.WordWrap);
        o.CanGrow = Boolean(QStringLiteral("canGrow"), o.CanGrow);
        o.Fill = Colour(QStringLiteral("fill"), o.Fill);
        o.LineWidth = Number(QStringLiteral("lineWidth"), o.LineWidth);
        o.LineColor = Colour(QStringLiteral("color"), o.LineColor);
        o.KeepAspect = Boolean(QStringLiteral("keepAspect"), o.KeepAspect);
        // Taken as plain text: an unknown barcode type does not stop the reading.
        o.BarcodeType = Attr(QStringLiteral("type"), o.BarcodeType);
        o.ShowText = Boolean(QStringLiteral("showText"), o.ShowText);
        // A picture holds its data directly as text, not in child elements. readElementText
        // already ends on the picture's end tag, so the function must return here: the loop below
        // would run on into the next object of the band.
        if (kind == TObjectKind::Picture) {
            const QString data = r.readElementText();
            // A child element inside the text counts as a reader error, which this reports at the
            // line where it happened.
            Check();
            o.Picture = QByteArray::fromBase64(data.trimmed().toLatin1());
            return o;
        }
        // The children may come in any order, and of a repeated one the last counts. None of them
        // is required: without a font element the object keeps the default font.
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("font"))
                o.Font = ReadFont();
            else if (r.name() == QLatin1String("frame"))
                o.Frame = ReadFrame();
            else if (r.name() == QLatin1String("content")) {
                o.Text = r.readElementText();
                Check();
            } else
                Unknown();
        }
        return o;
    }

    QXmlStreamReader r;
};

} // namespace

QString BandTypeName(TBandType type) {
    return NameOf(kBandNames, type);
}

TReportDesign TReportDesign::Empty() {
    // Paper size and margins come from the defaults of TReportPage; the page starts without bands.
    TReportDesign d;
    TReportPage page;
    page.Name = QStringLiteral("Page1");
    d.Pages.push_back(page);
    return d;
}

TReportDesign TReportDesign::FromXml(const QByteArray &xml) {
    return TReader(xml).Read();
}

QByteArray TReportDesign::ToXml() const {
    QByteArray out;
    QXmlStreamWriter w(&out);
    // The line breaks and indents this adds stand between elements, where readNextStartElement
    // passes over them; the text inside a content element stays as it was.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("printer"), PrinterName);
    for (const TReportPage &p : Pages)
        WritePage(w, p);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

TReportDesign TReportDesign::LoadFromFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(
            QStringLiteral("Dizayn dosyası açılamadı: %1 (%2)").arg(path, f.errorString()));
    // The failure to open is thrown outside this block because its message already names the path.
    // FromXml knows only the line, so its message is thrown again with the path in front.
    try {
        return FromXml(f.readAll());
    } catch (const EReportError &e) {
        throw EReportError(path + QStringLiteral(" : ") + e.Message);
    }
}

void TReportDesign::SaveToFile(const QString &path) const {
    // Written beside the old file and moved over it, so that a failed save
    // never leaves half a design behind.
    QSaveFile f(path);
    // Each step runs only when the one before succeeded. After a failed write, commit is not
    // reached, and the QSaveFile drops its temporary file when it is destroyed, leaving the old
    // design in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(ToXml()) < 0 || !f.commit())
        throw EReportError(
            QStringLiteral("Dizayn dosyası yazılamadı: %1 (%2)").arg(path, f.errorString()));
}
