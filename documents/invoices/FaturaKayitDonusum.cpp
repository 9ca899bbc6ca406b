// The invoice made from orders or waybills: the conversion record's fill,
// the two bulk commands that pick the sources and the list of what a saved
// invoice was made from.
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/DonusumFill.h"
#include "documents/common/DonusumLists.h"
#include "documents/common/LineRows.h"
#include "documents/db/DonusumDatabase.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/waybills/IrsaliyeList.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>

using F = TfrmFaturaKayit;

namespace {
QString Trimmed(const QLineEdit *AEdit) {
    return AEdit->text().trimmed();
}

// The serial numbers of a waybill line, read with ASeri; null for none.
std::shared_ptr<TSeriList> SeriNumaralari(TStoredProc &ASeri, qint64 ADetayID) {
    // One procedure object serves every line of the document, so the previous line's result is
    // closed before the next ID is set.
    ASeri.Close();
    ASeri.ParamByName(QStringLiteral("@DETAYID")) = ADetayID;
    ASeri.Open();
    // A line without serials gives null and not an empty list, so the caller can tell the two
    // apart by the pointer alone.
    if (ASeri.IsEmpty())
        return nullptr;
    auto list = std::make_shared<TSeriList>();
    for (; !ASeri.Eof(); ASeri.Next())
        list->AddSeri(ASeri.FieldByName(QStringLiteral("SERINO")).AsString(),
                      ASeri.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
    return list;
}
} // namespace

// Moves the two bulk actions from the grid's popup to the transfer menu and adds the source list
// to the popup. The actions and both menus must exist before this runs.
void F::BuildDonusumMenu() {
    mnuTopluIrsaliyeFaturaDonusumu->setObjectName(QStringLiteral("mnuIrsaliyeDonusum"));
    mnuTopluSiparisFaturaDonusumu->setObjectName(QStringLiteral("mnuSiparisDonusum"));
    // The form's key handler presses them (F11 with Ctrl or Shift).
    mnuTopluIrsaliyeFaturaDonusumu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11));
    mnuTopluSiparisFaturaDonusumu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F11));
    // Each action is paired with its member function so that one connect serves both. The handler
    // is captured by value, because the pair list is gone once the loop ends.
    for (auto [action, handler] :
         {std::pair{mnuTopluIrsaliyeFaturaDonusumu, &F::mnuIrsaliyeDonusumClick},
          std::pair{mnuTopluSiparisFaturaDonusumu, &F::mnuSiparisDonusumClick}}) {
        mnuBelgeAktarimlari->addAction(action);
        // Removing the action only takes it off the popup; the object lives on and stays in the
        // transfer menu.
        popGrid->removeAction(action);
        connect(action, &QAction::triggered, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    }
    DnmKaynak1 = popGrid->addAction(QStringLiteral("Dönüşüm - Kaynak"));
    DnmKaynak1->setObjectName(QStringLiteral("DnmKaynak1"));
    DnmKaynak1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // This context works relative to the widgets that hold the action. That is why the action is
    // also added to the form: Ctrl+Y then answers while the form or one of its children has the
    // focus, with the popup closed.
    DnmKaynak1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(DnmKaynak1);
    connect(DnmKaynak1, &QAction::triggered, this,
            [this] { Guarded([this] { DnmKaynak1Click(); }); });
}

// ---------------------------------------------------------------------------
// The record's fill

void F::SetDonusumRec(const TDonusumRec &ARec) {
    // The local copy carries the record across the Clear below, after which it is put back into
    // fDonusumRec. This also holds when ARec is a reference to the form's own record.
    TDonusumRec rec;
    CopyDonusumRec(rec, ARec);
    CopyDonusumRec(fDonusumRec, ARec);
    // With no source IDs the record is stored but the document on screen is left as it is.
    if (rec.fDonusumIDs.trimmed().isEmpty())
        return;
    // A form just created keeps the filled document when it is first shown.
    fIsFirstRun = false;
    Clear();
    CopyDonusumRec(fDonusumRec, rec);
    const QString kind = rec.fDonusumTipi.trimmed();
    // Every kind other than the order conversion takes the waybill procedures and parameter names
    // below.
    const bool siparis = kind == DonusumTip::SiparisFatura;
    RunDocumentFill(
        [&] {
            TStoredProc sp(&Connection());
            sp.SetProcedureName(siparis ? QStringLiteral("SP_SIPARIS_MAIN_LIST;1")
                                        : QStringLiteral("SP_IRSALIYE_MAIN_LIST;1"));
            sp.Parameters.Refresh();
            // The header comes from one source only, the ID that LastDonusumID picks, while the
            // lines further down come from the whole list in fDonusumIDs.
            sp.ParamByName(QStringLiteral("@ID")) = LastDonusumID(rec).trimmed().toLongLong();
            sp.Open();
            ApplyHeaderValues(*this, DonusumHeaderValues(sp.Data(), TDonusumHedef::Fatura));
            sp.Close();

            // The same object now reads the lines. Its parameters are refreshed again because this
            // procedure takes an ID list where the header procedure took @ID.
            sp.SetProcedureName(siparis ? QStringLiteral("SP_DONUSUM_SIPARIS_LIST;1")
                                        : QStringLiteral("SP_DONUSUM_IRSALIYE_LIST;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(siparis ? QStringLiteral("@SIPARISIDS")
                                   : QStringLiteral("@IRSALIYEIDS")) = rec.fDonusumIDs;
            sp.Open();
            const TDataSet lines = sp.Data();
            // Prepared once outside the line loop; SeriNumaralari then changes only @DETAYID for
            // each line.
            TStoredProc seri(&Connection());
            seri.SetProcedureName(QStringLiteral("SP_IRSALIYE_DETAY_SERINO_LIST;1"));
            seri.Parameters.Refresh();
            const QString birimFiyat =
                GetSetting(Connection(), QStringLiteral("FATIRSDONUSUMBIRIMFIYAT"));
            TGridFillRows rows(*grdMain);
            // Declared outside the block because the links need the written rows after the
            // progress object has ended with the block.
            std::vector<TDonusumRow> written;
            {
                TFillProgress progress(*grdMain, pBar, lines.RecordCount());
                // The first callback gives a line's serials, null for orders since the procedure
                // reads waybill lines. The second calculates each row and moves the progress on;
                // the whole grid is recalculated once after the last row.
                written = FillDonusumLines(
                    lines, kind, TDonusumColumns::Invoice(), birimFiyat, rows,
                    [&](qint64 AID) { return siparis ? nullptr : SeriNumaralari(seri, AID); },
                    [&](int ARow) {
                        CalculateRow(ARow, false);
                        progress.Step();
                    });
                ReCalculateAllRow();
            }
            // Linking needs the finished rows: each written grid row is turned into its document
            // line through ArithmeticRow.
            LinkDonusumRows(Document(), fDonusumRec, written,
                            [this](int ARow) { return LineRows().Line(ArithmeticRow(ARow)); });
            DateStep(TDateSource::BelgeTarihi);
        },
        [this] { Clear(); });
}

// ---------------------------------------------------------------------------
// The bulk commands

void F::mnuIrsaliyeDonusumClick() {
    // The account is required because its ID narrows the waybill list below.
    if (Trimmed(edtCariID).isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Cari Seçimi Yapınız.!"), mtWarning);
        edtCariKodu->setFocus();
        return;
    }
    // Kept outside the block so that the list form and the filter scope are both destroyed before
    // the invoice is filled.
    QString ids;
    {
        const TListFilterScope filters;
        ListDurumu = QStringLiteral("A");
        if (fHareketTipID < 1 || fHareketTipID > 4) {
            ShowMessageForm(QStringLiteral("Dönüşüm Tipi Uygun Değil.!"), mtWarning);
            return;
        }
        // Invoice types 1 to 4 map to waybill types 7 to 10, so type 2 lists waybills of type 8.
        // The range test above keeps other values out of this sum.
        ListHareketTipID = fHareketTipID + 6;
        ListCariID = Trimmed(edtCariID).toInt();
        TfrmlstIrsaliye list(true, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        ids = ChosenIDs(list);
    }
    // When no record can be made from the chosen IDs, the invoice stays untouched.
    if (TDonusumRec rec; DonusumRecOf(DonusumTip::IrsaliyeFatura, ids, rec))
        SetDonusumRec(rec);
}

void F::mnuSiparisDonusumClick() {
    if (Trimmed(edtCariID).isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Cari Seçimi Yapınız.!"), mtWarning);
        edtCariKodu->setFocus();
        return;
    }
    // Orders serve only invoice types 1 and 2, which the call below turns into order types 5 and
    // 6.
    if (fHareketTipID != 1 && fHareketTipID != 2) {
        ShowMessageForm(QStringLiteral("Dönüşüm Tipi Uygun Değil.!"), mtWarning);
        return;
    }
    const QString ids =
        ChooseOnayliSiparisler(this, Connection(), fHareketTipID + 4, Trimmed(edtCariID).toInt());
    if (TDonusumRec rec; DonusumRecOf(DonusumTip::SiparisFatura, ids, rec))
        SetDonusumRec(rec);
}

// ---------------------------------------------------------------------------
// What the invoice was made from

void F::DnmKaynak1Click() {
    DonusumKaynaklari(this, Connection(), Trimmed(edtID), QStringLiteral("F"));
}
