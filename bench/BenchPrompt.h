#pragma once
// The prompt of a benchmark that saves documents: nobody answers, and a
// bench that would show a message stops with it.
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <cstdio>
#include <cstdlib>

class TSilentPrompt : public TPrompt {
public:
    void Message(const QString &AText, TMessageType, bool) override { Fail(AText); }
    void SystemMessage(const QString &AText) override { Fail(AText); }
    void ErrorBox(const QString &AText) override { Fail(AText); }
    bool Question(const QString &, const QString &) override { return true; }
    std::optional<QString> InputBox(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
    void Info(const QStringList &) override {}
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    int RunModal(QDialog &) override { return 0; }
    [[noreturn]] static void Fail(const QString &AText) {
        std::fprintf(stderr, "%s\n", qPrintable(AText));
        std::abort();
    }
};
