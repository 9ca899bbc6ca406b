#include "shell/UserTanim.h"
#include "accounts/branches/DepoLists.h"
#include "accounts/lookups/CariLists.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/forms/ValueAdapters.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "money/MoneyLists.h"
#include "shell/UserAktifList.h"
#include "shell/UserGrupTanim.h"
#include "shell/UserRights.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kNoUser = QStringLiteral("Kullanıcı Seçimi Yapılmamış.!");
const QString kChooseUser = QStringLiteral("Lütfen Bir Kullanıcı Seçin.!");
const QString kSaveWords = QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");

QLineEdit *Edit(QWidget *AParent, const char *AName, int AMaxLength = 0) {
    auto *e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    if (AMaxLength > 0)
        e->setMaxLength(AMaxLength);
    return e;
}

TLookupEdit *Lookup(QWidget *AParent, const char *AName) {
    auto *e = new TLookupEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    return e;
}

QCheckBox *Check(QWidget *AParent, const char *AName, const QString &ACaption) {
    auto *b = new QCheckBox(ACaption, AParent);
    b->setObjectName(QLatin1String(AName));
    return b;
}

// The procedure's parameters as a list shows them, or nothing while the
// program has no such procedure.
bool HasProcedure(const QString &AName) {
    return TProcCatalogue::Company().Contains(AName);
}

// One row chosen in a list that ran; invalid ID when none.
struct TChosen {
    qint64 ID = 0;
    QString Code, Name;
};
std::vector<TChosen> Chosen(TfrmlstMain &AList, const QString &ACode, const QString &AName) {
    std::vector<TChosen> rows;
    const TDataSet &sel = AList.csSubList();
    for (int i = 0; i < sel.RecordCount(); ++i) {
        TChosen c;
        c.ID = sel.Value(i, QStringLiteral("ID")).AsLargeInt();
        if (!ACode.isEmpty() && sel.HasField(ACode))
            c.Code = sel.Value(i, ACode).AsString();
        if (!AName.isEmpty() && sel.HasField(AName))
            c.Name = sel.Value(i, AName).AsString();
        rows.push_back(c);
    }
    return rows;
}

struct TAssignKind {
    const char *ListProc; // the other subsystem's list
    const char *Key;      // STOKID
    const char *Code, *Name;
    const char *Stem;     // USER_STOK
    const char *Question; // " Adet Ürünü Eklemek İstediğinizden Emin misiniz ?"
    const char *Remove;   // the removal question
    const char *NotFound; // the search's warning
    const char *ListName, *ListCaption;
};
const TAssignKind kStok{"SP_STOK_MAIN_LIST;1",
                        "STOKID",
                        "STOKKODU",
                        "STOKADI",
                        "USER_STOK",
                        " Adet Ürünü Eklemek İstediğinizden Emin misiniz ?",
                        "Seçili Stokların Kullanıcı İlişkisini Kaldırmak İstiyor musunuz ?",
                        "Kullanıcıya Ait Stoklar İçinde Aradığınız Stok Bulunamadı.!",
                        "frmlstStok",
                        "Stok Listesi"};
const TAssignKind kCari{"SP_CARI_MAIN_LIST;1",
                        "CARIID",
                        "CARIKODU",
                        "CARIADI",
                        "USER_CARI",
                        " Adet Cariyi Eklemek İstediğinizden Emin misiniz ?",
                        "Seçili Carilerin Kullanıcı İlişkisini Kaldırmak İstiyor musunuz ?",
                        "Kullanıcıya Ait Cariler İçinde Aradığınız Cari Bulunamadı.!",
                        "frmlstCari",
                        "Cari Listesi"};

std::unique_ptr<TfrmlstMain> AssignList(const TAssignKind &AKind, bool AMulti, QWidget *AParent,
                                        TConnection *AConn) {
    if (&AKind == &kCari)
        return std::make_unique<TfrmlstCari>(AMulti, AMulti ? QStringLiteral("ID") : QString(),
                                             QString(), QString(), AParent, AConn);
    return std::make_unique<TfrmlstUserAdmin>(
        QLatin1String(AKind.ListName), QString::fromUtf8(AKind.ListCaption),
        QLatin1String(AKind.ListProc),
        std::vector<TListColumn>{
            TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
            TListColumn{QLatin1String(AKind.Code), QLatin1String(AKind.Code), 120},
            TListColumn{QLatin1String(AKind.Name), QLatin1String(AKind.Name), 250}},
        AMulti, AParent, AConn);
}
} // namespace

// ---------------------------------------------------------------------------

TUserCheckList::TUserCheckList(QWidget *parent) : QListWidget(parent) {
    setContextMenuPolicy(Qt::ActionsContextMenu);
    actTumunuSec = new QAction(QStringLiteral("Tümünü Seç"), this);
    actTumunuSec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actTumunuSec->setShortcutContext(Qt::WidgetShortcut);
    actSecimiKaldir = new QAction(QStringLiteral("Seçimi Kaldır"), this);
    actSecimiKaldir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    actSecimiKaldir->setShortcutContext(Qt::WidgetShortcut);
    addAction(actTumunuSec);
    addAction(actSecimiKaldir);
    connect(actTumunuSec, &QAction::triggered, this, [this] { CheckAll(true); });
    connect(actSecimiKaldir, &QAction::triggered, this, [this] { CheckAll(false); });
}

void TUserCheckList::Fill(TConnection &AConn, const QString &AProcedure,
                          const QString &ANameField) {
    clear();
    if (!HasProcedure(AProcedure))
        return;
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AProcedure);
    sp.Parameters.Refresh();
    if (TParameter *p = sp.Parameters.FindParam(QStringLiteral("@ISRAPOR")))
        p->SetValue(0);
    sp.Open();
    for (sp.First(); !sp.Eof(); sp.Next())
        AddEntry(sp.FieldByName(QStringLiteral("ID")).AsString(),
                 sp.FieldByName(ANameField).AsString());
}

void TUserCheckList::AddEntry(const QString &AID, const QString &AName) {
    auto *item = new QListWidgetItem(AName + QLatin1Char('(') + AID + QLatin1Char(')'), this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, AID);
}

QStringList TUserCheckList::CheckedIDs() const {
    QStringList ids;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            ids << item(i)->data(Qt::UserRole).toString();
    return ids;
}

void TUserCheckList::CheckOnly(const QStringList &AIDs) {
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(
            AIDs.contains(item(i)->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
}

void TUserCheckList::CheckAll(bool AChecked) {
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

QString TUserCheckList::DisplayText() const {
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            names << item(i)->text();
    return names.isEmpty() ? QStringLiteral("SEÇİM YAPILMAMIŞ") : names.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------

TfrmUserTanim::TfrmUserTanim(QWidget *parent, TConnection *AConn)
    : TfrmTanim(parent, AConn), spStok(std::make_unique<TStoredProc>(&Connection())),
      spCari(std::make_unique<TStoredProc>(&Connection())),
      spDefaults(std::make_unique<TStoredProc>(&Connection())) {
    setObjectName(QStringLiteral("frmUserTanim"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    fTableName = QStringLiteral("USER_MAIN");

    // Page "Genel".
    auto *g = new QGridLayout(pnlFields);
    int row = 0;
    auto label = [&](const QString &text, int r, int c = 0) {
        g->addWidget(new QLabel(text, pnlFields), r, c);
    };
    label(QStringLiteral("Kullanıcı Kodu"), row);
    edtUserCode = Edit(pnlFields, "edtUserCode", 50);
    g->addWidget(edtUserCode, row++, 1);
    label(QStringLiteral("Kullanıcı Adı"), row);
    edtDescription = Edit(pnlFields, "edtDescription", 30);
    g->addWidget(edtDescription, row++, 1);
    label(QStringLiteral("Şifre"), row);
    edtPassword = Edit(pnlFields, "edtPassword", 20);
    edtPassword->setEchoMode(QLineEdit::Password);
    g->addWidget(edtPassword, row++, 1);
    cbAktif = Check(pnlFields, "cbAktif", QStringLiteral("Aktif"));
    cbAdmin = Check(pnlFields, "cbAdmin", QStringLiteral("Yönetici"));
    cbIsProgramUpdate = Check(pnlFields, "cbIsProgramUpdate", QStringLiteral("Güncelleme"));
    cbIsProgramUpdate->setToolTip(
        QStringLiteral(" * Programı İnternetten İndirip Veri Tabanı Güncellemesini Yapacak Olan "
                       "Kullanıcı Bu Parametre İle Belirlenir."));
    g->addWidget(cbAktif, row, 1);
    g->addWidget(cbAdmin, row, 2);
    g->addWidget(cbIsProgramUpdate, row++, 3);
    label(QStringLiteral("Grup Adı"), row);
    edtGrupID = Edit(pnlFields, "edtGrupID");
    edtGrupID->setVisible(false);
    edtGrupAdi = Lookup(pnlFields, "edtGrupAdi");
    edtGrupAdi->setReadOnly(true);
    g->addWidget(edtGrupAdi, row++, 1);
    label(QStringLiteral("Telefon"), row);
    edtTelefon = Edit(pnlFields, "edtTelefon", 50);
    g->addWidget(edtTelefon, row++, 1);
    cbxSube = new TUserCheckList(pnlFields);
    cbxSube->setObjectName(QStringLiteral("cbxSube"));
    cbxKasa = new TUserCheckList(pnlFields);
    cbxKasa->setObjectName(QStringLiteral("cbxKasa"));
    cbxBanka = new TUserCheckList(pnlFields);
    cbxBanka->setObjectName(QStringLiteral("cbxBanka"));
    label(QStringLiteral("Şube Seçimi"), row, 0);
    label(QStringLiteral("Kasa Seçimi"), row, 1);
    label(QStringLiteral("Banka Seçimi"), row++, 2);
    g->addWidget(cbxSube, row, 0);
    g->addWidget(cbxKasa, row, 1);
    g->addWidget(cbxBanka, row++, 2);
    btnKullaniciHaklari = new QPushButton(QStringLiteral("Kullanıcı Hakları"), pnlFields);
    btnKullaniciHaklari->setObjectName(QStringLiteral("btnKullaniciHaklari"));
    btnOzelYetki = new QPushButton(QStringLiteral("Kullanıcı Özel Yetkileri"), pnlFields);
    btnOzelYetki->setObjectName(QStringLiteral("btnOzelYetki"));
    g->addWidget(btnKullaniciHaklari, row, 0);
    g->addWidget(btnOzelYetki, row++, 1);
    connect(btnKullaniciHaklari, &QPushButton::clicked, this,
            [this] { btnKullaniciHaklariClick(); });
    connect(btnOzelYetki, &QPushButton::clicked, this, [this] { btnOzelYetkiClick(); });

    // The user's fields; the password is never loaded (only the hash of a
    // typed one is sent, see SaveUser). The ticked branches, cash boxes and
    // banks go as lists of their IDs.
    Bind(edtUserCode, QStringLiteral("USERCODE"))
        .Adapt(TrimmedText())
        .Required(QStringLiteral("Kullanıcı Kodu Boş Geçilemez.!"));
    Bind(edtDescription, QStringLiteral("DESCRIPTION"))
        .Required(QStringLiteral("Kullanıcı Adı Boş Geçilemez.!"));
    Bind(cbAktif, QStringLiteral("AKTIF")).Initial(true);
    Bind(cbAdmin, QStringLiteral("ADMIN"));
    Bind(cbIsProgramUpdate, QStringLiteral("ISPROGRAMUPDATE"));
    fBindings
        .AddLookup(edtGrupAdi, QStringLiteral("GRUPADI"), edtGrupID, QStringLiteral("GRUPID"),
                   &Connection())
        .List<TfrmlstGrupUser>(QStringLiteral("GRUPADI"));
    Bind(edtTelefon, QStringLiteral("TELEFON"));
    for (auto [list, column] : {std::pair{cbxSube, "SUBEIDS"}, std::pair{cbxKasa, "KASAIDS"},
                                std::pair{cbxBanka, "BANKAIDS"}}) {
        TValueAdapter ids;
        ids.Read = [list = list](const QWidget *) -> QVariant {
            return list->CheckedIDs().join(QLatin1Char(','));
        };
        ids.Write = [list = list](QWidget *, const TField &AValue) {
            list->CheckOnly(AValue.AsString().split(QLatin1Char(','), Qt::SkipEmptyParts));
        };
        // The ticks stay until a row gives others; a new user has all (Clear).
        ids.Clear = [](QWidget *) {};
        Bind(list, QLatin1String(column)).Adapt(std::move(ids));
    }

    spBrowse->SetProcedureName(QStringLiteral("SP_USER_MAIN_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
         TListColumn{QStringLiteral("USERCODE"), QStringLiteral("Kullanıcı Kodu")},
         TListColumn{QStringLiteral("DESCRIPTION"), QStringLiteral("Kullanıcı Adı")},
         TListColumn{QStringLiteral("ADMIN"), QStringLiteral("Yönetici")},
         TListColumn{QStringLiteral("ISPROGRAMUPDATE"), QStringLiteral("Güncelleme")},
         TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")},
         TListColumn{QStringLiteral("TELEFON"), QStringLiteral("Telefon")}});
    popUsers = new QMenu(this);
    mnuYetkiKopyala =
        popUsers->addAction(QStringLiteral("Kullanıcı Yetkilerini Seçilecek Kullanıcıya Ata"));
    mnuStokKopyala =
        popUsers->addAction(QStringLiteral("Kullanıcı Stoklarını Seçilecek Kullanıcıya Ata"));
    mnuCariKopyala =
        popUsers->addAction(QStringLiteral("Kullanıcı Carilerini Seçilecek Kullanıcıya Ata"));
    connect(mnuYetkiKopyala, &QAction::triggered, this,
            [this] { CopyToUser(QStringLiteral("Y")); });
    connect(mnuStokKopyala, &QAction::triggered, this, [this] { CopyToUser(QStringLiteral("S")); });
    connect(mnuCariKopyala, &QAction::triggered, this, [this] { CopyToUser(QStringLiteral("C")); });
    grdList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popUsers->popup(grdList->viewport()->mapToGlobal(p)); });

    // The assignment pages.
    auto assignPage = [this](const char *name, const QString &caption, TListGrid *&grid,
                             QPushButton *&button, const QString &buttonCaption,
                             const TAssignKind &kind, const QString &codeCaption,
                             const QString &nameCaption) {
        QWidget *page = new QWidget(pgMain);
        page->setObjectName(QLatin1String(name));
        auto *v = new QVBoxLayout(page);
        button = new QPushButton(buttonCaption, page);
        v->addWidget(button);
        grid = new TListGrid(page);
        grid->SetMultiSelect(true);
        grid->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                          TListColumn{QLatin1String(kind.Code), codeCaption},
                          TListColumn{QLatin1String(kind.Name), nameCaption}});
        v->addWidget(grid);
        pgMain->addTab(page, caption);
        return page;
    };
    tbsStok = assignPage("tbsStok", QStringLiteral("Kullanıcı Stokları"), grdStok, btnStokSecimi,
                         QStringLiteral("Stok Seçimi"), kStok, QStringLiteral("Stok Kodu"),
                         QStringLiteral("Stok Adı"));
    tbsCari = assignPage("tbsCari", QStringLiteral("Kullanıcı Carileri"), grdCari, btnCariSecimi,
                         QStringLiteral("Cari Seçimi"), kCari, QStringLiteral("Cari Kodu"),
                         QStringLiteral("Cari Adı"));
    btnStokSecimi->setObjectName(QStringLiteral("btnStokSecimi"));
    btnCariSecimi->setObjectName(QStringLiteral("btnCariSecimi"));
    connect(btnStokSecimi, &QPushButton::clicked, this, [this] { AssignFromList(true); });
    connect(btnCariSecimi, &QPushButton::clicked, this, [this] { AssignFromList(false); });
    spStok->SetProcedureName(QStringLiteral("SP_USER_STOK_LIST;1"));
    spCari->SetProcedureName(QStringLiteral("SP_USER_CARI_LIST;1"));

    // The defaults page.
    tbsDefaults = new QWidget(pgMain);
    tbsDefaults->setObjectName(QStringLiteral("tbsDefaults"));
    auto *d = new QGridLayout(tbsDefaults);
    edtDefaultsID = Edit(tbsDefaults, "edtDefaultsID");
    edtDefaultsID->setVisible(false);
    struct TDefaultRow {
        const char *Caption;
        QLineEdit **ID;
        TLookupEdit **Code;
        QLineEdit **Name;
        const char *Stem; // "Depo"
        const char *Proc, *CodeField, *NameField, *List, *ListCaption;
    };
    const TDefaultRow rows[] = {
        {"Depo", &edtDepoID, &edtDepoKodu, &edtDepoAdi, "Depo", "SP_DEPO_MAIN_LIST;1", "DEPOKODU",
         "DEPOADI", "frmlstDepo", "Depo Listesi"},
        {"Döviz", &edtDovizID, &edtDovizKodu, &edtDovizAdi, "Doviz", "SP_DOVIZ_MAIN_LIST;1",
         "DOVIZKODU", "DOVIZADI", "frmlstDoviz", "Döviz Listesi"},
        {"Kasa", &edtKasaID, &edtKasaKodu, &edtKasaAdi, "Kasa", "SP_KASA_MAIN_LIST;1", "KASAKODU",
         "KASAADI", "frmlstKasa", "Kasa Listesi"},
        {"Banka", &edtBankaID, &edtBankaKodu, &edtBankaAdi, "Banka", "SP_BANKA_MAIN_LIST;1",
         "BANKAKODU", "BANKAADI", "frmlstBanka", "Banka Listesi"},
        {"Cari", &edtCariID, &edtCariKodu, &edtCariAdi, "Cari", "SP_CARI_MAIN_LIST;1", "CARIKODU",
         "CARIADI", "frmlstCari", "Cari Listesi"},
    };
    int r = 0;
    for (const TDefaultRow &def : rows) {
        d->addWidget(
            new QLabel(QString::fromUtf8(def.Caption) + QStringLiteral(" Kodu"), tbsDefaults), r,
            0);
        const QByteArray stem(def.Stem);
        *def.ID = Edit(tbsDefaults, ("edt" + stem + "ID").constData());
        (*def.ID)->setVisible(false);
        *def.Code = Lookup(tbsDefaults, ("edt" + stem + "Kodu").constData());
        (*def.Code)->setReadOnly(true);
        *def.Name = Edit(tbsDefaults, ("edt" + stem + "Adi").constData());
        (*def.Name)->setReadOnly(true);
        d->addWidget(*def.Code, r, 1);
        d->addWidget(*def.Name, r++, 2);
        TLookupEdit *code = *def.Code;
        QLineEdit *id = *def.ID, *name = *def.Name;
        const QString proc = QLatin1String(def.Proc), codeField = QLatin1String(def.CodeField),
                      nameField = QLatin1String(def.NameField), list = QLatin1String(def.List),
                      caption = QString::fromUtf8(def.ListCaption);
        connect(code, &TLookupEdit::LookupRequested, this, [=, this] {
            ChooseDefault(code, id, name, proc, codeField, nameField, list, caption);
        });
    }
    edtCariKodu->installEventFilter(this);
    grdDefaults = new TListGrid(tbsDefaults);
    grdDefaults->setObjectName(QStringLiteral("grdDefaults"));
    grdDefaults->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                             TListColumn{QStringLiteral("DEPOKODU"), QStringLiteral("Depo Kodu")},
                             TListColumn{QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu")},
                             TListColumn{QStringLiteral("KASAKODU"), QStringLiteral("Kasa Kodu")},
                             TListColumn{QStringLiteral("BANKAKODU"), QStringLiteral("Banka Kodu")},
                             TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")}});
    d->addWidget(grdDefaults, r, 0, 1, 3);
    pgMain->addTab(tbsDefaults, QStringLiteral("Kullanıcı Varsayılanları"));
    spDefaults->SetProcedureName(QStringLiteral("SP_USER_DEFAULTS_LIST;1"));
    connect(pgMain, &QTabWidget::currentChanged, this, [this](int i) { PageChanging(i); });

    // The lists of branches, cash boxes and banks, in their procedures' order.
    try {
        cbxSube->Fill(Connection(), QStringLiteral("SP_SUBE_MAIN_LIST;1"),
                      QStringLiteral("SUBEADI"));
        cbxBanka->Fill(Connection(), QStringLiteral("SP_BANKA_MAIN_LIST;1"),
                       QStringLiteral("BANKAADI"));
        cbxKasa->Fill(Connection(), QStringLiteral("SP_KASA_MAIN_LIST;1"),
                      QStringLiteral("KASAADI"));
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    FormCreate();

    // The rights action opens the form rights of the user loaded here.
    if (TKemviraAction *action = ActionList().FindByName(QStringLiteral("actUserHakTanim"))) {
        if (!action->HasHandler()) {
            action->SetHandler([](TKemviraAction &) { OpenUserHakTanim(); });
            try {
                action->Check();
            } catch (const EDatabaseError &e) {
                Prompt().ErrorBox(e.Message);
            }
        }
    }
}

TfrmUserTanim::~TfrmUserTanim() = default;

int TfrmUserTanim::Page() const {
    return pgMain->currentIndex();
}

qint64 TfrmUserTanim::LoadedUserID() const {
    return edtID->text().trimmed().toLongLong();
}

void TfrmUserTanim::PageChanging(int AIndex) {
    if (AIndex != pgGenel && LoadedUserID() == 0) {
        pgMain->setCurrentIndex(pgGenel);
        if (fLastPage == pgGenel)
            ShowMessageForm(kNoUser, mtWarning);
        fLastPage = pgGenel;
        return;
    }
    fLastPage = AIndex;
    try {
        if (AIndex == pgStok)
            OpenAssigned(true);
        else if (AIndex == pgCari)
            OpenAssigned(false);
        else if (AIndex == pgDefaults)
            OpenDefaults(-1);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// ---------------------------------------------------------------------------
// Loading and clearing

void TfrmUserTanim::ClearUserFields() {
    fBindings.Clear();
    edtPassword->clear();
}

void TfrmUserTanim::ClearDefaults() {
    for (QLineEdit *e :
         {edtDefaultsID, edtDepoID, edtDovizID, edtKasaID, edtBankaID, edtCariID,
          static_cast<QLineEdit *>(edtDepoKodu), static_cast<QLineEdit *>(edtDovizKodu),
          static_cast<QLineEdit *>(edtKasaKodu), static_cast<QLineEdit *>(edtBankaKodu),
          static_cast<QLineEdit *>(edtCariKodu), edtDepoAdi, edtDovizAdi, edtKasaAdi, edtBankaAdi,
          edtCariAdi})
        e->clear();
}

void TfrmUserTanim::Clear() {
    if (Page() == pgDefaults) {
        ClearDefaults();
        return;
    }
    TfrmTanim::Clear();
    edtPassword->clear();
    ClearDefaults();
    for (TUserCheckList *list : {cbxSube, cbxKasa, cbxBanka})
        list->CheckAll(true);
}

void TfrmUserTanim::spBrowseAfterScroll() {
    ClearUserFields();
    ClearDefaults();
    TfrmTanim::spBrowseAfterScroll();
}

// ---------------------------------------------------------------------------
// The buttons, page by page

void TfrmUserTanim::btnNewClick() {
    switch (Page()) {
    case pgStok:
        AssignFromList(true);
        return;
    case pgCari:
        AssignFromList(false);
        return;
    case pgDefaults:
        Clear();
        edtDepoKodu->setFocus();
        return;
    default:
        TfrmTanim::btnNewClick();
        edtUserCode->setFocus();
    }
}

bool TfrmUserTanim::btnSaveClick() {
    if (Page() == pgGenel)
        return SaveUser();
    if (Page() == pgDefaults)
        return SaveDefaults();
    return false;
}

void TfrmUserTanim::btnDeleteClick() {
    switch (Page()) {
    case pgStok:
        RemoveAssigned(true);
        return;
    case pgCari:
        RemoveAssigned(false);
        return;
    case pgDefaults:
        DeleteDefaults();
        return;
    default:
        TfrmTanim::btnDeleteClick();
    }
}

void TfrmUserTanim::btnSearchClick() {
    if (Page() == pgStok || Page() == pgCari) {
        SearchAssigned(Page() == pgStok);
        return;
    }
    if (Page() != pgGenel)
        return;
    TfrmlstUser list(this, &Connection());
    if (RunModal(list) != QDialog::Accepted)
        return;
    const std::vector<TChosen> rows = Chosen(list, QString(), QString());
    if (!rows.empty() && rows.front().ID > 0)
        FindID(QString::number(rows.front().ID));
}

void TfrmUserTanim::btnCancelClick() {
    if (Page() == pgDefaults)
        DefaultsNavigation(ntCurrent);
    else
        TfrmTanim::btnCancelClick();
}

void TfrmUserTanim::btnFirstClick() {
    if (Page() == pgDefaults)
        DefaultsNavigation(ntFirst);
    else
        TfrmTanim::btnFirstClick();
}
void TfrmUserTanim::btnPriorClick() {
    if (Page() == pgDefaults)
        DefaultsNavigation(ntPrior);
    else
        TfrmTanim::btnPriorClick();
}
void TfrmUserTanim::btnNextClick() {
    if (Page() == pgDefaults)
        DefaultsNavigation(ntNext);
    else
        TfrmTanim::btnNextClick();
}
void TfrmUserTanim::btnLastClick() {
    if (Page() == pgDefaults)
        DefaultsNavigation(ntLast);
    else
        TfrmTanim::btnLastClick();
}

// ---------------------------------------------------------------------------
// The user's save

bool TfrmUserTanim::SaveUser() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    QString refusal;
    const bool isNew = edtID->text().isEmpty();
    // A list with nothing in it cannot be ticked: a company without branches
    // (cash boxes, banks) yet must still be able to have users.
    auto unticked = [](const TUserCheckList *AList) {
        return AList->count() > 0 && AList->CheckedIDs().isEmpty();
    };
    if (unticked(cbxSube))
        refusal = QStringLiteral("Şube Seçimi Yapılmamış");
    else if (unticked(cbxKasa))
        refusal = QStringLiteral("Kasa Seçimi Yapılmamış");
    else if (unticked(cbxBanka))
        refusal = QStringLiteral("Banka Seçimi Yapılmamış");
    else
        refusal = BoundRequiredError();
    // A saved user keeps the stored password when none is typed.
    if (refusal.isEmpty() && isNew && edtPassword->text().isEmpty())
        refusal = QStringLiteral("Şifre Boş Geçilemez.!");
    if (refusal.isEmpty() && edtGrupID->text().trimmed().isEmpty())
        refusal = QStringLiteral("Grup Bilgisi Boş Geçilemez.!");
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // Only the hash of a typed password leaves the form; an empty edit sends
    // nothing and the stored hash stays.
    QString hash;
    if (!edtPassword->text().isEmpty()) {
        try {
            hash = HashPassword(edtPassword->text());
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(QStringLiteral("Kullanıcı Kaydedilemedi.!\r\nHata : ") + e.Message);
            return false;
        }
    }
    const bool saved = SaveRecord(QStringLiteral("Kullanıcı Kaydedilemedi.!\r\nHata : "), [&] {
        spDo->SetProcedureName(isNew ? QStringLiteral("SP_USER_MAIN_INSERT;1")
                                     : QStringLiteral("SP_USER_MAIN_UPDATE;1"));
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        if (!hash.isEmpty())
            spDo->ParamByName(QStringLiteral("@PASSWORD")) = hash;
        spDo->ExecProc();
    });
    if (saved)
        edtPassword->clear();
    return saved;
}

// ---------------------------------------------------------------------------
// Defaults

void TfrmUserTanim::OpenDefaults(qint64 ALocateID) {
    spDefaults->Close();
    spDefaults->Parameters.Refresh();
    spDefaults->ParamByName(QStringLiteral("@USERID")) = LoadedUserID();
    spDefaults->Open();
    grdDefaults->SetData(spDefaults->Data());
    if (ALocateID < 0)
        return;
    if (spDefaults->IsEmpty()) {
        ClearDefaults();
        return;
    }
    if (ALocateID == 0 || !spDefaults->Data().Locate(QStringLiteral("ID"), ALocateID))
        spDefaults->Data().Last();
    LoadDefaultsRow();
}

void TfrmUserTanim::LoadDefaultsRow() {
    ClearDefaults();
    if (!spDefaults->Active() || spDefaults->Eof())
        return;
    auto text = [this](const char *name) {
        const TField f = spDefaults->FieldByName(QLatin1String(name));
        return f.IsNull() ? QString() : f.AsString();
    };
    edtDefaultsID->setText(text("ID"));
    edtDepoID->setText(text("DEPOID"));
    edtDepoKodu->setText(text("DEPOKODU"));
    edtDepoAdi->setText(text("DEPOADI"));
    edtDovizID->setText(text("DOVIZID"));
    edtDovizKodu->setText(text("DOVIZKODU"));
    edtDovizAdi->setText(text("DOVIZADI"));
    edtKasaID->setText(text("KASAID"));
    edtKasaKodu->setText(text("KASAKODU"));
    edtKasaAdi->setText(text("KASAADI"));
    edtBankaID->setText(text("BANKAID"));
    edtBankaKodu->setText(text("BANKAKODU"));
    edtBankaAdi->setText(text("BANKAADI"));
    edtCariID->setText(text("CARIID"));
    edtCariKodu->setText(text("CARIKODU"));
    edtCariAdi->setText(text("CARIADI"));
    grdDefaults->FocusRow(spDefaults->Data().RecNo(), true);
}

void TfrmUserTanim::DefaultsNavigation(TNavigationType AType) {
    try {
        spDefaults->Close();
        spDefaults->Parameters.Refresh();
        spDefaults->ParamByName(QStringLiteral("@USERID")) = LoadedUserID();
        const qint64 id = Navigation(
            AType, QStringLiteral("TBL_USER_DEFAULTS"), edtDefaultsID->text(),
            {TFilterCondition{QStringLiteral("USERID"), QStringLiteral("="), LoadedUserID()}},
            *spDefaults);
        grdDefaults->SetData(spDefaults->Data());
        if (id == 0)
            ClearDefaults();
        else
            LoadDefaultsRow();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

bool TfrmUserTanim::SaveDefaults() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    QString refusal;
    if (edtDepoID->text().isEmpty())
        refusal = QStringLiteral("Depo Kodu Boş Geçilemez.!");
    else if (edtDovizID->text().isEmpty())
        refusal = QStringLiteral("Döviz Kodu Boş Geçilemez.!");
    else if (edtKasaID->text().isEmpty())
        refusal = QStringLiteral("Kasa Kodu Boş Geçilemez.!");
    else if (edtBankaID->text().isEmpty())
        refusal = QStringLiteral("Banka Kodu Boş Geçilemez.!");
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    const QString failure = QStringLiteral("Varsayılanlar Kaydedilemedi.!\r\nHata : ");
    TConnection &conn = Connection();
    const bool isNew = edtDefaultsID->text().isEmpty();
    try {
        conn.BeginTrans();
        spDo->SetProcedureName(isNew ? QStringLiteral("SP_USER_DEFAULTS_INSERT;1")
                                     : QStringLiteral("SP_USER_DEFAULTS_UPDATE;1"));
        spDo->Parameters.Refresh();
        if (!isNew)
            spDo->ParamByName(QStringLiteral("@ID")) = edtDefaultsID->text().toLongLong();
        spDo->ParamByName(QStringLiteral("@USERID")) = LoadedUserID();
        spDo->ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().toLongLong();
        spDo->ParamByName(QStringLiteral("@DOVIZID")) = edtDovizID->text().toLongLong();
        spDo->ParamByName(QStringLiteral("@KASAID")) = edtKasaID->text().toLongLong();
        spDo->ParamByName(QStringLiteral("@BANKAID")) = edtBankaID->text().toLongLong();
        if (!edtCariID->text().isEmpty())
            spDo->ParamByName(QStringLiteral("@CARIID")) = edtCariID->text().toLongLong();
        else if (!isNew)
            // An account taken off the row must go from the stored row too.
            spDo->ParamByName(QStringLiteral("@CARIID")) = QVariant();
        spDo->ExecProc();
        conn.CommitTrans();
    } catch (const EDatabaseError &e) {
        if (conn.InTransaction())
            conn.RollbackTrans();
        Prompt().ErrorBox(failure + e.Message);
        return false;
    }
    SavedBookmark = QVariant();
    try {
        OpenDefaults(0);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    if (GetSetting(conn, QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
    return true;
}

void TfrmUserTanim::DeleteDefaults() {
    if (!LoginRowAllows(kDeleteWords))
        return;
    if (edtDefaultsID->text().isEmpty()) {
        Prompt().ErrorBox(QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!"));
        return;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Kaydı Silmek İstiyor musunuz?")))
        return;
    TConnection &conn = Connection();
    try {
        conn.BeginTrans();
        spDo->SetProcedureName(QStringLiteral("SP_USER_DEFAULTS_DELETE;1"));
        spDo->Parameters.Refresh();
        spDo->ParamByName(QStringLiteral("@ID")) = edtDefaultsID->text().toLongLong();
        spDo->ExecProc();
        conn.CommitTrans();
    } catch (const EDatabaseError &e) {
        if (conn.InTransaction())
            conn.RollbackTrans();
        Prompt().ErrorBox(QStringLiteral("Kayıt Silinemedi.!\r\nHata : ") + e.Message);
        return;
    }
    try {
        OpenDefaults(-1);
        if (!spDefaults->IsEmpty())
            spDefaults->Data().Last();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    ClearDefaults();
}

void TfrmUserTanim::ChooseDefault(TLookupEdit *ACode, QLineEdit *AID, QLineEdit *AName,
                                  const QString &AProcedure, const QString &ACodeField,
                                  const QString &ANameField, const QString &AFormName,
                                  const QString &ACaption) {
    if (!HasProcedure(AProcedure))
        return;
    std::unique_ptr<TfrmlstMain> list;
    if (AFormName == QLatin1String("frmlstDepo"))
        list = std::make_unique<TfrmlstDepo>(this, &Connection());
    else if (AFormName == QLatin1String("frmlstKasa"))
        list = std::make_unique<TfrmlstKasa>(this, &Connection());
    else if (AFormName == QLatin1String("frmlstBanka"))
        list = std::make_unique<TfrmlstBanka>(this, &Connection());
    else if (AFormName == QLatin1String("frmlstDoviz"))
        list = std::make_unique<TfrmlstDoviz>(this, &Connection());
    else if (AFormName == QLatin1String("frmlstCari"))
        list = std::make_unique<TfrmlstCari>(false, QString(), QString(), QString(), this,
                                             &Connection());
    else
        list = std::make_unique<TfrmlstUserAdmin>(
            AFormName, ACaption, AProcedure,
            std::vector<TListColumn>{
                TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                TListColumn{ACodeField, ACodeField, 120}, TListColumn{ANameField, ANameField, 250}},
            false, this, &Connection());
    if (RunModal(*list) != QDialog::Accepted)
        return;
    const std::vector<TChosen> rows = Chosen(*list, ACodeField, ANameField);
    if (rows.empty())
        return;
    AID->setText(QString::number(rows.front().ID));
    ACode->setText(rows.front().Code);
    AName->setText(rows.front().Name);
}

// ---------------------------------------------------------------------------
// Stock and account assignments

void TfrmUserTanim::OpenAssigned(bool AStok) {
    TStoredProc &sp = AStok ? *spStok : *spCari;
    sp.Close();
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@USERID")) = LoadedUserID();
    sp.Open();
    (AStok ? grdStok : grdCari)->SetData(sp.Data());
}

bool TfrmUserTanim::RemoveAssigned(bool AStok) {
    const TAssignKind &kind = AStok ? kStok : kCari;
    TListGrid *grid = AStok ? grdStok : grdCari;
    const std::vector<int> selected = grid->SelectedRows();
    if (selected.empty() ||
        !Prompt().Question(QStringLiteral("UYARI"), QString::fromUtf8(kind.Remove)))
        return false;
    TConnection &conn = Connection();
    std::vector<qint64> ids;
    for (int row : selected)
        ids.push_back(grid->Model()->Value(row, QStringLiteral("ID")).toLongLong());
    bool committed = false;
    fEscPressed = false;
    grid->setEnabled(false);
    // Esc reaches whatever has the focus while the grid is disabled.
    fRemoving = true;
    qApp->installEventFilter(this);
    try {
        conn.BeginTrans();
        spDo->SetProcedureName(QStringLiteral("SP_%1_DELETE;1").arg(QLatin1String(kind.Stem)));
        spDo->Parameters.Refresh();
        bool stopped = false;
        for (qint64 id : ids) {
            spDo->ParamByName(QStringLiteral("@ID")) = id;
            spDo->ExecProc();
            QCoreApplication::processEvents();
            if (fEscPressed) {
                fEscPressed = false;
                if (Prompt().Question(QStringLiteral("UYARI"),
                                      QStringLiteral("Silme İşlemi durdurulsun mu ?"))) {
                    stopped = true;
                    break;
                }
            }
        }
        if (stopped) {
            conn.RollbackTrans();
        } else {
            conn.CommitTrans();
            committed = true;
        }
    } catch (const EDatabaseError &e) {
        if (conn.InTransaction())
            conn.RollbackTrans();
        ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError);
    }
    qApp->removeEventFilter(this);
    fRemoving = false;
    grid->setEnabled(true);
    try {
        OpenAssigned(AStok);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    return committed;
}

void TfrmUserTanim::AssignFromList(bool AStok) {
    if (LoadedUserID() == 0) {
        ShowMessageForm(kNoUser, mtWarning);
        return;
    }
    const TAssignKind &kind = AStok ? kStok : kCari;
    if (!HasProcedure(QLatin1String(kind.ListProc)))
        return;
    std::unique_ptr<TfrmlstMain> list = AssignList(kind, true, this, &Connection());
    if (RunModal(*list) == QDialog::Accepted) {
        const std::vector<TChosen> rows = Chosen(*list, QString(), QString());
        if (!rows.empty() &&
            Prompt().Question(QStringLiteral("UYARI"),
                              QString::number(rows.size()) + QString::fromUtf8(kind.Question))) {
            TConnection &conn = Connection();
            try {
                conn.BeginTrans();
                spDo->SetProcedureName(
                    QStringLiteral("SP_%1_INSERT;1").arg(QLatin1String(kind.Stem)));
                spDo->Parameters.Refresh();
                for (const TChosen &c : rows) {
                    spDo->ParamByName(QStringLiteral("@USERID")) = LoadedUserID();
                    spDo->ParamByName(QLatin1Char('@') + QLatin1String(kind.Key)) = c.ID;
                    spDo->ExecProc();
                }
                conn.CommitTrans();
                ShowMessageForm(QStringLiteral("Kayıt Tamamlandı.!"), mtOk);
            } catch (const EDatabaseError &e) {
                if (conn.InTransaction())
                    conn.RollbackTrans();
                ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError);
            }
        }
    }
    try {
        OpenAssigned(AStok);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmUserTanim::SearchAssigned(bool AStok) {
    const TAssignKind &kind = AStok ? kStok : kCari;
    if (LoadedUserID() == 0 || !HasProcedure(QLatin1String(kind.ListProc)))
        return;
    SelectedUserID = int(LoadedUserID());
    std::unique_ptr<TfrmlstMain> list = AssignList(kind, false, this, &Connection());
    const int result = RunModal(*list);
    SelectedUserID = 0;
    if (result != QDialog::Accepted)
        return;
    const std::vector<TChosen> rows = Chosen(*list, QString(), QString());
    if (rows.empty())
        return;
    TListGrid *grid = AStok ? grdStok : grdCari;
    for (int i = 0; i < grid->RowCount(); ++i)
        if (grid->Model()->Value(i, QLatin1String(kind.Key)).toLongLong() == rows.front().ID) {
            grid->FocusRow(i, true);
            return;
        }
    ShowMessageForm(QString::fromUtf8(kind.NotFound), mtWarning);
}

bool TfrmUserTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (fRemoving) {
        // While a removal runs the form's own keys are off; Esc asks to stop.
        if (AEvent->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Escape) {
            fEscPressed = true;
            return true;
        }
        return false;
    }
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        if (AWatched == edtCariKodu &&
            (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            edtCariKodu->clear();
            edtCariID->clear();
            edtCariAdi->clear();
            return true;
        }
    }
    return TfrmTanim::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------
// Copies and the rights forms

void TfrmUserTanim::CopyToUser(const QString &AWhat) {
    const qint64 source = LoadedUserID();
    if (source == 0)
        return;
    TfrmlstUser list(this, &Connection());
    if (RunModal(list) != QDialog::Accepted)
        return;
    const std::vector<TChosen> rows = Chosen(list, QString(), QStringLiteral("DESCRIPTION"));
    if (rows.empty() || rows.front().ID == 0)
        return;
    const TChosen target = rows.front();
    if (target.ID == source) {
        ShowMessageForm(QStringLiteral("İki Kullanıcı Aynı Olamaz.Ö"), mtWarning);
        return;
    }
    QString words;
    if (AWhat == QLatin1String("Y"))
        words = QStringLiteral(" İsimli Kullanıcıya Ait Hak ve Yetkileri ");
    else if (AWhat == QLatin1String("S"))
        words = QStringLiteral(" İsimli Kullanıcıya Ait Stokları ");
    else
        words = QStringLiteral(" İsimli Kullanıcıya Ait Carileri ");
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           edtDescription->text() + words + target.Name +
                               QStringLiteral(" İsimli Kullanıcıya Atamak İstiyor musunuz?")))
        return;
    try {
        TStoredProc sp(&Connection());
        if (AWhat == QLatin1String("Y")) {
            sp.SetProcedureName(QStringLiteral("SP_USER_PERMISSION_SETTINGS_TOPLU_UPDATE;1"));
            sp.Parameters.Refresh();
        } else {
            sp.SetProcedureName(QStringLiteral("SP_USER_STOK_CARI_TOPLU_UPDATE;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@TIP")) = AWhat;
        }
        sp.ParamByName(QStringLiteral("@SOURCEUSERID")) = source;
        sp.ParamByName(QStringLiteral("@TARGETUSERID")) = target.ID;
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

void TfrmUserTanim::btnOzelYetkiClick() {
    OpenUserRightsForm(QStringLiteral("frmUserOzelYetkiTanim"), LoadedUserID(), &Connection());
}

void TfrmUserTanim::btnKullaniciHaklariClick() {
    // The button stands for the catalogue action and follows its enabled state.
    if (TKemviraAction *action = ActionList().FindByName(QStringLiteral("actUserHakTanim")))
        if (!action->isEnabled())
            return;
    OpenUserRightsForm(QStringLiteral("frmUserHakTanim"), LoadedUserID(), &Connection());
}

QWidget *OpenUserRightsForm(const QString &AFormName, qint64 AUserID, TConnection *AConn) {
    if (QPointer<QWidget> open = FormRegistry().Instance(AFormName)) {
        open->close();
        delete open.data();
    }
    if (AUserID == 0) {
        ShowMessageForm(kChooseUser, mtWarning);
        return nullptr;
    }
    SelectedUserID = int(AUserID);
    TfrmTanim *form = nullptr;
    if (AFormName == QLatin1String("frmUserHakTanim"))
        form = new TfrmUserHakTanim(nullptr, AConn);
    else
        form = new TfrmUserOzelYetkiTanim(nullptr, AConn);
    FormRegistry().SetInstance(AFormName, form);
    if (QMdiArea *host = FormRegistry().FormHost()) {
        QMdiSubWindow *sub = host->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        form->show();
    }
    return form;
}

void OpenUserHakTanim() {
    auto *users =
        qobject_cast<TfrmUserTanim *>(FormRegistry().Instance(QStringLiteral("frmUserTanim")));
    const qint64 id = users ? users->edtID->text().trimmed().toLongLong() : 0;
    OpenUserRightsForm(QStringLiteral("frmUserHakTanim"), id,
                       users ? &users->Connection() : nullptr);
}
