/*
 * Supplies the manufacturer card's table, column and message texts to TfrmKodAdTanim, which holds
 * the form's behaviour.
 */
#include "stock/codes/StokUreticiTanim.h"

namespace {
TKodAdKart CardOf() {
    TKodAdKart k;
    k.FormName = QStringLiteral("frmStokUreticiTanim");
    k.Caption = QStringLiteral("Üretici Tanımları");
    k.TableStem = QStringLiteral("STOK_URETICI");
    k.Column = QStringLiteral("URETICIADI");
    k.ColumnCaption = QStringLiteral("Üretici Adı");
    k.ExtraColumn = QStringLiteral("");
    k.ExtraCaption = QStringLiteral("");
    k.EditName = QStringLiteral("edtUretici");
    k.EmptyMessage = QStringLiteral("Üretici Adı Boş Geçilemez.!");
    k.FailureMessage = QStringLiteral("Üretici Kaydedilemedi.!\r\nHata : ");
    return k;
}
} // namespace

// Base classes are initialised before members, which is what lets edtUretici take over the pointer
// in edtAd here.
TfrmStokUreticiTanim::TfrmStokUreticiTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodAdTanim(CardOf(), parent, AConn), edtUretici(edtAd) {}
