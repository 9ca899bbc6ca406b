// The waybill form's load, its save on its two roads (the status alone, or
// the whole waybill through the document's one transaction) and its delete.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/forms/FormBaseShared.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/ModelLines.h"
#include "documents/common/SeriLists.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "documents/waybills/IrsaliyeKind.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kYes = QStringLiteral("1");
} // namespace

// ---------------------------------------------------------------------------
// Load

TIrsaliyeDurumu IrsaliyeDurumOf(const QString &ALetter) {
    // The trim lets a letter stored with padding still match; an empty text matches neither letter
    // and so counts as open.
    const QString letter = ALetter.trimmed();
    if (letter == IrsaliyeDurumu::Kapali)
        return TIrsaliyeDurumu::Kapali;
    if (letter == IrsaliyeDurumu::Iptal)
        return TIrsaliyeDurumu::Iptal;
    // Any other letter leaves the waybill open.
    return TIrsaliyeDurumu::Acik;
}

// The reverse of IrsaliyeDurumOf. The switch has no default branch, so a compiler can warn when a
// status is added; a value outside the enumeration gets the letter of an open waybill.
QString IrsaliyeDurumLetter(TIrsaliyeDurumu ADurum) {
    switch (ADurum) {
    case TIrsaliyeDurumu::Kapali:
        return IrsaliyeDurumu::Kapali;
    case TIrsaliyeDurumu::Iptal:
        return IrsaliyeDurumu::Iptal;
    case TIrsaliyeDurumu::Acik:
        break;
    }
    return IrsaliyeDurumu::Acik;
}

void TfrmIrsaliyeKayit::DocumentLoaded() {
    const TDocument &d = Document();
    // The status as loaded is what btnSaveClick compares the chosen one with, and what
    // btnDeleteClick goes by.
    fLoadedDurum = IrsaliyeDurumOf(d.Text(QStringLiteral("DURUMU")));
    // The enumeration's value serves as the index, so the items of the combo must stand in the
    // enumeration's order.
    cbxDurumu->setCurrentIndex(int(fLoadedDurum));
    cbxKDVDahil->setCurrentIndex(
        IrsaliyeKDVDahil(d.Bool(QStringLiteral("ISKDVDAHIL"))) == TKDVDahil::Dahil ? 0 : 1);
    // The form works on its own copy of the conversion; TakeLines compares it with the document's
    // to see whether it changed.
    CopyDonusumRec(fDonusumRec, d.DonusumRec());
    // Emptied first, so that a waybill without a request does not go on showing the request of the
    // one loaded before it. The request's type travels in the edit's "Tag" property.
    edtTalepID->clear();
    edtTalepID->setProperty("Tag", 0);
    if (const std::vector<TDocumentRow> &talep = d.Children(TIrsaliyeKind::hsTalep);
        !talep.empty()) {
        edtTalepID->setText(talep.front().Text(QStringLiteral("TALEPID")));
        edtTalepID->setProperty("Tag", int(talep.front().Id(QStringLiteral("IRSTYPE"))));
    }
    // The term is not read from the document but counted from the two date edits, which must be
    // filled by now: 1 March to 31 March shows 30, and a due date before the document's gives a
    // negative number.
    edtVadeGunu->SetDecimal(TDecimal(edtBelgeTarihi->Date().daysTo(edtVadeTarihi->Date())));
    ColorCariTextBoxes(edtCariID->text());
    ShowLoadedAmounts();
    // The lines' serial numbers onto their first cells.
    const std::vector<TDocumentRow> &lines = d.Lines();
    // Row 0 is passed over. Grid rows and document lines are numbered apart, so each row asks for
    // its line and is skipped when it has none.
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        const int at = grdMain->RowLine(r);
        if (at < 0 || at >= int(lines.size()))
            continue;
        // The list hangs on the cell from here on, and TakeLines reads it back from the same cell
        // into the line's serial rows.
        if (const auto list = SeriListOf(lines[size_t(at)], TIrsaliyeKind::lsSeri))
            grdMain->SetObjects(colNo, r, QVariant::fromValue(list));
    }
    ShowModelLines();
}

void TfrmIrsaliyeKayit::ShowLoadedAmounts() {
    // What a line does not store is shown from what it does, as stored.
    ShowStoredLineAmounts(*fLineRows, TLineColumns::Waybill(), colIlkFiyat);
    grdMain->RefreshLines();
}

void TfrmIrsaliyeKayit::DocumentSaved() {}

void TfrmIrsaliyeKayit::TakeLines() {
    TDocument &d = Document();
    d.Set(QStringLiteral("ISKDVDAHIL"), IrsaliyeStoredKDVDahil(cbxKDVDahil->currentIndex()));
    // A new waybill goes without a status: the database stores it open.
    if (d.ID() <= 0)
        d.Set(QStringLiteral("DURUMU"), QVariant());
    // The conversion is set only when its type or its IDs differ, so a save that did not touch it
    // leaves the document's own record alone.
    if (fDonusumRec.fDonusumTipi != d.DonusumRec().fDonusumTipi ||
        fDonusumRec.fDonusumIDs != d.DonusumRec().fDonusumIDs)
        d.SetConversion(fDonusumRec);
    // The request link goes again with every save.
    d.Children(TIrsaliyeKind::hsTalep).clear();
    // A blank request leaves the set empty after the clear above, so no link is sent.
    if (const QString talep = edtTalepID->text().trimmed(); !talep.isEmpty()) {
        TDocumentRow &link = d.AddChild(TIrsaliyeKind::hsTalep);
        link.Set(QStringLiteral("TALEPID"), talep);
        link.Set(QStringLiteral("IRSTYPE"), edtTalepID->property("Tag").toInt());
    }
    // The row number of each line is its place in the grid.
    std::vector<TDocumentRow> &lines = d.Lines();
    // The filter is lifted while the rows are numbered, so that lines it hides get their number
    // and serial rows as well; its former state is put back after the loop.
    const bool filtered = grdMain->FilterActive();
    grdMain->SetFilterActive(false);
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        const int at = grdMain->RowLine(r);
        // A row passed over still uses up its number: with no line in row 2, the lines in rows 1
        // and 3 get KALEMNO 1 and 3.
        if (at < 0 || at >= int(lines.size()) || lines[size_t(at)].IsDeleted())
            continue;
        TDocumentRow &line = lines[size_t(at)];
        line.Set(QStringLiteral("KALEMNO"), qint64(r));
        TakeSeriRows(line, TIrsaliyeKind::lsSeri,
                     CellObject<TSeriList>(grdMain->Objects(colNo, r)).get());
    }
    grdMain->SetFilterActive(filtered);
    TakeModelLines();
}

// ---------------------------------------------------------------------------
// Save

bool TfrmIrsaliyeKayit::btnSaveClick() {
    if (JobRunning() || !HasDocument())
        return false;
    TDocumentAccess access = Access();
    if (!CheckBaseSave(access))
        return false;
    // The status alone changes nothing else: the models are spread into the
    // lines only for a full save.
    const bool durumOnly = !edtID->text().trimmed().isEmpty() && ChosenDurum() != fLoadedDurum;
    // The models must be spread before CheckBeforeSave, so that the check sees the lines as they
    // will be saved. A status-only save skips the spreading but not the check. It needs an ID as
    // well as a changed status, so a new waybill is always saved whole.
    if ((!durumOnly && !FillModelStok()) || !CheckBeforeSave())
        return false;
    if (durumOnly)
        return SaveDurumOnly();
    // Set only here, once the checks above have passed.
    access.Checked = true;
    if (!SaveWhole(access))
        return false;
    // The ID is read before the edit is touched. Writing it into edtID loads the waybill again,
    // and the clear before it makes this a change of text even when the ID is the same as before.
    const qint64 id = Document().ID();
    edtID->clear();
    edtID->setText(QString::number(id));
    if (!edtID->text().trimmed().isEmpty() &&
        GetSetting(Connection(), QStringLiteral("KAYITSONRASIPRINT")) == kYes)
        PrintQuestion();
    // Going on to a new waybill takes the place of the alert; with the setting off or the button
    // disabled, the alert tells that the save is done.
    if (GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == kYes &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
    return true;
}

bool TfrmIrsaliyeKayit::SaveWhole(const TDocumentAccess &AAccess) {
    // Without a return request the form's ordinary save does the whole work.
    if (fTalepIadeID.trimmed().isEmpty())
        return SaveDocument(AAccess);
    // A waybill that settles a return request marks the request inside the
    // same transaction: the kind's save with the request.
    try {
        // SaveIrsaliye reads the document and not the edits, so their values are taken over first.
        // A text that cannot be converted stops the save here, before anything has been sent to
        // the database.
        TakeDocument();
    } catch (const EConvertError &e) {
        Prompt().ErrorBox(QString::fromStdString(e.what()));
        return false;
    }
    const TIrsaliyeIade iade{fTalepIadeID.trimmed().toLongLong(), fTalepIadeBelgeTip};
    return SaveIrsaliye(Document(), Connection(), AAccess, Prompt(), iade).Saved;
}

bool TfrmIrsaliyeKayit::SaveDurumOnly() {
    // The right is asked for before the notice and before the document is touched, so a refusal
    // leaves everything as it was.
    if (!FormBase::SpecialRightOrPassword(Connection(), kIrsaliyeDurumYetki)) {
        ShowMessageForm(QStringLiteral("İrsaliye Durum Değiştirme Yetkiniz Yok.!"), mtWarning);
        return false;
    }
    // This only informs and does not ask: the status is saved once the message is closed, and the
    // reload below replaces the other edits with the stored values.
    ShowMessageForm(QStringLiteral("Bilgi.!\r\n\r\nDurum Bilgisinin Değiştirilmesi "
                                   "Sırasında\r\n\r\nDiğer Değişiklikler Kayıt Edilmez.!"),
                    mtWarning);
    const qint64 id = Document().ID();
    // The document's code as shown goes into the change log.
    Document().Set(QStringLiteral("BELGEKODU"), edtBelgeKodu->text());
    // On failure the form is not loaded again, so what the user typed stays in the edits.
    if (!SaveIrsaliyeDurumu(Document(), Connection(), IrsaliyeDurumLetter(ChosenDurum()), FormID(),
                            Prompt()))
        return false;
    edtID->clear();
    edtID->setText(QString::number(id));
    return true;
}

// ---------------------------------------------------------------------------
// Delete

void TfrmIrsaliyeKayit::btnDeleteClick() {
    // The status as loaded decides, not the one in the combo: choosing "open" for a closed waybill
    // does not make it deletable until that status has been saved. Without an ID the question is
    // left to the base form.
    if (!edtID->text().trimmed().isEmpty() && fLoadedDurum != TIrsaliyeDurumu::Acik) {
        ShowMessageForm(QStringLiteral("Sadece Açık Durumdaki İrsaliyeler Silinebilir.!"),
                        mtWarning);
        return;
    }
    TfrmGridTanim::btnDeleteClick();
}
