/*
 * Builds the message window and the info window and keeps the list of lines the latter shows.
 * ShowMessageForm and TInfoList::Show do not create a window themselves: they hand the text to
 * Prompt(), whose real dialogs construct the form, store it in frmMessage or frmInfo and run it
 * modally. Both forms are laid out by hand from fixed sizes, with shared helpers for the pictures
 * and the button panel. Closing a form deletes it, and its destructor clears the matching global
 * pointer.
 */
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>

// The constructors do not set these two window pointers; TDialogPrompt does so just before exec(),
// and the destructors reset them.
TfrmMessage *frmMessage = nullptr;
TfrmInfo *frmInfo = nullptr;
TInfoList *InfoList = nullptr;

namespace {

constexpr int kPictureSize = 64;
// The upper area ends and the button panel begins at form height minus this value, so both helpers
// must use the same constant to meet without a gap.
constexpr int kButtonPanelHeight = 69;

// The picture starts hidden, so the caller must show the one it wants. The label belongs to
// parent, which deletes it.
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

// The bottom panel with the visible button at the given place and the hidden
// one below the panel's bottom edge, where the panel clips it away.
QFrame *ButtonPanel(QWidget *form, int width, QPushButton *&btnOk, QRect okGeometry,
                    QPushButton *&btnHide) {
    auto *panel = new QFrame(form);
    panel->setFrameShape(QFrame::StyledPanel);
    // The form's height is read once, here, so the form must have its final size before this call.
    panel->setGeometry(0, form->height() - kButtonPanelHeight, width, kButtonPanelHeight);

    btnOk = new QPushButton(QStringLiteral("Tamam"), panel);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setFont(BoldTahoma(btnOk->font()));
    btnOk->setGeometry(okGeometry);
    btnOk->setFocusPolicy(Qt::ClickFocus); // no tab stop

    btnHide = new QPushButton(QStringLiteral("Tamam"), panel);
    btnHide->setObjectName(QStringLiteral("btnHide"));
    // With a panel 69 high the button starts at y = 79, fully outside it. It is clipped rather
    // than hidden because Qt gives no keyboard focus to a hidden widget.
    btnHide->setGeometry(okGeometry.x(), kButtonPanelHeight + 10, okGeometry.width(),
                         okGeometry.height());
    return panel;
}

// Subtracting the window's own centre turns the area's centre into a top-left position. For a 488
// x 283 window in a 1920 x 1040 area at the origin: (959, 519) - (243, 141) = (716, 378).
void CentreOn(QWidget *window, const QRect &area) {
    window->move(area.center() - window->rect().center());
}

} // namespace

// Needs AForm at its final size, as each position is computed from it. For TfrmMessage, 283 high,
// the upper part is 283 - 69 = 214, the pictures sit at y = (214 - 64) / 2 = 75, and the text
// starts at x = 24 + 64 + 24 = 112, y = (214 - 161) / 2 = 26. The returned labels are owned by the
// upper frame, so the pointers last as long as the form.
TMessageArea BuildMessageArea(QWidget *AForm, const QString &AMessage, TMessageType AType,
                              int APictureX, int ATextGap, int ATextWidth, int ATextHeight) {
    const int upperHeight = AForm->height() - kButtonPanelHeight;
    auto *upper = new QFrame(AForm);
    upper->setGeometry(0, 0, AForm->width(), upperHeight);

    TMessageArea area{};
    const int pictureY = (upperHeight - kPictureSize) / 2;
    area.Error = Picture(upper, QStyle::SP_MessageBoxCritical, "imgError");
    area.Warning = Picture(upper, QStyle::SP_MessageBoxWarning, "imgWarning");
    area.Ok = Picture(upper, QStyle::SP_DialogApplyButton, "imgOk");
    for (QLabel *img : {area.Error, area.Warning, area.Ok})
        img->move(APictureX, pictureY);

    area.Message = new QLabel(upper);
    QLabel *label = area.Message;
    label->setObjectName(QStringLiteral("lblMessage"));
    label->setGeometry(APictureX + kPictureSize + ATextGap, (upperHeight - ATextHeight) / 2,
                       ATextWidth, ATextHeight);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText); // error texts may hold "<" and "&"
    label->setFont(BoldTahoma(label->font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 128));
    label->setPalette(palette);
    QString text = AMessage;
    // "\r\n" has to be replaced before the lone '\r'; in the other order each pair would become
    // two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label->setText(text);

    // All three pictures are still hidden here; a value outside the enum would leave the window
    // without one.
    switch (AType) {
    case mtError:
        area.Error->show();
        break;
    case mtWarning:
        area.Warning->show();
        break;
    case mtOk:
        area.Ok->show();
        break;
    }
    return area;
}

// ---------------------------------------------------------------------------
// TfrmMessage

TfrmMessage::TfrmMessage(const QString &AMessage, TMessageType AMessageType, bool AFocusButton)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      fFocusButton(AFocusButton) {
    setObjectName(QStringLiteral("frmMessage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mesaj Penceresi"));
    // The size is fixed before the helpers run, since they place everything from width() and
    // height().
    setFixedSize(488, 283);

    const TMessageArea area = BuildMessageArea(this, AMessage, AMessageType, 24, 24, 349, 161);
    lblMessage = area.Message;
    imgError = area.Error;
    imgWarning = area.Warning;
    imgOk = area.Ok;

    ButtonPanel(this, width(), btnOk, QRect(width() - 129 - 16, 9, 129, 51), btnHide);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Enter goes to the button with the focus; btnOk is never chosen as the
    // dialog's default while btnHide holds the focus.
    btnOk->setAutoDefault(false);
    btnOk->setDefault(fFocusButton);
    // With fFocusButton false, Enter presses the focused btnHide, whose click is connected to
    // nothing, so the message stays open. With it true, btnOk is the default button and Enter
    // accepts.
    btnHide->setAutoDefault(!fFocusButton);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        CentreOn(this, screen->availableGeometry());
}

// The comparison keeps a window that is being destroyed from clearing the pointer to another one
// opened since.
TfrmMessage::~TfrmMessage() {
    if (frmMessage == this)
        frmMessage = nullptr;
}

// Focus is set after the base class has handled the event, so the choice made by fFocusButton is
// the one that stands.
void TfrmMessage::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (fFocusButton)
        btnOk->setFocus();
    else
        btnHide->setFocus();
}

// Just the plain Escape key is swallowed. The close box arrives as a close event, not as a key,
// and still ends the dialog.
void TfrmMessage::keyPressEvent(QKeyEvent *event) {
    // The window has no cancel button: Escape does not close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowMessageForm(const QString &AMessage, TMessageType AMessageType, bool AFocusButton) {
    Prompt().Message(AMessage, AMessageType, AFocusButton);
}

// ---------------------------------------------------------------------------
// TInfoList

void TInfoList::AddMesaj(const QString &Mesaj) {
    fItems.append(TInfo{Mesaj});
}

void TInfoList::Clear() {
    fItems.clear();
}

// The prompt gets a freshly built copy of the texts and fItems stays filled, so a second Show
// repeats the same lines unless Clear came between.
void TInfoList::Show() const {
    Prompt().Info(Lines());
}

QStringList TInfoList::Lines() const {
    QStringList lines;
    lines.reserve(fItems.size());
    for (const TInfo &info : fItems)
        lines.append(info.fMesaj);
    return lines;
}

TInfoList *CreateInfoList() {
    if (!InfoList)
        InfoList = new TInfoList;
    return InfoList;
}

// Resetting the pointer makes a repeated call harmless and lets CreateInfoList build a new list.
// Pointers obtained earlier from CreateInfoList are dangling after this.
void FreeInfoList() {
    delete InfoList;
    InfoList = nullptr;
}

// ---------------------------------------------------------------------------
// TfrmInfo

TfrmInfo::TfrmInfo(const QStringList &lines, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bilgi Formu"));
    setFixedSize(474, 441);

    const int upperHeight = height() - kButtonPanelHeight;
    imgWarning = Picture(this, QStyle::SP_MessageBoxWarning, "imgWarning");
    imgWarning->move((width() - kPictureSize) / 2, 8);
    imgWarning->show();

    lblMessage = new QTextEdit(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setReadOnly(true);
    lblMessage->setAcceptRichText(false);
    lblMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblMessage->setFont(BoldTahoma(lblMessage->font()));
    QPalette palette = lblMessage->palette();
    palette.setColor(QPalette::Text, QColor(0, 128, 192));
    lblMessage->setPalette(palette);
    // The box starts at 8 + 64 + 8 = 80 and is 372 - 80 - 8 = 284 high, which leaves 8 pixels
    // above the button panel at y = 372.
    const int top = 8 + kPictureSize + 8;
    lblMessage->setGeometry(8, top, width() - 16, upperHeight - top - 8);
    // One paragraph per line, each as typed (no line is taken for markup).
    lblMessage->setPlainText(lines.join(QLatin1Char('\n')));

    ButtonPanel(this, width(), btnOk, QRect((width() - 411) / 2, 9, 411, 51), btnHide);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Escape closes it through the dialog's own reject.

    QWidget *over = parent ? parent->window() : nullptr;
    // Centred over the parent's top-level window when there is one, otherwise on the primary
    // screen.
    if (over)
        CentreOn(this, over->geometry());
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        CentreOn(this, screen->availableGeometry());
}

TfrmInfo::~TfrmInfo() {
    if (frmInfo == this)
        frmInfo = nullptr;
}
