// The line entry of the invoice form: every path ends in a stock ID written
// into edtStokID, whose change fills the active line.
#include "documents/invoices/FaturaKayit.h"

#include <QKeyEvent>

void TfrmFaturaKayit::BuildLineEntry() {}

void TfrmFaturaKayit::edtStokIDChange() {}

bool TfrmFaturaKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    return TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue);
}

bool TfrmFaturaKayit::grdMainCellChanging(int AOldCol, int AOldRow, int ANewCol, int ANewRow) {
    return TfrmGridTanim::grdMainCellChanging(AOldCol, AOldRow, ANewCol, ANewRow);
}

void TfrmFaturaKayit::grdMainSelectCell(int, int) {}

void TfrmFaturaKayit::grdMainComboObjectChange(int, int, int) {}

bool TfrmFaturaKayit::grdMainKeyDown(QKeyEvent *) {
    return false;
}

bool TfrmFaturaKayit::grdMainKeyPress(QChar) {
    return false;
}

void TfrmFaturaKayit::ApplyToLowerRows(int, int) {}

void TfrmFaturaKayit::mnuAltSatirlaraUygulaClick() {}

void TfrmFaturaKayit::mnuSatirSilClick() {}

void TfrmFaturaKayit::mnuAciklamaClick() {}

void TfrmFaturaKayit::btnStokAciklamaOkClick() {}

void TfrmFaturaKayit::btnStokAciklamaCloseClick() {}

void TfrmFaturaKayit::mMoAciklamaExit() {}

void TfrmFaturaKayit::SendGostergeMessage(const QString &, const QString &) {}
