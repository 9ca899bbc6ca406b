/*
 * Writes and reads an import field list in the streamed text form of a list view, and holds the
 * small helpers of one field. WriteImportLayout passes the fields to TLayoutWriter, which gathers
 * indented lines in one string and gives them out as Latin-1 bytes. ReadImportLayout goes the
 * other way in two steps: TLayoutReader parses a property into a tree of TValue, then Fields
 * checks that tree and turns it into fields. The order of values in a group is fixed on both
 * sides, so a change in one needs the same change in the other.
 */
#include "documents/import/ImportLayout.h"

#include <variant>

int TImportField::Length() const {
    // Blanks around the number are dropped, so " 12 " gives 12. Text such as "12a" or a number too
    // large for an int fails the conversion and counts as 0.
    if (SubItems.isEmpty())
        return 0;
    bool ok = false;
    const int length = SubItems.first().trimmed().toInt(&ok);
    return ok ? length : 0;
}

void TImportField::SetLength(const QString &ALength) {
    if (SubItems.isEmpty())
        SubItems << ALength;
    else
        SubItems[0] = ALength;
}

std::vector<TImportField> DefaultImportFields() {
    std::vector<TImportField> fields;
    for (const QString &name : {kImportBarkod, kImportMiktar, kImportFiyat})
        fields.push_back({name, -1, 0, {QStringLiteral("0")}, false});
    return fields;
}

namespace {
// The streamed text form breaks a text after this many characters.
constexpr int kLineLength = 64;

bool Printable(QChar c) {
    return c.unicode() >= 32 && c.unicode() <= 127 && c != QLatin1Char('\'');
}

// The characters [AFrom, ATo) of AText as quoted runs and "#" codes.
QString Runs(const QString &AText, qsizetype AFrom, qsizetype ATo) {
    // Quoted and coded pieces follow each other with nothing between them: A'B becomes 'A'#39'B',
    // so a quote never has to be doubled inside a run. An empty range gives an empty string, which
    // is why the callers write '' for an empty text themselves.
    QString out;
    qsizetype i = AFrom;
    while (i < ATo) {
        if (Printable(AText[i])) {
            const qsizetype start = i;
            while (i < ATo && Printable(AText[i]))
                ++i;
            out += QLatin1Char('\'') + AText.mid(start, i - start) + QLatin1Char('\'');
        } else {
            // The code is that of one UTF-16 unit, so a character outside the basic plane comes
            // out as two codes, which the reader puts back one after the other.
            out += QLatin1Char('#') + QString::number(AText[i].unicode());
            ++i;
        }
    }
    return out;
}

class TLayoutWriter {
public:
    void Line(int ALevel, const QString &AText) {
        // The line break goes before each line but the first, so the last line stays open and
        // Append can still add a closing bracket to it.
        if (!fText.isEmpty())
            fText += QLatin1String("\r\n");
        fText += QString(ALevel * 2, QLatin1Char(' ')) + AText;
    }
    void Append(const QString &AText) { fText += AText; }
    // A text value on a line of its own at ALevel; a long one on the lines
    // below, one level deeper, 64 characters a line.
    void Text(int ALevel, const QString &AText) {
        if (AText.size() <= kLineLength) {
            Line(ALevel, AText.isEmpty() ? QStringLiteral("''") : Runs(AText, 0, AText.size()));
            return;
        }
        Line(ALevel, QString());
        // Pieces are cut by characters of the text, not by the width of what is written. A text of
        // 130 characters gives the pieces 0 to 64, 64 to 128 and 128 to 130, the first two ending
        // in " +".
        for (qsizetype from = 0; from < AText.size(); from += kLineLength) {
            const qsizetype to = std::min<qsizetype>(from + kLineLength, AText.size());
            Line(ALevel + 1,
                 Runs(AText, from, to) + (to < AText.size() ? QStringLiteral(" +") : QString()));
        }
    }
    // Text values hold only ASCII by now, as Runs codes the rest, so Latin-1 loses nothing of
    // them.
    QByteArray Bytes() const { return (fText + QLatin1String("\r\n")).toLatin1(); }

private:
    QString fText;
};
} // namespace

QString LayoutText(const QString &AText) {
    return AText.isEmpty() ? QStringLiteral("''") : Runs(AText, 0, AText.size());
}

QByteArray WriteImportLayout(const QString &AClassName, const std::vector<TImportField> &AFields) {
    TLayoutWriter w;
    w.Line(0, QStringLiteral("object ") + AClassName);
    w.Line(1, QStringLiteral("Items = ("));
    w.Line(2, QString::number(AFields.size()));
    for (const TImportField &field : AFields) {
        w.Line(2, QStringLiteral("("));
        w.Text(3, field.Caption);
        w.Line(3, QString::number(field.ImageIndex));
        w.Line(3, QString::number(field.StateIndex));
        w.Line(3, QString::number(field.SubItems.size()));
        for (const QString &sub : field.SubItems)
            w.Text(3, sub);
        w.Line(3, field.Checked ? QStringLiteral("True") : QStringLiteral("False"));
        w.Append(QStringLiteral(")"));
    }
    w.Append(QStringLiteral(")"));
    w.Line(0, QStringLiteral("end"));
    return w.Bytes();
}

namespace {
// A value may be a list and a list holds values, so the variant keeps a pointer to TList, which is
// still incomplete at that point.
struct TList;
using TValue = std::variant<qint64, QString, bool, std::shared_ptr<TList>>;
struct TList {
    std::vector<TValue> Items;
};

// A reader of the streamed text form, enough for a list-view's items.
class TLayoutReader {
public:
    explicit TLayoutReader(const QString &AText) : fText(AText) {}

    std::optional<std::vector<TImportField>> Read(QString &AError) {
        // The parsing methods report trouble by throwing a QString with the reason; this is the
        // one place that catches it and turns it into AError.
        try {
            if (Word() != QLatin1String("object"))
                throw QStringLiteral("\"object\" bekleniyordu");
            Word();
            Skip();
            // Both "object Class" and "object Name: Class" are taken; the names are read past and
            // dropped.
            if (Peek() == QLatin1Char(':')) {
                ++fPos;
                Word();
            }
            // Stays unset until Items is met, so a missing property is an error while "Items =
            // (0)" is a valid empty list.
            std::optional<std::vector<TImportField>> fields;
            // A text that stops before "end" does not loop on: Word finds no name there and
            // throws.
            for (;;) {
                const QString name = Word();
                if (name.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0)
                    break;
                Expect(QLatin1Char('='));
                // The value is parsed even for a property that is not wanted, as that is how the
                // reader finds where the next name starts.
                const TValue value = Value();
                if (name.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0)
                    fields = Fields(value);
            }
            if (!fields)
                throw QStringLiteral("\"Items\" yok");
            return fields;
        } catch (const QString &AReason) {
            AError = AReason;
            return std::nullopt;
        }
    }

private:
    void Skip() {
        while (fPos < fText.size() && fText[fPos].isSpace())
            ++fPos;
    }
    QChar Peek() {
        Skip();
        return fPos < fText.size() ? fText[fPos] : QChar();
    }
    void Expect(QChar AChar) {
        if (Peek() != AChar)
            throw QStringLiteral("\"%1\" bekleniyordu").arg(AChar);
        ++fPos;
    }
    QString Word() {
        Skip();
        const qsizetype start = fPos;
        while (fPos < fText.size() &&
               (fText[fPos].isLetterOrNumber() || fText[fPos] == QLatin1Char('_') ||
                fText[fPos] == QLatin1Char('.')))
            ++fPos;
        if (start == fPos)
            throw QStringLiteral("%1. karakterde bir ad bekleniyordu").arg(fPos + 1);
        return fText.mid(start, fPos - start);
    }
    // Quoted runs and "#" codes, pieces joined by "+" across lines.
    QString Text() {
        QString out;
        for (;;) {
            const QChar c = Peek();
            if (c == QLatin1Char('\'')) {
                ++fPos;
                for (;;) {
                    if (fPos >= fText.size() || fText[fPos] == QLatin1Char('\n'))
                        throw QStringLiteral("kapanmayan metin");
                    if (fText[fPos] == QLatin1Char('\'')) {
                        // A doubled quote is one quote of the text, as in 'A''B' for A'B.
                        // TLayoutWriter does not write this form, but it is read.
                        if (fPos + 1 < fText.size() && fText[fPos + 1] == QLatin1Char('\'')) {
                            out += QLatin1Char('\'');
                            fPos += 2;
                            continue;
                        }
                        ++fPos;
                        break;
                    }
                    out += fText[fPos++];
                }
            } else if (c == QLatin1Char('#')) {
                ++fPos;
                const qsizetype start = fPos;
                while (fPos < fText.size() && fText[fPos].isDigit())
                    ++fPos;
                bool ok = false;
                const uint code = fText.mid(start, fPos - start).toUInt(&ok);
                if (!ok || code > 0xFFFF)
                    throw QStringLiteral("geçersiz karakter kodu");
                out += QChar(char16_t(code));
            } else if (c == QLatin1Char('+') && !out.isNull()) {
                ++fPos;
            } else
                break;
            // A null string means that no piece was read yet, an empty one that '' was. Without
            // this step a "+" after '' would end the text.
            if (out.isNull())
                out = QLatin1String("");
        }
        return out;
    }
    TValue Value() {
        const QChar c = Peek();
        if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
            return Text();
        if (c == QLatin1Char('(')) {
            ++fPos;
            auto list = std::make_shared<TList>();
            while (Peek() != QLatin1Char(')')) {
                if (fPos >= fText.size())
                    throw QStringLiteral("kapanmayan liste");
                list->Items.push_back(Value());
            }
            ++fPos;
            return list;
        }
        if (c == QLatin1Char('-') || c.isDigit()) {
            const qsizetype start = fPos++;
            while (fPos < fText.size() && fText[fPos].isDigit())
                ++fPos;
            bool ok = false;
            const qint64 n = fText.mid(start, fPos - start).toLongLong(&ok);
            if (!ok)
                throw QStringLiteral("geçersiz sayı");
            return n;
        }
        const QString word = Word();
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return word;
    }
    static qint64 Number(const TValue &AValue) {
        if (const qint64 *n = std::get_if<qint64>(&AValue))
            return *n;
        throw QStringLiteral("sayı bekleniyordu");
    }
    static QString String(const TValue &AValue) {
        if (const QString *s = std::get_if<QString>(&AValue))
            return *s;
        throw QStringLiteral("metin bekleniyordu");
    }
    static std::vector<TImportField> Fields(const TValue &AValue) {
        const auto *list = std::get_if<std::shared_ptr<TList>>(&AValue);
        if (!list || (*list)->Items.empty())
            throw QStringLiteral("\"Items\" bir liste değil");
        const std::vector<TValue> &items = (*list)->Items;
        const qint64 count = Number(items[0]);
        // The first item is the count itself, hence the minus 1: a list of 4 values must say 3.
        if (count != qint64(items.size()) - 1)
            throw QStringLiteral("alan sayısı tutmuyor");
        std::vector<TImportField> fields;
        for (size_t i = 1; i < items.size(); ++i) {
            const auto *group = std::get_if<std::shared_ptr<TList>>(&items[i]);
            if (!group)
                throw QStringLiteral("alan grubu bekleniyordu");
            const std::vector<TValue> &v = (*group)->Items;
            if (v.size() < 4)
                throw QStringLiteral("eksik alan grubu");
            TImportField field;
            field.Caption = String(v[0]);
            field.ImageIndex = int(Number(v[1]));
            field.StateIndex = int(Number(v[2]));
            const qint64 subs = Number(v[3]);
            // With 1 sub-item the group needs at least 5 values; a sixth, at index 5, is the
            // Checked flag and may be missing, which leaves it false. A negative count is refused
            // before the cast to size_t would make it huge.
            if (subs < 0 || size_t(subs) + 4 > v.size())
                throw QStringLiteral("eksik alt değer");
            for (qint64 k = 0; k < subs; ++k)
                field.SubItems << String(v[size_t(4 + k)]);
            if (size_t(4 + subs) < v.size())
                if (const bool *checked = std::get_if<bool>(&v[size_t(4 + subs)]))
                    field.Checked = *checked;
            fields.push_back(std::move(field));
        }
        return fields;
    }

    QString fText;
    qsizetype fPos = 0;
};
} // namespace

std::optional<std::vector<TImportField>> ReadImportLayout(const QByteArray &AText,
                                                          QString *AError) {
    QString error;
    auto fields = TLayoutReader(QString::fromLatin1(AText)).Read(error);
    // Written on success too, as an empty text, so that a reason from an earlier call does not
    // stay.
    if (AError)
        *AError = error;
    return fields;
}
