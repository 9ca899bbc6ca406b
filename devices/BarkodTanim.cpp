/*
 * Sets up three definition forms. The barcode type and label type forms are described by a
 * TKodAdKart handed to their common base. The label file form builds its own fields, two lookups
 * on those types and a file name, and names its table and procedures before FormCreate runs. Its
 * button and a double click in the grid both lead to btnDizaynClick, which passes the file name to
 * DesignLabel.
 */
#include "devices/BarkodTanim.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "devices/BarkodDizayn.h"
#include "devices/BarkodLists.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The column TIPADI is also what TfrmlstBarkodTip lists and what the lookup in
// TfrmBarkodDosyaTanim takes, so a renamed column has to be followed in all of them.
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
} // namespace

// The base is constructed first, so edtAd is already set when edtTipAdi is made a second name for
// the same edit.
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
    // The lookup pairs a name edit on TIPADI with an ID edit on BARKODTIPID; List names the form
    // to choose from and the column taken from it.
    TLookupField &tip = AddLookup(grid, QStringLiteral("edtBarkodTipi"),
                                  QStringLiteral("Barkod Tipi"), QStringLiteral("TIPADI"),
                                  QStringLiteral("edtBarkodTipID"), QStringLiteral("BARKODTIPID"))
                            .List<TfrmlstBarkodTip>(QStringLiteral("TIPADI"))
                            .Required(QStringLiteral("Barkod Tipi Boş Geçilemez.!"));
    edtBarkodTipi = tip.NameEdit();
    edtBarkodTipID = tip.IDEdit();
    TLookupField &etiket =
        AddLookup(grid, QStringLiteral("edtEtiketTipi"), QStringLiteral("Etiket Tipi"),
                  QStringLiteral("ETIKETADI"), QStringLiteral("edtBarkodEtiketID"),
                  QStringLiteral("BARKODETIKETID"))
            .List<TfrmlstBarkodEtiket>(QStringLiteral("ETIKETADI"))
            .Required(QStringLiteral("Etiket Tipi Boş Geçilemez.!"));
    edtEtiketTipi = etiket.NameEdit();
    edtBarkodEtiketID = etiket.IDEdit();
    // The field is spelled DOSYADI, unlike the edit's name, and the grid column below uses the
    // same spelling.
    edtDosyaAdi = AddField<QLineEdit>(grid, QStringLiteral("edtDosyaAdi"),
                                      QStringLiteral("DOSYADI"), QStringLiteral("Dosya Adı"))
                      .Required(QStringLiteral("Dosya Adı Boş Geçilemez.!"));
    fFirstField = edtBarkodTipi;
    btnDizayn = new QPushButton(QStringLiteral("Barkod Dizaynı (Fr3)"), pnlFields);
    btnDizayn->setObjectName(QStringLiteral("btnDizayn"));
    grid.Row(QString(), btnDizayn);
    connect(btnDizayn, &QPushButton::clicked, this, [this] { btnDizaynClick(); });

    spBrowse->SetProcedureName(QStringLiteral("SP_STOK_BARKOD_DOSYA_LIST;1"));
    // The grid shows the names of type and label, so the list procedure has to return TIPADI and
    // ETIKETADI beside DOSYADI.
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Barkod Tipi")},
                         TListColumn{QStringLiteral("ETIKETADI"), QStringLiteral("Etiket Tipi")},
                         TListColumn{QStringLiteral("DOSYADI"), QStringLiteral("Dosya Adı"), 200}});
    // The handler reads the file name edit, not the clicked row, so it depends on the edit already
    // showing that row's record.
    connect(grdList, &QAbstractItemView::doubleClicked, this, [this] { btnDizaynClick(); });
    btnSearch->setEnabled(false);
    btnPrint->setEnabled(false);

    // Comes last, when the table, procedures, fields and columns it may need are all in place.
    FormCreate();
}

// The text in the edit is used, saved or not. An empty name fails DesignLabel's extension test,
// and the result can be ignored because DesignLabel shows its refusals itself.
void TfrmBarkodDosyaTanim::btnDizaynClick() {
    DesignLabel(this, Connection(), edtDosyaAdi->text().trimmed());
}
