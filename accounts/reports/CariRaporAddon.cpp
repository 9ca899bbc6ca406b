#include "accounts/reports/CariRaporAddon.h"
#include "accounts/lookups/CariLists.h"
#include "core/config/Settings.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/FormRouter.h"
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

QStringList GrupItems() {
    QStringList items{QStringLiteral("GRUP KODU")};
    for (int i = 1; i <= 10; ++i)
        items << QStringLiteral("ÖZEL KOD %1").arg(i);
    return items;
}

QLineEdit *HiddenEdit(QWidget *AParent, const char *AName) {
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setVisible(false);
    return edit;
}

TLookupEdit *LookupEdit(QWidget *AParent, const char *AName) {
    auto *edit = new TLookupEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    return edit;
}

void AddCaption(QLayout *ARow, QWidget *AParent, const QString &ACaption) {
    ARow->addWidget(new QLabel(ACaption, AParent));
}

// The field of the row the user confirmed in a single-row lookup.
QString ChosenValue(TfrmlstMain &AList, const QString &AFieldName) {
    const TDataSet &rows = AList.csSubList();
    if (rows.IsEmpty() || !rows.HasField(AFieldName))
        return QString();
    int row = AList.grdSubList->FocusedRow();
    if (row < 0 || row >= rows.RecordCount())
        row = 0;
    return rows.Value(row, AFieldName).AsString();
}

// The IDs of the chosen rows of a multi-row lookup, in the selection's order.
QString ChosenIDs(TfrmlstMain &AList) {
    const TDataSet &rows = AList.csSubList();
    QStringList ids;
    if (rows.HasField(QStringLiteral("ID")))
        for (int r = 0; r < rows.RecordCount(); ++r)
            ids << rows.Value(r, QStringLiteral("ID")).AsString();
    return ids.join(QLatin1Char(','));
}

int WholeNumber(const QString &AText) {
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : 0;
}
} // namespace

TCariRaporLookups &CariRaporLookups() {
    static TCariRaporLookups lookups;
    return lookups;
}

TfrmCariRaporTanim::TfrmCariRaporTanim(QWidget *parent, TConnection *AConn)
    : TfrmRaporTanim(parent, AConn) {}

TfrmCariRaporTanim::~TfrmCariRaporTanim() = default;

// ---------------------------------------------------------------------------
// Criteria builders

void TfrmCariRaporTanim::AddCariPicker(QLayout *ARow) {
    edtCariKodu = LookupEdit(pnlTop, "edtCariKodu");
    edtCariID = HiddenEdit(pnlTop, "edtCariID");
    edtCariAdi = new QLineEdit(pnlTop);
    edtCariAdi->setObjectName(QStringLiteral("edtCariAdi"));
    edtCariAdi->setReadOnly(true);
    AddCaption(ARow, pnlTop, QStringLiteral("Cari Kodu"));
    ARow->addWidget(edtCariKodu);
    AddCaption(ARow, pnlTop, QStringLiteral("Cari Adı"));
    ARow->addWidget(edtCariAdi);
    ARow->addWidget(edtCariID);
    connect(edtCariKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtCariKoduLookup(); }); });
}

void TfrmCariRaporTanim::AddStokPicker(QLayout *ARow, bool ACariBagli) {
    fStokCariBagli = ACariBagli;
    edtStokKodu = LookupEdit(pnlTop, "edtStokKodu");
    edtStokID = HiddenEdit(pnlTop, "edtStokID");
    edtStokAdi = new QLineEdit(pnlTop);
    edtStokAdi->setObjectName(QStringLiteral("edtStokAdi"));
    edtStokAdi->setReadOnly(true);
    AddCaption(ARow, pnlTop, QStringLiteral("Stok Kodu"));
    ARow->addWidget(edtStokKodu);
    AddCaption(ARow, pnlTop, QStringLiteral("Stok Adı"));
    ARow->addWidget(edtStokAdi);
    ARow->addWidget(edtStokID);
    connect(edtStokKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtStokKoduLookup(); }); });
}

void TfrmCariRaporTanim::AddFiyatTipPicker(QLayout *ARow) {
    edtFiyatTipi = LookupEdit(pnlTop, "edtFiyatTipi");
    edtFiyatTipID = HiddenEdit(pnlTop, "edtFiyatTipID");
    AddCaption(ARow, pnlTop, QStringLiteral("Fiyat Tipi"));
    ARow->addWidget(edtFiyatTipi);
    ARow->addWidget(edtFiyatTipID);
    connect(edtFiyatTipi, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtFiyatTipiLookup(); }); });
}

void TfrmCariRaporTanim::AddMasrafMerkeziPicker(QLayout *ARow) {
    edtMasrafMerkezi = LookupEdit(pnlTop, "edtMasrafMerkezi");
    edtMasrafMerkeziID = HiddenEdit(pnlTop, "edtMasrafMerkeziID");
    AddCaption(ARow, pnlTop, QStringLiteral("Masraf Merkezi"));
    ARow->addWidget(edtMasrafMerkezi);
    ARow->addWidget(edtMasrafMerkeziID);
    connect(edtMasrafMerkezi, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtMasrafMerkeziLookup(); }); });
}

void TfrmCariRaporTanim::AddGrupOzelKodPicker(QLayout *ARow) {
    cbxGrupOzelKod = new QComboBox(pnlTop);
    cbxGrupOzelKod->setObjectName(QStringLiteral("cbxGrupOzelKod"));
    cbxGrupOzelKod->addItems(GrupItems());
    cbxGrupOzelKod->setCurrentIndex(0);
    edtGrupOzelKod = LookupEdit(pnlTop, "edtGrupOzelKod");
    edtGrupOzelKodID = HiddenEdit(pnlTop, "edtGrupOzelKodID");
    AddCaption(ARow, pnlTop, QStringLiteral("Grup / Özel Kod"));
    ARow->addWidget(cbxGrupOzelKod);
    AddCaption(ARow, pnlTop, QStringLiteral("Grup Adı"));
    ARow->addWidget(edtGrupOzelKod);
    ARow->addWidget(edtGrupOzelKodID);
    connect(cbxGrupOzelKod, &QComboBox::currentIndexChanged, this,
            [this] { cbxGrupOzelKodChange(); });
    connect(edtGrupOzelKod, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtGrupOzelKodLookup(); }); });
}

void TfrmCariRaporTanim::AddGrupTipi(QLayout *ARow, const QString &ATip, bool AUreticiKodu) {
    fGrupTipiTip = ATip;
    cbxGrupTipi = new QComboBox(pnlTop);
    cbxGrupTipi->setObjectName(QStringLiteral("cbxGrupTipi"));
    cbxGrupTipi->addItems(GrupItems());
    if (AUreticiKodu)
        cbxGrupTipi->addItem(QStringLiteral("ÜRETİCİ KODU"));
    cbxGrupTipi->setCurrentIndex(0);
    AddCaption(ARow, pnlTop, QStringLiteral("Grup Tipi"));
    ARow->addWidget(cbxGrupTipi);
}

void TfrmCariRaporTanim::AddSecim(QLayout *ARow, TCariRaporSecim AKind, bool ATumu,
                                  bool ACariBagli) {
    fSecim = AKind;
    if (ACariBagli)
        fStokCariBagli = true;
    const bool cari = AKind == TCariRaporSecim::Cari;
    QPushButton *button = new QPushButton(
        cari ? QStringLiteral("Cari Seçimi") : QStringLiteral("Stok Seçimi"), pnlTop);
    button->setObjectName(cari ? QStringLiteral("btnCariList") : QStringLiteral("btnStokList"));
    (cari ? btnCariList : btnStokList) = button;
    chkTumu =
        new QCheckBox(cari ? QStringLiteral("Tüm Cariler") : QStringLiteral("Tüm Stoklar"), pnlTop);
    chkTumu->setObjectName(QStringLiteral("chkTumu"));
    chkTumu->setChecked(ATumu);
    ARow->addWidget(button);
    ARow->addWidget(chkTumu);
    connect(button, &QPushButton::clicked, this, [this] { Guarded([this] { btnSecimClick(); }); });
}

void TfrmCariRaporTanim::AddDepoList(QLayout *ARow) {
    lstDepo = new QListWidget(pnlTop);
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
    menu->setObjectName(QStringLiteral("pop") + AList->objectName());
    auto add = [&](const char *AName, const QString &AText, Qt::Key AKey, Qt::CheckState AState) {
        QAction *action = menu->addAction(AText);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(QKeySequence(Qt::CTRL | AKey));
        // The grid's menu has keys of its own (Ctrl+U shows the columns there).
        action->setShortcutContext(Qt::WidgetShortcut);
        AList->addAction(action);
        connect(action, &QAction::triggered, AList, [AList, AState] {
            for (int i = 0; i < AList->count(); ++i)
                AList->item(i)->setCheckState(AState);
        });
    };
    add("mnuTumunuSec", QStringLiteral("Tümünü Seç"), Qt::Key_U, Qt::Checked);
    add("mnuSecimiTemizle", QStringLiteral("Seçimi Temizle"), Qt::Key_T, Qt::Unchecked);
    AList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AList, &QWidget::customContextMenuRequested, menu,
            [AList, menu](const QPoint &APos) { menu->popup(AList->mapToGlobal(APos)); });
}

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
            auto *item =
                new QListWidgetItem(rows.Value(i, QStringLiteral("ACIKLAMA")).AsString(), AList);
            item->setData(Qt::UserRole, rows.Value(i, QStringLiteral("ID")).AsString());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmCariRaporTanim::SetClearingKeys(std::initializer_list<QLineEdit *> AEdits) {
    for (QLineEdit *edit : AEdits)
        if (edit && !fClearingEdits.contains(edit))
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
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grdList->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, AWork = std::move(AWork)] { Guarded(AWork); });
    return action;
}

// ---------------------------------------------------------------------------
// Pickers

void TfrmCariRaporTanim::edtCariKoduLookup() {
    TfrmlstCari list(false, QString(), QString(), QString(), this, &Connection());
    list.SetParameters(edtCariID, QStringLiteral("ID"), edtCariKodu, QStringLiteral("CARIKODU"));
    if (RunModal(list) != QDialog::Accepted)
        return;
    edtCariAdi->setText(ChosenValue(list, QStringLiteral("CARIADI")));
}

void TfrmCariRaporTanim::edtStokKoduLookup() {
    if (fStokCariBagli && edtCariID && edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(kCariOnce, mtWarning);
        return;
    }
    if (fStokCariBagli && edtCariID)
        LookupCariID = WholeNumber(edtCariID->text());
    int result = QDialog::Rejected;
    QString name;
    try {
        TfrmlstStok list(false, QString(), QString(), QString(), this, &Connection());
        list.SetParameters(edtStokID, QStringLiteral("ID"), edtStokKodu,
                           QStringLiteral("STOKKODU"));
        result = RunModal(list);
        if (result == QDialog::Accepted)
            name = ChosenValue(list, QStringLiteral("STOKADI"));
    } catch (...) {
        LookupCariID = 0;
        throw;
    }
    LookupCariID = 0;
    if (result == QDialog::Accepted)
        edtStokAdi->setText(name);
}

void TfrmCariRaporTanim::edtFiyatTipiLookup() {
    TfrmlstFiyatTip list(this, &Connection());
    list.SetParameters(edtFiyatTipID, QStringLiteral("ID"), edtFiyatTipi,
                       QStringLiteral("ACIKLAMA"));
    RunModal(list);
}

void TfrmCariRaporTanim::edtMasrafMerkeziLookup() {
    const auto &lookup = CariRaporLookups().MasrafMerkezi;
    if (!lookup)
        return;
    const std::optional<TLookupChoice> choice = lookup(this);
    if (!choice)
        return;
    edtMasrafMerkeziID->setText(choice->ID);
    edtMasrafMerkezi->setText(choice->Text);
}

void TfrmCariRaporTanim::edtGrupOzelKodLookup() {
    const int kind = cbxGrupOzelKod->currentIndex();
    if (kind <= 0) {
        TfrmlstGrupCari list(this, &Connection());
        list.SetParameters(edtGrupOzelKodID, QStringLiteral("ID"), edtGrupOzelKod,
                           QStringLiteral("GRUPADI"));
        RunModal(list);
        return;
    }
    LookupOzelKodNo = kind;
    try {
        TfrmlstOzelKodCari list(this, &Connection());
        list.SetParameters(edtGrupOzelKodID, QStringLiteral("ID"), edtGrupOzelKod,
                           QStringLiteral("OZELKOD"));
        RunModal(list);
    } catch (...) {
        LookupOzelKodNo = 0;
        throw;
    }
    LookupOzelKodNo = 0;
}

void TfrmCariRaporTanim::cbxGrupOzelKodChange() {
    edtGrupOzelKod->clear();
    edtGrupOzelKodID->clear();
}

void TfrmCariRaporTanim::btnSecimClick() {
    QString &ids = SecimListesi();
    ids.clear();
    if (fSecim == TCariRaporSecim::Cari) {
        TfrmlstCari list(true, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        if (RunModal(list) == QDialog::Accepted)
            ids = ChosenIDs(list);
        return;
    }
    if (fStokCariBagli && edtCariID && edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(kCariOnce, mtWarning);
        return;
    }
    if (fStokCariBagli && edtCariID)
        LookupCariID = WholeNumber(edtCariID->text());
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
    auto clear = [](std::initializer_list<QLineEdit *> AEdits) {
        for (QLineEdit *e : AEdits)
            if (e)
                e->clear();
    };
    if (!AEdit)
        return;
    if (AEdit == edtCariKodu)
        clear({edtCariKodu, edtCariID, edtCariAdi});
    else if (AEdit == edtStokKodu)
        clear({edtStokKodu, edtStokID, edtStokAdi});
    else if (AEdit == edtFiyatTipi)
        clear({edtFiyatTipi, edtFiyatTipID});
    else if (AEdit == edtMasrafMerkezi)
        clear({edtMasrafMerkezi, edtMasrafMerkeziID});
    else if (AEdit == edtGrupOzelKod)
        clear({edtGrupOzelKod, edtGrupOzelKodID});
    else
        AEdit->clear();
}

// ---------------------------------------------------------------------------
// Multi-selections and warehouses

QString &TfrmCariRaporTanim::SecimListesi(const QString &AReportKind, TCariRaporSecim AKind) {
    // Released with the program; the reports' windows come and go.
    static std::map<std::pair<QString, int>, QString> lists;
    return lists[{AReportKind, int(AKind)}];
}

QString &TfrmCariRaporTanim::SecimListesi() {
    return SecimListesi(objectName(), fSecim);
}

std::optional<QString> TfrmCariRaporTanim::SecimIDs() {
    QString &ids = SecimListesi();
    if (chkTumu && chkTumu->isChecked()) {
        ids.clear();
        return QString();
    }
    if (ids.isEmpty()) {
        ShowMessageForm(fSecim == TCariRaporSecim::Cari ? kCariSecimi : kStokSecimi, mtWarning);
        return std::nullopt;
    }
    return ids;
}

std::optional<QString> TfrmCariRaporTanim::DepoIDs() {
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
    if (!cbxGrupTipi || fGrupTipiTip.isEmpty())
        return;
    try {
        GetSpecialCodeList(Connection(), cbxGrupTipi, fGrupTipiTip);
    } catch (const EDatabaseError &e) {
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
    const bool first = IsFirstRun;
    TfrmRaporTanim::FormShow();
    if (lstDepo && first) {
        const QString section = objectName() + QLatin1Char('_') + lstDepo->objectName();
        for (int i = 0; i < lstDepo->count() && i < int(own.size()); ++i) {
            QString saved;
            try {
                saved = ReadIni(section, QString::number(i));
            } catch (const std::exception &) {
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
    ASp.SetProcedureName(AProcedure);
    ASp.Parameters.Refresh();
}

void TfrmCariRaporTanim::SetOptional(TStoredProc &ASp, const QString &AName, const QString &AText) {
    const QString text = AText.trimmed();
    if (!text.isEmpty())
        ASp.ParamByName(AName) = text;
}

QString TfrmCariRaporTanim::PeriodHeader() const {
    return QStringLiteral(" [ ") + edtIlkTarih->text() + QStringLiteral(" - ") +
           edtSonTarih->text() + QStringLiteral(" ]");
}

QString TfrmCariRaporTanim::AccountHeader() const {
    return (edtCariAdi ? edtCariAdi->text() : QString()) + PeriodHeader();
}

bool TfrmCariRaporTanim::RunReport(TStoredProc &ASp, TCariRaporBaslik AHeader,
                                   TReportGridView *AView, const QString &AInfo) {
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
    return value.isNull() ? QString() : value.toString();
}

void TfrmCariRaporTanim::mnuCariKartiClick() {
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
    const QString belge = FocusedValue(QStringLiteral("BELGEID"));
    if (!belge.isEmpty())
        OpenDocumentForm(FocusedValue(QStringLiteral("HAREKETTIPID")), belge);
}

// ---------------------------------------------------------------------------
// Keys

bool TfrmCariRaporTanim::FormKeyDown(QKeyEvent *AKey) {
    if (AKey->key() == Qt::Key_Delete || AKey->key() == Qt::Key_Backspace)
        for (QLineEdit *edit : fClearingEdits)
            if (focusWidget() == edit) {
                ClearPick(edit);
                return true;
            }
    return TfrmRaporTanim::FormKeyDown(AKey);
}
