/*
 * Edits a transfer voucher that moves money from one source holder to a target on each grid line.
 * A single table of holder kinds ties the text on screen, the stored letter and the lookup
 * procedure together, and header and lines both go through it. Whether a target is picked from a
 * list, typed as a code or typed as a name, its ID ends up in the hidden edtHedefID, whose change
 * handler fills the grid row. Line amounts are kept in local currency with the line's own currency
 * and rate beside them. The document kind derives the stored totals and refuses incomplete
 * vouchers, and saving adds the ledger posting.
 */
#include "finance/money/VirmanFisKayit.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/DataSet.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormRouter.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/FormWidgets.h"
#include "finance/money/FisLedger.h"
#include "finance/money/VoucherSave.h"
#include "money/DovizSecim.h"
#include "money/MasrafLists.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

using TListMaker = std::function<std::unique_ptr<TfrmlstMain>(QWidget *, TConnection *)>;

// A kind of money holder as the voucher shows, stores and finds it.
struct THolderKind {
    // Text is what the combo and the grid cell show, Letter is what is stored. Procedure finds a
    // holder by @ID or by CodeParam, and CodeField and NameField are the columns of its result
    // that fill the code and name. Missing is the warning for an ID that finds nothing.
    QString Text, Letter, Procedure, CodeParam, CodeField, NameField, Missing;
    TListMaker List;
};

// The order counts: the source combo is filled from it, its stored letters are listed in the same
// order, and SourceLetter uses the combo's index here. The vector is built on first use and not
// changed afterwards, so the pointers given out by KindOfText and KindOfLetter stay valid.
const std::vector<THolderKind> &Kinds() {
    static const std::vector<THolderKind> kinds{
        {S("KASA"), S("K"), S("SP_KASA_MAIN_LIST;1"), S("@KASAKODU"), S("KASAKODU"), S("KASAADI"),
         S("Seçilen Kasa Sistemde Kayıtlı Değil.!"),
         [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
             return std::make_unique<TfrmlstKasa>(AParent, AConn);
         }},
        {S("BANKA"), S("B"), S("SP_BANKA_MAIN_LIST;1"), S("@BANKAKODU"), S("BANKAKODU"),
         S("BANKAADI"), S("Seçilen Banka Sistemde Kayıtlı Değil.!"),
         [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
             return std::make_unique<TfrmlstBanka>(AParent, AConn);
         }},
        {S("KKART"), S("R"), S("SP_BANKA_KREDI_KART_LIST;1"), S("@KARTNO"), S("KARTNO"),
         S("BANKAADI"), S("Seçilen Banka Sistemde Kayıtlı Değil.!"),
         [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
             return std::make_unique<TfrmlstKrediKart>(AParent, AConn);
         }},
        {S("CARİ"), S("C"), S("SP_CARI_MAIN_LIST;1"), S("@CARIKODU"), S("CARIKODU"), S("CARIADI"),
         S("Seçilen Cari Sistemde Kayıtlı Değil.!"),
         [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
             return std::make_unique<TfrmlstCari>(false, S("ID"), QString(), QString(), AParent,
                                                  AConn);
         }}};
    return kinds;
}

// The comparison is exact, and a blank or unknown text gives null. Grid rows start without a kind,
// so callers have to be ready for that.
const THolderKind *KindOfText(const QString &AText) {
    for (const THolderKind &k : Kinds())
        if (k.Text == AText)
            return &k;
    return nullptr;
}
const THolderKind *KindOfLetter(const QString &ALetter) {
    for (const THolderKind &k : Kinds())
        if (k.Letter == ALetter)
            return &k;
    return nullptr;
}

// The holder's row by its ID (empty when it is not there).
TDataSet HolderRow(TConnection &AConn, const THolderKind &AKind, qint64 AID) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AKind.Procedure);
    sp.Parameters.Refresh();
    // The four procedures are all asked through the same @ID parameter, which lets one function
    // serve every kind. A new kind needs a procedure that takes it too.
    sp.ParamByName(S("@ID")) = AID;
    sp.Open();
    return sp.Data();
}

// Describes the voucher to the shared document code: its header and line fields, the derived
// amounts and the reasons for refusing a save. The LoadOnly fields are the readable side of a key,
// such as SOURCEKOD and SOURCEAD beside SOURCEID.
class TVirmanKind : public TDocumentKind {
public:
    TVirmanKind() : TDocumentKind(S("TBL_VIRMAN_MAIN")) {
        Code(S("BELGEKODU"), S("Belge Kodu"));
        Date(S("BELGETARIHI"), S("Belge Tarihi"));
        Field(S("HAREKETTIPID"));
        Field(S("SOURCETYPE"), S("Kaynak Tipi"));
        Field(S("SOURCEID"), S("Kaynak"));
        Field(S("SOURCEKOD"), S("Kaynak Kodu")).LoadOnly();
        Field(S("SOURCEAD"), S("Kaynak Adı")).LoadOnly();
        Field(S("DOVIZID"), S("Döviz"));
        Field(S("DOVIZADI"), S("Döviz Tipi")).LoadOnly();
        Field(S("DOVIZKURU"), S("Döviz Kuru"));
        Field(S("ACIKLAMA"), S("Açıklama"));
        Field(S("TOPLAMTUTAR"), S("Genel Toplam"));
        Field(S("TOPLAMTUTARYAZI"));
        // The same 15 is written to HAREKETTIPID in Calculate and given to OpenLedgerSlip as text;
        // the three have to change together.
        Movement(15);
        SetSaveFailure(QString());
        SetHeaderFailure(S("Fiş Üst Bilgisi Kaydedilemedi.!\r\nHata : "));
        TDocumentSet &lines =
            Lines(S("TBL_VIRMAN_DETAY"), S("BELGEID"))
                .ReadBy(S("SP_VIRMAN_DETAY_LIST;1"))
                // A row without a target or an amount is no line.
                .Skip([](const TDocumentRow &ALine) {
                    // edtHedefIDChange adds a blank row after a target is chosen, and this keeps
                    // such a row from being written.
                    return ALine.IsNull(S("TARGETID")) || ALine.Decimal(S("TUTAR")).IsZero();
                })
                .WriteFailure([](const TDocumentRow &ALine, int ANumber) {
                    return QString::number(ANumber) + S(" Nolu Satırda ") +
                           ALine.Text(S("TARGETAD")) +
                           S(" İsimli İşlemde Hata Oluştu.!\r\nHata : ");
                });
        lines.Field(S("HEDEFTIPI"), S("Hedef Tipi")).LoadOnly();
        lines.Field(S("TARGETTYPE"));
        lines.Field(S("TARGETKOD"), S("Hedef Kodu")).LoadOnly();
        lines.Field(S("TARGETAD"), S("Hedef Adı")).LoadOnly();
        lines.Field(S("TUTAR"), S("Tutar"));
        lines.Field(S("MASRAFMERKEZI"), S("Masraf Merkezi")).LoadOnly();
        lines.Field(S("ACIKLAMA"), S("Açıklama"));
        lines.Field(S("MASRAFMERKEZIID"), S("MasrafMerkeziID"));
        lines.Field(S("DOVIZID"), S("DovizID"));
        lines.Field(S("DOVIZKURU"), S("DovizKuru"));
        lines.Field(S("DOVIZTUTARI"), S("Döviz Tutarı"));
        lines.Field(S("TARGETID"), S("HedefID"));
    }

    // Each line's amount in its currency and its stored kind; the total.
    void Calculate(TDocument &D) const override {
        // Summed afresh on each call from the lines, so the total never depends on what the form's
        // total field shows.
        TDecimal total;
        for (TDocumentRow &line : D.Lines()) {
            const TDecimal tutar = line.Decimal(S("TUTAR"));
            const TDecimal kur = line.Decimal(S("DOVIZKURU"));
            // TUTAR is in local currency, so dividing by the rate gives the amount in the line's
            // currency: 325 at 32.5 becomes 10.00. With a rate that is not above zero, or a
            // division without a result, the local amount is used as it is.
            line.Set(S("DOVIZTUTARI"),
                     kur > TDecimal() ? TDecimal::Divide(tutar, kur, 2).value_or(tutar) : tutar);
            // The line carries the kind as text, while the table stores its letter: "BANKA"
            // becomes "B". An unknown text leaves TARGETTYPE as it was.
            if (const THolderKind *kind = KindOfText(line.Text(S("HEDEFTIPI"))))
                line.Set(S("TARGETTYPE"), kind->Letter);
            // Deleted lines are still among Lines(), so they have to be left out of the sum here.
            if (!line.IsDeleted())
                total += tutar;
        }
        D.Set(S("HAREKETTIPID"), 15);
        D.Set(S("TOPLAMTUTAR"), total);
        // The words are made from the finished total, so this has to stay after the loop.
        D.Set(S("TOPLAMTUTARYAZI"), AmountToWords(FloatToStr(total)));
    }

    // Gives back the first refusal found, with the field it concerns and, for a line, the row; an
    // empty TRefusal accepts the voucher. The header is checked before the single lines, so a
    // line's message appears only once the header is complete.
    TRefusal Validate(const TDocument &D) const override {
        if (D.IsNull(S("SOURCEID")))
            return TRefusal::Because(S("Kaynak Seçimi Yapılmamış.!"), S("SOURCEKOD"));
        if (D.Text(S("BELGEKODU")).trimmed().isEmpty())
            return TRefusal::Because(S("Belge Kodu Girilmemiş.!"), S("BELGEKODU"));
        const auto &lines = D.Lines();
        if (lines.empty() || lines.front().IsNull(S("TARGETID")))
            return TRefusal::Because(S("Kalem Bilgileri Girilmemiş"), S("HEDEFTIPI"), 0);
        if (D.IsNull(S("DOVIZID")))
            return TRefusal::Because(S("Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"),
                                     S("DOVIZADI"));
        if (D.Decimal(S("DOVIZKURU")) <= TDecimal())
            return TRefusal::Because(S("Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!"),
                                     S("DOVIZKURU"));
        // Skipped lines still count, so the number in the message is the line's place in the list.
        // At i = 2 the text says "3 Nolu Satırda", while the row handed over stays the zero-based
        // 2.
        for (size_t i = 0; i < lines.size(); ++i) {
            const TDocumentRow &line = lines[i];
            if (line.IsDeleted() || line.IsNull(S("TARGETID")))
                continue;
            const QString row = QString::number(i + 1);
            if (line.Decimal(S("TUTAR")) <= TDecimal())
                return TRefusal::Because(
                    row + S(" Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"),
                    S("HEDEFTIPI"), int(i));
            // A null and an ID of zero or less both count as no cost centre. edtHedefIDChange
            // fills in a default, so this mostly catches lines for which none was found or whose
            // ID cell was left blank.
            if (line.IsNull(S("MASRAFMERKEZIID")) || line.Id(S("MASRAFMERKEZIID")) <= 0)
                return TRefusal::Because(row + S(" Nolu Satırda Masraf Merkezi Bilgisi"),
                                         S("HEDEFTIPI"), int(i));
        }
        return {};
    }
};

qint64 IdOfText(const QString &AText) {
    return FormBase::IdOfText(AText);
}
// The list a target is chosen from: an account list searched by what was
// typed in ASearchField; the other kinds' lists open whole.
std::unique_ptr<TfrmlstMain> TargetList(const THolderKind &AKind, const QString &ASearchField,
                                        const QString &AValue, QWidget *AParent,
                                        TConnection *AConn) {
    if (AKind.Letter == S("C"))
        return std::make_unique<TfrmlstCari>(false, S("ID"), ASearchField, AValue, AParent, AConn);
    return AKind.List(AParent, AConn);
}
} // namespace

// Built on the first call and kept for the rest of the program, so the reference handed to
// BindDocument does not dangle.
const TDocumentKind &VirmanFisKind() {
    static const TVirmanKind kind;
    return kind;
}

TfrmlstVirmanFis::TfrmlstVirmanFis(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, S("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, S("frmlstVirmanFis"), S("Virman Fiş Listesi"),
               S("SP_VIRMAN_MAIN_BROWSE;1"),
               {TListColumn{S("BELGETARIHI"), S("Belge Tarihi")},
                TListColumn{S("BELGEKODU"), S("Belge Kodu")},
                TListColumn{S("TOPLAMTUTAR"), S("Genel Toplam"), 0, true, 0, S("0,.#0")}});
}

// Builds the header fields, then the grid with its hidden columns, then the popup menu. Handlers
// are connected on the way, but the form gets its starting values only at the end.
TfrmVirmanFisKayit::TfrmVirmanFisKayit(QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn) {
    setObjectName(S("frmVirmanFisKayit"));
    setWindowTitle(S("Virman Fişleri"));
    fTableName = S("VIRMAN_MAIN");

    const std::vector<QWidget *> columns = FieldColumns(pnlTop, 2);
    TFieldGrid grid(columns[0]), second(columns[1]);
    edtBelgeKodu = AddField<TLookupEdit>(grid, S("edtBelgeKodu"), S("BELGEKODU"), S("Belge Kodu"));
    // The letters belong to the items by position, so they must follow the order of Kinds(), from
    // which the loop below adds the items.
    cbxKaynakTipi = AddField<QComboBox>(grid, S("cbxKaynakTipi"), S("SOURCETYPE"), S("Kaynak Tipi"))
                        .Letters({S("K"), S("B"), S("R"), S("C")});
    for (const THolderKind &k : Kinds())
        cbxKaynakTipi->addItem(k.Text);
    edtKaynakKodu =
        AddField<TLookupEdit>(grid, S("edtKaynakKodu"), S("SOURCEKOD"), S("Kaynak Kodu"));
    // Code and name are only shown; what the voucher stores of its source is the letter and the ID
    // in the hidden edit below.
    fBindings.Find(edtKaynakKodu)->LoadOnly();
    edtKaynakID = grid.Hidden(S("edtKaynakID"));
    Bind(edtKaynakID, S("SOURCEID"));
    edtKaynakAdi = AddField<QLineEdit>(grid, S("edtKaynakAdi"), S("SOURCEAD"), S("Kaynak Adı"));
    fBindings.Find(edtKaynakAdi)->LoadOnly();
    edtKaynakAdi->setReadOnly(true);
    edtBelgeTarihi =
        AddField<TDateEdit>(grid, S("edtBelgeTarihi"), S("BELGETARIHI"), S("Belge Tarihi"));
    edtDovizAdi = AddField<TLookupEdit>(second, S("edtDovizAdi"), S("DOVIZADI"), S("Döviz Tipi"));
    fBindings.Find(edtDovizAdi)->LoadOnly();
    edtDovizID = second.Hidden(S("edtDovizID"));
    Bind(edtDovizID, S("DOVIZID"));
    edtDovizKuru =
        AddField<TNumberEdit>(second, S("edtDovizKuru"), S("DOVIZKURU"), S("Döviz Kuru"));
    edtDovizKuru->SetDecimalPlaces(4);
    edtDovizKuru->SetDisplayFormat(S("0,.###0"));
    mMoAciklama = AddField<QPlainTextEdit>(second, S("mMoAciklama"), S("ACIKLAMA"), S("Açıklama"));
    TFieldGrid totals(pnlBottom);
    edtToplamTutar =
        AddField<TNumberEdit>(totals, S("edtToplamTutar"), S("TOPLAMTUTAR"), S("Genel Toplam"));
    edtToplamTutar->SetDisplayFormat(S("#,##0.00"));
    // The total comes from the lines through CalculateTotal, so it is not open for typing.
    edtToplamTutar->setReadOnly(true);
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this,
            [this] { edtBelgeKoduButtonClick(); });
    connect(edtKaynakKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtKaynakKoduButtonClick(); }); });
    connect(edtDovizAdi, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtDovizAdiButtonClick(); }); });
    // Another kind of source: the source chosen before goes.
    connect(cbxKaynakTipi, &QComboBox::currentIndexChanged, this, [this] {
        // An ID has meaning only together with its kind: 12 as a cash box and 12 as a bank are
        // different holders. Code, name and ID are emptied together so that no old ID is stored
        // under the new letter.
        edtKaynakKodu->clear();
        edtKaynakAdi->clear();
        edtKaynakID->clear();
    });

    grdMain->SetColCount(colCount);
    grdMain->SetCells(colNo, 0, S("No"));
    grdMain->SetCells(colID, 0, S("ID"));
    grdMain->SetCells(colIsDelete, 0, S("IsDelete"));
    // Taken from Kinds() so that whatever is picked in the cell is a text KindOfText can find.
    QStringList kinds;
    for (const THolderKind &k : Kinds())
        kinds << k.Text;
    BindDocument(VirmanFisKind(),
                 {{colHedefTipi, S("HEDEFTIPI"), 80, TGridEditor::DropDown},
                  {colHedefKodu, S("TARGETKOD"), 120},
                  {colHedefAdi, S("TARGETAD"), 200},
                  {colTutar, S("TUTAR"), 100, std::nullopt, false, S("0,.#0")},
                  {colMasrafMerkezi, S("MASRAFMERKEZI"), 150},
                  {colAciklama, S("ACIKLAMA"), 200},
                  {colMasrafMerkeziID, S("MASRAFMERKEZIID"), 0},
                  {colDovizID, S("DOVIZID"), 0},
                  {colDovizKuru, S("DOVIZKURU"), 0},
                  {colDovizTutari, S("DOVIZTUTARI"), 100, std::nullopt, true, S("0,.#0")},
                  {colHedefID, S("TARGETID"), 0}});
    grdMain->SetColumnEditor(colHedefTipi, TGridEditor::DropDown, kinds);
    // These columns have no width but are working storage: the row handlers read and write the
    // IDs, currency and rate in them.
    for (int c : {colID, colIsDelete, colMasrafMerkeziID, colDovizID, colDovizKuru, colHedefID})
        grdMain->SetColWidth(c, 0);
    // Serves as a trigger and not as a field: setting its text runs edtHedefIDChange, which fills
    // the grid's current row. It is not bound to the document.
    edtHedefID = new QLineEdit(grdMain);
    edtHedefID->setObjectName(S("edtHedefID"));
    edtHedefID->hide();
    connect(edtHedefID, &QLineEdit::textChanged, this, [this] { edtHedefIDChange(); });
    // F10 acts only while no cell is being edited. On the cost centre column it opens that list,
    // on any other column the target list for the row's kind.
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) {
        if (AKey->key() != Qt::Key_F10 || grdMain->IsEditing())
            return false;
        if (grdMain->Col() == colMasrafMerkezi)
            ChooseCostCentre();
        else
            ChooseTarget();
        return true;
    };
    connect(grdMain, &TDocumentGrid::ButtonClicked, this, [this](int ACol, int) {
        if (ACol == colMasrafMerkezi)
            Guarded([this] { ChooseCostCentre(); });
    });

    N4->setVisible(true);
    MuhasebeFiineGit1->setVisible(true);
    // Adds one popup entry with its shortcut. The action is added to the form as well as to the
    // menu, because the shortcut should work while focus is in the form or a child and the menu is
    // closed.
    auto item = [this](const char *AName, const char *ACaption, QKeyCombination AKey,
                       std::function<void()> AWork) {
        QAction *action = popGrid->addAction(S(ACaption));
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(QKeySequence(AKey));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        // AWork is captured by value: the action outlives this constructor, and a reference to the
        // parameter would be dangling when it is triggered.
        connect(action, &QAction::triggered, this, [this, AWork] { Guarded(AWork); });
        return action;
    };
    AltSatrlaraUygula1 = item("AltSatrlaraUygula1", "Alt Satırlara Uygula", Qt::CTRL | Qt::Key_K,
                              [this] { AltSatrlaraUygula1Click(); });
    popGrid->addSeparator();
    item("KaynakKartnaGit1", "Kaynak Karta Git", Qt::CTRL | Qt::Key_G, [this] {
        // SourceLetter never gives an empty text, so at(0) has a character to take. A credit
        // card's R is passed as B, the other letters as they are.
        if (!edtKaynakID->text().trimmed().isEmpty())
            OpenDefinitionForm(SourceLetter() == S("R") ? QLatin1Char('B') : SourceLetter().at(0),
                               edtKaynakID->text().trimmed());
    });
    item("HedefKartnaGit1", "Hedef Karta Git", Qt::CTRL | Qt::Key_C, [this] {
        const int row = grdMain->Row();
        const QString id = grdMain->Cells(colHedefID, row).trimmed();
        // RowLetter is empty for a row without a kind, and at(0) on an empty string is out of
        // range, so both the ID and the letter are tested first.
        if (!id.isEmpty() && !RowLetter(row).isEmpty())
            OpenDefinitionForm(RowLetter(row) == S("R") ? QLatin1Char('B') : RowLetter(row).at(0),
                               id);
    });
    popGrid->addSeparator();
    K1 = item("K1", "Kaynak Bakiyeyi Getir", Qt::ALT | Qt::Key_K, [this] { K1Click(); });
    H1 = item("H1", "Hedef Bakiyeyi Getir", Qt::ALT | Qt::Key_H, [this] { H1Click(); });
    popGrid->addSeparator();
    StokDvizTipi1 =
        item("StokDvizTipi1", "Döviz Tipi", Qt::CTRL | Qt::Key_T, [this] { StokDvizTipi1Click(); });

    // These two come last: Clear writes to the combo, the date, the total and the currency edits,
    // which must exist by then.
    FormCreate();
    Clear();
}

QString TfrmVirmanFisKayit::RowLetter(int ARow) const {
    const THolderKind *kind = KindOfText(grdMain->Cells(colHedefTipi, ARow));
    return kind ? kind->Letter : QString();
}

// Falls back to "K" when nothing is selected (index -1), so the result is always a letter of
// Kinds(). edtKaynakKoduButtonClick uses the kind found by it without a null check and depends on
// this.
QString TfrmVirmanFisKayit::SourceLetter() const {
    const int i = cbxKaynakTipi->currentIndex();
    return i >= 0 && i < int(Kinds().size()) ? Kinds()[size_t(i)].Letter : S("K");
}

// Sets up a new voucher: after the base class has cleared its part come the first source kind,
// today's date, a zero total and the default currency with its rate. The base call stays first, or
// it could wipe these defaults.
void TfrmVirmanFisKayit::Clear() {
    TfrmGridTanim::Clear();
    cbxKaynakTipi->setCurrentIndex(0);
    edtBelgeTarihi->SetDate(QDate::currentDate());
    edtToplamTutar->SetDecimal(TDecimal());
    // The lira at its current buying rate.
    TStoredProc doviz(&Connection());
    doviz.SetProcedureName(S("SP_DOVIZ_MAIN_LIST;1"));
    doviz.Parameters.Refresh();
    doviz.ParamByName(S("@DOVIZKODU")) = S("TL");
    doviz.Open();
    // Without a TL record no default currency is filled in, and the rate is not asked for either,
    // since it is looked up by the currency's ID.
    if (doviz.IsEmpty())
        return;
    edtDovizID->setText(doviz.FieldByName(S("ID")).AsString());
    edtDovizAdi->setText(doviz.FieldByName(S("DOVIZADI")).AsString());
    TStoredProc kur(&Connection());
    kur.SetProcedureName(S("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
    kur.Parameters.Refresh();
    kur.ParamByName(S("@ALISSATIS")) = S("A");
    kur.ParamByName(S("@DOVIZID")) = IdOfText(edtDovizID->text());
    kur.Open();
    // When no rate is on record the edit is left alone. A rate that is not above zero is refused
    // by Validate, so the user has to enter one.
    if (!kur.IsEmpty())
        edtDovizKuru->SetDecimal(kur.FieldByName(S("DOVIZKURU")).AsDecimal());
}

// Keeps the total on screen in step with the TUTAR column while lines are edited. The stored
// TOPLAMTUTAR is worked out separately in TVirmanKind::Calculate, so a change of the rule concerns
// both.
void TfrmVirmanFisKayit::CalculateTotal() {
    TfrmGridTanim::CalculateTotal();
    edtToplamTutar->SetDecimal(VoucherTotal(*this, S("TUTAR")));
}

void TfrmVirmanFisKayit::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    edtBelgeKodu->setFocus();
}

void TfrmVirmanFisKayit::btnSearchClick() {
    TfrmGridTanim::btnSearchClick();
    edtBelgeKoduButtonClick();
}

void TfrmVirmanFisKayit::edtBelgeKoduButtonClick() {
    // Decides by the ID handed over and not by the dialog's result: as long as id is blank, edtID
    // keeps the voucher it has.
    QString id;
    {
        TfrmlstVirmanFis list(this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }), S("ID"),
                           nullptr, QString());
        RunModal(list);
    }
    if (!id.trimmed().isEmpty())
        edtID->setText(id);
}

// Opens the list that fits the source combo and takes only an ID from it. Code and name are then
// read from the database by that ID, as their column names differ by kind. When the list is
// cancelled or the row is not found, the previous source stays whole.
void TfrmVirmanFisKayit::edtKaynakKoduButtonClick() {
    const THolderKind *kind = KindOfLetter(SourceLetter());
    std::unique_ptr<TfrmlstMain> list = kind->List(this, &Connection());
    QString id;
    list->SetParameters(TListTarget([&id](const QString &AText) { id = AText; }), S("ID"), nullptr,
                        QString());
    if (RunModal(*list) != QDialog::Accepted || id.trimmed().isEmpty())
        return;
    const TDataSet row = HolderRow(Connection(), *kind, IdOfText(id));
    if (row.IsEmpty())
        return;
    edtKaynakID->setText(id);
    edtKaynakKodu->setText(row.Value(0, kind->CodeField).AsString());
    edtKaynakAdi->setText(row.Value(0, kind->NameField).AsString());
    IsModified = true;
}

void TfrmVirmanFisKayit::edtDovizAdiButtonClick() {
    // Both strings are declared outside the block because the list's callbacks write into them and
    // they are needed after the list is gone.
    QString id, name;
    {
        TfrmlstDoviz list(this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }), S("ID"),
                           TListTarget([&name](const QString &AText) { name = AText; }),
                           S("DOVIZADI"));
        if (RunModal(list) != QDialog::Accepted || id.trimmed().isEmpty())
            return;
    }
    edtDovizID->setText(id);
    edtDovizAdi->setText(name);
    TStoredProc kur(&Connection());
    kur.SetProcedureName(S("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
    kur.Parameters.Refresh();
    kur.ParamByName(S("@ALISSATIS")) = S("A");
    kur.ParamByName(S("@DOVIZID")) = IdOfText(id);
    kur.Open();
    if (kur.IsEmpty()) {
        ShowMessageForm(S("Döviz Tanımları Yapılmamış.!"), mtWarning);
        return;
    }
    // Only the header gets the new rate here. A line keeps the currency and rate copied to it
    // earlier until its target is chosen again or its amount is retyped.
    edtDovizKuru->SetDecimal(kur.FieldByName(S("DOVIZKURU")).AsDecimal());
}

// The row's kind decides which list opens, so nothing happens until one is set. The chosen ID goes
// to edtHedefID, and the row is filled by that edit's change handler before setText returns.
void TfrmVirmanFisKayit::ChooseTarget() {
    const int row = grdMain->Row();
    const THolderKind *kind = KindOfText(grdMain->Cells(colHedefTipi, row));
    if (!kind)
        return;
    std::unique_ptr<TfrmlstMain> list = kind->List(this, &Connection());
    QString id;
    list->SetParameters(TListTarget([&id](const QString &AText) { id = AText; }), S("ID"), nullptr,
                        QString());
    if (RunModal(*list) == QDialog::Accepted && !id.trimmed().isEmpty())
        edtHedefID->setText(id);
}

// The one place where a chosen target is written into a line; both ChooseTarget methods and
// FindTargetByCode end here. It fills the grid's current row, not a row named by the caller, so
// the cursor must still be on the line being edited.
void TfrmVirmanFisKayit::edtHedefIDChange() {
    const QString id = edtHedefID->text().trimmed();
    if (id.isEmpty())
        return;
    // Row 0 holds the column titles and must not be overwritten.
    const int row = std::max(1, grdMain->Row());
    // QLineEdit reports a change only when the text differs. If 12 were left in the edit, choosing
    // holder 12 again for the next row would do nothing, so it is emptied after each use, with
    // signals blocked to avoid another round through this handler.
    auto done = [this] {
        edtHedefID->blockSignals(true);
        edtHedefID->clear();
        edtHedefID->blockSignals(false);
    };
    const THolderKind *kind = KindOfText(grdMain->Cells(colHedefTipi, row));
    if (!kind)
        return done();
    const TDataSet holder = HolderRow(Connection(), *kind, IdOfText(id));
    if (holder.IsEmpty()) {
        ShowMessageForm(kind->Missing, mtWarning);
        return done();
    }
    grdMain->SetCells(colHedefKodu, row, holder.Value(0, kind->CodeField).AsString());
    grdMain->SetCells(colHedefAdi, row, holder.Value(0, kind->NameField).AsString());
    grdMain->SetCells(colHedefID, row, holder.Value(0, S("ID")).AsString());
    // Every new target starts the line anew: no amount, the head office's
    // cost centre, the voucher's currency.
    grdMain->SetCells(colTutar, row, FormatFloat(S("0,.#0"), TDecimal()));
    TStoredProc masraf(&Connection());
    masraf.SetProcedureName(S("SP_MASRAF_MERKEZI_LIST;1"));
    masraf.Parameters.Refresh();
    masraf.ParamByName(S("@ISMERKEZ")) = true;
    masraf.Open();
    // With no head office centre on record, name and ID are both blanked, and Validate refuses the
    // line until a cost centre is chosen.
    grdMain->SetCells(colMasrafMerkezi, row,
                      masraf.IsEmpty() ? QString() : masraf.FieldByName(S("ACIKLAMA")).AsString());
    grdMain->SetCells(colMasrafMerkeziID, row,
                      masraf.IsEmpty() ? QString() : masraf.FieldByName(S("ID")).AsString());
    grdMain->SetCells(colAciklama, row, QString());
    // Copied from the header as it stands now, so that the line carries its own currency and rate
    // from here on.
    grdMain->SetCells(colDovizID, row, edtDovizID->text());
    grdMain->SetCells(colDovizKuru, row, FloatToStr(edtDovizKuru->Decimal()));
    IsModified = true;
    // The cells above were set by code, so the change of the amount is announced by hand, as the
    // other handlers that set an amount do.
    emit grdMain->CellChanged(colTutar, row);
    // Asks for a fresh row for the next target, then puts the cursor back on the row just filled.
    grdMain->AddRow();
    grdMain->SelectCell(grdMain->Col(), row);
    grdMain->Renumber();
    done();
}

// Used while a code or name cell is being validated. False, with AValue emptied, means nothing was
// chosen.
bool TfrmVirmanFisKayit::ChooseTarget(TfrmlstMain &AList, int ARow, int ACol, QString &AValue) {
    QString id;
    AList.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }), S("ID"), nullptr,
                        QString());
    if (RunModal(AList) != QDialog::Accepted || id.trimmed().isEmpty()) {
        AValue.clear();
        return false;
    }
    edtHedefID->setText(id);
    // By now edtHedefIDChange has filled the row, so the cell holds the holder's real code or
    // name. Handing it back replaces the typed fragment, which would otherwise be the value under
    // validation.
    AValue = grdMain->Cells(ACol, ARow);
    return true;
}

// Resolves a typed code: a match fills the row straight away and AValue becomes the code as
// stored; without one the list opens for a choice. It returns false, refusing the entry, when the
// row has no kind or the list is cancelled.
bool TfrmVirmanFisKayit::FindTargetByCode(int ARow, QString &AValue) {
    const THolderKind *kind = KindOfText(grdMain->Cells(colHedefTipi, ARow));
    if (!kind)
        return false;
    TStoredProc sp(&Connection());
    const bool cari = kind->Letter == S("C");
    // Accounts have a search procedure of their own; the other kinds use their list procedure with
    // the code parameter. Either way the first row of the result is taken, and 0 stands for no
    // match.
    sp.SetProcedureName(cari ? S("SP_CARI_MAIN_SEARCH;1") : kind->Procedure);
    sp.Parameters.Refresh();
    sp.ParamByName(kind->CodeParam) = AValue.trimmed();
    sp.Open();
    const qint64 found = sp.IsEmpty() ? 0 : sp.FieldByName(S("ID")).AsLargeInt();
    if (found != 0) {
        AValue = sp.FieldByName(kind->CodeField).AsString();
        edtHedefID->setText(QString::number(found));
        return true;
    }
    std::unique_ptr<TfrmlstMain> list =
        TargetList(*kind, S("CARIKODU"), AValue, this, &Connection());
    return ChooseTarget(*list, ARow, colHedefKodu, AValue);
}

// Builds the list without showing it and looks for the first holder that fits the typed name. If
// that is the one the row already has, nothing opens; otherwise the list is shown and the user
// decides, even when there was a single match.
bool TfrmVirmanFisKayit::FindTargetByName(int ARow, QString &AValue) {
    const THolderKind *kind = KindOfText(grdMain->Cells(colHedefTipi, ARow));
    if (!kind)
        return true;
    const bool cari = kind->Letter == S("C");
    std::unique_ptr<TfrmlstMain> list =
        TargetList(*kind, S("CARIADI"), AValue, this, &Connection());
    // The rows are read from the list's grid below, so the list has to be created before that.
    list->EnsureCreated();
    // The first holder the list finds by the name; the row's own one needs no list.
    const TDataSet &rows = list->grdList->Model()->Data();
    const QString typed = TurkishFold(AValue.trimmed());
    qint64 first = 0;
    // An account list was already searched by the typed name, so its first row counts. The other
    // lists hold every holder and are narrowed here by the start of the name, both sides folded:
    // "merkez" finds "MERKEZ KASA".
    for (int r = 0; r < rows.RecordCount() && first == 0; ++r)
        if (cari || TurkishFold(rows.Value(r, kind->NameField).AsString()).startsWith(typed))
            first = rows.Value(r, S("ID")).AsLargeInt();
    if (first == IdOfText(grdMain->Cells(colHedefID, ARow)))
        return true;
    return ChooseTarget(*list, ARow, colHedefAdi, AValue);
}

void TfrmVirmanFisKayit::StokDvizTipi1Click() {
    const int row = grdMain->Row();
    if (grdMain->Cells(colHedefID, row).trimmed().isEmpty())
        return;
    bool ok = false;
    // A currency cell that is not a whole number starts the picker with ID 1. The helper below
    // likewise reads an unreadable amount or rate as zero.
    const int doviz = grdMain->Cells(colDovizID, row).toInt(&ok);
    auto number = [&](int ACol) { return TextToDecimalDef(grdMain->Cells(ACol, row), TDecimal()); };
    TfrmDovizSecim picker(ok ? doviz : 1, 0, number(colTutar), number(colDovizKuru),
                          number(colDovizTutari), this, &Connection());
    if (RunModal(picker) != QDialog::Accepted)
        return;
    // The line keeps a currency and rate of its own; the header's are not applied.
    grdMain->SetCells(colDovizID, row, picker.edtDovizID->text());
    // Cells take text in the regional format ("32,5"), never the C one.
    grdMain->SetCells(colDovizKuru, row, FloatToStr(picker.edtDovizKuru->Decimal()));
    // Set as a cell and not handled as typed input: grdMainCellValidate would multiply the amount
    // by the header's rate and put the header's currency back on the line.
    grdMain->SetCells(colTutar, row, FloatToStr(picker.AraToplam().Rounded(2)));
    IsModified = true;
    emit grdMain->CellChanged(colTutar, row);
}

// Checks a cell's new value and may rewrite it through AValue; false refuses the entry. The
// lookups run before the base class's check, which therefore sees the resolved code or name and
// the converted amount.
bool TfrmVirmanFisKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    // Compared with the text still in the cell, so confirming the same kind again keeps the
    // target.
    if (ACol == colHedefTipi && AValue != grdMain->Cells(colHedefTipi, ARow)) {
        // Another kind: the row is no line until a target of it is chosen.
        grdMain->SetCells(colHedefKodu, ARow, QString());
        grdMain->SetCells(colHedefAdi, ARow, QString());
        grdMain->SetCells(colHedefID, ARow, QString());
    }
    // An emptied code cell needs no lookup and goes on to the base class's check.
    if (ACol == colHedefKodu && !AValue.trimmed().isEmpty())
        if (!FindTargetByCode(ARow, AValue))
            return false;
    if (ACol == colHedefAdi && !AValue.trimmed().isEmpty())
        if (!FindTargetByName(ARow, AValue))
            return false;
    if (ACol == colTutar) {
        // Typed in the voucher's currency, kept in local currency.
        const TDecimal typed = TextToDecimalDef(AValue, TDecimal());
        AValue = FormatFloat(S("0,.#0"), TDecimal::Multiply(typed, edtDovizKuru->Decimal(), 2));
        // The line must carry the very rate its amount was multiplied by, or the division in
        // Calculate would give a different foreign amount.
        grdMain->SetCells(colDovizID, ARow, edtDovizID->text());
        grdMain->SetCells(colDovizKuru, ARow, FloatToStr(edtDovizKuru->Decimal()));
    }
    return TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue);
}

void TfrmVirmanFisKayit::ChooseCostCentre() {
    const int row = grdMain->Row();
    QString id, name;
    {
        TfrmlstMasraf list(this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }), S("ID"),
                           TListTarget([&name](const QString &AText) { name = AText; }),
                           S("ACIKLAMA"));
        if (RunModal(list) != QDialog::Accepted || id.trimmed().isEmpty())
            return;
    }
    // Name and ID are written together: the name is only shown, while the ID is what Validate
    // checks and the document stores.
    grdMain->SetCells(colMasrafMerkezi, row, name);
    grdMain->SetCells(colMasrafMerkeziID, row, id);
    IsModified = true;
    emit grdMain->CellChanged(colMasrafMerkeziID, row);
}

// Copies the current row's amount or cost centre to the rows below it; on other columns it does
// nothing. With rows 1 to 4 filled and 5 blank, starting from row 2 changes rows 3 and 4.
void TfrmVirmanFisKayit::AltSatrlaraUygula1Click() {
    const int col = grdMain->Col();
    const int row = grdMain->Row();
    if (col != colTutar && col != colMasrafMerkezi)
        return;
    // The amount is already in local currency, so it is only brought to the column's format and
    // not multiplied again. The rows below keep their own currency and rate.
    const QString value =
        col == colTutar
            ? FormatFloat(S("0,.#0"), TextToDecimalDef(grdMain->Cells(col, row), TDecimal()))
            : grdMain->Cells(col, row);
    const QString masrafID = grdMain->Cells(colMasrafMerkeziID, row);
    for (int r = row + 1; r < grdMain->RowCount(); ++r) {
        // A row without a target is no line yet, and an amount or cost centre there would have
        // nothing to belong to.
        if (grdMain->Cells(colHedefID, r).trimmed().isEmpty())
            continue;
        grdMain->SetCells(col, r, value);
        if (col == colMasrafMerkezi)
            grdMain->SetCells(colMasrafMerkeziID, r, masrafID);
        emit grdMain->CellChanged(col, r);
    }
    IsModified = true;
}

// Gives the size of a holder's balance without its sign, so -250 comes back as 250, which suits an
// amount that must be above zero. For a credit card the remaining limit is used. A blank ID, an
// unknown letter or a holder that is not found gives zero.
TDecimal TfrmVirmanFisKayit::Bakiye(const QString &Tip, const QString &ID) {
    if (ID.trimmed().isEmpty())
        return TDecimal();
    const THolderKind *kind = KindOfLetter(Tip);
    if (!kind)
        return TDecimal();
    const TDataSet row = HolderRow(Connection(), *kind, IdOfText(ID));
    if (row.IsEmpty())
        return TDecimal();
    return row.Value(0, Tip == S("R") ? S("KALANLIMIT") : S("BAKIYE")).AsDecimal().Abs();
}

// Puts the source's whole balance into the current line, whatever amount was there. The figure is
// written as read, without the rate that typed amounts are multiplied by.
void TfrmVirmanFisKayit::K1Click() {
    const int row = grdMain->Row();
    grdMain->SetCells(colTutar, row,
                      FormatFloat(S("0,.#0"), Bakiye(SourceLetter(), edtKaynakID->text())));
    IsModified = true;
    emit grdMain->CellChanged(colTutar, row);
}

// A row without a kind or a target ends up with zero, as RowLetter gives an empty letter and
// Bakiye answers zero for it.
void TfrmVirmanFisKayit::H1Click() {
    const int row = grdMain->Row();
    grdMain->SetCells(
        colTutar, row,
        FormatFloat(S("0,.#0"), Bakiye(RowLetter(row), grdMain->Cells(colHedefID, row))));
    IsModified = true;
    emit grdMain->CellChanged(colTutar, row);
}

bool TfrmVirmanFisKayit::btnSaveClick() {
    // The hook has to be in place before SaveDocument runs. It posts through the connection it is
    // handed, so it works with the connection used for the write, and it names the same procedure
    // as the bulk transfer does.
    TDocumentAccess access = Access();
    access.AfterWrite = [](TConnection &AConn, const TDocument &ADocument) {
        PostFisLedger(AConn, S("SP_VIRMAN_MUHASEBE_INSERT;1"), ADocument);
    };
    return SaveDocument(access);
}

void TfrmVirmanFisKayit::DocumentSaved() {
    // The transfer voucher never asks to print after a save.
    TfrmGridTanim::DocumentSaved();
    VoucherSaved(*this, false);
}

// The base class may refuse first, and then no slip is opened. The "15" is the movement type that
// Calculate stores in HAREKETTIPID.
bool TfrmVirmanFisKayit::MuhasebeFiineGit1Click() {
    if (!TfrmGridTanim::MuhasebeFiineGit1Click())
        return false;
    OpenLedgerSlip(S("15"));
    return true;
}

void TfrmVirmanFisKayit::SaveAs() {
    if (!Prompt().Question(S("Uyarı"), S("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    // ID and code are emptied before the base class goes on, so that it no longer sees the voucher
    // the copy was made from. Answering no leaves the form as it was.
    edtID->clear();
    edtBelgeKodu->clear();
    TfrmGridTanim::SaveAs();
}
