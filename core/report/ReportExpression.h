#pragma once
#include "core/text/Decimal.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

// The expressions of report texts, written between [ and ]:
//
//   Data_0."STOKADI"      a field of a bound data set (the name may also be
//                         written without quotes when it is a plain word)
//   NAME                  a variable of the calling form, or Page, TotalPages,
//                         Date (these three are the engine's own)
//   12  1.5  'text'       numbers (always with "." as decimal point) and texts
//                         ('' inside a text is one quote)
//   a + b  a - b  a * b  a / b  -a  ( ... )
//   SUM(expr) AVG(expr) MIN(expr) MAX(expr) COUNT()
//                         over the data rows the band stands for; a data band's
//                         name as last argument picks the band counted
//
// "+" adds when both sides are numbers and joins the texts otherwise; the other
// operators read texts as numbers in the regional format. Division by zero gives
// 0, so that a ratio of an empty row prints as 0 instead of stopping the report.
// Names of data sets, variables and functions are matched without regard to case.

enum class TAggregate { Sum, Avg, Min, Max, Count };

struct TExprNode {
    enum class TKind { Constant, Field, Name, Negate, Add, Subtract, Multiply, Divide, Aggregate };
    TKind Kind = TKind::Constant;
    QVariant Value; // constant
    QString Set;    // field: the data set
    QString Ident;  // field: the field; name: the name; aggregate: the band or empty
    TAggregate Function = TAggregate::Sum;
    std::vector<std::unique_ptr<TExprNode>> Args;
};

// What an expression reads from the report being laid out.
class TExpressionContext {
public:
    virtual ~TExpressionContext() = default;
    virtual QVariant Field(const QString &dataSet, const QString &field) = 0;
    virtual QVariant Name(const QString &name) = 0;
    // arg is null for COUNT.
    virtual QVariant Aggregate(TAggregate function, const TExprNode *arg, const QString &band) = 0;
};

// EReportError with the reason when the text is no expression.
std::unique_ptr<TExprNode> ParseExpression(const QString &text);
QVariant EvaluateExpression(const TExprNode &node, TExpressionContext &context);

// A text with [expressions], cut into its pieces once.
struct TTextTemplate {
    struct TPiece {
        QString Literal; // when Expression is null
        std::shared_ptr<TExprNode> Expression;
    };
    std::vector<TPiece> Pieces;
    bool HasExpressions() const;
};

// Brackets whose content is no expression (a "[ Not ]" written as text) stay
// as written; so does a "[" without its "]".
TTextTemplate ParseTemplate(const QString &text);

bool IsNumber(const QVariant &v);
// Numbers for the arithmetic: numbers as they are, NULL as 0, texts read in the
// regional format; EReportError for any other text.
double ToNumber(const QVariant &v);
// The value as an exact number: decimals, whole numbers, flags and texts of
// decimals; null and "" are 0. Nothing for a floating value or a text that is
// no number.
std::optional<TDecimal> ToExactNumber(const QVariant &v);
// The decimals a quotient of exact numbers keeps (then trailing zeros go).
inline constexpr int kQuotientDecimals = 12;
// The text of a value in a report: numbers with FormatFloat when a format is
// given (else the plain regional text), dates in the short date format and
// date-times with the time when it is not midnight, NULL as empty.
QString ValueToText(const QVariant &v, const QString &format);
