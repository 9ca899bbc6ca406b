#include "app/common/DatabaseObjects.h"
#include "setup-tool/SetupCommands.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunSetupCommand(app.arguments().mid(1), out, err);
}
