/*
 * Shows one stock's balance and price per warehouse in a dialog that is filled once, while it is
 * being constructed. The constructor builds the labels and the grid, then runs the stored
 * procedure and hands its rows to the grid; there is no way to refresh them later. The procedure
 * object lives as long as the dialog and is released in the destructor.
 */
#include "stock/lookups/SubeBakiye.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSubeBakiye *frmSubeBakiye = nullptr;

namespace {
// Visibility comes before summary and format here, so a hidden column needs only a false as third
// argument.
TListColumn Col(const char *field, const QString &caption, bool visible = true,
                TSummaryKind summary = TSummaryKind::None, const QString &format = QString()) {
    TListColumn c;
    c.FieldName = QLatin1String(field);
    c.Caption = caption;
    c.Visible = visible;
    c.Summary = summary;
    c.DisplayFormat = format;
    return c;
}
} // namespace

TfrmSubeBakiye::TfrmSubeBakiye(const QString &AStokID, const QString &ABarkod,
                               const QString &AStokAdi, TConnection *AConn)
    : QDialog(nullptr) {
    // Falls back to the shared connection of dmdPrj when the caller passes none.
    TConnection *conn = AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr);
    setObjectName(QStringLiteral("frmSubeBakiye"));
    // The dialog deletes itself when it ends, by button, Escape or window close, so it has to be
    // created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Depo Stok Bakiyeleri"));
    resize(465, 666);
    spRapor = new TStoredProc(conn);
    lblBarkod = new QLabel(ABarkod, this);
    lblBarkod->setObjectName(QStringLiteral("lblBarkod"));
    lblBarkod->setAlignment(Qt::AlignCenter);
    lblStokAdi = new QLabel(AStokAdi, this);
    lblStokAdi->setObjectName(QStringLiteral("lblStokAdi"));
    lblStokAdi->setAlignment(Qt::AlignCenter);
    grdMain = new TListGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->SetColumns({Col("DEPOADI", QStringLiteral("DEPO ADI")),
                         Col("FIYAT", QStringLiteral("FİYAT"), true, TSummaryKind::None,
                             QStringLiteral(",0.0000;-,0.0000")),
                         Col("BAKIYE", QStringLiteral("BAKİYE"), true, TSummaryKind::Sum),
                         Col("STOKID", QString(), false), Col("STOKKODU", QString(), false),
                         Col("STOKADI", QString(), false)});
    grdMain->SetFooterVisible(true);
    grdMain->SetEmptyText(QStringLiteral("<Gösterilecek Veri Bulunamadı>"));
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblBarkod);
    layout->addWidget(lblStokAdi);
    layout->addWidget(grdMain);
    layout->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    // Runs after the grid has its columns. On a database error the message is shown and the dialog
    // still opens, with an empty grid. A stock ID that is not a number is sent as 0.
    try {
        spRapor->SetProcedureName(QStringLiteral("SP_STOK_BAKIYE_REPORT"));
        spRapor->Parameters.Refresh();
        spRapor->ParamByName(QStringLiteral("@STOKID")) = AStokID.toLongLong();
        spRapor->Open();
        grdMain->SetData(spRapor->Data());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

TfrmSubeBakiye::~TfrmSubeBakiye() {
    spRapor->Close();
    delete spRapor;
    // A pointer that already refers to another dialog must survive this one's end.
    if (frmSubeBakiye == this)
        frmSubeBakiye = nullptr;
}

void TfrmSubeBakiye::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
