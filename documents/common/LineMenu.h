#pragma once
#include "core/catalogue/FormRegistry.h"
#include "core/text/Decimal.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QComboBox;
class QKeySequence;
class QMenu;
class QLineEdit;
class QProgressBar;
class TConnection;
class TDateEdit;
class TDocumentGrid;
class TNumberEdit;
class TfrmGridTanim;

// The commands of a trade document's line grid menu that the invoice and the
// waybill share: prices by the price type, a value down the lines below, the
// bulk labels, a line's currency and salesman, the cards, lists and reports
// of a line or of the stored document, and the price-change sheet. Each form
// describes itself once (TLineMenuForm, made by LineMenuFormOf from its
// controls of the same names) and its menu items call these.

// Where the line grid keeps what the commands read and write.
struct TLineMenuColumns {
    int IsDelete = -1;
    int StokKodu = -1;
    int StokAdi = -1;
    int Miktar = -1;
    int Fiyat = -1;
    int MaliyetFiyati = -1;
    int AraToplam = -1;
    int DovizTutari = -1;
    int DovizKuru = -1;
    int DovizID = -1;
    int StokID = -1;
    int BirimCarpan = -1;
    int PlasiyerID = -1;
    int IlkFiyat = -1;
};

// A document form as its line commands see it: the form (its grid, progress
// bar, active row, connection, stored ID and modified mark), its columns,
// its movement type, the header controls read, and the line arithmetic and
// the cell validation (a value written as if typed).
struct TLineMenuForm {
    TfrmGridTanim *Form = nullptr;
    TLineMenuColumns Col;
    int HareketTipID = 0;
    QLineEdit *edtFiyatTipID = nullptr;
    QLineEdit *edtBelgeKodu = nullptr;
    QLineEdit *edtCariAdi = nullptr;
    QLineEdit *edtCariID = nullptr;
    QLineEdit *edtDepoID = nullptr;
    TDateEdit *edtBelgeTarihi = nullptr;
    TNumberEdit *edtDovizKuru = nullptr;
    std::function<void(int ARow, bool AutoCalcTotal)> CalculateRow;
    std::function<void()> CalculateTotal;
    std::function<bool(int ACol, int ARow, QString &AValue)> ValidateCell;
};

template <class TForm> TLineMenuForm LineMenuFormOf(TForm &AForm) {
    TLineMenuForm f;
    f.Form = &AForm;
    f.Col = {TForm::colIsDelete,   TForm::colStokKodu,    TForm::colStokAdi,
             TForm::colMiktar,     TForm::colFiyat,       TForm::colMaliyetFiyati,
             TForm::colAraToplam,  TForm::colDovizTutari, TForm::colDovizKuru,
             TForm::colDovizID,    TForm::colStokID,      TForm::colBirimCarpan,
             TForm::colPlasiyerID, TForm::colIlkFiyat};
    f.HareketTipID = AForm.HareketTipID();
    f.edtFiyatTipID = AForm.edtFiyatTipID;
    f.edtBelgeKodu = AForm.edtBelgeKodu;
    f.edtCariAdi = AForm.edtCariAdi;
    f.edtCariID = AForm.edtCariID;
    f.edtDepoID = AForm.edtDepoID;
    f.edtBelgeTarihi = AForm.edtBelgeTarihi;
    f.edtDovizKuru = AForm.edtDovizKuru;
    f.CalculateRow = [&AForm](int ARow, bool AutoCalcTotal) {
        AForm.CalculateRow(ARow, AutoCalcTotal);
    };
    f.CalculateTotal = [&AForm] { AForm.CalculateTotal(); };
    f.ValidateCell = [&AForm](int ACol, int ARow, QString &AValue) {
        return AForm.grdMainCellValidate(ACol, ARow, AValue);
    };
    return f;
}

// An item of a document form's menu that runs AWork, a database error shown;
// its key, when it has one, works anywhere on the form (AFormKey), or only
// while the menu shows (a key the form uses elsewhere).
QAction *DocumentMenuItem(QWidget &AForm, QMenu *AMenu, const char *AName, const QString &ACaption,
                          const QKeySequence &AKey, std::function<void()> AWork,
                          bool AFormKey = true);

// A loop over a grid's rows: the grid frozen and the progress bar counting;
// both back as they were at the end, also when a call fails.
class TLineLoop {
public:
    TLineLoop(TDocumentGrid &AGrid, QProgressBar &ABar);
    ~TLineLoop();
    void Step(int ARow);

private:
    TDocumentGrid &fGrid;
    QProgressBar &fBar;
};

// Runs a form of another part of the program modally, through the registry,
// with the values it is handed as its properties; nullptr when the program
// has no such form. The caller reads the closed form and frees it.
QPointer<QWidget>
RunRegisteredModal(const QString &AFormName,
                   std::initializer_list<std::pair<const char *, QVariant>> AValues);

namespace LineMenu {
// The stock of a line that is not marked deleted; empty for none.
QString StokID(const TLineMenuForm &AForm, int ARow);
QString StokID(const TDocumentGrid &AGrid, int AIsDeleteCol, int AStokIDCol, int ARow);
// The number a cell holds, 0 when it holds none.
TDecimal Number(const TLineMenuForm &AForm, int ACol, int ARow);

// "Fiyatları Güncelle": every line's price of the header's price type
// ("Fiyat Tip Seçimi Yapılmamış.!" without one), per base unit and times the
// line's multiplier; a stock without a price of the type keeps its own.
void FiyatlariGuncelle(const TLineMenuForm &AForm);
// "Alt Satırlara Uygula": the value of the cell ACol of ARow into the same
// cell of every line below (and, for the price, the base-unit price), each
// line worked out; nothing unless ACol is one of AColumns.
void AltSatirlaraUygula(const TLineMenuForm &AForm, int ACol, int ARow,
                        std::initializer_list<int> AColumns);
// "Toplu Etiket Basımı": the lines into the bulk label form (each with its
// last barcode, or its stock code, and its price per base unit); with
// AFiyatGuncelle the form takes the shelf prices.
void TopluEtiketBasimi(const TLineMenuForm &AForm, bool AFiyatGuncelle);
// "Döviz Tipi": the active line's currency, rate and amount (ASatis: the
// sales side's rates); the amount goes in as if typed.
void DovizTipi(const TLineMenuForm &AForm, bool ASatis);
// "Plasiyer": the active line's salesman.
void Plasiyer(const TLineMenuForm &AForm);
// "Stok Kartına Git" (the active line's stock) and "Cari Kartına Git".
void StokKartinaGit(const TLineMenuForm &AForm);
void CariKartinaGit(const TLineMenuForm &AForm);
// "Hızlı Gruplandırma" of every line's stock ("Stok Seçimi Yapılmamış.!").
void HizliGruplandirma(const TLineMenuForm &AForm);
// "Stok Fiyatları" of the selected line: the purchase side ("B") or the
// sales side ("A"), prices with VAT or without.
void StokFiyatlari(const TLineMenuForm &AForm, bool AAlisTarafi, bool AKDVDahil);
// "Depo Bakiyeleri", "Stok Fiyat Miktar Raporu", "Stok Hareket Raporu" of the
// active line; "Stok Maliyet Geçmişi" and "Sipariş Hareketleri" of the
// selected one.
void DepoBakiyeleri(const TLineMenuForm &AForm);
void StokMiktarFiyatRaporu(const TLineMenuForm &AForm);
void StokHareketRaporu(const TLineMenuForm &AForm);
void StokMaliyetGecmisi(const TLineMenuForm &AForm);
void SiparisHareketleri(const TLineMenuForm &AForm);
// The reports of the stored document: "KDV Matrah Raporu" and "Gramaj
// Raporu" through the document's procedure, "Grup Detay Raporu" of its kind
// ("F" an invoice, "I" a waybill).
void KDVMatrahRaporu(const TLineMenuForm &AForm, const QString &AProcedure);
void GramajRaporu(const TLineMenuForm &AForm, const QString &AProcedure);
void GrupDetayRaporu(const TLineMenuForm &AForm, const QString &ATip);
// "Fiyat Değişiklik Föyüne Aktar": the price-change sheet of the stored
// document ABelgeID (nothing for an unsaved one) for the warehouse ADepoID,
// filled by AProcedure; without the right to see the sheet "Fiyat Değişiklik
// Föyünü Görme Yetkiniz Yok.!"; a sheet already open is only brought forward.
void FiyatDegisiklikFoyu(const QString &ABelgeID, const QString &ADepoID,
                         const QString &AProcedure);
} // namespace LineMenu
