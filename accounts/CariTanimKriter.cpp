// The order-criteria page (page 9) of the account card: one row per weekday
// and warehouse, written for every checked pair at once.
#include "accounts/CariTanimPages.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/codes/GrupLists.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace {
// The weekdays in the order of GUN: 0 is Sunday.
const char *const kDays[] = {"PAZAR",    "PAZARTESİ", "SALI",     "ÇARŞAMBA",
                             "PERŞEMBE", "CUMA",      "CUMARTESİ"};

// Tells the base page by name which list, table and procedures serve this page. WriteRows takes
// InsertProc or UpdateProc from here through Def(), so both must accept the parameters it sets:
// @GUN, @DEPOID, the parent and the bound fields, and for the update @ID as well.
TTanimPageDef KriterDef() {
    TTanimPageDef d;
    d.Index = CariTanimPage::Kriter;
    d.SheetName = QStringLiteral("tbsKriter");
    d.Caption = QStringLiteral("Sip. Kriterleri");
    d.DataSetName = QStringLiteral("spKriter");
    d.ListProc = QStringLiteral("SP_CARI_SIPARIS_KRITER_LIST;1");
    d.TableName = QStringLiteral("TBL_CARI_SIPARIS_KRITER");
    d.RowIDEditName = QStringLiteral("edtKriterID");
    d.InsertProc = QStringLiteral("SP_CARI_SIPARIS_KRITER_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_CARI_SIPARIS_KRITER_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_CARI_SIPARIS_KRITER_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Sipariş Kriter Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Kriter Bilgisini Çağırınız.!");
    d.ParentColumn = QStringLiteral("CARIID");
    return d;
}

QListWidget *CheckList(QWidget *AParent, const QString &AName) {
    auto *list = new QListWidget(AParent);
    list->setObjectName(AName);
    return list;
}

// ATag is what the row stands for, the weekday number or the warehouse ID; the latter is read back
// from Qt::UserRole when rows are loaded and saved. Passing AList to the constructor appends the
// item and makes the list its owner. Setting a check state, even Unchecked, is what makes Qt draw
// the box.
QListWidgetItem *AddCheckItem(QListWidget *AList, const QString &AText, const QVariant &ATag) {
    auto *item = new QListWidgetItem(AText, AList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setData(Qt::UserRole, ATag);
    item->setCheckState(Qt::Unchecked);
    return item;
}

void CheckAll(QListWidget *AList, bool AChecked) {
    for (int i = 0; i < AList->count(); ++i)
        AList->item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}
} // namespace

TCariKriterPage::TCariKriterPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(AHost, KriterDef(), AParent) {
    edtKriterID = RowIDEdit();
    QWidget *panel = EntryPanel();
    // Relies on the entry panel being laid out with a QFormLayout; the cast does not check it. The
    // special-code rows are added to it directly further down.
    auto *form = static_cast<QFormLayout *>(panel->layout());

    cbxGun = CheckList(panel, QStringLiteral("cbxGun"));
    // Row i is weekday i: PAZARTESİ stands in row 1 and is stored as 1. FillFromRow and WriteRows
    // use the row number itself as GUN, so this list must not be sorted or reordered.
    for (int i = 0; i < 7; ++i)
        AddCheckItem(cbxGun, QString::fromUtf8(kDays[i]), i);
    AddField(QStringLiteral("Gün Adı"), cbxGun);

    cbxDepo = CheckList(panel, QStringLiteral("cbxDepo"));
    cbxDepo->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(QStringLiteral("Tümünü Seç"), cbxDepo);
    all->setObjectName(QStringLiteral("mnuTumunuSec"));
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Limits the shortcut to the time the focus is in the warehouse list; in the page's other
    // edits Ctrl+A keeps its usual meaning.
    all->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(all, &QAction::triggered, this, [this] { CheckAllWarehouses(true); });
    auto *none = new QAction(QStringLiteral("Seçimi Kaldır"), cbxDepo);
    none->setObjectName(QStringLiteral("mnuSecimiKaldir"));
    none->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    none->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(none, &QAction::triggered, this, [this] { CheckAllWarehouses(false); });
    cbxDepo->addActions({all, none});
    AddField(QStringLiteral("Depo Adi"), cbxDepo);

    // The group and the special codes are taken from their lists only;
    // Delete empties one, and an empty one is stored as NULL.
    TLookupField &grup = AddLookup(QStringLiteral("edtGrupAdiKriter"), QStringLiteral("Grup Adı"),
                                   QStringLiteral("GRUPADI"), QStringLiteral("edtGrupIDKriter"),
                                   QStringLiteral("GRUPID"))
                             .List<TfrmlstGrupStok>(QStringLiteral("GRUPADI"))
                             .ClearsOnDelete();
    edtGrupAdiKriter = grup.NameEdit();
    edtGrupIDKriter = grup.IDEdit();
    edtGrupAdiKriter->setReadOnly(true);

    // The array index runs from 0, but names, columns and list numbers from 1: index 0 gives
    // edtOzelKod1Kriter, OZELKOD1, OZELKODID1 and code list 1.
    for (int i = 0; i < kCodes; ++i) {
        const QString n = QString::number(i + 1);
        const int no = i + 1;
        TLookupField &kod = ListOzelKodStok(AddLookup(QStringLiteral("edtOzelKod%1Kriter").arg(n),
                                                      QString(), QStringLiteral("OZELKOD") + n,
                                                      QStringLiteral("edtOzelKodID%1Kriter").arg(n),
                                                      QStringLiteral("OZELKODID") + n),
                                            no)
                                .ClearsOnDelete();
        edtOzelKodKriter[i] = kod.NameEdit();
        edtOzelKodIDKriter[i] = kod.IDEdit();
        edtOzelKodKriter[i]->setProperty("Tag", no);
        edtOzelKodKriter[i]->setReadOnly(true);
        // The label is made by hand because its text is not known yet; SetCaptions writes it once
        // all the labels exist.
        lblOzelKodKriter[i] = new QLabel(panel);
        lblOzelKodKriter[i]->setObjectName(QStringLiteral("lblOzelKod%1Kriter").arg(n));
        lblOzelKodKriter[i]->setBuddy(edtOzelKodKriter[i]);
        form->addRow(lblOzelKodKriter[i], edtOzelKodKriter[i]);
    }

    edtSipGun = new QSpinBox;
    // A QSpinBox left at its defaults stops at 99; both day counts may go up to 9999.
    edtSipGun->setRange(0, 9999);
    BindControl(edtSipGun, QStringLiteral("edtSipGun"), QStringLiteral("SIPARISGUNSAYISI"),
                QStringLiteral("Sipariş Günü"));
    edtSatGun = new QSpinBox;
    edtSatGun->setRange(0, 9999);
    BindControl(edtSatGun, QStringLiteral("edtSatGun"), QStringLiteral("SATISGUNSAYISI"),
                QStringLiteral("Satış Günü"));
    ApplyDeclaration();
    // The order matters: SetCaptions writes to the labels made in the loop, and ClearPage checks
    // all warehouses, which needs FillWarehouses to have run. Inside the constructor ClearPage()
    // resolves to this class's own version.
    SetCaptions(SpecialCodeCaptions(Connection(), QStringLiteral("S")));
    FillWarehouses();
    ClearPage();
}

// Clearing first lets it run again without doubling the rows. The new rows come unchecked;
// ClearPage or FillFromRow decides which get checked.
void TCariKriterPage::FillWarehouses() {
    cbxDepo->clear();
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.Open();
    for (sp.First(); !sp.Eof(); sp.Next())
        AddCheckItem(cbxDepo, sp.FieldByName(QStringLiteral("DEPOADI")).AsString(),
                     sp.FieldByName(QStringLiteral("ID")).AsLargeInt());
}

void TCariKriterPage::SetCaptions(const QStringList &ACaptions) {
    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QString(), 0, false},
        TListColumn{QStringLiteral("GUNADI"), QStringLiteral("Gün")},
        TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")},
        TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")}};
    for (int i = 0; i < kCodes; ++i) {
        // A caption list shorter than kCodes is filled up by number: with three captions, index 3
        // gives ÖZEL KOD 4. Label and grid header get the same text.
        const QString caption = ACaptions.value(i, QStringLiteral("ÖZEL KOD %1").arg(i + 1));
        lblOzelKodKriter[i]->setText(caption);
        columns.push_back(TListColumn{QStringLiteral("OZELKOD%1").arg(i + 1), caption});
    }
    columns.push_back(TListColumn{QStringLiteral("SIPARISGUNSAYISI"), QStringLiteral("Sip.Gün")});
    columns.push_back(TListColumn{QStringLiteral("SATISGUNSAYISI"), QStringLiteral("Sat.Gün")});
    Grid()->SetColumns(columns);
}

void TCariKriterPage::CheckAllWarehouses(bool AChecked) {
    CheckAll(cbxDepo, AChecked);
}

void TCariKriterPage::ClearPage() {
    // The base clears first, so the values below win over it. With no day but all warehouses
    // checked, the user of a new record only has to pick its days: two days with five warehouses
    // become ten rows on saving.
    TCariPage::ClearPage();
    edtSipGun->setValue(21);
    edtSatGun->setValue(30);
    CheckAll(cbxGun, false);
    CheckAll(cbxDepo, true);
}

void TCariKriterPage::FillFromRow() {
    TCariPage::FillFromRow();
    TStoredProc &set = *DataSet();
    CheckAll(cbxGun, false);
    const TField gun = set.FieldByName(QStringLiteral("GUN"));
    // A null day or one outside 0 to 6 leaves no day checked, and CheckPage then refuses to save
    // until one is chosen.
    if (!gun.IsNull() && gun.AsInteger() >= 0 && gun.AsInteger() < cbxGun->count())
        cbxGun->item(gun.AsInteger())->setCheckState(Qt::Checked);
    // A warehouse no longer in the list leaves none checked.
    CheckAll(cbxDepo, false);
    const qint64 depo = set.FieldByName(QStringLiteral("DEPOID")).AsLargeInt();
    for (int i = 0; i < cbxDepo->count(); ++i)
        if (cbxDepo->item(i)->data(Qt::UserRole).toLongLong() == depo) {
            cbxDepo->item(i)->setCheckState(Qt::Checked);
            break;
        }
}

// Returns row positions in ascending order, not the tags. For the days a position is the stored
// value; for the warehouses WriteRows has to look up the ID.
std::vector<int> TCariKriterPage::CheckedRows(const QListWidget *AList) const {
    std::vector<int> rows;
    for (int i = 0; i < AList->count(); ++i)
        if (AList->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

bool TCariKriterPage::CheckPage() {
    const std::vector<int> days = CheckedRows(cbxGun);
    const std::vector<int> depots = CheckedRows(cbxDepo);
    if (days.empty())
        return Refuse(QStringLiteral("Gün Seçimi Yapılmamış"));
    if (depots.empty())
        return Refuse(QStringLiteral("Depo Seçimi Yapılmamış"));
    if (HasRow()) {
        // A change is one row: one day, one warehouse.
        if (days.size() > 1)
            return Refuse(QStringLiteral("Kayıt Düzenlemede Birden Fazla Gün Seçimi Yapılamaz.!"));
        if (depots.size() > 1)
            return Refuse(QStringLiteral("Kayıt Düzenlemede Birden Fazla Depo Seçimi Yapılamaz.!"));
    }
    return true;
}

void TCariKriterPage::WriteRows(TConnection &AConn) {
    // CheckPage allows an existing row only one day and one warehouse, so after it the loops below
    // run once for an update. An insert runs once for each checked pair.
    const bool update = HasRow();
    TStoredProc sp(&AConn);
    sp.SetProcedureName(update ? Def().UpdateProc : Def().InsertProc);
    for (int day : CheckedRows(cbxGun))
        for (int depot : CheckedRows(cbxDepo)) {
            // Starts each pair with a fresh parameter set, so the values that do not change
            // between pairs are assigned again below too.
            sp.Parameters.Refresh();
            if (update)
                sp.ParamByName(QStringLiteral("@ID")) = RowIDEdit()->text().trimmed().toLongLong();
            SetParentParameter(sp);
            sp.ParamByName(QStringLiteral("@GUN")) = day;
            sp.ParamByName(QStringLiteral("@DEPOID")) =
                cbxDepo->item(depot)->data(Qt::UserRole).toLongLong();
            SetParameters(sp);
            // No transaction is opened here: if a pair fails, the ones written before it stay or
            // go with whatever the caller holds on AConn.
            sp.ExecProc();
        }
}

QWidget *TCariKriterPage::FirstField() const {
    return cbxGun;
}
