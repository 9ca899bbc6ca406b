/*
 * Lets a user pick a bank and a date range, lists that bank's POS movements as the lines of a
 * voucher and saves the voucher with its total. The document kind in the unnamed namespace says
 * which columns are loaded and saved, works out the total and refuses an incomplete voucher. The
 * form edits the header, while its lines live in the document and the grid merely shows them: each
 * change goes to the document first, then ShowLines, then CalculateTotal. Once a voucher has an
 * ID, its bank and its listing are fixed.
 */
#include "finance/money/BankaPosBlokeKayit.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/FormWidgets.h"
#include "finance/money/VoucherSave.h"
#include "money/MasrafLists.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Reads the literal as UTF-8, which the Turkish letters in captions and messages need.
// QLatin1String is used elsewhere in the file for plain ASCII column names only.
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

// One format for the list, the totals and the grid cells, so that an amount looks the same in each
// of them.
const QString kMoney = QStringLiteral("0,.#0");

// Describes the voucher to the document layer. It holds nothing about a particular voucher, as
// Calculate and Validate get the document passed in, which is why BankaPosBlokeKind can share a
// single instance.
class TBankaPosBlokeKind : public TDocumentKind {
public:
    TBankaPosBlokeKind() : TDocumentKind(S("TBL_BANKA_POS_BLOKE_MAIN")) {
        Code(S("BELGEKODU"), S("Belge Kodu"));
        Date(S("BELGETARIHI"), S("Belge Tarihi"));
        Field(S("BANKAID"), S("Banka"));
        // The bank's code and name are read for display; what the voucher stores is BANKAID.
        // MASRAFMERKEZI stands to MASRAFMERKEZIID in the same way.
        Field(S("BANKAKODU"), S("Banka Kodu")).LoadOnly();
        Field(S("BANKAADI"), S("Banka Adı")).LoadOnly();
        Field(S("MASRAFMERKEZIID"), S("Masraf Merkezi"));
        Field(S("MASRAFMERKEZI"), S("Masraf Mrk.")).LoadOnly();
        Field(S("BASLANGICTARIHI"), S("Başlangıç Tarihi"));
        Field(S("BITISTARIHI"), S("Bitiş Tarihi"));
        Field(S("TOPLAMTUTAR"), S("Genel Toplam"));
        Field(S("TOPLAMTUTARYAZI"));
        Field(S("ACIKLAMA"), S("Açıklama"));
        SetSaveFailure(QString());
        SetHeaderFailure(S("Fiş Üst Bilgisi Kaydedilemedi.!\r\nHata : "));
        // The database deletes the lines with their release.
        TDocumentSet &lines =
            Lines(S("TBL_BANKA_POS_BLOKE_DETAY"), S("BELGEID"))
                .ReadBy(S("SP_BANKA_POS_BLOKE_DETAY_LIST;1"))
                .WithParent()
                .Skip([](const TDocumentRow &ALine) { return ALine.IsNull(S("BANKAHAREKETID")); })
                .WriteFailure([](const TDocumentRow &, int ANumber) {
                    return QString::number(ANumber) + S(" Nolu Satırda Hata Oluştu.!") + S("\r\n") +
                           S("Hata : ");
                });
        // What a line shows of its movement is the movement's; the line
        // itself keeps the movement only.
        for (const char *shown : {"BELGETARIHI", "BELGEKODU", "HAREKETTIPI", "MASRAFMERKEZI",
                                  "TUTAR", "MASRAFMERKEZIID"})
            lines.Field(QLatin1String(shown)).LoadOnly();
        // The one line field that is written back. A line without it names no movement, and Skip,
        // Calculate, Validate and LineIsEmpty all treat it as empty by this same test.
        lines.Field(S("BANKAHAREKETID"), S("BankaHareketID"));
    }

    // The total always follows the lines: a total typed or stale never
    // reaches the header.
    void Calculate(TDocument &D) const override {
        // Deleted lines stay in the document with a mark, so they have to be passed over: lines of
        // 100 and 250 and a deleted one of 40 give 350. With no line left the total is zero.
        TDecimal total;
        for (const TDocumentRow &line : D.Lines())
            if (!line.IsDeleted() && !line.IsNull(S("BANKAHAREKETID")))
                total += line.Decimal(S("TUTAR"));
        D.Set(S("TOPLAMTUTAR"), total);
        // The amount in words is made from the same sum as the figure, so the two cannot differ.
        D.Set(S("TOPLAMTUTARYAZI"), AmountToWords(FloatToStr(total)));
    }

    // Returns the first thing missing, in the order bank, cost centre, code, lines, mostly with
    // the field it concerns. An empty refusal at the end means the voucher may be saved.
    TRefusal Validate(const TDocument &D) const override {
        if (D.IsNull(S("BANKAID")))
            return TRefusal::Because(S("Banka Seçimi Yapılmamış.!"), S("BANKAKODU"));
        if (D.IsNull(S("MASRAFMERKEZIID")))
            return TRefusal::Because(S("Masraf Merkezi Seçimi Yapılmamış.!"), S("MASRAFMERKEZI"));
        if (D.Text(S("BELGEKODU")).trimmed().isEmpty())
            return TRefusal::Because(S("Belge Kodu Girilmemiş.!"), S("BELGEKODU"));
        // The first line shown: a voucher whose every line was deleted has none.
        const TDocumentRow *first = nullptr;
        for (const TDocumentRow &line : D.Lines())
            if (!line.IsDeleted()) {
                first = &line;
                break;
            }
        // Covers both a voucher with no line left and one whose first remaining line is blank.
        // Later lines are not looked at, since Skip leaves out the blank ones.
        if (!first || first->IsNull(S("BANKAHAREKETID")))
            return TRefusal::Because(S("Banka Pos Hareketi Listelenmemiş"));
        return {};
    }
};

// A null or unreadable date gives empty text. mMoAciklamaExit looks for exactly such empty date
// cells.
QString DateText(const QVariant &AValue) {
    const QDateTime when = TField(AValue).AsDateTime();
    return when.isValid() ? when.date().toString(ShortDateFormat()) : QString();
}
} // namespace

// The kind is built on the first call and lives until the program ends, so forms may keep the
// reference.
const TDocumentKind &BankaPosBlokeKind() {
    static const TBankaPosBlokeKind kind;
    return kind;
}

// The picking list of stored vouchers. ID and BANKAID are named apart from the captioned columns;
// ID is the value edtBelgeKoduButtonClick asks the list to return.
TfrmlstBankaPosBloke::TfrmlstBankaPosBloke(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, S("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, S("frmlstBankaPosBloke"), S("Banka Pos Bloke Fişleri Listesi"),
               S("SP_BANKA_POS_BLOKE_MAIN_BROWSE;1"),
               {TListColumn{S("BELGEKODU"), S("Belge Kodu")},
                TListColumn{S("BELGETARIHI"), S("Belge Tarihi")},
                TListColumn{S("BANKAKODU"), S("Banka Kodu")},
                TListColumn{S("BANKAADI"), S("Banka Adı")},
                TListColumn{S("TOPLAMTUTAR"), S("Genel Toplam"), 0, true, 0, kMoney}},
               {"ID", "BANKAID"});
}

// Builds the form in a fixed order: the controls with their bindings, then the grid and its
// document binding, then the menu, and last FormCreate and the starting dates. Later steps use the
// members set by earlier ones.
TfrmBankaPosBlokeKayit::TfrmBankaPosBlokeKayit(QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn) {
    setObjectName(S("frmBankaPosBlokeKayit"));
    setWindowTitle(S("Banka Pos Bloke Fişleri"));
    pgMain->setTabText(0, S("Banka Pos Bloke Fişleri"));
    fTableName = S("BANKA_POS_BLOKE_MAIN");

    const std::vector<QWidget *> columns = FieldColumns(pnlTop, 2);
    TFieldGrid grid(columns[0]), second(columns[1]);
    edtBelgeKodu = AddField<TLookupEdit>(grid, S("edtBelgeKodu"), S("BELGEKODU"), S("Belge Kodu"));
    edtBelgeTarihi =
        AddField<TDateEdit>(grid, S("edtBelgeTarihi"), S("BELGETARIHI"), S("Belge Tarihi"));
    // Made before the bank lookup because AddLookup and Takes are both given this box to fill with
    // the bank's name.
    edtBankaAdi = grid.Make<QLineEdit>(S("edtBankaAdi"));
    edtBankaAdi->setReadOnly(true);
    Bind(edtBankaAdi, S("BANKAADI")).SetCaption(S("Banka Adı")).LoadOnly();
    fBanka = &AddLookup(grid, S("edtBankaKodu"), S("Banka Kodu"), S("BANKAKODU"), S("edtBankaID"),
                        S("BANKAID"), {edtBankaAdi});
    fBanka->NameBinding().LoadOnly();
    // A saved voucher keeps its bank; a new one starts its lines anew with
    // another, whether one is taken or not.
    fBanka->List<TfrmlstBanka>(S("BANKAKODU"))
        .Takes(S("BANKAADI"), edtBankaAdi)
        .When([this] {
            if (Saved()) {
                ShowMessageForm(S("Kayıtlı Belgeler Üzerinde Banka Bilgisi Değiştirilemez.!"),
                                mtWarning);
                return false;
            }
            // The lines are movements of the bank chosen before, so they cannot stay under another
            // one.
            EmptyLines();
            return true;
        })
        .OnChosen([this] { ReadPosBlokeTutar(); });
    edtBankaKodu = fBanka->NameEdit();
    edtBankaID = fBanka->IDEdit();
    TLookupField &masraf = AddLookup(second, S("edtMasrafMerkezi"), S("Masraf Mrk."),
                                     S("MASRAFMERKEZI"), S("edtMasrafID"), S("MASRAFMERKEZIID"));
    masraf.NameBinding().LoadOnly();
    masraf.List<TfrmlstMasraf>(S("ACIKLAMA")).KeepOnClear();
    edtMasrafMerkezi = masraf.NameEdit();
    edtMasrafID = masraf.IDEdit();
    edtBaslangicTarihi = AddField<TDateEdit>(second, S("edtBaslangicTarihi"), S("BASLANGICTARIHI"),
                                             S("Başlangıç Tarihi"));
    edtBitisTarihi =
        AddField<TDateEdit>(second, S("edtBitisTarihi"), S("BITISTARIHI"), S("Bitiş Tarihi"));
    mMoAciklama = AddField<QPlainTextEdit>(second, S("mMoAciklama"), S("ACIKLAMA"), S("Açıklama"));
    mMoAciklama->setMaximumHeight(48);
    // QPlainTextEdit has no signal for finished editing, so leaving the box is noticed through the
    // FocusOut event in eventFilter.
    mMoAciklama->installEventFilter(this);
    connect(mMoAciklama, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mMoAciklama->toPlainText();
        // QPlainTextEdit has no length limit of its own. Setting the cut text raises textChanged
        // again, but by then the size is 100 and the test fails, so it ends there: 103 characters
        // become 100 in one extra pass.
        if (text.size() > 100)
            mMoAciklama->setPlainText(text.left(100));
    });
    // Created without a binding, so it is no part of the voucher. It shows what ReadPosBlokeTutar
    // fetched for the chosen bank.
    edtPosBlokeTutar = grid.Make<TNumberEdit>(S("edtPosBlokeTutar"));
    edtPosBlokeTutar->SetDisplayFormat(kMoney);
    edtPosBlokeTutar->setReadOnly(true);
    grid.Row(S("Pos Bloke Tutarı"), edtPosBlokeTutar);
    btnHareketList = grid.Make<QPushButton>(S("btnHareketList"));
    btnHareketList->setText(S("Pos Banka Hareketlerini Listele"));
    grid.Row(QString(), btnHareketList);
    connect(btnHareketList, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnHareketListClick(); }); });

    TFieldGrid totals(pnlBottom);
    edtToplamTutar =
        AddField<TNumberEdit>(totals, S("edtToplamTutar"), S("TOPLAMTUTAR"), S("Genel Toplam"));
    edtToplamTutar->SetDisplayFormat(kMoney);
    // Computed from the lines only: a typed total would disagree with them.
    edtToplamTutar->setReadOnly(true);
    // Find can be dereferenced because AddField has just bound this box. The saved total comes
    // from the kind's Calculate, not from here.
    fBindings.Find(edtToplamTutar)->LoadOnly();
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtBelgeKoduButtonClick(); }); });
    // The lambda captures the loop's pointer by value, so each signal hands its own date box to
    // the shared handler.
    for (TDateEdit *edit : {edtBelgeTarihi, edtBaslangicTarihi, edtBitisTarihi})
        connect(edit, &QAbstractSpinBox::editingFinished, this,
                [this, edit] { edtBelgeTarihiExit(edit); });

    grdMain->SetColCount(colCount);
    for (const auto &[col, caption] : std::initializer_list<std::pair<int, const char *>>{
             {colNo, "No"},
             {colBelgeTarihi, "Belge Tarihi"},
             {colID, "ID"},
             {colIsDelete, "IsDelete"},
             {colBelgeKodu, "Belge Kodu"},
             {colHareketTipi, "Hareket Tipi"},
             {colMasrafMerkezi, "Masraf Merkezi"},
             {colTutar, "Tutar"},
             {colMasrafMerkeziID, "MasrafMerkeziID"},
             {colBankaHareketID, "BankaHareketID"}})
        grdMain->SetCells(col, 0, S(caption));
    // Only the movement's ID is bound to the document. ShowLines writes the other columns, which
    // are there to be read.
    BindDocument(BankaPosBlokeKind(),
                 {{colBankaHareketID, S("BANKAHAREKETID"), 0, std::nullopt, true}});
    // Hidden by zero width and not removed, so the cells still hold their values.
    for (int c : {colID, colIsDelete, colMasrafMerkeziID, colBankaHareketID})
        grdMain->SetColWidth(c, 0);
    // Lines come from the bank's movements alone; a typed amount would no longer match the
    // movement its line names.
    for (int c = 0; c < colCount; ++c)
        grdMain->SetColumnReadOnly(c, true);

    popGrid->addSeparator();
    BankaKartnaGit1 = popGrid->addAction(S("Banka Kartına Git"));
    BankaKartnaGit1->setObjectName(S("BankaKartnaGit1"));
    BankaKartnaGit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    BankaKartnaGit1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With this shortcut context the key works only while a widget owning the action, or a child
    // of it, has the focus. Adding it to the form makes Ctrl+G work without the menu being open.
    addAction(BankaKartnaGit1);
    connect(BankaKartnaGit1, &QAction::triggered, this,
            [this] { Guarded([this] { BankaKartnaGit1Click(); }); });
    // A deleted row takes its amount out of the total.
    connect(mnuSatirSil, &QAction::triggered, this, [this] { CalculateTotal(); });

    FormCreate();
    edtBaslangicTarihi->SetDate(QDate::currentDate());
    edtBitisTarihi->SetDate(QDate::currentDate());
}

// A voucher counts as stored as long as the ID box is filled. Changing the bank and listing
// movements are both refused on this test, and SaveAs lifts it by clearing the box.
bool TfrmBankaPosBlokeKayit::Saved() const {
    return !edtID->text().trimmed().isEmpty();
}

// The base class clears first, so that today's date and the zero amounts set here are what
// remains.
void TfrmBankaPosBlokeKayit::Clear() {
    TfrmGridTanim::Clear();
    edtBelgeTarihi->SetDate(QDate::currentDate());
    edtBaslangicTarihi->SetDate(QDate::currentDate());
    edtBitisTarihi->SetDate(QDate::currentDate());
    edtPosBlokeTutar->SetDecimal(TDecimal());
    edtToplamTutar->SetDecimal(TDecimal());
}

// Adds the descriptive columns to what the base class has shown. It reads the document afresh each
// time, so it may be called after any change to the lines.
void TfrmBankaPosBlokeKayit::ShowLines() {
    TfrmGridTanim::ShowLines();
    const std::vector<TDocumentRow> &lines = Document().Lines();
    grdMain->BeginUpdate();
    for (int row = 1; row < grdMain->RowCount(); ++row) {
        const int line = grdMain->RowLine(row);
        // Row 0 holds the captions, and a grid row need not stand for a document line, so the
        // index is checked before it is used.
        if (line < 0 || line >= int(lines.size()))
            continue;
        const TDocumentRow &l = lines[size_t(line)];
        grdMain->SetCells(colBelgeTarihi, row, DateText(l.Value(S("BELGETARIHI"))));
        grdMain->SetCells(colBelgeKodu, row, l.Text(S("BELGEKODU")));
        grdMain->SetCells(colHareketTipi, row, l.Text(S("HAREKETTIPI")));
        grdMain->SetCells(colMasrafMerkezi, row, l.Text(S("MASRAFMERKEZI")));
        grdMain->SetCells(colTutar, row, FormatFloat(kMoney, l.Decimal(S("TUTAR"))));
        grdMain->SetCells(colMasrafMerkeziID, row, l.Text(S("MASRAFMERKEZIID")));
    }
    grdMain->EndUpdate();
}

bool TfrmBankaPosBlokeKayit::LineIsEmpty(const TDocumentRow &ALine) const {
    return ALine.IsNull(S("BANKAHAREKETID"));
}

// Clears the document, then the grid, then the total, which thereby falls to zero. The header
// fields, the dates among them, are left alone.
void TfrmBankaPosBlokeKayit::EmptyLines() {
    TakeDocument();
    Document().Lines().clear();
    ShowLines();
    CalculateTotal();
}

// Asks the database for the bank's remaining blocked amount. The value starts at zero and is shown
// in every case, so a cleared bank or an empty answer does not leave the former bank's figure
// standing.
void TfrmBankaPosBlokeKayit::ReadPosBlokeTutar() {
    TDecimal kalan;
    if (!edtBankaID->text().trimmed().isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(S("SP_BANKA_POS_BLOKE_HESAP;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(S("@BANKAID")) = edtBankaID->text().trimmed().toLongLong();
        sp.Open();
        if (!sp.IsEmpty())
            kalan = sp.FieldByName(S("KALANBLOKETUTAR")).AsDecimal();
    }
    edtPosBlokeTutar->SetDecimal(kalan);
}

// Brings the total on screen up to date after the lines change. It is for display; the stored
// total is computed again by the document kind.
void TfrmBankaPosBlokeKayit::CalculateTotal() {
    edtToplamTutar->SetDecimal(VoucherTotal(*this, S("TUTAR")));
}

void TfrmBankaPosBlokeKayit::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    edtBelgeKodu->setFocus();
}

void TfrmBankaPosBlokeKayit::btnSearchClick() {
    TfrmGridTanim::btnSearchClick();
    edtBelgeKoduButtonClick();
}

void TfrmBankaPosBlokeKayit::edtBelgeKoduButtonClick() {
    QString id;
    {
        // The inner block destroys the list window before the ID is used. The lambda writes into
        // the local id, which stays empty if nothing is picked, and the open voucher is then left
        // as it was.
        TfrmlstBankaPosBloke list(this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }), S("ID"),
                           nullptr, QString());
        RunModal(list);
    }
    if (!id.trimmed().isEmpty())
        edtID->setText(id);
}

// An emptied date box falls back to today, so the range test and the listing work with valid
// dates.
void TfrmBankaPosBlokeKayit::edtBelgeTarihiExit(TDateEdit *ASender) {
    if (!ASender->Date().isValid())
        ASender->SetDate(QDate::currentDate());
}

// On leaving the description, moves to the first visible row without a date. If each row has one,
// the focus goes where the user sent it.
void TfrmBankaPosBlokeKayit::mMoAciklamaExit() {
    for (int row = 1; row < grdMain->RowCount(); ++row)
        if (!grdMain->IsRowHidden(row) && grdMain->Cells(colBelgeTarihi, row).isEmpty()) {
            grdMain->SelectCell(colBelgeTarihi, row);
            grdMain->setFocus();
            return;
        }
}

bool TfrmBankaPosBlokeKayit::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == mMoAciklama && AEvent->type() == QEvent::FocusOut)
        mMoAciklamaExit();
    // The event is passed on and not swallowed, so the box itself still handles its loss of focus.
    return TfrmGridTanim::eventFilter(AWatched, AEvent);
}

void TfrmBankaPosBlokeKayit::btnHareketListClick() {
    if (edtBankaID->text().trimmed().isEmpty()) {
        ShowMessageForm(S("Banka Bilgisi Girilmemiş.!"), mtWarning);
        edtBankaKodu->setFocus();
        return;
    }
    // Only a reversed range is refused; the same day in both boxes passes and lists that single
    // day.
    if (edtBitisTarihi->Date() < edtBaslangicTarihi->Date()) {
        ShowMessageForm(S("Başlangıç Tarihi Bitiş Tarihinden Büyük Olamaz.!"), mtWarning);
        edtBitisTarihi->setFocus();
        return;
    }
    if (Saved()) {
        ShowMessageForm(
            S("Kayıtlı Belgeler Üzerinde Pos Banka Hareketlerini Listeleme Yapamazsınız.!"),
            mtWarning);
        return;
    }
    TStoredProc sp(&Connection());
    sp.SetProcedureName(S("SP_BANKA_POS_BLOKE_HAREKET_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(S("@BANKAID")) = edtBankaID->text().trimmed().toLongLong();
    sp.ParamByName(S("@BASLANGICTARIHI")) = edtBaslangicTarihi->Date();
    sp.ParamByName(S("@BITISTARIHI")) = edtBitisTarihi->Date();
    // The cost centre narrows the listing only when one is chosen; otherwise the parameter is left
    // untouched.
    if (!edtMasrafID->text().trimmed().isEmpty())
        sp.ParamByName(S("@MASRAFMERKEZIID")) = edtMasrafID->text().trimmed().toLongLong();
    sp.Open();
    // Returns before the document is touched, so a range without movements keeps the lines listed
    // earlier.
    if (sp.IsEmpty()) {
        ShowMessageForm(S("Belirtilen Tarih Aralığında, Banka Pos Hareketi Bulunamadı.!"),
                        mtWarning);
        return;
    }
    TakeDocument();
    std::vector<TDocumentRow> &lines = Document().Lines();
    // A new listing replaces the lines, so pressing the button twice does not enter the same
    // movements twice.
    lines.clear();
    const TDataSet &rows = sp.Data();
    pBar->setMaximum(rows.RecordCount());
    for (int r = 0; r < rows.RecordCount(); ++r) {
        // The reference is fetched anew on each pass and not kept, because the vector may move its
        // elements as it grows.
        TDocumentRow &line = Document().AddLine();
        // The query must return columns with exactly these names. BANKAHAREKETID is the one that
        // will be saved; the rest serve the grid and the total.
        for (const char *column : {"BELGETARIHI", "BELGEKODU", "HAREKETTIPI", "MASRAFMERKEZI",
                                   "TUTAR", "MASRAFMERKEZIID", "BANKAHAREKETID"})
            line.Set(QLatin1String(column), rows.Value(r, QLatin1String(column)).Value());
        pBar->setValue(r + 1);
    }
    pBar->setValue(0);
    IsModified = true;
    ShowLines();
    CalculateTotal();
}

void TfrmBankaPosBlokeKayit::BankaKartnaGit1Click() {
    const QString id = edtBankaID->text().trimmed();
    if (!id.isEmpty())
        OpenDefinitionForm(QLatin1Char('B'), id);
}

// A loaded voucher gets its bank without the user choosing one from the list, so OnChosen does not
// run and the blocked amount is fetched here.
void TfrmBankaPosBlokeKayit::DocumentLoaded() {
    ReadPosBlokeTutar();
    CalculateTotal();
}

// Answers false without saving while a job is running or no document is open.
bool TfrmBankaPosBlokeKayit::btnSaveClick() {
    if (JobRunning() || !HasDocument())
        return false;
    return SaveDocument(Access());
}

void TfrmBankaPosBlokeKayit::DocumentSaved() {
    // No ledger step and no print question follow this save.
    TfrmGridTanim::DocumentSaved();
    VoucherSaved(*this, false);
}

void TfrmBankaPosBlokeKayit::SaveAs() {
    if (!Prompt().Question(S("Uyarı"), S("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    // With the ID gone the voucher counts as new, so the base class does not save over the first
    // one. The code is emptied as well, since the copy needs its own and Validate refuses a blank
    // one.
    edtID->clear();
    edtBelgeKodu->clear();
    TfrmGridTanim::SaveAs();
}
