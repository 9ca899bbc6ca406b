#pragma once
#include "core/forms/TanimPage.h"

class QLineEdit;
class TKimyaIslemTipPage;

// The process groups and, on the second page, the process types of the
// group shown. Every button acts on the page in view; neither page writes
// change-log rows.
class TfrmKimyaIslemTipTanim : public TfrmTanim, public ITanimPageHost {
    Q_OBJECT
public:
    explicit TfrmKimyaIslemTipTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmKimyaIslemTipTanim() override;

    // ITanimPageHost
    TfrmTanim &CardForm() override { return *this; }
    QString ParentID() const override;
    bool IsActivePage(const QWidget *APage) const override;
    bool SaveProlog() override;
    void AfterPageSave() override;

    void Clear() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void btnDeleteClick() override;
    void btnCancelClick() override;
    void btnFirstClick() override;
    void btnPriorClick() override;
    void btnNextClick() override;
    void btnLastClick() override;
    void spBrowseAfterScroll() override;

    QLineEdit *edtGrupAdi;
    TKimyaIslemTipPage *tbsIslemTipleri;

private:
    void PageChanging(int AIndex);
    bool OnTypes() const;
    void Navigate(TNavigationType AType);

    bool fRevertingPage = false;
};

// The types of the group shown.
class TKimyaIslemTipPage : public TTanimPage {
    Q_OBJECT
public:
    TKimyaIslemTipPage(ITanimPageHost &AHost, QWidget *AParent);

    QLineEdit *edtIslemTipi;

protected:
    void ClearPage() override;
    void FillFromRow() override;
    bool CheckPage() override;
    void SetParameters(TStoredProc &AProc) override;
    QWidget *FirstField() const override;
};
