#pragma once
#include <QString>

// Where a refusal of a trade document's checks before saving puts the
// focus: a header control, the line grid, the model grid or nowhere.
enum class TCheckOdak {
    None,
    Cari,
    BelgeKodu,
    Lines,
    VadeTarihi,
    FiyatTipi,
    Doviz,
    DovizKuru,
    Masraf,
    Depo,
    Durum,
    Models
};

// A refusal of the save: its text (empty: the user ended the save himself,
// nothing is to be shown), the control to focus and the grid row to select
// (0: none).
struct TCheckRed {
    QString Text;
    TCheckOdak Odak = TCheckOdak::None;
    int Row = 0;
};
