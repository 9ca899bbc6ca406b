/*
 * Sets up the definition form for the persons who answer for the process groups, on top of
 * TfrmKodTanim. The constructor names the table and its save procedures, builds the bound fields
 * and the list columns, and then calls FormCreate. The group is a pair of edits, a visible name
 * and an ID, which the lookup fills together. Clear adds this form's default to the base's
 * clearing.
 */
#include "chemical/KimyaSorumluTanim.h"
#include "chemical/ChemicalLists.h"
#include "chemical/ChemicalShared.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TfrmKimyaSorumluTanim::TfrmKimyaSorumluTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKimyaSorumluTanim"));
    setWindowTitle(QStringLiteral("Kimya Sorumlu / Usta Tanımları"));
    fTableName = QStringLiteral("KIMYA_SORUMLU_TANIM");
    // The names carry the ;1 suffix here, while the catalogue registers
    // SP_KIMYA_SORUMLU_TANIM_UPDATE without it.
    fInsertProcedure = QStringLiteral("SP_KIMYA_SORUMLU_TANIM_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KIMYA_SORUMLU_TANIM_UPDATE;1");
    fFailureMessage = QStringLiteral("Sorumlu Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    chkAktif = AddField<QCheckBox>(grid, QStringLiteral("chkAktif"), QStringLiteral("AKTIF"),
                                   QStringLiteral("Aktif"));
    // Delete and Backspace empty the optional group.
    TLookupField &grup = AddLookup(grid, QStringLiteral("edtIslemGrubu"),
                                   QStringLiteral("İşlem Grubu"), QStringLiteral("GRUPADI"),
                                   QStringLiteral("edtIslemGrupID"), QStringLiteral("ISLEMGRUPID"))
                             .List<TfrmlstKimyaIslemTip>(QStringLiteral("GRUPADI"))
                             .UnsetWhenBlank()
                             .ClearsOnDelete();
    // An emptied group counts as unset and stays out of the save. The update procedure then writes
    // NULL to ISLEMGRUPID, so the person leaves the old group.
    edtIslemGrubu = grup.NameEdit();
    edtIslemGrupID = grup.IDEdit();
    fFirstField = edtIslemGrubu;
    // The name is the one field here that must be filled; the message is for a blank one.
    edtAdiSoyadi = AddField<QLineEdit>(grid, QStringLiteral("edtAdiSoyadi"),
                                       QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı"))
                       .Required(QStringLiteral("Adı Soyadı Boş Geçilemez.!"));
    edtTelefon = AddField<QLineEdit>(grid, QStringLiteral("edtTelefon"), QStringLiteral("TELEFON"),
                                     QStringLiteral("Telefon"));
    edtAdres = AddField<QLineEdit>(grid, QStringLiteral("edtAdres"), QStringLiteral("ADRES"),
                                   QStringLiteral("Adres"));
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));

    // The list procedure reaches the group by LEFT JOIN, so a person without a group still has a
    // row, with GRUPADI empty.
    spBrowse->SetProcedureName(QStringLiteral("SP_KIMYA_SORUMLU_TANIM_LIST;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID")},
                         TListColumn{QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
                         TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("İşlem Grubu")},
                         TListColumn{QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı")},
                         TListColumn{QStringLiteral("TELEFON"), QStringLiteral("Telefon")},
                         TListColumn{QStringLiteral("ADRES"), QStringLiteral("Adres")},
                         TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
    btnSearch->setEnabled(false);
    btnPrint->setEnabled(false);

    FormCreate();
    // The memo columns hold more than the form lets a user type.
    edtAdres->setMaxLength(150);
    edtAciklama->setMaxLength(100);
}

// The base runs first, so that the tick set after it is what a new record starts with.
void TfrmKimyaSorumluTanim::Clear() {
    TfrmKodTanim::Clear();
    chkAktif->setChecked(true);
}
