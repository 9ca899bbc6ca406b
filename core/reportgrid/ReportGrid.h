#pragma once
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/ReportGridPrint.h"

#include <QString>
#include <QWidget>
#include <vector>

class QPrinter;
class QStackedWidget;
class QTabBar;
class TReportGridModel;
class TReportGridView;

// The grid of a report form. It has one level (a TReportGridView) to begin
// with; reports with several result sets or a chart add levels, shown as tabs
// above the grid while more than one is visible. Printing and the exports act
// on the active level.
class TReportGrid : public QWidget {
    Q_OBJECT
public:
    explicit TReportGrid(QWidget *parent = nullptr);
    ~TReportGrid() override;

    // A grid level; nullptr for a level that is a widget of the report's own.
    TReportGridView *View(int ALevel = 0) const;
    TReportGridModel *Model(int ALevel = 0) const;
    int LevelCount() const { return int(fLevels.size()); }
    int AddLevel(const QString &ACaption);
    int AddLevelWidget(const QString &ACaption, QWidget *AWidget);
    QString LevelCaption(int ALevel) const;
    void SetLevelCaption(int ALevel, const QString &ACaption);
    void SetLevelVisible(int ALevel, bool AVisible);
    bool LevelVisible(int ALevel) const;

    int ActiveLevel() const { return fActive; }
    void SetActiveLevel(int ALevel);
    TReportGridView *ActiveView() const { return View(fActive); }

    // The empty text of every grid level, also of levels added later.
    void SetEmptyText(const QString &AText);

    TGridPrintSettings &PrintSettings() { return fPrint; }
    const TGridPrintSettings &PrintSettings() const { return fPrint; }
    // The active grid as shown (open and closed groups). Returns the pages.
    int Print(QPrinter &APrinter) const;
    // The preview window, maximised; it prints from there.
    void PrintPreview();
    // The active grid, every group open and every row, as shown texts.
    bool Export(TGridExportFormat AFormat, const QString &AFileName,
                QString *AError = nullptr) const;

    // The layouts of all grid levels, under the form's name, in the layout
    // store of the user (core/widgets/ListGrid.h).
    void SaveLayout(const QString &AKey) const;
    bool RestoreLayout(const QString &AKey);

signals:
    void ActiveLevelChanged(int ALevel);

private:
    void UpdateTabs();

    QTabBar *fTabs;
    QStackedWidget *fStack;
    struct TLevel {
        QString Caption;
        QWidget *Widget;
        TReportGridView *View; // nullptr for a widget level
        bool Visible = true;
    };
    std::vector<TLevel> fLevels;
    int fActive = 0;
    TGridPrintSettings fPrint;
    QString fEmptyText;
    bool fSyncing = false;
};
