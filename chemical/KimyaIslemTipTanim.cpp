/*
 * Maintains process groups on the first tab and the process types of the current group on the
 * second. The form overrides the usual button methods and sends each to the type page or to the
 * base form, depending on the tab in view. The page in turn comes back to the form through
 * ITanimPageHost for the group's ID, the checks before a save and the steps after it. The group's
 * ID in edtID links the two: without it the type tab can't be entered, and a change of group
 * reloads the types.
 */
#include "chemical/KimyaIslemTipTanim.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Serves as the page's index, its insert position and the test in OnTypes, so the three can't
// drift apart. Tab 0 is the group page.
constexpr int kTypePage = 1;

// Tells the generic page which procedures, table and texts to work with, so the page class below
// adds little beyond its one field.
TTanimPageDef TypeDef() {
    TTanimPageDef def;
    def.Index = kTypePage;
    def.SheetName = QStringLiteral("tbsIslemTipleri");
    def.Caption = QStringLiteral("İşlem Tipleri");
    def.DataSetName = QStringLiteral("spIslemTip");
    def.ListProc = QStringLiteral("SP_KIMYA_ISLEM_GRUP_DETAY_LIST;1");
    def.TableName = QStringLiteral("TBL_KIMYA_ISLEM_GRUP_DETAY");
    // The type's own ID has its own edit, apart from the form's edtID, which holds the group's ID.
    def.RowIDEditName = QStringLiteral("edtDetayID");
    def.InsertProc = QStringLiteral("SP_KIMYA_ISLEM_GRUP_DETAY_INSERT;1");
    def.UpdateProc = QStringLiteral("SP_KIMYA_ISLEM_GRUP_DETAY_UPDATE;1");
    def.DeleteProc = QStringLiteral("SP_KIMYA_ISLEM_GRUP_DETAY_DELETE;1");
    def.SaveFailurePrefix = QStringLiteral("İşlem Tipi Kaydedilemedi.!\r\nHata : ");
    def.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Numarayı Çağırınız.!");
    // The column that ties a type to its group; the form supplies the group's ID through ParentID.
    def.ParentColumn = QStringLiteral("ISLEMGRUPID");
    return def;
}
} // namespace

TKimyaIslemTipPage::TKimyaIslemTipPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, TypeDef(), AParent) {
    edtIslemTipi = new QLineEdit(EntryPanel());
    edtIslemTipi->setObjectName(QStringLiteral("edtIslemTipi"));
    edtIslemTipi->setMaxLength(100);
    AddField(QStringLiteral("İşlem Tipi"), edtIslemTipi);
    Grid()->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID")},
                        TListColumn{QStringLiteral("ISLEMTIPI"), QStringLiteral("İşlem Tipi")}});
}

void TKimyaIslemTipPage::ClearPage() {
    edtIslemTipi->clear();
}

void TKimyaIslemTipPage::FillFromRow() {
    edtIslemTipi->setText(DataSet()->FieldByName(QStringLiteral("ISLEMTIPI")).AsString());
}

// A name of blanks alone counts as empty. The trimming is for this test only: SetParameters sends
// the text as typed.
bool TKimyaIslemTipPage::CheckPage() {
    if (edtIslemTipi->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("İşlem Tipi Boş Geçilemez.!"));
    return true;
}

void TKimyaIslemTipPage::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@ISLEMTIPI")) = edtIslemTipi->text();
}

QWidget *TKimyaIslemTipPage::FirstField() const {
    return edtIslemTipi;
}

TfrmKimyaIslemTipTanim::TfrmKimyaIslemTipTanim(QWidget *parent, TConnection *AConn)
    : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKimyaIslemTipTanim"));
    setWindowTitle(QStringLiteral("Kimya İşlem Tipleri"));
    fTableName = QStringLiteral("KIMYA_ISLEM_GRUP_MAIN");
    pgMain->setTabText(0, QStringLiteral("İşlem Grupları"));

    TFieldGrid grid(pnlFields);
    edtGrupAdi = AddField<QLineEdit>(grid, QStringLiteral("edtGrupAdi"), QStringLiteral("GRUPADI"),
                                     QStringLiteral("Grup Adı"))
                     .Required(QStringLiteral("Grup Adı Boş Geçilemez.!"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID")},
                         TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")}});

    // The page has to exist before FormCreate: Clear and spBrowseAfterScroll use the pointer
    // without testing it, and start-up may lead to either.
    tbsIslemTipleri = new TKimyaIslemTipPage(*this, pgMain);
    pgMain->insertTab(kTypePage, tbsIslemTipleri, tbsIslemTipleri->Def().Caption);
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmKimyaIslemTipTanim::PageChanging);

    // The procedure is named before FormCreate so that the browse data set is ready for whatever
    // start-up does with it.
    spBrowse->SetProcedureName(QStringLiteral("SP_KIMYA_ISLEM_GRUP_MAIN_LIST;1"));
    FormCreate();
    btnPrint->setEnabled(false);
}

TfrmKimyaIslemTipTanim::~TfrmKimyaIslemTipTanim() = default;

QString TfrmKimyaIslemTipTanim::ParentID() const {
    return edtID->text().trimmed();
}

// The null test keeps a page pointer that isn't set yet from matching a tab widget without a
// current page.
bool TfrmKimyaIslemTipTanim::IsActivePage(const QWidget *APage) const {
    return APage && pgMain->currentWidget() == APage;
}

bool TfrmKimyaIslemTipTanim::OnTypes() const {
    return pgMain->currentIndex() == kTypePage;
}

// The signal comes after the tab has changed, so a forbidden change is undone rather than
// prevented. With edtID empty, a click on tab 1 goes back to tab 0 and then warns; with "12" in
// edtID the change stands.
void TfrmKimyaIslemTipTanim::PageChanging(int AIndex) {
    if (fRevertingPage || AIndex != kTypePage || !ParentID().isEmpty())
        return;
    // setCurrentIndex emits currentChanged again before it returns; the flag makes that nested
    // call leave at once.
    fRevertingPage = true;
    pgMain->setCurrentIndex(0);
    fRevertingPage = false;
    ShowMessageForm(QStringLiteral("Grup Seçimi Yapılmamış.!"), mtWarning);
}

// The type page saves and deletes only after the same checks as the group
// page, the login row among them.
bool TfrmKimyaIslemTipTanim::SaveProlog() {
    // The base must be named. A plain btnSaveClick() would reach the override below, which on the
    // type page calls the page's Save, and that comes back here without end.
    return TfrmTanim::btnSaveClick();
}

// Runs with the type page in view, so btnNewClick starts a new type, not a new group. If the
// setting is off or New is disabled, the alert is shown instead, provided dmdPrj exists.
void TfrmKimyaIslemTipTanim::AfterPageSave() {
    if (GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

void TfrmKimyaIslemTipTanim::spBrowseAfterScroll() {
    // The old group's type is cleared before the base moves on. Load comes last because the page
    // asks ParentID for the group, and that reads edtID.
    tbsIslemTipleri->Clear();
    TfrmTanim::spBrowseAfterScroll();
    tbsIslemTipleri->Load();
}

void TfrmKimyaIslemTipTanim::Clear() {
    if (OnTypes()) {
        tbsIslemTipleri->Clear();
        return;
    }
    TfrmTanim::Clear();
    // Without a group on the form there are no types to show, so the list is closed too. Clearing
    // on the type page leaves the group and its list alone.
    tbsIslemTipleri->CloseList();
}

void TfrmKimyaIslemTipTanim::btnNewClick() {
    if (OnTypes()) {
        tbsIslemTipleri->New();
        return;
    }
    TfrmTanim::btnNewClick();
    edtGrupAdi->setFocus();
}

bool TfrmKimyaIslemTipTanim::btnSaveClick() {
    if (OnTypes())
        return tbsIslemTipleri->Save();
    if (!SaveProlog())
        return false;
    // Fields marked Required, here the group name, are tested after the general checks and before
    // anything is written.
    const QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // The ID alone decides between the procedures: "12" in edtID updates group 12, an empty edit
    // inserts a new one.
    const bool update = !edtID->text().trimmed().isEmpty();
    return SaveRecord(QStringLiteral("Grup Kaydedilemedi.!\r\nHata : "), [&] {
        spDo->SetProcedureName(update ? QStringLiteral("SP_KIMYA_ISLEM_GRUP_MAIN_UPDATE;1")
                                      : QStringLiteral("SP_KIMYA_ISLEM_GRUP_MAIN_INSERT;1"));
        // The two procedures have their own parameter lists, so the list is fetched again after
        // the name is set and before any value goes in.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}

void TfrmKimyaIslemTipTanim::btnDeleteClick() {
    if (OnTypes()) {
        tbsIslemTipleri->Delete();
        return;
    }
    TfrmTanim::btnDeleteClick();
}

void TfrmKimyaIslemTipTanim::btnCancelClick() {
    if (OnTypes()) {
        tbsIslemTipleri->Cancel();
        return;
    }
    TfrmTanim::btnCancelClick();
}

// The four navigation buttons all come through here, so the choice between types and groups is
// made in one place.
void TfrmKimyaIslemTipTanim::Navigate(TNavigationType AType) {
    if (OnTypes())
        tbsIslemTipleri->Navigate(AType);
    else
        Navigation(AType);
}

void TfrmKimyaIslemTipTanim::btnFirstClick() {
    Navigate(ntFirst);
}

void TfrmKimyaIslemTipTanim::btnPriorClick() {
    Navigate(ntPrior);
}

void TfrmKimyaIslemTipTanim::btnNextClick() {
    Navigate(ntNext);
}

void TfrmKimyaIslemTipTanim::btnLastClick() {
    Navigate(ntLast);
}
