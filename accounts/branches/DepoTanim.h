#pragma once
#include "core/forms/Tanim.h"

#include <QString>
#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TLookupEdit;

// How the card's folder buttons ask for a folder: the system's folder
// dialog unless something else is installed; "" when cancelled.
using TDepoFolderChooser =
    std::function<QString(QWidget *AParent, const QString &ATitle, const QString &AStartDir)>;
TDepoFolderChooser &DepoFolderChooser();
// A folder button's work: the chosen folder into AEdit, in the system's
// notation; AEdit unchanged when cancelled.
void ChooseDepoFolder(QWidget *AParent, QLineEdit *AEdit);

// The item of "Akar.Otom.Tipi" a stored automation kind shows: the number it
// holds, and "<SEÇİLMEMİŞ>" (0) for an empty value, a value that is no whole
// number or one beyond the list.
int AkaryakitOtomasyonTipiIndex(const QVariant &AValue);

// The warehouses ("Depo Tanımları"): the warehouse with its branch, folders
// and fuel-station settings, every warehouse in the list below. The card
// names no code field, so it writes no change-log row; after a save it starts
// a new warehouse only when the company asks for that, and otherwise stays on
// the warehouse without a word.
class TfrmDepoTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmDepoTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void Clear() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void spBrowseAfterScroll() override;

    // A folder button: the chosen folder into its field.
    // The folders that are filled and missing on this workstation, checked in
    // the order data, message, movement: the refusal of the first, or "".
    QString FolderRefusal() const;

    TLookupEdit *edtSubeAdi;
    QLineEdit *edtSubeID;
    QLineEdit *edtDepoKodu;
    QLineEdit *edtDepoAdi;
    QLineEdit *edtAdres;
    QLineEdit *edtAciklama;
    QLineEdit *edtMailAdresi;
    QLineEdit *edtIPAdresi;
    QCheckBox *chkIsMerkez;
    QCheckBox *chkIsRapor;
    TLookupEdit *edtPathData;
    TLookupEdit *edtPathHareket;
    TLookupEdit *edtPathMesaj;
    QComboBox *cbxAkaryakitOtomasyonTipi;
    QLineEdit *edtAkaryakitOtomasyonCariKodu;
    QLineEdit *edtAkaryakitFarkCariKodu;
    QLineEdit *edtAkaryakitTanimsizPersonelKodu;
    TLookupEdit *edtAktiviteAdi;
    QLineEdit *edtAktiviteID;
    QLineEdit *edtAkaryakitAktiviteCariKodu;
    QLineEdit *edtAkaryakitBelgeTips;

private:
    // Back on the saved warehouse (or the last one for a new warehouse), then
    // a new record when the company asks for one.
    void AfterDepoSave();
};
