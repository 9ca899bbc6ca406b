#pragma once
#include "core/forms/ListMain.h"
#include "core/forms/Tanim.h"

#include <functional>
#include <vector>

class QLineEdit;

// A lookup list over one list procedure with the given columns.
class TfrmlstUserAdmin : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstUserAdmin(const QString &AName, const QString &ACaption, const QString &AProcedure,
                     const std::vector<TListColumn> &AColumns, bool AMultiSelect,
                     QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "Kullanıcı Grup Listesi": the user groups for the users form.
class TfrmlstGrupUser : public TfrmlstUserAdmin {
    Q_OBJECT
public:
    explicit TfrmlstGrupUser(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "Kullanıcı Grup Tanımları": the groups every user belongs to.
class TfrmUserGrupTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmUserGrupTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtGrupAdi;

    void btnNewClick() override;
    bool btnSaveClick() override;
};
