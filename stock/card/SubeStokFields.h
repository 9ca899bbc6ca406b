#pragma once
#include "core/forms/TanimPage.h"

#include <QObject>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class TLookupEdit;
class TNumberEdit;
class TStoredProc;

// The settings of one stock in one branch (a TBL_SUBE_STOK row): the stock
// card's branch page and the branch card's stock page edit the same row from
// either side, so its fields, their checks and their parameters live here
// once; each page adds the key it picks (the branch or the stock).
class TSubeStokFields : public QObject {
public:
    // How the fields enter their page: the page's own layout and lookup calls.
    struct TPlacement {
        std::function<void(const QString &ALabel, QWidget *AField)> AddField;
        std::function<QLineEdit *(const QString &AName)> AddHiddenEdit;
        std::function<void(const TTanimLookup &AHook, QLineEdit *AIDEdit, QLineEdit *ATextEdit)>
            RunLookup;
        QString LimitNames[3]; // the objectNames of the minimum, maximum and optimum edits
    };
    TSubeStokFields(QWidget *APanel, const TPlacement &APlacement);

    QCheckBox *chkAktif;
    QCheckBox *chkSiparisAktif;
    QCheckBox *chkFiyatAktif;
    TNumberEdit *edtAsgari;
    TNumberEdit *edtAzami;
    TNumberEdit *edtOptimum;
    TLookupEdit *edtHol;
    QLineEdit *edtHolID;
    TLookupEdit *edtUnite;
    QLineEdit *edtUniteID;

    // A new row: every flag on, the limits 0, no hall and no unit.
    void Clear();
    void Fill(TStoredProc &ASet);
    // The first negative limit's refusal; empty when none is negative. The
    // limits are not compared with each other.
    QString LimitRefusal() const;
    // The flags and limits; a hall or a unit only when chosen, the other unset.
    void SetParameters(TStoredProc &ASp) const;

protected:
    // Delete or Backspace in the hall or unit empties it with its ID.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
};
