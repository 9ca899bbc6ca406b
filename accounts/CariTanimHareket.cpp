/*
 * Builds the movement panel and fills it from one stored procedure call. SetAccount stores the
 * account and clears what belonged to another one; btnRaporClick checks the dates, runs the
 * procedure and spreads its result sets over the statement, the monthly grid with its chart, and
 * the credit-sale grid. A double click then leads from a row to the note panel or, through
 * DocumentOpener, to a document. fWithNotes decides during construction which widgets exist; the
 * others stay null, so later code tests the pointer. fReported and fVeresiyeReported record
 * whether a report has been loaded, apart from whether it has rows.
 */
#include "accounts/CariTanimHareket.h"
#include "accounts/CariDekont.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace MovementReport;

namespace {
const QString kAmount = QStringLiteral("0,.#0");
const QString kEmptyText = QStringLiteral("<Gösterilecek Veri Bulunamadı>");
const QString kRaporAliniz = QStringLiteral("Lütfen Rapor Alınız.!");
constexpr int kDekontTipi = HareketTip::CariHareketDekontu;

// Captions are decoded as UTF-8 because they hold Turkish letters, as in "Borç"; read as Latin-1
// they would come out garbled. Field names are plain ASCII, for which Latin-1 is enough.
TReportColumn Col(const char *AField, const char *ACaption, bool AVisible = true) {
    TReportColumn c;
    c.FieldName = QString::fromLatin1(AField);
    c.Caption = QString::fromUtf8(ACaption);
    c.Visible = AVisible;
    return c;
}

// ASum switches the grand total and the group total together, so a column cannot have one without
// the other.
TReportColumn Amount(const char *AField, const char *ACaption, bool ASum, bool AVisible = true) {
    TReportColumn c = Col(AField, ACaption, AVisible);
    c.DisplayFormat = kAmount;
    if (ASum) {
        c.Footer = TReportSummaryKind::Sum;
        c.GroupFooter = TReportSummaryKind::Sum;
    }
    return c;
}

TReportColumn Date(const char *AField, const char *ACaption, bool AVisible = true) {
    TReportColumn c = Col(AField, ACaption, AVisible);
    c.Kind = TReportValueKind::Date;
    return c;
}

// The column carries the number of rows, not a sum, in its footer and in the group footers.
TReportColumn Counted(const char *AField, const char *ACaption) {
    TReportColumn c = Col(AField, ACaption);
    c.Footer = TReportSummaryKind::Count;
    c.GroupFooter = TReportSummaryKind::Count;
    return c;
}

// For keys and marks that the code reads by field name, such as BELGEID on a double click or COLOR
// when painting, and that the user need not see.
TReportColumn Hidden(const char *AField) {
    return Col(AField, "", false);
}

TReportColumn Centred(TReportColumn AColumn) {
    AColumn.Alignment = Qt::AlignHCenter;
    return AColumn;
}

// The statement's columns: the card's in the order of its result set, the
// quick card's with the lira columns in front and the rest hidden.
std::vector<TReportColumn> MovementColumns(bool ACard) {
    std::vector<TReportColumn> c;
    if (ACard) {
        c = {Date("BELGETARIHI", "Belge Tarihi"), Date("VADETARIHI", "Vade Tarihi"),
             Counted("BELGEKODU", "Belge Kodu"),  Col("HAREKETACIKLAMA", "Hareket Tipi"),
             Col("DEPOKODU", "Depo Kodu"),        Amount("BORC", "Borç", true),
             Amount("ALACAK", "Alacak", true),    Amount("BAKIYE", "Bakiye", true),
             Centred(Col("BORCALACAK", "B/A")),   Col("EFATURAKODU", "EFatura Kodu"),
             Col("DOVIZADI", "Döviz Tipi"),       Amount("DOVIZTUTARI", "Döviz Tutarı", true),
             Col("ACIKLAMA", "Açıklama"),         Col("CARIKODU", "Cari Kodu"),
             Col("CARIADI", "Cari Adı")};
        for (const char *f : {"ID", "CARIID", "ILKTARIH", "SONTARIH", "HAREKETTIPID", "BELGEID",
                              "CARIHAREKETID", "COLOR", "DOVIZID"})
            c.push_back(Hidden(f));
        // Hidden like the keys above but with a caption. As the chooser offers only the columns
        // visible at creation, this one is not in its list.
        c.push_back(Col("MASRAFMERKEZI", "Masraf Merkezi", false));
        return c;
    }
    c = {Date("BELGETARIHI", "Belge Tarihi"),
         Counted("BELGEKODU", "Belge Kodu"),
         Col("HAREKETACIKLAMA", "Hareket Tipi"),
         Amount("BORC", "Borç", true),
         Amount("ALACAK", "Alacak", true),
         Amount("BAKIYE", "Bakiye", true),
         Centred(Col("BORCALACAK", "B/A")),
         Date("VADETARIHI", "Vade Tarihi", false),
         Col("DEPOKODU", "Depo Kodu", false),
         Col("DOVIZADI", "Döviz Tipi", false),
         Amount("DOVIZTUTARI", "Döviz Tutarı", true, false),
         Col("ACIKLAMA", "Açıklama", false)};
    for (const char *f : {"ID", "CARIID", "HAREKETTIPID", "ILKTARIH", "SONTARIH", "CARIKODU",
                          "CARIADI", "BELGEID", "CARIHAREKETID", "COLOR"})
        c.push_back(Hidden(f));
    return c;
}

// The monthly balance is the one amount here without a total, while debit and credit are summed.
std::vector<TReportColumn> MonthColumns() {
    return {Col("AYACIKLAMA", "Ay"), Hidden("AY"), Amount("BORC", "Borç", true),
            Amount("ALACAK", "Alacak", true), Amount("BAKIYE", "Bakiye", false)};
}

// Quantity and line amount are summed. The unit price is a plain column, since adding up prices of
// different lines would give a figure without meaning.
std::vector<TReportColumn> VeresiyeColumns() {
    return {Hidden("BELGEID"),
            Date("BELGETARIHI", "Belge Tarihi"),
            Date("VADETARIHI", "Vade Tarihi"),
            Counted("BELGEKODU", "Belge Kodu"),
            Col("HAREKETTIPI", "Hareket Tipi"),
            Col("DEPOADI", "Depo Adı"),
            Col("PLAKANO", "Plaka No"),
            Col("STOKADI", "Stok Adı"),
            Amount("MIKTAR", "Miktar", true),
            Col("BIRIMFIYATI", "Fiyat"),
            Amount("TOPLAMTUTAR", "Tutar", true),
            Col("ACIKLAMA", "Açıklama"),
            Hidden("HAREKETTIPID"),
            Col("CARIKODU", "Cari Kodu"),
            Col("CARIADI", "Cari Adı")};
}

// The grid belongs to AParent, which deletes it with itself; callers keep only a plain pointer.
// The columns are moved in, so the caller's vector is used up.
TReportGrid *NewGrid(QWidget *AParent, const QString &AName, std::vector<TReportColumn> AColumns) {
    auto *grid = new TReportGrid(AParent);
    grid->setObjectName(AName);
    grid->SetEmptyText(kEmptyText);
    grid->View()->SetColumns(std::move(AColumns));
    grid->View()->SetFooterVisible(true);
    return grid;
}

// The background of a statement cell, each rule over the ones before: rows
// alternate by their index, a marked row (COLOR 1) is lilac, a negative
// balance red, a row with an e-invoice code light orange.
QColor StatementCellColor(const TReportGridModel &AModel, int ARow, const QString &AField) {
    // The rules are tested strongest first, since the first match returns. A row with an e-invoice
    // code stays orange even in a BAKIYE cell of -50. Without the code, a row with COLOR 1 and
    // that balance is red in the BAKIYE cell and lilac in the others.
    if (!AModel.Value(ARow, QStringLiteral("EFATURAKODU")).toString().trimmed().isEmpty())
        return QColor(0xFF, 0xD9, 0xB3);
    if (AField == QLatin1String("BAKIYE")) {
        // A balance that cannot be read as a number counts as 0 and so is not painted red.
        const TDecimal bakiye = TDecimal::FromVariant(AModel.Value(ARow, QStringLiteral("BAKIYE")))
                                    .value_or(TDecimal());
        if (bakiye.IsNegative())
            return QColor(Qt::red);
    }
    if (AModel.Value(ARow, QStringLiteral("COLOR")).toInt() == 1)
        return QColor(0xF8, 0xE4, 0xF7);
    return ARow % 2 == 1 ? ReportOddRowColor() : ReportEvenRowColor();
}
} // namespace

TCariHareketPanel::TCariHareketPanel(TConnection &AConn, const QString &AFormName, bool AWithNotes,
                                     QWidget *AParent)
    : QWidget(AParent), fConn(AConn), fFormName(AFormName), fWithNotes(AWithNotes) {
    setObjectName(QStringLiteral("pnlHareket"));
    // Set before anything is built, so a double click has a target from the start. A caller may
    // replace it, but not with an empty function: the double-click handlers call it without a
    // test, and an empty std::function throws.
    DocumentOpener = [](const QString &AType, const QString &ABelgeID) {
        return OpenDocumentForm(AType, ABelgeID);
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order is fixed: the criteria and the tabs are added to the layout made above, the grids
    // are placed in the tabs, and ClearReport writes to the grids, the chart and the total fields.
    BuildCriteria();
    BuildTabs();
    BuildGrids();
    ClearReport(true);
}

TCariHareketPanel::~TCariHareketPanel() = default;

void TCariHareketPanel::BuildCriteria() {
    auto *criteria = new QWidget(this);
    criteria->setObjectName(QStringLiteral("pnlKriter"));
    auto *row = new QHBoxLayout(criteria);
    // The report starts out with the range from 1 January of the current year to today.
    const QDate today = QDate::currentDate();
    edtIlkTarih = new QLineEdit(DateText(QDate(today.year(), 1, 1)), criteria);
    edtIlkTarih->setObjectName(QStringLiteral("edtIlkTarih"));
    edtSonTarih = new QLineEdit(DateText(today), criteria);
    edtSonTarih->setObjectName(QStringLiteral("edtSonTarih"));
    // A first date that is no date becomes 1 January 2010, a last one today.
    ConnectDateRange(this, edtIlkTarih, edtSonTarih, TDateLeaveRule{QDate(2010, 1, 1), false});
    row->addWidget(new QLabel(QStringLiteral("İlk Tarih"), criteria));
    row->addWidget(edtIlkTarih);
    row->addWidget(new QLabel(QStringLiteral("Son Tarih"), criteria));
    row->addWidget(edtSonTarih);
    // Each call appends its button to the row, so the order of the calls is the order on screen.
    const auto button = [&](const char *AName, const QString &ACaption) {
        auto *b = new QPushButton(ACaption, criteria);
        b->setObjectName(QLatin1String(AName));
        row->addWidget(b);
        return b;
    };
    btnRapor = button("btnRapor", QStringLiteral("Rapor Al"));
    btnYazdir = button("btnYazdir", QStringLiteral("Yazdır"));
    connect(btnRapor, &QPushButton::clicked, this, [this] { btnRaporClick(); });
    // The connection is looked up at each click, so a receiver connected after construction is
    // still found. With a receiver the preview is left to it; otherwise it opens directly.
    connect(btnYazdir, &QPushButton::clicked, this, [this] {
        if (isSignalConnected(QMetaMethod::fromSignal(&TCariHareketPanel::PrintRequested)))
            emit PrintRequested();
        else
            PrintPreview();
    });
    if (fWithNotes) {
        btnExcel = button("btnExcel", QStringLiteral("Excel'e Gönder"));
        btnDekont = button("btnDekont", QStringLiteral("Cari Hareket Dekontu"));
        connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
        connect(btnDekont, &QPushButton::clicked, this, [this] { btnDekontClick(); });
    }
    row->addStretch(1);
    // The cast holds because the constructor installs a QVBoxLayout on the panel before it calls
    // this method.
    static_cast<QVBoxLayout *>(layout())->addWidget(criteria);
}

void TCariHareketPanel::BuildTabs() {
    pgRapor = new QTabWidget(this);
    pgRapor->setObjectName(QStringLiteral("pgRapor"));
    static_cast<QVBoxLayout *>(layout())->addWidget(pgRapor, 1);
    // This tab must stay at index 0: SetAccount, CloseReport and btnDekontClick go to it by
    // number, and btnExcelClick uses the same number to choose the grid.
    tbsHareketRaporu = new QWidget(pgRapor);
    tbsHareketRaporu->setObjectName(QStringLiteral("tbsHareketRaporu"));
    pgRapor->addTab(tbsHareketRaporu, QStringLiteral("Hareket Raporu"));
    tbsYillikRapor = new QWidget(pgRapor);
    tbsYillikRapor->setObjectName(QStringLiteral("tbsYillikRapor"));
    pgRapor->addTab(tbsYillikRapor, QStringLiteral("Yıllık Hareket Raporu"));
    tbsYillikGrafik = new QWidget(pgRapor);
    tbsYillikGrafik->setObjectName(QStringLiteral("tbsYillikGrafik"));
    pgRapor->addTab(tbsYillikGrafik, QStringLiteral("Yıllık Hareket Grafiği"));
    if (fWithNotes) {
        tbsVeresiye = new QWidget(pgRapor);
        tbsVeresiye->setObjectName(QStringLiteral("tbsVeresiye"));
        pgRapor->addTab(tbsVeresiye, QStringLiteral("Veresiye Hareketleri"));
    }
}

void TCariHareketPanel::BuildGrids() {
    auto *hareket = new QVBoxLayout(tbsHareketRaporu);
    grdHareket =
        NewGrid(tbsHareketRaporu, QStringLiteral("grdHareket"), MovementColumns(fWithNotes));
    TReportGridModel *model = grdHareket->Model();
    // The balance footer is worked out from the debit and credit columns instead of adding up the
    // BAKIYE cells. ShowTotals uses the same AbsoluteOfSum, so the footer and the total field
    // below follow one rule; change both together.
    AddBalanceFooterRule(model, QStringLiteral("BORC"), QStringLiteral("ALACAK"),
                         QStringLiteral("BAKIYE"), kAmount, TSumKind::AbsoluteOfSum);
    // The hook needs the model as well as the cell's own field, because the colour of a cell also
    // depends on EFATURAKODU and COLOR in the same row.
    model->SetCellColorHook([model](int ARow, const QString &AField) {
        return StatementCellColor(*model, ARow, AField);
    });
    hareket->addWidget(grdHareket, 1);

    auto *totals = new QHBoxLayout();
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Dönem İçi Toplam"), tbsHareketRaporu));
    edtBorcTop = TotalEdit(tbsHareketRaporu, QStringLiteral("edtBorcTop"));
    edtAlacakTop = TotalEdit(tbsHareketRaporu, QStringLiteral("edtAlacakTop"));
    edtBakiyeTop = TotalEdit(tbsHareketRaporu, QStringLiteral("edtBakiyeTop"));
    for (QLineEdit *e : {edtBorcTop, edtAlacakTop, edtBakiyeTop})
        totals->addWidget(e);
    hareket->addLayout(totals);

    popHareket = new QMenu(this);
    popHareket->setObjectName(QStringLiteral("popHareket"));
    // Stays empty on the quick card, which has no column chooser, and is passed to the menu
    // builder in that state.
    std::function<void()> showColumns;
    if (fWithNotes) {
        pnlColumns = ColumnChooser(tbsHareketRaporu, lstColumns, QStringLiteral("lstColumns"),
                                   [this] { ApplyColumnChoice(); });
        pnlColumns->setObjectName(QStringLiteral("pnlColumns"));
        // Index 1 places the chooser between the grid at 0 and the row of totals, which moves down
        // by one.
        hareket->insertWidget(1, pnlColumns);
        // The chooser offers what the grid shows when the card is made.
        fOffered = grdHareket->View()->VisibleFields();
        FillColumnList(lstColumns, grdHareket, fOffered);
        // The list is filled anew at each opening, so ticks left over from a choice that was not
        // applied do not linger.
        showColumns = [this] {
            FillColumnList(lstColumns, grdHareket, fOffered);
            pnlColumns->show();
        };
        // The note panel floats over the movement tab.
        pnlDekont = new TCariDekontPanel(fConn, tbsHareketRaporu);
        connect(pnlDekont, &TCariDekontPanel::NoteChanged, this, [this] { NoteDone(); });
    }
    AddGroupMenuItems(popHareket, grdHareket, showColumns);
    // The menu's keys work while the grid has the focus, without the menu open.
    grdHareket->addActions(popHareket->actions());
    // With Qt's default window context the keys would act from anywhere in the window, the date
    // fields included. This context limits them to the grid and its children, one of which may
    // hold the focus.
    for (QAction *a : popHareket->actions())
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(grdHareket->View(), &TReportGridView::ContextMenuRequested, this,
            [this](const QPoint &APos) { popHareket->popup(APos); });
    // The row number sent along is ignored; the handler asks the view for its focused row, so it
    // can also be called without a click.
    connect(grdHareket->View(), &TReportGridView::RowDoubleClicked, this,
            [this](int) { grdHareketDblClick(); });

    auto *yillik = new QVBoxLayout(tbsYillikRapor);
    grdYear = NewGrid(tbsYillikRapor, QStringLiteral("grdYear"), MonthColumns());
    yillik->addWidget(grdYear);
    // A month is no document: a double click on it opens nothing.

    auto *grafik = new QVBoxLayout(tbsYillikGrafik);
    chrYear = new QChartView(tbsYillikGrafik);
    chrYear->setObjectName(QStringLiteral("chrYear"));
    grafik->addWidget(chrYear);

    if (fWithNotes) {
        auto *veresiye = new QVBoxLayout(tbsVeresiye);
        grdVeresiye = NewGrid(tbsVeresiye, QStringLiteral("grdVeresiye"), VeresiyeColumns());
        TReportGridModel *vm = grdVeresiye->Model();
        // Credit-sale rows only alternate by index; the marks of the statement do not apply here.
        vm->SetCellColorHook([](int ARow, const QString &) {
            return ARow % 2 == 1 ? ReportOddRowColor() : ReportEvenRowColor();
        });
        veresiye->addWidget(grdVeresiye);
        connect(grdVeresiye->View(), &TReportGridView::RowDoubleClicked, this,
                [this](int) { grdVeresiyeDblClick(); });
    }

    grdHareket->PrintSettings().Landscape = false;
    grdHareket->PrintSettings().MarginLeft = 13.0;
    grdHareket->PrintSettings().MarginTop = 12.7;
    grdHareket->PrintSettings().MarginRight = 12.7;
    grdHareket->PrintSettings().MarginBottom = 12.7;
}

// Called again with the same ID, this renews the name and tells the note panel but keeps the
// report on screen. Another ID hides an open note and clears everything, so that no figures of the
// previous account stay under the new one. The IDs are compared as given, without trimming.
void TCariHareketPanel::SetAccount(const QString &AID, const QString &AName) {
    const bool other = AID != fCariID;
    fCariID = AID;
    fCariAdi = AName;
    if (pnlDekont)
        pnlDekont->SetAccount(AID);
    if (other) {
        if (pnlDekont)
            pnlDekont->hide();
        ClearReport(true);
        pgRapor->setCurrentIndex(0);
    }
}

// With AVeresiye false the credit-sale grid keeps both its rows and its flag, so a double click
// there still works after CloseReport.
void TCariHareketPanel::ClearReport(bool AVeresiye) {
    grdHareket->View()->Clear();
    grdYear->View()->Clear();
    // An empty data set with no series leaves the chart with its title and no data.
    FillMonthChart(chrYear, TDataSet(), QStringLiteral("Yıllık Hareket Grafiği"), {});
    fReported = false;
    if (AVeresiye && grdVeresiye) {
        grdVeresiye->View()->Clear();
        fVeresiyeReported = false;
    }
    for (QLineEdit *e : {edtBorcTop, edtAlacakTop, edtBakiyeTop})
        e->setText(FormatFloat(kAmount, TDecimal()));
}

void TCariHareketPanel::CloseReport() {
    // The credit-sale lines stay: only the statement and the months close.
    ClearReport(false);
    pgRapor->setCurrentIndex(0);
}

// A bad date or a database error is reported in a box; a missing account returns false without a
// word.
bool TCariHareketPanel::btnRaporClick() {
    const QString error = DateRangeError(edtIlkTarih, edtSonTarih);
    if (!error.isEmpty()) {
        Prompt().ErrorBox(error);
        return false;
    }
    if (fCariID.trimmed().isEmpty())
        return false;
    // The result sets are collected in locals and reach the grids only after the last one has been
    // read. If the procedure fails halfway, the earlier report, its totals and its flags stay as
    // they were.
    TDataSet movements, months, veresiye;
    try {
        TStoredProc sp(&fConn);
        sp.SetProcedureName(QStringLiteral("SP_CARI_HAREKET_REPORT;1"));
        // The parameters below are looked up by name, so the list must have been refreshed first.
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIID")) = fCariID.trimmed().toLongLong();
        // Both bounds are sent as midnight of their day, the last date too: a range ending on 31
        // March sends 31 March 00:00.
        sp.ParamByName(QStringLiteral("@ILKTARIH")) =
            QDateTime(ParseDate(edtIlkTarih->text()), QTime(0, 0));
        sp.ParamByName(QStringLiteral("@SONTARIH")) =
            QDateTime(ParseDate(edtSonTarih->text()), QTime(0, 0));
        sp.Open();
        movements = sp.Data();
        // The sets are told apart by position alone: statement, months, credit-sale lines. One
        // that does not arrive leaves its local empty, and its grid is then filled with no rows.
        // The third is read on the quick card as well and dropped there.
        if (sp.NextRecordset())
            months = sp.Data();
        if (sp.NextRecordset())
            veresiye = sp.Data();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    grdHareket->View()->SetData(movements);
    grdYear->View()->SetData(months);
    FillMonthChart(chrYear, months, QStringLiteral("Yıllık Hareket Grafiği"),
                   {{QStringLiteral("BORÇ"), QStringLiteral("BORC")},
                    {QStringLiteral("ALACAK"), QStringLiteral("ALACAK")}});
    if (grdVeresiye) {
        grdVeresiye->View()->SetData(veresiye);
        // Set even when no credit-sale rows came back: a double click on the empty grid then does
        // nothing instead of asking for a report.
        fVeresiyeReported = true;
    }
    fReported = true;
    ShowTotals();
    return true;
}

void TCariHareketPanel::ShowTotals() {
    // Adds up the rows the statement holds instead of querying again, so it must run after
    // SetData.
    const TPeriodTotals t = PeriodTotals(grdHareket->Model()->Data(), QStringLiteral("BORC"),
                                         QStringLiteral("ALACAK"), TSumKind::AbsoluteOfSum);
    edtBorcTop->setText(FormatFloat(kAmount, t.Debit));
    edtAlacakTop->setText(FormatFloat(kAmount, t.Credit));
    edtBakiyeTop->setText(FormatFloat(kAmount, t.Balance));
}

void TCariHareketPanel::PreparePreview() {
    grdHareket->PrintSettings().HeaderCentre = PreviewHeader(
        QStringLiteral("CARİ HESAP EKSTRESİ"), fCariAdi, edtIlkTarih->text(), edtSonTarih->text());
}

void TCariHareketPanel::PrintPreview() {
    PreparePreview();
    grdHareket->PrintPreview();
}

void TCariHareketPanel::btnExcelClick() {
    ExportGrid(pgRapor->currentIndex() == 0 ? grdHareket : grdYear, QStringLiteral(".xlsx"));
}

void TCariHareketPanel::RestoreLayout() {
    // The key joins the form name and the grid name, so two forms showing this panel keep separate
    // layouts: "frmCariTanim" gives "frmCariTanim_grdHareket".
    grdHareket->RestoreLayout(fFormName + QStringLiteral("_grdHareket"));
    // The restored layout may show other columns than before, so the ticks are set again. fOffered
    // stays as it was at creation, which keeps a column hidden by the layout available in the
    // chooser.
    if (lstColumns)
        FillColumnList(lstColumns, grdHareket, fOffered);
}

void TCariHareketPanel::SaveLayout() const {
    grdHareket->SaveLayout(fFormName + QStringLiteral("_grdHareket"));
}

void TCariHareketPanel::SetNoteRights(bool ACanUpdate, bool ACanDelete) {
    if (pnlDekont)
        pnlDekont->SetRights(ACanUpdate, ACanDelete);
}

int TCariHareketPanel::ClickedRow(TReportGrid *AGrid, bool AReported) const {
    // The flag separates a report not yet taken, which brings the warning, from one that is
    // loaded. The callers treat a negative row as nothing to open.
    if (!AReported) {
        ShowMessageForm(kRaporAliniz, mtWarning);
        return -1;
    }
    return AGrid->View()->FocusedRow();
}

void TCariHareketPanel::grdHareketDblClick() {
    const int row = ClickedRow(grdHareket, fReported);
    if (row < 0)
        return;
    const TReportGridModel *m = grdHareket->Model();
    const QString type = m->Value(row, QStringLiteral("HAREKETTIPID")).toString();
    // Only the card has a note panel. On the quick card the pointer is null, and a note row goes
    // to DocumentOpener like the other types.
    if (pnlDekont && HareketTipOf(type) == kDekontTipi) {
        // Without an account the note stays closed, and the return below still keeps the row from
        // going on to the document router.
        if (!fCariID.trimmed().isEmpty())
            pnlDekont->OpenNote(m->Data(), row);
        return;
    }
    DocumentOpener(type, m->Value(row, QStringLiteral("BELGEID")).toString());
}

void TCariHareketPanel::grdVeresiyeDblClick() {
    // The quick card has no such grid; -1 then ends the call before the grid is touched and
    // without a warning.
    const int row = grdVeresiye ? ClickedRow(grdVeresiye, fVeresiyeReported) : -1;
    if (row < 0)
        return;
    const TReportGridModel *m = grdVeresiye->Model();
    DocumentOpener(m->Value(row, QStringLiteral("HAREKETTIPID")).toString(),
                   m->Value(row, QStringLiteral("BELGEID")).toString());
}

void TCariHareketPanel::btnDekontClick() {
    if (!pnlDekont || fCariID.trimmed().isEmpty())
        return;
    // The note panel is a child of the first tab and would stay invisible while another tab is in
    // front.
    pgRapor->setCurrentIndex(0);
    pnlDekont->NewNote();
}

void TCariHareketPanel::ApplyColumnChoice() {
    if (!lstColumns)
        return;
    ApplyColumnList(lstColumns, grdHareket);
    pnlColumns->hide();
}

// The signal goes out before the report is run, so a directly connected receiver has finished by
// then. If it calls SetAccount with the same ID, nothing is cleared. The report runs even if none
// was shown before, with the dates now in the fields, and reports its own errors, so its result is
// not used here.
void TCariHareketPanel::NoteDone() {
    // The account's balance moved: the card reads it again, the statement too.
    emit AccountChanged();
    btnRaporClick();
}
