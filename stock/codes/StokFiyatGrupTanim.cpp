/*
 * Describes the price group card as data and hands it to the shared name-card form TfrmKodAdTanim.
 */
#include "stock/codes/StokFiyatGrupTanim.h"

namespace {
TKodAdKart CardOf() {
    TKodAdKart k;
    k.FormName = QStringLiteral("frmStokFiyatGrupTanim");
    k.Caption = QStringLiteral("Fiyat Grup Tanımları");
    k.TableStem = QStringLiteral("STOK_FIYAT_GRUP");
    k.Column = QStringLiteral("GRUPADI");
    k.ColumnCaption = QStringLiteral("Fiyat Grubu");
    k.ExtraColumn = QStringLiteral("");
    k.ExtraCaption = QStringLiteral("");
    k.EditName = QStringLiteral("edtGrup");
    k.EmptyMessage = QStringLiteral("Fiyat Grubu Boş Geçilemez.!");
    k.FailureMessage = QStringLiteral("Fiyat Grubu Kaydedilemedi.!\r\nHata : ");
    return k;
}
} // namespace

// The base is built before the member, so edtAd already holds its value when edtGrup copies it;
// both then point to the same editor.
TfrmStokFiyatGrupTanim::TfrmStokFiyatGrupTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodAdTanim(CardOf(), parent, AConn), edtGrup(edtAd) {}
