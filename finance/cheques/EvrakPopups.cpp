/*
 * Shows the results of one stored procedure in a small modal window with a grid and an Excel
 * export. A static Create builds the window, runs the procedure, fills the grid and hands over the
 * bare pointer. The caller stores it in the matching instance variable and passes that variable to
 * ShowEvrakPopup, which runs the window and sees to it that it is freed. Each window knows its
 * variable through fInstance and empties it on closing.
 */
#include "finance/cheques/EvrakPopups.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "finance/cheques/db/EvrakFamily.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Create does not fill these: the caller assigns the window it gets, and done or the destructor
// sets the variable back to nullptr.
TfrmEvrakPopup *frmCekDurumRaporu = nullptr;
TfrmEvrakPopup *frmSenetDurumRaporu = nullptr;
TfrmEvrakPopup *frmCekLimitRaporu = nullptr;
TfrmEvrakPopup *frmCekOdemeRaporu = nullptr;

namespace {
const QString kAmount = QStringLiteral("0,.#0");

TReportColumn Column(const char *AField, const char *ACaption, int AWidth) {
    return TReportColumn::Text(QLatin1String(AField), QString::fromUtf8(ACaption), AWidth);
}
TReportColumn Amount(const char *AField, const char *ACaption) {
    return TReportColumn::Amount(QLatin1String(AField), QString::fromUtf8(ACaption), 110);
}
TReportColumn Date(const char *AField, const char *ACaption) {
    return TReportColumn::Date(QLatin1String(AField), QString::fromUtf8(ACaption), 90);
}
} // namespace

// Builds what the reports share; the derived constructors add the columns and fInstance. The
// window has no parent, so no other widget frees it.
TfrmEvrakPopup::TfrmEvrakPopup(const QString &AName, const QString &ACaption, bool AWithOk,
                               TConnection *AConn)
    : QDialog(nullptr) {
    setObjectName(AName);
    setWindowTitle(ACaption);
    setWindowFlag(Qt::Tool);
    // The window frees itself on closing, so it has to come from new, as in Create, and must not
    // stand on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 360);
    auto *layout = new QVBoxLayout(this);
    grdList = new TReportGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetEmptyText(QStringLiteral("Gösterilecek Veri Bulunamadı"));
    grdListDBTableView1 = grdList->View(0);
    grdListDBTableView1->setObjectName(QStringLiteral("grdListDBTableView1"));
    grdListDBTableView1->SetMultiSelect(true);
    grdListDBTableView1->SetGroupingEnabled(false);
    grdListDBTableView1->SetGroupPanelVisible(false);
    grdListDBTableView1->SetFooterVisible(true);
    layout->addWidget(grdList, 1);
    auto *buttons = new QHBoxLayout;
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    buttons->addWidget(btnExcel);
    buttons->addStretch(1);
    // Without AWithOk btnTamam stays nullptr, so code that uses it must test it first.
    if (AWithOk) {
        btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
        btnTamam->setObjectName(QStringLiteral("btnTamam"));
        buttons->addWidget(btnTamam);
        connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    }
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons);
    // Reject and the OK button's accept both end in done, where the procedure is closed and the
    // instance variable emptied.
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    // Qt does not support exceptions that leave a slot, so the click runs inside RunGuarded.
    connect(btnExcel, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([this] { btnExcelClick(); }); });
    spList = std::make_unique<TStoredProc>(FormBase::FormConnection(this, AConn));
}

// Covers a window deleted without done, such as one whose procedure failed in Create. The
// comparison with this protects the variable when it already holds another window: destroying A
// leaves a variable that points to B alone.
TfrmEvrakPopup::~TfrmEvrakPopup() {
    if (fInstance && *fInstance == this)
        *fInstance = nullptr;
}

// The variable is emptied before QDialog::done, which emits the finished signals, so a slot on
// them already finds nullptr.
void TfrmEvrakPopup::done(int AResult) {
    spList->Close();
    if (fInstance && *fInstance == this)
        *fInstance = nullptr;
    QDialog::done(AResult);
}

// An empty file name means the dialog was cancelled.
void TfrmEvrakPopup::btnExcelClick() {
    QString file = Prompt().SaveFileName(
        QString(), QStringLiteral("Excel Dosyaları (*.xlsx);;Tüm Dosyalar (*)"), QString());
    if (file.isEmpty())
        return;
    // The ending is added only when there is none: "durum" becomes "durum.xlsx", while
    // "rapor.2024" already has a suffix and stays. The content is Xlsx whatever the name says.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xlsx");
    QString error;
    if (!grdList->Export(TGridExportFormat::Xlsx, file, &error))
        Prompt().ErrorBox(error);
}

// AInstance must hold a window, since it is dereferenced at once. The pointer is copied first
// because done empties AInstance while the window runs. The copy is a QPointer, which turns null
// when the window is deleted, so the delete below then does nothing instead of freeing it twice.
int ShowEvrakPopup(TfrmEvrakPopup *&AInstance) {
    const QPointer<TfrmEvrakPopup> shown = AInstance;
    const int result = RunModal(*AInstance);
    // A window shown modally is gone when it closes; one worked without its
    // loop goes here.
    delete shown.data();
    return result;
}

// One class serves both families, so the instance variable is chosen here; the wrong one would
// leave a dangling pointer in the other after closing.
TfrmEvrakDurumRaporu::TfrmEvrakDurumRaporu(const TEvrakFamily &AFamily, TConnection *AConn)
    : TfrmEvrakPopup(AFamily.IsCek ? QStringLiteral("frmCekDurumRaporu")
                                   : QStringLiteral("frmSenetDurumRaporu"),
                     AFamily.IsCek ? QStringLiteral("Çek Durum Raporu")
                                   : QStringLiteral("Senet Durum Raporu"),
                     true, AConn) {
    fInstance = AFamily.IsCek ? &frmCekDurumRaporu : &frmSenetDurumRaporu;
    grdListDBTableView1->SetColumns(
        {Date("BELGETARIHI", "Belge Tarihi"), Column("BELGEKODU", "Belge Kodu", 110),
         Column("HAREKETTIPI", "Hareket Tipi", 200), Column("CARIADI", "Cari Adı", 220)});
}

// Until release the unique_ptr owns the form, so an error raised by the procedure destroys it on
// the way out and the caller gets no pointer.
TfrmEvrakDurumRaporu *TfrmEvrakDurumRaporu::Create(const TEvrakFamily &AFamily,
                                                   const QString &AValue, TConnection *AConn) {
    std::unique_ptr<TfrmEvrakDurumRaporu> form(new TfrmEvrakDurumRaporu(AFamily, AConn));
    form->spList->SetProcedureName(AFamily.IsCek ? QStringLiteral("SP_CEK_DURUM_REPORT")
                                                 : QStringLiteral("SP_SENET_DURUM_REPORT;1"));
    form->spList->Parameters.Refresh();
    // The parameter is named after the family's ID column. The text " 125 " gives 125; empty text
    // or text that is no number gives 0.
    form->spList->ParamByName(QLatin1Char('@') + AFamily.IdColumn) = AValue.trimmed().toLongLong();
    form->spList->Open();
    form->grdListDBTableView1->SetData(form->spList->Data());
    return form.release();
}

TfrmCekLimitRaporu::TfrmCekLimitRaporu(TConnection *AConn)
    : TfrmEvrakPopup(QStringLiteral("frmCekLimitRaporu"), QStringLiteral("Çek Limit Raporu"), false,
                     AConn) {
    fInstance = &frmCekLimitRaporu;
    TReportColumn tutar = Amount("TUTAR", "Tutar");
    // The rows are separate months, and a sum over them would say nothing about a monthly limit,
    // so column and view both go without a footer.
    tutar.Footer = TReportSummaryKind::None;
    grdListDBTableView1->SetColumns({Column("TARIH", "Ay / Yıl", 160), tutar});
    grdListDBTableView1->SetFooterVisible(false);
}

// Runs the check for one voucher with the limit the caller gives; the title shows that same limit,
// not a value read back from the procedure.
TfrmCekLimitRaporu *TfrmCekLimitRaporu::Create(qint64 BelgeID, const TDecimal &CekLimitiAy,
                                               TConnection *AConn) {
    std::unique_ptr<TfrmCekLimitRaporu> form(new TfrmCekLimitRaporu(AConn));
    form->spList->SetProcedureName(QStringLiteral("SP_CEK_LIMIT_KONTROL_REPORT;1"));
    form->spList->Parameters.Refresh();
    form->spList->ParamByName(QStringLiteral("@BELGEID")) = BelgeID;
    // TDecimal is not a type QVariant knows by itself, so it has to be wrapped with fromValue.
    form->spList->ParamByName(QStringLiteral("@CEKLIMITIAY")) = QVariant::fromValue(CekLimitiAy);
    form->spList->Open();
    form->grdListDBTableView1->SetData(form->spList->Data());
    form->setWindowTitle(QStringLiteral("Çek Limit Raporu [Çek Limiti = ") +
                         FormatFloat(kAmount, CekLimitiAy) + QStringLiteral("]"));
    return form.release();
}

TfrmCekOdemeRaporu::TfrmCekOdemeRaporu(TConnection *AConn)
    : TfrmEvrakPopup(QStringLiteral("frmCekOdemeRaporu"), QStringLiteral("Çek Ödeme Raporu"), true,
                     AConn) {
    fInstance = &frmCekOdemeRaporu;
    TReportColumn gun = Column("GUN", "Gün", 120);
    TReportColumn vade = Date("VADETARIHI", "Vade Tarihi");
    // Counts the due dates; the cheques under them are counted by the footer of the detail's
    // BELGEKODU column.
    vade.Footer = TReportSummaryKind::Count;
    grdListDBTableView1->SetColumns({vade, gun, Amount("TUTAR", "Tutar")});
    TumunuGoster1 = new QAction(QStringLiteral("Tümünü Göster"), this);
    TumunuGoster1->setObjectName(QStringLiteral("TumunuGoster1"));
    TumunuGoster1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    TumunuGizle1 = new QAction(QStringLiteral("Tümünü Gizle"), this);
    TumunuGizle1->setObjectName(QStringLiteral("TumunuGizle1"));
    TumunuGizle1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // Added to the form so that the shortcuts work wherever the focus is in the window, and to the
    // tree because ActionsContextMenu builds its menu from the tree's own actions.
    for (QAction *a : {TumunuGoster1, TumunuGizle1}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        grdListDBTableView1->Tree()->addAction(a);
    }
    grdListDBTableView1->Tree()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Every due date opens with its cheques, not only the groups.
    connect(TumunuGoster1, &QAction::triggered, this, [this] {
        grdListDBTableView1->ExpandAll();
        TReportGridModel *model = grdListDBTableView1->Model();
        for (int row = 0; row < model->RowCount(); ++row)
            grdListDBTableView1->Tree()->expand(model->IndexOfRow(row));
    });
    connect(TumunuGizle1, &QAction::triggered, this,
            [this] { grdListDBTableView1->CollapseAll(); });
}

// AVadeTarihi must be written in ShortDateFormat(). Text that does not fit gives an invalid date,
// which is passed on as it is.
TfrmCekOdemeRaporu *TfrmCekOdemeRaporu::Create(const QString &AVadeTarihi, TConnection *AConn) {
    std::unique_ptr<TfrmCekOdemeRaporu> form(new TfrmCekOdemeRaporu(AConn));
    form->spList->SetProcedureName(QStringLiteral("SP_CEK_ODEME_PLANI;1"));
    form->spList->Parameters.Refresh();
    form->spList->ParamByName(QStringLiteral("@VADETARIHI")) =
        QDate::fromString(AVadeTarihi.trimmed(), ShortDateFormat()).startOfDay();
    form->spList->Open();
    // The due dates first, their cheques under each.
    const TDataSet master = form->spList->Data();
    // The first result set had to be copied before this point, because NextRecordset moves spList
    // on to the second.
    TReportDetail detail;
    // Without a second result set the detail has no rows, and the due dates are still shown.
    if (form->spList->NextRecordset())
        detail.Data = form->spList->Data();
    // Both levels are joined by the due date: a cheque due on 15 March stands under the row of 15
    // March.
    detail.MasterField = QStringLiteral("VADETARIHI");
    detail.DetailField = QStringLiteral("VADETARIHI");
    const TReportColumn id = TReportColumn::Hidden(QStringLiteral("ID"));
    TReportColumn kodu = Column("BELGEKODU", "Belge Kodu", 100);
    kodu.Footer = TReportSummaryKind::Count;
    detail.Columns = {kodu,
                      Date("VADETARIHI", "Vade Tarihi"),
                      Date("BELGETARIHI", "Belge Tarihi"),
                      Column("CARIKODU", "Cari Kodu", 90),
                      Column("CARIADI", "Cari Adı", 200),
                      Column("CEKNO", "Çek No", 80),
                      Amount("TUTAR", "Tutar"),
                      Column("BANKAADI", "Banka Adı", 150),
                      Column("HESAPNO", "Hesap No", 100),
                      Column("ACIKLAMA", "Açıklama", 200),
                      id};
    // detail is moved from here and must not be read afterwards.
    form->grdListDBTableView1->Model()->SetDetail(std::move(detail));
    form->grdListDBTableView1->SetData(master);
    return form.release();
}
