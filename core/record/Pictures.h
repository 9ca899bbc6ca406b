#pragma once
#include <QDialog>
#include <QLabel>
#include <QString>
#include <functional>

class QImage;
class QMenu;
class QPixmap;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QToolButton;
class TConnection;

// Document pictures: a document of a form may be linked to one picture file. The
// link keeps the file's full path; the file stays where it is and is shown from
// there, so every workstation that reaches the path sees it.

// The linked path ("SP_FORMS_RESIM_LIST;1"); "" when there is no link.
QString ReadBelgeResim(TConnection &AConn, int AFormID, int ABelgeID);
// Links the file, replacing an earlier link ("SP_FORMS_RESIM_INSERT_UPDATE;1").
void SaveBelgeResim(TConnection &AConn, int AFormID, int ABelgeID, const QString &AResim);
// Removes the link ("SP_FORMS_RESIM_DELETE;1"); the file itself is never touched.
// Joins the transaction open on AConn (the document delete).
void DeleteBelgeResim(TConnection &AConn, int AFormID, int ABelgeID);

// The file filter of the picture chooser.
QString PictureFileFilter();

// The largest picture file read.
inline constexpr qint64 kPictureFileLimit = 20 * 1024 * 1024;

// The picture of a file named by a stored path or chosen by the user: only a
// regular file of at most kPictureFileLimit bytes, decoded in memory within a
// memory limit. A null image, with AError set to the reason, when it does not
// load.
QImage ReadPictureFile(const QString &AFileName, QString *AError = nullptr);

// The picture panel of a card (pnlImage): a frame as wide as the card's
// edits, the picture (ImgResim) filling it, the picture's path as the frame's
// text where no picture covers it, and the menu PopImage with "Resim &Yükle"
// (a file chosen by the user; one that does not load is named in the error
// box) and "Resim &Sil". The path is what the card stores.
class TPicturePanel : public QLabel {
    Q_OBJECT
public:
    // The menu opens on the picture and, with AMenuOnFrame, on the frame too.
    explicit TPicturePanel(QWidget *AParent, QWidget *AMenuOwner, bool AMenuOnFrame = true);

    QString Path() const { return text(); }
    // A stored path: a file that does not load shows nothing and says
    // nothing, the path staying for the user to see.
    void ShowPath(const QString &APath);
    // "Resim &Yükle".
    void LoadPicture();
    // "Resim &Sil": no path, no picture.
    void DeletePicture();

    QLabel *ImgResim;
    QMenu *PopImage;
};

// "Belge Resmi": the linked picture of one document, another file to link, or
// the link to remove. Database errors are shown as errors and leave it open.
class TfrmBelgeResim : public QDialog {
    Q_OBJECT
public:
    // Reads the link at once; AConn defaults to the company connection.
    TfrmBelgeResim(int AFormID, int ABelgeID, TConnection *AConn = nullptr,
                   QWidget *parent = nullptr);
    ~TfrmBelgeResim() override;

    int fFormID;
    int fBelgeID;
    QLabel *ImgResim; // stretched to the window
    QLineEdit *edtFileName;
    QToolButton *btnFileName; // the picture-file chooser of edtFileName
    QPushButton *btnSave;     // "Kaydet ve Kapat"
    QPushButton *btnDelete;   // "Sil ve Kapat"
    QPushButton *btnClose;    // "Kapat"

    // Whether a picture is shown.
    bool HasPicture() const;
    // Shows the picture of the file when it exists (none otherwise).
    void LoadPicture(const QString &AFileName);

    void btnFileNameClick();
    void btnSaveClick();
    void btnDeleteClick();

private:
    TConnection *fConn;
};

// "Resim Göster": a picture shown large, maximized when shown.
class TfrmViewImage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmViewImage(QWidget *parent = nullptr);
    ~TfrmViewImage() override;

    QLabel *ImgResim; // the caller assigns the picture (setPixmap)
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;
};

// How the document forms open the pictures of a document. The default shows
// TfrmBelgeResim modally on the company connection; tests of other forms
// install their own.
using TBelgeResimOpener = std::function<void(int AFormID, int ABelgeID)>;
void SetBelgeResimOpener(TBelgeResimOpener AOpener); // empty restores the dialog
void ShowBelgeResim(int AFormID, int ABelgeID);

// How the stock card shows a picture large. The default shows TfrmViewImage
// modally; tests install their own.
using TViewImageOpener = std::function<void(const QPixmap &APicture)>;
void SetViewImageOpener(TViewImageOpener AOpener); // empty restores the viewer
void ShowViewImage(const QPixmap &APicture);
