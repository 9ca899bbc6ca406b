#pragma once
#include "documents/import/ImportLayout.h"
#include "documents/import/LineImport.h"

#include <QDialog>
#include <QString>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QWidget;
class TConnection;
class TQuery;

// What the two document line import dialogs share: the calling form's
// layout (settings keys of section FATURAIMPORT made of its name, and its
// layout file), the field list and its buttons, the file and the switches.
// The layout is read when the dialog is made and written when it closes.
// The result is left in the data module's QryImport (open when the import
// gave rows, closed otherwise).
class TfrmLineImportBase : public QDialog {
    Q_OBJECT
public:
    ~TfrmLineImportBase() override;

    const QString &OwnerFormName() const { return fOwnerFormName; }
    // The fields as the list shows them.
    const std::vector<TImportField> &Fields() const { return fFields; }

    // The field list's handlers; a refusal goes to the error box.
    void lstFieldsSelectItem();
    void sBitBtn1Click(); // "Ekle"
    void sBitBtn2Click(); // "Sil"
    void sBitBtn3Click(); // "Onay"
    void sBitBtn4Click(); // "Yukarı Taşı"
    void sBitBtn5Click(); // "Aşağı Taşı"
    void btnCancelClick();
    virtual void btnImportClick() = 0;
    // The file chooser of edtDosya.
    void edtDosyaButtonClick();

    // Writes the layout file (once; done also by the close).
    void SaveLayout();
    void done(int AResult) override;

    QTreeWidget *lstFields;
    QLineEdit *edtAlanAdi;
    QLineEdit *edtUzunluk;
    QPushButton *sBitBtn1;
    QPushButton *sBitBtn2;
    QPushButton *sBitBtn3;
    QPushButton *sBitBtn4;
    QPushButton *sBitBtn5;
    QLineEdit *edtDosya;
    QToolButton *btnDosya;
    QLineEdit *edtKarakter;
    QLabel *lblKarakter;
    QCheckBox *chkListe;
    QCheckBox *chkMiktar;
    QCheckBox *chkFirstRowIsCaption;
    QPushButton *btnImport;
    QPushButton *btnCancel;

    // The texts of the refusal of a new name for a mandatory field: the
    // result is read by those names.
    static QString MandatoryRenameRefusal();

protected:
    TfrmLineImportBase(const QString &AOwnerFormName, const QString &ALayoutClass,
                       const QString &ACaption, TConnection *AConn, QWidget *AParent);

    // The prefix of the form's keys: its name and "_" once it has any.
    QString Prefix() const;
    QString Key(const char *AName) const; // F + "_" + AName
    // The field list and the switches read from the keys and the layout file.
    void LoadLayout();
    // Whether "Ekle" takes an empty or unreadable length (as 0).
    virtual bool LengthMayBeEmpty() const { return false; }
    // The Delphi-style filter of the file chooser ("Text|*.txt|...").
    virtual QString FileFilter() const = 0;
    void ShowFields();
    // Line i of n is being stored; i below 0: the load ended.
    virtual void Progress(int i, int n) = 0;
    // The work run over the lines read; false when it stopped on an error
    // (shown in the error box).
    bool RunImport(const std::vector<TImportLine> &ALines, bool AOlder);
    TLineImportOptions Options(bool AOlder) const;
    TConnection &Connection() const { return *fConn; }
    TQuery &Result() const;
    // The lengths of the fields, in list order.
    std::vector<int> Lengths() const;

    QWidget *pnlOptions;
    QStringList fLog;

private:
    QString fOwnerFormName;
    QString fLayoutClass;
    TConnection *fConn;
    std::vector<TImportField> fFields;
    bool fSaved = false;
};

// The document line import that reads the file itself: separated or
// fixed-width text with the file's own decimal and thousand signs, the lines
// that could not be stored listed in the log, which keeps the dialog open.
class TfrmFaturaUrunImportNew : public TfrmLineImportBase {
    Q_OBJECT
public:
    // AOwnerFormName: the calling form's name. Without AConn the data
    // module's company connection.
    explicit TfrmFaturaUrunImportNew(const QString &AOwnerFormName, TConnection *AConn = nullptr,
                                     QWidget *AParent = nullptr);

    void btnImportClick() override;

    QLineEdit *edtOndalikAyraci;
    QLineEdit *edtBasamakAyraci;
    QLabel *lblInfo;
    QPlainTextEdit *mMoLog;

protected:
    QString FileFilter() const override;
    bool LengthMayBeEmpty() const override { return true; }
    void Progress(int i, int n) override;
};

// The older import: a text file (through the same reader, the lengths
// giving the columns of a fixed-width file) or the sheet "Sayfa1" of a
// spreadsheet file, without the file's signs; it closes after the import
// whatever happened to single lines.
class TfrmFaturaUrunImport : public TfrmLineImportBase {
    Q_OBJECT
public:
    explicit TfrmFaturaUrunImport(const QString &AOwnerFormName, TConnection *AConn = nullptr,
                                  QWidget *AParent = nullptr);

    void btnImportClick() override;
    void rgpFileTypeClick();
    // 0 "Text", 1 "Excel".
    int FileType() const;

    QButtonGroup *rgpFileType;
    QRadioButton *rbText;
    QRadioButton *rbExcel;

protected:
    QString FileFilter() const override;
    bool LengthMayBeEmpty() const override;
    void Progress(int i, int n) override;
};

// The section of the layout keys in "Ayarlar.ini".
inline const QString kImportSection = QStringLiteral("FATURAIMPORT");

// The import a document form's "Ürün İmport" opens: the older dialog with
// AOlder, the other one otherwise, made with the form's name, run modally
// and its layout written.
void RunDocumentLineImport(QWidget *AParent, const QString &AOwnerFormName, bool AOlder,
                           TConnection *AConn = nullptr);
