#pragma once
#include <QLineEdit>
#include <QString>

// The number edit of the forms, in the regional format: while it has the focus
// the user types a plain number with the regional decimal separator (thousand
// separators are allowed and ignored); without the focus it shows the value in
// its display format ("0,.#0", "#" ...; see FormatFloat). An empty edit has the
// value 0 and shows nothing.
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

    double Value() const { return fValue; }
    void SetValue(double AValue);
    bool IsEmpty() const { return fEmpty; }
    void Clear();

    // The text the edit shows without the focus, and the one it offers for typing.
    QString DisplayText() const;
    QString EditText() const;

signals:
    void ValueChanged(double AValue);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void UserEdited(const QString &AText);
    void ShowValue();

    QString fDisplayFormat;
    int fDecimalPlaces = -1;
    bool fAllowNegative = true;
    double fValue = 0;
    bool fEmpty = true;
};
