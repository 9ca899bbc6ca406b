#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TConnection;
class TReportGrid;

// The movement page of a money holder's card ("Kasa Hareketleri", "Banka
// Hareketleri", "Kart Hareketleri"): two dates, the movement types to list
// (all ticked at first), the report with its footers and the balance footer,
// the document behind a row and the export. It only reads.
class TParaHareketPanel : public QWidget {
    Q_OBJECT
public:
    struct TSetup {
        QString Procedure;        // "SP_KASA_HAREKET_REPORT;1"
        QString HolderParam;      // "@KASAID"
        QStringList HiddenFields; // the holder's columns of the result
        QList<int> Types;         // the movement types offered
    };
    TParaHareketPanel(TConnection &AConn, const TSetup &ASetup, QWidget *AParent = nullptr);

    // The holder loaded on the card ("" none); a change closes the report shown.
    void SetHolder(const QString &AID);
    // The report shown goes; the next double click asks for one.
    void CloseReport();

    // "Rapor Al"; false when a check refused it or the database failed.
    bool btnRaporClick();
    void btnExcelClick();
    // A double click on a row: its document through the document router.
    void grdHareketDblClick();
    void TickAll(bool ATicked);
    // The ticked types' IDs in list order, joined by ",".
    QString TickedTypes() const;
    bool HasReport() const { return fReported; }

    QLineEdit *edtIlkTarih;
    QLineEdit *edtSonTarih;
    QListWidget *lstHareketTip;
    QMenu *popHareketTip;
    QAction *mnSe1;         // "Tümünü Seç"
    QAction *SeimiTemizle1; // "Seçimi Temizle"
    QPushButton *btnRapor;
    QPushButton *btnExcel;
    TReportGrid *grdHareket;

    // Where a row's document opens (movement type, document ID): the document
    // router unless a caller puts another here.
    std::function<bool(const QString &, const QString &)> DocumentOpener;

private:
    void FillTypes();

    TConnection &fConn;
    TSetup fSetup;
    QString fHolderID;
    bool fReported = false;
};
