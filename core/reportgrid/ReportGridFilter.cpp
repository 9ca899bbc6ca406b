/*
 * Lays a line edit over each column in view and carries filter texts both ways between the edits
 * and the model. Relayout does the work, run by the header's and model's signals and by a resize
 * of the bar. An edit is made when its field is first met and kept in fEdits under the upper-cased
 * name; later it is only hidden or shown again.
 */
#include "core/reportgrid/ReportGridFilter.h"
#include "core/reportgrid/ReportGridHeader.h"
#include "core/reportgrid/ReportGridModel.h"

#include <QLineEdit>
#include <QResizeEvent>
#include <algorithm>
#include <set>

TReportFilterBar::TReportFilterBar(TReportGridModel *AModel, TReportHeaderView *AHeader,
                                   QWidget *parent)
    : QWidget(parent), fModel(AModel), fHeader(AHeader) {
    setObjectName(QStringLiteral("pnlFilter"));
    connect(fHeader, &QHeaderView::sectionResized, this, [this] { Relayout(); });
    connect(fHeader, &QHeaderView::sectionMoved, this, [this] { Relayout(); });
    connect(fHeader, &QHeaderView::geometriesChanged, this, [this] { Relayout(); });
    connect(fModel, &QAbstractItemModel::modelReset, this, [this] { Relayout(); });
    connect(fModel, &QAbstractItemModel::headerDataChanged, this, [this] { Relayout(); });
}

QLineEdit *TReportFilterBar::Edit(const QString &AFieldName) const {
    const auto it = fEdits.find(AFieldName.toUpper());
    return it == fEdits.end() ? nullptr : it->second;
}

QSize TReportFilterBar::sizeHint() const {
    // No layout manages the edits, so the height is taken from a temporary line edit.
    return QSize(QWidget::sizeHint().width(), QLineEdit().sizeHint().height());
}

void TReportFilterBar::resizeEvent(QResizeEvent *AEvent) {
    QWidget::resizeEvent(AEvent);
    Relayout();
}

void TReportFilterBar::Relayout() {
    std::set<QString> shown;
    // The header lies in the tree beside this bar: its left edge as seen here.
    const int left = mapFromGlobal(fHeader->mapToGlobal(QPoint(0, 0))).x();
    for (int c = 0; c < fModel->columnCount(); ++c) {
        const TReportColumn &column = fModel->Column(c);
        const QString key = column.FieldName.toUpper();
        // This is a reference into the map: a field met for the first time gets a null entry,
        // which the block below fills.
        QLineEdit *&edit = fEdits[key];
        if (!edit) {
            edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("edtFilter") + column.FieldName);
            const QString field = column.FieldName;
            auto apply = [this, field] {
                if (QLineEdit *e = Edit(field))
                    fModel->SetFilter(field, e->text());
            };
            connect(edit, &QLineEdit::editingFinished, this, apply);
        }
        // An edit with the focus keeps its text, as typing reaches the model only when editing
        // finishes.
        if (edit->text() != fModel->Filter(column.FieldName) && !edit->hasFocus())
            edit->setText(fModel->Filter(column.FieldName));
        if (fHeader->isSectionHidden(c) || !column.Visible) {
            edit->hide();
            continue;
        }
        // Only the part of a column the tree shows: the rest scrolls in with it.
        const int from = std::max(0, left + fHeader->sectionViewportPosition(c));
        // With the header's left edge at 20, a section at -50 that is 100 wide spans -30 to 70, so
        // its edit covers 0 to 70.
        const int to =
            std::min(width(), left + fHeader->sectionViewportPosition(c) + fHeader->sectionSize(c));
        if (to - from < 8) {
            edit->hide();
            continue;
        }
        shown.insert(key);
        edit->setGeometry(from, 0, to - from, height());
        edit->show();
    }
    // The loop above does not visit edits whose field has left the model's columns, so they are
    // hidden here.
    for (auto &[key, edit] : fEdits)
        if (!shown.count(key) && edit)
            edit->hide();
}
