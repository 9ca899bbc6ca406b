/*
 * Lets the user tick features of one stock and hands the ticked ones back as a list. The
 * constructor does all the database work: one procedure gives the stock's name for the title,
 * another the features, which become tree items. From then on the ticks live in the items alone,
 * and Ticked reads them back whenever it is called.
 */
#include "pos/screen/StokOzellik.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column 0 of each item carries the feature's ID and its exact price under these two roles. Ticked
// takes both from there, since the FİYAT text is formatted for display.
constexpr int kIdRole = Qt::UserRole;
constexpr int kPriceRole = Qt::UserRole + 1;
} // namespace

TfrmStokOzellik::TfrmStokOzellik(TConnection &AConn, qint64 AStokID,
                                 const std::shared_ptr<TStokOzellikList> &ATicked, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmStokOzellik"));
    setWindowTitle(QStringLiteral("Stok Özellikleri"));
    lstOzellik = new QTreeWidget(this);
    lstOzellik->setObjectName(QStringLiteral("lstOzellik"));
    lstOzellik->setHeaderLabels({QStringLiteral("ÖZELLİK"), QStringLiteral("FİYAT")});
    lstOzellik->setRootIsDecorated(false);
    lstOzellik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstOzellik->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setMinimumSize(120, 50);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstOzellik);
    layout->addWidget(btnOk, 0, Qt::AlignRight);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // A tap anywhere on an item ticks it or takes the tick away.
    connect(lstOzellik, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *AItem) {
        AItem->setCheckState(0, AItem->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    TStoredProc name(&AConn);
    name.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
    name.Parameters.Refresh();
    name.ParamByName(QStringLiteral("@ID")) = AStokID;
    name.Open();
    // A stock the procedure doesn't find keeps the general title set above.
    if (!name.IsEmpty())
        setWindowTitle(name.FieldByName(QStringLiteral("STOKADI")).AsString());

    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_OZELLIK_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = AStokID;
    sp.Open();
    for (sp.First(); !sp.Eof(); sp.Next()) {
        const int id = sp.FieldByName(QStringLiteral("ID")).AsInteger();
        const TDecimal price = sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
        // Passing the tree as parent appends the item and gives the tree ownership, so nothing
        // here deletes it.
        auto *item =
            new QTreeWidgetItem(lstOzellik, {sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString(),
                                             FormatFloat(QStringLiteral("0,.#0"), price)});
        item->setData(0, kIdRole, id);
        item->setData(0, kPriceRole, QVariant::fromValue(price));
        // A null ATicked is allowed and leaves every feature unticked.
        item->setCheckState(0, ATicked && ATicked->FindOzellik(id) ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(0, QSize(0, 40));
        // Only the tap on the item ticks it, the box included.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
}

// Builds a new list on every call, so changing the result touches neither the items nor the list
// given to the constructor.
std::shared_ptr<TStokOzellikList> TfrmStokOzellik::Ticked() const {
    auto list = std::make_shared<TStokOzellikList>();
    for (int i = 0; i < lstOzellik->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lstOzellik->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            list->AddOzellik(item->data(0, kIdRole).toInt(), item->text(0),
                             item->data(0, kPriceRole).value<TDecimal>());
    }
    return list;
}
