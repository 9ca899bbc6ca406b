/*
 * Builds the page of a branch's stock items and extends the base page with a search list and the
 * removal of several rows in one run. Search passes the branch to the list through the shared
 * LookupSubeID and shows the chosen row by its ID. Delete hands two or more selected rows to
 * DeleteSelected, which collects their IDs and removes them in one transaction. While that runs,
 * the page filters the whole program's events: eventFilter notes Esc in fEscPressed as long as
 * fDeleting is set, and the loop acts on the note between two rows.
 */
#include "accounts/branches/SubeTanim.h"
#include "accounts/branches/SubeTanimPages.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Session.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/SubeStokFields.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>

namespace {
// The parts between semicolons serve positive, negative and zero values, so 2.5 is shown with
// three decimals but zero as a bare 0.
const QString kLimitFormat = QStringLiteral("### ### ##0.000;-### ### ##0.000;0");

// DeleteProc is also run by DeleteSelected, which binds nothing but @ID; a replacement has to work
// with that one parameter.
TTanimPageDef StokDef() {
    TTanimPageDef d;
    d.Index = TfrmSubeTanim::pgStok;
    d.SheetName = QStringLiteral("tbsStok");
    d.Caption = QStringLiteral("Şube Stokları");
    d.DataSetName = QStringLiteral("spSubeStok");
    d.ListProc = QStringLiteral("SP_SUBE_STOK_LIST;1");
    d.TableName = QStringLiteral("TBL_SUBE_STOK");
    d.RowIDEditName = QStringLiteral("edtSubeStokID");
    d.InsertProc = QStringLiteral("SP_SUBE_STOK_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_SUBE_STOK_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_SUBE_STOK_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Stok Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Stoğu Çağırınız.!");
    d.ParentColumn = QStringLiteral("SUBEID");
    return d;
}

} // namespace

TSubeStokPage::TSubeStokPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, StokDef(), AParent) {
    QWidget *panel = EntryPanel();
    TLookupField &stok =
        AddLookup(QStringLiteral("edtStokKodu"), QStringLiteral("Stok Kodu"),
                  QStringLiteral("STOKKODU"), QStringLiteral("edtStokID"), QStringLiteral("STOKID"))
            .List<TfrmlstStok>(QStringLiteral("STOKKODU"), false, QString(), QString(), QString())
            .Required(QStringLiteral("Stok Kodu Boş Geçilemez.!"));
    edtStokKodu = stok.NameEdit();
    edtStokID = stok.IDEdit();
    // BindLine is what gives the member its edit, so the read-only setting and the Takes below
    // have to come after it.
    BindLine(edtStokAdi, "edtStokAdi", "STOKADI", "Stok Adı").LoadOnly();
    edtStokAdi->setReadOnly(true);
    stok.Takes(QStringLiteral("STOKADI"), edtStokAdi);

    // The group creates the flags, limits, hall and unit; the members set below are copies of its
    // pointers to the same controls. The group itself is kept for CheckPage, which asks it about
    // the limits.
    fFields =
        new TSubeStokFields(panel, Placement(),
                            {QStringLiteral("edtAsgariLimit"), QStringLiteral("edtAzamiLimit"),
                             QStringLiteral("edtOptimumLimit")});
    chkAktif = fFields->chkAktif;
    chkSiparisAktif = fFields->chkSiparisAktif;
    chkFiyatAktif = fFields->chkFiyatAktif;
    edtAsgariLimit = fFields->edtAsgari;
    edtAzamiLimit = fFields->edtAzami;
    edtOptimumLimit = fFields->edtOptimum;
    edtHol = fFields->edtHol;
    edtHolID = fFields->edtHolID;
    edtUnite = fFields->edtUnite;
    edtUniteID = fFields->edtUniteID;
    pBar = new QProgressBar(panel);
    pBar->setObjectName(QStringLiteral("pBarStok"));
    pBar->setValue(0);
    AddField(QString(), pBar);

    // Without multiple selection the grid could not return two rows, and Delete would not get to
    // its joint removal.
    Grid()->SetMultiSelect(true);
    Grid()->SetColumns(
        {TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")},
         TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı")},
         TListColumn{QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
         TListColumn{QStringLiteral("SIPARISAKTIF"), QStringLiteral("Sipariş Aktif")},
         TListColumn{QStringLiteral("FIYATAKTIF"), QStringLiteral("Fiy.Değ.")},
         TListColumn{QStringLiteral("ASGARILIMIT"), QStringLiteral("Asgari Limit"), 0, true, 0,
                     kLimitFormat},
         TListColumn{QStringLiteral("AZAMILIMIT"), QStringLiteral("Azami Limit"), 0, true, 0,
                     kLimitFormat},
         TListColumn{QStringLiteral("OPTIMUMLIMIT"), QStringLiteral("Optimum Limit"), 0, true, 0,
                     kLimitFormat},
         TListColumn{QStringLiteral("HOL"), QStringLiteral("Hol")},
         TListColumn{QStringLiteral("UNITE"), QStringLiteral("Ünite")},
         TListColumn{QStringLiteral("ID"), QString(), 0, false},
         TListColumn{QStringLiteral("STOKID"), QString(), 0, false},
         TListColumn{QStringLiteral("SUBEID"), QString(), 0, false},
         TListColumn{QStringLiteral("HOLID"), QString(), 0, false},
         TListColumn{QStringLiteral("UNITEID"), QString(), 0, false}});
    ClearPage();
}

// The limits are looked at once the base checks have passed. An empty refusal text means there is
// no objection and lets the page through; otherwise the text goes to Refuse.
bool TSubeStokPage::CheckPage() {
    if (!TTanimPage::CheckPage())
        return false;
    const QString limit = fFields->LimitRefusal();
    return limit.isEmpty() || Refuse(limit);
}

QWidget *TSubeStokPage::FirstField() const {
    return edtStokKodu;
}

// Just sets a flag and swallows the key, so that no control reacts to it as well. The question is
// left to the loop in DeleteSelected, which can ask it between two rows.
bool TSubeStokPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        // Esc during a removal of several rows asks whether to stop it.
        if (key == Qt::Key_Escape && fDeleting) {
            fEscPressed = true;
            return true;
        }
    }
    return TTanimPage::eventFilter(AWatched, AEvent);
}

void TSubeStokPage::Search() {
    if (Host().ParentID().trimmed().isEmpty())
        return;
    // Set before the list is built and put back to 0 after the inner block has destroyed it,
    // because the variable outlives this call and would otherwise keep the branch for later users.
    LookupSubeID = int(ParentKey());
    QString chosen;
    {
        TfrmlstSubeStok list(this, &Connection());
        // The callback writes into a local variable that outlives the list. It stays empty if the
        // list hands nothing back, and the page is then left as it is.
        list.SetParameters(TListTarget([&chosen](const QString &AID) { chosen = AID; }),
                           QStringLiteral("ID"), nullptr, QString());
        RunModal(list);
    }
    LookupSubeID = 0;
    if (chosen.trimmed().isEmpty())
        return;
    // The ID has to be in the edit before Navigate, which goes to the current row.
    RowIDEdit()->setText(chosen.trimmed());
    Navigate(ntCurrent);
}

bool TSubeStokPage::Delete() {
    const std::vector<int> rows = Grid()->SelectedRows();
    if (rows.size() < 2)
        return TTanimPage::Delete();
    return DeleteSelected(rows);
}

// Returns true when the whole run was committed; a refused question, a stop or a failed row gives
// false.
bool TSubeStokPage::DeleteSelected(const std::vector<int> &ARows) {
    if (!Prompt().Question(QStringLiteral("UYARI"),
                           QStringLiteral("Seçili Stokların Şube İlişkisini Kaldırmak İstiyor "
                                          "musunuz ?")))
        return false;
    // The IDs are copied before the run, since row numbers hold just for the data now in the grid
    // and events are processed while rows are removed.
    std::vector<qint64> ids;
    const TDataSet &rows = Grid()->Model()->Data();
    for (int row : ARows)
        ids.push_back(rows.Value(row, QStringLiteral("ID")).AsLargeInt());

    TConnection &conn = Connection();
    // Disabled so that the user cannot work in the grid while events are let through.
    Grid()->setEnabled(false);
    pBar->setRange(0, int(ids.size()));
    pBar->setValue(0);
    fEscPressed = false;
    // The key is watched program-wide while the run lets events through, so
    // that Esc reaches it whichever control has the focus.
    qApp->installEventFilter(this);
    fDeleting = true;
    bool done = false;
    try {
        TTransactionScope trans(conn);
        TStoredProc sp(&conn);
        sp.SetProcedureName(Def().DeleteProc);
        for (qint64 id : ids) {
            // Lets a waiting Esc reach the filter before the next row is touched: pressed while
            // the third row is removed, it is seen ahead of the fourth.
            QCoreApplication::processEvents();
            if (fEscPressed) {
                // Cleared before asking, so that a "no" lets the run go on and a later Esc can ask
                // again.
                fEscPressed = false;
                if (Prompt().Question(QStringLiteral("UYARI"),
                                      QStringLiteral("Silme İşlemi durdurulsun mu ?")))
                    throw EDatabaseError(QStringLiteral("Silme İşlemi Durduruldu.!"));
            }
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@ID")) = id;
            sp.ExecProc();
            pBar->setValue(pBar->value() + 1);
        }
        trans.Commit();
        // Set after the commit, so a commit that fails counts as a failed run.
        done = true;
    } catch (const EDatabaseError &e) {
        // The scope has rolled the whole run back.
        ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError);
    }
    // Reached after success and after a database error alike, because the catch block falls
    // through. The filter and the disabled grid must be undone in both cases.
    fDeleting = false;
    qApp->removeEventFilter(this);
    pBar->setValue(0);
    Grid()->setEnabled(true);
    Load();
    if (done) {
        // The row on the page may be among those removed, so its ID is dropped before moving to
        // the last one. After a failure the ID stays.
        RowIDEdit()->clear();
        Navigate(ntLast);
    }
    return done;
}
