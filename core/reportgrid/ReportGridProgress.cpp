/*
 * Keeps the window alive while a report runs on its thread. A run makes itself the current one,
 * filters the application's events and processes the pending ones at intervals. During a statement
 * SQLite's progress handler leads to Pump, and between chunks of rows the callback from Progress
 * does. Both paths answer with the same cancelled flag, which Cancel merely sets. The destructor
 * restores the run that was current before, so nested runs must end in the reverse order of their
 * start.
 */
#include "core/reportgrid/ReportGridProgress.h"
#include "core/db/Connection.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressBar>
#include <QSqlDriver>
#include <QWidget>
#include <sqlite3.h>

namespace {
// Virtual machine steps between two calls of the statement's progress handler.
constexpr int kSqliteSteps = 20000;
// Milliseconds between two rounds of painting.
constexpr int kPumpInterval = 40;

// Returns a reference to the static pointer, so the constructor and the destructor can assign
// through it as well as read it.
TReportRun *&CurrentRun() {
    static TReportRun *run = nullptr;
    return run;
}

bool IsInput(QEvent::Type AType) {
    switch (AType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

TReportRun::TReportRun(QWidget *ACancelButton, TConnection *AConn, QProgressBar *ABar,
                       QObject *parent)
    : QObject(parent), fCancelButton(ACancelButton), fBar(ABar), fConn(AConn),
      fPrevious(CurrentRun()) {
    fSqlite = SqliteHandle(AConn);
    // fPrevious has already read the old pointer in the initialiser list; assigning earlier would
    // make the run its own predecessor.
    CurrentRun() = this;
    qApp->installEventFilter(this);
    fSincePump.start();
    fStarted.start();
}

TReportRun::~TReportRun() {
    qApp->removeEventFilter(this);
    // SQLite holds a bare pointer to this run, so the handler has to go before the object does.
    if (fSqlite)
        sqlite3_progress_handler(fSqlite, 0, nullptr, nullptr);
    CurrentRun() = fPrevious;
}

TReportRun *TReportRun::Current() {
    return CurrentRun();
}

sqlite3 *TReportRun::SqliteHandle(TConnection *AConn) {
    if (!AConn || AConn->Provider() != TProvider::SQLite || !AConn->Connected())
        return nullptr;
    QSqlDriver *driver = AConn->Database().driver();
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    // The type name proves that the variant holds an sqlite3 pointer before its bytes are read as
    // one.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void TReportRun::Cancel() {
    fCancelled = true;
}

void TReportRun::Pump(bool AForce) {
    // Handling an event can lead back here, so a round inside a round is refused, even a forced
    // one.
    if (fPumping || (!AForce && fSincePump.elapsed() < kPumpInterval))
        return;
    fPumping = true;
    // The bar's value wraps: after 4100 ms it is 102 % 101 = 1.
    if (fInQuery) {
        // Timers stay out while the statement runs (the flag holds them back
        // on every Linux event dispatcher, whatever its name says), and so
        // does the network; the style's own animations stop with the timers,
        // so the bar is moved here to show that the report is alive.
        if (fBar)
            fBar->setValue(int(fStarted.elapsed() / kPumpInterval % 101));
        QCoreApplication::processEvents(
            QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers, kPumpInterval / 2);
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpInterval / 2);
    }
    fPumping = false;
    // Counted from the end of the round, so slow painting does not eat up the report's own time.
    fSincePump.restart();
}

int TReportRun::SqliteProgress(void *ARun) {
    auto *run = static_cast<TReportRun *>(ARun);
    // Checked before and after pumping, because the click on the cancel button is handled inside
    // Pump.
    if (run->fCancelled)
        return 1;
    run->Pump();
    return run->fCancelled ? 1 : 0;
}

void TReportRun::Query(const std::function<void()> &AQuery) {
    // A scope object, so the handler and the flag are also taken back when AQuery throws.
    struct TQueryScope {
        TReportRun &Run;
        explicit TQueryScope(TReportRun &ARun) : Run(ARun) {
            Run.fInQuery = true;
            if (Run.fBar) {
                Run.fBar->setRange(0, 100);
                Run.fBar->setTextVisible(false);
            }
            if (Run.fSqlite)
                sqlite3_progress_handler(Run.fSqlite, kSqliteSteps, &TReportRun::SqliteProgress,
                                         &Run);
        }
        ~TQueryScope() {
            if (Run.fSqlite)
                sqlite3_progress_handler(Run.fSqlite, 0, nullptr, nullptr);
            Run.fInQuery = false;
        }
    } scope(*this);
    AQuery();
}

TReportProgress TReportRun::Progress(QProgressBar *ABar) {
    // The bar may be destroyed before the callback, which the QPointer notices; the run is held by
    // a bare pointer and must outlive the callback.
    QPointer<QProgressBar> bar(ABar);
    return [this, bar](qint64 ADone, qint64 ATotal) {
        if (bar && ATotal > 0) {
            bar->setRange(0, 1000);
            bar->setTextVisible(true);
            bar->setValue(int(ADone * 1000 / ATotal));
        }
        Pump();
        return !fCancelled;
    };
}

bool TReportRun::IsCancelTarget(QObject *AObject) const {
    QWidget *cancel = fCancelButton.data();
    if (!cancel || !cancel->isEnabled() || !cancel->isVisible())
        return false;
    auto *widget = qobject_cast<QWidget *>(AObject);
    // Children of the button count as the button.
    return widget && (widget == cancel || cancel->isAncestorOf(widget));
}

bool TReportRun::eventFilter(QObject *AWatched, QEvent *AEvent) {
    const QEvent::Type type = AEvent->type();
    if (IsInput(type))
        return !IsCancelTarget(AWatched);
    if (type == QEvent::Close) {
        // Nothing closes under a running report; the window can be closed afterwards.
        AEvent->ignore();
        return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}
