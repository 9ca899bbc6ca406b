/*
 * Parses the bracketed expressions of report texts into trees and works them out. ParseTemplate
 * splits a text into literals and expressions, and TParser builds each tree by recursive descent.
 * EvaluateExpression walks the tree and asks the TExpressionContext for whatever depends on data:
 * fields, names and aggregates. Arithmetic prefers 64-bit integers, then exact decimals, then
 * doubles, and the conversion functions at the end decide which of these a value can join.
 */
#include "core/report/ReportExpression.h"

#include "core/report/ReportDesign.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

#include <QDate>
#include <QDateTime>

namespace {

using TKind = TExprNode::TKind;

// Text holds the characters for names and messages, Value the constant of a number or quoted
// token. A fresh token has the type End.
struct TToken {
    enum class TType { End, Number, Text, Quoted, Ident, Symbol };
    TType Type = TType::End;
    QString Text;
    QVariant Value;
};

// Letters of any alphabet are accepted, so names aren't limited to ASCII.
bool IsIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool IsIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Looks one token ahead: tok is always the first token not yet consumed, and each rule leaves it
// just behind what it has read. Precedence comes from the nesting Sum, Product, Unary, Primary, so
// 2+3*4 becomes Add(2, Multiply(3, 4)).
class TParser {
public:
    explicit TParser(const QString &text) : s(text) { Advance(); }

    std::unique_ptr<TExprNode> Parse() {
        auto node = Sum();
        // Input must be used up: in "2 3" the sum ends after the 2 and the leftover 3 is an error.
        if (tok.Type != TToken::TType::End)
            Fail(QStringLiteral("beklenmeyen '%1'").arg(tok.Text));
        return node;
    }

private:
    [[noreturn]] void Fail(const QString &why) const {
        throw EReportError(QStringLiteral("İfade hatalı [%1]: %2").arg(s, why));
    }

    void Advance() {
        while (pos < s.size() && s[pos].isSpace())
            ++pos;
        // The reset also covers the end of the input, where the token simply keeps its type End.
        tok = TToken();
        if (pos >= s.size())
            return;
        const QChar c = s[pos];
        if (c.isDigit()) {
            const qsizetype start = pos;
            while (pos < s.size() && s[pos].isDigit())
                ++pos;
            bool isFloat = false;
            // A point belongs to the number only when a digit follows. "5.2" is one token, while
            // "5." is the number 5 and the symbol '.'.
            if (pos + 1 < s.size() && s[pos] == u'.' && s[pos + 1].isDigit()) {
                isFloat = true;
                ++pos;
                while (pos < s.size() && s[pos].isDigit())
                    ++pos;
            }
            tok.Type = TToken::TType::Number;
            tok.Text = s.mid(start, pos - start);
            bool ok = false;
            // Whole numbers stay integers as long as they fit 64 bits; longer ones are tried as a
            // decimal and last as a double.
            if (!isFloat) {
                const qlonglong v = tok.Text.toLongLong(&ok);
                if (ok)
                    tok.Value = v;
            }
            // A number with decimals is exact, as the amounts it meets are.
            if (!ok) {
                if (const auto d = TDecimal::Parse(tok.Text))
                    tok.Value = QVariant::fromValue(*d);
                else
                    tok.Value = tok.Text.toDouble();
            }
            return;
        }
        if (c == u'\'' || c == u'"') {
            // 'texts' and "field names"; a doubled quote stands for itself
            QString text;
            ++pos;
            for (;;) {
                if (pos >= s.size())
                    Fail(QStringLiteral("kapanmayan tırnak"));
                if (s[pos] == c) {
                    // A quote ends the text unless another follows at once: 'it''s' reads as it's.
                    if (pos + 1 < s.size() && s[pos + 1] == c) {
                        text += c;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                text += s[pos++];
            }
            tok.Type = c == u'\'' ? TToken::TType::Text : TToken::TType::Quoted;
            tok.Text = text;
            tok.Value = text;
            return;
        }
        if (IsIdentStart(c)) {
            const qsizetype start = pos;
            while (pos < s.size() && IsIdentChar(s[pos]))
                ++pos;
            tok.Type = TToken::TType::Ident;
            tok.Text = s.mid(start, pos - start);
            return;
        }
        // Any other character becomes a one-character symbol. Whether it makes sense is left to
        // the grammar rules, which fail on what they don't expect.
        tok.Type = TToken::TType::Symbol;
        tok.Text = c;
        ++pos;
    }

    bool IsSymbol(char c) const {
        return tok.Type == TToken::TType::Symbol && tok.Text == QLatin1Char(c);
    }
    void Expect(char c) {
        if (!IsSymbol(c))
            Fail(tok.Type == TToken::TType::End
                     ? QStringLiteral("'%1' eksik").arg(QLatin1Char(c))
                     : QStringLiteral("'%1' yerine '%2'").arg(QLatin1Char(c)).arg(tok.Text));
        Advance();
    }

    // The left operand goes to Args[0] and the right one to Args[1]; subtraction and division rely
    // on that order when evaluated.
    static std::unique_ptr<TExprNode> Binary(TKind kind, std::unique_ptr<TExprNode> a,
                                             std::unique_ptr<TExprNode> b) {
        auto n = std::make_unique<TExprNode>();
        n->Kind = kind;
        n->Args.push_back(std::move(a));
        n->Args.push_back(std::move(b));
        return n;
    }

    // Looping instead of recursing makes the operators group from the left: 10-4-3 is (10-4)-3 =
    // 3, not 9.
    std::unique_ptr<TExprNode> Sum() {
        auto left = Product();
        while (IsSymbol('+') || IsSymbol('-')) {
            const TKind kind = IsSymbol('+') ? TKind::Add : TKind::Subtract;
            Advance();
            left = Binary(kind, std::move(left), Product());
        }
        return left;
    }

    std::unique_ptr<TExprNode> Product() {
        auto left = Unary();
        while (IsSymbol('*') || IsSymbol('/')) {
            const TKind kind = IsSymbol('*') ? TKind::Multiply : TKind::Divide;
            Advance();
            left = Binary(kind, std::move(left), Unary());
        }
        return left;
    }

    // Calls itself, so signs can be stacked: --5 is 5. A plus sign leaves no node, which also
    // means it forces no conversion to a number.
    std::unique_ptr<TExprNode> Unary() {
        if (IsSymbol('-')) {
            Advance();
            auto n = std::make_unique<TExprNode>();
            n->Kind = TKind::Negate;
            n->Args.push_back(Unary());
            return n;
        }
        if (IsSymbol('+')) {
            Advance();
            return Unary();
        }
        return Primary();
    }

    std::unique_ptr<TExprNode> Primary() {
        auto n = std::make_unique<TExprNode>();
        switch (tok.Type) {
        case TToken::TType::Number:
        case TToken::TType::Text:
            n->Kind = TKind::Constant;
            n->Value = tok.Value;
            Advance();
            return n;
        case TToken::TType::Ident: {
            const QString ident = tok.Text;
            Advance();
            // What follows a name decides its meaning: a point makes it a data set with a field, a
            // bracket a function call, anything else a variable.
            if (IsSymbol('.')) {
                Advance();
                if (tok.Type != TToken::TType::Quoted && tok.Type != TToken::TType::Ident)
                    Fail(QStringLiteral("%1 veri kümesinden sonra alan adı bekleniyor").arg(ident));
                n->Kind = TKind::Field;
                n->Set = ident;
                n->Ident = tok.Text;
                Advance();
                return n;
            }
            if (IsSymbol('('))
                return Call(ident);
            n->Kind = TKind::Name;
            n->Ident = ident;
            return n;
        }
        case TToken::TType::Symbol:
            // Brackets leave no node of their own; the shape of the tree already holds the
            // grouping.
            if (IsSymbol('(')) {
                Advance();
                auto inner = Sum();
                Expect(')');
                return inner;
            }
            // Fail doesn't return, so control can't run on into the next case.
            Fail(QStringLiteral("beklenmeyen '%1'").arg(tok.Text));
        case TToken::TType::Quoted:
            Fail(QStringLiteral("\"%1\" bir veri kümesinin alanı olarak yazılmalı").arg(tok.Text));
        case TToken::TType::End:
            break;
        }
        Fail(QStringLiteral("ifade eksik"));
    }

    // Entered with tok on the opening bracket. COUNT takes at most a band name, the other
    // functions an expression and then an optional band name after a comma. An empty Ident means
    // no band was named.
    std::unique_ptr<TExprNode> Call(const QString &name) {
        static const std::pair<const char *, TAggregate> kFunctions[] = {
            {"SUM", TAggregate::Sum}, {"AVG", TAggregate::Avg},     {"MIN", TAggregate::Min},
            {"MAX", TAggregate::Max}, {"COUNT", TAggregate::Count},
        };
        auto n = std::make_unique<TExprNode>();
        n->Kind = TKind::Aggregate;
        bool known = false;
        for (const auto &[text, function] : kFunctions)
            if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
                n->Function = function;
                known = true;
            }
        if (!known)
            Fail(QStringLiteral("bilinmeyen işlev %1").arg(name));
        Expect('(');
        if (n->Function != TAggregate::Count) {
            // No rule of the grammar consumes a comma, so the argument stops there by itself.
            n->Args.push_back(Sum());
            if (IsSymbol(',')) {
                Advance();
                n->Ident = BandName();
            }
        } else if (!IsSymbol(')')) {
            n->Ident = BandName();
        }
        Expect(')');
        return n;
    }

    QString BandName() {
        if (tok.Type != TToken::TType::Ident)
            Fail(QStringLiteral("bant adı bekleniyor"));
        const QString name = tok.Text;
        Advance();
        return name;
    }

    QString s;
    qsizetype pos = 0;
    TToken tok;
};

bool IsInteger(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool IsNull(const QVariant &v) {
    return !v.isValid() || v.isNull();
}

// NULL takes the side of the other operand: 0 next to a number, "" next to a text.
bool NumericPair(const QVariant &a, const QVariant &b) {
    // Two nulls are no numeric pair, which lets Arithmetic keep null + null as null.
    const bool an = IsNumber(a) || IsNull(a);
    const bool bn = IsNumber(b) || IsNull(b);
    return an && bn && !(IsNull(a) && IsNull(b));
}

// Tries integers, then exact decimals, then doubles. Only + can join texts, and it does so unless
// both sides are numbers or null: "5" + "3" is "53", whereas "5" * "3" is calculated.
QVariant Arithmetic(TKind kind, const QVariant &a, const QVariant &b) {
    if (kind == TKind::Add && !NumericPair(a, b)) {
        if (IsNull(a) && IsNull(b))
            return {};
        return ValueToText(a, {}) + ValueToText(b, {});
    }
    // Nulls count as integer 0 here. Division is left out, since 7 / 2 must give 3.5 and not 3.
    const bool integers = (IsInteger(a) || IsNull(a)) && (IsInteger(b) || IsNull(b));
    if (integers && kind != TKind::Divide) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        switch (kind) {
        case TKind::Add:
            return x + y;
        case TKind::Subtract:
            return x - y;
        default:
            return x * y;
        }
    }
    // Amounts are worked out exactly; a floating operand makes it floating.
    if (const auto dx = ToExactNumber(a), dy = ToExactNumber(b); dx && dy) {
        try {
            switch (kind) {
            case TKind::Add:
                return QVariant::fromValue(*dx + *dy);
            case TKind::Subtract:
                return QVariant::fromValue(*dx - *dy);
            case TKind::Multiply:
                return QVariant::fromValue(*dx * *dy);
            default:
                // Division by zero yields 0 in the exact and in the floating branch, so an empty
                // divisor doesn't stop the report.
                if (dy->IsZero())
                    return QVariant::fromValue(TDecimal());
                if (const auto q = TDecimal::Divide(*dx, *dy, kQuotientDecimals))
                    return QVariant::fromValue(q->Normalised());
            }
        } catch (const EConvertError &) {
            // beyond 38 digits: as floating point below
        }
    }
    // Reached with a floating operand, an exact result that didn't work out, or a text without
    // exact value. A text that is no number at all makes ToNumber throw.
    const double x = ToNumber(a);
    const double y = ToNumber(b);
    switch (kind) {
    case TKind::Add:
        return x + y;
    case TKind::Subtract:
        return x - y;
    case TKind::Multiply:
        return x * y;
    default:
        return y == 0 ? 0.0 : x / y;
    }
}

} // namespace

// Throws EReportError on a syntax error. Names aren't checked here; an unknown field or variable
// shows up only on evaluation.
std::unique_ptr<TExprNode> ParseExpression(const QString &text) {
    return TParser(text).Parse();
}

QVariant EvaluateExpression(const TExprNode &node, TExpressionContext &context) {
    switch (node.Kind) {
    case TKind::Constant:
        return node.Value;
    case TKind::Field:
        return context.Field(node.Set, node.Ident);
    case TKind::Name:
        return context.Name(node.Ident);
    case TKind::Negate: {
        // Keeps the kind of the operand, so a negated integer or decimal remains exact; other
        // values go through ToNumber.
        const QVariant v = EvaluateExpression(*node.Args[0], context);
        if (IsInteger(v))
            return -v.toLongLong();
        if (IsDecimal(v))
            return QVariant::fromValue(-v.value<TDecimal>());
        return -ToNumber(v);
    }
    case TKind::Add:
    case TKind::Subtract:
    case TKind::Multiply:
    case TKind::Divide:
        return Arithmetic(node.Kind, EvaluateExpression(*node.Args[0], context),
                          EvaluateExpression(*node.Args[1], context));
    case TKind::Aggregate:
        // COUNT has no argument node and passes null, so a context mustn't dereference it for that
        // function.
        return context.Aggregate(node.Function, node.Args.empty() ? nullptr : node.Args[0].get(),
                                 node.Ident);
    }
    return {};
}

bool TTextTemplate::HasExpressions() const {
    for (const TPiece &p : Pieces)
        if (p.Expression)
            return true;
    return false;
}

// "Sum: [1+2] kg" becomes the literal "Sum: ", an expression and the literal " kg". Brackets that
// don't parse remain in the text with their brackets.
TTextTemplate ParseTemplate(const QString &text) {
    TTextTemplate t;
    QString literal;
    // Literal characters gather until an expression comes, so neighbouring literal parts form one
    // piece and empty ones are never stored.
    auto flush = [&] {
        if (!literal.isEmpty())
            t.Pieces.push_back({literal, nullptr});
        literal.clear();
    };
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        // The closing bracket is the first one outside quotes.
        qsizetype j = i + 1;
        QChar quote;
        while (j < text.size()) {
            const QChar c = text[j];
            // A null quote means outside quotes. A doubled quote closes and reopens at once, so a
            // bracket after it still counts as quoted.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u']') {
                break;
            }
            ++j;
        }
        // Without a closing bracket, the rest of the text is literal, including the opening one.
        if (j >= text.size()) {
            literal += text.mid(i);
            break;
        }
        const QString inner = text.mid(i + 1, j - i - 1);
        std::shared_ptr<TExprNode> expr;
        try {
            // A parse error only means that the brackets weren't an expression: "[see note]"
            // prints as written. "[note]" does parse, as a variable name, and fails on evaluation
            // if no such variable exists.
            expr = ParseExpression(inner);
        } catch (const EReportError &) {
        }
        if (expr) {
            flush();
            t.Pieces.push_back({QString(), std::move(expr)});
        } else {
            literal += text.mid(i, j - i + 1);
        }
        i = j + 1;
    }
    flush();
    return t;
}

// Booleans aren't numbers here, so + joins them as text, although ToNumber and ToExactNumber read
// them as 1 and 0.
bool IsNumber(const QVariant &v) {
    return IsInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float ||
           IsDecimal(v);
}

// Null and blank text count as 0.
double ToNumber(const QVariant &v) {
    if (IsNull(v))
        return 0;
    if (IsNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return 0;
    try {
        return TextToFloat(s);
    } catch (const EConvertError &) {
        // The conversion error becomes a report error, the type to which the layout adds the
        // object's name.
        throw EReportError(QStringLiteral("Sayı değil: '%1'").arg(s));
    }
}

// An empty result means that only a double will do, or that the text isn't a number. It isn't
// reported here; callers fall back on ToNumber, which throws for such a text.
std::optional<TDecimal> ToExactNumber(const QVariant &v) {
    if (IsNull(v))
        return TDecimal();
    if (IsDecimal(v))
        return v.value<TDecimal>();
    if (IsInteger(v))
        return TDecimal(qint64(v.toLongLong()));
    if (v.typeId() == QMetaType::Bool)
        return TDecimal(v.toBool() ? 1 : 0);
    // Integers and decimals have returned above, so the numbers left are doubles and floats, which
    // are never taken as exact.
    if (IsNumber(v))
        return std::nullopt;
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return TDecimal();
    if (const auto d = TextToDecimal(s))
        return d;
    return std::nullopt;
}

// The format applies to numbers only; dates and texts ignore it, and null gives an empty text even
// with a format.
QString ValueToText(const QVariant &v, const QString &format) {
    if (IsNull(v))
        return {};
    // A decimal field prints every digit it has, not those of a double.
    if (IsDecimal(v))
        return format.isEmpty() ? FloatToStr(v.value<TDecimal>())
                                : FormatFloat(format, v.value<TDecimal>());
    if (IsNumber(v)) {
        if (!format.isEmpty())
            return FormatFloat(format, v.toDouble());
        if (IsInteger(v))
            return v.toString();
        return FloatToStr(v.toDouble());
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(ShortDateFormat());
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        QString text = dt.date().toString(ShortDateFormat());
        // Midnight is taken as a date without a time, and only the date is printed.
        if (dt.time() != QTime(0, 0))
            text += u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return text;
    }
    return v.toString();
}
