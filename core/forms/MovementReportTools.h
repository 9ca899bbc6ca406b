#pragma once
#include "core/text/Decimal.h"

#include <QDate>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QChartView;
class QLineEdit;
class QListWidget;
class QMenu;
class QObject;
class QWidget;
class TDataSet;
class TReportGrid;
class TReportGridModel;

// What the movement report pages of the cards share (the stock card's and the
// account card's): a date range, a statement whose first row may carry the
// balance brought into the range, a monthly summary with its bar chart, the
// preview with the statement's header, the column chooser and the export.
namespace MovementReport {

// A date edit's text as a date in the short date format; invalid when it is none.
QDate ParseDate(const QString &AText);
QString DateText(const QDate &ADate);

// What leaving a date edit of a range does with a text that is no date: the
// first edit gets BadFirst (invalid: today), the last one today. With
// KeepOrder a first date later than the last then moves the edit not left to
// the one left.
struct TDateLeaveRule {
    QDate BadFirst;
    bool KeepOrder = false;
};
void LeaveDate(QLineEdit *AEdit, QLineEdit *AIlk, QLineEdit *ASon, const TDateLeaveRule &ARule);
// Puts the rule on both edits' leaving.
void ConnectDateRange(QObject *AContext, QLineEdit *AIlk, QLineEdit *ASon,
                      const TDateLeaveRule &ARule);
// The first date check of "Rapor Al" that fails, by its text; empty when both pass.
QString DateRangeError(const QLineEdit *AIlk, const QLineEdit *ASon);

// How a statement adds up a column: each value's absolute value (a stock
// return booked with a negative quantity still is a movement), or the
// absolute value of the plain sum (the account's debit and credit).
enum class TSumKind { OfAbsolutes, AbsoluteOfSum };
TDecimal FieldSum(const TDataSet &ARows, const QString &AField, TSumKind AKind);
// Whether the first row is the balance brought forward (movement type 0).
bool HasOpeningRow(const TDataSet &ARows);
// A column's total over the range itself: the sum less the opening row's
// absolute value.
TDecimal PeriodTotal(const TDataSet &ARows, const QString &AField, TSumKind AKind);

// "Dönem İçi Toplam": what went on each side in the range, and their difference.
struct TPeriodTotals {
    TDecimal Debit;
    TDecimal Credit;
    TDecimal Balance;
};
TPeriodTotals PeriodTotals(const TDataSet &ARows, const QString &ADebitField,
                           const QString &ACreditField, TSumKind AKind);

// The footer and every group of a statement grid show under ABalanceField the
// debit side less the credit side, both added up as AKind says. With
// OfAbsolutes the footer's own two sums become the absolute ones as well.
void AddBalanceFooterRule(TReportGridModel *AModel, const QString &ADebitField,
                          const QString &ACreditField, const QString &ABalanceField,
                          const QString &AFormat, TSumKind AKind);

// A read-only amount under a statement.
QLineEdit *TotalEdit(QWidget *AParent, const QString &AName);

// The monthly bar chart: one bar set per (caption, field) over the months in
// the order of AY, labelled with AYACIKLAMA, the values on the bars. An empty
// set gives an empty chart.
void FillMonthChart(QChartView *AChart, const TDataSet &AMonths, const QString &ATitle,
                    const std::vector<std::pair<QString, QString>> &ASeries);

// The centre of a statement's page header: the title, an empty line, and the
// name with the range, both through TurkishToAscii and in capitals.
QString PreviewHeader(const QString &ATitle, const QString &AName, const QString &AIlk,
                      const QString &ASon);
void Preview(TReportGrid *AGrid, const QString &ATitle, const QString &AName, const QString &AIlk,
             const QString &ASon);

// "Excel'e Gönder": asks for a file ("Excel Dosyası|*.xls|Tüm Dosyalar|*.*")
// and writes the grid's active level there as a spreadsheet, with every row
// and every group open, under the name given and AExtension. Errors go to
// the error box.
void ExportGrid(TReportGrid *AGrid, const QString &AExtension);

// The column chooser: a check list and "Tamam", hidden until asked for.
QWidget *ColumnChooser(QWidget *AParent, QListWidget *&AList, const QString &AListName,
                       const std::function<void()> &AOnOk);
// The columns offered by caption, ticked when they show. Without AOffered
// every column but the hidden key columns (those without a caption of
// their own).
void FillColumnList(QListWidget *AList, TReportGrid *AGrid, const QStringList &AOffered = {});
// Each listed column shown when it is ticked and hidden when not.
void ApplyColumnList(QListWidget *AList, TReportGrid *AGrid);

QAction *MenuItem(QMenu *AMenu, const QString &ACaption, const QKeySequence &AKey,
                  const std::function<void()> &AWork);
// "Tümünü Göster" (Ctrl+G), "Tümünü Gizle" (Ctrl+H) and, with AShowColumns,
// "Sütun Göster / Gizle" (Ctrl+U).
void AddGroupMenuItems(QMenu *AMenu, TReportGrid *AGrid, const std::function<void()> &AShowColumns);

} // namespace MovementReport
