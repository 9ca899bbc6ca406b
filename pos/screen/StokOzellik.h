#pragma once
#include "core/session/Records.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTreeWidget;
class TConnection;

// "Stok Özellikleri": the features of one stock, each with its price, ticked
// by a tap; "Tamam" closes it. The caller takes the ticked features whatever
// way it was closed.
class TfrmStokOzellik : public QDialog {
    Q_OBJECT
public:
    // The features of the stock, those of ATicked ticked.
    TfrmStokOzellik(TConnection &AConn, qint64 AStokID,
                    const std::shared_ptr<TStokOzellikList> &ATicked, QWidget *parent = nullptr);

    // The ticked features, in the list's order; empty for none.
    std::shared_ptr<TStokOzellikList> Ticked() const;

    QTreeWidget *lstOzellik;
    QPushButton *btnOk;
};
