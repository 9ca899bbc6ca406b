#pragma once
// What the benchmarks that save documents share: a prompt nobody answers (a
// bench that would show a message stops with it), a procedure call for the
// master data, and a prepared raw insert for the leg the save is held against.
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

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

// The procedure run with the values; its return value (the new row's ID).
inline qint64 BenchCall(TConnection &AConn, const char *AProc,
                        std::initializer_list<std::pair<const char *, QVariant>> AValues) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QLatin1String(AProc));
    sp.Parameters.Refresh();
    for (const auto &[name, value] : AValues)
        sp.ParamByName(QLatin1String(name)) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

// The prepared statement run with the values; the first column of its first
// row (a RETURNING ID), 0 when it returns none. A failure stops the bench.
inline qint64 RunPrepared(QSqlQuery &AQuery, std::initializer_list<QVariant> AValues) {
    for (const QVariant &v : AValues)
        AQuery.addBindValue(v);
    if (!AQuery.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(AQuery.lastError().text()));
        std::abort();
    }
    const qint64 id = AQuery.next() ? AQuery.value(0).toLongLong() : 0;
    AQuery.finish();
    return id;
}
