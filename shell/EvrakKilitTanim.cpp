/*
 * Maintains the date range in which each document form is locked, either one record at a time or
 * for all forms at once. A single save fills empty dates, checks the required form and the order
 * of the dates, and then picks the insert or update procedure by whether the record has an ID. The
 * two bulk buttons share RunBulk, which asks first, runs one procedure in a transaction and then
 * reads the list again. The form itself is chosen from a lookup list that is narrowed by a
 * procedure parameter.
 */
#include "shell/EvrakKilitTanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/session/Module.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {
const QString kNoForm = QStringLiteral("Erak Adı Boş Geçilemez.!");
const QString kFirstAfterLast = QStringLiteral("İlk Tarih Son Tarihten Büyük Olamaz.!");
const QString kSaveFailed = QStringLiteral("Evrak Kilidi Kaydedilemedi.!\r\nHata : ");
const QString kApplyQuestion =
    QStringLiteral("Belirtilen Tarih Aralığındaki Kilit Tüm Evraklara Uygulanacaktır.\r\n\r\n"
                   "Devam Etmek İstiyor musunuz?");
// Ends in an open label because RunBulk appends the database's own message to it.
const QString kApplyFailed = QStringLiteral("Toplu Evrak Kilidi Kaydedilemedi.!\r\nHata : ");
const QString kRemoveQuestion =
    QStringLiteral("Belirtilen Tarih Aralığındaki Kilit Tüm Evraklardan Kaldırılacaktır.\r\n\r\n"
                   "Devam Etmek İstiyor musunuz?");
const QString kRemoveFailed = QStringLiteral("Toplu Evrak Kilidi Kaldırılamadı.!\r\nHata : ");
// The value given to the list procedure's @TIP parameter.
constexpr int kDocumentForms = 1;

// The form catalogue's list narrowed to the document forms: only those have
// dates to lock.
class TDocumentFormsList : public TfrmlstMain {
public:
    // A null AConn leaves spList on the connection it already has.
    TDocumentFormsList(QWidget *parent, TConnection *AConn)
        : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
        setObjectName(QStringLiteral("frmlstForms"));
        setWindowTitle(QStringLiteral("Form Listesi"));
        if (AConn)
            spList->SetConnection(AConn);
        spList->SetProcedureName(QStringLiteral("SP_FORMS_BROWSE;1"));
        AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 50, false, 1});
        AddColumn(TListColumn{QStringLiteral("FORMADI"), QStringLiteral("FORMADI"), 150, false, 1});
        AddColumn(TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Form Adı"), 300});
    }

protected:
    // Runs before each opening of the list. The filter is set after the base has done its part, so
    // the base cannot overwrite it, and a procedure without a @TIP parameter is simply opened
    // without it.
    void spListBeforeOpen(TStoredProc &DataSet) override {
        TfrmlstMain::spListBeforeOpen(DataSet);
        if (TParameter *p = DataSet.Parameters.FindParam(QStringLiteral("@TIP")))
            p->SetValue(kDocumentForms);
    }
};

// Caption in column 0 and edit in column 1; column 2 is left for the bulk buttons.
TDateEdit *AddDateEdit(QGridLayout *ALayout, const QString &AName, const QString &ACaption,
                       int ARow, QWidget *AParent) {
    ALayout->addWidget(new QLabel(ACaption, AParent), ARow, 0);
    auto *edit = new TDateEdit(AParent);
    edit->setObjectName(AName);
    ALayout->addWidget(edit, ARow, 1);
    return edit;
}

// Both bulk buttons share the first line of their text; ASecond is the line that tells them apart.
QPushButton *AddTwoLineButton(QGridLayout *ALayout, const QString &AName, const QString &ASecond,
                              int ARow, QWidget *AParent) {
    auto *button =
        new QPushButton(QStringLiteral("TARİH ARALIKLI EVRAK KİLİDİNİ\n") + ASecond, AParent);
    button->setObjectName(AName);
    ALayout->addWidget(button, ARow, 2);
    return button;
}
} // namespace

TfrmEvrakKilitTanim::TfrmEvrakKilitTanim(QWidget *parent, TConnection *AConn)
    : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmEvrakKilitTanim"));
    setWindowTitle(QStringLiteral("Evrak Kilit Tanımları"));
    fTableName = QStringLiteral("EVRAK_KILIT");

    auto *layout = new QGridLayout(pnlFields);
    layout->addWidget(new QLabel(QStringLiteral("Evrak Adı"), pnlFields), 0, 0);
    edtFormAdi = new TLookupEdit(pnlFields);
    edtFormAdi->setObjectName(QStringLiteral("edtFormAdi"));
    // The description belongs to the form catalogue; only the list sets it.
    edtFormAdi->setReadOnly(true);
    layout->addWidget(edtFormAdi, 0, 1);
    // Holds the ID that belongs to the name shown in edtFormAdi. It is in no layout and hidden, so
    // the user sees only the name.
    edtFormID = new QLineEdit(pnlFields);
    edtFormID->setObjectName(QStringLiteral("edtFormID"));
    edtFormID->hide();
    edtIlkTarih = AddDateEdit(layout, QStringLiteral("edtIlkTarih"), QStringLiteral("İlk Tarih"), 1,
                              pnlFields);
    edtSonTarih = AddDateEdit(layout, QStringLiteral("edtSonTarih"), QStringLiteral("Son Tarih"), 2,
                              pnlFields);
    btnAccept = AddTwoLineButton(layout, QStringLiteral("btnAccept"),
                                 QStringLiteral("TÜM EVRAKLAR İÇİN UYGULA"), 0, pnlFields);
    btnKaldir = AddTwoLineButton(layout, QStringLiteral("btnKaldir"),
                                 QStringLiteral("TÜM EVRAKLARDAN KALDIR"), 1, pnlFields);
    // The empty column 3 takes up the spare width, so the edits and buttons do not stretch with
    // the window.
    layout->setColumnStretch(3, 1);

    // The range stays for the next lock.
    fBindings
        .AddLookup(edtFormAdi, QStringLiteral("FORM"), edtFormID, QStringLiteral("FORMID"),
                   &Connection())
        .List(
            [](QWidget *AParent, TConnection *AConn) {
                // The factory returns a raw pointer, and ownership passes to the unique_ptr here.
                // The list also has a Qt parent, but a child deleted first removes itself from its
                // parent, so it is not deleted twice.
                return std::unique_ptr<TfrmlstMain>(CreateDocumentFormsList(AParent, AConn));
            },
            QStringLiteral("ACIKLAMA"))
        .RequiredName(kNoForm)
        .Required(kNoForm);
    Bind(edtIlkTarih, QStringLiteral("ILKTARIH")).KeepOnClear();
    Bind(edtSonTarih, QStringLiteral("SONTARIH")).KeepOnClear();
    // The lambda captures edit by value, since the loop variable is gone by the time the signal
    // fires.
    for (TDateEdit *edit : {edtIlkTarih, edtSonTarih})
        connect(edit, &TDateEdit::editingFinished, this, [this, edit] { edtTarihExit(edit); });
    connect(btnAccept, &QPushButton::clicked, this, [this] { btnAcceptClick(); });
    connect(btnKaldir, &QPushButton::clicked, this, [this] { btnKaldirClick(); });

    spBrowse->SetProcedureName(QStringLiteral("SP_EVRAK_KILIT_LIST;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("FORM"), QStringLiteral("Evrak Adı")},
                         TListColumn{QStringLiteral("ILKTARIH"), QStringLiteral("İlk Tarih")},
                         TListColumn{QStringLiteral("SONTARIH"), QStringLiteral("Son Tarih")}});

    // Today before the first record is read: a record shown on opening keeps
    // its own range, so saving it unchanged cannot move its lock to today.
    edtIlkTarih->SetDate(QDate::currentDate());
    edtSonTarih->SetDate(QDate::currentDate());
    // Last, because the bindings, the procedure, the columns and the starting dates must all be
    // set before the first record is read.
    FormCreate();
}

// After the base has prepared the new record, the focus goes to the form lookup, as the dates are
// already filled from the previous range.
void TfrmEvrakKilitTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    edtFormAdi->setFocus();
}

// A valid date is left as it is, and a null edit is ignored.
void TfrmEvrakKilitTanim::edtTarihExit(TDateEdit *AEdit) {
    if (AEdit && (AEdit->IsEmpty() || !AEdit->Date().isValid()))
        AEdit->SetDate(QDate::currentDate());
}

// The checks run in a fixed order and the first one to fail ends the save: the base's own check,
// the required form, then the order of the dates. Only after these is the database touched.
bool TfrmEvrakKilitTanim::btnSaveClick() {
    // A button press leaves the date edit first, so a save never sees an empty date.
    edtTarihExit(edtIlkTarih);
    edtTarihExit(edtSonTarih);
    if (!TfrmTanim::btnSaveClick())
        return false;
    QString error = BoundRequiredError();
    // Equal dates pass, giving a lock of a single day; a range from the 12th to the 10th is
    // refused. The test is skipped when a required field is already missing, so the user sees one
    // message at a time.
    if (error.isEmpty() && edtIlkTarih->Date() > edtSonTarih->Date())
        error = kFirstAfterLast;
    if (!error.isEmpty()) {
        Prompt().ErrorBox(error);
        return false;
    }
    return SaveRecord(kSaveFailed, [this] {
        // An empty edtID means that the record has not been stored yet, which selects the insert
        // procedure.
        const bool isNew = edtID->text().isEmpty();
        spDo->SetProcedureName(isNew ? QStringLiteral("SP_EVRAK_KILIT_INSERT;1")
                                     : QStringLiteral("SP_EVRAK_KILIT_UPDATE;1"));
        // The parameter list depends on the procedure, so it is read again after the name is set
        // and before any value is assigned.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}

void TfrmEvrakKilitTanim::RunBulk(const QString &AQuestion, const QString &AProcedure,
                                  const QString &AFailureMessage) {
    // Done before the question, so the dates on screen while the user decides are the ones that
    // will be sent.
    edtTarihExit(edtIlkTarih);
    edtTarihExit(edtSonTarih);
    if (!Prompt().Question(QStringLiteral("Uyarı"), AQuestion))
        return;
    TConnection &conn = Connection();
    try {
        conn.BeginTrans();
        spDo->SetProcedureName(AProcedure);
        spDo->Parameters.Refresh();
        spDo->ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date();
        spDo->ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date();
        spDo->ExecProc();
        conn.CommitTrans();
    } catch (const EDatabaseError &e) {
        // Rolled back before the message is shown, so the transaction does not stay open while the
        // user reads it.
        conn.RollbackTrans();
        Prompt().ErrorBox(AFailureMessage + e.Message);
        return;
    }
    // A try of its own, because the bulk change is already committed here. An error while reading
    // the list again is shown without AFailureMessage, which would wrongly say that the change had
    // failed; the success alert is skipped.
    try {
        spBrowse->Close();
        Navigation(ntLast);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    // The alert belongs to the data module; without one the work still counts as done, only
    // silently.
    if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

void TfrmEvrakKilitTanim::btnAcceptClick() {
    RunBulk(kApplyQuestion, QStringLiteral("SP_EVRAK_KILIT_TOPLU_INSERT_UPDATE;1"), kApplyFailed);
}

void TfrmEvrakKilitTanim::btnKaldirClick() {
    RunBulk(kRemoveQuestion, QStringLiteral("SP_EVRAK_KILIT_TOPLU_DELETE;1"), kRemoveFailed);
}

// The list class is local to this source file, so callers get it through its base type. The caller
// owns the returned object.
TfrmlstMain *CreateDocumentFormsList(QWidget *AParent, TConnection *AConn) {
    return new TDocumentFormsList(AParent, AConn);
}

// The name registered is the same as the object name set in the constructor.
void RegisterEvrakKilitForms() {
    RegisterForm<TfrmEvrakKilitTanim>(QStringLiteral("frmEvrakKilitTanim"));
}
