/*
 * Turns a form's and user's series definition into a document code such as "FA000125" and records
 * the number used. A definition is first read without a lock to make a proposal, which travels as
 * a TOtomatikKodChoice either through the dialog or directly from the silent TakeOtomatikKod. Take
 * then settles it: inside a transaction it locks the definition row, picks the final number,
 * builds the code and hands the number to the recording procedure. Document forms reach the dialog
 * through a replaceable global picker, gPicker, which scopes swap and restore.
 */
#include "core/record/OtomatikKod.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {
// The number edit takes whole numbers of up to 17 digits; the length spans the same.
constexpr int kMaxDigits = 17;

// The installed picker, not owned here; null means OtomatikKodPicker falls back to the dialog.
TOtomatikKodPicker *gPicker = nullptr;

TConnection &CompanyConnection() {
    if (!dmdPrj || !dmdPrj->connDB)
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    return *dmdPrj->connDB;
}

int LoggedInUserID(const TConnection &AConn) {
    return CurrentUser ? CurrentUser->fUserID : AConn.Session().UserID;
}

// The definition row as it stands now, locked until the transaction ends.
struct TLockedDef {
    QString Seri;
    qint64 BelgeNo = 0;
    int Uzunluk = 0;
};
// The unlocked read behind a proposal may be stale, so Take reads the row again here and trusts
// only these values. The row's values are copied into the struct before the query is finished. A
// definition deleted since the proposal raises EDatabaseError, so no code is made up for it.
TLockedDef LockDefinition(TConnection &AConn, qint64 AID) {
    QSqlQuery &q = AConn.Exec(
        QStringLiteral("SELECT SERI, BELGEKODU, UZUNLUK FROM TBL_OTOMATIK_KOD WHERE ID = ?") +
            AConn.ForUpdate(),
        {AID});
    if (!q.next()) {
        q.finish();
        throw EDatabaseError(QStringLiteral("Otomatik kod tanımı bulunamadı (ID %1).").arg(AID));
    }
    TLockedDef def{q.value(0).toString(), OtomatikKodNumber(q.value(1).toString()),
                   q.value(2).toInt()};
    q.finish();
    return def;
}

// The number passed is the one the code has just used, not the next one. With ID 0 the "@ID"
// parameter is left unassigned rather than sent as 0.
void RecordNumber(TConnection &AConn, const TOtomatikKodChoice &AChoice, const QString &ASeri,
                  qint64 ABelgeNo, int AUzunluk) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_OTOMATIK_KOD_INSERT_UPDATE;1"));
    sp.Parameters.Refresh();
    if (AChoice.ID != 0)
        sp.ParamByName(QStringLiteral("@ID")) = AChoice.ID;
    sp.ParamByName(QStringLiteral("@FORMID")) = AChoice.FormID;
    sp.ParamByName(QStringLiteral("@USERIDS")) = QString::number(AChoice.UserID);
    sp.ParamByName(QStringLiteral("@SERI")) = ASeri.trimmed();
    sp.ParamByName(QStringLiteral("@BELGEKODU")) = QString::number(ABelgeNo);
    sp.ParamByName(QStringLiteral("@UZUNLUK")) = AUzunluk;
    sp.ExecProc();
}
} // namespace

QString OtomatikKodNumberError() {
    return QStringLiteral("Belge Numarası Sıfır Yada Sıfırdan Küçük Olamaz.!");
}

QString OtomatikKodLengthError() {
    return QStringLiteral("Uzunluk Sıfır Yada Sıfırdan Küçük Olamaz.!");
}

// The length counts the digits only, not the series: "A", 7 and 3 give "A007", while "A", 1234 and
// 3 give "A1234". When both number and length are bad, the number's refusal is the one raised.
QString CalculateOtomatikKod(const QString &ASeri, qint64 ABelgeNo, int AUzunluk) {
    if (ABelgeNo <= 0)
        throw EOtomatikKodError(OtomatikKodNumberError());
    if (AUzunluk <= 0)
        throw EOtomatikKodError(OtomatikKodLengthError());
    return ASeri + QString::number(ABelgeNo).rightJustified(AUzunluk, QLatin1Char('0'));
}

// Empty, non-numeric and overflowing texts all become 0, which CalculateOtomatikKod later refuses.
// "-5" parses as -5 and is refused there too, so callers need no check of their own.
qint64 OtomatikKodNumber(const QString &ABelgeKodu) {
    bool ok = false;
    const qint64 value = ABelgeKodu.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

TOtomatikKodDef ReadOtomatikKod(TConnection &AConn, int AFormID, int AUserID) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_OTOMATIK_KOD_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@FORMID")) = AFormID;
    sp.ParamByName(QStringLiteral("@USERID")) = AUserID;
    sp.Open();
    TOtomatikKodDef def;
    // No row leaves the default definition, whose ID of 0 makes Exists() false. Its number is 0 as
    // well, so computing a code from it raises EOtomatikKodError.
    if (sp.IsEmpty())
        return def;
    def.ID = sp.FieldByName(QStringLiteral("ID")).AsLargeInt();
    def.BelgeSeri = sp.FieldByName(QStringLiteral("BELGESERI")).AsString();
    def.BelgeNo = OtomatikKodNumber(sp.FieldByName(QStringLiteral("BELGEKODU")).AsString());
    def.Uzunluk = sp.FieldByName(QStringLiteral("UZUNLUK")).AsInteger();
    return def;
}

namespace {
// What was really taken, so that the dialog can show a number other than the one offered. BelgeNo
// stays 0 for a free code.
struct TTaken {
    QString Kod;
    qint64 BelgeNo = 0;
};

// With a definition, the series and length of the locked row replace those of the choice. Example:
// 125 was offered and the row now stands at 127. A user who kept 125 gets 127; a user who typed
// 200 gets 200. With ID 0 there is no row to lock and the choice's own values are used.
TTaken Take(TConnection &AConn, const TOtomatikKodChoice &AChoice) {
    if (AChoice.FreeCode)
        return {AChoice.Kod, 0};
    TTransactionScope tr(AConn);
    QString seri = AChoice.Seri;
    qint64 number = AChoice.BelgeNo;
    int uzunluk = AChoice.Uzunluk;
    if (AChoice.ID != 0) {
        const TLockedDef def = LockDefinition(AConn, AChoice.ID);
        seri = def.Seri;
        uzunluk = def.Uzunluk;
        // The offered number is only a proposal: once the row is locked the
        // series says which number is still free.
        if (AChoice.BelgeNo == AChoice.ProposedNo)
            number = def.BelgeNo;
    }
    // Computed before recording, so that a number or length of 0 or less throws before the
    // procedure is called.
    TTaken taken{CalculateOtomatikKod(seri, number, uzunluk), number};
    RecordNumber(AConn, AChoice, seri, number, uzunluk);
    tr.Commit();
    return taken;
}
} // namespace

QString TakeOtomatikKod(TConnection &AConn, const TOtomatikKodChoice &AChoice) {
    return Take(AConn, AChoice).Kod;
}

// The outer transaction spans both the read and the take. The choice has equal ProposedNo and
// BelgeNo and FreeCode off, so Take uses the number found under the lock even if this first read
// was already out of date.
QString TakeOtomatikKod(TConnection &AConn, int AFormID, int AUserID) {
    TTransactionScope tr(AConn);
    const TOtomatikKodDef def = ReadOtomatikKod(AConn, AFormID, AUserID);
    if (!def.Exists()) {
        tr.Commit();
        return QString();
    }
    TOtomatikKodChoice choice;
    choice.ID = def.ID;
    choice.FormID = AFormID;
    choice.UserID = AUserID;
    choice.Seri = def.BelgeSeri;
    choice.ProposedNo = def.BelgeNo;
    choice.BelgeNo = def.BelgeNo;
    choice.Uzunluk = def.Uzunluk;
    const QString kod = TakeOtomatikKod(AConn, choice);
    tr.Commit();
    return kod;
}

// ---------------------------------------------------------------------------
// TfrmOtomatikKod

TfrmOtomatikKod::TfrmOtomatikKod(TConnection *AConn, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      fConn(AConn ? AConn : &CompanyConnection()) {
    setObjectName(QStringLiteral("frmOtomatikKod"));
    setWindowTitle(QStringLiteral("Otomatik Kod"));
    fUserID = LoggedInUserID(*fConn);

    edtBelgeSeri = new QLineEdit(this);
    edtBelgeSeri->setObjectName(QStringLiteral("edtBelgeSeri"));
    edtBelgeSeri->setMaxLength(3);
    // The series comes from the definition alone; the user can change only the number and the
    // final code.
    edtBelgeSeri->setEnabled(false);

    edtBelgeNo = new QLineEdit(this);
    edtBelgeNo->setObjectName(QStringLiteral("edtBelgeNo"));
    edtBelgeNo->setMaxLength(kMaxDigits);
    edtBelgeNo->setAlignment(Qt::AlignRight);
    // Digits only, and at most 17 of them, so a typed number always fits in a qint64.
    edtBelgeNo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxDigits)), edtBelgeNo));

    edtUzunluk = new QSpinBox(this);
    edtUzunluk->setObjectName(QStringLiteral("edtUzunluk"));
    // 0 stays visible, so that a broken definition is refused rather than mended.
    edtUzunluk->setRange(0, kMaxDigits);
    edtUzunluk->setEnabled(false);

    edtBelgeKodu = new QLineEdit(this);
    edtBelgeKodu->setObjectName(QStringLiteral("edtBelgeKodu"));

    // Hidden carrier of the definition's ID. An empty text means no definition, and Choice() reads
    // it back as 0.
    edtID = new QLineEdit(this);
    edtID->setObjectName(QStringLiteral("edtID"));
    edtID->hide();

    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("İptal"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Belge Seri"), edtBelgeSeri);
    form->addRow(QStringLiteral("Belge No"), edtBelgeNo);
    form->addRow(QStringLiteral("Uzunluk"), edtUzunluk);
    form->addRow(QStringLiteral("Belge Kodu"), edtBelgeKodu);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(edtID);
    main->addLayout(buttons);

    // Any change of series, number or length rewrites the code edit, including a code the user
    // typed there. The code edit itself has no such connection, so a typed code stays as long as
    // the other three are left alone.
    connect(edtBelgeSeri, &QLineEdit::textChanged, this, [this] { Recompute(); });
    connect(edtBelgeNo, &QLineEdit::textChanged, this, [this] { Recompute(); });
    connect(edtUzunluk, &QSpinBox::valueChanged, this, [this] { Recompute(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmOtomatikKod::~TfrmOtomatikKod() = default;

void TfrmOtomatikKod::SetFormID(int AFormID) {
    fFormID = AFormID;
    const TOtomatikKodDef def = ReadOtomatikKod(*fConn, AFormID, fUserID);
    // Each edit below fires Recompute; the tag holds it back until all three hold values of the
    // same definition. It must be 0 again before CalculateKod, which returns "" while it is 1.
    // That last call throws when no definition applies, because the number is then 0.
    fFillTag = 1;
    edtBelgeSeri->setText(def.BelgeSeri);
    edtBelgeNo->setText(QString::number(def.BelgeNo));
    edtUzunluk->setValue(def.Uzunluk);
    edtID->setText(def.Exists() ? QString::number(def.ID) : QString());
    fFillTag = 0;
    fProposedNo = def.BelgeNo;
    edtBelgeKodu->setText(CalculateKod());
}

QString TfrmOtomatikKod::CalculateKod() {
    if (fFillTag == 1)
        return QString();
    return CalculateOtomatikKod(edtBelgeSeri->text(), OtomatikKodNumber(edtBelgeNo->text()),
                                edtUzunluk->value());
}

void TfrmOtomatikKod::Recompute() {
    if (fFillTag == 1)
        return;
    // While the number is being typed it may pass through an empty or zero
    // text; the refusal waits for "Tamam" instead of interrupting every key.
    try {
        edtBelgeKodu->setText(CalculateKod());
    } catch (const EOtomatikKodError &) {
        edtBelgeKodu->clear();
    }
}

TOtomatikKodChoice TfrmOtomatikKod::Choice() const {
    TOtomatikKodChoice c;
    c.ID = edtID->text().trimmed().toLongLong();
    c.FormID = fFormID;
    c.UserID = fUserID;
    c.Seri = edtBelgeSeri->text();
    c.ProposedNo = fProposedNo;
    c.BelgeNo = OtomatikKodNumber(edtBelgeNo->text());
    c.Uzunluk = edtUzunluk->value();
    c.Kod = edtBelgeKodu->text();
    // A code counts as the user's own when it differs from what the edits compute: with "FA", 125
    // and 6, "FA000125" is not free but "FA-X" is. When the edits break the rules FreeCode stays
    // false, so taking the choice raises the refusal instead of accepting the text.
    try {
        c.FreeCode = c.Kod != CalculateOtomatikKod(c.Seri, c.BelgeNo, c.Uzunluk);
    } catch (const EOtomatikKodError &) {
        c.FreeCode = false;
    }
    return c;
}

// The number and length are checked first, even when the user typed a code of his own. Only an
// unchanged computed code with RecordOnOk on goes to the database; the other cases just accept.
bool TfrmOtomatikKod::btnOkClick() {
    QString computed;
    try {
        computed = CalculateOtomatikKod(edtBelgeSeri->text(), OtomatikKodNumber(edtBelgeNo->text()),
                                        edtUzunluk->value());
    } catch (const EOtomatikKodError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    if (edtBelgeKodu->text() != computed || !RecordOnOk) {
        accept();
        return true;
    }
    try {
        const TTaken taken = Take(*fConn, Choice());
        // The edits are updated before accept() so that a caller reading them finds the code
        // really recorded. The tag keeps the number's change from recomputing the code with the
        // series and length still shown.
        if (taken.Kod != edtBelgeKodu->text()) {
            // Another workstation took the offered number meanwhile.
            fFillTag = 1;
            edtBelgeNo->setText(QString::number(taken.BelgeNo));
            fFillTag = 0;
            edtBelgeKodu->setText(taken.Kod);
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(QStringLiteral("Otomatik Kod Arttırımı Sırasında Hata : ") + e.Message);
        return false;
    } catch (const EOtomatikKodError &e) {
        Prompt().ErrorBox(QStringLiteral("Otomatik Kod Arttırımı Sırasında Hata : ") + e.Message);
        return false;
    }
    accept();
    return true;
}

// With the focus on "Tamam", Enter takes the offered code at once.
void TfrmOtomatikKod::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    btnOk->setFocus();
}

// ---------------------------------------------------------------------------
// The picker of the document forms

namespace {
class TDialogPicker : public TOtomatikKodPicker {
public:
    std::optional<TOtomatikKodChoice> Pick(int AFormID) override {
        // Each request gets a fresh dialog on the company connection. Errors from opening it or
        // from SetFormID leave Pick before anything is shown, so they reach the caller and are not
        // mistaken for a cancel.
        TfrmOtomatikKod dialog;
        dialog.RecordOnOk = false;
        dialog.SetFormID(AFormID);
        if (RunModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        return dialog.Choice();
    }
};
} // namespace

TOtomatikKodPicker &OtomatikKodPicker() {
    static TDialogPicker dialogPicker;
    return gPicker ? *gPicker : dialogPicker;
}

void SetOtomatikKodPicker(TOtomatikKodPicker *APicker) {
    gPicker = APicker;
}

// The previous picker is saved before this one replaces it, which lets scopes nest. They must end
// in reverse order of creation: if the outer one ended first, the inner one would later put back a
// pointer to a destroyed object.
TOtomatikKodPickerScope::TOtomatikKodPickerScope(
    std::function<std::optional<TOtomatikKodChoice>(int AFormID)> AAnswer)
    : fAnswer(std::move(AAnswer)), fPrevious(gPicker) {
    gPicker = this;
}

TOtomatikKodPickerScope::~TOtomatikKodPickerScope() {
    gPicker = fPrevious;
}

// The form ID is logged before the answer runs, so a request shows in Asked() even if the answer
// throws. Without an answer function the result is the same as a cancel.
std::optional<TOtomatikKodChoice> TOtomatikKodPickerScope::Pick(int AFormID) {
    fAsked.append(AFormID);
    return fAnswer ? fAnswer(AFormID) : std::nullopt;
}

// ProposedNo and BelgeNo are equal, which marks the offer as kept and lets Take move on to the
// number the series stands at by then. Kod is therefore only a preview and the code taken may
// differ. A definition with number or length 0, including an empty one, raises EOtomatikKodError.
TOtomatikKodChoice ChoiceOfDefinition(const TOtomatikKodDef &ADef, int AFormID, int AUserID) {
    TOtomatikKodChoice choice;
    choice.ID = ADef.ID;
    choice.FormID = AFormID;
    choice.UserID = AUserID;
    choice.Seri = ADef.BelgeSeri;
    choice.ProposedNo = ADef.BelgeNo;
    choice.BelgeNo = ADef.BelgeNo;
    choice.Uzunluk = ADef.Uzunluk;
    choice.Kod = CalculateOtomatikKod(ADef.BelgeSeri, ADef.BelgeNo, ADef.Uzunluk);
    return choice;
}
