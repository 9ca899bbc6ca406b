/*
 * Builds and runs the entry form of an order: header fields, totals, a grid of stock lines and a
 * second grid of model lines. Most fields are tied to a column of the order when they are created,
 * so loading and saving go through the base form and the document behind it. Both grids use the
 * same column places, which lets one set of headings and column constants serve them. A new order
 * is filled with the user's defaults in Clear, a loaded one is completed in DocumentLoaded, and
 * line amounts reach the totals through the shared line arithmetic.
 */
#include "documents/order/SiparisKayit.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/session/CompanySettings.h"
#include "core/session/ProgramValues.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/FormWidgets.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/UrunIskonto.h"
#include "documents/common/UrunIskontoPanel.h"
#include "documents/order/SiparisKind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using F = TfrmSiparisKayit;

// The headers of the 42 places of both grids.
const char *const kHeaders[F::colCount] = {
    "No",          "Stok Kodu",  "ID",         "IsDelete",       "Stok Adı",       "Miktar",
    "S.Bakiye",    "Şb.Bakiye",  "Mrk.Bakiye", "Gnl.Bakiye",     "Birim",          "Fiyat",
    "KDV",         "İsk1",       "İsk2",       "İsk3",           "İsk4",           "İsk5",
    "İsk6",        "MalFazİsk",  "İskTutar",   "HariciİskYuzde", "HariciIskTutar", "UrunIskTutar",
    "AltIskTutar", "Tutar",      "KDV Tutar",  "İnd.Tutar",      "Toplam Tutar",   "Döviz Tutarı",
    "Döviz Kuru",  "DövizID",    "M.Fiyatı",   "StokID",         "BirimID",        "BirimCarpan",
    "PlasiyerID",  "Ö.M.Fiyatı", "M.Farkı",    "Vade",           "İlkFiyat",       "HariciIskTop"};

// Up to the sixth discount every place is shown except the record ID and the delete mark; after it
// only the amount, the cost figures and the due days are. BuildGrids uses this for both grids and
// hides further places in the model grid.
bool ShownByDefault(int ACol) {
    return ACol <= F::colIsk6 + 0 ? ACol != F::colID && ACol != F::colIsDelete
                                  : ACol == F::colTutar || ACol == F::colMaliyetFiyati ||
                                        ACol == F::colOncekiMaliyet || ACol == F::colMaliyetFarki ||
                                        ACol == F::colVade;
}

} // namespace

// AHareketTipID fixes the kind of order for the form's lifetime and also becomes the filter of its
// records, so one class serves several kinds. The widgets are built before the Connect steps that
// attach to them, and FormCreate comes last because it works on the finished grids and fields.
// Called from a constructor, it runs this class's version even if a derived class has its own.
TfrmSiparisKayit::TfrmSiparisKayit(int AHareketTipID, const QString &AFormName,
                                   const QString &ACaption, QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn), fHareketTipID(AHareketTipID) {
    setObjectName(AFormName);
    setWindowTitle(ACaption);
    fWhereCondition = {
        TFilterCondition{QStringLiteral("HAREKETTIPID"), QStringLiteral("="), AHareketTipID}};
    BuildHeader();
    BuildTotals();
    BuildGrids();
    BuildModelEntry();
    ConnectHeader();
    ConnectEntry();
    BuildPanels();
    BuildTalepMenu();
    FormCreate();
}

// Defined here, where the types held by the form's unique pointers are complete, as their deletion
// requires.
TfrmSiparisKayit::~TfrmSiparisKayit() = default;

// Uses the account list's colour, so an e-invoice account is marked the same way in both places.
QColor TfrmSiparisKayit::EFaturaColor() {
    return TfrmlstCari::EFaturaColor();
}

// Lays the header out in three columns. The order of the calls is the order of the rows on screen,
// and the variable current tells the helper lambdas which column they add to. It must be switched
// before the calls for the next column.
void TfrmSiparisKayit::BuildHeader() {
    const std::vector<QWidget *> columns = FieldColumns(pnlTop, 3);
    TFieldGrid grid(columns[0]), second(columns[1]), third(columns[2]);
    TFieldGrid *current = &grid;
    edtBelgeKodu = AddField<TLookupEdit>(grid, QStringLiteral("edtBelgeKodu"),
                                         QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"));
    edtCariAdi = grid.Make<QLineEdit>(QStringLiteral("edtCariAdi"));
    edtCariAdi->setReadOnly(true);
    Bind(edtCariAdi, QStringLiteral("CARIADI")).SetCaption(QStringLiteral("Cari Adı")).LoadOnly();
    // Creates a name field with its ID field and hands both back through the reference parameters,
    // so the form's members are set here. The name is bound for loading only, since the order
    // refers to the record by its ID. Captions are read as UTF-8 because they contain Turkish
    // letters, while object and column names are plain ASCII.
    const auto lookup = [&](TLookupField *&AField, TLookupEdit *&AName, QLineEdit *&AID,
                            const char *AEdit, const char *ACaption, const char *ANameColumn,
                            const char *AIDEdit, const char *AIDColumn,
                            std::initializer_list<QWidget *> AExtras = {}) {
        AField = &AddLookup(*current, QLatin1String(AEdit), QString::fromUtf8(ACaption),
                            QLatin1String(ANameColumn), QLatin1String(AIDEdit),
                            QLatin1String(AIDColumn), AExtras);
        AName = AField->NameEdit();
        AID = AField->IDEdit();
        AField->NameBinding().LoadOnly();
    };
    lookup(lkCari, edtCariKodu, edtCariID, "edtCariKodu", "Cari Kodu", "CARIKODU", "edtCariID",
           "CARIID", {edtCariAdi});
    edtVergiD = AddField<QLineEdit>(grid, QStringLiteral("edtVergiD"),
                                    QStringLiteral("VERGIDAIRESI"), QStringLiteral("Vergi D."));
    edtVergiNo = AddField<QLineEdit>(grid, QStringLiteral("edtVergiNo"), QStringLiteral("VERGINO"),
                                     QStringLiteral("Vergi No"));
    // Tax office and tax number belong to the account, not the order. They are shown with a loaded
    // order but can be neither typed in nor written back through this form.
    for (QLineEdit *shown : {edtVergiD, edtVergiNo}) {
        fBindings.Find(shown)->LoadOnly();
        shown->setReadOnly(true);
    }
    current = &second;
    lookup(lkCariAdres, edtCariAdres, edtCariAdresID, "edtCariAdres", "Cari Adres", "ADRES",
           "edtCariAdresID", "CARIADRESID");
    lookup(lkCariYetkili, edtCariYetkili, edtCariYetkiliID, "edtCariYetkili", "Cari Yetkili",
           "YETKILIADISOYADI", "edtCariYetkiliID", "CARIYETKILIID");
    lookup(lkPlasiyer, edtPlasiyer, edtPlasiyerID, "edtPlasiyer", "Plasiyer", "PLASIYERADI",
           "edtPlasiyerID", "PLASIYERID");
    lookup(lkDepo, edtDepoAdi, edtDepoID, "edtDepoAdi", "Depo Adı", "DEPOADI", "edtDepoID",
           "DEPOID");
    lookup(lkMasraf, edtMasrafMerkezi, edtMasrafID, "edtMasrafMerkezi", "Masraf Mrk.",
           "MASRAFMERKEZI", "edtMasrafID", "MASRAFMERKEZIID");
    // Made before the currency lookup because it is passed to it as an extra widget on the same
    // row. It takes six decimals while the display format shows four, so the shown rate can be
    // shorter than the one used.
    edtDovizKuru = current->Make<TNumberEdit>(QStringLiteral("edtDovizKuru"));
    edtDovizKuru->SetDecimalPlaces(6);
    edtDovizKuru->SetDisplayFormat(QStringLiteral("#,##0.0000"));
    lookup(lkDoviz, edtDovizAdi, edtDovizID, "edtDovizAdi", "Döviz Tipi", "DOVIZADI", "edtDovizID",
           "DOVIZID", {edtDovizKuru});
    // Bound by hand, because Make only creates the widget, whereas AddField also ties it to its
    // column and gives it a row.
    Bind(edtDovizKuru, QStringLiteral("DOVIZKURU")).SetCaption(QStringLiteral("Döviz Kuru"));
    lookup(lkFiyatTip, edtFiyatTipi, edtFiyatTipID, "edtFiyatTipi", "Fiyat Tipi", "FIYATTIPI",
           "edtFiyatTipID", "FIYATTIPID");

    // Back to the first column, so the dates stand under the account and tax fields.
    current = &grid;
    edtBelgeTarihi =
        AddField<TDateEdit>(*current, QStringLiteral("edtBelgeTarihi"),
                            QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"));
    // The number of days has no column of its own; DocumentLoaded works it out from the two dates.
    // Negative values are allowed so that a due date before the document date can be displayed,
    // although SiparisCheckBeforeSave holds the rule that refuses such an order.
    edtVadeGunu = current->Make<TNumberEdit>(QStringLiteral("edtVadeGunu"));
    edtVadeGunu->SetDecimalPlaces(0);
    edtVadeGunu->SetAllowNegative(true);
    edtVadeGunu->SetDisplayFormat(QStringLiteral("#,0"));
    edtVadeTarihi = current->Make<TDateEdit>(QStringLiteral("edtVadeTarihi"));
    current->Row(QStringLiteral("Vade Tarihi"), edtVadeTarihi, {edtVadeGunu});
    Bind(edtVadeTarihi, QStringLiteral("VADETARIHI")).SetCaption(QStringLiteral("Vade Tarihi"));
    edtTeslimTarihi =
        AddField<TDateEdit>(*current, QStringLiteral("edtTeslimTarihi"),
                            QStringLiteral("TESLIMTARIHI"), QStringLiteral("Teslim Tarihi"));

    current = &third;
    // Makes a choice with its binding and returns it, so the caller can then say how a position is
    // stored. Items are added in the order given, and the stored value depends on that order.
    auto combo = [&](const char *AName, const char *AColumn, const char *ACaption,
                     std::initializer_list<const char *> AItems) {
        QComboBox *box = AddField<QComboBox>(*current, QLatin1String(AName), QLatin1String(AColumn),
                                             QString::fromUtf8(ACaption));
        for (const char *item : AItems)
            box->addItem(QString::fromUtf8(item));
        return box;
    };
    // The stored flag is the position of the choice: true for "Hayır".
    cbxKDVDahil = combo("cbxKDVDahil", "ISKDVDAHIL", "KDV Dahil", {"Evet", "Hayır"});
    fBindings.Find(cbxKDVDahil)->ItemIndex(1);
    cbxOdemeTuru = combo("cbxOdemeTuru", "ISVADELI", "Ödeme Türü", {"Peşin", "Vadeli"});
    fBindings.Find(cbxOdemeTuru)->ItemIndex(1);
    cbxSatisTipi = combo("cbxSatisTipi", "SATISTIPI", "Satış Tipi", {"Toptan", "Perakende"});
    // Stores a letter instead of the position: the first choice, "Toptan", is T and the second,
    // "Perakende", is P.
    fBindings.Find(cbxSatisTipi)->Letters({QStringLiteral("T"), QStringLiteral("P")});
    // Created without items because the texts come from SiparisDurumTexts. Texts, letters and the
    // values of TSiparisDurumu must keep one order: position 1 is "Onay", stored as "O" and read
    // as TSiparisDurumu::Onay. ChosenDurum relies on this when it turns the position into a state.
    cbxDurumu = combo("cbxDurumu", "DURUMU", "Durumu", {});
    cbxDurumu->addItems(SiparisDurumTexts());
    fBindings.Find(cbxDurumu)->Letters(
        {QStringLiteral("A"), QStringLiteral("O"), QStringLiteral("K"), QStringLiteral("I")});
    chkIsOtomatik = AddField<QCheckBox>(*current, QStringLiteral("chkIsOtomatik"),
                                        QStringLiteral("ISOTOMATIK"), QStringLiteral("Otomatik"));
    // The mark for an automatic order is shown to the user but cannot be changed by hand.
    chkIsOtomatik->setEnabled(false);
    mMoAciklama = AddField<QPlainTextEdit>(*current, QStringLiteral("mMoAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    edtTalepID = current->Hidden(QStringLiteral("edtTalepID"));
    edtStokID = current->Hidden(QStringLiteral("edtStokID"));
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
}

// Fills the bottom panel with three columns: computed totals, the discounts the user enters, and
// the account's credit figures. As in BuildHeader, current selects the column the next amounts go
// to.
void TfrmSiparisKayit::BuildTotals() {
    const std::vector<QWidget *> columns = FieldColumns(pnlBottom, 3);
    TFieldGrid totals(columns[0]), discounts(columns[1]), credit(columns[2]);
    TFieldGrid *current = &totals;
    // With a column name the amount is bound to the order; with a null name it is only displayed
    // and nothing is stored. Negative values are accepted in both cases, as a balance or remaining
    // limit can fall below zero.
    auto amount = [&](const char *AName, const char *AColumn, const char *ACaption,
                      bool AReadOnly) {
        TNumberEdit *edit = nullptr;
        if (AColumn) {
            edit = AddField<TNumberEdit>(*current, QLatin1String(AName), QLatin1String(AColumn),
                                         QString::fromUtf8(ACaption));
        } else {
            edit = current->Make<TNumberEdit>(QLatin1String(AName));
            current->Row(QString::fromUtf8(ACaption), edit);
        }
        edit->SetDisplayFormat(QStringLiteral("#,##0.00"));
        edit->SetAllowNegative(true);
        edit->setReadOnly(AReadOnly);
        return edit;
    };
    // The four totals are read-only because ShowTotals writes them from the lines; a typed value
    // would be lost at the next calculation.
    edtAraToplam = amount("edtAraToplam", "ARATOPLAM", "Ara Toplam", true);
    edtIndTutar = amount("edtIndTutar", "INDIRIMTUTARI", "İndirim Toplamı", true);
    edtKDVTutar = amount("edtKDVTutar", "KDVTUTARI", "KDV Tutarı", true);
    edtToplamTutar = amount("edtToplamTutar", "TOPLAMTUTAR", "Genel Toplam", true);
    current = &discounts;
    edtFatIsk1 = amount("edtFatIsk1", "ISKONTO1", "İskonto 1", false);
    edtFatIsk2 = amount("edtFatIsk2", "ISKONTO2", "İskonto 2", false);
    edtFatIsk3 = amount("edtFatIsk3", "ISKONTO3", "İskonto 3", false);
    edtFatIskTL = amount("edtFatIskTL", "ISKONTOTUTAR", "İskonto TL", false);
    current = &credit;
    // These describe the account at the moment of viewing and not the order, so they have no
    // column.
    edtCariBakiye = amount("edtCariBakiye", nullptr, "Cari Bakiyesi", true);
    edtKrediLimiti = amount("edtKrediLimiti", nullptr, "Kredi Limiti", true);
    edtKullanilabilirLimit =
        amount("edtKullanilabilirLimit", nullptr, "Kullanılabilir Limit", true);
    chkMiktar = new QCheckBox(QStringLiteral("Ürün Girişinde Miktarları Birleştir"), pnlBottom);
    chkMiktar->setObjectName(QStringLiteral("chkMiktar"));
    discounts.Wide(chkMiktar);
    lblSiparisInfo = new QLabel(pnlBottom);
    lblSiparisInfo->setObjectName(QStringLiteral("lblSiparisInfo"));
    credit.Wide(lblSiparisInfo);
}

// Sets up the stock grid and its link to the document, then the line arithmetic, then the model
// page and the two floating discount panels. The steps depend on each other: the document must be
// bound before the line rows are built on it, and the line rows before the arithmetic.
void TfrmSiparisKayit::BuildGrids() {
    pgGrid->setTabText(0, QStringLiteral("Stok Kalemleri"));
    grdMain->SetColCount(colCount);
    const TGridEditor number = TGridEditor::Number;
    // Ties grid places to the fields of an order line. The places given 0 after the field name are
    // the ones ShownByDefault hides, so a column that is to become visible has to be changed in
    // both. The record ID, the delete mark and the row number have no entry here.
    std::vector<TLineColumn> columns{
        {colStokKodu, QStringLiteral("STOKKODU"), -1, TGridEditor::Text},
        {colStokAdi, QStringLiteral("STOKADI"), 200, TGridEditor::Text},
        {colMiktar, QStringLiteral("MIKTAR")},
        {colSBakiye, QStringLiteral("SIPBAKIYE"), -1, number, true},
        {colSbBakiye, QStringLiteral("DEPOBAKIYE"), -1, number, true},
        {colMrkBakiye, QStringLiteral("MERKEZBAKIYE"), -1, number, true},
        {colGnlBakiye, QStringLiteral("GENELBAKIYE"), -1, number, true},
        {colBirim, QStringLiteral("BIRIM"), -1, TGridEditor::DropDown},
        {colFiyat, QStringLiteral("BIRIMFIYATI"), -1, number, false, QStringLiteral("0,.###0")},
        {colKDV, QStringLiteral("KDV")},
        {colMalFazIsk, QStringLiteral("MALFAZISK"), 0},
        {colIskTutar, QStringLiteral("ISKONTOTUTAR"), 0},
        {colHariciIskYuzde, QStringLiteral("HARICIISKYUZDE"), 0},
        {colHariciIskTutar, QStringLiteral("HARICIISKTUTAR"), 0},
        {colUrunIskTutar, QStringLiteral("URUNISKONTOTUTAR"), 0, number, true},
        {colAltIskTutar, QStringLiteral("ALTISKONTOTUTAR"), 0, number, true},
        {colTutar, QStringLiteral("TUTAR"), -1, number, false, QStringLiteral("0,.#0")},
        {colKDVTutar, QStringLiteral("KDVTUTARI"), 0, number, true},
        {colIndTutar, QStringLiteral("INDIRIMTUTARI"), 0, number, true},
        {colToplamTutar, QStringLiteral("TOPLAMTUTAR"), 0, number, true},
        {colDovizTutari, QStringLiteral("DOVIZTUTARI"), 0, number, true, QStringLiteral("0,.#0")},
        {colDovizKuru, QStringLiteral("DOVIZKURU"), 0, number, true},
        {colDovizID, QStringLiteral("DOVIZID"), 0, number, true},
        {colMaliyetFiyati, QStringLiteral("MALIYETFIYATI"), -1, number, true,
         QStringLiteral("0,.###0")},
        {colStokID, QStringLiteral("STOKID"), 0, number, true},
        {colBirimID, QStringLiteral("BIRIMID"), 0, number, true},
        {colBirimCarpan, QStringLiteral("BIRIMCARPAN"), 0, number, true},
        {colPlasiyerID, QStringLiteral("PLASIYERID"), 0, number, true},
        {colOncekiMaliyet, QStringLiteral("ONCEKIMALIYETFIYATI"), -1, number, true,
         QStringLiteral("0,.###0")},
        {colMaliyetFarki, QStringLiteral("MALIYETFARKI"), -1, number, true},
        {colVade, QStringLiteral("VADE")},
        {colIlkFiyat, QStringLiteral("ILKFIYAT"), 0, number, true},
        {colHariciIskTop, QStringLiteral("HARICIINDIRIMTUTARI"), 0, number, true}};
    // The six discounts must occupy consecutive places: k = 0 ties colIsk1 to ISKONTO1 and k = 5
    // ties the place five further on to ISKONTO6.
    for (int k = 0; k < 6; ++k)
        columns.push_back({colIsk1 + k, QStringLiteral("ISKONTO%1").arg(k + 1)});
    // The column list is moved into the binding and must not be used after this call.
    BindDocument(SiparisKind(fHareketTipID), std::move(columns));
    // Row 0 holds the headings. Hidden places keep their heading and their values, because the
    // calculations still read them; only the width is set to 0.
    for (int c = 0; c < colCount; ++c) {
        grdMain->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        if (!ShownByDefault(c))
            grdMain->SetColWidth(c, 0);
    }
    grdMain->OnCellColor = [this](int ACol, int ARow) { return MaliyetCellColor(ACol, ARow); };
    // The form's rows name their stock (the product-on-product panel shows
    // the lines by code and name) and carry the balances read for them.
    QHash<int, QString> lineFields = SiparisLineFields();
    lineFields.insert(colStokKodu, QStringLiteral("STOKKODU"));
    lineFields.insert(colStokAdi, QStringLiteral("STOKADI"));
    lineFields.insert(colSbBakiye, QStringLiteral("DEPOBAKIYE"));
    lineFields.insert(colMrkBakiye, QStringLiteral("MERKEZBAKIYE"));
    lineFields.insert(colGnlBakiye, QStringLiteral("GENELBAKIYE"));
    // Gives the arithmetic access to the lines by grid place. The fields added above go beyond
    // what SiparisLineFields names, so code that reads rows through this object also finds the
    // stock's code, its name and the three balances.
    fLineRows = std::make_unique<TDocumentLineRows>(Document(), std::move(lineFields));
    // Works on the rows made just before, so fLineRows must exist first and live as long as the
    // arithmetic is used.
    fArithmetic = std::make_unique<TLineArithmetic>(*fLineRows, TLineColumns::Order());

    // This becomes the second page, index 1. FormCreate and pgGridChange address it by that
    // number, so a page inserted before it would break both.
    tbsModel = new QWidget(pgGrid);
    tbsModel->setObjectName(QStringLiteral("tbsModel"));
    pgGrid->addTab(tbsModel, QStringLiteral("Model Kalemleri"));
    auto *modelLayout = new QVBoxLayout(tbsModel);
    modelLayout->setContentsMargins(0, 0, 0, 0);
    grdModel = MakeGrid(tbsModel, "grdModel", colCount);
    for (int c = 0; c < colCount; ++c) {
        grdModel->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        // The model grid also leaves out the branch, centre and general balances, the previous
        // cost and the cost difference, which only the stock lines show.
        if (!ShownByDefault(c) || (c >= colSbBakiye && c <= colGnlBakiye) ||
            c == colOncekiMaliyet || c == colMaliyetFarki)
            grdModel->SetColWidth(c, 0);
    }
    modelLayout->addWidget(grdModel);

    // Both panels are children of the form itself so they can float over the grids. HidePanels
    // closes them and gives the rest of the form back to the user.
    pnlIskonto = FloatingPanel(this, "pnlIskonto", QStringLiteral("İSKONTO BİLGİLERİ"));
    pnlUrunIsk = FloatingPanel(this, "pnlUrunIsk", QStringLiteral("ÜRÜNE ÜRÜN İSKONTOSU"));
    grdUrunIsk = MakeGrid(pnlUrunIsk, "grdUrunIsk", TUrunIskontoControls::ucCount);
    SetUrunIskontoColumns(*grdUrunIsk);
}

// ---------------------------------------------------------------------------
// Creation, closing, keys

void TfrmSiparisKayit::FormCreate() {
    // One list for the program; a later order form replaces it.
    MerkezDepoSiparisList = std::make_unique<TMerkezDepoSiparisList>();
    // An empty setting converts to 0, so the cost option is off until it is set to another number.
    IsSiparisMaliyet =
        GetSetting(Connection(), QStringLiteral("SIPARISMALIYET")).trimmed().toInt() != 0;
    pgGrid->setTabVisible(1, true);
    // Model rows marked as deleted stay in the grid and are only filtered out of view by their
    // delete mark. EmptyGrid switches this filter off, so Clear has to turn it on again.
    grdModel->SetFilterColumn(colIsDelete);
    grdModel->SetFilterActive(true);
    grdModel->SetBoldMaroonHeader();
    iModelActiveRow = 1;
    // The table name and the code and date fields are set before the base class's FormCreate runs,
    // so that it finds them in place.
    fTableName = QStringLiteral("SIPARIS_MAIN");
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
    TfrmGridTanim::FormCreate();
    fFormVersion = 2;
}

void TfrmSiparisKayit::FormClose() {
    // An unfinished batch goes with the form.
    SiparisBatch.reset();
    TfrmGridTanim::FormClose();
}

// Hides both panels, unlocks the grids and the header and totals panels, and tells whether a panel
// had been open. It asks isHidden and not isVisible, since isVisible is also false while the form
// itself is not on screen.
bool TfrmSiparisKayit::HidePanels() {
    const bool shown = !pnlIskonto->isHidden() || !pnlUrunIsk->isHidden();
    pnlIskonto->hide();
    pnlUrunIsk->hide();
    for (QWidget *locked :
         {static_cast<QWidget *>(grdMain), static_cast<QWidget *>(grdModel), pnlBottom, pnlTop})
        locked->setEnabled(true);
    return shown;
}

bool TfrmSiparisKayit::FormKeyDown(QKeyEvent *AKey) {
    // HidePanels runs only for Escape because of the order of the two conditions. The key is
    // handed to the base form whether or not a panel was closed.
    if (AKey->key() == Qt::Key_Escape && HidePanels())
        grdMain->setFocus();
    return TfrmGridTanim::FormKeyDown(AKey);
}

void TfrmSiparisKayit::btnIskCloseClick() {
    // Read before HidePanels, which would make the answer false every time. Only an open discount
    // panel leads to a recalculation; closing the other panel changes no line here.
    const bool shown = !pnlIskonto->isHidden();
    HidePanels();
    // What the open panel worked out is dropped with it.
    if (shown && pgGrid->currentWidget() != tbsModel)
        CalculateRow(iActiveRow, true);
    else if (shown)
        CalculateModelRow(iModelActiveRow, true);
    // The focus returns to the grid of the current page, so the user goes on where the panel was
    // opened.
    if (pgGrid->currentWidget() == tbsModel) {
        grdModel->setEnabled(true);
        grdModel->setFocus();
    } else {
        grdMain->setFocus();
    }
}

void TfrmSiparisKayit::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    edtBelgeKodu->setFocus();
}

void TfrmSiparisKayit::btnSearchClick() {
    TfrmGridTanim::btnSearchClick();
    // Continues straight into the search behind the document code field, as if its button had been
    // pressed.
    edtBelgeKoduButtonClick();
}

TSiparisDurumu TfrmSiparisKayit::ChosenDurum() const {
    // With nothing chosen the index is -1, which is raised to 0 and read as open. The upper limit
    // 3 is the last state, cancelled.
    return TSiparisDurumu(qBound(0, cbxDurumu->currentIndex(), 3));
}

void TfrmSiparisKayit::pgGridChange(int AIndex) {
    // Back on the stock lines the models are spread into them again; on the
    // model page the header shows the model rows' totals.
    if (AIndex == 1)
        CalculateModelTotal();
    else
        FillModelStok();
    // The first empty row is looked up after the step above, since spreading the models can change
    // the stock lines. The conditional on the left of the assignment picks which of the two
    // active-row members receives the row, so the stock grid's position is kept while the model
    // page is used and the other way round.
    TDocumentGrid *grid = AIndex == 1 ? grdModel : grdMain;
    const int row = FirstEmptyRow(*grid, colStokID);
    (AIndex == 1 ? iModelActiveRow : iActiveRow) = row;
    grid->SetRow(row);
    grid->setFocus();
}

void TfrmSiparisKayit::mMoAciklamaExit() {
    // Leaving the notes, the last field of the header, moves the user to the first free stock
    // line, ready for entry.
    grdMain->SetRow(FirstEmptyRow(*grdMain, colStokKodu));
    grdMain->setFocus();
}

// ---------------------------------------------------------------------------
// A new order

void TfrmSiparisKayit::EmptyGrid(TDocumentGrid &AGrid) {
    // Brings a grid back to its blank state with the filter off. A caller that needs the filter
    // must switch it on afterwards, as Clear does for the model grid.
    AGrid.SetFilterActive(false);
    AGrid.ClearRows();
    // Row 0 is the heading, so 11 rows give ten empty lines to type into.
    AGrid.SetRowCount(11);
    AGrid.Renumber();
}

// Prepares a new order. Everything left from the previous one is emptied first, then the defaults
// are looked up: the warehouse, from it the cost centre and price type, and then the currency with
// its rate. The credit figures come last, when the account fields are already empty.
void TfrmSiparisKayit::Clear() {
    TfrmGridTanim::Clear();
    IsFillingSiparis = false;
    // Only a batch with lists left keeps filling from the head office.
    fIsMerkezDepoSiparis = fIsMerkezDepoSiparis && SiparisBatch && SiparisBatch->List().Count() > 0;
    if (MerkezDepoSiparisList)
        MerkezDepoSiparisList->Clear();
    // Resets the edit mark of the warehouse name, so text typed for the previous order does not
    // count as a change in this one.
    edtDepoAdi->setModified(false);
    EmptyGrid(*grdModel);
    grdModel->SetFilterActive(true);
    iModelActiveRow = 1;
    grdModel->SetRow(1);
    // The casts give all entries one pointer type, which the braced list needs: lookup edits and
    // plain line edits would otherwise not fit in the same list.
    for (QLineEdit *empty :
         {static_cast<QLineEdit *>(edtBelgeKodu), edtCariID, static_cast<QLineEdit *>(edtCariKodu),
          edtCariAdi, static_cast<QLineEdit *>(edtCariAdres), edtCariAdresID,
          static_cast<QLineEdit *>(edtCariYetkili), edtCariYetkiliID,
          static_cast<QLineEdit *>(edtPlasiyer), edtPlasiyerID, edtVergiD, edtVergiNo,
          edtFiyatTipID, static_cast<QLineEdit *>(edtFiyatTipi), edtTalepID})
        empty->clear();
    // Called after the account fields are emptied, so the e-invoice mark of the previous account
    // does not stay on the new order.
    MarkEInvoiceAccount();
    const QDate today = QDate::currentDate();
    for (TDateEdit *date : {edtBelgeTarihi, edtVadeTarihi, edtTeslimTarihi})
        date->SetDate(today);
    // All three dates are today, so the days to the due date are 0.
    edtVadeGunu->SetDecimal(TDecimal());
    chkIsOtomatik->setChecked(false);

    // The user's warehouse with its cost centre and price type.
    QString depoFiyatTipID;
    // Emptied before the lookup, so a user without a default warehouse starts with empty fields
    // and not with those of the last order.
    edtDepoID->clear();
    edtDepoAdi->clear();
    edtMasrafID->clear();
    edtMasrafMerkezi->clear();
    if (const TDefaults depo = GetDefaults(Connection(), QStringLiteral("D"));
        !depo.fID.isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = depo.fID.toLongLong();
        sp.Open();
        if (!sp.Eof()) {
            edtDepoID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
            edtDepoAdi->setText(sp.FieldByName(QStringLiteral("DEPOADI")).AsString());
            depoFiyatTipID = sp.FieldByName(QStringLiteral("FIYATTIPID")).AsString().trimmed();
            // An ID of 0 means none, like an empty field. The cost centre below is treated the
            // same way, which lets the fallback further down take over.
            if (depoFiyatTipID == QLatin1String("0"))
                depoFiyatTipID.clear();
            const QString masraf =
                sp.FieldByName(QStringLiteral("MASRAFMERKEZIID")).AsString().trimmed();
            if (!masraf.isEmpty() && masraf != QLatin1String("0")) {
                edtMasrafID->setText(masraf);
                edtMasrafMerkezi->setText(
                    sp.FieldByName(QStringLiteral("MASRAFMERKEZI")).AsString());
            }
        }
    }
    // When the warehouse gave no cost centre, or there is no default warehouse, the first row of
    // the cost centre list is taken. If that list is empty the fields stay empty and the user has
    // to choose.
    if (edtMasrafID->text().trimmed().isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_MASRAF_MERKEZI_LIST;1"));
        sp.Parameters.Refresh();
        sp.Open();
        if (!sp.Eof()) {
            edtMasrafID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
            edtMasrafMerkezi->setText(sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
        }
    }
    // Passes the warehouse's price type, or an empty text when it has none, so this must come
    // after the warehouse was read.
    ResolveFiyatTip(depoFiyatTipID);

    if (const TDefaults doviz = GetDefaults(Connection(), QStringLiteral("V"));
        !doviz.fID.isEmpty()) {
        edtDovizID->setText(doviz.fID);
        edtDovizAdi->setText(doviz.fAd);
        // GuncelKur may return no rate for the currency, so the field is written only when there
        // is one.
        if (const std::optional<TDecimal> kur = GuncelKur(doviz.fID))
            edtDovizKuru->SetDecimal(*kur);
    }
    // New orders start with "Hayır" for prices including VAT, wholesale and payment by term. The
    // positions refer to the item order given in BuildHeader.
    cbxKDVDahil->setCurrentIndex(1);
    cbxSatisTipi->setCurrentIndex(0);
    cbxOdemeTuru->setCurrentIndex(1);
    mMoAciklama->clear();
    cbxDurumu->setCurrentIndex(0);
    // Must agree with the choice set just before. The state rules compare the loaded state with
    // the chosen one, and a value left from the last order would make a new one look like a change
    // of state.
    fLoadedDurum = TSiparisDurumu::Acik;
    EmptyGrid(*grdUrunIsk);
    // The remembered cell colours belong to the previous order's lines and would otherwise appear
    // on the new ones.
    fMaliyetColors.clear();
    fFiyatColors.clear();
    GetKrediLimits();
}

// Completes the form after an order was read, with what is not held in its bound columns: the
// loaded state, the days to the due date, the account's marks and credit figures, the balances,
// the model lines and the colours.
void TfrmSiparisKayit::DocumentLoaded() {
    // The state is taken from the document's stored letter and kept apart from the choice box, so
    // that a later change by the user can be compared with it. An unknown letter is treated as
    // open, and the box is set to match.
    fLoadedDurum = SiparisDurumOf(Document().Text(QStringLiteral("DURUMU")));
    cbxDurumu->setCurrentIndex(int(fLoadedDurum));
    // A document dated 1 March and due on 31 March gives 30. A due date before the document date
    // gives a negative number.
    edtVadeGunu->SetDecimal(TDecimal(edtBelgeTarihi->Date().daysTo(edtVadeTarihi->Date())));
    MarkEInvoiceAccount();
    GetKrediLimits();
    ShowLoadedBalances();
    ShowModelLines();
    ShowTalepLink();
    // Colours every line by its cost, starting below the heading row. It stands after the balances
    // and model lines have been shown, so it sees the lines as the user will.
    for (int r = 1; r < grdMain->RowCount(); ++r)
        MaliyetColor(r);
}

// ---------------------------------------------------------------------------
// Totals

void TfrmSiparisKayit::CalculateTotal() {
    // The base form's own step runs first, then the arithmetic adds up the lines together with the
    // document's values, and the result goes to the totals boxes.
    TfrmGridTanim::CalculateTotal();
    ShowTotals(fArithmetic->CalculateTotal(DocumentValues()));
}

// Writes only the four read-only totals. The discounts the user typed next to them are left alone,
// so a recalculation does not overwrite an entry.
void TfrmSiparisKayit::ShowTotals(const TDocumentTotals &ATotals) {
    edtIndTutar->SetDecimal(ATotals.IndTutar);
    edtKDVTutar->SetDecimal(ATotals.KDVTutar);
    edtToplamTutar->SetDecimal(ATotals.ToplamTutar);
    edtAraToplam->SetDecimal(ATotals.AraToplam);
}
