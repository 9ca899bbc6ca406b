// The invoice's checks before saving: the plain rules of the header and the
// lines in their order, then what the database says about the lines (their
// parts, salesmen, waybills, requests, order blocks, stock limits and the
// account's credit limit), then the user's confirmation.
#include "core/catalogue/FormRegistry.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/CheckReports.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/StokMiktarList.h"
#include "documents/invoices/FaturaKayit.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QTabWidget>

namespace {
// The result is false in every case, so a check can return the call directly. A null widget leaves
// the focus where it is, which suits refusals that no single field can cure.
bool Refuse(const QString &AText, QWidget *AFocus) {
    ShowMessageForm(AText, mtWarning);
    if (AFocus)
        AFocus->setFocus();
    return false;
}

// The request forms by the kind a request report names.
QString TalepFormName(int AFatType) {
    // A kind outside 0 to 2 yields an empty name, which OpenPickedRequest takes as nothing to
    // open.
    switch (AFatType) {
    case 0:
        return QStringLiteral("frmFaturaTalepFisKayitSicak");
    case 1:
        return QStringLiteral("frmFaturaTalepFisKayitIade");
    case 2:
        return QStringLiteral("frmFaturaTalepFisKayitSiparis");
    default:
        return QString();
    }
}

// The procedure opened with its parameters; a value left empty stays unset.
void OpenProc(TStoredProc &ASp, const QString &AName,
              std::initializer_list<std::pair<const char *, QVariant>> AParams) {
    // The name comes first, the parameter list is refreshed for it, and the values are set by name
    // before opening. An invalid QVariant is skipped, but an empty string is a valid one and is
    // sent as such; callers that want a blank text left unset pass it through Given.
    ASp.SetProcedureName(AName);
    ASp.Parameters.Refresh();
    for (const auto &[name, value] : AParams)
        if (value.isValid())
            ASp.ParamByName(QLatin1String(name)) = value;
    ASp.Open();
}

// Blank text becomes an invalid QVariant, which OpenProc does not assign; other text goes trimmed.
QVariant Given(const QString &AText) {
    const QString trimmed = AText.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}
} // namespace

// Row 0 is left out, as in the other loops over the grid. A stock standing on two lines is listed
// twice: lines with stocks 12, none, 12 and 40 give "12,12,40". Without any stock the result is an
// empty string.
QString TfrmFaturaKayit::CheckStokList() const {
    QStringList ids;
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (const QString id = grdMain->Cells(colStokID, r).trimmed(); !id.isEmpty())
            ids << id;
    return ids.join(QLatin1Char(','));
}

// A setting that is missing, blank or not a whole number reads as 0, and the steps that use this
// treat values below 1 as switched off.
int TfrmFaturaKayit::CheckSetting(const char *AName) const {
    bool ok = false;
    const int value = GetSetting(Connection(), QLatin1String(AName)).trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Replaces each line whose stock is in the list by the part lines the database gives for it. The
// parts go below the last filled line, and the original is marked deleted rather than removed, so
// a saved line keeps its ID. Lines already marked are skipped, so a second run does not split them
// again.
void TfrmFaturaKayit::SplitIntoParts(const QStringList &AStokIDs) {
    // Hidden (deleted) rows are visited and written too; whatever happens,
    // the grid is shown again as it is then.
    struct TRestore {
        // The reference must outlive the guard, which holds as the grid belongs to the form. Work
        // sits in the destructor so that an exception from a procedure call also ends the update
        // and puts the filter back.
        TDocumentGrid &Grid;
        ~TRestore() {
            Grid.EndUpdate();
            Grid.SetFilterActive(true);
            Grid.viewport()->update();
            Grid.Renumber();
        }
    };
    // Rows are addressed by index throughout, so the filter is off before the first one is read.
    grdMain->BeginUpdate();
    grdMain->SetFilterActive(false);
    const TRestore restore{*grdMain};

    // The last row with a stock, blank rows in between included: stocks on rows 1, 2 and 4 give 4,
    // and the parts start at row 5. As inserts happen below this row, the indexes of the lines
    // still to be visited never shift.
    int last = 0;
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (!grdMain->Cells(colStokID, r).trimmed().isEmpty())
            last = r;
    int at = last + 1;
    TStoredProc spStok(&Connection());
    // Only the lines there were: the parts added after them are not split
    // again.
    for (int r = 1; r <= last; ++r) {
        const QString stok = grdMain->Cells(colStokID, r).trimmed();
        if (stok.isEmpty() || !grdMain->Cells(colIsDelete, r).trimmed().isEmpty() ||
            !AStokIDs.contains(stok))
            continue;
        // Both figures are read before the parts are written, and the quantity before it is zeroed
        // at the end of the pass. The parts' shares and prices are worked out from them.
        const TDecimal miktar = LineNumber(colMiktar, r);
        const TDecimal tutar = LineNumber(colAraToplam, r);
        OpenProc(spStok, QStringLiteral("SP_STOK_FIRE_LIST;1"), {{"@STOKID", stok}});
        // Its parts gone meanwhile (another workstation), the line stays.
        if (spStok.IsEmpty())
            continue;
        for (; !spStok.Eof(); spStok.Next()) {
            // The new row starts as a copy of the line, so that warehouse-independent details such
            // as currency or salesman carry over; what differs for a part is overwritten below.
            // The ID and the deletion mark are held back, since the part is a line of its own.
            // Column 0 is not copied either.
            grdMain->InsertRows(at, 1);
            for (int c = 1; c < colCount; ++c)
                if (c != colID && c != colIsDelete)
                    grdMain->SetCells(c, at, grdMain->Cells(c, r));
            grdMain->SetCells(colStokID, at,
                              spStok.FieldByName(QStringLiteral("ALTSTOKID")).AsString());
            grdMain->SetCells(colStokKodu, at,
                              spStok.FieldByName(QStringLiteral("ALTSTOKKODU")).AsString());
            grdMain->SetCells(colStokAdi, at,
                              spStok.FieldByName(QStringLiteral("ALTSTOKADI")).AsString());
            grdMain->SetCells(colSatinalmaFiyati, at, QStringLiteral("0"));
            // The share is a percentage of the line's quantity: 100 units with a share of 80 give
            // a part of 80 units.
            const TDecimal oran = spStok.FieldByName(QStringLiteral("ORAN")).AsDecimal();
            const TDecimal parca = TLineArithmetic::Quotient(oran * miktar, TDecimal(100));
            grdMain->SetCells(colMiktar, at, FloatToStr(parca));
            // The loop below clears a whole run of columns, from the first discount to the
            // exchange rate. It depends on the order of the column constants: a column placed
            // between those two is zeroed for waste as well.
            if (spStok.FieldByName(QStringLiteral("ISFIRE")).AsBoolean()) {
                // Waste carries no value: no price, discount, amount, rate
                // or cost; its currency stays the line's.
                for (int c = colIsk1; c <= colDovizKuru; ++c)
                    grdMain->SetCells(c, at, QStringLiteral("0"));
                // These columns lie outside that run or must be zero whatever their place, so they
                // are named one by one.
                for (int c : {colFiyat, colMaliyetFiyati, colSatinalmaFiyati, colIlkFiyat,
                              colHariciIskToplami, colMasrafTutari})
                    grdMain->SetCells(c, at, QStringLiteral("0"));
            } else {
                // A part of no share gets no quantity and no price (its
                // price would be the amount over nothing).
                const TDecimal fiyat =
                    parca.IsZero() ? TDecimal() : TLineArithmetic::Quotient(tutar, parca);
                // The price is the line's amount over the part's quantity, so the part bears what
                // was paid for the waste too: an amount of 500 on a part of 80 units gives 6.25
                // instead of the 5 paid per unit of 100.
                grdMain->SetCells(colFiyat, at, FloatToStr(fiyat));
                // The unit factor was copied from the line. The first price is the price divided
                // by it, so 6.25 with a factor of 5 gives 1.25; a factor of zero gives 0 instead
                // of a division by zero.
                const TDecimal carpan = LineNumber(colBirimCarpan, at);
                grdMain->SetCells(
                    colIlkFiyat, at,
                    carpan.IsZero()
                        ? QStringLiteral("0")
                        : CellText(TLineArithmetic::Quotient(fiyat, carpan), TCellFormat::Cost));
            }
            // Moving on keeps the parts in the order the procedure returned them, also across
            // several split lines.
            ++at;
        }
        // Set after the parts are in, and not reached when the part list came back empty, so such
        // a line stays as it was.
        grdMain->SetCells(colIsDelete, r, QStringLiteral("1"));
        // A line never saved has nothing to delete: without its stock the
        // save passes it by.
        if (grdMain->Cells(colID, r).trimmed().isEmpty()) {
            grdMain->SetCells(colStokID, r, QString());
            grdMain->SetCells(colStokKodu, r, QString());
            grdMain->SetCells(colMiktar, r, QStringLiteral("0"));
        }
    }
}

// Opens the request form for the kind and puts the picked document's ID in its edtID field. An
// unknown kind or a form that does not open ends the call quietly; the caller refuses the save
// either way.
void TfrmFaturaKayit::OpenPickedRequest(int AFatType, const QString &ABelgeID) {
    const QString name = TalepFormName(AFatType);
    if (name.isEmpty())
        return;
    QWidget *form = FormRegistry().OpenForm(name);
    if (!form)
        return;
    if (auto *id = form->findChild<QLineEdit *>(QStringLiteral("edtID")))
        id->setText(ABelgeID);
}

// The steps run in order and the first refusal ends them with false; true means the save may go
// on. The header rules come before the database is asked anything. Step 10 changes the grid
// itself, so the line checks after it see the parts and not the line they came from.
bool TfrmFaturaKayit::CheckBeforeSave() {
    // 1. A save of this form is running.
    if (pBar->value() >= 1)
        return false;
    // 2 to 9: the header and the first line.
    if (edtCariID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Cari Seçimi Yapılmamış.!"), edtCariKodu);
    if (edtBelgeKodu->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Belge Kodu Girilmemiş.!"), edtBelgeKodu);
    // Row 1 stands for the whole grid here. The cell is selected after Refuse has given the grid
    // the focus, hence the separate return.
    if (grdMain->Cells(colStokID, 1).trimmed().isEmpty()) {
        Refuse(QStringLiteral("Ürün Bilgisi Girilmemiş"), grdMain);
        grdMain->SelectCell(colStokKodu, 1);
        return false;
    }
    // A due date equal to the invoice date passes.
    if (edtBelgeTarihi->Date() > edtVadeTarihi->Date())
        return Refuse(QStringLiteral("Vade Tarihi Belge Tarihinden Küçük Olamaz.!"), edtVadeTarihi);
    if (edtFiyatTipID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Fiyat Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"),
                      edtFiyatTipi);
    if (edtDovizID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"),
                      edtDovizAdi);
    if (!(edtDovizKuru->Decimal() > TDecimal()))
        return Refuse(QStringLiteral("Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!"),
                      edtDovizKuru);
    if (edtMasrafID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Masraf Merkezi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"),
                      edtMasrafMerkezi);
    if (edtDepoID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!"), edtDepoAdi);

    // Taken before step 10, so steps 14 and 15 ask about the stocks as entered, not about the
    // parts that replaced them.
    const QString stoks = CheckStokList();
    const QString depo = edtDepoID->text().trimmed();
    // One procedure object serves all the steps below. Each opening replaces the previous result,
    // so a step must finish with its rows before the next one opens.
    TStoredProc sp(&Connection());

    // 10. A purchased stock with a part list comes in as its parts.
    if (fHareketTipID == HareketTip::AlisFaturasi && !stoks.isEmpty()) {
        // Asks in one call which of the stocks have parts, so that lines of other stocks cost no
        // further query.
        OpenProc(sp, QStringLiteral("SP_STOK_FIRE_KONTROL;1"), {{"@STOKIDS", stoks}});
        QStringList split;
        for (; !sp.Eof(); sp.Next())
            split << sp.FieldByName(QStringLiteral("STOKID")).AsString().trimmed();
        if (!split.isEmpty())
            SplitIntoParts(split);
    }

    // 11. Quantities, and amounts of nothing on what goes out.
    const auto refuseQuantity = [this](TDocumentGrid *AGrid, int APage, int ARow) {
        // The page is brought forward first, since the grid to be focused may be on the hidden
        // one: page 0 holds the invoice lines, page 1 the model lines.
        pgGrid->setCurrentIndex(APage);
        Refuse(
            QString::number(ARow) +
                QStringLiteral(" Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"),
            AGrid);
        AGrid->SelectCell(colStokKodu, ARow);
        return false;
    };
    // Sales invoices and purchase returns are asked about; other kinds may carry lines without an
    // amount unasked.
    const bool asksAmount =
        fHareketTipID == HareketTip::SatisFaturasi || fHareketTipID == HareketTip::AlisIadeFaturasi;
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        if (grdMain->Cells(colStokID, r).trimmed().isEmpty())
            continue;
        if (!(LineNumber(colMiktar, r) > TDecimal()))
            return refuseQuantity(grdMain, 0, r);
        // Asked line by line, and a single no stops the save. The quantity was tested first, so
        // the question concerns lines that do have a quantity.
        if (asksAmount && !(LineNumber(colToplamTutar, r) > TDecimal()) &&
            !Prompt().Question(QStringLiteral("Uyarı"),
                               QString::number(r) + QStringLiteral(" Nolu Satır ") +
                                   grdMain->Cells(colStokAdi, r) +
                                   QStringLiteral(" isimli Stokta Tutar Sıfır. Devam Etmek "
                                                  "İstiyor musunuz?")))
            return false;
    }

    // 12. The model lines, while they are the page in front.
    if (pgGrid->currentIndex() == 1)
        for (int r = 1; r < grdModel->RowCount(); ++r) {
            if (grdModel->Cells(colStokID, r).trimmed().isEmpty())
                continue;
            // Text that is no number counts as zero and is refused along with zero and negative
            // quantities.
            if (!(TextToDecimalDef(grdModel->Cells(colMiktar, r), TDecimal()) > TDecimal()))
                return refuseQuantity(grdModel, 1, r);
        }

    // 13. A line's salesman sells its stock.
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        const QString stok = grdMain->Cells(colStokID, r).trimmed();
        const QString plasiyer = grdMain->Cells(colPlasiyerID, r).trimmed();
        // A line without a salesman is not checked.
        if (stok.isEmpty() || plasiyer.isEmpty())
            continue;
        OpenProc(sp, QStringLiteral("SP_PLASIYER_STOK_LIST;1"),
                 {{"@PLASIYERID", plasiyer}, {"@STOKID", stok}});
        // An empty result means the salesman and the stock are not linked.
        if (sp.IsEmpty())
            return Refuse(QString::number(r) + QStringLiteral(" Nolu Satır ") +
                              grdMain->Cells(colStokKodu, r) +
                              QStringLiteral(" Kodlu Stok Tanımlanan Plasiyer İle İlişkisi "
                                             "Kurulmamış.!"),
                          nullptr);
    }

    // 14. A new purchase invoice of stocks already received by waybill:
    // a warning only.
    if (fHareketTipID == HareketTip::AlisFaturasi && edtID->text().trimmed().isEmpty()) {
        // The procedure gets these IDs as unset when blank, while the report below gets the text
        // as it is.
        const QString irsaliyeler = fDonusumRec.fDonusumIDs.trimmed();
        OpenProc(sp, QStringLiteral("SP_STOK_IRSALIYE_KONTROL;1"),
                 {{"@STOKIDS", stoks},
                  {"@DEPOID", depo},
                  {"@BELGETARIHI", QDateTime(edtBelgeTarihi->Date(), QTime(0, 0))},
                  {"@IRSALIYEIDS", Given(irsaliyeler)}});
        if (!sp.IsEmpty()) {
            // Nothing returns here, so the checks go on once the report has been shown.
            ShowMessageForm(QStringLiteral("İrsaliyesi Girilmiş Ürünler Mevcut.!"), mtWarning);
            OpenCheckReport(this, {QStringLiteral("frmIrsaliyeKontrolRaporu"),
                                   {{QStringLiteral("StokIDs"), stoks},
                                    {QStringLiteral("DepoID"), depo},
                                    {QStringLiteral("BelgeTarihi"), edtBelgeTarihi->text()},
                                    {QStringLiteral("IrsaliyeIDs"), irsaliyeler}},
                                   nullptr});
        }
    }

    // 15. Open invoice requests of the stocks.
    const int talepKontrol = CheckSetting("FATURATALEPKONTROL");
    if ((fHareketTipID == HareketTip::AlisFaturasi ||
         fHareketTipID == HareketTip::AlisIadeFaturasi) &&
        talepKontrol >= 1) {
        OpenProc(sp, QStringLiteral("SP_STOK_FATURA_KONTROL;1"),
                 {{"@STOKIDS", stoks}, {"@DEPOID", depo}, {"@HAREKETTIPID", fHareketTipID}});
        if (!sp.IsEmpty()) {
            ShowMessageForm(QStringLiteral("Fatura Talebi Girilmiş Ürünler Mevcut.!"), mtWarning);
            const TCheckReportAnswer answer = OpenCheckReport(
                this, {QStringLiteral("frmFaturaKontrolRaporu"),
                       {{QStringLiteral("StokIDs"), stoks},
                        {QStringLiteral("DepoID"), depo},
                        {QStringLiteral("HareketTipID"), QString::number(fHareketTipID)}},
                       nullptr});
            // The setting decides unless a request was picked: 1 warns and lets the save go on, 2
            // refuses. Picking a request in the report opens it and forces 2, so even under
            // setting 1 the invoice is not saved.
            int value = talepKontrol;
            if (!answer.BelgeID.trimmed().isEmpty()) {
                OpenPickedRequest(answer.FatType, answer.BelgeID.trimmed());
                value = 2;
            }
            if (value == 2)
                return Refuse(QStringLiteral("FATURA TALEBİ OLDUĞUNDAN FATURA KAYDEDİLEMEDİ.!"),
                              nullptr);
        }
    }

    // 16 and 17 send the quantities as the grid holds them now.
    const auto withQuantities = [this, &sp, &depo](const QString &AProcedure) {
        // The quantity list is built at each call, after step 10, so it includes the parts. A new
        // invoice has no ID, and @BELGEID is then left unset.
        OpenProc(sp, AProcedure,
                 {{"@BELGEID", Given(edtID->text())},
                  {"@HAREKETTIPID", fHareketTipID},
                  {"@DEPOID", depo},
                  {"@STOKS", StokMiktarList(*grdMain, colStokID, colMiktar, true)}});
    };
    // 16. Order blocks of what a sales invoice sells.
    const int siparisBloke = CheckSetting("SIPARISBLOKE");
    if (fHareketTipID == HareketTip::SatisFaturasi && !IsHizliSatis() && siparisBloke >= 1) {
        withQuantities(QStringLiteral("SP_SIPARIS_BLOK_LIST;1"));
        if (!sp.IsEmpty()) {
            // The report is handed the rows already fetched, so sp must not be reopened while it
            // is in use.
            OpenCheckReport(this, {QStringLiteral("frmSiparisBlokeRaporu"), {}, &sp.Data()});
            if (siparisBloke == 2)
                return Refuse(QStringLiteral("Bakiyesi Yetersiz Ürünler Mevcut, Kayıt Yapılamaz.!"),
                              nullptr);
        }
    }

    // 17. The stocks' minimum and maximum limits.
    const int limit = CheckSetting("ASGARIAZAMILIMIT");
    if (limit >= 1) {
        withQuantities(QStringLiteral("SP_ASGARI_AZAMI_KONTROL_REPORT;1"));
        if (!sp.IsEmpty()) {
            const TCheckReportAnswer answer = OpenCheckReport(
                this, {QStringLiteral("frmAsgariAzamiLimitRaporu"), {}, &sp.Data()});
            // Leaving the report without accepting it stops the save even under setting 1. Under 2
            // accepting does not help, as the refusal follows.
            if (!answer.Ok)
                return false;
            if (limit == 2)
                return Refuse(
                    QStringLiteral("Limit Aşımı Yapılan Ürünler Mevcut, Kayıt Yapılamaz.!"),
                    nullptr);
        }
    }

    // 18. The account's credit limit: its balance with this invoice's new
    // total in place of the stored one, both read as committed.
    const int kredi = CheckSetting("KREDILIMITKONTROL");
    if (fHareketTipID == HareketTip::SatisFaturasi && kredi >= 1) {
        // Stays zero for a new invoice, or when no row is found for the ID, so nothing is then
        // taken off the balance.
        TDecimal stored;
        if (const QVariant id = Given(edtID->text()); id.isValid()) {
            OpenProc(sp, QStringLiteral("SP_FATURA_MAIN_LIST;1"), {{"@ID", id}});
            if (!sp.Eof())
                stored = sp.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal();
        }
        OpenProc(sp, QStringLiteral("SP_CARI_MAIN_LIST;1"), {{"@ID", edtCariID->text().trimmed()}});
        if (!sp.Eof()) {
            // The balance already includes the stored total, so that is taken off before the new
            // one counts: a balance of 900 with 300 stored and a new total of 500 gives 1100,
            // which exceeds a limit of 1000.
            const TDecimal kalan = edtToplamTutar->Decimal() +
                                   sp.FieldByName(QStringLiteral("BAKIYE")).AsDecimal() - stored;
            const TDecimal limitTutar = sp.FieldByName(QStringLiteral("KREDILIMITI")).AsDecimal();
            // A limit of zero or less means the account has none, and reaching the limit exactly
            // is allowed.
            if (limitTutar > TDecimal() && limitTutar < kalan) {
                // Setting 1 leaves the decision to the user; anything higher refuses outright.
                if (kredi > 1)
                    return Refuse(QStringLiteral("Kredi Limiti Aşılıyor. Kayıt Yapılamaz.!"),
                                  nullptr);
                if (!Prompt().Question(
                        QStringLiteral("Uyarı"),
                        QStringLiteral("Kredi Limiti Aşılıyor. Devam Etmek İstiyor musunuz?")))
                    return false;
            }
        }
    }

    // 19. The user confirms.
    if (!IsShowSaveMessage)
        return true;
    // The user's answer is the result of the whole check, and it is asked last so that it comes
    // after every refusal and warning.
    return Prompt().Question(QStringLiteral("Uyarı"),
                             QStringLiteral("Faturayı Kaydetmek İstiyor musunuz?"));
}
