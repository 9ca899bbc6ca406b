#pragma once
#include "accounts/reports/CariRaporAddon.h"

#include <optional>

class TDecimal;

// "Cari Stok Raporu": what came in from one account and went out to it per
// stock, with a return price the user works out on screen from a ratio typed
// into "Oran(%)". The worked-out values live only in the grid's rows, for
// printing and export, until the next run or the form closes.
class TfrmCariStokRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmCariStokRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariStokRapor() override;

    bool btnRaporClick() override;
    // The ratio of a row (of the result set) with the row worked out again;
    // false when the row cannot take it (nothing of the row changes then).
    bool SetOran(int ARow, const TDecimal &AOran);
    // "Alt Satırlara Kopyala": the focused row's ratio to it and every row after it.
    void mnuAltSatirlaraKopyalaClick();
    // Whether the rows of a run are there to work on.
    bool IsOpen() const { return fOpen; }

    QComboBox *cbxKDVDahil;
    QCheckBox *chkIade;
    QAction *mnuAltSatirlaraKopyala;

private:
    bool fOpen = false;
};
