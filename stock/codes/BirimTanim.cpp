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

    auto *layout = new QGridLayout(pnlFields);
    layout->addWidget(new QLabel(QStringLiteral("Birim Adı"), pnlFields), 0, 0);
    edtBirim = new QLineEdit(pnlFields);
    edtBirim->setObjectName(QStringLiteral("edtBirim"));
    edtBirim->setMaxLength(10);
    layout->addWidget(edtBirim, 0, 1);
    fFirstField = edtBirim;
    layout->addWidget(new QLabel(QStringLiteral("E-Fatura Kodu"), pnlFields), 1, 0);
    edtEFaturaKodu = new QLineEdit(pnlFields);
    edtEFaturaKodu->setObjectName(QStringLiteral("edtEFaturaKodu"));
    edtEFaturaKodu->setMaxLength(20);
    layout->addWidget(edtEFaturaKodu, 1, 1);
    lblNot = new QLabel(kNote, pnlFields);
    lblNot->setObjectName(QStringLiteral("lblNot"));
    layout->addWidget(lblNot, 0, 2, 3, 1, Qt::AlignTop);
    layout->setColumnStretch(3, 1);

    spBrowse->SetProcedureName(QStringLiteral("SP_BIRIM_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim Adı")},
         TListColumn{QStringLiteral("EFATURAKODU"), QStringLiteral("E-Fatura Kodu")}});
    btnSearch->setEnabled(false);

    FormCreate();
}

void TfrmBirimTanim::Clear() {
    TfrmKodTanim::Clear();
    edtBirim->clear();
    edtEFaturaKodu->clear();
}

void TfrmBirimTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    edtBirim->setText(spBrowse->FieldByName(QStringLiteral("BIRIM")).AsString());
    edtEFaturaKodu->setText(spBrowse->FieldByName(QStringLiteral("EFATURAKODU")).AsString());
}

QString TfrmBirimTanim::Validate() const {
    return edtBirim->text().trimmed().isEmpty() ? QStringLiteral("Birim Bilgisi Boş Geçilemez.!")
                                                : QString();
}

void TfrmBirimTanim::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@BIRIM")) = edtBirim->text();
    if (!edtEFaturaKodu->text().trimmed().isEmpty())
        AProc.ParamByName(QStringLiteral("@EFATURAKODU")) = edtEFaturaKodu->text();
}
