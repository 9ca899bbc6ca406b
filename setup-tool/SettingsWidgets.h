#pragma once
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class QToolButton;

// A number spinner without bounds whose text may also be empty: the settings
// it edits are written as its text, so a key that was empty stays empty.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    // The text's number; 0 when it holds none.
    int Value() const;
    void SetValue(int value);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;
};

// A text field that holds capitals only: every letter typed or set becomes
// its capital (the Latin capital for "i" and "ı" alike, so that a typed
// database name stays a plain name).
class TUpperCaseEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TUpperCaseEdit(QWidget *parent = nullptr);
};

// A connection-string field with its dialog button. The field shows the string
// with its password hidden and is changed through the dialog only; Text() is
// the string as the settings file holds it.
class TConnStrEdit : public QWidget {
    Q_OBJECT
public:
    explicit TConnStrEdit(QWidget *parent = nullptr);

    QString Text() const { return fText; }
    void SetText(const QString &text);

    QLineEdit *Edit;
    QToolButton *Button;

signals:
    void ButtonClicked();

private:
    QString fText;
};

// The connection string as it may be shown: the value of the password is
// replaced by asterisks.
QString MaskedConnectionString(const QString &connectionString);
