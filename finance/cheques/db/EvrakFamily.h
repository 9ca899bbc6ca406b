#pragma once
// Cheques and promissory notes: two families of one life cycle. A voucher
// ("bordro") brings them in or gives them out, one line a cheque or a note;
// the receipts ("makbuz") move them on, one operation at a time. Everything
// that differs between the two families is here, once, for the tables, the
// procedures and the forms alike.
#include <QString>
#include <vector>

// How an operation of a receipt needs the receipt's header.
enum class TMakbuzSide {
    Cari,          // a current account
    Banka,         // a bank account
    BankaYadaKasa, // exactly one of a bank account and a cash box
    Hicbiri        // nothing
};

// What a receipt row moves for its cheque: nothing, the cheque's whole open
// amount, or the amount the user typed (a part of it).
enum class TMakbuzTutar { Sifir, Kalan, Girilen };

// The effect of an operation on a current account, beside the voucher's own
// posting of the cheque.
enum class TMakbuzCari {
    Yok,
    // The receipt's account owes the cheque's amount (an endorsement).
    BorcAlan,
    // The voucher's posting taken back (a return, a cancellation).
    BordroTersi,
    // The receipt's account is credited the cheque's amount (an endorsed
    // cheque that comes back).
    AlacakAlan
};

// The effect on the receipt's cash box or bank account.
enum class TMakbuzPara {
    Yok,
    Giris, // money in: a collection
    Cikis  // money out: a payment
};

// One operation of a receipt, as its code (1 to 11) names it.
struct TMakbuzIslem {
    int Code = 0;
    QString Caption; // the combo's item, "Ciro"
    int HareketTipID = 0;
    // The voucher movement type of the cheques it takes (0: either).
    int Origin = 0;
    // The statuses the cheque may have, as "@ISLEMTIPS" passes them.
    QString Statuses;
    // Only the receipt's account's cheques (the picker filters by it).
    bool AccountOnly = false;
    TMakbuzSide Side = TMakbuzSide::Hicbiri;
    TMakbuzTutar Tutar = TMakbuzTutar::Sifir;
    TMakbuzCari Cari = TMakbuzCari::Yok;
    TMakbuzPara Para = TMakbuzPara::Yok;

    bool MovesMoney() const { return Tutar != TMakbuzTutar::Sifir; }
    // Whether a cheque of voucher movement type AOrigin with the status
    // AStatus may take the operation.
    bool Takes(int AOrigin, int AStatus) const;
};

struct TEvrakFamily {
    QString Stem;       // "CEK", "SENET"
    QString NoColumn;   // the number of a line: "CEKNO", "SENETNO"
    QString IdColumn;   // a receipt row's cheque: "CEKID", "SENETID"
    QString FisColumn;  // the picker's voucher ID: "CEKFISID", "SENETFISID"
    int Giris = 0;      // received: 21, 60
    int Cikis = 0;      // given: 22, 61
    bool IsCek = false; // bank columns, pictures, own-cheque numbers, the limit
    QString Word;       // "Çek", "Senet"
    QString Genitive;   // "Çekin", "Senedin"
    QString Plural;     // "Çekler", "Senetler"
    // The decimals of a line's foreign amount before it is shown: the cheque
    // lines keep the columns' six, the note lines four, as fixed-point
    // currency values do.
    int LineScale = 6;
    // The receipt operations, codes 1 to 11 in order.
    std::vector<TMakbuzIslem> Islemler;

    // "SP_" + stem + "_" + AWhat + ";1".
    QString Procedure(const char *AWhat) const;
    QString MainTable() const { return QStringLiteral("TBL_%1_MAIN").arg(Stem); }
    QString LineTable() const { return QStringLiteral("TBL_%1_DETAY").arg(Stem); }
    QString MakbuzTable() const { return QStringLiteral("TBL_%1_MAKBUZ_MAIN").arg(Stem); }
    QString MakbuzLineTable() const { return QStringLiteral("TBL_%1_MAKBUZ_DETAY").arg(Stem); }
    // The picker's list procedure: "SP_CEK_LIST" (named without ";1"),
    // "SP_SENET_LIST;1".
    QString ListProcedure() const;
    // The operation of a code, null for any other.
    const TMakbuzIslem *Islem(int ACode) const;
    // The operation whose receipts have the movement type, null for none.
    const TMakbuzIslem *IslemOfType(int AHareketTipID) const;
    bool IsVoucherType(int AHareketTipID) const {
        return AHareketTipID == Giris || AHareketTipID == Cikis;
    }
    // The caption of a voucher movement type ("Müşteri Çek Bordroları (Giriş)").
    QString VoucherCaption(int AHareketTipID) const;
};

const TEvrakFamily &CekFamily();
const TEvrakFamily &SenetFamily();
// The family of a voucher or receipt movement type, null for none.
const TEvrakFamily *EvrakFamilyOfType(int AHareketTipID);

// A status as the lists and the reports show it: "PORTFÖYDE" for 0, the
// operation's name in capitals for 1 to 11 ("CİRO", "PARÇALI ÖDEME").
QString EvrakDurumText(int AIslemTipi);
// The combo items of a report's position: "TÜMÜ", then the twelve statuses
// in code order (index - 1 is the status).
QStringList EvrakPozisyonItems();
