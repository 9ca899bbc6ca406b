#pragma once
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QString>
#include <QStringList>
#include <deque>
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
        SaveFileName
    };
    TKind kind;
    QString title;            // Question, InputBox and the file choosers
    QString text;             // the message, question or input prompt
    TMessageType type = mtOk; // Message only
    bool focusButton = true;  // Message only
    QStringList lines;        // Info; the filter and folder for the file choosers
};

// A prompt for tests: records every call in order and answers from queues the
// test fills beforehand. A question, input box or file chooser with nothing
// queued for it is a test failure; it is recorded (UnexpectedCalls) and
// answered with No, cancel or "".
class TScriptedPrompt : public TPrompt {
public:
    using TKind = TPromptCall::TKind;

    // The answers, used in the order given.
    void AnswerQuestion(bool yes) { fQuestions.push_back(yes); }
    void AnswerInput(std::optional<QString> value) { fInputs.push_back(std::move(value)); }
    void AnswerFile(const QString &fileName) { fFiles.push_back(fileName); }

    const std::vector<TPromptCall> &Calls() const { return fCalls; }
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
    int UnusedAnswers() const { return int(fQuestions.size() + fInputs.size() + fFiles.size()); }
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

private:
    QString ChooseFile(TKind kind, const QString &title, const QString &filter, const QString &dir);
    void Unexpected(const TPromptCall &call);

    std::vector<TPromptCall> fCalls;
    std::deque<bool> fQuestions;
    std::deque<std::optional<QString>> fInputs;
    std::deque<QString> fFiles;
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
