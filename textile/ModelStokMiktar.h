#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TConnection;
class TDocumentGrid;
class TModelDetayList;

// The quantities of a model line per variant ("Model Stok Miktar Girişi"):
// the model's variant matrix with a quantity cell for each variant that
// exists. OK fills the caller's list, which the dialog holds but does not own.
class TfrmModelStokMiktar : public QDialog {
    Q_OBJECT
public:
    // A database error while the matrix is read is passed to the caller.
    TfrmModelStokMiktar(const QString &AModelID, TModelDetayList *AModelDetayList,
                        QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // The cell holds a variant: its stock ID, empty for any other cell.
    QString StokIDOf(int ACol, int ARow) const;
    void btnOkClick();
    // The copy menu on the current column and iActiveRow.
    void mnuSagaKopyala();
    void mnuAsagiKopyala();
    void mnuAsagiKopyalaRenk();
    void mnuTumuneKopyala();
    void mnuTumunuTemizle();

    int iActiveRow = 1;
    QLineEdit *edtBeden;
    QLineEdit *edtKavala;
    QTreeWidget *lstVColors;
    TDocumentGrid *grdMain;
    QPushButton *btnOk;
    QPushButton *btnClose;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void LoadMatrix(const QString &AModelID);
    void Copy(int AKind, bool AClear);

    TConnection *fConn;
    TModelDetayList *fModelDetayList;
};
