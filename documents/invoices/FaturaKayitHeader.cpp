// The header entry of the invoice form: the lookups, the account and the
// warehouse by list and typed, the currency, the dates and the purchase
// agreement.
#include "documents/invoices/FaturaKayit.h"
#include "accounts/lookups/CariLists.h"

QColor TfrmFaturaKayit::EFaturaColor() {
    return TfrmlstCari::EFaturaColor();
}

void TfrmFaturaKayit::ConnectHeaderEntry() {}

void TfrmFaturaKayit::ColorCariTextBoxes(const QString &) {}

void TfrmFaturaKayit::edtBelgeKoduButtonClick() {}

void TfrmFaturaKayit::edtBelgeKoduExit() {}

void TfrmFaturaKayit::edtCariKoduButtonClick() {}

void TfrmFaturaKayit::edtCariKoduTyped() {}

void TfrmFaturaKayit::edtCariKoduExit() {}

void TfrmFaturaKayit::edtCariIDChange() {}

void TfrmFaturaKayit::edtDepoAdiButtonClick() {}

void TfrmFaturaKayit::edtDepoAdiTyped() {}

void TfrmFaturaKayit::edtDovizAdiChosen() {}

void TfrmFaturaKayit::DateStep(TDateSource) {}

void TfrmFaturaKayit::SatinalmaAnlasmaKontrol() {}

void TfrmFaturaKayit::ApplyHeaderDepoToLines() {}
