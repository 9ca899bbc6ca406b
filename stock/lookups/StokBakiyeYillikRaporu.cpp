/*
 * Shows one stock item's monthly balances in two tabs, quantities and amounts. The constructor
 * builds the window, stores the stock ID, runs the report once and then restores the saved grid
 * layouts; the Rapor button runs it again with the chosen warehouse. Both grids are filled from
 * one run of a single stored procedure, whose first result set holds the amounts and whose second
 * holds the quantities. The balance footer is worked out here from each grid's own rows whenever
 * those rows change. Closing the window saves the layouts and frees the procedure object.
 */
#include "stock/lookups/StokBakiyeYillikRaporu.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/card/StokShared.h"
#include "stock/lookups/StokHareketRaporu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmStokBakiyeYillikRaporu *frmStokBakiyeYillikRaporu = nullptr;

// The sign is dropped row by row before adding, so negative movements still increase their side.
// GIREN values 10 and -4 with CIKAN values 3 and 0 give 14 - 3 = 11. No rows give a zero balance.
TDecimal AylikBakiyeFooter(const TDataSet &ARows) {
    TDecimal in, out;
    for (int i = 0; i < ARows.RecordCount(); ++i) {
        in += ARows.Value(i, QStringLiteral("GIREN")).AsDecimal().Abs();
        out += ARows.Value(i, QStringLiteral("CIKAN")).AsDecimal().Abs();
    }
    return in - out;
}

namespace {
TListColumn Col(const char *field, const QString &caption, const QString &format, bool sum) {
    TListColumn c;
    c.FieldName = QLatin1String(field);
    c.Caption = caption;
    c.DisplayFormat = format;
    c.Summary = sum ? TSummaryKind::Sum : TSummaryKind::None;
    return c;
}

// Both tabs share this column order; the flag switches captions, number format and the two return
// fields. BAKIYE has no summary kind because its footer text is set by the RowsChanged handler in
// the constructor, not by adding up the column.
std::vector<TListColumn> Columns(bool amounts) {
    const QString f = amounts ? QStringLiteral("0,.#0") : QStringLiteral("0,.###");
    return {
        Col("AYACIKLAMA", QStringLiteral("Ay - Yıl"), QString(), false),
        Col("GIREN", amounts ? QStringLiteral("Giren Tutar") : QStringLiteral("Giren"), f, true),
        Col("CIKAN", amounts ? QStringLiteral("Çıkan Tutar") : QStringLiteral("Çıkan"), f, true),
        Col("FARK", amounts ? QStringLiteral("Fark Tutarı") : QStringLiteral("Fark"), f, true),
        Col("BAKIYE", amounts ? QStringLiteral("Bakiye Tutar") : QStringLiteral("Bakiye"), f,
            false),
        amounts ? Col("ALISIADETUTAR", QStringLiteral("A.İade Tutar"), f, true)
                : Col("ALISIADEMIKTAR", QStringLiteral("A.İade Miktar"), f, true),
        amounts ? Col("SATISIADETUTAR", QStringLiteral("S.İade Tutar"), f, true)
                : Col("SATISIADEMIKTAR", QStringLiteral("S.İade Miktar"), f, true),
        Col("AY", QStringLiteral("Ay"), QString(), false),
        Col("YIL", QStringLiteral("Yıl"), QString(), false)};
}
} // namespace

TfrmStokBakiyeYillikRaporu::TfrmStokBakiyeYillikRaporu(const QString &AStokID,
                                                       const QString &AStokAdi, TConnection *AConn)
    : QDialog(nullptr) {
    // Falls back to the shared connection when the caller passes none; conn stays null when the
    // data module does not exist either.
    TConnection *conn = AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr);
    setObjectName(QStringLiteral("frmStokBakiyeYillikRaporu"));
    // The dialog deletes itself on closing, so it must be created with new and the caller must not
    // use the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    resize(937, 681);
    spRapor = new TStoredProc(conn);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Depo Kodu"), this));
    edtDepoKodu = new TLookupEdit(this);
    edtDepoKodu->setObjectName(QStringLiteral("edtDepoKodu"));
    top->addWidget(edtDepoKodu);
    edtDepoID = new QLineEdit(this);
    edtDepoID->setObjectName(QStringLiteral("edtDepoID"));
    edtDepoID->hide();
    btnRapor = new QPushButton(QStringLiteral("Rapor"), this);
    btnRapor->setObjectName(QStringLiteral("btnRapor"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    top->addWidget(btnRapor);
    top->addWidget(btnKapat);
    top->addStretch();

    pgRapor = new QTabWidget(this);
    pgRapor->setObjectName(QStringLiteral("pgRapor"));
    pgRapor->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 250px; }"));
    grdMiktar = new TListGrid(pgRapor);
    grdMiktar->setObjectName(QStringLiteral("grdMiktar"));
    grdMiktar->SetColumns(Columns(false));
    grdTutar = new TListGrid(pgRapor);
    grdTutar->setObjectName(QStringLiteral("grdTutar"));
    grdTutar->SetColumns(Columns(true));
    pgRapor->addTab(grdMiktar, QStringLiteral("Miktarsal Bakiye"));
    pgRapor->addTab(grdTutar, QStringLiteral("Tutarsal Bakiye"));
    for (TListGrid *g : {grdMiktar, grdTutar}) {
        g->SetFooterVisible(true);
        g->SetEmptyText(QStringLiteral("<Gösterilecek Veri Bulunamadı>"));
        const QString format = g == grdTutar ? QStringLiteral("0,.#0") : QStringLiteral("0,.###");
        // Connected before the first btnRaporClick below, so the rows of that first run can
        // already update the footer. The format matches the one Columns gives the same grid, which
        // keeps cells and footer alike.
        connect(g, &TListGrid::RowsChanged, this, [g, format] {
            g->SetFooterText(QStringLiteral("BAKIYE"),
                             FormatFloat(format, AylikBakiyeFooter(g->Model()->Data())));
        });
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pgRapor);

    connect(btnRapor, &QPushButton::clicked, this, [this] { btnRaporClick(); });
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    WarehouseCriterion(fCriteria, edtDepoKodu, edtDepoID, conn);

    // btnRaporClick reads fStokID, so it has to be set before the first run.
    fStokID = AStokID;
    setWindowTitle(QStringLiteral("Aylık Bakiye Raporu [ ") + AStokAdi + QStringLiteral(" ]"));
    btnRaporClick();
    // The keys are built from the object name, for example frmStokBakiyeYillikRaporu_Tutar. The
    // destructor builds the same ones, so a change here must be made there too or saved layouts
    // are no longer found.
    grdTutar->RestoreLayout(objectName() + QStringLiteral("_Tutar"));
    grdMiktar->RestoreLayout(objectName() + QStringLiteral("_Miktar"));
    pgRapor->setCurrentIndex(0);
}

// The grids can still be read here because Qt deletes child widgets in the base class destructor,
// after this body has run.
TfrmStokBakiyeYillikRaporu::~TfrmStokBakiyeYillikRaporu() {
    grdTutar->SaveLayout(objectName() + QStringLiteral("_Tutar"));
    grdMiktar->SaveLayout(objectName() + QStringLiteral("_Miktar"));
    spRapor->Close();
    delete spRapor;
    // Another instance may have taken over the global pointer, so it is cleared only when it still
    // refers to this one.
    if (frmStokBakiyeYillikRaporu == this)
        frmStokBakiyeYillikRaporu = nullptr;
}

// The same procedure object serves every run, hence the Close first. Result sets are read in
// order: amounts, then quantities. A database error is shown in a box and the window stays open.
void TfrmStokBakiyeYillikRaporu::btnRaporClick() {
    try {
        spRapor->Close();
        spRapor->SetProcedureName(QStringLiteral("SP_STOK_HAREKET_AY_REPORT"));
        spRapor->Parameters.Refresh();
        spRapor->ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
        // The hidden ID field decides the filter, not the visible code. With no warehouse chosen
        // the parameter is left unassigned.
        if (!edtDepoID->text().isEmpty())
            spRapor->ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().toLongLong();
        spRapor->Open();
        grdTutar->SetData(spRapor->Data());
        if (spRapor->NextRecordset())
            grdMiktar->SetData(spRapor->Data());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmStokBakiyeYillikRaporu::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
