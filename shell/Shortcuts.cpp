/*
 * Lets the user name one application, start it, and keep its description and path in the ini file.
 * Choosing a file, by the button or F10, fills the path and starts the file at once, before
 * anything is saved; OK only writes the two values. While the dialog lives, frmUygulamaKisayolu
 * points to it.
 */
#include "shell/Shortcuts.h"
#include "core/config/Settings.h"
#include "core/forms/FormHelpers.h"
#include "core/platform/Processes.h"
#include "core/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmUygulamaKisayolu *frmUygulamaKisayolu = nullptr;

namespace {
const QString kSection = QStringLiteral("APP");
} // namespace

bool OpenShortcutTarget(const QString &AFile) {
    // isFile() is needed beside isExecutable(), since a folder can count as executable too;
    // folders and documents go to the desktop instead.
    const QFileInfo info(AFile);
    // The desktop's "open" never runs a program file; a program is started.
    if (info.isFile() && info.isExecutable())
        return StartProgram(info.absoluteFilePath(), {}, info.absolutePath());
    return ShellOpen(AFile);
}

TfrmUygulamaKisayolu::TfrmUygulamaKisayolu(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUygulamaKisayolu"));
    setWindowTitle(QStringLiteral("Uygulama Kısayolu"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Closing deletes the dialog, so it must be created with new and not touched afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    edtAciklama = new QLineEdit(this);
    edtAciklama->setObjectName(QStringLiteral("edtAciklama"));
    edtUygulama = new QLineEdit(this);
    edtUygulama->setObjectName(QStringLiteral("edtUygulama"));
    btnUygulama = new QAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                              QStringLiteral("Uygulama Seç"), edtUygulama);
    btnUygulama->setObjectName(QStringLiteral("btnUygulama"));
    edtUygulama->addAction(btnUygulama, QLineEdit::TrailingPosition);
    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Otherwise Enter in an edit would press a button instead of moving the focus, as
    // keyPressEvent intends.
    for (QPushButton *b : {btnOk, btnClose})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Açıklama"), this), 0, 0);
    grid->addWidget(edtAciklama, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Uygulama"), this), 1, 0);
    grid->addWidget(edtUygulama, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(460, sizeHint().height());

    connect(btnUygulama, &QAction::triggered, this, &TfrmUygulamaKisayolu::btnUygulamaClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmUygulamaKisayolu::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    frmUygulamaKisayolu = this;
}

TfrmUygulamaKisayolu::~TfrmUygulamaKisayolu() {
    // A newer dialog may have taken the pointer over; then it must stay.
    if (frmUygulamaKisayolu == this)
        frmUygulamaKisayolu = nullptr;
}

void TfrmUygulamaKisayolu::btnUygulamaClick() {
    const QString file = Prompt().OpenFileName(
        QStringLiteral("Uygulama"), QStringLiteral("Exe Dosyaları (*.exe);;Tüm Dosyalar (*)"),
        QFileInfo(edtUygulama->text()).absolutePath());
    // No file chosen: the path stays and nothing is started.
    if (file.isEmpty())
        return;
    edtUygulama->setText(QFileInfo(file).absoluteFilePath());
    OpenShortcutTarget(edtUygulama->text());
}

void TfrmUygulamaKisayolu::btnOkClick() {
    // The dialog closes only when both values are written. If the second write fails, the first
    // one stands and the dialog stays open for another try.
    try {
        WriteIni(kSection, QStringLiteral("UYGULAMAACIKLAMA"), edtAciklama->text());
        WriteIni(kSection, QStringLiteral("UYGULAMA"), edtUygulama->text());
    } catch (const std::exception &e) {
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

void TfrmUygulamaKisayolu::showEvent(QShowEvent *event) {
    // The difference of the two centres is the new top left corner: a main window centred at x =
    // 600 and a dialog whose own centre is at 229 give x = 371. Without a parent the active window
    // serves, unless that is this dialog.
    QDialog::showEvent(event);
    // Centred on the main window.
    if (QWidget *main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        main && main != this)
        move(main->geometry().center() - rect().center());
}

void TfrmUygulamaKisayolu::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        btnUygulama->trigger();
        return;
    }
    // Return and the keypad's Enter move on to the next field; when the helper declines, QDialog
    // handles the key, as it does Escape.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        MoveFocusOnEnter(this, event))
        return;
    QDialog::keyPressEvent(event);
}
