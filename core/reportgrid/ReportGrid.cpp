/*
 * Keeps a report's grids and other widgets as numbered levels in a stack, with a tab bar listing
 * the visible ones. fLevels and fActive hold the state; when a change affects the tabs, UpdateTabs
 * rebuilds them and shows the active level's widget, and a click on a tab comes back through
 * SetActiveLevel. Printing and export take a sheet from the active level's view and hand it on.
 * Layouts are stored by level number, so a report has to add its levels in the same order before
 * it restores them.
 */
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/widgets/ListGrid.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

TReportGrid::TReportGrid(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fTabs = new QTabBar(this);
    fTabs->setObjectName(QStringLiteral("tabLevels"));
    fTabs->setExpanding(false);
    fStack = new QStackedWidget(this);
    layout->addWidget(fTabs);
    layout->addWidget(fStack, 1);
    connect(fTabs, &QTabBar::currentChanged, this, [this](int ATab) {
        // UpdateTabs sets fSyncing while it rebuilds the bar, and the bar reports -1 when no tab
        // is left; neither is a choice of the user.
        if (fSyncing || ATab < 0)
            return;
        // The tab number differs from the level number once a level is hidden: with level 1 of
        // three hidden, tab 1 carries level 2.
        SetActiveLevel(fTabs->tabData(ATab).toInt());
    });
    AddLevel(QString());
}

TReportGrid::~TReportGrid() = default;

TReportGridView *TReportGrid::View(int ALevel) const {
    return ALevel >= 0 && ALevel < int(fLevels.size()) ? fLevels[size_t(ALevel)].View : nullptr;
}

TReportGridModel *TReportGrid::Model(int ALevel) const {
    TReportGridView *view = View(ALevel);
    return view ? view->Model() : nullptr;
}

int TReportGrid::AddLevel(const QString &ACaption) {
    auto *view = new TReportGridView(fStack);
    view->setObjectName(QStringLiteral("grdLevel%1").arg(fLevels.size()));
    view->SetEmptyText(fEmptyText);
    fStack->addWidget(view);
    fLevels.push_back(TLevel{ACaption, view, view, true});
    UpdateTabs();
    return int(fLevels.size()) - 1;
}

int TReportGrid::AddLevelWidget(const QString &ACaption, QWidget *AWidget) {
    AWidget->setParent(fStack);
    fStack->addWidget(AWidget);
    // The null View makes printing, export, the empty text and the layouts pass this level over.
    // The stack is now the widget's parent and owns it.
    fLevels.push_back(TLevel{ACaption, AWidget, nullptr, true});
    UpdateTabs();
    return int(fLevels.size()) - 1;
}

QString TReportGrid::LevelCaption(int ALevel) const {
    return ALevel >= 0 && ALevel < int(fLevels.size()) ? fLevels[size_t(ALevel)].Caption
                                                       : QString();
}

void TReportGrid::SetLevelCaption(int ALevel, const QString &ACaption) {
    if (ALevel < 0 || ALevel >= int(fLevels.size()))
        return;
    fLevels[size_t(ALevel)].Caption = ACaption;
    UpdateTabs();
}

void TReportGrid::SetLevelVisible(int ALevel, bool AVisible) {
    if (ALevel < 0 || ALevel >= int(fLevels.size()))
        return;
    fLevels[size_t(ALevel)].Visible = AVisible;
    // Hiding the active level hands over to the first visible one: with level 1 active and 0 and 2
    // visible, level 0 takes its place.
    if (!AVisible && fActive == ALevel)
        for (size_t i = 0; i < fLevels.size(); ++i)
            if (fLevels[i].Visible) {
                fActive = int(i);
                break;
            }
    UpdateTabs();
}

bool TReportGrid::LevelVisible(int ALevel) const {
    return ALevel >= 0 && ALevel < int(fLevels.size()) && fLevels[size_t(ALevel)].Visible;
}

void TReportGrid::SetActiveLevel(int ALevel) {
    if (ALevel < 0 || ALevel >= int(fLevels.size()) || ALevel == fActive)
        return;
    fActive = ALevel;
    UpdateTabs();
    emit ActiveLevelChanged(fActive);
}

void TReportGrid::UpdateTabs() {
    // Removing and adding tabs makes the bar emit currentChanged. Without this flag the first
    // addTab would report a tab whose data is not set yet, which reads as level 0, and fActive
    // could be overwritten during the rebuild.
    fSyncing = true;
    while (fTabs->count() > 0)
        fTabs->removeTab(0);
    int visible = 0;
    for (size_t i = 0; i < fLevels.size(); ++i) {
        if (!fLevels[i].Visible)
            continue;
        const int tab = fTabs->addTab(fLevels[i].Caption);
        fTabs->setTabData(tab, int(i));
        if (int(i) == fActive)
            fTabs->setCurrentIndex(tab);
        ++visible;
    }
    fTabs->setVisible(visible > 1);
    if (fActive >= 0 && fActive < int(fLevels.size()))
        fStack->setCurrentWidget(fLevels[size_t(fActive)].Widget);
    fSyncing = false;
}

void TReportGrid::SetEmptyText(const QString &AText) {
    fEmptyText = AText;
    for (const TLevel &level : fLevels)
        if (level.View)
            level.View->SetEmptyText(AText);
}

int TReportGrid::Print(QPrinter &APrinter) const {
    TReportGridView *view = ActiveView();
    if (!view)
        return 0;
    return PrintGridSheet(APrinter, view->Sheet(true), fPrint);
}

void TReportGrid::PrintPreview() {
    if (!ActiveView())
        return;
    // Declared before the dialog, so that it outlives the dialog, which keeps a pointer to it.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(GridPrintPreviewCaption());
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *APrinter) { Print(*APrinter); });
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

bool TReportGrid::Export(TGridExportFormat AFormat, const QString &AFileName,
                         QString *AError) const {
    TReportGridView *view = ActiveView();
    if (!view)
        return false;
    // Here false asks for the sheet with every group open; Print passes true to get the groups as
    // they stand.
    return ExportGridSheet(view->Sheet(false), AFormat, AFileName, AError);
}

namespace {
QString LevelGroup(const QString &AKey, size_t ALevel) {
    return AKey + QStringLiteral("/Level") + QString::number(ALevel);
}
} // namespace

void TReportGrid::SaveLayout(const QString &AKey) const {
    if (AKey.isEmpty())
        return;
    std::unique_ptr<QSettings> store = OpenGridLayoutStore();
    for (size_t i = 0; i < fLevels.size(); ++i) {
        if (!fLevels[i].View)
            continue;
        // Clears what an earlier save left in the group, so that a key the view no longer writes
        // cannot come back on restore.
        store->remove(LevelGroup(AKey, i));
        store->beginGroup(LevelGroup(AKey, i));
        fLevels[i].View->SaveLayout(*store);
        store->endGroup();
    }
    store->sync();
}

bool TReportGrid::RestoreLayout(const QString &AKey) {
    if (AKey.isEmpty())
        return false;
    std::unique_ptr<QSettings> store = OpenGridLayoutStore();
    bool any = false;
    for (size_t i = 0; i < fLevels.size(); ++i) {
        if (!fLevels[i].View)
            continue;
        store->beginGroup(LevelGroup(AKey, i));
        // The call stands left of the ||, so a level is still restored after an earlier one has
        // succeeded.
        any = fLevels[i].View->RestoreLayout(*store) || any;
        store->endGroup();
    }
    return any;
}
