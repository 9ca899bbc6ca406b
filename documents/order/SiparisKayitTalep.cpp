// The purchase order made from a supplier order request, and the command
// that picks a waiting request for it.
#include "core/catalogue/FormRegistry.h"
#include "core/config/Settings.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/DonusumFill.h"
#include "documents/common/LineRows.h"
#include "documents/common/TalepFill.h"
#include "documents/order/SiparisKayit.h"
#include "documents/order/SiparisKind.h"
#include "documents/requests/SiparisTalepList.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>

using F = TfrmSiparisKayit;

// The action sits in the grid's popup menu and is also added to the form itself, because a
// shortcut with the widget-and-children context works only for the widgets that hold the action.
// Disabling it along with hiding it keeps Ctrl+F11 dead on a sales order.
void F::BuildTalepMenu() {
    SipariTalepleri1 = popGrid->addAction(QStringLiteral("Sipariş Talepleri"));
    SipariTalepleri1->setObjectName(QStringLiteral("SipariTalepleri1"));
    SipariTalepleri1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11));
    SipariTalepleri1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(SipariTalepleri1);
    connect(SipariTalepleri1, &QAction::triggered, this,
            [this] { Guarded([this] { SipariTalepleri1Click(); }); });
    // Order requests become purchase orders only.
    SipariTalepleri1->setVisible(IsAlis());
    SipariTalepleri1->setEnabled(IsAlis());
}

// Replaces whatever the form shows with a new order built from the request AValue. The header
// comes first, then each request line goes through the same stock entry a user would trigger, and
// the totals and purchase prices are worked out once at the end. Except on a purchase order it
// returns before touching anything.
void F::SetTalepID(const QString &AValue) {
    if (!IsAlis())
        return;
    fTalepID = AValue;
    Clear();
    RunDocumentFill(
        [&] {
            edtTalepID->setText(AValue);
            ApplyHeaderValues(
                *this, TalepHeaderValues(Connection(),
                                         ReadRows(Connection(), "SP_SIPARIS_TALEP_MAIN_LIST;1",
                                                  {{"@ID", AValue.toLongLong()}})));

            const TDataSet lines = ReadRows(Connection(), "SP_SIPARIS_TALEP_DETAY_LIST;1",
                                            {{"@BELGEID", AValue.toLongLong()}});
            {
                TFillProgress progress(*grdMain, pBar, lines.RecordCount());
                // Two rows more than the lines: row 0 is the heading and the last one stays blank
                // for the next entry. Three request lines give 5 rows, filled at 1 to 3.
                grdMain->SetRowCount(lines.RecordCount() + 2);
                iActiveRow = 1;
                for (const TTalepSatiri &line : SiparisTalepSatirlari(lines)) {
                    progress.Step();
                    const int row = iActiveRow;
                    // Quantity and unit must be in place before edtStokIDChange runs, since the
                    // entry works on the active row. The row number is held in a constant, so the
                    // discount and the next position do not depend on what the entry does to
                    // iActiveRow.
                    grdMain->SetCells(colMiktar, row, CellText(*line.Miktar, TCellFormat::Plain));
                    SiparisSecilenBirim = line.Birim;
                    {
                        // Blocked signals keep textChanged handlers, the price check of entered
                        // stocks among them, from running here; the entry is then called directly,
                        // once per line.
                        const QSignalBlocker quiet(edtStokID);
                        edtStokID->setText(QString::number(line.StokID));
                    }
                    edtStokIDChange();
                    grdMain->SetCells(colIsk1, row, CellText(*line.Isk1, TCellFormat::Plain));
                    iActiveRow = row + 1;
                }
            }
            grdMain->Renumber();
            ReCalculateAllRow();
            ReSatinalmaFiyatKontrol();
        },
        [this] {
            // The undo handed to RunDocumentFill: it drops the request ID along with the
            // half-filled form, so neither outlives the other.
            fTalepID.clear();
            Clear();
        });
}

void F::SipariTalepleri1Click() {
    if (!IsAlis())
        return;
    QString id, durum;
    int result = QDialog::Rejected;
    {
        // The list filters are shared values, so they are set and the list is run within this
        // scope object's life. A missing or non-numeric TALEPDEPOID setting becomes 0.
        const TListFilterScope filters;
        ListDepoID = ReadIni(QStringLiteral("DB"), QStringLiteral("TALEPDEPOID")).trimmed().toInt();
        ListSipType = QStringLiteral("0");
        TfrmlstSiparisTalep list(this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"),
                           TListTarget([&durum](const QString &AText) { durum = AText; }),
                           QStringLiteral("DURUMACIKLAMA"));
        result = RunModal(list);
    }
    if (result != QDialog::Accepted || id.trimmed().isEmpty())
        return;
    // The state is compared as the list displays it, trimmed but case-sensitive; any other text
    // refuses the request before the current form is cleared.
    if (durum.trimmed() != QLatin1String("BEKLEMEDE")) {
        ShowMessageForm(QStringLiteral("Yanlız Bekleme Durumundaki Belgeler Aktarılabilir.!"),
                        mtWarning);
        return;
    }
    SetTalepID(id.trimmed());
}

// ---------------------------------------------------------------------------
// The request link

void F::TakeTalepLink() {
    // Rebuilds the link from the edit, so the document holds one row or none and a cleared edit
    // leaves no old link behind. ShowTalepLink is the way back.
    TDocument &d = Document();
    d.Children(TSiparisKind::hsTalep).clear();
    if (const QString talep = edtTalepID->text().trimmed(); !talep.isEmpty()) {
        TDocumentRow &link = d.AddChild(TSiparisKind::hsTalep);
        link.Set(QStringLiteral("TALEPID"), talep);
        link.Set(QStringLiteral("SIPTYPE"), 0);
    }
}

void F::ShowTalepLink() {
    const std::vector<TDocumentRow> &links = Document().Children(TSiparisKind::hsTalep);
    edtTalepID->setText(links.empty() ? QString() : links.front().Text(QStringLiteral("TALEPID")));
}

// The ID only tells whether there is a request at all; it is not passed on. If the request form is
// not open the cast gives null and nothing happens, and errors other than database ones still
// reach the caller.
void F::TalepFormuYenile(const QString &ATalepID) {
    if (ATalepID.isEmpty())
        return;
    // The request shows itself approved; a form that cannot re-read is left.
    if (auto *form = dynamic_cast<TfrmGridTanim *>(
            FormRegistry().Instance(QStringLiteral("frmSiparisTalepFisKayitSiparis"))))
        try {
            form->Navigation(TNavigationType::ntCurrent);
        } catch (const EDatabaseError &) {
        }
}
