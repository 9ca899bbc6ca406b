/*
 * Lets the user edit a database connection string as separate fields, one page for SQLite and one
 * for PostgreSQL. The constructor splits the incoming string in two: the pairs the dialog edits
 * fill the widgets, and the remaining pairs are kept as text in fOtherKeys. ConnectionString joins
 * both again from the current state of the widgets. The test button and the OK button both pass
 * through CheckFields first, and the dialog stores nothing itself: the caller reads
 * ConnectionString after it was accepted.
 */
#include "core/widgets/ConnectionDialog.h"
#include "core/db/Connection.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Keys that must not be carried over as "other" pairs. ConnectionString writes Host and Database,
// but Server and Initial Catalog are listed as well, so that a value under one of those names does
// not come back beside the edited one. A new field in the dialog needs its key here, or the old
// pair would be repeated at the end of the result.
const QStringList &EditedKeys() {
    static const QStringList keys{QStringLiteral("Provider"),
                                  QStringLiteral("Data Source"),
                                  QStringLiteral("Host"),
                                  QStringLiteral("Server"),
                                  QStringLiteral("Port"),
                                  QStringLiteral("Database"),
                                  QStringLiteral("Initial Catalog"),
                                  QStringLiteral("User ID"),
                                  QStringLiteral("Password")};
    return keys;
}

// Collects the pairs the dialog has no field for, in their original order. "Provider=SQLite;Data
// Source=a.db; Timeout=5 ;" gives "Timeout=5".
QString OtherKeys(const QString &cs) {
    QStringList kept;
    for (const QString &part : cs.split(QLatin1Char(';'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        // Pieces without "=" are dropped, among them the empty one after a closing ";".
        if (eq < 0)
            continue;
        // Trimmed and compared without regard to case, so " host =x" is recognised as Host.
        const QString key = part.left(eq).trimmed();
        const bool edited =
            std::any_of(EditedKeys().begin(), EditedKeys().end(),
                        [&](const QString &k) { return key.compare(k, Qt::CaseInsensitive) == 0; });
        if (!edited)
            kept << part.trimmed();
    }
    return kept.join(QLatin1Char(';'));
}

// These values are at once the item positions in cmbProvider and the page positions in fPages;
// items and pages must be added in this order.
constexpr int kSQLite = 0;
constexpr int kPostgreSQL = 1;
} // namespace

TfrmConnection::TfrmConnection(const QString &AConnStr, QWidget *parent, TConnectionTest ATest,
                               TFolderChooser AChooseFolder)
    : QDialog(parent), fTest(std::move(ATest)), fChooseFolder(std::move(AChooseFolder)) {
    setObjectName(QStringLiteral("frmConnection"));
    setWindowTitle(QStringLiteral("Veri Tabanı Bağlantısı"));
    // Taken from the original string, before any editing; it does not change while the dialog is
    // open.
    fOtherKeys = OtherKeys(AConnStr);
    const TConnectionInfo info = TConnectionInfo::Parse(AConnStr);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    cmbProvider = new QComboBox(this);
    cmbProvider->setObjectName(QStringLiteral("cmbProvider"));
    cmbProvider->addItems({QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")});
    top->addRow(QStringLiteral("Veri Tabanı Türü"), cmbProvider);
    layout->addLayout(top);

    fPages = new QStackedWidget(this);
    auto *sqlite = new QWidget(fPages);
    auto *sqliteForm = new QFormLayout(sqlite);
    auto *fileRow = new QHBoxLayout;
    edtDataSource = new QLineEdit(sqlite);
    edtDataSource->setObjectName(QStringLiteral("edtDataSource"));
    btnFile = new QToolButton(sqlite);
    btnFile->setObjectName(QStringLiteral("btnFile"));
    btnFile->setText(QStringLiteral("Dosya..."));
    btnFolder = new QToolButton(sqlite);
    btnFolder->setObjectName(QStringLiteral("btnFolder"));
    btnFolder->setText(QStringLiteral("Klasör..."));
    fileRow->addWidget(edtDataSource, 1);
    fileRow->addWidget(btnFile);
    fileRow->addWidget(btnFolder);
    // The parameter has been moved from by now, so the member is the one to ask. Without a chooser
    // the button is hidden and the label speaks of a file alone.
    btnFolder->setVisible(bool(fChooseFolder));
    sqliteForm->addRow(
        fChooseFolder ? QStringLiteral("Dosya / Data Klasörü") : QStringLiteral("Dosya"), fileRow);
    fPages->addWidget(sqlite);

    auto *server = new QWidget(fPages);
    auto *serverForm = new QFormLayout(server);
    edtHost = new QLineEdit(server);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    edtPort = new QSpinBox(server);
    edtPort->setObjectName(QStringLiteral("edtPort"));
    edtPort->setRange(1, 65535);
    edtDatabase = new QLineEdit(server);
    edtDatabase->setObjectName(QStringLiteral("edtDatabase"));
    edtUserID = new QLineEdit(server);
    edtUserID->setObjectName(QStringLiteral("edtUserID"));
    edtPassword = new QLineEdit(server);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    serverForm->addRow(QStringLiteral("Sunucu"), edtHost);
    serverForm->addRow(QStringLiteral("Port"), edtPort);
    serverForm->addRow(QStringLiteral("Veri Tabanı"), edtDatabase);
    serverForm->addRow(QStringLiteral("Kullanıcı Adı"), edtUserID);
    serverForm->addRow(QStringLiteral("Şifre"), edtPassword);
    fPages->addWidget(server);
    layout->addWidget(fPages);

    auto *buttons = new QHBoxLayout;
    btnTest = new QPushButton(QStringLiteral("Bağlantıyı Sına"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Enter in a text field presses this button and so goes through the same check as a click.
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("İptal"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnTest);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Any provider other than PostgreSQL opens the SQLite page.
    cmbProvider->setCurrentIndex(info.Provider == TProvider::PostgreSQL ? kPostgreSQL : kSQLite);
    // Set by hand because the combo box is connected to the pages further down; the change just
    // made reaches no one yet.
    fPages->setCurrentIndex(cmbProvider->currentIndex());
    edtDataSource->setText(info.DataSource);
    edtHost->setText(info.Host);
    // The spin box clamps to its range, so a port of 0 would show as 1.
    edtPort->setValue(info.Port);
    edtDatabase->setText(info.Database);
    edtUserID->setText(info.UserID);
    edtPassword->setText(info.Password);

    connect(cmbProvider, &QComboBox::currentIndexChanged, fPages, &QStackedWidget::setCurrentIndex);
    connect(btnFile, &QToolButton::clicked, this, [this] {
        // The chooser opens in the folder of the file entered now; a relative name is resolved
        // against the working directory.
        const QString file = Prompt().OpenFileName(
            QStringLiteral("Veri Tabanı Dosyası"),
            QStringLiteral("SQLite Veri Tabanı (*.db *.sqlite);;Tüm Dosyalar (*)"),
            QFileInfo(edtDataSource->text()).absolutePath());
        // An empty result means the user cancelled, and the field keeps its text.
        if (!file.isEmpty())
            edtDataSource->setText(file);
    });
    connect(btnFolder, &QToolButton::clicked, this, [this] {
        if (!fChooseFolder)
            return;
        const QString folder =
            fChooseFolder(this, QStringLiteral("Data Klasörü"), edtDataSource->text());
        if (!folder.isEmpty())
            edtDataSource->setText(folder);
    });
    connect(btnTest, &QPushButton::clicked, this, &TfrmConnection::btnTestClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmConnection::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Writes the pairs of the selected page alone: what was typed on the other page is left out,
// though it stays in its widgets while the dialog is open. With "data.db" entered and "Timeout=5"
// kept, the result is "Provider=SQLite;Data Source=data.db;Timeout=5". The password is the one
// text not trimmed, since spaces at its ends may belong to it.
QString TfrmConnection::ConnectionString() const {
    QStringList parts;
    if (cmbProvider->currentIndex() == kSQLite) {
        parts << QStringLiteral("Provider=SQLite")
              << QStringLiteral("Data Source=") + edtDataSource->text().trimmed();
    } else {
        parts << QStringLiteral("Provider=PostgreSQL")
              << QStringLiteral("Host=") + edtHost->text().trimmed()
              << QStringLiteral("Port=") + QString::number(edtPort->value())
              << QStringLiteral("Database=") + edtDatabase->text().trimmed()
              << QStringLiteral("User ID=") + edtUserID->text().trimmed()
              << QStringLiteral("Password=") + edtPassword->text();
    }
    // Skipped when empty, as joining an empty part would leave a ";" at the end.
    if (!fOtherKeys.isEmpty())
        parts << fOtherKeys;
    return parts.join(QLatin1Char(';'));
}

// Returns the text to show the user, or an empty string when the fields can be used. The ";" test
// covers the fields of both pages, so one left in a hidden field refuses the input too. The
// database file is the single required entry; empty server fields pass.
QString TfrmConnection::CheckFields() const {
    // The pairs of a connection string are separated by ";", so a value
    // holding one would be cut in two.
    for (const QLineEdit *edit : {edtDataSource, edtHost, edtDatabase, edtUserID, edtPassword})
        if (edit->text().contains(QLatin1Char(';')))
            return QStringLiteral("Bağlantı Bilgilerinde ';' Karakteri Kullanılamaz.!");
    if (cmbProvider->currentIndex() == kSQLite && edtDataSource->text().trimmed().isEmpty())
        return QStringLiteral("Lütfen Veri Tabanı Dosyasını veya Data Klasörünü Belirtiniz.!");
    return QString();
}

void TfrmConnection::btnTestClick() {
    const QString refusal = CheckFields();
    if (!refusal.isEmpty()) {
        ShowMessageForm(refusal, mtWarning);
        return;
    }
    QString error;
    bool opened = false;
    if (fTest) {
        // A test function given to the constructor replaces the built-in attempt and gets the same
        // string that OK would hand out.
        opened = fTest(ConnectionString(), &error);
    } else {
        // A local connection, gone at the end of this block, so the attempt leaves no connection
        // object behind in the dialog.
        TConnection conn;
        conn.ConnectionString = ConnectionString();
        opened = conn.Open(&error);
    }
    if (opened)
        Prompt().SystemMessage(QStringLiteral("Bağlantı Başarılı."));
    else
        Prompt().SystemMessage(QStringLiteral("Bağlantı Kurulamadı.!\r\nHata : ") + error);
}

// The connection is not tried here, so settings for a server that is currently down can still be
// accepted. On a refusal the dialog stays open with its entries unchanged.
void TfrmConnection::btnOkClick() {
    const QString refusal = CheckFields();
    if (!refusal.isEmpty()) {
        ShowMessageForm(refusal, mtWarning);
        return;
    }
    accept();
}
