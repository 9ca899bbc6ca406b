#include "devices/BarkodTanim.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "devices/BarkodDizayn.h"
#include "devices/BarkodLists.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
TKodAdKart TipKart() {
    TKodAdKart k;
    k.FormName = QStringLiteral("frmBarkodTipTanim");
    k.Caption = QStringLiteral("Barkod Tip Tanımları");
    k.TableStem = QStringLiteral("STOK_BARKOD_TIP");
    k.Column = QStringLiteral("TIPADI");
    k.ColumnCaption = QStringLiteral("Barkod Tipi");
    k.EditName = QStringLiteral("edtTipAdi");
    k.EmptyMessage = QStringLiteral("Barkod Tipi Boş Geçilemez.!");
    k.FailureMessage = QStringLiteral("Barkod Tipi Kaydedilemedi.!\r\nHata : ");
    return k;
}

TKodAdKart EtiketKart() {
    TKodAdKart k;
    k.FormName = QStringLiteral("frmBarkodEtiketTanim");
    k.Caption = QStringLiteral("Barkod Etiket Tanımları");
    k.TableStem = QStringLiteral("STOK_BARKOD_ETIKET");
    k.Column = QStringLiteral("ETIKETADI");
    k.ColumnCaption = QStringLiteral("Etiket Adı");
    k.EditName = QStringLiteral("edtEtiketAdi");
    k.EmptyMessage = QStringLiteral("Etiket Adı Boş Geçilemez.!");
    k.FailureMessage = QStringLiteral("Etiket Kaydedilemedi.!\r\nHata : ");
    return k;
}

QLineEdit *HiddenEdit(TFieldGrid &AGrid, const QString &AName) {
    auto *edit = AGrid.Make<QLineEdit>(AName);
    edit->setVisible(false);
    return edit;
}
} // namespace

TfrmBarkodTipTanim::TfrmBarkodTipTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodAdTanim(TipKart(), parent, AConn), edtTipAdi(edtAd) {}

TfrmBarkodEtiketTanim::TfrmBarkodEtiketTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodAdTanim(EtiketKart(), parent, AConn), edtEtiketAdi(edtAd) {}

TfrmBarkodDosyaTanim::TfrmBarkodDosyaTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmBarkodDosyaTanim"));
    setWindowTitle(QStringLiteral("Barkod Dosya Tanımları"));
    fTableName = QStringLiteral("STOK_BARKOD_DOSYA");
    fInsertProcedure = QStringLiteral("SP_STOK_BARKOD_DOSYA_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_STOK_BARKOD_DOSYA_UPDATE;1");
    fFailureMessage = QStringLiteral("Barkod Dosya Bilgisi Kaydedilemedi.!\r\nHata : ");

    // The required checks run in declaration order: type, label, file.
    TFieldGrid grid(pnlFields);
    edtBarkodTipID = HiddenEdit(grid, QStringLiteral("edtBarkodTipID"));
    Bind(edtBarkodTipID, QStringLiteral("BARKODTIPID"))
        .Required(QStringLiteral("Barkod Tipi Boş Geçilemez.!"));
    edtBarkodTipi = AddField<TLookupEdit>(grid, QStringLiteral("edtBarkodTipi"),
                                          QStringLiteral("TIPADI"), QStringLiteral("Barkod Tipi"))
                        .LoadOnly();
    edtBarkodEtiketID = HiddenEdit(grid, QStringLiteral("edtBarkodEtiketID"));
    Bind(edtBarkodEtiketID, QStringLiteral("BARKODETIKETID"))
        .Required(QStringLiteral("Etiket Tipi Boş Geçilemez.!"));
    edtEtiketTipi =
        AddField<TLookupEdit>(grid, QStringLiteral("edtEtiketTipi"), QStringLiteral("ETIKETADI"),
                              QStringLiteral("Etiket Tipi"))
            .LoadOnly();
    edtDosyaAdi = AddField<QLineEdit>(grid, QStringLiteral("edtDosyaAdi"),
                                      QStringLiteral("DOSYADI"), QStringLiteral("Dosya Adı"))
                      .Required(QStringLiteral("Dosya Adı Boş Geçilemez.!"));
    fFirstField = edtBarkodTipi;
    btnDizayn = new QPushButton(QStringLiteral("Barkod Dizaynı (Fr3)"), pnlFields);
    btnDizayn->setObjectName(QStringLiteral("btnDizayn"));
    grid.Row(QString(), btnDizayn);
    connect(edtBarkodTipi, &TLookupEdit::LookupRequested, this, [this] { edtBarkodTipiLookup(); });
    connect(edtEtiketTipi, &TLookupEdit::LookupRequested, this, [this] { edtEtiketTipiLookup(); });
    connect(btnDizayn, &QPushButton::clicked, this, [this] { btnDizaynClick(); });

    spBrowse->SetProcedureName(QStringLiteral("SP_STOK_BARKOD_DOSYA_LIST;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Barkod Tipi")},
                         TListColumn{QStringLiteral("ETIKETADI"), QStringLiteral("Etiket Tipi")},
                         TListColumn{QStringLiteral("DOSYADI"), QStringLiteral("Dosya Adı"), 200}});
    connect(grdList, &QAbstractItemView::doubleClicked, this, [this] { btnDizaynClick(); });
    btnSearch->setEnabled(false);
    btnPrint->setEnabled(false);

    FormCreate();
}

void TfrmBarkodDosyaTanim::edtBarkodTipiLookup() {
    TfrmlstBarkodTip list(this, &Connection());
    list.SetParameters(edtBarkodTipID, QStringLiteral("ID"), edtBarkodTipi,
                       QStringLiteral("TIPADI"));
    RunModal(list);
}

void TfrmBarkodDosyaTanim::edtEtiketTipiLookup() {
    TfrmlstBarkodEtiket list(this, &Connection());
    list.SetParameters(edtBarkodEtiketID, QStringLiteral("ID"), edtEtiketTipi,
                       QStringLiteral("ETIKETADI"));
    RunModal(list);
}

void TfrmBarkodDosyaTanim::btnDizaynClick() {
    DesignLabel(this, Connection(), edtDosyaAdi->text().trimmed());
}
