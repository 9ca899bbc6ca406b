/*
 * Builds a pad of push buttons from two lists, keys and places, matched by their index. A tap only
 * emits KeyClicked with that index; TypeKey turns a key into a press and a release event for a
 * widget. A pad built directly leaves that link to its owner, while NewTypingKeyboard makes it
 * itself. The static lists are filled on first use and shared, and each pad keeps its own list of
 * keys.
 */
#include "core/widgets/TouchKeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

// A key's position here is the index KeyClicked reports and also picks its entry in NumericPlaces,
// so adding, removing or moving a key needs the same change there.
const QList<TTouchKeyboard::TKey> &TTouchKeyboard::NumericKeys() {
    static const QList<TKey> keys{
        {QStringLiteral("Num Lock"), Qt::Key_NumLock, QString()},
        {QStringLiteral("Aşağı"), Qt::Key_Down, QString()},
        {QStringLiteral("Yukarı"), Qt::Key_Up, QString()},
        {QStringLiteral("Sil"), Qt::Key_Backspace, QString()},
        {QStringLiteral("7"), Qt::Key_7, QStringLiteral("7")},
        {QStringLiteral("8"), Qt::Key_8, QStringLiteral("8")},
        {QStringLiteral("9"), Qt::Key_9, QStringLiteral("9")},
        {QStringLiteral("+"), Qt::Key_Plus, QStringLiteral("+")},
        {QStringLiteral("4"), Qt::Key_4, QStringLiteral("4")},
        {QStringLiteral("5"), Qt::Key_5, QStringLiteral("5")},
        {QStringLiteral("6"), Qt::Key_6, QStringLiteral("6")},
        {QStringLiteral("1"), Qt::Key_1, QStringLiteral("1")},
        {QStringLiteral("2"), Qt::Key_2, QStringLiteral("2")},
        {QStringLiteral("3"), Qt::Key_3, QStringLiteral("3")},
        {QStringLiteral("Enter"), Qt::Key_Return, QStringLiteral("\r")},
        {QStringLiteral("0"), Qt::Key_0, QStringLiteral("0")},
        {QStringLiteral("."), Qt::Key_Period, QStringLiteral(".")},
    };
    return keys;
}

// The four numbers are row, column, rows and columns. {1, 3, 2, 1} lets "+" cover rows 1 and 2 of
// column 3, which is why the row of 4 5 6 has only three entries; {4, 0, 1, 2} lets "0" cover
// columns 0 and 1, so "." follows in column 2.
const QList<TTouchKeyboard::TPlace> &TTouchKeyboard::NumericPlaces() {
    static const QList<TPlace> places{
        {0, 0},       {0, 1}, {0, 2}, {0, 3},       // Num Lock, Aşağı, Yukarı, Sil
        {1, 0},       {1, 1}, {1, 2}, {1, 3, 2, 1}, // 7 8 9 +
        {2, 0},       {2, 1}, {2, 2},               // 4 5 6
        {3, 0},       {3, 1}, {3, 2}, {3, 3, 2, 1}, // 1 2 3 Enter
        {4, 0, 1, 2}, {4, 2},                       // 0 .
    };
    return places;
}

namespace {
// The letter pad's rows: digits, then the Turkish Q keyboard's letters.
const char *const kLetterRows[] = {"1234567890*", "QWERTYUIOPĞÜ", "ASDFGHJKLŞİ", "ZXCVBNMÖÇ."};

// Digits and A to Z are offsets from Key_0 and Key_A, so "7" gives Key_7 and "C" gives Key_C.
// Letters such as "Ğ" or "İ" fall through to Key_unknown; for them the key's text alone carries
// the character.
int QtKeyOf(QChar AChar) {
    if (AChar.isDigit())
        return Qt::Key_0 + AChar.digitValue();
    if (AChar >= QLatin1Char('A') && AChar <= QLatin1Char('Z'))
        return Qt::Key_A + (AChar.unicode() - 'A');
    if (AChar == QLatin1Char('*'))
        return Qt::Key_Asterisk;
    if (AChar == QLatin1Char('.'))
        return Qt::Key_Period;
    return Qt::Key_unknown;
}
} // namespace

const QList<TTouchKeyboard::TKey> &TTouchKeyboard::LetterKeys() {
    static const QList<TKey> keys = [] {
        QList<TKey> list;
        for (const char *row : kLetterRows)
            for (const QChar c : QString::fromUtf8(row))
                list << TKey{QString(c), QtKeyOf(c), QString(c)};
        list << TKey{QStringLiteral("Boşluk"), Qt::Key_Space, QStringLiteral(" ")}
             << TKey{QStringLiteral("Sil"), Qt::Key_Backspace, QString()};
        return list;
    }();
    return keys;
}

const QList<TTouchKeyboard::TPlace> &TTouchKeyboard::LetterPlaces() {
    static const QList<TPlace> places = [] {
        QList<TPlace> list;
        int row = 0;
        for (const char *keys : kLetterRows) {
            // Counted in decoded characters, as LetterKeys does. "QWERTYUIOPĞÜ" is 12 characters
            // but 14 bytes in UTF-8; counting bytes would add two places and shift all later keys.
            const int count = int(QString::fromUtf8(keys).size());
            for (int c = 0; c < count; ++c)
                list << TPlace{row, c};
            ++row;
        }
        // Row is 4 here, below the letters. The space bar takes columns 0 to 8 and the back space
        // 9 to 11, together the 12 columns of the widest row; their order must match the end of
        // LetterKeys.
        list << TPlace{row, 0, 1, 9} << TPlace{row, 9, 1, 3};
        return list;
    }();
    return places;
}

TTouchKeyboard::TTouchKeyboard(QWidget *parent)
    : TTouchKeyboard(NumericKeys(), NumericPlaces(), parent) {}

TTouchKeyboard::TTouchKeyboard(const QList<TKey> &AKeys, const QList<TPlace> &APlaces,
                               QWidget *parent, QSize AKeySize)
    : QWidget(parent), fKeys(AKeys) {
    auto *grid = new QGridLayout(this);
    grid->setSpacing(4);
    grid->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < fKeys.size(); ++i) {
        auto *b = new QPushButton(fKeys[i].Caption, this);
        b->setObjectName(QStringLiteral("kbKey%1").arg(i));
        // The focus stays where the typing goes.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(AKeySize);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A key without a place falls into rows of four: index 5 goes to row 1, column 1.
        const TPlace p = i < APlaces.size() ? APlaces[i] : TPlace{i / 4, i % 4};
        grid->addWidget(b, p.Row, p.Column, p.Rows, p.Columns);
        connect(b, &QPushButton::clicked, this, [this, i] { emit KeyClicked(i); });
        fButtons << b;
    }
}

void TTouchKeyboard::TypeKey(const TKey &AKey, QWidget *ATarget) {
    QWidget *target = ATarget ? ATarget : QApplication::focusWidget();
    if (!target)
        return;
    // sendEvent delivers before it returns and does not take ownership, so both events can live on
    // the stack.
    QKeyEvent press(QEvent::KeyPress, AKey.Key, Qt::NoModifier, AKey.Text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey.Key, Qt::NoModifier, AKey.Text);
    QCoreApplication::sendEvent(target, &release);
}

TTouchKeyboard *NewTypingKeyboard(QWidget *AParent) {
    auto *pad = new TTouchKeyboard(TTouchKeyboard::LetterKeys(), TTouchKeyboard::LetterPlaces(),
                                   AParent, QSize(40, 40));
    // No target is given, so the key goes to the focused widget, which is still the field because
    // the pad's buttons refuse the focus.
    QObject::connect(pad, &TTouchKeyboard::KeyClicked, pad,
                     [pad](int AIndex) { TTouchKeyboard::TypeKey(pad->Key(AIndex)); });
    return pad;
}
