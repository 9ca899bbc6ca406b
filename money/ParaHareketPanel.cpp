/*
 * Shows the movements of one money holder between two dates for the ticked movement types. The
 * setup supplies the procedure, the name of its holder parameter, the hidden columns and the
 * types, so one panel serves several kinds of holder. The card calls SetHolder, the user picks
 * dates and types, and btnRaporClick checks them, runs the procedure and fills the grid. fReported
 * records whether a report is standing; it decides whether a double click opens a row's document
 * or asks for a report first. Changing the holder drops the report, so rows of one holder are not
 * left under another.
 */
#include "money/ParaHareketPanel.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/RowReader.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "money/db/ParaHareketDatabase.h"

#include <QAction>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace MovementReport;

namespace {
// Shared by the amount cells and the balance footer, so that both show figures alike.
const QString kAmount = QStringLiteral("0,.#0");

// A hidden column has an empty caption but still carries its value, which code can read from the
// model by field name.
TReportColumn Col(const QString &AField, const QString &ACaption, bool AVisible = true) {
    TReportColumn c;
    c.FieldName = AField;
    c.Caption = ACaption;
    c.Visible = AVisible;
    return c;
}

// ASum puts a sum both in the grid's footer and in each group's footer. Captions come as UTF-8
// because they hold Turkish letters; field names are plain Latin.
TReportColumn Amount(const char *AField, const char *ACaption, bool ASum) {
    TReportColumn c = Col(QLatin1String(AField), QString::fromUtf8(ACaption));
    c.DisplayFormat = kAmount;
    if (ASum) {
        c.Footer = TReportSummaryKind::Sum;
        c.GroupFooter = TReportSummaryKind::Sum;
    }
    return c;
}
} // namespace

// ASetup is copied, but AConn is kept by reference and has to outlive the panel.
TParaHareketPanel::TParaHareketPanel(TConnection &AConn, const TSetup &ASetup, QWidget *AParent)
    : QWidget(AParent), fConn(AConn), fSetup(ASetup) {
    setObjectName(QStringLiteral("pnlHareket"));
    // A default that a caller may replace after construction. It must always hold a callable,
    // since the double click calls it without a test.
    DocumentOpener = [](const QString &AType, const QString &ABelgeID) {
        return OpenDocumentForm(AType, ABelgeID);
    };
    auto *layout = new QHBoxLayout(this);
    auto *criteria = new QVBoxLayout();
    layout->addLayout(criteria);
    auto *dates = new QGridLayout();
    criteria->addLayout(dates);
    edtIlkTarih = new QLineEdit(this);
    edtIlkTarih->setObjectName(QStringLiteral("edtIlkTarih"));
    edtSonTarih = new QLineEdit(this);
    edtSonTarih->setObjectName(QStringLiteral("edtSonTarih"));
    dates->addWidget(new QLabel(QStringLiteral("İlk Tarih"), this), 0, 0);
    dates->addWidget(edtIlkTarih, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Son Tarih"), this), 1, 0);
    dates->addWidget(edtSonTarih, 1, 1);
    const QDate today = QDate::currentDate();
    // The range starts as the current year so far: on 15 March it runs from 1 January to 15 March.
    edtIlkTarih->setText(DateText(QDate(today.year(), 1, 1)));
    edtSonTarih->setText(DateText(today));
    // A first date that is no date falls back to the first day the company's
    // movements can have; a last one to today.
    ConnectDateRange(this, edtIlkTarih, edtSonTarih, TDateLeaveRule{QDate(2010, 1, 1), false});

    criteria->addWidget(new QLabel(QStringLiteral("İşlem Tipi"), this));
    lstHareketTip = new QListWidget(this);
    lstHareketTip->setObjectName(QStringLiteral("lstHareketTip"));
    criteria->addWidget(lstHareketTip, 1);
    popHareketTip = new QMenu(lstHareketTip);
    mnSe1 = MenuItem(popHareketTip, QStringLiteral("Tümünü Seç"),
                     QKeySequence(QStringLiteral("Ctrl+U")), [this] { TickAll(true); });
    mnSe1->setObjectName(QStringLiteral("mnSe1"));
    SeimiTemizle1 = MenuItem(popHareketTip, QStringLiteral("Seçimi Temizle"),
                             QKeySequence(QStringLiteral("Ctrl+T")), [this] { TickAll(false); });
    SeimiTemizle1->setObjectName(QStringLiteral("SeimiTemizle1"));
    // The actions are added to the list as well as to the menu, so their keys work while the menu
    // is closed.
    lstHareketTip->addActions(popHareketTip->actions());
    // Limits Ctrl+U and Ctrl+T to the time the list has the focus. With the default window-wide
    // context they would clash with the same keys elsewhere in the window.
    for (QAction *a : popHareketTip->actions())
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    lstHareketTip->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstHareketTip, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { popHareketTip->popup(lstHareketTip->mapToGlobal(APos)); });
    btnRapor = new QPushButton(QStringLiteral("Rapor Al"), this);
    btnRapor->setObjectName(QStringLiteral("btnRapor"));
    btnExcel = new QPushButton(QStringLiteral("Excel'e Gönder"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    criteria->addWidget(btnRapor);
    criteria->addWidget(btnExcel);
    connect(btnRapor, &QPushButton::clicked, this, [this] { btnRaporClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });

    grdHareket = new TReportGrid(this);
    grdHareket->setObjectName(QStringLiteral("grdHareket"));
    std::vector<TReportColumn> columns;
    TReportColumn date = Col(QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"));
    date.Kind = TReportValueKind::Date;
    columns.push_back(date);
    columns.push_back(Col(QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")));
    columns.push_back(Col(QStringLiteral("HAREKETACIKLAMA"), QStringLiteral("Hareket Tipi")));
    columns.push_back(Amount("BORC", "Borç", true));
    columns.push_back(Amount("ALACAK", "Alacak", true));
    // BAKIYE takes no plain sum: adding up balances row by row means nothing. Its footer comes
    // from the rule added below, which works from BORC and ALACAK.
    columns.push_back(Amount("BAKIYE", "Bakiye", false));
    columns.push_back(Col(QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Tipi")));
    columns.push_back(Amount("DOVIZTUTARI", "Döviz Tutarı", true));
    columns.push_back(Col(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")));
    columns.push_back(Col(QStringLiteral("CARIKODU"), QStringLiteral("CARIKODU")));
    columns.push_back(Col(QStringLiteral("CARIADI"), QStringLiteral("CARIADI")));
    // HAREKETTIPID and BELGEID must stay among the columns although they are not shown: the double
    // click reads them to open the row's document.
    QStringList hidden{QStringLiteral("ID"), QStringLiteral("ILKTARIH"), QStringLiteral("SONTARIH"),
                       QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEID")};
    hidden << fSetup.HiddenFields;
    for (const QString &h : hidden)
        columns.push_back(Col(h, QString(), false));
    grdHareket->View()->SetColumns(std::move(columns));
    grdHareket->View()->SetFooterVisible(true);
    TReportGridModel *model = grdHareket->Model();
    AddBalanceFooterRule(model, QStringLiteral("BORC"), QStringLiteral("ALACAK"),
                         QStringLiteral("BAKIYE"), kAmount, TSumKind::AbsoluteOfSum);
    // A negative balance turns its cell red in place of the row's stripe. A missing or unreadable
    // balance counts as zero and keeps the stripe. Rows count from 0, so the first takes the even
    // colour and the second the odd one.
    model->SetCellColorHook([model](int ARow, const QString &AField) {
        if (AField == QLatin1String("BAKIYE") &&
            TDecimal::FromVariant(model->Value(ARow, AField)).value_or(TDecimal()).IsNegative())
            return QColor(Qt::red);
        return ARow % 2 == 1 ? ReportOddRowColor() : ReportEvenRowColor();
    });
    // The row number in the signal is ignored; the handler asks the view for its focused row, so
    // it can also be called without a signal.
    connect(grdHareket->View(), &TReportGridView::RowDoubleClicked, this,
            [this](int) { grdHareketDblClick(); });
    layout->addWidget(grdHareket, 1);
    // Comes after the list and its actions are built, since it fills lstHareketTip.
    FillTypes();
}

// Lists the types the setup offers, with their texts from the database. The order is by ID
// whatever order the setup has: types 73, 15, 17 appear as 15, 17, 73. An ID the table lacks gets
// no line.
void TParaHareketPanel::FillTypes() {
    lstHareketTip->clear();
    std::vector<QVariant> ids;
    for (int id : fSetup.Types)
        ids.push_back(id);
    try {
        TQuery q(&fConn);
        // One placeholder per ID goes into the IN list, and the loop below binds the IDs in the
        // same number.
        q.SetSQL(QStringLiteral("SELECT ID, ACIKLAMA FROM TBL_HAREKET_TIP WHERE ID IN (%1) "
                                "ORDER BY ID")
                     .arg(Placeholders(ids.size())));
        for (const QVariant &id : ids)
            q.AddValue(id);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            auto *item = new QListWidgetItem(q.FieldByName(QStringLiteral("ACIKLAMA")).AsString(),
                                             lstHareketTip);
            // The ID travels with the item under Qt::UserRole, where TickedTypes reads it back;
            // the text is for display.
            item->setData(Qt::UserRole, q.FieldByName(QStringLiteral("ID")).AsInteger());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    } catch (const EDatabaseError &e) {
        // A failed query leaves the list without its types; with no line to tick, btnRaporClick
        // then refuses to run.
        Prompt().ErrorBox(e.Message);
    }
}

void TParaHareketPanel::TickAll(bool ATicked) {
    for (int i = 0; i < lstHareketTip->count(); ++i)
        lstHareketTip->item(i)->setCheckState(ATicked ? Qt::Checked : Qt::Unchecked);
}

// With 15 and 47 ticked the result is "15,47"; with nothing ticked it is empty, which
// btnRaporClick takes as a missing choice.
QString TParaHareketPanel::TickedTypes() const {
    QStringList ids;
    for (int i = 0; i < lstHareketTip->count(); ++i)
        if (lstHareketTip->item(i)->checkState() == Qt::Checked)
            ids << QString::number(lstHareketTip->item(i)->data(Qt::UserRole).toInt());
    return ids.join(QLatin1Char(','));
}

void TParaHareketPanel::SetHolder(const QString &AID) {
    // Setting the same holder again, as after a reload of the card, keeps the report on screen.
    if (AID == fHolderID)
        return;
    fHolderID = AID;
    CloseReport();
}

void TParaHareketPanel::CloseReport() {
    grdHareket->View()->Clear();
    fReported = false;
}

// Both checks come before the grid is touched, so a refused request leaves the earlier report
// standing and usable.
bool TParaHareketPanel::btnRaporClick() {
    const QString types = TickedTypes();
    if (types.isEmpty()) {
        ShowMessageForm(QStringLiteral("Hareket Tip Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    const QString error = DateRangeError(edtIlkTarih, edtSonTarih);
    if (!error.isEmpty()) {
        Prompt().ErrorBox(error);
        return false;
    }
    // The set is closed before it opens again: a report the database refuses
    // leaves the grid empty.
    grdHareket->View()->Clear();
    // Cleared before the call, so after a database error a double click asks for a report instead
    // of reading an empty grid.
    fReported = false;
    try {
        TStoredProc sp(&fConn);
        sp.SetProcedureName(fSetup.Procedure);
        // The parameters are loaded for the procedure just named, so this must follow
        // SetProcedureName and precede ParamByName.
        sp.Parameters.Refresh();
        // An empty holder converts to 0, so a card with nothing loaded asks for holder 0.
        sp.ParamByName(fSetup.HolderParam) = fHolderID.trimmed().toLongLong();
        // Both ends are sent as the start of their day; the last date carries no closing time such
        // as 23:59.
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = ParseDate(edtIlkTarih->text()).startOfDay();
        sp.ParamByName(QStringLiteral("@SONTARIH")) = ParseDate(edtSonTarih->text()).startOfDay();
        sp.ParamByName(QStringLiteral("@HAREKETTIPIDS")) = types;
        sp.Open();
        grdHareket->View()->SetData(sp.Data());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    // Set only after the data is in the grid. A result without rows counts as a report too.
    fReported = true;
    return true;
}

void TParaHareketPanel::btnExcelClick() {
    ExportGrid(grdHareket, QStringLiteral(".xlsx"));
}

void TParaHareketPanel::grdHareketDblClick() {
    if (!fReported) {
        ShowMessageForm(QStringLiteral("Lütfen Rapor Alınız.!"), mtWarning);
        return;
    }
    // Below 0 means no row has the focus, for example in an empty report.
    const int row = grdHareket->View()->FocusedRow();
    if (row < 0)
        return;
    const TReportGridModel *m = grdHareket->Model();
    DocumentOpener(m->Value(row, QStringLiteral("HAREKETTIPID")).toString(),
                   m->Value(row, QStringLiteral("BELGEID")).toString());
}
