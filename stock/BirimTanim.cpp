/*
 * Edits the records of the BIRIM table on top of TfrmTanim: a stored procedure supplies the list,
 * scrolling it copies the current row into the two edits, and saving sends them back through an
 * insert or an update procedure. Each override runs the base class's version first and then
 * handles its own two fields, so the base has already dealt with the shared state such as edtID
 * and spBrowse.
 */
#include "stock/BirimTanim.h"
#include "core/Prompt.h"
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

TfrmBirimTanim::TfrmBirimTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmBirimTanim"));
    setWindowTitle(QStringLiteral("Birim Tanımları"));
    fTableName = QStringLiteral("BIRIM");

    auto *layout = new QGridLayout(pnlFields);
    layout->addWidget(new QLabel(QStringLiteral("Birim Adı"), pnlFields), 0, 0);
    edtBirim = new QLineEdit(pnlFields);
    edtBirim->setObjectName(QStringLiteral("edtBirim"));
    edtBirim->setMaxLength(10);
    layout->addWidget(edtBirim, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("E-Fatura Kodu"), pnlFields), 1, 0);
    edtEFaturaKodu = new QLineEdit(pnlFields);
    edtEFaturaKodu->setObjectName(QStringLiteral("edtEFaturaKodu"));
    edtEFaturaKodu->setMaxLength(20);
    layout->addWidget(edtEFaturaKodu, 1, 1);
    lblNot = new QLabel(kNote, pnlFields);
    lblNot->setObjectName(QStringLiteral("lblNot"));
    // Spans rows 0 to 2 beside both edits. The empty column 3 takes the spare width, so the fields
    // and the note stay together on the left.
    layout->addWidget(lblNot, 0, 2, 3, 1, Qt::AlignTop);
    layout->setColumnStretch(3, 1);

    spBrowse->SetProcedureName(QStringLiteral("SP_BIRIM_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim Adı")},
         TListColumn{QStringLiteral("EFATURAKODU"), QStringLiteral("E-Fatura Kodu")}});
    btnSearch->setEnabled(false);

    // Comes last, once the table name, the browse procedure and the list columns are set.
    FormCreate();
}

void TfrmBirimTanim::Clear() {
    TfrmTanim::Clear();
    edtBirim->clear();
    edtEFaturaKodu->clear();
}

void TfrmBirimTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    edtBirim->setFocus();
}

void TfrmBirimTanim::spBrowseAfterScroll() {
    TfrmTanim::spBrowseAfterScroll();
    // A closed or exhausted browse has no current row to read, so the edits keep what the base
    // left in them.
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    edtBirim->setText(spBrowse->FieldByName(QStringLiteral("BIRIM")).AsString());
    edtEFaturaKodu->setText(spBrowse->FieldByName(QStringLiteral("EFATURAKODU")).AsString());
}

// Two gates precede the write: the base's own result, then a name that is more than spaces.
// SaveRecord receives the write as a callback, along with the opening of the error text.
bool TfrmBirimTanim::btnSaveClick() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    if (edtBirim->text().trimmed().isEmpty()) {
        Prompt().ErrorBox(QStringLiteral("Birim Bilgisi Boş Geçilemez.!"));
        return false;
    }
    return SaveRecord(QStringLiteral("Birim Kaydedilemedi.!\r\nHata : "), [this] {
        // An empty edtID marks a record not stored yet and picks the insert; otherwise the update
        // receives that ID as @ID.
        const bool isNew = edtID->text().isEmpty();
        spDo->SetProcedureName(isNew ? QStringLiteral("SP_BIRIM_INSERT;1")
                                     : QStringLiteral("SP_BIRIM_UPDATE;1"));
        spDo->Parameters.Refresh();
        if (!isNew)
            spDo->ParamByName(QStringLiteral("@ID")) = edtID->text().toLongLong();
        spDo->ParamByName(QStringLiteral("@BIRIM")) = edtBirim->text();
        // A blank code leaves @EFATURAKODU as Refresh set it up, instead of sending an empty text.
        if (!edtEFaturaKodu->text().trimmed().isEmpty())
            spDo->ParamByName(QStringLiteral("@EFATURAKODU")) = edtEFaturaKodu->text();
        spDo->ExecProc();
    });
}
