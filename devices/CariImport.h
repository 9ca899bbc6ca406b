#pragma once
#include "devices/RegisterImport.h"

// "Cari İmport İşlemi": the accounts of the register's "CARI.DAT". The file
// is read in the system's code page; "Dos Modu" is kept with the layout and
// converts nothing.
class TfrmCariImport : public TfrmRegisterImport {
    Q_OBJECT
public:
    explicit TfrmCariImport(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    QString Noun() const override;
    QString DoneMessage() const override;
    QStringList ReadLines(const QByteArray &ABytes) override;
    void ImportLine(int ALineNo, const QStringList &AFields) override;
};
