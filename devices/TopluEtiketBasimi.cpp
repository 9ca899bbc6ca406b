/*
 * Collects products in a grid and prints barcode labels for them. Rows come from a query by date
 * and price type, a stock picker, an import, a typed barcode or the list handed over in
 * GridValueList; FillRow writes them, and fCurrentRow marks where the picker and the import write
 * next. Printing reads the grid back cell by cell, so hidden columns carry the stock, log and
 * barcode type IDs. fFilling is raised around fills so that they are not taken for user edits.
 * ShowTopluEtiketBasimi keeps one form open at a time.
 */
#include "devices/TopluEtiketBasimi.h"
#include "core/business/ServiceRoutines.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/outside/LabelPrinting.h"
#include "core/reportgrid/GridExport.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "devices/TeraziTipTanim.h"
#include "stock/codes/GrupLists.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// A QPointer, so it turns null by itself when the form is deleted; closeEvent empties it earlier.
QPointer<TfrmTopluEtiketBasimi> frmTopluEtiketBasimi;

namespace {
const QString kPrice = QStringLiteral("0,.###0");
const QString kNoFiyatTip = QStringLiteral("Fiyat Tipi Seçimi Yapılmamış.!");
const QString kNoEtiket = QStringLiteral("Barkod Etiket Tipleri Tanımlanmamış.!");
const QColor kInsertColour(255, 201, 174);
const QColor kStripe(236, 242, 249);
// The count of a row before "Bölüm Katsayısı" first divided it.
constexpr int kBaseCount = Qt::UserRole + 1;

// Kept for the program run, as the form's users expect them between openings.
bool gSortAscending = true;
// The tick mnuInsertOnayClick gave last. It is flipped before use, so from this start the first
// use ticks the rows, and after btnListeleClick it unticks them.
bool gInsertOnay = false;
// What the next click on the Onay heading will set: the first click unticks the rows, the second
// ticks them.
bool gOnayHeaderChecks = false;

QString Price(const TDecimal &AValue) {
    return FormatFloat(kPrice, AValue);
}

// A number as the grid shows it (regional separators), read back exactly;
// ADefault for what is no number.
TDecimal DecimalOfText(const QString &AText, const TDecimal &ADefault) {
    QString text = AText.trimmed();
    // The thousand separator goes first: with "." for thousands and "," for decimals, "1.234,50"
    // becomes "1234,50" and then "1234.50". The other way round the new point would be removed
    // too.
    text.remove(ThousandSeparator());
    text.replace(DecimalSeparator(), QLatin1Char('.'));
    return TDecimal::Parse(text).value_or(ADefault);
}

// An empty cell or one without a number counts as zero here, both in sorting and in printing.
TDecimal PriceOf(const QString &AText) {
    return DecimalOfText(AText, TDecimal());
}

// The quantity of an imported line: the number it holds, or its text read in
// the regional form; 1 for anything else.
TDecimal ImportQuantity(const QVariant &AValue) {
    // Text skips FromVariant so that it is read with the regional separators: where the comma is
    // the decimal sign, "1,5" is one and a half. Empty text falls through to 1.
    if (AValue.typeId() != QMetaType::QString)
        if (const std::optional<TDecimal> number = TDecimal::FromVariant(AValue))
            return *number;
    return DecimalOfText(AValue.toString(), TDecimal(1));
}

// The price of a barcode's unit: the stock's price times the unit's
// multiplier, to four decimals.
TDecimal UnitPrice(const TDecimal &AFiyat, const TDecimal &ACarpan) {
    return TDecimal::Multiply(AFiyat, ACarpan, 4);
}

// A label count from a balance: a part of a unit still needs its label.
qint64 LabelCount(const TDecimal &ABalance) {
    // Zero and negative balances need no label. Otherwise the part after the point adds one: 2.3
    // gives 3, 5 gives 5 and -4 gives 0.
    if (!(TDecimal() < ABalance))
        return 0;
    const qint64 whole = ABalance.ToInt64();
    return TDecimal(whole) < ABalance ? whole + 1 : whole;
}

// The form's own writes into the grid (fills, colours, sorting) are no
// edits of the user's: while one runs, the change handlers stand still.
class TFillGuard {
public:
    // Keeps the earlier flag and puts it back, so a guard inside a longer fill does not end that
    // fill: FillRow called from btnListeleClick leaves fFilling true for the cells that follow.
    explicit TFillGuard(bool &AFilling) : fFilling(AFilling), fWas(AFilling) { fFilling = true; }
    ~TFillGuard() { fFilling = fWas; }
    TFillGuard(const TFillGuard &) = delete;
    TFillGuard &operator=(const TFillGuard &) = delete;

private:
    bool &fFilling;
    bool fWas;
};

// Gives 0 both for "0" and for text such as "2.5" or nothing at all; AOk tells the two cases
// apart.
int WholeOf(const QString &AText, bool *AOk = nullptr) {
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    if (AOk)
        *AOk = ok;
    return ok ? value : 0;
}

// Runs an event loop for the given time without mouse and keyboard events, so the window repaints
// but the user cannot change the grid or start a second print in between.
void WaitPainting(int AMilliseconds) {
    QEventLoop wait;
    QTimer::singleShot(AMilliseconds, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

// Creates the controls, binds the lookups, connects the handlers and then loads settings and
// lists. Since the handlers are connected before the saved values are set, restoring the group
// type also switches the group list.
TfrmTopluEtiketBasimi::TfrmTopluEtiketBasimi(QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(AConn) {
    setObjectName(QStringLiteral("frmTopluEtiketBasimi"));
    setWindowTitle(QStringLiteral("Toplu Etiket Basımı"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    dtpIlkTarih = new QDateTimeEdit(this);
    dtpIlkTarih->setObjectName(QStringLiteral("dtpIlkTarih"));
    dtpSonTarih = new QDateTimeEdit(this);
    dtpSonTarih->setObjectName(QStringLiteral("dtpSonTarih"));
    edtFiyatTipID = new QLineEdit(this);
    edtFiyatTipID->setObjectName(QStringLiteral("edtFiyatTipID"));
    edtFiyatTipID->setVisible(false);
    edtFiyatTipi = new TLookupEdit(this);
    edtFiyatTipi->setObjectName(QStringLiteral("edtFiyatTipi"));
    cbxGrupTipi = new QComboBox(this);
    cbxGrupTipi->setObjectName(QStringLiteral("cbxGrupTipi"));
    // The position counts: 0 is the group, 1 to 10 are the special code slots. It is sent as
    // @GRUPTIPI and saved in the settings, so a new entry in between would shift both.
    cbxGrupTipi->addItem(QStringLiteral("GRUP ADI"));
    for (int i = 1; i <= 10; ++i)
        cbxGrupTipi->addItem(QStringLiteral("ÖZEL KOD %1").arg(i));
    edtGrupID = new QLineEdit(this);
    edtGrupID->setObjectName(QStringLiteral("edtGrupID"));
    edtGrupID->setVisible(false);
    edtGrupSecimi = new TLookupEdit(this);
    edtGrupSecimi->setObjectName(QStringLiteral("edtGrupSecimi"));
    top->addWidget(new QLabel(QStringLiteral("İlk Tarih"), this), 0, 0);
    top->addWidget(dtpIlkTarih, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Son Tarih"), this), 1, 0);
    top->addWidget(dtpSonTarih, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Fiyat Tipi"), this), 2, 0);
    top->addWidget(edtFiyatTipi, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("Grup Tipi"), this), 3, 0);
    top->addWidget(cbxGrupTipi, 3, 1);
    top->addWidget(new QLabel(QStringLiteral("Grup Seçimi"), this), 4, 0);
    top->addWidget(edtGrupSecimi, 4, 1);
    rgSecenekler = new QButtonGroup(this);
    auto *options = new QVBoxLayout;
    // Button IDs run from 0 to 5 in the order of the texts and go to the procedure as @LISTTYPE,
    // so reordering the texts would change what is asked for.
    int id = 0;
    for (const char *text :
         {"Tüm Ürünler", "Fiyatı Değişen Ürünler", "Yeni Ürünler", "Promosyonu Başlayanlar",
          "Promosyonu Bitenler", "Fiyatı Düşen Ürünler"}) {
        auto *radio = new QRadioButton(QString::fromUtf8(text), this);
        rgSecenekler->addButton(radio, id++);
        options->addWidget(radio);
    }
    rgSecenekler->button(0)->setChecked(true);
    top->addLayout(options, 0, 2, 5, 1);
    auto *buttons = new QVBoxLayout;
    btnListele = new QPushButton(QStringLiteral("Listele"), this);
    btnListele->setObjectName(QStringLiteral("btnListele"));
    btnTemizle = new QPushButton(QStringLiteral("Temizle"), this);
    btnTemizle->setObjectName(QStringLiteral("btnTemizle"));
    btnStokSecimi = new QPushButton(QStringLiteral("Stok Seçimi"), this);
    btnStokSecimi->setObjectName(QStringLiteral("btnStokSecimi"));
    buttons->addWidget(btnListele);
    buttons->addWidget(btnTemizle);
    buttons->addWidget(btnStokSecimi);
    top->addLayout(buttons, 0, 3, 5, 1);
    layout->addLayout(top);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    layout->addWidget(lblInfo);

    grdMain = new QTableWidget(0, colCount, this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setHorizontalHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("Barkod"), QStringLiteral("Stok Adı"),
         QStringLiteral("Grup Tipi"), QStringLiteral("Eski Fiyat"), QStringLiteral("Yeni Fiyat"),
         QStringLiteral("Barkod Adedi"), QStringLiteral("Onay"), QStringLiteral("ID"),
         QStringLiteral("LogID"), QStringLiteral("BarkodTipID"), QStringLiteral("IsInsert"),
         QStringLiteral("Açıklama")});
    // One width per column in column order; 0 hides the column, as with the IDs and the insert
    // mark. A new column needs an entry here and in the headings above.
    const int widths[] = {40, 114, 320, 125, 68, 61, 83, 56, 0, 0, 0, 0, 200};
    for (int c = 0; c < colCount; ++c) {
        if (widths[c] == 0)
            grdMain->setColumnHidden(c, true);
        else
            grdMain->setColumnWidth(c, widths[c]);
    }
    grdMain->verticalHeader()->hide();
    layout->addWidget(grdMain, 1);
    popGrid = new QMenu(grdMain);
    // Adds the action to the menu and to the grid: the menu shows it, and on the grid its shortcut
    // works with the menu closed. A null AKeys means no shortcut.
    auto action = [this](const char *AName, const char *AText, const char *AKeys) {
        auto *a = popGrid->addAction(QString::fromUtf8(AText));
        a->setObjectName(QLatin1String(AName));
        if (AKeys)
            a->setShortcut(QKeySequence(QLatin1String(AKeys)));
        grdMain->addAction(a);
        return a;
    };
    mnuAltSatirlaraUygula = action("mnuAltSatirlaraUygula", "Alt Satırlara Uygula", "Ctrl+K");
    mnuFiyatGuncelle = action("mnuFiyatGuncelle", "Fiyatları Güncelle", "Ctrl+N");
    mnuBakiyeHesapla = action("mnuBakiyeHesapla", "Bakiyeleri Hesapla", "Ctrl+B");
    mnuInsertOnay = action("mnuInsertOnay",
                           "İnsert Listesindeki Ürünlerin Onayını Kaldır / İşaretle", "Ctrl+L");
    popGrid->addSeparator();
    mnuUrunImport = action("mnuUrunImport", "Ürün İmport", nullptr);
    mnuExcelExport = action("mnuExcelExport", "Excel'e Export", nullptr);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { popGrid->popup(grdMain->viewport()->mapToGlobal(APos)); });

    memHatalar = new QPlainTextEdit(this);
    memHatalar->setObjectName(QStringLiteral("memHatalar"));
    memHatalar->setReadOnly(true);
    memHatalar->setMaximumHeight(80);
    layout->addWidget(memHatalar);
    pbDurum = new QProgressBar(this);
    pbDurum->setObjectName(QStringLiteral("pbDurum"));
    layout->addWidget(pbDurum);

    auto *bottom = new QHBoxLayout;
    cbxEtiketTipi = new QComboBox(this);
    cbxEtiketTipi->setObjectName(QStringLiteral("cbxEtiketTipi"));
    edtBolumKatsayisi = new QSpinBox(this);
    edtBolumKatsayisi->setObjectName(QStringLiteral("edtBolumKatsayisi"));
    edtBolumKatsayisi->setRange(-1000000, 1000000);
    edtBolumKatsayisi->setValue(0);
    // The divisor is applied when the box loses focus, which eventFilter watches for; the starting
    // value 0 divides nothing.
    edtBolumKatsayisi->installEventFilter(this);
    cbxPrinter = new QComboBox(this);
    cbxPrinter->setObjectName(QStringLiteral("cbxPrinter"));
    btnBarkodBas = new QPushButton(QStringLiteral("Barkod Bas"), this);
    btnBarkodBas->setObjectName(QStringLiteral("btnBarkodBas"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    bottom->addWidget(new QLabel(QStringLiteral("Barkod Etiket Tipi"), this));
    bottom->addWidget(cbxEtiketTipi);
    bottom->addWidget(new QLabel(QStringLiteral("Bölüm Katsayısı"), this));
    bottom->addWidget(edtBolumKatsayisi);
    bottom->addWidget(new QLabel(QStringLiteral("Barkod Yazıcısı (Fr3)"), this));
    bottom->addWidget(cbxPrinter);
    bottom->addWidget(btnBarkodBas);
    bottom->addWidget(btnKapat);
    layout->addLayout(bottom);
    auto *note = new QLabel(
        QStringLiteral("* Not : Bu Renkteki Satırlar Aktif İnsert Evrağı Bulunan Ürünlerdir."),
        this);
    note->setAutoFillBackground(true);
    QPalette palette = note->palette();
    palette.setColor(QPalette::Window, kInsertColour);
    note->setPalette(palette);
    layout->addWidget(note);

    // The price type starts as the first valid sales price type; its list
    // shows the sales price types only.
    fBindings
        .AddLookup(edtFiyatTipi, QStringLiteral("FIYATTIPI"), edtFiyatTipID,
                   QStringLiteral("FIYATTIPID"), &Connection())
        .List<TfrmlstFiyatTip>(QStringLiteral("ACIKLAMA"))
        .Around(SalesPriceTypesOnly, [] { LookupAlisSatis.clear(); })
        .Default(TLookupDefault::FirstRow(QStringLiteral("SP_FIYAT_TIP_LIST;1"),
                                          {{QStringLiteral("@ALISSATIS"), QStringLiteral("S")},
                                           {QStringLiteral("@GECERLIFIYAT"), QStringLiteral("E")}},
                                          QStringLiteral("ACIKLAMA")));
    // The group, or the special code of the slot the group type names.
    fBindings
        .AddLookup(edtGrupSecimi, QStringLiteral("GRUPADI"), edtGrupID, QStringLiteral("GRUPID"),
                   &Connection())
        .ClearsOnDelete();
    // Must follow the AddLookup of edtGrupSecimi, because SetGrupList looks that binding up and
    // uses it straight away.
    SetGrupList();
    connect(cbxGrupTipi, &QComboBox::currentIndexChanged, this, [this] { SetGrupList(); });
    connect(btnListele, &QPushButton::clicked, this, [this] { btnListeleClick(); });
    connect(btnTemizle, &QPushButton::clicked, this, [this] { btnTemizleClick(); });
    connect(btnStokSecimi, &QPushButton::clicked, this, [this] { btnStokSecimiClick(); });
    connect(btnBarkodBas, &QPushButton::clicked, this, [this] { btnBarkodBasClick(); });
    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    connect(mnuAltSatirlaraUygula, &QAction::triggered, this,
            [this] { mnuAltSatirlaraUygulaClick(); });
    connect(mnuFiyatGuncelle, &QAction::triggered, this, [this] { mnuFiyatGuncelleClick(); });
    connect(mnuBakiyeHesapla, &QAction::triggered, this, [this] { mnuBakiyeHesaplaClick(); });
    connect(mnuInsertOnay, &QAction::triggered, this, [this] { mnuInsertOnayClick(); });
    connect(mnuUrunImport, &QAction::triggered, this, [this] { mnuUrunImportClick(); });
    connect(mnuExcelExport, &QAction::triggered, this, [this] { mnuExcelExportClick(); });
    connect(grdMain->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int ACol) { HeaderClicked(ACol); });
    // fCurrentRow follows the cell the user moves to, so the picker and the import go on from
    // there. It stays put during a fill and when no cell is current, which comes as row -1.
    connect(grdMain, &QTableWidget::currentCellChanged, this, [this](int ARow, int, int, int) {
        if (!fFilling && ARow >= 0)
            fCurrentRow = ARow;
    });
    // Only what the user typed and left counts as an entry: an item also
    // changes when the form fills, colours or sorts the rows, and a row handed
    // over or listed must keep its count, prices and log entry through that.
    connect(grdMain->itemDelegate(), &QAbstractItemDelegate::commitData, this,
            [this](QWidget *AEditor) {
                const QModelIndex index = grdMain->indexAt(AEditor->geometry().center());
                if (!fFilling && index.isValid())
                    CellTyped(index.row(), index.column());
            });

    // The creation steps.
    try {
        if (ReadIni(QStringLiteral("DB"), QStringLiteral("SUBEID")).trimmed().isEmpty()) {
            TStoredProc kunye(&Connection());
            kunye.SetProcedureName(QStringLiteral("SP_MERKEZ_STOK_KUNYE_UPDATE;1"));
            kunye.ExecProc();
        }
        GetSpecialCodeList(Connection(), cbxGrupTipi, QStringLiteral("S"));
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    // A missing, unreadable or outdated index falls back to the first entry. The check comes after
    // GetSpecialCodeList, which is given the box and may change it.
    const int grupTipi = WholeOf(ReadIni(QStringLiteral("DB"), QStringLiteral("ETIKETGRUPTIPI")));
    cbxGrupTipi->setCurrentIndex(grupTipi >= 0 && grupTipi < cbxGrupTipi->count() ? grupTipi : 0);
    const QDate today = QDate::currentDate();
    dtpIlkTarih->setDateTime(QDateTime(today, QTime(0, 0, 1)));
    dtpSonTarih->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    ResetGrid(5);
    try {
        TStoredProc etiket(&Connection());
        etiket.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_ETIKET_LIST;1"));
        etiket.Open();
        for (; !etiket.Eof(); etiket.Next()) {
            // Entry n of the box belongs to fEtiketler[n], where btnBarkodBasClick looks up the ID
            // to print with.
            fEtiketler.push_back(
                std::make_unique<TEtiket>(etiket.FieldByName(QStringLiteral("ID")).AsInteger()));
            cbxEtiketTipi->addItem(etiket.FieldByName(QStringLiteral("ETIKETADI")).AsString());
        }
        if (fEtiketler.empty()) {
            // Leaves the constructor early: the default price type and the printer list stay
            // unset, and btnBarkodBasClick refuses to print as long as fEtiketler is empty.
            ShowMessageForm(kNoEtiket, mtWarning);
            return;
        }
        cbxEtiketTipi->setCurrentIndex(0);
        fCurrentRow = 0;
        fBindings.ApplyDefaults();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    cbxPrinter->addItems(QPrinterInfo::availablePrinterNames());
    if (cbxPrinter->count() > 0) {
        // The saved printer is a position in the list of installed printers, so it is checked
        // against the current count and falls back to the first.
        const int index =
            WholeOf(ReadIni(QStringLiteral("DB"), QStringLiteral("BARKODPRINTERINDEX")));
        cbxPrinter->setCurrentIndex(index >= 0 && index < cbxPrinter->count() ? index : 0);
    }
}

TfrmTopluEtiketBasimi::~TfrmTopluEtiketBasimi() = default;

TConnection &TfrmTopluEtiketBasimi::Connection() const {
    return fConn ? *fConn : *dmdPrj->connDB;
}

// One more than the rows of the widget, while Cell and the other cell methods count data rows from
// 0; it is not the bound for a loop over them.
int TfrmTopluEtiketBasimi::RowCount() const {
    return grdMain->rowCount() + 1;
}

QString TfrmTopluEtiketBasimi::Cell(int ARow, int ACol) const {
    const QTableWidgetItem *item = grdMain->item(ARow, ACol);
    return item ? item->text() : QString();
}

// Creates the item on first use. Writing here does not reach CellTyped, which hears from the cell
// editor alone.
void TfrmTopluEtiketBasimi::SetCell(int ARow, int ACol, const QString &AText) {
    QTableWidgetItem *item = grdMain->item(ARow, ACol);
    if (!item) {
        item = new QTableWidgetItem;
        grdMain->setItem(ARow, ACol, item);
    }
    item->setText(AText);
}

bool TfrmTopluEtiketBasimi::IsChecked(int ARow) const {
    const QTableWidgetItem *item = grdMain->item(ARow, colOnay);
    return item && item->checkState() == Qt::Checked;
}

void TfrmTopluEtiketBasimi::SetChecked(int ARow, bool AChecked) {
    QTableWidgetItem *item = grdMain->item(ARow, colOnay);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        grdMain->setItem(ARow, colOnay, item);
    }
    item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

void TfrmTopluEtiketBasimi::CellTyped(int ARow, int ACol) {
    // A typed count is a new starting point: the remembered count goes, and the next divisor works
    // on the typed one.
    if (ACol == colAdet) {
        if (QTableWidgetItem *item = grdMain->item(ARow, colAdet))
            item->setData(kBaseCount, QVariant());
    } else if (ACol == colBarkod && !Cell(ARow, colBarkod).trimmed().isEmpty()) {
        // After the editor has closed, so that a refusal's message does not
        // stand over an open editor.
        QTimer::singleShot(0, this, [this, ARow] { BarkodEntered(ARow); });
    }
}

// Tests the hidden ID, not the visible name, and shows the caller's text when it is empty. The
// handlers that use it call it before they change anything.
bool TfrmTopluEtiketBasimi::HasFiyatTip(const QString &ARefusal) {
    if (!edtFiyatTipID->text().trimmed().isEmpty())
        return true;
    ShowMessageForm(ARefusal, mtWarning);
    return false;
}

// Empties the cells but keeps at least one row. It leaves fFilling false on return, so a caller
// that goes on filling has to set the flag after this call, as btnListeleClick does.
void TfrmTopluEtiketBasimi::ResetGrid(int ADataRows) {
    fFilling = true;
    grdMain->clearContents();
    grdMain->setRowCount(std::max(ADataRows, 1));
    Renumber();
    fFilling = false;
}

// Restores the flag it found, because BarkodEntered calls it in the middle of its own writes.
void TfrmTopluEtiketBasimi::Renumber() {
    const bool filling = fFilling;
    fFilling = true;
    for (int r = 0; r < grdMain->rowCount(); ++r)
        SetCell(r, colNo, QString::number(r + 1));
    fFilling = filling;
}

// Writes one row and adds rows up to it when the grid is too short. The group, insert mark and
// description cells are not touched; callers set the first two where they have them. ALogID lets
// printing mark the price log, so callers without a log entry pass an empty value.
void TfrmTopluEtiketBasimi::FillRow(int ARow, const QString &ABarkod, const QString &AStokAdi,
                                    const TDecimal &AEskiFiyat, const TDecimal &AYeniFiyat,
                                    const QString &AAdet, bool AOnay, const QVariant &AStokID,
                                    const QVariant &ALogID, const QVariant &ABarkodTipID) {
    const TFillGuard guard(fFilling);
    if (ARow >= grdMain->rowCount())
        grdMain->setRowCount(ARow + 1);
    SetCell(ARow, colNo, QString::number(ARow + 1));
    SetCell(ARow, colBarkod, ABarkod);
    SetCell(ARow, colStokAdi, AStokAdi);
    SetCell(ARow, colEskiFiyat, Price(AEskiFiyat));
    SetCell(ARow, colYeniFiyat, Price(AYeniFiyat));
    SetCell(ARow, colAdet, AAdet);
    SetChecked(ARow, AOnay);
    SetCell(ARow, colID, TField(AStokID).AsString());
    SetCell(ARow, colLogID, TField(ALogID).AsString());
    SetCell(ARow, colBarkodTipID, TField(ABarkodTipID).AsString());
}

// Asks the database once per call, and the answer depends on the group type chosen at that moment.
// A stock that is not found gives an empty text.
QString TfrmTopluEtiketBasimi::GrupAdi(const QVariant &AStokID) {
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = AStokID;
    sp.ParamByName(QStringLiteral("@GRUPTIPI")) = cbxGrupTipi->currentIndex();
    sp.Open();
    return sp.Eof() ? QString() : sp.FieldByName(QStringLiteral("GRUPADI")).AsString();
}

// The insert colour wins over the stripes: row 1 with a non-zero insert mark is not striped.
// Stripes go by position, so this has to run again after rows are filled or sorted.
void TfrmTopluEtiketBasimi::Paint() {
    const TFillGuard guard(fFilling);
    for (int r = 0; r < grdMain->rowCount(); ++r) {
        const QColor colour = WholeOf(Cell(r, colIsInsert)) != 0 ? kInsertColour
                              : r % 2 == 1                       ? kStripe
                                           : palette().color(QPalette::ToolTipBase);
        for (int c = 0; c < colCount; ++c)
            if (QTableWidgetItem *item = grdMain->item(r, c))
                item->setBackground(colour);
    }
}

// Loads the rows handed over in GridValueList. Prices and counts come from that list; the database
// adds the name, the stock ID and the barcode type. A null list gives a grid of two blank rows,
// and a database error stops the filling but keeps the rows written so far.
void TfrmTopluEtiketBasimi::ShowGridValues() {
    const int count = GridValueList ? GridValueList->ValueList().Count() : 0;
    fCurrentRow = 0;
    ResetGrid(count + 2);
    grdMain->setCurrentCell(0, colBarkod);
    grdMain->setFocus();
    pbDurum->setMaximum(count);
    try {
        for (int i = 0; i < count; ++i) {
            const TGridValue &value = GridValueList->ValueList()[i];
            pbDurum->setValue(i + 1);
            QCoreApplication::processEvents();
            TStoredProc sp(&Connection());
            sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_ETIKET_LIST;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@BARKOD")) = value.Barkod();
            sp.Open();
            FillRow(fCurrentRow, value.Barkod(),
                    sp.FieldByName(QStringLiteral("STOKADI")).AsString(), value.OncekiFiyat(),
                    value.Fiyat(), FloatToStr(value.Miktar()), true,
                    sp.FieldByName(QStringLiteral("ID")).Value(), QVariant(),
                    sp.FieldByName(QStringLiteral("BARKODTIPID")).Value());
            ++fCurrentRow;
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    pbDurum->setValue(0);
    Paint();
}

// Replaces the whole grid, including what was typed into it. The flag is lowered in the catch too,
// so a failed query does not leave the change handlers switched off.
void TfrmTopluEtiketBasimi::btnListeleClick() {
    if (!HasFiyatTip(kNoFiyatTip))
        return;
    lblInfo->setText(QStringLiteral("Lütfen Bekleyin, Liste Oluşturuluyor..."));
    // Painted at once, because the query below blocks the event loop until it is done.
    lblInfo->repaint();
    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_BASIM_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = dtpIlkTarih->dateTime();
        sp.ParamByName(QStringLiteral("@SONTARIH")) = dtpSonTarih->dateTime();
        sp.ParamByName(QStringLiteral("@FIYATTIPID")) =
            edtFiyatTipID->text().trimmed().toLongLong();
        sp.ParamByName(QStringLiteral("@LISTTYPE")) = rgSecenekler->checkedId();
        sp.ParamByName(QStringLiteral("@GRUPTIPI")) = cbxGrupTipi->currentIndex();
        if (!edtGrupID->text().trimmed().isEmpty())
            sp.ParamByName(QStringLiteral("@GRUPID")) = edtGrupID->text().trimmed().toLongLong();
        sp.Open();
        const TDataSet &rows = sp.Data();
        // Two blank rows are left after the list: 3 records give 5 rows, and the current row
        // becomes index 3, the first blank one.
        ResetGrid(rows.RecordCount() + 2);
        fFilling = true;
        for (int r = 0; r < rows.RecordCount(); ++r) {
            auto v = [&](const char *AName) { return rows.Value(r, QLatin1String(AName)); };
            // A record whose ISBARKOD is set arrives unticked, the others ticked, so a print run
            // takes the ones not yet marked.
            FillRow(r, v("BARKOD").AsString(), v("STOKADI").AsString(), v("ESKIFIYAT").AsDecimal(),
                    v("YENIFIYAT").AsDecimal(), QStringLiteral("1"), !v("ISBARKOD").AsBoolean(),
                    v("STOKID").Value(), v("LOGID").Value(), v("BARKODTIPID").Value());
            SetCell(r, colGrup, v("GRUPADI").AsString());
            SetCell(r, colIsInsert, v("ISINSERT").AsString());
        }
        fFilling = false;
        fCurrentRow = rows.RecordCount();
        grdMain->setCurrentCell(fCurrentRow, colBarkod);
        grdMain->setFocus();
    } catch (const EDatabaseError &e) {
        fFilling = false;
        Prompt().ErrorBox(e.Message);
    }
    lblInfo->clear();
    gInsertOnay = true; // its next use unchecks
    Paint();
}

void TfrmTopluEtiketBasimi::btnStokSecimiClick() {
    LookupFiyatTipID = edtFiyatTipID->text().trimmed().toInt();
    {
        TfrmlstStok list(true, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        if (RunModal(list) == QDialog::Accepted) {
            const TDataSet &chosen = list.csSubList();
            try {
                for (int r = 0; r < chosen.RecordCount(); ++r) {
                    // Adds a row per chosen stock but writes from the current row on: with 5 blank
                    // rows, index 0 as the current one and 3 stocks, rows 0 to 2 are filled and 5
                    // blank ones remain.
                    grdMain->setRowCount(grdMain->rowCount() + 1);
                    auto v = [&](const char *AName) {
                        return chosen.Value(r, QLatin1String(AName));
                    };
                    FillRow(fCurrentRow, v("BARKOD").AsString(), v("STOKADI").AsString(),
                            TDecimal(), v("FIYAT").AsDecimal(), QStringLiteral("1"), true,
                            v("ID").Value(), QVariant(), v("BARKODTIPID").Value());
                    fFilling = true;
                    SetCell(fCurrentRow, colGrup, GrupAdi(v("ID").Value()));
                    fFilling = false;
                    ++fCurrentRow;
                }
            } catch (const EDatabaseError &e) {
                fFilling = false;
                Prompt().ErrorBox(e.Message);
            }
        }
    }
    grdMain->setCurrentCell(std::min(fCurrentRow, grdMain->rowCount() - 1), colBarkod);
    grdMain->setFocus();
    LookupFiyatTipID = 0;
    Paint();
}

// Turns the barcode in a row into a full row with name, price, group and a count of 1. True means
// the row was filled and a blank row was added at the end; the import relies on this to decide
// whether to set a quantity.
bool TfrmTopluEtiketBasimi::BarkodEntered(int ARow) {
    const QString barkod = Cell(ARow, colBarkod).trimmed();
    if (barkod.isEmpty() || ARow < 0 || ARow >= grdMain->rowCount())
        return false;
    // Empties the barcode cell again, so a refused code is not left looking like a product; the
    // other cells of the row stay.
    auto refuse = [&](const QString &AText) {
        ShowMessageForm(AText, mtWarning);
        fFilling = true;
        SetCell(ARow, colBarkod, QString());
        fFilling = false;
        return false;
    };
    if (edtFiyatTipID->text().trimmed().isEmpty())
        return refuse(kNoFiyatTip);
    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_ETIKET_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BARKOD")) = barkod;
        sp.ParamByName(QStringLiteral("@FIYATTIPID")) =
            edtFiyatTipID->text().trimmed().toLongLong();
        sp.Open();
        if (sp.Eof())
            return refuse(barkod + QStringLiteral(" Kodlu Barkod Bulunamadı.!"));
        // A barcode without a unit multiplier counts as 1. With a price of 12.50 and a multiplier
        // of 6 the row gets 75.
        const TDecimal carpan = sp.FieldByName(QStringLiteral("BIRIMCARPAN")).IsNull()
                                    ? TDecimal(1)
                                    : sp.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal();
        const TDecimal fiyat =
            UnitPrice(sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal(), carpan);
        const QVariant stokId = sp.FieldByName(QStringLiteral("ID")).Value();
        FillRow(ARow, barkod, sp.FieldByName(QStringLiteral("STOKADI")).AsString(), TDecimal(),
                fiyat, QStringLiteral("1"), true, stokId, QVariant(),
                sp.FieldByName(QStringLiteral("BARKODTIPID")).Value());
        fFilling = true;
        SetCell(ARow, colGrup, GrupAdi(stokId));
        grdMain->setRowCount(grdMain->rowCount() + 1);
        Renumber();
        fFilling = false;
    } catch (const EDatabaseError &e) {
        fFilling = false;
        Prompt().ErrorBox(e.Message);
        return false;
    }
    Paint();
    return true;
}

void TfrmTopluEtiketBasimi::mnuFiyatGuncelleClick() {
    if (!HasFiyatTip(QStringLiteral("Fiyat Tip Seçimi Yapılmamış.!")))
        return;
    fFilling = true;
    try {
        for (int r = 0; r < grdMain->rowCount(); ++r) {
            if (Cell(r, colID).trimmed().isEmpty())
                continue;
            QCoreApplication::processEvents();
            TStoredProc sp(&Connection());
            sp.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LIST;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@STOKID")) = Cell(r, colID).trimmed().toLongLong();
            sp.ParamByName(QStringLiteral("@FIYATTIPID")) =
                edtFiyatTipID->text().trimmed().toLongLong();
            sp.Open();
            // The old price is set to zero, and a stock without a price in this price type gets 0
            // as its new price.
            SetCell(r, colEskiFiyat, Price(TDecimal()));
            SetCell(
                r, colYeniFiyat,
                Price(sp.Eof() ? TDecimal() : sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal()));
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    fFilling = false;
    grdMain->viewport()->update();
}

// Replaces the counts by the labels needed for the balance in one depot. The depot is looked up
// first, and the grid is not changed when that fails or finds none.
void TfrmTopluEtiketBasimi::mnuBakiyeHesaplaClick() {
    if (!HasFiyatTip(QStringLiteral("FİYAT TİPİ SEÇİLMEMİŞ")))
        return;
    const qint64 fiyatTip = edtFiyatTipID->text().trimmed().toLongLong();
    qint64 depoId = 0;
    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("S");
        sp.ParamByName(QStringLiteral("@GECERLIFIYAT")) = QStringLiteral("E");
        sp.Open();
        // The first valid sales price type stands for the depot marked ISMERKEZ; another type
        // leads to the branch with the lowest ID that uses it, and to the first depot of that
        // branch.
        const bool first =
            !sp.Eof() && sp.FieldByName(QStringLiteral("ID")).AsLargeInt() == fiyatTip;
        TQuery q(&Connection());
        if (first) {
            q.SetSQL(QStringLiteral("SELECT ID FROM TBL_DEPO_MAIN WHERE ISMERKEZ = ? ORDER BY ID"));
            q.AddValue(true);
        } else {
            q.SetSQL(QStringLiteral("SELECT D.ID FROM TBL_DEPO_MAIN D WHERE D.SUBEID = (SELECT "
                                    "MIN(S.ID) FROM TBL_SUBE_MAIN S WHERE S.FIYATTIPID = ?) "
                                    "ORDER BY D.ID"));
            q.AddValue(fiyatTip);
        }
        q.Open();
        if (!q.Eof())
            depoId = q.FieldByName(QStringLiteral("ID")).AsLargeInt();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    if (depoId == 0) {
        ShowMessageForm(QStringLiteral("İlgili Fiyat Tipi İle İlişkili Herhangi Bir Şube "
                                       "Tanımlanmamış.!"),
                        mtWarning);
        return;
    }
    pbDurum->setMaximum(grdMain->rowCount());
    fFilling = true;
    try {
        for (int r = 0; r < grdMain->rowCount(); ++r) {
            pbDurum->setValue(r + 1);
            QCoreApplication::processEvents();
            if (Cell(r, colID).trimmed().isEmpty())
                continue;
            const TDecimal balance =
                GetDepotBalance(Connection(), Cell(r, colID).trimmed().toLongLong(), depoId);
            SetCell(r, colAdet, QString::number(LabelCount(balance)));
            // The balance becomes the new starting count, so a divisor applied later must not
            // bring the old one back.
            grdMain->item(r, colAdet)->setData(kBaseCount, QVariant());
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    fFilling = false;
    pbDurum->setValue(0);
}

// Copies the current cell into the rows below that hold a barcode. It works for the count and
// description columns and does nothing elsewhere; rows above stay as they are.
void TfrmTopluEtiketBasimi::mnuAltSatirlaraUygulaClick() {
    const int col = grdMain->currentColumn();
    const int row = grdMain->currentRow();
    if ((col != colAdet && col != colAciklama) || row < 0)
        return;
    const QString value = Cell(row, col);
    for (int r = row + 1; r < grdMain->rowCount(); ++r)
        if (!Cell(r, colBarkod).isEmpty())
            SetCell(r, col, value);
}

void TfrmTopluEtiketBasimi::mnuInsertOnayClick() {
    gInsertOnay = !gInsertOnay;
    for (int r = 0; r < grdMain->rowCount(); ++r)
        if (Cell(r, colIsInsert) == QLatin1String("1"))
            SetChecked(r, gInsertOnay);
}

// Divides the label counts by the number in the box, rounding up: 10 labels with 4 give 3. The
// count before the first division is remembered on the item, so a following 5 gives 2, worked out
// from 10 and not from 3. Zero or less leaves the counts as they stand.
void TfrmTopluEtiketBasimi::edtBolumKatsayisiExit() {
    const int divisor = edtBolumKatsayisi->value();
    if (divisor <= 0)
        return;
    fFilling = true;
    for (int r = 0; r < grdMain->rowCount(); ++r) {
        QTableWidgetItem *item = grdMain->item(r, colAdet);
        if (Cell(r, colBarkod).isEmpty() || !item)
            continue;
        const QVariant base = item->data(kBaseCount);
        const int count = base.isValid() ? base.toInt() : WholeOf(item->text());
        item->setData(kBaseCount, count);
        item->setText(QString::number(qint64(std::ceil(double(count) / divisor))));
    }
    fFilling = false;
}

void TfrmTopluEtiketBasimi::mnuUrunImportClick() {
    if (!HasFiyatTip(kNoFiyatTip))
        return;
    const auto &import = Hooks().Documents.ImportDocumentLines;
    if (!import || !dmdPrj)
        return;
    TQuery *qry = dmdPrj->QryImport;
    // Closed first, so an open query after the hook means that it brought lines; one still closed
    // ends the import without a message.
    qry->Close();
    import(this, objectName(),
           GetSetting(Connection(), QStringLiteral("USEURUNIMPORTMSDE")) == QLatin1String("1"));
    if (!qry->Active())
        return;
    try {
        for (qry->First(); !qry->Eof(); qry->Next()) {
            if (fCurrentRow >= grdMain->rowCount())
                grdMain->setRowCount(fCurrentRow + 1);
            fFilling = true;
            SetCell(fCurrentRow, colBarkod, qry->FieldByName(QStringLiteral("BARKOD")).AsString());
            fFilling = false;
            if (BarkodEntered(fCurrentRow)) {
                const TDecimal miktar =
                    ImportQuantity(qry->FieldByName(QStringLiteral("MIKTAR")).Value());
                // BarkodEntered has set the count to 1; a positive quantity replaces it, while
                // zero or a negative one keeps the 1.
                if (TDecimal() < miktar) {
                    fFilling = true;
                    SetCell(fCurrentRow, colAdet, FloatToStr(miktar));
                    fFilling = false;
                }
            }
            // Moves on after a refused barcode too, which leaves its row without a barcode;
            // printing skips such rows.
            ++fCurrentRow;
        }
    } catch (const std::exception &e) {
        fFilling = false;
        ShowMessageForm(QStringLiteral("İmport Sırasında Hata : ") + QString::fromUtf8(e.what()),
                        mtError);
        return;
    }
    Renumber();
    ShowMessageForm(QStringLiteral("İşlem Tamamlandı"), mtOk);
}

void TfrmTopluEtiketBasimi::mnuExcelExportClick() {
    QString file = Prompt().SaveFileName(QStringLiteral("Excel'e Export"),
                                         QStringLiteral("Excel Dosyası (*.xlsx);;Tüm Dosyalar (*)"),
                                         QString());
    if (file.isEmpty())
        return;
    if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    TGridSheet sheet;
    std::vector<int> columns;
    // The visible columns are exported with their widths on screen; the hidden ones stay out. The
    // kept column numbers are used again for the rows, so captions and cells line up.
    for (int c = 0; c < colCount; ++c)
        if (!grdMain->isColumnHidden(c)) {
            columns.push_back(c);
            sheet.Captions << grdMain->horizontalHeaderItem(c)->text();
            sheet.Formats << QString();
            sheet.WithTime.push_back(false);
            sheet.Widths.push_back(grdMain->columnWidth(c));
            sheet.Alignments.push_back(Qt::AlignLeft);
        }
    for (int r = 0; r < grdMain->rowCount(); ++r) {
        TGridSheetRow row;
        // The tick cell holds a check state and no text, so it is written as 1 or 0.
        for (int c : columns)
            row.Cells << (c == colOnay ? (IsChecked(r) ? QStringLiteral("1") : QStringLiteral("0"))
                                       : Cell(r, c));
        sheet.Rows.push_back(row);
    }
    QString error;
    if (!WriteGridXlsx(sheet, file, &error))
        Prompt().ErrorBox(error);
}

void TfrmTopluEtiketBasimi::HeaderClicked(int ACol) {
    // This heading sets the ticks instead of sorting. Blank rows are ticked as well, but printing
    // passes them over.
    if (ACol == colOnay) {
        for (int r = 0; r < grdMain->rowCount(); ++r)
            SetChecked(r, gOnayHeaderChecks);
        gOnayHeaderChecks = !gOnayHeaderChecks;
        return;
    }
    // Empty cells go last whichever way the rows are sorted.
    std::vector<std::vector<QTableWidgetItem *>> rows;
    for (int r = 0; r < grdMain->rowCount(); ++r) {
        std::vector<QTableWidgetItem *> items;
        // takeItem moves the item out of the grid, so this code owns it until setItem gives it
        // back below. Ticks, colours and the remembered count travel with the item.
        for (int c = 0; c < colCount; ++c)
            items.push_back(grdMain->takeItem(r, c));
        rows.push_back(std::move(items));
    }
    const bool ascending = gSortAscending;
    auto text = [ACol](const std::vector<QTableWidgetItem *> &ARow) {
        return ARow[size_t(ACol)] ? ARow[size_t(ACol)]->text() : QString();
    };
    // Compared as numbers, so 9 comes before 10; as text it would come after.
    const bool numeric = ACol == colNo || ACol == colEskiFiyat || ACol == colYeniFiyat ||
                         ACol == colAdet || ACol == colID;
    // Stable, so rows with equal values keep their order: sorting by name and then by group leaves
    // the name order in place inside a group.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        const QString ta = text(a), tb = text(b);
        if (ta.isEmpty() != tb.isEmpty())
            return tb.isEmpty();
        // Two empty cells count as equal; the sort needs a comparison that is false for equal rows
        // in both directions.
        if (ta.isEmpty())
            return false;
        const bool less = numeric ? PriceOf(ta) < PriceOf(tb) : ta.localeAwareCompare(tb) < 0;
        const bool more = numeric ? PriceOf(tb) < PriceOf(ta) : tb.localeAwareCompare(ta) < 0;
        return ascending ? less : more;
    });
    fFilling = true;
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < colCount; ++c)
            if (rows[size_t(r)][size_t(c)])
                grdMain->setItem(r, c, rows[size_t(r)][size_t(c)]);
    fFilling = false;
    // One flag serves the columns together, so a click on a different heading also reverses the
    // direction.
    gSortAscending = !gSortAscending;
    Paint();
}

// Prints the ticked rows once the port, the label type and the user's answer have been checked.
// Failures of single labels are gathered in memHatalar and do not stop the run.
void TfrmTopluEtiketBasimi::btnBarkodBasClick() {
    memHatalar->clear();
    if (ReadIni(QStringLiteral("DB"), QStringLiteral("BARKODPORT")).trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Barkod Portu Ayarı Yapılmamış.!"), mtWarning);
        return;
    }
    if (fEtiketler.empty() || cbxEtiketTipi->currentIndex() < 0) {
        ShowMessageForm(kNoEtiket, mtWarning);
        return;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Listedeki Stoklara Barkod Basılacak , Devam Etmek "
                                          "İstiyor musunuz?")))
        return;
    const bool argox = ReadIni(QStringLiteral("DB"), QStringLiteral("ARGOX")) == QLatin1String("1");
    bool ok = false;
    // Milliseconds to wait after a label. 0 is accepted; a missing, unreadable or negative setting
    // gives 750.
    int pause = GetSetting(Connection(), QStringLiteral("BARKODTIME")).trimmed().toInt(&ok);
    if (!ok || pause < 0)
        pause = 750;
    const int etiketId = fEtiketler.at(size_t(cbxEtiketTipi->currentIndex()))->fID;
    for (int r = 0; r < grdMain->rowCount(); ++r) {
        bool whole = false;
        // The count must be a whole number: "2.5" fails and the row is passed over, as are a count
        // of 0 and rows without a tick, a stock ID or a barcode.
        const int count = WholeOf(Cell(r, colAdet), &whole);
        if (Cell(r, colID).trimmed().isEmpty() || Cell(r, colBarkod).trimmed().isEmpty() ||
            !whole || count == 0 || !IsChecked(r))
            continue;
        // With ARGOX a row is one call, otherwise one call per label: a count of 3 gives 1 or 3
        // calls. The count is passed on in both cases.
        const int calls = argox ? 1 : std::max(count, 0);
        for (int k = 0; k < calls; ++k) {
            QString error;
            const QString barkod = Cell(r, colBarkod);
            const int tip = WholeOf(Cell(r, colBarkodTipID));
            const TDecimal fiyat = PriceOf(Cell(r, colYeniFiyat));
            const TDecimal onceki = PriceOf(Cell(r, colEskiFiyat));
            const int printer = cbxPrinter->currentIndex();
            try {
                PrintBarcodeLabels(barkod, tip, etiketId, count, fiyat, onceki, printer,
                                   Cell(r, colAciklama), error, &Connection());
                // A refusal comes back as text and a database failure as an exception; both are
                // noted and lead to the next call without a pause.
                if (!error.isEmpty()) {
                    memHatalar->appendPlainText(error);
                    continue;
                }
                const qint64 logId = Cell(r, colLogID).trimmed().toLongLong();
                // Rows from btnListeleClick can carry a log ID, and that log entry is marked after
                // a label went through. An empty cell reads as 0 and skips this.
                if (logId != 0) {
                    TStoredProc sp(&Connection());
                    sp.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LOG_UPDATE;1"));
                    sp.Parameters.Refresh();
                    sp.ParamByName(QStringLiteral("@ID")) = logId;
                    sp.ParamByName(QStringLiteral("@ISBARKOD")) = true;
                    sp.ExecProc();
                }
            } catch (const EDatabaseError &e) {
                memHatalar->appendPlainText(e.Message);
                continue;
            }
            // The printer needs the pause to take the next label; the window
            // keeps painting meanwhile.
            WaitPainting(pause);
            // Reached after a successful call, so a row for which none succeeded keeps its tick
            // and can be printed again.
            SetChecked(r, false);
        }
    }
    grdMain->viewport()->update();
}

void TfrmTopluEtiketBasimi::btnTemizleClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Ekrandaki Bilgiler Temizlenecek, Devam Etmek İstiyor "
                                          "musunuz?")))
        return;
    if (GridValueList) {
        GridValueList->BelgeKodu.clear();
        GridValueList->BelgeTarihi.clear();
        GridValueList->CariAdi.clear();
    }
    fCurrentRow = 0;
    const QDate today = QDate::currentDate();
    // setDate changes the day alone; the times already in the two boxes are kept.
    dtpIlkTarih->setDate(today);
    dtpSonTarih->setDate(today);
    ResetGrid(5);
    grdMain->setCurrentCell(0, colBarkod);
    grdMain->setFocus();
}

void TfrmTopluEtiketBasimi::SetGrupList() {
    TLookupField &grup = *fBindings.FindLookup(edtGrupSecimi);
    const int grupTipi = cbxGrupTipi->currentIndex();
    // Index 0 and an empty box (-1) use the product groups; a higher index is passed on as the
    // special code slot. The lookup object is the same one each time, so Around gets empty
    // functions to replace whatever another choice may have set.
    if (grupTipi <= 0)
        grup.List<TfrmlstGrupStok>(QStringLiteral("GRUPADI")).Around({}, {});
    else
        ListOzelKodStok(grup, grupTipi);
}

bool TfrmTopluEtiketBasimi::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == edtBolumKatsayisi && AEvent->type() == QEvent::FocusOut)
        edtBolumKatsayisiExit();
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmTopluEtiketBasimi::keyPressEvent(QKeyEvent *AEvent) {
    // Enter goes on to another control, except while the grid has the focus. An event used up here
    // does not reach QDialog, where Enter would press the default button.
    if (!grdMain->hasFocus() && MoveFocusOnEnter(this, AEvent))
        return;
    QDialog::keyPressEvent(AEvent);
}

// Answering no keeps the form open. On yes the group type is saved, and the constructor reads it
// at the next opening.
void TfrmTopluEtiketBasimi::closeEvent(QCloseEvent *AEvent) {
    if (!Prompt().Question(QStringLiteral("Uyarı"), QStringLiteral("Çıkmak İstiyor musunuz?"))) {
        AEvent->ignore();
        return;
    }
    WriteIni(QStringLiteral("DB"), QStringLiteral("ETIKETGRUPTIPI"),
             QString::number(cbxGrupTipi->currentIndex()));
    // The object lives a little longer than this call, so the pointer is emptied now; otherwise a
    // new request could bring the closing form forward.
    if (frmTopluEtiketBasimi == this)
        frmTopluEtiketBasimi = nullptr;
    QDialog::closeEvent(AEvent);
}

// Brings an open form to the front and returns it, in which case AModal has no effect. Otherwise a
// form without a parent is created and either run modally or shown.
TfrmTopluEtiketBasimi *ShowTopluEtiketBasimi(bool AModal) {
    if (frmTopluEtiketBasimi) {
        frmTopluEtiketBasimi->raise();
        frmTopluEtiketBasimi->activateWindow();
        return frmTopluEtiketBasimi;
    }
    frmTopluEtiketBasimi = new TfrmTopluEtiketBasimi;
    TfrmTopluEtiketBasimi *form = frmTopluEtiketBasimi;
    if (AModal)
        RunModal(*form);
    else
        form->show();
    return form;
}
