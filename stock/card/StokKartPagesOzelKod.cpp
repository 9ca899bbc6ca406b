#include "stock/card/StokKartPagesOzelKod.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/codes/OzelKodCaption.h"
#include "stock/codes/OzelKodLists.h"

#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {
TStokKartPageDef OzelKodDef() {
    TStokKartPageDef d;
    d.Index = 3;
    d.SheetName = QStringLiteral("tbsOzelKod");
    d.Caption = QStringLiteral("Özel Kod");
    d.DataSetName = QStringLiteral("spOzelKod");
    d.ListProc = QStringLiteral("SP_STOK_OZEL_KOD_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_OZEL_KOD");
    d.RowIDEditName = QStringLiteral("edtStokOzelKodID");
    d.InsertProc = QStringLiteral("SP_STOK_OZEL_KOD_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_OZEL_KOD_UPDATE;1");
    d.SaveFailurePrefix = QStringLiteral("Özel Kod Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Özel Kod Kaydı Silinemez.!");
    return d;
}
} // namespace

TStokOzelKodPage::TStokOzelKodPage(IStokKart &ACard, QWidget *AParent)
    : TStokKartPage(ACard, OzelKodDef(), AParent) {
    QWidget *panel = EntryPanel();
    std::vector<TListColumn> columns;
    for (int i = 0; i < 10; ++i) {
        const int no = i + 1;
        const QString caption = OzelKodCaption(Connection(), QStringLiteral("S"), no);
        auto *edit = new TLookupEdit(panel);
        edit->setObjectName(QStringLiteral("edtOzelKod%1").arg(no));
        edit->setProperty("tag", no);
        edit->installEventFilter(this);
        edtOzelKod[size_t(i)] = edit;
        edtOzelKodID[size_t(i)] = AddHiddenEdit(QStringLiteral("edtOzelKodID%1").arg(no));
        connect(edit, &TLookupEdit::LookupRequested, this, [this, no] { OpenOzelKodList(no); });
        AddField(caption, edit);
        auto *form = static_cast<QFormLayout *>(panel->layout());
        lblOzelKod[size_t(i)] = form->labelForField(edit);
        columns.push_back(TListColumn{QStringLiteral("OZELKOD%1").arg(no), caption});
    }
    for (int no = 1; no <= 10; ++no)
        columns.push_back(TListColumn{QStringLiteral("OZELKODID%1").arg(no), QString(), 0, false});
    columns.push_back(TListColumn{QStringLiteral("ID"), QString(), 0, false});
    Grid()->SetColumns(std::move(columns));
}

std::array<QString, 10> TStokOzelKodPage::OzelKodIDs() const {
    std::array<QString, 10> ids;
    for (size_t i = 0; i < 10; ++i)
        ids[i] = edtOzelKodID[i]->text().trimmed();
    return ids;
}

void TStokOzelKodPage::SetOzelKodParameters(TStoredProc &ASp) const {
    const std::array<QString, 10> ids = OzelKodIDs();
    for (size_t i = 0; i < 10; ++i) {
        TParameter &p = ASp.ParamByName(QStringLiteral("@OZELKODID%1").arg(i + 1));
        if (ids[i].isEmpty())
            p = QVariant();
        else
            p = ids[i].toLongLong();
    }
}

void TStokOzelKodPage::OpenOzelKodList(int ANo) {
    if (ANo < 1 || ANo > 10)
        return;
    LookupOzelKodNo = ANo;
    {
        TfrmlstOzelKodStok list(this, &Connection());
        list.setWindowTitle(QStringLiteral("Özel Kod [%1] Listesi - Stok").arg(ANo));
        list.SetParameters(edtOzelKodID[size_t(ANo - 1)], QStringLiteral("ID"),
                           edtOzelKod[size_t(ANo - 1)], QStringLiteral("OZELKOD"));
        RunModal(list);
    }
    LookupOzelKodNo = 0;
}

void TStokOzelKodPage::ClearPage() {
    for (size_t i = 0; i < 10; ++i) {
        edtOzelKod[i]->clear();
        edtOzelKodID[i]->clear();
    }
}

void TStokOzelKodPage::NewPage() {
    // The stock keeps its one row: New leaves the codes and the row as they
    // are, and the next save updates it.
}

void TStokOzelKodPage::FillFromRow() {
    TStoredProc &set = *DataSet();
    for (size_t i = 0; i < 10; ++i) {
        edtOzelKodID[i]->setText(
            set.FieldByName(QStringLiteral("OZELKODID%1").arg(i + 1)).AsString());
        edtOzelKod[i]->setText(set.FieldByName(QStringLiteral("OZELKOD%1").arg(i + 1)).AsString());
    }
}

void TStokOzelKodPage::SetParameters(TStoredProc &ASp) {
    SetOzelKodParameters(ASp);
}

QWidget *TStokOzelKodPage::FirstField() const {
    return edtOzelKod[0];
}

bool TStokOzelKodPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            for (size_t i = 0; i < 10; ++i)
                if (AWatched == edtOzelKod[i]) {
                    edtOzelKod[i]->clear();
                    edtOzelKodID[i]->clear();
                    return true;
                }
        }
    }
    return TStokKartPage::eventFilter(AWatched, AEvent);
}
