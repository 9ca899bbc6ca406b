/*
 * Lists the prices of one stock item with their profit percentages, coloured by row type. The
 * constructor does the whole job: it builds the grid, installs the colour rule, passes the
 * caller's price and options to a stored procedure and shows the result. There is no refresh, so a
 * different price needs a new dialog. The buttons close the window or export the grid.
 */
#include "stock/lookups/StokFiyatKarRaporu.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "stock/card/StokShared.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmStokFiyatKarRaporu *frmStokFiyatKarRaporu = nullptr;

// An invalid QColor stands for no colour of its own. Type 2 takes the grid's odd-row colour from
// the model, so it follows a change made there, while the other types have fixed colours.
QColor StokFiyatKarRowColor(int ATip) {
    switch (ATip) {
    case 1:
        return QColor(0xEC, 0xF2, 0xF9);
    case 2:
        return TListGridModel::OddRowColor();
    case 3:
        return QColor(0xD5, 0xFF, 0xD5);
    case 4:
        return QColor(0xFF, 0xD9, 0xC6);
    default:
        return QColor();
    }
}

namespace {
TListColumn Col(const char *field, const QString &caption, const QString &format = QString()) {
    TListColumn c;
    c.FieldName = QLatin1String(field);
    c.Caption = caption;
    c.DisplayFormat = format;
    return c;
}
} // namespace

TfrmStokFiyatKarRaporu::TfrmStokFiyatKarRaporu(const QString &AStokID, bool AIsKDVDahil,
                                               const QString &ATip, const TDecimal &AFiyat,
                                               TConnection *AConn)
    : QDialog(nullptr) {
    TConnection *conn = AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr);
    setObjectName(QStringLiteral("frmStokFiyatKarRaporu"));
    // The dialog deletes itself on closing and must therefore be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Stok Fiyatları"));
    resize(522, 372);
    spRapor = new TStoredProc(conn);
    grdMain = new TListGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->SetColumns(
        {Col("FIYATTIPI", QStringLiteral("Fiyat Tipi")),
         Col("KDVHARIC", QStringLiteral("KDV Hariç Tutar"), QStringLiteral("0,.###0")),
         Col("KDVDAHIL", QStringLiteral("KDV Dahil Tutar"), QStringLiteral("0,.###0")),
         Col("KARYUZDE", QStringLiteral("Kar Yüzdesi"), QStringLiteral("0,.##0")),
         Col("TIP", QStringLiteral("Tip"))});
    grdMain->SetEmptyText(QStringLiteral("<Gösterilecek Veri Bulunamadı>"));
    TListGridModel *model = grdMain->Model();
    // The column argument is ignored, so every cell of a row gets the same colour. A TIP that
    // converts to 0 falls into the default case and leaves the row uncoloured. The hook reads the
    // model when a colour is asked for, so it can be installed before any data is loaded.
    model->SetCellColorHook([model](int row, const QString &) {
        return StokFiyatKarRowColor(model->Value(row, QStringLiteral("TIP")).toInt());
    });
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnExcel);
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdMain);
    layout->addLayout(buttons);
    // Tamam and Kapat both close the window and differ only in the dialog result, accepted or
    // rejected.
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });

    // A database error is reported here and does not leave the constructor, so the caller still
    // gets a usable dialog, with an empty grid if the query failed.
    try {
        spRapor->SetProcedureName(QStringLiteral("SP_STOK_FIYAT_KAR_LIST;1"));
        spRapor->Parameters.Refresh();
        spRapor->ParamByName(QStringLiteral("@STOKID")) = AStokID.toLongLong();
        // TDecimal is not a type QVariant knows by itself, so it is wrapped explicitly and reaches
        // the parameter without a conversion to double here.
        spRapor->ParamByName(QStringLiteral("@FIYAT")) = QVariant::fromValue(AFiyat);
        spRapor->ParamByName(QStringLiteral("@TIP")) = ATip;
        spRapor->ParamByName(QStringLiteral("@ISKDVDAHIL")) = AIsKDVDahil;
        spRapor->Open();
        grdMain->SetData(spRapor->Data());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// The procedure object is deleted by hand, whereas the grid and the buttons are child widgets that
// Qt deletes afterwards. The global pointer is cleared only if it still refers to this dialog.
TfrmStokFiyatKarRaporu::~TfrmStokFiyatKarRaporu() {
    spRapor->Close();
    delete spRapor;
    if (frmStokFiyatKarRaporu == this)
        frmStokFiyatKarRaporu = nullptr;
}

void TfrmStokFiyatKarRaporu::btnExcelClick() {
    ExportGridToExcel(*grdMain);
}

void TfrmStokFiyatKarRaporu::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
