/*
 * Builds the form that edits user records, with a first page of fields and check lists, two pages
 * of assigned stocks and accounts, and a page of defaults. The constructor binds controls to
 * columns, wires the pages into the sheet set, fills the check lists and then runs FormCreate. The
 * loaded user's ID ties it together: a zero ID means no user, and the copy commands and rights
 * forms start from it. Saving checks the input, hashes a typed password and runs an insert or
 * update procedure. The rights forms go through the form registry under their form names.
 */
#include "shell/UserTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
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

// AParent owns the edit, so callers keep a plain pointer and delete nothing. An AMaxLength of 0
// keeps Qt's default limit.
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

} // namespace

// ---------------------------------------------------------------------------

TUserCheckList::TUserCheckList(QWidget *parent) : QListWidget(parent) {
    // With this policy Qt builds the context menu from the widget's own actions, so the addAction
    // calls below are what put the two entries in it and make their shortcuts work.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    actTumunuSec = new QAction(QStringLiteral("Tümünü Seç"), this);
    actTumunuSec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // The shortcut fires only while this list has the focus. Three such lists stand on one page
    // with the same keys, and a wider context would make Ctrl+A and Ctrl+D ambiguous between them.
    actTumunuSec->setShortcutContext(Qt::WidgetShortcut);
    actSecimiKaldir = new QAction(QStringLiteral("Seçimi Kaldır"), this);
    actSecimiKaldir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    actSecimiKaldir->setShortcutContext(Qt::WidgetShortcut);
    addAction(actTumunuSec);
    addAction(actSecimiKaldir);
    connect(actTumunuSec, &QAction::triggered, this, [this] { CheckAll(true); });
    connect(actSecimiKaldir, &QAction::triggered, this, [this] { CheckAll(false); });
}

// Clearing comes first, so a missing procedure leaves an empty list and not the former rows. New
// items start unticked; the ticks come later from CheckOnly when a user's row is loaded, or from
// CheckAll in MainClear. A database error goes on to the caller.
void TUserCheckList::Fill(TConnection &AConn, const QString &AProcedure,
                          const QString &ANameField) {
    clear();
    if (!HasProcedure(AProcedure))
        return;
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AProcedure);
    sp.Parameters.Refresh();
    // The parameter is set only where the procedure has one by that name, so the same code serves
    // procedures with and without it.
    if (TParameter *p = sp.Parameters.FindParam(QStringLiteral("@ISRAPOR")))
        p->SetValue(0);
    sp.Open();
    for (sp.First(); !sp.Eof(); sp.Next())
        AddEntry(sp.FieldByName(QStringLiteral("ID")).AsString(),
                 sp.FieldByName(ANameField).AsString());
}

// The ID is kept under Qt::UserRole as well as in the caption, so CheckedIDs and CheckOnly never
// have to parse text. ID "3" with the name "Merkez" shows as "Merkez(3)". Passing this to the item
// appends it and makes the list its owner.
void TUserCheckList::AddEntry(const QString &AID, const QString &AName) {
    auto *item = new QListWidgetItem(AName + QLatin1Char('(') + AID + QLatin1Char(')'), this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, AID);
}

// The result is empty both when nothing is ticked and when the list has no items; SaveUser tells
// the two apart by count().
QStringList TUserCheckList::CheckedIDs() const {
    QStringList ids;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            ids << item(i)->data(Qt::UserRole).toString();
    return ids;
}

// Every item is set one way or the other, so no tick of the user shown before survives. IDs are
// compared as text: with items 1, 2 and 3, the list {"2", "9"} ticks only 2, and "9" is passed
// over because no item has it.
void TUserCheckList::CheckOnly(const QStringList &AIDs) {
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(
            AIDs.contains(item(i)->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
}

void TUserCheckList::CheckAll(bool AChecked) {
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

// Joins the captions, IDs included, as in "Merkez(1), Liman(3)"; with no tick a fixed text stands
// in, so the result is never empty.
QString TUserCheckList::DisplayText() const {
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            names << item(i)->text();
    return names.isEmpty() ? QStringLiteral("SEÇİM YAPILMAMIŞ") : names.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------

TfrmUserTanim::TfrmUserTanim(QWidget *parent, TConnection *AConn) : TPagedTanim(parent, AConn) {
    // OpenUserHakTanim asks the form registry for the form under this same name.
    setObjectName(QStringLiteral("frmUserTanim"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    fTableName = QStringLiteral("USER_MAIN");

    // Page "Genel".
    auto *g = new QGridLayout(pnlFields);
    // The grid is filled top down: a label uses the current row, and the last widget of that row
    // moves the counter on with row++. A new field has to keep this order, or it lands on its
    // neighbour's row.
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
    // The hidden edit holds the group's ID beside the visible name. The lookup binding below pairs
    // the two, and SaveUser tests this edit, not the name.
    edtGrupID->setVisible(false);
    edtGrupAdi = Lookup(pnlFields, "edtGrupAdi");
    // The name can't be typed, so it changes only together with the ID behind it.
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
    // A new user starts as active.
    Bind(cbAktif, QStringLiteral("AKTIF")).Initial(true);
    Bind(cbAdmin, QStringLiteral("ADMIN"));
    Bind(cbIsProgramUpdate, QStringLiteral("ISPROGRAMUPDATE"));
    fBindings
        .AddLookup(edtGrupAdi, QStringLiteral("GRUPADI"), edtGrupID, QStringLiteral("GRUPID"),
                   &Connection())
        .List<TfrmlstGrupUser>(QStringLiteral("GRUPADI"));
    Bind(edtTelefon, QStringLiteral("TELEFON"));
    // One adapter shape serves the three lists, each paired with the column that holds its IDs as
    // comma-separated text.
    for (auto [list, column] : {std::pair{cbxSube, "SUBEIDS"}, std::pair{cbxKasa, "KASAIDS"},
                                std::pair{cbxBanka, "BANKAIDS"}}) {
        TValueAdapter ids;
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding by its plain name. With items 1 and 3 ticked the value read is "1,3".
        ids.Read = [list = list](const QWidget *) -> QVariant {
            return list->CheckedIDs().join(QLatin1Char(','));
        };
        // Skipping empty parts turns an empty column into an empty list, which unticks everything;
        // without it the split would give one empty ID. "1,3" ticks 1 and 3 and unticks the rest.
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
    // The letter tells CopyToUser what to copy. "Y" selects a procedure of its own, while "S" and
    // "C" are also sent to the database as the @TIP value, so they can't be renamed here alone.
    connect(mnuYetkiKopyala, &QAction::triggered, this,
            [this] { CopyToUser(QStringLiteral("Y")); });
    connect(mnuStokKopyala, &QAction::triggered, this, [this] { CopyToUser(QStringLiteral("S")); });
    connect(mnuCariKopyala, &QAction::triggered, this, [this] { CopyToUser(QStringLiteral("C")); });
    grdList->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt reports the position in viewport coordinates, so it is mapped from
    // the viewport; mapping from the grid itself would shift the menu by the header's size.
    connect(grdList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popUsers->popup(grdList->viewport()->mapToGlobal(p)); });

    // The assignment and defaults pages; each reads its rows when it is
    // opened, not with every user shown.
    tbsStok = new TUserAssignPage(*this, TUserAssignPage::TKind::Stok, pgStok, pgMain);
    tbsCari = new TUserAssignPage(*this, TUserAssignPage::TKind::Cari, pgCari, pgMain);
    tbsDefaults = new TUserDefaultsPage(*this, pgDefaults, pgMain);
    // The element type is spelled out because the pages are of two classes, and a bare brace list
    // of mixed pointer types has no common type to deduce.
    for (TTanimPage *page : std::initializer_list<TTanimPage *>{tbsStok, tbsCari, tbsDefaults}) {
        Sheets().Add(page);
        // Only the page on show reads its rows. The others drop theirs, so a hidden page doesn't
        // keep rows that belong to another user; the Guard callback below loads them.
        Sheets().At(page->Def().Index).Load = [this, page] {
            if (Sheets().IsActive(page))
                page->Load();
            else
                page->CloseList();
        };
    }
    // On the assignment pages New adds from the list, Delete removes the
    // selection, Save has nothing to write, and the moves and Cancel go
    // over the users.
    for (TUserAssignPage *page : {tbsStok, tbsCari}) {
        TTanimSheet &sheet = Sheets().At(page->Def().Index);
        sheet.New = [page] { page->AssignFromList(); };
        sheet.Delete = [page] { page->RemoveSelected(); };
        sheet.Save = [] { return false; };
        // The qualified call goes straight to TfrmTanim's own cancel and bypasses virtual
        // dispatch, so the overrides of the classes in between do not run.
        sheet.Cancel = [this] { TfrmTanim::btnCancelClick(); };
        sheet.Navigate = [this](TNavigationType AType) { Navigation(AType); };
    }
    // Cancel on the defaults shows the stored row again.
    Sheets().At(pgDefaults).Cancel = [this] { tbsDefaults->Navigate(ntCurrent); };
    // The cast gives null for a sheet that is not a TTanimPage, and such a sheet has nothing to
    // load here.
    Sheets().Guard(kNoUser, TTanimSheets::TGuardKind::Warning, [this](int AIndex) {
        if (auto *page = qobject_cast<TTanimPage *>(Sheets().At(AIndex).Sheet))
            FormBase::RunGuarded([page] { page->Load(); });
    });
    // These fields are shortcuts to controls the pages own. They can be set only after the pages
    // are constructed, and must not be deleted through the form.
    grdStok = tbsStok->Grid();
    grdCari = tbsCari->Grid();
    btnStokSecimi = tbsStok->btnSecim;
    btnCariSecimi = tbsCari->btnSecim;
    edtDefaultsID = tbsDefaults->RowIDEdit();
    edtDepoID = tbsDefaults->edtDepoID;
    edtDovizID = tbsDefaults->edtDovizID;
    edtKasaID = tbsDefaults->edtKasaID;
    edtBankaID = tbsDefaults->edtBankaID;
    edtCariID = tbsDefaults->edtCariID;
    edtCariKodu = tbsDefaults->edtCariKodu;
    grdDefaults = tbsDefaults->Grid();

    // The lists of branches, cash boxes and banks, in their procedures' order.
    try {
        // One try covers the three lists: an error in one leaves it and the later ones without
        // their rows, and the form still opens after the message.
        cbxSube->Fill(Connection(), QStringLiteral("SP_SUBE_MAIN_LIST;1"),
                      QStringLiteral("SUBEADI"));
        cbxBanka->Fill(Connection(), QStringLiteral("SP_BANKA_MAIN_LIST;1"),
                       QStringLiteral("BANKAADI"));
        cbxKasa->Fill(Connection(), QStringLiteral("SP_KASA_MAIN_LIST;1"),
                      QStringLiteral("KASAADI"));
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    // Runs after the bindings, grid columns, pages and check lists are set up, so the start of the
    // form finds them in place.
    FormCreate();

    // The rights action opens the form rights of the user loaded here.
    if (TKemviraAction *action = ActionList().FindByName(QStringLiteral("actUserHakTanim"))) {
        // The handler is installed once and stays for later instances of this form. It captures
        // nothing and looks up the open users form on each run, so it does not depend on this
        // object still being alive.
        if (!action->HasHandler()) {
            action->SetHandler([](TKemviraAction &) { OpenUserHakTanim(); });
            try {
                // Check runs once the action has its handler; a database error there is shown and
                // does not stop the form from being built.
                action->Check();
            } catch (const EDatabaseError &e) {
                Prompt().ErrorBox(e.Message);
            }
        }
    }
}

TfrmUserTanim::~TfrmUserTanim() = default;

// Text that holds no number converts to 0, which the callers treat as no user loaded.
qint64 TfrmUserTanim::LoadedUserID() const {
    return ParentID().toLongLong();
}

// ---------------------------------------------------------------------------
// The first page

void TfrmUserTanim::MainClear() {
    // The base clear can't do the rest: the password edit has no binding, and the check lists' own
    // Clear does nothing. Every branch, cash box and bank is therefore ticked here, which gives a
    // new user all of them to start with.
    TPagedTanim::MainClear();
    edtPassword->clear();
    Sheets().CloseLists();
    for (TUserCheckList *list : {cbxSube, cbxKasa, cbxBanka})
        list->CheckAll(true);
}

void TfrmUserTanim::MainNew() {
    TPagedTanim::MainNew();
    edtUserCode->setFocus();
}

void TfrmUserTanim::spBrowseAfterScroll() {
    // The password is never loaded: nothing typed for another user stays.
    edtPassword->clear();
    TPagedTanim::spBrowseAfterScroll();
}

// What is searched depends on the page: an assignment page looks among its own rows, the first
// page opens the list of users, and on the defaults page the button does nothing.
void TfrmUserTanim::btnSearchClick() {
    if (Sheets().IsActive(tbsStok) || Sheets().IsActive(tbsCari)) {
        (Sheets().IsActive(tbsStok) ? tbsStok : tbsCari)->SearchAssigned();
        return;
    }
    if (!Sheets().OnFirstPage())
        return;
    TfrmlstUser list(this, &Connection());
    if (RunModal(list) != QDialog::Accepted)
        return;
    const std::vector<TChosenRow> rows = ChosenRows(list);
    // Only the first chosen row counts, and an ID of zero or less is not looked up.
    if (!rows.empty() && rows.front().ID > 0)
        FindID(QString::number(rows.front().ID));
}

// ---------------------------------------------------------------------------
// The user's save

bool TfrmUserTanim::SaveUser() {
    // The base step has the first word; if it declines, no check runs and nothing is sent.
    if (!TfrmTanim::btnSaveClick())
        return false;
    QString refusal;
    // Read once before anything is saved, so the password rule and the choice of procedure below
    // agree on whether this is a new user.
    const bool isNew = edtID->text().isEmpty();
    // A list with nothing in it cannot be ticked: a company without branches
    // (cash boxes, banks) yet must still be able to have users.
    auto unticked = [](const TUserCheckList *AList) {
        return AList->count() > 0 && AList->CheckedIDs().isEmpty();
    };
    // The first failing check decides the message, so the user sees one refusal at a time. A list
    // of three branches with none ticked is refused, while a list with no items passes.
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
    // The lookup binding of the group carries no Required rule, so the group is tested here, by
    // its ID.
    if (refusal.isEmpty() && edtGrupID->text().trimmed().isEmpty())
        refusal = QStringLiteral("Grup Bilgisi Boş Geçilemez.!");
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // Only the hash of a typed password leaves the form; an empty edit sends
    // nothing and the stored hash stays.
    QString hash;
    // Hashing is done before SaveRecord, so a failure here ends the save with nothing written and
    // the typed password still in the edit for another try.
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
        // The parameters belong to the procedure named just above, so they are refreshed after the
        // name is set and before any value goes in.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        // The parameter is touched only when there is a hash. On an update without a typed
        // password it stays unset, which is what keeps the stored one.
        if (!hash.isEmpty())
            spDo->ParamByName(QStringLiteral("@PASSWORD")) = hash;
        spDo->ExecProc();
    });
    // A failed save leaves the typed password in place, so the user can correct the cause and save
    // again without retyping it.
    if (saved)
        edtPassword->clear();
    return saved;
}

// ---------------------------------------------------------------------------
// Copies and the rights forms

void TfrmUserTanim::CopyToUser(const QString &AWhat) {
    // The source is fixed before the list opens, so the later steps all work with the same user.
    const qint64 source = LoadedUserID();
    if (source == 0)
        return;
    TfrmlstUser list(this, &Connection());
    if (RunModal(list) != QDialog::Accepted)
        return;
    // DESCRIPTION is asked for as well, since the question below names the target user. Only the
    // first chosen row is used.
    const std::vector<TChosenRow> rows = ChosenRows(list, QStringLiteral("DESCRIPTION"));
    if (rows.empty() || rows.front().ID == 0)
        return;
    const TChosenRow target = rows.front();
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
    // The text is assembled as source name, words, target name and closing. Copying "S" from KASA1
    // to KASA2 asks "KASA1 İsimli Kullanıcıya Ait Stokları KASA2 İsimli Kullanıcıya Atamak İstiyor
    // musunuz?".
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           edtDescription->text() + words + target.Text +
                               QStringLiteral(" İsimli Kullanıcıya Atamak İstiyor musunuz?")))
        return;
    try {
        TStoredProc sp(&Connection());
        // Rights have their own procedure, which gets no @TIP. Stocks and accounts share one and
        // are told apart by it. Source and target go under the same parameter names in both cases,
        // so they are set after the branch.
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
    // The alert is shown only when the data module exists; the copy itself is already done by
    // then.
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

// The steps depend on their order. An open form of that name is closed first, even when AUserID is
// 0, and in that case the result is nullptr after the warning. The new form is registered before
// it is shown, so the next call finds and replaces it.
QWidget *OpenUserRightsForm(const QString &AFormName, qint64 AUserID, TConnection *AConn) {
    // Closing may already delete the form, as happens inside a sub-window with WA_DeleteOnClose.
    // The QPointer then turns null and the delete does nothing; a plain pointer would be deleted
    // twice.
    if (QPointer<QWidget> open = FormRegistry().Instance(AFormName)) {
        open->close();
        delete open.data();
    }
    if (AUserID == 0) {
        ShowMessageForm(kChooseUser, mtWarning);
        return nullptr;
    }
    // The form's constructor receives only a connection, so the user has to be in this shared
    // variable before the form is built.
    SelectedUserID = int(AUserID);
    TfrmTanim *form = nullptr;
    if (AFormName == QLatin1String("frmUserHakTanim"))
        form = new TfrmUserHakTanim(nullptr, AConn);
    else
        form = new TfrmUserOzelYetkiTanim(nullptr, AConn);
    FormRegistry().SetInstance(AFormName, form);
    if (QMdiArea *host = FormRegistry().FormHost()) {
        // The sub-window takes the form as its child and deletes itself on closing, so the form
        // goes with it. Without a host area the form opens as a window of its own.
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
    // With no users form open, or with an empty ID edit as for a new user, the ID is 0 and the
    // call below ends in the warning, before the null connection is used.
    const qint64 id = users ? users->edtID->text().trimmed().toLongLong() : 0;
    OpenUserRightsForm(QStringLiteral("frmUserHakTanim"), id,
                       users ? &users->Connection() : nullptr);
}
