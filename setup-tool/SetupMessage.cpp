#include "setup-tool/SetupMessage.h"
#include "core/Message.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {
constexpr int kPictureSize = 64;
constexpr int kButtonPanelHeight = 69;

QLabel *Picture(QWidget *parent, QStyle::StandardPixmap which, const char *name) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(kPictureSize, kPictureSize);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(parent->style()->standardIcon(which).pixmap(kPictureSize, kPictureSize));
    label->hide();
    return label;
}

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

    const int upperHeight = height() - kButtonPanelHeight;
    auto *upper = new QFrame(this);
    upper->setGeometry(0, 0, width(), upperHeight);

    const int pictureX = 32;
    const int pictureY = (upperHeight - kPictureSize) / 2;
    imgError = Picture(upper, QStyle::SP_MessageBoxCritical, "imgError");
    imgWarning = Picture(upper, QStyle::SP_MessageBoxWarning, "imgWarning");
    imgOk = Picture(upper, QStyle::SP_DialogApplyButton, "imgOk");
    for (QLabel *img : {imgError, imgWarning, imgOk})
        img->move(pictureX, pictureY);

    lblMessage = new QLabel(upper);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(pictureX + kPictureSize + 40, (upperHeight - 113) / 2, 309, 113);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setTextFormat(Qt::PlainText); // error texts may hold "<" and "&"
    lblMessage->setFont(BoldTahoma(lblMessage->font()));
    QPalette palette = lblMessage->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 128));
    lblMessage->setPalette(palette);
    QString text = AMessage;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblMessage->setText(text);

    switch (AMessageType) {
    case mtError:
        imgError->show();
        break;
    case mtWarning:
        imgWarning->show();
        break;
    case mtOk:
        imgOk->show();
        break;
    }

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(0, upperHeight, width(), kButtonPanelHeight);
    btnOk = new QPushButton(QStringLiteral("Tamam"), panel);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setFont(BoldTahoma(btnOk->font()));
    btnOk->setGeometry(width() - 129 - 16, 9, 129, 51);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Enter and Space close the window at once.
    btnOk->setFocus();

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
