#pragma once
#include "core/text/Decimal.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TConnection;
class TStoredProc;

// Small value classes and enumerations that forms hand to each other, and the
// program-wide instances that live for the whole run. They hold data only;
// their quantities, prices, rates and amounts are exact decimals, so that a
// value handed from one form to another arrives with every digit it left with.
// (`TMessageType` belongs to the message window, core/Message.h.)

// ---------------------------------------------------------------------------
// Enumerations

enum TBelgeType { btFis, btFat, btGps, btBip, btIrs }; // receipt, invoice, return, cancel, waybill

enum TPosType {
    ptNormal,
    ptEspos,
    ptHugin,
    ptInter,
    ptIbm,
    ptDokunmatik,
    ptWincor,
    ptDesis,
    ptNcr,
    ptNPOS
};

// What one form hands to another: invoice, order request, stock count, warehouse
// stock balance, its check, minimum limit.
enum TTransferType {
    ttFatura,
    ttSiparisTalep,
    ttSayim,
    ttDepoStokBakiye,
    ttDepoStokBakiyeKontrol,
    ttAsgariLimit
};

enum TIndType { ItIndTop, ItIndYmk }; // receipt-total discount line of a register receipt

enum TTahsilatType { ttCheck, ttNakit, ttKredi, ttAcik }; // cheque, cash, card, open account

enum TAkaryakitCariType { actNone, actStandart, actTST, actAkaryakit, actFirma };

// Display texts; a value outside the enumeration gives an empty text.
QString PosTypeToStr(TPosType APosType);
QString BelgeTypeToStr(TBelgeType ABelgeType);

// "OCAK" ... "ARALIK" at 1 to 12 (0 is empty), for the month columns of reports.
extern const std::array<QString, 13> MonthNames;

// ---------------------------------------------------------------------------
// A list that owns its items: clearing or destroying it frees them.

template <class T> class TObjectList {
public:
    TObjectList() = default;
    TObjectList(const TObjectList &) = delete;
    TObjectList &operator=(const TObjectList &) = delete;
    virtual ~TObjectList() = default;

    T &Add(std::unique_ptr<T> AItem) {
        fItems.push_back(std::move(AItem));
        return *fItems.back();
    }
    int Count() const { return int(fItems.size()); }
    bool IsEmpty() const { return fItems.empty(); }
    T &Items(int AIndex) const { return *fItems.at(size_t(AIndex)); }
    T &operator[](int AIndex) const { return Items(AIndex); }
    void Clear() { fItems.clear(); }
    const std::vector<std::unique_ptr<T>> &All() const { return fItems; }

private:
    std::vector<std::unique_ptr<T>> fItems;
};

// ---------------------------------------------------------------------------
// Users and simple holders

class TUser {
public:
    TUser(int AUserID, const QString &AUserCode, const QString &APassword,
          const QString &ADescription, bool AIsAdmin);

    int UserID() const { return fUserID; }
    const QString &UserCode() const { return fUserCode; }
    // Never a clear-text password: the login passes an empty one and the
    // password checks work against the user table.
    const QString &Password() const { return fPassword; }
    void SetPassword(const QString &APassword) { fPassword = APassword; }
    const QString &Description() const { return fDescription; } // full name, status bar
    bool IsAdmin() const { return fIsAdmin; }

    // Code of the program reads the fields directly.
    int fUserID;
    QString fUserCode;
    QString fPassword;
    QString fDescription;
    bool fIsAdmin;
};

// The logged-in user, set by the login; empty before it.
extern std::unique_ptr<TUser> CurrentUser;

// The database ID of a list-box or combo-box item, carried as the item's object.
class TID {
public:
    explicit TID(const QString &AID) : fID(AID) {}
    const QString &ID() const { return fID; }

private:
    QString fID;
};

// A unit of measure of a document row.
class TBirim {
public:
    TBirim(int AID, const TDecimal &ABirimCarpan, const QString &ABirim,
           const TDecimal &ABirimFiyat)
        : fID(AID), fBirimCarpan(ABirimCarpan), fBirim(ABirim), fBirimFiyat(ABirimFiyat) {}
    int ID() const { return fID; }
    const TDecimal &BirimCarpan() const { return fBirimCarpan; } // base units in one of this unit
    const QString &Birim() const { return fBirim; }
    const TDecimal &BirimFiyat() const { return fBirimFiyat; } // price per this unit

private:
    int fID;
    TDecimal fBirimCarpan;
    QString fBirim;
    TDecimal fBirimFiyat;
};

// A currency with its rate.
class TDoviz {
public:
    TDoviz(int ADovizID, const TDecimal &ADovizKuru) : fDovizID(ADovizID), fDovizKuru(ADovizKuru) {}
    int DovizID() const { return fDovizID; }
    const TDecimal &DovizKuru() const { return fDovizKuru; }

private:
    int fDovizID;
    TDecimal fDovizKuru;
};

// A serial number of a document line.
struct TSeri {
    QString SeriNo;
    QString Aciklama;
};

class TSeriList : public TObjectList<TSeri> {
public:
    TSeri &AddSeri(const QString &ASeriNo, const QString &AAciklama);
};

// An expense of one document line (freight, insurance ... of an expense type),
// as its panel computed it: net, VAT and gross amount, and whether it goes
// into the goods' cost and into the document's total.
struct TMasrafDetay {
    QString fMasrafTipi; // the type's name
    QString fKDVDahil;   // "E": the price includes VAT; "H": it does not
    TDecimal fKDV;       // percent
    TDecimal fMiktar;
    TDecimal fFiyat;
    TDecimal fAraToplam;   // net
    TDecimal fKDVTutar;    // VAT
    TDecimal fToplamTutar; // gross
    QString fAciklama;
    bool fIsMaliyet = false; // reflected in the cost of the goods
    qint64 fMasrafTipID = 0; // 0: a row without a type, which counts nowhere
    QString fIsDelete;       // "1": a stored row the next save deletes
    qint64 fID = 0;          // 0 for a row not stored yet
    QString fIsToplam;       // "1": added to the document's total

    // Whether the totals count it: it has a type and no delete mark.
    bool IsCounted() const { return fMasrafTipID != 0 && fIsDelete.isEmpty(); }
};

// The expenses of one line, kept on the line (the line owns the list and the
// list its entries). The totals run over the counted entries.
class TMasrafDetayList : public TObjectList<TMasrafDetay> {
public:
    TMasrafDetay &AddMasrafDetay(std::unique_ptr<TMasrafDetay> AMasrafDetay);
    // Gross less VAT of the entries reflected in the cost.
    TDecimal KDVHaricToplamTutar() const;
    // Gross less VAT of the entries added to the total.
    TDecimal KDVHaricGenelToplamaDahilMaliyetTutar() const;
    // The VAT of the entries added to the total whose price excludes VAT; of
    // all of them when ISKDV is true.
    TDecimal KDVTutari(bool ISKDV) const;
};

// The produce tag of one document line, as the produce registry issued it:
// every field the text the registry gave.
class TKunye {
public:
    TKunye(const QString &AKunyeNo, const QString &AUrunAdi, const QString &AMiktar,
           const QString &ABirim, const QString &AUreticiAdi, const QString &AUretimYeri,
           const QString &AUretimSekli, const QString &AMalinCinsi, const QString &AUretimTarihi)
        : fKunyeNo(AKunyeNo), fUrunAdi(AUrunAdi), fMiktar(AMiktar), fBirim(ABirim),
          fUreticiAdi(AUreticiAdi), fMalinCinsi(AMalinCinsi), fUretimYeri(AUretimYeri),
          fUretimTarihi(AUretimTarihi), fUretimSekli(AUretimSekli) {}

    QString fKunyeNo; // digits
    QString fUrunAdi;
    QString fMiktar; // as the registry wrote it
    QString fBirim;
    QString fUreticiAdi; // producer or notifier
    QString fMalinCinsi;
    QString fUretimYeri;
    QString fUretimTarihi; // as text
    QString fUretimSekli;
};

// A line's expense list and produce tag ride on its grid cells as shared
// pointers (the line owns them; a copied row shares them).
Q_DECLARE_METATYPE(std::shared_ptr<TMasrafDetayList>)
Q_DECLARE_METATYPE(std::shared_ptr<TKunye>)

// ---------------------------------------------------------------------------
// Printing

// One print design prepared for printing: the design file and one stored
// procedure per comma-separated procedure name, in order, on the head-office
// connection or the company one. The report data sets bound to the procedures
// belong to the report engine.
class TPrintItem {
public:
    // Raises EDatabaseError when a procedure is unknown to its connection.
    TPrintItem(const QString &ADosyaAdi, const QString &AProcedures, bool AIsPreview,
               bool AIsPrinter, bool AIsConnectionMerkez, bool AIsDesign, TConnection *AConnDB,
               TConnection *AConnMrk);
    ~TPrintItem();
    TPrintItem(const TPrintItem &) = delete;
    TPrintItem &operator=(const TPrintItem &) = delete;

    const QString &DosyaAdi() const { return fDosyaAdi; }
    const QString &Procedures() const { return fProcedures; }
    bool IsPreview() const { return fIsPreview; }
    bool IsPrinter() const { return fIsPrinter; }
    bool IsDesign() const { return fIsDesign; }
    int PrinterIndex() const { return fPrinterIndex; } // -1: the design's own printer
    void SetPrinterIndex(int APrinterIndex) { fPrinterIndex = APrinterIndex; }

    const QStringList &ProcedureNames() const { return fProcedureNames; }
    int StoredProcCount() const { return int(fStoredProcs.size()); }
    // The procedure behind the report data set "Data_" + AIndex.
    TStoredProc &StoredProc(int AIndex) const { return *fStoredProcs.at(size_t(AIndex)); }

private:
    QString fDosyaAdi;
    QString fProcedures;
    bool fIsPreview;
    bool fIsPrinter;
    bool fIsDesign;
    int fPrinterIndex = -1;
    QStringList fProcedureNames;
    std::vector<std::unique_ptr<TStoredProc>> fStoredProcs;
};

// ---------------------------------------------------------------------------
// Label rows: document rows handed to bulk label printing

class TGridValueList;

class TGridValue {
public:
    TGridValue(const QString &AStokID, const QString &ABarkod, const QString &AData,
               const TDecimal &AMiktar, const TDecimal &AFiyat, const TDecimal &AOncekiFiyat);
    // Makes a row and appends it to AOwner, which owns it.
    static TGridValue &Create(TGridValueList &AOwner, const QString &AStokID,
                              const QString &ABarkod, const QString &AData, const TDecimal &AMiktar,
                              const TDecimal &AFiyat, const TDecimal &AOncekiFiyat);

    const QString &StokID() const { return fStokID; }
    const QString &Barkod() const { return fBarkod; }
    const QString &Data() const { return fData; }
    const TDecimal &Miktar() const { return fMiktar; }
    const TDecimal &Fiyat() const { return fFiyat; }
    const TDecimal &OncekiFiyat() const { return fOncekiFiyat; }

private:
    QString fStokID;
    QString fBarkod;
    QString fData;
    TDecimal fMiktar;
    TDecimal fFiyat;
    TDecimal fOncekiFiyat;
};

class TGridValueList {
public:
    const TObjectList<TGridValue> &ValueList() const { return fValueList; }
    TGridValue &AddValue(std::unique_ptr<TGridValue> AValue);
    // Empties the seven header texts and frees every row.
    void Clear();

    QString BelgeKodu;
    QString BelgeTarihi;
    QString IlkTarih;
    QString SonTarih;
    QString CariID;
    QString CariKodu;
    QString CariAdi;

private:
    TObjectList<TGridValue> fValueList;
};

// Made by the main window when it is created, freed when it is destroyed.
extern std::unique_ptr<TGridValueList> GridValueList;

// Whether a POS credit number (0 to 99) is a meal-ticket payment; the main
// window fills it from the POS credit types.
extern std::array<bool, 100> TicketCreditFlags;
// False for a number outside the table.
bool IsTicketCredit(int AKrediNo);

// ---------------------------------------------------------------------------
// Document conversions

struct TDonusumRec {
    QString fDonusumIDs;  // comma-separated IDs of the source documents
    QString fDonusumTipi; // "SF" order to invoice, "IF" waybill to invoice, "SI" order to waybill
    QStringList fDonusumList;
};

void FillDonusumRec(TDonusumRec &ARec, const QString &ADonusumTipi, const QString &ADonusumIDs);
void CopyDonusumRec(TDonusumRec &ADest, const TDonusumRec &ASource);
void ClearDonusumRec(TDonusumRec &ARec);
QStringList &GetDonusumList(TDonusumRec &ARec);
QString LastDonusumID(const TDonusumRec &ARec); // empty for an empty list

// ---------------------------------------------------------------------------
// Automatic orders

class TSiparis;

class TSiparisRow {
public:
    TSiparisRow(int AStokID, const TDecimal &AMiktar) : fStokID(AStokID), fMiktar(AMiktar) {}
    int StokID() const { return fStokID; }
    const TDecimal &Miktar() const { return fMiktar; }

private:
    int fStokID;
    TDecimal fMiktar;
};

struct TSiparisDetay {
    int DetayID = 0;
    int DepoID = 0;
    int CariID = 0;
    int StokID = 0;
    TDecimal Miktar;
    TDecimal Fiyat;
    TDecimal Isk1, Isk2, Isk3, Isk4, Isk5, Isk6; // successive discount rates
};

class TSiparisList {
public:
    TSiparisList(TSiparis *AOwner, int ACariID, int ADepoID, int AKriterID)
        : DepoID(ADepoID), CariID(ACariID), KriterID(AKriterID), fOwner(AOwner) {}

    const TObjectList<TSiparisRow> &List() const { return fList; }
    const TObjectList<TSiparisDetay> &DetayList() const { return fDetayList; }
    TSiparis *Owner() const { return fOwner; }

    TSiparisRow &AddRow(int AStokID, const TDecimal &AMiktar);
    TSiparisDetay &AddSiparisDetay(int DetayID, int DepoID, int CariID, int StokID,
                                   const TDecimal &Miktar, const TDecimal &Fiyat,
                                   const TDecimal &Isk1, const TDecimal &Isk2, const TDecimal &Isk3,
                                   const TDecimal &Isk4, const TDecimal &Isk5,
                                   const TDecimal &Isk6);

    int DepoID;
    int CariID;
    int KriterID;

private:
    TSiparis *fOwner;
    TObjectList<TSiparisRow> fList;
    TObjectList<TSiparisDetay> fDetayList;
};

class TSiparis {
public:
    const TObjectList<TSiparisList> &List() const { return fList; }
    // The list of the warehouse and criterion (and, when IsOtomatik, of the
    // current account too), made and appended when there is none yet.
    TSiparisList &AddList(int ACariID, int ADepoID, int AKriterID, bool IsOtomatik);

private:
    TObjectList<TSiparisList> fList;
};

// ---------------------------------------------------------------------------
// Branch dispatch

class TTransfer;

class TTransferRow {
public:
    TTransferRow(int AStokID, const TDecimal &AMiktar) : fStokID(AStokID), fMiktar(AMiktar) {}
    int StokID() const { return fStokID; }
    const TDecimal &Miktar() const { return fMiktar; }

private:
    int fStokID;
    TDecimal fMiktar;
};

class TTransferList {
public:
    TTransferList(TTransfer *AOwner, const QString &AGrupTipi)
        : GrupTipi(AGrupTipi), fOwner(AOwner) {}
    const TObjectList<TTransferRow> &List() const { return fList; }
    TTransfer *Owner() const { return fOwner; }
    TTransferRow &AddRow(int AStokID, const TDecimal &AMiktar);

    QString GrupTipi;

private:
    TTransfer *fOwner;
    TObjectList<TTransferRow> fList;
};

class TTransfer {
public:
    const TObjectList<TTransferList> &List() const { return fList; }
    // The list of that group type (exact comparison), made and appended when missing.
    TTransferList &AddList(const QString &AGrupTipi);

    int DepoID = 0;

private:
    TObjectList<TTransferList> fList;
};

// ---------------------------------------------------------------------------
// Textile models: variant quantities of a model line

class TModelDetay {
public:
    TModelDetay(const QString &ADetayID, const QString &AStokID, const TDecimal &AMiktar)
        : fDetayID(ADetayID), fStokID(AStokID), fMiktar(AMiktar) {}
    const QString &DetayID() const { return fDetayID; }
    const QString &StokID() const { return fStokID; }
    const TDecimal &Miktar() const { return fMiktar; }

private:
    QString fDetayID;
    QString fStokID;
    TDecimal fMiktar;
};

class TModelDetayList : public TObjectList<TModelDetay> {
public:
    TModelDetay &AddModelDetay(std::unique_ptr<TModelDetay> ModelDetay);
    TModelDetay *FindStok(const QString &StokID) const; // the first, or nullptr
    TDecimal Miktar() const;                            // sum of the quantities
};

// ---------------------------------------------------------------------------
// Restaurant bills

struct TAdisyon {
    QString AdisyonID;
    QString AdisyonKodu;
    QString AdisyonCariAdi;
    TDecimal AdisyonTutari;
    int KisiSayisi = 0;
    QString MaxTeslimTarihi; // latest delivery time
    QString CreateDate;      // opening time
};

class TAdisyonList : public TObjectList<TAdisyon> {
public:
    TDecimal ToplamTutar() const;
    int ToplamKisi() const;
    QString CreateDate() const; // of the last bill; empty when there is none
};

// ---------------------------------------------------------------------------
// Item features

struct TStokOzellik {
    int OzellikID = 0;
    QString Aciklama;
    TDecimal Fiyat;
};

class TStokOzellikList : public TObjectList<TStokOzellik> {
public:
    TStokOzellik &AddOzellik(int AOzellikID, const QString &AAciklama, const TDecimal &AFiyat);
    TStokOzellik *FindOzellik(int AOzellikID) const; // the first, or nullptr
    TDecimal Fiyat() const;                          // sum of the prices
    QString Aciklama() const;                        // descriptions joined with "-"
};

// ---------------------------------------------------------------------------
// Instalments and POS credit types

// One instalment option of a bank; the commission is worked out once, when it
// is made, exactly (rate x amount / 100 with all its digits: the caller rounds
// where its document asks).
struct TTaksit {
    TTaksit(int ABankaID, int ATaksitSayisi, const TDecimal &AKomisyonOrani,
            const TDecimal &AOncekiTutar);

    int BankaID;
    int TaksitSayisi;
    TDecimal KomisyonOrani; // percent
    TDecimal OncekiTutar;   // before commission
    TDecimal KomisyonTutari;
    TDecimal Tutar; // with commission
};

struct TPosKrediTip {
    int KrediNo = 0; // payment number on the register
    QString Aciklama;
    int BankaID = 0;
    bool IsTicket = false; // meal ticket
};
