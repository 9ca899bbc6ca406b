// The invoice grid's menu commands: the transfers into other documents, the
// price and cost updates, the bulk labels, the line's currency and salesman,
// the cards, lists and reports of the line, and the model grid's menu.
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/DocumentGridTools.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormRouter.h"
#include "core/hooks/Finance.h"
#include "core/hooks/Hooks.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "devices/TopluEtiketBasimi.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineMenu.h"
#include "documents/common/ModelGrid.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "documents/invoices/FaturaPopups.h"
#include "documents/invoices/FaturaVariants.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "stock/bulk/HizliGrup.h"
#include "stock/lookups/StokFiyatKarRaporu.h"
#include "stock/lookups/StokFiyatMiktarRaporu.h"
#include "stock/lookups/StokHareketRaporu.h"
#include "stock/lookups/StokMaliyetDetayi.h"
#include "stock/lookups/SubeBakiye.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>

namespace {
using F = TfrmFaturaKayit;
using namespace InvoiceCells;

const QString kNoBrowseRight = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");
const QString kKayitliBelge = QStringLiteral("Lütfen Kayıtlı Bir Belge Çağırınız.!");

// The waybill forms of the four kinds, as the invoice kinds number them.
const QString kIrsaliyeForms[] = {
    QStringLiteral("frmIrsaliyeKayitAlis"), QStringLiteral("frmIrsaliyeKayitSatis"),
    QStringLiteral("frmIrsaliyeKayitAlisIade"), QStringLiteral("frmIrsaliyeKayitSatisIade")};

// Whether a document form holds a new document without a line: the only one
// that lines may be transferred into.
bool IsFreshDocument(const TfrmGridTanim &AForm, int AStokIDColumn) {
    if (!AForm.edtID->text().trimmed().isEmpty())
        return false;
    for (int r = 1; r < AForm.grdMain->RowCount(); ++r)
        if (!AForm.grdMain->Cells(AStokIDColumn, r).trimmed().isEmpty())
            return false;
    return true;
}

// The target of a transfer: the browse right, then the open form with a new
// document after its own question, or a new form; nullptr (the refusal
// shown, or no such form in the program) when there is none to fill.
template <typename TForm>
TForm *TransferTarget(QWidget *ASource, const QString &AFormName, int AStokIDColumn) {
    if (!CanBrowseForm(AFormName)) {
        ShowMessageForm(kNoBrowseRight, mtWarning);
        return nullptr;
    }
    QWidget *form = nullptr;
    if (FormRegistry().IsOpen(AFormName, true)) {
        form = FormRegistry().Instance(AFormName);
        if (auto *document = dynamic_cast<TfrmGridTanim *>(form))
            document->btnNew->click();
    } else if (FormRegistry().HasFactory(AFormName))
        form = FormRegistry().OpenForm(AFormName);
    auto *target = dynamic_cast<TForm *>(form);
    if (!target || target == ASource)
        return nullptr;
    // A target that kept its document (its user declined its question, or
    // it may not start one) would get the lines over its own rows.
    if (!IsFreshDocument(*target, AStokIDColumn)) {
        ShowMessageForm(F::kHedefBelgeDolu, mtWarning);
        return nullptr;
    }
    return target;
}

// The unit of a source line into the line ATo of a target that has just
// filled it from its stock: the unit, its ID and multiplier, and the price
// of the target's own price type per base unit times that multiplier. The
// quantity copied after it means as many of the same unit.
void TakeUnit(const TDocumentGrid &ASource, int AFrom, TDocumentGrid &ATarget, int ATo,
              std::array<int, 5> ATargetColumns) {
    const auto [birim, birimID, carpan, ilkFiyat, fiyat] = ATargetColumns;
    ATarget.SetCells(birim, ATo, ASource.Cells(F::colBirim, AFrom));
    ATarget.SetCells(birimID, ATo, ASource.Cells(F::colBirimID, AFrom));
    ATarget.SetCells(carpan, ATo, ASource.Cells(F::colBirimCarpan, AFrom));
    ATarget.SetCells(
        fiyat, ATo,
        Text(Num(ATarget.Cells(ilkFiyat, ATo)) * Num(ASource.Cells(F::colBirimCarpan, AFrom))));
}

// Each line of the source into the next row of the target (the target's
// grid frozen, its progress bar counting): AFill fills row ATo from the
// stock through the target's own line fill and gives what is copied once the
// target took the stock; a stock the target refused (with its own message)
// leaves the row to the next line.
void TransferLines(
    const F &ASource, TfrmGridTanim &ATarget, int ATargetStokIDColumn,
    const std::function<std::function<void()>(int AFrom, int ATo, const QString &AStokID)> &AFill) {
    TLineLoop loop(*ATarget.grdMain, *ATarget.pBar);
    int to = 1;
    for (int r = 1; r < ASource.grdMain->RowCount(); ++r) {
        loop.Step(r);
        const QString stok = ASource.LineStokID(r);
        if (stok.isEmpty())
            continue;
        ATarget.iActiveRow = to;
        const std::function<void()> take = AFill(r, to, stok);
        if (ATarget.grdMain->Cells(ATargetStokIDColumn, to).trimmed().isEmpty())
            continue;
        take();
        ++to;
    }
}

} // namespace

QString TfrmFaturaKayit::LineStokID(int ARow) const {
    return LineMenu::StokID(*grdMain, colIsDelete, colStokID, ARow);
}

// ---------------------------------------------------------------------------
// Transfers

void TfrmFaturaKayit::mnuSatisIadeFaturaClick(int ATag) {
    if (ATag < 1 || ATag > 4)
        return;
    const QString name = FaturaVariants()[size_t(ATag - 1)].FormName;
    F *target = TransferTarget<F>(this, name, colStokID);
    if (!target)
        return;
    // Row for row: a line the target would add to another would take the
    // rows of the lines after it out of step.
    const bool merge = target->chkMiktar->isChecked();
    target->chkMiktar->setChecked(false);
    struct TRestore {
        QCheckBox *Box;
        bool Checked;
        ~TRestore() { Box->setChecked(Checked); }
    } restore{target->chkMiktar, merge};
    TransferLines(*this, *target, colStokID, [&](int AFrom, int ATo, const QString &AStokID) {
        target->FillLine(AStokID);
        return [&, AFrom, ATo] {
            TakeUnit(*grdMain, AFrom, *target->grdMain, ATo,
                     {colBirim, colBirimID, colBirimCarpan, colIlkFiyat, colFiyat});
            for (int c : {int(colMiktar), int(colIsk1), int(colIsk2), int(colIsk3), int(colIsk4),
                          int(colIsk5), int(colIsk6), int(colIskTutar)})
                target->grdMain->SetCells(c, ATo, grdMain->Cells(c, AFrom));
            target->CalculateRow(ATo, false);
            target->grdMain->SetCells(colDepoID, ATo, grdMain->Cells(colDepoID, AFrom));
            target->grdMain->SetCells(colDepoAdi, ATo, grdMain->Cells(colDepoAdi, AFrom));
        };
    });
    target->CalculateTotal();
}

void TfrmFaturaKayit::AlrsaliyesineAktar1Click(int ATag) {
    if (ATag < 1 || ATag > 4)
        return;
    using W = TfrmIrsaliyeKayit;
    W *target = TransferTarget<W>(this, kIrsaliyeForms[ATag - 1], W::colStokID);
    if (!target)
        return;
    TransferLines(*this, *target, W::colStokID, [&](int AFrom, int ATo, const QString &AStokID) {
        {
            const QSignalBlocker quiet(target->edtStokID);
            target->edtStokID->setText(AStokID);
        }
        target->edtStokIDChange();
        return [&, AFrom, ATo] {
            TakeUnit(*grdMain, AFrom, *target->grdMain, ATo,
                     {W::colBirim, W::colBirimID, W::colBirimCarpan, W::colIlkFiyat, W::colFiyat});
            target->grdMain->SetCells(W::colMiktar, ATo, grdMain->Cells(colMiktar, AFrom));
            target->CalculateRow(ATo, false);
        };
    });
    target->CalculateTotal();
}

void TfrmFaturaKayit::KayitliBelgeAktar(const QString &AFormName) {
    if (edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Yanlız Kayıtlı Belgeler Aktarılabilir.!"), mtWarning);
        return;
    }
    if (!CanBrowseForm(AFormName)) {
        ShowMessageForm(kNoBrowseRight, mtWarning);
        return;
    }
    if (!FormRegistry().HasFactory(AFormName))
        return;
    QWidget *form = FormRegistry().CreateForm(AFormName);
    if (!form)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The target fills itself from the saved invoice once both are set.
    form->setProperty("fBelgeID", FormBase::IdOfText(edtID->text()));
    form->setProperty("TransferType", int(ttFatura));
}

// ---------------------------------------------------------------------------
// Prices and costs

void TfrmFaturaKayit::FiyatlarGncelle1Click() {
    LineMenu::FiyatlariGuncelle(LineMenuFormOf(*this));
}

void TfrmFaturaKayit::MaliyetleriGncelle1Click() {
    QStringList stoks;
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (const QString stok = LineStokID(r); !stok.isEmpty())
            stoks << stok;
    if (stoks.isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_NET_MALIYET;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKIDS")) = stoks.join(QLatin1Char(','));
    sp.Open();
    QHash<QString, TDecimal> costs;
    for (; !sp.Eof(); sp.Next())
        costs.insert(sp.FieldByName(QStringLiteral("STOKID")).AsString().trimmed(),
                     sp.FieldByName(QStringLiteral("KDVHARICALIS")).AsDecimal());
    sp.Close();
    {
        TLineLoop loop(*grdMain, *pBar);
        for (int r = 1; r < grdMain->RowCount(); ++r) {
            const auto cost = costs.constFind(LineStokID(r));
            if (cost == costs.cend())
                continue;
            grdMain->SetCells(colIlkFiyat, r, Cost(*cost));
            grdMain->SetCells(colFiyat, r, Text(*cost * LineNumber(colBirimCarpan, r)));
            CalculateRow(r, false);
        }
    }
    CalculateTotal();
    IsModified = true;
}

// ---------------------------------------------------------------------------
// Bulk labels

void TfrmFaturaKayit::opluEtiketBasm1Click() {
    // The labels show what the shelf asks now, not what was paid.
    LineMenu::TopluEtiketBasimi(LineMenuFormOf(*this), fHareketTipID != HareketTip::SatisFaturasi);
}

// ---------------------------------------------------------------------------
// The line's currency and salesman

void TfrmFaturaKayit::StokDvizTipi1Click() {
    LineMenu::DovizTipi(LineMenuFormOf(*this), !(fHareketTipID == HareketTip::AlisFaturasi ||
                                                 fHareketTipID == HareketTip::AlisIadeFaturasi));
}

void TfrmFaturaKayit::Plasiyer1Click() {
    LineMenu::Plasiyer(LineMenuFormOf(*this));
}

// ---------------------------------------------------------------------------
// Cards, lists and reports of the line

void TfrmFaturaKayit::StokKartnaGit1Click() {
    LineMenu::StokKartinaGit(LineMenuFormOf(*this));
}

void TfrmFaturaKayit::CariKartnaGit1Click() {
    LineMenu::CariKartinaGit(LineMenuFormOf(*this));
}

void TfrmFaturaKayit::Bakiyenceleme1Click() {
    LineMenu::DepoBakiyeleri(LineMenuFormOf(*this));
}

void TfrmFaturaKayit::HzlGruplandrma1Click() {
    LineMenu::HizliGruplandirma(LineMenuFormOf(*this));
}

void TfrmFaturaKayit::StokFiyatlar1Click() {
    LineMenu::StokFiyatlari(LineMenuFormOf(*this),
                            fHareketTipID == HareketTip::AlisFaturasi ||
                                fHareketTipID == HareketTip::SatisIadeFaturasi,
                            cbxKDVDahil->currentIndex() == 0);
}

void TfrmFaturaKayit::StokMaliyetGemii1Click() {
    LineMenu::StokMaliyetGecmisi(LineMenuFormOf(*this));
}

void TfrmFaturaKayit::SipariHareketleri1Click() {
    LineMenu::SiparisHareketleri(LineMenuFormOf(*this));
}

void TfrmFaturaKayit::KDVMatrahRaporu1Click() {
    LineMenu::KDVMatrahRaporu(LineMenuFormOf(*this),
                              QStringLiteral("SP_FATURA_MAIN_KDVMATRAH_REPORT;1"));
}

void TfrmFaturaKayit::GramajRaporu1Click() {
    LineMenu::GramajRaporu(LineMenuFormOf(*this), QStringLiteral("SP_FATURA_MAIN_GRAMAJ_REPORT;1"));
}

void TfrmFaturaKayit::GrupRaporu1Click() {
    if (edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(kKayitliBelge, mtWarning);
        return;
    }
    // "KDV Dahil" reads "Hayır", "Evet": its index is 1 for prices with VAT.
    delete RunRegisteredModal(QStringLiteral("frmGrupRapor"),
                              {{"Tip", 0},
                               {"BelgeID", FormBase::IdOfText(edtID->text())},
                               {"KDVDahil", cbxKDVDahil->currentIndex()},
                               {"ProcedureName", QStringLiteral("SP_FATURA_GRUP_REPORT;1")}})
        .data();
}

void TfrmFaturaKayit::GrupDetayRaporu1Click() {
    LineMenu::GrupDetayRaporu(LineMenuFormOf(*this), QStringLiteral("F"));
}

void TfrmFaturaKayit::StokMiktarFiyatRaporu1Click() {
    LineMenu::StokMiktarFiyatRaporu(LineMenuFormOf(*this));
}

void TfrmFaturaKayit::StokHareketRaporu1Click() {
    LineMenu::StokHareketRaporu(LineMenuFormOf(*this));
}

bool TfrmFaturaKayit::MuhasebeFiineGit1Click() {
    if (!TfrmGridTanim::MuhasebeFiineGit1Click())
        return false;
    OpenLedgerSlip(QString::number(fHareketTipID));
    return true;
}

// ---------------------------------------------------------------------------
// The model grid's menu

void TfrmFaturaKayit::MenuItem3Click() {
    InsertGridLine(*grdModel, iModelActiveRow);
}

void TfrmFaturaKayit::MenuItem4Click() {
    DeleteModelRow(*grdModel, iModelActiveRow, [this] { CalculateModelTotal(); });
}

void TfrmFaturaKayit::MenuItem6Click() {
    ExportGridText(*grdModel);
}

void TfrmFaturaKayit::MenuItem7Click() {
    ImportModelRows(*this, *grdModel, [this] { ReCalculateAllModelRow(); });
}

void TfrmFaturaKayit::MenuItem8Click() {
    ExportGridXlsx(*grdModel);
}
