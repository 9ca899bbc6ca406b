/*
 * Lists waybills page by page, narrowed by search edits, a date panel and values the caller sets,
 * and shows the lines of one waybill in a panel below. The constructor fixes the procedure, the
 * columns and the paging; spListBeforeOpen then fills the procedure's parameters before the list's
 * data set opens. The caller's values are shared variables read at that moment and not copied, so
 * they must be set before the list opens and kept until it closes. ChooseIrsaliye runs the list as
 * a modal dialog for a single choice.
 */
#include "documents/waybills/IrsaliyeList.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "documents/DocumentListValues.h"
#include "documents/common/DocumentLists.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A search reads this many waybills at a time.
constexpr int kIrsaliyeListPage = 300;
// The date filter's days before today when the list opens.
constexpr int kDaysBack = 8;

// Sets a criterion or takes it away: 0 and negative numbers clear the parameter. The clearing
// matters because the same data set serves one search after another, and a skipped parameter would
// keep its last value.
void SetIf(TStoredProc &ADataSet, const char *AParam, int AValue) {
    TParameter &p = ADataSet.ParamByName(QLatin1String(AParam));
    if (AValue > 0)
        p.SetValue(AValue);
    else
        p.Clear();
}

// The same for texts, where only the empty one clears; it is not trimmed, so a single blank counts
// as a value.
void SetIf(TStoredProc &ADataSet, const char *AParam, const QString &AValue) {
    TParameter &p = ADataSet.ParamByName(QLatin1String(AParam));
    if (!AValue.isEmpty())
        p.SetValue(AValue);
    else
        p.Clear();
}
} // namespace

TfrmlstIrsaliye::TfrmlstIrsaliye(bool AMultiSelect, const QString &AIndexFieldName,
                                 const QString &ASetFieldName, const QString &ASetFieldValue,
                                 QWidget *parent, TConnection *AConn)
    : TfrmlstMain(AMultiSelect, AIndexFieldName, ASetFieldName, ASetFieldValue, parent) {
    setObjectName(QStringLiteral("frmlstIrsaliye"));
    setWindowTitle(QStringLiteral("İrsaliye Listesi"));
    // Without a connection from the caller, the list keeps the one its data set already has.
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_IRSALIYE_MAIN_BROWSE;1"));
    AddDocumentListColumns(*this);
    AddColumn(TListColumn{QStringLiteral("DURUMACIKLAMA"), QStringLiteral("Durum"), 70});
    AddColumn(TListColumn{QStringLiteral("SAGLAMBOZUK"), QStringLiteral("Sağ.Bozuk"), 70});
    AddColumn(TListColumn{QStringLiteral("FATURAKODU"), QStringLiteral("Fatura Kodu"), 120});
    for (const char *hidden : {"DURUMU", "ISBOZUK"})
        AddColumn(TListColumn{QLatin1String(hidden), QLatin1String(hidden), 0, false, 1});
    // The next page starts from the date and the ID of the last row read. The date alone would not
    // do: when a page ends in the middle of a day, the ID tells which of that day's waybills have
    // been shown.
    SetPaging(kIrsaliyeListPage,
              {{QStringLiteral("BELGETARIHI"), QStringLiteral("@SONBELGETARIHI")},
               {QStringLiteral("ID"), QStringLiteral("@SONID")}});
    // The panel creates its own widgets; the members below only point to them, so that they can be
    // reached through the form.
    fDates = new TListDateFilter(*this, true);
    pnlTarih = fDates->pnlTarih;
    edtIlkTarih = fDates->edtIlkTarih;
    edtSonTarih = fDates->edtSonTarih;
    btnFilter = fDates->btnFilter;
    btnFilterClear = fDates->btnFilterClear;
    BuildDetailPanel();
}

void TfrmlstIrsaliye::BuildDetailPanel() {
    pnlDetay = new QFrame(this);
    pnlDetay->setObjectName(QStringLiteral("pnlDetay"));
    pnlDetay->setFrameShape(QFrame::Box);
    auto *box = new QVBoxLayout(pnlDetay);
    box->setContentsMargins(4, 4, 4, 4);
    grdDetay = new TListGrid(pnlDetay);
    grdDetay->setObjectName(QStringLiteral("grdDetay"));
    grdDetay->SetColumns({TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), 110},
                          TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), 260},
                          TListColumn{QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 80, true,
                                      0, QStringLiteral("0,.##")},
                          TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim"), 60}});
    box->addWidget(grdDetay);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnDetayKapat = new QPushButton(QStringLiteral("Kapat"), pnlDetay);
    btnDetayKapat->setObjectName(QStringLiteral("btnDetayKapat"));
    // In a dialog, Enter can press an auto-default button; switched off, it does not close the
    // panel by accident.
    btnDetayKapat->setAutoDefault(false);
    buttons->addWidget(btnDetayKapat);
    box->addLayout(buttons);
    // The panel goes directly below the grid. Under a layout of another kind the cast gives null
    // and the panel is not placed in it.
    if (auto *layout = qobject_cast<QBoxLayout *>(this->layout()))
        layout->insertWidget(layout->indexOf(grdList) + 1, pnlDetay);
    pnlDetay->hide();
    // This only hides the panel; its rows stay in the grid until the next "Detay Göster" replaces
    // them.
    connect(btnDetayKapat, &QPushButton::clicked, pnlDetay, &QWidget::hide);

    popGrid->addSeparator();
    DetayGoster1 = popGrid->addAction(QStringLiteral("Detay Göster"));
    DetayGoster1->setObjectName(QStringLiteral("DetayGoster1"));
    connect(DetayGoster1, &QAction::triggered, this,
            [this] { FormBase::RunGuarded([this] { DetayGoster1Click(); }); });
}

void TfrmlstIrsaliye::FormCreate() {
    TfrmlstMain::FormCreate();
    // The days are set after the base form's own creation step.
    fDates->SetDays(kDaysBack);
}

bool TfrmlstIrsaliye::DateFilterOn() const {
    return fDates->IsOn();
}

void TfrmlstIrsaliye::spListBeforeOpen(TStoredProc &DataSet) {
    // A shift account skips the base's handling, which would apply the search edits. Each edit's
    // parameter is its object name with "@" before it, and edits without such a parameter are
    // passed over.
    if (ListVardiyaHesapID > 0) {
        // The shift's waybills, whatever the search edits hold.
        for (QLineEdit *edit : SearchEdits())
            if (TParameter *p =
                    DataSet.Parameters.FindParam(QStringLiteral("@") + edit->objectName()))
                p->Clear();
    } else {
        TfrmlstMain::spListBeforeOpen(DataSet);
    }
    // From here on both cases are alike: the caller's other values and the date panel narrow a
    // shift's waybills too.
    SetIf(DataSet, "@VARDIYAHESAPID", ListVardiyaHesapID);
    SetIf(DataSet, "@HAREKETTIPID", ListHareketTipID);
    SetIf(DataSet, "@DURUMU", ListDurumu);
    SetIf(DataSet, "@CARIID", ListCariID);
    SetIf(DataSet, "@DEPOID", ListDepoID);
    SetIf(DataSet, "@STOKIDS", ListStokIDs);
    fDates->SetParameters(DataSet);
}

bool TfrmlstIrsaliye::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    // The date panel sees the key first; one that it handles does not reach the base form.
    return fDates->KeyDown(Key) || TfrmlstMain::FormKeyDown(Sender, Key);
}

void TfrmlstIrsaliye::DetayGoster1Click() {
    const int row = grdList->FocusedRow();
    if (row < 0)
        return;
    // A procedure of its own on the list's connection, so the list's data set, its pages and the
    // focused row are left alone.
    TStoredProc detay(spList->Connection());
    detay.SetProcedureName(QStringLiteral("SP_IRSALIYE_DETAY_LIST;1"));
    detay.Parameters.Refresh();
    detay.ParamByName(QStringLiteral("@BELGEID")) =
        grdList->Model()->Value(row, QStringLiteral("ID")).toLongLong();
    detay.Open();
    grdDetay->SetData(detay.Data());
    pnlDetay->show();
}

bool ChooseIrsaliye(QWidget *AParent, TConnection *AConn, QLineEdit *AIDTarget) {
    TfrmlstIrsaliye list(false, QStringLiteral("ID"), QString(), QString(), AParent, AConn);
    list.SetParameters(AIDTarget, QStringLiteral("ID"), nullptr, QString());
    // Acceptance alone is not enough, as the target must also hold an ID. An ID left there from
    // before does not count when the list is cancelled, and without a target the answer is false
    // whatever was chosen.
    return RunModal(list) == QDialog::Accepted && AIDTarget && !AIDTarget->text().isEmpty();
}
