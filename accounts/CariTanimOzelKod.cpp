// The special-code page (page 5) of the account card and the account's
// special-code list.
#include "accounts/CariTanimPages.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/lookups/StokLookupValues.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
TTanimPageDef OzelKodDef() {
    TTanimPageDef d;
    d.Index = CariTanimPage::OzelKod;
    d.SheetName = QStringLiteral("tbsOzelKod");
    d.Caption = QStringLiteral("Özel Kod");
    d.DataSetName = QStringLiteral("spOzelKod");
    d.ListProc = QStringLiteral("SP_CARI_OZEL_KOD_LIST;1");
    d.TableName = QStringLiteral("TBL_CARI_OZEL_KOD");
    d.RowIDEditName = QStringLiteral("edtCariOzelKodID");
    d.InsertProc = QStringLiteral("SP_CARI_OZEL_KOD_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_CARI_OZEL_KOD_UPDATE;1");
    // The row lives as long as its account: the page refuses every delete.
    d.SaveFailurePrefix = QStringLiteral("Özel Kod Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Özel Kod Kaydı Silinemez.!");
    d.ParentColumn = QStringLiteral("CARIID");
    return d;
}

const char *const kTag = "Tag";
} // namespace

TCariOzelKodPage::TCariOzelKodPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(AHost, OzelKodDef(), AParent) {
    edtCariOzelKodID = RowIDEdit();
    const QStringList captions = SpecialCodeCaptions(Connection(), QStringLiteral("C"));
    for (int i = 0; i < kCodes; ++i) {
        const QString n = QString::number(i + 1);
        edtOzelKod[i] = new TLookupEdit;
        edtOzelKod[i]->setProperty(kTag, i + 1);
        edtOzelKod[i]->setReadOnly(true);
        BindControl(edtOzelKod[i], QStringLiteral("edtOzelKod") + n, QStringLiteral("OZELKOD") + n,
                    QString())
            .LoadOnly();
        lblOzelKod[i] = new QLabel(EntryPanel());
        lblOzelKod[i]->setObjectName(QStringLiteral("lblOzelKod") + n);
        lblOzelKod[i]->setBuddy(edtOzelKod[i]);
        static_cast<QFormLayout *>(EntryPanel()->layout())->addRow(lblOzelKod[i], edtOzelKod[i]);
        edtOzelKodID[i] = AddHiddenEdit(QStringLiteral("edtOzelKodID") + n);
        // An emptied slot goes as an explicit NULL, so clearing a code clears it.
        BindControl(edtOzelKodID[i], QStringLiteral("edtOzelKodID") + n,
                    QStringLiteral("OZELKODID") + n, QString())
            .NullWhenBlank();
        edtOzelKod[i]->installEventFilter(this);
        connect(edtOzelKod[i], &TLookupEdit::LookupRequested, this,
                [this, i] { LookupCode(i + 1); });
    }
    ApplyDeclaration();
    SetCaptions(captions);
    ClearPage();
}

void TCariOzelKodPage::SetCaptions(const QStringList &ACaptions) {
    std::vector<TListColumn> columns{TListColumn{QStringLiteral("ID"), QString(), 0, false}};
    for (int i = 0; i < kCodes; ++i) {
        const QString caption = ACaptions.value(i, QStringLiteral("ÖZEL KOD %1").arg(i + 1));
        if (lblOzelKod[i])
            lblOzelKod[i]->setText(caption);
        columns.push_back(TListColumn{QStringLiteral("OZELKOD%1").arg(i + 1), caption});
    }
    Grid()->SetColumns(columns);
}

QWidget *TCariOzelKodPage::FirstField() const {
    return edtOzelKod[0];
}

void TCariOzelKodPage::NewPage() {
    // The account has one row of codes: a new record keeps it in view, and
    // the next save changes it.
}

void TCariOzelKodPage::LookupCode(int AIndex) {
    if (AIndex < 1 || AIndex > kCodes)
        return;
    LookupOzelKodNo = AIndex;
    {
        TfrmlstOzelKodCari list(this, &Connection());
        list.setWindowTitle(QStringLiteral("Özel Kod [%1] Listesi - Cari").arg(AIndex));
        TakeChoice(PickFromList(list, QStringLiteral("ID"), QStringLiteral("OZELKOD")),
                   edtOzelKodID[AIndex - 1], edtOzelKod[AIndex - 1]);
    }
    LookupOzelKodNo = 0;
}

bool TCariOzelKodPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
            for (int i = 0; i < kCodes; ++i)
                if (AWatched == edtOzelKod[i]) {
                    edtOzelKod[i]->clear();
                    edtOzelKodID[i]->clear();
                    return true;
                }
    }
    return TCariPage::eventFilter(AWatched, AEvent);
}

void TCariOzelKodPage::Search() {
    if (Host().ParentID().trimmed().isEmpty())
        return;
    LookupCariID = int(ParentKey());
    QString chosen;
    {
        TfrmlstCariOzelKod list(this, &Connection());
        list.SetParameters(TListTarget([&chosen](const QString &AID) { chosen = AID; }),
                           QStringLiteral("ID"), nullptr, QString());
        RunModal(list);
    }
    if (chosen.trimmed().isEmpty())
        return;
    DataSet()->Close();
    RowIDEdit()->setText(chosen.trimmed());
    Navigate(ntCurrent);
}

// ------------------------------------------------------------------ the list

TfrmlstCariOzelKod::TfrmlstCariOzelKod(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, AMultiSelect ? QStringLiteral("OZELKODID") : QString(), QString(),
                  QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstCariOzelKod"),
               QStringLiteral("Cari Özel Kod Listesi"), QStringLiteral("SP_CARI_OZEL_KOD_LIST;1"),
               {TListColumn{QStringLiteral("OZELKOD"), QStringLiteral("Cari Özel Kodu"), 400}},
               {"CARIID", "OZELKODID", "OZELKODNO"});
}

void TfrmlstCariOzelKod::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@CARIID")) = LookupCariID;
    DataSet.ParamByName(QStringLiteral("@KODLAR")) = true;
}
