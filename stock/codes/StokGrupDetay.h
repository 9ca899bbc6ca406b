#pragma once
#include "core/text/Decimal.h"

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;
class TConnection;

// The monthly turnover targets of one stock group ("Grup Hedef Ciro
// Detayları"): one amount per month in a grid of twelve rows; "Kayıt" writes
// all twelve in one transaction and closes with OK, "İptal" writes nothing.
class TfrmGrupDetay : public QDialog {
    Q_OBJECT
public:
    // Reads the group's stored amounts. AConn is the company connection unless given.
    explicit TfrmGrupDetay(qint64 GrupID, QWidget *parent = nullptr, TConnection *AConn = nullptr);

    static constexpr int kColNo = 0;
    static constexpr int kColAy = 1;
    static constexpr int kColTutar = 2;

    // The sum of the twelve amounts, each read as a number (0 when empty or
    // not a number).
    TDecimal GetHedefCiro() const;
    // The text of a month's amount cell (1 to 12).
    QString Amount(int AMonth) const;

    // The month rows again, with empty amounts.
    void BuildRows();
    // Leaving an amount cell: a negative or unreadable value becomes 0, and
    // the value is shown in the amount format.
    void AmountCellLeft(int ARow);
    // "Alt Satırlara Uygula": the current amount into every row below it.
    void AltSatirlaraUygula();
    void btnListeyiTemizleClick();
    // Asks first; on Yes saves the twelve months and closes with OK. A database
    // error rolls back, is shown and leaves the amounts as typed.
    void btnKayitClick();
    void btnIptalClick();

    qint64 fGrupID;
    QTableWidget *grdMain;
    QPushButton *btnKayit;
    QPushButton *btnListeyiTemizle;
    QPushButton *btnIptal;
    QMenu *popGrid;
    QAction *mnuAltSatirlaraUygula;

private:
    void SetAmount(int ARow, const QString &AText);

    TConnection *fConn;
    bool fFilling = false; // amounts written by the dialog itself are not "left" cells
};
