/*
 * Edits the rights of one user in two forms, one for the rights per form and one for the named
 * special rights, over a common base. The base copies SelectedUserID when it is constructed and
 * works with that copy from then on. A derived constructor sets the procedures, key column, fields
 * and grid columns, then calls Build, which reads the rows. Rows are changed singly by
 * btnSaveClick or all together by ApplyToAll. The search opens a lookup list that reads
 * SelectedUserID, and its choice comes back through OpenForUser.
 */
#include "shell/UserRights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

// The forms copy this once at construction, but the lookup lists read it at each opening, so it
// must still be right when a list opens.
int SelectedUserID = 0;

namespace {
// The edit is disabled, so it shows a bound value that the user can neither focus nor type over.
QLineEdit *ReadOnlyEdit(QWidget *AParent, const char *AName) {
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setEnabled(false);
    return edit;
}

QCheckBox *Check(QWidget *AParent, const char *AName, const QString &ACaption) {
    auto *box = new QCheckBox(ACaption, AParent);
    box->setObjectName(QLatin1String(AName));
    return box;
}
} // namespace

// ---------------------------------------------------------------------------

TfrmUserRightsBase::TfrmUserRightsBase(QWidget *parent, TConnection *AConn)
    : TfrmTanim(parent, AConn), fUserID(SelectedUserID) {}

// Separate from the constructor because the derived constructors, which run after it, first have
// to set the procedures, bindings and columns. It also creates pbApply, so a derived form can
// place the bar in its layout only after this call.
void TfrmUserRightsBase::Build() {
    fWhereCondition = {TFilterCondition{QStringLiteral("USERID"), QStringLiteral("="), fUserID}};
    pbApply = new QProgressBar(pnlFields);
    pbApply->setObjectName(QStringLiteral("pbApply"));
    pbApply->setValue(0);
    // The base reads the user's rows (see spBrowseBeforeOpen) and stands on the last one.
    FormCreate();
    // Has to follow FormCreate, so that any button state set there is overridden.
    DisableRowButtons();
}

void TfrmUserRightsBase::DisableRowButtons() {
    // Rows are made by the database and never added or deleted here.
    for (QPushButton *b : {btnNew, btnDelete, btnCancel, btnPrint, btnMail})
        b->setEnabled(false);
}

// Showing the form runs the base's code again, so the buttons are disabled a second time after it.
void TfrmUserRightsBase::FormShow() {
    TfrmTanim::FormShow();
    DisableRowButtons();
}

// The base goes first, so the edited user has the last word on @USERID.
void TfrmUserRightsBase::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    TfrmTanim::spBrowseBeforeOpen(ABrowseSp);
    ABrowseSp.ParamByName(QStringLiteral("@USERID")) = fUserID;
}

void TfrmUserRightsBase::OpenForUser(qint64 AID) {
    // Read again, as rows may have changed meanwhile; a row that is gone (or
    // none asked for) leaves the form on the last row.
    spBrowse->Close();
    // FindID takes the ID as text: 42 is passed as "42", while 0 or a negative number becomes an
    // empty string.
    FindID(AID > 0 ? QString::number(AID) : QString());
}

// There is no insert branch as in the group form: the rows exist already, so a save is always an
// update.
bool TfrmUserRightsBase::btnSaveClick() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    return SaveRecord(fFailureMessage, [this] {
        spDo->SetProcedureName(fUpdateProcedure);
        spDo->Parameters.Refresh();
        // Fills the parameters from the record before @USERID is set, so the form's own user
        // replaces whatever was put there.
        SetRecordParameters(*spDo);
        // The rows are the user's the form was opened for.
        spDo->ParamByName(QStringLiteral("@USERID")) = fUserID;
        spDo->ExecProc();
    });
}

void TfrmUserRightsBase::btnSearchClick() {
    // Another form may have changed the global since this one was created; the list would then
    // show the rows of a different user.
    SelectedUserID = fUserID;
    // The list has this form as its parent, yet the pointer deletes it on leaving the method, so
    // lists do not pile up with each search.
    std::unique_ptr<TfrmlstMain> list(CreateList());
    if (RunModal(*list) != QDialog::Accepted || list->csSubList().IsEmpty())
        return;
    // Refers to data inside the list, so it is valid only while the list lives.
    const TDataSet &chosen = list->csSubList();
    // RecNo counts from zero here. With three records, 2 stays 2, while 3 is past the end and
    // falls back to row 0.
    const int row = chosen.RecNo() < chosen.RecordCount() ? chosen.RecNo() : 0;
    const qint64 id = chosen.Value(row, QStringLiteral("ID")).AsLargeInt();
    try {
        OpenForUser(id);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// Runs the update procedure once for each row of the browse inside one transaction. The flags come
// from the fields, the ID and key from each row. After a commit or a rollback the browse is read
// again, so the grid shows what the database holds. A failure to read it again is reported but
// does not change the result.
bool TfrmUserRightsBase::ApplyToAll() {
    if (!spBrowse->Active() || spBrowse->IsEmpty())
        return false;
    TConnection &conn = Connection();
    // Kept so the form can return to the same row after the run; an empty ID text gives 0, which
    // leads to the last row.
    const qint64 remembered = edtID->text().toLongLong();
    TDataSet &rows = spBrowse->Data();
    rows.First();
    // One more than the number of rows: with 10 rows the maximum is 11 and the loop ends at 10, so
    // the bar is not full before the commit.
    pbApply->setMaximum(rows.RecordCount() + 1);
    pbApply->setValue(0);
    // Stops the grid from repainting during the run; it is switched on again below, after success
    // and after a database error alike.
    grdList->setUpdatesEnabled(false);
    bool ok = true;
    try {
        conn.BeginTrans();
        // Name and parameters are prepared once; the loop then changes only the three values that
        // differ or must be fixed for each row.
        spDo->SetProcedureName(fUpdateProcedure);
        spDo->Parameters.Refresh();
        // The flags are read once, from the fields; each row keeps its own
        // ID and key.
        fBindings.SetParameters(*spDo);
        for (int i = 0; i < rows.RecordCount(); ++i) {
            pbApply->setValue(i + 1);
            // Gives the bar a chance to repaint while the loop keeps the thread busy.
            QCoreApplication::processEvents();
            spDo->ParamByName(QStringLiteral("@ID")) = rows.Value(i, QStringLiteral("ID")).Value();
            spDo->ParamByName(QStringLiteral("@USERID")) = fUserID;
            // Builds the parameter name from the column, "FORMID" giving "@FORMID". The fields
            // have already put the shown row's key there: with key 5 on screen, the row with key 8
            // would be written under 5 without this line.
            spDo->ParamByName(QLatin1Char('@') + fKeyColumn) = rows.Value(i, fKeyColumn).Value();
            spDo->ExecProc();
        }
    } catch (const EDatabaseError &e) {
        ok = false;
        // BeginTrans itself can be what failed, and then there is nothing to roll back.
        if (conn.InTransaction())
            conn.RollbackTrans();
        Prompt().SystemMessage(QStringLiteral("Hata : ") + e.Message);
    }
    // The commit has its own error handling, because a failure here must also turn the result to
    // false and undo the run.
    if (ok && conn.InTransaction()) {
        try {
            conn.CommitTrans();
        } catch (const EDatabaseError &e) {
            ok = false;
            conn.RollbackTrans();
            Prompt().SystemMessage(QStringLiteral("Hata : ") + e.Message);
        }
    }
    pbApply->setValue(0);
    grdList->setUpdatesEnabled(true);
    try {
        // Closes and reopens the browse, which matters after a rollback too: the grid then shows
        // the unchanged rows.
        OpenForUser(remembered);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    return ok;
}

// ---------------------------------------------------------------------------

TfrmUserHakTanim::TfrmUserHakTanim(QWidget *parent, TConnection *AConn)
    : TfrmUserRightsBase(parent, AConn) {
    setObjectName(QStringLiteral("frmUserHakTanim"));
    setWindowTitle(QStringLiteral("Kullanıcı Hakları"));
    fTableName = QStringLiteral("USER_PERMISSION");
    fUpdateProcedure = QStringLiteral("SP_USER_PERMISSION_UPDATE;1");
    fFailureMessage = QStringLiteral("Kullanıcı Yetkileri Kaydedilemedi.!\r\nHata : ");
    // ApplyToAll reads this column from each browse row, so the browse procedure has to return
    // FORMID even though the grid has no column for it.
    fKeyColumn = QStringLiteral("FORMID");

    auto *layout = new QGridLayout(pnlFields);
    layout->addWidget(new QLabel(QStringLiteral("Kullanıcı Kodu"), pnlFields), 0, 0);
    edtUserCode = ReadOnlyEdit(pnlFields, "edtUserCode");
    layout->addWidget(edtUserCode, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Form Adı"), pnlFields), 1, 0);
    edtFormID = ReadOnlyEdit(pnlFields, "edtFormID");
    layout->addWidget(edtFormID, 1, 1);
    edtFormAdi = ReadOnlyEdit(pnlFields, "edtFormAdi");
    layout->addWidget(edtFormAdi, 1, 2);
    cbBrowse = Check(pnlFields, "cbBrowse", QStringLiteral("Görme"));
    cbInsert = Check(pnlFields, "cbInsert", QStringLiteral("Yeni Kayıt"));
    cbUpdate = Check(pnlFields, "cbUpdate", QStringLiteral("Düzenleme"));
    cbDelete = Check(pnlFields, "cbDelete", QStringLiteral("Silme"));
    cbPrint = Check(pnlFields, "cbPrint", QStringLiteral("Yazdırma"));
    int column = 0;
    // Puts the five boxes side by side in columns 0 to 4 of the third layout row.
    for (QCheckBox *box : {cbBrowse, cbInsert, cbUpdate, cbDelete, cbPrint})
        layout->addWidget(box, 2, column++);
    btnTumFormlaraUygula = new QPushButton(QStringLiteral("TÜM FORMLARA UYGULA"), pnlFields);
    btnTumFormlaraUygula->setObjectName(QStringLiteral("btnTumFormlaraUygula"));
    layout->addWidget(btnTumFormlaraUygula, 3, 0, 1, 2);
    connect(btnTumFormlaraUygula, &QPushButton::clicked, this, [this] { ApplyToAll(); });
    Bind(edtUserCode, QStringLiteral("USERCODE")).LoadOnly();
    // Not LoadOnly like the user code and form name beside it: FORMID is the row's key and a
    // parameter of the update procedure, although the user cannot edit it.
    Bind(edtFormID, QStringLiteral("FORMID"));
    Bind(edtFormAdi, QStringLiteral("FORM")).LoadOnly();
    Bind(cbBrowse, QStringLiteral("ISBROWSE"));
    Bind(cbInsert, QStringLiteral("ISINSERT"));
    Bind(cbUpdate, QStringLiteral("ISUPDATE"));
    Bind(cbDelete, QStringLiteral("ISDELETE"));
    Bind(cbPrint, QStringLiteral("ISPRINT"));

    spBrowse->SetProcedureName(QStringLiteral("SP_USER_PERMISSION_BROWSE;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("FORM"), QStringLiteral("Form Adı")},
                         TListColumn{QStringLiteral("ISBROWSE"), QStringLiteral("Görme")},
                         TListColumn{QStringLiteral("ISINSERT"), QStringLiteral("Yeni Kayıt")},
                         TListColumn{QStringLiteral("ISUPDATE"), QStringLiteral("Düzenleme")},
                         TListColumn{QStringLiteral("ISDELETE"), QStringLiteral("Silme")},
                         TListColumn{QStringLiteral("ISPRINT"), QStringLiteral("Yazdırma")}});
    Build();
    // Possible only now, since Build creates the bar; it spans the five columns of the check
    // boxes.
    layout->addWidget(pbApply, 4, 0, 1, 5);
}

TfrmUserHakTanim::~TfrmUserHakTanim() = default;

// The list works over the form's connection. The caller takes ownership, as btnSearchClick does
// with its unique_ptr.
TfrmlstMain *TfrmUserHakTanim::CreateList() {
    return new TfrmlstUserHak(this, &Connection());
}

// ---------------------------------------------------------------------------

TfrmUserOzelYetkiTanim::TfrmUserOzelYetkiTanim(QWidget *parent, TConnection *AConn)
    : TfrmUserRightsBase(parent, AConn) {
    setObjectName(QStringLiteral("frmUserOzelYetkiTanim"));
    setWindowTitle(QStringLiteral("Kullanıcı Özel Yetkileri"));
    fTableName = QStringLiteral("USER_SETTINGS_PERMISSION");
    fUpdateProcedure = QStringLiteral("SP_USER_SETTINGS_PERMISSION_UPDATE;1");
    fFailureMessage = QStringLiteral("Kullanıcı Özel Yetkileri Kaydedilemedi.!\r\nHata : ");
    // Serves ApplyToAll as "@SETTINGSID" and as the column read from each row, so the browse
    // procedure has to return it.
    fKeyColumn = QStringLiteral("SETTINGSID");

    auto *layout = new QGridLayout(pnlFields);
    layout->addWidget(new QLabel(QStringLiteral("Kullanıcı Kodu"), pnlFields), 0, 0);
    edtUserCode = ReadOnlyEdit(pnlFields, "edtUserCode");
    layout->addWidget(edtUserCode, 0, 1);
    edtSettingsID = ReadOnlyEdit(pnlFields, "edtSettingsID");
    // Holds the key for the binding without showing it. It is in no layout cell, so left visible
    // it would lie over the other fields.
    edtSettingsID->setVisible(false);
    layout->addWidget(new QLabel(QStringLiteral("Açıklama"), pnlFields), 1, 0);
    edtSettings = ReadOnlyEdit(pnlFields, "edtSettings");
    layout->addWidget(edtSettings, 1, 1);
    chkYetkili = Check(pnlFields, "chkYetkili", QStringLiteral("Yetkili"));
    layout->addWidget(chkYetkili, 2, 1);
    btnTumYetkilereUygula =
        new QPushButton(QStringLiteral("Bu Kullanıcıya Ait\r\nTüm Yetkilere Uygula"), pnlFields);
    btnTumYetkilereUygula->setObjectName(QStringLiteral("btnTumYetkilereUygula"));
    layout->addWidget(btnTumYetkilereUygula, 3, 1);
    connect(btnTumYetkilereUygula, &QPushButton::clicked, this, [this] { ApplyToAll(); });
    Bind(edtUserCode, QStringLiteral("USERCODE")).LoadOnly();
    // Sent with the update as the row's key, which is why the hidden edit exists and is not
    // LoadOnly.
    Bind(edtSettingsID, QStringLiteral("SETTINGSID"));
    Bind(edtSettings, QStringLiteral("DESCRIPTION")).LoadOnly();
    Bind(chkYetkili, QStringLiteral("VALUE")).Flag();

    spBrowse->SetProcedureName(QStringLiteral("SP_USER_SETTINGS_PERMISSION_BROWSE;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("DESCRIPTION"), QStringLiteral("Açıklama")},
                         TListColumn{QStringLiteral("VALUE"), QStringLiteral("Yetkili")}});
    Build();
    layout->addWidget(pbApply, 4, 0, 1, 2);
}

TfrmUserOzelYetkiTanim::~TfrmUserOzelYetkiTanim() = default;

TfrmlstMain *TfrmUserOzelYetkiTanim::CreateList() {
    return new TfrmlstUserOzelYetki(this, &Connection());
}

// ---------------------------------------------------------------------------

TfrmlstUserHak::TfrmlstUserHak(QWidget *parent, TConnection *AConn)
    : TfrmlstUserAdmin(QStringLiteral("frmlstUserHak"), QStringLiteral("Kullanıcı Hakları Listesi"),
                       QStringLiteral("SP_USER_PERMISSION_BROWSE;1"),
                       {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                        TListColumn{QStringLiteral("FORM"), QStringLiteral("FORM ADI"), 200},
                        TListColumn{QStringLiteral("ISBROWSE"), QStringLiteral("Görme")},
                        TListColumn{QStringLiteral("ISINSERT"), QStringLiteral("Yeni Kayıt")},
                        TListColumn{QStringLiteral("ISUPDATE"), QStringLiteral("Düzenleme")},
                        TListColumn{QStringLiteral("ISDELETE"), QStringLiteral("Silme")},
                        TListColumn{QStringLiteral("ISPRINT"), QStringLiteral("Yazdırma")}},
                       false, parent, AConn) {}

// Reads the global and not the form's copy, so whoever opens the list sets it first. The procedure
// is the one the rights form browses with, so an ID chosen here can be found there.
void TfrmlstUserHak::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstUserAdmin::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@USERID")) = SelectedUserID;
}

TfrmlstUserOzelYetki::TfrmlstUserOzelYetki(QWidget *parent, TConnection *AConn)
    : TfrmlstUserAdmin(
          QStringLiteral("frmlstUserOzelYetki"), QStringLiteral("Kullanıcı Özel Yetki Listesi"),
          QStringLiteral("SP_USER_SETTINGS_PERMISSION_BROWSE;1"),
          {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
           TListColumn{QStringLiteral("DESCRIPTION"), QStringLiteral("Açıklama"), 250}},
          false, parent, AConn) {}

// Same rule as in TfrmlstUserHak: SelectedUserID has to name the user before the list opens, and
// it is set after the base call so that it prevails.
void TfrmlstUserOzelYetki::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstUserAdmin::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@USERID")) = SelectedUserID;
}
