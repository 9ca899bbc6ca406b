#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QTextEdit;

enum TMessageType : int { mtError, mtWarning, mtOk };

// The message window: a picture for the kind of message, the text and one
// "Tamam" button. It frees itself when it closes, so create it with new.
class TfrmMessage : public QDialog {
    Q_OBJECT
public:
    TfrmMessage(const QString &AMessage, TMessageType AMessageType, bool AFocusButton = true);
    ~TfrmMessage() override;

    QLabel *lblMessage;
    QLabel *imgError;
    QLabel *imgWarning;
    QLabel *imgOk;
    QPushButton *btnOk;
    // Never seen: with fFocusButton false it takes the focus, so that Enter and
    // Space (a barcode scanner's line end, a stray key) go nowhere and only a
    // click on "Tamam" or the close box ends the message.
    QPushButton *btnHide;
    bool fFocusButton;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The open message window, nullptr when none is open.
extern TfrmMessage *frmMessage;

// The upper part every message window shares: the three pictures (only the one
// of the type shown) and the centred text, laid out in a window of the given
// size above its button panel. Talvo's window and the settings tool's differ
// only in these measures.
struct TMessageArea {
    QLabel *Message;
    QLabel *Error;
    QLabel *Warning;
    QLabel *Ok;
};
TMessageArea BuildMessageArea(QWidget *AForm, const QString &AMessage, TMessageType AType,
                              int APictureX, int ATextGap, int ATextWidth, int ATextHeight);

// Shows AMessage in the message window through the installed prompt and
// returns when it has been closed.
void ShowMessageForm(const QString &AMessage, TMessageType AMessageType, bool AFocusButton = true);

// One line of explanation for the info window.
struct TInfo {
    QString fMesaj;
};

// The lines of the info window. A caller empties the list, adds one line per
// AddMesaj (an empty text gives an empty line) and calls Show.
class TInfoList {
public:
    void AddMesaj(const QString &Mesaj);
    void Clear();
    // The info window with the lines, through the installed prompt.
    void Show() const;

    int Count() const { return int(fItems.size()); }
    const TInfo &Items(int index) const { return fItems.at(index); }
    QStringList Lines() const;

private:
    QList<TInfo> fItems;
};

// The program's one list; made by the main window (or by the first caller of
// CreateInfoList) and freed by FreeInfoList.
extern TInfoList *InfoList;
// InfoList, created first when there is none yet.
TInfoList *CreateInfoList();
void FreeInfoList();

// The info window: the lines in a read-only box and one "Tamam" button;
// Escape closes it too. It frees itself when it closes, so create it with new.
class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(const QStringList &lines, QWidget *parent = nullptr);
    ~TfrmInfo() override;

    QLabel *imgWarning;
    QTextEdit *lblMessage;
    QPushButton *btnOk;
    QPushButton *btnHide;
};

// The open info window, nullptr when none is open.
extern TfrmInfo *frmInfo;
