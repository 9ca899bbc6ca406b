#pragma once
#include "core/forms/ListMain.h"
#include "core/forms/Tanim.h"

class QLineEdit;
class TListGrid;

// Settings that hold a secret (a service's password and the like) are those
// whose name, in capitals and with Turkish letters made plain, contains
// SIFRE, PAROLA, PASSWORD, PWD or SECRET. Their values are never shown in
// clear: the grids show a fixed mask, the value edit hides what it holds and
// nothing of them goes to a log.
bool IsSecretSetting(const QString &AName);
// What a grid shows for a setting's value.
QString DisplayedSettingValue(const QString &AName, const QString &AValue);
// The value as the settings table keeps it: a secret's sealed (see
// core/config/Secrets.h), anything else as it is.
QString StoredSettingValue(const QString &AName, const QString &AValue);
// Keeps the VALUE cells of the secret rows of a grid over settings rows
// masked, whenever its rows are replaced.
void MaskSecretSettings(TListGrid *AGrid);

// "Program Ayarları": an administrator changes the value of an existing
// company setting. Rows are neither added nor removed here, and no change-log
// row is written.
class TfrmAyarTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmAyarTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtName; // hidden
    QLineEdit *edtDescription;
    QLineEdit *edtValue;

    void FormShow() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void btnDeleteClick() override;
    void btnSearchClick() override;

protected:
    void spBrowseAfterScroll() override;
};

// "Ayarlar Listesi", the lookup list of the settings.
class TfrmlstSettings : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstSettings(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
