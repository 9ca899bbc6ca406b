// The quick-sale invoice's vouchers booked by its save, on both databases:
// a cash and a card collection booked inside the invoice's transaction and
// replaced on a second save, with the box, bank and account balances and the
// open amount after each; the preset payments; an open-account save; a
// failing voucher leaving nothing; and eight workstations selling on one
// cash box at once.
#include "accounts/db/CariHareketDatabase.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "documents/invoices/TahsilatIslemi.h"
#include "money/FaturaOdeme.h"
#include "money/db/ParaHareketDatabase.h"
#include "money/db/TahsilatFisi.h"
#include "tests/documents/FaturaSaveFixture.h"
#include "tests/documents/TahsilatFixture.h"
#include "tests/money/MoneyHolders.h"
#include "tests/support/CardRights.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSet>
#include <latch>
#include <thread>

namespace {
const QString kHizliSatis = QStringLiteral("frmFaturaKayitHizliSatis");
constexpr qint64 kKasa = 101, kBanka = 201;

class InvoiceVoucher : public FaturaSaveDb {
protected:
    void SetUp() override {
        FaturaSaveDb::SetUp();
        AddMoneyHolders(*conn, tl, {kKasa}, {kBanka});
        CallProc(*conn, "SP_BANKA_ISYERI_INSERT;1", {{"@BANKAID", kBanka}, {"@ISYERINO", "1"}});
        CallProc(*conn, "SP_BANKA_KOMISYON_INSERT;1",
                 {{"@BANKAID", kBanka}, {"@TAKSITSAYISI", 3}, {"@KOMISYONORANI", Dec("2.5")}});
        const int hizli = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", kHizliSatis}}));
        GrantEveryRight(*conn, 1, hizli);
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(kHizliSatis);
        action->fFormID = hizli;
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << action;
        ActionList().Assign(actions);
    }
    TfrmFaturaKayitGozlenen &QuickSale() {
        return OpenWatched(HareketTip::SatisFaturasi, kHizliSatis);
    }
    // The cashier's work on the dialog, then "Tamam".
    void Cashier(std::function<void(TfrmTahsilatIslemi &)> AWork) {
        prompt.Scripted().AnswerModal([AWork](QDialog &ADialog) {
            auto &d = dynamic_cast<TfrmTahsilatIslemi &>(ADialog);
            AWork(d);
            return d.Save() ? TfrmTahsilatIslemi::kTamam : int(QDialog::Rejected);
        });
    }
    TDecimal Bakiye(const char *ATable, qint64 AID) const {
        return StoredBakiye(*conn, ATable, AID);
    }
    TDecimal Open(qint64 AFatura) const { return OpenAmountOf(*conn, AFatura); }
    void ExpectBalancesHold() const { ExpectMoneyBalancesHold(*conn); }
    // The vouchers of the invoice: (kind, movement type, amount, commission).
    std::vector<std::tuple<QString, int, QString, QString>> Vouchers(qint64 AFatura) const {
        std::vector<std::tuple<QString, int, QString, QString>> out;
        for (const auto &[kind, sql] :
             {std::pair{"K", "SELECT M.HAREKETTIPID, D.TUTAR, 0 AS K, M.BELGEKODU, D.FATURAID "
                             "FROM TBL_KASA_FIS_DETAY D JOIN TBL_KASA_FIS_MAIN M ON M.ID = "
                             "D.BELGEID WHERE D.FATURAID = ? ORDER BY D.ID"},
              std::pair{"B", "SELECT M.HAREKETTIPID, D.TUTAR, D.KOMISYONTUTARI AS K, M.BELGEKODU, "
                             "D.FATURAID FROM TBL_BANKA_FIS_DETAY D JOIN TBL_BANKA_FIS_MAIN M "
                             "ON M.ID = D.BELGEID WHERE D.FATURAID = ? ORDER BY D.ID"}}) {
            const TDataSet rows = QueryToDataSet(*conn, QLatin1String(sql), {AFatura});
            for (int i = 0; i < rows.RecordCount(); ++i) {
                out.emplace_back(QLatin1String(kind), rows.Value(i, "HAREKETTIPID").AsInteger(),
                                 rows.Value(i, "TUTAR").AsDecimal().ToString(2),
                                 rows.Value(i, "K").AsDecimal().ToString(2));
                EXPECT_TRUE(rows.Value(i, "BELGEKODU")
                                .AsString()
                                .startsWith(QLatin1String(kind) + QLatin1Char('_')));
                EXPECT_TRUE(rows.Value(i, "BELGEKODU")
                                .AsString()
                                .endsWith(QStringLiteral("_%1_%2")
                                              .arg(kind == QLatin1String("K") ? kKasa : kBanka)
                                              .arg(AFatura) +
                                          QLatin1Char('_') +
                                          QString::number(kind == QLatin1String("K") ? 1 : 2)))
                    << rows.Value(i, "BELGEKODU").AsString().toStdString();
            }
        }
        return out;
    }
    using TVouchers = std::vector<std::tuple<QString, int, QString, QString>>;
};

// A sale of 118 (10 at 10 with 18 % VAT) paid 50 in cash and the rest by
// card in three instalments: the vouchers name the invoice, the box takes the
// cash, the bank the card amount less the commission it holds, the account
// is settled; a second save paid all in cash replaces both vouchers.
TEST_P(InvoiceVoucher, CashAndCardAreBookedWithTheInvoiceAndReplacedOnTheNextSave) {
    auto &form = QuickSale();
    Fill(form, QStringLiteral("H-1"), {{tartili, "10", "10"}});
    ASSERT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("118"));
    Cashier([](TfrmTahsilatIslemi &d) {
        ASSERT_EQ(d.Hesap().Satirlar.size(), 2u);
        ASSERT_TRUE(d.TutarGir(1, DecimalOf("50")));
        d.TaksitSec(2, 1);
        d.btnKrediClick();
    });
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    const qint64 fatura = SavedID(QStringLiteral("H-1"));
    // 68 holds 68 - 68 / 1.025 = 1.66 of commission.
    EXPECT_EQ(Vouchers(fatura), (TVouchers{{"K", HareketTip::KasaTahsilat, "50.00", "0.00"},
                                           {"B", HareketTip::BankaTahsilat, "68.00", "1.66"}}));
    EXPECT_EQ(Bakiye("TBL_KASA_MAIN", kKasa), DecimalOf("50"));
    EXPECT_EQ(Bakiye("TBL_BANKA_MAIN", kBanka), DecimalOf("66.34"));
    EXPECT_EQ(Bakiye("TBL_CARI_MAIN", cari), TDecimal());
    EXPECT_EQ(Open(fatura), TDecimal());
    ExpectBalancesHold();

    // Saved again, collected all in cash: the earlier vouchers go first.
    form.LoadDocument(QString::number(fatura));
    form.IsShowSaveMessage = false;
    Cashier([](TfrmTahsilatIslemi &d) {
        // The dialog shows what the invoice holds already.
        EXPECT_EQ(d.Hesap().Satirlar[0].Tutar, DecimalOf("50"));
        EXPECT_EQ(d.Hesap().Kalan(), TDecimal());
        d.TutarGir(2, TDecimal());
        d.btnNakitClick();
    });
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Vouchers(fatura), (TVouchers{{"K", HareketTip::KasaTahsilat, "118.00", "0.00"}}));
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_FIS_MAIN")), 0);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_HAREKET")), 0);
    EXPECT_EQ(Bakiye("TBL_KASA_MAIN", kKasa), DecimalOf("118"));
    EXPECT_EQ(Bakiye("TBL_BANKA_MAIN", kBanka), TDecimal());
    EXPECT_EQ(Bakiye("TBL_CARI_MAIN", cari), TDecimal());
    EXPECT_EQ(Open(fatura), TDecimal());
    ExpectBalancesHold();
}

// The save keys' presets: cash and card are confirmed unseen; an open
// account books nothing and keeps the vouchers of an earlier save.
TEST_P(InvoiceVoucher, PresetPaymentsSaveWithoutTheDialogAndOpenAccountKeepsEarlierVouchers) {
    const struct {
        TTahsilatType Tip;
        TVouchers Expected;
    } cases[] = {
        {ttNakit, {{"K", HareketTip::KasaTahsilat, "118.00", "0.00"}}},
        {ttKredi, {{"B", HareketTip::BankaTahsilat, "118.00", "0.00"}}},
        {ttAcik, {}},
    };
    int n = 0;
    for (const auto &c : cases) {
        auto &form = QuickSale();
        const QString kod = QStringLiteral("P-%1").arg(++n);
        Fill(form, kod, {{tartili, "10", "10"}});
        form.TahsilatType = c.Tip;
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
        EXPECT_TRUE(prompt.Scripted().ModalCalls().empty()) << c.Tip;
        const qint64 fatura = SavedID(kod);
        EXPECT_EQ(Vouchers(fatura), c.Expected) << c.Tip;
        EXPECT_EQ(Open(fatura), c.Tip == ttAcik ? DecimalOf("118") : TDecimal()) << c.Tip;
        ExpectBalancesHold();
    }
    // An open-account save of a collected invoice leaves its voucher.
    auto &form = QuickSale();
    const qint64 fatura = SavedID(QStringLiteral("P-1"));
    form.LoadDocument(QString::number(fatura));
    form.IsShowSaveMessage = false;
    form.TahsilatType = ttAcik;
    ASSERT_TRUE(form.btnSaveClick());
    EXPECT_EQ(Vouchers(fatura), (TVouchers{{"K", HareketTip::KasaTahsilat, "118.00", "0.00"}}));
}

// A preset card payment without a card bank is not saved as collected: the
// dialog is shown, and closing it saves nothing.
TEST_P(InvoiceVoucher, APresetTheDialogRefusesIsShownToTheCashier) {
    conn->Write(QStringLiteral("DELETE FROM TBL_BANKA_ISYERI"));
    auto &form = QuickSale();
    Fill(form, QStringLiteral("R-1"), {{tartili, "10", "10"}});
    form.TahsilatType = ttKredi;
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
    EXPECT_TRUE(
        prompt.Scripted().Messages().contains(QStringLiteral("Kredi Finans Tipi Bulunamadı.!")));
    EXPECT_TRUE(prompt.Scripted().Messages().contains(
        QStringLiteral("Tahsilat Tutarı Fatura Toplamından Küçük Olamaz")));
    ExpectNothingStored();
}

// A voucher the database refuses ends the save: no invoice, no voucher, no
// movement, and the row is named.
TEST_P(InvoiceVoucher, AFailingVoucherLeavesNothing) {
    const struct {
        const char *Procedure;
        QString Message;
    } cases[] = {
        {"SP_BANKA_FIS_MAIN_INSERT", QStringLiteral("2 Nolu Tahsilat Kayıt Sırasında Hata : ")},
        {"SP_BANKA_FIS_DETAY_INSERT",
         QStringLiteral("2 Nolu Tahsilat Kayıt Detayı Sırasında Hata : ")},
    };
    for (const auto &c : cases) {
        auto &form = QuickSale();
        Fill(form, QStringLiteral("X-1"), {{tartili, "10", "10"}});
        Cashier([](TfrmTahsilatIslemi &d) {
            d.TutarGir(1, DecimalOf("18"));
            d.btnKrediClick();
        });
        TFailingProcedure failing(QLatin1String(c.Procedure), 1);
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message + TFailingProcedure::Text());
        ExpectNothingStored();
        for (const char *table : {"TBL_KASA_FIS_MAIN", "TBL_KASA_FIS_DETAY", "TBL_BANKA_FIS_MAIN",
                                  "TBL_BANKA_FIS_DETAY", "TBL_KASA_HAREKET", "TBL_BANKA_HAREKET"})
            EXPECT_EQ(CountRows(*conn, QLatin1String(table)), 0) << c.Procedure << table;
        EXPECT_EQ(Bakiye("TBL_KASA_MAIN", kKasa), TDecimal());
    }
}

// "Fatura Tahsilatı" of a saved sale: nothing for an unsaved one, the
// settled invoice said for cash, and an earlier voucher opened in its form
// through the list of the invoice's vouchers.
TEST_P(InvoiceVoucher, TheCollectionOfASavedInvoiceOpensItsVoucherForm) {
    auto &form = QuickSale();
    form.FaturaTahsilat1Click();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Tahsilat İşlemi İçin Belgeyi Kaydetmeli Yada Kayıtlı Bir Belge "
                             "Çağırmalısınız.!"));
    Fill(form, QStringLiteral("C-1"), {{tartili, "10", "10"}});
    form.TahsilatType = ttNakit;
    ASSERT_TRUE(form.btnSaveClick());
    const qint64 fatura = SavedID(QStringLiteral("C-1"));
    form.LoadDocument(QString::number(fatura));
    const int kasaForm =
        int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmKasaFisKayitTahsilat"}}));
    GrantEveryRight(*conn, 1, kasaForm);
    auto *action = new TKemviraAction(&owner);
    action->SetFormName(QStringLiteral("frmKasaFisKayitTahsilat"));
    action->fFormID = kasaForm;
    QList<TKemviraAction *> actions = ActionList().Actions();
    actions << action;
    ActionList().Assign(actions);
    // The cash voucher form, standing in with the edit that loads a voucher.
    QPointer<QWidget> opened;
    FormRegistry().RegisterFormFactory(
        QStringLiteral("frmKasaFisKayitTahsilat"), [&opened](QWidget *AParent) -> QWidget * {
            auto *w = new QWidget(AParent);
            w->setObjectName(QStringLiteral("frmKasaFisKayitTahsilat"));
            auto *id = new QLineEdit(w);
            id->setObjectName(QStringLiteral("edtID"));
            opened = w;
            return w;
        });

    QStringList items;
    auto choose = [&items](int AItem) {
        return [&items, AItem](QDialog &ADialog) {
            auto &chooser = dynamic_cast<TfrmFaturaOdemeSecim &>(ADialog);
            items = chooser.Items();
            chooser.SetItemIndex(AItem);
            return int(QDialog::Accepted);
        };
    };
    prompt.Scripted().AnswerModal(choose(0));
    form.FaturaTahsilat1Click();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Fatura Tahsilatı Yapılmış.!"));
    EXPECT_EQ(items, (QStringList{"Kasadan Tahsil Et", "Bankadan Tahsil Et",
                                  "K.Kartı İle Tahsil Et", "Önceki Tahsilatlar"}));
    EXPECT_FALSE(opened);

    // The earlier vouchers: the list reads the invoice's, the chosen one opens.
    qint64 listed = -1;
    prompt.Scripted().AnswerModal(choose(3));
    prompt.Scripted().AnswerModal([&listed](QDialog &ADialog) {
        auto &list = dynamic_cast<TfrmlstMain &>(ADialog);
        list.EnsureCreated();
        listed = list.grdList->Model()->RowCount();
        list.grdList->selectionModel()->select(list.grdList->Model()->index(0, 1),
                                               QItemSelectionModel::Select |
                                                   QItemSelectionModel::Rows);
        list.TransferSelection();
        list.Confirm();
        return list.result();
    });
    form.FaturaTahsilat1Click();
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(ListFaturaID, 0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->findChild<QLineEdit *>(QStringLiteral("edtID"))->text(),
              Scalar(QStringLiteral("SELECT BELGEID FROM TBL_KASA_FIS_DETAY WHERE FATURAID = ?"),
                     {fatura})
                  .AsString());
    delete opened.data();
    FormRegistry().RemoveFormFactory(QStringLiteral("frmKasaFisKayitTahsilat"));
}

// Eight workstations each selling on the one cash box at once, each sale
// with its cash voucher in its own transaction: no two vouchers share a
// code, the box holds the sum of its movements and the account too.
class InvoiceVoucherServer : public InvoiceVoucher {};

TEST_P(InvoiceVoucherServer, EightWorkstationsSellOnOneCashBox) {
    constexpr int kStations = 8, kSales = 5;
    std::latch start(kStations);
    std::vector<std::thread> threads;
    std::vector<QString> errors(kStations);
    for (int w = 0; w < kStations; ++w)
        threads.emplace_back([&, w] {
            auto c = db->Connect();
            c->Session().UserID = 1;
            start.arrive_and_wait();
            try {
                for (int s = 0; s < kSales; ++s) {
                    c->BeginTrans();
                    const qint64 fatura = InsertHeader(*c, QStringLiteral("W%1-%2").arg(w).arg(s),
                                                       HareketTip::SatisFaturasi, cari);
                    TFaturaTahsilatFisi fis;
                    fis.HesapID = kKasa;
                    fis.BelgeKodu =
                        TahsilatFisKodu(QStringLiteral("K_"), QDateTime::currentDateTime(),
                                        QStringLiteral("%1_%2_1").arg(kKasa).arg(fatura));
                    fis.HareketTipID = HareketTip::KasaTahsilat;
                    fis.BelgeTarihi = QDate(2026, 3, 10);
                    fis.DovizID = tl;
                    fis.Tutar = DecimalOf("12.35");
                    fis.DovizTutari = fis.Tutar;
                    fis.CariID = cari;
                    fis.FaturaID = fatura;
                    BookFaturaTahsilatFisi(*c, fis, 1);
                    c->CommitTrans();
                }
            } catch (const std::exception &e) {
                errors[size_t(w)] = QString::fromUtf8(e.what());
            }
        });
    for (std::thread &t : threads)
        t.join();
    for (const QString &e : errors)
        EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    const TDataSet codes =
        QueryToDataSet(*conn, QStringLiteral("SELECT BELGEKODU FROM TBL_KASA_FIS_MAIN"), {});
    QSet<QString> distinct;
    for (int i = 0; i < codes.RecordCount(); ++i)
        distinct.insert(codes.Value(i, "BELGEKODU").AsString());
    EXPECT_EQ(codes.RecordCount(), kStations * kSales);
    EXPECT_EQ(distinct.size(), kStations * kSales);
    EXPECT_EQ(Bakiye("TBL_KASA_MAIN", kKasa), DecimalOf("494"));
    ExpectBalancesHold();
}

INSTANTIATE_TEST_SUITE_P(Backends, InvoiceVoucher, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Server, InvoiceVoucherServer, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InvoiceVoucherServer);
