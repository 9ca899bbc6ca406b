#pragma once
#include <QString>
#include <QWidget>
#include <map>

class QLineEdit;
class TReportGridModel;
class TReportHeaderView;

// The filter row of a report grid: an edit over each shown column. What is
// typed into one filters the rows by that column's shown text once the edit
// is left or Enter is pressed (TReportGridModel::SetFilter); an emptied edit
// takes its filter away. The edits follow the columns' places and widths.
class TReportFilterBar : public QWidget {
    Q_OBJECT
public:
    TReportFilterBar(TReportGridModel *AModel, TReportHeaderView *AHeader,
                     QWidget *parent = nullptr);

    // The edit of a field's column ("edtFilter" + field name), nullptr for
    // a field no column shows.
    QLineEdit *Edit(const QString &AFieldName) const;
    // The edits laid over the columns as they stand; the texts from the model.
    void Relayout();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    TReportGridModel *fModel;
    TReportHeaderView *fHeader;
    std::map<QString, QLineEdit *> fEdits; // upper-cased field name
};
