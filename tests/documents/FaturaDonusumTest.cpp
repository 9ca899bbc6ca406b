// Invoices made from waybills and orders on the real invoice forms: the
// fill, its save with the links and the sources' states, the bulk
// commands with their refusals and filters, a failing fill, and the list of
// what an invoice was made from.
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "documents/common/DonusumFill.h"
#include "documents/common/LineEntry.h"
#include "tests/documents/DonusumFixture.h"
#include "tests/documents/FailingProcedure.h"

#include <QProgressBar>

namespace {
using F = TfrmFaturaKayit;

class FaturaDonusum : public DonusumDb {
protected:
    void SetUp() override { DonusumDb::SetUp(); }
    static TDonusumRec Rec(const char *AKind, const QStringList &AIDs) {
        TDonusumRec rec;
        FillDonusumRec(rec, QLatin1String(AKind), AIDs.join(QLatin1Char(',')));
        return rec;
    }
    static QString Id(qint64 AID) { return QString::number(AID); }
    // The list's rows of a conversion list procedure: (movement type, code).
    QStringList Listed(const char *AProc, const char *AIdParam, qint64 AID, const char *ATipParam,
                       const char *ATip) {
        const TDataSet rows = Rows(AProc, {{AIdParam, AID}, {ATipParam, ATip}});
        QStringList out;
        for (int r = 0; r < rows.RecordCount(); ++r)
            out << rows.Value(r, QStringLiteral("HAREKETTIPID")).AsString() + QLatin1Char(' ') +
                       rows.Value(r, QStringLiteral("BELGEKODU")).AsString();
        return out;
    }
};

// Two waybills of different warehouses into one purchase invoice: the
// header from the one picked last, the date today, the lines
// of both with their warehouses and serial numbers; its save links both,
// closes them and shows in both lists; deleting it opens them again.
TEST_P(FaturaDonusum, TwoWaybillsBecomeOneInvoiceAndTheirStatesFollowIt) {
    const qint64 w1 = SavedWaybill(QStringLiteral("I-1"), {{parca, "2", "10", {"A-1", "A-2"}}});
    const qint64 w2 = SavedWaybill(QStringLiteral("I-2"), {{tartili, "3", "5"}}, depo2);
    conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_MAIN SET ACIKLAMA = ? WHERE ID = ?"),
                {QStringLiteral("ikinci"), w2});
    auto &form = Open<TfrmFaturaKayitAlis>();
    form.SetDonusumRec(Rec("IF", {Id(w1), Id(w2)}));

    EXPECT_EQ(form.fDonusumRec.fDonusumIDs, Id(w1) + ',' + Id(w2));
    EXPECT_EQ(form.edtCariID->text(), Id(cari));
    EXPECT_EQ(form.edtDepoID->text(), Id(depo2));
    EXPECT_EQ(form.mMoAciklama->toPlainText(), QStringLiteral("ikinci"));
    EXPECT_EQ(form.edtBelgeTarihi->Date(), QDate::currentDate());
    EXPECT_EQ(form.cbxKDVDahil->currentText(), QStringLiteral("Hayır"));
    TDocumentGrid &g = *form.grdMain;
    EXPECT_EQ(g.Cells(F::colStokID, 1), Id(parca));
    EXPECT_EQ(g.Cells(F::colDepoID, 1), Id(depo));
    EXPECT_EQ(g.Cells(F::colStokID, 2), Id(tartili));
    EXPECT_EQ(g.Cells(F::colDepoID, 2), Id(depo2));
    EXPECT_EQ(g.Cells(F::colDepoAdi, 2), QStringLiteral("ŞUBE DEPO"));
    const auto seri = CellObject<TSeriList>(g.Objects(F::colNo, 1));
    ASSERT_TRUE(seri);
    EXPECT_EQ(seri->Count(), 2);
    EXPECT_FALSE(CellObject<TSeriList>(g.Objects(F::colNo, 2)));
    EXPECT_EQ(form.pBar->value(), 0);

    form.edtBelgeKodu->setText(QStringLiteral("F-1"));
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 fatura = form.edtID->text().toLongLong();
    ASSERT_GT(fatura, 0);
    EXPECT_EQ(Durumu(w1), IrsaliyeDurumu::Kapali);
    EXPECT_EQ(Durumu(w2), IrsaliyeDurumu::Kapali);
    EXPECT_EQ(Listed("SP_DONUSUM_MAIN_KAYNAK_LIST;1", "@HEDEFID", fatura, "@HEDEFTIP", "F"),
              (QStringList{"7 I-1", "7 I-2"}));
    EXPECT_EQ(Listed("SP_DONUSUM_MAIN_HEDEF_LIST;1", "@KAYNAKID", w2, "@KAYNAKTIP", "I"),
              (QStringList{"1 F-1"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_DETAY WHERE HEDEFID = ?"),
                    {fatura}),
              2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_SERINO S JOIN "
                                   "TBL_FATURA_DETAY D ON D.ID = S.DETAYID WHERE D.BELGEID = ?"),
                    {fatura}),
              2);

    prompt.Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN")), 0);
    EXPECT_EQ(Durumu(w1), IrsaliyeDurumu::Acik);
    EXPECT_EQ(Durumu(w2), IrsaliyeDurumu::Acik);
}

// "KDV Dahil" of orders and waybills is their list's index: a stored true
// ("Hayır") gives "Hayır" on the invoice, and the lines are computed
// without VAT in the price; "Evet" gives "Evet" and prices with VAT.
TEST_P(FaturaDonusum, KdvDahilOfTheSourceIsReadAsItsOwnList) {
    struct TCase {
        const char *Kind;
        int KDVIndex;
        const char *Text, *Toplam;
    };
    int n = 0;
    for (const TCase &c : {TCase{"IF", 0, "Evet", "20,00"}, TCase{"IF", 1, "Hayır", "21,60"},
                           TCase{"SF", 0, "Evet", "20,00"}, TCase{"SF", 1, "Hayır", "21,60"}}) {
        SCOPED_TRACE(std::string(c.Kind) + c.Text);
        const QString kod = QStringLiteral("K-%1").arg(++n);
        const qint64 source =
            QLatin1String(c.Kind) == QLatin1String("IF")
                ? SavedWaybill(kod, {{parca, "2", "10"}}, 0, c.KDVIndex)
                : SavedOrder(kod, {{parca, "2", "10"}}, HareketTip::AlisSiparisi, c.KDVIndex);
        auto &form = Open<TfrmFaturaKayitAlis>();
        form.SetDonusumRec(Rec(c.Kind, {Id(source)}));
        EXPECT_EQ(form.cbxKDVDahil->currentText(), QString::fromUtf8(c.Text));
        EXPECT_EQ(form.edtToplamTutar->text(), QString::fromUtf8(c.Toplam));
        delete &form;
    }
}

// The invoice line starts from the waybill line's total by its quantity,
// discounts included, unless FATIRSDONUSUMBIRIMFIYAT is "2".
TEST_P(FaturaDonusum, TheSettingChoosesTheWaybillLinesPrice) {
    const qint64 w = SavedWaybill(QStringLiteral("I-1"), {{parca, "4", "10"}});
    conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_DETAY SET ISKONTO1 = ?, TOPLAMTUTAR = ? "
                               "WHERE BELGEID = ?"),
                {Dec("10"), Dec("36"), w});
    for (const auto &[setting, fiyat] : {std::pair{"", "9"}, std::pair{"2", "10"}}) {
        SCOPED_TRACE(setting);
        SetSetting("FATIRSDONUSUMBIRIMFIYAT", QLatin1String(setting));
        auto &form = Open<TfrmFaturaKayitAlis>();
        form.SetDonusumRec(Rec("IF", {Id(w)}));
        EXPECT_EQ(form.grdMain->Cells(F::colFiyat, 1), QLatin1String(fiyat));
        EXPECT_EQ(form.grdMain->Cells(F::colIsk1, 1), QStringLiteral("10"));
        delete &form;
    }
}

// The bulk commands: each refusal in its words, and every filter a command
// set is empty again afterwards, whichever way it ended; a chosen set fills
// the invoice.
TEST_P(FaturaDonusum, TheBulkCommandsRefuseAndLeaveNoFilterBehind) {
    const qint64 w = SavedWaybill(QStringLiteral("I-1"), {{parca, "2", "10"}});
    const qint64 o = SavedOrder(QStringLiteral("S-1"), {{tartili, "1", "4"}});
    struct TCase {
        const char *Name;
        int Tip;
        bool Siparis;
        bool Cari;
        std::optional<QStringList> Chosen; // none: the list is not shown
        QString Message;
    };
    const QString noSource = QStringLiteral("Belge Seçimi Yapılmadı.!");
    const QString noKind = QStringLiteral("Dönüşüm Tipi Uygun Değil.!");
    const std::vector<TCase> cases{
        {"waybills without an account", 1, false, false, std::nullopt,
         QStringLiteral("Lütfen Cari Seçimi Yapınız.!")},
        {"waybills into a POS sale", 36, false, true, std::nullopt, noKind},
        {"waybills, list cancelled", 1, false, true, QStringList(), noSource},
        {"waybills chosen", 1, false, true, QStringList{Id(w)}, QString()},
        {"orders without an account", 2, true, false, std::nullopt,
         QStringLiteral("Lütfen Cari Seçimi Yapınız.!")},
        {"orders into a purchase return", 3, true, true, std::nullopt, noKind},
        {"orders, list cancelled", 1, true, true, QStringList(), noSource},
        {"orders chosen", 1, true, true, QStringList{Id(o)}, QString()},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmFaturaKayit *form =
            c.Tip == 1   ? static_cast<F *>(&Open<TfrmFaturaKayitAlis>())
            : c.Tip == 2 ? static_cast<F *>(&Open<TfrmFaturaKayitSatis>())
            : c.Tip == 3
                ? static_cast<F *>(&Open<TfrmFaturaKayitAlisIade>())
                : static_cast<F *>(&Keep(new TfrmFaturaKayitPosSatis(nullptr, conn.get())));
        if (c.Cari)
            form->edtCariID->setText(Id(cari));
        QString durumu;
        int tip = 0, cariSeen = 0;
        if (c.Chosen)
            prompt.Scripted().AnswerModal(ChooseRows(*c.Chosen, [&] {
                durumu = ListDurumu;
                tip = ListHareketTipID;
                cariSeen = ListCariID;
            }));
        prompt.Scripted().ClearCalls();
        (c.Siparis ? form->mnuTopluSiparisFaturaDonusumu : form->mnuTopluIrsaliyeFaturaDonusumu)
            ->trigger();
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message);
        EXPECT_EQ(int(prompt.Scripted().ModalCalls().size()), c.Chosen ? 1 : 0);
        if (c.Chosen) {
            EXPECT_EQ(durumu, c.Siparis ? QStringLiteral("O") : QStringLiteral("A"));
            EXPECT_EQ(tip, c.Siparis ? 5 : 7);
            EXPECT_EQ(cariSeen, int(cari));
        }
        EXPECT_TRUE(ListDurumu.isEmpty());
        EXPECT_EQ(ListHareketTipID, 0);
        EXPECT_EQ(ListCariID, 0);
        EXPECT_EQ(ListDepoID, 0);
        const bool filled = c.Chosen && !c.Chosen->isEmpty();
        EXPECT_EQ(form->fDonusumRec.fDonusumTipi,
                  filled ? (c.Siparis ? QStringLiteral("SF") : QStringLiteral("IF")) : QString());
        EXPECT_EQ(!form->grdMain->Cells(F::colStokID, 1).isEmpty(), filled);
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
        prompt.Scripted().AnswerQuestion(true);
        delete form;
    }
}

// A fill that fails, at its header or in the middle of its lines, leaves an
// empty invoice without the record (its save would have linked the source)
// and its grid and progress usable; the failure reaches the caller.
TEST_P(FaturaDonusum, AFailingFillLeavesAnEmptyFormWithoutRecord) {
    const qint64 w = SavedWaybill(QStringLiteral("I-1"),
                                  {{parca, "2", "10", {"A-1"}}, {tartili, "1", "5", {"B-1"}}});
    for (const auto &[procedure, nth] :
         {std::pair{"SP_IRSALIYE_MAIN_LIST", 1}, std::pair{"SP_IRSALIYE_DETAY_SERINO_LIST", 2}}) {
        SCOPED_TRACE(procedure);
        auto &form = Open<TfrmFaturaKayitAlis>();
        TFailingProcedure failing(QLatin1String(procedure), nth);
        EXPECT_THROW(form.SetDonusumRec(Rec("IF", {Id(w)})), EDatabaseError);
        EXPECT_TRUE(form.fDonusumRec.fDonusumIDs.isEmpty());
        EXPECT_TRUE(form.edtCariID->text().isEmpty());
        for (int r = 1; r < form.grdMain->RowCount(); ++r)
            EXPECT_TRUE(form.grdMain->Cells(F::colStokID, r).isEmpty()) << r;
        EXPECT_EQ(form.pBar->value(), 0);
        EXPECT_FALSE(form.JobRunning());
        delete &form;
    }
    EXPECT_EQ(Durumu(w), IrsaliyeDurumu::Acik);
}

// "Dönüşüm - Kaynak": refused for an unsaved invoice; a hot-sale request
// opens its form at the request (the order request's form for a request of
// an order), a waybill the waybill form; the list's filters go afterwards.
TEST_P(FaturaDonusum, TheSourceListOpensRequestsAndDocuments) {
    auto &unsaved = Open<TfrmFaturaKayitAlis>();
    unsaved.DnmKaynak1->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Lütfen Kayıtlı Bir Belge Çağırınız.!"));

    const qint64 w = SavedWaybill(QStringLiteral("I-1"), {{parca, "2", "10"}});
    // Requests numbered apart from the waybill, so that a row is chosen by
    // its number alone.
    for (int i = 0; i < 3; ++i)
        Request("FATURA_TALEP", {{"@FATTYPE", "0"}}, {});
    const qint64 sicak = Request("FATURA_TALEP", {{"@FATTYPE", "0"}, {"@CARIID", cari}},
                                 {{{"@STOKID", parca}, {"@FATURAMIKTARI", Dec("1")}}});
    const qint64 siparisli = Request("FATURA_TALEP", {{"@FATTYPE", "2"}, {"@SIPARISID", 9}},
                                     {{{"@STOKID", parca}, {"@FATURAMIKTARI", Dec("1")}}});
    TfrmTalepYerine *&sicakForm = StandIn(QStringLiteral("frmFaturaTalepFisKayitSicak"));
    TfrmTalepYerine *&siparisForm = StandIn(QStringLiteral("frmFaturaTalepFisKayitSiparis"));
    TfrmTalepYerine *&irsaliyeForm = StandIn(QStringLiteral("frmIrsaliyeKayitAlis"));
    Allow(QStringLiteral("frmIrsaliyeKayitAlis"));
    int faturas = 0;
    for (const auto &[talep, kind] : {std::pair{sicak, 0}, std::pair{siparisli, 2}}) {
        auto &form = Open<TfrmFaturaKayitAlis>();
        form.SetDonusumRec(Rec("IF", {Id(w)}));
        form.edtBelgeKodu->setText(QStringLiteral("F-%1").arg(++faturas));
        form.edtTalepID->setText(Id(talep));
        form.edtTalepID->setProperty("Tag", kind);
        prompt.Scripted().AnswerQuestion(true);
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_MAIN SET DURUMU = 'A' WHERE ID = ?"), {w});
        for (const auto &[choose, opened] :
             {std::pair{Id(talep), kind == 0 ? &sicakForm : &siparisForm},
              std::pair{Id(w), &irsaliyeForm}}) {
            *opened = nullptr;
            qint64 hedef = 0;
            prompt.Scripted().AnswerModal(ChooseRows({choose}, [&] { hedef = ListHedefID; }));
            form.DnmKaynak1->trigger();
            EXPECT_EQ(hedef, form.edtID->text().toLongLong());
            EXPECT_EQ(ListHedefID, 0);
            EXPECT_TRUE(ListHedefTip.isEmpty());
            ASSERT_NE(*opened, nullptr) << choose.toStdString();
            EXPECT_EQ((*opened)->edtID->text(), choose);
            delete *opened; // the next one is made anew
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaDonusum, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
