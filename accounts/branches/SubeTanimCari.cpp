#include "accounts/branches/SubeTanim.h"
#include "accounts/branches/SubeTanimPages.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>

namespace {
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
    edtCariKodu = new TLookupEdit(panel);
    edtCariKodu->setObjectName(QStringLiteral("edtCariKodu"));
    edtCariID = AddHiddenEdit(QStringLiteral("edtCariID"));
    AddField(QStringLiteral("Cari Kodu"), edtCariKodu);
    edtCariAdi = new QLineEdit(panel);
    edtCariAdi->setObjectName(QStringLiteral("edtCariAdi"));
    edtCariAdi->setReadOnly(true);
    AddField(QStringLiteral("Cari Adı"), edtCariAdi);
    pBar = new QProgressBar(panel);
    pBar->setObjectName(QStringLiteral("pBarCari"));
    pBar->setValue(0);
    AddField(QString(), pBar);
    connect(edtCariKodu, &TLookupEdit::LookupRequested, this, &TSubeCariPage::ChooseAccounts);

    Grid()->SetColumns({TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                        TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
                        TListColumn{QStringLiteral("ID"), QString(), 0, false},
                        TListColumn{QStringLiteral("SUBEID"), QString(), 0, false},
                        TListColumn{QStringLiteral("CARIID"), QString(), 0, false}});
}

void TSubeCariPage::ClearPage() {
    edtCariKodu->clear();
    edtCariID->clear();
    edtCariAdi->clear();
}

void TSubeCariPage::FillFromRow() {
    TStoredProc &set = *DataSet();
    edtCariID->setText(set.FieldByName(QStringLiteral("CARIID")).AsString());
    edtCariKodu->setText(set.FieldByName(QStringLiteral("CARIKODU")).AsString());
    edtCariAdi->setText(set.FieldByName(QStringLiteral("CARIADI")).AsString());
}

bool TSubeCariPage::CheckPage() {
    if (edtCariID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Cari Kodu Boş Geçilemez.!"));
    return true;
}

void TSubeCariPage::SetParameters(TStoredProc &ASp) {
    ASp.ParamByName(QStringLiteral("@CARIID")) = edtCariID->text().trimmed().toLongLong();
}

QWidget *TSubeCariPage::FirstField() const {
    return edtCariKodu;
}

void TSubeCariPage::ChooseAccounts() {
    if (Host().ParentID().trimmed().isEmpty())
        return;
    std::vector<TSubeCariSecim> chosen;
    {
        TfrmlstCari list(true, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        if (RunModal(list) != QDialog::Accepted)
            return;
        TDataSet &rows = list.csSubList();
        for (int r = 0; r < rows.RecordCount(); ++r)
            chosen.push_back({rows.Value(r, QStringLiteral("ID")).AsString(),
                              rows.Value(r, QStringLiteral("CARIKODU")).AsString(),
                              rows.Value(r, QStringLiteral("CARIADI")).AsString()});
    }
    if (chosen.empty())
        return;
    if (chosen.size() == 1) {
        // One account is only put on the page; the save button writes it.
        edtCariID->setText(chosen.front().ID);
        edtCariKodu->setText(chosen.front().CariKodu);
        edtCariAdi->setText(chosen.front().CariAdi);
        return;
    }
    AttachAccounts(chosen);
}

bool TSubeCariPage::AttachAccounts(const std::vector<TSubeCariSecim> &AAccounts) {
    TConnection &conn = Connection();
    pBar->setRange(0, int(AAccounts.size()));
    pBar->setValue(0);
    const TSubeCariSecim *current = nullptr;
    try {
        TTransactionScope trans(conn);
        TStoredProc sp(&conn);
        sp.SetProcedureName(Def().InsertProc);
        for (const TSubeCariSecim &account : AAccounts) {
            current = &account;
            sp.Parameters.Refresh();
            SetParentParameter(sp);
            sp.ParamByName(QStringLiteral("@CARIID")) = account.ID.trimmed().toLongLong();
            sp.ExecProc();
            pBar->setValue(pBar->value() + 1);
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
    CloseList();
    Navigate(ntLast);
    return true;
}
