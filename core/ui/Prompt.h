#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
enum TMessageType : int; // core/ui/Message.h

// Every modal interaction of the program goes through the installed prompt:
// the program uses the real dialogs, a test installs one that records what
// was shown and answers from a script, so that nothing ever waits for a user.
class TPrompt {
public:
    virtual ~TPrompt();
    // The message window (ShowMessageForm).
    virtual void Message(const QString &text, TMessageType type, bool focusButton) = 0;
    // The plain system message box (failures to open a connection).
    virtual void SystemMessage(const QString &text) = 0;
    // The application's standard error box: one OK button and the error icon.
    virtual void ErrorBox(const QString &text) = 0;
    // A Yes/No question; No is the default button. True for Yes.
    virtual bool Question(const QString &title, const QString &text) = 0;
    // A one-line input box starting with value; nothing when it was cancelled.
    virtual std::optional<QString> InputBox(const QString &title, const QString &prompt,
                                            const QString &value) = 0;
    // The info window, one line of the list per line.
    virtual void Info(const QStringList &lines) = 0;
    // The file choosers; filter in Qt's form ("Metin (*.txt);;Tümü (*)"). "" when
    // cancelled.
    virtual QString OpenFileName(const QString &title, const QString &filter,
                                 const QString &dir) = 0;
    virtual QString SaveFileName(const QString &title, const QString &filter,
                                 const QString &dir) = 0;
    // Runs a modal list or dialog the program made and returns its result
    // (QDialog::Accepted or Rejected, or what the dialog ended with). Every form
    // shows its modal lists and dialogs through here, so that a test can work
    // the dialog as a user would instead of waiting in its event loop. The
    // dialog is not freed here, even one that frees itself on closing.
    virtual int RunModal(QDialog &dialog) = 0;
};

// The real dialogs.
class TDialogPrompt : public TPrompt {
public:
    void Message(const QString &text, TMessageType type, bool focusButton) override;
    void SystemMessage(const QString &text) override;
    void ErrorBox(const QString &text) override;
    bool Question(const QString &title, const QString &text) override;
    std::optional<QString> InputBox(const QString &title, const QString &prompt,
                                    const QString &value) override;
    void Info(const QStringList &lines) override;
    QString OpenFileName(const QString &title, const QString &filter, const QString &dir) override;
    QString SaveFileName(const QString &title, const QString &filter, const QString &dir) override;
    int RunModal(QDialog &dialog) override;
};

// The installed prompt; the real dialogs unless another one was installed.
TPrompt &Prompt();
// Installs p (not owned); nullptr puts the real dialogs back.
void SetPrompt(TPrompt *p);

// Prompt().RunModal(ADialog), for the many forms that show lists and dialogs.
int RunModal(QDialog &ADialog);
