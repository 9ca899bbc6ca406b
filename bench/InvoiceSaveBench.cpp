// What an invoice save costs, in SQLite and, when TALVO_TEST_PG names a
// server, in PostgreSQL: 200 sales invoices of 20 lines each through the
// save's write (header, address, lines, their stock movements, the account
// movement and its balance, the change-log row; one transaction per invoice),
// against the same rows inserted raw with prepared statements in the same
// transactions. Prints lines per second for both and their ratio.
// Goal: the save at least 30% of the raw speed.
// The quick sale: 200 sales of 10 lines, each collected half in cash and half
// by card in three instalments, the vouchers booked in the invoice's
// transaction (their lines, the account, box and bank movements and
// balances), against the same rows raw. Goal: 30% of the raw speed.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/RowReader.h"
#include "core/db/StoredProc.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "documents/invoices/FaturaKind.h"
#include "documents/invoices/db/FaturaSeriNoDatabase.h"
#include "documents/waybills/IrsaliyeKind.h"
#include "money/db/TahsilatFisi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// One pass of the measured loop writes kInvoices documents, and the save benchmarks are registered
// for a single iteration, so a figure rests on one run of 200 documents. The rates follow from
// these constants: 200 × 20 gives 4,000 lines for an invoice, waybill or purchase leg. The report
// functions use the same constants, so a new value reaches the loops and the printed speeds
// together.
constexpr int kInvoices = 200;
constexpr int kLines = 20;
// Used as the form ID in the access given to the saves and as FORMID in the raw change-log rows,
// so both sides log under the same form.
constexpr int kFormID = 1;

// IDs of the master rows that the generated documents refer to. RunFor fills it for one database
// at a time, and the IDs mean nothing in another database. Stocks must not be empty when a
// document is built, because the lines pick their stock by a remainder over its size.
struct TMaster {
    qint64 Cari = 0, Depo = 0, Birim = 0, Doviz = 0;
    std::vector<qint64> Stocks;
};

// The benchmark functions receive nothing but the state, so the open connection and the master IDs
// reach them through these globals. The connection has to outlive the prepared queries made on it,
// which is why the raw query sets are locals of the benchmark functions and RunFor resets the
// pointer last.
std::unique_ptr<TConnection> gConn;
TMaster gMaster;
// Counter behind the document codes, raised before use and shared by the saves and the raw legs.
// It is not set back between legs or databases, so a measured save and its raw counterpart never
// write the same code: if the saves end at F200, the raw leg starts at F201.
int gSerial = 0;
// A fixed document date at midnight keeps the dated columns alike from run to run. The creation
// times are taken from the clock instead.
const QDateTime kDay(QDate(2026, 3, 10), QTime(0, 0));

TDecimal Miktar(int ALine) {
    return TDecimal(1 + ALine % 5);
}
TDecimal Fiyat(int ALine) {
    return TDecimal::FromParts(1250 + ALine, 2);
}

TDocument NewInvoice(int ALines = kLines) {
    TDocument d(FaturaKind(HareketTip::SatisFaturasi));
    d.Set(QStringLiteral("BELGEKODU"), QStringLiteral("F%1").arg(++gSerial));
    d.Set(QStringLiteral("CARIID"), gMaster.Cari);
    d.Set(QStringLiteral("BELGETARIHI"), kDay);
    d.Set(QStringLiteral("VADETARIHI"), kDay);
    d.Set(QStringLiteral("DEPOID"), gMaster.Depo);
    d.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
    d.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
    TDecimal total;
    for (int i = 0; i < ALines; ++i) {
        TDocumentRow &line = d.AddLine();
        const TDecimal tutar = TDecimal::Multiply(Miktar(i), Fiyat(i), 2);
        total += tutar;
        // With the 50 stocks RunFor creates and 20 lines, the remainder gives each line its own
        // stock. More than 50 lines would begin again at the first stock.
        line.Set(QStringLiteral("STOKID"), gMaster.Stocks[size_t(i % gMaster.Stocks.size())]);
        line.Set(QStringLiteral("MIKTAR"), QVariant::fromValue(Miktar(i)));
        line.Set(QStringLiteral("BIRIMID"), gMaster.Birim);
        line.Set(QStringLiteral("BIRIMCARPAN"), QVariant::fromValue(TDecimal(1)));
        line.Set(QStringLiteral("BIRIMFIYATI"), QVariant::fromValue(Fiyat(i)));
        line.Set(QStringLiteral("KDV"), QVariant::fromValue(TDecimal()));
        line.Set(QStringLiteral("KALEMNO"), qint64(i + 1));
        line.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
        line.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
        // The two amounts are equal because the exchange rate is 1 and the tax and discounts are
        // zero. A tax or another rate here would need its own sums, and the literals in the raw
        // statements would have to change with it.
        for (const char *column : {"DOVIZTUTARI", "TOPLAMTUTAR"})
            line.Set(QLatin1String(column), QVariant::fromValue(tutar));
        for (const char *column : {"KDVTUTARI", "HARICIINDIRIMTUTARI", "INDIRIMTUTARI"})
            line.Set(QLatin1String(column), QVariant::fromValue(TDecimal()));
    }
    d.Set(QStringLiteral("TOPLAMTUTAR"), QVariant::fromValue(total));
    return d;
}

// Building the document lies inside the timed loop, so its cost counts towards the save. The
// access and the silent prompt are made once, before the timing starts, and serve the 200 saves.
void BM_Save(benchmark::State &state) {
    TSilentPrompt prompt;
    TDocumentAccess access;
    access.FormID = kFormID;
    for (auto _ : state)
        for (int n = 0; n < kInvoices; ++n) {
            TDocument d = NewInvoice();
            // A refused save ends the process, because the rate below assumes that the full number
            // of lines was written and would otherwise come out too high.
            if (!d.Save(*gConn, access, prompt).Saved)
                std::abort();
        }
    // This counter kind multiplies the value by the iterations and divides by the elapsed time, so
    // the number given is the work of a single iteration: 4,000 lines taking 2 seconds show as
    // 2,000 lines/s.
    state.counters["lines/s"] = benchmark::Counter(double(kInvoices * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// The same rows as raw prepared statements.
struct TRawInserts {
    // One statement per table, prepared once and run again with new values. TRawQuickSale and
    // TRawPurchase inherit these, so a changed column list or placeholder order here also affects
    // their value lists.
    QSqlQuery Header, Adres, Line, Stock, Account, Balance, Log;
    explicit TRawInserts(const QSqlDatabase &ADb)
        : Header(ADb), Adres(ADb), Line(ADb), Stock(ADb), Account(ADb), Balance(ADb), Log(ADb) {
        // Values are bound by position, and the columns that do not vary stand in the SQL as
        // literals. The callers list just the values for the question marks, in that order: here
        // code, account, two dates, warehouse, currency, total and creation time, eight in all.
        // RETURNING ID hands back the key that the rows below the header need.
        Header.prepare(QStringLiteral(
            "INSERT INTO TBL_FATURA_MAIN (BELGEKODU, CARIID, BELGETARIHI, VADETARIHI, "
            "HAREKETTIPID, DEPOID, DOVIZID, DOVIZKURU, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) "
            "VALUES (?, ?, ?, ?, 2, ?, ?, 1, ?, ?, 1) RETURNING ID"));
        Adres.prepare(QStringLiteral("INSERT INTO TBL_FATURA_ADRES (BELGEID, CREATEDATE, "
                                     "CREATEUSERID) VALUES (?, ?, 1) RETURNING ID"));
        // Ten values are bound. The literal 1 and 0 columns are the unit factor, the exchange
        // rate, the tax and the discounts, the same constants NewInvoice sets on its lines.
        Line.prepare(QStringLiteral(
            "INSERT INTO TBL_FATURA_DETAY (BELGEID, STOKID, MIKTAR, BIRIMID, BIRIMCARPAN, "
            "BIRIMFIYATI, KDV, KALEMNO, DOVIZID, DOVIZKURU, DOVIZTUTARI, KDVTUTARI, "
            "HARICIINDIRIMTUTARI, INDIRIMTUTARI, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) VALUES "
            "(?, ?, ?, ?, 1, ?, 0, ?, ?, 1, ?, 0, 0, 0, ?, ?, 1) RETURNING ID"));
        // DETAYID takes the ID of the invoice line, so this statement can run only after the
        // line's insert has returned its key. The quantity goes to CIKANMIKTAR and GIRENMIKTAR
        // stays 0.
        Stock.prepare(QStringLiteral(
            "INSERT INTO TBL_STOK_HAREKET (STOKID, DEPOID, HAREKETTIPID, BELGEID, DETAYID, "
            "BELGEKODU, TARIH, GIRENMIKTAR, CIKANMIKTAR, FIYAT, TUTAR, CARIID, CREATEDATE, "
            "CREATEUSERID) VALUES (?, ?, 2, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 1)"));
        Account.prepare(QStringLiteral(
            "INSERT INTO TBL_CARI_HAREKET (CARIID, HAREKETTIPID, BELGEID, BELGEKODU, BELGETARIHI, "
            "VADETARIHI, BORC, ALACAK, CREATEDATE, CREATEUSERID) VALUES (?, 2, ?, ?, ?, ?, ?, 0, "
            "?, 1)"));
        // The balance is moved by a signed difference and not set to a new value, so the same
        // statement serves an invoice, with a positive amount, and a collection, with a negative
        // one.
        Balance.prepare(
            QStringLiteral("UPDATE TBL_CARI_MAIN SET BAKIYE = BAKIYE + ? WHERE ID = ?"));
        Log.prepare(QStringLiteral("INSERT INTO TBL_LOG (FORMID, ISLEMTIPI, ONCEKIKOD, YENIKOD, "
                                   "USERID, ISLEMTARIHI, CREATEDATE, CREATEUSERID) VALUES (?, "
                                   "'I', '', ?, 1, ?, ?, 1)"));
    }
    // Short form of RunPrepared that the derived query sets use as well. The result matters for
    // the statements that end in RETURNING ID, where the callers take it as the new row's key.
    static qint64 Run(QSqlQuery &AQuery, std::initializer_list<QVariant> AValues) {
        return RunPrepared(AQuery, AValues);
    }
    // The header, its address, the lines and their stock movements.
    qint64 InvoiceRows(int ALines, const QString &kod, const TDecimal &total,
                       const QDateTime &now) {
        const qint64 id = Run(Header, {kod, gMaster.Cari, kDay, kDay, gMaster.Depo, gMaster.Doviz,
                                       total.ToString(), now});
        Run(Adres, {id, now});
        for (int i = 0; i < ALines; ++i) {
            // Decimals are bound as text made by ToString, here and in the other raw statements.
            // The product is worked out again with the same two decimals as in the total, so the
            // lines add up to the header.
            const QString tutar = TDecimal::Multiply(Miktar(i), Fiyat(i), 2).ToString();
            const qint64 stok = gMaster.Stocks[size_t(i % gMaster.Stocks.size())];
            const qint64 line =
                Run(Line, {id, stok, Miktar(i).ToString(), gMaster.Birim, Fiyat(i).ToString(),
                           i + 1, gMaster.Doviz, tutar, tutar, now});
            Run(Stock, {stok, gMaster.Depo, id, line, kod, kDay, Miktar(i).ToString(),
                        Fiyat(i).ToString(), tutar, gMaster.Cari, now});
        }
        return id;
    }
    // Writes one invoice in 45 statements: header, address, 20 lines, 20 stock movements, account
    // movement, balance and log row. The total is summed first because the header, inserted first,
    // already carries it.
    void Save() {
        const QDateTime now = QDateTime::currentDateTime();
        const QString kod = QStringLiteral("F%1").arg(++gSerial);
        TDecimal total;
        for (int i = 0; i < kLines; ++i)
            total += TDecimal::Multiply(Miktar(i), Fiyat(i), 2);
        // One transaction per invoice, as in the measured save. A single transaction around the
        // 200 invoices would spare the raw side 199 commits and make the ratio mean something
        // else.
        gConn->Database().transaction();
        const qint64 id = InvoiceRows(kLines, kod, total, now);
        Run(Account, {gMaster.Cari, id, kod, kDay, kDay, total.ToString(), now});
        Run(Balance, {total.ToString(), gMaster.Cari});
        Run(Log, {kFormID, kod, now, now});
        gConn->Database().commit();
    }
};

// The statements are prepared before the timed loop begins, so the figure holds their execution
// and the commits but not the preparing.
void BM_RawSave(benchmark::State &state) {
    TRawInserts raw(gConn->Database());
    for (auto _ : state)
        for (int n = 0; n < kInvoices; ++n)
            raw.Save();
    state.counters["lines/s"] = benchmark::Counter(double(kInvoices * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// ---------------------------------------------------------------------------
// The quick sale with its cash and card collection

constexpr int kQuickLines = 10;
// IDs of the cash box and the bank account that take the collections. RegisterQuickSaleBench sets
// them anew for each database, before the quick sale legs run.
qint64 gKasa = 0, gBanka = 0;

// Must add up the same lines that NewInvoice(kQuickLines) and InvoiceRows(kQuickLines, ...) write,
// since the two collections are split from this sum and together have to settle the invoice. Ten
// lines give 376.55.
TDecimal QuickTotal() {
    TDecimal total;
    for (int i = 0; i < kQuickLines; ++i)
        total += TDecimal::Multiply(Miktar(i), Fiyat(i), 2);
    return total;
}

// The card half holds its commission at 2.5 %.
TDecimal Komisyon(const TDecimal &AKart) {
    return AKart - *TDecimal::Divide(AKart, TDecimal::FromParts(1025, 3), 2);
}

// Fills one voucher for a saved invoice, for the bank if ABanka is set and otherwise for the cash
// box. The invoice must already have its ID, because both the voucher code and FaturaID use it.
// ARow tells apart the vouchers of one sale: the caller passes 1 for cash and 2 for card.
TFaturaTahsilatFisi QuickVoucher(bool ABanka, qint64 AFatura, const TDecimal &ATutar, int ARow) {
    TFaturaTahsilatFisi fis;
    fis.Banka = ABanka;
    fis.HesapID = ABanka ? gBanka : gKasa;
    // The code's last part joins account, invoice and row, for example 1_57_2 for account 1,
    // invoice 57 and row 2. A cash box and a bank account can have the same ID, since they come
    // from different tables; the prefix and the row still keep the codes apart.
    fis.BelgeKodu = TahsilatFisKodu(
        ABanka ? QStringLiteral("B_") : QStringLiteral("K_"), QDateTime::currentDateTime(),
        QStringLiteral("%1_%2_%3").arg(fis.HesapID).arg(AFatura).arg(ARow));
    fis.HareketTipID = ABanka ? HareketTip::BankaTahsilat : HareketTip::KasaTahsilat;
    fis.BelgeTarihi = kDay.date();
    fis.DovizID = gMaster.Doviz;
    fis.Tutar = ATutar;
    fis.DovizTutari = ATutar;
    fis.TutarYazi = QStringLiteral("yazıyla");
    fis.CariID = gMaster.Cari;
    fis.FaturaID = AFatura;
    // Rate and instalments belong to the card half. The raw bank line has the same 2.5 and 3
    // written into its SQL, so a change here has to be made there too.
    if (ABanka) {
        fis.KomisyonTutari = Komisyon(ATutar);
        fis.KomisyonOrani = TDecimal::FromParts(25, 1);
        fis.TaksitSayisi = 3;
    }
    return fis;
}

void BM_QuickSale(benchmark::State &state) {
    TSilentPrompt prompt;
    // The half is rounded to two decimals and the card takes the remainder. 376.55 / 2 is 188.275,
    // which two decimals cannot hold; rounding both halves would leave the sum a hundredth off,
    // while the subtraction makes cash and card equal the total whichever way the half was
    // rounded.
    const TDecimal nakit = *TDecimal::Divide(QuickTotal(), TDecimal(2), 2);
    const TDecimal kart = QuickTotal() - nakit;
    for (auto _ : state)
        for (int n = 0; n < kInvoices; ++n) {
            TDocument d = NewInvoice(kQuickLines);
            TDocumentAccess access;
            access.FormID = kFormID;
            // The hook is handed the document once it has been written, and so can use its new ID
            // for the vouchers. It captures the two amounts by reference; they are locals of this
            // function and live longer than the access that holds the hook.
            access.AfterWrite = [&](TConnection &AConn, const TDocument &ASaved) {
                BookFaturaTahsilatFisi(AConn, QuickVoucher(false, ASaved.ID(), nakit, 1), 1);
                BookFaturaTahsilatFisi(AConn, QuickVoucher(true, ASaved.ID(), kart, 2), 2);
            };
            if (!d.Save(*gConn, access, prompt).Saved)
                std::abort();
        }
    state.counters["sales/s"] =
        benchmark::Counter(double(kInvoices), benchmark::Counter::kIsIterationInvariantRate);
}

// The quick sale's rows as raw prepared statements: the invoice's, then per
// voucher its head, its line, the account movement and balance, the box or
// bank movements and balance, and the line's movement IDs.
struct TRawQuickSale : TRawInserts {
    // Index 0 is the cash box and index 1 the bank, in these arrays and in the loops below. The
    // two sides have the same sequence of statements but other table names, and the bank has extra
    // columns.
    QSqlQuery FisHead[2], FisLine[2], Para[2], ParaBalance[2], LineIds[2];
    explicit TRawQuickSale(const QSqlDatabase &ADb) : TRawInserts(ADb) {
        for (int b = 0; b < 2; ++b) {
            const QString stem = b ? QStringLiteral("BANKA") : QStringLiteral("KASA");
            const QString owner = b ? QStringLiteral("BANKAID") : QStringLiteral("KASAID");
            // The array members are default-constructed and so do not belong to ADb. Each one is
            // replaced by a query on that connection before it is prepared.
            for (QSqlQuery *q : {&FisHead[b], &FisLine[b], &Para[b], &ParaBalance[b], &LineIds[b]})
                *q = QSqlQuery(ADb);
            FisHead[b].prepare(
                QStringLiteral("INSERT INTO TBL_%1_FIS_MAIN (%2, HAREKETTIPID, BELGEKODU, "
                               "BELGETARIHI, DOVIZID, DOVIZKURU, TOPLAMTUTAR, TOPLAMTUTARYAZI, "
                               "ACIKLAMA, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, ?, 1, ?, "
                               "?, '', ?, 1) RETURNING ID")
                    .arg(stem, owner));
            // The second and third marker widen the bank's column list and its value list
            // together, and are empty for the cash box. Three columns are added but just one
            // question mark, as the instalments and the rate are literals. The bank line therefore
            // takes eight values and the cash line seven, with the commission placed before the
            // creation time.
            FisLine[b].prepare(
                QStringLiteral(
                    "INSERT INTO TBL_%1_FIS_DETAY (BELGEID, CARIID, TUTAR, DOVIZID, "
                    "DOVIZKURU, DOVIZTUTARI, ACIKLAMA, FATURAID%2, CREATEDATE, "
                    "CREATEUSERID) VALUES (?, ?, ?, ?, 1, ?, '', ?%3, ?, 1) RETURNING ID")
                    .arg(stem,
                         b ? QStringLiteral(", TAKSITSAYISI, KOMISYONORANI, KOMISYONTUTARI")
                           : QString(),
                         b ? QStringLiteral(", 3, 2.5, ?") : QString()));
            Para[b].prepare(QStringLiteral("INSERT INTO TBL_%1_HAREKET (%2, HAREKETTIPID, BELGEID, "
                                           "DETAYID, BELGEKODU, BELGETARIHI, BORC, ALACAK, "
                                           "DOVIZID, DOVIZKURU, DOVIZTUTARI, CARIID, CREATEDATE, "
                                           "CREATEUSERID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, "
                                           "?, ?, ?, 1) RETURNING ID")
                                .arg(stem, owner));
            ParaBalance[b].prepare(
                QStringLiteral("UPDATE TBL_%1_MAIN SET BAKIYE = BAKIYE + ? WHERE ID = ?")
                    .arg(stem));
            // Runs last for a voucher, because it stores on the line the IDs of movements that are
            // themselves inserted with the line's ID. The line's own ID is the last value bound:
            // fourth for the bank, third for the cash box.
            LineIds[b].prepare(
                QStringLiteral(
                    "UPDATE TBL_%1_FIS_DETAY SET CARIHAREKETID = ?, %2 = ?%3 WHERE ID = ?")
                    .arg(stem,
                         b ? QStringLiteral("BANKAHAREKETID") : QStringLiteral("KASAHAREKETID"),
                         b ? QStringLiteral(", KOMISYONHAREKETID = ?") : QString()));
        }
        // Prepares the inherited account statement again, now with the movement type, line ID,
        // debit and credit as values, so that invoice and vouchers can share it. It takes ten
        // values where the base one took seven, so the inherited Save() no longer fits an object
        // of this type; Sale() is the method to call.
        Account.prepare(QStringLiteral(
            "INSERT INTO TBL_CARI_HAREKET (CARIID, HAREKETTIPID, BELGEID, DETAYID, BELGEKODU, "
            "BELGETARIHI, VADETARIHI, BORC, ALACAK, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, 1) RETURNING ID"));
    }
    // One sale takes 40 statements in one transaction: 24 for the invoice with its account
    // movement and balance, 7 for the cash voucher, 8 for the card voucher and the log row. The
    // split into cash and card repeats the one in BM_QuickSale so that the amounts agree.
    void Sale() {
        const QDateTime now = QDateTime::currentDateTime();
        const QString kod = QStringLiteral("F%1").arg(++gSerial);
        const TDecimal total = QuickTotal();
        const TDecimal nakit = *TDecimal::Divide(total, TDecimal(2), 2);
        const TDecimal kart = total - nakit;
        gConn->Database().transaction();
        const qint64 id = InvoiceRows(kQuickLines, kod, total, now);
        // The invoice's own movement belongs to the whole document and not to a line, so DETAYID
        // is bound as null. The amount stands on the debit side and the credit is 0; the vouchers
        // below do it the other way round.
        Run(Account,
            {gMaster.Cari, 2, id, QVariant(), kod, kDay, kDay, total.ToString(), "0", now});
        Run(Balance, {total.ToString(), gMaster.Cari});
        for (int b = 0; b < 2; ++b) {
            const TDecimal tutar = b ? kart : nakit;
            const int tip = b ? HareketTip::BankaTahsilat : HareketTip::KasaTahsilat;
            const qint64 hesap = b ? gBanka : gKasa;
            // The invoice ID makes the code unique among sales and the index keeps the two
            // vouchers of a sale apart, as in R_57_0 and R_57_1.
            const QString fisKodu = QStringLiteral("R_%1_%2").arg(id).arg(b);
            const qint64 fis = Run(FisHead[b], {hesap, tip, fisKodu, kDay, gMaster.Doviz,
                                                tutar.ToString(), QStringLiteral("yazıyla"), now});
            // The two calls differ by the commission, which the bank's statement alone has a place
            // for. The line ID they return goes into the account, box and bank movements.
            const qint64 satir =
                b ? Run(FisLine[b], {fis, gMaster.Cari, tutar.ToString(), gMaster.Doviz,
                                     tutar.ToString(), id, Komisyon(tutar).ToString(), now})
                  : Run(FisLine[b], {fis, gMaster.Cari, tutar.ToString(), gMaster.Doviz,
                                     tutar.ToString(), id, now});
            const qint64 cari = Run(Account, {gMaster.Cari, tip, fis, satir, fisKodu, kDay, kDay,
                                              "0", tutar.ToString(), now});
            // The minus sign lowers the customer's balance by what was collected. Over a sale the
            // balance moves by total − cash − card, which is zero, so it ends where it began
            // however many sales are run.
            Run(Balance, {(-tutar).ToString(), gMaster.Cari});
            const qint64 para =
                Run(Para[b], {hesap, tip, fis, satir, fisKodu, kDay, tutar.ToString(), "0",
                              gMaster.Doviz, tutar.ToString(), gMaster.Cari, now});
            // Collects what the box or bank balance really gains. Cash counts in full; the card
            // amount loses its commission, so 102.50 would raise the bank by 100.00. The
            // commission is a movement of its own on the credit side, which keeps the sum of the
            // movements equal to the balance change.
            TDecimal effect = tutar;
            qint64 komisyon = 0;
            if (b) {
                komisyon = Run(Para[b],
                               {hesap, tip, fis, satir, fisKodu, kDay, "0",
                                Komisyon(tutar).ToString(), gMaster.Doviz, "0", gMaster.Cari, now});
                effect -= Komisyon(tutar);
            }
            // The box or bank balance is updated once per voucher with the net effect, though the
            // bank has two movements.
            Run(ParaBalance[b], {effect.ToString(), hesap});
            if (b)
                Run(LineIds[b], {cari, para, komisyon, satir});
            else
                Run(LineIds[b], {cari, para, satir});
        }
        Run(Log, {kFormID, kod, now, now});
        gConn->Database().commit();
    }
};

// As in the raw invoice leg, the query set is built outside the timed loop; here that means 17
// prepared statements, the account one being prepared twice.
void BM_RawQuickSale(benchmark::State &state) {
    TRawQuickSale raw(gConn->Database());
    for (auto _ : state)
        for (int n = 0; n < kInvoices; ++n)
            raw.Sale();
    state.counters["sales/s"] =
        benchmark::Counter(double(kInvoices), benchmark::Counter::kIsIterationInvariantRate);
}

// Needs an open connection and the warehouse and currency in gMaster, so RunFor calls it after the
// master rows are in. The type rows are inserted by the nested calls, whose results become the
// TIPID and HESAPTIPID of the box and the account.
void RegisterQuickSaleBench() {
    gKasa =
        BenchCall(*gConn, "SP_KASA_MAIN_INSERT;1",
                  {{"@KASAKODU", "K1"},
                   {"@KASAADI", "KASA"},
                   {"@DEPOID", gMaster.Depo},
                   {"@DOVIZID", gMaster.Doviz},
                   {"@TIPID", BenchCall(*gConn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}})}});
    gBanka = BenchCall(*gConn, "SP_BANKA_MAIN_INSERT;1",
                       {{"@BANKAKODU", "B1"},
                        {"@BANKAADI", "BANKA"},
                        {"@HESAPNO", "1"},
                        {"@HESAPTIPID", BenchCall(*gConn, "SP_BANKA_HESAP_TIP_INSERT;1",
                                                  {{"@TIPADI", "VADESİZ"}})},
                        {"@DOVIZID", gMaster.Doviz}});
    benchmark::RegisterBenchmark("QuickSale", BM_QuickSale)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("RawQuickSale", BM_RawQuickSale)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

// Prints nothing unless both legs have a positive time. Times are in milliseconds, hence the
// factor 1000: 200 sales in 1,000 ms are 200 sales/s, and a raw leg of 400 ms makes the share 40%.
// The goal is tested on the unrounded share, so 0.296 prints as 30% and still reads NOT met.
void ReportQuickSale(RatioReporter &AReporter, const char *ALabel) {
    const double save = Time(AReporter, "QuickSale"), raw = Time(AReporter, "RawQuickSale");
    if (save <= 0 || raw <= 0)
        return;
    const double share = raw / save;
    std::printf("%s quick sale with a cash and a card collection %.0f sales/s, raw %.0f sales/s: "
                "%.0f%% of the raw speed, goal >= 30%%: %s\n",
                ALabel, kInvoices / save * 1000, kInvoices / raw * 1000, share * 100,
                share >= 0.3 ? "met" : "NOT met");
}

// ------------------------------------------------------------ the waybill
// 200 purchase waybills of 20 lines through the waybill's save (header,
// lines, the change-log row; a waybill posts no movement) against the same
// rows inserted raw.
TDocument NewWaybill() {
    TDocument d(IrsaliyeKind(HareketTip::AlisIrsaliyesi));
    const TDocument invoice = NewInvoice();
    for (const auto &field : d.Kind().Header().Fields())
        if (!invoice.IsNull(field->Column()))
            d.Set(field->Column(), invoice.Value(field->Column()));
    for (const TDocumentRow &source : invoice.Lines()) {
        TDocumentRow &line = d.AddLine();
        for (const auto &field : d.Kind().LineSet().Fields())
            if (!source.IsNull(field->Column()))
                line.Set(field->Column(), source.Value(field->Column()));
    }
    return d;
}

// The timed part includes building the invoice and copying its fields, not just SaveIrsaliye. As
// with the invoices, a refused save stops the process before a wrong rate can be shown.
void BM_WaybillSave(benchmark::State &state) {
    TSilentPrompt prompt;
    TDocumentAccess access;
    access.FormID = kFormID;
    for (auto _ : state)
        for (int n = 0; n < kInvoices; ++n) {
            TDocument d = NewWaybill();
            if (!SaveIrsaliye(d, *gConn, access, prompt).Saved)
                std::abort();
        }
    state.counters["lines/s"] = benchmark::Counter(double(kInvoices * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// A set of its own and not derived from TRawInserts, because header and line go to other tables
// and the address, stock and account statements have no counterpart here.
struct TRawWaybillInserts {
    QSqlQuery Header, Line, Log;
    explicit TRawWaybillInserts(const QSqlDatabase &ADb) : Header(ADb), Line(ADb), Log(ADb) {
        Header.prepare(QStringLiteral(
            "INSERT INTO TBL_IRSALIYE_MAIN (BELGEKODU, CARIID, BELGETARIHI, VADETARIHI, "
            "HAREKETTIPID, DEPOID, DOVIZID, DOVIZKURU, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) "
            "VALUES (?, ?, ?, ?, 7, ?, ?, 1, ?, ?, 1) RETURNING ID"));
        Line.prepare(QStringLiteral(
            "INSERT INTO TBL_IRSALIYE_DETAY (BELGEID, STOKID, MIKTAR, BIRIMID, BIRIMCARPAN, "
            "BIRIMFIYATI, KDV, KALEMNO, DOVIZID, DOVIZKURU, DOVIZTUTARI, KDVTUTARI, "
            "HARICIINDIRIMTUTARI, INDIRIMTUTARI, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) VALUES "
            "(?, ?, ?, ?, 1, ?, 0, ?, ?, 1, ?, 0, 0, 0, ?, ?, 1) RETURNING ID"));
        Log.prepare(QStringLiteral("INSERT INTO TBL_LOG (FORMID, ISLEMTIPI, ONCEKIKOD, YENIKOD, "
                                   "USERID, ISLEMTARIHI, CREATEDATE, CREATEUSERID) VALUES (?, "
                                   "'I', '', ?, 1, ?, ?, 1)"));
    }
    // Writes 22 rows in one transaction: header, 20 lines and the log row. Quantities, prices and
    // the rounding are those of NewInvoice, from which the measured waybill takes its values.
    void Save() {
        const QDateTime now = QDateTime::currentDateTime();
        const QString kod = QStringLiteral("F%1").arg(++gSerial);
        TDecimal total;
        for (int i = 0; i < kLines; ++i)
            total += TDecimal::Multiply(Miktar(i), Fiyat(i), 2);
        gConn->Database().transaction();
        const qint64 id = RunPrepared(Header, {kod, gMaster.Cari, kDay, kDay, gMaster.Depo,
                                               gMaster.Doviz, total.ToString(), now});
        for (int i = 0; i < kLines; ++i) {
            const QString tutar = TDecimal::Multiply(Miktar(i), Fiyat(i), 2).ToString();
            RunPrepared(Line, {id, gMaster.Stocks[size_t(i % gMaster.Stocks.size())],
                               Miktar(i).ToString(), gMaster.Birim, Fiyat(i).ToString(), i + 1,
                               gMaster.Doviz, tutar, tutar, now});
        }
        RunPrepared(Log, {kFormID, kod, now, now});
        gConn->Database().commit();
    }
};

void BM_RawWaybillSave(benchmark::State &state) {
    TRawWaybillInserts raw(gConn->Database());
    for (auto _ : state)
        for (int n = 0; n < kInvoices; ++n)
            raw.Save();
    state.counters["lines/s"] = benchmark::Counter(double(kInvoices * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// Google Benchmark runs the legs in the order they are registered, so by default the raw waybills
// go into tables that already hold the saved ones.
void RegisterWaybillBenchmarks() {
    benchmark::RegisterBenchmark("WaybillSave", BM_WaybillSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("RawWaybillInserts", BM_RawWaybillSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

// The share is the raw time divided by the save's time, which for equal work is the save's speed
// relative to raw. Without a positive time for both legs there is no division and no line is
// printed.
void PrintWaybillRatio(const RatioReporter &AReporter, const char *ALabel) {
    const double save = Time(AReporter, "WaybillSave"), raw = Time(AReporter, "RawWaybillInserts");
    if (save > 0 && raw > 0) {
        const double lines = double(kInvoices * kLines);
        const double share = raw / save;
        std::printf("%s waybill save %.0f lines/s, raw %.0f lines/s: %.0f%% of the raw speed, "
                    "goal >= 30%%: %s\n",
                    ALabel, lines / save * 1000, lines / raw * 1000, share * 100,
                    share >= 0.3 ? "met" : "NOT met");
    }
}
// ------------------------------------------------------- end of the waybill

// --- purchase invoices with serial numbers, line expenses and a model line,
// and the sales check of serial numbers. 200 purchase invoices of 20 lines,
// each line with 5 serial numbers and one expense, and one model line whose
// 20 variants the lines are (as the model tab's expansion leaves them),
// through the save's write against the same rows inserted raw; then the
// check of 1,000 serial numbers against 200,000 stored ones against a bare
// indexed query of the same numbers. Goals: the save at least 30% of the raw
// speed; the check within 3 times the bare query.
constexpr int kSerials = 5;
// StoreSerials divides this by 100 per line and by kCheckedSerials to get its step, so it should
// stay a multiple of both. With 200,000 that makes 2,000 lines and a step of 200.
constexpr int kStoredSerials = 200000;
// Has to stay even: RunSeriLookup expects exactly half of the numbers to be found, and with an odd
// count the stored ones would be one more than the integer half.
constexpr int kCheckedSerials = 1000;
// IDs of the expense type and the model, set by RunSubRecords before the purchase legs are
// registered.
qint64 gMasrafTip = 0, gModel = 0;

// Every variant line at the model's price.
TDecimal ModelFiyat() {
    return Fiyat(0);
}
// The model line's quantity is the sum over its variants: 5 pieces × 20 lines = 100.
TDecimal ModelMiktar() {
    return TDecimal(kSerials * kLines);
}

// The invoice's serial, the line and the index make the number unique, for example SN-7-0-3. The
// prefix differs from the ST- and NONE- numbers of the later check, so purchase rows left in the
// table cannot match what it looks for.
QString SeriNo(int AInvoice, int ALine, int AIndex) {
    return QStringLiteral("SN-%1-%2-%3").arg(AInvoice).arg(ALine).arg(AIndex);
}

TDocument NewPurchase() {
    TDocument d(FaturaKind(HareketTip::AlisFaturasi));
    const int serial = ++gSerial;
    d.Set(QStringLiteral("BELGEKODU"), QStringLiteral("A%1").arg(serial));
    d.Set(QStringLiteral("CARIID"), gMaster.Cari);
    d.Set(QStringLiteral("BELGETARIHI"), kDay);
    d.Set(QStringLiteral("VADETARIHI"), kDay);
    d.Set(QStringLiteral("DEPOID"), gMaster.Depo);
    d.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
    d.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
    TDecimal total;
    const TDecimal masraf(10);
    const TDecimal tutar = TDecimal::Multiply(TDecimal(kSerials), ModelFiyat(), 2);
    TDocumentRow &model = d.AddChild(TFaturaKind::hsModel);
    model.Set(QStringLiteral("MODELID"), gModel);
    model.Set(QStringLiteral("MIKTAR"), QVariant::fromValue(ModelMiktar()));
    model.Set(QStringLiteral("BIRIMID"), gMaster.Birim);
    model.Set(QStringLiteral("BIRIMCARPAN"), QVariant::fromValue(TDecimal(1)));
    model.Set(QStringLiteral("BIRIMFIYATI"), QVariant::fromValue(ModelFiyat()));
    model.Set(QStringLiteral("KDV"), QVariant::fromValue(TDecimal()));
    model.Set(QStringLiteral("KALEMNO"), qint64(1));
    model.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
    model.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
    for (const char *column : {"DOVIZTUTARI", "TOPLAMTUTAR"})
        model.Set(QLatin1String(column), QVariant::fromValue(tutar * TDecimal(kLines)));
    for (const char *column : {"KDVTUTARI", "HARICIINDIRIMTUTARI", "INDIRIMTUTARI"})
        model.Set(QLatin1String(column), QVariant::fromValue(TDecimal()));
    for (int i = 0; i < kLines; ++i) {
        TDocumentRow &variant = model.AddChild(TFaturaKind::msStok);
        variant.Set(QStringLiteral("STOKID"), gMaster.Stocks[size_t(i % gMaster.Stocks.size())]);
        variant.Set(QStringLiteral("MIKTAR"), QVariant::fromValue(TDecimal(kSerials)));
    }
    for (int i = 0; i < kLines; ++i) {
        TDocumentRow &line = d.AddLine();
        // The expense is added to the invoice total but not to the line's TOPLAMTUTAR, which stays
        // 62.50; the line shows it in MASRAFTUTAR. The header's MASRAFTUTARI then holds the 20
        // expenses together, 200.
        total += tutar + masraf;
        const qint64 stok = gMaster.Stocks[size_t(i % gMaster.Stocks.size())];
        line.Set(QStringLiteral("STOKID"), stok);
        line.Set(QStringLiteral("MIKTAR"), QVariant::fromValue(TDecimal(kSerials)));
        line.Set(QStringLiteral("BIRIMID"), gMaster.Birim);
        line.Set(QStringLiteral("BIRIMCARPAN"), QVariant::fromValue(TDecimal(1)));
        line.Set(QStringLiteral("BIRIMFIYATI"), QVariant::fromValue(ModelFiyat()));
        line.Set(QStringLiteral("KDV"), QVariant::fromValue(TDecimal()));
        line.Set(QStringLiteral("KALEMNO"), qint64(i + 1));
        line.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
        line.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
        line.Set(QStringLiteral("MASRAFTUTAR"), QVariant::fromValue(masraf));
        for (const char *column : {"DOVIZTUTARI", "TOPLAMTUTAR"})
            line.Set(QLatin1String(column), QVariant::fromValue(tutar));
        for (const char *column : {"KDVTUTARI", "HARICIINDIRIMTUTARI", "INDIRIMTUTARI"})
            line.Set(QLatin1String(column), QVariant::fromValue(TDecimal()));
        for (int k = 0; k < kSerials; ++k) {
            TDocumentRow &seri = line.AddChild(TFaturaKind::lsSeri);
            // The serial row repeats the stock of its line, so the two must be set from the same
            // value.
            seri.Set(QStringLiteral("STOKID"), stok);
            seri.Set(QStringLiteral("SERINO"), SeriNo(serial, i, k));
            seri.Set(QStringLiteral("ACIKLAMA"), QString());
        }
        TDocumentRow &m = line.AddChild(TFaturaKind::lsMasraf);
        m.Set(QStringLiteral("MASRAFTIPID"), gMasrafTip);
        m.Set(QStringLiteral("ISKDVDAHIL"), false);
        for (const char *column : {"KDV", "KDVTUTAR"})
            m.Set(QLatin1String(column), QVariant::fromValue(TDecimal()));
        // One piece at 10 without tax, so price, subtotal and total of the expense are equal. The
        // raw insert has these numbers as literals and must follow a change here.
        m.Set(QStringLiteral("MIKTAR"), QVariant::fromValue(TDecimal(1)));
        for (const char *column : {"FIYAT", "ARATOPLAM", "TOPLAMTUTAR"})
            m.Set(QLatin1String(column), QVariant::fromValue(masraf));
        m.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("NAKLİYE"));
    }
    d.Set(QStringLiteral("TOPLAMTUTAR"), QVariant::fromValue(total));
    d.Set(QStringLiteral("MASRAFTUTARI"), QVariant::fromValue(masraf * TDecimal(kLines)));
    return d;
}

// The rate counts the 20 ordinary lines of an invoice and not the 100 serial numbers, 20 expenses
// and 21 model rows saved with them, so it cannot be compared with the lines per second of the
// plain invoice.
void BM_PurchaseSave(benchmark::State &state) {
    TSilentPrompt prompt;
    TDocumentAccess access;
    access.FormID = kFormID;
    for (auto _ : state)
        for (int n = 0; n < kInvoices; ++n) {
            TDocument d = NewPurchase();
            if (!d.Save(*gConn, access, prompt).Saved)
                std::abort();
        }
    state.counters["lines/s"] = benchmark::Counter(double(kInvoices * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// Adds the four sub-record tables to the invoice statements it inherits. Its Save() hides the
// inherited one and is not virtual, so the type of the variable decides which of the two runs.
struct TRawPurchase : TRawInserts {
    QSqlQuery Seri, Masraf, Model, Variant;
    explicit TRawPurchase(const QSqlDatabase &ADb)
        : TRawInserts(ADb), Seri(ADb), Masraf(ADb), Model(ADb), Variant(ADb) {
        Model.prepare(QStringLiteral(
            "INSERT INTO TBL_FATURA_MODEL_DETAY (BELGEID, MODELID, MIKTAR, BIRIMID, BIRIMCARPAN, "
            "BIRIMFIYATI, KDV, KALEMNO, DOVIZID, DOVIZKURU, DOVIZTUTARI, KDVTUTARI, "
            "HARICIINDIRIMTUTARI, INDIRIMTUTARI, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) VALUES "
            "(?, ?, ?, ?, 1, ?, 0, 1, ?, 1, ?, 0, 0, 0, ?, ?, 1) RETURNING ID"));
        Variant.prepare(
            QStringLiteral("INSERT INTO TBL_FATURA_MODEL_DETAY_STOK (DETAYID, STOKID, MIKTAR, "
                           "CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, 1)"));
        Seri.prepare(
            QStringLiteral("INSERT INTO TBL_FATURA_DETAY_SERINO (DETAYID, STOKID, SERINO, "
                           "ACIKLAMA, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, '', ?, 1)"));
        Masraf.prepare(QStringLiteral(
            "INSERT INTO TBL_FATURA_DETAY_MASRAF (DETAYID, MASRAFTIPID, ISKDVDAHIL, KDV, MIKTAR, "
            "FIYAT, ARATOPLAM, KDVTUTAR, TOPLAMTUTAR, ACIKLAMA, CREATEDATE, CREATEUSERID) VALUES "
            "(?, ?, ?, 0, 1, 10, 10, 0, 10, 'NAKLİYE', ?, 1)"));
    }
    // One purchase takes 186 statements in one transaction, 100 of them serial numbers. Parents go
    // in before their children because the IDs come back from the inserts: the header, then the
    // model line with its variants, then each line followed by its stock movement, serial numbers
    // and expense.
    void Save() {
        const QDateTime now = QDateTime::currentDateTime();
        const int serial = ++gSerial;
        const QString kod = QStringLiteral("A%1").arg(serial);
        const TDecimal lineTutar = TDecimal::Multiply(TDecimal(kSerials), ModelFiyat(), 2);
        TDecimal total;
        // Sums 62.50 + 10 over the 20 lines, the same 1,450.00 as in NewPurchase, before the
        // header row that needs it.
        for (int i = 0; i < kLines; ++i)
            total += lineTutar + TDecimal(10);
        const QString tutar = lineTutar.ToString();
        const QString fiyat = ModelFiyat().ToString();
        gConn->Database().transaction();
        const qint64 id = Run(Header, {kod, gMaster.Cari, kDay, kDay, gMaster.Depo, gMaster.Doviz,
                                       total.ToString(), now});
        Run(Adres, {id, now});
        const QString modelTutar = (lineTutar * TDecimal(kLines)).ToString();
        const qint64 model = Run(Model, {id, gModel, ModelMiktar().ToString(), gMaster.Birim, fiyat,
                                         gMaster.Doviz, modelTutar, modelTutar, now});
        for (int i = 0; i < kLines; ++i)
            Run(Variant, {model, gMaster.Stocks[size_t(i % gMaster.Stocks.size())],
                          TDecimal(kSerials).ToString(), now});
        for (int i = 0; i < kLines; ++i) {
            const qint64 stok = gMaster.Stocks[size_t(i % gMaster.Stocks.size())];
            const qint64 line = Run(Line, {id, stok, TDecimal(kSerials).ToString(), gMaster.Birim,
                                           fiyat, i + 1, gMaster.Doviz, tutar, tutar, now});
            Run(Stock, {stok, gMaster.Depo, id, line, kod, kDay, TDecimal(kSerials).ToString(),
                        fiyat, tutar, gMaster.Cari, now});
            for (int k = 0; k < kSerials; ++k)
                Run(Seri, {line, stok, SeriNo(serial, i, k), now});
            Run(Masraf, {line, gMasrafTip, 0, now});
        }
        Run(Account, {gMaster.Cari, id, kod, kDay, kDay, total.ToString(), now});
        Run(Balance, {total.ToString(), gMaster.Cari});
        Run(Log, {kFormID, kod, now, now});
        gConn->Database().commit();
    }
};

void BM_RawPurchase(benchmark::State &state) {
    TRawPurchase raw(gConn->Database());
    for (auto _ : state)
        for (int n = 0; n < kInvoices; ++n)
            raw.Save();
    state.counters["lines/s"] = benchmark::Counter(double(kInvoices * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// 200,000 stored serial numbers on 2,000 lines of one purchase invoice, and
// the numbers the check looks for: half of them stored, half not.
QStringList gChecked;
// Fills the table for the check and is not timed. It borrows the header and line statements of
// TRawInserts and writes no movements, as just the serial numbers matter. It must run before the
// check legs, which read gChecked, and once per database, since a second call would store the same
// numbers again.
void StoreSerials() {
    const QDateTime now = QDateTime::currentDateTime();
    TRawInserts raw(gConn->Database());
    QSqlQuery seri(gConn->Database());
    seri.prepare(QStringLiteral("INSERT INTO TBL_FATURA_DETAY_SERINO (DETAYID, STOKID, SERINO, "
                                "ACIKLAMA, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, '', ?, 1)"));
    // The whole fill is one transaction, because more than 200,000 inserts with a commit for each
    // would take far longer than what is measured.
    gConn->Database().transaction();
    const qint64 id =
        RunPrepared(raw.Header, {QStringLiteral("STORE"), gMaster.Cari, kDay, kDay, gMaster.Depo,
                                 gMaster.Doviz, QStringLiteral("0"), now});
    constexpr int kPerLine = 100;
    const qint64 stok = gMaster.Stocks.front();
    for (int l = 0; l < kStoredSerials / kPerLine; ++l) {
        const qint64 line = RunPrepared(raw.Line, {id, stok, QStringLiteral("1"), gMaster.Birim,
                                                   QStringLiteral("1"), l + 1, gMaster.Doviz,
                                                   QStringLiteral("1"), QStringLiteral("1"), now});
        for (int k = 0; k < kPerLine; ++k)
            RunPrepared(seri, {line, stok, QStringLiteral("ST-%1").arg(l * kPerLine + k), now});
    }
    gConn->Database().commit();
    gChecked.clear();
    // Odd positions get a number that was not stored, even ones a stored number, spread evenly
    // over the range: i = 0 gives ST-0, i = 2 gives ST-400 and i = 998 gives ST-199600, still
    // below 200,000.
    for (int i = 0; i < kCheckedSerials; ++i)
        gChecked << (i % 2 ? QStringLiteral("NONE-%1").arg(i)
                           : QStringLiteral("ST-%1").arg(i * (kStoredSerials / kCheckedSerials)));
}

// Each iteration runs in its own transaction and rolls it back, so that the 20 iterations start
// from the same state and locks taken by one are not carried into the next. The cost of beginning
// and rolling back is part of the time, as it is in the bare query.
void BM_SeriCheck(benchmark::State &state) {
    for (auto _ : state) {
        gConn->BeginTrans();
        benchmark::DoNotOptimize(FirstUnknownSeriNo(*gConn, gChecked, 0));
        gConn->RollbackTrans();
    }
}

// The same numbers looked up in the index of SERINO, nothing joined and
// nothing locked. On PostgreSQL the list goes as one array, each number
// looked up on its own (the OFFSET keeps the lookup per number): a long IN
// list is costed near a scan of every stored number, and planned as one
// without fresh statistics (BM_SeriInList shows what it costs here).
void RunSeriLookup(benchmark::State &state, const QString &ASql, bool AArray) {
    // The statement is prepared and the array text built before timing. Binding stays inside the
    // loop, since the values are added again for each execution; for the IN list that is 1,000
    // bindings an iteration.
    QSqlQuery q(gConn->Database());
    q.prepare(ASql);
    const QString array = TextArrayValue(gChecked);
    for (auto _ : state) {
        gConn->Database().transaction();
        if (AArray)
            q.addBindValue(array);
        else
            for (const QString &s : gChecked)
                q.addBindValue(s);
        if (!q.exec())
            std::abort();
        int n = 0;
        while (q.next())
            ++n;
        // Guards the comparison: a lookup that found fewer or more than the 500 stored numbers
        // would be timing another job than intended.
        if (n != kCheckedSerials / 2)
            std::abort(); // every other number is stored
        benchmark::DoNotOptimize(n);
        // Releases the result before the rollback, so that no statement is still open on the
        // connection when the transaction ends.
        q.finish();
        gConn->Database().rollback();
    }
}

// The text needs one placeholder per number, so gChecked must already be filled when this runs;
// its size fixes the statement for the whole leg.
void BM_SeriInList(benchmark::State &state) {
    RunSeriLookup(state,
                  QStringLiteral("SELECT SERINO FROM TBL_FATURA_DETAY_SERINO WHERE SERINO IN (%1)")
                      .arg(Placeholders(size_t(gChecked.size()))),
                  false);
}

// The array form uses PostgreSQL's unnest, array cast and LATERAL. For another provider the IN
// list is the bare query, and its time is then reported under this leg's name.
void BM_BareSeriQuery(benchmark::State &state) {
    if (gConn->Provider() != TProvider::PostgreSQL)
        return BM_SeriInList(state);
    RunSeriLookup(state,
                  QStringLiteral("SELECT F.SERINO FROM unnest(CAST(? AS VARCHAR[])) N(SERINO) "
                                 "CROSS JOIN LATERAL (SELECT S.SERINO FROM "
                                 "TBL_FATURA_DETAY_SERINO S WHERE S.SERINO = N.SERINO OFFSET 0) F"),
                  true);
}

// Runs after the invoice, quick sale and waybill legs on the same connection and the same master
// rows. It relies on RunFor having called benchmark::Initialize already.
void RunSubRecords(const char *label) {
    gMasrafTip = BenchCall(*gConn, "SP_FATURA_MASRAF_TIP_INSERT;1",
                           {{"@MASRAFADI", "NAKLİYE"},
                            {"@KDVID", BenchCall(*gConn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 0}})},
                            {"@FIYAT", QVariant::fromValue(TDecimal(10))}});
    gModel =
        BenchCall(*gConn, "SP_MODEL_MAIN_INSERT;1", {{"@MODELKODU", "M1"}, {"@MODELADI", "MODEL"}});
    std::printf("== %s: %d purchase invoices of %d lines, %d serial numbers and an expense a "
                "line, one model line of %d variants ...\n",
                label, kInvoices, kLines, kSerials, kLines);
    // RunSpecifiedBenchmarks runs whatever is registered, so without clearing, the earlier legs
    // would run a second time and add their rows again.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("PurchaseSave", BM_PurchaseSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("RawPurchaseInserts", BM_RawPurchase)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double save = Time(reporter, "PurchaseSave");
        const double raw = Time(reporter, "RawPurchaseInserts");
        if (save > 0 && raw > 0)
            std::printf("%s purchase save %.0f lines/s, raw %.0f lines/s: %.0f%% of the raw "
                        "speed, goal >= 30%%: %s\n",
                        label, kInvoices * kLines / save * 1000, kInvoices * kLines / raw * 1000,
                        raw / save * 100, raw / save >= 0.3 ? "met" : "NOT met");
    }
    std::printf("== %s: %d serial numbers checked against %d stored ...\n", label, kCheckedSerials,
                kStoredSerials);
    // The fill comes after the purchase legs, so their serial numbers are in the same table during
    // the check: 200 × 20 × 5 = 20,000 for each leg that ran.
    StoreSerials();
    // The statistics a live database has (its autovacuum takes them within a
    // minute of such a fill); both legs are planned on them.
    const bool pg = gConn->Provider() == TProvider::PostgreSQL;
    if (pg)
        gConn->ExecScript(QStringLiteral("ANALYZE"));
    benchmark::ClearRegisteredBenchmarks();
    // The check reads and rolls back, so it can be repeated on unchanged data; 20 iterations
    // steady a time that is short beside the one-pass saves.
    benchmark::RegisterBenchmark("SeriCheck", BM_SeriCheck)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BareSeriQuery", BM_BareSeriQuery)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    // Registered for PostgreSQL alone, because elsewhere BareSeriQuery already is the IN list and
    // the leg would measure the same thing twice.
    if (pg)
        benchmark::RegisterBenchmark("SeriInList", BM_SeriInList)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double check = Time(reporter, "SeriCheck"), bare = Time(reporter, "BareSeriQuery");
    // Here a smaller ratio is better, unlike the shares above: 6 ms against 2.5 ms is 2.40 times
    // and meets the goal.
    if (check > 0 && bare > 0)
        std::printf("%s serial check %.2f ms, bare query %.2f ms: %.2f times, goal <= 3: %s\n",
                    label, check, bare, check / bare, check / bare <= 3 ? "met" : "NOT met");
    // Without a positive time for this leg, as when it was not registered, the line is left out.
    if (const double inList = Time(reporter, "SeriInList"); inList > 0)
        std::printf("%s the same numbers as an IN list (the planner's choice between the "
                    "index and a scan of every stored number): %.2f ms\n",
                    label, inList);
}

// Runs the whole series on one database: opens it, inserts the master rows, runs the legs and
// prints. False means that the database could not be opened. A missed goal still returns true and
// shows only in the printed text.
bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    auto insert = [&](const char *AProc,
                      std::initializer_list<std::pair<const char *, QVariant>> AValues) {
        return BenchCall(*gConn, AProc, AValues);
    };
    // Clears what the previous database left. The stocks are appended below, so without this the
    // old IDs would stay at the front of the list and be picked for the lines.
    gMaster = TMaster();
    gMaster.Cari = insert("SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C1"}, {"@CARIADI", "Müşteri"}});
    gMaster.Birim = insert("SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    gMaster.Doviz =
        insert("SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
    // The warehouse refers to the branch, so the branch goes in first; likewise the unit has to
    // exist before the stocks that name it.
    const qint64 sube = insert("SP_SUBE_MAIN_INSERT;1",
                               {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}, {"@ISMERKEZ", true}});
    gMaster.Depo = insert(
        "SP_DEPO_MAIN_INSERT;1",
        {{"@SUBEID", sube}, {"@DEPOKODU", "MD"}, {"@DEPOADI", "MERKEZ DEPO"}, {"@ISMERKEZ", true}});
    for (int i = 0; i < 50; ++i)
        gMaster.Stocks.push_back(
            insert("SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", QStringLiteral("S%1").arg(i)},
                                             {"@STOKADI", QStringLiteral("Stok %1").arg(i)},
                                             {"@BIRIMID", gMaster.Birim}}));
    std::printf("== %s: %d invoices of %d lines ...\n", label, kInvoices, kLines);

    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("InvoiceSave", BM_Save)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("RawInvoiceInserts", BM_RawSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    RegisterQuickSaleBench();
    RegisterWaybillBenchmarks();
    // Reads the benchmark flags from the command line, so it must come before the run below. The
    // flags then hold for the runs in RunSubRecords too.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double save = Time(reporter, "InvoiceSave"), raw = Time(reporter, "RawInvoiceInserts");
    if (save > 0 && raw > 0) {
        const double lines = double(kInvoices * kLines);
        const double share = raw / save; // the save's speed as a share of the raw speed
        std::printf("%s save %.0f lines/s, raw %.0f lines/s: %.0f%% of the raw speed, goal >= "
                    "30%%: %s\n",
                    label, lines / save * 1000, lines / raw * 1000, share * 100,
                    share >= 0.3 ? "met" : "NOT met");
    }
    ReportQuickSale(reporter, label);
    PrintWaybillRatio(reporter, label);
    RunSubRecords(label);
    // Drops the connection after the last leg. The prepared queries were locals of the benchmark
    // functions and are gone by now, so none outlives its connection.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    // Qt loads its SQL drivers as plugins and needs an application object for that, so this stands
    // before any database is opened.
    QCoreApplication app(argc, argv);
    // The date locks read the document date in the program's short format.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    RegisterDatabaseObjects();
    // The callback hands each database to RunFor in turn, one after another, which the shared
    // globals require. The overall result becomes the exit code, 0 for success and 1 otherwise.
    const bool ok = RunOnEachDatabase(
        QStringLiteral("invoice_save"),
        [&](const QString &cs, const char *label) { return RunFor(cs, label, argc, argv); });
    return ok ? 0 : 1;
}
