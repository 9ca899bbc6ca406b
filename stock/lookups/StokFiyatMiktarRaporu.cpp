/*
 * Compares the purchases and sales of one stock item side by side, as quantities per unit price.
 * Each side has its own warehouse box, but both are filled by one run of a single stored
 * procedure: its first result set goes to the purchase grid, its second to the sales grid. The
 * constructor fills the boxes, selects the entry for all warehouses and runs the report once; the
 * Rapor button repeats it with the current choices.
 */
#include "stock/lookups/StokFiyatMiktarRaporu.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/session/Module.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TfrmStokFiyatMiktarRaporu *frmStokFiyatMiktarRaporu = nullptr;

namespace {
// Used for both grids. The footer shows the number of price rows under the price and the total
// under the quantity: rows of 5 and 7 pieces at two prices give 2 and 12.
std::vector<TListColumn> Columns() {
    TListColumn price;
    price.FieldName = QStringLiteral("BIRIMFIYATI");
    price.Caption = QStringLiteral("Birim Fiyatı");
    price.Summary = TSummaryKind::Count;
    TListColumn qty;
    qty.FieldName = QStringLiteral("MIKTAR");
    qty.Caption = QStringLiteral("Miktar");
    qty.Summary = TSummaryKind::Sum;
    return {price, qty};
}
} // namespace

TfrmStokFiyatMiktarRaporu::TfrmStokFiyatMiktarRaporu(const QString &AStokID,
                                                     const QString &AStokAdi, TConnection *AConn)
    : QDialog(nullptr) {
    TConnection *conn = AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr);
    setObjectName(QStringLiteral("frmStokFiyatMiktarRaporu"));
    // Closing deletes the dialog, so it must be created with new and not be used by the caller
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    resize(642, 442);
    spRapor = new TStoredProc(conn);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Alış Raporu (Alış Faturaları)"), this), 0, 0);
    layout->addWidget(
        new QLabel(QStringLiteral("Satış Raporu (Satış Faturası+Pos Satış Faturası)"), this), 0, 1);
    cbxAlisDepo = new QComboBox(this);
    cbxAlisDepo->setObjectName(QStringLiteral("cbxAlisDepo"));
    cbxSatisDepo = new QComboBox(this);
    cbxSatisDepo->setObjectName(QStringLiteral("cbxSatisDepo"));
    auto *alisRow = new QHBoxLayout;
    alisRow->addWidget(new QLabel(QStringLiteral("Depo Adı"), this));
    alisRow->addWidget(cbxAlisDepo, 1);
    auto *satisRow = new QHBoxLayout;
    satisRow->addWidget(new QLabel(QStringLiteral("Depo Adı"), this));
    satisRow->addWidget(cbxSatisDepo, 1);
    layout->addLayout(alisRow, 1, 0);
    layout->addLayout(satisRow, 1, 1);
    grdAlis = new TListGrid(this);
    grdAlis->setObjectName(QStringLiteral("grdAlis"));
    grdSatis = new TListGrid(this);
    grdSatis->setObjectName(QStringLiteral("grdSatis"));
    for (TListGrid *g : {grdAlis, grdSatis}) {
        g->SetColumns(Columns());
        g->SetFooterVisible(true);
        g->SetEmptyText(QStringLiteral("<Gösterilecek Veri Bulunamadı>"));
    }
    layout->addWidget(grdAlis, 2, 0);
    layout->addWidget(grdSatis, 2, 1);
    btnRapor = new QPushButton(QStringLiteral("Rapor"), this);
    btnRapor->setObjectName(QStringLiteral("btnRapor"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRapor);
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons, 3, 0, 1, 2);
    connect(btnRapor, &QPushButton::clicked, this, [this] { btnRaporClick(); });
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(QStringLiteral("Stok Fiyat Miktar Raporu (") + AStokAdi + QStringLiteral(")"));
    // Has to be set before btnRaporClick at the end of the constructor, which sends it as the
    // stock parameter.
    fStokID = AStokID;
    // This entry must stay first, because btnRaporClick recognises it by index 0. Its value -1 is
    // not sent to the procedure.
    for (QComboBox *c : {cbxAlisDepo, cbxSatisDepo})
        c->addItem(QStringLiteral("TÜM DEPOLAR"), -1);
    // The warehouse list comes from a hook that may not be installed. Without it, or without a
    // connection, the boxes offer just the entry for all warehouses and the report is still run.
    if (const auto &warehouses = ReadHooks().Warehouses; conn && warehouses) {
        try {
            for (const TLookupChoice &depot : warehouses(*conn))
                for (QComboBox *c : {cbxAlisDepo, cbxSatisDepo})
                    c->addItem(depot.Text, depot.ID.toLongLong());
        } catch (const EDatabaseError &e) {
            // A failure while reading the warehouses is reported but does not stop the
            // constructor; the first run needs only the entry added above.
            Prompt().ErrorBox(e.Message);
        }
    }
    cbxAlisDepo->setCurrentIndex(0);
    cbxSatisDepo->setCurrentIndex(0);
    btnRaporClick();
}

// spRapor is deleted by hand, while the widgets are left to Qt's parent ownership. The check on
// the global pointer keeps a newer dialog's pointer intact.
TfrmStokFiyatMiktarRaporu::~TfrmStokFiyatMiktarRaporu() {
    spRapor->Close();
    delete spRapor;
    if (frmStokFiyatMiktarRaporu == this)
        frmStokFiyatMiktarRaporu = nullptr;
}

// Closes the previous result before reusing the procedure object, then refreshes the parameter
// list and assigns the values. A database error is shown and leaves the window open for another
// try.
void TfrmStokFiyatMiktarRaporu::btnRaporClick() {
    try {
        spRapor->Close();
        spRapor->SetProcedureName(QStringLiteral("SP_STOK_FIYAT_MIKTAR_REPORT;1"));
        spRapor->Parameters.Refresh();
        spRapor->ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
        // Index 0 is the entry for all warehouses and -1 means nothing is selected; both leave the
        // parameter unassigned. The two sides are tested separately, so purchases can be limited
        // to one warehouse while sales cover all of them.
        if (cbxAlisDepo->currentIndex() > 0)
            spRapor->ParamByName(QStringLiteral("@ALISDEPOID")) =
                cbxAlisDepo->currentData().toLongLong();
        if (cbxSatisDepo->currentIndex() > 0)
            spRapor->ParamByName(QStringLiteral("@SATISDEPOID")) =
                cbxSatisDepo->currentData().toLongLong();
        spRapor->Open();
        grdAlis->SetData(spRapor->Data());
        // The sales rows are the second result set, so the purchase rows must be handed to their
        // grid before moving on.
        if (spRapor->NextRecordset())
            grdSatis->SetData(spRapor->Data());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmStokFiyatMiktarRaporu::keyPressEvent(QKeyEvent *AEvent) {
    // Escape takes the same way out as the Kapat button; other keys keep the standard dialog
    // handling.
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
