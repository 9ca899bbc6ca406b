/*
 * Builds the account list on top of TfrmlstMain: a column table, a bar for the group type and a
 * filter panel laid over the grid. A filter takes effect when the list is searched, because
 * spListBeforeOpen turns the controls and the values left by the caller into procedure parameters
 * at that point. The chosen group type lives in the shared ListGrupTipi, which has to be set
 * before a search and also drives the heading of the group column. Quick entry, editing and user
 * relations all start from the focused row and refresh or narrow the list when an account was
 * saved or edited.
 */
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/LookupField.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/bulk/UserStokAtama.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/db/StokListProcedures.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {
// The one column whose heading changes at run time: it takes the current text of the group type
// box in both grids.
const QString kGrupAdi = QStringLiteral("GRUPADI");

// Shown columns start visible. Chooser columns start hidden but pass 1 as the column's chooser
// value, while Hidden ones pass 0 there.
enum TShow { Hidden, Shown, Chooser };

// One result column of the account browse: the caption in the list, the
// label that heads it among the chosen rows (the caption when empty).
struct TCariColumn {
    // Read as Latin-1, unlike Caption and Label, which are read as UTF-8, so a field name has to
    // stay plain ASCII.
    const char *Field;
    const char *Caption;
    TShow Show;
    int Width;
    const char *Label;
    const char *Format;
};

// The order here is the order in which the columns are added to the list. The code finds fields
// such as ISEFATURA, BAKIYE and ID by name, so a row that is not shown may still be needed.
const TCariColumn kColumns[] = {
    {"ID", "", Chooser, 0, "", ""},
    {"AKTIF", "", Hidden, 0, "", ""},
    {"CARIADI", "Cari Adı", Shown, 292, "CARİ ADI", ""},
    {"CARIKODU", "Cari Kodu", Shown, 0, "CARİ KODU", ""},
    {"TIPID", "", Hidden, 0, "", ""},
    {"TIPADI", "Tip Adı", Shown, 105, "", ""},
    {"VERGIDAIRESI", "V.Dairesi", Chooser, 0, "", ""},
    {"VERGINO", "Vergi No", Chooser, 0, "", ""},
    {"KREDILIMITI", "K.Limiti", Hidden, 0, "", ""},
    {"RISKLIMITI", "R.Limiti", Hidden, 0, "", ""},
    {"INDIRIM", "İndirim", Hidden, 0, "", ""},
    {"GRUPID", "", Hidden, 0, "", ""},
    {"GRUPADI", "Grup Adı", Shown, 146, "Grup Adı", ""},
    {"TELEFON", "Telefon", Shown, 174, "", ""},
    {"BAKIYE", "Bakiye", Shown, 118, "BAKİYE", "0,.####"},
    {"DOVIZID", "", Hidden, 0, "", ""},
    {"DOVIZADI", "Döviz", Hidden, 0, "", ""},
    {"ALISFIYATID", "", Hidden, 0, "", ""},
    {"ALISFIYATTIPI", "A.Fiyat Tipi", Chooser, 0, "", ""},
    {"SATISFIYATID", "", Hidden, 0, "", ""},
    {"SATISFIYATTIPI", "S.Fiyat Tipi", Chooser, 0, "", ""},
    {"ODEMEGUNU", "Ödeme Günü", Chooser, 0, "", ""},
    {"TAKSITSAYISI", "Taksit Sayısı", Chooser, 0, "", ""},
    {"ACIKLAMA", "Açıklama", Chooser, 0, "", ""},
    {"CREATEDATE", "", Hidden, 0, "", ""},
    {"CREATEUSERID", "", Hidden, 0, "", ""},
    {"CHANGEDATE", "", Hidden, 0, "", ""},
    {"CHANGEUSERID", "", Hidden, 0, "", ""},
    {"RESIM", "", Hidden, 0, "", ""},
    {"MUHASEBEKODU", "Muhasebe Kodu", Hidden, 0, "", ""},
    {"ISEFATURA", "", Hidden, 0, "", ""},
    {"TIPKODU", "", Hidden, 0, "", ""},
    {"PLASIYERID", "", Hidden, 0, "", ""},
    {"PLASIYERADI", "Plasiyer Adı", Hidden, 0, "", ""},
    {"IRSALIYETUTAR", "Irs.Tutarı", Chooser, 0, "", "0,.#0"},
    {"TOPLAMBAKIYE", "Top.Bakiye", Chooser, 0, "", "0,.#0"},
};

// The position is the value sent as @SIPARISGUNU: 0 for all days, 1 for PAZAR, up to 7 for
// CUMARTESİ. Reordering the names would change what the filter asks for.
const char *const kSiparisGunleri[] = {"TÜM GÜNLER", "PAZAR",    "PAZARTESİ", "SALI",
                                       "ÇARŞAMBA",   "PERŞEMBE", "CUMA",      "CUMARTESİ"};

// The list grid's text in the colour the list asks for (the negative balance).
class TCariTextDelegate : public QStyledItemDelegate {
public:
    // The grid is the parent and so deletes the delegate. The list is held by reference and has to
    // outlive any painting.
    TCariTextDelegate(const TfrmlstCari &AList, TListGrid &AGrid)
        : QStyledItemDelegate(&AGrid), fList(AList), fGrid(AGrid) {}

protected:
    // The base fills the option first, palette included, so the colour has to be set after it or
    // it would be overwritten.
    void initStyleOption(QStyleOptionViewItem *AOption, const QModelIndex &AIndex) const override {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        const auto &columns = fGrid.Model()->Columns();
        // The column number indexes a vector just below, so one outside the model's columns has to
        // stop here.
        if (AIndex.column() < 0 || AIndex.column() >= int(columns.size()))
            return;
        const QColor c =
            fList.CellTextColor(AIndex.row(), columns[size_t(AIndex.column())].FieldName);
        if (!c.isValid())
            return;
        AOption->palette.setColor(QPalette::Text, c);
        // Selected rows draw with HighlightedText, so without this a negative balance would lose
        // its red once its row is selected.
        AOption->palette.setColor(QPalette::HighlightedText, c);
    }

private:
    const TfrmlstCari &fList;
    TListGrid &fGrid;
};
} // namespace

// Made on the first call and the same object on each later one. The handlers look up HizliCari
// when they run, so it may be set after a list has been created.
TCariListCommands &CariListCommands() {
    static TCariListCommands commands;
    return commands;
}

TfrmlstCari::TfrmlstCari(bool AMultiSelect, const QString &AIndexFieldName,
                         const QString &ASetFieldName, const QString &ASetFieldValue,
                         QWidget *parent, TConnection *AConn)
    : TfrmlstMain(AMultiSelect, AIndexFieldName, ASetFieldName, ASetFieldValue, parent) {
    setObjectName(QStringLiteral("frmlstCari"));
    setWindowTitle(QStringLiteral("Cari Listesi"));
    // A null connection leaves the one the base set up. This comes before BuildFilterPanel, which
    // hands the connection of spList to the ten lookups.
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_CARI_MAIN_BROWSE;1"));
    // For example, TELEFON is added visible with width 174, while VERGINO is added invisible with
    // the chooser value 1.
    for (const TCariColumn &c : kColumns)
        AddColumn(TListColumn{QLatin1String(c.Field), QString::fromUtf8(c.Caption), c.Width,
                              c.Show == Shown, c.Show == Chooser ? 1 : 0, QLatin1String(c.Format)});
    grdList->setItemDelegate(new TCariTextDelegate(*this, *grdList));

    // The bottom bar between the grids and the buttons: the group type and
    // the legend of the e-invoice colour.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlCariBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QStringLiteral("Grup Tipi"), bar));
    cbxGrupTipi = new QComboBox(bar);
    cbxGrupTipi->setObjectName(QStringLiteral("cbxGrupTipi"));
    QStringList items{QStringLiteral("Grup Adı")};
    // The item's position is the group type itself: 0 is the group name and 1 to 10 are the
    // special codes, so the order must hold.
    for (int i = 1; i <= 10; ++i)
        items << QStringLiteral("ÖZEL KOD %1").arg(i);
    cbxGrupTipi->addItems(items);
    row->addWidget(cbxGrupTipi);
    row->addStretch(1);
    pnlEFatura = new QLabel(QStringLiteral("*Renkli Olanlar EFatura Sistemine Dahil Olan "
                                           "Carilerdir."),
                            bar);
    pnlEFatura->setObjectName(QStringLiteral("pnlEFatura"));
    pnlEFatura->setAutoFillBackground(true);
    QPalette legend = pnlEFatura->palette();
    legend.setColor(QPalette::Window, EFaturaColor());
    pnlEFatura->setPalette(legend);
    row->addWidget(pnlEFatura);
    // Inserting at the index of pnlBottom puts the bar directly before it. With a layout that is
    // not a box layout the bar is not placed at all.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(box->indexOf(pnlBottom), bar);
    // Connected after the items are added, since filling an empty combo box selects its first item
    // and would start a search from the constructor.
    connect(cbxGrupTipi, &QComboBox::currentIndexChanged, this,
            [this](int AIndex) { cbxGrupTipiChange(AIndex); });
    // The chosen rows' grid is rebuilt from the list's columns while it is
    // empty; its headings are the fields' labels.
    connect(grdSubList->Model(), &QAbstractItemModel::modelReset, this,
            [this] { ApplySelectionLabels(); });

    BuildFilterPanel();
    AddCommands();
}

// ListGrupTipi outlives the form and is shared with the stock lists, so it goes back to the group
// name when this list is destroyed.
TfrmlstCari::~TfrmlstCari() {
    ListGrupTipi = 0;
}

void TfrmlstCari::BuildFilterPanel() {
    pnlOzelKod = new QFrame(this);
    pnlOzelKod->setObjectName(QStringLiteral("pnlOzelKod"));
    pnlOzelKod->setFrameShape(QFrame::Box);
    pnlOzelKod->setAutoFillBackground(true);
    auto *grid = new QGridLayout(pnlOzelKod);
    for (int i = 0; i < 10; ++i) {
        const int no = i + 1;
        lblOzelKod[i] = new QLabel(QStringLiteral("ÖZEL KOD %1").arg(no), pnlOzelKod);
        lblOzelKod[i]->setObjectName(QStringLiteral("lblOzelKod%1").arg(no));
        edtOzelKod[i] = new TLookupEdit(pnlOzelKod);
        edtOzelKod[i]->setObjectName(QStringLiteral("edtOzelKod%1").arg(no));
        // FormKeyDown reads this number to tell which of the ten edits received F10; it counts
        // from 1, the arrays from 0.
        edtOzelKod[i]->setProperty("tag", no);
        edtOzelKodID[i] = new QLineEdit(pnlOzelKod);
        edtOzelKodID[i]->setObjectName(QStringLiteral("edtOzelKodID%1").arg(no));
        edtOzelKodID[i]->setMaxLength(150);
        // The visible edit is for the user; this hidden one holds the ID that spListBeforeOpen
        // sends.
        edtOzelKodID[i]->hide();
        grid->addWidget(lblOzelKod[i], i, 0);
        grid->addWidget(edtOzelKod[i], i, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Sipariş Günü"), pnlOzelKod), 10, 0);
    cbxSiparisGun = new QComboBox(pnlOzelKod);
    cbxSiparisGun->setObjectName(QStringLiteral("cbxSiparisGun"));
    for (const char *day : kSiparisGunleri)
        cbxSiparisGun->addItem(QString::fromUtf8(day));
    cbxSiparisGun->setCurrentIndex(0);
    grid->addWidget(cbxSiparisGun, 10, 1);
    auto *buttons = new QHBoxLayout;
    btnFilterClear = new QPushButton(QStringLiteral("Temizle"), pnlOzelKod);
    btnFilterClear->setObjectName(QStringLiteral("btnFilterClear"));
    btnFilter = new QPushButton(QStringLiteral("Filtrele"), pnlOzelKod);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    // In a dialog, push buttons are auto-default and Enter could press one of them while the user
    // types in an edit.
    for (QPushButton *b : {btnFilterClear, btnFilter}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 11, 0, 1, 2);
    connect(btnFilterClear, &QPushButton::clicked, this, &TfrmlstCari::btnFilterClearClick);
    connect(btnFilter, &QPushButton::clicked, this, &TfrmlstCari::btnFilterClick);
    // The base watches the keys of the controls it made itself; the panel's
    // edits need F10 and Delete before it is first shown.
    for (QWidget *w : pnlOzelKod->findChildren<QWidget *>())
        w->installEventFilter(this);
    // The filters are lookups of this list's own, never columns of a record;
    // made after the list's key watch, so that their Delete comes first.
    for (int i = 0; i < 10; ++i)
        ListOzelKodCari(fFilterBindings.AddLookup(edtOzelKod[i], QString(), edtOzelKodID[i],
                                                  QString(), spList->Connection()),
                        i + 1)
            .ClearsOnDelete();
    // The panel is in no layout, so nothing else gives it a size that fits its contents.
    pnlOzelKod->adjustSize();
    pnlOzelKod->hide();
}

void TfrmlstCari::AddCommands() {
    // The keys are handled with the other keys of the form (the search edits
    // would take F2 and F3 otherwise); the items only name them.
    popGrid->addSeparator();
    popGrid->addAction(QStringLiteral("Hızlı Cari Girişi - Yeni Kayıt"), this,
                       &TfrmlstCari::HizliCariYeni);
    popGrid->addAction(QStringLiteral("Hızlı Cari Girişi - Düzenleme"), this,
                       &TfrmlstCari::HizliCariDuzenle);
    popGrid->addAction(QStringLiteral("Kullanıcı İlişkileri"), this,
                       &TfrmlstCari::KullaniciIliskileri);
}

// Out-of-range values count as the group name: 11 or -1 gives 0. The shared variable itself is
// left as it is.
int TfrmlstCari::GrupTipi() const {
    // A stock list may have left a choice the account browse does not have.
    return ListGrupTipi >= 0 && ListGrupTipi <= 10 ? ListGrupTipi : 0;
}

void TfrmlstCari::FormCreate() {
    TfrmlstMain::FormCreate();
    {
        // Without the block, refilling the box would run cbxGrupTipiChange, which overwrites
        // ListGrupTipi before it is read below and starts a search for each change.
        const QSignalBlocker block(cbxGrupTipi);
        // With no connection the box keeps the plain names given in the constructor.
        if (TConnection *conn = spList->Connection())
            GetSpecialCodeList(*conn, cbxGrupTipi, QStringLiteral("C"));
        cbxGrupTipi->setCurrentIndex(GrupTipi());
    }
    // Item 0 is the group name, so the label of special code 1 takes item 1, and so on up to 10.
    for (int i = 0; i < 10; ++i)
        lblOzelKod[i]->setText(cbxGrupTipi->itemText(i + 1));
    RetitleGroupColumns();
}

// Works in two ways: a waiting CariListID sends that account alone and returns, otherwise the
// base's parameters are sent first and this list's filters are added over them.
void TfrmlstCari::spListBeforeOpen(TStoredProc &DataSet) {
    // One account alone, as the quick card handed it over: nothing else is sent.
    if (!CariListID.isEmpty()) {
        // The base's version does not run on this path, so the parameters are refreshed here
        // before @ID is set.
        DataSet.Parameters.Refresh();
        DataSet.ParamByName(QStringLiteral("@ID")) = CariListID.trimmed().toLongLong();
        // Emptied as soon as it is used, so that the next search goes back to the ordinary
        // filters.
        CariListID.clear();
        return;
    }
    TfrmlstMain::spListBeforeOpen(DataSet);
    // The base sent "*" as "%" already and cannot tell a typed "%" from it:
    // the name and code go again from their edits, "%" and "_" as characters.
    for (const char *field : {"CARIADI", "CARIKODU"}) {
        QLineEdit *edit = SearchEdit(QLatin1String(field));
        TParameter *p = DataSet.Parameters.FindParam(QStringLiteral("@") + QLatin1String(field));
        // Without the edit or the parameter, whatever the base sent stays in place.
        if (!edit || !p)
            continue;
        if (edit->text().trimmed().isEmpty())
            p->Clear();
        else
            p->SetValue(StokSearchPattern(edit->text()));
    }
    for (int i = 0; i < 10; ++i) {
        // An ID of 42 in the third edit is sent as @OZELKODID3 = 42; an empty edit sets nothing
        // here.
        const QString id = edtOzelKodID[i]->text().trimmed();
        if (!id.isEmpty())
            DataSet.ParamByName(QStringLiteral("@OZELKODID%1").arg(i + 1)) = id.toLongLong();
    }
    DataSet.ParamByName(QStringLiteral("@GRUPTIPI")) = GrupTipi();
    if (!CariListVergiNo.isEmpty())
        DataSet.ParamByName(QStringLiteral("@VERGINO")) = CariListVergiNo;
    if (!CariListTipAdi.isEmpty())
        DataSet.ParamByName(QStringLiteral("@TIPADI")) = CariListTipAdi;
    if (!CariListCariIDs.isEmpty())
        DataSet.ParamByName(QStringLiteral("@CARIIDS")) = CariListCariIDs;
    // A combo box without a selection reports -1, which is sent as 0, all days.
    DataSet.ParamByName(QStringLiteral("@SIPARISGUNU")) =
        std::max(0, cbxSiparisGun->currentIndex());
}

// Does nothing if the panel is already open. The position is taken from the grid at each opening,
// so it follows the grid after a resize, and raising keeps the panel above its siblings.
void TfrmlstCari::ShowFilterPanel() {
    if (!pnlOzelKod->isHidden())
        return;
    pnlOzelKod->move(grdList->geometry().topLeft());
    pnlOzelKod->show();
    pnlOzelKod->raise();
}

// Returns true for a key handled here and leaves the rest to the base. F10 in a special-code edit
// has to be tested before the general F10, which would otherwise open the panel instead of the
// lookup.
bool TfrmlstCari::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    const int key = Key->key();
    // The keypad flag is dropped so that it cannot spoil the exact comparisons of modifiers below.
    const Qt::KeyboardModifiers mods = Key->modifiers() & ~Qt::KeypadModifier;
    // F10 in a special-code edit picks (its lookup empties it on Delete).
    if (auto *edit = qobject_cast<TLookupEdit *>(Sender)) {
        const int no = edit->property("tag").toInt();
        if (no >= 1 && no <= 10 && edtOzelKod[no - 1] == edit && key == Qt::Key_F10) {
            OzelKodLookup(no);
            return true;
        }
    }
    if (key == Qt::Key_F10 && mods == Qt::NoModifier) {
        ShowFilterPanel();
        return true;
    }
    // Esc closes the panel and then the list, as the base closes it.
    if (key == Qt::Key_Escape && !pnlOzelKod->isHidden())
        pnlOzelKod->hide();
    if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        HizliCariYeni();
        return true;
    }
    if (key == Qt::Key_F3 && mods == Qt::NoModifier) {
        HizliCariDuzenle();
        return true;
    }
    if (key == Qt::Key_Y && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        KullaniciIliskileri();
        return true;
    }
    return TfrmlstMain::FormKeyDown(Sender, Key);
}

// Takes the number counted from 1 and ignores others. The lookup is found by its edit, so each
// edit must have been registered in BuildFilterPanel.
void TfrmlstCari::OzelKodLookup(int ANo) {
    if (ANo >= 1 && ANo <= 10)
        fFilterBindings.FindLookup(edtOzelKod[ANo - 1])->Open();
}

void TfrmlstCari::ClearOzelKod(int ANo) {
    if (ANo >= 1 && ANo <= 10)
        fFilterBindings.FindLookup(edtOzelKod[ANo - 1])->Clear();
}

void TfrmlstCari::btnFilterClick() {
    Search();
    pnlOzelKod->hide();
}

// Emptying the day box starts no search, as nothing is connected to it; the search comes once at
// the end, through btnFilterClick, which also hides the panel.
void TfrmlstCari::btnFilterClearClick() {
    cbxSiparisGun->setCurrentIndex(0);
    for (int no = 1; no <= 10; ++no)
        ClearOzelKod(no);
    btnFilterClick();
}

void TfrmlstCari::cbxGrupTipiChange(int AIndex) {
    // Stored before the search, because spListBeforeOpen takes @GRUPTIPI from this variable and
    // not from the box.
    ListGrupTipi = AIndex;
    Search();
    RetitleGroupColumns();
}

void TfrmlstCari::RetitleGroupColumns() {
    for (TListGrid *grid : {grdList, grdSubList}) {
        // The column may be absent from a grid, the chosen rows' one for instance before it is
        // built; it is then skipped.
        const int col = grid->ColumnOfField(kGrupAdi);
        if (col >= 0)
            grid->Model()->SetColumnCaption(col, cbxGrupTipi->currentText());
    }
}

// Runs after each reset of the chosen rows' model, which brings back the list's captions. CARIADI
// then reads "CARİ ADI" in place of "Cari Adı", while TELEFON, with no label, keeps its caption.
// GRUPADI follows the group type box, not its label in the table.
void TfrmlstCari::ApplySelectionLabels() {
    TListGridModel *sel = grdSubList->Model();
    for (const TCariColumn &c : kColumns) {
        const int col = sel->ColumnOfField(QLatin1String(c.Field));
        if (col < 0)
            continue;
        if (QLatin1String(c.Field) == kGrupAdi)
            sel->SetColumnCaption(col, cbxGrupTipi->currentText());
        else if (*c.Label)
            sel->SetColumnCaption(col, QString::fromUtf8(c.Label));
    }
}

// ISEFATURA is tested per row, not per field, so the colour covers the whole row and goes before
// anything the base would choose.
QColor TfrmlstCari::grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) {
    // The e-invoice colour holds also while the row is among the chosen ones.
    if (grdList->Model()->Data().Value(ARow, QStringLiteral("ISEFATURA")).AsBoolean())
        return EFaturaColor();
    return TfrmlstMain::grdListDBTableView1CustomDrawCell(ARow, AFieldName);
}

// An invalid colour means that the normal text colour stays, which the delegate checks. A balance
// of -12 gives red; 0, or text that cannot be read as a number and so counts as 0, gives none.
QColor TfrmlstCari::CellTextColor(int ARow, const QString &AFieldName) const {
    if (AFieldName.compare(QLatin1String("BAKIYE"), Qt::CaseInsensitive) != 0)
        return QColor();
    const TDataSet &rows = grdList->Model()->Data();
    if (ARow < 0 || ARow >= rows.RecordCount())
        return QColor();
    const QString text = rows.Value(ARow, QStringLiteral("BAKIYE")).AsString();
    return TextToFloatDef(text, 0) < 0 ? QColor(Qt::red) : QColor();
}

// Returns an empty string when no row is focused or the list is empty; the callers use that as
// their test.
QString TfrmlstCari::FocusedID() const {
    const int row = grdList->FocusedRow();
    if (row < 0 || row >= grdList->RowCount())
        return QString();
    return grdList->Model()->Data().Value(row, QStringLiteral("ID")).AsString();
}

void TfrmlstCari::FocusFirstRow() {
    grdList->setFocus();
    if (grdList->RowCount() > 0)
        grdList->FocusRow(0, true);
}

// The card gets the focused account's ID, possibly empty, and true for a new record. It returns
// the saved ID, and an empty one leaves the list untouched.
void TfrmlstCari::HizliCariYeni() {
    const auto &card = CariListCommands().HizliCari;
    if (!card)
        return;
    const QString saved = card(this, FocusedID(), true).trimmed();
    if (saved.isEmpty())
        return;
    // The new account alone, until the next search.
    CariListID = saved;
    OpenList();
    FocusFirstRow();
}

void TfrmlstCari::HizliCariDuzenle() {
    const auto &card = CariListCommands().HizliCari;
    const QString id = FocusedID();
    if (!card || id.isEmpty())
        return;
    // Row and ID are both noted before the search, which reloads the rows and may move or drop the
    // account.
    const int row = grdList->FocusedRow();
    card(this, id, false);
    // Runs whatever the card returned, so the list is refreshed even if nothing was saved.
    Search();
    // Back to the same account; the same row number when it is gone.
    const TDataSet &rows = grdList->Model()->Data();
    int found = -1;
    for (int r = 0; r < rows.RecordCount() && found < 0; ++r)
        if (rows.Value(r, QStringLiteral("ID")).AsString() == id)
            found = r;
    // If the account at row 7 is gone and 8 rows are left, row 7 is focused; with 5 left, no row
    // is picked here.
    if (found < 0 && row < rows.RecordCount())
        found = row;
    grdList->setFocus();
    if (found >= 0)
        grdList->FocusRow(found, true);
}

void TfrmlstCari::KullaniciIliskileri() {
    const QString id = FocusedID();
    if (id.isEmpty())
        return;
    // Having no current user counts as not being an administrator, and the null test has to come
    // first.
    if (!CurrentUser || !CurrentUser->IsAdmin()) {
        ShowMessageForm(QStringLiteral("Sadece Yönetici Yetkisine Sahip Kullanıcılar "
                                       "İlişkilendirme İşlemini Yapabilirler.!"),
                        mtWarning);
        return;
    }
    // The "C" is the same kind letter that FormCreate passes for the special-code names, and the
    // list's own connection is used.
    ShowUserCariStok(this, id, QStringLiteral("C"), spList->Connection());
}
