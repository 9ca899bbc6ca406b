// The waybill made from orders or from a request, and what it turns into:
// the conversion record's fill, the request's fill, the bulk order command,
// the command that hands the waybill to the invoice form and the lists of
// the documents it was made from and turned into.
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DataSet.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/DonusumFill.h"
#include "documents/common/DonusumLists.h"
#include "documents/common/LineRows.h"
#include "documents/common/TalepFill.h"
#include "documents/db/DonusumDatabase.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>

using F = TfrmIrsaliyeKayit;

namespace {
QString Trimmed(const QLineEdit *AEdit) {
    return AEdit->text().trimmed();
}

// An empty set gives an empty string, so a caller treats a missing header and a blank column
// alike.
QString FirstText(const TDataSet &ARows, const char *AColumn) {
    return ARows.IsEmpty() ? QString() : ARows.Value(0, QLatin1String(AColumn)).AsString();
}

// The invoice form a waybill of the movement type turns into.
QString FaturaFormOf(int AHareketTipID) {
    // Types 7 to 10 each have their own invoice form. Any other type gives an empty name, at which
    // FaturayaDntr1Click stops without a message.
    switch (AHareketTipID) {
    case 7:
        return QStringLiteral("frmFaturaKayitAlis");
    case 8:
        return QStringLiteral("frmFaturaKayitSatis");
    case 9:
        return QStringLiteral("frmFaturaKayitAlisIade");
    case 10:
        return QStringLiteral("frmFaturaKayitSatisIade");
    default:
        return QString();
    }
}

} // namespace

void F::BuildDonusumMenu() {
    // Each action goes into the popup and onto the form itself, so its shortcut works while the
    // popup is closed. The shortcut context limits it to focus within this form.
    const auto item = [this](const char *AName, const QString &ACaption, const QKeySequence &AKey,
                             void (F::*AHandler)()) {
        auto *action = popGrid->addAction(ACaption);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(AKey);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this,
                [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
        return action;
    };
    // The form's key handler presses this one (Shift+F11) while it shows.
    mnuTopluSiparisIrsaliyeDonusumu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F11));
    // This action exists before the method runs and is only connected here. Another call would add
    // another connection, and one press would then run the conversion twice.
    connect(mnuTopluSiparisIrsaliyeDonusumu, &QAction::triggered, this,
            [this] { Guarded([this] { mnuSiparisDonusumClick(); }); });
    FaturayaDntr1 = item("FaturayaDntr1", QStringLiteral("Faturaya Dönüştür"),
                         QKeySequence(Qt::CTRL | Qt::Key_F11), &F::FaturayaDntr1Click);
    DnmHedef1 = item("DnmHedef1", QStringLiteral("Dönüşüm - Hedef"),
                     QKeySequence(Qt::CTRL | Qt::Key_H), &F::DnmHedef1Click);
    DnmKaynak1 = item("DnmKaynak1", QStringLiteral("Dönüşüm - Kaynak"),
                      QKeySequence(Qt::CTRL | Qt::Key_Y), &F::DnmKaynak1Click);
    // The return waybills are made from no order; the sales return turns
    // into no invoice here.
    const bool iade = fHareketTipID == 9 || fHareketTipID == 10;
    // Type 9 loses the order conversion and the source list but keeps the invoice command; type 10
    // loses all three.
    mnuTopluSiparisIrsaliyeDonusumu->setVisible(!iade);
    DnmKaynak1->setVisible(!iade);
    FaturayaDntr1->setVisible(fHareketTipID != 10);
}

// ---------------------------------------------------------------------------
// The fills

void F::SetDonusumRec(const TDonusumRec &ARec) {
    // The local copy carries the record across Clear(), so the fill doesn't depend on what Clear()
    // leaves in fDonusumRec.
    TDonusumRec rec;
    CopyDonusumRec(rec, ARec);
    CopyDonusumRec(fDonusumRec, ARec);
    // A record without source IDs is still stored, but the form keeps its present content.
    if (rec.fDonusumIDs.trimmed().isEmpty())
        return;
    fIsFirstRun = false;
    Clear();
    CopyDonusumRec(fDonusumRec, rec);
    // Any other conversion type ends here, with the form cleared and the record kept.
    if (rec.fDonusumTipi.trimmed() != DonusumTip::SiparisIrsaliye)
        return;
    RunDocumentFill(
        [&] {
            // Several orders can become one waybill: the header is read for a single ID, the one
            // LastDonusumID picks, while the lines below are read for the whole ID list.
            ApplyHeaderValues(
                *this,
                DonusumHeaderValues(ReadRows(Connection(), "SP_SIPARIS_MAIN_LIST;1",
                                             {{"@ID", LastDonusumID(rec).trimmed().toLongLong()}}),
                                    TDonusumHedef::Irsaliye));
            const TDataSet lines = ReadRows(Connection(), "SP_DONUSUM_SIPARIS_LIST;1",
                                            {{"@SIPARISIDS", rec.fDonusumIDs}});
            TGridFillRows rows(*grdMain);
            std::vector<TDonusumRow> written;
            {
                // The inner scope ends the progress display before the rows are linked, and still
                // covers the recalculation of all rows.
                TFillProgress progress(*grdMain, pBar, lines.RecordCount());
                written =
                    FillDonusumLines(lines, DonusumTip::SiparisIrsaliye, TDonusumColumns::Waybill(),
                                     QString(), rows, {}, [&](int ARow) {
                                         // Rows are calculated with false here, where line entry
                                         // passes true; one ReCalculateAllRow after the loop then
                                         // covers the whole grid.
                                         CalculateRow(ARow, false);
                                         progress.Step();
                                     });
                ReCalculateAllRow();
            }
            // Linking needs the rows that FillDonusumLines reports as written, so it comes last.
            // ArithmeticRow translates a grid row into the row number LineRows() uses.
            LinkDonusumRows(Document(), fDonusumRec, written,
                            [this](int ARow) { return LineRows().Line(ArithmeticRow(ARow)); });
        },
        [this] { Clear(); });
}

// Fills the waybill from a request. Lines go through edtStokIDChange as if entered by hand, and
// the request's own conditions are then laid over the result.
void F::SetTalepID(const QString &AValue) {
    fTalepID = AValue;
    Clear();
    RunDocumentFill(
        [&] {
            edtTalepID->setText(AValue);
            const TDataSet header = ReadRows(Connection(), "SP_IRSALIYE_TALEP_MAIN_LIST;1",
                                             {{"@ID", AValue.toLongLong()}});
            ApplyHeaderValues(*this, TalepHeaderValues(Connection(), header));
            const QString siparisIDs = FirstText(header, "SIPARISIDS").trimmed();
            cbxBozuk->setCurrentIndex(0);

            const TDataSet lines =
                ReadRows(Connection(), "SP_IRSALIYE_TALEP_DETAY_LIST;1",
                         {{"@BELGEID", AValue.toLongLong()}, {"@ISOKUTMANO", true}});
            // The optional keeps two cases apart: no orders named, passed on as a null pointer,
            // and orders named whose query returned no rows, passed on as an empty set.
            std::optional<TDataSet> orders;
            if (!siparisIDs.isEmpty())
                orders =
                    ReadRows(Connection(), "SP_SIPARIS_DETAY_LIST;1", {{"@BELGEIDS", siparisIDs}});
            const TDataSet &sized = orders ? *orders : lines;
            const std::vector<TTalepSatiri> satirlar =
                IrsaliyeTalepSatirlari(lines, orders ? &*orders : nullptr);
            {
                TFillProgress progress(*grdMain, pBar, sized.RecordCount());
                // Two extra rows leave room for the heading and one free line: 5 records give 7
                // rows, with lines in 1 to 5 and row 6 free.
                grdMain->SetRowCount(sized.RecordCount() + 2);
                iActiveRow = 1;
                TGridFillRows rows(*grdMain);
                for (const TTalepSatiri &line : satirlar) {
                    progress.Step();
                    const int row = iActiveRow;
                    // Quantity and unit must be in place before the stock entry runs: it puts 1
                    // into a blank quantity cell and uses up KodBirim. Miktar is dereferenced
                    // unchecked, so each line has to carry one.
                    grdMain->SetCells(colMiktar, row, CellText(*line.Miktar, TCellFormat::Plain));
                    KodBirim = line.Birim;
                    {
                        // With signals live, textChanged would start the stock entry through
                        // Guarded; blocked, it runs only by the direct call below, inside this
                        // fill.
                        const QSignalBlocker quiet(edtStokID);
                        edtStokID->setText(QString::number(line.StokID));
                    }
                    edtStokIDChange();
                    // The stock entry has just written the list price and zeroed the discounts, so
                    // the request's conditions can only be written after it, and the row needs
                    // calculating again.
                    if (line.Kosullar) {
                        WriteTalepKosullari(line, TDonusumColumns::Waybill(), rows, row);
                        CalculateRow(row, false);
                    }
                    // The stock entry writes to iActiveRow but doesn't advance it, so the loop
                    // moves on itself.
                    iActiveRow = row + 1;
                }
                ReCalculateAllRow();
            }
            grdMain->Renumber();
        },
        [this] {
            // The request number is dropped too, so the emptied form no longer refers to the
            // request.
            fTalepID.clear();
            Clear();
        });
}

// ---------------------------------------------------------------------------
// The commands

void F::mnuSiparisDonusumClick() {
    // Customer and warehouse are both needed because the order list is called with their IDs.
    if (Trimmed(edtCariID).isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Cari Seçimi Yapınız.!"), mtWarning);
        edtCariKodu->setFocus();
        return;
    }
    if (Trimmed(edtDepoID).isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Depo Seçimi Yapınız.!"), mtWarning);
        edtDepoAdi->setFocus();
        return;
    }
    if (fHareketTipID != 7 && fHareketTipID != 8) {
        ShowMessageForm(QStringLiteral("Dönüşüm Tipi Uygun Değil.!"), mtWarning);
        return;
    }
    // The order list is asked for type 5 when the waybill is type 7, and for type 6 when it is
    // type 8.
    const QString ids =
        ChooseOnayliSiparisler(this, Connection(), fHareketTipID == 7 ? 5 : 6,
                               Trimmed(edtCariID).toInt(), Trimmed(edtDepoID).toInt());
    // Without a usable record, for which DonusumRecOf returns false, the form stays untouched.
    if (TDonusumRec rec; DonusumRecOf(DonusumTip::SiparisIrsaliye, ids, rec))
        SetDonusumRec(rec);
}

void F::FaturayaDntr1Click() {
    // The test uses the state held in fLoadedDurum, and only an open waybill gets past it.
    if (fLoadedDurum != TIrsaliyeDurumu::Acik) {
        ShowMessageForm(kIrsaliyeAcikDegil, mtWarning);
        return;
    }
    const QString id = Trimmed(edtID);
    if (id.isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Bir Belge Çağırınız.!"), mtWarning);
        return;
    }
    TDonusumRec rec;
    FillDonusumRec(rec, DonusumTip::IrsaliyeFatura, id);
    const QString formName = FaturaFormOf(fHareketTipID);
    if (formName.isEmpty())
        return;
    // The right to see the invoice form is checked before the form is opened.
    if (!CanBrowseForm(formName)) {
        ShowMessageForm(QStringLiteral("Belgeyi Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    // The cast gives null when no form came back or it is of another class, and the record is then
    // not handed over.
    if (auto *fatura = dynamic_cast<TfrmFaturaKayit *>(FormRegistry().OpenForm(formName)))
        fatura->SetDonusumRec(rec);
}

void F::DnmHedef1Click() {
    DonusumHedefleri(this, Connection(), Trimmed(edtID), QStringLiteral("I"));
}

void F::DnmKaynak1Click() {
    DonusumKaynaklari(this, Connection(), Trimmed(edtID), QStringLiteral("I"));
}
