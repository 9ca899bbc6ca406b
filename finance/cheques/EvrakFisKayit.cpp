/*
 * Runs the entry form of cheque and note vouchers; the four forms at the end differ in movement
 * type, name and title. The constructor fixes the column numbers, then builds header, grid and
 * menu. A typed cell passes grdMainCellValidate, which fills its dependent cells through SetCell.
 * ReCalculateAllRow takes the entries into the document, lets fKind calculate them and ends in
 * CalculateTotal, and saving goes through it first. A bank account is chosen through a hidden edit
 * whose text change fills the active row.
 */
#include "finance/cheques/EvrakFisKayit.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/record/Pictures.h"
#include "core/session/CompanySettings.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/FormWidgets.h"
#include "finance/cheques/EvrakFisKind.h"
#include "finance/cheques/EvrakListValues.h"
#include "finance/cheques/EvrakLists.h"
#include "finance/cheques/EvrakPopups.h"
#include "finance/cheques/VadeOrtalama.h"
#include "finance/cheques/db/EvrakDatabase.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "finance/money/VoucherSave.h"
#include "money/DovizSecim.h"
#include "money/MasrafLists.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kMoney = QStringLiteral("0,.#0");
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}
QString Money(const TDecimal &AValue) {
    return FormatFloat(kMoney, AValue);
}
// Spaces are removed inside the text too, so "1 250" reads as 1250. Text that is no number gives
// zero, which lets the callers go without error handling.
TDecimal Number(const QString &AText) {
    QString text = AText.trimmed();
    text.remove(QLatin1Char(' '));
    return TextToDecimalDef(text, TDecimal());
}
} // namespace

// The base is built before fKind exists, so the family comes from a temporary kind. The base keeps
// a reference to it, so the family must not live inside that temporary.
TfrmEvrakFisKayit::TfrmEvrakFisKayit(int AHareketTipID, const QString &AFormName,
                                     const QString &ACaption, QWidget *parent, TConnection *AConn)
    : TfrmEvrakBelge(EvrakFisKind(AHareketTipID).Family(), parent, AConn),
      fKind(EvrakFisKind(AHareketTipID)), fHareketTipID(AHareketTipID) {
    setObjectName(AFormName);
    setWindowTitle(ACaption);
    fTableName = Family().Stem + S("_MAIN");
    // Limits the form to vouchers of its own movement type, since incoming and outgoing ones share
    // the family's table.
    fWhereCondition = {TFilterCondition{S("HAREKETTIPID"), S("="), AHareketTipID}};
    // A cheque has an account number in column 7, which moves the columns after it one place to
    // the right, and ends with the bank ID and the picture. These numbers must be set before
    // BuildGrid uses them and must stay below its column count of 15.
    if (Family().IsCek) {
        colHesapNo = 7;
        colDovizID = 8;
        colDovizKuru = 9;
        colDovizTutari = 10;
        colTutar = 11;
        colAciklama = 12;
        colBankaID = 13;
        colResim = 14;
    }
    // The header comes first because the later steps and the click handlers use its edits, and
    // FormCreate runs once the controls stand.
    BuildHeader();
    BuildGrid();
    BuildMenu();
    FormCreate();
    fFormVersion = 1;
}

TfrmEvrakFisKayit::~TfrmEvrakFisKayit() = default;

void TfrmEvrakFisKayit::BuildHeader() {
    const std::vector<QWidget *> columns = FieldColumns(pnlTop, 2);
    TFieldGrid grid(columns[0]), second(columns[1]);
    AddBelgeKodu(grid, [this] {
        // The list takes its movement type from this variable. It is set before the list is
        // created and put back to 0 afterwards, so that a list opened elsewhere is not narrowed by
        // it.
        ListHareketTipID = fHareketTipID;
        TfrmlstEvrakFis list(Family(), this, &Connection());
        const int result = RunModal(list);
        ListHareketTipID = 0;
        if (result == QDialog::Accepted && list.csSubList().RecordCount() > 0)
            edtID->setText(list.csSubList().Value(0, S("ID")).AsString());
    });
    AddBelgeTarihi(grid);
    AddCari(grid);
    AddVadeOrtalamasi(grid);

    // The rate edit is made before the currency lookup because the lookup receives it as its
    // companion. Choosing a currency then fetches the rate through TakeCurrentRate.
    edtDovizKuru = second.Make<TNumberEdit>(S("edtDovizKuru"));
    edtDovizKuru->SetDecimalPlaces(6);
    edtDovizKuru->SetDisplayFormat(S("#,##0.0000"));
    lkDoviz = &AddLookup(second, S("edtDovizAdi"), S("Döviz Tipi"), S("DOVIZADI"), S("edtDovizID"),
                         S("DOVIZID"), {edtDovizKuru});
    lkDoviz->NameBinding().LoadOnly();
    lkDoviz->List<TfrmlstDoviz>(S("DOVIZADI"))
        .Default(TLookupDefault::FirstRow(S("SP_DOVIZ_MAIN_LIST;1"), {{S("@DOVIZKODU"), S("TL")}},
                                          S("DOVIZADI")))
        .OnChosen([this] { TakeCurrentRate(); });
    edtDovizAdi = lkDoviz->NameEdit();
    edtDovizID = lkDoviz->IDEdit();
    Bind(edtDovizKuru, S("DOVIZKURU")).SetCaption(S("Döviz Kuru"));
    AddMasraf(second);
    AddAciklama(second);
    if (Family().IsCek) {
        chkFirmaCeki =
            AddField<QCheckBox>(second, S("chkFirmaCeki"), S("ISFIRMACEKI"), S("Firma Çeki"));
        fBindings.Find(chkFirmaCeki)->Initial(true);
        // On an outgoing voucher the box is hidden instead of left out: it stays bound and starts
        // ticked. Its caption is a separate widget and has to be hidden as well.
        chkFirmaCeki->setVisible(fKind.IsGiris());
        if (auto *caption = second.LastCaption())
            caption->setVisible(fKind.IsGiris());
    }

    TFieldGrid totals(pnlBottom);
    edtDovizToplami =
        AddField<TNumberEdit>(totals, S("edtDovizToplami"), S("DOVIZTUTARI"), S("Döviz Toplamı"));
    edtToplamTutar =
        AddField<TNumberEdit>(totals, S("edtToplamTutar"), S("TOPLAMTUTAR"), S("Toplam Tutar"));
    // Both totals are results of CalculateTotal, so they are closed to typing and bound LoadOnly.
    for (TNumberEdit *total : {edtDovizToplami, edtToplamTutar}) {
        total->SetDisplayFormat(kMoney);
        total->setReadOnly(true);
        fBindings.Find(total)->LoadOnly();
    }
}

void TfrmEvrakFisKayit::BuildGrid() {
    const TEvrakFamily &f = Family();
    // One more than the highest column number: 14 for a cheque, 11 for a note. A new column needs
    // this count, the numbers in the constructor and the copy limit in UstSatiriKopyalaClick
    // changed together.
    grdMain->SetColCount(f.IsCek ? 15 : 12);
    grdMain->SetCells(0, 0, S("No"));
    grdMain->SetCells(2, 0, S("ID"));
    grdMain->SetCells(3, 0, S("IsDelete"));
    TLineColumn vade{colVade, S("VADE"), 50, TGridEditor::Number};
    TLineColumn tutar{colTutar, S("TUTAR"), 110};
    tutar.DisplayFormat = kMoney;
    TLineColumn dovizTutari{colDovizTutari, S("DOVIZTUTARI"), 0};
    dovizTutari.DisplayFormat = kMoney;
    // Pairs grid columns with the fields of a line. The same place shows the bank's name for a
    // cheque and KEFIL for a note.
    std::vector<TLineColumn> columns{{colNumara, f.NoColumn, 90},
                                     {colVadeTarihi, S("VADETARIHI"), 90},
                                     vade,
                                     {colBanka, f.IsCek ? S("BANKAADI") : S("KEFIL"), 160},
                                     {colDovizID, S("DOVIZID"), 0},
                                     {colDovizKuru, S("DOVIZKURU"), 0},
                                     dovizTutari,
                                     tutar,
                                     {colAciklama, S("ACIKLAMA"), 200}};
    // These must join the list before BindDocument receives it, or the cheque's account, bank and
    // picture would have no column.
    if (f.IsCek) {
        columns.push_back({colHesapNo, S("HESAPNO"), 100});
        columns.push_back({colBankaID, S("BANKAID"), 0, std::nullopt, true});
        columns.push_back({colResim, S("RESIM"), 0, std::nullopt, true});
    }
    BindDocument(fKind, columns);
    grdMain->SetCells(colVade, 0, S("Vade"));
    grdMain->SetCells(colDovizID, 0, S("DovizID"));
    grdMain->SetCells(colDovizKuru, 0, S("DovizKuru"));
    grdMain->SetCells(colDovizTutari, 0, S("DovizTutari"));
    // Hidden columns still hold values that other methods read, such as the stored ID in column 2
    // and the currency and rate that DovizTipiClick starts from.
    std::vector<int> hidden{2, 3, colDovizID, colDovizKuru, colDovizTutari};
    if (f.IsCek) {
        grdMain->SetCells(colBankaID, 0, S("BankaID"));
        grdMain->SetCells(colResim, 0, QString());
        hidden.push_back(colBankaID);
        hidden.push_back(colResim);
    }
    for (int c : hidden)
        grdMain->HideColumn(c);
    if (fKind.IsFirmaCeki()) {
        // The bank account chosen for the active row arrives here.
        edtBankaID = new QLineEdit(grdMain);
        edtBankaID->setObjectName(S("edtBankaID"));
        edtBankaID->hide();
        connect(edtBankaID, &QLineEdit::textChanged, this, [this] {
            // An empty text is no choice, so clearing the edit must not start a search.
            if (!edtBankaID->text().isEmpty())
                Guarded([this] { edtBankaIDChange(); });
        });
    }
    if (f.IsCek) {
        // The picture panel belongs to the form and to no layout, so ResimGosterClick can lay it
        // over the grid. A note voucher has none, and pnlResim stays null there.
        pnlResim = new QFrame(this);
        pnlResim->setObjectName(S("pnlResim"));
        pnlResim->setFrameShape(QFrame::Box);
        pnlResim->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(pnlResim);
        ImgResim = new QLabel(pnlResim);
        ImgResim->setObjectName(S("ImgResim"));
        ImgResim->setScaledContents(true);
        layout->addWidget(ImgResim, 1);
        btnClose = new QPushButton(S("Kapat"), pnlResim);
        btnClose->setObjectName(S("btnClose"));
        layout->addWidget(btnClose);
        connect(btnClose, &QPushButton::clicked, pnlResim, &QWidget::hide);
        pnlResim->hide();
    }
}

void TfrmEvrakFisKayit::BuildMenu() {
    const bool cek = Family().IsCek;
    popGrid->addSeparator();
    // Makes one menu command. The click is passed as a member pointer and runs inside Guarded, as
    // the form's other handlers do.
    auto item = [this](const QString &ACaption, const char *AName, QKeySequence AKey,
                       void (TfrmEvrakFisKayit::*AClick)(), bool AOnForm = true) {
        QAction *a = popGrid->addAction(ACaption);
        a->setObjectName(QLatin1String(AName));
        a->setShortcut(AKey);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is added to the form as well, so its shortcut works while the menu is closed.
        // The context set above limits the key to a focus inside this form.
        if (AOnForm)
            addAction(a);
        connect(a, &QAction::triggered, this,
                [this, AClick] { Guarded([this, AClick] { (this->*AClick)(); }); });
        return a;
    };
    AltSatrlaraUygula1 =
        item(S("Alt Satırlara Uygula"), "AltSatrlaraUygula1", QKeySequence(Qt::CTRL | Qt::Key_K),
             &TfrmEvrakFisKayit::AltSatirlaraUygulaClick);
    UstSatiriKopyala1 =
        item(S("Üst Satırı Kopyala"), "UstSatiriKopyala1", QKeySequence(Qt::CTRL | Qt::Key_U),
             &TfrmEvrakFisKayit::UstSatiriKopyalaClick);
    CariKartnaGit1 =
        item(S("Cari Kartına Git"), "CariKartnaGit1", QKeySequence(Qt::CTRL | Qt::Key_C),
             &TfrmEvrakFisKayit::CariKartinaGitClick);
    DovizTipi1 = item(S("Döviz Tipi"), "DovizTipi1", QKeySequence(Qt::CTRL | Qt::Key_T),
                      &TfrmEvrakFisKayit::DovizTipiClick);
    // Only cheques have a picture column, so for notes these two commands are not created and
    // their pointers are not assigned here.
    if (cek) {
        ResimYukle1 = item(S("Resim Yükle"), "ResimYukle1", QKeySequence(Qt::CTRL | Qt::Key_Y),
                           &TfrmEvrakFisKayit::ResimYukleClick);
        ResimGoster1 = item(S("Resim Göster"), "ResimGoster1", QKeySequence(Qt::CTRL | Qt::Key_G),
                            &TfrmEvrakFisKayit::ResimGosterClick);
        // The card's picture command gives way to the lines' own.
        mnuResimGoster->setVisible(false);
    }
    DurumRaporu1 = item(cek ? S("Çek Durum Raporu") : S("Senet Durum Raporu"), "DurumRaporu1",
                        QKeySequence(Qt::CTRL | Qt::Key_R), &TfrmEvrakFisKayit::DurumRaporuClick);
    // F11 is also the code's key: the form's key handler tells them apart.
    if (fKind.IsFirmaCeki())
        OdemeRaporu1 = item(S("Çek Ödeme Raporu"), "OdemeRaporu1", QKeySequence(Qt::Key_F11),
                            &TfrmEvrakFisKayit::OdemeRaporuClick, false);
    N4->setVisible(true);
    MuhasebeFiineGit1->setVisible(true);
}

// The side passed as @ALISSATIS: "A" for an incoming voucher, "S" for an outgoing one.
// DovizTipiClick makes the same choice with 0 and 1, so the two must stay in step.
QString TfrmEvrakFisKayit::RateSide() const {
    return fKind.IsGiris() ? S("A") : S("S");
}

// Without a currency the rate stays as it is. When the procedure returns no row the user is told,
// and the rate also keeps its value, which after Clear is zero.
void TfrmEvrakFisKayit::TakeCurrentRate() {
    if (edtDovizID->text().trimmed().isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(S("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
    // Refresh fills the parameter list, so it has to come before the parameters are looked up by
    // name.
    sp.Parameters.Refresh();
    sp.ParamByName(S("@ALISSATIS")) = RateSide();
    sp.ParamByName(S("@DOVIZID")) = edtDovizID->text().toLongLong();
    sp.Open();
    if (sp.IsEmpty()) {
        ShowMessageForm(S("Döviz Tanımları Yapılmamış.!"), mtWarning);
        return;
    }
    edtDovizKuru->SetDecimal(sp.FieldByName(S("DOVIZKURU")).AsDecimal());
}

// The base empties the fields first and these lines then set the starting values. The rate is
// zeroed before it is fetched, so a failed search cannot leave the rate of the former voucher.
void TfrmEvrakFisKayit::Clear() {
    TfrmGridTanim::Clear();
    edtVadeOrt->SetDate(DocumentDate());
    edtVadeOrtGunu->SetDecimal(TDecimal());
    edtDovizKuru->SetDecimal(TDecimal());
    TakeCurrentRate();
}

// Brings grid, document and totals into agreement after a change.
void TfrmEvrakFisKayit::ReCalculateAllRow() {
    if (!HasDocument())
        return;
    grdMain->BeginUpdate();
    try {
        // The entries must be in the document before the calculation, which would otherwise work
        // on the former values.
        TakeDocument();
        fKind.Calculate(Document());
    } catch (const EConvertError &) {
        // A header text that is no value: the save names it.
    }
    // A conversion error is caught above, so this line is reached and the grid does not stay
    // locked. The lines are then shown again from the document and numbered, and the totals come
    // last because they read the lines.
    grdMain->EndUpdate();
    grdMain->RefreshLines();
    grdMain->Renumber();
    CalculateTotal();
}

// The base runs first and turns an invalid date into today's, so the recalculation starts from a
// valid one.
void TfrmEvrakFisKayit::edtBelgeTarihiExit() {
    TfrmEvrakBelge::edtBelgeTarihiExit();
    ReCalculateAllRow();
}

void TfrmEvrakFisKayit::CalculateTotal() {
    if (!HasDocument())
        return;
    TDecimal total, doviz;
    std::vector<TVadeRow> rows;
    // The same lines feed both sums and the average due date, so a line that fKind does not count
    // affects none of them. With counted lines of 1000 and 500 the total is 1500.
    for (const TDocumentRow &line : Document().Lines())
        if (fKind.Counts(line)) {
            total += line.Decimal(S("TUTAR"));
            doviz += line.Decimal(S("DOVIZTUTARI"));
            rows.push_back({line.Decimal(S("TUTAR")), line.Date(S("VADETARIHI"))});
        }
    edtToplamTutar->SetDecimal(total);
    edtDovizToplami->SetDecimal(doviz);
    ShowVadeOrtalama(rows);
}

// Refuses while a job runs or no document is open. Otherwise it recalculates first, so that the
// saved amounts match the cells as they stand.
bool TfrmEvrakFisKayit::btnSaveClick() {
    if (JobRunning() || !HasDocument())
        return false;
    ReCalculateAllRow();
    return TfrmGridTanim::btnSaveClick();
}

void TfrmEvrakFisKayit::DocumentSaved() {
    // Read before the base runs, so the limit check has the saved voucher's ID whatever the base
    // then does with the document.
    const qint64 id = Document().ID();
    TfrmGridTanim::DocumentSaved();
    if (fKind.IsFirmaCeki())
        LimitKontrol(id);
    VoucherSaved(*this, false);
}

// Compares a saved voucher with the limit in the company settings. An empty setting, zero or text
// that is no number switches the check off.
void TfrmEvrakFisKayit::LimitKontrol(qint64 ABelgeID) {
    const TDecimal limit =
        TextToDecimalDef(GetSetting(Connection(), S("CEKLIMITIAY")).trimmed(), TDecimal());
    if (limit.IsZero())
        return;
    // The voucher stays saved whatever the check finds.
    Guarded([&] {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(S("SP_CEK_LIMIT_KONTROL_REPORT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(S("@BELGEID")) = ABelgeID;
        sp.ParamByName(S("@CEKLIMITIAY")) = QVariant::fromValue(limit);
        sp.Open();
        // No row means the limit holds. A row brings the warning and then the report window for
        // the same voucher and limit.
        if (sp.IsEmpty())
            return;
        ShowMessageForm(S("Çek Limit Aşımı"), mtWarning);
        frmCekLimitRaporu = TfrmCekLimitRaporu::Create(ABelgeID, limit, &Connection());
        ShowEvrakPopup(frmCekLimitRaporu);
    });
}

// Checks a typed cell and fills the cells that depend on it. AValue is changed in place, so the
// grid receives the formatted text. The base may refuse first, and a cell written by SetCell
// passes without further work, which keeps these writes from setting off one another.
bool TfrmEvrakFisKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    if (!TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue))
        return false;
    if (fFilling)
        return true;
    // Kept for edtBankaIDChange, which fills this row when a bank account is chosen later.
    iActiveRow = ARow;
    const QDate day = DocumentDate();
    // Days from the document's date to the due date: 10 March to 9 April gives 30. A due date that
    // cannot be read counts as the document's date and gives 0.
    auto dueDays = [&](const QString &ADue) {
        const QDate due = QDate::fromString(ADue.trimmed(), ShortDateFormat());
        return QString::number(day.daysTo(due.isValid() ? due : day));
    };
    // A number makes the line a real one: it takes the header's currency and rate, and its
    // currency amount starts at zero. An empty number changes nothing and does not mark the
    // voucher as modified.
    if (ACol == colNumara) {
        if (AValue.trimmed().isEmpty())
            return true;
        SetCell(colDovizID, ARow, edtDovizID->text());
        SetCell(colDovizKuru, ARow, FloatToStr(edtDovizKuru->Decimal()));
        SetCell(colDovizTutari, ARow, Money(TDecimal()));
        SetCell(colVade, ARow, dueDays(grdMain->Cells(colVadeTarihi, ARow)));
    } else if (ACol == colVadeTarihi) {
        // An unreadable date is replaced by the document's date, so the cell ends up with a valid
        // one and the days beside it follow.
        const QDate due = QDate::fromString(AValue.trimmed(), ShortDateFormat());
        AValue = (due.isValid() ? due : day).toString(ShortDateFormat());
        SetCell(colVade, ARow, dueDays(AValue));
    } else if (ACol == colVade) {
        // Brings the days to a whole number, with 0 for text that is no number. This branch does
        // not move the due date.
        AValue = QString::number(Number(AValue).ToInt64());
    } else if (ACol == colTutar) {
        AValue = Money(Number(AValue));
    }
    IsModified = true;
    return true;
}

void TfrmEvrakFisKayit::UstSatiriKopyalaClick() {
    const int row = grdMain->Row();
    // Row 0 holds the captions, so row 1 has no line above it to copy.
    if (row <= 1)
        return;
    // The copy is a new cheque: a row that holds a stored one is left alone.
    if (!grdMain->Cells(2, row).isEmpty())
        return;
    const int above = row - 1;
    // The highest column of each family. ID, delete mark, number, due date and days are left out
    // of the copy; the last three get values of their own below.
    const int last = Family().IsCek ? 14 : 11;
    for (int c = 1; c <= last; ++c)
        if (c != 2 && c != 3 && c != colVade && c != colVadeTarihi && c != colNumara)
            SetCell(c, row, grdMain->Cells(c, above));
    const QString number = grdMain->Cells(colNumara, above).trimmed();
    bool numeric = false;
    const qlonglong n = number.toLongLong(&numeric);
    // The next number in the series: 1045 above gives 1046. A number with letters, such as A17,
    // cannot be counted on and gives 1.
    SetCell(colNumara, row, numeric ? QString::number(n + 1) : S("1"));
    QDate due =
        QDate::fromString(grdMain->Cells(colVadeTarihi, above).trimmed(), ShortDateFormat());
    if (!due.isValid())
        due = QDate::currentDate();
    // Thirty days, not a calendar month: in a common year 31 January leads to 2 March. With no
    // readable date above, the count starts from today.
    due = due.addDays(30);
    SetCell(colVadeTarihi, row, due.toString(ShortDateFormat()));
    // SetCell bypasses the validation that would fill the days, so they are written here, counted
    // from the document's date.
    SetCell(colVade, row, QString::number(DocumentDate().daysTo(due)));
    grdMain->Renumber();
    IsModified = true;
}

// Copies the active cell to the lines below it. It works for the bank or KEFIL column, the amount
// and the note; in another column it does nothing.
void TfrmEvrakFisKayit::AltSatirlaraUygulaClick() {
    const int col = grdMain->Col();
    const int from = grdMain->Row();
    if (col != colBanka && col != colTutar && col != colAciklama)
        return;
    const QString value =
        col == colTutar ? Money(Number(grdMain->Cells(col, from))) : grdMain->Cells(col, from);
    // A cheque's bank goes with its account and number.
    const bool bank = Family().IsCek && col == colBanka;
    grdMain->BeginUpdate();
    for (int row = from + 1; row < grdMain->RowCount(); ++row) {
        // Hidden rows and rows without a number are passed over, so the empty row at the end does
        // not turn into a line.
        if (grdMain->IsRowHidden(row) || grdMain->Cells(colNumara, row).trimmed().isEmpty())
            continue;
        SetCell(col, row, value);
        // The bank's name is text for show; without its ID and account number the row would name
        // one bank and point to another.
        if (bank) {
            SetCell(colBankaID, row, grdMain->Cells(colBankaID, from));
            SetCell(colHesapNo, row, grdMain->Cells(colHesapNo, from));
        }
    }
    grdMain->EndUpdate();
    // A cheque's bank changes no amount, so the recalculation is left out for it.
    if (!bank)
        ReCalculateAllRow();
    IsModified = true;
}

// Lets the user set a line's own currency, rate and amount, starting from the line's present
// values. A line without a currency starts with currency 1.
void TfrmEvrakFisKayit::DovizTipiClick() {
    const int row = grdMain->Row();
    if (row < 1 || grdMain->Cells(colNumara, row).trimmed().isEmpty())
        return;
    const int doviz =
        grdMain->Cells(colDovizID, row).isEmpty() ? 1 : grdMain->Cells(colDovizID, row).toInt();
    TfrmDovizSecim picker(doviz, fKind.IsGiris() ? 0 : 1, Number(grdMain->Cells(colTutar, row)),
                          Number(grdMain->Cells(colDovizKuru, row)),
                          Number(grdMain->Cells(colDovizTutari, row)), this, &Connection());
    if (RunModal(picker) != QDialog::Accepted)
        return;
    SetCell(colDovizID, row, picker.edtDovizID->text());
    SetCell(colDovizKuru, row, FloatToStr(picker.edtDovizKuru->Decimal()));
    SetCell(colDovizTutari, row, FloatToStr(picker.edtDovizTutar->Decimal()));
    // The amount as if typed: shown again and the currency amount derived from it.
    QString amount = FloatToStr(picker.AraToplam());
    // The validator is called directly because it formats the amount in place; the finished text
    // is written afterwards. Recalculation follows once currency, rate and amount are all in the
    // row.
    if (grdMainCellValidate(colTutar, row, amount))
        grdMain->SetCells(colTutar, row, amount);
    ReCalculateAllRow();
}

// Column 2 is empty for a line not yet stored, and the status report then does nothing.
QString TfrmEvrakFisKayit::EvrakIDOfRow(int ARow) const {
    return grdMain->Cells(2, ARow);
}

// The report is asked for by the active line's due date, not by its cheque, so a line without a
// date opens nothing.
void TfrmEvrakFisKayit::OdemeRaporuClick() {
    const int row = grdMain->Row();
    const QString due = row >= 1 ? grdMain->Cells(colVadeTarihi, row).trimmed() : QString();
    if (due.isEmpty())
        return;
    frmCekOdemeRaporu = TfrmCekOdemeRaporu::Create(due, &Connection());
    ShowEvrakPopup(frmCekOdemeRaporu);
}

// Finds a voucher by one of its cheques or notes: the user picks a paper, and the family's
// FisColumn gives the ID of the voucher to open.
void TfrmEvrakFisKayit::BelgeKoduF11() {
    ListHareketTipID = fHareketTipID;
    ListEvrakIslemTipi = 0;
    ListEvrakCariID = 0;
    std::unique_ptr<TfrmlstEvrak> list =
        Family().IsCek
            ? std::unique_ptr<TfrmlstEvrak>(new TfrmlstCek(false, this, &Connection()))
            : std::unique_ptr<TfrmlstEvrak>(new TfrmlstSenet(false, this, &Connection()));
    const int result = RunModal(*list);
    QString voucher;
    if (result == QDialog::Accepted && list->csSubList().RecordCount() > 0)
        voucher = list->csSubList().Value(0, Family().FisColumn).AsString();
    // The list is destroyed and its filters are back at 0 before edtID is written, so whatever the
    // new ID sets off runs without them. The voucher's ID was copied out beforehand for this
    // reason.
    list.reset();
    ListHareketTipID = 0;
    ListEvrakIslemTipi = 0;
    ListEvrakCariID = 0;
    if (!voucher.isEmpty())
        edtID->setText(voucher);
}

void TfrmEvrakFisKayit::BankaListClick() {
    TfrmlstBanka list(this, &Connection());
    if (RunModal(list) != QDialog::Accepted || list.csSubList().RecordCount() == 0)
        return;
    // Writing the ID is the whole hand-over: the edit's text change calls edtBankaIDChange, which
    // fills the row.
    edtBankaID->setText(list.csSubList().Value(0, S("ID")).AsString());
}

// Fills the active row from the chosen bank account, adds a row and recalculates.
void TfrmEvrakFisKayit::edtBankaIDChange() {
    const qint64 id = edtBankaID->text().toLongLong();
    const auto done = [this] {
        // The edit is emptied so that the same account can be chosen for another row, since
        // textChanged fires on a real change alone. The signal is blocked while clearing, so this
        // does not count as a choice.
        const QSignalBlocker quiet(edtBankaID);
        edtBankaID->clear();
    };
    TStoredProc sp(&Connection());
    sp.SetProcedureName(S("SP_BANKA_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(S("@ID")) = id;
    sp.Open();
    if (sp.IsEmpty()) {
        ShowMessageForm(S("Seçilen Banka Sistemde Kayıtlı Değil.!"), mtWarning);
        done();
        return;
    }
    // At least 1, so that the captions in row 0 are not overwritten when no cell has been
    // validated yet.
    const int row = std::max(1, iActiveRow);
    SetCell(colBanka, row, sp.FieldByName(S("BANKAADI")).AsString());
    SetCell(colHesapNo, row, sp.FieldByName(S("HESAPNO")).AsString());
    SetCell(colBankaID, row, QString::number(id));
    // SetCell bypasses validation, so the currency, rate and zero amount that a typed number would
    // bring are written here.
    SetCell(colDovizID, row, edtDovizID->text());
    SetCell(colDovizKuru, row, FloatToStr(edtDovizKuru->Decimal()));
    SetCell(colDovizTutari, row, Money(TDecimal()));
    // A number already entered is kept. When no next number is found the cell stays empty, and a
    // database error brings a message while the bank details remain in the row.
    if (grdMain->Cells(colNumara, row).trimmed().isEmpty()) {
        try {
            if (const std::optional<QString> next = NextOwnChequeNumber(Connection(), id))
                SetCell(colNumara, row, *next);
        } catch (const EDatabaseError &) {
            ShowMessageForm(S("Çek Numarası Otomatik Getirilemiyor. Geriye Dönük İçinde Harf Geçen "
                              "Bir Çek Kaydedilmiş Olabilir.!"),
                            mtWarning);
        }
    }
    grdMain->AddRow();
    ReCalculateAllRow();
    IsModified = true;
    done();
}

void TfrmEvrakFisKayit::ResimYukleClick() {
    const int row = grdMain->Row();
    if (row < 1 || grdMain->Cells(colNumara, row).trimmed().isEmpty())
        return;
    // The former path is emptied before the dialog opens, so cancelling leaves the line without a
    // picture.
    SetCell(colResim, row, QString());
    // The path is stored as chosen; the file is only ever read as a picture.
    const QString file = Prompt().OpenFileName(
        S("Resim Yükle"), S("Resim Dosyaları (*.bmp *.jpg *.jpeg *.png *.gif);;Tüm Dosyalar (*)"),
        QString());
    // The absolute path does not depend on the directory the program runs in later.
    if (!file.isEmpty())
        SetCell(colResim, row, QFileInfo(file).absoluteFilePath());
    IsModified = true;
}

// Each failure has its own message: no path in the line, no file at the path, or a file that
// cannot be read as a picture. The panel is shown after all three are ruled out.
void TfrmEvrakFisKayit::ResimGosterClick() {
    const int row = grdMain->Row();
    const QString path = row >= 1 ? grdMain->Cells(colResim, row) : QString();
    if (path.isEmpty()) {
        ShowMessageForm(S("Resim Yüklenmemiş.!"), mtWarning);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        ShowMessageForm(S("Resim Yolu ve Adı Bulunamadı.!"), mtWarning);
        return;
    }
    QString error;
    const QImage image = ReadPictureFile(path, &error);
    if (image.isNull()) {
        Prompt().ErrorBox(error);
        return;
    }
    // The panel is placed in the form's coordinates, so the grid's top edge is mapped to the form
    // first. The position is set at each showing because the grid may have changed its size.
    pnlResim->setGeometry(0, grdMain->mapTo(this, QPoint(0, 0)).y(), grdMain->width(),
                          grdMain->height());
    ImgResim->setPixmap(QPixmap::fromImage(image));
    pnlResim->raise();
    pnlResim->show();
}

// The slip is opened when the base agrees, and it is asked for by movement type.
bool TfrmEvrakFisKayit::MuhasebeFiineGit1Click() {
    if (!TfrmGridTanim::MuhasebeFiineGit1Click())
        return false;
    OpenLedgerSlip(QString::number(fHareketTipID));
    return true;
}

// Handles Escape, F11 and F10 before the base sees them. Returning true ends the key's handling;
// what is not treated here goes on to the base.
bool TfrmEvrakFisKayit::FormKeyDown(QKeyEvent *AKey) {
    QWidget *focused = KeyReceiver();
    const bool inGrid = focused && (focused == grdMain || grdMain->isAncestorOf(focused));
    const bool plain = AKey->modifiers() == Qt::NoModifier;
    // Escape closes an open picture first, so that the same key does not reach the base's
    // handling. The null test is for note vouchers, which have no panel.
    if (AKey->key() == Qt::Key_Escape && pnlResim && !pnlResim->isHidden()) {
        pnlResim->hide();
        return true;
    }
    // The focus decides: in the code field F11 searches by cheque or note, in the grid it opens
    // the payment report. OdemeRaporu1 is set in BuildMenu for the company's own cheques.
    if (AKey->key() == Qt::Key_F11 && plain) {
        if (focused == edtBelgeKodu || edtBelgeKodu->isAncestorOf(focused)) {
            Guarded([this] { BelgeKoduF11(); });
            return true;
        }
        if (inGrid && OdemeRaporu1) {
            Guarded([this] { OdemeRaporuClick(); });
            return true;
        }
    }
    if (AKey->key() == Qt::Key_F10 && plain && inGrid) {
        // While a cell is being edited F10 opens no list but is still taken, so the row is not
        // filled under an open editor.
        if (fKind.IsFirmaCeki() && !grdMain->IsEditing())
            Guarded([this] { BankaListClick(); });
        return true; // a customer cheque's grid has no list of its own
    }
    return TfrmGridTanim::FormKeyDown(AKey);
}

// The number handed up is the movement type. EvrakFisKind derives family and direction from it,
// and it also narrows the vouchers and lists, so the four forms need no code of their own.
TfrmCekFisKayitMusteri::TfrmCekFisKayitMusteri(QWidget *parent, TConnection *AConn)
    : TfrmEvrakFisKayit(21, S("frmCekFisKayitMusteri"), S("Müşteri Çek Bordroları (Giriş)"), parent,
                        AConn) {}
TfrmCekFisKayitFirma::TfrmCekFisKayitFirma(QWidget *parent, TConnection *AConn)
    : TfrmEvrakFisKayit(22, S("frmCekFisKayitFirma"), S("Çek Bordroları (Çıkış)"), parent, AConn) {}
TfrmSenetFisKayitGiris::TfrmSenetFisKayitGiris(QWidget *parent, TConnection *AConn)
    : TfrmEvrakFisKayit(60, S("frmSenetFisKayitGiris"), S("Senet Girişleri"), parent, AConn) {}
TfrmSenetFisKayitCikis::TfrmSenetFisKayitCikis(QWidget *parent, TConnection *AConn)
    : TfrmEvrakFisKayit(61, S("frmSenetFisKayitCikis"), S("Senet Çıkışları"), parent, AConn) {}
