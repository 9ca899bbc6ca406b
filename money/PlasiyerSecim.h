#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class TConnection;
class TLookupEdit;

// "Plasiyer Seçimi": the salesman of one document line. Created on the line's
// salesman (0 for none), shown modally; after OK the caller reads
// edtPlasiyerID: the salesman chosen from the list, the one it was created
// with, or empty when the user cleared the choice. It writes nothing.
class TfrmPlasiyerSecim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlasiyerSecim(qint64 APlasiyerID, QWidget *parent = nullptr,
                               TConnection *AConn = nullptr);
    // The code's button (F10): the salesman list.
    void edtPlasiyerKoduButtonClick();
    QLineEdit *edtPlasiyerID;
    TLookupEdit *edtPlasiyerKodu;
    QLineEdit *edtPlasiyerAdi;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TConnection *fConn;
};
