#pragma once
#include "accounts/lookups/CariLists.h"
#include "core/forms/ListMain.h"
#include "money/MasrafLists.h"
#include "stock/lookups/StokLists.h"

#include <QDate>
#include <memory>

class QDateEdit;
class QFrame;
class TTouchKeyboard;

// The lists of the touch sale: the lists of the list base made for a touch
// screen (rows 35 high, every button at least 40 by 40, a letter pad under
// the grid that types into the focused field). Each is made, given its
// targets, shown modally and freed by its caller; what it is filtered by
// travels in the lists' shared values (stock/lookups/StokLookupValues.h,
// accounts/lookups/CariListValues.h, documents/DocumentListValues.h).

// The touch look of a list: its row height and buttons, and the letter pad
// (TouchKeyboard1) under its grids.
void MakeTouchList(TfrmlstMain &AList);

// "Stok Listesi": the stock list with its two filter panels (F10 include,
// F11 exclude), the group type, the label printing and the menus "Depo
// Bakiyeleri" (Ctrl+B), "Stok Fiyatları" (Ctrl+F) and, on the chosen rows,
// "Hızlı Gruplandırma" (Ctrl+Alt+G); its criteria are kept in section STOK.
class TfrmlstStokDokunmatik : public TfrmlstStok {
    Q_OBJECT
public:
    TfrmlstStokDokunmatik(bool AMultiSelect, const QString &AIndexFieldName,
                          const QString &ASetFieldName, const QString &ASetFieldValue,
                          QWidget *parent = nullptr, TConnection *AConn = nullptr);
    TTouchKeyboard *TouchKeyboard1;

protected:
    QString CriterionSection() const override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;
    void FormCreate() override;
};

// "Cari Listesi": searched as the user types in the code or the name, Enter
// choosing the first row; the special-code panel on F10; negative balances
// in red and e-invoice accounts tinted.
class TfrmlstCariDokunmatik : public TfrmlstCari {
    Q_OBJECT
public:
    TfrmlstCariDokunmatik(bool AMultiSelect, const QString &AIndexFieldName,
                          const QString &ASetFieldName, const QString &ASetFieldValue,
                          QWidget *parent = nullptr, TConnection *AConn = nullptr);
    TTouchKeyboard *TouchKeyboard1;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;
};

// "İrsaliye Listesi": the waybills, by a date range while the date panel
// (F10) has set it; "Detay Göster" shows the lines of the current one.
// Null while the program has no waybill browse.
class TfrmlstIrsaliyeDokunmatik : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstIrsaliyeDokunmatik(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                              bool AMultiSelect = false);
    static bool IsOffered();
    static std::unique_ptr<TfrmlstIrsaliyeDokunmatik>
    Create(QWidget *parent = nullptr, TConnection *AConn = nullptr, bool AMultiSelect = false);

    QFrame *pnlTarih;
    QDateEdit *edtIlkTarih, *edtSonTarih;
    QFrame *pnlDetay;
    TListGrid *grdDetay;
    TTouchKeyboard *TouchKeyboard1;
    // Whether the date range is sent.
    bool IsTarihFiltre = false;

    void btnFiltreleClick();
    void btnTemizleClick();
    void DetayGoster();

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;
};

// "Fatura Listesi": the invoices of the movement type; a user who is not an
// administrator sees only his own.
class TfrmlstFaturaDokunmatik : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstFaturaDokunmatik(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                            bool AMultiSelect = false);
    TTouchKeyboard *TouchKeyboard1;

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// "Fiyat Tip Tanımları", of the side in LookupAlisSatis.
class TfrmlstFiyatTipDokunmatik : public TfrmlstFiyatTip {
    Q_OBJECT
public:
    explicit TfrmlstFiyatTipDokunmatik(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "Plasiyer Listesi".
class TfrmlstPlasiyerDokunmatik : public TfrmlstPlasiyer {
    Q_OBJECT
public:
    explicit TfrmlstPlasiyerDokunmatik(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "Vardiya Hareketleri": the shift movements. Null while the program has no
// shift movements.
class TfrmlstVardiyaHareket : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstVardiyaHareket(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    static bool IsOffered();
    static std::unique_ptr<TfrmlstVardiyaHareket> Create(QWidget *parent = nullptr,
                                                         TConnection *AConn = nullptr);
};
