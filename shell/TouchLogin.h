#pragma once
#include "core/widgets/TouchKeyboard.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;
class TConnection;
class TQuery;
class TStoredProc;

// The login of the touch-screen terminals: the user taps a name in the list
// of active users and types the password on the pad. The login sequence is
// that of the normal login, without the program update.
class TfrmUserPassDokunmatik : public QDialog {
    Q_OBJECT
public:
    // AConn defaults to the company connection of the data module. The window
    // frees itself when it closes.
    explicit TfrmUserPassDokunmatik(TConnection *AConn = nullptr, QWidget *parent = nullptr);
    ~TfrmUserPassDokunmatik() override;

    QComboBox *cbxDBName;
    QTableView *grdUser;
    std::unique_ptr<TStoredProc> spUser;
    QLineEdit *edtPassword;
    TTouchKeyboard *kbNumeric;
    QPushButton *btnSave;
    QPushButton *btnCancel;
    std::unique_ptr<TStoredProc> spDo;
    std::unique_ptr<TQuery> QryGenel;

    QString ChosenConnectionString() const;
    // The code of the user on the grid's current row; "" without one.
    QString CurrentUserCode() const;

    bool Waiting() const;
    int WaitMs() const;
    void FinishWaiting();

    void FillDatabaseList();
    void OpenUsers();
    void cbxDBNameChange(int AIndex);
    void kbNumericKeyClick(int AIndex);
    void btnSaveClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CloseUsers();

    TConnection *fConn;
    QStandardItemModel *fUsers;
    QTimer *fRetryTimer;
};

// The open touch login, nullptr when none is open.
extern TfrmUserPassDokunmatik *frmUserPassDokunmatik;
