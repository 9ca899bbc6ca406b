#pragma once
#include "core/forms/Tanim.h"
#include "shell/UserGrupTanim.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;

// The user whose rights the next rights form or rights list opens with; the
// users form sets it before it creates one.
extern int SelectedUserID;

// What the two rights forms share: the rows of one user, which they only
// change (the database makes them), one at a time or all alike.
class TfrmUserRightsBase : public TfrmTanim {
    Q_OBJECT
public:
    TfrmUserRightsBase(QWidget *parent, TConnection *AConn);

    int EditedUserID() const { return fUserID; }
    QProgressBar *pbApply;
    QLineEdit *edtUserCode;

    void FormShow() override;
    bool btnSaveClick() override;
    void btnSearchClick() override;
    // Copies the check boxes to every row of the user in one transaction; a
    // failing row undoes the whole run. False when nothing was written.
    bool ApplyToAll();

protected:
    // Set by the derived form before it calls Build.
    QString fUpdateProcedure;
    QString fFailureMessage;
    QString fKeyColumn; // FORMID or SETTINGSID

    void Build();
    virtual TfrmlstMain *CreateList() = 0;
    // The browse holds the rows of the edited user only.
    void spBrowseBeforeOpen(TStoredProc &ABrowseSp) override;
    // Reads the browse for the user again and stands on AID (the last row
    // when it is gone or 0).
    void OpenForUser(qint64 AID);
    void DisableRowButtons();

    int fUserID = 0;
};

// "Kullanıcı Hakları": the five rights of one user on every form.
class TfrmUserHakTanim : public TfrmUserRightsBase {
    Q_OBJECT
public:
    explicit TfrmUserHakTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmUserHakTanim() override;

    QLineEdit *edtFormID;
    QLineEdit *edtFormAdi;
    QCheckBox *cbBrowse;
    QCheckBox *cbInsert;
    QCheckBox *cbUpdate;
    QCheckBox *cbDelete;
    QCheckBox *cbPrint;
    QPushButton *btnTumFormlaraUygula;

protected:
    TfrmlstMain *CreateList() override;
};

// "Kullanıcı Özel Yetkileri": the user's named special rights.
class TfrmUserOzelYetkiTanim : public TfrmUserRightsBase {
    Q_OBJECT
public:
    explicit TfrmUserOzelYetkiTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmUserOzelYetkiTanim() override;

    QLineEdit *edtSettingsID;
    QLineEdit *edtSettings;
    QCheckBox *chkYetkili;
    QPushButton *btnTumYetkilereUygula;

protected:
    TfrmlstMain *CreateList() override;
};

// The lookup lists of the two forms, over the rows of SelectedUserID.
class TfrmlstUserHak : public TfrmlstUserAdmin {
    Q_OBJECT
public:
    explicit TfrmlstUserHak(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

class TfrmlstUserOzelYetki : public TfrmlstUserAdmin {
    Q_OBJECT
public:
    explicit TfrmlstUserOzelYetki(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
