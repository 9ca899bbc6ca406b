/*
 * Builds the settings tool's modal message window and leads message calls to it. ShowMessageForm
 * goes through the installed prompt; when that is a TSetupPrompt, its Message creates a
 * TfrmMessage on the stack and waits in exec() until the window is closed.
 */
#include "setup-tool/SetupMessage.h"
#include "core/ui/Message.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {
constexpr int kButtonPanelHeight = 69;

QFont BoldTahoma(const QFont &base) {
    QFont font = base;
    font.setFamilies({QStringLiteral("Tahoma")});
    font.setBold(true);
    return font;
}
} // namespace

namespace Yonetim {

TfrmMessage::TfrmMessage(const QString &AMessage, TMessageType AMessageType)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Mesaj Penceresi"));
    setFixedSize(493, 237);

    const TMessageArea area = BuildMessageArea(this, AMessage, AMessageType, 32, 40, 309, 113);
    lblMessage = area.Message;
    imgError = area.Error;
    imgWarning = area.Warning;
    imgOk = area.Ok;

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    // Relies on the fixed size set above: the panel starts at 237 - 69 = 168, and the button at
    // 493 - 129 - 16 = 348, which leaves 16 pixels to its right.
    panel->setGeometry(0, height() - kButtonPanelHeight, width(), kButtonPanelHeight);
    btnOk = new QPushButton(QStringLiteral("Tamam"), panel);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setFont(BoldTahoma(btnOk->font()));
    btnOk->setGeometry(width() - 129 - 16, 9, 129, 51);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Enter and Space close the window at once.
    btnOk->setFocus();

    // Without a primary screen the window keeps its default position. Otherwise its middle is put
    // on the middle of the area that task bars leave free.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ShowMessageForm(const QString &AMessage, TMessageType AMessageType) {
    Prompt().Message(AMessage, AMessageType, true);
}

} // namespace Yonetim

void TSetupPrompt::Message(const QString &text, TMessageType type, bool) {
    Yonetim::TfrmMessage form(text, type);
    form.exec();
}
