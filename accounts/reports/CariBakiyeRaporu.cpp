/*
 * Builds a small dialog that runs a stored procedure for one account and shows the result in a
 * grid, which can be written to a spreadsheet file. Create constructs the window, has Open fill
 * the grid and only then hands the window over. Closing goes through done, which closes the
 * procedure and clears the global pointer if it still names this window.
 */
#include "accounts/reports/CariBakiyeRaporu.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/ui/Prompt.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCariBakiyeRaporu *frmCariBakiyeRaporu = nullptr;

namespace {
const QString kAmount = QStringLiteral("0,.#0");

std::vector<TReportColumn> Columns() {
    auto column = [](const char *AField, const char *ACaption, int AWidth) {
        TReportColumn c;
        c.FieldName = QLatin1String(AField);
        c.Caption = QString::fromUtf8(ACaption);
        c.Width = AWidth;
        return c;
    };
    // The id stays in the column list but hidden, so it has neither a caption nor a width.
    TReportColumn id = column("CARIID", "", 0);
    id.Visible = false;
    TReportColumn bakiye = column("BAKIYE", "Bakiye", 110);
    bakiye.DisplayFormat = kAmount;
    bakiye.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    bakiye.Footer = TReportSummaryKind::Sum;
    bakiye.GroupFooter = TReportSummaryKind::Sum;
    return {id, column("CARIKODU", "Cari Kodu", 110), column("CARIADI", "Cari Adı", 260), bakiye};
}
} // namespace

TfrmCariBakiyeRaporu::TfrmCariBakiyeRaporu(TConnection *AConn) : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmCariBakiyeRaporu"));
    setWindowTitle(QStringLiteral("Cari Bakiye Raporu"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 300);
    auto *layout = new QVBoxLayout(this);
    grdList = new TReportGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetEmptyText(QStringLiteral("Gösterilecek Veri Bulunamadı"));
    grdListDBTableView1 = grdList->View(0);
    grdListDBTableView1->setObjectName(QStringLiteral("grdListDBTableView1"));
    grdListDBTableView1->SetColumns(Columns());
    grdListDBTableView1->SetMultiSelect(true);
    grdListDBTableView1->SetGroupingEnabled(false);
    grdListDBTableView1->SetGroupPanelVisible(false);
    grdListDBTableView1->Tree()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(grdList, 1);
    auto *buttons = new QHBoxLayout;
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    buttons->addWidget(btnExcel);
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExcel, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([this] { btnExcelClick(); }); });
    spList = std::make_unique<TStoredProc>(FormBase::FormConnection(this, AConn));
}

TfrmCariBakiyeRaporu::~TfrmCariBakiyeRaporu() {
    // The pointer is cleared only when it names this window, because by now it may be null or hold
    // another one.
    if (frmCariBakiyeRaporu == this)
        frmCariBakiyeRaporu = nullptr;
}

TfrmCariBakiyeRaporu *TfrmCariBakiyeRaporu::Create(const QString &AValue, TConnection *AConn) {
    // The unique_ptr deletes the window if Open throws. It lets go only after the grid is filled:
    // from then on WA_DeleteOnClose frees the window, and a second owner would delete it twice.
    std::unique_ptr<TfrmCariBakiyeRaporu> form(new TfrmCariBakiyeRaporu(AConn));
    form->Open(AValue);
    return form.release();
}

void TfrmCariBakiyeRaporu::Open(const QString &AValue) {
    spList->Close();
    spList->SetProcedureName(QStringLiteral("SP_CARI_BAKIYE_REPORT"));
    // Refresh comes after the name and before ParamByName, since the parameter list belongs to the
    // procedure named above.
    spList->Parameters.Refresh();
    spList->ParamByName(QStringLiteral("@CARIID")) = AValue.trimmed();
    spList->Open();
    grdListDBTableView1->SetData(spList->Data());
}

// accept and reject both end here, so the two buttons and Esc share this cleanup. The destructor
// alone would come too late for the pointer, as the window is deleted only after this call.
void TfrmCariBakiyeRaporu::done(int AResult) {
    spList->Close();
    if (frmCariBakiyeRaporu == this)
        frmCariBakiyeRaporu = nullptr;
    QDialog::done(AResult);
}

void TfrmCariBakiyeRaporu::btnExcelClick() {
    QString file = Prompt().SaveFileName(
        QString(), QStringLiteral("Excel Dosyaları (*.xlsx);;Tüm Dosyalar (*)"), QString());
    if (file.isEmpty())
        return;
    // A name without a suffix gets one: "liste" becomes "liste.xlsx", while "liste.2024" counts as
    // having a suffix and stays.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xlsx");
    QString error;
    if (!grdList->Export(TGridExportFormat::Xlsx, file, &error))
        Prompt().ErrorBox(error);
}
