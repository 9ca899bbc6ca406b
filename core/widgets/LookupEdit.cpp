/*
 * Draws its own icon and puts it in the edit as a trailing action whose trigger runs OpenLookup,
 * which passes the request on as LookupRequested.
 */
#include "core/widgets/LookupEdit.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {
// Three dots, the sign of "choose from a list" on the program's lookup edits.
QIcon EllipsisIcon(const QColor &color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dots start at x 2, 6.5 and 11 and are 3 wide, so the last ends at 14 and both sides keep
    // 2 pixels free.
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF(2.0 + i * 4.5, 10.0, 3.0, 3.0));
    return QIcon(pixmap);
}
} // namespace

TLookupEdit::TLookupEdit(QWidget *parent)
    : QLineEdit(parent),
      fButton(new QAction(EllipsisIcon(palette().color(QPalette::Text)), QString(), this)) {
    fButton->setObjectName(QStringLiteral("LookupButton"));
    addAction(fButton, QLineEdit::TrailingPosition);
    connect(fButton, &QAction::triggered, this, &TLookupEdit::OpenLookup);
}

void TLookupEdit::OpenLookup() {
    if (!isEnabled())
        return;
    emit LookupRequested();
}
