/*
 * Fills one card with the table, column and message texts of the shelves and passes it to the
 * shared form TfrmKodAdTanim.
 */
#include "stock/codes/StokReyonTanim.h"

namespace {
TKodAdKart CardOf() {
    TKodAdKart k;
    k.FormName = QStringLiteral("frmStokReyonTanim");
    k.Caption = QStringLiteral("Reyon Tanımları");
    k.TableStem = QStringLiteral("STOK_REYON");
    k.Column = QStringLiteral("REYONADI");
    k.ColumnCaption = QStringLiteral("Reyon Adı");
    k.ExtraColumn = QStringLiteral("REYONKODU");
    k.ExtraCaption = QStringLiteral("Reyon Kodu");
    k.EditName = QStringLiteral("edtReyon");
    k.EmptyMessage = QStringLiteral("Reyon Adı Boş Geçilemez.!");
    k.FailureMessage = QStringLiteral("Reyon Kaydedilemedi.!\r\nHata : ");
    return k;
}
} // namespace

// edtReyon is a second pointer to the editor the base holds as edtAd, copied after the base
// constructor has finished.
TfrmStokReyonTanim::TfrmStokReyonTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodAdTanim(CardOf(), parent, AConn), edtReyon(edtAd) {}
