#pragma once
#include <QString>
#include <functional>
#include <memory>

class TdmdPrj;
class TStoredProc;
class QWidget;

// The program's entry: from an empty process to the main window with a logged-in
// user, an open company database, every form registered in the form catalogue
// and every action enabled by the user's rights. Each step that ends the program
// makes Run return false; no later step runs.
class TStartup {
public:
    TStartup();
    ~TStartup();
    // The login window, shown modally; it sets LoginAccepted. The program's
    // own choice (normal or touch login) unless a test replaces it.
    std::function<void(bool touch)> ShowLogin;
    // Makes the main window; the program's own unless a test replaces it.
    std::function<QWidget *()> CreateMainWindow;

    // Steps 2 to 16; the main window is made by the caller's Run.
    bool Prepare();
    // Prepare, then the main window; false when the program must end.
    bool Run();

    TdmdPrj *Module() const { return fModule; }
    QWidget *MainWindow() const { return fMainWindow; }

    // The single steps, in their order.
    static bool RegionalSettingsUsable();
    static void PreparePrintFolder();
    static bool TouchLoginWanted();
    static void WriteReportViewerSettings(const QString &connectionString);
    static QString ReadMerkezDepoID(TdmdPrj &module);

private:
    TdmdPrj *fModule = nullptr;
    std::unique_ptr<TStoredProc> fRights;
    QWidget *fMainWindow = nullptr;
};

// "Ondalık ve Basamak Gruplandırma Simgeleri Aynı.!..."
QString EqualSeparatorsMessage();
