/*
 * Turns the common order form into its purchase and sales variants and registers both with the
 * order list. Each constructor passes its movement type and names to the base form, then adds its
 * own menu commands and the price check of entered stocks. The purchase form also puts a check for
 * stocks closed to ordering in front of the base's save.
 */
#include "documents/order/SiparisVariants.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/session/ProgramValues.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineMenu.h"
#include "documents/order/SiparisList.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

namespace {
using F = TfrmSiparisKayit;

QAction *MenuItem(F &AForm, const char *AName, const char *ACaption, const QKeySequence &AKey,
                  std::function<void()> AWork) {
    return DocumentMenuItem(AForm, AForm.popGrid, AName, QString::fromUtf8(ACaption), AKey,
                            std::move(AWork));
}

// A stock entered by hand is priced by the purchase price check once the
// order form's entry has filled its line: with an account and a warehouse,
// and while the order form is not filling itself (ASkipWhileFilling). The
// entry empties the edit when it is done, so the stock comes with the
// signal; a stock merged into another line leaves the row without it.
void PriceEnteredStocks(F &AForm, bool ASkipWhileFilling) {
    // Qt calls slots in the order they were connected, and this connection is made after the base
    // constructor has run, so an entry handler connected there has already filled the row. The
    // form is the context object, so the connection ends with it.
    QObject::connect(
        AForm.edtStokID, &QLineEdit::textChanged, &AForm,
        [&AForm, ASkipWhileFilling](const QString &AStokID) {
            const int row = AForm.iActiveRow;
            // Emptying the edit fires this signal again with no text, and that call ends at the
            // first test. The last test compares the row's stock with the signal's, so a row that
            // does not hold the entered stock is not priced.
            if (AStokID.trimmed().isEmpty() || (ASkipWhileFilling && IsFillingSiparis) ||
                AForm.edtCariID->text().trimmed().isEmpty() ||
                AForm.edtDepoID->text().trimmed().isEmpty() ||
                AForm.grdMain->Cells(F::colStokID, row).trimmed() != AStokID.trimmed())
                return;
            FormBase::RunGuarded([&AForm, row] { AForm.SatinalmaFiyatKontrol(row, true); });
        });
}
} // namespace

// ---------------------------------------------------------------------------
// Purchase

TfrmSiparisKayitAlis::TfrmSiparisKayitAlis(QWidget *parent, TConnection *AConn)
    : TfrmSiparisKayit(HareketTip::AlisSiparisi, QStringLiteral("frmSiparisKayitAlis"),
                       QStringLiteral("Alış Siparişi"), parent, AConn) {
    // The latest purchase form built becomes the one the cost target registered below hands out.
    Instance = this;
    pgMain->setTabText(0, windowTitle());
    PriceEnteredStocks(*this, true);
    // The account chosen from its list takes the account's agreement, as a
    // typed account does.
    connect(edtCariKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { AnlasmaAdimi(); }); });
    popGrid->addSeparator();
    SatnalmaFiyatGncelle1 =
        MenuItem(*this, "SatnalmaFiyatGncelle1", "Satınalma Fiyat Güncelle",
                 QKeySequence(Qt::CTRL | Qt::Key_X), [this] { SatnalmaFiyatGncelle1Click(); });
    FiyatDeiiklikFyneAktar1 =
        MenuItem(*this, "FiyatDeiiklikFyneAktar1", "Fiyat Değişiklik Föyüne Aktar",
                 QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FiyatDeiiklikFyneAktar1Click(); });
}

// The job test comes before the closed-stock check because that check runs a query of its own.
// Only when it passes do the base's checks and the save follow.
bool TfrmSiparisKayitAlis::btnSaveClick() {
    if (JobRunning())
        return false;
    if (!SiparisKapaliKontrol())
        return false;
    return TfrmSiparisKayit::btnSaveClick();
}

// Returns true when the save may go on. Without a warehouse or without any stock there is nothing
// to ask, so both cases pass.
bool TfrmSiparisKayitAlis::SiparisKapaliKontrol() {
    const QString depo = edtDepoID->text().trimmed();
    if (depo.isEmpty())
        return true;
    QStringList stoks;
    // Row 0 is the heading. Rows that yield no stock ID are left out, and the rest are joined for
    // a single query, such as "12,15".
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (const QString stok = LineMenu::StokID(*grdMain, colIsDelete, colStokID, r);
            !stok.isEmpty())
            stoks << stok;
    if (stoks.isEmpty())
        return true;
    const QString list = stoks.join(QLatin1Char(','));
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_SUBE_STOK_SIPARIS_KONTROL_REPORT;1"));
    // The parameters belong to the procedure just named, so they are refreshed before they are set
    // by name.
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@DEPOID")) = depo.toLongLong();
    spDo->ParamByName(QStringLiteral("@STOKIDS")) = list;
    spDo->Open();
    // One returned row is enough to refuse the save. The result is noted before closing, so the
    // query is not left open behind the message and the report.
    const bool closed = !spDo->Eof();
    spDo->Close();
    if (!closed)
        return true;
    // The report form is deleted once its modal run is over; deleting a null pointer does nothing,
    // so without a registered report the user just gets the message.
    ShowMessageForm(QStringLiteral("Siparişe Kapalı Ürünler Mevcut. Kayıt Yapılamaz.!"), mtWarning);
    // The report of the requests' part, when the program has it.
    delete RunRegisteredModal(QStringLiteral("frmUrunSiparisKontrolRaporu"),
                              {{"AStokIDs", list}, {"ADepoID", depo}, {"IsMukerrer", false}})
        .data();
    return false;
}

void TfrmSiparisKayitAlis::SatnalmaFiyatGncelle1Click() {
    ReSatinalmaFiyatKontrol();
}

void TfrmSiparisKayitAlis::FiyatDeiiklikFyneAktar1Click() {
    LineMenu::FiyatDegisiklikFoyu(edtID->text(), edtDepoID->text(),
                                  QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_SIPARIS_BROWSE;1"));
}

// ---------------------------------------------------------------------------
// Sales

TfrmSiparisKayitSatis::TfrmSiparisKayitSatis(QWidget *parent, TConnection *AConn)
    : TfrmSiparisKayit(HareketTip::SatisSiparisi, QStringLiteral("frmSiparisKayitSatis"),
                       QStringLiteral("Satış Siparişi"), parent, AConn) {
    pgMain->setTabText(0, windowTitle());
    chkIsOtomatik->hide();
    // A sales order shows no cost on its discount panel.
    fIskontoPaneli->edtSatMaliyetFiyati->hide();
    // Unlike the purchase form, this one does not skip the price check while an order form is
    // filling itself.
    PriceEnteredStocks(*this, false);
    popGrid->addSeparator();
    SatnalmaFiyatGncelle1 =
        MenuItem(*this, "SatnalmaFiyatGncelle1", "Satınalma Fiyat Güncelle",
                 QKeySequence(Qt::CTRL | Qt::Key_X), [this] { SatnalmaFiyatGncelle1Click(); });
}

void TfrmSiparisKayitSatis::SatnalmaFiyatGncelle1Click() {
    ReSatinalmaFiyatKontrol();
}

// ---------------------------------------------------------------------------
// Registration

void RegisterSiparisVariants() {
    RegisterForm<TfrmSiparisKayitAlis>(QStringLiteral("frmSiparisKayitAlis"));
    RegisterForm<TfrmSiparisKayitSatis>(QStringLiteral("frmSiparisKayitSatis"));
    RegisterForm<TfrmlstSiparis>(QStringLiteral("frmlstSiparis"));
    // The function reads Instance when it is called, not at registration, so it gives the purchase
    // form of that moment.
    RegisterStokMaliyetHedef(HareketTip::AlisSiparisi, []() -> IStokMaliyetHedef * {
        return TfrmSiparisKayitAlis::Instance.data();
    });
}
