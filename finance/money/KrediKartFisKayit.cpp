/*
 * Runs the entry form, the browse list and the save rules of two credit card vouchers, collections
 * and payments, from one body of code. A TKrediKartFisTwin carries what differs between them:
 * names, captions, type numbers and the column holding the bank or the card. The document kind
 * built from it names the tables and fields, computes totals and refuses incomplete vouchers. The
 * form binds its edits and grid to that kind; a bank or card picked in a list reaches the grid
 * through a hidden edit whose change fills the current row. Saving writes the document and then
 * posts it to the ledger through a stored procedure.
 */
#include "finance/money/KrediKartFisKayit.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/FormWidgets.h"
#include "finance/money/FisLedger.h"
#include "finance/money/VoucherSave.h"
#include "money/MasrafLists.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Captions and messages hold Turkish letters, so the bytes of a literal must be read as UTF-8; a
// Latin-1 reading would garble them.
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

qint64 IdOfText(const QString &AText) {
    return FormBase::IdOfText(AText);
}

// A whole count as the Part reads it: what is no number counts 0.
qint64 Count(const TDocumentRow &ALine, const QString &AColumn) {
    return ALine.IsNull(AColumn) ? 0 : ALine.Id(AColumn);
}

// Describes one of the two vouchers to the document layer: which columns are read and written, how
// derived values are computed and what stops a save. It keeps no voucher data of its own, so one
// instance can serve every form of its twin.
class TKrediKartFisDocKind : public TDocumentKind {
public:
    // Table and procedure names grow from the Stem: BANKA_KREDI_KART_ODEME_FIS gives
    // TBL_BANKA_KREDI_KART_ODEME_FIS_MAIN, TBL_BANKA_KREDI_KART_ODEME_FIS_DETAY and
    // SP_BANKA_KREDI_KART_ODEME_FIS_DETAY_LIST;1. The lambdas below capture ATwin by reference and
    // outlive this constructor, so the twin must live as long as the kind; the function statics
    // further down meet that.
    explicit TKrediKartFisDocKind(const TKrediKartFisTwin &ATwin)
        : TDocumentKind(QStringLiteral("TBL_%1_MAIN").arg(ATwin.Stem)), fTwin(ATwin) {
        Code(S("BELGEKODU"), S("Belge Kodu"));
        Date(S("BELGETARIHI"), S("Belge Tarihi"));
        Field(S("HAREKETTIPID"));
        // Codes and names of the account and the cost centre are only loaded for display. The ids
        // beside them are what the voucher keeps, so a new display column belongs with LoadOnly
        // and a new choice needs its id field.
        Field(S("CARIID"), S("Cari"));
        Field(S("CARIKODU"), S("Cari Kodu")).LoadOnly();
        Field(S("CARIADI"), S("Cari Adı")).LoadOnly();
        Field(S("MASRAFMERKEZIID"), S("Masraf Merkezi"));
        Field(S("MASRAFMERKEZI"), S("Masraf Mrk.")).LoadOnly();
        Field(S("ACIKLAMA"), S("Açıklama"));
        Field(S("TOPLAMTUTAR"), S("Genel Toplam"));
        Field(S("TOPLAMTUTARYAZI"));
        // Sent only for a voucher bound to an invoice.
        Field(S("FATURAID")).UnsetWhenNull();
        Field(S("FATURAKODU"), S("Fatura Kodu")).LoadOnly();
        Movement(ATwin.HareketTipID);
        SetSaveFailure(QString());
        SetHeaderFailure(S("Fiş Üst Bilgisi Kaydedilemedi.!\r\nHata : "));
        TDocumentSet &lines = Lines(QStringLiteral("TBL_%1_DETAY").arg(ATwin.Stem), S("BELGEID"))
                                  .ReadBy(QStringLiteral("SP_%1_DETAY_LIST;1").arg(ATwin.Stem))
                                  // A row without a bank (card) or without an amount is no line.
                                  .Skip([&ATwin](const TDocumentRow &ALine) {
                                      return ALine.IsNull(ATwin.HolderColumn) ||
                                             ALine.Decimal(S("TOPLAMTUTAR")).IsZero();
                                  })
                                  .WriteFailure([&ATwin](const TDocumentRow &ALine, int ANumber) {
                                      // The bank's name (the card's number) in the row's first
                                      // column.
                                      const QString name =
                                          ALine.Text(ATwin.Tahsilat ? S("BANKAADI") : S("KARTNO"));
                                      // LineFailure starts with a space because it follows the
                                      // name directly: row 2 of a payment reads "2 Nolu Satırda ",
                                      // the card number, then " Nolu Kartta Hata Oluştu.!".
                                      return QString::number(ANumber) + S(" Nolu Satırda ") + name +
                                             ATwin.LineFailure + S("\r\nHata : ");
                                  });
        // The holder column is BANKAID for collections and KREDIKARTID for payments, though both
        // carry the same caption.
        lines.Field(ATwin.HolderColumn, S("KrediKartID"));
        lines.Field(S("BANKAADI"), S("Banka Adı")).LoadOnly();
        // In a collection the card number is entered on the line and stored with it. In a payment
        // the card is the holder itself, so its number is only loaded for display and KREDIKARTID
        // identifies it.
        if (ATwin.Tahsilat)
            lines.Field(S("KREDIKARTNO"), S("Kredi Kart No"));
        else
            lines.Field(S("KARTNO"), S("Kredi Kart No")).LoadOnly();
        lines.Field(S("TOPLAMTUTAR"), S("Toplam Tutar"));
        lines.Field(S("TAKSITSAYISI"), S("Taksit Sayısı"));
        lines.Field(S("TAKSITATLATMA"), S("Taksit Atlatma"));
        lines.Field(S("TAKSITTUTARI"), S("Taksit Tutarı")).LoadOnly();
        lines.Field(S("ACIKLAMA"), S("Açıklama"));
    }

protected:
    // The instalment shown on each line (never stored, never corrected to
    // add up) and the voucher's total with its words.
    void Calculate(TDocument &D) const override {
        // Starts from zero and is rebuilt from the lines on each run, so the stored total cannot
        // drift from them.
        TDecimal total;
        for (TDocumentRow &line : D.Lines()) {
            const TDecimal amount = line.Decimal(S("TOPLAMTUTAR"));
            const qint64 count = Count(line, S("TAKSITSAYISI"));
            // The count test keeps a missing or zero count from dividing, and a division without a
            // result also shows zero. An amount of 100 in 3 instalments shows 33.33, so the three
            // together make 99.99.
            line.Set(S("TAKSITTUTARI"),
                     count >= 1 ? TDecimal::Divide(amount, TDecimal(count), 2).value_or(TDecimal())
                                : TDecimal());
            // A deleted line still gets its instalment computed but adds nothing to the total:
            // lines of 100 and 50 with the second deleted give 100.
            if (!line.IsDeleted())
                total += amount;
        }
        // Written on each calculation, so the voucher's type follows the twin and does not depend
        // on anything entered in the form.
        D.Set(S("HAREKETTIPID"), fTwin.HareketTipID);
        D.Set(S("TOPLAMTUTAR"), total);
        D.Set(S("TOPLAMTUTARYAZI"), AmountToWords(FloatToStr(total)));
    }

    // The first rule broken decides the message, so the order of the tests is the order in which
    // the user is led through the form. A refusal names the field to go to and, for line rules,
    // the line as well. An empty refusal means the voucher may be saved.
    TRefusal Validate(const TDocument &D) const override {
        // The id is tested but the refusal points at CARIKODU, the edit in which the user chooses
        // the account. A code typed without an id behind it is therefore refused.
        if (D.IsNull(S("CARIID")))
            return TRefusal::Because(S("Cari Seçimi Yapılmamış.!"), S("CARIKODU"));
        if (D.Text(S("BELGEKODU")).trimmed().isEmpty())
            return TRefusal::Because(S("Belge Kodu Girilmemiş.!"), S("BELGEKODU"));
        const QString firstColumn = fTwin.Tahsilat ? S("KREDIKARTNO") : S("KARTNO");
        const auto &lines = D.Lines();
        // The first line has to carry a bank or card; filling only a later line is not enough. The
        // later loop merely passes over lines without a holder.
        if (lines.empty() || lines.front().IsNull(fTwin.HolderColumn))
            return TRefusal::Because(S("Kalem Bilgileri Girilmemiş"), firstColumn, 0);
        if (D.IsNull(S("MASRAFMERKEZIID")))
            return TRefusal::Because(S("Masraf Merkezi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"),
                                     S("MASRAFMERKEZI"));
        for (size_t i = 0; i < lines.size(); ++i) {
            const TDocumentRow &line = lines[i];
            // Grid rows left blank or marked deleted must not block the save, so the amount and
            // instalment rules apply only to live lines with a holder.
            if (line.IsDeleted() || line.IsNull(fTwin.HolderColumn))
                continue;
            // Messages count rows from 1 while the refusal takes the index from 0: the third line
            // is reported as row 3 with index 2.
            const QString row = QString::number(i + 1);
            const int at = int(i);
            // A line with a holder and no amount is refused here, so the user hears of it; the
            // Skip rule alone would leave such a line out without a word.
            if (line.Decimal(S("TOPLAMTUTAR")) <= TDecimal())
                return TRefusal::Because(
                    row + S(" Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"),
                    firstColumn, at);
            // Count turns an empty cell into 0. An empty instalment count is thus refused here,
            // while an empty TAKSITATLATMA passes the next test, which refuses only negative
            // numbers.
            if (Count(line, S("TAKSITSAYISI")) <= 0)
                return TRefusal::Because(row + S(" Nolu Satırda Taksit Miktarı Girilmemiş.!"),
                                         firstColumn, at);
            if (Count(line, S("TAKSITATLATMA")) < 0)
                return TRefusal::Because(row + S(" Nolu Satırda Taksit Atlatma Hatalı Girilmiş.!"),
                                         firstColumn, at);
        }
        return {};
    }

private:
    const TKrediKartFisTwin &fTwin;
};

} // namespace

// The values are matched to the struct's members by position, so a new member must be placed alike
// in both twins; two neighbouring numbers swapped would still compile. Being a function static,
// the twin is built on first use and keeps its address, which the document kind relies on.
const TKrediKartFisTwin &KrediKartTahsilatTwin() {
    static const TKrediKartFisTwin twin{S("frmKrediKartTahsilatFisKayit"),
                                        S("Kredi Kartı Tahsilatları"),
                                        S("BANKA_KREDI_KART_TAHSILAT_FIS"),
                                        74,
                                        2,
                                        S("BANKAID"),
                                        S("edtBankaID"),
                                        S("Kredi Kartı Tahsilat Fiş Listesi"),
                                        S(" İsimli Bankada Hata Oluştu.!"),
                                        true};
    return twin;
}

// Counterpart of the collection twin. Its holder is a card instead of a bank, and the false at the
// end selects the payment branch wherever the code tests Tahsilat.
const TKrediKartFisTwin &KrediKartOdemeTwin() {
    static const TKrediKartFisTwin twin{S("frmKrediKartOdemeFisKayit"),
                                        S("Kredi Kartı Ödemeleri"),
                                        S("BANKA_KREDI_KART_ODEME_FIS"),
                                        73,
                                        1,
                                        S("KREDIKARTID"),
                                        S("edtKrediKartID"),
                                        S("Kredi Kartı Ödeme Fiş Listesi"),
                                        S(" Nolu Kartta Hata Oluştu.!"),
                                        false};
    return twin;
}

// The first call builds both kinds, whichever twin is asked for, and they stay for the rest of the
// program. The choice goes by the Tahsilat flag and not by the twin's address.
const TDocumentKind &KrediKartFisKind(const TKrediKartFisTwin &ATwin) {
    static const TKrediKartFisDocKind tahsilat(KrediKartTahsilatTwin());
    static const TKrediKartFisDocKind odeme(KrediKartOdemeTwin());
    return ATwin.Tahsilat ? static_cast<const TDocumentKind &>(tahsilat) : odeme;
}

TfrmlstKrediKartFis::TfrmlstKrediKartFis(const TKrediKartFisTwin &ATwin, QWidget *parent,
                                         TConnection *AConn)
    : TfrmlstMain(false, S("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn,
               ATwin.Tahsilat ? S("frmlstKrediKartTahsilatFis") : S("frmlstKrediKartOdemeFis"),
               ATwin.ListCaption, QStringLiteral("SP_%1_MAIN_BROWSE;1").arg(ATwin.Stem),
               {TListColumn{S("BELGEKODU"), S("Belge Kodu")},
                TListColumn{S("BELGETARIHI"), S("Belge Tarihi")},
                TListColumn{S("CARIKODU"), S("Cari Kodu")},
                TListColumn{S("CARIADI"), S("Cari Adı"), 50},
                TListColumn{S("TOPLAMTUTAR"), S("Toplam Tutar"), 0, true, 0, S("0,.#0")}},
               {"CARIID", "HAREKETTIPID"});
}

// Narrows the list to one voucher type through the shared ListHareketTipID, which the opener sets
// beforehand. Zero leaves the parameter as the base prepared it.
void TfrmlstKrediKartFis::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    if (ListHareketTipID > 0)
        DataSet.ParamByName(S("@HAREKETTIPID")) = ListHareketTipID;
}

// Builds the form in dependency order: edits first, then the grid bound to the twin's document
// kind, then the menu actions, and last the start-up calls that use them all.
TfrmKrediKartFisKayit::TfrmKrediKartFisKayit(const TKrediKartFisTwin &ATwin, QWidget *parent,
                                             TConnection *AConn)
    : TfrmGridTanim(parent, AConn), fTwin(ATwin) {
    setObjectName(ATwin.FormName);
    setWindowTitle(ATwin.Caption);
    fTableName = ATwin.Stem + S("_MAIN");

    const std::vector<QWidget *> columns = FieldColumns(pnlTop, 2);
    TFieldGrid grid(columns[0]), second(columns[1]);
    edtBelgeKodu = AddField<TLookupEdit>(grid, S("edtBelgeKodu"), S("BELGEKODU"), S("Belge Kodu"));
    // Made before the account lookup because that lookup takes it as a companion edit and fills it
    // with CARIADI from the chosen row.
    edtCariAdi = grid.Make<QLineEdit>(S("edtCariAdi"));
    edtCariAdi->setReadOnly(true);
    Bind(edtCariAdi, S("CARIADI")).SetCaption(S("Cari Adı")).LoadOnly();
    fCari = &AddLookup(grid, S("edtCariKodu"), S("Cari Kodu"), S("CARIKODU"), S("edtCariID"),
                       S("CARIID"), {edtCariAdi});
    fCari->NameBinding().LoadOnly();
    fCari->List<TfrmlstCari>(S("CARIKODU"), false, QString(), QString(), QString())
        .Takes(S("CARIADI"), edtCariAdi);
    edtCariKodu = fCari->NameEdit();
    edtCariID = fCari->IDEdit();
    edtBelgeTarihi =
        AddField<TDateEdit>(grid, S("edtBelgeTarihi"), S("BELGETARIHI"), S("Belge Tarihi"));
    fMasraf = &AddLookup(second, S("edtMasrafMerkezi"), S("Masraf Mrk."), S("MASRAFMERKEZI"),
                         S("edtMasrafID"), S("MASRAFMERKEZIID"));
    fMasraf->NameBinding().LoadOnly();
    // Offers the first row that SP_MASRAF_MERKEZI_LIST returns for @ISMERKEZ true as the default.
    // Validate refuses a voucher without a cost centre, so the default spares the user that
    // choice.
    fMasraf
        ->List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstMasraf>(AParent, AConn);
            },
            S("ACIKLAMA"))
        .Default(TLookupDefault::FirstRow(S("SP_MASRAF_MERKEZI_LIST;1"), {{S("@ISMERKEZ"), true}},
                                          S("ACIKLAMA")));
    edtMasrafMerkezi = fMasraf->NameEdit();
    edtMasrafID = fMasraf->IDEdit();
    mMoAciklama = AddField<QPlainTextEdit>(second, S("mMoAciklama"), S("ACIKLAMA"), S("Açıklama"));
    edtFaturaKodu =
        AddField<QLineEdit>(second, S("edtFaturaKodu"), S("FATURAKODU"), S("Fatura Kodu"));
    fBindings.Find(edtFaturaKodu)->LoadOnly();
    edtFaturaKodu->setReadOnly(true);
    // Carries the invoice's id without showing it. SetFaturaID fills it; left empty, FATURAID is
    // not sent with the voucher.
    edtFaturaID = second.Hidden(S("edtFaturaID"));
    Bind(edtFaturaID, S("FATURAID"));
    TFieldGrid totals(pnlBottom);
    edtToplamTutar =
        AddField<TNumberEdit>(totals, S("edtToplamTutar"), S("TOPLAMTUTAR"), S("Genel Toplam"));
    edtToplamTutar->SetDisplayFormat(S("#,##0.00"));
    edtToplamTutar->setReadOnly(true);
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this,
            [this] { edtBelgeKoduButtonClick(); });
    setTabOrder(edtBelgeKodu, edtCariKodu);
    setTabOrder(edtCariKodu, edtBelgeTarihi);
    setTabOrder(edtBelgeTarihi, edtMasrafMerkezi);
    setTabOrder(edtMasrafMerkezi, mMoAciklama);

    grdMain->SetColCount(colCount);
    grdMain->SetCells(colNo, 0, S("No"));
    grdMain->SetCells(colID, 0, S("ID"));
    grdMain->SetCells(colIsDelete, 0, S("IsDelete"));
    // The first two data columns trade places between the twins. The cell named colBankaAdi shows
    // the bank in a collection but the card number in a payment, and colKrediKartNo the reverse.
    // Go by the twin, not by the constant's name, when reading or writing them.
    const QString first = ATwin.Tahsilat ? S("BANKAADI") : S("KARTNO");
    const QString fourth = ATwin.Tahsilat ? S("KREDIKARTNO") : S("BANKAADI");
    BindDocument(KrediKartFisKind(ATwin),
                 {{colBankaAdi, first, 150},
                  {colKrediKartNo, fourth, 150},
                  {colTutar, S("TOPLAMTUTAR"), 100, std::nullopt, false, S("0,.#0")},
                  {colTaksitSayisi, S("TAKSITSAYISI"), 80},
                  {colTaksitAtlatma, S("TAKSITATLATMA"), 80},
                  {colTaksitTutari, S("TAKSITTUTARI"), 100, std::nullopt, true, S("0,.#0")},
                  {colAciklama, S("ACIKLAMA"), 200},
                  {colKrediKartID, ATwin.HolderColumn, 0}});
    grdMain->SetCells(colBankaAdi, 0, ATwin.Tahsilat ? S("Banka Adı") : S("Kredi Kart No"));
    grdMain->SetCells(colKrediKartNo, 0, ATwin.Tahsilat ? S("Kredi Kart No") : S("Banka Adı"));
    grdMain->SetCells(colKrediKartID, 0, S("KrediKartID"));
    // Width zero hides these columns but their cells stay in use: colKrediKartID holds the line's
    // bank or card id and tells a filled row from a blank one.
    for (int c : {colID, colIsDelete, colKrediKartID})
        grdMain->SetColWidth(c, 0);
    // The bank (card) chosen for the current row arrives here.
    edtHolderID = new QLineEdit(grdMain);
    // Never seen by the user: setting its text is the way to put a bank or card on the current
    // row, because the change signal below runs the lookup.
    edtHolderID->setObjectName(ATwin.HolderEdit);
    edtHolderID->hide();
    connect(edtHolderID, &QLineEdit::textChanged, this, [this] { edtHolderIDChange(); });
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) {
        // While a cell is being edited F10 is left alone, so the row is not refilled under an open
        // editor.
        if (AKey->key() != Qt::Key_F10 || grdMain->IsEditing())
            return false;
        ChooseHolders();
        return true;
    };

    N4->setVisible(true);
    MuhasebeFiineGit1->setVisible(true);
    AltSatrlaraUygula1 = popGrid->addAction(S("Alt Satırlara Uygula"));
    AltSatrlaraUygula1->setObjectName(S("AltSatrlaraUygula1"));
    AltSatrlaraUygula1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    popGrid->addSeparator();
    CariKartnaGit1 = popGrid->addAction(S("Cari Kartına Git"));
    CariKartnaGit1->setObjectName(S("CariKartnaGit1"));
    CariKartnaGit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    for (QAction *action : {AltSatrlaraUygula1, CariKartnaGit1}) {
        // The actions are added to the form as well as to the popup menu, so their shortcuts work
        // while the focus is anywhere inside the form, and not from another window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    connect(AltSatrlaraUygula1, &QAction::triggered, this,
            [this] { Guarded([this] { AltSatrlaraUygula1Click(); }); });
    connect(CariKartnaGit1, &QAction::triggered, this,
            [this] { Guarded([this] { CariKartnaGit1Click(); }); });

    // Both come last because they work on the finished form; Clear, for one, writes to the date
    // and total edits created above.
    FormCreate();
    Clear();
}

// Today's date and the zero total are set after the base has cleared the form, so they are what a
// blank voucher starts with.
void TfrmKrediKartFisKayit::Clear() {
    TfrmGridTanim::Clear();
    edtBelgeTarihi->SetDate(QDate::currentDate());
    edtToplamTutar->SetDecimal(TDecimal());
}

// The read-only total edit is refreshed after the base has done its part, from the TOPLAMTUTAR of
// the voucher's lines.
void TfrmKrediKartFisKayit::CalculateTotal() {
    TfrmGridTanim::CalculateTotal();
    edtToplamTutar->SetDecimal(VoucherTotal(*this, S("TOPLAMTUTAR")));
}

void TfrmKrediKartFisKayit::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    edtBelgeKodu->setFocus();
}

void TfrmKrediKartFisKayit::btnSearchClick() {
    TfrmGridTanim::btnSearchClick();
    edtBelgeKoduButtonClick();
}

// Lets the user pick a stored voucher of this twin's type and passes its id to edtID.
// ListHareketTipID is set only around the list and put back to 0, so a list opened later elsewhere
// does not inherit the filter.
void TfrmKrediKartFisKayit::edtBelgeKoduButtonClick() {
    ListHareketTipID = fTwin.HareketTipID;
    QString id;
    {
        // The list lives only in this block and is gone before edtID changes; the chosen id
        // survives in the outer variable.
        TfrmlstKrediKartFis list(fTwin, this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }), S("ID"),
                           nullptr, QString());
        RunModal(list);
    }
    ListHareketTipID = 0;
    // Closing the list without a choice leaves the id empty, and the voucher on screen stays as it
    // is.
    if (!id.trimmed().isEmpty())
        edtID->setText(id);
}

bool TfrmKrediKartFisKayit::btnSaveClick() {
    // The ledger step runs after the lines, inside the save's transaction.
    TDocumentAccess access = Access();
    // The names are spelled out because the payment procedure does not follow the Stem pattern.
    // The lambda takes its own copy of the name, as it is stored in the access object and called
    // later.
    const QString ledger =
        fTwin.Tahsilat ? S("SP_BANKA_KREDI_KART_TAHSILAT_FIS_MUHASEBE_INSERT;1")
                       : S("SP_BANKA_KREDI_KART_ODEME_KREDI_KART_ODEME_FIS_MUHASEBE_INSERT;1");
    access.AfterWrite = [ledger](TConnection &AConn, const TDocument &ADocument) {
        PostFisLedger(AConn, ledger, ADocument);
    };
    return SaveDocument(access);
}

void TfrmKrediKartFisKayit::DocumentSaved() {
    // The card vouchers never ask to print after a save.
    TfrmGridTanim::DocumentSaved();
    VoucherSaved(*this, false);
}

// AValue is a reference, so the base check receives the formatted amount and not the typed text.
// Other columns pass through unchanged.
bool TfrmKrediKartFisKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    // An amount is shown as money whatever was typed: what is no number counts 0.
    if (ACol == colTutar)
        AValue = FormatFloat(S("0,.#0"), TextToDecimalDef(AValue, TDecimal()));
    return TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue);
}

// Fills one row per bank or card picked, starting at the current row. The ids are copied out first
// because the chosen rows belong to the list, which is destroyed at the end of the block.
void TfrmKrediKartFisKayit::ChooseHolders() {
    std::vector<QString> ids;
    {
        std::unique_ptr<TfrmlstMain> list;
        if (fTwin.Tahsilat)
            list = std::make_unique<TfrmlstBanka>(this, &Connection(), true);
        else
            list = std::make_unique<TfrmlstKrediKart>(this, &Connection(), true);
        if (RunModal(*list) != QDialog::Accepted)
            return;
        TDataSet &chosen = list->csSubList();
        for (chosen.First(); !chosen.Eof(); chosen.Next())
            ids.push_back(chosen.FieldByName(S("ID")).AsString());
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        // Setting the text runs edtHolderIDChange at once, which fills the row, adds another and
        // keeps the selection where it was. The step down then reaches the next row: three picks
        // from row 1 fill rows 1, 2 and 3, with no step after the last.
        edtHolderID->setText(ids[i]);
        if (ids.size() > 1 && i + 1 < ids.size())
            grdMain->SelectCell(colBankaAdi, grdMain->Row() + 1);
    }
}

// Looks the id up and writes the bank or card into the current row with starting values. It acts
// on any non-empty text in the hidden edit, so the right row must be selected before that text is
// set.
void TfrmKrediKartFisKayit::edtHolderIDChange() {
    const QString id = edtHolderID->text().trimmed();
    if (id.isEmpty())
        return;
    // Row 0 holds the headings, so without a selected data row the first one is used.
    const int row = std::max(1, grdMain->Row());
    TStoredProc sp(&Connection());
    sp.SetProcedureName(fTwin.Tahsilat ? S("SP_BANKA_MAIN_LIST;1")
                                       : S("SP_BANKA_KREDI_KART_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(S("@ID")) = IdOfText(id);
    sp.Open();
    if (sp.IsEmpty()) {
        ShowMessageForm(fTwin.Tahsilat ? S("Seçilen Banka Sistemde Kayıtlı Değil.!")
                                       : S("Seçilen Kredi Kart Sistemde Kayıtlı Değil.!"),
                        mtWarning);
        // Emptied even on failure: setting an unchanged text raises no signal, so the same id
        // picked again would otherwise do nothing. Blocking the signals spares a pointless run
        // with an empty id.
        edtHolderID->blockSignals(true);
        edtHolderID->clear();
        edtHolderID->blockSignals(false);
        return;
    }
    // A payment takes both the card number and its bank from the lookup. For a collection only the
    // bank is known, and the card number cell is left to the user.
    if (fTwin.Tahsilat) {
        grdMain->SetCells(colBankaAdi, row, sp.FieldByName(S("BANKAADI")).AsString());
    } else {
        grdMain->SetCells(colBankaAdi, row, sp.FieldByName(S("KARTNO")).AsString());
        grdMain->SetCells(colKrediKartNo, row, sp.FieldByName(S("BANKAADI")).AsString());
    }
    grdMain->SetCells(colKrediKartID, row, sp.FieldByName(S("ID")).AsString());
    // An amount already typed or brought by the invoice stays.
    if (TextToDecimalDef(grdMain->Cells(colTutar, row), TDecimal()).IsZero())
        grdMain->SetCells(colTutar, row, FormatFloat(S("0,.#0"), TDecimal()));
    // One instalment and no skipping are values that Validate accepts, so only the amount remains
    // to be entered. Choosing another holder on a filled row resets these cells and the
    // description too.
    grdMain->SetCells(colTaksitSayisi, row, S("1"));
    grdMain->SetCells(colAciklama, row, QString());
    grdMain->SetCells(colTaksitAtlatma, row, S("0"));
    IsModified = true;
    // The line's recalculation with the total, as after a typed cell.
    emit grdMain->CellChanged(colTutar, row);
    grdMain->AddRow();
    // Puts the selection back on the filled row after the new one is added; ChooseHolders counts
    // its next step from here.
    grdMain->SelectCell(grdMain->Col(), row);
    grdMain->Renumber();
    edtHolderID->blockSignals(true);
    edtHolderID->clear();
    edtHolderID->blockSignals(false);
}

// Copies the current cell to the rows below it, for the four columns that are entered by hand and
// may sensibly repeat. With 3 instalments on row 2, the filled rows from 3 on get 3 as well; rows
// without a bank or card are passed over.
void TfrmKrediKartFisKayit::AltSatrlaraUygula1Click() {
    const int col = grdMain->Col();
    const int row = grdMain->Row();
    if (col != colTutar && col != colTaksitSayisi && col != colTaksitAtlatma && col != colAciklama)
        return;
    QString value = grdMain->Cells(col, row);
    if (col == colTutar)
        value = FormatFloat(S("0,.#0"), TextToDecimalDef(value, TDecimal()));
    for (int r = row + 1; r < grdMain->RowCount(); ++r)
        if (!grdMain->Cells(colKrediKartID, r).trimmed().isEmpty()) {
            grdMain->SetCells(col, r, value);
            // Raised for each changed row so that its instalment and the total follow the copied
            // value.
            emit grdMain->CellChanged(col, r);
        }
    IsModified = true;
}

void TfrmKrediKartFisKayit::CariKartnaGit1Click() {
    if (edtCariID->text().trimmed().isEmpty())
        return;
    OpenDefinitionForm(QLatin1Char('C'), edtCariID->text().trimmed());
}

// The base has the first say: when it returns false, no ledger slip is opened. Otherwise the slip
// is opened for this twin's voucher type.
bool TfrmKrediKartFisKayit::MuhasebeFiineGit1Click() {
    if (!TfrmGridTanim::MuhasebeFiineGit1Click())
        return false;
    OpenLedgerSlip(QString::number(fTwin.HareketTipID));
    return true;
}

// Clearing the id separates the entries from the stored voucher before the base goes on. The code
// is emptied too, and since Validate refuses an empty one, the copy needs a code of its own.
// Answering no changes nothing.
void TfrmKrediKartFisKayit::SaveAs() {
    if (!Prompt().Question(S("Uyarı"), S("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    edtID->clear();
    edtBelgeKodu->clear();
    TfrmGridTanim::SaveAs();
}

// Starts a voucher from an invoice, taking over its account, id, code and amount. The form is
// cleared before the invoice is read, so an id that returns no row leaves a blank voucher.
void TfrmKrediKartFisKayit::SetFaturaID(const QString &FaturaID) {
    // Entries not saved yet are the user's: they go only when he says so.
    if (IsModified && !Prompt().Question(S("Uyarı"), FormBase::DiscardQuestion()))
        return;
    Clear();
    TStoredProc sp(&Connection());
    sp.SetProcedureName(S("SP_FATURA_MAIN_ODEME_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(S("@ID")) = IdOfText(FaturaID);
    // The invoice is looked up with FaturaHareketTipID, a separate number from the type the
    // voucher itself is stored under.
    sp.ParamByName(S("@HAREKETTIPID")) = fTwin.FaturaHareketTipID;
    sp.Open();
    if (sp.IsEmpty())
        return;
    edtCariID->setText(sp.FieldByName(S("CARIID")).AsString());
    edtCariKodu->setText(sp.FieldByName(S("CARIKODU")).AsString());
    edtCariAdi->setText(sp.FieldByName(S("CARIADI")).AsString());
    edtFaturaID->setText(sp.FieldByName(S("ID")).AsString());
    edtFaturaKodu->setText(sp.FieldByName(S("BELGEKODU")).AsString());
    // The amount goes into row 1 before a bank or card is known. Choosing one later keeps a
    // non-zero amount and triggers the recalculation, and the selection set next makes row 1 the
    // one that choice fills.
    grdMain->SetCells(colTutar, 1,
                      FormatFloat(S("0,.#0"), sp.FieldByName(S("TOPLAMTUTAR")).AsDecimal()));
    grdMain->SelectCell(colBankaAdi, 1);
    edtBelgeKodu->setFocus();
}
