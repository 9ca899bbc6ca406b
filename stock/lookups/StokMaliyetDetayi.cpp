/*
 * Lists the cost lines of one stock over a date range and lets a double click carry a line's price
 * and discounts into an open purchase document. The constructor builds the dialog and runs the
 * report at once; btnRaporClick fills the grid from a stored procedure. A double click reads the
 * focused row into a TMaliyetSatiri, finds the document by the movement type and writes into its
 * active line. That works only if a target was registered for the type beforehand. The functions
 * that convert and write the line know the document only through IStokMaliyetHedef, so they do not
 * depend on the dialog.
 */
#include "stock/lookups/StokMaliyetDetayi.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/ListGrid.h"
#include "stock/card/StokShared.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

TfrmStokMaliyetDetayi *frmStokMaliyetDetayi = nullptr;

namespace {
// Keyed by movement type. The map is built at the first call, so a registration that runs during
// static initialisation elsewhere still finds it ready.
std::map<int, TStokMaliyetHedefInstance> &Targets() {
    static std::map<int, TStokMaliyetHedefInstance> targets;
    return targets;
}

// Both the registration and the lookup pass through this test, so a new kind of target document
// has to be added to this list as well as registered.
bool IsPurchaseTarget(int AHareketTipID) {
    using namespace HareketTip;
    for (int type :
         {AlisFaturasi, AlisIadeFaturasi, AlisSiparisi, AlisIrsaliyesi, AlisIadeIrsaliyesi})
        if (AHareketTipID == type)
            return true;
    return false;
}

// A number from a cell: a database's value exactly, a regional text as the
// user wrote it; empty or invalid is 0.
TDecimal Number(const TField &AField) {
    if (AField.IsNull())
        return TDecimal();
    // Only a value that FromVariant cannot turn into a decimal goes on to the regional text
    // reading below.
    if (const std::optional<TDecimal> v = TDecimal::FromVariant(AField.Value()))
        return *v;
    return TextToDecimalDef(AField.AsString(), TDecimal());
}

// The decimals a unit price keeps (the columns' own) and those of a line's
// amounts and quantities.
constexpr int kUnitPriceDecimals = 17;
constexpr int kAmountDecimals = 6;

// Row 0 of a document grid holds the headers. The match is exact and the first one wins; -1 means
// the grid has no such column.
int HeaderColumn(const TDocumentGrid &AGrid, const QString &AHeader) {
    for (int c = 0; c < AGrid.ColCount(); ++c)
        if (AGrid.Cells(c, 0) == AHeader)
            return c;
    return -1;
}

// A column the grid lacks is skipped silently, so a document without, say, "İsk6" still takes the
// other values.
void SetByHeader(TDocumentGrid &AGrid, const QString &AHeader, int ARow, const QString &AText) {
    const int col = HeaderColumn(AGrid, AHeader);
    if (col >= 0)
        AGrid.SetCells(col, ARow, AText);
}

// The short argument list keeps the column table in the constructor readable; a false last
// argument keeps a column out of sight while its field stays named in the grid.
TListColumn Col(const char *field, const QString &caption, const QString &format = QString(),
                TSummaryKind summary = TSummaryKind::None, bool visible = true) {
    TListColumn c;
    c.FieldName = QLatin1String(field);
    c.Caption = caption;
    c.DisplayFormat = format;
    c.Summary = summary;
    c.Visible = visible;
    return c;
}
} // namespace

// A type that is not a purchase document is ignored, and a second registration for the same type
// replaces the first.
void RegisterStokMaliyetHedef(int AHareketTipID, TStokMaliyetHedefInstance AInstance) {
    if (IsPurchaseTarget(AHareketTipID))
        Targets()[AHareketTipID] = std::move(AInstance);
}

// The registered function is called at every lookup, so what it returns reflects the form open at
// that moment and not the one at registration. The result is null for a type outside the list, for
// a type without a registration, for an empty function (calling one would throw) and when the
// function itself returns null. Callers must test it.
IStokMaliyetHedef *StokMaliyetHedef(int AHareketTipID) {
    if (!IsPurchaseTarget(AHareketTipID))
        return nullptr;
    const auto it = Targets().find(AHareketTipID);
    return it == Targets().end() || !it->second ? nullptr : it->second();
}

// The discounts and the price are kept as text because they end up in grid cells. HedefFiyat reads
// the price text back, so FloatToStr and TextToDecimalDef must agree on the decimal separator. An
// empty cell passes through Number and counts as 0.
TMaliyetSatiri MaliyetSatiriOku(const TDataSet &ARows, int ARow) {
    TMaliyetSatiri s;
    for (int i = 0; i < 6; ++i)
        s.Iskonto[i] =
            FloatToStr(Number(ARows.Value(ARow, QStringLiteral("ISKONTO%1").arg(i + 1))));
    s.BirimFiyati = FloatToStr(Number(ARows.Value(ARow, QStringLiteral("BIRIMFIYATI"))));
    s.IskontoTutar = Number(ARows.Value(ARow, QStringLiteral("ISKONTOTUTAR")));
    s.Miktar = Number(ARows.Value(ARow, QStringLiteral("MIKTAR")));
    s.KDV = Number(ARows.Value(ARow, QStringLiteral("KDV")));
    s.IsKDVDahil = ARows.Value(ARow, QStringLiteral("ISKDVDAHIL")).AsBoolean();
    return s;
}

TDecimal BirimIskonto(const TMaliyetSatiri &ASatir) {
    // A line without a quantity has nothing to share out.
    if (ASatir.Miktar.IsZero())
        return TDecimal();
    // The many decimals keep the rounding error out of the amount that is multiplied back later. A
    // discount of 10 on 3 units gives 3.33333333333333333 per unit; times 3 and rounded to 6
    // decimals that is 10 again. A division that yields no value counts as no discount.
    return TDecimal::Divide(ASatir.IskontoTutar, ASatir.Miktar, kUnitPriceDecimals)
        .value_or(TDecimal())
        .Normalised();
}

// KDV is a percentage. With a rate of 20 the factor is 1.20: a price of 100 without VAT becomes
// 120 for a target that includes it, and 120 with VAT becomes 100 for one that does not. When both
// sides treat VAT alike, the price is returned before any rounding takes place.
TDecimal HedefFiyat(const TMaliyetSatiri &ASatir, bool AHedefKDVDahil) {
    const TDecimal price = TextToDecimalDef(ASatir.BirimFiyati, TDecimal());
    if (ASatir.IsKDVDahil == AHedefKDVDahil)
        return price;
    const TDecimal factor = (TDecimal(100) + ASatir.KDV) * TDecimal::FromParts(1, 2);
    const TDecimal converted =
        AHedefKDVDahil ? TDecimal::Multiply(price, factor, kAmountDecimals)
                       : TDecimal::Divide(price, factor, kAmountDecimals).value_or(TDecimal());
    return converted.Normalised();
}

// Only the active line of the target changes. The cells are found by header text, so renaming a
// header in a document form stops that value from arriving without any error.
void MaliyetSatiriAktar(const TMaliyetSatiri &ASatir, IStokMaliyetHedef &AHedef) {
    TDocumentGrid *grid = AHedef.MaliyetHedefGrid();
    if (!grid)
        return;
    const int row = AHedef.MaliyetHedefActiveRow();
    const TDecimal perUnit = BirimIskonto(ASatir);
    SetByHeader(*grid, QStringLiteral("Fiyat"), row,
                FloatToStr(HedefFiyat(ASatir, AHedef.MaliyetHedefKDVDahil())));
    for (int i = 0; i < 6; ++i)
        SetByHeader(*grid, QStringLiteral("İsk%1").arg(i + 1), row, ASatir.Iskonto[i]);
    // The discount amount follows the quantity already on the target's line, not that of the
    // earlier purchase. A discount of 12 on 5 units is 2.4 per unit; a target line of 3 units gets
    // 7.2. Without a "Miktar" column or a readable quantity the amount is 0.
    const int qtyCol = HeaderColumn(*grid, QStringLiteral("Miktar"));
    const TDecimal qty =
        qtyCol < 0 ? TDecimal() : TextToDecimalDef(grid->Cells(qtyCol, row), TDecimal());
    SetByHeader(*grid, QStringLiteral("İskTutar"), row,
                FloatToStr(TDecimal::Multiply(qty, perUnit, kAmountDecimals).Normalised()));
    // Comes last, because the form's recalculation has to find the new price, percentages and
    // discount amount in the cells.
    AHedef.MaliyetHedefCalculateRow(row);
}

TfrmStokMaliyetDetayi::TfrmStokMaliyetDetayi(const QString &AStokID, int AHareketTipID,
                                             TConnection *AConn)
    : QDialog(nullptr) {
    // A connection passed in wins; otherwise the shared one of dmdPrj is used, and the pointer
    // stays null if there is no dmdPrj.
    TConnection *conn = AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr);
    setObjectName(QStringLiteral("frmStokMaliyetDetayi"));
    // Closing, accepting or rejecting the dialog also deletes it, so it must be created with new
    // and not be touched by its opener afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Stok Maliyet Detayı"));
    resize(1008, 497);
    spRapor = new TStoredProc(conn);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("İlk Tarih"), this));
    edtIlkTarih = new TDateEdit(this);
    edtIlkTarih->setObjectName(QStringLiteral("edtIlkTarih"));
    top->addWidget(edtIlkTarih);
    top->addWidget(new QLabel(QStringLiteral("Son Tarih"), this));
    edtSonTarih = new TDateEdit(this);
    edtSonTarih->setObjectName(QStringLiteral("edtSonTarih"));
    top->addWidget(edtSonTarih);
    btnRapor = new QPushButton(QStringLiteral("Rapor"), this);
    btnRapor->setObjectName(QStringLiteral("btnRapor"));
    top->addWidget(btnRapor);
    top->addStretch();

    const QString money = QStringLiteral("0,.#0");
    grdMain = new TListGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    // MaliyetSatiriOku reads its fields by name from the row data, so those names must match the
    // procedure's result. The last three columns are hidden and have no caption; ISKDVDAHIL among
    // them decides whether HedefFiyat converts the price.
    grdMain->SetColumns(
        {Col("BELGETARIHI", QStringLiteral("Belge Tarihi")),
         Col("BELGEKODU", QStringLiteral("Belge Kodu"), QString(), TSummaryKind::Count),
         Col("MIKTAR", QStringLiteral("Miktar")),
         Col("BIRIMFIYATI", QStringLiteral("B.Fiyat")),
         Col("BIRIM", QStringLiteral("Birim")),
         Col("KDVDURUMU", QStringLiteral("KDV Durumu")),
         Col("KDV", QStringLiteral("KDV")),
         Col("ISKONTO1", QStringLiteral("İsk1")),
         Col("ISKONTO2", QStringLiteral("İsk2")),
         Col("ISKONTO3", QStringLiteral("İsk3")),
         Col("ISKONTO4", QStringLiteral("İsk4")),
         Col("ISKONTO5", QStringLiteral("İsk5")),
         Col("ISKONTO6", QStringLiteral("İsk6")),
         Col("ISKONTOTUTAR", QStringLiteral("İsk.Tut."), money),
         Col("HARICIISK", QStringLiteral("H.İsk")),
         Col("HARICIISKTUTAR", QStringLiteral("H.İsk.Tut."), money),
         Col("FATURAALTISKTUT", QStringLiteral("F.İsk.Tut."), money),
         Col("TOPLAMTUTAR", QStringLiteral("Tutar"), money, TSummaryKind::Sum),
         Col("FIYATFARKTUTAR", QStringLiteral("F.Fark Tut."), money, TSummaryKind::Sum),
         Col("GERIDONUSUMTUTAR", QStringLiteral("G.Dön.Tut."), money, TSummaryKind::Sum),
         Col("MALIYETFIYATI", QStringLiteral("M.Fiyatı")),
         Col("MALIYETFIYATIKDV", QStringLiteral("M.Fiy.KDV")),
         Col("SATINALMAFIYATI", QStringLiteral("S.Alma Fiyatı"), money),
         Col("SATINALMAFIYATIKDV", QStringLiteral("S.Alma Fiy.KDV"), money),
         Col("CARIADI", QStringLiteral("Cari Adı")),
         Col("BELGEID", QString(), QString(), TSummaryKind::None, false),
         Col("CARIID", QString(), QString(), TSummaryKind::None, false),
         Col("ISKDVDAHIL", QString(), QString(), TSummaryKind::None, false)});
    grdMain->SetFooterVisible(true);
    grdMain->SetEmptyText(QStringLiteral("<Gösterilecek Veri Bulunamadı>"));

    pnlKolon = new QWidget(this);
    pnlKolon->setObjectName(QStringLiteral("pnlKolon"));
    auto *kolonLayout = new QVBoxLayout(pnlKolon);
    lstKolon = new QListWidget(pnlKolon);
    lstKolon->setObjectName(QStringLiteral("lstKolon"));
    btnKolonTamam = new QPushButton(QStringLiteral("Tamam"), pnlKolon);
    btnKolonTamam->setObjectName(QStringLiteral("btnKolonTamam"));
    kolonLayout->addWidget(lstKolon);
    kolonLayout->addWidget(btnKolonTamam);
    pnlKolon->hide();

    popGrid = new QMenu(this);
    QAction *columns = popGrid->addAction(QStringLiteral("Sütun Göster / Gizle"));
    columns->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    columns->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the dialog as well as to the menu lets Ctrl+U work while the menu is
    // closed, as long as the focus is in the dialog or one of its children.
    addAction(columns);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position in the viewport's coordinates, so it is mapped from the
    // viewport and not from the grid.
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popGrid->exec(grdMain->viewport()->mapToGlobal(p)); });
    connect(columns, &QAction::triggered, this, [this] { pnlKolon->show(); });

    auto *middle = new QHBoxLayout;
    middle->addWidget(grdMain, 1);
    middle->addWidget(pnlKolon);
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnExcel);
    bottom->addStretch();
    bottom->addWidget(btnTamam);
    bottom->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(bottom);

    connect(btnRapor, &QPushButton::clicked, this, [this] { btnRaporClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnKolonTamam, &QPushButton::clicked, this, [this] { btnKolonTamamClick(); });
    connect(grdMain, &QAbstractItemView::doubleClicked, this, [this] { grdMainDblClick(); });

    // The column chooser lists the columns the user sees; the stored layout
    // decides their ticks.
    const QStringList visible = grdMain->VisibleFields();
    grdMain->RestoreLayout(objectName());
    for (const QString &field : visible) {
        const int col = grdMain->ColumnOfField(field);
        auto *item = new QListWidgetItem(grdMain->Model()->Column(col).Caption, lstKolon);
        // The field name travels with the item, because btnKolonTamamClick needs it to address the
        // column; the caption is only for display.
        item->setData(Qt::UserRole, field);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(grdMain->IsColumnVisible(field) ? Qt::Checked : Qt::Unchecked);
    }

    // The stock and both dates must be set before the report runs, since btnRaporClick reads them.
    // The first range is today and the 90 days before it.
    fStokID = AStokID;
    fHareketTipID = AHareketTipID;
    edtIlkTarih->SetDate(QDate::currentDate().addDays(-90));
    edtSonTarih->SetDate(QDate::currentDate());
    btnRaporClick();
}

TfrmStokMaliyetDetayi::~TfrmStokMaliyetDetayi() {
    // Saved under the same name the constructor restores from, so column choices last until the
    // next opening.
    grdMain->SaveLayout(objectName());
    spRapor->Close();
    // The procedure object has no Qt parent that would free it.
    delete spRapor;
    // The pointer is cleared only if it still means this dialog; one that already points to a
    // newer dialog is left alone.
    if (frmStokMaliyetDetayi == this)
        frmStokMaliyetDetayi = nullptr;
}

// Runs the procedure again for the dates now in the editors. The parameters are refreshed after
// the name is set and before they are filled, because ParamByName needs them to exist. An fStokID
// that is not a number is sent as 0. A database error is shown in a message box, and the grid is
// then not given a new result.
void TfrmStokMaliyetDetayi::btnRaporClick() {
    try {
        spRapor->Close();
        spRapor->SetProcedureName(QStringLiteral("SP_STOK_MALIYET_REPORT;1"));
        spRapor->Parameters.Refresh();
        spRapor->ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
        // The dates go to the procedure as text in the short date format, so the procedure has to
        // understand that format.
        spRapor->ParamByName(QStringLiteral("@ILKTARIH")) =
            edtIlkTarih->Date().toString(ShortDateFormat());
        spRapor->ParamByName(QStringLiteral("@SONTARIH")) =
            edtSonTarih->Date().toString(ShortDateFormat());
        spRapor->Open();
        grdMain->SetData(spRapor->Data());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

bool TfrmStokMaliyetDetayi::grdMainDblClick() {
    const int row = grdMain->FocusedRow();
    if (row < 0 || row >= grdMain->RowCount())
        return false;
    // The row is copied into a struct of its own, so nothing written to the target depends on the
    // grid any longer.
    const TMaliyetSatiri line = MaliyetSatiriOku(grdMain->Model()->Data(), row);
    IStokMaliyetHedef *target = StokMaliyetHedef(fHareketTipID);
    // Without an open target the dialog stays open and the double click has no effect.
    if (!target)
        return false;
    MaliyetSatiriAktar(line, *target);
    close();
    return true;
}

// Ticks take effect only here, all at once; until "Tamam" is pressed the grid keeps its columns.
void TfrmStokMaliyetDetayi::btnKolonTamamClick() {
    for (int i = 0; i < lstKolon->count(); ++i) {
        QListWidgetItem *item = lstKolon->item(i);
        grdMain->SetColumnVisible(item->data(Qt::UserRole).toString(),
                                  item->checkState() == Qt::Checked);
    }
    pnlKolon->hide();
}

void TfrmStokMaliyetDetayi::btnExcelClick() {
    ExportGridToExcel(*grdMain);
}

void TfrmStokMaliyetDetayi::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        // Goes through reject, so Escape ends and deletes the dialog just as "Kapat" does.
        reject();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
