/*
 * Builds touch pads from lists of keys and turns taps into key events for the control that has the
 * focus. The shared base lays out the buttons and reports a tap by its index; the number pad
 * passes every tap to SendKey, while the arrow pad divides them between SendKey and its own
 * signals. That index is the position in the key list, so it ties together the list, the grid
 * place and the arrow pad's enum.
 */
#include "documents/invoices/HizliSatisTuslar.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

// AColumns must be above zero, since it divides the index: with 3 columns, key 7 lands in row 2,
// column 1.
THizliSatisTusTakimi::THizliSatisTusTakimi(QList<TTus> ATuslar, int AColumns, QWidget *parent)
    : QWidget(parent), fTuslar(std::move(ATuslar)) {
    auto *grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < fTuslar.size(); ++i) {
        auto *b = new QPushButton(fTuslar[i].Caption, this);
        b->setObjectName(QStringLiteral("btnTus%1").arg(i));
        // The focus stays where the typing goes.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(56, 48);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(b, i / AColumns, i % AColumns);
        connect(b, &QPushButton::clicked, this, [this, i] { emit KeyClicked(i); });
        fButtons << b;
    }
}

// Does nothing when no control of the application has the focus.
void THizliSatisTusTakimi::SendKey(int AIndex) const {
    QWidget *target = QApplication::focusWidget();
    if (!target || AIndex < 0 || AIndex >= fTuslar.size())
        return;
    const TTus &tus = fTuslar[AIndex];
    QKeyEvent press(QEvent::KeyPress, tus.Key, Qt::NoModifier, tus.Text);
    // sendEvent delivers at once and takes no ownership, so the events can live on the stack. The
    // release goes to the same control even if the press moved the focus.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, tus.Key, Qt::NoModifier, tus.Text);
    QApplication::sendEvent(target, &release);
}

// --- the arrow pad

namespace {
// The order must match TIndex. In three columns it puts the up arrow, index 5, straight above the
// right arrow, index 8.
QList<THizliSatisTusTakimi::TTus> OkTuslari() {
    return {{QStringLiteral("Sil"), Qt::Key_Backspace, QString()},
            {QStringLiteral("Satır Sil"), 0, QString()},
            {QStringLiteral("Enter"), Qt::Key_Return, QStringLiteral("\r")},
            {QStringLiteral("KISAYOL"), 0, QString()},
            {QStringLiteral("KLAVYE"), 0, QString()},
            {QStringLiteral("↑"), Qt::Key_Up, QString()},
            {QStringLiteral("←"), Qt::Key_Left, QString()},
            {QStringLiteral("↓"), Qt::Key_Down, QString()},
            {QStringLiteral("→"), Qt::Key_Right, QString()}};
}

QList<THizliSatisTusTakimi::TTus> SayiTuslari() {
    QList<THizliSatisTusTakimi::TTus> keys;
    for (const char *text : {"7", "8", "9", "4", "5", "6", "1", "2", "3", "*", "0", "."}) {
        const QString t = QLatin1String(text);
        // Qt's digit keys follow one another, so "7" becomes Key_0 + 7. "*" and "." are picked out
        // first because toInt would give 0 and make them Key_0.
        const int key = t == QLatin1String("*")   ? int(Qt::Key_Asterisk)
                        : t == QLatin1String(".") ? int(Qt::Key_Period)
                                                  : int(Qt::Key_0) + t.toInt();
        keys.append({t, key, t});
    }
    return keys;
}
} // namespace

THizliSatisOkTuslari::THizliSatisOkTuslari(QWidget *parent)
    : THizliSatisTusTakimi(OkTuslari(), 3, parent) {
    setObjectName(QStringLiteral("kbArrow"));
    connect(this, &THizliSatisTusTakimi::KeyClicked, this, &THizliSatisOkTuslari::kbArrowKeyClick);
}

void THizliSatisOkTuslari::kbArrowKeyClick(int AIndex) {
    switch (AIndex) {
    // These three have key code 0 in the list and must not reach SendKey.
    case tSatirSil:
        emit SatirSilClicked();
        break;
    case tKisayol:
        emit KisayolClicked();
        break;
    case tKlavye:
        emit KlavyeClicked();
        break;
    case tSil:
    case tEnter:
    case tYukari:
    case tSol:
    case tAsagi:
    case tSag:
        SendKey(AIndex);
        break;
    default:
        break;
    }
}

// --- the number pad

THizliSatisSayiTuslari::THizliSatisSayiTuslari(QWidget *parent)
    : THizliSatisTusTakimi(SayiTuslari(), 3, parent) {
    setObjectName(QStringLiteral("kbNumeric"));
    connect(this, &THizliSatisTusTakimi::KeyClicked, this, [this](int AIndex) { SendKey(AIndex); });
}
