/*
 * Stands in for the user at every prompt: each call is recorded first and then, if it needs an
 * answer, served from the front of the queue for its sort. An empty queue goes through Unexpected,
 * which fails the running test but lets the code under test go on with a refusing answer. Modal
 * dialogs are recorded in a list of their own, so the searches over messages and texts don't see
 * them. TPromptScope puts such a prompt in place of the current one and restores that one at its
 * end.
 */
#include "tests/support/ScriptedPrompt.h"

#include <QDialog>
#include <gtest/gtest.h>

const char *KindName(TPromptCall::TKind kind) {
    switch (kind) {
    case TPromptCall::TKind::Message:
        return "Message";
    case TPromptCall::TKind::SystemMessage:
        return "SystemMessage";
    case TPromptCall::TKind::ErrorBox:
        return "ErrorBox";
    case TPromptCall::TKind::Question:
        return "Question";
    case TPromptCall::TKind::InputBox:
        return "InputBox";
    case TPromptCall::TKind::Info:
        return "Info";
    case TPromptCall::TKind::OpenFileName:
        return "OpenFileName";
    case TPromptCall::TKind::SaveFileName:
        return "SaveFileName";
    case TPromptCall::TKind::Modal:
        return "Modal";
    }
    return "?";
}

std::vector<TPromptCall> TScriptedPrompt::CallsOf(TKind kind) const {
    // Modal calls are never in fCalls, so a search there would find none.
    if (kind == TKind::Modal)
        return fModalCalls;
    std::vector<TPromptCall> result;
    for (const TPromptCall &c : fCalls)
        if (c.kind == kind)
            result.push_back(c);
    return result;
}

QStringList TScriptedPrompt::Messages() const {
    QStringList texts;
    for (const TPromptCall &c : fCalls)
        if (c.kind == TKind::Message || c.kind == TKind::SystemMessage || c.kind == TKind::ErrorBox)
            texts.append(c.text);
    return texts;
}

QString TScriptedPrompt::LastMessage() const {
    const QStringList texts = Messages();
    return texts.isEmpty() ? QString() : texts.last();
}

std::optional<TMessageType> TScriptedPrompt::LastMessageType() const {
    // Searches from the newest call back. System messages and error boxes are passed over,
    // although Messages lists them, so this type may belong to an earlier text than LastMessage
    // returns.
    for (auto it = fCalls.rbegin(); it != fCalls.rend(); ++it)
        if (it->kind == TKind::Message)
            return it->type;
    return std::nullopt;
}

bool TScriptedPrompt::Contains(const QString &text) const {
    for (const TPromptCall &c : fCalls) {
        if (c.text.contains(text) || c.title.contains(text))
            return true;
        // The lines hold more than Info's text: an input box's initial value and a file chooser's
        // filter and folder match here too.
        for (const QString &line : c.lines)
            if (line.contains(text))
                return true;
    }
    return false;
}

void TScriptedPrompt::ClearCalls() {
    // Queued answers and the answer for every modal stay, so a test can clear between two steps of
    // one script.
    fCalls.clear();
    fModalCalls.clear();
    fUnexpected.clear();
}

void TScriptedPrompt::Unexpected(const TPromptCall &call) {
    // A question titled "Delete" with the text "Sure?" becomes "Question: Delete / Sure?". The
    // three values are filled in by one arg call, so a "%1" inside a title or text stays as it is.
    const QString entry = QStringLiteral("%1: %2 / %3")
                              .arg(QLatin1String(KindName(call.kind)), call.title, call.text);
    fUnexpected.append(entry);
    // ADD_FAILURE marks the test as failed without leaving the function, so the caller still
    // returns its fallback answer.
    ADD_FAILURE() << "Unscripted prompt call " << entry.toStdString();
}

void TScriptedPrompt::Message(const QString &text, TMessageType type, bool focusButton) {
    fCalls.push_back({TKind::Message, {}, text, type, focusButton, {}});
}

void TScriptedPrompt::SystemMessage(const QString &text) {
    fCalls.push_back({TKind::SystemMessage, {}, text, mtOk, true, {}});
}

void TScriptedPrompt::ErrorBox(const QString &text) {
    fCalls.push_back({TKind::ErrorBox, {}, text, mtError, true, {}});
}

bool TScriptedPrompt::Question(const QString &title, const QString &text) {
    fCalls.push_back({TKind::Question, title, text, mtOk, true, {}});
    if (fQuestions.empty()) {
        Unexpected(fCalls.back());
        return false;
    }
    const bool answer = fQuestions.front();
    fQuestions.pop_front();
    return answer;
}

std::optional<QString> TScriptedPrompt::InputBox(const QString &title, const QString &prompt,
                                                 const QString &value) {
    // The value offered to the user is kept in lines, the prompt in text.
    fCalls.push_back({TKind::InputBox, title, prompt, mtOk, true, {value}});
    if (fInputs.empty()) {
        Unexpected(fCalls.back());
        return std::nullopt;
    }
    // A queued nullopt is a scripted cancel: the caller gets the same result as from an empty
    // queue, but no failure is raised.
    std::optional<QString> answer = fInputs.front();
    fInputs.pop_front();
    return answer;
}

void TScriptedPrompt::Info(const QStringList &lines) {
    // The joined text lets Contains find a passage that runs over a line break, while lines keeps
    // the entries apart.
    fCalls.push_back({TKind::Info, {}, lines.join(QLatin1Char('\n')), mtOk, true, lines});
}

QString TScriptedPrompt::ChooseFile(TKind kind, const QString &title, const QString &filter,
                                    const QString &dir) {
    fCalls.push_back({kind, title, {}, mtOk, true, {filter, dir}});
    // Open and save choosers draw from this one queue, so file names must be queued in the order
    // in which the two are asked for.
    if (fFiles.empty()) {
        Unexpected(fCalls.back());
        return QString();
    }
    const QString answer = fFiles.front();
    fFiles.pop_front();
    return answer;
}

QString TScriptedPrompt::OpenFileName(const QString &title, const QString &filter,
                                      const QString &dir) {
    return ChooseFile(TKind::OpenFileName, title, filter, dir);
}

QString TScriptedPrompt::SaveFileName(const QString &title, const QString &filter,
                                      const QString &dir) {
    return ChooseFile(TKind::SaveFileName, title, filter, dir);
}

int TScriptedPrompt::RunModal(QDialog &dialog) {
    // Recorded before the answer runs, so the title is the one the dialog had on opening, and a
    // dialog opened from within the answer comes after it.
    fModalCalls.push_back(
        {TKind::Modal, dialog.objectName(), dialog.windowTitle(), mtOk, true, {}});
    TModalAnswer answer;
    if (!fModals.empty()) {
        // The answer leaves the queue before it is called; a second dialog opened while it runs
        // therefore takes the next one.
        answer = std::move(fModals.front());
        fModals.pop_front();
    } else if (fEveryModal) {
        // Copied rather than moved, since it has to serve later dialogs as well.
        answer = fEveryModal;
    } else {
        Unexpected(fModalCalls.back());
        return QDialog::Rejected;
    }
    return answer(dialog);
}

// The current prompt is noted before SetPrompt replaces it.
TPromptScope::TPromptScope() : fOwn(std::make_unique<TScriptedPrompt>()), fPrevious(&Prompt()) {
    SetPrompt(fOwn.get());
}

TPromptScope::TPromptScope(TPrompt &prompt) : fPrevious(&Prompt()) {
    SetPrompt(&prompt);
}

TPromptScope::~TPromptScope() {
    // Runs before fOwn is destroyed, so the installed prompt is never a dead one. Nested scopes
    // must end in reverse order, as each restores the prompt it found.
    SetPrompt(fPrevious);
}
