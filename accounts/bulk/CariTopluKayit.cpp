/*
 * Supplies two bulk assignment forms for accounts, one by group and one by numbered special code.
 * The shared class fills the grid in two ways: ListEntry browses the accounts of a list entry, and
 * Pick copies the rows shown in the account list. The derived forms fill the entries and override
 * the parts that differ, namely the browse parameters, the update procedure and its parameters.
 * spBrowse reads accounts and spDo reads entries, while the ID -1 marks the entry that stands for
 * all of them.
 */
#include "accounts/bulk/CariTopluKayit.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "stock/lookups/StokLookupValues.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace {
// What F10 copies of each row the account list shows; a blank number is 0.
struct TCopied {
    // Serves both as the field read from the account list and as the column name in the copied
    // rows.
    const char *Field;
    bool Number;
};
// Pick walks this table once for the column names and once per row for the values, so the order
// here keeps the two in step, and a new entry needs no change elsewhere.
const TCopied kCopied[] = {
    {"ID", true},
    {"CARIKODU", false},
    {"CARIADI", false},
    {"TIPID", true},
    {"TIPADI", false},
    {"VERGIDAIRESI", false},
    {"VERGINO", false},
    {"KREDILIMITI", true},
    {"RISKLIMITI", true},
    {"INDIRIM", true},
    {"GRUPID", true},
    {"GRUPADI", false},
    {"BAKIYE", true},
    {"DOVIZID", true},
    {"DOVIZADI", false},
    {"ALISFIYATID", true},
    {"ALISFIYATTIPI", false},
    {"SATISFIYATID", true},
    {"SATISFIYATTIPI", false},
    {"ODEMEGUNU", true},
    {"TAKSITSAYISI", true},
    {"ACIKLAMA", false},
};

// A field the list does not have is treated like a null one. A null TIPADI becomes an empty text,
// and a KREDILIMITI that is null or holds only spaces becomes 0; other values pass through with
// their type unchanged.
QVariant CopiedValue(const TDataSet &AShown, int ARow, const TCopied &AField) {
    const QString field = QLatin1String(AField.Field);
    const QVariant value = AShown.HasField(field) ? AShown.Value(ARow, field).Value() : QVariant();
    if (!AField.Number)
        return value.isNull() ? QVariant(QString()) : value;
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return 0;
    return value;
}
} // namespace

TfrmCariTopluKayit::TfrmCariTopluKayit(const QString &AFormName, const QString &ACaption,
                                       QWidget *parent, TConnection *AConn)
    : TfrmTopluKayit(AFormName, ACaption, parent, AConn, true) {
    grdList->SetColumns({
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
        TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu"), 110},
        TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), 250},
        TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı"), 130},
        TListColumn{QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 100},
    });
    grdList->SetFooterVisible(false);

    pBar = new QProgressBar(pnlBottom);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setValue(0);
    // The cast is unchecked and relies on the bottom panel having a horizontal layout. Position 0
    // puts the bar at the left, and the stretch of 1 lets it take up spare width.
    static_cast<QHBoxLayout *>(pnlBottom->layout())->insertWidget(0, pBar, 1);
}

// SetBrowseParams binds by name, so the procedure has to be named and its parameters refreshed
// first. The derived form decides what the entry's ID means.
void TfrmCariTopluKayit::ListEntry(int AID) {
    spBrowse->Close();
    spBrowse->SetProcedureName(QStringLiteral("SP_CARI_MAIN_BROWSE;1"));
    spBrowse->Parameters.Refresh();
    SetBrowseParams(*spBrowse, AID);
    spBrowse->Open();
    grdList->SetData(spBrowse->Data());
}

void TfrmCariTopluKayit::Pick() {
    // Runs before the list is constructed, so that a derived form can set what the list depends
    // on.
    BeforePick();
    TfrmlstCari list(false, QString(), QString(), QString(), this, fConn);
    if (RunModal(list) != QDialog::Accepted)
        return;
    // Every account the list shows, not only the chosen one: the list is
    // where the user narrows the accounts down.
    const TDataSet &shown = list.grdList->Model()->Data();
    QStringList fields;
    for (const TCopied &f : kCopied)
        fields << QLatin1String(f.Field);
    // These five columns do not come from the list. Their order must match the five values
    // appended to each row below, which follow the 22 copied ones.
    fields << QStringLiteral("AKTIF") << QStringLiteral("CREATEDATE")
           << QStringLiteral("CREATEUSERID") << QStringLiteral("CHANGEDATE")
           << QStringLiteral("CHANGEUSERID");
    TDataSet rows(fields);
    const QDate today = QDate::currentDate();
    StartProgress(shown.RecordCount());
    // Keeps the grid from repainting until the finished rows are handed over in one piece.
    grdList->setUpdatesEnabled(false);
    for (int r = 0; r < shown.RecordCount(); ++r) {
        std::vector<QVariant> row;
        for (const TCopied &f : kCopied)
            row.push_back(CopiedValue(shown, r, f));
        // In column order: active, created today by user 0, changed today by user 0.
        row.insert(row.end(), {true, today, 0, today, 0});
        rows.AddRow(std::move(row));
        StepProgress();
    }
    // Replaces what the grid held; picking a second time does not add to the first choice.
    grdList->SetData(std::move(rows));
    grdList->setUpdatesEnabled(true);
    ResetProgress();
}

// ---------------------------------------------------------------------------

TfrmCariGrupTopluKayit::TfrmCariGrupTopluKayit(QWidget *parent, TConnection *AConn)
    : TfrmCariTopluKayit(QStringLiteral("frmCariGrupTopluKayit"),
                         QStringLiteral("Cari Grup Atamaları"), parent, AConn) {
    // Called here and not in the shared constructor, because the derived part of the object does
    // not exist yet while that one runs.
    FormBase::RunGuarded([this] { FillList(); });
}

// The old entries are cleared after the procedure has been opened, so an exception from the
// database leaves them standing. The "all" entry is added first, with the ID -1 that
// SetBrowseParams looks for.
void TfrmCariGrupTopluKayit::FillList() {
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_CARI_GRUP_LIST;1"));
    spDo->Parameters.Refresh();
    spDo->Open();
    lstGrup->clear();
    AddEntry(QStringLiteral("TÜM GRUPLAR"), -1);
    for (TDataSet &rows = spDo->Data(); !rows.Eof(); rows.Next())
        AddEntry(rows.FieldByName(QStringLiteral("GRUPADI")).AsString(),
                 rows.FieldByName(QStringLiteral("ID")).AsInteger());
    spDo->Close();
}

// Entry 7 limits the browse to group 7. For -1 the parameter is not assigned, so no group is asked
// for.
void TfrmCariGrupTopluKayit::SetBrowseParams(TStoredProc &sp, int AID) {
    if (AID != -1)
        sp.ParamByName(QStringLiteral("@GRUPID")) = AID;
}

QString TfrmCariGrupTopluKayit::PickWarning() const {
    return QStringLiteral("Lütfen Bir Grup Seçiniz.!");
}

// A named procedure with the account and the group bound: no statement is
// put together from the values, and a failure shows only the database's text.
QString TfrmCariGrupTopluKayit::UpdateProcedure() const {
    return QStringLiteral("SP_CARI_MAIN_GRUP_UPDATE;1");
}

void TfrmCariGrupTopluKayit::SetUpdateParams(TStoredProc &sp, qint64 ACariID) {
    sp.ParamByName(QStringLiteral("@CARIID")) = ACariID;
    sp.ParamByName(QStringLiteral("@GRUPID")) = TargetID();
}

// ---------------------------------------------------------------------------

TfrmCariOzelKodTopluKayit::TfrmCariOzelKodTopluKayit(QWidget *parent, TConnection *AConn)
    : TfrmCariTopluKayit(QStringLiteral("frmCariOzelKodTopluKayit"),
                         QStringLiteral("Cari Özel Kod Atamaları"), parent, AConn) {
    auto *bottom = static_cast<QHBoxLayout *>(pnlBottom->layout());
    // Counts the insert position, placing label, number box and button at 0, 1 and 2 and so
    // pushing the progress bar to their right.
    int at = 0;
    bottom->insertWidget(at++, new QLabel(QStringLiteral("Özel Kod No"), pnlBottom));
    edtOzelKodNo = new QSpinBox(pnlBottom);
    edtOzelKodNo->setObjectName(QStringLiteral("edtOzelKodNo"));
    // The number becomes part of a parameter name in SetBrowseParams, so a wider range needs
    // matching parameters in the browse procedure.
    edtOzelKodNo->setRange(1, 10);
    edtOzelKodNo->setValue(1);
    bottom->insertWidget(at++, edtOzelKodNo);
    btnList = new QPushButton(QStringLiteral("Listele"), pnlBottom);
    btnList->setObjectName(QStringLiteral("btnList"));
    bottom->insertWidget(at++, btnList);
    connect(btnList, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([this] { FillList(); }); });
    WatchKeys(edtOzelKodNo);
    // Has to follow the creation of the number box, whose value FillList reads.
    FormBase::RunGuarded([this] { FillList(); });
}

// The entries belong to the number chosen at the time of the call; the list button runs this again
// after the number has been changed.
void TfrmCariOzelKodTopluKayit::FillList() {
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_OZEL_KOD_CARI_LIST;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@OZELKODNO")) = edtOzelKodNo->value();
    spDo->Open();
    lstGrup->clear();
    AddEntry(QStringLiteral("TÜM ÖZEL KODLAR"), -1);
    for (TDataSet &rows = spDo->Data(); !rows.Eof(); rows.Next())
        AddEntry(rows.FieldByName(QStringLiteral("OZELKOD")).AsString(),
                 rows.FieldByName(QStringLiteral("ID")).AsInteger());
    spDo->Close();
}

// The group column shows the accounts' codes of the slot, whichever entry.
void TfrmCariOzelKodTopluKayit::SetBrowseParams(TStoredProc &sp, int AID) {
    const int no = edtOzelKodNo->value();
    // With number 3 and entry 12 the call gets @OZELKODID3 = 12 and @GRUPTIPI = 3; with the "all"
    // entry it gets @GRUPTIPI = 3 alone.
    if (AID != -1)
        sp.ParamByName(QStringLiteral("@OZELKODID%1").arg(no)) = AID;
    sp.ParamByName(QStringLiteral("@GRUPTIPI")) = no;
}

QString TfrmCariOzelKodTopluKayit::PickWarning() const {
    return QStringLiteral("Lütfen Bir Özel Kod Seçiniz.!");
}

QString TfrmCariOzelKodTopluKayit::UpdateProcedure() const {
    return QStringLiteral("SP_CARI_OZEL_KOD_SINGLE_UPDATE;1");
}

// The "all" entry sends no code: the slot is emptied.
void TfrmCariOzelKodTopluKayit::SetUpdateParams(TStoredProc &sp, qint64 ACariID) {
    sp.ParamByName(QStringLiteral("@CARIID")) = ACariID;
    // Sent whether or not a code follows, as it tells which slot is meant: number 2 with target 15
    // sends @OZELKODNO 2 and @OZELKODID 15.
    sp.ParamByName(QStringLiteral("@OZELKODNO")) = edtOzelKodNo->value();
    if (TargetID() != -1)
        sp.ParamByName(QStringLiteral("@OZELKODID")) = TargetID();
}

// Pick calls this ahead of building the account list, so the shared ListGrupTipi already holds the
// chosen number when the list is created. It is the same number that SetBrowseParams sends as
// @GRUPTIPI.
void TfrmCariOzelKodTopluKayit::BeforePick() {
    ListGrupTipi = edtOzelKodNo->value();
}
