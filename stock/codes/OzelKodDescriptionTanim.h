#pragma once
#include "core/forms/KodTanim.h"

class QCheckBox;
class QLineEdit;

// The captions of the ten special-code slots of one kind of record
// ("Özel Kod Açıklamaları"): "S" stock items, with a mandatory mark ("Zorunlu")
// per slot, or "C" current accounts, whose marks are kept but not shown. The
// browse grid and the navigation hold only the rows of the form's kind.
class TfrmOzelKodDescriptionTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    const QString &Tip() const { return fTip; }

    // Slot n (1 to 10) at index n - 1.
    QLineEdit *edtOzelKod[10];
    QCheckBox *chkOzelKod[10];

    void btnNewClick() override;
    bool btnSaveClick() override;

protected:
    // The subclass names the form and its kind; the creation runs here.
    TfrmOzelKodDescriptionTanim(const QString &ATip, const QString &AFormName,
                                const QString &ACaption, QWidget *parent, TConnection *AConn);
    void SetParameters(TStoredProc &AProc) override;

    // The list procedure reads every kind unless it is given "@TIP".
    void spBrowseBeforeOpen(TStoredProc &ABrowseSp) override;

    QString fTip;

private:
    bool fSaving = false;
};

class TfrmOzelKodDescriptionStokTanim : public TfrmOzelKodDescriptionTanim {
    Q_OBJECT
public:
    explicit TfrmOzelKodDescriptionStokTanim(QWidget *parent = nullptr,
                                             TConnection *AConn = nullptr);
};

class TfrmOzelKodDescriptionCariTanim : public TfrmOzelKodDescriptionTanim {
    Q_OBJECT
public:
    explicit TfrmOzelKodDescriptionCariTanim(QWidget *parent = nullptr,
                                             TConnection *AConn = nullptr);
};
