// The discount panels of the invoice form and its purchase price check.
#include "documents/invoices/FaturaKayit.h"
#include "documents/common/UrunIskonto.h"

void TfrmFaturaKayit::BuildPanels() {}

void TfrmFaturaKayit::skontoBilgileri1Click() {}

void TfrmFaturaKayit::skontoBilgileri2Click() {}

void TfrmFaturaKayit::btnIskOkClick() {}

void TfrmFaturaKayit::btnIskCloseClick() {}

void TfrmFaturaKayit::edtSatIsk1Exit() {}

void TfrmFaturaKayit::CalculateIsk() {}

void TfrmFaturaKayit::rnernskontosu1Click() {}

void TfrmFaturaKayit::rnernskontosunuTemizle1Click() {}

void TfrmFaturaKayit::btnUrunIskAcceptClick() {}

void TfrmFaturaKayit::btnUrunIskOkClick() {}

void TfrmFaturaKayit::btnUrunIskCancelClick() {}

void TfrmFaturaKayit::grdUrunIskClickCell(int, int) {}

void TfrmFaturaKayit::SatinalmaFiyatKontrol(int, bool, bool) {}

void TfrmFaturaKayit::ReSatinalmaFiyatKontrol(bool) {}

void TfrmFaturaKayit::mnuSatinalmaFiyatClick() {}

void TfrmFaturaKayit::mnuSatinalmaFiyatIskontoClick() {}

QColor TfrmFaturaKayit::SatinalmaKontrolColor(int, int) const {
    return QColor();
}
