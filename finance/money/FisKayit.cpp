/*
 * Edits a cash box or bank voucher: a header with holder, date and currency over a grid of account
 * lines that may each settle an invoice. Accounts found by code, by name or in the F10 list go
 * through the hidden edtCariID, whose change signal makes FillAccount() write the grid's current
 * row, so the row has to be set before the ID. Invoices picked in the grid are written by
 * FillInvoiceRows() instead. While fFilling is set, grdMainCellValidate() leaves values
 * unconverted. RecalculateRow() derives a line's currency amount, CalculateTotal() the voucher
 * total, and btnSaveClick() repeats both before the base saves.
 */
#include "finance/money/FisKayit.h"
#include "accounts/lookups/CariLists.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/LookupField.h"
#include "core/forms/Tanim.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "finance/money/FaturaOdemeList.h"
#include "finance/money/FisList.h"
#include "finance/money/VoucherSave.h"
#include "money/DovizSecim.h"
#include "money/MasrafLists.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const QString kMoney = QStringLiteral("0,.#0");

// Runs AWork when the watched control loses the focus.
class TFocusOut : public QObject {
public:
    // The filter is a child of the control it watches, so Qt deletes it together with that control
    // and the caller may use a bare new.
    TFocusOut(QWidget *AWatched, std::function<void()> AWork)
        : QObject(AWatched), fWork(std::move(AWork)) {
        AWatched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *AEvent) override {
        if (AEvent->type() == QEvent::FocusOut)
            fWork();
        // False lets the event travel on, so the control still handles its own loss of focus.
        return false;
    }

private:
    std::function<void()> fWork;
};
const QString kNoRight = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");

// Grid cells hold text, so amounts are rounded to two decimals before they are written: 12.344 is
// stored as 12.34.
QString Money(const TDecimal &AValue) {
    return FloatToStr(AValue.Rounded(2));
}
// Reads an amount back from a cell. Inner spaces are removed as well as outer ones, so "1 250" is
// read as 1250, and TDecimal() is passed as the fallback for text that is no number.
TDecimal Number(const QString &AText) {
    QString text = AText.trimmed();
    text.remove(QLatin1Char(' '));
    return TextToDecimalDef(text, TDecimal());
}
} // namespace

namespace {
// The open invoices of the chosen kind, pre-searched by the row's account,
// several at a time: the list reads its kind when it is made.
bool OpenInvoiceList(QWidget *AParent, TConnection &AConn, int AListTip, const QString &ACariKodu,
                     TDataSet &AChosen) {
    // Has to precede the list's construction, because the caption is chosen there; the query reads
    // the same variable while the list is open.
    ListHareketTipID = AListTip;
    TfrmlstFaturaOdeme list(AParent, &AConn, true, ACariKodu);
    const int result = RunModal(list);
    // Reset before the result is looked at, so a cancelled list does not leave its type behind for
    // the next reader of the shared variable.
    ListHareketTipID = 0;
    if (result != QDialog::Accepted)
        return false;
    AChosen = list.csSubList();
    return true;
}
} // namespace

// A replaceable hook: grdMainEllipsClick() calls whatever function stands here and does nothing
// for the invoice column when it is empty.
TfrmFisKayit::TInvoicePicker TfrmFisKayit::InvoicePicker = OpenInvoiceList;

// AHareketTipID decides nearly everything that differs between the vouchers: through fKind it
// gives the table, the holder fields, the captions and whether the voucher is a payment.
TfrmFisKayit::TfrmFisKayit(int AHareketTipID, const QString &AFormName, const QString &ACaption,
                           QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn), fKind(FisKind(AHareketTipID)) {
    setObjectName(AFormName);
    setWindowTitle(ACaption);
    fTableName = fKind.Family().Stem + QStringLiteral("_MAIN");
    // The table is named after the family alone, so this condition is what ties the form to its
    // own movement type.
    fWhereCondition = {
        TFilterCondition{QStringLiteral("HAREKETTIPID"), QStringLiteral("="), AHareketTipID}};
    BuildHeader();
    const auto col = [](int ACol, const char *AColumn, int AWidth = -1) {
        return TLineColumn{ACol, QLatin1String(AColumn), AWidth};
    };
    TLineColumn tutar = col(colTutar, "TUTAR", 110);
    tutar.DisplayFormat = kMoney;
    TLineColumn masraf = col(colMasraf, "MASRAFMERKEZI", 150);
    // A button editor raises ButtonClicked, which is connected below to grdMainEllipsClick(); the
    // invoice column works the same way.
    masraf.Editor = TGridEditor::Button;
    TLineColumn fatura = col(colFaturaKodu, "FATURAKODU", 120);
    fatura.Editor = TGridEditor::Button;
    TLineColumn dovizTutari = col(colDovizTutari, "DOVIZTUTARI");
    dovizTutari.DisplayFormat = kMoney;
    BindDocument(fKind,
                 {col(colCariKodu, "CARIKODU", 100), col(colCariAdi, "CARIADI", 220), tutar, masraf,
                  col(colAciklama, "ACIKLAMA", 200), col(colMasrafID, "MASRAFMERKEZIID"),
                  col(colDovizID, "DOVIZID"), col(colDovizKuru, "DOVIZKURU"), dovizTutari,
                  col(colCariID, "CARIID"), fatura, col(colFaturaID, "FATURAID")});
    // These columns are bound like the visible ones and the row code reads them back: the IDs tell
    // whether a line has an account, and the rate gives its currency amount.
    for (int c : {colMasrafID, colDovizID, colDovizKuru, colDovizTutari, colCariID, colFaturaID})
        grdMain->HideColumn(c);
    grdMain->SetCells(colFaturaID, 0, QString());
    connect(grdMain, &TDocumentGrid::ButtonClicked, this,
            [this](int ACol, int ARow) { Guarded([=, this] { grdMainEllipsClick(ACol, ARow); }); });
    BuildMenu();
    // Called once the fields, the line columns and the menu actions exist.
    FormCreate();
    fFormVersion = 1;
}

TfrmFisKayit::~TfrmFisKayit() = default;

// One header serves both families. IsBanka switches object names, captions and the lookup list,
// while the column names come from the family itself, so a new holder field needs both variants.
void TfrmFisKayit::BuildHeader() {
    TFieldGrid grid(pnlTop);
    const TFisFamily &family = fKind.Family();
    const bool banka = family.IsBanka;
    edtBelgeKodu = AddField<TLookupEdit>(grid, QStringLiteral("edtBelgeKodu"),
                                         QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"));
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this, [this] {
        Guarded([this] {
            // Limits the voucher list to this form's movement type for as long as it is open; the
            // variable goes back to 0 afterwards, whether a voucher was chosen or not.
            ListHareketTipID = HareketTipID();
            TfrmlstFis list(fKind.Family(), this, &Connection());
            const int result = RunModal(list);
            ListHareketTipID = 0;
            if (result == QDialog::Accepted && list.csSubList().RecordCount() > 0)
                edtID->setText(list.csSubList().Value(0, QStringLiteral("ID")).AsString());
        });
    });
    // Made before the lookup because AddLookup() takes the name field as one of its companions;
    // edtDovizKuru precedes the currency lookup for the same reason.
    edtHolderAdi =
        grid.Make<QLineEdit>(banka ? QStringLiteral("edtBankaAdi") : QStringLiteral("edtKasaAdi"));
    edtHolderAdi->setReadOnly(true);
    Bind(edtHolderAdi, family.HolderName)
        .SetCaption(banka ? QStringLiteral("Banka Adı") : QStringLiteral("Kasa Adı"))
        .LoadOnly();
    lkHolder = &AddLookup(
        grid, banka ? QStringLiteral("edtBankaKodu") : QStringLiteral("edtKasaKodu"),
        banka ? QStringLiteral("Banka Kodu") : QStringLiteral("Kasa Kodu"), family.HolderCode,
        banka ? QStringLiteral("edtBankaID") : QStringLiteral("edtKasaID"), family.HolderColumn,
        {edtHolderAdi});
    edtHolderKodu = lkHolder->NameEdit();
    edtHolderID = lkHolder->IDEdit();
    lkHolder->NameBinding().LoadOnly();
    if (banka)
        lkHolder->List<TfrmlstBanka>(family.HolderCode);
    else
        lkHolder->List<TfrmlstKasa>(family.HolderCode);
    // Choosing a holder also fills its name. The company default is looked up under "B" for a bank
    // and "K" for a cash box.
    lkHolder->Takes(family.HolderName, edtHolderAdi)
        .Default(TLookupDefault::Company(banka ? QStringLiteral("B") : QStringLiteral("K")));
    edtBelgeTarihi =
        AddField<TDateEdit>(grid, QStringLiteral("edtBelgeTarihi"), QStringLiteral("BELGETARIHI"),
                            QStringLiteral("Belge Tarihi"));
    edtDovizKuru = grid.Make<TNumberEdit>(QStringLiteral("edtDovizKuru"));
    // The rate is given six decimals but a display format of four, so calculations should take it
    // from Decimal() and not from the text shown.
    edtDovizKuru->SetDecimalPlaces(6);
    edtDovizKuru->SetDisplayFormat(QStringLiteral("#,##0.0000"));
    lkDoviz = &AddLookup(grid, QStringLiteral("edtDovizAdi"), QStringLiteral("Döviz Tipi"),
                         QStringLiteral("DOVIZADI"), QStringLiteral("edtDovizID"),
                         QStringLiteral("DOVIZID"), {edtDovizKuru});
    edtDovizAdi = lkDoviz->NameEdit();
    edtDovizID = lkDoviz->IDEdit();
    lkDoviz->NameBinding().LoadOnly();
    lkDoviz->List<TfrmlstDoviz>(QStringLiteral("DOVIZADI"))
        .Default(TLookupDefault::Company(QStringLiteral("V")))
        .OnChosen([this] { TakeCurrentRate(); });
    Bind(edtDovizKuru, QStringLiteral("DOVIZKURU")).SetCaption(QStringLiteral("Döviz Kuru"));
    mMoAciklama = AddField<QPlainTextEdit>(grid, QStringLiteral("mMoAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    mMoAciklama->setMaximumHeight(48);
    new TFocusOut(mMoAciklama, [this] { mMoAciklamaExit(); });

    TFieldGrid totals(pnlBottom);
    edtToplamTutar =
        AddField<TNumberEdit>(totals, QStringLiteral("edtToplamTutar"),
                              QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam"));
    edtToplamTutar->SetDisplayFormat(kMoney);
    // The total is not typed: CalculateTotal() sets it from the lines.
    edtToplamTutar->setReadOnly(true);
    fBindings.Find(edtToplamTutar)->LoadOnly();

    // Inside the grid: the account IDs of the lookups arrive here.
    edtCariID = new QLineEdit(grdMain);
    edtCariID->setObjectName(QStringLiteral("edtCariID"));
    edtCariID->hide();
    // Qt emits textChanged only when the text really differs, and edtCariIDChange() empties the
    // field after each use, so the same account can be chosen twice in a row. The test for empty
    // text ignores that clearing.
    connect(edtCariID, &QLineEdit::textChanged, this, [this] {
        if (!edtCariID->text().isEmpty())
            Guarded([this] { edtCariIDChange(); });
    });
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
}

void TfrmFisKayit::BuildMenu() {
    popGrid->addSeparator();
    AltSatrlaraUygula1 = popGrid->addAction(QStringLiteral("Alt Satırlara Uygula"));
    AltSatrlaraUygula1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    popGrid->addSeparator();
    HolderKartnaGit1 =
        popGrid->addAction(fKind.Family().IsBanka ? QStringLiteral("Banka Kartına Git")
                                                  : QStringLiteral("Kasa Kartına Git"));
    HolderKartnaGit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    CariKartnaGit1 = popGrid->addAction(QStringLiteral("Cari Kartına Git"));
    CariKartnaGit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    popGrid->addSeparator();
    StokDvizTipi1 = popGrid->addAction(QStringLiteral("Döviz Tipi"));
    StokDvizTipi1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // The default context would make the shortcuts work across the whole window, where Ctrl+C
    // would compete with the copy key of the header fields.
    for (QAction *a : {AltSatrlaraUygula1, HolderKartnaGit1, CariKartnaGit1, StokDvizTipi1})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(AltSatrlaraUygula1, &QAction::triggered, this,
            [this] { Guarded([this] { AltSatirlaraUygulaClick(); }); });
    connect(HolderKartnaGit1, &QAction::triggered, this,
            [this] { Guarded([this] { HolderCardClick(); }); });
    connect(CariKartnaGit1, &QAction::triggered, this,
            [this] { Guarded([this] { CariKartiClick(); }); });
    connect(StokDvizTipi1, &QAction::triggered, this,
            [this] { Guarded([this] { DovizTipiClick(); }); });
    // These two belong to the base form's menu and are shown here because MuhasebeFiineGit1Click()
    // can open the voucher's ledger slip.
    N4->setVisible(true);
    MuhasebeFiineGit1->setVisible(true);
}

// The side of the exchange rate asked for in TakeCurrentRate(): "S" for a payment, "A" for the
// other vouchers.
QString TfrmFisKayit::RateSide() const {
    return fKind.IsOdeme() ? QStringLiteral("S") : QStringLiteral("A");
}

TDecimal TfrmFisKayit::HeaderRate() const {
    return edtDovizKuru->Decimal();
}

// Puts the current rate of the header currency into edtDovizKuru. With no currency chosen, or no
// rate returned, the field keeps what it held; the second case also warns the user.
void TfrmFisKayit::TakeCurrentRate() {
    if (edtDovizID->text().trimmed().isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = RateSide();
    sp.ParamByName(QStringLiteral("@DOVIZID")) = edtDovizID->text().toLongLong();
    sp.Open();
    if (sp.IsEmpty()) {
        ShowMessageForm(QStringLiteral("Döviz Tanımları Yapılmamış.!"), mtWarning);
        return;
    }
    edtDovizKuru->SetDecimal(sp.FieldByName(QStringLiteral("DOVIZKURU")).AsDecimal());
}

void TfrmFisKayit::Clear() {
    TfrmGridTanim::Clear();
    edtBelgeTarihi->setDate(QDate::currentDate());
    // The defaults (box or bank, currency) came with the base's clearing:
    // the currency brings its current rate.
    edtDovizKuru->SetDecimal(TDecimal());
    TakeCurrentRate();
}

void TfrmFisKayit::mMoAciklamaExit() {
    for (int row = 1; row < grdMain->RowCount(); ++row)
        if (!grdMain->IsRowHidden(row) && grdMain->Cells(colCariKodu, row).isEmpty()) {
            grdMain->SelectCell(colCariKodu, row);
            grdMain->setFocus();
            return;
        }
}

void TfrmFisKayit::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    edtBelgeKodu->setFocus();
}

void TfrmFisKayit::btnSearchClick() {
    TfrmGridTanim::btnSearchClick();
    edtBelgeKodu->OpenLookup();
}

void TfrmFisKayit::SaveAs() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    // ID and code are emptied before the base's SaveAs() runs, so the copy no longer carries the
    // identity of the voucher it came from. Answering no leaves both untouched.
    edtID->clear();
    edtBelgeKodu->clear();
    TfrmGridTanim::SaveAs();
}

// Refuses while a job is running or when there is no document. Otherwise the derived amounts and
// the total are brought up to date first, so that the base saves figures matching the cells.
bool TfrmFisKayit::btnSaveClick() {
    if (JobRunning() || !HasDocument())
        return false;
    ReCalculateAllRow();
    return TfrmGridTanim::btnSaveClick();
}

void TfrmFisKayit::DocumentSaved() {
    TfrmGridTanim::DocumentSaved();
    VoucherSaved(*this, true);
}

// TUTAR is held in local currency, so the total is in local currency too, whatever currency the
// header shows.
void TfrmFisKayit::CalculateTotal() {
    edtToplamTutar->SetDecimal(VoucherTotal(*this, QStringLiteral("TUTAR")));
}

// Rows are added until ARow exists, so callers may write past the end. Row 0 counts as well: with
// a RowCount of 3, writing to row 4 adds two rows.
void TfrmFisKayit::SetCell(int ACol, int ARow, const QString &AText) {
    while (grdMain->RowCount() <= ARow)
        grdMain->AddRow();
    grdMain->SetCells(ACol, ARow, AText);
}

// Works out the currency amount from the line's local amount and the line's own rate, not the
// header's. Loops pass false for ATotal and call CalculateTotal() once at the end instead of once
// a row.
void TfrmFisKayit::RecalculateRow(int ARow, bool ATotal) {
    const TDecimal tutar = Number(grdMain->Cells(colTutar, ARow));
    const TDecimal kur = Number(grdMain->Cells(colDovizKuru, ARow));
    // A row with neither account nor amount is left blank, so that no zero appears in an unused
    // line.
    if (!grdMain->Cells(colCariID, ARow).isEmpty() || !grdMain->Cells(colTutar, ARow).isEmpty())
        SetCell(colDovizTutari, ARow, Money(TFisKind::DovizTutari(tutar, kur)));
    if (ATotal)
        CalculateTotal();
    grdMain->Renumber();
}

// Rows without an account code are passed over. The grid is held in update mode during the loop,
// and the total is taken once afterwards.
void TfrmFisKayit::ReCalculateAllRow() {
    grdMain->BeginUpdate();
    for (int row = 1; row < grdMain->RowCount(); ++row)
        if (!grdMain->Cells(colCariKodu, row).isEmpty())
            RecalculateRow(row, false);
    grdMain->EndUpdate();
    CalculateTotal();
}

// Starts the current line afresh for an account: amount 0, no description, the company's default
// cost centre and the header's currency and rate. A caller with an amount of its own must write it
// afterwards. An unknown ID gives a warning and false, with the line unchanged.
bool TfrmFisKayit::FillAccount(qint64 ACariID) {
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = ACariID;
    sp.Open();
    if (sp.IsEmpty()) {
        ShowMessageForm(QStringLiteral("Seçilen Cari Sistemde Kayıtlı Değil.!"), mtWarning);
        return false;
    }
    // Row 0 holds the headings, so the first line is used when the grid has no line selected.
    const int row = std::max(1, grdMain->Row());
    const std::optional<TLookupChoice> masraf =
        TLookupDefault::Company(QStringLiteral("M")).Read(Connection());
    // Set around the writes so that grdMainCellValidate() would not take the code or name for
    // typed text and search for the account again.
    fFilling = true;
    SetCell(colCariID, row, QString::number(ACariID));
    SetCell(colCariKodu, row, sp.FieldByName(QStringLiteral("CARIKODU")).AsString());
    SetCell(colCariAdi, row, sp.FieldByName(QStringLiteral("CARIADI")).AsString());
    SetCell(colTutar, row, Money(TDecimal()));
    SetCell(colMasraf, row, masraf ? masraf->Text : QString());
    SetCell(colMasrafID, row, masraf ? masraf->ID : QString());
    SetCell(colAciklama, row, QString());
    SetCell(colDovizID, row, edtDovizID->text());
    SetCell(colDovizKuru, row, FloatToStr(HeaderRate()));
    fFilling = false;
    RecalculateRow(row, true);
    // Keeps an empty line below the filled one: with a RowCount of 5, filling row 4 adds row 5,
    // while filling row 3 adds nothing.
    if (row >= grdMain->RowCount() - 1)
        grdMain->AddRow();
    grdMain->Renumber();
    IsModified = true;
    return true;
}

void TfrmFisKayit::edtCariIDChange() {
    const qint64 id = edtCariID->text().toLongLong();
    FillAccount(id);
    // The field is emptied whether or not the account was found, ready for the next choice; the
    // blocker keeps this clearing from raising the signal again.
    const QSignalBlocker quiet(edtCariID);
    edtCariID->clear();
}

// Opens the account list searched by AText in AField. Setting edtCariID runs FillAccount() before
// setText() returns, so a caller that gets true can read the new code or name straight from the
// grid. False means that nothing was chosen.
bool TfrmFisKayit::PickAccount(const QString &AField, const QString &AText) {
    TfrmlstCari list(false, QString(), AField, AText, this, &Connection());
    if (RunModal(list) != QDialog::Accepted || list.csSubList().RecordCount() == 0)
        return false;
    edtCariID->setText(list.csSubList().Value(0, QStringLiteral("ID")).AsString());
    return true;
}

bool TfrmFisKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    if (!TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue))
        return false;
    // Values written by the form itself are accepted as they are; without this an amount already
    // in local currency could be multiplied by the rate once more.
    if (fFilling)
        return true;
    // FillAccount() writes to the grid's current row, so that has to be the row being validated.
    grdMain->SetRow(ARow);
    // A typed code is searched for first. When found, it is replaced by the spelling on record and
    // the line is filled; when not, the account list opens with the typed text, and cancelling it
    // empties the value and rejects the entry.
    if (ACol == colCariKodu && !AValue.trimmed().isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_SEARCH;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIKODU")) = AValue.trimmed();
        sp.Open();
        const qint64 id = sp.IsEmpty() ? 0 : sp.FieldByName(QStringLiteral("ID")).AsLargeInt();
        if (id != 0) {
            AValue = sp.FieldByName(QStringLiteral("CARIKODU")).AsString();
            edtCariID->setText(QString::number(id));
            return true;
        }
        if (!PickAccount(QStringLiteral("CARIKODU"), AValue)) {
            AValue.clear();
            return false;
        }
        // The editor still holds the typed text, so the code that FillAccount() put into the cell
        // is handed back in its place.
        AValue = grdMain->Cells(colCariKodu, ARow);
        return true;
    }
    // A name has no direct search, so any typed name opens the list, even a complete one.
    if (ACol == colCariAdi && !AValue.trimmed().isEmpty()) {
        if (!PickAccount(QStringLiteral("CARIADI"), AValue)) {
            AValue.clear();
            return false;
        }
        AValue = grdMain->Cells(colCariAdi, ARow);
        return true;
    }
    if (ACol == colTutar) {
        // Amounts are typed in the header currency and kept in local currency.
        const TDecimal typed = Number(AValue);
        // With a header rate of 32.5, typing 100 stores 3250. The line then takes the header's
        // currency and rate, so that its currency amount is derived from the rate used here.
        AValue = Money(TDecimal::Multiply(typed, HeaderRate(), 2));
        fFilling = true;
        SetCell(colDovizID, ARow, edtDovizID->text());
        SetCell(colDovizKuru, ARow, FloatToStr(HeaderRate()));
        fFilling = false;
    }
    return true;
}

void TfrmFisKayit::AltSatirlaraUygulaClick() {
    const int col = grdMain->Col();
    const int from = grdMain->Row();
    if (col != colTutar && col != colMasraf)
        return;
    const QString value =
        col == colTutar ? Money(Number(grdMain->Cells(col, from))) : grdMain->Cells(col, from);
    const QString masrafID = grdMain->Cells(colMasrafID, from);
    grdMain->BeginUpdate();
    fFilling = true;
    for (int row = from + 1; row < grdMain->RowCount(); ++row) {
        if (grdMain->Cells(colCariID, row).isEmpty())
            continue;
        grdMain->SetCells(col, row, value);
        // A cost centre is a text and an ID, and both must be copied or the line would show one
        // and refer to another. An amount instead needs its currency amount worked out again, with
        // each line's own rate.
        if (col == colMasraf)
            grdMain->SetCells(colMasrafID, row, masrafID);
        else
            RecalculateRow(row, false);
    }
    fFilling = false;
    grdMain->EndUpdate();
    CalculateTotal();
    IsModified = true;
}

// Changes the currency of a single line, which must have an account. The picker starts from the
// line's present values, with currency 1 when none is stored, and its answer is written to that
// line without touching the header fields.
void TfrmFisKayit::DovizTipiClick() {
    const int row = grdMain->Row();
    if (row < 1 || grdMain->Cells(colCariID, row).isEmpty())
        return;
    const int doviz =
        grdMain->Cells(colDovizID, row).isEmpty() ? 1 : grdMain->Cells(colDovizID, row).toInt();
    TfrmDovizSecim picker(doviz, fKind.IsOdeme() ? 1 : 0, Number(grdMain->Cells(colTutar, row)),
                          Number(grdMain->Cells(colDovizKuru, row)),
                          Number(grdMain->Cells(colDovizTutari, row)), this, &Connection());
    if (RunModal(picker) != QDialog::Accepted)
        return;
    fFilling = true;
    grdMain->SetCells(colDovizID, row, picker.edtDovizID->text());
    grdMain->SetCells(colDovizKuru, row, FloatToStr(picker.edtDovizKuru->Decimal()));
    grdMain->SetCells(colDovizTutari, row, FloatToStr(picker.edtDovizTutar->Decimal()));
    grdMain->SetCells(colTutar, row, Money(picker.AraToplam()));
    fFilling = false;
    IsModified = true;
    RecalculateRow(row, true);
}

namespace {
// A card brought to the front (or opened) and moved to the record AID.
void OpenCard(const QString &AFormName, const QString &AID) {
    // An empty ID, as on a line without an account, ends here before any card is opened.
    if (AID.isEmpty())
        return;
    if (!CanBrowseForm(AFormName)) {
        ShowMessageForm(kNoRight, mtWarning);
        return;
    }
    // The cast gives null when the opened form is not a TfrmTanim, and the search for the record
    // is then left out.
    if (auto *card = qobject_cast<TfrmTanim *>(FormRegistry().OpenForm(AFormName)))
        card->FindID(AID);
}
} // namespace

void TfrmFisKayit::HolderCardClick() {
    OpenCard(fKind.Family().IsBanka ? QStringLiteral("frmBankaTanim")
                                    : QStringLiteral("frmKasaTanim"),
             edtHolderID->text().trimmed());
}

void TfrmFisKayit::CariKartiClick() {
    OpenCard(QStringLiteral("frmCariTanim"), grdMain->Cells(colCariID, grdMain->Row()));
}

bool TfrmFisKayit::MuhasebeFiineGit1Click() {
    // The base decides first; the slip is opened under this voucher's movement type only if it
    // agrees.
    if (!TfrmGridTanim::MuhasebeFiineGit1Click())
        return false;
    OpenLedgerSlip(QString::number(HareketTipID()));
    return true;
}

// In the cost centre column F10 does what the cell's button does. In the other columns it opens
// the account list with several choices allowed, and each chosen account fills one line, starting
// at the current one.
void TfrmFisKayit::GridLookup() {
    const int row = std::max(1, grdMain->Row());
    if (grdMain->Col() == colMasraf) {
        grdMainEllipsClick(colMasraf, row);
        return;
    }
    TfrmlstCari list(true, QStringLiteral("ID"), QString(), QString(), this, &Connection());
    if (RunModal(list) != QDialog::Accepted)
        return;
    TDataSet &chosen = list.csSubList();
    pBar->setMaximum(chosen.RecordCount());
    for (int i = 0; i < chosen.RecordCount(); ++i) {
        pBar->setValue(i + 1);
        edtCariID->setText(chosen.Value(i, QStringLiteral("ID")).AsString());
        // FillAccount() fills the current row, so the row must move on between accounts or each
        // would overwrite the last. Three accounts chosen on row 2 fill rows 2, 3 and 4 and leave
        // the grid on row 5; a single choice stays on its row. The next row exists because
        // FillAccount() adds one after the last.
        if (chosen.RecordCount() > 1)
            grdMain->SetRow(grdMain->Row() + 1);
    }
    pBar->setValue(0);
}

bool TfrmFisKayit::FormKeyDown(QKeyEvent *AKey) {
    // F10 is taken over only when the key is meant for the grid or a widget inside it, such as a
    // cell editor; elsewhere the base handles it.
    if (AKey->key() == Qt::Key_F10 && KeyReceiver() &&
        (KeyReceiver() == grdMain || grdMain->isAncestorOf(KeyReceiver()))) {
        Guarded([this] { GridLookup(); });
        return true;
    }
    return TfrmGridTanim::FormKeyDown(AKey);
}

void TfrmFisKayit::grdMainEllipsClick(int ACol, int ARow) {
    if (ACol == colMasraf) {
        TfrmlstMasraf list(this, &Connection());
        if (RunModal(list) != QDialog::Accepted || list.csSubList().RecordCount() == 0)
            return;
        fFilling = true;
        SetCell(colMasraf, ARow, list.csSubList().Value(0, QStringLiteral("ACIKLAMA")).AsString());
        SetCell(colMasrafID, ARow, list.csSubList().Value(0, QStringLiteral("ID")).AsString());
        fFilling = false;
        IsModified = true;
        return;
    }
    if (ACol != colFaturaKodu || !InvoicePicker)
        return;
    // Payments settle invoices of type 1, the other vouchers those of type 2; SetFaturaID()
    // follows the same rule.
    const int listTip = fKind.IsOdeme() ? 1 : 2;
    TDataSet chosen;
    const bool taken =
        InvoicePicker(this, Connection(), listTip, grdMain->Cells(colCariKodu, ARow), chosen);
    if (!taken || chosen.RecordCount() == 0)
        return;
    // The cell editor goes first, so that it does not write its old text
    // over the invoice put into its row.
    grdMain->CancelEdit();
    FillInvoiceRows(ARow, chosen);
}

// Writes one line per invoice from ARow downwards, over whatever those rows held. Three invoices
// on row 2 take rows 2, 3 and 4. The cost centre of the clicked line is read before the loop and
// given to each of them.
void TfrmFisKayit::FillInvoiceRows(int ARow, const TDataSet &AInvoices) {
    const QString masraf = grdMain->Cells(colMasraf, ARow);
    const QString masrafID = grdMain->Cells(colMasrafID, ARow);
    grdMain->BeginUpdate();
    fFilling = true;
    int row = ARow;
    for (int i = 0; i < AInvoices.RecordCount(); ++i, ++row) {
        const auto value = [&](const char *AField) {
            return AInvoices.Value(i, QLatin1String(AField));
        };
        SetCell(colCariID, row, value("CARIID").AsString());
        SetCell(colCariKodu, row, value("CARIKODU").AsString());
        SetCell(colCariAdi, row, value("CARIADI").AsString());
        // Stored without the header rate, since the open amount is in local currency;
        // RecalculateRow() below turns it into the currency amount.
        SetCell(colTutar, row, Money(value("TOPLAMTUTAR").AsDecimal()));
        SetCell(colFaturaID, row, value("ID").AsString());
        SetCell(colFaturaKodu, row, value("BELGEKODU").AsString());
        SetCell(colMasraf, row, masraf);
        SetCell(colMasrafID, row, masrafID);
        SetCell(colDovizID, row, edtDovizID->text());
        SetCell(colDovizKuru, row, FloatToStr(HeaderRate()));
        RecalculateRow(row, false);
    }
    // After the loop row is one past the last invoice, so this adds an empty line when the
    // invoices reached the end of the grid.
    if (row >= grdMain->RowCount())
        grdMain->AddRow();
    fFilling = false;
    grdMain->EndUpdate();
    CalculateTotal();
    grdMain->Renumber();
    IsModified = true;
}

// Starts a new voucher that settles one invoice. False has two meanings: the user kept the unsaved
// entries, and nothing changed, or no matching open invoice was found, and the form has already
// been cleared.
bool TfrmFisKayit::SetFaturaID(const QString &AFaturaID) {
    // Unsaved entries are the user's work: they go only when he says so.
    if (IsModified &&
        !Prompt().Question(
            QStringLiteral("Uyarı"),
            QStringLiteral(
                "Yapmış Olduğunuz Değişiklikler İptal Edilecek\r\nDevam Etmek İstiyor musunuz?")))
        return false;
    Clear();
    IsModified = false;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_ODEME_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = AFaturaID.toLongLong();
    sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = fKind.IsOdeme() ? 1 : 2;
    sp.Open();
    if (sp.IsEmpty())
        return false;
    // The account comes first: setting edtCariID makes FillAccount() fill the current row and
    // reset its amount to 0. The invoice and its amount are written after that, as the reverse
    // order would lose the amount.
    grdMain->SetRow(1);
    edtCariID->setText(sp.FieldByName(QStringLiteral("CARIID")).AsString());
    fFilling = true;
    SetCell(colFaturaID, 1, sp.FieldByName(QStringLiteral("ID")).AsString());
    SetCell(colFaturaKodu, 1, sp.FieldByName(QStringLiteral("BELGEKODU")).AsString());
    // The open amount is in local currency already: no header rate.
    SetCell(colTutar, 1, Money(sp.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal()));
    fFilling = false;
    RecalculateRow(1, true);
    edtBelgeKodu->setFocus();
    return true;
}
