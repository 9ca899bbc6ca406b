#pragma once
#include "core/reportgrid/ReportGridModel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class QProgressBar;
class QWidget;
class TConnection;
struct sqlite3;

// One run of a report, from the procedure call to the filled grid. Everything
// runs on the window's thread (the data module is not re-entrant), so the run
// lets the window paint from time to time and keeps everything else out:
// while it lives, only the cancel button takes mouse and key input and no
// window closes; while the database works on an SQLite statement no timer
// fires and no network event is handled either (either could use the
// connection in the middle of the statement; they come after it). Calls
// already queued for the event loop are still delivered then: the program
// queues none that reach the database.
//
// Cancelling sets a flag the grid's progress callback reads between chunks of
// rows. During an SQLite statement it also stops the statement itself: the
// statement's progress handler (SQLite's own way to interrupt a statement of
// this thread) answers "interrupt" at its next call, so the procedure fails
// with SQLite's "interrupted" error. PostgreSQL statements run to their end;
// the window does not paint until then.
class TReportRun : public QObject {
    Q_OBJECT
public:
    // ABar, when given, moves while a statement runs.
    TReportRun(QWidget *ACancelButton, TConnection *AConn, QProgressBar *ABar = nullptr,
               QObject *parent = nullptr);
    ~TReportRun() override;

    bool Cancelled() const { return fCancelled; }
    void Cancel();

    // Runs AQuery (opening a procedure); on SQLite the window paints and the
    // cancel button works while the statement runs.
    void Query(const std::function<void()> &AQuery);
    // The progress callback for filling and grouping the grid: moves ABar
    // (when given), lets the window paint, false once cancelled.
    TReportProgress Progress(QProgressBar *ABar);
    // Lets pending events through, at most every few milliseconds unless forced.
    void Pump(bool AForce = false);

    // The SQLite connection handle, nullptr for other databases.
    static sqlite3 *SqliteHandle(TConnection *AConn);

    // The run in progress, nullptr when none is.
    static TReportRun *Current();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    static int SqliteProgress(void *ARun);
    bool IsCancelTarget(QObject *AObject) const;

    QPointer<QWidget> fCancelButton;
    QPointer<QProgressBar> fBar;
    TConnection *fConn;
    sqlite3 *fSqlite = nullptr;
    bool fCancelled = false;
    bool fInQuery = false;
    bool fPumping = false;
    QElapsedTimer fSincePump;
    QElapsedTimer fStarted;
    TReportRun *fPrevious;
};
