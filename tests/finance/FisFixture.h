/*
 * Seeds a company database and writes vouchers into it by calling stored procedures whose names
 * and holder parameter come from a TFisCase, so one test body can serve both families. SetUp keeps
 * the new ids in members that the value builders read, so the helpers are of use only after it has
 * run. Voucher runs Header and then Line for each amount inside one transaction. The remaining
 * helpers query balances and movement counts, and ExpectBalancesKept wants zero from each
 * recompute.
 */
#pragma once
// A company database with two cash boxes, two bank accounts, two accounts and
// a cost centre, and cash and bank vouchers written through their procedures.
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Connection.h"
#include "money/db/ParaHareketDatabase.h"
#include "tests/money/MoneyFixture.h"

#include <QDate>
#include <QDateTime>

// The two voucher families in a test: a cash box or a bank in the header.
struct TFisCase {
    // Spliced into procedure and table names: "KASA" with "MAIN_INSERT" gives
    // SP_KASA_FIS_MAIN_INSERT;1.
    const char *Stem;  // "KASA"
    const char *Owner; // "@KASAID"
    TParaHesap Hesap;
    // Movement types passed as @HAREKETTIPID, one pair for each family.
    int Odeme, Tahsilat;
};
inline const TFisCase kKasaFis{"KASA", "@KASAID", TParaHesap::Kasa, 11, 12};
inline const TFisCase kBankaFis{"BANKA", "@BANKAID", TParaHesap::Banka, 13, 14};

class FisDb : public MoneyDb {
protected:
    void SetUp() override {
        MoneyDb::SetUp();
        kasa1 = AddKasa("K1", tipNormal);
        kasa2 = AddKasa("K2", tipNormal);
        banka1 = AddBanka("B1");
        banka2 = AddBanka("B2");
        cari1 = NewCari("C1", "Yılmaz Gıda");
        cari2 = NewCari("C2", "Demir Ticaret");
        masraf = Exec(QStringLiteral("SP_MASRAF_MERKEZI_INSERT;1"),
                      {{QStringLiteral("@ACIKLAMA"), QStringLiteral("GENEL")}});
    }

    // Any AWhich other than 1 means the second holder, and any kind other than Kasa means a bank.
    qint64 Holder(const TFisCase &AF, int AWhich = 1) const {
        if (AF.Hesap == TParaHesap::Kasa)
            return AWhich == 1 ? kasa1 : kasa2;
        return AWhich == 1 ? banka1 : banka2;
    }
    static QString Proc(const TFisCase &AF, const char *AWhat) {
        return QStringLiteral("SP_%1_FIS_%2;1").arg(QLatin1String(AF.Stem), QLatin1String(AWhat));
    }
    // The total goes in as 0, and Voucher does not pass a sum of its lines afterwards.
    TCariValues HeaderValues(const TFisCase &AF, qint64 AHolder, int ATip, const QString &AKodu,
                             const QDate &ADay = QDate(2026, 5, 4)) const {
        return {{QLatin1String(AF.Owner), AHolder},
                {QStringLiteral("@HAREKETTIPID"), ATip},
                {QStringLiteral("@BELGEKODU"), AKodu},
                {QStringLiteral("@BELGETARIHI"), QDateTime(ADay, QTime(0, 0))},
                {QStringLiteral("@DOVIZID"), dovizId},
                {QStringLiteral("@DOVIZKURU"), QVariant::fromValue(D("1"))},
                {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(D("0"))},
                {QStringLiteral("@ACIKLAMA"), QString()}};
    }
    // At rate 1 the local and the currency amount are equal, so both take ATutar. The voucher id
    // is missing here because Line adds it.
    TCariValues LineValues(qint64 ACari, const char *ATutar) const {
        return {{QStringLiteral("@CARIID"), ACari},
                {QStringLiteral("@TUTAR"), QVariant::fromValue(D(ATutar))},
                {QStringLiteral("@DOVIZID"), dovizId},
                {QStringLiteral("@DOVIZKURU"), QVariant::fromValue(D("1"))},
                {QStringLiteral("@DOVIZTUTARI"), QVariant::fromValue(D(ATutar))},
                {QStringLiteral("@ACIKLAMA"), QStringLiteral("satır")},
                {QStringLiteral("@MASRAFMERKEZIID"), masraf}};
    }
    // An AHolder of 0 stands for the family's first holder, so it cannot be used to test a voucher
    // without one.
    qint64 Header(const TFisCase &AF, int ATip, const QString &AKodu, qint64 AHolder = 0) {
        return Exec(Proc(AF, "MAIN_INSERT"),
                    HeaderValues(AF, AHolder ? AHolder : Holder(AF), ATip, AKodu));
    }
    qint64 Line(const TFisCase &AF, qint64 ABelge, qint64 ACari, const char *ATutar,
                const TCariValues &AExtra = {}) {
        TCariValues v = LineValues(ACari, ATutar);
        v.insert(v.begin(), {QStringLiteral("@BELGEID"), ABelge});
        // Extras are appended, not merged: one that names a parameter already in LineValues leaves
        // both entries in the list.
        v.insert(v.end(), AExtra.begin(), AExtra.end());
        return Exec(Proc(AF, "DETAY_INSERT"), v);
    }
    // A voucher with one line per amount, the accounts taken in turn.
    qint64 Voucher(const TFisCase &AF, int ATip, const QString &AKodu,
                   std::initializer_list<const char *> AAmounts) {
        TTransactionScope tr(*conn);
        const qint64 id = Header(AF, ATip, AKodu);
        int n = 0;
        // Even positions go to cari1 and odd ones to cari2: amounts 10, 20, 30 give cari1 40 and
        // cari2 20.
        for (const char *a : AAmounts)
            Line(AF, id, n++ % 2 ? cari2 : cari1, a);
        tr.Commit();
        return id;
    }

    // The odd fallback makes a missing row or an unreadable balance fail a comparison, where 0
    // could pass unnoticed.
    TDecimal CariStored(qint64 ACari) {
        return TDecimal::Parse(
                   Column(QStringLiteral("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?"), {ACari})
                       .value(0))
            .value_or(TDecimal(-999999));
    }
    // Every stored balance is what its movements make it.
    void ExpectBalancesKept() {
        EXPECT_EQ(RecomputeParaBakiye(*conn, TParaHesap::Kasa), 0);
        EXPECT_EQ(RecomputeParaBakiye(*conn, TParaHesap::Banka), 0);
        EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
    }
    int Count(const QString &ASql, const std::vector<QVariant> &ABinds = {}) {
        return Column(ASql, ABinds).value(0).toInt();
    }
    // A company setting, written whether it was there or not.
    void SetSetting(const char *AName, const QString &AValue) {
        if (Count(QStringLiteral("SELECT COUNT(*) FROM TBL_SETTINGS WHERE NAME = ?"),
                  {QString::fromLatin1(AName)}) == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?"),
                        {AValue, QString::fromLatin1(AName)});
    }
    // The movements of a voucher: on its holder and on the accounts.
    int HolderMovements(const TFisCase &AF, qint64 ABelge) {
        return Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BELGEID = ?")
                         .arg(ParaHesapTables(AF.Hesap).Movements),
                     {ABelge});
    }
    // Cash and bank vouchers have separate header tables, so the same id can occur in both, while
    // their account movements share this table. The type tells them apart.
    int CariMovements(qint64 ABelge, int ATip) {
        return Count(
            QStringLiteral(
                "SELECT COUNT(*) FROM TBL_CARI_HAREKET WHERE BELGEID = ? AND HAREKETTIPID = ?"),
            {ABelge, ATip});
    }

    qint64 kasa1 = 0, kasa2 = 0, banka1 = 0, banka2 = 0, cari1 = 0, cari2 = 0, masraf = 0;
};
