/*
 * Implements the pages that hang off a loaded user: one for defaults chosen through lookups, and
 * one class that serves both stock and account assignments. Each page describes its sheet,
 * procedures and parent column in a TTanimPageDef and leaves the common work to TTanimPage. The
 * assignment page takes everything that differs between stocks and accounts from a TAssignKind
 * table, picked by its kind. Adding and removing run row by row inside one transaction, so a batch
 * is kept whole or not at all, and the grid is loaded again afterwards. During a removal an
 * application-wide event filter lets Esc ask for a stop.
 */
#include "shell/UserTanimPages.h"
#include "accounts/branches/DepoLists.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "money/MoneyLists.h"
#include "shell/UserGrupTanim.h"
#include "shell/UserRights.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

// Copies the list's chosen rows in their order and gives an empty vector when there are none. Text
// stays empty unless ATextField is given and the list has that field, so callers that need only
// IDs leave it out.
std::vector<TChosenRow> ChosenRows(TfrmlstMain &AList, const QString &ATextField) {
    std::vector<TChosenRow> rows;
    const TDataSet &sel = AList.csSubList();
    for (int i = 0; i < sel.RecordCount(); ++i) {
        TChosenRow row;
        row.ID = sel.Value(i, QStringLiteral("ID")).AsLargeInt();
        if (!ATextField.isEmpty() && sel.HasField(ATextField))
            row.Text = sel.Value(i, ATextField).AsString();
        rows.push_back(row);
    }
    return rows;
}

namespace {
TTanimPageDef DefaultsDef(int AIndex) {
    TTanimPageDef d;
    d.Index = AIndex;
    d.SheetName = QStringLiteral("tbsDefaults");
    d.Caption = QStringLiteral("Kullanıcı Varsayılanları");
    d.DataSetName = QStringLiteral("spDefaults");
    d.ListProc = QStringLiteral("SP_USER_DEFAULTS_LIST;1");
    d.TableName = QStringLiteral("TBL_USER_DEFAULTS");
    d.RowIDEditName = QStringLiteral("edtDefaultsID");
    d.InsertProc = QStringLiteral("SP_USER_DEFAULTS_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_USER_DEFAULTS_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_USER_DEFAULTS_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Varsayılanlar Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!");
    // Names the column that ties each row to the loaded user.
    d.ParentColumn = QStringLiteral("USERID");
    return d;
}

// Everything in which the two assignment pages differ. The tables below are filled by position, so
// a member added or moved here has to be added or moved in both of them; most members share one
// type, and the compiler would not notice a swap.
struct TAssignKind {
    const char *Sheet, *Caption, *DataSet, *Stem; // "tbsStok" ... "USER_STOK"
    const char *Key, *Code, *Name;                // STOKID, STOKKODU, STOKADI
    const char *CodeCaption, *NameCaption, *Button, *ButtonCaption;
    const char *Question; // " Adet Ürünü Eklemek İstediğinizden Emin misiniz ?"
    const char *Remove;   // the removal question
    const char *NotFound; // the search's warning
    const char *ListProc, *ListName, *ListCaption;
};
const TAssignKind kStok{"tbsStok",
                        "Kullanıcı Stokları",
                        "spStok",
                        "USER_STOK",
                        "STOKID",
                        "STOKKODU",
                        "STOKADI",
                        "Stok Kodu",
                        "Stok Adı",
                        "btnStokSecimi",
                        "Stok Seçimi",
                        " Adet Ürünü Eklemek İstediğinizden Emin misiniz ?",
                        "Seçili Stokların Kullanıcı İlişkisini Kaldırmak İstiyor musunuz ?",
                        "Kullanıcıya Ait Stoklar İçinde Aradığınız Stok Bulunamadı.!",
                        "SP_STOK_MAIN_LIST;1",
                        "frmlstStok",
                        "Stok Listesi"};
const TAssignKind kCari{"tbsCari",
                        "Kullanıcı Carileri",
                        "spCari",
                        "USER_CARI",
                        "CARIID",
                        "CARIKODU",
                        "CARIADI",
                        "Cari Kodu",
                        "Cari Adı",
                        "btnCariSecimi",
                        "Cari Seçimi",
                        " Adet Cariyi Eklemek İstediğinizden Emin misiniz ?",
                        "Seçili Carilerin Kullanıcı İlişkisini Kaldırmak İstiyor musunuz ?",
                        "Kullanıcıya Ait Cariler İçinde Aradığınız Cari Bulunamadı.!",
                        "SP_CARI_MAIN_LIST;1",
                        "frmlstCari",
                        "Cari Listesi"};

// Returns a reference to one of the two tables. It must not be copied on the way, because
// AssignList recognises the account kind by its address.
const TAssignKind &KindOf(TUserAssignPage::TKind AKind) {
    return AKind == TUserAssignPage::TKind::Stok ? kStok : kCari;
}

// The tables hold Turkish letters as UTF-8, which a Latin-1 conversion would garble.
QString Text(const char *AText) {
    return QString::fromUtf8(AText);
}

// Derives the names from the table's stem. "USER_STOK" gives SP_USER_STOK_LIST;1,
// SP_USER_STOK_DELETE;1 and TBL_USER_STOK. No insert or update procedure is declared, since
// AssignFromList runs the insert itself and a row is only added or removed.
TTanimPageDef AssignDef(const TAssignKind &AKind, int AIndex) {
    TTanimPageDef d;
    d.Index = AIndex;
    d.SheetName = Text(AKind.Sheet);
    d.Caption = Text(AKind.Caption);
    d.DataSetName = Text(AKind.DataSet);
    d.ListProc = QStringLiteral("SP_%1_LIST;1").arg(Text(AKind.Stem));
    d.TableName = QStringLiteral("TBL_") + Text(AKind.Stem);
    // Cuts the two-letter prefix off the data set name: "spStok" becomes "Stok" and the edit is
    // called "edtStokID".
    d.RowIDEditName = QStringLiteral("edt%1ID").arg(Text(AKind.DataSet).mid(2));
    d.DeleteProc = QStringLiteral("SP_%1_DELETE;1").arg(Text(AKind.Stem));
    d.ParentColumn = QStringLiteral("USERID");
    return d;
}

// The caller owns the list even though it also gets a Qt parent: when the unique_ptr deletes it,
// the widget takes itself off the parent, so it is not deleted twice. AMulti tells whether several
// rows can be chosen, as assigning needs, or one, as searching does.
std::unique_ptr<TfrmlstMain> AssignList(const TAssignKind &AKind, bool AMulti, QWidget *AParent,
                                        TConnection *AConn) {
    if (&AKind == &kCari)
        return std::make_unique<TfrmlstCari>(AMulti, AMulti ? QStringLiteral("ID") : QString(),
                                             QString(), QString(), AParent, AConn);
    return std::make_unique<TfrmlstUserAdmin>(
        Text(AKind.ListName), Text(AKind.ListCaption), Text(AKind.ListProc),
        std::vector<TListColumn>{TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                                 TListColumn{Text(AKind.Code), Text(AKind.Code), 120},
                                 TListColumn{Text(AKind.Name), Text(AKind.Name), 250}},
        AMulti, AParent, AConn);
}
} // namespace

// ---------------------------------------------------------------------------
// Defaults

TUserDefaultsPage::TUserDefaultsPage(ITanimPageHost &AHost, int AIndex, QWidget *AParent)
    : TTanimPage(AHost, DefaultsDef(AIndex), AParent) {
    // Each choice shows its code and its name in one row; the code opens the
    // list. The first four are required, in this order; the account may stay
    // empty (and goes off a stored row when emptied).
    auto choice = [this](const char *AStem, const char *ACaption, const char *AKey,
                         const char *ACode, const char *AName, const char *ARequired) {
        // The names of the controls are built from the stem: "Depo" gives edtDepoKodu for the
        // code, edtDepoID for the key and edtDepoAdi for the name.
        const QString stem = Text(AStem);
        auto *row = new QWidget(EntryPanel());
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        TLookupField &field =
            AddLookup(QStringLiteral("edt%1Kodu").arg(stem), QString(), Text(ACode),
                      QStringLiteral("edt%1ID").arg(stem), Text(AKey));
        // The code can't be typed, so it changes only along with the ID that belongs to it.
        field.NameEdit()->setReadOnly(true);
        auto *name = new QLineEdit;
        name->setReadOnly(true);
        // The name is loaded for display and is not part of what a save writes; the stored choice
        // is the ID.
        BindControl(name, QStringLiteral("edt%1Adi").arg(stem), Text(AName), QString()).LoadOnly();
        // Choosing a row in the list also brings its name into this edit, so code and name don't
        // drift apart before the row is loaded again.
        field.Takes(Text(AName), name);
        layout->addWidget(field.NameEdit());
        layout->addWidget(name);
        AddField(Text(ACaption) + QStringLiteral(" Kodu"), row);
        // A null text makes the choice optional, as for the account below.
        if (ARequired)
            field.Required(Text(ARequired));
        return &field;
    };
    TLookupField *depo =
        choice("Depo", "Depo", "DEPOID", "DEPOKODU", "DEPOADI", "Depo Kodu Boş Geçilemez.!");
    depo->List<TfrmlstDepo>(QStringLiteral("DEPOKODU"));
    TLookupField *doviz =
        choice("Doviz", "Döviz", "DOVIZID", "DOVIZKODU", "DOVIZADI", "Döviz Kodu Boş Geçilemez.!");
    doviz->List<TfrmlstDoviz>(QStringLiteral("DOVIZKODU"));
    TLookupField *kasa =
        choice("Kasa", "Kasa", "KASAID", "KASAKODU", "KASAADI", "Kasa Kodu Boş Geçilemez.!");
    kasa->List<TfrmlstKasa>(QStringLiteral("KASAKODU"));
    TLookupField *banka =
        choice("Banka", "Banka", "BANKAID", "BANKAKODU", "BANKAADI", "Banka Kodu Boş Geçilemez.!");
    banka->List<TfrmlstBanka>(QStringLiteral("BANKAKODU"));
    TLookupField *cari = choice("Cari", "Cari", "CARIID", "CARIKODU", "CARIADI", nullptr);
    cari->List<TfrmlstCari>(QStringLiteral("CARIKODU"), false, QString(), QString(), QString())
        .ClearsOnDelete();
    // The fields are kept as plain pointers for quick access, and TfrmUserTanim copies several of
    // them in its own constructor.
    edtDepoID = depo->IDEdit();
    edtDovizID = doviz->IDEdit();
    edtKasaID = kasa->IDEdit();
    edtBankaID = banka->IDEdit();
    edtCariID = cari->IDEdit();
    edtDepoKodu = depo->NameEdit();
    edtDovizKodu = doviz->NameEdit();
    edtKasaKodu = kasa->NameEdit();
    edtBankaKodu = banka->NameEdit();
    edtCariKodu = cari->NameEdit();
    Grid()->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                        TListColumn{QStringLiteral("DEPOKODU"), QStringLiteral("Depo Kodu")},
                        TListColumn{QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu")},
                        TListColumn{QStringLiteral("KASAKODU"), QStringLiteral("Kasa Kodu")},
                        TListColumn{QStringLiteral("BANKAKODU"), QStringLiteral("Banka Kodu")},
                        TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")}});
    // Comes last, once the fields and grid columns it applies have been declared.
    ApplyDeclaration();
}

QWidget *TUserDefaultsPage::FirstField() const {
    return edtDepoKodu;
}

// ---------------------------------------------------------------------------
// Stock and account assignments

TUserAssignPage::TUserAssignPage(ITanimPageHost &AHost, TKind AKind, int AIndex, QWidget *AParent)
    : TTanimPage(AHost, AssignDef(KindOf(AKind), AIndex), AParent), fKind(AKind) {
    // The kind is looked up again wherever it is needed; the page itself stores only fKind.
    const TAssignKind &kind = KindOf(AKind);
    btnSecim = new QPushButton(Text(kind.ButtonCaption), EntryPanel());
    btnSecim->setObjectName(Text(kind.Button));
    AddField(QString(), btnSecim);
    connect(btnSecim, &QPushButton::clicked, this, [this] { AssignFromList(); });
    // Several rows can be marked at once, and RemoveSelected works through all of them.
    Grid()->SetMultiSelect(true);
    Grid()->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                        TListColumn{Text(kind.Code), Text(kind.CodeCaption)},
                        TListColumn{Text(kind.Name), Text(kind.NameCaption)}});
    ApplyDeclaration();
}

// Adds the rows chosen in the list to the loaded user. It needs a user, an accepted list, at least
// one row and a confirmed question that names the count; failing any of these, nothing is written.
void TUserAssignPage::AssignFromList() {
    if (ParentKey() == 0) {
        ShowMessageForm(QStringLiteral("Kullanıcı Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    const TAssignKind &kind = KindOf(fKind);
    std::unique_ptr<TfrmlstMain> list = AssignList(kind, true, this, &Connection());
    if (RunModal(*list) == QDialog::Accepted) {
        const std::vector<TChosenRow> rows = ChosenRows(*list);
        if (!rows.empty() &&
            Prompt().Question(QStringLiteral("UYARI"),
                              QString::number(rows.size()) + Text(kind.Question))) {
            TConnection &conn = Connection();
            try {
                // The scope makes the batch one unit. If the third of five inserts fails, the
                // exception leaves the scope without a commit and the first two are not kept
                // either.
                TTransactionScope trans(conn);
                TStoredProc sp(&conn);
                sp.SetProcedureName(QStringLiteral("SP_%1_INSERT;1").arg(Text(kind.Stem)));
                sp.Parameters.Refresh();
                for (const TChosenRow &row : rows) {
                    // Each pass sets both halves of the assignment, the user and the chosen
                    // record, on the one procedure object that is reused for the batch.
                    SetParentParameter(sp);
                    sp.ParamByName(QLatin1Char('@') + Text(kind.Key)) = row.ID;
                    sp.ExecProc();
                }
                // Committed before the message, so the changes are already stored while the user
                // reads it.
                trans.Commit();
                ShowMessageForm(QStringLiteral("Kayıt Tamamlandı.!"), mtOk);
            } catch (const EDatabaseError &e) {
                ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError);
            }
        }
    }
    // Runs after a cancelled list or a failed insert as well, so the grid shows what is stored.
    FormBase::RunGuarded([this] { Load(); });
}

// Deletes the marked assignments, not the stocks or accounts themselves. Returns true only after a
// commit; an empty selection, a declined question, a stop by the user and a database error all
// give false.
bool TUserAssignPage::RemoveSelected() {
    const TAssignKind &kind = KindOf(fKind);
    const std::vector<int> selected = Grid()->SelectedRows();
    if (selected.empty() || !Prompt().Question(QStringLiteral("UYARI"), Text(kind.Remove)))
        return false;
    // The IDs are collected before the first delete, because the loop lets events run and row
    // numbers might no longer fit by then.
    std::vector<qint64> ids;
    for (int row : selected)
        ids.push_back(Grid()->Model()->Value(row, QStringLiteral("ID")).toLongLong());
    TConnection &conn = Connection();
    bool committed = false;
    // Drops an Esc left over from an earlier run, which would otherwise raise the stop question
    // after the first row.
    fEscPressed = false;
    // Events are handled during the loop, so the grid is locked to keep the user from changing it
    // or starting something else from it.
    Grid()->setEnabled(false);
    // Esc reaches whatever has the focus while the grid is disabled.
    fRemoving = true;
    qApp->installEventFilter(this);
    try {
        TTransactionScope trans(conn);
        TStoredProc sp(&conn);
        sp.SetProcedureName(Def().DeleteProc);
        sp.Parameters.Refresh();
        bool stopped = false;
        for (qint64 id : ids) {
            sp.ParamByName(QStringLiteral("@ID")) = id;
            sp.ExecProc();
            // Lets a waiting key press reach eventFilter between two rows. Without this call the
            // loop would hold up all input and Esc would be seen only after the last delete.
            QCoreApplication::processEvents();
            if (fEscPressed) {
                // The flag is reset before the question, so after a "no" the removal goes on and
                // asks again only on a new Esc. With five rows, a "yes" after the third ends the
                // loop with three deletes run, and none of them is kept.
                fEscPressed = false;
                if (Prompt().Question(QStringLiteral("UYARI"),
                                      QStringLiteral("Silme İşlemi durdurulsun mu ?"))) {
                    stopped = true;
                    break;
                }
            }
        }
        // A stopped run leaves the scope uncommitted: every row stays.
        if (!stopped) {
            trans.Commit();
            committed = true;
        }
    } catch (const EDatabaseError &e) {
        ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError);
    }
    // Placed after the catch so that the filter and the lock are undone on success, on a stop and
    // on a database error alike.
    qApp->removeEventFilter(this);
    fRemoving = false;
    Grid()->setEnabled(true);
    FormBase::RunGuarded([this] { Load(); });
    return committed;
}

void TUserAssignPage::SearchAssigned() {
    if (ParentKey() == 0)
        return;
    const TAssignKind &kind = KindOf(fKind);
    // The user is put in the shared variable only while the list is open. It goes back to 0 right
    // after RunModal, ahead of the early returns, so a cancelled search leaves nothing behind.
    SelectedUserID = int(ParentKey());
    std::unique_ptr<TfrmlstMain> list = AssignList(kind, false, this, &Connection());
    const int result = RunModal(*list);
    SelectedUserID = 0;
    if (result != QDialog::Accepted)
        return;
    const std::vector<TChosenRow> rows = ChosenRows(*list);
    if (rows.empty())
        return;
    // The chosen ID is compared with the key column, not with the row's own ID. A stock with ID 42
    // is found in the row whose STOKID is 42, whatever ID that assignment has.
    for (int i = 0; i < Grid()->RowCount(); ++i)
        if (Grid()->Model()->Value(i, Text(kind.Key)).toLongLong() == rows.front().ID) {
            Grid()->FocusRow(i, true);
            return;
        }
    // Reached only when no row matched, since a match returns from inside the loop.
    ShowMessageForm(Text(kind.NotFound), mtWarning);
}

bool TUserAssignPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // While a removal runs the form's own keys are off; Esc asks to stop.
    if (fRemoving && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Escape) {
        // Only notes the key; RemoveSelected puts the question once the current delete is done.
        // Returning true swallows the key press, so no other widget acts on the same Esc.
        fEscPressed = true;
        return true;
    }
    return TTanimPage::eventFilter(AWatched, AEvent);
}
