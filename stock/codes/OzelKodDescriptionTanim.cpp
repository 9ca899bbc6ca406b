/*
 * Edits the ten special-code captions of one record kind, stored as one row with ten caption and
 * ten check columns. The kind given to the constructor filters the table, goes to the list
 * procedure and is sent with each save, so stock and current account captions stay apart. The
 * fields are bound to their columns in a loop, which is why SetParameters adds nothing but the
 * kind. OzelKodCaption reads captions through the same list procedure.
 */
#include "stock/codes/OzelKodDescriptionTanim.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "stock/codes/OzelKodCaption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmOzelKodDescriptionTanim::TfrmOzelKodDescriptionTanim(const QString &ATip,
                                                         const QString &AFormName,
                                                         const QString &ACaption, QWidget *parent,
                                                         TConnection *AConn)
    : TfrmKodTanim(parent, AConn), fTip(ATip) {
    setObjectName(AFormName);
    setWindowTitle(ACaption);
    fTableName = QStringLiteral("OZEL_KOD_DESCRIPTION");
    // Restricts the form to rows of its own kind, since both kinds share this table.
    fWhereCondition = TFilter{TFilterCondition{QStringLiteral("TIP"), QStringLiteral("="), fTip}};
    fInsertProcedure = QStringLiteral("SP_OZEL_KOD_DESCRIPTION_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_OZEL_KOD_DESCRIPTION_UPDATE;1");
    // A failed save shows the database's text alone.
    fFailureMessage.clear();

    auto *layout = new QGridLayout(pnlFields);
    // The "Zorunlu" marks are shown for stock items only. The other kind still gets its check
    // boxes, hidden but bound, so chkOzelKod has no null entries.
    const bool marks = fTip == QLatin1String("S");
    for (int n = 1; n <= 10; ++n) {
        layout->addWidget(new QLabel(QStringLiteral("Özel Kod %1").arg(n), pnlFields), n - 1, 0);
        QLineEdit *edit = new QLineEdit(pnlFields);
        edit->setObjectName(QStringLiteral("edtOzelKod%1").arg(n));
        // The longest default caption, "ÖZEL KOD 10", has 11 characters and fits.
        edit->setMaxLength(20);
        layout->addWidget(edit, n - 1, 1);
        QCheckBox *check = new QCheckBox(QStringLiteral("Zorunlu"), pnlFields);
        check->setObjectName(QStringLiteral("chkOzelKod%1").arg(n));
        check->setVisible(marks);
        layout->addWidget(check, n - 1, 2);
        // Slots count from 1 in names and columns but from 0 in the arrays: slot 10 is OZELKOD10
        // and edtOzelKod[9].
        edtOzelKod[n - 1] = edit;
        chkOzelKod[n - 1] = check;
        // A new row starts with the default captions; the marks stay as they were.
        Bind(edit, QStringLiteral("OZELKOD%1").arg(n))
            .Required(QStringLiteral("Özel Kod %1 Bilgisi Boş Geçilemez.!").arg(n))
            .Initial(DefaultOzelKodCaption(n));
        // The column name is the slot's caption column with CHECK added, such as OZELKOD3CHECK.
        Bind(check, QStringLiteral("OZELKOD%1CHECK").arg(n)).KeepOnClear();
    }
    layout->setColumnStretch(3, 1);
    fFirstField = edtOzelKod[0];

    spBrowse->SetProcedureName(QStringLiteral("SP_OZEL_KOD_DESCRIPTION_LIST;1"));
    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false}};
    // Only the captions are listed; the marks are seen on the fields alone.
    for (int n = 1; n <= 10; ++n)
        columns.push_back(
            TListColumn{QStringLiteral("OZELKOD%1").arg(n), QStringLiteral("Özel Kod %1").arg(n)});
    grdList->SetColumns(columns);
    btnSearch->setEnabled(false);

    // Runs after the loop has filled both arrays and bound the fields.
    FormCreate();
}

void TfrmOzelKodDescriptionTanim::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    TfrmKodTanim::spBrowseBeforeOpen(ABrowseSp);
    // Set after the base's own preparation and before the list opens, so the procedure returns
    // this kind's rows.
    ABrowseSp.ParamByName(QStringLiteral("@TIP")) = fTip;
}

void TfrmOzelKodDescriptionTanim::btnNewClick() {
    // The end of a save always shows the success alert here, whatever the
    // company's setting for a new record after a save says.
    if (fSaving) {
        // Without the project module there is no alert to show, but the call still ends here and
        // the saved captions stay on the form.
        if (dmdPrj)
            dmdPrj->AlertOk()->Show();
        return;
    }
    TfrmKodTanim::btnNewClick();
}

bool TfrmOzelKodDescriptionTanim::btnSaveClick() {
    // The flag tells btnNewClick that it is being called from inside a save. It has to be cleared
    // before returning, or the New button would only show the alert from then on.
    fSaving = true;
    const bool saved = TfrmKodTanim::btnSaveClick();
    fSaving = false;
    return saved;
}

// The row's kind is the form's, not a field's.
void TfrmOzelKodDescriptionTanim::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@TIP")) = fTip;
}

// "S" is compared literally in the base constructor, where it turns on the marks.
TfrmOzelKodDescriptionStokTanim::TfrmOzelKodDescriptionStokTanim(QWidget *parent,
                                                                 TConnection *AConn)
    : TfrmOzelKodDescriptionTanim(QStringLiteral("S"),
                                  QStringLiteral("frmOzelKodDescriptionStokTanim"),
                                  QStringLiteral("Stok Özel Kod Açıklamaları"), parent, AConn) {}

// Differs from the stock form only in its kind, name and title; with "C" the marks stay hidden.
TfrmOzelKodDescriptionCariTanim::TfrmOzelKodDescriptionCariTanim(QWidget *parent,
                                                                 TConnection *AConn)
    : TfrmOzelKodDescriptionTanim(QStringLiteral("C"),
                                  QStringLiteral("frmOzelKodDescriptionCariTanim"),
                                  QStringLiteral("Cari Özel Kod Açıklamaları"), parent, AConn) {}
