// The order form's line discount panel: the shared panel over the order's
// arithmetic, opened over the form (the grid and the header panels locked
// while it is open).
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/order/SiparisKayit.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

void TfrmSiparisKayit::BuildPanels() {
    auto *layout = new QVBoxLayout(pnlIskonto);
    fIskontoPaneli = new TIskontoPaneli(pnlIskonto);
    layout->addWidget(fIskontoPaneli);
    fIskontoPaneli->ShowExpiryDate(false);
    connect(fIskontoPaneli, &TIskontoPaneli::Edited, this,
            [this] { Guarded([this] { CalculateIsk(); }); });
    connect(fIskontoPaneli->btnIskOk, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnIskOkClick(); }); });
    connect(fIskontoPaneli->btnIskClose, &QPushButton::clicked, this,
            [this] { btnIskCloseClick(); });
    skontoBilgileri1 = popGrid->addAction(QStringLiteral("İskonto Bilgileri"));
    skontoBilgileri1->setObjectName(QStringLiteral("skontoBilgileri1"));
    skontoBilgileri1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(skontoBilgileri1, &QAction::triggered, this,
            [this] { Guarded([this] { skontoBilgileri1Click(); }); });
}

void TfrmSiparisKayit::skontoBilgileri1Click() {
    const int row = ArithmeticRow(iActiveRow);
    if (row <= 0 || LineRows().IsEmpty(colStokID, row))
        return;
    const TDocumentValues values = DocumentValues();
    TIskontoPanel panel = Arithmetic().LoadIskonto(row, values);
    Arithmetic().CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    grdMain->RefreshLines();
    for (QWidget *locked : {static_cast<QWidget *>(grdMain), pnlTop, pnlBottom})
        locked->setEnabled(false);
    pnlIskonto->adjustSize();
    pnlIskonto->move((width() - pnlIskonto->width()) / 2, (height() - pnlIskonto->height()) / 2);
    pnlIskonto->show();
    pnlIskonto->raise();
    fIskontoPaneli->edtSatIsk[0]->setFocus();
}

void TfrmSiparisKayit::CalculateIsk() {
    const int row = ArithmeticRow(iActiveRow);
    if (pnlIskonto->isHidden() || row <= 0)
        return;
    const TDocumentValues values = DocumentValues();
    TIskontoPanel panel = fIskontoPaneli->Entered();
    Arithmetic().CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    grdMain->RefreshLines();
}

void TfrmSiparisKayit::btnIskOkClick() {
    if (const int row = ArithmeticRow(iActiveRow); row > 0) {
        Arithmetic().WriteIskonto(row, fIskontoPaneli->Entered());
        ReCalculateAllRow();
        IsModified = true;
    }
    btnIskCloseClick();
}
