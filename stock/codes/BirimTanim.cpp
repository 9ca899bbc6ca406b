/*
 * Sets up the units-of-measure card on the shared code-card base. The constructor names the table
 * and its procedures, binds the unit's name and e-invoice code, and places a note with common
 * codes beside them; everything else is left to the base.
 */
#include "stock/codes/BirimTanim.h"
#include "core/db/StoredProc.h"
#include "core/widgets/ListGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kNote = QStringLiteral(
    "* E-Fatura Kodu : Birime Ait Uluslararası Kullanım Kodudur.\n"
    "ADET = NIU\nKG = KGM\nKUTU = BX\nÇUVAL = SA\nMETRE = MTR\nPAKET = PA\nLİTRE = LTR\n"
    "KASA = CS\nKOLİ = NPL");
} // namespace

TfrmBirimTanim::TfrmBirimTanim(QWidget *parent, TConnection *AConn) : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmBirimTanim"));
    setWindowTitle(QStringLiteral("Birim Tanımları"));
    fTableName = QStringLiteral("BIRIM");
    fInsertProcedure = QStringLiteral("SP_BIRIM_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_BIRIM_UPDATE;1");
    fFailureMessage = QStringLiteral("Birim Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    edtBirim = AddField<QLineEdit>(grid, QStringLiteral("edtBirim"), QStringLiteral("BIRIM"),
                                   QStringLiteral("Birim Adı"))
                   .Required(QStringLiteral("Birim Bilgisi Boş Geçilemez.!"))
                   .ShowInGrid();
    fFirstField = edtBirim;
    // A blank e-invoice code is not sent at all, so the procedure's default applies.
    edtEFaturaKodu =
        AddField<QLineEdit>(grid, QStringLiteral("edtEFaturaKodu"), QStringLiteral("EFATURAKODU"),
                            QStringLiteral("E-Fatura Kodu"))
            .UnsetWhenBlank()
            .ShowInGrid();
    lblNot = new QLabel(kNote, pnlFields);
    lblNot->setObjectName(QStringLiteral("lblNot"));
    // Row 0, column 2, three rows high: the note stands beside the edits and does not push them
    // down.
    grid.Layout()->addWidget(lblNot, 0, 2, 3, 1, Qt::AlignTop);
    grid.Layout()->setColumnStretch(2, 0);
    // Column 3 holds nothing and takes the spare width, so the note stays close to the edits.
    grid.Layout()->setColumnStretch(3, 1);

    spBrowse->SetProcedureName(QStringLiteral("SP_BIRIM_LIST;1"));
    btnSearch->setEnabled(false);

    // Stays last, when the table, the bindings and the list procedure are all in place.
    FormCreate();
}
