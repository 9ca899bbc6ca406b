#pragma once
#include "core/forms/TanimPage.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class TFieldBinding;
class TLookupEdit;
class TLookupField;
class TNumberEdit;

// The settings of one stock in one branch (a TBL_SUBE_STOK row): the stock
// card's branch page and the branch card's stock page edit the same row from
// either side, so its fields and their checks are declared here once on the
// page's bindings; each page adds the key it picks (the branch or the stock).
// A new row has every flag on, the limits 0, no hall and no unit; a hall or
// a unit goes only when chosen, and Delete empties one.
class TSubeStokFields : public QObject {
public:
    // The fields enter their page through its placement (the check boxes
    // placed without a caption); ALimitNames are the objectNames of the
    // minimum, maximum and optimum edits.
    TSubeStokFields(QWidget *APanel, const TTanimPagePlacement &APlacement,
                    const QStringList &ALimitNames);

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

    // The first negative limit's refusal; empty when none is negative. The
    // limits are not compared with each other.
    QString LimitRefusal() const;
};
