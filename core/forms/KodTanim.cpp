/*
 * Saves a code-table row through its insert or update procedure, and builds the one-name card from
 * a TKodAdKart. btnSaveClick runs its checks in order and starts SaveRecord only when none
 * refuses. TfrmKodAdTanim's constructor supplies what that save reads: the procedure names, the
 * failure message and the bound name field.
 */
#include "core/forms/KodTanim.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmKodTanim::TfrmKodTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {}

void TfrmKodTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    if (fFirstField)
        fFirstField->setFocus();
}

QString TfrmKodTanim::Validate() const {
    return QString();
}

void TfrmKodTanim::SetParameters(TStoredProc &AProc) {
    Q_UNUSED(AProc);
}

bool TfrmKodTanim::btnSaveClick() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    // Validate runs only when the bound fields pass, so the user sees one refusal at a time.
    QString refusal = BoundRequiredError();
    if (refusal.isEmpty())
        refusal = Validate();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    return SaveRecord(fFailureMessage, [this] {
        const bool isNew = edtID->text().isEmpty();
        spDo->SetProcedureName(isNew ? fInsertProcedure : fUpdateProcedure);
        // The parameter list belongs to the procedure just named, so it is read before any value
        // is set.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        SetParameters(*spDo);
        spDo->ExecProc();
    });
}

TfrmKodAdTanim::TfrmKodAdTanim(const TKodAdKart &AKart, QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn), fKart(AKart) {
    setObjectName(fKart.FormName);
    setWindowTitle(fKart.Caption);
    fTableName = fKart.TableStem;
    // A TableStem of STOK_REYON gives SP_STOK_REYON_INSERT;1.
    fInsertProcedure = QStringLiteral("SP_%1_INSERT;1").arg(fKart.TableStem);
    fUpdateProcedure = QStringLiteral("SP_%1_UPDATE;1").arg(fKart.TableStem);
    fFailureMessage = fKart.FailureMessage;

    TFieldGrid grid(pnlFields);
    edtAd = AddField<QLineEdit>(grid, fKart.EditName, fKart.Column, fKart.ColumnCaption)
                .Required(fKart.EmptyMessage);
    fFirstField = edtAd;

    spBrowse->SetProcedureName(QStringLiteral("SP_%1_LIST;1").arg(fKart.TableStem));
    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false}};
    if (!fKart.ExtraColumn.isEmpty())
        columns.push_back(TListColumn{fKart.ExtraColumn, fKart.ExtraCaption});
    columns.push_back(TListColumn{fKart.Column, fKart.ColumnCaption});
    grdList->SetColumns(columns);
    btnSearch->setEnabled(false);
    btnPrint->setEnabled(false);

    // Comes last, when the field, names and columns above are in place.
    FormCreate();
}
