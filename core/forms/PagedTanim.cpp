/*
 * Keeps one TTanimSheet of optional routines per tab index and calls them for the whole card or
 * for the page in view. Set and Add fill the list, and ActiveIndex turns the current tab into an
 * index that is valid for it. Guard watches the tab changes and remembers in fPageIndex the last
 * page that was accepted.
 */
#include "core/forms/PagedTanim.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QTabWidget>
#include <algorithm>

TTanimSheets::TTanimSheets(TfrmTanim &ACard, ITanimPageHost &AHost) : fCard(ACard), fHost(AHost) {}

void TTanimSheets::Set(int AIndex, TTanimSheet ASheet) {
    if (AIndex < 0)
        return;
    // Indexes skipped over get empty sheets, whose missing routines the loops below pass by.
    if (size_t(AIndex) >= fSheets.size())
        fSheets.resize(size_t(AIndex) + 1);
    fSheets[size_t(AIndex)] = std::move(ASheet);
}

void TTanimSheets::Add(TTanimPage *APage) {
    // The tab and the sheet must share one index. insertTab appends when the index lies beyond the
    // last tab, so pages are to be added in ascending order.
    fCard.pgMain->insertTab(APage->Def().Index, APage, APage->Def().Caption);
    Set(APage->Def().Index, SheetOf(APage));
    fPages.push_back(APage);
}

TTanimSheet &TTanimSheets::At(int AIndex) {
    if (AIndex < 0 || size_t(AIndex) >= fSheets.size())
        fSheets.resize(size_t(std::max(AIndex, 0)) + 1);
    return fSheets[size_t(AIndex)];
}

int TTanimSheets::ActiveIndex() const {
    const int index = fCard.pgMain->currentIndex();
    return index >= 0 && size_t(index) < fSheets.size() ? index : 0;
}

bool TTanimSheets::IsActive(const QWidget *APage) const {
    const QWidget *current = fCard.pgMain->currentWidget();
    return APage && current && (current == APage || current->isAncestorOf(APage));
}

void TTanimSheets::ClearAll() {
    for (const TTanimSheet &sheet : fSheets)
        if (sheet.Clear)
            sheet.Clear();
}

void TTanimSheets::LoadAll() {
    for (const TTanimSheet &sheet : fSheets)
        if (sheet.Load)
            sheet.Load();
}

void TTanimSheets::CloseLists() {
    for (TTanimPage *page : fPages)
        page->CloseList();
}

void TTanimSheets::Close() {
    for (const TTanimSheet &sheet : fSheets)
        if (sheet.Close)
            sheet.Close();
}

// The signal arrives when the tab has already changed, so a refusal means going back to
// fPageIndex. Moving from page 0 to page 2 without a record ends on page 0 again.
void TTanimSheets::Guard(const QString &ANoRecord, TGuardKind AKind,
                         std::function<void(int)> AEntered, std::function<void(int)> AChanging) {
    fPageIndex = fCard.pgMain->currentIndex();
    QObject::connect(fCard.pgMain, &QTabWidget::currentChanged, &fCard,
                     [this, ANoRecord, AKind, AEntered, AChanging](int AIndex) {
                         if (fReverting)
                             return;
                         if (AChanging)
                             AChanging(AIndex);
                         if (AIndex != 0 && fHost.ParentID().isEmpty()) {
                             // Going back raises currentChanged once more, and the flag makes the
                             // handler ignore it. The message comes last, when the old page is
                             // already in view.
                             fReverting = true;
                             fCard.pgMain->setCurrentIndex(fPageIndex);
                             fReverting = false;
                             if (AKind == TGuardKind::Warning)
                                 ShowMessageForm(ANoRecord, mtWarning);
                             else
                                 Prompt().SystemMessage(ANoRecord);
                             return;
                         }
                         fPageIndex = AIndex;
                         if (AEntered)
                             AEntered(AIndex);
                     });
}
