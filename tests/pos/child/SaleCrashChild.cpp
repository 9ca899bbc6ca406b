// A till that dies in the middle of a sale: it opens the touch sale screen on
// the company database it is given, scans the codes it is given into the
// grid as a scanner types them, and is then killed, with no chance to clean
// up. The recovery test starts it and opens the screen again after it.
#include "app/common/DatabaseObjects.h"
#include "core/db/Connection.h"
#include "core/session/Records.h"
#include "core/widgets/DocumentGrid.h"
#include "pos/screen/FaturaKayitHizliSatisEkrani.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {
void Type(const QString &AText, int AKey) {
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(target, &press);
    QCoreApplication::processEvents();
}
} // namespace

// Arguments: the connection string, then the codes to scan.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    RegisterDatabaseObjects();
    TConnection conn;
    conn.ConnectionString = args[1];
    if (!conn.Open())
        return 3;
    conn.Session().UserID = 1;
    CurrentUser = std::make_unique<TUser>(1, "KASA", "", "Kasiyer", false);
    // Every question of the screen answered No, every message let go.
    TPromptScope prompt;
    auto *screen = new TfrmFaturaKayitHizliSatisEkrani(&conn);
    screen->show();
    QElapsedTimer clock;
    clock.start();
    while (screen->tmrShow->isActive() || clock.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    screen->grdMain->setFocus();
    for (int i = 2; i < args.size(); ++i) {
        for (const QChar c : args[i])
            Type(QString(c), Qt::Key_0 + c.digitValue());
        Type(QStringLiteral("\r"), Qt::Key_Return);
    }
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 0;
}
