// Eight workstations at once: four run bulk transfers of their own boxes,
// four release card collections, all of them also reaching for the same one.
// Afterwards every code is used once, every movement is released at most
// once and every stored balance is what its movements make it.
#include "finance/money/TopluVirman.h"
#include "tests/finance/ParaRaporFixture.h"
#include "tests/support/Workstations.h"

#include <QSet>
#include <mutex>

namespace {
using K = TParaHesap;
// Split in half: stations 0 to 3 transfer, 4 to 7 release. The expected counts below follow from
// this constant, but the final balances 210 and 245 are worked out for eight and must change with
// it.
constexpr int kStations = 8;

class ParaWorkstations : public ParaRaporDb {};

// The stations assert nothing themselves: each collects its codes and refusals under the mutex,
// and the checks run once AtOnce has returned.
TEST_P(ParaWorkstations, TransfersAndReleasesAtOnceKeepEveryBalanceAndCode) {
    EnsureUser(*conn, 1);
    const int formId =
        int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmVirmanFisKayit"}}));
    // One numbering row serves the four transfer stations, so they contend for it: series TV, next
    // number 1, padded to five digits, making the first code TV00001.
    conn->Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                              "UZUNLUK) VALUES (?, ?, ?, ?, ?)"),
               {formId, QStringLiteral("1"), QStringLiteral("TV"), QStringLiteral("1"), 5})
        .finish();
    const qint64 hedef = AddKasa("HEDEF", tipNormal);
    std::vector<qint64> boxes;
    for (int s = 0; s < kStations / 2; ++s) {
        boxes.push_back(AddKasa(QStringLiteral("S%1").arg(s), tipNormal));
        for (int d = 1; d <= 5; ++d)
            Move(K::Kasa, boxes.back(), 12, {2026, 4, d}, "10.5", "0");
    }
    // Three collections of 20 for each releasing station, so its first release competes with
    // nobody for a movement although they share one bank.
    std::vector<std::vector<qint64>> own(kStations / 2);
    for (auto &movements : own)
        for (int i = 0; i < 3; ++i)
            movements.push_back(KartTahsilat(banka1, {2026, 4, 1 + i}, "20"));
    const qint64 shared = KartTahsilat(banka1, {2026, 4, 9}, "5");

    std::mutex mutex;
    QStringList kodlar, refusals;
    const QStringList errors = AtOnce(*db, kStations, [&](TConnection &c, int n) {
        // The numbering row above names user 1, so the session and the request both carry that
        // user.
        c.Session().UserID = 1;
        if (n < kStations / 2) {
            TTopluVirmanIstek istek;
            istek.KasaIDs = QString::number(boxes[size_t(n)]);
            istek.IlkTarih = QDate(2026, 4, 1);
            istek.SonTarih = QDate(2026, 4, 30);
            istek.HedefKasaID = hedef;
            istek.UserID = 1;
            const TTopluVirmanSonuc sonuc = TopluVirmanKaydet(c, istek);
            // Locked after the transfer has returned; taking the lock earlier would line the
            // stations up and leave nothing running at once.
            const std::lock_guard<std::mutex> lock(mutex);
            // A failed transfer also lands in refusals and so breaks the exact count expected of
            // them below.
            if (!sonuc.Tamam)
                refusals << sonuc.Mesaj;
            kodlar << sonuc.Kodlar;
            return;
        }
        // Header and lines share one transaction. A refused line throws before Commit, and the
        // header count below expects nothing of that release to remain.
        auto release = [&](const QString &AKodu, const std::vector<qint64> &AMovements) {
            TTransactionScope scope(c);
            const qint64 id = Call(c, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_INSERT;1"),
                                   {{QStringLiteral("@BELGEKODU"), AKodu},
                                    {QStringLiteral("@BELGETARIHI"), Day(4, 10)},
                                    {QStringLiteral("@BANKAID"), banka1}});
            for (const qint64 m : AMovements)
                Call(c, QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_INSERT;1"),
                     {{QStringLiteral("@BELGEID"), id}, {QStringLiteral("@BANKAHAREKETID"), m}});
            scope.Commit();
        };
        // Station 4 takes own[0] under code PB4, station 7 own[3]. This call stands outside the
        // try because it must succeed; an exception here goes to errors.
        release(QStringLiteral("PB%1").arg(n), own[size_t(n - kStations / 2)]);
        try {
            release(QStringLiteral("ORTAK%1").arg(n), {shared});
        } catch (const EDatabaseError &e) {
            // Three of the four stations should arrive here. Just EDatabaseError counts as a
            // refusal; other exceptions surface in errors.
            const std::lock_guard<std::mutex> lock(mutex);
            refusals << e.Message;
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    // Every station's five days moved with five codes of its own.
    EXPECT_EQ(kodlar.size(), kStations / 2 * 5) << refusals.join(" | ").toStdString();
    EXPECT_EQ(QSet<QString>(kodlar.begin(), kodlar.end()).size(), kodlar.size());
    // Twenty codes were taken starting from 1, so the row must now offer 21, with no number lost
    // or used twice.
    EXPECT_EQ(
        Column(QStringLiteral("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"), {formId}),
        QStringList{QString::number(kodlar.size() + 1)});
    for (const qint64 box : boxes)
        ExpectBalance(K::Kasa, box, "0");
    // Four boxes, five days, 10.5 a day: 4 x 5 x 10.5 = 210.
    ExpectBalance(K::Kasa, hedef, "210");
    // The shared movement went to one release; the others were refused and left nothing.
    ASSERT_EQ(refusals.size(), kStations / 2 - 1) << refusals.join(" | ").toStdString();
    // Compared by its beginning because the message goes on to name the winning release, which
    // differs from run to run.
    for (const QString &r : refusals)
        EXPECT_TRUE(r.startsWith(
            QStringLiteral("Banka Pos Hareketi Başka Bir Pos Bloke Fişinde Kayıtlıdır.!")))
            << r.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TBL_BANKA_POS_BLOKE_DETAY WHERE "
                                   "BANKAHAREKETID = ?"),
                    {shared}),
              1);
    // Four releases of the stations' own movements plus the one that won the shared movement make
    // five, each with one movement of type 96.
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_POS_BLOKE_MAIN")), kStations / 2 + 1);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM TBL_BANKA_HAREKET WHERE HAREKETTIPID = 96")),
        kStations / 2 + 1);
    EXPECT_EQ(Open(QStringLiteral("SP_BANKA_POS_BLOKE_HESAP;1"), {{"@BANKAID", banka1}})
                  ->FieldByName(QStringLiteral("KALANBLOKETUTAR"))
                  .AsDecimal()
                  .ToString(),
              "0");
    // Collections of 12 x 20 + 5 = 245. The releases leave this untouched, since their own
    // movement has equal debit and credit.
    ExpectBalance(K::Banka, banka1, "245");
    ExpectBalancesKept();
}
} // namespace

CARI_MAIN_BACKENDS(ParaWorkstations);
