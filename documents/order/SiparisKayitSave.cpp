// The order form's checks before saving, the save, the deletion and the copy
// as a new order.
#include "core/document/Document.h"
#include "core/forms/FormBaseShared.h"
#include "core/session/ProgramValues.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/GridLineRows.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineRows.h"
#include "documents/common/ModelLines.h"
#include "documents/order/SiparisKayit.h"
#include "documents/order/SiparisKind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

namespace {
// The order's lines as the checks read them: the line fields and the code.
QHash<int, QString> CheckFields() {
    QHash<int, QString> fields = SiparisLineFields();
    fields.insert(TfrmSiparisKayit::colStokKodu, QStringLiteral("STOKKODU"));
    return fields;
}
} // namespace

bool TfrmSiparisKayit::CheckBeforeSave() {
    TSiparisCheckHeader h;
    h.IsNew = edtID->text().trimmed().isEmpty();
    h.ID = edtID->text().trimmed().toLongLong();
    h.HareketTipID = fHareketTipID;
    h.CariID = edtCariID->text().trimmed().toLongLong();
    h.BelgeKodu = edtBelgeKodu->text();
    h.BelgeTarihi = edtBelgeTarihi->Date();
    h.VadeTarihi = edtVadeTarihi->Date();
    h.FiyatTipID = edtFiyatTipID->text().trimmed().toLongLong();
    h.DovizID = edtDovizID->text().trimmed().toLongLong();
    h.DovizKuru = edtDovizKuru->Decimal();
    h.MasrafMerkeziID = edtMasrafID->text().trimmed().toLongLong();
    h.DepoID = edtDepoID->text().trimmed().toLongLong();
    h.Loaded = fLoadedDurum;
    h.Chosen = ChosenDurum();
    h.ModelPageActive = pgGrid->currentWidget() == tbsModel;
    h.IsOtoSiparis = IsOtoSiparis;

    TSiparisCheckScreens screens;
    screens.Yetki = [this](const QString &ARight) {
        return FormBase::SpecialRightOrPassword(Connection(), ARight);
    };
    screens.Uyari = [](const QString &AText) { ShowMessageForm(AText, mtWarning); };
    // The block and limit reports of the order reports' folder are not there
    // yet: the refusal of the setting stands, the limit is taken as seen.
    screens.LimitRaporu = [](TDataSet &) { return true; };

    const TDocumentLineRows lines(Document(), CheckFields());
    const TGridLineRows models(*grdModel);
    const std::optional<TSiparisRed> red = SiparisCheckBeforeSave(
        Connection(), h, lines, &models, TSiparisCheckColumns(), Saat(), screens);
    if (!red)
        return true;
    if (red->Text.isEmpty())
        return false;
    ShowMessageForm(red->Text, mtWarning);
    QWidget *focus = nullptr;
    switch (red->Odak) {
    case TSiparisOdak::Cari:
        focus = edtCariKodu;
        break;
    case TSiparisOdak::BelgeKodu:
        focus = edtBelgeKodu;
        break;
    case TSiparisOdak::VadeTarihi:
        focus = edtVadeTarihi;
        break;
    case TSiparisOdak::FiyatTipi:
        focus = edtFiyatTipi;
        break;
    case TSiparisOdak::Doviz:
        focus = edtDovizAdi;
        break;
    case TSiparisOdak::DovizKuru:
        focus = edtDovizKuru;
        break;
    case TSiparisOdak::Masraf:
        focus = edtMasrafMerkezi;
        break;
    case TSiparisOdak::Depo:
        focus = edtDepoAdi;
        break;
    case TSiparisOdak::Durum:
        focus = cbxDurumu;
        break;
    case TSiparisOdak::Lines:
        pgGrid->setCurrentIndex(0);
        if (const int row = GridRow(red->Row); row > 0)
            grdMain->SetRow(row);
        focus = grdMain;
        break;
    case TSiparisOdak::Models:
        pgGrid->setCurrentWidget(tbsModel);
        grdModel->SetRow(red->Row);
        focus = grdModel;
        break;
    case TSiparisOdak::None:
        break;
    }
    if (focus)
        focus->setFocus();
    return false;
}

bool TfrmSiparisKayit::btnSaveClick() {
    if (JobRunning() || !HasDocument())
        return false;
    // The base's checks (lock, rights, date locks, the automatic code)
    // first, then the order's own, which read the form as the user left it.
    TDocumentAccess access = Access();
    if (!CheckBaseSave(access) || !FillModelStok() || !CheckBeforeSave())
        return false;
    access.Checked = true;
    return SaveDocument(access);
}

void TfrmSiparisKayit::btnDeleteClick() {
    if (!edtID->text().trimmed().isEmpty() && fLoadedDurum != TSiparisDurumu::Acik) {
        ShowMessageForm(QStringLiteral("Sadece Açık Durumdaki Siparişler Silinebilir.!"),
                        mtWarning);
        return;
    }
    TfrmGridTanim::btnDeleteClick();
}

void TfrmSiparisKayit::SaveAs() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    edtID->clear();
    edtBelgeKodu->clear();
    edtTalepID->clear();
    cbxDurumu->setCurrentIndex(0);
    fLoadedDurum = TSiparisDurumu::Acik;
    // The copy's model rows: the deleted ones dropped, the others without
    // their IDs, so the next save inserts them.
    ModelLines().CopyAsNew();
    TfrmGridTanim::SaveAs();
}
