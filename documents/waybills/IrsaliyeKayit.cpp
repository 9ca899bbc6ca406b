/*
 * Builds and runs the waybill form for the movement type given to its constructor. The constructor
 * makes the boxes, grids and bindings in an order where later steps use earlier ones, and ends
 * with FormCreate. The stock lines belong to the document; the arithmetic reaches them through
 * fLineRows, and its results return by RefreshLines to the grid and by ShowTotals to the boxes.
 * The model page is a second grid with the same column places, and its rows are spread into stock
 * lines when the user goes back to the stock page. Clear and SaveAs reset the loaded status and
 * the conversion record along with the boxes, so that a new waybill doesn't inherit them.
 */
#include "documents/waybills/IrsaliyeKayit.h"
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
#include "documents/common/GridLineRows.h"
#include "documents/common/HeaderEntry.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/ModelLines.h"
#include "documents/common/UrunIskonto.h"
#include "documents/waybills/IrsaliyeKind.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using F = TfrmIrsaliyeKayit;

// The headers of the 36 columns of both grids.
const char *const kHeaders[F::colCount] = {"No",
                                           "Stok Kodu",
                                           "ID",
                                           "IsDelete",
                                           "Stok Adı",
                                           "Miktar",
                                           "Birim",
                                           "Fiyat",
                                           "KDV",
                                           "İsk1",
                                           "İsk2",
                                           "İsk3",
                                           "İsk4",
                                           "İsk5",
                                           "İsk6",
                                           "MalFazİsk",
                                           "İskTutar",
                                           "HariciİskYuzde",
                                           "HariciIskTutar",
                                           "UrunIskTutar",
                                           "AltIskTutar",
                                           "Tutar",
                                           "KDV Tutar",
                                           "İnd.Tutar",
                                           "Toplam Tutar",
                                           "Döviz Tutarı",
                                           "Döviz Kuru",
                                           "DövizID",
                                           "M.Fiyatı",
                                           "StokID",
                                           "BirimID",
                                           "BirimCarpan",
                                           "PlasiyerID",
                                           "Vade",
                                           "",
                                           ""};

// The first test leans on the column order: everything up to the third discount is shown but for
// the ID and the delete mark. A column placed before colIsk3 therefore appears by itself, one
// placed after it only if named here. Hidden columns merely get a width of 0 and go on holding
// their values.
bool ShownByDefault(int ACol) {
    return (ACol <= F::colIsk3 && ACol != F::colID && ACol != F::colIsDelete) ||
           ACol == F::colAraToplam || ACol == F::colMaliyetFiyati || ACol == F::colVade;
}

} // namespace

TfrmIrsaliyeKayit::TfrmIrsaliyeKayit(int AHareketTipID, const QString &AFormName,
                                     const QString &ACaption, QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn), fHareketTipID(AHareketTipID) {
    setObjectName(AFormName);
    setWindowTitle(ACaption);
    // The table set in FormCreate is the same for every movement type, so the condition is what
    // names this form's own kind.
    fWhereCondition = {
        TFilterCondition{QStringLiteral("HAREKETTIPID"), QStringLiteral("="), AHareketTipID}};
    BuildHeader();
    BuildTotals();
    BuildGrids();
    BuildModelEntry();
    ConnectEntry();
    BuildPanels();
    BuildMenus();
    // The waybill page carries the kind's caption too.
    pgMain->setTabText(0, ACaption);
    // This comes last because it works on the boxes, grids and menus made above. Called from a
    // constructor, it runs this class's version even when the object is of a derived class.
    FormCreate();
}

// Defined here, where the types behind the owned line rows and arithmetic are complete, as their
// deletion needs.
TfrmIrsaliyeKayit::~TfrmIrsaliyeKayit() = default;

// The background that ColorCariTextBoxes gives the customer's code and name when the customer's
// ISEFATURA flag is set.
QColor TfrmIrsaliyeKayit::EFaturaColor() {
    return QColor(0xFF, 0xD9, 0xB3);
}

void TfrmIrsaliyeKayit::BuildHeader() {
    const std::vector<QWidget *> columns = FieldColumns(pnlTop, 3);
    TFieldGrid grid(columns[0]), second(columns[1]), third(columns[2]);
    // Both lambdas below capture this pointer by reference, so moving it to another column
    // redirects their later calls. The calls that name grid itself stay in the first column.
    TFieldGrid *current = &grid;
    edtBelgeKodu = AddField<TLookupEdit>(grid, QStringLiteral("edtBelgeKodu"),
                                         QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"));
    edtCariAdi = grid.Make<QLineEdit>(QStringLiteral("edtCariAdi"));
    edtCariAdi->setReadOnly(true);
    // The name belongs to the customer's record, so it is filled on loading but not written back
    // with the waybill.
    Bind(edtCariAdi, QStringLiteral("CARIADI")).SetCaption(QStringLiteral("Cari Adı")).LoadOnly();
    // Makes a name box with its ID box and hands out the field and both boxes through the
    // reference parameters, so the members are usable only after the call. The name's binding is
    // load-only, which leaves the ID as what the waybill stores.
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
    // AddField has already bound these two, so their bindings are looked up again to limit them to
    // loading. They are read-only as well, since an entry here would not be saved.
    for (QLineEdit *shown : {edtVergiD, edtVergiNo}) {
        fBindings.Find(shown)->LoadOnly();
        shown->setReadOnly(true);
    }
    edtBelgeTarihi =
        AddField<TDateEdit>(grid, QStringLiteral("edtBelgeTarihi"), QStringLiteral("BELGETARIHI"),
                            QStringLiteral("Belge Tarihi"));
    // The day count is given no column: it only stands beside the due date, and the date is what
    // is bound.
    edtVadeGunu = grid.Make<TNumberEdit>(QStringLiteral("edtVadeGunu"));
    edtVadeGunu->SetDecimalPlaces(0);
    edtVadeGunu->SetAllowNegative(true);
    edtVadeGunu->SetDisplayFormat(QStringLiteral("#,0"));
    edtVadeTarihi = grid.Make<TDateEdit>(QStringLiteral("edtVadeTarihi"));
    grid.Row(QStringLiteral("Vade Tarihi"), edtVadeTarihi, {edtVadeGunu});
    Bind(edtVadeTarihi, QStringLiteral("VADETARIHI")).SetCaption(QStringLiteral("Vade Tarihi"));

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
    // The rate box is made ahead of the currency lookup because it is passed to it as an extra for
    // the same row. It holds six decimals and shows four, so a rate of 34.123456 is kept whole
    // though 34.1235 is seen.
    edtDovizKuru = current->Make<TNumberEdit>(QStringLiteral("edtDovizKuru"));
    edtDovizKuru->SetDecimalPlaces(6);
    edtDovizKuru->SetDisplayFormat(QStringLiteral("#,##0.0000"));
    lookup(lkDoviz, edtDovizAdi, edtDovizID, "edtDovizAdi", "Döviz Tipi", "DOVIZADI", "edtDovizID",
           "DOVIZID", {edtDovizKuru});
    Bind(edtDovizKuru, QStringLiteral("DOVIZKURU")).SetCaption(QStringLiteral("Döviz Kuru"));
    lookup(lkFiyatTip, edtFiyatTipi, edtFiyatTipID, "edtFiyatTipi", "Fiyat Tipi", "FIYATTIPI",
           "edtFiyatTipID", "FIYATTIPID");

    current = &third;
    // Adds a bound choice to the current column. The bindings set on the results go by item place
    // or by letter, so the order of the items given here is part of what the stored values mean.
    auto combo = [&](const char *AName, const char *AColumn, const char *ACaption,
                     std::initializer_list<const char *> AItems) {
        QComboBox *box = AddField<QComboBox>(*current, QLatin1String(AName), QLatin1String(AColumn),
                                             QString::fromUtf8(ACaption));
        for (const char *item : AItems)
            box->addItem(QString::fromUtf8(item));
        return box;
    };
    // Not bound: the stored flag goes to and from the choice through the
    // waybill's own reading of it (TakeLines, DocumentLoaded).
    cbxKDVDahil = current->Make<QComboBox>(QStringLiteral("cbxKDVDahil"));
    cbxKDVDahil->addItems({QStringLiteral("Evet"), QStringLiteral("Hayır")});
    current->Row(QStringLiteral("KDV Dahil"), cbxKDVDahil);
    cbxOdemeTuru = combo("cbxOdemeTuru", "ISVADELI", "Ödeme Türü", {"Peşin", "Vadeli"});
    // Bound by place, with the same item that Clear selects for a new waybill.
    fBindings.Find(cbxOdemeTuru)->ItemIndex(1);
    cbxSatisTipi = combo("cbxSatisTipi", "SATISTIPI", "Satış Tipi", {"Toptan", "Perakende"});
    fBindings.Find(cbxSatisTipi)->Letters({QStringLiteral("T"), QStringLiteral("P")});
    cbxDurumu = combo("cbxDurumu", "DURUMU", "Durumu", {"Açık", "Kapalı", "Iptal"});
    // The letters pair with the items in order: the first is stored as A, the second as K, the
    // third as I. ChosenDurum turns the same places into the status, so moving an item would
    // change both readings.
    fBindings.Find(cbxDurumu)->Letters(
        {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("I")});
    cbxBozuk = combo("cbxBozuk", "ISBOZUK", "Sağ./Boz.", {"Sağlam", "Bozuk"});
    fBindings.Find(cbxBozuk)->ItemIndex(0);
    edtAracPlakaNo =
        AddField<QLineEdit>(*current, QStringLiteral("edtAracPlakaNo"),
                            QStringLiteral("ARACPLAKANO"), QStringLiteral("Araç Plaka No"));
    edtAkaryakitFisNo =
        AddField<QLineEdit>(*current, QStringLiteral("edtAkaryakitFisNo"),
                            QStringLiteral("AKARYAKITFISNO"), QStringLiteral("Akaryakıt Fiş No"));
    mMoAciklama = AddField<QPlainTextEdit>(*current, QStringLiteral("mMoAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    // These boxes hold state that the user doesn't see; Clear and SaveAs must empty edtTalepID
    // explicitly, as nobody could notice a leftover.
    edtTalepID = current->Hidden(QStringLiteral("edtTalepID"));
    edtStokID = current->Hidden(QStringLiteral("edtStokID"));
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
}

// The four totals are read-only because ShowTotals writes them from the arithmetic. The four
// discounts stay open to entry, and DocumentValues reads them again for each calculation, so they
// are its input and never its result.
void TfrmIrsaliyeKayit::BuildTotals() {
    const std::vector<QWidget *> columns = FieldColumns(pnlBottom, 2);
    TFieldGrid totals(columns[0]), discounts(columns[1]);
    TFieldGrid *current = &totals;
    auto amount = [&](const char *AName, const char *AColumn, const char *ACaption,
                      bool AReadOnly) {
        TNumberEdit *edit = AddField<TNumberEdit>(
            *current, QLatin1String(AName), QLatin1String(AColumn), QString::fromUtf8(ACaption));
        edit->SetDisplayFormat(QStringLiteral("#,##0.00"));
        edit->SetAllowNegative(true);
        edit->setReadOnly(AReadOnly);
        return edit;
    };
    edtAraToplam = amount("edtAraToplam", "ARATOPLAM", "Ara Toplam", true);
    edtIndTutar = amount("edtIndTutar", "INDIRIMTUTARI", "İndirim Toplamı", true);
    edtKDVTutar = amount("edtKDVTutar", "KDVTUTARI", "KDV Tutarı", true);
    edtToplamTutar = amount("edtToplamTutar", "TOPLAMTUTAR", "Genel Toplam", true);
    current = &discounts;
    edtFatIsk1 = amount("edtFatIsk1", "ISKONTO1", "İskonto 1", false);
    edtFatIsk2 = amount("edtFatIsk2", "ISKONTO2", "İskonto 2", false);
    edtFatIsk3 = amount("edtFatIsk3", "ISKONTO3", "İskonto 3", false);
    edtFatIskTL = amount("edtFatIskTL", "ISKONTOTUTAR", "İskonto TL", false);
    // This choice concerns the entry of lines and is given no column, so it isn't bound to the
    // waybill.
    chkMiktar = new QCheckBox(QStringLiteral("Ürün Girişinde Miktarları Birleştir"), pnlBottom);
    chkMiktar->setObjectName(QStringLiteral("chkMiktar"));
    discounts.Wide(chkMiktar);
}

void TfrmIrsaliyeKayit::BuildGrids() {
    pgGrid->setTabText(0, QStringLiteral("Stok Kalemleri"));
    grdMain->SetColCount(colCount);
    const TGridEditor number = TGridEditor::Number;
    // Ties the grid's places to the line fields of the document. A width of 0 takes a column out
    // of sight while its field still travels with the line, which is how the amounts behind the
    // calculation are carried. A field that the arithmetic needs must also stand in LineFields.
    std::vector<TLineColumn> columns{
        {colStokKodu, QStringLiteral("STOKKODU"), -1, TGridEditor::Text},
        {colStokAdi, QStringLiteral("STOKADI"), 200, TGridEditor::Text},
        {colMiktar, QStringLiteral("MIKTAR")},
        {colBirim, QStringLiteral("BIRIM"), -1, TGridEditor::DropDown},
        {colFiyat, QStringLiteral("BIRIMFIYATI"), -1, number, false, QStringLiteral("0,.###0")},
        {colKDV, QStringLiteral("KDV"), -1, number, true},
        {colMalFazIsk, QStringLiteral("MALFAZISK"), 0},
        {colIskTutar, QStringLiteral("ISKONTOTUTAR"), 0},
        {colHariciIskYuzde, QStringLiteral("HARICIISKYUZDE"), 0},
        {colHariciIskTutar, QStringLiteral("HARICIISKTUTAR"), 0},
        {colUrunIskTutar, QStringLiteral("URUNISKONTOTUTAR"), 0, number, true},
        {colAltIskTutar, QStringLiteral("ALTISKONTOTUTAR"), 0, number, true},
        {colAraToplam, QStringLiteral("TUTAR"), -1, number, false, QStringLiteral("0,.#0")},
        {colKDVTutar, QStringLiteral("KDVTUTARI"), 0, number, true},
        {colIndirimToplami, QStringLiteral("INDIRIMTUTARI"), 0, number, true},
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
        {colVade, QStringLiteral("VADE")},
        {colIlkFiyat, QStringLiteral("ILKFIYAT"), 0, number, true},
        {colHariciIskToplami, QStringLiteral("HARICIINDIRIMTUTARI"), 0, number, true}};
    // The six discounts lie side by side from colIsk1: k = 0 gives ISKONTO1, and k = 3 gives
    // ISKONTO4 with width 0, so that only the first three are seen.
    for (int k = 0; k < 6; ++k)
        columns.push_back({colIsk1 + k, QStringLiteral("ISKONTO%1").arg(k + 1), k < 3 ? -1 : 0});
    // The list is moved into the call and must not be used after it. The binding comes before the
    // line rows below, which are built on Document().
    BindDocument(IrsaliyeKind(fHareketTipID), std::move(columns));
    // Headers and hidden widths are set after the binding, so that they have the last word over
    // it.
    for (int c = 0; c < colCount; ++c) {
        grdMain->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        if (!ShownByDefault(c))
            grdMain->SetColWidth(c, 0);
    }
    // The rows come first, as the arithmetic is built on them. It addresses a value by its grid
    // place, which LineFields turns into a field name.
    fLineRows = std::make_unique<TDocumentLineRows>(Document(), LineFields());
    fArithmetic = std::make_unique<TLineArithmetic>(*fLineRows, TLineColumns::Waybill());

    tbsModel = new QWidget(pgGrid);
    tbsModel->setObjectName(QStringLiteral("tbsModel"));
    pgGrid->addTab(tbsModel, QStringLiteral("Model Kalemleri"));
    auto *modelLayout = new QVBoxLayout(tbsModel);
    modelLayout->setContentsMargins(0, 0, 0, 0);
    // The model grid isn't bound to the document. It takes the same columns and headers as the
    // stock grid so that code can read either one by the same places. Eleven rows are the header
    // and ten lines.
    grdModel = new TDocumentGrid(tbsModel);
    grdModel->setObjectName(QStringLiteral("grdModel"));
    grdModel->SetColCount(colCount);
    grdModel->SetRowCount(11);
    grdModel->SetAutoNumber(true);
    for (int c = 0; c < colCount; ++c) {
        grdModel->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        if (!ShownByDefault(c))
            grdModel->SetColWidth(c, 0);
    }
    // The common headers speak of stocks, so these two are replaced after the loop has written
    // them.
    grdModel->SetCells(colStokKodu, 0, QStringLiteral("Model Kodu"));
    grdModel->SetCells(colStokAdi, 0, QStringLiteral("Model Adı"));
    modelLayout->addWidget(grdModel);

    // The floating panels belong to the form itself, not to a page. HidePanels closes them and
    // gives the grids and header back to the user.
    pnlIskonto = FloatingPanel(this, "pnlIskonto", QStringLiteral("İSKONTO BİLGİLERİ"));
    pnlUrunIsk = FloatingPanel(this, "pnlUrunIsk", QStringLiteral("ÜRÜNE ÜRÜN İSKONTOSU"));
    grdUrunIsk = MakeGrid(pnlUrunIsk, "grdUrunIsk", TUrunIskontoControls::ucCount);

    popGrid->addSeparator();
    mnuTopluSiparisIrsaliyeDonusumu =
        popGrid->addAction(QStringLiteral("Toplu Sipariş İrsaliye Dönüşümü"));
    mnuTopluSiparisIrsaliyeDonusumu->setObjectName(
        QStringLiteral("mnuTopluSiparisIrsaliyeDonusumu"));
    // The conversions give the item its work; until then it stays hidden.
    mnuTopluSiparisIrsaliyeDonusumu->setVisible(false);
}

// The lambda fills the table on the first call, and later calls and other forms share it, so it
// must hold nothing that differs between kinds. Against the list in BuildGrids it adds the line
// number and leaves out the code, name and unit texts.
const QHash<int, QString> &TfrmIrsaliyeKayit::LineFields() {
    // The grid position of every line field; the amount, the cost price and
    // the base price are the lines' own, unsaved.
    static const QHash<int, QString> fields = [] {
        QHash<int, QString> f{{colNo, QStringLiteral("KALEMNO")},
                              {colMiktar, QStringLiteral("MIKTAR")},
                              {colFiyat, QStringLiteral("BIRIMFIYATI")},
                              {colKDV, QStringLiteral("KDV")},
                              {colMalFazIsk, QStringLiteral("MALFAZISK")},
                              {colIskTutar, QStringLiteral("ISKONTOTUTAR")},
                              {colHariciIskYuzde, QStringLiteral("HARICIISKYUZDE")},
                              {colHariciIskTutar, QStringLiteral("HARICIISKTUTAR")},
                              {colUrunIskTutar, QStringLiteral("URUNISKONTOTUTAR")},
                              {colAltIskTutar, QStringLiteral("ALTISKONTOTUTAR")},
                              {colAraToplam, QStringLiteral("TUTAR")},
                              {colKDVTutar, QStringLiteral("KDVTUTARI")},
                              {colIndirimToplami, QStringLiteral("INDIRIMTUTARI")},
                              {colToplamTutar, QStringLiteral("TOPLAMTUTAR")},
                              {colDovizTutari, QStringLiteral("DOVIZTUTARI")},
                              {colDovizKuru, QStringLiteral("DOVIZKURU")},
                              {colMaliyetFiyati, QStringLiteral("MALIYETFIYATI")},
                              {colDovizID, QStringLiteral("DOVIZID")},
                              {colStokID, QStringLiteral("STOKID")},
                              {colBirimID, QStringLiteral("BIRIMID")},
                              {colBirimCarpan, QStringLiteral("BIRIMCARPAN")},
                              {colPlasiyerID, QStringLiteral("PLASIYERID")},
                              {colVade, QStringLiteral("VADE")},
                              {colIlkFiyat, QStringLiteral("ILKFIYAT")},
                              {colHariciIskToplami, QStringLiteral("HARICIINDIRIMTUTARI")}};
        for (int k = 0; k < 6; ++k)
            f.insert(colIsk1 + k, QStringLiteral("ISKONTO%1").arg(k + 1));
        return f;
    }();
    return fields;
}

// ---------------------------------------------------------------------------
// Creation, keys, tabs

void TfrmIrsaliyeKayit::FormCreate() {
    edtAkaryakitFisNo->setVisible(true);
    edtAracPlakaNo->setVisible(true);
    pgGrid->setTabVisible(1, true);
    // The filter needs its column before it is switched on. A model row with 1 in the delete
    // column is then hidden but still in the grid, so code that walks the rows has to pass it by
    // itself.
    grdModel->SetFilterColumn(colIsDelete);
    grdModel->SetFilterActive(true);
    grdModel->SetBoldMaroonHeader();
    iModelActiveRow = 1;
    fTableName = QStringLiteral("IRSALIYE_MAIN");
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
    // The table name and the code and date boxes are set before the base's part runs, so that it
    // finds them ready.
    TfrmGridTanim::FormCreate();
}

// Tells whether a panel was open, which has to be read before both are hidden. isHidden is asked
// rather than isVisible because the latter is also false while the form itself isn't on screen.
// The grids and the header are enabled in either case, even if nothing was open.
bool TfrmIrsaliyeKayit::HidePanels() {
    const bool shown = !pnlIskonto->isHidden() || !pnlUrunIsk->isHidden();
    pnlIskonto->hide();
    pnlUrunIsk->hide();
    for (QWidget *locked :
         {static_cast<QWidget *>(grdMain), static_cast<QWidget *>(grdModel), pnlBottom, pnlTop})
        locked->setEnabled(true);
    return shown;
}

// True means that the key has been used up. Shift+F11 counts only while the menu item is visible.
// Escape is taken only if it closed a panel; with none open HidePanels returns false and the base
// gets the key.
bool TfrmIrsaliyeKayit::FormKeyDown(QKeyEvent *AKey) {
    if (AKey->key() == Qt::Key_F11 && AKey->modifiers() == Qt::ShiftModifier) {
        if (mnuTopluSiparisIrsaliyeDonusumu->isVisible()) {
            mnuTopluSiparisIrsaliyeDonusumu->trigger();
            return true;
        }
    } else if (AKey->key() == Qt::Key_Escape && HidePanels()) {
        grdMain->setFocus();
        return true;
    }
    return TfrmGridTanim::FormKeyDown(AKey);
}

void TfrmIrsaliyeKayit::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    // The focus is set after the base's part, so that it ends on the document code.
    edtBelgeKodu->setFocus();
}

// After the base's part the document code's own search is opened at once, as if its button had
// been pressed.
void TfrmIrsaliyeKayit::btnSearchClick() {
    TfrmGridTanim::btnSearchClick();
    edtBelgeKoduButtonClick();
}

// A box without a choice has the index -1, which the bounds turn into 0, open. The cast therefore
// gives one of the three statuses whatever the box holds.
TIrsaliyeDurumu TfrmIrsaliyeKayit::ChosenDurum() const {
    return TIrsaliyeDurumu(qBound(0, cbxDurumu->currentIndex(), 2));
}

// Totals or spreading come before the row is chosen, because spreading the models can fill stock
// lines and so move the first empty one. An index other than 1 is treated as the stock page.
void TfrmIrsaliyeKayit::pgGridChange(int AIndex) {
    // Back on the stock lines the models are spread into them again; on the
    // model page the header shows the model rows' totals.
    if (AIndex == 1)
        CalculateModelTotal();
    else
        FillModelStok();
    // The ID column serves both grids, as the model's ID stands where a line has its stock's. The
    // matching active row is set together with the grid's own row, so that entry goes on in the
    // line the user sees.
    TDocumentGrid *grid = AIndex == 1 ? grdModel : grdMain;
    const int row = FirstEmptyRow(*grid, colStokID);
    (AIndex == 1 ? iModelActiveRow : iActiveRow) = row;
    grid->SetRow(row);
    grid->setFocus();
}

// Leaving the notes leads on to the lines: the cursor goes to the first row without a stock code.
void TfrmIrsaliyeKayit::mMoAciklamaExit() {
    grdMain->SetRow(FirstEmptyRow(*grdMain, colStokKodu));
    grdMain->setFocus();
}

void TfrmIrsaliyeKayit::ColorCariTextBoxes(const QString &CariID) {
    // White stands for no customer, an unknown one and one without the flag, so the colour of the
    // customer before is wiped in these cases too. An empty ID, as Clear passes it, costs no
    // database call.
    QColor colour(Qt::white);
    if (!CariID.trimmed().isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_EFATURA_BROWSE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = CariID.trimmed().toLongLong();
        sp.Open();
        // The end is tested before the field is read, as an ID that isn't found gives no row.
        if (!sp.Eof() && sp.FieldByName(QStringLiteral("ISEFATURA")).AsBoolean())
            colour = EFaturaColor();
    }
    for (QLineEdit *box : {static_cast<QLineEdit *>(edtCariKodu), edtCariAdi}) {
        // The change is made on a copy of the box's palette, so its other colours stay as they
        // are.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, colour);
        box->setPalette(palette);
    }
}

// ---------------------------------------------------------------------------
// A new waybill and a copy as new

void TfrmIrsaliyeKayit::EmptyGrid(TDocumentGrid &AGrid) {
    // The filter goes off first, so that the clearing and numbering run without it. It stays off
    // afterwards; Clear switches it on again for the model grid.
    AGrid.SetFilterActive(false);
    AGrid.ClearRows();
    AGrid.SetRowCount(11);
    AGrid.Renumber();
}

// Prepares the form for a new waybill. After the base's part the boxes are emptied and then the
// defaults are filled in the order they depend on one another: the warehouse is read before the
// cost centre and the price type, since it can supply both.
void TfrmIrsaliyeKayit::Clear() {
    TfrmGridTanim::Clear();
    fTalepIadeID.clear();
    fTalepIadeBelgeTip.clear();
    ColorCariTextBoxes(QString());
    edtDepoAdi->setModified(false);
    EmptyGrid(*grdModel);
    grdModel->SetFilterActive(true);
    iModelActiveRow = 1;
    grdModel->SetRow(1);
    ClearDonusumRec(fDonusumRec);
    for (QLineEdit *empty :
         {static_cast<QLineEdit *>(edtBelgeKodu), edtCariID, static_cast<QLineEdit *>(edtCariKodu),
          edtCariAdi, edtCariAdresID, static_cast<QLineEdit *>(edtCariAdres),
          static_cast<QLineEdit *>(edtCariYetkili), edtCariYetkiliID,
          static_cast<QLineEdit *>(edtPlasiyer), edtPlasiyerID, edtVergiD, edtVergiNo,
          edtFiyatTipID, edtTalepID})
        empty->clear();
    // The property is kept beside the text and clear() doesn't touch it, so it is reset on its
    // own.
    edtTalepID->setProperty("Tag", 0);
    const QDate today = QDate::currentDate();
    // Both dates start on the same day with a day count of zero, so the three agree and the rule
    // that the due date may not precede the document date is met.
    edtBelgeTarihi->SetDate(today);
    edtVadeTarihi->SetDate(today);
    edtVadeGunu->SetDecimal(TDecimal());

    // The user's warehouse with its price type and cost centre; a missing
    // default leaves the boxes empty.
    QString depoFiyatTipID;
    for (QLineEdit *empty : {edtDepoID, static_cast<QLineEdit *>(edtDepoAdi), edtMasrafID,
                             static_cast<QLineEdit *>(edtMasrafMerkezi)})
        empty->clear();
    if (const TDefaults depo = GetDefaults(Connection(), QStringLiteral("D"));
        !depo.fID.isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = depo.fID.toLongLong();
        sp.Open();
        if (!sp.Eof()) {
            const TDataSet row = sp.Data();
            edtDepoID->setText(IdText(row, QStringLiteral("ID")));
            edtDepoAdi->setText(TextOf(row, QStringLiteral("DEPOADI")));
            // Only kept aside here: ResolveFiyatTip settles the price type further down, once the
            // warehouse has been read.
            depoFiyatTipID = IdText(row, QStringLiteral("FIYATTIPID"));
            edtMasrafID->setText(IdText(row, QStringLiteral("MASRAFMERKEZIID")));
            // The name is filled only together with an ID, as a name alone would show a cost
            // centre that the waybill doesn't have.
            if (!edtMasrafID->text().isEmpty())
                edtMasrafMerkezi->setText(TextOf(row, QStringLiteral("MASRAFMERKEZI")));
        }
    }
    // Reached with an empty ID when there is no default warehouse, when its row isn't found or
    // when it has no cost centre. The first row listed with @ISMERKEZ set is then taken; if there
    // is none, the boxes stay empty and the check before saving refuses the waybill.
    if (edtMasrafID->text().trimmed().isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_MASRAF_MERKEZI_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ISMERKEZ")) = true;
        sp.Open();
        if (!sp.Eof()) {
            edtMasrafID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
            edtMasrafMerkezi->setText(sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
        }
    }
    // Called in every case, with an empty ID if the warehouse gave no price type.
    ResolveFiyatTip(depoFiyatTipID);

    if (const TDefaults doviz = GetDefaults(Connection(), QStringLiteral("V"));
        !doviz.fID.isEmpty()) {
        // The ID and name come together from the user's default; without one the currency boxes
        // and the rate are left as they were.
        edtDovizID->setText(doviz.fID);
        edtDovizAdi->setText(doviz.fAd);
        // Without a current rate the box keeps the rate it had.
        if (const std::optional<TDecimal> kur = GuncelKur(doviz.fID))
            edtDovizKuru->SetDecimal(*kur);
    }
    // Fixed defaults: no company setting chooses them for a waybill.
    cbxKDVDahil->setCurrentIndex(1);
    cbxSatisTipi->setCurrentIndex(0);
    cbxOdemeTuru->setCurrentIndex(1);
    mMoAciklama->clear();
    cbxDurumu->setCurrentIndex(0);
    // Set together with the box, since the status rules compare the status loaded with the one
    // chosen. A leftover here would judge the new waybill by the one before it.
    fLoadedDurum = TIrsaliyeDurumu::Acik;
    cbxBozuk->setCurrentIndex(0);
    edtAkaryakitFisNo->clear();
    edtAracPlakaNo->clear();
    for (TNumberEdit *zero : {edtFatIsk1, edtFatIsk2, edtFatIsk3, edtFatIskTL, edtAraToplam,
                              edtIndTutar, edtKDVTutar, edtToplamTutar})
        zero->SetDecimal(TDecimal());
    EmptyGrid(*grdUrunIsk);
}

// Turns the waybill on screen into a new one. Answering no returns before anything is changed. The
// customer, the dates and the amounts aren't touched here, so the copy begins with them.
void TfrmIrsaliyeKayit::SaveAs() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    // Without an ID the form no longer stands for the stored waybill, and the code is emptied
    // because the copy needs one of its own.
    edtID->clear();
    edtBelgeKodu->clear();
    // The copy starts open even if it was made from a closed or cancelled waybill. The box and the
    // loaded status change together, and the request and conversion record go too, as they belong
    // to the source.
    cbxDurumu->setCurrentIndex(0);
    fLoadedDurum = TIrsaliyeDurumu::Acik;
    edtTalepID->clear();
    ClearDonusumRec(fDonusumRec);
    // The model lines become new ones before the base's part carries on with the copy.
    ModelLines().CopyAsNew();
    TfrmGridTanim::SaveAs();
}

// ---------------------------------------------------------------------------
// The arithmetic

int TfrmIrsaliyeKayit::ArithmeticRow(int AGridRow) const {
    // Grid rows and the rows of the arithmetic are numbered separately, so a row has to be
    // translated before it is handed over. CalculateRow takes a result that isn't above 0 as no
    // line.
    return ArithmeticRowOf(*grdMain, *fLineRows, Document().Lines(), AGridRow);
}

// The way back, over the same grid, line rows and document lines, for a row number that comes from
// the arithmetic.
int TfrmIrsaliyeKayit::GridRow(int AArithmeticRow) const {
    return GridRowOf(*grdMain, *fLineRows, Document().Lines(), AArithmeticRow);
}

// Gathers the header values that a calculation depends on. They are read from the boxes at each
// call and not kept, so a changed discount or rate takes effect with the next calculation and not
// before it.
TDocumentValues TfrmIrsaliyeKayit::DocumentValues() const {
    TDocumentValues values;
    values.FatIsk = {edtFatIsk1->Decimal(), edtFatIsk2->Decimal(), edtFatIsk3->Decimal()};
    values.FatIskTL = edtFatIskTL->Decimal();
    // The place in the box is first turned into the stored flag and then read from it, so that the
    // calculation sees the choice as a saved waybill would give it.
    values.KDVDahil = IrsaliyeKDVDahil(IrsaliyeStoredKDVDahil(cbxKDVDahil->currentIndex()));
    values.DovizKuru = edtDovizKuru->Decimal();
    return values;
}

// Recalculates one grid line and brings the screen up to date. A row with no line behind it skips
// the arithmetic, but the refresh and the number still follow. A caller working through several
// rows can pass false and total once at the end, as the total boxes are stale until then.
void TfrmIrsaliyeKayit::CalculateRow(int iRow, bool AutoCalcTotal) {
    if (const int row = ArithmeticRow(iRow); row > 0)
        fArithmetic->CalculateRow(row, DocumentValues());
    grdMain->RefreshLines();
    if (AutoCalcTotal)
        CalculateTotal();
    // Written straight into the cell after the refresh, from the grid row: row 3 is numbered 3.
    grdMain->SetCells(colNo, iRow, QString::number(iRow));
}

// Needed when a header value changes that enters every line. The totals come back from the same
// call, so CalculateTotal isn't run after it.
void TfrmIrsaliyeKayit::ReCalculateAllRow() {
    const TDocumentTotals totals = fArithmetic->ReCalculateAllRow(DocumentValues());
    grdMain->RefreshLines();
    ShowTotals(totals);
}

void TfrmIrsaliyeKayit::CalculateTotal() {
    TfrmGridTanim::CalculateTotal();
    // The lines aren't refreshed here, so a caller that has changed one refreshes the grid itself,
    // as CalculateRow does.
    ShowTotals(fArithmetic->CalculateTotal(DocumentValues()));
}

// Nothing is worked out here: the boxes show what the arithmetic handed over, so they agree with
// the lines only if the totals were taken after the last change.
void TfrmIrsaliyeKayit::ShowTotals(const TDocumentTotals &ATotals) {
    edtIndTutar->SetDecimal(ATotals.IndTutar);
    edtKDVTutar->SetDecimal(ATotals.KDVTutar);
    edtToplamTutar->SetDecimal(ATotals.ToplamTutar);
    edtAraToplam->SetDecimal(ATotals.AraToplam);
}

// The sale type decides which of a stock's two VAT rates applies. The arithmetic does the walking
// and calls back twice over: the first function finds the rate for a stock ID, the second shows
// the progress. The grid and the totals are refreshed once, after it has finished.
void TfrmIrsaliyeKayit::cbxSatisTipiChange() {
    // Read once and captured by value, so that all the lines get their rate from the same sale
    // type.
    const bool toptan = cbxSatisTipi->currentIndex() == 0;
    const TDocumentTotals totals = fArithmetic->ChangeVatClass(
        DocumentValues(),
        [this, toptan](const QString &AStokID) -> std::optional<TDecimal> {
            // Each request runs the procedure once, so a long waybill costs many calls, which is
            // why the progress is shown.
            TStoredProc sp(&Connection());
            sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@ID")) = AStokID.trimmed().toLongLong();
            sp.Open();
            // No value means that the stock wasn't found, which is different from a rate of 0.
            if (sp.Eof())
                return std::nullopt;
            return sp
                .FieldByName(toptan ? QStringLiteral("TOPTANKDV") : QStringLiteral("PERAKENDEKDV"))
                .AsDecimal();
        },
        [this](int APosition, int AMaximum) {
            // The maximum is set before the position, as a progress bar ignores a value outside
            // its range.
            pBar->setMaximum(AMaximum);
            pBar->setValue(APosition);
            // Lets the bar repaint while the loop holds the thread. User input is held back, so
            // that a key or click can't change the lines halfway through.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    grdMain->RefreshLines();
    ShowTotals(totals);
}

// ---------------------------------------------------------------------------
// The cost detail's target

bool TfrmIrsaliyeKayit::MaliyetHedefKDVDahil() const {
    // Goes through the stored flag as DocumentValues does, but asks whether the prices include
    // VAT, which is a function of its own and not to be exchanged for the other reading.
    return IrsaliyePricesIncludeVat(IrsaliyeStoredKDVDahil(cbxKDVDahil->currentIndex()));
}

TDocumentGrid *TfrmIrsaliyeKayit::MaliyetHedefGrid() const {
    // The stock grid is the target even while the model page is in front, as its lines are what
    // CalculateRow works on.
    return grdMain;
}

int TfrmIrsaliyeKayit::MaliyetHedefActiveRow() const {
    // The row that belongs to the stock grid above; the model grid keeps its own in
    // iModelActiveRow, and the two must not be mixed.
    return iActiveRow;
}

void TfrmIrsaliyeKayit::MaliyetHedefCalculateRow(int ARow) {
    // The totals are asked for as well, so that the header follows the changed line at once.
    CalculateRow(ARow, true);
}
