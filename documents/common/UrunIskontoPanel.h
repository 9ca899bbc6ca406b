#pragma once
#include <QString>
#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;
class TDocumentGrid;
class TNumberEdit;
class TUrunIskonto;

// The panel "ÜRÜNE ÜRÜN İSKONTOSU" of a document form: the free line's code,
// name and amount above the grid of the lines that share it, and its three
// buttons. The form keeps the split (TUrunIskonto) and decides which line
// it stands for; these move the split to the controls and the ticks back.
struct TUrunIskontoControls {
    // The grid's places.
    enum TColumn {
        ucNo = 0,
        ucStokKodu = 1,
        ucStokAdi = 2,
        ucAraToplam = 3,
        ucIndirimTutari = 4,
        ucOnay = 5,
        ucStokID = 6,
        ucCount = 7
    };
    QLineEdit *StokKodu = nullptr;
    QLineEdit *StokAdi = nullptr;
    TNumberEdit *Tutar = nullptr;
    QPushButton *Accept = nullptr; // "Uygula"
    QPushButton *Ok = nullptr;     // "Tamam"
    QPushButton *Cancel = nullptr; // "İptal"
};

// The grid's columns, titles and tick column.
void SetUrunIskontoColumns(TDocumentGrid &AGrid);
// The panel's controls laid out in APanel around AGrid (which moves into it).
TUrunIskontoControls BuildUrunIskontoPanel(QFrame &APanel, TDocumentGrid &AGrid);
// The split into the controls: one grid row per sharing line, at least
// AMinRows rows; ALineNo gives the number the line grid shows for a line.
void ShowUrunIskonto(const TUrunIskontoControls &AControls, TDocumentGrid &AGrid,
                     const TUrunIskonto &ASplit, const std::function<QString(int)> &ALineNo,
                     int AMinRows);
// The grid's ticks back into the split (the rows keep their split row when
// the grid sorts).
void TakeUrunIskontoTicks(const TDocumentGrid &AGrid, TUrunIskonto &ASplit);
