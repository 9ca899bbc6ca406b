#pragma once
#include "core/forms/KodTanim.h"

class QLineEdit;
class QPlainTextEdit;

// What a hall or a unit card is made of: both are company-wide location codes
// that branch stocks name, one required name and a description each.
struct TDepoYerKart {
    QString FormName;
    QString Caption;
    QString TableStem;      // "SUBE_HOL": the procedures are named from it
    QString Column;         // "HOL"
    QString ColumnCaption;  // "Hol"
    QString EditName;       // "edtHol"
    QString EmptyMessage;   // "Hol Bilgisi Boş Geçilemez.!"
    QString FailureMessage; // "Hol Kaydedilemedi.!\r\nHata : "
};

// A hall or a unit: the name refused when blank and sent as typed; the code
// tables' save, with the "done" alert unless the company asks for a new
// record after each save.
class TfrmDepoYerTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    TfrmDepoYerTanim(const TDepoYerKart &AKart, QWidget *parent, TConnection *AConn);

    QLineEdit *edtAd;
    QPlainTextEdit *edtAciklama;
};

// The halls ("Depo Hol Tanımları").
class TfrmDepoHolTanim : public TfrmDepoYerTanim {
    Q_OBJECT
public:
    explicit TfrmDepoHolTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// The units ("Depo Ünite Tanımları").
class TfrmDepoUniteTanim : public TfrmDepoYerTanim {
    Q_OBJECT
public:
    explicit TfrmDepoUniteTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
