/*
 * Builds the entry form for automatic code definitions on top of TfrmTanim. The constructor
 * creates the controls, binds them to columns through fBindings, names the browse procedure and
 * its grid columns, and fills the user list before it calls FormCreate. A save passes the base
 * class first, then Validate, then SaveRecord, whose callback runs an insert or an update
 * procedure. The ticked users travel as one string of IDs: SelectedUserIDs writes it and TickUsers
 * reads it back.
 */
#include "shell/OtomatikKodTanim.h"
#include "core/db/DataSet.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/forms/ValueAdapters.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "shell/AdminToolsForms.h"
#include "shell/PrintTanim.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QSpinBox>

namespace {
// Limits both the text length of the number edit and the top of the Uzunluk range. Seventeen nines
// stay below the qint64 maximum of about 9.2e18, so digits that fit the edit convert without
// overflow. The validator pattern repeats 17 as a literal, so both must change together.
constexpr int kMaxDigits = 17;
constexpr int kDefaultUzunluk = 6;
constexpr int kDocumentForms = 1;

// The value of the number edit; 0 when it holds no number.
qint64 NumberOf(const QString &AText) {
    // Blank text, stray characters and values beyond qint64 leave ok false and end as 0, which
    // Validate refuses. Leading zeros are lost: "000042" gives 42.
    bool ok = false;
    const qint64 value = AText.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}
} // namespace

TfrmOtomatikKodTanim::TfrmOtomatikKodTanim(QWidget *parent, TConnection *AConn)
    : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmOtomatikKodTanim"));
    setWindowTitle(QStringLiteral("Otomatik Kod Tanımları"));
    fTableName = QStringLiteral("OTOMATIK_KOD");

    auto *layout = new QGridLayout(pnlFields);
    layout->addWidget(new QLabel(QStringLiteral("Belge Seri"), pnlFields), 0, 0);
    edtBelgeSeri = new QLineEdit(pnlFields);
    edtBelgeSeri->setObjectName(QStringLiteral("edtBelgeSeri"));
    edtBelgeSeri->setMaxLength(3);
    layout->addWidget(edtBelgeSeri, 0, 1);

    layout->addWidget(new QLabel(QStringLiteral("Form Adı"), pnlFields), 1, 0);
    edtFormAdi = new TLookupEdit(pnlFields);
    edtFormAdi->setObjectName(QStringLiteral("edtFormAdi"));
    edtFormAdi->setReadOnly(true);
    layout->addWidget(edtFormAdi, 1, 1);
    // Carries the chosen form's ID beside the visible name. The lookup binding pairs it with
    // FORMID, and Validate wants both edits filled.
    edtFormID = new QLineEdit(pnlFields);
    edtFormID->setObjectName(QStringLiteral("edtFormID"));
    edtFormID->setVisible(false);

    layout->addWidget(new QLabel(QStringLiteral("Belge No"), pnlFields), 2, 0);
    edtBelgeNo = new QLineEdit(pnlFields);
    edtBelgeNo->setObjectName(QStringLiteral("edtBelgeNo"));
    edtBelgeNo->setMaxLength(kMaxDigits);
    // An empty edit still satisfies this pattern, so Validate checks the number again at save
    // time.
    edtBelgeNo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,17}")), edtBelgeNo));
    layout->addWidget(edtBelgeNo, 2, 1);

    layout->addWidget(new QLabel(QStringLiteral("Uzunluk"), pnlFields), 3, 0);
    edtUzunluk = new QSpinBox(pnlFields);
    edtUzunluk->setObjectName(QStringLiteral("edtUzunluk"));
    edtUzunluk->setRange(1, kMaxDigits);
    layout->addWidget(edtUzunluk, 3, 1);

    layout->addWidget(new QLabel(QStringLiteral("Kullanıcılar"), pnlFields), 0, 2);
    lstUsers = new QListWidget(pnlFields);
    lstUsers->setObjectName(QStringLiteral("lstUsers"));
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself,
    // and the connection below opens popUsers.
    lstUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(lstUsers, 1, 2, 4, 1);
    auto *popUsers = new QMenu(lstUsers);
    popUsers->setObjectName(QStringLiteral("popUsers"));
    mnuTumunuSec = popUsers->addAction(QStringLiteral("Tümünü Seç"));
    mnuTumunuSec->setObjectName(QStringLiteral("mnuTumunuSec"));
    mnuSecimiTemizle = popUsers->addAction(QStringLiteral("Seçimi Temizle"));
    mnuSecimiTemizle->setObjectName(QStringLiteral("mnuSecimiTemizle"));
    connect(mnuTumunuSec, &QAction::triggered, this, [this] { SetAllTicked(true); });
    connect(mnuSecimiTemizle, &QAction::triggered, this, [this] { SetAllTicked(false); });
    connect(lstUsers, &QWidget::customContextMenuRequested, this,
            [this, popUsers](const QPoint &p) {
                // For a scrolling widget the signal gives the point in viewport coordinates, so
                // the viewport, not the list, has to map it to the screen.
                popUsers->popup(lstUsers->viewport()->mapToGlobal(p));
            });
    layout->setColumnStretch(2, 1);

    // The series goes without the spaces around it and the number as a
    // whole number; a new series starts at 1 for every user.
    Bind(edtBelgeSeri, QStringLiteral("SERI")).Adapt(TrimmedText());
    // Only the document forms have codes of their own.
    fBindings
        .AddLookup(edtFormAdi, QStringLiteral("FORM"), edtFormID, QStringLiteral("FORMID"),
                   &Connection())
        .Around([] { FormListTip() = kDocumentForms; }, [] { FormListTip() = -1; })
        .List<TfrmlstForms>(QStringLiteral("ACIKLAMA"));
    // Both directions go through NumberOf, so a stored "000123" is shown as 123 and blank text is
    // read as 0. The casts hold because this adapter is bound to edtBelgeNo alone.
    TValueAdapter number;
    number.Read = [](const QWidget *AControl) -> QVariant {
        return QString::number(NumberOf(static_cast<const QLineEdit *>(AControl)->text()));
    };
    number.Write = [](QWidget *AControl, const TField &AValue) {
        static_cast<QLineEdit *>(AControl)->setText(QString::number(NumberOf(AValue.AsString())));
    };
    Bind(edtBelgeNo, QStringLiteral("BELGEKODU"))
        .Adapt(std::move(number))
        .Initial(QStringLiteral("1"));
    Bind(edtUzunluk, QStringLiteral("UZUNLUK")).Initial(kDefaultUzunluk);
    // The list has no single value, so these functions ignore the control passed in and use the
    // form's own methods. Clearing ticks everybody, the same state in which FillUsers leaves the
    // list.
    TValueAdapter users;
    users.Read = [this](const QWidget *) -> QVariant { return SelectedUserIDs(); };
    users.Write = [this](QWidget *, const TField &AValue) { TickUsers(AValue.AsString()); };
    users.Clear = [this](QWidget *) { SetAllTicked(true); };
    Bind(lstUsers, QStringLiteral("USERIDS")).Adapt(std::move(users));

    spBrowse->SetProcedureName(QStringLiteral("SP_OTOMATIK_KOD_LIST;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("FORM"), QStringLiteral("Form Adı"), 250},
                         TListColumn{QStringLiteral("SERI"), QStringLiteral("Belge Seri"), 80},
                         TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge No"), 150},
                         TListColumn{QStringLiteral("UZUNLUK"), QStringLiteral("Uzunluk"), 70}});

    // Filled before FormCreate so that the list already has its items if that step touches the
    // bindings.
    FillUsers();
    FormCreate();
}

void TfrmOtomatikKodTanim::FillUsers() {
    lstUsers->clear();
    TQuery q(&Connection());
    q.SetSQL(QStringLiteral("SELECT ID, DESCRIPTION FROM TBL_USER_MAIN ORDER BY ID"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        auto *item =
            new QListWidgetItem(q.FieldByName(QStringLiteral("DESCRIPTION")).AsString(), lstUsers);
        // The ID is what SelectedUserIDs and TickUsers go by, so two users with the same
        // description stay distinct.
        item->setData(Qt::UserRole, q.FieldByName(QStringLiteral("ID")).AsInteger());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so the flag alone would
        // not show one.
        item->setCheckState(Qt::Checked);
    }
}

QString TfrmOtomatikKodTanim::SelectedUserIDs() const {
    // With users 1, 4 and 9 listed and 4 unticked the result is "1,9". With nobody ticked it is
    // empty, which Validate refuses.
    QStringList ids;
    for (int i = 0; i < lstUsers->count(); ++i)
        if (lstUsers->item(i)->checkState() == Qt::Checked)
            ids << QString::number(lstUsers->item(i)->data(Qt::UserRole).toInt());
    return ids.join(QLatin1Char(','));
}

void TfrmOtomatikKodTanim::TickUsers(const QString &AUserIDs) {
    // "1, x,9,9" gives the set 1 and 9: parts are trimmed, non-numbers skipped and duplicates
    // merged. An empty string yields no ID, so everybody ends up unticked.
    QSet<int> ids;
    for (const QString &entry : AUserIDs.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = entry.trimmed().toInt(&ok);
        if (ok)
            ids.insert(id);
    }
    // Each item is set either way, so no tick of the record shown before remains.
    for (int i = 0; i < lstUsers->count(); ++i)
        lstUsers->item(i)->setCheckState(ids.contains(lstUsers->item(i)->data(Qt::UserRole).toInt())
                                             ? Qt::Checked
                                             : Qt::Unchecked);
}

void TfrmOtomatikKodTanim::SetAllTicked(bool ATicked) {
    for (int i = 0; i < lstUsers->count(); ++i)
        lstUsers->item(i)->setCheckState(ATicked ? Qt::Checked : Qt::Unchecked);
}

void TfrmOtomatikKodTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    // Comes after the base step so that the focus ends here even if that step moves it.
    edtFormAdi->setFocus();
}

void TfrmOtomatikKodTanim::edtFormAdiLookup() {
    // Relies on the AddLookup for edtFormAdi in the constructor.
    fBindings.FindLookup(edtFormAdi)->Open();
}

QString TfrmOtomatikKodTanim::Validate() const {
    // Blank text counts as 0 here, so one test covers both an empty edit and a typed zero.
    if (NumberOf(edtBelgeNo->text()) <= 0)
        return QStringLiteral("Belge Numarası Sıfır Yada Sıfırdan Küçük Olamaz.!");
    if (edtFormID->text().trimmed().isEmpty() || edtFormAdi->text().trimmed().isEmpty())
        return QStringLiteral("Form Bilgisi Boş Geçilemez.!");
    if (edtUzunluk->value() <= 0)
        return QStringLiteral("Uzunluk Sıfır Yada Sıfırdan Küçük Olamaz.!");
    if (SelectedUserIDs().isEmpty())
        return QStringLiteral("Kullanıcı Seçimi Yapılmamış.!");
    return QString();
}

bool TfrmOtomatikKodTanim::btnSaveClick() {
    // The base class can stop the save before this form's own checks run.
    if (!TfrmTanim::btnSaveClick())
        return false;
    const QString refusal = Validate();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    return SaveRecord(QStringLiteral("Otomatik Kod Tanımı Kaydedilemedi.!\r\nHata : "), [this] {
        // An empty edtID marks a record that has not been stored yet.
        const bool isNew = edtID->text().isEmpty();
        spDo->SetProcedureName(isNew ? QStringLiteral("SP_OTOMATIK_KOD_INSERT;1")
                                     : QStringLiteral("SP_OTOMATIK_KOD_UPDATE;1"));
        // The order matters: the procedure name, its parameter list, the values, then the call.
        // The list is fetched on each save because the name may have changed between insert and
        // update.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}
