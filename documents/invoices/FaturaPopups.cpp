/*
 * Shows small read-only reports of one saved document in a dialog with a grid. The shared base
 * builds the window, opens the named procedure with the document's ID and feeds the grid; the two
 * derived classes add only their columns. Their Create functions open the data first and only then
 * publish the window in its global pointer, which the destructor clears again. The window deletes
 * itself on closing, so callers must not keep or delete the returned pointer after that.
 */
#include "documents/invoices/FaturaPopups.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Each points to the latest window created of its kind and does not own it.
TfrmGramajRaporu *frmGramajRaporu = nullptr;
TfrmKDVMatRahRaporu *frmKDVMatRahRaporu = nullptr;

namespace {
const QString kAmount = QStringLiteral("0,.#0");

// Captions are read as UTF-8 because they hold Turkish letters; field names are plain Latin text.
// ASum puts a sum into the column's footer.
TReportColumn Column(const char *AField, const char *ACaption, int AWidth,
                     const QString &AFormat = QString(), bool ASum = false) {
    TReportColumn c;
    c.FieldName = QLatin1String(AField);
    c.Caption = QString::fromUtf8(ACaption);
    c.Width = AWidth;
    c.DisplayFormat = AFormat;
    if (ASum)
        c.Footer = TReportSummaryKind::Sum;
    return c;
}

// Keeps a field in the view's column set without showing it.
TReportColumn Hidden(const char *AField) {
    TReportColumn c = Column(AField, "", 0);
    c.Visible = false;
    return c;
}

} // namespace

TfrmBelgeRaporPopup::TfrmBelgeRaporPopup(const QString &AFormName, const QString &ACaption,
                                         std::vector<TReportColumn> AColumns, TConnection *AConn)
    : QDialog(nullptr) {
    setObjectName(AFormName);
    setWindowTitle(ACaption);
    // Closing the dialog frees it, which is why Create returns a raw pointer that nobody else has
    // to delete.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 360);
    auto *layout = new QVBoxLayout(this);
    grdList = new TReportGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetEmptyText(QStringLiteral("Gösterilecek Veri Bulunamadı"));
    // The grid's first view carries the data; columns, grouping and rows are all set on it.
    grdListDBTableView1 = grdList->View(0);
    grdListDBTableView1->setObjectName(QStringLiteral("grdListDBTableView1"));
    grdListDBTableView1->SetColumns(std::move(AColumns));
    grdListDBTableView1->SetGroupingEnabled(false);
    grdListDBTableView1->SetGroupPanelVisible(false);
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
    // The export runs inside RunGuarded, unlike the two closing buttons, since it does work that
    // can fail.
    connect(btnExcel, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([this] { btnExcelClick(); }); });
    // The data set is made last and stays closed until Open names a procedure.
    spList = std::make_unique<TStoredProc>(FormBase::FormConnection(this, AConn));
}

// Defined here because the header only declares TStoredProc, and unique_ptr needs the complete
// type to delete it.
TfrmBelgeRaporPopup::~TfrmBelgeRaporPopup() = default;

void TfrmBelgeRaporPopup::Open(const QString &AProcedureName, const QString &AValue) {
    TConnection *conn = spList->Connection();
    // The check comes before anything is closed or changed. A missing connection, an unknown
    // procedure and one not marked read-only all end in the same error.
    const TProcDef *def = conn ? conn->Catalogue().Find(AProcedureName) : nullptr;
    if (!def || !def->ReadOnly)
        throw EDatabaseError(AProcedureName.trimmed() +
                             QStringLiteral(" isimli Rutin Okuma Rutini Olmadığından Bu Raporda "
                                            "Kullanılamaz.!"));
    spList->Close();
    // The order matters: the name must be set before Refresh can fetch that procedure's
    // parameters, and "@ID" can be filled only once they are there.
    spList->SetProcedureName(AProcedureName);
    spList->Parameters.Refresh();
    spList->ParamByName(QStringLiteral("@ID")) = AValue.trimmed();
    spList->Open();
    // The view gets the data after the procedure has opened; if opening throws, the grid is left
    // as it was.
    grdListDBTableView1->SetData(spList->Data());
}

void TfrmBelgeRaporPopup::done(int AResult) {
    // OK, Cancel and Esc all end in done, so the data set is closed in one place, before the
    // dialog hides and is freed.
    spList->Close();
    QDialog::done(AResult);
}

void TfrmBelgeRaporPopup::btnExcelClick() {
    MovementReport::ExportGrid(grdList, QStringLiteral(".xlsx"));
}

// ---------------------------------------------------------------- gramage

TfrmGramajRaporu::TfrmGramajRaporu(TConnection *AConn)
    : TfrmBelgeRaporPopup(
          QStringLiteral("frmGramajRaporu"), QStringLiteral("Gramaj Raporu"),
          {Hidden("STOKID"), Column("STOKKODU", "Stok Kodu", 120),
           Column("STOKADI", "Stok Adı", 300),
           Column("GRAMAJMIKTARI", "Gramaj Miktarı", 130, QStringLiteral("0,.######"), true)},
          AConn) {}

TfrmGramajRaporu::~TfrmGramajRaporu() {
    // A newer window may have taken over the pointer; then the older one must leave it alone.
    if (frmGramajRaporu == this)
        frmGramajRaporu = nullptr;
}

TfrmGramajRaporu *TfrmGramajRaporu::Create(const QString &AProcedureName, const QString &AValue,
                                           TConnection *AConn) {
    // The unique_ptr holds the form while Open may still throw, so a failure destroys it. The
    // global is set only after success and so never points to a failed window, and a window opened
    // earlier stays registered.
    std::unique_ptr<TfrmGramajRaporu> form(new TfrmGramajRaporu(AConn));
    form->Open(AProcedureName, AValue);
    frmGramajRaporu = form.get();
    return form.release();
}

// ---------------------------------------------------------------- VAT base

TfrmKDVMatRahRaporu::TfrmKDVMatRahRaporu(TConnection *AConn)
    : TfrmBelgeRaporPopup(QStringLiteral("frmKDVMatRahRaporu"), QStringLiteral("KDV Matrah Raporu"),
                          {Hidden("STOKID"), Column("STOKKODU", "Stok Kodu", 110),
                           Column("STOKADI", "Stok Adı", 240),
                           Column("KDV", "KDV", 60, QStringLiteral("0,.##")),
                           Column("KDVHARIC", "KDV Hariç Tutar", 120, kAmount, true),
                           Column("KDVTUTARI", "KDV Tutarı", 110, kAmount, true),
                           Column("TOPLAMTUTAR", "Toplam Tutar", 120, kAmount, true)},
                          AConn) {}

TfrmKDVMatRahRaporu::~TfrmKDVMatRahRaporu() {
    // Clears the pointer only for the window it names, as in the gramage report.
    if (frmKDVMatRahRaporu == this)
        frmKDVMatRahRaporu = nullptr;
}

TfrmKDVMatRahRaporu *TfrmKDVMatRahRaporu::Create(const QString &AProcedureName,
                                                 const QString &AValue, TConnection *AConn) {
    // Same ownership as in the gramage window: held until Open succeeds, then published and
    // released to delete itself on closing.
    std::unique_ptr<TfrmKDVMatRahRaporu> form(new TfrmKDVMatRahRaporu(AConn));
    form->Open(AProcedureName, AValue);
    frmKDVMatRahRaporu = form.get();
    return form.release();
}
