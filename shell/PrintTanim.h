#pragma once
#include "core/forms/ListMain.h"
#include "core/forms/Tanim.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TLookupEdit;

// The form-type filter of the forms list, program-wide: -1 lists every form;
// the date locks and the automatic codes set 1 (document forms) while the
// list is open and put -1 back afterwards.
int &FormListTip();

// The forms of the form catalogue ("Form Listesi"), a lookup list.
class TfrmlstForms : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstForms(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// The print designs ("Yazdırma Tanımları"): which design files a form prints
// its record with, the procedures feeding them in order ("Data_0", "Data_1"
// ...), preview and printer dialog. A double click on the list opens the
// designer on the design with live data.
class TfrmPrintTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmPrintTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtAciklama;
    TLookupEdit *edtFormAdi;
    QLineEdit *edtFormID; // hidden
    QLineEdit *edtDosyaAdi;
    QListWidget *lstRutinAdi;
    QLineEdit *edtRutinAdi;
    QPushButton *btnRutinOk;
    QPushButton *btnRutinDel;
    QCheckBox *chkIsPreview;
    QCheckBox *chkIsPrinter;

    void btnNewClick() override;
    bool btnSaveClick() override;

    void lstRutinAdiClick(QListWidgetItem *AItem);
    void btnRutinOkClick();
    void btnRutinDelClick();
    // The procedure names in list order.
    QStringList Procedures() const;
    // Designing the current entry (double click on the list grid).
    void grdListDblClick();
};

// The factory of frmPrintTanim (actPrintTanim) in the form registry.
void RegisterPrintDesignForms();
