// The document on the touch screen: its modes, a new document, "YENİ", the
// menu and its own buttons, the page change, and the copy of the sale that a
// crash cannot take.
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/platform/Processes.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "pos/sale/SaleRecovery.h"
#include "pos/screen/FaturaKayitHizliSatisEkrani.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using F = TfrmFaturaKayitHizliSatisEkrani;

namespace {
// Asked by btnNewClick only when the sale was modified and the button's Tag is not 1.
const QString kYeniSoru =
    QStringLiteral("Yapmış Olduğunuz Değişiklikler İptal Edilecek\r\nDevam Etmek İstiyor musunuz?");
const QString kKurtarmaSoru = QStringLiteral(
    "Satış Ekranında Kaydedilmemiş Bir Satış Kaldı.\r\nSatış Ekrana Geri Getirilsin mi?");

// A form of the registry run modally; false when the program has no such form.
bool RunRegisteredModal(const QString &AFormName) {
    if (!FormRegistry().HasFactory(AFormName))
        return false;
    // The unique_ptr owns the form, so a registered form that is not a QDialog is destroyed again
    // on the early return below.
    std::unique_ptr<QWidget> form(FormRegistry().CreateForm(AFormName, TFormWindow::Plain));
    auto *dialog = qobject_cast<QDialog *>(form.get());
    if (!dialog)
        return false;
    dialog->hide();
    // With delete-on-close left on, closing the dialog would delete it while the unique_ptr still
    // holds it, and it would be freed twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    Prompt().RunModal(*dialog);
    return true;
}
} // namespace

// Builds the filter from the type, then adds the creator for anyone but an administrator. Type 4
// for user 7 gives HAREKETTIPID = 4 and CREATEUSERID = 7; with nobody logged in the creator
// condition is still added, with -1 as the user.
TFilter F::BrowseFilter(int AHareketTipID) {
    TFilter filter{
        TFilterCondition{QStringLiteral("HAREKETTIPID"), QStringLiteral("="), AHareketTipID}};
    if (!CurrentUser || !CurrentUser->IsAdmin())
        filter.push_back(TFilterCondition{QStringLiteral("CREATEUSERID"), QStringLiteral("="),
                                          CurrentUser ? CurrentUser->fUserID : -1});
    return filter;
}

TDecimal F::ParseDeviceNumber(const QString &AText) {
    // Text that yields no number becomes a zero decimal, so callers cannot tell an unreadable text
    // from a real 0.
    return TextToDecimal(DigitsAndDots(AText)).value_or(TDecimal());
}

void F::SetMasaAdi(const QString &AMasaAdi) {
    fMasaAdi = AMasaAdi;
    lblMasa->setText(AMasaAdi);
}

void F::SetFiyatTipID(const QString &AFiyatTipID) {
    fSale->SetFiyatTipID(AFiyatTipID);
}

bool F::WriteDocumentLog(const QString &AOperation) {
    // An operation passed in wins; otherwise the sale's ID decides, being empty until the document
    // is saved.
    const QString operation =
        AOperation.isEmpty() ? (fSale->ID.isEmpty() ? QStringLiteral("I") : QStringLiteral("U"))
                             : AOperation;
    return WriteLog(*fConn, fFormID, operation, fSale->BelgeKodu, fSale->BelgeKodu);
}

// ---------------------------------------------------------------------------
// Modes

void F::ModeButtonsLook(QPushButton *AChosen) {
    // Redraws all three buttons on each call, so exactly the chosen one ends up checked, red and
    // underlined. It changes only the look; the movement type is set by ChooseMode.
    for (QPushButton *b : {btnSatis, btnIade, btnIrsaliye}) {
        QFont font = b->font();
        font.setBold(true);
        font.setUnderline(b == AChosen);
        b->setFont(font);
        b->setChecked(b == AChosen);
        b->setStyleSheet(b == AChosen ? QStringLiteral("color: red;")
                                      : QStringLiteral("color: black;"));
    }
}

// Settles the movement type first and starts a new document afterwards, because NewDocument keeps
// HareketTipID and builds its browse filter from it.
void F::ChooseMode(QPushButton *AButton) {
    if (TakeBufferedKeys())
        return;
    // Returns are type 4, waybills type 8, and any other button means a sales invoice, type 2.
    int tip = AButton == btnIade ? 4 : (AButton == btnIrsaliye ? 8 : 2);
    // A saved waybill may not become an invoice. After the warning the method does not return but
    // goes on as if btnIrsaliye had been pressed, so button and type agree again.
    if (AButton == btnSatis && !fSale->ID.isEmpty() && fSale->HareketTipID == 8) {
        ShowMessageForm(QStringLiteral("İrsaliye Belgesini Faturaya Çeviremezsiniz.!"), mtWarning);
        AButton = btnIrsaliye;
        tip = 8;
    } else if (AButton == btnIade && fSale->HareketTipID != 4 &&
               !SaleRightOrPassword(fSettings.IadeYetki, QStringLiteral("HIZLISATISIADEYETKI"))) {
        ShowMessageForm(QStringLiteral("İade Kesme Yetkiniz Yok.!"), mtWarning);
        // Nothing has been changed yet, so fModeButton still names the mode in force and the look
        // is put back to it.
        ModeButtonsLook(fModeButton);
        return;
    }
    fModeButton = AButton;
    ModeButtonsLook(AButton);
    fSale->HareketTipID = tip;
    // A saved document is not given another type; it makes way for a new one. An unsaved sale has
    // an empty ID and keeps its rows, changing only its type. An unset Tag property reads as 0.
    if (AButton->property("Tag").toInt() == 0 && !fSale->ID.isEmpty())
        NewDocument(true, true);
    // Needed for the path without NewDocument, which would have set the filter itself.
    WhereCondition = BrowseFilter(fSale->HareketTipID);
}

// ---------------------------------------------------------------------------
// A new document

void F::NewDocument(bool AEnter, bool AFocus) {
    // Empties the sale in memory, fills in the default warehouse, cost centre, currency and
    // customer, and only then shows it. The movement type is left as it is, so the next document
    // stays in the same mode.
    TSale &s = *fSale;
    lblMasa->clear();
    s.BarkodKey.clear();
    s.edtBirimID.clear();
    // An open cell editor is abandoned before the rows go, so half-typed text does not end up in
    // the new sale.
    grdMain->CancelEdit();
    prmParaUstu = TDecimal();
    s.MasaNo = 0;
    SetMasaAdi(QString());
    IsAdisyon = false;
    AdisyonKodu.clear();
    AdisyonCariAdi.clear();
    AdisyonKisiSayisi = 0;

    s.Gramaj = QStringLiteral("0");
    ShowWeight();
    s.Plasiyer.clear();
    s.PlasiyerID.clear();
    s.Aciklama.clear();
    lblInfo->clear();
    BekletmeKodu.clear();
    BekletmeCariAdi.clear();
    pgMain->setCurrentIndex(0);
    // The empty ID is what marks the document as new: WriteDocumentLog then logs "I", and
    // ChooseMode can switch type without replacing the document.
    s.ID.clear();
    s.BelgeKodu.clear();
    s.CariID.clear();
    s.CariKodu.clear();
    s.CariAdi.clear();
    s.CariAdresID.clear();
    s.BelgeTarihi = QDate::currentDate();

    s.FatIsk1 = s.FatIskTL = s.ArtTutar = s.DepozitoIndTutar = TDecimal();
    s.CariBakiye = TDecimal();
    s.Totals = TSaleTotals();

    // Without a default warehouse, or when its record is not found, branch, warehouse, cost centre
    // and price type keep the values of the previous document, as they are not cleared above.
    const TDefaults depo = GetDefaults(*fConn, QStringLiteral("D"));
    if (!depo.fID.isEmpty()) {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = depo.fID.toLongLong();
        sp.Open();
        if (!sp.IsEmpty()) {
            const TDataSet &row = sp.Data();
            s.SubeID = row.FieldByName(QStringLiteral("SUBEID")).AsString();
            s.DepoID = row.FieldByName(QStringLiteral("ID")).AsString();
            s.MasrafID = row.FieldByName(QStringLiteral("MASRAFMERKEZIID")).AsString();
            // The warehouse prices by its branch's price type where it keeps
            // none of its own.
            QString fiyatTip = row.HasField(QStringLiteral("FIYATTIPID"))
                                   ? row.FieldByName(QStringLiteral("FIYATTIPID")).AsString()
                                   : QString();
            // Example: a warehouse with an empty FIYATTIPID in branch 3 takes the FIYATTIPID of
            // branch 3. If that is empty too, the empty text is still passed to SetFiyatTipID.
            if (fiyatTip.isEmpty() && !s.SubeID.isEmpty()) {
                TStoredProc sube(fConn);
                sube.SetProcedureName(QStringLiteral("SP_SUBE_MAIN_LIST;1"));
                sube.Parameters.Refresh();
                sube.ParamByName(QStringLiteral("@ID")) = s.SubeID.toLongLong();
                sube.Open();
                if (!sube.IsEmpty())
                    fiyatTip = sube.FieldByName(QStringLiteral("FIYATTIPID")).AsString();
            }
            SetFiyatTipID(fiyatTip);
        }
    }
    // Reached with an empty value when the warehouse names no cost centre; the first one listed
    // with @ISMERKEZ set is then used.
    if (s.MasrafID.isEmpty()) {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_MASRAF_MERKEZI_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ISMERKEZ")) = true;
        sp.Open();
        if (!sp.IsEmpty())
            s.MasrafID = sp.FieldByName(QStringLiteral("ID")).AsString();
    }
    s.DovizID = GetDefaults(*fConn, QStringLiteral("V")).fID;
    // The customer fields were cleared above, so without a default customer the document starts
    // with none. DefaultCariID is not cleared and keeps its earlier value.
    const TDefaults cari = GetDefaults(*fConn, QStringLiteral("C"));
    if (!cari.fID.isEmpty()) {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_SEARCH;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = cari.fID.toLongLong();
        sp.Open();
        if (!sp.IsEmpty()) {
            s.DefaultCariID = sp.FieldByName(QStringLiteral("ID")).AsInteger();
            s.CariID = sp.FieldByName(QStringLiteral("ID")).AsString();
            s.CariKodu = sp.FieldByName(QStringLiteral("CARIKODU")).AsString();
            s.CariAdi = sp.FieldByName(QStringLiteral("CARIADI")).AsString();
            // The customer's first listed address is taken; with no address the ID stays empty.
            TStoredProc adres(fConn);
            adres.SetProcedureName(QStringLiteral("SP_CARI_ADRES_LIST;1"));
            adres.Parameters.Refresh();
            adres.ParamByName(QStringLiteral("@CARIID")) = s.CariID.toLongLong();
            adres.Open();
            if (!adres.IsEmpty())
                s.CariAdresID = adres.FieldByName(QStringLiteral("ID")).AsString();
        }
    }
    WhereCondition = BrowseFilter(s.HareketTipID);

    s.ClearRows();
    // Lowered once the whole document has been replaced, so the empty sale counts as unchanged:
    // btnExitClick lets the screen close and KeepRecoveryCopy writes nothing.
    s.IsModified = false;
    // OfferRecovery raises fKeepRecovery around its call because it reads the copy only after this
    // method returns; dropping it here would lose the sale.
    if (!fKeepRecovery)
        SaleRecovery::Drop();
    ShowSale();
    // The page was set to 0 above, but the index is tested again so the grid takes the focus only
    // if the sale page is really the current one.
    if (AFocus && pgMain->currentIndex() == 0)
        grdMain->setFocus();
    // Row 1 is the first sale row. The cell is selected before OpenCodeEditor so that the editor
    // opens on it.
    grdMain->SelectCell(SaleCol::StokKodu, 1);
    if (AEnter)
        OpenCodeEditor();
    // Tells the parts, through their timer hook, that a new document has begun; it comes last so
    // that they find the document complete.
    fSeams.Parts->TimerFired(*this, QStringLiteral("NewDocument"));
}

void F::ShowSale() {
    const TSale &s = *fSale;
    // While the flag is up DiscountFieldsChanged ignores the fields. Otherwise, with FatIsk1 = 10
    // to show and an old 5 still in edtFatIskTL, a change signalled by the first field would copy
    // the 5 into the sale before the second field was refreshed.
    fShowingSale = true;
    edtCariID->setText(s.CariID);
    edtCariKodu->setText(s.CariKodu);
    edtCariAdi->setText(s.CariAdi);
    edtCariBakiye->SetDecimal(s.CariBakiye);
    edtPlasiyer->setText(s.Plasiyer);
    edtPlasiyerID->setText(s.PlasiyerID);
    edtAciklama->setText(s.Aciklama);
    edtID->setText(s.ID);
    edtFatIsk1->SetDecimal(s.FatIsk1);
    edtFatIskTL->SetDecimal(s.FatIskTL);
    edtArtTutar->SetDecimal(s.ArtTutar);
    edtDepozitoIndTutar->SetDecimal(s.DepozitoIndTutar);
    fShowingSale = false;
    ShowWeight();
    ShowFiyatTip();
    ShowTotals();
}

// ---------------------------------------------------------------------------
// "YENİ", "KAYDET", closing, the menu

bool F::TakeBufferedKeys() {
    // Buttons call this first, so an entry still waiting goes into the sale instead of being
    // overtaken by the button. With keys waiting, a press of save only completes the item; saving
    // takes another press.
    if (fSale->BarkodKey.isEmpty())
        return false;
    fSale->ProcessBufferedKey(QLatin1Char('\r'));
    KeepRecoveryCopy();
    return true;
}

// Checks run in order: waiting keys, the question, then the right. Tag 1 skips the question and
// the movement file, but not the right check for a modified sale.
void F::btnNewClick() {
    if (TakeBufferedKeys() || bProgress)
        return;
    TSale &s = *fSale;
    if (btnNew->property("Tag").toInt() != 1 && s.IsModified &&
        !Prompt().Question(QStringLiteral("Uyarı"), kYeniSoru))
        return;
    if (s.IsModified &&
        !SaleRightOrPassword(fSettings.YeniYetki, QStringLiteral("HIZLISATISYENIYETKI"))) {
        ShowMessageForm(QStringLiteral("Belgede Değişiklik Var, Yeni Tuşuna Basma Yetkiniz Yok.!"),
                        mtWarning);
        // Tag is good for one call, so it is reset on refusal as well as on success.
        btnNew->setProperty("Tag", 0);
        return;
    }
    s.IsModified = false;
    // Looks for at least one filled row, from row 1, stopping at the first.
    bool filled = false;
    for (int r = 1; r < s.Rows.RowCount() && !filled; ++r)
        filled = s.Rows.IsFilled(r);
    // Records the lines of an abandoned sale. It must run before NewDocument, which clears the
    // rows, and is skipped for saved documents and empty sales.
    if (btnNew->property("Tag").toInt() == 0 && filled && s.ID.isEmpty())
        fSeams.Posting->WriteSaleMovementFile(*this);
    btnNew->setProperty("Tag", 0);
    NewDocument(true, true);
    if (fSettings.MasaTakip)
        fSeams.Parts->ButtonClicked(*this, QStringLiteral("MASATAKIP"));
}

void F::btnSaveClick() {
    if (TakeBufferedKeys() || bProgress)
        return;
    // The recovery copy goes only when Save reports success; after a failed save it stays
    // available.
    if (fSeams.Posting->Save(*this))
        SaleRecovery::Drop();
}

void F::btnExitClick() {
    ShowMenu(false);
    // A modified sale blocks leaving with a message, while an operation in progress blocks it
    // silently.
    if (fSale->IsModified) {
        ShowMessageForm(QStringLiteral("BELGEYİ KAYDETMEDEN YADA İPTAL ETMEDEN ÇIKIŞ YAPILAMAZ.!"),
                        mtWarning);
        return;
    }
    if (!bProgress)
        close();
}

void F::ShowMenu(bool AShow) {
    const QString user = CurrentUser ? CurrentUser->Description() : QString();
    btnMenu->setText(
        (AShow ? QStringLiteral("MENÜYÜ KAPAT\r\n") : QStringLiteral("MENÜYÜ AÇ\r\n")) + user);
    // Tag mirrors the panel's state, 1 for open and 0 for closed.
    btnMenu->setProperty("Tag", AShow ? 1 : 0);
    if (!AShow) {
        pnlMenu->hide();
        return;
    }
    // Sized before it is centred, since the position depends on the size: a 400 wide panel on a
    // 1024 wide screen starts at x = 312.
    pnlMenu->adjustSize();
    pnlMenu->move((width() - pnlMenu->width()) / 2, (height() - pnlMenu->height()) / 2);
    pnlMenu->show();
    pnlMenu->raise();
}

void F::btnMenuClick() {
    if (TakeBufferedKeys())
        return;
    // isHidden tells whether the panel itself was hidden, whatever the state of its parent, so
    // each press toggles it.
    ShowMenu(pnlMenu->isHidden());
}

void F::btnHelpClick() {
    ShowMenu(false);
    const QString folder = ProgramFolder();
    // Sorted by name, and the last match is started: of AA_v1.exe and AA_v2.exe, the second. The
    // name is appended directly to the folder, which therefore has to end in a separator.
    const QStringList found = QDir(folder).entryList(
        {QStringLiteral("AA_v*.exe"), QStringLiteral("AA_v*")}, QDir::Files, QDir::Name);
    if (found.isEmpty()) {
        ShowMessageForm(QStringLiteral("Uzak Yardım Programı ") + folder +
                            QStringLiteral(" Klasöründe Bulunamadı.!"),
                        mtWarning);
        return;
    }
    StartProgram(folder + found.last(), {}, folder);
}

void F::btnUpdateClick() {
    ShowMenu(false);
    const QString cs = fSettings.ConnStrMrk;
    // Without a connection string for the centre this step is skipped and the transfer form opens
    // anyway.
    if (!cs.trimmed().isEmpty() && dmdPrj && dmdPrj->connMrk) {
        TConnection &mrk = *dmdPrj->connMrk;
        // The connection is closed before its string is replaced, so that Open connects with the
        // current settings.
        mrk.Close();
        mrk.ConnectionString = cs;
        QString error;
        if (!mrk.Open(&error)) {
            // After a failed attempt the connection is left closed and the transfer form is not
            // opened.
            mrk.Close();
            Prompt().SystemMessage(QStringLiteral(
                "Merkez Veri Tabanına Bağlanılamadı.!\r\nLütfen Yönetim Programından Bağlantı "
                "Ayarlarını Kontrol Ediniz.!"));
            return;
        }
    }
    if (!FormRegistry().IsOpen(QStringLiteral("frmMerkezTransferDokunmatik"), true))
        RunRegisteredModal(QStringLiteral("frmMerkezTransferDokunmatik"));
}

void F::btnUygKisayolClick() {
    if (TakeBufferedKeys())
        return;
    ShowMenu(false);
    const QString section = QStringLiteral("APP");
    // With no program set, the shortcut form runs first. The settings are read again below, so
    // what was entered there takes effect in the same press; if still empty, nothing is started.
    if (ReadIni(section, QStringLiteral("UYGULAMA")).trimmed().isEmpty())
        RunRegisteredModal(QStringLiteral("frmUygulamaKisayolu"));
    const QString caption = ReadIni(section, QStringLiteral("UYGULAMAACIKLAMA"));
    if (!caption.isEmpty())
        btnUygKisayol->setText(caption);
    const QString program = ReadIni(section, QStringLiteral("UYGULAMA")).trimmed();
    if (!program.isEmpty())
        StartProgram(program);
}

void F::btnCariClick() {
    if (!TakeBufferedKeys())
        fSeams.Parts->ButtonClicked(*this, btnCari->objectName());
}

void F::btnPlasiyerClick() {
    if (!TakeBufferedKeys())
        fSeams.Parts->ButtonClicked(*this, btnPlasiyer->objectName());
}

void F::PartButtonClick(QPushButton *AButton) {
    if (TakeBufferedKeys() || bProgress)
        return;
    // Holding a sale has a seam of its own; the other buttons are told apart by their object name,
    // which must therefore match what the parts expect.
    if (AButton == btnBeklet)
        fSeams.HeldSales->HoldOrRecall(*this);
    else
        fSeams.Parts->ButtonClicked(*this, AButton->objectName());
}

bool F::PageChanging(int APage) {
    // Page 0, the sale, is open to everyone. Other pages need the report right, or the authorised
    // password as a substitute for this one change.
    if (APage == 0 || fSettings.RaporYetki)
        return true;
    if (AskAuthorizedPassword(QStringLiteral("HIZLISATISRAPORYETKI")))
        return true;
    ShowMessageForm(QStringLiteral("Raporları Görme Yetkiniz Yok.!"), mtWarning);
    return false;
}

// ---------------------------------------------------------------------------
// The copy of the sale

void F::KeepRecoveryCopy() {
    // An unmodified sale has nothing to recover, so an existing copy is not overwritten by it.
    if (!fSale->IsModified)
        return;
    SaleRecovery::Write(*fSale);
}

// Offers a leftover sale once per screen. Accepted, it becomes the current sale; declined, or when
// there is no copy, the method ends in btnNewClick with an empty document.
void F::OfferRecovery() {
    if (!fRecoveryOffered && SaleRecovery::Exists(*fSale)) {
        // Set before the question, so a call arriving while the dialog is open does not ask again.
        fRecoveryOffered = true;
        const bool back = Prompt().Question(QStringLiteral("Uyarı"), kKurtarmaSoru);
        // The copy goes onto a new document as it was left.
        fKeepRecovery = true;
        NewDocument(false, true);
        fKeepRecovery = false;
        // Read for either answer, because declining also needs the rows, for the movement file.
        SaleRecovery::Read(*fSale);
        if (back) {
            // The sale already carries its type, so a recovered return (4) passes ChooseMode
            // without the return right being asked for.
            ChooseMode(fSale->HareketTipID == 4   ? btnIade
                       : fSale->HareketTipID == 8 ? btnIrsaliye
                                                  : btnSatis);
            // Must be set before KeepRecoveryCopy, which writes only modified sales.
            fSale->IsModified = true;
            fSale->RecalculateAllRows();
            ShowSale();
            KeepRecoveryCopy();
            fSale->SelectCode(fSale->Rows.FirstEmptyCode());
            return;
        }
        // Discarded as "YENİ" discards a sale: its lines into the movement file.
        fSeams.Posting->WriteSaleMovementFile(*this);
        // Keeps btnNewClick below from asking for the right to discard a modified sale.
        fSale->IsModified = false;
    }
    fRecoveryOffered = true;
    // Tag 1 stops btnNewClick from writing the same lines to the movement file a second time. The
    // NewDocument it calls also drops the copy, as fKeepRecovery is down again.
    btnNew->setProperty("Tag", 1);
    btnNewClick();
}

// Copies the document's discount and surcharge fields into the sale and recalculates every row
// from them. The recovery copy is refreshed only for a sale already marked as modified.
void F::DiscountFieldsChanged() {
    if (fShowingSale)
        return;
    TSale &s = *fSale;
    s.FatIsk1 = edtFatIsk1->Decimal();
    s.FatIskTL = edtFatIskTL->Decimal();
    s.ArtTutar = edtArtTutar->Decimal();
    s.RecalculateAllRows();
    if (s.IsModified)
        KeepRecoveryCopy();
}
