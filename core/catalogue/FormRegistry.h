#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QMdiArea;
class QWidget;

// Makes one form; the form's objectName is its form name.
using TFormFactory = std::function<QWidget *(QWidget *AParent)>;

enum class TFormWindow {
    Child, // a child window of the main window, at most one per form
    Plain, // a window of its own, a new one on every opening
};

// The forms of the program by name, and the one open instance of each: the
// instance is forgotten by itself when its form is destroyed, so a closed form
// can be opened again.
class TFormRegistry {
public:
    void RegisterFormFactory(const QString &AFormName, TFormFactory AFactory);
    void RemoveFormFactory(const QString &AFormName);
    bool HasFactory(const QString &AFormName) const;
    // The names of every form the program can open, sorted.
    QStringList FormNames() const;

    // The main window's area of child windows; without one, forms open as
    // windows of their own.
    void SetFormHost(QMdiArea *AHost);
    QMdiArea *FormHost() const;

    // The open instance of a form (nullptr when there is none).
    QWidget *Instance(const QString &AFormName) const;
    void SetInstance(const QString &AFormName, QWidget *AForm);

    // Whether the instance of a form is open as a child window of the host (or,
    // without a host, as a visible window); ABringToFront shows and activates it.
    bool IsOpen(const QString &AFormName, bool ABringToFront);

    // Opens a form the standard way: an open child window is brought to the
    // front; otherwise the form is created, kept as the instance and shown, not
    // modally, as a child window of the host. Plain windows are created anew each
    // time. Forms free themselves when closed. Returns the form, or nullptr when
    // the program has no such form.
    QWidget *OpenForm(const QString &AFormName, TFormWindow AWindow = TFormWindow::Child);

    // Creates a form, keeps it as the instance and shows it as OpenForm does, but
    // without looking for an open one first.
    QWidget *CreateForm(const QString &AFormName, TFormWindow AWindow = TFormWindow::Child);

private:
    QHash<QString, TFormFactory> fFactories;
    QHash<QString, QPointer<QWidget>> fInstances;
    QPointer<QMdiArea> fHost;
};

TFormRegistry &FormRegistry();

// The program's forms register themselves with one line each:
//   RegisterForm<TfrmBirimTanim>(QStringLiteral("frmBirimTanim"));
// and RegisterFormFactory where the form takes more than its parent.
void RegisterFormFactory(const QString &AFormName, TFormFactory AFactory);
template <typename TForm> void RegisterForm(const QString &AFormName) {
    RegisterFormFactory(AFormName,
                        [](QWidget *AParent) -> QWidget * { return new TForm(AParent); });
}
void SetFormHost(QMdiArea *AHost);

// The main window's area of child windows; the main window registers it.
void SetMainMdiArea(QMdiArea *AArea);
QMdiArea *MainMdiArea();

// Whether AForm is open as a child window of the main window: one of its child
// windows holds AForm itself or a form of the same name. With ABringToFront the
// child is shown and activated. Nothing (no form, no area) gives false.
bool IsFormOpen(QWidget *AForm, bool ABringToFront);
bool IsFormOpen(QMdiArea *AArea, QWidget *AForm, bool ABringToFront);
