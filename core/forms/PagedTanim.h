#pragma once
#include "core/forms/TanimPage.h"

#include <QLineEdit>
#include <QTabWidget>
#include <vector>

// The page dispatch of a paged card, apart from the card's base class: which
// sheet is in view, what each of the card's buttons does there, and the
// guard that keeps the user on the first page while no record is loaded.
class TTanimSheets {
public:
    // How the guard tells the user that a record must be loaded first.
    enum class TGuardKind { Warning, SystemMessage };

    TTanimSheets(TfrmTanim &ACard, ITanimPageHost &AHost);

    // The sheet of page AIndex of pgMain (0 is the card's own first page).
    void Set(int AIndex, TTanimSheet ASheet);
    // A page of the mechanism at its index: the tab inserted with its caption
    // and its sheet set.
    void Add(TTanimPage *APage);
    TTanimSheet &At(int AIndex);
    // The page in view; the first one while pgMain shows none of the sheets.
    int ActiveIndex() const;
    TTanimSheet &Active() { return At(ActiveIndex()); }
    bool OnFirstPage() const { return ActiveIndex() == 0; }
    // The page in view holds APage.
    bool IsActive(const QWidget *APage) const;

    // Every sheet's clear and load routine, in page order.
    void ClearAll();
    void LoadAll();
    // The pages of the mechanism show nothing until a record is loaded again.
    void CloseLists();
    // The card closes.
    void Close();

    // From now on a page other than the first one opens only while the card
    // has a record; otherwise the card stays where it was and ANoRecord is
    // told. AChanging runs first for every change asked for, AEntered for
    // every change that stands.
    void Guard(const QString &ANoRecord, TGuardKind AKind,
               std::function<void(int AIndex)> AEntered = {},
               std::function<void(int AIndex)> AChanging = {});

private:
    TfrmTanim &fCard;
    ITanimPageHost &fHost;
    std::vector<TTanimSheet> fSheets;
    std::vector<TTanimPage *> fPages;
    int fPageIndex = 0;
    bool fReverting = false;
};

// One host for the cards whose pages hold rows of the card's record (the
// account, branch, bank and chemical type cards): a card derives from
// TPagedTanim<its base> and gets the page host, the dispatch of every button
// to the page in view, the after-save step of the pages and the guard. On the
// first page the buttons do what the card's base does, through the Main...
// functions a card overrides for its own first page.
template <typename TBase> class TPagedTanim : public TBase, public virtual ITanimPageHost {
public:
    explicit TPagedTanim(QWidget *AParent = nullptr, TConnection *AConn = nullptr)
        : TBase(AParent, AConn), fSheets(*this, *this) {}

    // ITanimPageHost
    TfrmTanim &CardForm() override { return *this; }
    QString ParentID() const override { return this->edtID->text().trimmed(); }
    bool IsActivePage(const QWidget *APage) const override { return fSheets.IsActive(APage); }
    // The checks of every save of the card, whatever its page.
    bool SaveProlog() override { return TfrmTanim::btnSaveClick(); }
    void AfterPageSave() override { this->NewOrAlert(); }

    TTanimSheets &Sheets() { return fSheets; }

    void Clear() override {
        if (fSheets.OnFirstPage())
            MainClear();
        else if (fSheets.Active().Clear)
            fSheets.Active().Clear();
    }
    void btnNewClick() override {
        if (fSheets.OnFirstPage())
            MainNew();
        else if (fSheets.Active().New)
            fSheets.Active().New();
    }
    bool btnSaveClick() override {
        if (fSheets.OnFirstPage())
            return MainSave();
        // The pages run the checks themselves; a page with nothing to save
        // still runs them, as every save of the card does.
        if (fSheets.Active().Save)
            return fSheets.Active().Save();
        SaveProlog();
        return false;
    }
    void btnDeleteClick() override {
        if (fSheets.OnFirstPage())
            TBase::btnDeleteClick();
        else if (fSheets.Active().Delete)
            fSheets.Active().Delete();
    }
    void btnCancelClick() override {
        if (fSheets.OnFirstPage())
            TBase::btnCancelClick();
        else if (fSheets.Active().Cancel)
            fSheets.Active().Cancel();
    }
    void btnFirstClick() override { Navigate(ntFirst); }
    void btnPriorClick() override { Navigate(ntPrior); }
    void btnNextClick() override { Navigate(ntNext); }
    void btnLastClick() override { Navigate(ntLast); }
    // Every page starts empty for the record, then reads its rows.
    void spBrowseAfterScroll() override {
        fSheets.ClearAll();
        TBase::spBrowseAfterScroll();
        fSheets.LoadAll();
    }
    void FormClose() override {
        fSheets.Close();
        TBase::FormClose();
    }

protected:
    // The first page's own clearing, new record and save.
    virtual void MainClear() { TBase::Clear(); }
    virtual void MainNew() { TBase::btnNewClick(); }
    virtual bool MainSave() { return TBase::btnSaveClick(); }
    void Navigate(TNavigationType AType) {
        if (fSheets.OnFirstPage())
            this->Navigation(AType);
        else if (fSheets.Active().Navigate)
            fSheets.Active().Navigate(AType);
    }

private:
    TTanimSheets fSheets;
};
