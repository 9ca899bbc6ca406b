/*
 * Gives the code forms a common save, and builds from a description record the simple forms that
 * edit one name. Saving runs through hooks: Validate may refuse, then SetParameters fills the
 * procedure that was chosen by whether the record has an ID. TfrmKodAdTanim supplies both hooks
 * for its single text field and derives its procedure names from the table stem.
 */
#include "stock/codes/KodTanim.h"
#include "core/ui/Prompt.h"
#include "core/db/StoredProc.h"
#include "core/widgets/ListGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmKodTanim::TfrmKodTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {}

void TfrmKodTanim::btnNewClick() {
    // The focus is set after the base has prepared the new record, so that its work cannot move
    // the cursor away again.
    TfrmTanim::btnNewClick();
    if (fFirstField)
        fFirstField->setFocus();
}

bool TfrmKodTanim::btnSaveClick() {
    // The base class's checks come first; Validate is asked only when they pass, and nothing
    // reaches the database after a refusal.
    if (!TfrmTanim::btnSaveClick())
        return false;
    const QString refusal = Validate();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    return SaveRecord(fFailureMessage, [this] {
        // An empty ID field means a new record. A shown record with ID 42 takes the update
        // procedure and sends 42 as @ID.
        const bool isNew = edtID->text().isEmpty();
        spDo->SetProcedureName(isNew ? fInsertProcedure : fUpdateProcedure);
        // The parameter list belongs to the procedure just named, so it is refreshed before any
        // parameter is set by name.
        spDo->Parameters.Refresh();
        if (!isNew)
            spDo->ParamByName(QStringLiteral("@ID")) = edtID->text().toLongLong();
        SetParameters(*spDo);
        spDo->ExecProc();
    });
}

TfrmKodAdTanim::TfrmKodAdTanim(const TKodAdKart &AKart, QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn), fKart(AKart) {
    setObjectName(fKart.FormName);
    setWindowTitle(fKart.Caption);
    fTableName = fKart.TableStem;
    // A stem of KDV_MAIN, for example, would give SP_KDV_MAIN_INSERT;1.
    fInsertProcedure = QStringLiteral("SP_%1_INSERT;1").arg(fKart.TableStem);
    fUpdateProcedure = QStringLiteral("SP_%1_UPDATE;1").arg(fKart.TableStem);
    fFailureMessage = fKart.FailureMessage;

    auto *layout = new QGridLayout(pnlFields);
    layout->addWidget(new QLabel(fKart.ColumnCaption, pnlFields), 0, 0);
    edtAd = new QLineEdit(pnlFields);
    edtAd->setObjectName(fKart.EditName);
    edtAd->setMaxLength(fKart.MaxLength);
    layout->addWidget(edtAd, 0, 1);
    layout->setColumnStretch(2, 1);
    fFirstField = edtAd;

    spBrowse->SetProcedureName(QStringLiteral("SP_%1_LIST;1").arg(fKart.TableStem));
    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false}};
    // The extra column is optional and stands between the ID and the name.
    if (!fKart.ExtraColumn.isEmpty())
        columns.push_back(TListColumn{fKart.ExtraColumn, fKart.ExtraCaption});
    columns.push_back(TListColumn{fKart.Column, fKart.ColumnCaption});
    grdList->SetColumns(columns);
    btnSearch->setEnabled(false);
    btnPrint->setEnabled(false);

    // Called after edtAd exists, because Clear and spBrowseAfterScroll both use it.
    FormCreate();
}

void TfrmKodAdTanim::Clear() {
    TfrmKodTanim::Clear();
    edtAd->clear();
}

void TfrmKodAdTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    // Without a current row there is no field to read, so the text is left alone.
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    edtAd->setText(spBrowse->FieldByName(fKart.Column).AsString());
}

QString TfrmKodAdTanim::Validate() const {
    return edtAd->text().trimmed().isEmpty() ? fKart.EmptyMessage : QString();
}

void TfrmKodAdTanim::SetParameters(TStoredProc &AProc) {
    // The parameter carries the column's name behind an @ sign, so the procedure has to name it
    // the same way.
    AProc.ParamByName(QLatin1Char('@') + fKart.Column) = edtAd->text();
}
