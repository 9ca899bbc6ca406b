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
#include "documents/common/FormWidgets.h"
#include "documents/common/LineArithmetic.h"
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

// A loop over a grid's rows: the grid frozen and the progress bar counting;
// both back as they were at the end, also when a call fails.
class TLineLoop {
public:
    TLineLoop(TDocumentGrid &AGrid, QProgressBar &ABar) : fGrid(AGrid), fBar(ABar) {
        fBar.setMaximum(AGrid.RowCount());
        fGrid.BeginUpdate();
    }
    ~TLineLoop() {
        fBar.setValue(0);
        fGrid.EndUpdate();
    }
    void Step(int ARow) {
        fBar.setValue(ARow);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    TDocumentGrid &fGrid;
    QProgressBar &fBar;
};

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

// Runs a form of another part of the program modally, through the registry,
// with the values it is handed as its properties; nullptr when the program
// has no such form. The caller reads the closed form and frees it.
QPointer<QWidget>
RunRegisteredModal(const QString &AFormName,
                   std::initializer_list<std::pair<const char *, QVariant>> AValues) {
    if (!FormRegistry().HasFactory(AFormName))
        return nullptr;
    QPointer<QWidget> form = FormRegistry().CreateForm(AFormName, TFormWindow::Plain);
    if (!form)
        return nullptr;
    for (const auto &[name, value] : AValues)
        form->setProperty(name, value);
    if (auto *dialog = qobject_cast<QDialog *>(form.data()))
        RunModal(*dialog);
    return form;
}

// A document pop-up made by its Create, shown modally and freed.
template <typename TPopup>
void ShowPopup(const char *AProcedure, const QString &AID, TConnection *AConn) {
    QPointer<TPopup> popup = TPopup::Create(QLatin1String(AProcedure), AID, AConn);
    RunModal(*popup);
    delete popup.data();
}
} // namespace

QString TfrmFaturaKayit::LineStokID(int ARow) const {
    if (ARow < 1 || ARow >= grdMain->RowCount() ||
        grdMain->Cells(colIsDelete, ARow) == QLatin1String("1"))
        return QString();
    return grdMain->Cells(colStokID, ARow).trimmed();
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
    if (edtFiyatTipID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Fiyat Tip Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    {
        TLineLoop loop(*grdMain, *pBar);
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LIST;1"));
        sp.Parameters.Refresh();
        for (int r = 1; r < grdMain->RowCount(); ++r) {
            loop.Step(r);
            const QString stok = LineStokID(r);
            if (stok.isEmpty())
                continue;
            sp.Close();
            sp.ParamByName(QStringLiteral("@STOKID")) = stok.toLongLong();
            sp.ParamByName(QStringLiteral("@FIYATTIPID")) =
                edtFiyatTipID->text().trimmed().toLongLong();
            sp.Open();
            // A stock without a price of the type keeps the one it has: a
            // line at 0 would be sold for nothing.
            if (sp.Eof())
                continue;
            const TDecimal fiyat = sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
            grdMain->SetCells(colIlkFiyat, r, Cost(fiyat));
            grdMain->SetCells(colFiyat, r, Text(fiyat * LineNumber(colBirimCarpan, r)));
            CalculateRow(r, false);
        }
        sp.Close();
    }
    CalculateTotal();
    IsModified = true;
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
    if (!CanBrowseForm(QStringLiteral("frmTopluEtiketBasimi"))) {
        ShowMessageForm(kNoBrowseRight, mtWarning);
        return;
    }
    if (!GridValueList)
        GridValueList = std::make_unique<TGridValueList>();
    GridValueList->Clear();
    GridValueList->BelgeKodu = edtBelgeKodu->text();
    GridValueList->BelgeTarihi = edtBelgeTarihi->Date().toString(ShortDateFormat());
    GridValueList->CariAdi = edtCariAdi->text();
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_LIST;1"));
    sp.Parameters.Refresh();
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        const QString stok = LineStokID(r);
        if (stok.isEmpty())
            continue;
        sp.Close();
        sp.ParamByName(QStringLiteral("@STOKID")) = stok.toLongLong();
        sp.Open();
        QString barkod;
        for (; !sp.Eof(); sp.Next())
            barkod = sp.FieldByName(QStringLiteral("BARKOD")).AsString().trimmed();
        if (barkod.isEmpty())
            barkod = grdMain->Cells(colStokKodu, r).trimmed();
        const TDecimal carpan = LineNumber(colBirimCarpan, r);
        const TDecimal fiyat = carpan.IsZero()
                                   ? LineNumber(colFiyat, r)
                                   : TLineArithmetic::Quotient(LineNumber(colFiyat, r), carpan);
        TGridValue::Create(*GridValueList, stok, barkod, QString(), LineNumber(colMiktar, r), fiyat,
                           TDecimal(0));
    }
    sp.Close();
    TfrmTopluEtiketBasimi *form = ShowTopluEtiketBasimi(false);
    if (!form)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    form->ShowGridValues();
    // The labels show what the shelf asks now, not what was paid.
    if (fHareketTipID != HareketTip::SatisFaturasi)
        form->mnuFiyatGuncelle->trigger();
}

// ---------------------------------------------------------------------------
// The line's currency and salesman

void TfrmFaturaKayit::StokDvizTipi1Click() {
    const int row = iActiveRow;
    const auto &choose = Hooks().Finance.ChooseLineCurrency;
    if (LineStokID(row).isEmpty() || !choose)
        return;
    bool numeric = false;
    int dovizID = grdMain->Cells(colDovizID, row).trimmed().toInt(&numeric);
    if (!numeric)
        dovizID = 1;
    const bool alis =
        fHareketTipID == HareketTip::AlisFaturasi || fHareketTipID == HareketTip::AlisIadeFaturasi;
    const std::optional<TLineCurrency> chosen =
        choose(this, &Connection(), dovizID, alis ? 0 : 1, LineNumber(colAraToplam, row),
               LineNumber(colDovizKuru, row), LineNumber(colDovizTutari, row));
    if (!chosen)
        return;
    // The amount goes through its own entry, as if typed; it is in the lira
    // already, so the header's rate must not convert it again.
    QString tutar = Text(chosen->Tutar);
    const TDecimal kur = edtDovizKuru->Decimal();
    {
        const QSignalBlocker quiet(edtDovizKuru);
        edtDovizKuru->SetDecimal(TDecimal(1));
        struct TRestore {
            TNumberEdit *Edit;
            TDecimal Kur;
            ~TRestore() { Edit->SetDecimal(Kur); }
        } restore{edtDovizKuru, kur};
        if (grdMainCellValidate(colAraToplam, row, tutar))
            grdMain->SetCells(colAraToplam, row, tutar);
    }
    // The line keeps the chosen currency and rate, which the entry set to
    // the header's.
    grdMain->SetCells(colDovizID, row, QString::number(chosen->DovizID));
    grdMain->SetCells(colDovizKuru, row, Text(chosen->DovizKuru));
    grdMain->SetCells(colDovizTutari, row, Text(chosen->DovizTutari));
    IsModified = true;
}

void TfrmFaturaKayit::Plasiyer1Click() {
    const auto &choose = Hooks().Finance.ChooseLineSalesman;
    const int row = iActiveRow;
    if (!choose || row < 1 || row >= grdMain->RowCount())
        return;
    bool numeric = false;
    qint64 plasiyer = grdMain->Cells(colPlasiyerID, row).trimmed().toLongLong(&numeric);
    if (!numeric)
        plasiyer = 0;
    const std::optional<QString> chosen = choose(this, &Connection(), plasiyer);
    if (!chosen)
        return;
    grdMain->SetCells(colPlasiyerID, row, *chosen);
    IsModified = true;
}

// ---------------------------------------------------------------------------
// Cards, lists and reports of the line

void TfrmFaturaKayit::StokKartnaGit1Click() {
    const QString stok = LineStokID(iActiveRow);
    if (!stok.isEmpty())
        OpenDefinitionForm(QLatin1Char('S'), stok);
}

void TfrmFaturaKayit::CariKartnaGit1Click() {
    if (!edtCariID->text().trimmed().isEmpty())
        OpenDefinitionForm(QLatin1Char('C'), edtCariID->text().trimmed());
}

void TfrmFaturaKayit::Bakiyenceleme1Click() {
    const QString stok = LineStokID(iActiveRow);
    if (stok.isEmpty())
        return;
    TfrmSubeBakiye form(stok, grdMain->Cells(colStokKodu, iActiveRow),
                        grdMain->Cells(colStokAdi, iActiveRow), &Connection());
    RunModal(form);
}

void TfrmFaturaKayit::HzlGruplandrma1Click() {
    QStringList stoks;
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (const QString stok = LineStokID(r); !stok.isEmpty())
            stoks << stok;
    if (stoks.isEmpty()) {
        ShowMessageForm(QStringLiteral("Stok Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    TfrmHizliGrup form(stoks.join(QLatin1Char(',')), this, &Connection());
    RunModal(form);
}

void TfrmFaturaKayit::StokFiyatlar1Click() {
    const int row = grdMain->Row();
    const QString stok = LineStokID(row);
    if (stok.isEmpty())
        return;
    const bool alisTarafi =
        fHareketTipID == HareketTip::AlisFaturasi || fHareketTipID == HareketTip::SatisIadeFaturasi;
    TfrmStokFiyatKarRaporu form(stok, cbxKDVDahil->currentIndex() == 0,
                                alisTarafi ? QStringLiteral("B") : QStringLiteral("A"),
                                LineNumber(colMaliyetFiyati, row).Rounded(4), &Connection());
    RunModal(form);
}

void TfrmFaturaKayit::StokMaliyetGemii1Click() {
    const QString stok = LineStokID(grdMain->Row());
    if (stok.isEmpty())
        return;
    TfrmStokMaliyetDetayi form(stok, fHareketTipID, &Connection());
    RunModal(form);
}

void TfrmFaturaKayit::SipariHareketleri1Click() {
    const qint64 stok = LineStokID(grdMain->Row()).toLongLong();
    if (stok == 0) {
        ShowMessageForm(
            QStringLiteral(
                "Lütfen Sipariş Detayını Görmek İstediğiniz Stoğu Seçerek Rapor Alınız.!"),
            mtWarning);
        return;
    }
    QPointer<QWidget> report =
        RunRegisteredModal(QStringLiteral("frmSiparisDetayRaporu"), {{"AStokID", stok}});
    if (!report)
        return;
    const QString belge = report->property("BelgeID").toString().trimmed();
    const QString tip = report->property("HareketTipID").toString().trimmed();
    delete report.data();
    if (!belge.isEmpty())
        OpenDocumentForm(tip, belge);
}

void TfrmFaturaKayit::KDVMatrahRaporu1Click() {
    if (edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("KDV Matrah Raporu Kayıtlı Belgeler Üzerinde Alınabilir.!"),
                        mtWarning);
        return;
    }
    ShowPopup<TfrmKDVMatRahRaporu>("SP_FATURA_MAIN_KDVMATRAH_REPORT;1", edtID->text(),
                                   &Connection());
}

void TfrmFaturaKayit::GramajRaporu1Click() {
    if (edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Gramaj Raporu Kayıtlı Belgeler Üzerinde Alınabilir.!"),
                        mtWarning);
        return;
    }
    ShowPopup<TfrmGramajRaporu>("SP_FATURA_MAIN_GRAMAJ_REPORT;1", edtID->text(), &Connection());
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
    if (edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(kKayitliBelge, mtWarning);
        return;
    }
    delete RunRegisteredModal(
        QStringLiteral("frmGrupDetayRapor"),
        {{"ABelgeID", edtID->text().trimmed()}, {"ATip", QStringLiteral("F")}})
        .data();
}

void TfrmFaturaKayit::StokMiktarFiyatRaporu1Click() {
    const QString stok = LineStokID(iActiveRow);
    if (stok.isEmpty())
        return;
    TfrmStokFiyatMiktarRaporu form(stok, grdMain->Cells(colStokAdi, iActiveRow), &Connection());
    RunModal(form);
}

void TfrmFaturaKayit::StokHareketRaporu1Click() {
    const QString stok = LineStokID(iActiveRow);
    if (stok.isEmpty())
        return;
    if (!CanBrowseForm(QStringLiteral("frmStokTanim"))) {
        ShowMessageForm(QStringLiteral("Stok Tanımlarını Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    TfrmStokHareketRaporu form(stok, grdMain->Cells(colStokAdi, iActiveRow), &Connection());
    RunModal(form);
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
    const int row = grdModel->Row() > 0 ? grdModel->Row() : iModelActiveRow;
    // The open cell editor closes with the line, not by a key sent to it.
    DeleteGridLine(*grdModel, row);
    iModelActiveRow = std::clamp(row, 1, std::max(1, grdModel->RowCount() - 1));
    CalculateModelTotal();
}

void TfrmFaturaKayit::MenuItem6Click() {
    ExportGridText(*grdModel);
}

void TfrmFaturaKayit::MenuItem7Click() {
    ImportGridText(
        *grdModel,
        [this] {
            if (btnNew->isEnabled())
                btnNew->click();
            // Kept edits (the question answered No) or no right for a new
            // document: the lines must not go into the document shown.
            return edtID->text().isEmpty() && !IsModified;
        },
        [this] { ReCalculateAllModelRow(); });
}

void TfrmFaturaKayit::MenuItem8Click() {
    ExportGridXlsx(*grdModel);
}
