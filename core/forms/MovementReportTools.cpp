/*
 * Supplies the shared pieces of a movement statement: date range edits, sums, grid footer, month
 * chart, and the column, menu and export tools. The functions keep no state of their own and work
 * on the edits, data sets and grids handed in. FieldSum and the footer rule both add up through
 * SumOver, so the totals and the footer treat signs alike. PeriodTotals then takes the opening row
 * out again, which the footer does not do. FillColumnList has to run before ApplyColumnList, which
 * reads back the field names stored in the items.
 */
#include "core/forms/MovementReportTools.h"
#include "core/db/DataSet.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/ExportFile.h"
#include "core/ui/Prompt.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <map>

namespace MovementReport {
namespace {
TDecimal Abs(const TDecimal &AValue) {
    return AValue.IsNegative() ? -AValue : AValue;
}

// A value that does not convert counts as a default TDecimal, the same value the sums start from,
// so one odd cell does not stop a footer.
TDecimal DecimalOf(const QVariant &AValue) {
    return TDecimal::FromVariant(AValue).value_or(TDecimal());
}

template <typename TValueAt>
TDecimal SumOver(int ACount, const TValueAt &AValueAt, TSumKind AKind) {
    // The values 5 and -3 give 8 with OfAbsolutes and 2 with AbsoluteOfSum. No rows leave the
    // starting value.
    TDecimal sum;
    for (int i = 0; i < ACount; ++i) {
        const TDecimal v = AValueAt(i);
        sum += AKind == TSumKind::OfAbsolutes ? Abs(v) : v;
    }
    return AKind == TSumKind::OfAbsolutes ? sum : Abs(sum);
}
} // namespace

QDate ParseDate(const QString &AText) {
    return QDate::fromString(AText.trimmed(), ShortDateFormat());
}

QString DateText(const QDate &ADate) {
    return ADate.toString(ShortDateFormat());
}

// AEdit must be one of the two edits, because the comparisons with AIlk decide both the
// replacement date and which side gives way. The texts set here do not raise editingFinished, so
// the rule does not call itself.
void LeaveDate(QLineEdit *AEdit, QLineEdit *AIlk, QLineEdit *ASon, const TDateLeaveRule &ARule) {
    if (!ParseDate(AEdit->text()).isValid()) {
        const QDate today = QDate::currentDate();
        AEdit->setText(
            DateText(AEdit == AIlk && ARule.BadFirst.isValid() ? ARule.BadFirst : today));
    }
    if (!ARule.KeepOrder)
        return;
    const QDate first = ParseDate(AIlk->text());
    const QDate last = ParseDate(ASon->text());
    // The edit that was not left may still hold no date; it is then kept as it is until the user
    // leaves it.
    if (!first.isValid() || !last.isValid() || first <= last)
        return;
    // With 10 typed into the first edit and 5 standing in the last one, both become 10; typing 5
    // into the last one while the first holds 10 makes both 5.
    if (AEdit == AIlk)
        ASon->setText(AIlk->text());
    else
        AIlk->setText(ASon->text());
}

void ConnectDateRange(QObject *AContext, QLineEdit *AIlk, QLineEdit *ASon,
                      const TDateLeaveRule &ARule) {
    // The lambdas hold a copy of the rule but plain pointers to the edits, and each one reads both
    // edits. Neither edit may go away while the other can still be left.
    QObject::connect(AIlk, &QLineEdit::editingFinished, AContext,
                     [=] { LeaveDate(AIlk, AIlk, ASon, ARule); });
    QObject::connect(ASon, &QLineEdit::editingFinished, AContext,
                     [=] { LeaveDate(ASon, AIlk, ASon, ARule); });
}

QString DateRangeError(const QLineEdit *AIlk, const QLineEdit *ASon) {
    if (!ParseDate(AIlk->text()).isValid())
        return QStringLiteral("İlk Tarih Bilgisi Düzgün Girilmemiş.!");
    if (!ParseDate(ASon->text()).isValid())
        return QStringLiteral("Son Tarih Bilgisi Düzgün Girilmemiş.!");
    return QString();
}

TDecimal FieldSum(const TDataSet &ARows, const QString &AField, TSumKind AKind) {
    return SumOver(
        ARows.RecordCount(), [&](int i) { return ARows.Value(i, AField).AsDecimal(); }, AKind);
}

bool HasOpeningRow(const TDataSet &ARows) {
    if (ARows.RecordCount() == 0)
        return false;
    // A null type is ruled out before the comparison, so that a row without a type is not taken
    // for type 0.
    const TField type = ARows.Value(0, QStringLiteral("HAREKETTIPID"));
    return !type.IsNull() && type.AsInteger() == 0;
}

// Takes the opening row's share back out of a sum that includes it. An opening 100 followed by 20
// and 30 sums to 150, and 50 remains for the period.
TDecimal PeriodTotal(const TDataSet &ARows, const QString &AField, TSumKind AKind) {
    TDecimal total = FieldSum(ARows, AField, AKind);
    if (HasOpeningRow(ARows))
        total -= Abs(ARows.Value(0, AField).AsDecimal());
    return total;
}

// Each side loses its own opening amount before the difference is taken. An opening debit of 100,
// then a debit of 50 and a credit of 30, gives 50, 30 and a balance of 20.
TPeriodTotals PeriodTotals(const TDataSet &ARows, const QString &ADebitField,
                           const QString &ACreditField, TSumKind AKind) {
    TPeriodTotals t;
    t.Debit = PeriodTotal(ARows, ADebitField, AKind);
    t.Credit = PeriodTotal(ARows, ACreditField, AKind);
    t.Balance = t.Debit - t.Credit;
    return t;
}

void AddBalanceFooterRule(TReportGridModel *AModel, const QString &ADebitField,
                          const QString &ACreditField, const QString &ABalanceField,
                          const QString &AFormat, TSumKind AKind) {
    // The rule runs after this function has returned, hence the capture by value of the field
    // names, the format and the kind.
    AModel->AddFooterRule([=](TReportSummaryScope &AScope) {
        const TDataSet &data = AScope.Model().Data();
        const std::vector<int> rows = AScope.Rows();
        const auto side = [&](const QString &AField) {
            // Rows() holds row numbers of the data set, so i counts within the scope and rows[i]
            // leads to the record.
            return SumOver(
                int(rows.size()),
                [&](int i) { return DecimalOf(data.Value(rows[size_t(i)], AField).Value()); },
                AKind);
        };
        const TDecimal debit = side(ADebitField);
        const TDecimal credit = side(ACreditField);
        // A level below zero is the footer itself. Groups get only the balance text here, and
        // their debit and credit cells are left alone.
        if (AKind == TSumKind::OfAbsolutes && AScope.Level() < 0) {
            AScope.SetText(ADebitField, FormatFloat(AFormat, debit));
            AScope.SetText(ACreditField, FormatFloat(AFormat, credit));
        }
        // The difference keeps its sign: debit 120 and credit 150 show as -30.
        AScope.SetText(ABalanceField, FormatFloat(AFormat, debit - credit));
    });
}

QLineEdit *TotalEdit(QWidget *AParent, const QString &AName) {
    auto *e = new QLineEdit(AParent);
    e->setObjectName(AName);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

void FillMonthChart(QChartView *AChart, const TDataSet &AMonths, const QString &ATitle,
                    const std::vector<std::pair<QString, QString>> &ASeries) {
    auto *chart = new QChart();
    chart->setTitle(ATitle);
    // Sorts row numbers by month without touching the data set; AY values 3, 1, 2 are walked as
    // rows 1, 2, 0. The multimap keeps rows that share a month. Bars and labels both walk it,
    // which keeps them in step.
    std::multimap<int, int> byMonth;
    for (int i = 0; i < AMonths.RecordCount(); ++i)
        byMonth.emplace(AMonths.Value(i, QStringLiteral("AY")).AsInteger(), i);
    auto *series = new QBarSeries(chart);
    for (const auto &[caption, field] : ASeries) {
        auto *set = new QBarSet(caption);
        for (const auto &[month, row] : byMonth)
            set->append(AMonths.Value(row, field).AsFloat());
        series->append(set);
    }
    QStringList labels;
    for (const auto &[month, row] : byMonth)
        labels << AMonths.Value(row, QStringLiteral("AYACIKLAMA")).AsString();
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto *axisX = new QBarCategoryAxis(chart);
    axisX->append(labels);
    chart->addAxis(axisX, Qt::AlignBottom);
    // An axis can be attached only once the series and the axis both belong to the chart, so
    // addSeries and addAxis come first.
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis(chart);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // setChart gives the new chart to the view and releases the old one to the caller, so the old
    // one is fetched before and deleted after the exchange.
    QChart *old = AChart->chart();
    AChart->setChart(chart);
    delete old;
}

QString PreviewHeader(const QString &ATitle, const QString &AName, const QString &AIlk,
                      const QString &ASon) {
    const QString line =
        AName + QStringLiteral(" (") + AIlk + QStringLiteral(" - ") + ASon + QStringLiteral(")");
    return TurkishToAscii(ATitle).toUpper() + QStringLiteral("\n\n") +
           TurkishToAscii(line).toUpper();
}

void Preview(TReportGrid *AGrid, const QString &ATitle, const QString &AName, const QString &AIlk,
             const QString &ASon) {
    AGrid->PrintSettings().HeaderCentre = PreviewHeader(ATitle, AName, AIlk, ASon);
    AGrid->PrintPreview();
}

// AExtension shapes the filter and the suggested name only; the content is written as Xlsx
// whatever it says.
void ExportGrid(TReportGrid *AGrid, const QString &AExtension) {
    const QString file =
        AskExportFile(QStringLiteral("Excel'e Gönder"),
                      QStringLiteral("Excel Dosyası (*%1);;Tüm Dosyalar (*)").arg(AExtension),
                      AGrid->window()->windowTitle(), AExtension);
    if (file.isEmpty())
        return;
    QString error;
    if (!AGrid->Export(TGridExportFormat::Xlsx, file, &error))
        Prompt().ErrorBox(error);
    else
        ShowExportSaved(file);
}

// AList is set before the panel is returned and belongs to it. The button only calls AOnOk, so
// hiding the panel again is up to the callback.
QWidget *ColumnChooser(QWidget *AParent, QListWidget *&AList, const QString &AListName,
                       const std::function<void()> &AOnOk) {
    auto *panel = new QWidget(AParent);
    auto *layout = new QVBoxLayout(panel);
    AList = new QListWidget(panel);
    AList->setObjectName(AListName);
    layout->addWidget(AList);
    auto *ok = new QPushButton(QStringLiteral("Tamam"), panel);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, panel, AOnOk);
    panel->hide();
    return panel;
}

void FillColumnList(QListWidget *AList, TReportGrid *AGrid, const QStringList &AOffered) {
    AList->clear();
    for (const TReportColumn &c : AGrid->Model()->Columns()) {
        // Without AOffered a column is skipped when it is hidden and its caption is empty or just
        // its field name. A hidden column with a real caption stays on offer, so the user can
        // bring it in.
        if (AOffered.isEmpty() ? (!c.Visible && (c.Caption.isEmpty() || c.Caption == c.FieldName))
                               : !AOffered.contains(c.FieldName, Qt::CaseInsensitive))
            continue;
        auto *item = new QListWidgetItem(c.Caption, AList);
        item->setData(Qt::UserRole, c.FieldName);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The tick comes from the view's present state, not from the column's Visible flag tested
        // above.
        item->setCheckState(AGrid->View()->IsColumnVisible(c.FieldName) ? Qt::Checked
                                                                        : Qt::Unchecked);
    }
}

void ApplyColumnList(QListWidget *AList, TReportGrid *AGrid) {
    for (int i = 0; i < AList->count(); ++i) {
        QListWidgetItem *item = AList->item(i);
        AGrid->View()->SetColumnVisible(item->data(Qt::UserRole).toString(),
                                        item->checkState() == Qt::Checked);
    }
}

QAction *MenuItem(QMenu *AMenu, const QString &ACaption, const QKeySequence &AKey,
                  const std::function<void()> &AWork) {
    QAction *a = AMenu->addAction(ACaption);
    a->setShortcut(AKey);
    QObject::connect(a, &QAction::triggered, AMenu, AWork);
    return a;
}

void AddGroupMenuItems(QMenu *AMenu, TReportGrid *AGrid,
                       const std::function<void()> &AShowColumns) {
    // The actions keep a plain pointer to the grid, so the grid has to live as long as the menu
    // can be used.
    MenuItem(AMenu, QStringLiteral("Tümünü Göster"), QKeySequence(QStringLiteral("Ctrl+G")),
             [AGrid] { AGrid->View()->ExpandAll(); });
    MenuItem(AMenu, QStringLiteral("Tümünü Gizle"), QKeySequence(QStringLiteral("Ctrl+H")),
             [AGrid] { AGrid->View()->CollapseAll(); });
    if (AShowColumns)
        MenuItem(AMenu, QStringLiteral("Sütun Göster / Gizle"),
                 QKeySequence(QStringLiteral("Ctrl+U")), AShowColumns);
}

} // namespace MovementReport
