#pragma once
#include "core/forms/Tanim.h"

class QAction;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TLookupEdit;

// "Otomatik Kod Tanımları": the code series of the document forms, each for
// a chosen set of users: the series, the number the next code uses and the
// number of digits it is padded to.
class TfrmOtomatikKodTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmOtomatikKodTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtBelgeSeri;
    TLookupEdit *edtFormAdi;
    QLineEdit *edtFormID; // hidden
    // Digits only: the number may have 17 digits, more than a floating-point
    // number edit keeps exactly.
    QLineEdit *edtBelgeNo;
    QSpinBox *edtUzunluk;
    QListWidget *lstUsers; // ticked users; each entry keeps its user ID
    QAction *mnuTumunuSec;
    QAction *mnuSecimiTemizle;

    // The ticked users' IDs in list order, joined with ",".
    QString SelectedUserIDs() const;
    // Ticks the users whose IDs are among the parts of AUserIDs split at ",".
    void TickUsers(const QString &AUserIDs);
    void SetAllTicked(bool ATicked);

    void btnNewClick() override;
    bool btnSaveClick() override;
    // The forms list, narrowed to the document forms.
    void edtFormAdiLookup();

    // The first refusal of the values entered, "" when they may be saved.
    QString Validate() const;

private:
    void FillUsers();
};
