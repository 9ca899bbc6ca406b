/*
 * Opens the program's forms by name and keeps track of the latest instance of each. OpenForm first
 * looks for an open child window and otherwise calls CreateForm, which runs the registered
 * factory, remembers the form and shows it in the host area or as a window of its own. Instances
 * and the host are held by guarded pointers, so they read as nullptr once destroyed. The free
 * functions work on the one shared registry, and MainMdiArea returns its host.
 */
#include "core/catalogue/FormRegistry.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

void TFormRegistry::RegisterFormFactory(const QString &AFormName, TFormFactory AFactory) {
    fFactories.insert(AFormName, std::move(AFactory));
}

void TFormRegistry::RemoveFormFactory(const QString &AFormName) {
    fFactories.remove(AFormName);
}

void TFormRegistry::SetFormHost(QMdiArea *AHost) {
    fHost = AHost;
}

QMdiArea *TFormRegistry::FormHost() const {
    return fHost.data();
}

bool TFormRegistry::HasFactory(const QString &AFormName) const {
    const auto it = fFactories.constFind(AFormName);
    // A name registered with an empty function counts as having no factory, because calling it
    // would throw.
    return it != fFactories.constEnd() && bool(*it);
}

QStringList TFormRegistry::FormNames() const {
    QStringList names;
    for (auto it = fFactories.constBegin(); it != fFactories.constEnd(); ++it)
        if (*it)
            names << it.key();
    // The hash returns its keys in no fixed order, so the sort is what makes the result
    // repeatable.
    names.sort();
    return names;
}

QWidget *TFormRegistry::Instance(const QString &AFormName) const {
    return fInstances.value(AFormName).data();
}

void TFormRegistry::SetInstance(const QString &AFormName, QWidget *AForm) {
    if (AForm)
        fInstances.insert(AFormName, AForm);
    else
        fInstances.remove(AFormName);
}

bool TFormRegistry::IsOpen(const QString &AFormName, bool ABringToFront) {
    QWidget *form = Instance(AFormName);
    if (!form)
        return false;
    QMdiArea *host = fHost.data();
    // Without a host there is no child window to search, so visibility decides: a form that exists
    // but is hidden counts as not open.
    if (!host) {
        if (!form->isVisible())
            return false;
        if (ABringToFront) {
            form->raise();
            form->activateWindow();
        }
        return true;
    }
    return IsFormOpen(host, form, ABringToFront);
}

QWidget *TFormRegistry::OpenForm(const QString &AFormName, TFormWindow AWindow) {
    // Only child windows are reused; a plain window skips the search and is created anew even
    // while another one is open.
    if (AWindow == TFormWindow::Child && IsOpen(AFormName, true))
        return Instance(AFormName);
    return CreateForm(AFormName, AWindow);
}

QWidget *TFormRegistry::CreateForm(const QString &AFormName, TFormWindow AWindow) {
    const auto it = fFactories.constFind(AFormName);
    if (it == fFactories.constEnd() || !*it)
        return nullptr;
    // The factory gets no parent: the form is placed here, in the host or on its own.
    QWidget *form = (*it)(nullptr);
    if (!form)
        return nullptr;
    // Closing deletes the form, which empties its guarded pointer in fInstances; without this a
    // closed form would merely be hidden and stay the remembered instance.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Replaces an earlier entry: with two plain windows of one form open, Instance returns the
    // newer and the older lives on untracked.
    fInstances.insert(AFormName, form);
    QMdiArea *host = fHost.data();
    if (AWindow == TFormWindow::Child && host) {
        QMdiSubWindow *sub = host->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A form that closes itself would leave its empty frame in the area.
        QObject::connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
        sub->show();
        host->setActiveSubWindow(sub);
        return form;
    }
    // A window of its own stays above the main window and goes with it.
    if (host)
        form->setParent(host->window(), form->windowFlags() | Qt::Window);
    form->show();
    return form;
}

TFormRegistry &FormRegistry() {
    // Built on first use, so forms may register from static initialisers in any order.
    static TFormRegistry registry;
    return registry;
}

void RegisterFormFactory(const QString &AFormName, TFormFactory AFactory) {
    FormRegistry().RegisterFormFactory(AFormName, std::move(AFactory));
}

void SetFormHost(QMdiArea *AHost) {
    FormRegistry().SetFormHost(AHost);
}

// The main window's area is the form registry's host: one place knows it.
void SetMainMdiArea(QMdiArea *AArea) {
    FormRegistry().SetFormHost(AArea);
}

QMdiArea *MainMdiArea() {
    return FormRegistry().FormHost();
}

bool IsFormOpen(QWidget *AForm, bool ABringToFront) {
    return IsFormOpen(MainMdiArea(), AForm, ABringToFront);
}

bool IsFormOpen(QMdiArea *AArea, QWidget *AForm, bool ABringToFront) {
    if (!AArea || !AForm)
        return false;
    const QString name = AForm->objectName();
    const QList<QMdiSubWindow *> children = AArea->subWindowList();
    for (QMdiSubWindow *child : children) {
        const QWidget *form = child->widget();
        // A child matches if it holds this very form or one with the same name. The test for an
        // empty name keeps two different unnamed forms from being taken for each other.
        if (!form || (form != AForm && (name.isEmpty() || form->objectName() != name)))
            continue;
        if (ABringToFront) {
            // show() would leave a minimised child minimised, so that case needs showNormal(); the
            // other branch keeps a maximised child maximised.
            if (child->isMinimized())
                child->showNormal();
            else
                child->show();
            AArea->setActiveSubWindow(child);
            child->raise();
        }
        return true;
    }
    return false;
}
