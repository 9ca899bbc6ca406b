/*
 * Edits the scale type records and offers them in a list for picking. The edit form declares its
 * fields, procedures and grid columns in the constructor and leaves the common work to its base
 * form; a save checks the required fields and then runs the insert or the update procedure. The
 * price type lookup narrows its list through a global filter, which has to be cleared again after
 * use.
 */
#include "devices/TeraziTipTanim.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TfrmTeraziTipTanim::TfrmTeraziTipTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmTeraziTipTanim"));
    setWindowTitle(QStringLiteral("Terazi Tip Tanımları"));
    fTableName = QStringLiteral("TERAZI_TIP");
    fInsertProcedure = QStringLiteral("SP_TERAZI_TIP_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_TERAZI_TIP_UPDATE;1");
    fFailureMessage = QStringLiteral("Tip Kaydedilemedi.!\r\nHata : ");

    // The required checks run in declaration order: name, file, procedure, price type.
    TFieldGrid grid(pnlFields);
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Terazi Tipi"))
                      .Required(QStringLiteral("Terazi Tipi Boş Geçilemez.!"));
    fFirstField = edtAciklama;
    edtDosyaAdi = AddField<TLookupEdit>(grid, QStringLiteral("edtDosyaAdi"),
                                        QStringLiteral("DOSYAADI"), QStringLiteral("Dosya Adı"))
                      .Required(QStringLiteral("Dosya Adı Boş Geçilemez.!"));
    edtProcedureName =
        AddField<QLineEdit>(grid, QStringLiteral("edtProcedureName"),
                            QStringLiteral("PROCEDURENAME"), QStringLiteral("Rutin Adı"))
            .Required(QStringLiteral("Rutin Adı Boş Geçilemez.!"));
    chkCrlf = AddField<QCheckBox>(grid, QStringLiteral("chkCrlf"), QStringLiteral("CRLF"),
                                  QStringLiteral("CRLF"));
    // The name and the ID of the price type sit in two edits that the lookup fills together. The
    // filter is put around the list and cleared after it, because other price type lists share the
    // same global.
    TLookupField &fiyatTipi =
        AddLookup(grid, QStringLiteral("edtFiyatTipi"), QStringLiteral("Fiyat Tipi"),
                  QStringLiteral("FIYATTIPI"), QStringLiteral("edtFiyatTipID"),
                  QStringLiteral("FIYATTIPID"))
            .List<TfrmlstFiyatTip>(QStringLiteral("ACIKLAMA"))
            .Around(SalesPriceTypesOnly, [] { LookupAlisSatis.clear(); })
            .Required(QStringLiteral("Fiyat Tipi Boş Geçilemez.!"))
            .KeepOnClear();
    edtFiyatTipi = fiyatTipi.NameEdit();
    edtFiyatTipID = fiyatTipi.IDEdit();
    connect(edtDosyaAdi, &TLookupEdit::LookupRequested, this, [this] { edtDosyaAdiLookup(); });

    spBrowse->SetProcedureName(QStringLiteral("SP_TERAZI_TIP_LIST;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Terazi Tipi")},
                         TListColumn{QStringLiteral("PROCEDURENAME"), QStringLiteral("Rutin Adı")},
                         TListColumn{QStringLiteral("DOSYAADI"), QStringLiteral("Dosya Adı")},
                         TListColumn{QStringLiteral("FIYATTIPI"), QStringLiteral("Fiyat Tipi")}});
    btnSearch->setEnabled(false);
    btnPrint->setEnabled(false);

    // Comes last, once the fields, procedure names and grid columns are set.
    FormCreate();
}

void TfrmTeraziTipTanim::Clear() {
    TfrmKodTanim::Clear();
    // Set after the base has cleared the fields, so a new type starts with line breaks on.
    chkCrlf->setChecked(true);
}

bool TfrmTeraziTipTanim::btnSaveClick() {
    // After an update too the last type is shown, not the one saved.
    if (!TfrmTanim::btnSaveClick())
        return false;
    // An empty bookmark names no record to return to, which is how the last type comes to be shown
    // after the save.
    SavedBookmark = QVariant();
    QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    return SaveRecord(fFailureMessage, [this] {
        // An empty ID means the record is new, so it is inserted; with an ID it is updated.
        spDo->SetProcedureName(edtID->text().isEmpty() ? fInsertProcedure : fUpdateProcedure);
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}

void TfrmTeraziTipTanim::edtDosyaAdiLookup() {
    const QString file =
        Prompt().SaveFileName(QStringLiteral("Dosya Adı"), QString(), edtDosyaAdi->text());
    // A cancelled dialog gives an empty text and leaves the name in place.
    if (!file.isEmpty())
        edtDosyaAdi->setText(file);
}

// LookupAlisSatis is a global, so whoever calls this must clear it once the list is done.
void SalesPriceTypesOnly() {
    LookupAlisSatis = QStringLiteral("S");
}

TfrmlstTeraziTip::TfrmlstTeraziTip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstTeraziTip"), QStringLiteral("Terazi Tipleri"),
               QStringLiteral("SP_TERAZI_TIP_LIST;1"),
               {TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Terazi Tipi")}},
               {"DOSYAADI", "PROCEDURENAME", "CRLF"});
}
