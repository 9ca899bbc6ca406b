#pragma once
#include "core/forms/KodTanim.h"

class QCheckBox;
class QLineEdit;
class TLookupEdit;

// The persons responsible for the process groups ("Kimya Sorumlu / Usta
// Tanımları"). A person may belong to no group; the group goes to the save
// only when one is chosen.
class TfrmKimyaSorumluTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmKimyaSorumluTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // A new person starts active.
    void Clear() override;
    // The group button: the list of groups, writing ID and GRUPADI back.

    QCheckBox *chkAktif;
    QLineEdit *edtIslemGrupID; // hidden
    TLookupEdit *edtIslemGrubu;
    QLineEdit *edtAdiSoyadi;
    QLineEdit *edtAdres;
    QLineEdit *edtTelefon;
    QLineEdit *edtAciklama;
};
