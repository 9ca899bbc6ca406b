/*
 * Builds the invoice form in code, binds its header, totals and line grid to the document, and
 * keeps the amounts in step with what the user edits. A changed discount, rounding or VAT choice
 * leads to the arithmetic object, which works on the document's lines with the header values that
 * DocumentValues gathers, and the sums come back through ShowTotals. Clear prepares a new invoice
 * from the user's default warehouse, price type and currency. Several rules, such as open columns,
 * menu entries and the side of the exchange rate, follow the movement type in fHareketTipID.
 */
#include "documents/invoices/FaturaKayit.h"
#include "core/config/Settings.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/session/CompanySettings.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/FormWidgets.h"
#include "documents/common/GridLineRows.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/ModelLines.h"
#include "documents/common/UrunIskonto.h"
#include "documents/common/UrunIskontoPanel.h"
#include "documents/invoices/FaturaKind.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using F = TfrmFaturaKayit;

// The line grid's headers, by column.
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
                                           "S.A.Fiyatı",
                                           "StokID",
                                           "BirimID",
                                           "BirimCarpan",
                                           "PlasiyerID",
                                           "Vade",
                                           "IlkFiyat",
                                           "HariciIskToplami",
                                           "Masraf Tutarı",
                                           "Açıklama",
                                           "Depo Adı",
                                           "DepoID",
                                           "SonKulTar",
                                           "Künye No",
                                           "Sevk Mik.",
                                           "Ağırlık",
                                           "Kesafet %"};

// The columns shown by default; every other one has width 0.
bool ShownByDefault(int ACol) {
    // The model grid uses this choice too, for the same column numbers. A new column stays hidden
    // in both grids until it is named here.
    switch (ACol) {
    case F::colNo:
    case F::colStokKodu:
    case F::colStokAdi:
    case F::colMiktar:
    case F::colBirim:
    case F::colFiyat:
    case F::colKDV:
    case F::colIsk1:
    case F::colIsk2:
    case F::colIsk3:
    case F::colIsk4:
    case F::colIsk5:
    case F::colIsk6:
    case F::colAraToplam:
    case F::colMaliyetFiyati:
    case F::colSatinalmaFiyati:
    case F::colVade:
    case F::colDepoAdi:
    case F::colKunyeNo:
        return true;
    default:
        return false;
    }
}

QPushButton *Button(QWidget *AParent, const char *AName, const QString &ACaption) {
    auto *button = new QPushButton(ACaption, AParent);
    button->setObjectName(QLatin1String(AName));
    return button;
}

} // namespace

// The builders run in a fixed order, since later ones use the widgets of earlier ones.
// ConnectHeader comes after them, so that filling the widgets while they are built does not run
// its handlers, and FormCreate comes last because it needs the grids and the header boxes. Calls
// made from a constructor reach this class's versions, not those of a class derived from it.
TfrmFaturaKayit::TfrmFaturaKayit(int AHareketTipID, const QString &AFormName,
                                 const QString &ACaption, const TFilter &AWhereCondition,
                                 QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn), fHareketTipID(AHareketTipID) {
    setObjectName(AFormName);
    setWindowTitle(ACaption);
    fWhereCondition = AWhereCondition;
    BuildHeader();
    BuildTotals();
    BuildGrids();
    BuildMenus();
    BuildLineEntry();
    BuildPanels();
    BuildModelEntry();
    BuildSubRecordPanels();
    BuildKunye();
    BuildGunSonu();
    ConnectHeader();
    FormCreate();
}

// Defaulted here, where the types held by fLineRows and fArithmetic are complete: a unique_ptr
// cannot destroy a type that is only declared.
TfrmFaturaKayit::~TfrmFaturaKayit() = default;

void TfrmFaturaKayit::BuildHeader() {
    TFieldGrid grid(pnlTop);
    edtBelgeKodu = AddField<TLookupEdit>(grid, QStringLiteral("edtBelgeKodu"),
                                         QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"));
    edtEFaturaKodu =
        AddField<TLookupEdit>(grid, QStringLiteral("edtEFaturaKodu"), QStringLiteral("EFATURAKODU"),
                              QStringLiteral("EFatura Kodu"));
    fBindings.Find(edtEFaturaKodu)->LoadOnly();

    edtCariAdi = grid.Make<QLineEdit>(QStringLiteral("edtCariAdi"));
    edtCariAdi->setReadOnly(true);
    // A long name is read whole in the hint.
    connect(edtCariAdi, &QLineEdit::textChanged, edtCariAdi, &QWidget::setToolTip);
    Bind(edtCariAdi, QStringLiteral("CARIADI")).SetCaption(QStringLiteral("Cari Adı")).LoadOnly();
    imgCari = grid.Make<QLabel>(QStringLiteral("imgCari"));
    // A lookup of the header: the name is shown only, the ID is the invoice's.
    const auto lookup = [&](TLookupField *&AField, TLookupEdit *&AName, QLineEdit *&AID,
                            const char *AEdit, const char *ACaption, const char *ANameColumn,
                            const char *AIDEdit, const char *AIDColumn,
                            std::initializer_list<QWidget *> AExtras = {}) {
        // Fills three members in one call: the lookup, its name box and its ID box. They are taken
        // by reference, so they can be used as soon as the call returns, as the Required call on
        // lkCari does.
        AField = &AddLookup(grid, QLatin1String(AEdit), QString::fromUtf8(ACaption),
                            QLatin1String(ANameColumn), QLatin1String(AIDEdit),
                            QLatin1String(AIDColumn), AExtras);
        AName = AField->NameEdit();
        AID = AField->IDEdit();
        AField->NameBinding().LoadOnly();
    };
    lookup(lkCari, edtCariKodu, edtCariID, "edtCariKodu", "Cari Kodu", "CARIKODU", "edtCariID",
           "CARIID", {edtCariAdi, imgCari});
    // The account and, further down, the warehouse are the lookups marked as required here, each
    // with its own message. The others are added without such a mark.
    lkCari->Required(QStringLiteral("Cari Seçimi Yapılmamış.!"));
    lookup(lkCariAdres, edtCariAdres, edtCariAdresID, "edtCariAdres", "Cari Adres", "ADRES",
           "edtCariAdresID", "CARIADRESID");
    lookup(lkCariYetkili, edtCariYetkili, edtCariYetkiliID, "edtCariYetkili", "Cari Yetkili",
           "YETKILIADISOYADI", "edtCariYetkiliID", "CARIYETKILIID");
    lookup(lkPlasiyer, edtPlasiyer, edtPlasiyerID, "edtPlasiyer", "Plasiyer", "PLASIYERADI",
           "edtPlasiyerID", "PLASIYERID");

    edtVergiD = AddField<QLineEdit>(grid, QStringLiteral("edtVergiD"),
                                    QStringLiteral("VERGIDAIRESI"), QStringLiteral("Vergi D."));
    edtVergiNo = AddField<QLineEdit>(grid, QStringLiteral("edtVergiNo"), QStringLiteral("VERGINO"),
                                     QStringLiteral("Vergi No"));
    // Tax office and number are shown here and cannot be typed. The invoice's own copy of them is
    // edited in the address panel, in edtAVergiDairesi and edtAVergiNo.
    for (QLineEdit *shown : {edtVergiD, edtVergiNo}) {
        fBindings.Find(shown)->LoadOnly();
        shown->setReadOnly(true);
    }

    edtBelgeTarihi =
        AddField<TDateEdit>(grid, QStringLiteral("edtBelgeTarihi"), QStringLiteral("BELGETARIHI"),
                            QStringLiteral("Belge Tarihi"));
    // A count of whole days that may be below zero. Only the due date beside it is bound to a
    // column here, the day count itself is not.
    edtVadeGunu = grid.Make<TNumberEdit>(QStringLiteral("edtVadeGunu"));
    edtVadeGunu->SetDecimalPlaces(0);
    edtVadeGunu->SetAllowNegative(true);
    edtVadeGunu->SetDisplayFormat(QStringLiteral("#,0"));
    edtVadeTarihi = grid.Make<TDateEdit>(QStringLiteral("edtVadeTarihi"));
    grid.Row(QStringLiteral("Vade Tarihi"), edtVadeTarihi, {edtVadeGunu});
    Bind(edtVadeTarihi, QStringLiteral("VADETARIHI")).SetCaption(QStringLiteral("Vade Tarihi"));

    lookup(lkDepo, edtDepoAdi, edtDepoID, "edtDepoAdi", "Depo Adı", "DEPOADI", "edtDepoID",
           "DEPOID");
    lkDepo->Required(QStringLiteral("Depo Seçimi Yapılmamış.!"));
    lookup(lkMasraf, edtMasrafMerkezi, edtMasrafID, "edtMasrafMerkezi", "Masraf Mrk.",
           "MASRAFMERKEZI", "edtMasrafID", "MASRAFMERKEZIID");

    // The rate is held to six places but displayed with four, so two rates that look the same on
    // the screen can differ in the last two places. DocumentValues passes on the box's value, not
    // the displayed text.
    edtDovizKuru = grid.Make<TNumberEdit>(QStringLiteral("edtDovizKuru"));
    edtDovizKuru->SetDecimalPlaces(6);
    edtDovizKuru->SetDisplayFormat(QStringLiteral("#,##0.0000"));
    lookup(lkDoviz, edtDovizAdi, edtDovizID, "edtDovizAdi", "Döviz Tipi", "DOVIZADI", "edtDovizID",
           "DOVIZID", {edtDovizKuru});
    // Without a default currency a new invoice keeps the rate it had.
    Bind(edtDovizKuru, QStringLiteral("DOVIZKURU"))
        .SetCaption(QStringLiteral("Döviz Kuru"))
        .KeepOnClear();
    lookup(lkFiyatTip, edtFiyatTipi, edtFiyatTipID, "edtFiyatTipi", "Fiyat Tipi", "FIYATTIPI",
           "edtFiyatTipID", "FIYATTIPID");

    auto combo = [&](const char *AName, const char *AColumn, const char *ACaption,
                     std::initializer_list<const char *> AItems) {
        // AddField gives back an object that converts to the widget and is not the pointer itself.
        // With auto, the variable would take that object's type, so the conversion is called by
        // name to get a plain QComboBox pointer.
        auto *box = AddField<QComboBox>(grid, QLatin1String(AName), QLatin1String(AColumn),
                                        QString::fromUtf8(ACaption))
                        .
                        operator QComboBox *();
        for (const char *item : AItems)
            box->addItem(QString::fromUtf8(item));
        return box;
    };
    cbxKDVDahil = combo("cbxKDVDahil", "ISKDVDAHIL", "KDV Dahil", {"Hayır", "Evet"});
    // The index given here and the one for the payment type below are those that Clear first picks
    // for a new invoice: 0 for "Hayır" and 1 for "Vadeli".
    fBindings.Find(cbxKDVDahil)->ItemIndex(0);
    cbxOdemeTuru = combo("cbxOdemeTuru", "ISVADELI", "Ödeme Türü", {"Peşin", "Vadeli"});
    fBindings.Find(cbxOdemeTuru)->ItemIndex(1);
    cbxSatisTipi = combo("cbxSatisTipi", "SATISTIPI", "Satış Tipi", {"Toptan", "Perakende"});
    // The letters stand in the order of the box's items, T for index 0 (Toptan) and P for index 1
    // (Perakende), so the two lists change together. cbxSatisTipiChange relies on index 1 being
    // Perakende.
    fBindings.Find(cbxSatisTipi)->Letters({QStringLiteral("T"), QStringLiteral("P")});
    mMoAciklama = AddField<QPlainTextEdit>(grid, QStringLiteral("mMoAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    edtAracPlakaNo =
        AddField<TLookupEdit>(grid, QStringLiteral("edtAracPlakaNo"), QStringLiteral("ARACPLAKANO"),
                              QStringLiteral("Araç Plaka No"));
    edtAracPlakaNo->hide();
    // LastCaption belongs to the row added last, so it is asked for before another row is made.
    // Later it would hide the caption of a different field.
    if (grid.LastCaption())
        grid.LastCaption()->hide();

    // This hidden box does more than hold a value: a text set in it runs edtStokIDChange, through
    // the connection made in ConnectHeader.
    edtStokID = grid.Hidden(QStringLiteral("edtStokID"));
    edtTalepID = grid.Hidden(QStringLiteral("edtTalepID"));
    edtGunSonuIlkTarih = grid.Make<TDateEdit>(QStringLiteral("edtGunSonuIlkTarih"));
    edtGunSonuSonTarih = grid.Make<TDateEdit>(QStringLiteral("edtGunSonuSonTarih"));
    edtGunSonuIlkTarih->hide();
    edtGunSonuSonTarih->hide();

    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;

    // The invoice's own copy of the address, opened from the grid menu.
    pnlAdres = FloatingPanel(this, "pnlAdres", QStringLiteral("Cari Adres Bilgileri"));
    TFieldGrid adres(pnlAdres);
    // Makes one text box of the address panel and adds its row at once, so the order of the calls
    // is the order on the panel. A length of 0 or less would leave the box without a limit of its
    // own.
    auto line = [&](const char *AName, const char *ACaption, int AMaxLength) {
        auto *edit = adres.Make<QLineEdit>(QLatin1String(AName));
        if (AMaxLength > 0)
            edit->setMaxLength(AMaxLength);
        adres.Row(QString::fromUtf8(ACaption), edit);
        return edit;
    };
    edtACariAdi = line("edtACariAdi", "Cari Adı", 100);
    edtAAdres = line("edtAAdres", "Adres", 255);
    edtAVergiNo = line("edtAVergiNo", "Vergi No", 20);
    edtAVergiDairesi = line("edtAVergiDairesi", "Vergi Dairesi", 20);
    edtAIl = line("edtAIl", "İl", 20);
    edtAIlce = line("edtAIlce", "İlçe", 20);
    edtAPostaKodu = line("edtAPostaKodu", "Posta Kodu", 6);
    edtATelefon = line("edtATelefon", "Telefon", 30);
    edtAFax = line("edtAFax", "Fax", 30);
    edtAAciklama = adres.Make<QPlainTextEdit>(QStringLiteral("edtAAciklama"));
    adres.Row(QStringLiteral("Açıklama"), edtAAciklama);
    edtAID = adres.Hidden(QStringLiteral("edtAID"));
    auto *btnAdresTemizle = Button(pnlAdres, "btnAdresTemizle", QStringLiteral("Temizle"));
    auto *btnAdresTamam = Button(pnlAdres, "btnAdresTamam", QStringLiteral("Tamam"));
    adres.Row(QString(), btnAdresTemizle, {btnAdresTamam});
    // Empties the texts only. The hidden edtAID keeps its value.
    connect(btnAdresTemizle, &QPushButton::clicked, this, [this] {
        for (QLineEdit *edit : {edtACariAdi, edtAAdres, edtAVergiNo, edtAVergiDairesi, edtAIl,
                                edtAIlce, edtAPostaKodu, edtATelefon, edtAFax})
            edit->clear();
        edtAAciklama->clear();
    });
    // Nothing is copied on "Tamam": the boxes themselves hold the address, so closing the panel is
    // all there is to do.
    connect(btnAdresTamam, &QPushButton::clicked, pnlAdres, &QWidget::hide);
}

void TfrmFaturaKayit::BuildTotals() {
    TFieldGrid grid(pnlBottom);
    auto amount = [&](const char *AName, const char *AColumn, const char *ACaption,
                      bool AReadOnly) {
        auto *edit = static_cast<TNumberEdit *>(AddField<TNumberEdit>(
            grid, QLatin1String(AName), QLatin1String(AColumn), QString::fromUtf8(ACaption)));
        edit->SetDisplayFormat(QStringLiteral("#,##0.00"));
        edit->SetAllowNegative(true);
        edit->setReadOnly(AReadOnly);
        return edit;
    };
    // Boxes made with true cannot be typed in. ShowTotals writes the four sums here and the
    // currency total, and btnTevkifatClick writes the withholding. Boxes made with false are the
    // user's input and reach the arithmetic through DocumentValues.
    edtAraToplam = amount("edtAraToplam", "ARATOPLAM", "Ara Toplam", true);
    edtIndTutar = amount("edtIndTutar", "INDIRIMTUTARI", "İndirim Toplamı", true);
    edtKDVTutar = amount("edtKDVTutar", "KDVTUTARI", "KDV Tutarı", true);
    edtToplamTutar = amount("edtToplamTutar", "TOPLAMTUTAR", "Genel Toplam", true);
    edtFatIsk1 = amount("edtFatIsk1", "ISKONTO1", "İskonto 1", false);
    edtFatIsk2 = amount("edtFatIsk2", "ISKONTO2", "İskonto 2", false);
    edtFatIsk3 = amount("edtFatIsk3", "ISKONTO3", "İskonto 3", false);
    edtFatIskTL = amount("edtFatIskTL", "ISKONTOTUTAR", "İskonto TL", false);
    edtMasrafTutari = amount("edtMasrafTutari", "MASRAFTUTARI", "Masraf Tutarı", true);
    edtYuvarlamaTutari = amount("edtYuvarlamaTutari", "YUVARLAMATUTARI", "Yuvarlama Tutarı", false);
    btnTevkifat = Button(pnlBottom, "btnTevkifat", QStringLiteral("..."));
    edtKDVTevkifati = amount("edtKDVTevkifati", "KDVTEVKIFATI", "KDV Tevkifatı", true);
    // The caption is remembered now, because LastCaption moves on when the next row is added. The
    // row counter has already moved past the withholding row, so the button is placed at
    // CurrentRow() - 1 to stand beside the amount. Caption, box and button are then hidden
    // together.
    QLabel *tevkifat = grid.LastCaption();
    grid.Layout()->addWidget(btnTevkifat, grid.CurrentRow() - 1, 2);
    edtKDVTevkifati->hide();
    btnTevkifat->hide();
    if (tevkifat)
        tevkifat->hide();
    edtArttirimTutari = amount("edtArttirimTutari", "ARTTIRIMTUTARI", "Arttırım Tutarı", false);
    edtDovizToplam = amount("edtDovizToplam", "DOVIZTUTARI", "Döviz Toplam", true);
    edtDovizToplam->hide();
    if (grid.LastCaption())
        grid.LastCaption()->hide();
    chkMiktar = new QCheckBox(QStringLiteral("Ürün Girişinde Miktarları Birleştir"), pnlBottom);
    chkMiktar->setObjectName(QStringLiteral("chkMiktar"));
    grid.Wide(chkMiktar);
}

void TfrmFaturaKayit::BuildGrids() {
    pgGrid->setTabText(0, QStringLiteral("Stok Kalemleri"));
    grdMain->SetColCount(colCount);
    // A width of 0 hides a column that still carries a value of the line, such as an ID, a unit
    // factor or a computed sum, for the arithmetic and the handlers to read. The flag after the
    // editor closes a column to typing; FormActivate opens some of these again. colNo, colID and
    // colIsDelete are not listed, so they get no document column name here.
    const TGridEditor number = TGridEditor::Number;
    const TGridEditor none = TGridEditor::None;
    std::vector<TLineColumn> columns{
        {colStokKodu, QStringLiteral("STOKKODU"), -1, TGridEditor::Text},
        {colStokAdi, QStringLiteral("STOKADI"), 200, TGridEditor::Text},
        {colMiktar, QStringLiteral("MIKTAR")},
        {colBirim, QStringLiteral("BIRIM"), -1, TGridEditor::DropDown},
        {colFiyat, QStringLiteral("BIRIMFIYATI")},
        {colKDV, QStringLiteral("KDV"), -1, TGridEditor::DropDown},
        {colIsk1, QStringLiteral("ISKONTO1")},
        {colIsk2, QStringLiteral("ISKONTO2")},
        {colIsk3, QStringLiteral("ISKONTO3")},
        {colIsk4, QStringLiteral("ISKONTO4"), -1, number, true},
        {colIsk5, QStringLiteral("ISKONTO5"), -1, number, true},
        {colIsk6, QStringLiteral("ISKONTO6"), -1, number, true},
        {colMalFazIsk, QStringLiteral("MALFAZISK"), 0},
        {colIskTutar, QStringLiteral("ISKONTOTUTAR"), 0, number, true, QStringLiteral("0,.#0")},
        {colHariciIskYuzde, QStringLiteral("HARICIISKYUZDE"), 0},
        {colHariciIskTutar, QStringLiteral("HARICIISKTUTAR"), 0},
        {colUrunIskTutar, QStringLiteral("URUNISKONTOTUTAR"), 0, number, true},
        {colAltIskTutar, QStringLiteral("ALTISKONTOTUTAR"), 0, number, true},
        {colAraToplam, QStringLiteral("ARATOPLAM"), -1, number, false, QStringLiteral("0,.#0")},
        {colKDVTutar, QStringLiteral("KDVTUTARI"), 0, number, true},
        {colIndirimToplami, QStringLiteral("INDIRIMTUTARI"), 0, number, true},
        {colToplamTutar, QStringLiteral("TOPLAMTUTAR"), 0, number, true},
        {colDovizTutari, QStringLiteral("DOVIZTUTARI"), 0, number, true, QStringLiteral("0,.#0")},
        {colDovizKuru, QStringLiteral("DOVIZKURU"), 0, number, true},
        {colDovizID, QStringLiteral("DOVIZID"), 0, number, true},
        {colMaliyetFiyati, QStringLiteral("MALIYETFIYATI"), -1, number, true},
        {colSatinalmaFiyati, QStringLiteral("SATINALMAFIYATI"), -1, number, true,
         QStringLiteral("0,.###0")},
        {colStokID, QStringLiteral("STOKID"), 0, number, true},
        {colBirimID, QStringLiteral("BIRIMID"), 0, number, true},
        {colBirimCarpan, QStringLiteral("BIRIMCARPAN"), 0, number, true},
        {colPlasiyerID, QStringLiteral("PLASIYERID"), 0, number, true},
        {colVade, QStringLiteral("VADE")},
        {colIlkFiyat, QStringLiteral("ILKFIYAT"), 0, number, true},
        {colHariciIskToplami, QStringLiteral("HARICIINDIRIMTUTARI"), 0, number, true},
        {colMasrafTutari, QStringLiteral("MASRAFTUTAR"), 0, number, true},
        {colAciklama, QStringLiteral("ACIKLAMA"), 0, TGridEditor::Text, true},
        {colDepoAdi, QStringLiteral("DEPOADI"), -1, none, true},
        {colDepoID, QStringLiteral("DEPOID"), 0, number, true},
        {colSonKullanmaTarihi, QStringLiteral("SONKULLANMATARIHI"), 0},
        {colKunyeNo, QStringLiteral("KUNYENO"), -1, TGridEditor::Text},
        {colSevkMiktari, QStringLiteral("SEVKMIKTARI"), 0},
        {colAgirlik, QStringLiteral("AGIRLIK"), 0},
        {colKesafetOrani, QStringLiteral("KESAFETORANI"), 0}};
    // The quick-sale invoice switches between a sale and a return: its
    // document carries the movement type the form is on.
    BindDocument(FaturaKind(IsHizliSatis() ? 0 : fHareketTipID), std::move(columns));
    // kHeaders is read by column number, so a new column needs its header at the same position in
    // that list. The widths are set after BindDocument, so a column that ShownByDefault leaves out
    // ends at 0 whatever width the list above gave it.
    for (int c = 0; c < colCount; ++c) {
        grdMain->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        if (!ShownByDefault(c))
            grdMain->SetColWidth(c, 0);
    }
    // The purchase price check comes first and wins over the second colour. That second test looks
    // at the row and not at the column, so one amount above or below 0 in colUrunIskTutar or
    // colMalFazIsk colours the whole line. An empty or unreadable cell counts as 0, and an invalid
    // QColor says that the cell has no colour of its own.
    grdMain->OnCellColor = [this](int ACol, int ARow) {
        if (const QColor price = SatinalmaKontrolColor(ACol, ARow); price.isValid())
            return price;
        const auto nonZero = [this, ARow](int ACell) {
            return TextToDecimalDef(grdMain->Cells(ACell, ARow), TDecimal()) != TDecimal();
        };
        if (nonZero(colUrunIskTutar) || nonZero(colMalFazIsk))
            return MalFazlasiColor();
        return QColor();
    };

    // Maps each grid column to the name of its document column, so that the row object can take a
    // column number and reach the field in the line.
    QHash<int, QString> names;
    for (const TLineColumn &c : fLineColumns)
        names.insert(c.Col, c.Column);
    // The last argument finds the expense details of a document line. They hang on the grid's
    // cells and not on the line, so the grid is searched for the row showing this line. Lines are
    // compared by address, which keeps two lines of equal content apart. A line without a grid
    // row, or with no details on it, gives a null pointer.
    fLineRows = std::make_unique<TDocumentLineRows>(
        Document(), names, [this](const TDocumentRow &ALine) -> const TMasrafDetayList * {
            for (int r = 1; r < grdMain->RowCount(); ++r) {
                // The number is checked at both ends before it is used as an index: a row that
                // shows no line of the document is passed over.
                const int line = grdMain->RowLine(r);
                if (line < 0 || line >= int(Document().Lines().size()) ||
                    &Document().Lines()[size_t(line)] != &ALine)
                    continue;
                // The copies taken here end with the return, and what keeps the list alive is the
                // shared pointer in the cell. The raw pointer is therefore good only until that
                // cell's object is replaced or cleared.
                const QVariant held = grdMain->Objects(colMasrafTutari, r);
                if (held.canConvert<std::shared_ptr<TMasrafDetayList>>())
                    return held.value<std::shared_ptr<TMasrafDetayList>>().get();
                return nullptr;
            }
            return nullptr;
        });
    fArithmetic = std::make_unique<TLineArithmetic>(*fLineRows, TLineColumns::Invoice());

    tbsModel = new QWidget(pgGrid);
    tbsModel->setObjectName(QStringLiteral("tbsModel"));
    pgGrid->addTab(tbsModel, QStringLiteral("Model Kalemleri"));
    auto *modelLayout = new QVBoxLayout(tbsModel);
    modelLayout->setContentsMargins(0, 0, 0, 0);
    // The model grid has the first 41 columns of the line grid, from "No" to "DepoID", under the
    // same numbers and headers. The col constants up to colDepoID therefore serve both grids.
    // Those after it, from colSonKullanmaTarihi on, have no column here.
    grdModel = MakeGrid(tbsModel, "grdModel", 41);
    for (int c = 0; c < 41; ++c) {
        grdModel->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        if (!ShownByDefault(c))
            grdModel->SetColWidth(c, 0);
    }
    modelLayout->addWidget(grdModel);

    // The panels that float over the grid while they are open.
    pnlIskonto = FloatingPanel(this, "pnlIskonto", QStringLiteral("İSKONTO BİLGİLERİ"));
    pnlUrunIsk = FloatingPanel(this, "pnlUrunIsk", QStringLiteral("ÜRÜNE ÜRÜN İSKONTOSU"));
    pnlMasraf = FloatingPanel(this, "pnlMasraf", QStringLiteral("MASRAF BİLGİLERİ"));
    pnlStokAciklama = FloatingPanel(this, "pnlStokAciklama", QStringLiteral("Açıklama"));
    pnlKunye = FloatingPanel(this, "pnlKunye", QStringLiteral("Künye Bilgileri"));

    // This grid starts hidden and acts as a store: DocumentValues reads the invoice's expenses
    // from it. grdMasrafDetay, with the same columns, lies in the expense panel.
    grdMasraf = MakeGrid(this, "grdMasraf", mcCount);
    grdMasraf->hide();
    grdMasrafDetay = MakeGrid(pnlMasraf, "grdMasrafDetay", mcCount);
    // Expense rows marked in mcIsDelete are filtered out of sight and stay in the grid. Code that
    // must reach all the rows turns the filter off first and back on afterwards, as SaveAs does.
    for (TDocumentGrid *expenses : {grdMasraf, grdMasrafDetay}) {
        expenses->SetFilterColumn(mcIsDelete);
        expenses->SetFilterActive(true);
    }
    grdUrunIsk = MakeGrid(pnlUrunIsk, "grdUrunIsk", ucCount);
    SetUrunIskontoColumns(*grdUrunIsk);
    grdSonKul = MakeGrid(this, "grdSonKul", 4);
    grdSonKul->hide();
    grdSeri = MakeGrid(this, "grdSeri", 4);
    grdSeri->hide();
    grdKunye = MakeGrid(pnlKunye, "grdKunye", 8);
}

void TfrmFaturaKayit::BuildMenus() {
    // Makes a menu entry that calls a member function inside Guarded. A null handler adds the
    // entry without connecting it, and an empty key leaves it without a shortcut.
    auto item = [this](QMenu *AMenu, const char *AName, const QString &ACaption,
                       const QKeySequence &AKey, void (TfrmFaturaKayit::*AHandler)()) {
        auto *action = AMenu->addAction(ACaption);
        action->setObjectName(QLatin1String(AName));
        if (!AKey.isEmpty())
            action->setShortcut(AKey);
        if (AHandler)
            connect(action, &QAction::triggered, this,
                    [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
        return action;
    };
    popGrid->addSeparator();
    skontoBilgileri1 = item(popGrid, "skontoBilgileri1", QStringLiteral("İskonto Bilgileri"),
                            QKeySequence(Qt::CTRL | Qt::Key_B), &F::skontoBilgileri1Click);
    rnernskontosu1 = item(popGrid, "rnernskontosu1", QStringLiteral("Ürüne Ürün İskontosu"),
                          QKeySequence(Qt::CTRL | Qt::Key_U), &F::rnernskontosu1Click);
    rnernskontosunuTemizle1 =
        item(popGrid, "rnernskontosunuTemizle1", QStringLiteral("Ürüne Ürün İskontolarını Temizle"),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U), &F::rnernskontosunuTemizle1Click);
    mnuAltSatirlaraUygula =
        item(popGrid, "mnuAltSatirlaraUygula", QStringLiteral("Alt Satırlara Uygula"),
             QKeySequence(Qt::CTRL | Qt::Key_K), &F::mnuAltSatirlaraUygulaClick);
    mnuAciklama = item(popGrid, "mnuAciklama", QStringLiteral("Açıklama"),
                       QKeySequence(Qt::CTRL | Qt::Key_Q), &F::mnuAciklamaClick);
    // A command whose key works anywhere on the form, not only while the
    // menu shows (AFormKey false: a key the form already uses elsewhere).
    auto command = [this](QMenu *AMenu, const char *AName, const QString &ACaption,
                          const QKeySequence &AKey, std::function<void()> AWork,
                          bool AFormKey = true) {
        auto *action = AMenu->addAction(ACaption);
        action->setObjectName(QLatin1String(AName));
        if (!AKey.isEmpty()) {
            action->setShortcut(AKey);
            if (AFormKey) {
                // With this context Qt looks at the widgets an action has been added to. Adding
                // the action to the form is what lets the key work while the focus is in one of
                // the form's child widgets. Without addAction it would belong to the menu alone.
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                addAction(action);
            }
        }
        // The work is caught by value, because AWork itself ends when this call returns while the
        // action can be triggered much later.
        connect(action, &QAction::triggered, this, [this, AWork] { Guarded(AWork); });
        return action;
    };
    const auto key = [](QKeyCombination AKey) { return QKeySequence(AKey); };
    mnuCariAdresBilgileri = command(
        popGrid, "mnuCariAdresBilgileri", QStringLiteral("Cari Adres Bilgileri"),
        key(Qt::CTRL | Qt::Key_J), [this] {
            // The size is settled first, because the centred position is worked out from the
            // panel's width and height.
            pnlAdres->adjustSize();
            pnlAdres->move((width() - pnlAdres->width()) / 2, (height() - pnlAdres->height()) / 2);
            pnlAdres->show();
            pnlAdres->raise();
            edtACariAdi->setFocus();
            edtACariAdi->selectAll();
        });
    mnuUrunSeriNumaralari =
        item(popGrid, "mnuUrunSeriNumaralari", QStringLiteral("Ürün Seri Numaraları"), {}, nullptr);
    mnuSatinalmaFiyat =
        item(popGrid, "mnuSatinalmaFiyat", QStringLiteral("Satınalma Fiyat Güncelle"),
             QKeySequence(Qt::ALT | Qt::Key_X), &F::mnuSatinalmaFiyatClick);
    mnuSatinalmaFiyatIskonto = item(
        popGrid, "mnuSatinalmaFiyatIskonto", QStringLiteral("Satınalma Fiyat ve İskonto Güncelle"),
        QKeySequence(Qt::CTRL | Qt::Key_X), &F::mnuSatinalmaFiyatIskontoClick);
    mnuFaturaMaliyetDetayi = item(popGrid, "mnuFaturaMaliyetDetayi",
                                  QStringLiteral("Fatura Maliyet Detayı"), {}, nullptr);
    FiyatlarGncelle1 = command(popGrid, "FiyatlarGncelle1", QStringLiteral("Fiyatları Güncelle"),
                               key(Qt::CTRL | Qt::Key_N), [this] { FiyatlarGncelle1Click(); });
    MaliyetleriGncelle1 =
        command(popGrid, "MaliyetleriGncelle1", QStringLiteral("Maliyetleri Güncelle"),
                key(Qt::CTRL | Qt::SHIFT | Qt::Key_M), [this] { MaliyetleriGncelle1Click(); });
    StokFiyatlar1 = command(popGrid, "StokFiyatlar1", QStringLiteral("Stok Fiyatları"),
                            QKeySequence(Qt::Key_F12), [this] { StokFiyatlar1Click(); });
    HzlGruplandrma1 =
        command(popGrid, "HzlGruplandrma1", QStringLiteral("Hızlı Gruplandırma"),
                key(Qt::CTRL | Qt::ALT | Qt::Key_G), [this] { HzlGruplandrma1Click(); });
    StokKartnaGit1 = command(popGrid, "StokKartnaGit1", QStringLiteral("Stok Kartına Git"),
                             key(Qt::CTRL | Qt::Key_S), [this] { StokKartnaGit1Click(); });
    CariKartnaGit1 = command(popGrid, "CariKartnaGit1", QStringLiteral("Cari Kartına Git"),
                             key(Qt::CTRL | Qt::Key_C), [this] { CariKartnaGit1Click(); });
    StokDvizTipi1 = command(popGrid, "StokDvizTipi1", QStringLiteral("Döviz Tipi"),
                            key(Qt::CTRL | Qt::Key_T), [this] { StokDvizTipi1Click(); });
    Plasiyer1 = command(popGrid, "Plasiyer1", QStringLiteral("Plasiyer"),
                        key(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { Plasiyer1Click(); });
    opluEtiketBasm1 = command(popGrid, "opluEtiketBasm1", QStringLiteral("Toplu Etiket Basımı"),
                              key(Qt::CTRL | Qt::Key_E), [this] { opluEtiketBasm1Click(); });
    Bakiyenceleme1 =
        command(popGrid, "Bakiyenceleme1", QStringLiteral("Depo Bakiyeleri"),
                key(Qt::CTRL | Qt::ALT | Qt::Key_B), [this] { Bakiyenceleme1Click(); });
    // Ctrl+F10 is the grid's own key for the same list.
    CariStokListesi1 = command(
        popGrid, "CariStokListesi1", QStringLiteral("Cari Stok Listesi"),
        key(Qt::CTRL | Qt::Key_F10), [this] { StokListesi(true); }, false);

    popGrid->addSeparator();
    mnuBelgeAktarimlari = popGrid->addMenu(QStringLiteral("Belge Aktarımları"));
    mnuBelgeAktarimlari->setObjectName(QStringLiteral("mnuBelgeAktarimlari"));
    // ATag is the kind of the target: 1 purchase, 2 sale, 3 purchase return, 4 sales return,
    // counted alike for invoices and dispatch notes. AIrsaliye chooses which of the two handlers
    // gets it. For the invoices the same numbers are movement types, which popGridPopupInvoice
    // compares with the form's own.
    auto transfer = [&](const char *AName, const char *ACaption, int ATag, bool AIrsaliye) {
        return command(
            mnuBelgeAktarimlari, AName, QString::fromUtf8(ACaption), {}, [this, ATag, AIrsaliye] {
                AIrsaliye ? AlrsaliyesineAktar1Click(ATag) : mnuSatisIadeFaturaClick(ATag);
            });
    };
    mnuAlisFaturasinaAktar = transfer("mnuAlisFaturasinaAktar", "Alış Faturasına Aktar", 1, false);
    mnuSatisFaturasinaAktar =
        transfer("mnuSatisFaturasinaAktar", "Satış Faturasına Aktar", 2, false);
    mnuAlisIadeFaturasinaAktar =
        transfer("mnuAlisIadeFaturasinaAktar", "Alış İade Faturasına Aktar", 3, false);
    mnuSatisIadeFaturasinaAktar =
        transfer("mnuSatisIadeFaturasinaAktar", "Satış İade Faturasına Aktar", 4, false);
    mnuAlisIrsaliyesineAktar =
        transfer("mnuAlisIrsaliyesineAktar", "Alış İrsaliyesine Aktar", 1, true);
    mnuSatisIrsaliyesineAktar =
        transfer("mnuSatisIrsaliyesineAktar", "Satış İrsaliyesine Aktar", 2, true);
    mnuAlisIadeIrsaliyesineAktar =
        transfer("mnuAlisIadeIrsaliyesineAktar", "Alış İade İrsaliyesine Aktar", 3, true);
    mnuSatisIadeIrsaliyesineAktar =
        transfer("mnuSatisIadeIrsaliyesineAktar", "Satış İade İrsaliyesine Aktar", 4, true);
    // Transfers to documents that are chosen by the name of their form. The name is made a QString
    // and caught by value, so the action has its own copy when it is triggered.
    auto saved = [&](const char *AName, const char *ACaption, const char *AForm) {
        const QString form = QLatin1String(AForm);
        return command(mnuBelgeAktarimlari, AName, QString::fromUtf8(ACaption), {},
                       [this, form] { KayitliBelgeAktar(form); });
    };
    DepoGiriFiineAktar2 =
        saved("DepoGiriFiineAktar2", "Depo Giriş Fişine Aktar", "frmDepoFisKayitGiris");
    DepokFiineAktar1 = saved("DepokFiineAktar1", "Depo Çıkış Fişine Aktar", "frmDepoFisKayitCikis");
    DepoTransferFiineAktar2 =
        saved("DepoTransferFiineAktar2", "Depo Transfer Fişine Aktar", "frmDepoFisKayitTransfer");
    SatnalmaFiyatListesineAktar1 =
        saved("SatnalmaFiyatListesineAktar1", "Satınalma Fiyat Listesine Aktar",
              "frmSatinalmaFiyatTanim");
    mnuTopluIrsaliyeFaturaDonusumu =
        item(popGrid, "mnuTopluIrsaliyeFaturaDonusumu",
             QStringLiteral("Toplu İrsaliye Fatura Dönüşümü"), {}, nullptr);
    mnuTopluSiparisFaturaDonusumu =
        item(popGrid, "mnuTopluSiparisFaturaDonusumu",
             QStringLiteral("Toplu Sipariş Fatura Dönüşümü"), {}, nullptr);
    // Both entries start hidden. Each time the menu opens, popGridPopupInvoice decides about
    // mnuFaturaMaliyetDetayi again and shows it on a purchase invoice.
    for (QAction *later : {mnuUrunSeriNumaralari, mnuFaturaMaliyetDetayi})
        later->setVisible(false);
    BuildDonusumMenu();
    BuildLineImportMenu();

    mnuRaporlar = popGrid->addMenu(QStringLiteral("Raporlar"));
    mnuRaporlar->setObjectName(QStringLiteral("mnuRaporlar"));
    auto report = [&](const char *AName, const char *ACaption, QKeyCombination AKey,
                      void (TfrmFaturaKayit::*AHandler)(), bool AFormKey = true) {
        // AHandler is a pointer to a member function, so it is called on this form from within the
        // lambda, and command puts the Guarded call around it.
        return command(
            mnuRaporlar, AName, QString::fromUtf8(ACaption), key(AKey),
            [this, AHandler] { (this->*AHandler)(); }, AFormKey);
    };
    StokMaliyetGemii1 = report("StokMaliyetGemii1", "Stok Maliyet Geçmişi",
                               Qt::CTRL | Qt::ALT | Qt::Key_H, &F::StokMaliyetGemii1Click);
    // Ctrl+Alt+I is the line grid's "İçeri Al" on the form.
    SipariHareketleri1 = report("SipariHareketleri1", "Sipariş Hareketleri",
                                Qt::CTRL | Qt::ALT | Qt::Key_I, &F::SipariHareketleri1Click, false);
    KDVMatrahRaporu1 = report("KDVMatrahRaporu1", "KDV Matrah Raporu", Qt::CTRL | Qt::Key_V,
                              &F::KDVMatrahRaporu1Click);
    GramajRaporu1 =
        report("GramajRaporu1", "Gramaj Raporu", Qt::CTRL | Qt::Key_G, &F::GramajRaporu1Click);
    GrupRaporu1 = report("GrupRaporu1", "Grup Raporu", Qt::CTRL | Qt::Key_H, &F::GrupRaporu1Click);
    GrupDetayRaporu1 = report("GrupDetayRaporu1", "Grup Detay Raporu",
                              Qt::CTRL | Qt::ALT | Qt::Key_P, &F::GrupDetayRaporu1Click);
    StokMiktarFiyatRaporu1 =
        report("StokMiktarFiyatRaporu1", "Stok Miktar Fiyat Raporu", Qt::CTRL | Qt::ALT | Qt::Key_M,
               &F::StokMiktarFiyatRaporu1Click);
    StokHareketRaporu1 = report("StokHareketRaporu1", "Stok Hareket Raporu", Qt::CTRL | Qt::Key_W,
                                &F::StokHareketRaporu1Click);
    connect(popGrid, &QMenu::aboutToShow, this, &F::popGridPopupInvoice);

    popModel = new QMenu(this);
    popModel->setObjectName(QStringLiteral("popModel"));
    skontoBilgileri2 = item(popModel, "skontoBilgileri2", QStringLiteral("İskonto Bilgileri"),
                            QKeySequence(Qt::CTRL | Qt::Key_B), &F::skontoBilgileri2Click);
    // The model grid's line tools; their keys are the line grid's too, so
    // they act while the model menu shows.
    MenuItem3 = command(
        popModel, "MenuItem3", QStringLiteral("Satır Ekle"), key(Qt::CTRL | Qt::Key_I),
        [this] { MenuItem3Click(); }, false);
    MenuItem4 = command(
        popModel, "MenuItem4", QStringLiteral("Satır Sil"), key(Qt::CTRL | Qt::Key_D),
        [this] { MenuItem4Click(); }, false);
    MenuItem6 = command(
        popModel, "MenuItem6", QStringLiteral("Dışarı At"), key(Qt::CTRL | Qt::ALT | Qt::Key_E),
        [this] { MenuItem6Click(); }, false);
    MenuItem7 = command(
        popModel, "MenuItem7", QStringLiteral("İçeri Al"), key(Qt::CTRL | Qt::ALT | Qt::Key_I),
        [this] { MenuItem7Click(); }, false);
    MenuItem8 = command(
        popModel, "MenuItem8", QStringLiteral("Excele Gönder"), key(Qt::CTRL | Qt::ALT | Qt::Key_X),
        [this] { MenuItem8Click(); }, false);
    MenuItem6->setVisible(false);
    MenuItem7->setVisible(false);
    CariKartnaGit2 = command(popModel, "CariKartnaGit2", QStringLiteral("Cari Kartına Git"), {},
                             [this] { CariKartnaGit1Click(); });
    MenuItem12 = command(
        popModel, "MenuItem12", QStringLiteral("Muhasebe Fişine Git"), key(Qt::CTRL | Qt::Key_M),
        [this] { MuhasebeFiineGit1Click(); }, false);
    MenuItem12->setVisible(false);
}

void TfrmFaturaKayit::ConnectHeader() {
    connect(btnTevkifat, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnTevkifatClick(); }); });
    connect(pgGrid, &QTabWidget::currentChanged, this,
            [this](int AIndex) { Guarded([this, AIndex] { pgGridChange(AIndex); }); });
    // textChanged is also sent for a text set by code, so filling the hidden box is enough to hand
    // over a stock. An emptied box is ignored. Qt sends no signal when the text stays the same, so
    // for the same stock to be taken twice in a row the box has to be emptied in between.
    connect(edtStokID, &QLineEdit::textChanged, this, [this] {
        if (!edtStokID->text().trimmed().isEmpty())
            Guarded([this] { edtStokIDChange(); });
    });
    // accepted starts as true, so a value is refused only when grdMainCellValidate returns false.
    // AValue is passed on by reference, which lets the check change the text that goes into the
    // cell.
    grdMain->OnCellValidate = [this](int ACol, int ARow, QString &AValue) {
        bool accepted = true;
        Guarded([&] { accepted = grdMainCellValidate(ACol, ARow, AValue); });
        return accepted;
    };
    // iActiveRow moves to the new row before grdMainCellChanging runs. A handler that needs the
    // row being left has to take it from AOldRow and not from iActiveRow.
    grdMain->OnCellChanging = [this](int AOldCol, int AOldRow, int ANewCol, int ANewRow) {
        iActiveRow = ANewRow;
        return grdMainCellChanging(AOldCol, AOldRow, ANewCol, ANewRow);
    };
    connect(grdMain, &TDocumentGrid::CellSelected, this,
            [this](int ACol, int ARow) { Guarded([=, this] { grdMainSelectCell(ACol, ARow); }); });
    connect(grdMain, &TDocumentGrid::ComboObjectChanged, this,
            [this](int ACol, int ARow, int AIndex, const QVariant &) {
                Guarded([=, this] { grdMainComboObjectChange(ACol, ARow, AIndex); });
            });
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) { return grdMainKeyDown(AKey); };
    // The model rows share the invoice discounts; the VAT choice reaches
    // them while their tab is in use.
    for (TNumberEdit *discount :
         {edtFatIsk1, edtFatIsk2, edtFatIsk3, edtFatIskTL, edtYuvarlamaTutari, edtArttirimTutari})
        connect(discount, &TNumberEdit::editingFinished, this,
                [this] { Guarded([this] { ReCalculateDocument(true); }); });
    // Qt sends activated only for a choice made by the user. Setting the index from code, as Clear
    // does, starts no recalculation here, so code that changes the VAT choice or the sale type has
    // to see to the amounts itself.
    connect(cbxKDVDahil, &QComboBox::activated, this,
            [this] { Guarded([this] { ReCalculateDocument(pgGrid->currentIndex() == 1); }); });
    connect(cbxSatisTipi, &QComboBox::activated, this,
            [this] { Guarded([this] { cbxSatisTipiChange(); }); });
    ConnectHeaderEntry();
}

// ---------------------------------------------------------------------------
// Creation and activation

void TfrmFaturaKayit::FormCreate() {
    pgGrid->setTabVisible(1, true);
    // The model grid hides the rows marked in colIsDelete. EmptyGrid switches this filter off,
    // which is why Clear has to switch it on again.
    grdModel->SetFilterColumn(colIsDelete);
    grdModel->SetFilterActive(true);
    grdModel->SetBoldMaroonHeader();
    iModelActiveRow = 1;
    edtGunSonuIlkTarih->SetDate(QDate::currentDate());
    edtGunSonuSonTarih->SetDate(QDate::currentDate());
    bool known = false;
    // A setting that is missing or not a whole number gives 20. Any number that can be read is
    // taken as it stands, 0 included.
    const int length =
        ReadIni(QStringLiteral("DB"), QStringLiteral("GOSTERGEUZUNLUGU")).toInt(&known);
    GostergeUzunlugu = known ? length : 20;
    IsShowSaveMessage = true;
    iMActiveRow = 1;
    iMDetayActiveRow = 1;
    fTableName = QStringLiteral("FATURA_MAIN");
    for (TDocumentGrid *expenses : {grdMasraf, grdMasrafDetay}) {
        expenses->SetFilterColumn(mcIsDelete);
        expenses->SetFilterActive(true);
    }
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
    ApplyColumnRules();
    // The base's part runs last, so that it finds the table name, the code and date boxes, the
    // filters and the column rules already in place.
    TfrmGridTanim::FormCreate();
}

void TfrmFaturaKayit::ApplyColumnRules() {
    // Prices are priced with their VAT rate by the ledger: with the ledger on,
    // the rate is the stock's and not the line's to change.
    grdMain->SetColumnReadOnly(colKDV, GetSetting(Connection(), QStringLiteral("MUHASEBE")) ==
                                           QLatin1String("1"));
    // Types 1 and 4 are the purchase and the sales return, the two of the four plain invoices in
    // which goods come in. For them the three columns are 64 wide and can be typed in; for any
    // other type they are hidden and closed.
    const bool dispatch = fHareketTipID == 1 || fHareketTipID == 4;
    for (int c : {colSevkMiktari, colAgirlik, colKesafetOrani}) {
        grdMain->SetColWidth(c, dispatch ? 64 : 0);
        grdMain->SetColumnReadOnly(c, !dispatch);
    }
}

void TfrmFaturaKayit::FormActivate() {
    TfrmGridTanim::FormActivate();
    // BuildGrids makes these columns read-only. Those that are visible when the form is activated
    // are opened for typing, while a hidden one stays closed, so making a column visible is what
    // makes it editable at the next activation.
    for (int c : {colIsk4, colIsk5, colIsk6, colIskTutar, colAciklama})
        if (grdMain->ColWidth(c) > 0)
            grdMain->SetColumnReadOnly(c, false);
}

// ---------------------------------------------------------------------------
// A new invoice

void TfrmFaturaKayit::EmptyGrid(TDocumentGrid &AGrid) {
    // The filter is turned off first, so that rows it hides are emptied too, and it stays off: a
    // caller whose grid is filtered turns it on again. The 11 rows are the header row and ten
    // empty lines.
    AGrid.SetFilterActive(false);
    AGrid.ClearRows();
    AGrid.SetRowCount(11);
    AGrid.Renumber();
}

// Prepares the form for a new invoice, and the order counts. The model grid and the objects on the
// line rows are dealt with while the old rows are still there, then the base clears its part, and
// only after that are the defaults filled in, so that the base cannot wipe them again.
void TfrmFaturaKayit::Clear() {
    fTalepIadeID.clear();
    fTalepIadeBelgeTip.clear();
    ColorCariTextBoxes(QString());
    bKunyeSorgulandi = false;
    edtDepoAdi->setModified(false);

    EmptyGrid(*grdModel);
    grdModel->SetFilterActive(true);
    grdModel->SelectCell(1, 1);
    iModelActiveRow = 1;

    // The serial numbers and tags hang on the rows: they go with them.
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        grdMain->SetObjects(colNo, r, QVariant());
        grdMain->SetObjects(colKunyeNo, r, QVariant());
    }
    TfrmGridTanim::Clear();
    ClearDonusumRec(fDonusumRec);

    imgCari->clear();
    edtTalepID->clear();
    edtTalepID->setProperty("Tag", 0);
    edtBelgeTarihi->SetDate(QDate::currentDate());
    edtVadeTarihi->SetDate(QDate::currentDate());
    for (TNumberEdit *zero : {edtVadeGunu, edtYuvarlamaTutari, edtMasrafTutari, edtFatIsk1,
                              edtFatIsk2, edtFatIsk3, edtFatIskTL, edtAraToplam, edtIndTutar,
                              edtKDVTutar, edtKDVTevkifati, edtToplamTutar, edtArttirimTutari})
        zero->SetDecimal(TDecimal());

    // The user's warehouse, with its cost centre and price type.
    const TDefaults depo = GetDefaults(Connection(), QStringLiteral("D"));
    // The warehouse's record is read because its price type and cost centre are wanted besides its
    // name. Without a default warehouse, or when the record is not found, none of these boxes is
    // filled here.
    if (!depo.fID.trimmed().isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = depo.fID;
        sp.Open();
        if (!sp.Eof()) {
            edtDepoID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
            edtDepoAdi->setText(sp.FieldByName(QStringLiteral("DEPOADI")).AsString());
            const QString fiyatTip = sp.FieldByName(QStringLiteral("FIYATTIPID")).AsString();
            // A price type of "0" means that none is set. The box is left empty for it, and
            // ResolveFiyatTip then looks for the valid type of the invoice's side.
            edtFiyatTipID->setText(fiyatTip == QLatin1String("0") ? QString() : fiyatTip);
            const QString masraf = sp.FieldByName(QStringLiteral("MASRAFMERKEZIID")).AsString();
            if (!masraf.isEmpty() && masraf != QLatin1String("0")) {
                edtMasrafID->setText(masraf);
                edtMasrafMerkezi->setText(
                    sp.FieldByName(QStringLiteral("MASRAFMERKEZI")).AsString());
            }
        }
    }
    // Only when the warehouse brought no cost centre. The first row of the list asked for with
    // @ISMERKEZ fills in, and if the list is empty the invoice starts without one.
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
    // Called even when the warehouse gave a type, because only its ID has been set so far; the
    // name in edtFiyatTipi is filled in by this call.
    ResolveFiyatTip(edtFiyatTipID->text());

    const TDefaults doviz = GetDefaults(Connection(), QStringLiteral("V"));
    edtDovizID->setText(doviz.fID);
    edtDovizAdi->setText(doviz.fAd);
    // The rate is also left untouched when the default currency has no current rate, since
    // GuncelKur then gives no value to set.
    if (!doviz.fID.trimmed().isEmpty())
        if (const std::optional<TDecimal> kur = GuncelKur(doviz.fID))
            edtDovizKuru->SetDecimal(*kur);

    cbxKDVDahil->setCurrentIndex(0);
    cbxOdemeTuru->setCurrentIndex(1);
    // Reads a setting as a whole number. One that is missing, empty or not a number gives
    // ADefault, so a stored 0 and a missing setting are told apart.
    const auto setting = [this](const char *AName, int ADefault) {
        bool ok = false;
        const int value = GetSetting(Connection(), QLatin1String(AName)).trimmed().toInt(&ok);
        return ok ? value : ADefault;
    };
    // For a sale and for type 75 the settings replace the defaults just set. SATISFATURAKDV is the
    // index in the box itself, and a number outside its items falls back to 0, so with the two
    // items "Hayır" and "Evet" a setting of 2 gives "Hayır".
    if (fHareketTipID == 2 || fHareketTipID == 75) {
        const int kdv = setting("SATISFATURAKDV", 0);
        cbxKDVDahil->setCurrentIndex(kdv >= 0 && kdv < cbxKDVDahil->count() ? kdv : 0);
        // These two settings count the other way round from the boxes. SATISFATURAODEMETURU 1
        // picks index 0 (Peşin) and any other number index 1 (Vadeli); SATISFATURASATISTIPI 0
        // picks index 1 (Perakende) and any other number index 0 (Toptan). When the payment
        // setting is missing, its default of 1 gives Peşin, and not the Vadeli set above.
        cbxOdemeTuru->setCurrentIndex(setting("SATISFATURAODEMETURU", 1) == 1 ? 0 : 1);
        cbxSatisTipi->setCurrentIndex(setting("SATISFATURASATISTIPI", 1) == 0 ? 1 : 0);
    } else {
        cbxSatisTipi->setCurrentIndex(0);
    }

    mMoAciklama->clear();
    for (TDocumentGrid *grid : {grdMasraf, grdMasrafDetay, grdUrunIsk, grdKunye})
        EmptyGrid(*grid);
    // EmptyGrid left the filters off. The expense grids get theirs back here, as the model grid
    // did above.
    for (TDocumentGrid *expenses : {grdMasraf, grdMasrafDetay})
        expenses->SetFilterActive(true);
    // Worked out from the expense rows, so it has to follow the loop that empties them. Before it,
    // the expenses of the previous invoice would still be counted.
    edtMasrafTutari->SetDecimal(KDVHaricGenelToplamaDahilMaliyetTutar());
    iActiveRow = 1;
}

void TfrmFaturaKayit::ResolveFiyatTip(const QString &AFiyatTipID) {
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
    sp.Parameters.Refresh();
    // Purchases and purchase returns ignore the type passed in and ask for the valid purchase
    // type: type 3 called with ID 7 still asks for "A". Other movements ask for the given ID, or
    // for the valid sales type "S" when there is none.
    const bool purchase = fHareketTipID == 1 || fHareketTipID == 3;
    if (!purchase && !AFiyatTipID.trimmed().isEmpty()) {
        sp.ParamByName(QStringLiteral("@ID")) = AFiyatTipID;
    } else {
        sp.ParamByName(QStringLiteral("@ALISSATIS")) =
            purchase ? QStringLiteral("A") : QStringLiteral("S");
        sp.ParamByName(QStringLiteral("@GECERLIFIYAT")) = QStringLiteral("E");
    }
    sp.Open();
    // When nothing is found, both boxes keep what they held.
    if (sp.Eof())
        return;
    edtFiyatTipID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
    edtFiyatTipi->setText(sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
}

// The side of the exchange rate: "A" for types 1, 3 and 37, "S" for 2, 4, 36 and 75. For any other
// type the text is empty, and GuncelKur then leaves @ALISSATIS out of the call instead of sending
// an empty value.
QString TfrmFaturaKayit::KurAlisSatis() const {
    switch (fHareketTipID) {
    case 1:
    case 3:
    case 37:
        return QStringLiteral("A");
    case 2:
    case 4:
    case 36:
    case 75:
        return QStringLiteral("S");
    default:
        return QString();
    }
}

// Gives no value when the currency has no current rate, which is not the same as a rate of 0. The
// caller can then keep the rate it has.
std::optional<TDecimal> TfrmFaturaKayit::GuncelKur(const QString &ADovizID) {
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
    sp.Parameters.Refresh();
    if (const QString side = KurAlisSatis(); !side.isEmpty())
        sp.ParamByName(QStringLiteral("@ALISSATIS")) = side;
    sp.ParamByName(QStringLiteral("@DOVIZID")) = ADovizID;
    sp.Open();
    if (sp.Eof())
        return std::nullopt;
    return sp.FieldByName(QStringLiteral("DOVIZKURU")).AsDecimal();
}

void TfrmFaturaKayit::SaveAs() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    // The ID, both codes, the request ID and fDonusumRec belong to the invoice that was loaded.
    // They are dropped before the base goes on, since the copy would otherwise carry the identity
    // and the links of the original. Answering no leaves all of them in place.
    edtID->clear();
    edtBelgeKodu->clear();
    edtEFaturaKodu->clear();
    edtTalepID->clear();
    ClearDonusumRec(fDonusumRec);
    // The expense rows lose their IDs for the same reason. The filter is off during the loop, so
    // that rows marked as deleted are reached too.
    grdMasraf->SetFilterActive(false);
    for (int r = 1; r < grdMasraf->RowCount(); ++r)
        grdMasraf->SetCells(mcID, r, QString());
    grdMasraf->SetFilterActive(true);
    TfrmGridTanim::SaveAs();
}

void TfrmFaturaKayit::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    IsF3Save = false;
    edtBelgeKodu->setFocus();
}

void TfrmFaturaKayit::btnSearchClick() {
    TfrmGridTanim::btnSearchClick();
    edtBelgeKoduButtonClick();
}

// ---------------------------------------------------------------------------
// The arithmetic

int TfrmFaturaKayit::ArithmeticRow(int AGridRow) const {
    // Grid rows and arithmetic rows are counted separately, so a grid row has to be translated
    // before it is handed to fArithmetic. CalculateRow takes a result that is not above 0 to mean
    // that the row has nothing to calculate.
    return ArithmeticRowOf(*grdMain, *fLineRows, Document().Lines(), AGridRow);
}

int TfrmFaturaKayit::GridRow(int AArithmeticRow) const {
    // The way back: the grid row that shows a given arithmetic row, for code that has a result
    // from the arithmetic and needs its place on the screen.
    return GridRowOf(*grdMain, *fLineRows, Document().Lines(), AArithmeticRow);
}

TDocumentValues TfrmFaturaKayit::DocumentValues() const {
    // A snapshot of the header as the arithmetic needs it, taken anew for each calculation. A
    // header box that should influence the amounts has to be read here.
    TDocumentValues values;
    values.FatIsk = {edtFatIsk1->Decimal(), edtFatIsk2->Decimal(), edtFatIsk3->Decimal()};
    values.FatIskTL = edtFatIskTL->Decimal();
    values.KDVDahil = InvoiceKDVDahil(cbxKDVDahil->currentIndex());
    values.YuvarlamaTutari = edtYuvarlamaTutari->Decimal();
    values.KDVTevkifati = edtKDVTevkifati->Decimal();
    values.ArttirimTutari = edtArttirimTutari->Decimal();
    values.DovizKuru = edtDovizKuru->Decimal();
    // The expense list is made with the filter off, so that hidden rows are in it as well. The
    // filter is then set back to the state it was found in, which need not have been on.
    const bool filtered = grdMasraf->FilterActive();
    grdMasraf->SetFilterActive(false);
    // The list is kept in a member because values only borrows its pointer. The next call of
    // DocumentValues replaces the list, so a TDocumentValues is used up at once and not stored for
    // later.
    fMasraflar = MasrafDetayListOf(TGridLineRows(*grdMasraf));
    grdMasraf->SetFilterActive(filtered);
    values.Masraflar = fMasraflar.get();
    return values;
}

void TfrmFaturaKayit::CalculateRow(int iRow, bool AutoCalcTotal) {
    // A grid row without an arithmetic row, such as a blank one, is not calculated, but the grid
    // is still refreshed and the totals are still added up on request. With AutoCalcTotal false a
    // caller can go through many rows and total once at the end.
    if (const int row = ArithmeticRow(iRow); row > 0)
        fArithmetic->CalculateRow(row, DocumentValues());
    grdMain->RefreshLines();
    if (AutoCalcTotal)
        CalculateTotal();
}

void TfrmFaturaKayit::ReCalculateAllRow() {
    // The header values are read once and hold for all the rows. The results are written into the
    // document's lines, so the grid has to be refreshed to show them.
    const TDocumentTotals totals = fArithmetic->ReCalculateAllRow(DocumentValues());
    grdMain->RefreshLines();
    ShowTotals(totals);
}

void TfrmFaturaKayit::CalculateTotal() {
    // fArithmetic is made in BuildGrids, after the header and the totals boxes. A call that comes
    // before that does nothing.
    if (fArithmetic)
        ShowTotals(fArithmetic->CalculateTotal(DocumentValues()));
}

void TfrmFaturaKayit::ShowTotals(const TDocumentTotals &ATotals) {
    // Only results are written here. Discounts, rounding, surcharge and withholding go into the
    // sums and are left alone; btnTevkifatClick writes a changed withholding itself.
    edtAraToplam->SetDecimal(ATotals.AraToplam);
    edtIndTutar->SetDecimal(ATotals.IndTutar);
    edtKDVTutar->SetDecimal(ATotals.KDVTutar);
    edtToplamTutar->SetDecimal(ATotals.ToplamTutar);
    edtDovizToplam->SetDecimal(ATotals.DovizToplam);
}

TDecimal TfrmFaturaKayit::KDVHaricMasrafMaliyetTutar() const {
    // This sum and the two below gather the header values and expense rows again at each call, so
    // they follow what is on the screen at that moment and not the last calculation.
    return fArithmetic->KDVHaricMasrafMaliyetTutar(DocumentValues());
}

TDecimal TfrmFaturaKayit::KDVHaricGenelToplamaDahilMaliyetTutar() const {
    return fArithmetic->KDVHaricGenelToplamaDahilMaliyetTutar(DocumentValues());
}

TDecimal TfrmFaturaKayit::MasrafKDVToplami(bool ISKDV) const {
    return fArithmetic->MasrafKDVToplami(ISKDV, DocumentValues());
}

void TfrmFaturaKayit::btnTevkifatClick() {
    // Tevkifat can change values as well as return totals, so the withholding is read back from
    // values afterwards. When it gives no result, neither the box nor the totals are touched.
    TDocumentValues values = DocumentValues();
    if (const std::optional<TDocumentTotals> totals = fArithmetic->Tevkifat(Prompt(), values)) {
        edtKDVTevkifati->SetDecimal(values.KDVTevkifati);
        ShowTotals(*totals);
    }
}

void TfrmFaturaKayit::cbxSatisTipiChange() {
    const bool perakende = cbxSatisTipi->currentIndex() == 1;
    // The rate comes from the stock's record: PERAKENDEKDV for retail and TOPTANKDV for wholesale.
    // A stock that is not found gives no value instead of 0, because 0 is a rate a stock can
    // really have.
    const auto rateOf = [this, perakende](const QString &AStokID) -> std::optional<TDecimal> {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = AStokID;
        sp.Open();
        if (sp.Eof())
            return std::nullopt;
        return sp
            .FieldByName(perakende ? QStringLiteral("PERAKENDEKDV") : QStringLiteral("TOPTANKDV"))
            .AsDecimal();
    };
    // The maximum is set before the value, since a QProgressBar ignores a value outside its range:
    // a bar still set to 10 from a shorter run would not take position 25 of 40.
    const auto progress = [this](int APosition, int AMaximum) {
        pBar->setMaximum(AMaximum);
        pBar->setValue(APosition);
    };
    const TDocumentTotals totals = fArithmetic->ChangeVatClass(DocumentValues(), rateOf, progress);
    grdMain->RefreshLines();
    ShowTotals(totals);
}

// ---------------------------------------------------------------------------
// Printing, menus, tabs, keys, closing

void TfrmFaturaKayit::btnPrintClick() {
    // Without an ID the invoice has not been stored, and nothing is printed.
    if (edtID->text().trimmed().isEmpty())
        return;
    if (!edtCariID->text().trimmed().isEmpty()) {
        TStoredProc cari(&Connection());
        cari.SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
        cari.Parameters.Refresh();
        cari.ParamByName(QStringLiteral("@ID")) = edtCariID->text().trimmed();
        cari.Open();
        // Blanks are taken out, as the status is looked up by the bare number: "123 456 7890" is
        // asked for as "1234567890". An account that is not found or has no tax number skips the
        // check and goes straight to printing.
        const QString vergiNo =
            cari.Eof()
                ? QString()
                : cari.FieldByName(QStringLiteral("VERGINO")).AsString().remove(QLatin1Char(' '));
        if (!vergiNo.isEmpty()) {
            TStoredProc status(&Connection());
            status.SetProcedureName(QStringLiteral("SP_CARI_EFATURA_STATUS_BROWSE;1"));
            status.Parameters.Refresh();
            status.ParamByName(QStringLiteral("@IDENTIFIER")) = vergiNo;
            status.Open();
            // A row found means that the account is in the e-invoice system, and then printing
            // needs the user's yes. Without a row no question is asked.
            if (!status.Eof() &&
                !Prompt().Question(
                    QStringLiteral("Uyarı"),
                    QStringLiteral("Cari EFatura Sistemine Kayıtlı. Yazdırmak İstiyor musunuz?")))
                return;
        }
    }
    TfrmGridTanim::btnPrintClick();
}

std::optional<QVariant> TfrmFaturaKayit::frxReportGetValue(const QString &AName) {
    // The base is asked first, but for YAZITUTAR its answer is replaced by the grand total in
    // words, taken from the box on the screen. The name is compared without regard to case. Every
    // other name gets the base's answer, which may be no value.
    std::optional<QVariant> value = TfrmGridTanim::frxReportGetValue(AName);
    if (AName.compare(QLatin1String("YAZITUTAR"), Qt::CaseInsensitive) == 0)
        return QVariant(AmountToWords(FloatToStr(edtToplamTutar->Decimal())));
    return value;
}

void TfrmFaturaKayit::popGridPopupInvoice() {
    // A transfer to the form's own type is greyed out. On a sales invoice (2), for example, "Satış
    // Faturasına Aktar" is disabled and the other three invoice entries can be chosen.
    for (const auto &[type, action] :
         {std::pair{1, mnuAlisFaturasinaAktar}, std::pair{2, mnuSatisFaturasinaAktar},
          std::pair{3, mnuAlisIadeFaturasinaAktar}, std::pair{4, mnuSatisIadeFaturasinaAktar}})
        action->setEnabled(type != fHareketTipID);
    mnuFaturaMaliyetDetayi->setVisible(fHareketTipID == HareketTip::AlisFaturasi);
    // The purchase price updates are offered for the four plain invoice types 1 to 4 only; on type
    // 75, for example, both entries are hidden.
    const bool priced = fHareketTipID >= 1 && fHareketTipID <= 4;
    mnuSatinalmaFiyat->setVisible(priced);
    mnuSatinalmaFiyatIskonto->setVisible(priced);
}

void TfrmFaturaKayit::pgGridChange(int AIndex) {
    TDocumentGrid *grid = grdMain;
    int *active = &iActiveRow;
    // Index 1 is the model tab. On the way back to the stock lines FillModelStok is called for its
    // effect, and the totals are added up again only when it succeeds and there are model rows.
    if (AIndex == 1) {
        grid = grdModel;
        active = &iModelActiveRow;
    } else if (FillModelStok() && HasModelRows()) {
        // The stock lines are those of the model lines again, and so are
        // the header's totals.
        CalculateTotal();
    }
    // Puts the cursor on the first visible row without a stock, where the next product is entered.
    // If every visible row has one, the selection stays where it is.
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (grid->IsRowHidden(r) || !grid->Cells(colStokID, r).trimmed().isEmpty())
            continue;
        // Selecting a cell can run OnCellChanging, which sets iActiveRow for the line grid. The
        // active row is therefore written after it, and for the model grid this assignment is the
        // one that moves iModelActiveRow.
        grid->SelectCell(colStokKodu, r);
        *active = r;
        break;
    }
    grid->setFocus();
}

bool TfrmFaturaKayit::HidePanels() {
    bool shown = false;
    // The tag panel pnlKunye and the address panel pnlAdres are not in this list. FormKeyDown
    // closes pnlKunye in a step of its own.
    for (QFrame *panel : {pnlIskonto, pnlUrunIsk, pnlMasraf, pnlMasrafDetay, pnlStokAciklama,
                          pnlSeri, pnlSonKulTar})
        if (panel->isVisible()) {
            shown = true;
            panel->hide();
        }
    // The result says whether a panel was open, so FormKeyDown knows if Escape has been used up.
    // With none open, nothing is enabled and the focus does not move.
    if (!shown)
        return false;
    // The grid and both header parts are enabled again, in case they were blocked while the panel
    // was open. This comes before setFocus, because a disabled widget cannot take the focus.
    grdMain->setEnabled(true);
    pnlTop->setEnabled(true);
    pnlBottom->setEnabled(true);
    grdMain->setFocus();
    return true;
}

bool TfrmFaturaKayit::FormKeyDown(QKeyEvent *AKey) {
    // Qt adds the keypad modifier to keys of the number pad. It is taken out because the
    // comparisons below want the modifiers to match exactly.
    const Qt::KeyboardModifiers mods = AKey->modifiers() & ~Qt::KeypadModifier;
    if (AKey->key() == Qt::Key_F11) {
        // Ctrl+F11 starts the conversion of dispatch notes and Shift+F11 that of orders. With
        // other modifiers, or while the entry is hidden, the key goes on to the rest of the
        // method.
        QAction *item = mods == Qt::ControlModifier ? mnuTopluIrsaliyeFaturaDonusumu
                        : mods == Qt::ShiftModifier ? mnuTopluSiparisFaturaDonusumu
                                                    : nullptr;
        if (item && item->isVisible()) {
            item->trigger();
            return true;
        }
    }
    if (AKey->key() == Qt::Key_Escape) {
        // Escape closes one layer at a time: first the floating panels, then the tag panel, and
        // only when neither is open does it reach the base.
        if (HidePanels())
            return true;
        if (pnlKunye->isVisible()) {
            pnlKunye->hide();
            grdMain->setFocus();
            return true;
        }
    }
    // F10 in the line grid opens the line entry's lists, which the base
    // would keep from it.
    if (AKey->key() == Qt::Key_F10) {
        // Only an F10 meant for one of the two grids, or for an editor inside it, is offered to
        // that grid. If the grid makes no use of it, the base gets it as usual.
        QWidget *receiver = KeyReceiver();
        if (receiver && (receiver == grdMain || grdMain->isAncestorOf(receiver))) {
            bool used = false;
            Guarded([&] { used = grdMainKeyDown(AKey); });
            if (used)
                return true;
        }
        if (receiver && (receiver == grdModel || grdModel->isAncestorOf(receiver))) {
            bool used = false;
            Guarded([&] { used = grdModelKeyDown(AKey); });
            if (used)
                return true;
        }
    }
    // Set back for each key that gets this far, so that the payment kind of an earlier Shift+F3 is
    // not still in force at a plain F3.
    TahsilatType = ttCheck;
    if (mods == Qt::ShiftModifier) {
        const int key = AKey->key();
        if (key == Qt::Key_F3 || key == Qt::Key_F4 || key == Qt::Key_F5) {
            // The kind is set before the base runs, and all three keys then go to it as a plain
            // F3. Shift+F4, for instance, sets ttKredi and continues exactly as F3 would. The
            // event lives only for this call.
            TahsilatType = key == Qt::Key_F3 ? ttNakit : key == Qt::Key_F4 ? ttKredi : ttAcik;
            QKeyEvent plain(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            return TfrmGridTanim::FormKeyDown(&plain);
        }
    }
    return TfrmGridTanim::FormKeyDown(AKey);
}

bool TfrmFaturaKayit::FormCloseQuery() {
    return Prompt().Question(QStringLiteral("Uyarı"),
                             QStringLiteral("Fatura Ekranından Çıkmak İstiyor musunuz?"));
}

void TfrmFaturaKayit::closeEvent(QCloseEvent *AEvent) {
    // A refused question stops here: the event is ignored, the window stays open and the base's
    // closing work does not begin.
    if (!FormCloseQuery()) {
        AEvent->ignore();
        return;
    }
    TfrmGridTanim::closeEvent(AEvent);
}

QColor TfrmFaturaKayit::MalFazlasiColor() {
    // The colour is defined once, in TModelLines, and the line grid's OnCellColor takes it from
    // here, so a change there reaches this grid too.
    return TModelLines::MalFazlasiColor();
}

// ---------------------------------------------------------------------------
// The stock card's cost detail writes into the active line.

bool TfrmFaturaKayit::MaliyetHedefKDVDahil() const {
    // Index 1 is "Evet", prices with VAT included. The test depends on the order in which
    // BuildHeader adds the items.
    return cbxKDVDahil->currentIndex() == 1;
}

TDocumentGrid *TfrmFaturaKayit::MaliyetHedefGrid() const {
    // The target is the stock line grid, also while the model tab is in front. The active row
    // below belongs to this same grid.
    return grdMain;
}

int TfrmFaturaKayit::MaliyetHedefActiveRow() const {
    return iActiveRow;
}

void TfrmFaturaKayit::MaliyetHedefCalculateRow(int ARow) {
    // The totals are added up at once, so the header agrees with the line as soon as the new cost
    // is in it.
    CalculateRow(ARow, true);
}
