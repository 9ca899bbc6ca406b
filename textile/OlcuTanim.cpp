/*
 * Runs the card form of a scale and the page of its numbers, once for sizes and once for
 * dimensions. A TOlcuKart supplies the stem for the database names and the word for the texts, so
 * the two concrete forms differ only in those strings. The form is also the host of its detail
 * page: it gives the page the parent ID, the save check and the step after a save. The button
 * handlers look at the tab in view first and pass the action to the page or to the base form.
 * Moving to another scale in the list reloads the numbers.
 */
#include "textile/OlcuTanim.h"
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
// The page definition, the inserted tab and OnDetay all rely on this index; the card itself is tab
// 0.
constexpr int kDetayPage = 1;

// The stem BEDEN gives SP_BEDEN_DETAY_LIST;1, TBL_BEDEN_DETAY and the parent column BEDENID; the
// word goes only into the texts.
TTanimPageDef DetayDef(const TOlcuKart &AKart) {
    TTanimPageDef def;
    def.Index = kDetayPage;
    def.SheetName = QStringLiteral("tbsDetay");
    def.Caption = AKart.Word + QStringLiteral(" Detayları");
    def.DataSetName = QStringLiteral("spDetay");
    def.ListProc = QStringLiteral("SP_%1_DETAY_LIST;1").arg(AKart.Stem);
    def.TableName = QStringLiteral("TBL_%1_DETAY").arg(AKart.Stem);
    def.RowIDEditName = QStringLiteral("edtDetayID");
    def.InsertProc = QStringLiteral("SP_%1_DETAY_INSERT;1").arg(AKart.Stem);
    def.UpdateProc = QStringLiteral("SP_%1_DETAY_UPDATE;1").arg(AKart.Stem);
    def.DeleteProc = QStringLiteral("SP_%1_DETAY_DELETE;1").arg(AKart.Stem);
    def.SaveFailurePrefix = AKart.Word + QStringLiteral(" Numarası Kaydedilemedi.!\r\nHata : ");
    def.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Numarayı Çağırınız.!");
    def.ParentColumn = AKart.Stem + QStringLiteral("ID");
    return def;
}
} // namespace

// The refusal text is built here because CheckPage has no access to the card description.
TOlcuDetayPage::TOlcuDetayPage(ITanimPageHost &AHost, const TOlcuKart &AKart, QWidget *AParent)
    : TTanimPage(AHost, DetayDef(AKart), AParent),
      fEmptyText(AKart.Word + QStringLiteral(" Numarası Boş Geçilemez.!")) {
    edtNumarasi = new QLineEdit(EntryPanel());
    edtNumarasi->setObjectName(QStringLiteral("edtNumarasi"));
    edtNumarasi->setMaxLength(3);
    AddField(AKart.Word + QStringLiteral(" Numarası"), edtNumarasi);
    Grid()->SetColumns({TListColumn{QStringLiteral("NUMARASI"), QStringLiteral("Numarası")}});
    // Several numbers can be selected together with Ctrl or Shift.
    Grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TOlcuDetayPage::ClearPage() {
    edtNumarasi->clear();
}

void TOlcuDetayPage::FillFromRow() {
    edtNumarasi->setText(DataSet()->FieldByName(QStringLiteral("NUMARASI")).AsString());
}

// A number of blanks alone is refused like an empty one.
bool TOlcuDetayPage::CheckPage() {
    if (edtNumarasi->text().trimmed().isEmpty())
        return Refuse(fEmptyText);
    return true;
}

void TOlcuDetayPage::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@NUMARASI")) = edtNumarasi->text();
}

QWidget *TOlcuDetayPage::FirstField() const {
    return edtNumarasi;
}

// The fields, the detail tab and the list procedure are set up before FormCreate. The length
// limits follow it, so they hold whatever FormCreate does to the edits.
TfrmOlcuTanim::TfrmOlcuTanim(const TOlcuKart &AKart, QWidget *parent, TConnection *AConn)
    : TfrmTanim(parent, AConn), fKart(AKart) {
    setObjectName(AKart.FormName);
    setWindowTitle(AKart.Word + QStringLiteral(" Tanımları"));
    fTableName = AKart.Stem + QStringLiteral("_MAIN");
    pgMain->setTabText(0, AKart.Word + QStringLiteral(" Bilgileri"));

    TFieldGrid grid(pnlFields);
    edtKod = AddField<QLineEdit>(grid, QStringLiteral("edtKod"), QStringLiteral("KOD"),
                                 AKart.Word + QStringLiteral(" Kodu"))
                 .Required(AKart.Word + QStringLiteral(" Kodu Boş Geçilemez.!"))
                 .ShowInGrid();
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))
                      .Required(QStringLiteral("Açıklama Boş Geçilemez.!"))
                      .ShowInGrid();

    tbsDetay = new TOlcuDetayPage(*this, AKart, pgMain);
    pgMain->insertTab(kDetayPage, tbsDetay, tbsDetay->Def().Caption);
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmOlcuTanim::PageChanging);

    spBrowse->SetProcedureName(QStringLiteral("SP_%1_MAIN_LIST;1").arg(AKart.Stem));
    FormCreate();
    // Fewer characters are typed than the columns hold.
    edtKod->setMaxLength(3);
    edtAciklama->setMaxLength(30);
    btnPrint->setEnabled(false);
}

TfrmOlcuTanim::~TfrmOlcuTanim() = default;

// Empty while no stored scale is on the card; PageChanging uses this to keep the user off the
// detail page.
QString TfrmOlcuTanim::ParentID() const {
    return edtID->text().trimmed();
}

bool TfrmOlcuTanim::IsActivePage(const QWidget *APage) const {
    return APage && pgMain->currentWidget() == APage;
}

bool TfrmOlcuTanim::OnDetay() const {
    return pgMain->currentIndex() == kDetayPage;
}

// Numbers need a scale to belong to. The signal comes when the tab has already changed, so the
// slot switches back instead of preventing the change. That switch enters the slot again, and
// fRevertingPage makes the inner call return at once. The message follows when the card is back in
// view.
void TfrmOlcuTanim::PageChanging(int AIndex) {
    if (fRevertingPage || AIndex != kDetayPage || !ParentID().isEmpty())
        return;
    fRevertingPage = true;
    pgMain->setCurrentIndex(0);
    fRevertingPage = false;
    ShowMessageForm(fKart.Word + QStringLiteral(" Seçimi Yapılmamış.!"), mtWarning);
}

// The call names the base class on purpose: the override would go to tbsDetay->Save() while the
// detail page is in view, instead of running the base check.
bool TfrmOlcuTanim::SaveProlog() {
    return TfrmTanim::btnSaveClick();
}

// With the setting at "1" and the New button enabled, entry goes on with a new record. btnNewClick
// follows the tab in view, so after saving a number it starts another number, not another scale.
// Otherwise the success alert is shown, if there is a dmdPrj to show it.
void TfrmOlcuTanim::AfterPageSave() {
    if (GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

// The page is cleared before the base moves the card, so no number of the previous scale stays in
// the entry field, and it is loaded only after the move.
void TfrmOlcuTanim::spBrowseAfterScroll() {
    tbsDetay->Clear();
    TfrmTanim::spBrowseAfterScroll();
    // The rows of the scale now shown; none while no scale is.
    tbsDetay->Load();
}

// On the detail page only the number entry is emptied and the scale stays. Clearing the card also
// closes the list of numbers, which belonged to the scale that was shown.
void TfrmOlcuTanim::Clear() {
    if (OnDetay()) {
        tbsDetay->Clear();
        return;
    }
    TfrmTanim::Clear();
    tbsDetay->CloseList();
}

// The focus goes to the code only for a new scale; the detail page handles its own.
void TfrmOlcuTanim::btnNewClick() {
    if (OnDetay()) {
        tbsDetay->New();
        return;
    }
    TfrmTanim::btnNewClick();
    edtKod->setFocus();
}

bool TfrmOlcuTanim::btnSaveClick() {
    if (OnDetay())
        return tbsDetay->Save();
    if (!SaveProlog())
        return false;
    const QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // An ID on the card means the scale is stored already: with stem BEDEN the procedure is
    // SP_BEDEN_MAIN_UPDATE;1, otherwise SP_BEDEN_MAIN_INSERT;1.
    const bool update = !edtID->text().trimmed().isEmpty();
    return SaveRecord(fKart.Word + QStringLiteral(" Kaydedilemedi.!\r\nHata : "), [&] {
        spDo->SetProcedureName(
            QStringLiteral("SP_%1_MAIN_%2;1")
                .arg(fKart.Stem, update ? QStringLiteral("UPDATE") : QStringLiteral("INSERT")));
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}

// With the detail page in view the deletion concerns its numbers, not the scale.
void TfrmOlcuTanim::btnDeleteClick() {
    if (OnDetay()) {
        tbsDetay->Delete();
        return;
    }
    TfrmTanim::btnDeleteClick();
}

void TfrmOlcuTanim::btnCancelClick() {
    if (OnDetay()) {
        tbsDetay->Cancel();
        return;
    }
    TfrmTanim::btnCancelClick();
}

// The four movement buttons meet here, so they step through the numbers on the detail page and
// through the scales on the card.
void TfrmOlcuTanim::Navigate(TNavigationType AType) {
    if (OnDetay())
        tbsDetay->Navigate(AType);
    else
        Navigation(AType);
}

void TfrmOlcuTanim::btnFirstClick() {
    Navigate(ntFirst);
}

void TfrmOlcuTanim::btnPriorClick() {
    Navigate(ntPrior);
}

void TfrmOlcuTanim::btnNextClick() {
    Navigate(ntNext);
}

void TfrmOlcuTanim::btnLastClick() {
    Navigate(ntLast);
}

TfrmBedenTanim::TfrmBedenTanim(QWidget *parent, TConnection *AConn)
    : TfrmOlcuTanim(
          {QStringLiteral("frmBedenTanim"), QStringLiteral("BEDEN"), QStringLiteral("Beden")},
          parent, AConn) {}

// The stem and the word differ here: the database says KAVALA where the users read "Boyut".
TfrmKavalaTanim::TfrmKavalaTanim(QWidget *parent, TConnection *AConn)
    : TfrmOlcuTanim(
          {QStringLiteral("frmKavalaTanim"), QStringLiteral("KAVALA"), QStringLiteral("Boyut")},
          parent, AConn) {}
