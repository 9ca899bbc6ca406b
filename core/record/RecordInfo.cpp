/*
 * Reads who created and last changed a record, and when, and shows it in a read-only window.
 * ReadRecordInfo checks the table and ID, runs one query and returns texts ready for display; the
 * window copies them into its edits while it is being constructed. Database errors in that step
 * end up as text in the window, not as exceptions to its creator. ShowRecordInfo hands over to an
 * installed opener if there is one and otherwise runs the window modally.
 */
#include "core/record/RecordInfo.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/session/Module.h"
#include "core/text/Regional.h"
#include "core/ui/Prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Built on first use and returned by reference, so SetRecordInfoOpener and ShowRecordInfo work on
// the same object.
TRecordInfoOpener &OpenerSlot() {
    static TRecordInfoOpener opener;
    return opener;
}

// The window calls this inside its try block, so a closed connection is reported in the window
// like a failed query.
TConnection &CompanyConnection() {
    if (!dmdPrj || !dmdPrj->connDB)
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    return *dmdPrj->connDB;
}

// An unset date yields an empty text instead of an invalid one. The time follows the regional
// short date in 24-hour form, for example 14:07:09.
QString DateTimeText(const TField &AField) {
    const QDateTime dt = AField.AsDateTime();
    return dt.isValid() ? dt.toString(ShortDateFormat() + QStringLiteral(" HH:mm:ss")) : QString();
}

QLineEdit *ReadOnlyEdit(QWidget *parent, const char *name) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}
} // namespace

TRecordInfo ReadRecordInfo(TConnection &AConn, const QString &ATableName, const QString &AID) {
    // The name comes from the form and the ID from its record; neither is ever
    // put into the statement as it stands: the table must be a declared one and
    // the ID is bound.
    const QString name = QStringLiteral("TBL_") + ATableName.trimmed();
    // The prefix is added here, so callers pass the bare name: " X " becomes "TBL_X", while
    // "TBL_X" would be looked up as "TBL_TBL_X".
    const TTableDef *table = TSchema::Company().Table(name);
    if (!table)
        throw EDatabaseError(QStringLiteral("Tablo bulunamadı: %1").arg(name));
    bool ok = false;
    // The whole trimmed text must be a number: " 42 " gives 42, while "42a" and an empty text are
    // refused before any query runs.
    const qint64 id = AID.trimmed().toLongLong(&ok);
    if (!ok)
        throw EDatabaseError(QStringLiteral("Kayıt numarası geçersiz: '%1'").arg(AID));
    // A table name cannot be bound as a parameter, so the declared name from the schema is
    // inserted, not the caller's text. The users are joined twice because creator and changer may
    // differ. The joins are LEFT so that a record whose user is unset or no longer present still
    // gives its row, with that name missing.
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT T.ID, CRU.DESCRIPTION AS CREATEUSER, T.CREATEDATE, "
                       "CHU.DESCRIPTION AS CHANGEUSER, T.CHANGEDATE FROM %1 T "
                       "LEFT JOIN TBL_USER_MAIN CRU ON CRU.ID = T.CREATEUSERID "
                       "LEFT JOIN TBL_USER_MAIN CHU ON CHU.ID = T.CHANGEUSERID WHERE T.ID = ?")
            .arg(table->Name),
        {id});
    TRecordInfo info;
    // An ID without a record is no error: the caller gets five empty texts and no exception.
    if (rows.IsEmpty())
        return info;
    info.ID = rows.FieldByName(QStringLiteral("ID")).AsString();
    info.CreateUser = rows.FieldByName(QStringLiteral("CREATEUSER")).AsString();
    info.CreateDate = DateTimeText(rows.FieldByName(QStringLiteral("CREATEDATE")));
    info.ChangeUser = rows.FieldByName(QStringLiteral("CHANGEUSER")).AsString();
    info.ChangeDate = DateTimeText(rows.FieldByName(QStringLiteral("CHANGEDATE")));
    return info;
}

// Builds the widgets first and reads last, so that the edits exist when either the values or an
// error text has to be placed.
TfrmRecordInfo::TfrmRecordInfo(const QString &ATableName, const QString &AID, TConnection *AConn,
                               QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmRecordInfo"));
    setWindowTitle(QStringLiteral("Kayıt Bilgisi"));

    lblTitle = new QLabel(QStringLiteral("KAYIT BİLGİSİ"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    // font() gives a constant reference, so a copy is made bold and set back.
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    edtCreateUser = ReadOnlyEdit(this, "edtCreateUser");
    edtCreateDate = ReadOnlyEdit(this, "edtCreateDate");
    edtChangeUser = ReadOnlyEdit(this, "edtChangeUser");
    edtChangeDate = ReadOnlyEdit(this, "edtChangeDate");
    edtTableName = ReadOnlyEdit(this, "edtTableName");
    edtID = ReadOnlyEdit(this, "edtID");
    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Enter closes the window.
    btnOk->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kaydı Oluşturan Kullanıcı"), edtCreateUser);
    form->addRow(QStringLiteral("Kaydın Oluşturulma Tarihi"), edtCreateDate);
    form->addRow(QStringLiteral("Son Düzenleyen Kullanıcı"), edtChangeUser);
    form->addRow(QStringLiteral("Son Düzenlenme Tarihi"), edtChangeDate);
    form->addRow(QStringLiteral("Veritabanındaki Tablo Adı"), edtTableName);
    form->addRow(QStringLiteral("Veritabanındaki Tekil ID"), edtID);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lblTitle, 0, Qt::AlignHCenter);
    main->addLayout(form);
    main->addLayout(buttons);
    // The height is taken from sizeHint, so this has to follow the filling of the layouts.
    resize(460, sizeHint().height());
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    // Set ahead of the read so that the table name is visible even when reading fails.
    edtTableName->setText(QStringLiteral("TBL_") + ATableName);
    try {
        // The result is complete before an edit is touched, so a failed read cannot leave values
        // half filled in.
        const TRecordInfo info =
            ReadRecordInfo(AConn ? *AConn : CompanyConnection(), ATableName, AID);
        edtID->setText(info.ID);
        edtCreateUser->setText(info.CreateUser);
        edtCreateDate->setText(info.CreateDate);
        edtChangeUser->setText(info.ChangeUser);
        edtChangeDate->setText(info.ChangeDate);
    } catch (const EDatabaseError &e) {
        // The first edit of the form doubles as the place for the error text; edtID and the other
        // result edits stay empty.
        edtCreateUser->setText(e.Message);
    }
}

TfrmRecordInfo::~TfrmRecordInfo() = default;

void SetRecordInfoOpener(TRecordInfoOpener AOpener) {
    OpenerSlot() = std::move(AOpener);
}

// The window lives on the stack, and RunModal has to return before it is destroyed. Without an
// opener it uses the company connection, since none is passed.
void ShowRecordInfo(const QString &ATableName, const QString &AID) {
    if (const TRecordInfoOpener &opener = OpenerSlot()) {
        opener(ATableName, AID);
        return;
    }
    TfrmRecordInfo window(ATableName, AID);
    RunModal(window);
}
