#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TConnection;

// One scale type as the file window runs it.
class TTeraziTip {
public:
    TTeraziTip(const QString &AFiyatTipID, const QString &ADosyaAdi, const QString &AProcedureName,
               bool AIsCrlf);
    QString fFiyatTipID;
    QString fDosyaAdi;
    QString fProcedureName;
    bool fIsCrlf;
};

// The bytes of a scale file: each value in the Turkish Windows code page,
// with CR LF after each when ACrlf, nothing between them otherwise; no
// header, trailer or byte-order mark.
QByteArray ScaleFileBytes(const QStringList &AValues, bool ACrlf);
// Why a scale file may not be written at APath; empty when it may. The path
// is stored by a user: it must be absolute (never resolved against the
// working folder) and, when something is there, a regular file.
QString ScaleFilePathRefusal(const QString &APath);
// Writes the file whole through a temporary file renamed into place, so a
// failed write leaves the previous file as it was. Empty after success,
// otherwise the error text.
QString WriteScaleFile(const QString &APath, const QByteArray &ABytes);

// The stocks chosen with "Stok Seçimi": IDs joined by ",", kept for the
// program run, not for one window.
extern QString TeraziStokIDs;

// "Terazi Dosyası Oluşturma": writes one scale file for each ticked type. A
// window of its own (not a child of the main window); each use opens another.
class TfrmTeraziDosyasi : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTeraziDosyasi(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmTeraziDosyasi() override;

    QDateTimeEdit *dtpIlkTarih;
    QDateTimeEdit *dtpSonTarih;
    QListWidget *lstTeraziTipleri;
    QCheckBox *chkTumStoklar;
    QCheckBox *chkFiyatiDegisenler;
    QPushButton *btnStokSecimi;
    QPushButton *btnDosyaOlustur;
    QPushButton *btnKapat;
    QPlainTextEdit *memSonuc;
    QLabel *lblBilgi;
    QProgressBar *pbDurum;

    const TTeraziTip &Tip(int ARow) const { return *fTipler.at(size_t(ARow)); }
    void SelectAll(bool AChecked);
    void btnStokSecimiClick();
    // "Dosya Oluştur": false when the run stopped on a refusal or an error.
    bool btnDosyaOlusturClick();
    bool IsRunning() const { return fRunning; }

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void SetRunning(bool ARunning);
    TConnection &Connection() const;

    TConnection *fConn;
    std::vector<std::unique_ptr<TTeraziTip>> fTipler;
    bool fRunning = false;
};
