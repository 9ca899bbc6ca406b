/*
 * Ties accounts to the branch held by the host page and handles what the account list hands back.
 * The constructor declares the lookup: fBefore takes the page's current account as the list opens,
 * and the returned rows go to TakeAccounts. A single row stays on the page for the ordinary save,
 * while two or more go on to AttachAccounts, which inserts them in one transaction and has the
 * list read again. fBefore has to be filled before the rows arrive, because the page is put back
 * to it.
 */
#include "accounts/branches/SubeTanim.h"
#include "accounts/branches/SubeTanimPages.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>

namespace {
// InsertProc serves two paths: the ordinary save of the page and AttachAccounts, which reads it
// through Def(). A replacement procedure has to accept @CARIID and the parent parameter for both.
TTanimPageDef CariDef() {
    TTanimPageDef d;
    d.Index = TfrmSubeTanim::pgCari;
    d.SheetName = QStringLiteral("tbsCari");
    d.Caption = QStringLiteral("Şube Carileri");
    d.DataSetName = QStringLiteral("spSubeCari");
    d.ListProc = QStringLiteral("SP_SUBE_CARI_LIST;1");
    d.TableName = QStringLiteral("TBL_SUBE_CARI");
    d.RowIDEditName = QStringLiteral("edtSubeCariID");
    d.InsertProc = QStringLiteral("SP_SUBE_CARI_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_SUBE_CARI_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_SUBE_CARI_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Cari Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Cariyi Çağırınız.!");
    d.ParentColumn = QStringLiteral("SUBEID");
    return d;
}
} // namespace

TSubeCariPage::TSubeCariPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, CariDef(), AParent) {
    QWidget *panel = EntryPanel();
    // The account list takes several accounts at once: one fills the page,
    // several are attached together (OnRow), once the branch is loaded.
    TLookupField &cari =
        AddLookup(QStringLiteral("edtCariKodu"), QStringLiteral("Cari Kodu"),
                  QStringLiteral("CARIKODU"), QStringLiteral("edtCariID"), QStringLiteral("CARIID"))
            .List(
                [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                    return std::make_unique<TfrmlstCari>(true, QStringLiteral("ID"), QString(),
                                                         QString(), AParent, AConn);
                },
                QStringLiteral("CARIKODU"))
            .When([this] { return !Host().ParentID().trimmed().isEmpty(); })
            .Around([this] { fBefore = CurrentChoice(); }, [] {})
            .OnRow([this](const TDataSet &ARows) { TakeAccounts(ARows); })
            .Required(QStringLiteral("Cari Kodu Boş Geçilemez.!"));
    edtCariKodu = cari.NameEdit();
    edtCariID = cari.IDEdit();
    edtCariAdi = new QLineEdit(panel);
    edtCariAdi->setReadOnly(true);
    // The lookup declares no Takes for the name, so TakeAccounts writes it after a single choice.
    BindControl(edtCariAdi, QStringLiteral("edtCariAdi"), QStringLiteral("CARIADI"),
                QStringLiteral("Cari Adı"))
        .LoadOnly();
    pBar = new QProgressBar(panel);
    pBar->setObjectName(QStringLiteral("pBarCari"));
    pBar->setValue(0);
    AddField(QString(), pBar);
    ApplyDeclaration();

    Grid()->SetColumns({TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                        TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
                        TListColumn{QStringLiteral("ID"), QString(), 0, false},
                        TListColumn{QStringLiteral("SUBEID"), QString(), 0, false},
                        TListColumn{QStringLiteral("CARIID"), QString(), 0, false}});
}

QWidget *TSubeCariPage::FirstField() const {
    return edtCariKodu;
}

// Opens the lookup declared in the constructor rather than a list of its own, so the rows come
// back through the same OnRow. The edit must have been added by AddLookup, as the lookup found is
// used at once.
void TSubeCariPage::ChooseAccounts() {
    Bindings().FindLookup(edtCariKodu)->Open();
}

TSubeCariSecim TSubeCariPage::CurrentChoice() const {
    return {edtCariID->text(), edtCariKodu->text(), edtCariAdi->text()};
}

// One row leaves the restoring code untouched; three rows restore the page and attach three
// accounts; no rows restore the page and attach nothing.
void TSubeCariPage::TakeAccounts(const TDataSet &ARows) {
    std::vector<TSubeCariSecim> chosen;
    for (int r = 0; r < ARows.RecordCount(); ++r)
        chosen.push_back({ARows.Value(r, QStringLiteral("ID")).AsString(),
                          ARows.Value(r, QStringLiteral("CARIKODU")).AsString(),
                          ARows.Value(r, QStringLiteral("CARIADI")).AsString()});
    if (chosen.size() == 1) {
        // One account is only put on the page; the save button writes it.
        edtCariAdi->setText(chosen.front().CariAdi);
        return;
    }
    // Several are written at once: the page shows what it showed before
    // until the attached rows are read again.
    edtCariID->setText(fBefore.ID);
    edtCariKodu->setText(fBefore.CariKodu);
    edtCariAdi->setText(fBefore.CariAdi);
    if (!chosen.empty())
        AttachAccounts(chosen);
}

bool TSubeCariPage::AttachAccounts(const std::vector<TSubeCariSecim> &AAccounts) {
    TConnection &conn = Connection();
    pBar->setRange(0, int(AAccounts.size()));
    pBar->setValue(0);
    // Remembers the account being written so that the catch block can name it. It is still null if
    // starting the transaction fails, and the message then begins with an empty name.
    const TSubeCariSecim *current = nullptr;
    try {
        TTransactionScope trans(conn);
        TStoredProc sp(&conn);
        sp.SetProcedureName(Def().InsertProc);
        for (const TSubeCariSecim &account : AAccounts) {
            current = &account;
            sp.Parameters.Refresh();
            SetParentParameter(sp);
            // A text that is no number becomes 0 here, while " 42 " becomes 42.
            sp.ParamByName(QStringLiteral("@CARIID")) = account.ID.trimmed().toLongLong();
            sp.ExecProc();
            pBar->setValue(pBar->value() + 1);
            // Lets the bar repaint between accounts. Other handlers can run at this point too,
            // with the transaction still open.
            QCoreApplication::processEvents();
        }
        trans.Commit();
    } catch (const EDatabaseError &e) {
        // The scope has rolled every account of the run back.
        pBar->setValue(0);
        return Refuse((current ? current->CariAdi : QString()) +
                      QStringLiteral(" İsimli Cari Kaydedilemedi.!") +
                      QStringLiteral("\r\nHata : ") + e.Message);
    }
    pBar->setValue(0);
    // Follows the commit, so that the reread finds the new rows.
    CloseList();
    Navigate(ntLast);
    return true;
}
