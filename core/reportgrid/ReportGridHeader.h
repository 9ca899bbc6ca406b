#pragma once
#include <QHeaderView>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

class QMimeData;
class TReportGridModel;

// The drag format of a report grid's column or group: the field name, and
// whether it comes from the header or from the group panel.
QString ReportFieldMimeType();
QMimeData *MakeReportFieldMime(const QString &AFieldName, bool AFromGroupPanel);
// The field a drag carries, "" when it is none of ours.
QString ReportFieldOfMime(const QMimeData *AMime, bool *AFromGroupPanel = nullptr);

// The column header of a report grid. With bands it is two rows high and
// paints each band's caption across its columns; sections then stay in place.
// A section dragged up (or down) out of the header becomes a drag of its
// field, which the group panel takes to group by it; a group dropped back on
// the header is ungrouped.
class TReportHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TReportHeaderView(QWidget *parent = nullptr);

    void SetBandsShown(bool AShown);
    bool BandsShown() const { return fBands; }
    void SetGroupDragEnabled(bool AEnabled) { fGroupDrag = AEnabled; }

    // The band runs as painted: band index and the rectangle of its caption,
    // in viewport coordinates.
    std::vector<std::pair<int, QRect>> BandRects() const;

    QSize sizeHint() const override;

signals:
    // A click that sorts (not the end of a drag).
    void SortClicked(int ALogicalIndex);
    // A group chip was dropped on the header.
    void UngroupRequested(const QString &AFieldName);

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void paintSection(QPainter *APainter, const QRect &ARect, int ALogicalIndex) const override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;

private:
    TReportGridModel *ReportModel() const;

    bool fBands = false;
    bool fGroupDrag = true;
    int fPressed = -1;
    QPoint fPressPos;
    bool fDragged = false;
};

// The strip above a report grid where columns are dropped to group by them:
// one chip per grouped field, outermost first. A click on a chip turns the
// group's order; a chip dragged back to the header ends that grouping, one
// dragged along the strip moves it to another level.
class TReportGroupPanel : public QWidget {
    Q_OBJECT
public:
    explicit TReportGroupPanel(TReportGridModel *AModel, QWidget *parent = nullptr);

    // The chips as painted: field and rectangle.
    std::vector<std::pair<QString, QRect>> ChipRects() const;
    // The group level a field dropped at the point takes.
    int DropPosition(const QPoint &APos) const;
    // Groups by AFieldName at the level the point gives (the drop of a drag).
    bool DropField(const QString &AFieldName, const QPoint &APos);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text of the empty strip.
    static QString HintText();

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;

private:
    QString ChipAt(const QPoint &APos) const;

    TReportGridModel *fModel;
    QString fPressed;
    QPoint fPressPos;
};
