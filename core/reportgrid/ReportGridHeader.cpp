/*
 * Provides a column header and a group strip that exchange fields by drag and drop. A drag carries
 * the field name and its origin as mime data, and each drop target decides by these whether to
 * take it. The header only reports what the user wants, through SortClicked and UngroupRequested,
 * while the strip changes the model's grouping itself and repaints on the model's signals. Both
 * remember the press in fPressed and fPressPos to tell a click from a drag. Band and chip
 * rectangles are computed afresh from the model on each call, so painting and hit tests agree.
 */
#include "core/reportgrid/ReportGridHeader.h"
#include "core/reportgrid/ReportGridModel.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {
// How far below or above the header a section must be dragged before it
// leaves the header (and stops being a move of the column).
constexpr int kLeaveDistance = 6;
// These words are the first line of the drag payload; ReportFieldOfMime compares against them to
// tell the origin.
const QString kFromHeader = QStringLiteral("column");
const QString kFromPanel = QStringLiteral("group");
} // namespace

QString ReportFieldMimeType() {
    return QStringLiteral("application/x-talvo-report-field");
}

QMimeData *MakeReportFieldMime(const QString &AFieldName, bool AFromGroupPanel) {
    auto *mime = new QMimeData;
    const QString payload =
        (AFromGroupPanel ? kFromPanel : kFromHeader) + QLatin1Char('\n') + AFieldName;
    mime->setData(ReportFieldMimeType(), payload.toUtf8());
    return mime;
}

// The payload is split at its first line break: "group\nAMOUNT" is cut at 5, which leaves "group"
// as the origin and "AMOUNT" as the field. *AFromGroupPanel is written only for a well-formed
// payload, so callers set it to false beforehand.
QString ReportFieldOfMime(const QMimeData *AMime, bool *AFromGroupPanel) {
    if (!AMime || !AMime->hasFormat(ReportFieldMimeType()))
        return QString();
    const QString payload = QString::fromUtf8(AMime->data(ReportFieldMimeType()));
    const qsizetype cut = payload.indexOf(QLatin1Char('\n'));
    if (cut < 0)
        return QString();
    if (AFromGroupPanel)
        *AFromGroupPanel = payload.left(cut) == kFromPanel;
    return payload.mid(cut + 1);
}

// ---------------------------------------------------------------------------
// TReportHeaderView

TReportHeaderView::TReportHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(true);
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// Gives nullptr when no model is set or the model is of another class, so callers test the result.
TReportGridModel *TReportHeaderView::ReportModel() const {
    return qobject_cast<TReportGridModel *>(model());
}

void TReportHeaderView::SetBandsShown(bool AShown) {
    fBands = AShown;
    // Columns stay under their bands.
    setSectionsMovable(!AShown);
    updateGeometry();
    viewport()->update();
}

QSize TReportHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // The upper half is for the bands and the lower for the captions; BandRects and paintSection
    // halve the height to match.
    if (fBands)
        size.setHeight(size.height() * 2);
    return size;
}

// Walks the sections in visual order and joins neighbours of the same band into one run. A hidden
// section does not break a run, but a visible column without a band does, and the same band can
// then appear twice.
std::vector<std::pair<int, QRect>> TReportHeaderView::BandRects() const {
    std::vector<std::pair<int, QRect>> rects;
    const TReportGridModel *m = ReportModel();
    if (!fBands || !m)
        return rects;
    const int half = height() / 2;
    for (int v = 0; v < count(); ++v) {
        const int logical = logicalIndex(v);
        if (isSectionHidden(logical) || logical >= int(m->Columns().size()))
            continue;
        const int band = m->Column(logical).Band;
        if (band < 0 || band >= int(m->Bands().size()))
            continue;
        const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), half);
        // QRect::right() is the last pixel inside: a section 100 wide at 0 ends at 99, and 99 + 1
        // meets a neighbour starting at 100.
        if (!rects.empty() && rects.back().first == band &&
            rects.back().second.right() + 1 >= section.left()) {
            rects.back().second.setRight(section.right());
            continue;
        }
        rects.emplace_back(band, section);
    }
    return rects;
}

void TReportHeaderView::paintSection(QPainter *APainter, const QRect &ARect,
                                     int ALogicalIndex) const {
    const TReportGridModel *m = ReportModel();
    const bool underBand = fBands && m && ALogicalIndex < int(m->Columns().size()) &&
                           m->Column(ALogicalIndex).Band >= 0;
    // A column without a band uses the full height; one under a band gives up the upper half, so
    // of a height of 40 it keeps the lower 20.
    if (!underBand) {
        QHeaderView::paintSection(APainter, ARect, ALogicalIndex);
        return;
    }
    QHeaderView::paintSection(APainter, ARect.adjusted(0, ARect.height() / 2, 0, 0), ALogicalIndex);
}

void TReportHeaderView::paintEvent(QPaintEvent *AEvent) {
    QHeaderView::paintEvent(AEvent);
    const TReportGridModel *m = ReportModel();
    if (!fBands || !m)
        return;
    QPainter painter(viewport());
    // Painted after the base class has drawn the sections, so that the captions lie on top of the
    // upper half.
    for (const auto &[band, rect] : BandRects()) {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.text = m->Bands()[size_t(band)].Caption;
        option.textAlignment = Qt::AlignCenter;
        option.section = band;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

void TReportHeaderView::mousePressEvent(QMouseEvent *AEvent) {
    // -1 stands for no section pressed: another button, or a point outside the sections.
    fPressed =
        AEvent->button() == Qt::LeftButton ? logicalIndexAt(AEvent->position().toPoint()) : -1;
    fPressPos = AEvent->position().toPoint();
    // The release that ends a drag may not arrive here, so each press starts with the flag
    // cleared.
    fDragged = false;
    QHeaderView::mousePressEvent(AEvent);
}

void TReportHeaderView::mouseMoveEvent(QMouseEvent *AEvent) {
    const QPoint pos = AEvent->position().toPoint();
    // With a height of 24 the pointer has left at -7 or 31, but not yet at -6 or 30.
    const bool left = pos.y() < -kLeaveDistance || pos.y() > height() + kLeaveDistance;
    TReportGridModel *m = ReportModel();
    if (fGroupDrag && m && fPressed >= 0 && !fDragged && (AEvent->buttons() & Qt::LeftButton) &&
        left && fPressed < int(m->Columns().size())) {
        fDragged = true;
        // End the header's own move first; a release outside every section
        // is neither a click nor a move to another place.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-10000, -10000),
                            AEvent->globalPosition(), Qt::LeftButton, Qt::NoButton,
                            AEvent->modifiers());
        // Calls the base class directly: this class's own handler would see fDragged and return
        // without ending the move.
        QHeaderView::mouseReleaseEvent(&release);
        auto *drag = new QDrag(this);
        drag->setMimeData(MakeReportFieldMime(m->Column(fPressed).FieldName, false));
        // Cleared after the field name has been read and before exec, which runs its own event
        // loop until the drop.
        fPressed = -1;
        drag->exec(Qt::MoveAction);
        return;
    }
    // The base class has already had its release, so further moves of this press are kept from it.
    if (fDragged)
        return;
    QHeaderView::mouseMoveEvent(AEvent);
}

void TReportHeaderView::mouseReleaseEvent(QMouseEvent *AEvent) {
    if (fDragged) {
        fDragged = false;
        return;
    }
    const int pressed = fPressed;
    // Taken before the base class handles the release, which may complete a move of the section; a
    // changed place then rules out a sort.
    const int visualBefore = pressed >= 0 ? visualIndex(pressed) : -1;
    fPressed = -1;
    QHeaderView::mouseReleaseEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    // A sort needs the release on the pressed section, in its old place and near the press. With a
    // start distance of 10, a shift of 4 and 3 pixels (7) still counts, while 6 and 4 (10) does
    // not.
    if (pressed >= 0 && AEvent->button() == Qt::LeftButton && logicalIndexAt(pos) == pressed &&
        visualIndex(pressed) == visualBefore &&
        (pos - fPressPos).manhattanLength() < QApplication::startDragDistance())
        emit SortClicked(pressed);
}

void TReportHeaderView::dragEnterEvent(QDragEnterEvent *AEvent) {
    bool fromPanel = false;
    // Only a group chip is accepted; a column dragged from a header has nothing to ungroup.
    if (!ReportFieldOfMime(AEvent->mimeData(), &fromPanel).isEmpty() && fromPanel)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TReportHeaderView::dragMoveEvent(QDragMoveEvent *AEvent) {
    bool fromPanel = false;
    if (!ReportFieldOfMime(AEvent->mimeData(), &fromPanel).isEmpty() && fromPanel)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TReportHeaderView::dropEvent(QDropEvent *AEvent) {
    bool fromPanel = false;
    const QString field = ReportFieldOfMime(AEvent->mimeData(), &fromPanel);
    if (field.isEmpty() || !fromPanel) {
        AEvent->ignore();
        return;
    }
    AEvent->acceptProposedAction();
    emit UngroupRequested(field);
}

// ---------------------------------------------------------------------------
// TReportGroupPanel

QString TReportGroupPanel::HintText() {
    // Turkish for "Drag the header of the column you want to group by here".
    return QStringLiteral("Gruplamak istediğiniz sütunun başlığını buraya sürükleyiniz");
}

TReportGroupPanel::TReportGroupPanel(TReportGridModel *AModel, QWidget *parent)
    : QWidget(parent), fModel(AModel) {
    setAcceptDrops(true);
    setAutoFillBackground(true);
    connect(fModel, &TReportGridModel::Regrouped, this, [this] { update(); });
    connect(fModel, &QAbstractItemModel::headerDataChanged, this, [this] { update(); });
}

QSize TReportGroupPanel::sizeHint() const {
    // Matches ChipRects: 4 pixels above a chip, the chip's font height plus 6, and 4 below.
    return QSize(200, fontMetrics().height() + 14);
}

QSize TReportGroupPanel::minimumSizeHint() const {
    return sizeHint();
}

// Lays the chips out from left to right in group order. A text 50 wide gives a chip of 66 at x =
// 6, and the next one starts at 6 + 66 + 6 = 78. A grouped field without a column gets no chip.
std::vector<std::pair<QString, QRect>> TReportGroupPanel::ChipRects() const {
    std::vector<std::pair<QString, QRect>> chips;
    const QFontMetrics fm = fontMetrics();
    int x = 6;
    const int h = fm.height() + 6;
    for (const QString &field : fModel->GroupFields()) {
        const int c = fModel->ColumnOfField(field);
        if (c < 0)
            continue;
        // Measured with the up arrow for either order, so a chip keeps its width when its order
        // turns.
        const QString text = fModel->ColumnCaption(c) + QStringLiteral(" ▲");
        const int w = fm.horizontalAdvance(text) + 16;
        chips.emplace_back(field, QRect(x, 4, w, h));
        x += w + 6;
    }
    return chips;
}

QString TReportGroupPanel::ChipAt(const QPoint &APos) const {
    for (const auto &[field, rect] : ChipRects())
        if (rect.contains(APos))
            return field;
    return QString();
}

int TReportGroupPanel::DropPosition(const QPoint &APos) const {
    const QStringList &fields = fModel->GroupFields();
    // Left of a chip's middle means before that chip. The level is looked up by name, since chips
    // may skip fields and their count is then not the level.
    for (const auto &[field, rect] : ChipRects())
        if (APos.x() < rect.center().x())
            return int(fields.indexOf(field));
    return int(fields.size());
}

bool TReportGroupPanel::DropField(const QString &AFieldName, const QPoint &APos) {
    // Refuses a field this model has no column for, as can happen with a drag from another grid.
    if (fModel->ColumnOfField(AFieldName) < 0)
        return false;
    int position = DropPosition(APos);
    // The field leaves its old level before it takes the new one.
    const int current = int(fModel->GroupFields().indexOf(AFieldName));
    // With groups A, B, C, dropping A between B and C gives position 2. Once A is taken out, C
    // stands at 1, so A goes in at 1 and the order becomes B, A, C.
    if (current >= 0 && current < position)
        --position;
    fModel->GroupBy(AFieldName, position);
    return true;
}

void TReportGroupPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(104));
    const auto chips = ChipRects();
    if (chips.empty()) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         HintText());
        return;
    }
    for (const auto &[field, chip] : chips) {
        const int c = fModel->ColumnOfField(field);
        const bool descending = fModel->GroupOrder(field) == Qt::DescendingOrder;
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = chip;
        option.text =
            fModel->ColumnCaption(c) + (descending ? QStringLiteral(" ▼") : QStringLiteral(" ▲"));
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

void TReportGroupPanel::mousePressEvent(QMouseEvent *AEvent) {
    fPressed =
        AEvent->button() == Qt::LeftButton ? ChipAt(AEvent->position().toPoint()) : QString();
    fPressPos = AEvent->position().toPoint();
}

void TReportGroupPanel::mouseMoveEvent(QMouseEvent *AEvent) {
    // Below the start distance the press can still become a click, which turns the order on
    // release.
    if (fPressed.isEmpty() || !(AEvent->buttons() & Qt::LeftButton) ||
        (AEvent->position().toPoint() - fPressPos).manhattanLength() <
            QApplication::startDragDistance())
        return;
    const QString field = fPressed;
    // Cleared before the drag runs, so that a release afterwards is not taken for a click on the
    // chip.
    fPressed.clear();
    auto *drag = new QDrag(this);
    drag->setMimeData(MakeReportFieldMime(field, true));
    drag->exec(Qt::MoveAction);
}

void TReportGroupPanel::mouseReleaseEvent(QMouseEvent *AEvent) {
    const QString field = fPressed;
    fPressed.clear();
    // A click counts only when it is released on the chip it was pressed on.
    if (field.isEmpty() || ChipAt(AEvent->position().toPoint()) != field)
        return;
    fModel->SetGroupOrder(field, fModel->GroupOrder(field) == Qt::AscendingOrder
                                     ? Qt::DescendingOrder
                                     : Qt::AscendingOrder);
}

void TReportGroupPanel::dragEnterEvent(QDragEnterEvent *AEvent) {
    // The origin is not asked for: a column from the header starts a grouping, and a chip from the
    // strip changes its level.
    if (!ReportFieldOfMime(AEvent->mimeData()).isEmpty())
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TReportGroupPanel::dragMoveEvent(QDragMoveEvent *AEvent) {
    if (!ReportFieldOfMime(AEvent->mimeData()).isEmpty())
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TReportGroupPanel::dropEvent(QDropEvent *AEvent) {
    const QString field = ReportFieldOfMime(AEvent->mimeData());
    // DropField has already regrouped the model when it returns true; the action is accepted only
    // then.
    if (field.isEmpty() || !DropField(field, AEvent->position().toPoint())) {
        AEvent->ignore();
        return;
    }
    AEvent->acceptProposedAction();
}
