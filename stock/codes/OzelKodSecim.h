#pragma once
#include "core/forms/FieldBindings.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TConnection;
class TLookupEdit;
class TLookupField;

// The group and special-code picker ("Stok Grup Özel Kod Seçim Ekranı"): a
// modal tool window in which the user names stock criteria for an operation of
// the calling form: the group, the ten special codes, the manufacturer and the
// supplier. The caller creates it, shows it modally and, on OK, reads the
// hidden ID edits; an empty ID puts no restriction on its criterion. The
// caller frees it.
class TfrmStokGrupOzelKodSecim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStokGrupOzelKodSecim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // Slot n (1 to 10) at index n - 1.
    TLookupEdit *edtOzelKod[10];
    QLineEdit *edtOzelKodID[10];
    TLookupEdit *edtUreticiAdi;
    QLineEdit *edtUreticiID;
    TLookupEdit *edtSaticiAdi;
    QLineEdit *edtSaticiID;
    TLookupEdit *edtGrupAdi;
    QLineEdit *edtGrupID;
    QPushButton *btnTamam;
    QPushButton *btnKapat;

    // The lists behind the edits' buttons.
    void OzelKodButtonClick(int ANo);
    void UreticiButtonClick();
    void SaticiButtonClick();
    void GrupButtonClick();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TLookupField &AddCriterion(const QString &ALabel, const QString &AEditName,
                               const QString &AIDName, int ATag);
    void OpenCriterion(TLookupEdit *AEdit);

    TConnection *fConn;
    QWidget *fFields;
    TFieldBindings fBindings;
};
