/*
 * Declares the product import form, which fits the shared register import to products through its
 * overrides and adds a price factor, an encoding switch and a row of action buttons.
 */
#pragma once
#include "devices/RegisterImport.h"

class QSpinBox;

// "Ürün İmport İşlemi": the products of the register's "URUN.DAT".
class TfrmUrunImport : public TfrmRegisterImport {
    Q_OBJECT
public:
    explicit TfrmUrunImport(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // Kept in the ini as KATSAYI; CheckBeforeRun turns values below 1 into 100.
    QSpinBox *edtKatSayi;
    QCheckBox *chkEncoding;
    QWidget *pnlTools;
    QPushButton *sBitBtn1;
    QPushButton *sBitBtn2;
    QPushButton *sBitBtn3;

protected:
    QString Noun() const override;
    QString DoneMessage() const override;
    bool CheckBeforeRun() override;
    void SetRunning(bool ARunning) override;
    void SaveLayoutExtras() override;
    QStringList ReadLines(const QByteArray &ABytes) override;
    QString PrepareLine(const QString &ALine) const override;
    void ImportLine(int ALineNo, const QStringList &AFields) override;
};
