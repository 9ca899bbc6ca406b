#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class QLineEdit;
class QPushButton;
class QShowEvent;
class QSpinBox;
class TConnection;

// Automatic document codes: a new record whose code was left empty receives the
// series of its form and user followed by the running number, padded with "0"
// to the definition's length ("FA" + 125 at length 6 gives "FA000125").
//
// Taking a number and advancing the series is one step under a row lock, run in
// the transaction that saves the record: two workstations never receive the same
// code, and a save that fails returns the number with its rollback.

// A refusal of the code rules (a number or a length of 0 or less). Shown as an
// error; the save that wanted the code stops.
class EOtomatikKodError : public std::runtime_error {
public:
    explicit EOtomatikKodError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// The refusal texts.
QString OtomatikKodNumberError(); // "Belge Numarası Sıfır Yada Sıfırdan Küçük Olamaz.!"
QString OtomatikKodLengthError(); // "Uzunluk Sıfır Yada Sıfırdan Küçük Olamaz.!"

// The series followed by the number padded on the left with "0" to the length;
// a number with more digits than the length is not cut. EOtomatikKodError for a
// number, then for a length, of 0 or less.
QString CalculateOtomatikKod(const QString &ASeri, qint64 ABelgeNo, int AUzunluk);

// The number text of a definition ("BELGEKODU") as a number; 0 when it is none.
qint64 OtomatikKodNumber(const QString &ABelgeKodu);

// The definition that applies to a form and a user.
struct TOtomatikKodDef {
    qint64 ID = 0; // 0: no definition applies
    QString BelgeSeri;
    qint64 BelgeNo = 0; // the number the next code uses
    int Uzunluk = 0;

    bool Exists() const { return ID != 0; }
};

// "SP_OTOMATIK_KOD_BROWSE;1" for the form and the user, without a lock (to
// propose a code or to learn whether one would be taken). Database errors reach
// the caller as EDatabaseError.
TOtomatikKodDef ReadOtomatikKod(TConnection &AConn, int AFormID, int AUserID);

// What the picker leaves for the save to take.
struct TOtomatikKodChoice {
    qint64 ID = 0; // definition; 0 when none applied
    int FormID = -1;
    int UserID = 0;
    QString Seri;
    qint64 ProposedNo = 0; // the number the picker offered
    qint64 BelgeNo = 0;    // the number accepted (the user may have changed it)
    int Uzunluk = 0;
    QString Kod;           // the code the picker showed
    bool FreeCode = false; // the user typed a code of his own: the series is left alone
};

// The next code of a series definition for a form and a user, as a choice the
// save takes later.
TOtomatikKodChoice ChoiceOfDefinition(const TOtomatikKodDef &ADef, int AFormID, int AUserID);

// Takes the code of a choice inside the transaction open on AConn (or one of its
// own when none is open) and returns it. A free code is returned as it is and
// records nothing. Otherwise the definition row is locked; when the user kept the
// offered number, the number the series stands at now is used (another
// workstation may have taken the offered one meanwhile), else the number he
// chose; the series is advanced past it. EOtomatikKodError for the rules,
// EDatabaseError when the number cannot be recorded: the save must stop then.
QString TakeOtomatikKod(TConnection &AConn, const TOtomatikKodChoice &AChoice);

// The silent use of the definition forms: takes the next code of the form's
// series for the user in the transaction open on AConn (or one of its own).
// "" when no definition applies. Errors as above.
QString TakeOtomatikKod(TConnection &AConn, int AFormID, int AUserID);

// The picker dialog "Otomatik Kod". Setting the form ID loads the definition and
// computes the code; the user may accept it, change the number or type another
// code. "Tamam" validates and either records the number at once (RecordOnOk, on
// the dialog's connection and in its open transaction when there is one) or
// leaves the choice for the caller's save to take with TakeOtomatikKod.
class TfrmOtomatikKod : public QDialog {
    Q_OBJECT
public:
    // AConn defaults to the company connection.
    explicit TfrmOtomatikKod(TConnection *AConn = nullptr, QWidget *parent = nullptr);
    ~TfrmOtomatikKod() override;

    int FormID() const { return fFormID; }
    // Loads the definition for the logged-in user and computes the code; the
    // rules' refusal (a definition with number 0) is raised as EOtomatikKodError.
    void SetFormID(int AFormID);

    // The code from the edits; "" while they are being filled. EOtomatikKodError
    // for the rules.
    QString CalculateKod();

    // True (default): "Tamam" records the number used, as the dialog always did.
    // False: "Tamam" only accepts; the caller takes Choice() in its save.
    bool RecordOnOk = true;

    // The choice after "Tamam" (and what the edits say before it).
    TOtomatikKodChoice Choice() const;

    // Runs "Tamam" as the button does; true when the dialog was accepted. Errors
    // are shown through the prompt and leave the dialog open.
    bool btnOkClick();

    int fFormID = -1;
    QLineEdit *edtBelgeSeri;
    QLineEdit *edtBelgeNo;
    QSpinBox *edtUzunluk;
    QLineEdit *edtBelgeKodu;
    QLineEdit *edtID;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Recompute();

    TConnection *fConn;
    int fFillTag = 0; // 1 while the edits are filled from the definition
    qint64 fProposedNo = 0;
    int fUserID = 0;
};

// How a document form asks the user for an automatic code. The default shows
// TfrmOtomatikKod modally with RecordOnOk off on the company connection;
// nothing when the user cancels (the caller takes no code). The rules' refusals
// of the loaded definition reach the caller as EOtomatikKodError. Tests of other
// forms install their own answer.
class TOtomatikKodPicker {
public:
    virtual ~TOtomatikKodPicker() = default;
    virtual std::optional<TOtomatikKodChoice> Pick(int AFormID) = 0;
};
TOtomatikKodPicker &OtomatikKodPicker();
// nullptr restores the dialog.
void SetOtomatikKodPicker(TOtomatikKodPicker *APicker);

// Installs an answer for as long as it lives and then restores the previous picker.
class TOtomatikKodPickerScope : public TOtomatikKodPicker {
public:
    explicit TOtomatikKodPickerScope(
        std::function<std::optional<TOtomatikKodChoice>(int AFormID)> AAnswer);
    ~TOtomatikKodPickerScope() override;
    TOtomatikKodPickerScope(const TOtomatikKodPickerScope &) = delete;
    TOtomatikKodPickerScope &operator=(const TOtomatikKodPickerScope &) = delete;

    std::optional<TOtomatikKodChoice> Pick(int AFormID) override;
    const QList<int> &Asked() const { return fAsked; } // the form IDs, in order

private:
    std::function<std::optional<TOtomatikKodChoice>(int)> fAnswer;
    TOtomatikKodPicker *fPrevious;
    QList<int> fAsked;
};
