/*
 * Routes modal interaction through one replaceable TPrompt and implements the real one with Qt's
 * dialogs. Callers reach it by Prompt(), which picks the object set by SetPrompt or else the
 * built-in TDialogPrompt. The calls block until the user has answered.
 */
#include "core/ui/Prompt.h"
#include "core/ui/Message.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

TPrompt *gPrompt = nullptr;

// The boxes of the system sit over the window the user is working in.
QWidget *Owner() {
    // This is null when no window of the application is active; the box then opens without a
    // parent.
    return QApplication::activeWindow();
}

QString Title() {
    return QGuiApplication::applicationDisplayName();
}

} // namespace

TPrompt::~TPrompt() = default;

void TDialogPrompt::Message(const QString &text, TMessageType type, bool focusButton) {
    auto *form = new TfrmMessage(text, type, focusButton);
    form->setAttribute(Qt::WA_DeleteOnClose); // exec() deletes it when it returns
    // Set before exec() so that code running in the dialog's event loop can find the window. Once
    // exec() returns the form is deleted and its destructor has cleared the pointer, so form must
    // not be used after that.
    frmMessage = form;
    form->exec();
}

void TDialogPrompt::SystemMessage(const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, Title(), text, QMessageBox::Ok, Owner());
    box.exec();
}

void TDialogPrompt::ErrorBox(const QString &text) {
    QMessageBox::critical(Owner(), Title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool TDialogPrompt::Question(const QString &title, const QString &text) {
    // Closing the box without choosing also counts as No.
    return QMessageBox::question(Owner(), title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> TDialogPrompt::InputBox(const QString &title, const QString &prompt,
                                               const QString &value) {
    // ok tells a cancelled box from an accepted empty text, as both give an empty string.
    bool ok = false;
    const QString result =
        QInputDialog::getText(Owner(), title, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return result;
}

void TDialogPrompt::Info(const QStringList &lines) {
    auto *form = new TfrmInfo(lines, Owner());
    form->setAttribute(Qt::WA_DeleteOnClose);
    frmInfo = form;
    form->exec();
}

QString TDialogPrompt::OpenFileName(const QString &title, const QString &filter,
                                    const QString &dir) {
    return QFileDialog::getOpenFileName(Owner(), title, dir, filter);
}

QString TDialogPrompt::SaveFileName(const QString &title, const QString &filter,
                                    const QString &dir) {
    return QFileDialog::getSaveFileName(Owner(), title, dir, filter);
}

int TDialogPrompt::RunModal(QDialog &dialog) {
    // The dialog stays its caller's, most often an object on the caller's
    // stack: exec() would delete a dialog that frees itself on closing.
    const bool freesItself = dialog.testAttribute(Qt::WA_DeleteOnClose);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    const int result = dialog.exec();
    dialog.setAttribute(Qt::WA_DeleteOnClose, freesItself);
    return result;
}

int RunModal(QDialog &ADialog) {
    return Prompt().RunModal(ADialog);
}

// gPrompt is looked up on each call, so SetPrompt takes effect from the next call on.
TPrompt &Prompt() {
    static TDialogPrompt dialogs;
    return gPrompt ? *gPrompt : dialogs;
}

void SetPrompt(TPrompt *p) {
    gPrompt = p;
}
