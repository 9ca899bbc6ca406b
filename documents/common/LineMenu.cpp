/*
 * Carries out the menu commands that the document forms share for their lines. A command receives
 * a TLineMenuForm, which gives it the form, its header edits, its column places and the form's own
 * calculation callbacks. Commands on a stock line find it through StokID, which answers empty for
 * a deleted or impossible row, and then stop. Those that change cells let the form recompute or
 * validate and then set IsModified; the others open cards, lists and reports, handing over the
 * line's values or the stored document's ID. Grid loops start at row 1.
 */
#include "documents/common/LineMenu.h"
#include "core/catalogue/Rights.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormRouter.h"
#include "core/forms/GridTanim.h"
#include "core/hooks/Finance.h"
#include "core/hooks/Hooks.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "devices/TopluEtiketBasimi.h"
#include "documents/common/LineArithmetic.h"
#include "documents/invoices/FaturaPopups.h"
#include "stock/bulk/HizliGrup.h"
#include "stock/lookups/StokFiyatKarRaporu.h"
#include "stock/lookups/StokFiyatMiktarRaporu.h"
#include "stock/lookups/StokHareketRaporu.h"
#include "stock/lookups/StokMaliyetDetayi.h"
#include "stock/lookups/SubeBakiye.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStringList>

namespace {
const QString kNoBrowseRight = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");
const QString kKayitliBelge = QStringLiteral("Lütfen Kayıtlı Bir Belge Çağırınız.!");
const QString kFiyatDegisiklikFoyu = QStringLiteral("frmFiyatDegisiklikFoyu");

QString Text(const TDecimal &AValue) {
    return FloatToStr(AValue);
}

TDocumentGrid &Grid(const TLineMenuForm &AForm) {
    return *AForm.Form->grdMain;
}

QString StoredID(const TLineMenuForm &AForm) {
    return AForm.Form->edtID->text().trimmed();
}

// A document pop-up made by its Create, shown modally and freed.
template <typename TPopup>
void ShowPopup(const QString &AProcedure, const QString &AID, TConnection *AConn) {
    // The QPointer turns null if the pop-up is destroyed while its modal loop runs, and the delete
    // below then does nothing.
    QPointer<TPopup> popup = TPopup::Create(AProcedure, AID, AConn);
    RunModal(*popup);
    delete popup.data();
}

// The stocks of every line, in line order.
QStringList LineStocks(const TLineMenuForm &AForm) {
    QStringList stoks;
    // Deleted and empty lines drop out through StokID; a stock that stands on two lines is listed
    // twice.
    for (int r = 1; r < Grid(AForm).RowCount(); ++r)
        if (const QString stok = LineMenu::StokID(AForm, r); !stok.isEmpty())
            stoks << stok;
    return stoks;
}
} // namespace

QAction *DocumentMenuItem(QWidget &AForm, QMenu *AMenu, const char *AName, const QString &ACaption,
                          const QKeySequence &AKey, std::function<void()> AWork, bool AFormKey) {
    QAction *action = AMenu->addAction(ACaption);
    action->setObjectName(QLatin1String(AName));
    if (!AKey.isEmpty()) {
        action->setShortcut(AKey);
        if (AFormKey) {
            // With AFormKey the action also belongs to the form, so its key works while the focus
            // is on the form or one of its children, without the menu being open. The narrow
            // context keeps the same key on another open form from clashing.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            AForm.addAction(action);
        }
    }
    // AWork is copied into the lambda because the action outlives this call, and AForm as the
    // context ends the connection with the form. An empty AWork leaves an action that the caller
    // can connect itself.
    if (AWork)
        QObject::connect(action, &QAction::triggered, &AForm,
                         [AWork] { FormBase::RunGuarded(AWork); });
    return action;
}

// Opens the grid's update bracket for the life of the object, so the destructor closes it also
// when a row's work throws. Begin and end must stay paired.
TLineLoop::TLineLoop(TDocumentGrid &AGrid, QProgressBar &ABar) : fGrid(AGrid), fBar(ABar) {
    fBar.setMaximum(AGrid.RowCount());
    fGrid.BeginUpdate();
}

TLineLoop::~TLineLoop() {
    fBar.setValue(0);
    fGrid.EndUpdate();
}

void TLineLoop::Step(int ARow) {
    fBar.setValue(ARow);
    // Lets the bar repaint while keys and clicks wait, so that the user cannot edit the grid or
    // start another command in the middle of the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QPointer<QWidget>
RunRegisteredModal(const QString &AFormName,
                   std::initializer_list<std::pair<const char *, QVariant>> AValues) {
    // Null means that the form has no factory, could not be made, or was destroyed while it ran.
    // Otherwise the form comes back alive after closing, so that the caller can read its results,
    // and the caller has to delete it.
    if (!FormRegistry().HasFactory(AFormName))
        return nullptr;
    QPointer<QWidget> form = FormRegistry().CreateForm(AFormName, TFormWindow::Plain);
    if (!form)
        return nullptr;
    // The values go in as properties before the form runs, so the names must match what the form
    // reads; Qt accepts an unknown name without an error.
    for (const auto &[name, value] : AValues)
        form->setProperty(name, value);
    if (auto *dialog = qobject_cast<QDialog *>(form.data()))
        RunModal(*dialog);
    return form;
}

namespace LineMenu {

QString StokID(const TDocumentGrid &AGrid, int AIsDeleteCol, int AStokIDCol, int ARow) {
    // The range is tested before any cell is read, so callers may pass a row of 0 or -1 when no
    // line is active. The empty result stands alike for no row, a deleted line and a line without
    // a stock.
    if (ARow < 1 || ARow >= AGrid.RowCount() ||
        AGrid.Cells(AIsDeleteCol, ARow) == QLatin1String("1"))
        return QString();
    return AGrid.Cells(AStokIDCol, ARow).trimmed();
}

QString StokID(const TLineMenuForm &AForm, int ARow) {
    return StokID(Grid(AForm), AForm.Col.IsDelete, AForm.Col.StokID, ARow);
}

TDecimal Number(const TLineMenuForm &AForm, int ACol, int ARow) {
    // Empty or unreadable text counts as 0, so a caller that divides by the result has to test it
    // first.
    return TextToDecimalDef(Grid(AForm).Cells(ACol, ARow), TDecimal(0));
}

// ---------------------------------------------------------------------------
// Prices

void FiyatlariGuncelle(const TLineMenuForm &AForm) {
    if (AForm.edtFiyatTipID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Fiyat Tip Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    TDocumentGrid &g = Grid(AForm);
    {
        // The enclosing block ends this object before the totals are worked out, so the grid is
        // out of its update bracket by then and the bar is back at 0.
        TLineLoop loop(g, *AForm.Form->pBar);
        TStoredProc sp(&AForm.Form->Connection());
        sp.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LIST;1"));
        sp.Parameters.Refresh();
        for (int r = 1; r < g.RowCount(); ++r) {
            loop.Step(r);
            const QString stok = StokID(AForm, r);
            if (stok.isEmpty())
                continue;
            // The procedure is set up once before the loop; for each line it is closed, given the
            // new stock and opened again.
            sp.Close();
            sp.ParamByName(QStringLiteral("@STOKID")) = stok.toLongLong();
            sp.ParamByName(QStringLiteral("@FIYATTIPID")) =
                AForm.edtFiyatTipID->text().trimmed().toLongLong();
            sp.Open();
            // A stock without a price of the type keeps the one it has: a
            // line at 0 would be sold for nothing.
            if (sp.Eof())
                continue;
            // The price found is for the base unit. With 4.20 and a multiplier of 6, IlkFiyat
            // takes 4.20 and the line's price 25.20.
            const TDecimal fiyat = sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
            g.SetCells(AForm.Col.IlkFiyat, r, Text(fiyat));
            g.SetCells(AForm.Col.Fiyat, r, Text(fiyat * Number(AForm, AForm.Col.BirimCarpan, r)));
            AForm.CalculateRow(r, false);
        }
        sp.Close();
    }
    // Asked for once after the loop instead of after each line.
    AForm.CalculateTotal();
    AForm.Form->IsModified = true;
}

// Copies the cell of ARow into the same column of the lines below it, for the columns listed in
// AColumns; with another column, or on the heading row, nothing happens.
void AltSatirlaraUygula(const TLineMenuForm &AForm, int ACol, int ARow,
                        std::initializer_list<int> AColumns) {
    if (std::find(AColumns.begin(), AColumns.end(), ACol) == AColumns.end() || ARow < 1)
        return;
    TDocumentGrid &g = Grid(AForm);
    // Read before the row is recomputed, so the text copied down is the one entered even if the
    // calculation rewrites the cell.
    const QString value = g.Cells(ACol, ARow);
    AForm.CalculateRow(ARow, true);
    g.BeginUpdate();
    // Closes the update bracket also when CalculateRow throws for one of the rows.
    struct TEnd {
        TDocumentGrid &Grid;
        ~TEnd() { Grid.EndUpdate(); }
    } end{g};
    for (int r = ARow + 1; r < g.RowCount(); ++r) {
        // Hidden lines and lines without a stock keep their value and are not recomputed.
        if (g.IsRowHidden(r) || g.Cells(AForm.Col.StokID, r).trimmed().isEmpty())
            continue;
        g.SetCells(ACol, r, value);
        // A copied price is for the line's own unit, so the base price is worked back from it: 30
        // with a multiplier of 12 gives 2.5. Quotient answers 0 for a zero divisor, which would
        // wipe the base price, so without a multiplier the price is taken as it is.
        if (ACol == AForm.Col.Fiyat) {
            const TDecimal fiyat = TextToDecimalDef(value, TDecimal(0));
            const TDecimal carpan = Number(AForm, AForm.Col.BirimCarpan, r);
            g.SetCells(AForm.Col.IlkFiyat, r,
                       Text(carpan.IsZero() ? fiyat : TLineArithmetic::Quotient(fiyat, carpan)));
        }
        AForm.CalculateRow(r, true);
    }
    AForm.Form->IsModified = true;
}

// ---------------------------------------------------------------------------
// Bulk labels

void TopluEtiketBasimi(const TLineMenuForm &AForm, bool AFiyatGuncelle) {
    if (!CanBrowseForm(QStringLiteral("frmTopluEtiketBasimi"))) {
        ShowMessageForm(kNoBrowseRight, mtWarning);
        return;
    }
    if (!GridValueList)
        GridValueList = std::make_unique<TGridValueList>();
    // The list is shared with the label form and outlives this call, so lines left from an earlier
    // document are dropped before it is filled again.
    GridValueList->Clear();
    GridValueList->BelgeKodu = AForm.edtBelgeKodu->text();
    GridValueList->BelgeTarihi = AForm.edtBelgeTarihi->Date().toString(ShortDateFormat());
    GridValueList->CariAdi = AForm.edtCariAdi->text();
    TDocumentGrid &g = Grid(AForm);
    TStoredProc sp(&AForm.Form->Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_LIST;1"));
    sp.Parameters.Refresh();
    for (int r = 1; r < g.RowCount(); ++r) {
        const QString stok = StokID(AForm, r);
        if (stok.isEmpty())
            continue;
        sp.Close();
        sp.ParamByName(QStringLiteral("@STOKID")) = stok.toLongLong();
        sp.Open();
        QString barkod;
        // Each row read replaces the one before, so the last barcode returned is the one used. If
        // that is blank, the stock code takes its place.
        for (; !sp.Eof(); sp.Next())
            barkod = sp.FieldByName(QStringLiteral("BARKOD")).AsString().trimmed();
        if (barkod.isEmpty())
            barkod = g.Cells(AForm.Col.StokKodu, r).trimmed();
        // The label carries the price of one base unit, so a line price of 30 with a multiplier of
        // 12 is passed as 2.5. The quantity goes over as the line has it.
        const TDecimal carpan = Number(AForm, AForm.Col.BirimCarpan, r);
        const TDecimal fiyat =
            carpan.IsZero() ? Number(AForm, AForm.Col.Fiyat, r)
                            : TLineArithmetic::Quotient(Number(AForm, AForm.Col.Fiyat, r), carpan);
        TGridValue::Create(*GridValueList, stok, barkod, QString(),
                           Number(AForm, AForm.Col.Miktar, r), fiyat, TDecimal(0));
    }
    sp.Close();
    TfrmTopluEtiketBasimi *form = ShowTopluEtiketBasimi(false);
    if (!form)
        return;
    // Pending events of the newly opened form are handled before it is told to show the list; user
    // input is held back meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    form->ShowGridValues();
    // Comes after ShowGridValues, so that the form's own price update finds the lines already
    // loaded.
    if (AFiyatGuncelle)
        form->mnuFiyatGuncelle->trigger();
}

// ---------------------------------------------------------------------------
// The line's currency and salesman

void DovizTipi(const TLineMenuForm &AForm, bool ASatis) {
    const int row = AForm.Form->iActiveRow;
    // The dialog is supplied through a hook; when none is set the command ends without a message.
    const auto &choose = Hooks().Finance.ChooseLineCurrency;
    if (StokID(AForm, row).isEmpty() || !choose)
        return;
    TDocumentGrid &g = Grid(AForm);
    // Empty or unreadable text selects currency 1; a readable 0 is passed on as it is.
    bool numeric = false;
    int dovizID = g.Cells(AForm.Col.DovizID, row).trimmed().toInt(&numeric);
    if (!numeric)
        dovizID = 1;
    const std::optional<TLineCurrency> chosen =
        choose(AForm.Form, &AForm.Form->Connection(), dovizID, ASatis ? 1 : 0,
               Number(AForm, AForm.Col.AraToplam, row), Number(AForm, AForm.Col.DovizKuru, row),
               Number(AForm, AForm.Col.DovizTutari, row));
    if (!chosen)
        return;
    // The amount goes through its own entry, as if typed; it is in the lira
    // already, so the header's rate must not convert it again.
    QString tutar = Text(chosen->Tutar);
    TNumberEdit *kurEdit = AForm.edtDovizKuru;
    const TDecimal kur = kurEdit->Decimal();
    {
        // Signals are blocked so that the passing rate of 1 does not set off the edit's change
        // handlers. The restoring object is declared later and so destroyed first, which puts the
        // old rate back while the signals are still blocked, also when the validation throws.
        const QSignalBlocker quiet(kurEdit);
        kurEdit->SetDecimal(TDecimal(1));
        struct TRestore {
            TNumberEdit *Edit;
            TDecimal Kur;
            ~TRestore() { Edit->SetDecimal(Kur); }
        } restore{kurEdit, kur};
        if (AForm.ValidateCell(AForm.Col.AraToplam, row, tutar))
            g.SetCells(AForm.Col.AraToplam, row, tutar);
    }
    // The line keeps the chosen currency and rate, which the entry set to
    // the header's.
    g.SetCells(AForm.Col.DovizID, row, QString::number(chosen->DovizID));
    // Has to stay after the validated entry, which would otherwise overwrite the chosen values.
    g.SetCells(AForm.Col.DovizKuru, row, Text(chosen->DovizKuru));
    g.SetCells(AForm.Col.DovizTutari, row, Text(chosen->DovizTutari));
    AForm.Form->IsModified = true;
}

void Plasiyer(const TLineMenuForm &AForm) {
    const auto &choose = Hooks().Finance.ChooseLineSalesman;
    const int row = AForm.Form->iActiveRow;
    TDocumentGrid &g = Grid(AForm);
    // A row inside the grid is enough here; unlike the currency, the salesman can be set on a line
    // without a stock.
    if (!choose || row < 1 || row >= g.RowCount())
        return;
    bool numeric = false;
    qint64 plasiyer = g.Cells(AForm.Col.PlasiyerID, row).trimmed().toLongLong(&numeric);
    // A line without a readable salesman ID opens the choice with 0.
    if (!numeric)
        plasiyer = 0;
    const std::optional<QString> chosen = choose(AForm.Form, &AForm.Form->Connection(), plasiyer);
    if (!chosen)
        return;
    g.SetCells(AForm.Col.PlasiyerID, row, *chosen);
    AForm.Form->IsModified = true;
}

// ---------------------------------------------------------------------------
// Cards, lists and reports of the line

void StokKartinaGit(const TLineMenuForm &AForm) {
    const QString stok = StokID(AForm, AForm.Form->iActiveRow);
    if (!stok.isEmpty())
        OpenDefinitionForm(QLatin1Char('S'), stok);
}

void CariKartinaGit(const TLineMenuForm &AForm) {
    if (!AForm.edtCariID->text().trimmed().isEmpty())
        OpenDefinitionForm(QLatin1Char('C'), AForm.edtCariID->text().trimmed());
}

void HizliGruplandirma(const TLineMenuForm &AForm) {
    // The IDs reach the form as one text joined by commas, such as 12,15,15 when a stock stands on
    // two lines.
    const QStringList stoks = LineStocks(AForm);
    if (stoks.isEmpty()) {
        ShowMessageForm(QStringLiteral("Stok Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    TfrmHizliGrup form(stoks.join(QLatin1Char(',')), AForm.Form, &AForm.Form->Connection());
    RunModal(form);
}

void StokFiyatlari(const TLineMenuForm &AForm, bool AAlisTarafi, bool AKDVDahil) {
    const int row = Grid(AForm).Row();
    const QString stok = StokID(AForm, row);
    if (stok.isEmpty())
        return;
    // The cost comes from the line as it stands in the grid, so unsaved changes count; it is cut
    // to four decimals by rounding, 2.34567 becoming 2.3457.
    TfrmStokFiyatKarRaporu form(
        stok, AKDVDahil, AAlisTarafi ? QStringLiteral("B") : QStringLiteral("A"),
        Number(AForm, AForm.Col.MaliyetFiyati, row).Rounded(4), &AForm.Form->Connection());
    RunModal(form);
}

void DepoBakiyeleri(const TLineMenuForm &AForm) {
    const int row = AForm.Form->iActiveRow;
    const QString stok = StokID(AForm, row);
    if (stok.isEmpty())
        return;
    TfrmSubeBakiye form(stok, Grid(AForm).Cells(AForm.Col.StokKodu, row),
                        Grid(AForm).Cells(AForm.Col.StokAdi, row), &AForm.Form->Connection());
    RunModal(form);
}

void StokMiktarFiyatRaporu(const TLineMenuForm &AForm) {
    const int row = AForm.Form->iActiveRow;
    const QString stok = StokID(AForm, row);
    if (stok.isEmpty())
        return;
    TfrmStokFiyatMiktarRaporu form(stok, Grid(AForm).Cells(AForm.Col.StokAdi, row),
                                   &AForm.Form->Connection());
    RunModal(form);
}

void StokHareketRaporu(const TLineMenuForm &AForm) {
    const int row = AForm.Form->iActiveRow;
    const QString stok = StokID(AForm, row);
    if (stok.isEmpty())
        return;
    // Tested after the stock, so that an empty line ends quietly and the message about the right
    // appears just for a line that has one.
    if (!CanBrowseForm(QStringLiteral("frmStokTanim"))) {
        ShowMessageForm(QStringLiteral("Stok Tanımlarını Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    TfrmStokHareketRaporu form(stok, Grid(AForm).Cells(AForm.Col.StokAdi, row),
                               &AForm.Form->Connection());
    RunModal(form);
}

void StokMaliyetGecmisi(const TLineMenuForm &AForm) {
    const QString stok = StokID(AForm, Grid(AForm).Row());
    if (stok.isEmpty())
        return;
    TfrmStokMaliyetDetayi form(stok, AForm.HareketTipID, &AForm.Form->Connection());
    RunModal(form);
}

void SiparisHareketleri(const TLineMenuForm &AForm) {
    // Empty text converts to 0, so the one test below covers a missing row, a deleted line and a
    // line without a stock.
    const qint64 stok = StokID(AForm, Grid(AForm).Row()).toLongLong();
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
    // The report closes but still exists, and its choice is read from its properties before it is
    // deleted. An empty BelgeID means that no document is to be opened.
    const QString belge = report->property("BelgeID").toString().trimmed();
    const QString tip = report->property("HareketTipID").toString().trimmed();
    delete report.data();
    if (!belge.isEmpty())
        OpenDocumentForm(tip, belge);
}

// ---------------------------------------------------------------------------
// Reports of the stored document

void KDVMatrahRaporu(const TLineMenuForm &AForm, const QString &AProcedure) {
    // The report gets its data by procedure and document ID, so a document without an ID has
    // nothing to report on, and changes not yet saved in the grid are not handed over.
    if (StoredID(AForm).isEmpty()) {
        ShowMessageForm(QStringLiteral("KDV Matrah Raporu Kayıtlı Belgeler Üzerinde Alınabilir.!"),
                        mtWarning);
        return;
    }
    ShowPopup<TfrmKDVMatRahRaporu>(AProcedure, StoredID(AForm), &AForm.Form->Connection());
}

void GramajRaporu(const TLineMenuForm &AForm, const QString &AProcedure) {
    if (StoredID(AForm).isEmpty()) {
        ShowMessageForm(QStringLiteral("Gramaj Raporu Kayıtlı Belgeler Üzerinde Alınabilir.!"),
                        mtWarning);
        return;
    }
    ShowPopup<TfrmGramajRaporu>(AProcedure, StoredID(AForm), &AForm.Form->Connection());
}

void GrupDetayRaporu(const TLineMenuForm &AForm, const QString &ATip) {
    if (StoredID(AForm).isEmpty()) {
        ShowMessageForm(kKayitliBelge, mtWarning);
        return;
    }
    // The result may be null when the form is not registered; deleting null does nothing, so the
    // command then ends silently.
    delete RunRegisteredModal(QStringLiteral("frmGrupDetayRapor"),
                              {{"ABelgeID", StoredID(AForm)}, {"ATip", ATip}})
        .data();
}

void FiyatDegisiklikFoyu(const QString &ABelgeID, const QString &ADepoID,
                         const QString &AProcedure) {
    if (ABelgeID.trimmed().isEmpty())
        return;
    if (!CanBrowseForm(kFiyatDegisiklikFoyu)) {
        ShowMessageForm(QStringLiteral("Fiyat Değişiklik Föyünü Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    // A sheet that is already open keeps the document it was given; the new IDs are not passed to
    // it.
    if (FormRegistry().IsOpen(kFiyatDegisiklikFoyu, true))
        return;
    if (!FormRegistry().HasFactory(kFiyatDegisiklikFoyu))
        return;
    QWidget *form = FormRegistry().OpenForm(kFiyatDegisiklikFoyu, TFormWindow::Child);
    if (!form)
        return;
    // The sheet fills itself from the document once it has its procedure.
    form->setProperty("DepoID", ADepoID.trimmed());
    form->setProperty("fBelgeID", ABelgeID.trimmed());
    // Must remain the last property set: the warehouse and document have to be in place when the
    // sheet starts to fill.
    form->setProperty("ProcedureName", AProcedure);
}
} // namespace LineMenu
