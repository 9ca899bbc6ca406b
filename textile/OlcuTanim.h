#pragma once
#include "core/forms/TanimPage.h"

class QLineEdit;
class TOlcuDetayPage;

// What tells the size scales from the dimension scales: the table stem and
// the word the users read.
struct TOlcuKart {
    QString FormName; // "frmBedenTanim"
    QString Stem;     // "BEDEN": TBL_BEDEN_MAIN, TBL_BEDEN_DETAY, BEDENID
    QString Word;     // "Beden"
};

// A scale with its numbers on two pages: the scale above the list of scales,
// then its numbers above the list of its rows. Every button acts on the page
// in view; the scales name no code field, so nothing goes to the change log.
class TfrmOlcuTanim : public TfrmTanim, public ITanimPageHost {
    Q_OBJECT
public:
    TfrmOlcuTanim(const TOlcuKart &AKart, QWidget *parent, TConnection *AConn);
    ~TfrmOlcuTanim() override;

    const TOlcuKart &Kart() const { return fKart; }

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

    QLineEdit *edtKod;
    QLineEdit *edtAciklama;
    TOlcuDetayPage *tbsDetay;

private:
    void PageChanging(int AIndex);
    bool OnDetay() const;
    void Navigate(TNavigationType AType);

    TOlcuKart fKart;
    bool fRevertingPage = false;
};

// The numbers of the loaded scale.
class TOlcuDetayPage : public TTanimPage {
    Q_OBJECT
public:
    TOlcuDetayPage(ITanimPageHost &AHost, const TOlcuKart &AKart, QWidget *AParent);

    QLineEdit *edtNumarasi;

protected:
    void ClearPage() override;
    void FillFromRow() override;
    bool CheckPage() override;
    void SetParameters(TStoredProc &AProc) override;
    QWidget *FirstField() const override;

private:
    QString fEmptyText;
};

// The size scales ("Beden Tanımları").
class TfrmBedenTanim : public TfrmOlcuTanim {
    Q_OBJECT
public:
    explicit TfrmBedenTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// The dimension scales ("Boyut Tanımları").
class TfrmKavalaTanim : public TfrmOlcuTanim {
    Q_OBJECT
public:
    explicit TfrmKavalaTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
