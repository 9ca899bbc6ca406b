#pragma once
#include "core/forms/FieldBindings.h"
#include "core/text/Decimal.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TConnection;
class TDocumentGrid;
class TLookupEdit;
class TReportGrid;

// The next EAN code of the prefix and length from the shared counter, in use
// nowhere; distinct across workstations taking codes at the same moment.
QString TakeModelBarkod(TConnection &AConn, const QString &APrefix, int ALength);

// EAN codes for variants: the length is asked, the prefix is the company's
// start code for that length, each row gets the next code of
// TakeModelBarkod. APut writes one row's code. False when nothing was generated for
// a refusal or an error (each shown); codes put before an error stay.
bool GenerateModelBarkod(TConnection &AConn, const std::vector<int> &ARows,
                         const std::function<void(int ARow, const QString &ACode)> &APut);

// "Barkod Bilgileri": every variant's stock card with its barcode; codes are
// generated or typed in the grid and stored only by the page's save.
class TModelBarkodPage : public QWidget {
    Q_OBJECT
public:
    TModelBarkodPage(TConnection &AConn, QWidget *AParent = nullptr);

    enum TColumn {
        ccStokKodu = 1,
        ccID,
        ccStokAdi,
        ccRenkTipi,
        ccRenk,
        ccBeden,
        ccBoyut,
        ccBarkod,
        ccStokID,
        ccRenkText,
        ccCount
    };

    // Reads the model's variants again; an empty ID leaves the grid empty.
    void Load(const QString &AModelID);
    // The save button on this page: asked, then one transaction.
    bool Save();
    void mnuAktifStogaUret();      // Ctrl+K
    void mnuBarkoduOlmayanaUret(); // Ctrl+O
    void mnuTumunuTemizle();       // Ctrl+D
    void mnuStokKartinaGit();      // Ctrl+S

    TDocumentGrid *grdBarkod;

private:
    void Generate(const std::vector<int> &ARows);
    TConnection &fConn;
    QString fModelID;
};

// "Fiyat Bilgileri": the model's prices per price type for each pricing group.
class TModelFiyatPage : public QWidget {
    Q_OBJECT
public:
    TModelFiyatPage(TConnection &AConn, QWidget *AParent = nullptr);

    enum TColumn { ccGrup = 1, ccFiyatTipID, ccFiyatTipi, ccFiyat, ccGrupID, ccCount };

    // APricingMode is the card's current one: it names the group column.
    void Load(const QString &AModelID, int APricingMode);
    bool Save();

    TDocumentGrid *grdFiyat;

private:
    TConnection &fConn;
    QString fModelID;
    int fPricingMode = 0;
    // Each row's price as read and as shown: a cell still showing it saves
    // the stored price with all its decimals, not the shown digits.
    std::vector<std::pair<QString, TDecimal>> fLoaded;
};

// "Hareketler": the movements of all the model's variants in a range.
class TModelHareketPage : public QWidget {
    Q_OBJECT
public:
    TModelHareketPage(TConnection &AConn, QWidget *AParent = nullptr);

    // "Rapor Al" for the model; false when refused or failed (shown).
    bool btnHareketClick(const QString &AModelID, const QString &AModelAdi);
    void btnExcelClick();
    void PrintPreview();
    void OpenCurrentDocument();
    // Another model is shown: nothing of the last report stays.
    void ModelChanged();
    void ApplyColumnChoice();

    QLineEdit *edtIlkTarih;
    QLineEdit *edtSonTarih;
    TLookupEdit *edtDepoKodu;
    QLineEdit *edtDepoID;
    QPushButton *btnHareket;
    QPushButton *btnExcel;
    QPushButton *btnYazdir;
    TReportGrid *grdHareket;
    QLineEdit *edtGirenTop;
    QLineEdit *edtCikanTop;
    QLineEdit *edtBakiyeTop;
    QLineEdit *edtTutarTop;
    QWidget *pnlColumns;
    QListWidget *lstColumns;
    QMenu *popHareket;

private:
    TConnection &fConn;
    TFieldBindings fBindings; // the warehouse
    QString fModelAdi;
    bool fReported = false;
};
