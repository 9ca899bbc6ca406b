#pragma once
#include "core/forms/Tanim.h"

#include <QString>

class QLineEdit;
class TStoredProc;

// The base of the code-table cards (units, price groups, shelves, cash boxes,
// manufacturers, ...). It owns the save they all share: the definition base's
// checks, the bound fields' required checks, the card's own validations (the
// first refusal goes to the error box and nothing is written), then one
// transaction running the insert procedure for a new row or the update
// procedure with "@ID" and the loaded row version for a saved one, with the
// bound fields' parameters and the card's own. A card that sets no code
// control writes no change-log row and takes no automatic code.
class TfrmKodTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmKodTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void btnNewClick() override;
    bool btnSaveClick() override;

protected:
    // Set by the derived card in its constructor.
    QString fInsertProcedure;
    QString fUpdateProcedure;
    QString fFailureMessage;        // ends in ".!\r\nHata : ", the database's text follows
    QWidget *fFirstField = nullptr; // takes the focus on New

    // The card's own validations after the bound ones, in their order: the
    // text of the first that fails, empty when all pass. None in the base.
    virtual QString Validate() const;
    // The card's parameters beyond the bound fields, by name; the parameter
    // list has been read, and a parameter left unset keeps the procedure's
    // default. None in the base.
    virtual void SetParameters(TStoredProc &AProc);
};

// What a code-table card of one name field is made of.
struct TKodAdKart {
    QString FormName;
    QString Caption;
    QString TableStem;     // "STOK_REYON": the procedures are named from it
    QString Column;        // the name column, "REYONADI"
    QString ColumnCaption; // its caption in the grid and beside the field
    QString ExtraColumn;   // a read-only column the list computes (may be empty)
    QString ExtraCaption;
    QString EditName;       // "edtReyon"; its width is the column's declared one
    QString EmptyMessage;   // "Reyon Adı Boş Geçilemez.!"
    QString FailureMessage; // "Reyon Kaydedilemedi.!\r\nHata : "
};

// A code-table card whose row is one name: price groups, shelves, manufacturers.
// The name is refused when it is blank and otherwise sent as typed.
class TfrmKodAdTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    TfrmKodAdTanim(const TKodAdKart &AKart, QWidget *parent, TConnection *AConn);

    const TKodAdKart &Kart() const { return fKart; }
    QLineEdit *edtAd;

private:
    TKodAdKart fKart;
};
