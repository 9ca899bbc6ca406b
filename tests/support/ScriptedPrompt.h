#pragma once
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One modal interaction as the code under test asked for it.
struct TPromptCall {
    enum class TKind {
        Message,
        SystemMessage,
        ErrorBox,
        Question,
        InputBox,
        Info,
        OpenFileName,
        SaveFileName,
        Modal
    };
    TKind kind;
    QString title;            // Question, InputBox, the file choosers; a modal's objectName
    QString text;             // the message, question or input prompt; a modal's caption
    TMessageType type = mtOk; // Message only
    bool focusButton = true;  // Message only
    QStringList lines;        // Info; the filter and folder for the file choosers
};

// A prompt for tests: records every call in order and answers from queues the
// test fills beforehand. A question, input box, file chooser or modal dialog
// with nothing queued for it is a test failure; it is recorded
// (UnexpectedCalls) and answered with No, cancel, "" or Rejected.
class TScriptedPrompt : public TPrompt {
public:
    using TKind = TPromptCall::TKind;
    // Works a modal list or dialog as the user would (fills it, picks a row,
    // confirms or closes it) and returns its result, instead of its event loop.
    using TModalAnswer = std::function<int(QDialog &dialog)>;

    // The answers, used in the order given.
    void AnswerQuestion(bool yes) { fQuestions.push_back(yes); }
    void AnswerInput(std::optional<QString> value) { fInputs.push_back(std::move(value)); }
    void AnswerFile(const QString &fileName) { fFiles.push_back(fileName); }
    // One answer per modal dialog, in order.
    void AnswerModal(TModalAnswer answer) { fModals.push_back(std::move(answer)); }
    // The answer for every modal dialog that finds no queued one; empty to stop.
    void AnswerEveryModal(TModalAnswer answer) { fEveryModal = std::move(answer); }

    // Every call but the modal dialogs, which are kept apart (ModalCalls), so
    // that a count of messages does not change when a form opens a list.
    const std::vector<TPromptCall> &Calls() const { return fCalls; }
    const std::vector<TPromptCall> &ModalCalls() const { return fModalCalls; }
    std::vector<TPromptCall> CallsOf(TKind kind) const;
    // The texts of the message window, the system message box and the error
    // box, in order.
    QStringList Messages() const;
    // The last of these; "" when there was none.
    QString LastMessage() const;
    // The type of the last message window; nothing when there was none.
    std::optional<TMessageType> LastMessageType() const;
    // Whether any recorded call's text or title contains text.
    bool Contains(const QString &text) const;
    // The calls that found no answer queued, as "kind: title / text".
    const QStringList &UnexpectedCalls() const { return fUnexpected; }
    // Answers queued but never asked for.
    int UnusedAnswers() const {
        return int(fQuestions.size() + fInputs.size() + fFiles.size() + fModals.size());
    }
    // Forgets the calls (not the queued answers).
    void ClearCalls();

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

private:
    QString ChooseFile(TKind kind, const QString &title, const QString &filter, const QString &dir);
    void Unexpected(const TPromptCall &call);

    std::vector<TPromptCall> fCalls;
    std::vector<TPromptCall> fModalCalls;
    std::deque<bool> fQuestions;
    std::deque<std::optional<QString>> fInputs;
    std::deque<QString> fFiles;
    std::deque<TModalAnswer> fModals;
    TModalAnswer fEveryModal;
    QStringList fUnexpected;
};

const char *KindName(TPromptCall::TKind kind);

// Installs a prompt for the lifetime of the scope and puts the previous one
// back. Without an argument it installs a scripted prompt of its own.
class TPromptScope {
public:
    TPromptScope();
    explicit TPromptScope(TPrompt &prompt);
    ~TPromptScope();
    TPromptScope(const TPromptScope &) = delete;
    TPromptScope &operator=(const TPromptScope &) = delete;

    // The scope's own scripted prompt (only with the default constructor).
    TScriptedPrompt &Scripted() { return *fOwn; }

private:
    std::unique_ptr<TScriptedPrompt> fOwn;
    TPrompt *fPrevious;
};
