#pragma once
#include "core/ui/Prompt.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
enum TMessageType : int;

// The settings tool's own message window: as the program's, but the focus is
// always on "Tamam" (so there is no hidden button) and the window is smaller.
namespace Yonetim {

class TfrmMessage : public QDialog {
    Q_OBJECT
public:
    TfrmMessage(const QString &AMessage, TMessageType AMessageType);

    QLabel *lblMessage;
    QLabel *imgError;
    QLabel *imgWarning;
    QLabel *imgOk;
    QPushButton *btnOk;
};

// Shows AMessage through the installed prompt and returns when it has closed.
void ShowMessageForm(const QString &AMessage, TMessageType AMessageType);

} // namespace Yonetim

// The real dialogs of the settings tool: its own message window, the
// program's boxes otherwise.
class TSetupPrompt : public TDialogPrompt {
public:
    void Message(const QString &text, TMessageType type, bool focusButton) override;
};
