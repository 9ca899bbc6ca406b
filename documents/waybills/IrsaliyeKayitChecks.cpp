// The waybill's checks before saving (its rules are plain code in
// IrsaliyeChecks), the supplier price check of its lines and the purchase
// waybill's agreement step.
#include "core/db/HareketTip.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/AnlasmaLists.h"
#include "documents/common/GridLineRows.h"
#include "documents/common/LineRows.h"
#include "documents/common/PurchasePriceCheck.h"
#include "documents/waybills/IrsaliyeChecks.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "documents/waybills/IrsaliyeKind.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <array>

namespace {
// The ID held in an edit as a number. toLongLong gives 0 for empty or non-numeric text, so 0
// stands for "nothing chosen" in the code below.
qint64 IdOf(const QLineEdit *AEdit) {
    return AEdit->text().trimmed().toLongLong();
}
} // namespace

// Copies the header into a plain struct, lets IrsaliyeCheckBeforeSave judge it with both grids,
// and turns a refusal into a message and a focused control. The first refusal returned ends the
// save attempt.
bool TfrmIrsaliyeKayit::CheckBeforeSave() {
    TIrsaliyeCheckHeader h;
    h.ID = IdOf(edtID);
    h.HareketTipID = fHareketTipID;
    h.CariID = IdOf(edtCariID);
    h.BelgeKodu = edtBelgeKodu->text();
    h.BelgeTarihi = edtBelgeTarihi->Date();
    h.VadeTarihi = edtVadeTarihi->Date();
    h.FiyatTipID = IdOf(edtFiyatTipID);
    h.DovizID = IdOf(edtDovizID);
    h.DovizKuru = edtDovizKuru->Decimal();
    h.MasrafID = IdOf(edtMasrafID);
    h.DepoID = IdOf(edtDepoID);
    // Both statuses go in, so the rules can see a change: Loaded 0 with Chosen 2 is an open
    // waybill being cancelled.
    h.Loaded = int(LoadedDurum());
    h.Chosen = int(ChosenDurum());
    h.ModelPageActive = pgGrid->currentIndex() == 1;
    const std::optional<TIrsaliyeRed> red =
        IrsaliyeCheckBeforeSave(Connection(), this, h, *grdMain, grdModel);
    if (!red)
        return true;
    // A refusal without text still stops the save; it only shows no message here.
    if (!red->Text.isEmpty())
        ShowMessageForm(red->Text, mtWarning);
    using O = TIrsaliyeOdak;
    QWidget *focus = nullptr;
    switch (red->Odak) {
    case O::Cari:
        focus = edtCariKodu;
        break;
    case O::BelgeKodu:
        focus = edtBelgeKodu;
        break;
    case O::VadeTarihi:
        focus = edtVadeTarihi;
        break;
    case O::FiyatTipi:
        focus = edtFiyatTipi;
        break;
    case O::Doviz:
        focus = edtDovizAdi;
        break;
    case O::DovizKuru:
        focus = edtDovizKuru;
        break;
    case O::Masraf:
        focus = edtMasrafMerkezi;
        break;
    case O::Depo:
        focus = edtDepoAdi;
        break;
    case O::Durum:
        focus = cbxDurumu;
        break;
    case O::Lines:
    case O::Models: {
        const bool models = red->Odak == O::Models;
        TDocumentGrid *grid = models ? grdModel : grdMain;
        // The page has to be in front before its grid is given the focus, because a widget on a
        // hidden tab page cannot take it. Index 1 is the model page, as in ModelPageActive above.
        pgGrid->setCurrentIndex(models ? 1 : 0);
        grid->SelectCell(colStokKodu, red->Row);
        focus = grid;
        break;
    }
    case O::None:
        break;
    }
    if (focus)
        focus->setFocus();
    return false;
}

// ---------------------------------------------------------------------------
// The supplier price check

TPurchasePriceHeader TfrmIrsaliyeKayit::SatinalmaKontrolHeader() const {
    TPurchasePriceHeader h;
    h.BelgeTarihi = edtBelgeTarihi->Date();
    h.CariID = IdOf(edtCariID);
    h.DepoID = IdOf(edtDepoID);
    h.CariAdresID = IdOf(edtCariAdresID);
    h.FiyatTipID = IdOf(edtFiyatTipID);
    h.DovizKuru = edtDovizKuru->Decimal();
    h.IsVadeli = cbxOdemeTuru->currentIndex() == 1;
    // The combo index is first turned into the stored value and only then into the flag, so this
    // check reads the VAT choice through the same two conversions.
    h.IsKDVDahil = IrsaliyePricesIncludeVat(IrsaliyeStoredKDVDahil(cbxKDVDahil->currentIndex()));
    h.HareketTipID = fHareketTipID;
    return h;
}

namespace {
// The agreed price's colour rides on the cells' objects, so that it stays
// with its row; a line priced without agreement shows the grid's banding.
TPurchasePriceCheck FormCheck(TfrmIrsaliyeKayit &AForm) {
    // The callback holds the form by reference, so the returned check must not outlive the form.
    // Any colour other than the agreed one empties the cell's object, which removes the mark of an
    // earlier check.
    return FormPurchasePriceCheck(
        AForm, TPurchasePriceColumns::Waybill(),
        [&AForm](int ACol, int ARow, const QColor &AColor) {
            AForm.grdMain->SetObjects(
                ACol, ARow,
                AColor == TPurchasePriceCheck::AgreedColor() ? QVariant(AColor) : QVariant());
        });
}
} // namespace

void TfrmIrsaliyeKayit::SatinalmaFiyatKontrol(int iRow, bool AutoCalcTotal) {
    // iRow is a grid row while Check wants the arithmetic's row. A grid row without one gives 0
    // and is skipped, but the grid is still refreshed.
    if (const int row = ArithmeticRow(iRow); row > 0)
        FormCheck(*this).Check(row, SatinalmaKontrolHeader(), AutoCalcTotal, false);
    grdMain->RefreshLines();
}

void TfrmIrsaliyeKayit::ReSatinalmaFiyatKontrol() {
    TPurchasePriceCheck check = FormCheck(*this);
    CheckAllInGrid(check, *grdMain, SatinalmaKontrolHeader(), false);
}

// ---------------------------------------------------------------------------
// The purchase waybill's agreement

void TfrmIrsaliyeKayit::SatinalmaAnlasmaKontrol(QObject *ASender) {
    // Leaving the due date also arrives here and is dropped by the sender test; the document date
    // and the account go on to the agreement step.
    if (fHareketTipID == HareketTip::AlisIrsaliyesi && ASender != edtVadeTarihi)
        SatinalmaAnlasmaAdimiOf(*this);
}

// The checks follow the form's own entry: each runs after the handler the
// form made for the same event.
void TfrmIrsaliyeKayit::ConnectSatinalmaKontrol() {
    // Must run once per form: a second pass would double each connection and wrap the colour
    // handler around itself.
    fSatinalmaKontrolBagli = true;
    for (TDateEdit *date : {edtBelgeTarihi, edtVadeTarihi})
        connect(date, &QAbstractSpinBox::editingFinished, this,
                [this, date] { Guarded([this, date] { SatinalmaAnlasmaKontrol(date); }); });
    connect(edtCariKodu, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { SatinalmaAnlasmaKontrol(edtCariKodu); }); });
    connect(edtCariKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { SatinalmaAnlasmaKontrol(edtCariKodu); }); });
    // The stock entry fills the active row and empties the edit; a stock
    // merged into another line leaves the row without one.
    connect(edtStokID, &QLineEdit::textChanged, this, [this](const QString &AStokID) {
        // With stock 125, the form's handler fills the row and empties the edit. That nested
        // change arrives with empty text and returns; the outer signal still carries "125",
        // matches the row's colStokID and starts the check. Comparing with the edit's current text
        // instead would never match.
        const int row = iActiveRow;
        if (AStokID.trimmed().isEmpty() || IdOf(edtCariID) == 0 || IdOf(edtDepoID) == 0 ||
            grdMain->Cells(colStokID, row).trimmed() != AStokID.trimmed())
            return;
        Guarded([this, row] { SatinalmaFiyatKontrol(row, true); });
    });
    // The colour a check gave a cell; the grid's own otherwise.
    const std::function<QColor(int, int)> previous = grdMain->OnCellColor;
    // Only an object holding a QColor overrides the colour, so cells with other objects or none
    // keep the handler that was set before.
    grdMain->OnCellColor = [this, previous](int ACol, int ARow) {
        if (const QVariant object = grdMain->Objects(ACol, ARow);
            object.metaType() == QMetaType::fromType<QColor>())
            return object.value<QColor>();
        return previous ? previous(ACol, ARow) : QColor();
    };
}

// Activation can happen many times, hence the flag. Connecting this late puts these slots behind
// the form's own, since Qt calls slots in the order they were connected.
void TfrmIrsaliyeKayit::FormActivate() {
    TfrmGridTanim::FormActivate();
    if (!fSatinalmaKontrolBagli)
        ConnectSatinalmaKontrol();
}
