/*
 * Gives account reports their shared criteria, multi-selections, run steps and grid commands. The
 * builders put controls on pnlTop and keep pointers to them; a criterion the report leaves out
 * stays nullptr, which later methods test for. Lookup criteria are configured by chained calls on
 * a TLookupField and found again through CriteriaLookup. Chosen IDs live in a map outside the
 * form, keyed by the form's objectName, so that name must be set before a selection is made or
 * read. LookupCariID and LookupOzelKodNo carry filters into the list forms and go back to 0
 * afterwards.
 */
#include "accounts/reports/CariRaporAddon.h"
#include "accounts/lookups/CariLists.h"
#include "core/config/Settings.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <map>

namespace {
const QString kCariSecimi = QStringLiteral("Cari Seçimi Yapılmamış.!");
const QString kStokSecimi = QStringLiteral("Stok Seçimi Yapılmamış.!");
const QString kDepoSecimi = QStringLiteral("Depo Seçimi Yapılmamış.!");
const QString kCariOnce = QStringLiteral("Lütfen Cari Seçimi Yapınız.!");

// Index 0 is the group code and index n is special code n, eleven items in all.
// AddGrupOzelKodPicker uses the index as the slot number, so an item inserted in between would
// shift the slots.
QStringList GrupItems() {
    QStringList items{QStringLiteral("GRUP KODU")};
    for (int i = 1; i <= 10; ++i)
        items << QStringLiteral("ÖZEL KOD %1").arg(i);
    return items;
}

void AddCaption(QLayout *ARow, QWidget *AParent, const QString &ACaption) {
    ARow->addWidget(new QLabel(ACaption, AParent));
}

// Blank text, text that is no number and a number too large for int all give 0, the same value
// LookupCariID is reset to; " 42 " gives 42.
int WholeNumber(const QString &AText) {
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : 0;
}
} // namespace

TfrmCariRaporTanim::TfrmCariRaporTanim(QWidget *parent, TConnection *AConn)
    : TfrmRaporTanim(parent, AConn) {}

TfrmCariRaporTanim::~TfrmCariRaporTanim() = default;

// ---------------------------------------------------------------------------
// Criteria builders

void TfrmCariRaporTanim::AddCariPicker(QLayout *ARow) {
    TLookupField &cari =
        AddCriteriaLookup(ARow, QStringLiteral("edtCariKodu"), QStringLiteral("Cari Kodu"),
                          QStringLiteral("edtCariID"));
    edtCariKodu = cari.NameEdit();
    edtCariID = cari.IDEdit();
    edtCariAdi = AddCriteriaText(ARow, QStringLiteral("edtCariAdi"), QStringLiteral("Cari Adı"));
    // Attached after edtCariAdi has been made, because Takes is handed that edit as the target for
    // the chosen row's CARIADI.
    cari.List<TfrmlstCari>(QStringLiteral("CARIKODU"), false, QString(), QString(), QString())
        .Takes(QStringLiteral("CARIADI"), edtCariAdi)
        .TypedCode(QStringLiteral("SP_CARI_MAIN_SEARCH;1"), QStringLiteral("@CARIKODU"),
                   QStringLiteral("Yazmış Olduğunuz Kod Bulunamadı.!"));
}

void TfrmCariRaporTanim::AddStokPicker(QLayout *ARow, bool ACariBagli) {
    // The pick and the stock selection button share this flag. It is assigned here but only ever
    // raised in AddSecim, so a report that uses both builders and binds only the button must call
    // this one first.
    fStokCariBagli = ACariBagli;
    TLookupField &stok =
        AddCriteriaLookup(ARow, QStringLiteral("edtStokKodu"), QStringLiteral("Stok Kodu"),
                          QStringLiteral("edtStokID"));
    edtStokKodu = stok.NameEdit();
    edtStokID = stok.IDEdit();
    edtStokAdi = AddCriteriaText(ARow, QStringLiteral("edtStokAdi"), QStringLiteral("Stok Adı"));
    // When holds the list back until an account is chosen. Around takes a pair: the first sets the
    // account filter, the second puts it back to 0 so that the next stock list is not narrowed by
    // it.
    stok.List<TfrmlstStok>(QStringLiteral("STOKKODU"), false, QString(), QString(), QString())
        .Takes(QStringLiteral("STOKADI"), edtStokAdi)
        .When([this] { return CariChosenFirst(); })
        .Around([this] { FilterStocksByCari(); }, [] { LookupCariID = 0; });
}

void TfrmCariRaporTanim::AddFiyatTipPicker(QLayout *ARow) {
    TLookupField &tip =
        AddCriteriaLookup(ARow, QStringLiteral("edtFiyatTipi"), QStringLiteral("Fiyat Tipi"),
                          QStringLiteral("edtFiyatTipID"))
            .List<TfrmlstFiyatTip>(QStringLiteral("ACIKLAMA"));
    edtFiyatTipi = tip.NameEdit();
    edtFiyatTipID = tip.IDEdit();
}

void TfrmCariRaporTanim::AddMasrafMerkeziPicker(QLayout *ARow) {
    // The cost centres come through a hook, since no list form for them is included here.
    TLookupField &masraf =
        AddCriteriaLookup(ARow, QStringLiteral("edtMasrafMerkezi"),
                          QStringLiteral("Masraf Merkezi"), QStringLiteral("edtMasrafMerkeziID"))
            .Pick(Hooks().Finance.PickCostCentre);
    edtMasrafMerkezi = masraf.NameEdit();
    edtMasrafMerkeziID = masraf.IDEdit();
}

void TfrmCariRaporTanim::AddGrupOzelKodPicker(QLayout *ARow) {
    cbxGrupOzelKod = new QComboBox(pnlTop);
    cbxGrupOzelKod->setObjectName(QStringLiteral("cbxGrupOzelKod"));
    cbxGrupOzelKod->addItems(GrupItems());
    cbxGrupOzelKod->setCurrentIndex(0);
    AddCaption(ARow, pnlTop, QStringLiteral("Grup / Özel Kod"));
    ARow->addWidget(cbxGrupOzelKod);
    // The special codes' list shows the codes of the slot chosen.
    TLookupField &grup =
        AddCriteriaLookup(ARow, QStringLiteral("edtGrupOzelKod"), QStringLiteral("Grup Adı"),
                          QStringLiteral("edtGrupOzelKodID"))
            .Around(
                [this] {
                    // Index 0 is the group list, which needs no slot; index 4 asks for the codes
                    // of slot 4.
                    if (cbxGrupOzelKod->currentIndex() > 0)
                        LookupOzelKodNo = cbxGrupOzelKod->currentIndex();
                },
                [] { LookupOzelKodNo = 0; });
    edtGrupOzelKod = grup.NameEdit();
    edtGrupOzelKodID = grup.IDEdit();
    SetGrupOzelKodList();
    // Connected last: cbxGrupOzelKodChange dereferences the lookup without testing it, so it must
    // not run before the lookup exists.
    connect(cbxGrupOzelKod, &QComboBox::currentIndexChanged, this,
            [this] { cbxGrupOzelKodChange(); });
}

void TfrmCariRaporTanim::SetGrupOzelKodList() {
    // The same field is given another list, so the edits and their pointers stay as they are. An
    // index of -1, a combo box without a selection, counts as the group list.
    TLookupField &grup = *CriteriaLookup(edtGrupOzelKod);
    if (cbxGrupOzelKod->currentIndex() <= 0)
        grup.List<TfrmlstGrupCari>(QStringLiteral("GRUPADI"));
    else
        grup.List<TfrmlstOzelKodCari>(QStringLiteral("OZELKOD"));
}

bool TfrmCariRaporTanim::CariChosenFirst() const {
    // A report that is not bound, or that has no account criterion at all, passes without a
    // message.
    if (fStokCariBagli && edtCariID && edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(kCariOnce, mtWarning);
        return false;
    }
    return true;
}

void TfrmCariRaporTanim::FilterStocksByCari() const {
    // In an unbound report LookupCariID is left alone, and the stock list opens with whatever it
    // holds, normally 0.
    if (fStokCariBagli && edtCariID)
        LookupCariID = WholeNumber(edtCariID->text());
}

void TfrmCariRaporTanim::AddGrupTipi(QLayout *ARow, const QString &ATip, bool AUreticiKodu) {
    // Only remembered here; FormCreate uses it to load the captions, so this builder has to be
    // called before FormCreate.
    fGrupTipiTip = ATip;
    cbxGrupTipi = new QComboBox(pnlTop);
    cbxGrupTipi->setObjectName(QStringLiteral("cbxGrupTipi"));
    cbxGrupTipi->addItems(GrupItems());
    // Goes behind the eleven shared items and so has index 11, which leaves the indexes of the
    // others unchanged.
    if (AUreticiKodu)
        cbxGrupTipi->addItem(QStringLiteral("ÜRETİCİ KODU"));
    cbxGrupTipi->setCurrentIndex(0);
    AddCaption(ARow, pnlTop, QStringLiteral("Grup Tipi"));
    ARow->addWidget(cbxGrupTipi);
}

void TfrmCariRaporTanim::AddSecim(QLayout *ARow, TCariRaporSecim AKind, bool ATumu,
                                  bool ACariBagli) {
    fSecim = AKind;
    // Raised but never lowered, so that a binding asked for earlier by AddStokPicker is not lost.
    if (ACariBagli)
        fStokCariBagli = true;
    const bool cari = AKind == TCariRaporSecim::Cari;
    QPushButton *button = new QPushButton(
        cari ? QStringLiteral("Cari Seçimi") : QStringLiteral("Stok Seçimi"), pnlTop);
    button->setObjectName(cari ? QStringLiteral("btnCariList") : QStringLiteral("btnStokList"));
    (cari ? btnCariList : btnStokList) = button;
    btnSecim = button;
    chkTumu =
        new QCheckBox(cari ? QStringLiteral("Tüm Cariler") : QStringLiteral("Tüm Stoklar"), pnlTop);
    chkTumu->setObjectName(QStringLiteral("chkTumu"));
    chkTumu->setChecked(ATumu);
    ARow->addWidget(button);
    ARow->addWidget(chkTumu);
    connect(button, &QPushButton::clicked, this, [this] { Guarded([this] { btnSecimClick(); }); });
}

void TfrmCariRaporTanim::AddSecim(QLayout *ARow, const TRaporSecimTuru &AKind, bool ATumu) {
    // Once set, this wins over fSecim in btnSecimClick, SecimListesi and SecimIDs, so a form has
    // one multi-selection at a time. btnCariList and btnStokList are not touched here; only
    // btnSecim points to the button.
    fSecimTuru = AKind;
    btnSecim = new QPushButton(AKind.ButtonCaption, pnlTop);
    btnSecim->setObjectName(AKind.ButtonName);
    chkTumu = new QCheckBox(AKind.TumuCaption, pnlTop);
    chkTumu->setObjectName(QStringLiteral("chkTumu"));
    chkTumu->setChecked(ATumu);
    ARow->addWidget(btnSecim);
    ARow->addWidget(chkTumu);
    connect(btnSecim, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnSecimClick(); }); });
}

// Rows with the IDs 5, 12 and 7 give "5,12,7". No rows, or a list without an ID field, gives "",
// which SecimIDs later treats as nothing chosen.
QString TfrmCariRaporTanim::ChosenIDs(TfrmlstMain &AList) {
    const TDataSet &rows = AList.csSubList();
    QStringList ids;
    if (rows.HasField(QStringLiteral("ID")))
        for (int r = 0; r < rows.RecordCount(); ++r)
            ids << rows.Value(r, QStringLiteral("ID")).AsString();
    return ids.join(QLatin1Char(','));
}

void TfrmCariRaporTanim::AddDepoList(QLayout *ARow) {
    lstDepo = new QListWidget(pnlTop);
    // The name is more than a label: FormShow builds the settings section from it, and
    // AddCheckListMenu the name of the menu.
    lstDepo->setObjectName(QStringLiteral("lstDepo"));
    lstDepo->setMaximumHeight(90);
    AddCaption(ARow, pnlTop, QStringLiteral("Depo Seçimi"));
    ARow->addWidget(lstDepo);
    // The user's ID and branch list travel as bound values (the base form's
    // query); no part of them becomes query text.
    FillDepoList(lstDepo);
    AddCheckListMenu(lstDepo);
}

void TfrmCariRaporTanim::AddCheckListMenu(QListWidget *AList) {
    auto *menu = new QMenu(AList);
    // Built from the list's own name, so that must be set before this call; lstDepo gives
    // poplstDepo.
    menu->setObjectName(QStringLiteral("pop") + AList->objectName());
    auto add = [&](const char *AName, const QString &AText, Qt::Key AKey, Qt::CheckState AState) {
        QAction *action = menu->addAction(AText);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(QKeySequence(Qt::CTRL | AKey));
        // The grid's menu has keys of its own (Ctrl+U shows the columns there).
        action->setShortcutContext(Qt::WidgetShortcut);
        // Added to the list as well as to the menu, because a widget shortcut works only while a
        // widget holding the action has the focus.
        AList->addAction(action);
        // AList is also the context object of the connection, so the connection ends with the list
        // and the captured pointer is not used after it.
        connect(action, &QAction::triggered, AList, [AList, AState] {
            for (int i = 0; i < AList->count(); ++i)
                AList->item(i)->setCheckState(AState);
        });
    };
    add("mnuTumunuSec", QStringLiteral("Tümünü Seç"), Qt::Key_U, Qt::Checked);
    add("mnuSecimiTemizle", QStringLiteral("Seçimi Temizle"), Qt::Key_T, Qt::Unchecked);
    // Qt emits customContextMenuRequested only under this policy.
    AList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AList, &QWidget::customContextMenuRequested, menu,
            [AList, menu](const QPoint &APos) { menu->popup(AList->mapToGlobal(APos)); });
}

// The list comes back empty and belongs to pnlTop; the caller fills it, for instance with
// FillTipList.
QListWidget *TfrmCariRaporTanim::AddCheckList(QLayout *ARow, const char *AName,
                                              const QString &ACaption) {
    auto *list = new QListWidget(pnlTop);
    list->setObjectName(QLatin1String(AName));
    list->setMaximumHeight(90);
    AddCaption(ARow, pnlTop, ACaption);
    ARow->addWidget(list);
    AddCheckListMenu(list);
    return list;
}

void TfrmCariRaporTanim::FillTipList(QListWidget *AList, const std::vector<int> &AIds) {
    QStringList marks;
    std::vector<QVariant> binds;
    // One placeholder for each ID keeps the values out of the query text: the IDs 3 and 8 give IN
    // (?,?) with 3 and 8 bound in that order.
    for (int id : AIds) {
        marks << QStringLiteral("?");
        binds.emplace_back(id);
    }
    try {
        const TDataSet rows = QueryToDataSet(
            Connection(),
            QStringLiteral("SELECT ID, ACIKLAMA FROM TBL_HAREKET_TIP WHERE ID IN (") +
                marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY ID"),
            binds);
        for (int i = 0; i < rows.RecordCount(); ++i) {
            // Passing AList to the constructor appends the item and makes the list its owner.
            auto *item =
                new QListWidgetItem(rows.Value(i, QStringLiteral("ACIKLAMA")).AsString(), AList);
            item->setData(Qt::UserRole, rows.Value(i, QStringLiteral("ID")).AsString());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Besides ticking the item this gives it its box: Qt draws none for an item whose
            // check state was never set.
            item->setCheckState(Qt::Checked);
        }
    } catch (const EDatabaseError &e) {
        // A failed query is reported here and goes no further, so building the form continues
        // without these items.
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmCariRaporTanim::SetClearingKeys(std::initializer_list<QLineEdit *> AEdits) {
    // A lookup criterion handles the keys itself. A plain edit goes into fClearingEdits, which
    // FormKeyDown searches; a null pointer or an edit already there is not added.
    for (QLineEdit *edit : AEdits)
        if (TLookupField *lookup = CriteriaLookup(edit))
            lookup->ClearsOnDelete();
        else if (edit && !fClearingEdits.contains(edit))
            fClearingEdits << edit;
}

void TfrmCariRaporTanim::AddGridCommands(std::optional<TCariKartKaynagi> AKart, bool AStokKarti,
                                         bool AEvrakKaydi) {
    fKartKaynagi = AKart;
    popList->addSeparator();
    if (AKart)
        mnuCariKarti = AddGridAction("mnuCariKarti", QStringLiteral("Cari Kartı"), Qt::Key_C,
                                     [this] { mnuCariKartiClick(); });
    if (AStokKarti)
        mnuStokKarti = AddGridAction("mnuStokKarti", QStringLiteral("Stok Kartı"), Qt::Key_S,
                                     [this] { mnuStokKartiClick(); });
    if (AEvrakKaydi)
        mnuEvrakKaydi = AddGridAction("mnuEvrakKaydi", QStringLiteral("Evrak Kaydı"), Qt::Key_E,
                                      [this] { mnuEvrakKaydiClick(); });
}

QAction *TfrmCariRaporTanim::AddGridAction(const char *AName, const QString &AText, Qt::Key AKey,
                                           std::function<void()> AWork) {
    QAction *action = popList->addAction(AText);
    action->setObjectName(QLatin1String(AName));
    action->setShortcut(QKeySequence(Qt::CTRL | AKey));
    // Limits the key to the grid and the widgets inside it, so Ctrl+C in a criteria edit still
    // copies text.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grdList->addAction(action);
    // The work is moved into the connection and runs through Guarded on each trigger, from the
    // menu or from the key.
    connect(action, &QAction::triggered, this,
            [this, AWork = std::move(AWork)] { Guarded(AWork); });
    return action;
}

// ---------------------------------------------------------------------------
// Pickers

void TfrmCariRaporTanim::OpenPick(QLineEdit *AEdit) {
    // An edit that is not a lookup criterion is ignored.
    if (TLookupField *lookup = CriteriaLookup(AEdit))
        lookup->Open();
}

void TfrmCariRaporTanim::cbxGrupOzelKodChange() {
    // Emptied before the list is exchanged: an ID picked from the groups would mean nothing among
    // the special codes.
    CriteriaLookup(edtGrupOzelKod)->Clear();
    SetGrupOzelKodList();
}

void TfrmCariRaporTanim::btnSecimClick() {
    // A reference into the stored lists, so what is assigned below is the selection SecimIDs reads
    // at run time, with no further step to save it.
    QString &ids = SecimListesi();
    // Emptied before anything opens, so a cancelled list or a refused stock selection leaves
    // nothing chosen instead of the former rows.
    ids.clear();
    if (fSecimTuru) {
        // Calling an empty std::function throws; a kind without Pick just leaves the selection
        // empty.
        if (fSecimTuru->Pick)
            ids = fSecimTuru->Pick(this, Connection());
        return;
    }
    if (fSecim == TCariRaporSecim::Cari) {
        TfrmlstCari list(true, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        if (RunModal(list) == QDialog::Accepted)
            ids = ChosenIDs(list);
        return;
    }
    if (!CariChosenFirst())
        return;
    FilterStocksByCari();
    // LookupCariID outlives this call, so it is reset on an exception as well as at the normal
    // end. Otherwise the next stock list would still be narrowed to this account.
    try {
        TfrmlstStok list(true, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        if (RunModal(list) == QDialog::Accepted)
            ids = ChosenIDs(list);
    } catch (...) {
        LookupCariID = 0;
        throw;
    }
    LookupCariID = 0;
}

void TfrmCariRaporTanim::ClearPick(QLineEdit *AEdit) {
    if (!AEdit)
        return;
    if (TLookupField *lookup = CriteriaLookup(AEdit))
        lookup->Clear();
    else
        AEdit->clear();
}

// ---------------------------------------------------------------------------
// Multi-selections and warehouses

QString &TfrmCariRaporTanim::SecimListesi(const QString &AReportKind, TCariRaporSecim AKind) {
    return SecimListesi(AReportKind, AKind == TCariRaporSecim::Cari ? QStringLiteral("CARI")
                                                                    : QStringLiteral("STOK"));
}

QString &TfrmCariRaporTanim::SecimListesi(const QString &AReportKind, const QString &AKey) {
    // Released with the program; the reports' windows come and go.
    static std::map<std::pair<QString, QString>, QString> lists;
    // The first use of a key creates an empty list. References into a std::map stay valid while
    // other keys are added, so callers may hold on to the result. Two windows with the same
    // objectName share one list.
    return lists[{AReportKind, AKey}];
}

QString &TfrmCariRaporTanim::SecimListesi() {
    return fSecimTuru ? SecimListesi(objectName(), fSecimTuru->Key)
                      : SecimListesi(objectName(), fSecim);
}

std::optional<QString> TfrmCariRaporTanim::SecimIDs() {
    QString &ids = SecimListesi();
    if (chkTumu && chkTumu->isChecked()) {
        // Ticking the box also drops the stored rows: after a run with "all", unticking it asks
        // for a new choice.
        ids.clear();
        return QString();
    }
    if (ids.isEmpty()) {
        ShowMessageForm(fSecimTuru                        ? fSecimTuru->Refusal
                        : fSecim == TCariRaporSecim::Cari ? kCariSecimi
                                                          : kStokSecimi,
                        mtWarning);
        return std::nullopt;
    }
    return ids;
}

std::optional<QString> TfrmCariRaporTanim::DepoIDs() {
    // A report without a warehouse list gets the same refusal as one with nothing ticked.
    const QString ids = lstDepo ? CheckedIDs(lstDepo) : QString();
    if (ids.isEmpty()) {
        ShowMessageForm(kDepoSecimi, mtWarning);
        return std::nullopt;
    }
    return ids;
}

// ---------------------------------------------------------------------------
// Creation and showing

void TfrmCariRaporTanim::FormCreate() {
    TfrmRaporTanim::FormCreate();
    // Without the group box, or with an empty kind, there are no captions to load.
    if (!cbxGrupTipi || fGrupTipiTip.isEmpty())
        return;
    try {
        GetSpecialCodeList(Connection(), cbxGrupTipi, fGrupTipiTip);
    } catch (const EDatabaseError &e) {
        // A failed read is shown and not passed on, so the form can still be created.
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmCariRaporTanim::FormShow() {
    // A warehouse the user never saved a tick for starts as its own ISRAPOR
    // flag says: a warehouse kept out of reports stays out until ticked here.
    std::vector<Qt::CheckState> own;
    if (lstDepo && IsFirstRun)
        for (int i = 0; i < lstDepo->count(); ++i)
            own.push_back(lstDepo->item(i)->checkState());
    // Copied first, so that the steps after the base call do not depend on what that call does to
    // IsFirstRun.
    const bool first = IsFirstRun;
    TfrmRaporTanim::FormShow();
    if (lstDepo && first) {
        const QString section = objectName() + QLatin1Char('_') + lstDepo->objectName();
        // Settings are read by row number. If only row 0 has a saved tick, row 0 keeps what the
        // base step gave it and row 1 returns to its state in own. The second bound covers a list
        // that grew during the base call.
        for (int i = 0; i < lstDepo->count() && i < int(own.size()); ++i) {
            QString saved;
            try {
                saved = ReadIni(section, QString::number(i));
            } catch (const std::exception &) {
                // A setting that cannot be read leaves the row as the base step left it.
                continue;
            }
            if (saved.trimmed().isEmpty())
                lstDepo->item(i)->setCheckState(own[size_t(i)]);
        }
    }
    if (first && edtCariKodu)
        edtCariKodu->setFocus();
}

// ---------------------------------------------------------------------------
// Running

void TfrmCariRaporTanim::BeginRun(TStoredProc &ASp, const QString &AProcedure) {
    ASp.Close();
    // The name has to be set before Refresh, which loads the parameters of the procedure named at
    // that moment. Values are therefore assigned only after BeginRun, or they would belong to the
    // former parameters.
    ASp.SetProcedureName(AProcedure);
    ASp.Parameters.Refresh();
}

void TfrmCariRaporTanim::SetOptional(TStoredProc &ASp, const QString &AName, const QString &AText) {
    const QString text = AText.trimmed();
    // Blank text leaves the parameter as BeginRun's refresh left it, so an unused criterion is not
    // sent as an empty string.
    if (!text.isEmpty())
        ASp.ParamByName(AName) = text;
}

QString TfrmCariRaporTanim::PeriodHeader() const {
    return QStringLiteral(" [ ") + edtIlkTarih->text() + QStringLiteral(" - ") +
           edtSonTarih->text() + QStringLiteral(" ]");
}

QString TfrmCariRaporTanim::AccountHeader() const {
    // A report without an account criterion gets the period alone.
    return (edtCariAdi ? edtCariAdi->text() : QString()) + PeriodHeader();
}

bool TfrmCariRaporTanim::RunReport(TStoredProc &ASp, TCariRaporBaslik AHeader,
                                   TReportGridView *AView, const QString &AInfo) {
    // The header changes only after a successful open, so a failed run does not put a new account
    // or period into it.
    if (!OpenReport(ASp, AView, AInfo))
        return false;
    if (AHeader == TCariRaporBaslik::Hesap)
        fReportHeader = AccountHeader();
    else if (AHeader == TCariRaporBaslik::Donem)
        fReportHeader = PeriodHeader();
    return true;
}

// ---------------------------------------------------------------------------
// Grid commands

QString TfrmCariRaporTanim::FocusedValue(const QString &AFieldName) const {
    if (grdListDBTableView1->RowCount() == 0)
        return QString();
    const int row = grdListDBTableView1->FocusedRow();
    if (row < 0)
        return QString();
    const QVariant value = grdListDBTableView1->Model()->Value(row, AFieldName);
    // A null field gives the same "" as a missing row, so the commands need a single test before
    // they open anything.
    return value.isNull() ? QString() : value.toString();
}

void TfrmCariRaporTanim::mnuCariKartiClick() {
    // Tested here because with Kriter the ID comes from the criteria and not from the grid; the
    // stock and document commands get the same rule from FocusedValue.
    if (grdListDBTableView1->RowCount() == 0)
        return;
    const QString id = fKartKaynagi == TCariKartKaynagi::Kriter
                           ? (edtCariID ? edtCariID->text().trimmed() : QString())
                           : FocusedValue(QStringLiteral("CARIID"));
    if (!id.isEmpty())
        OpenDefinitionForm(QLatin1Char('C'), id);
}

void TfrmCariRaporTanim::mnuStokKartiClick() {
    const QString id = FocusedValue(QStringLiteral("STOKID"));
    if (!id.isEmpty())
        OpenDefinitionForm(QLatin1Char('S'), id);
}

void TfrmCariRaporTanim::mnuEvrakKaydiClick() {
    // The document ID alone decides whether the form opens; the movement type is passed along even
    // when it is empty.
    const QString belge = FocusedValue(QStringLiteral("BELGEID"));
    if (!belge.isEmpty())
        OpenDocumentForm(FocusedValue(QStringLiteral("HAREKETTIPID")), belge);
}

// ---------------------------------------------------------------------------
// Keys

bool TfrmCariRaporTanim::FormKeyDown(QKeyEvent *AKey) {
    // Covers the plain edits registered by SetClearingKeys. Returning true marks the key as
    // handled, so it does not go on to the base form; with the focus elsewhere the base form
    // decides.
    if (AKey->key() == Qt::Key_Delete || AKey->key() == Qt::Key_Backspace)
        for (QLineEdit *edit : fClearingEdits)
            if (focusWidget() == edit) {
                ClearPick(edit);
                return true;
            }
    return TfrmRaporTanim::FormKeyDown(AKey);
}
