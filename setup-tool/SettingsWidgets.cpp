/*
 * Provides the input fields of the settings window and the masking of passwords in connection
 * strings. The spinner keeps plain text and reads a number from it only on demand, the capitals
 * field rewrites its own text on each change, and the connection field keeps the full string in
 * fText while its line edit shows a masked copy.
 */
#include "setup-tool/SettingsWidgets.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <limits>

// ---------------------------------------------------------------- TSpinEdit

TSpinEdit::TSpinEdit(QWidget *parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(true);
}

QString TSpinEdit::Text() const {
    return lineEdit()->text();
}

void TSpinEdit::SetText(const QString &text) {
    lineEdit()->setText(text);
}

int TSpinEdit::Value() const {
    bool ok = false;
    // Text that does not fit an int counts as no number: "99999999999" gives 0, just as "" does.
    const int v = Text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TSpinEdit::SetValue(int value) {
    SetText(QString::number(value));
}

void TSpinEdit::stepBy(int steps) {
    // Added in 64 bits so that the sum cannot overflow before it is clamped: 2147483647 plus 1
    // stays 2147483647. An empty field counts from 0, so one step up gives "1".
    const qint64 v = qint64(Value()) + steps;
    const qint64 low = std::numeric_limits<int>::min();
    const qint64 high = std::numeric_limits<int>::max();
    SetValue(int(std::clamp(v, low, high)));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TSpinEdit::validate(QString &input, int &) const {
    // Lets "" and a lone "-" through, so that a field can be cleared or a negative number begun;
    // Value reads both as 0.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*$"));
    return number.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

// ---------------------------------------------------------------- TUpperCaseEdit

TUpperCaseEdit::TUpperCaseEdit(QWidget *parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = cursorPosition();
        // Emits textChanged again; that second pass finds only capitals and returns. As setText
        // also moves the cursor to the end, it is put back for typing in mid-word, limited to the
        // new length.
        setText(upper);
        setCursorPosition(qMin(cursor, int(upper.size())));
    });
}

// ---------------------------------------------------------------- TConnStrEdit

TConnStrEdit::TConnStrEdit(QWidget *parent) : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Edit = new QLineEdit(this);
    // Typing here would alter only the masked copy and never reach fText.
    Edit->setReadOnly(true);
    Edit->setMinimumWidth(320);
    Button = new QToolButton(this);
    Button->setText(QStringLiteral("..."));
    layout->addWidget(Edit, 1);
    layout->addWidget(Button);
    connect(Button, &QToolButton::clicked, this, &TConnStrEdit::ButtonClicked);
}

void TConnStrEdit::SetText(const QString &text) {
    fText = text;
    Edit->setText(MaskedConnectionString(text));
    Edit->setCursorPosition(0);
}

QString MaskedConnectionString(const QString &connectionString) {
    QStringList parts = connectionString.split(QLatin1Char(';'));
    for (QString &part : parts) {
        // The first "=" ends the key, so in "Pwd=a=b" the whole "a=b" is hidden.
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed();
        // "Server=x;pwd=abc" becomes "Server=x;pwd=********". The fixed number of asterisks does
        // not show the length, and an empty password stays visibly empty.
        if ((key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
             key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0) &&
            !part.mid(eq + 1).trimmed().isEmpty())
            part = part.left(eq + 1) + QStringLiteral("********");
    }
    return parts.join(QLatin1Char(';'));
}
