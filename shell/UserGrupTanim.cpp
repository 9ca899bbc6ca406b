/*
 * Provides a configurable lookup list, the user group list built on it, and the form that
 * maintains the groups. The list class takes its name, procedure and columns as constructor
 * arguments, so a derived list needs little more than those values. The group form binds one edit
 * to GRUPADI and browses with the same procedure as the group list. Saving runs the checks first
 * and then picks the insert or update procedure by the record's ID.
 */
#include "shell/UserGrupTanim.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmlstUserAdmin::TfrmlstUserAdmin(const QString &AName, const QString &ACaption,
                                   const QString &AProcedure,
                                   const std::vector<TListColumn> &AColumns, bool AMultiSelect,
                                   QWidget *parent, TConnection *AConn)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    setObjectName(AName);
    setWindowTitle(ACaption);
    // Without a connection argument spList keeps the one it already has.
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(AProcedure);
    for (const TListColumn &c : AColumns)
        AddColumn(c);
}

TfrmlstGrupUser::TfrmlstGrupUser(QWidget *parent, TConnection *AConn)
    : TfrmlstUserAdmin(
          QStringLiteral("frmlstGrupUser"), QStringLiteral("Kullanıcı Grup Listesi"),
          QStringLiteral("SP_USER_GRUP_LIST;1"),
          {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
           TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Kullanıcı Grup Adı"), 200}},
          false, parent, AConn) {}

TfrmUserGrupTanim::TfrmUserGrupTanim(QWidget *parent, TConnection *AConn)
    : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmUserGrupTanim"));
    setWindowTitle(QStringLiteral("Kullanıcı Grup Tanımları"));
    fTableName = QStringLiteral("USER_GRUP");

    auto *layout = new QGridLayout(pnlFields);
    layout->addWidget(new QLabel(QStringLiteral("Kullanıcı Grup Adı"), pnlFields), 0, 0);
    edtGrupAdi = new QLineEdit(pnlFields);
    edtGrupAdi->setObjectName(QStringLiteral("edtGrupAdi"));
    edtGrupAdi->setMaxLength(20);
    layout->addWidget(edtGrupAdi, 0, 1);
    // The text given here is what BoundRequiredError returns in btnSaveClick when the name is
    // blank.
    Bind(edtGrupAdi, QStringLiteral("GRUPADI"))
        .Required(QStringLiteral("Grup Adı Bilgisi Boş Geçilemez.!"));
    layout->setColumnStretch(2, 1);

    spBrowse->SetProcedureName(QStringLiteral("SP_USER_GRUP_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Kullanıcı Grup Adı")}});
    // Comes last because the table name, bindings, browse procedure and grid columns have to be in
    // place when the base starts the form.
    FormCreate();
}

void TfrmUserGrupTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    // Follows the base call, so the cursor ends in the name field once the base has prepared the
    // new record.
    edtGrupAdi->setFocus();
}

// Two checks come before any write: the base's own, then the required fields. Either one returns
// false with the database untouched.
bool TfrmUserGrupTanim::btnSaveClick() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    if (const QString refusal = BoundRequiredError(); !refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // The browse goes to the last group afterwards, not back to the edited one.
    SavedBookmark = QVariant();
    return SaveRecord(QStringLiteral("Grup Kaydedilemedi.!\r\nHata : "), [this] {
        // An empty ID marks a record not stored yet: "" runs SP_USER_GRUP_INSERT, while "12" runs
        // SP_USER_GRUP_UPDATE.
        const bool isNew = edtID->text().isEmpty();
        spDo->SetProcedureName(isNew ? QStringLiteral("SP_USER_GRUP_INSERT;1")
                                     : QStringLiteral("SP_USER_GRUP_UPDATE;1"));
        // spDo serves both procedures, so its parameters are fetched anew after the name is set
        // and before they are filled.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}
