#pragma once
#include "core/text/Decimal.h"

#include <QLineEdit>
#include <QString>

// The number edit of the forms, in the regional format: while it has the focus
// the user types a plain number with the regional decimal separator (thousand
// separators are allowed and ignored); without the focus it shows the value in
// its display format ("0,.#0", "#" ...; see FormatFloat). An empty edit has the
// value 0 and shows nothing. The value is an exact decimal, every digit the
// user typed or the record held (rounded to DecimalPlaces when they are set).
class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget *parent = nullptr);

    // "" shows the plain number.
    const QString &DisplayFormat() const { return fDisplayFormat; }
    void SetDisplayFormat(const QString &AFormat);
    // How many decimals may be typed; 0 allows whole numbers only, -1 any number.
    int DecimalPlaces() const { return fDecimalPlaces; }
    void SetDecimalPlaces(int ADecimals);
    bool AllowNegative() const { return fAllowNegative; }
    void SetAllowNegative(bool AAllow);

    const TDecimal &Decimal() const { return fValue; }
    void SetDecimal(const TDecimal &AValue);
    // The value as a double, for what is no amount (a count, a width); and a
    // double read to its 15 significant digits.
    double Value() const { return fValue.ToDouble(); }
    void SetValue(double AValue);
    bool IsEmpty() const { return fEmpty; }
    void Clear();

    // The text the edit shows without the focus, and the one it offers for typing.
    QString DisplayText() const;
    QString EditText() const;

signals:
    void ValueChanged(const TDecimal &AValue);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void UserEdited(const QString &AText);
    void ShowValue();

    QString fDisplayFormat;
    int fDecimalPlaces = -1;
    bool fAllowNegative = true;
    TDecimal fValue;
    bool fEmpty = true;
};
