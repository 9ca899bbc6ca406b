/*
 * Links a document to a picture file by storing the file's path through stored procedures, and
 * shows such files in a card panel, a dialog and a large viewer. Files named by a path are decoded
 * by ReadPictureFile, which answers a bad file with a null image and a reason instead of an
 * exception. The link functions let EDatabaseError rise; the dialog catches it around its reads
 * and writes and shows the text. The two Show functions first look in a static slot for an
 * installed opener and run their own window when the slot is empty.
 */
#include "core/record/Pictures.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/ui/Prompt.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The link keeps paths of up to this length.
constexpr int kMaxPathLength = 255;
// What decoding one picture may take of memory, in megabytes: a small file
// can claim an image of any size in its header.
constexpr int kPictureMemoryLimit = 256;

// A function-local static is built on first use, so an opener may be installed during another
// file's static initialisation. The reference lets the setter and ShowBelgeResim share one slot.
TBelgeResimOpener &BelgeResimSlot() {
    static TBelgeResimOpener opener;
    return opener;
}

TViewImageOpener &ViewImageSlot() {
    static TViewImageOpener opener;
    return opener;
}

// Throws instead of returning null, so callers can dereference at once. The dialog calls it in its
// initialiser list, ahead of its try block, so this exception reaches whoever constructs the
// dialog.
TConnection &CompanyConnection() {
    if (!dmdPrj || !dmdPrj->connDB)
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    return *dmdPrj->connDB;
}

// The order matters: the name comes first because Refresh works on the named procedure, and the
// values follow because they are set on the refreshed parameters. The caller adds further
// parameters and then runs it.
void PrepareLink(TStoredProc &sp, const char *procedure, int AFormID, int ABelgeID) {
    sp.SetProcedureName(QLatin1String(procedure));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@FORMID")) = AFormID;
    sp.ParamByName(QStringLiteral("@BELGEID")) = ABelgeID;
}

// The question box of the program's confirmations.
bool Confirm(const QString &AText) {
    return Prompt().Question(QStringLiteral("Uyarı"), AText);
}
} // namespace

// No row gives an empty string, so a caller cannot tell a missing link from a stored empty path.
QString ReadBelgeResim(TConnection &AConn, int AFormID, int ABelgeID) {
    TStoredProc sp(&AConn);
    PrepareLink(sp, "SP_FORMS_RESIM_LIST;1", AFormID, ABelgeID);
    sp.Open();
    return sp.IsEmpty() ? QString() : sp.FieldByName(QStringLiteral("RESIM")).AsString();
}

// Stores the text as given, without checking the length or whether the file exists; btnSaveClick
// trims and checks it beforehand.
void SaveBelgeResim(TConnection &AConn, int AFormID, int ABelgeID, const QString &AResim) {
    TStoredProc sp(&AConn);
    PrepareLink(sp, "SP_FORMS_RESIM_INSERT_UPDATE;1", AFormID, ABelgeID);
    sp.ParamByName(QStringLiteral("@RESIM")) = AResim;
    sp.ExecProc();
}

void DeleteBelgeResim(TConnection &AConn, int AFormID, int ABelgeID) {
    TStoredProc sp(&AConn);
    PrepareLink(sp, "SP_FORMS_RESIM_DELETE;1", AFormID, ABelgeID);
    sp.ExecProc();
}

// The checks run from cheap to costly, and each failure leaves through fail, which gives a null
// image.
QImage ReadPictureFile(const QString &AFileName, QString *AError) {
    // The path comes from the database or a chooser: only a plain file of a
    // bounded size is read, and only into memory, so that a device, a pipe or
    // a huge file named there cannot hold or exhaust the form.
    auto fail = [AError](const QString &AReason) {
        // AError is optional and is written on failure alone, so after a success the caller's
        // string still holds its earlier value.
        if (AError)
            *AError = AReason;
        return QImage();
    };
    // Trimming serves this test alone; the path is opened as it stands, spaces included.
    if (AFileName.trimmed().isEmpty())
        return fail(QStringLiteral("Dosya Adı Boş."));
    const QFileInfo info(AFileName);
    if (!info.exists())
        return fail(QStringLiteral("Dosya Bulunamadı."));
    if (!info.isFile())
        return fail(QStringLiteral("Bir Dosya Değil."));
    // With the limit of 20 * 1024 * 1024 the division gives 20, so the text reads "Dosya 20 MB
    // Sınırından Büyük."
    const QString tooLarge =
        QStringLiteral("Dosya %1 MB Sınırından Büyük.").arg(kPictureFileLimit / (1024 * 1024));
    if (info.size() > kPictureFileLimit)
        return fail(tooLarge);
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return fail(file.errorString());
    // The file may grow after its size was checked. Asking for one byte above the limit exposes
    // that: 20971521 bytes back means too large, whereas reading exactly the limit would pass a
    // cut-off file to the decoder.
    QByteArray bytes = file.read(kPictureFileLimit + 1);
    if (bytes.size() > kPictureFileLimit)
        return fail(tooLarge);
    // QBuffer works on this array without copying it, so bytes must outlive buffer, and buffer
    // must outlive reader. The reader gets no file name and recognises the format from the
    // content, so a wrong extension does no harm.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Must precede read(). At 4 bytes a pixel, 8000 x 8000 takes about 244 MB and passes, while
    // 10000 x 10000 takes about 381 MB and is refused. The function is static in QImageReader, so
    // the limit also holds for later readers in the process.
    reader.setAllocationLimit(kPictureMemoryLimit);
    const QImage image = reader.read();
    if (image.isNull())
        return fail(reader.errorString());
    return image;
}

// A file matching the first group can still fail to load, since the formats that decode depend on
// the Qt image plugins present.
QString PictureFileFilter() {
    return QStringLiteral("Resim Dosyaları (*.png *.gif *.jpg *.jpeg *.bmp *.tif *.tiff *.ico "
                          "*.emf *.wmf *.cur *.pcx *.ani);;Tüm Dosyalar (*)");
}

// ---------------------------------------------------------------------------
// TPicturePanel

TPicturePanel::TPicturePanel(QWidget *AParent, QWidget *AMenuOwner, bool AMenuOnFrame)
    : QLabel(AParent) {
    setObjectName(QStringLiteral("pnlImage"));
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    // The ignored width keeps a long path, which is this label's text, from widening the card.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(8 * fontMetrics().height());
    // The picture label lies over the frame's own text: while it has no pixmap the path shows
    // through, and a pixmap covers it.
    ImgResim = new QLabel(this);
    ImgResim->setObjectName(QStringLiteral("ImgResim"));
    ImgResim->setScaledContents(true);
    ImgResim->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *picture = new QVBoxLayout(this);
    picture->setContentsMargins(1, 1, 1, 1);
    picture->addWidget(ImgResim);
    // The menu is a child of AMenuOwner, not of the panel, so that widget must live as long as the
    // panel may open the menu. The actions are connected with the panel as context and go dead
    // with it.
    PopImage = new QMenu(AMenuOwner);
    PopImage->setObjectName(QStringLiteral("PopImage"));
    connect(PopImage->addAction(QStringLiteral("Resim &Yükle")), &QAction::triggered, this,
            [this] { LoadPicture(); });
    connect(PopImage->addAction(QStringLiteral("Resim &Sil")), &QAction::triggered, this,
            [this] { DeletePicture(); });
    std::vector<QWidget *> owners{ImgResim};
    if (AMenuOnFrame)
        owners.push_back(this);
    for (QWidget *w : owners) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in the coordinates of the widget that was clicked, hence w is
        // captured by value for each connection.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &APos) { PopImage->popup(w->mapToGlobal(APos)); });
    }
}

// The old picture goes first and the text is set before decoding, so Path() returns APath whether
// or not the file loads.
void TPicturePanel::ShowPath(const QString &APath) {
    ImgResim->clear();
    setText(APath);
    const QImage image = ReadPictureFile(APath);
    if (!image.isNull())
        ImgResim->setPixmap(QPixmap::fromImage(image));
}

// A cancelled chooser changes nothing. A chosen file becomes the panel's path before it is
// decoded, so it remains the path even after the error box.
void TPicturePanel::LoadPicture() {
    const QString file = Prompt().OpenFileName(
        QString(), QStringLiteral("ResimDosyaları (*.bmp *.jpg *.jpeg);;Tüm Dosyalar (*)"),
        QString());
    if (file.isEmpty())
        return;
    setText(file);
    ImgResim->clear();
    QString reason;
    const QImage image = ReadPictureFile(file, &reason);
    if (image.isNull()) {
        Prompt().ErrorBox(QStringLiteral("Resim Yüklenemedi.!\r\nHata : ") + reason);
        return;
    }
    ImgResim->setPixmap(QPixmap::fromImage(image));
}

// The first clear() is the frame's own and empties Path(); neither the file nor the database is
// touched.
void TPicturePanel::DeletePicture() {
    clear();
    ImgResim->clear();
}

// ---------------------------------------------------------------------------
// TfrmBelgeResim

TfrmBelgeResim::TfrmBelgeResim(int AFormID, int ABelgeID, TConnection *AConn, QWidget *parent)
    : QDialog(parent), fFormID(AFormID), fBelgeID(ABelgeID),
      fConn(AConn ? AConn : &CompanyConnection()) {
    setObjectName(QStringLiteral("frmBelgeResim"));
    setWindowTitle(QStringLiteral("Belge Resmi"));
    resize(640, 520);

    ImgResim = new QLabel(this);
    ImgResim->setObjectName(QStringLiteral("ImgResim"));
    ImgResim->setScaledContents(true);
    // Together with the ignored size policy this lets the window shrink below the size of a large
    // picture.
    ImgResim->setMinimumSize(1, 1);
    ImgResim->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    edtFileName->setMaxLength(kMaxPathLength);
    btnFileName = new QToolButton(this);
    btnFileName->setObjectName(QStringLiteral("btnFileName"));
    btnFileName->setText(QStringLiteral("..."));
    btnSave = new QPushButton(QStringLiteral("Kaydet ve Kapat"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnDelete = new QPushButton(QStringLiteral("Sil ve Kapat"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(edtFileName, 1);
    bottom->addWidget(btnFileName);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnDelete);
    bottom->addWidget(btnClose);
    auto *main = new QVBoxLayout(this);
    main->addWidget(ImgResim, 1);
    main->addLayout(bottom);

    connect(btnFileName, &QToolButton::clicked, this, [this] { btnFileNameClick(); });
    // Fires on Enter or when the edit loses focus, not on each key, so half-typed paths are not
    // read from disk.
    connect(edtFileName, &QLineEdit::editingFinished, this,
            [this] { LoadPicture(edtFileName->text().trimmed()); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // setText does not emit editingFinished, so the picture is loaded explicitly. If the read
    // fails, the dialog still opens, with an empty edit.
    try {
        const QString resim = ReadBelgeResim(*fConn, fFormID, fBelgeID);
        edtFileName->setText(resim);
        LoadPicture(resim);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

TfrmBelgeResim::~TfrmBelgeResim() = default;

bool TfrmBelgeResim::HasPicture() const {
    return !ImgResim->pixmap().isNull();
}

// A null image becomes a null pixmap, which also removes the picture shown before. The reason for
// the failure is not asked for here.
void TfrmBelgeResim::LoadPicture(const QString &AFileName) {
    // A link to a file that is gone (or a path this workstation cannot reach)
    // shows no picture; the path stays, to be replaced or unlinked.
    ImgResim->setPixmap(QPixmap::fromImage(ReadPictureFile(AFileName)));
}

// The chooser is given the folder of the current path: "C:/a/b.png" yields "C:/a". Cancelling
// keeps both path and picture.
void TfrmBelgeResim::btnFileNameClick() {
    const QString current = edtFileName->text().trimmed();
    const QString chosen = Prompt().OpenFileName(
        QString(), PictureFileFilter(), current.isEmpty() ? QString() : QFileInfo(current).path());
    if (chosen.isEmpty())
        return;
    edtFileName->setText(chosen);
    LoadPicture(chosen);
}

// Requires an existing regular file but not one that decodes. An empty or unreachable path closes
// the dialog as rejected and leaves the stored link as it was. Answering no, or a database error,
// keeps the dialog open.
void TfrmBelgeResim::btnSaveClick() {
    const QString fileName = edtFileName->text().trimmed();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        reject();
        return;
    }
    if (!Confirm(QStringLiteral("Resmi Belge İle İlişkilendirmek İstiyor musunuz?")))
        return;
    try {
        SaveBelgeResim(*fConn, fFormID, fBelgeID, fileName);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    accept();
}

// The link is removed by form and document number, not by the path in the edit; an empty edit
// closes the dialog without a database call.
void TfrmBelgeResim::btnDeleteClick() {
    if (edtFileName->text().trimmed().isEmpty()) {
        reject();
        return;
    }
    if (!Confirm(QStringLiteral("Resmin Belge İle İlişkisini Kaldırmak İstiyor musunuz?")))
        return;
    try {
        DeleteBelgeResim(*fConn, fFormID, fBelgeID);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------
// TfrmViewImage

TfrmViewImage::TfrmViewImage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmViewImage"));
    setWindowTitle(QStringLiteral("Resim Göster"));
    ImgResim = new QLabel(this);
    ImgResim->setObjectName(QStringLiteral("ImgResim"));
    // The contents are not scaled, so a small picture stays at its own size in the middle of the
    // maximized window.
    ImgResim->setAlignment(Qt::AlignCenter);
    btnCancel = new QPushButton(QStringLiteral("Kapat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(ImgResim, 1);
    main->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmViewImage::~TfrmViewImage() = default;

// Combining with the present state keeps its other flags. Doing it here maximizes the window
// however it is opened.
void TfrmViewImage::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// ---------------------------------------------------------------------------

void SetBelgeResimOpener(TBelgeResimOpener AOpener) {
    BelgeResimSlot() = std::move(AOpener);
}

// An empty std::function tests false and leads to the dialog. With no connection passed, the
// dialog takes the company connection and throws EDatabaseError when that is not open.
void ShowBelgeResim(int AFormID, int ABelgeID) {
    if (const TBelgeResimOpener &opener = BelgeResimSlot()) {
        opener(AFormID, ABelgeID);
        return;
    }
    TfrmBelgeResim dialog(AFormID, ABelgeID);
    RunModal(dialog);
}

void SetViewImageOpener(TViewImageOpener AOpener) {
    ViewImageSlot() = std::move(AOpener);
}

void ShowViewImage(const QPixmap &APicture) {
    if (const TViewImageOpener &opener = ViewImageSlot()) {
        opener(APicture);
        return;
    }
    TfrmViewImage viewer;
    // The picture must be set before RunModal, which returns once the viewer has closed.
    viewer.ImgResim->setPixmap(APicture);
    RunModal(viewer);
}
