#pragma once
#include "core/forms/KodTanim.h"

#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QSpinBox;
class TNumberEdit;
class TfrmGrupDetay;
class TfrmlstMain;

// The stock groups ("Stok Grup Tanımları"): number and name, default profit
// and cost percentages, order and turnover days, the yearly turnover target
// (the sum of the monthly targets, kept through "Hedef Ciro Detayları") and
// the kitchen printer of the group's items. The grid's menu writes the group
// files for the shop-side programs.
class TfrmStokGrupTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmStokGrupTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtGrupNo;
    QLineEdit *edtGrupAdi;
    TNumberEdit *edtKarYuzde;
    TNumberEdit *edtMaliyetYuzde;
    QSpinBox *edtKacGSip;
    QSpinBox *edtSDG;
    TNumberEdit *edtHedefCiro; // read-only
    QComboBox *cbxPrinter;
    QPushButton *btnHedefCiroDetay;
    QMenu *popGrid;
    QAction *mnuGrupExport;

    void Clear() override;
    void spBrowseAfterScroll() override;
    // The group list, modal; a confirmed group is loaded.
    void btnSearchClick() override;
    // Leaving a percentage: out of 0 to 999.99 it is warned about and set to 0.
    void edtKarYuzdeExit();
    void edtMaliyetYuzdeExit();
    // The monthly targets of the saved group; on OK the yearly sum is saved
    // with the group. The current record is loaded again in every case.
    void btnHedefCiroDetayClick();
    // "Grup Export": asks for the folder, then writes "GRUP.DAT" and
    // "GRUPLISTE.DAT" from the database.
    void mnuGrupExportClick();

protected:
    void SetParameters(TStoredProc &AProc) override;

private:
    void FillPrinters();
};

// The printers of this workstation, in the system's order. Installable so that
// tests decide which printers exist.
using TPrinterNames = std::function<QStringList()>;
TPrinterNames &StokGrupPrinterNames();
