#include "core/widgets/NumberEdit.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QValidator>

namespace {
// Whether the thousand separators of ADigits (the whole part of a number
// text) stand where groups of three begin: one to three digits first, then
// exactly three after every separator.
bool IsGrouped(const QString &ADigits, QChar AThousand) {
    const QStringList groups = ADigits.trimmed().remove(QLatin1Char('-')).split(AThousand);
    for (int i = 0; i < groups.size(); ++i) {
        const qsizetype length = groups.at(i).size();
        if (i == 0 ? (length < 1 || length > 3) : length != 3)
            return false;
    }
    return true;
}

// Lets through what may become a number while it is typed: a sign, digits,
// thousand separators where they group the whole part, and at most one
// decimal separator with at most the allowed decimals. A thousand separator
// that cannot be grouping (the "." typed for "89.90" where "," is the decimal
// separator) is taken as the decimal separator rather than silently making
// 8990 of it. The separators are read at every key, so a change of the
// regional settings is seen at once.
class TNumberValidator : public QValidator {
public:
    explicit TNumberValidator(const TNumberEdit *AEdit)
        : QValidator(const_cast<TNumberEdit *>(AEdit)), fEdit(AEdit) {}

    State validate(QString &input, int &) const override {
        const QChar decimal = DecimalSeparator();
        const QChar thousand = ThousandSeparator();
        const qsizetype decimalAt = input.indexOf(decimal);
        if (input.contains(thousand)) {
            if (decimalAt >= 0) {
                if (input.indexOf(thousand, decimalAt) >= 0 ||
                    !IsGrouped(input.left(decimalAt), thousand))
                    return Invalid;
            } else if (!IsGrouped(input, thousand)) {
                if (input.count(thousand) != 1 || fEdit->DecimalPlaces() == 0)
                    return Invalid;
                input.replace(thousand, decimal);
            }
        }
        const QString dec = QRegularExpression::escape(QString(DecimalSeparator()));
        const QString thou = QRegularExpression::escape(QString(ThousandSeparator()));
        QString pattern = QStringLiteral("^\\s*");
        if (fEdit->AllowNegative())
            pattern += QStringLiteral("-?");
        pattern += QStringLiteral("[0-9%1]*").arg(thou);
        const int decimals = fEdit->DecimalPlaces();
        if (decimals < 0)
            pattern += QStringLiteral("(%1[0-9]*)?").arg(dec);
        else if (decimals > 0)
            pattern += QStringLiteral("(%1[0-9]{0,%2})?").arg(dec).arg(decimals);
        pattern += QStringLiteral("\\s*$");
        return QRegularExpression(pattern).match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    const TNumberEdit *fEdit;
};
} // namespace

TNumberEdit::TNumberEdit(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new TNumberValidator(this));
    connect(this, &QLineEdit::textEdited, this, &TNumberEdit::UserEdited);
}

void TNumberEdit::SetDisplayFormat(const QString &AFormat) {
    fDisplayFormat = AFormat;
    ShowValue();
}

void TNumberEdit::SetDecimalPlaces(int ADecimals) {
    fDecimalPlaces = ADecimals < 0 ? -1 : ADecimals;
    ShowValue();
}

void TNumberEdit::SetAllowNegative(bool AAllow) {
    fAllowNegative = AAllow;
}

void TNumberEdit::SetDecimal(const TDecimal &AValue) {
    const TDecimal value = fDecimalPlaces >= 0 ? AValue.Rounded(fDecimalPlaces) : AValue;
    const bool changed = fEmpty || value != fValue;
    fValue = value;
    fEmpty = false;
    ShowValue();
    if (changed)
        emit ValueChanged(fValue);
}

void TNumberEdit::SetValue(double AValue) {
    SetDecimal(TDecimal::FromDouble(AValue).value_or(TDecimal()));
}

void TNumberEdit::Clear() {
    const bool changed = !fEmpty || !fValue.IsZero();
    fValue = TDecimal();
    fEmpty = true;
    ShowValue();
    if (changed)
        emit ValueChanged(fValue);
}

QString TNumberEdit::DisplayText() const {
    if (fEmpty)
        return QString();
    return fDisplayFormat.isEmpty() ? EditText() : FormatFloat(fDisplayFormat, fValue);
}

QString TNumberEdit::EditText() const {
    if (fEmpty)
        return QString();
    if (fDecimalPlaces == 0)
        return FormatFloat(QStringLiteral("0"), fValue);
    return FloatToStr(fValue.Normalised());
}

void TNumberEdit::UserEdited(const QString &AText) {
    const bool wasEmpty = fEmpty;
    const TDecimal old = fValue;
    fEmpty = AText.trimmed().isEmpty();
    fValue = fEmpty ? TDecimal() : TextToDecimalDef(AText, TDecimal());
    if (wasEmpty != fEmpty || old != fValue)
        emit ValueChanged(fValue);
}

void TNumberEdit::ShowValue() {
    const QString text = hasFocus() ? EditText() : DisplayText();
    if (text != QLineEdit::text())
        setText(text);
}

void TNumberEdit::focusInEvent(QFocusEvent *event) {
    ShowValue();
    QLineEdit::focusInEvent(event);
}

void TNumberEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    ShowValue();
}
