// The companion form: its header from the tracking document and its rows.
#include "chemical/KimyaRefakatciFormKayit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "tests/chemical/ChemicalFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/TestAccounts.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
using F = TfrmKimyaRefakatciFormKayit;

// Set-up builds the chain the form reads: a tracking document T-1 for a fabric and a customer,
// with quantity 12.5, a process group on it and one process type under that group. The three
// chemicals are the stocks the rows of the companion document use.
class KimyaRefakatci : public ChemicalFixture {
protected:
    const char *FormName() const override { return "frmKimyaRefakatciFormKayit"; }
    void SetUp() override {
        ChemicalFixture::SetUp();
        group = AddGroup("YIKAMA");
        type = AddType(group, "ENZİM");
        person = AddPerson("Ali Usta", group);
        kumas = NewStock("KUMAS", "Kumaş");
        for (const char *kod : {"ASIT", "BAZ", "TUZ"})
            chemicals << NewStock(kod, QString::fromLatin1(kod) + " KİMYASAL");
        const qint64 cari = NewTestCari(*conn, "C1", "Müşteri");
        takip = CallProc(
            *conn, "SP_KIMYA_URUN_TAKIP_MAIN_INSERT;1",
            {{"@BELGEKODU", "T-1"}, {"@STOKID", kumas}, {"@CARIID", cari}, {"@MIKTAR", 12.5}});
        // The group hangs on the tracking document and the type on this detail record. Both the
        // process text in the header and the choice offered in a row depend on these two inserts.
        const qint64 detay = CallProc(*conn, "SP_KIMYA_URUN_TAKIP_DETAY_INSERT;1",
                                      {{"@BELGEID", takip}, {"@ISLEMGRUPID", group}});
        CallProc(*conn, "SP_KIMYA_URUN_TAKIP_ISLEM_DETAY_INSERT;1",
                 {{"@DETAYID", detay}, {"@ISLEMTIPID", type}});
    }
    qint64 NewStock(const QString &AKod, const QString &AAdi) {
        return CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                        {{"@STOKKODU", AKod}, {"@STOKADI", AAdi}, {"@KISAADI", AKod}});
    }
    // Fills what the save asks of the header and leaves the rows to the test. The quantity is not
    // set here because the tracking document brings its 12.5 along.
    void FillHeader(F &AForm) {
        // The answer is queued first, as the lookup opens a modal dialog and would otherwise have
        // nobody to choose in it.
        prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "BELGEKODU", "T-1"); });
        AForm.edtTakipKoduLookup();
        AForm.edtSorumluID->setText(QString::number(person));
        AForm.edtSorumlu->setText("Ali Usta");
        AForm.edtBelgeKodu->setText("R-1");
    }
    // The rows of chemical i with its quantity and minutes.
    void FillRow(F &AForm, int ARow, int AChemical, const QString &AMiktar, const QString &ASure) {
        // Grid rows count from 1, the chemicals list from 0. A failed assertion leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(AForm.FillStock(ARow, chemicals[AChemical]));
        AForm.grdMain->SetCells(F::colMiktar, ARow, AMiktar);
        AForm.grdMain->SetCells(F::colSure, ARow, ASure);
    }
    // The stored rows as stock name=quantity, in their order.
    QStringList Rows(qint64 ADocument) {
        TQuery q(conn.get());
        // Ordering by the detail ID makes the result comparable as a list; a quantity of 2.0 comes
        // out as "ASIT KİMYASAL=2".
        q.SetSQL("SELECT S.STOKADI, D.MIKTAR FROM TBL_KIMYA_REFAKATCI_DETAY D JOIN TBL_STOK_MAIN S "
                 "ON S.ID = D.STOKID WHERE D.BELGEID = ? ORDER BY D.ID");
        q.AddValue(ADocument);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName("STOKADI").AsString() + "=" +
                       QString::number(q.FieldByName("MIKTAR").AsFloat());
        return out;
    }

    qint64 group = 0, type = 0, person = 0, kumas = 0, takip = 0;
    QList<qint64> chemicals;
};

TEST_P(KimyaRefakatci, TheSaveIsRefusedInOrderAndTheTrackingDocumentFillsTheHeader) {
    THolder<F> form(NewForm<F>());
    const char *refusals[] = {"Takip Kodu Seçimi Yapılmamış.!", "Sorumlu Seçimi Yapılmamış.!",
                              "Miktar Girişi Yapılmamış.!", "Belge Kodu Girilmemiş.!",
                              "Ürün Bilgisi Girilmemiş"};
    // Each step mends just what the previous save complained of, so the next refusal in the list
    // must come up. Step 0 saves an untouched form, step 4 has a full header and no rows.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(refusals[step]);
        if (step == 1) {
            prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "BELGEKODU", "T-1"); });
            form->edtTakipKoduLookup();
            EXPECT_EQ(form->edtStokAdi->text(), "Kumaş");
            EXPECT_EQ(form->edtCariAdi->text(), "Müşteri");
            EXPECT_EQ(form->edtMiktar->Value(), 12.5);
            EXPECT_EQ(form->mMoAciklama->toPlainText(), "ENZİM");
        }
        if (step == 2) {
            form->edtSorumluID->setText(QString::number(person));
            // The tracking document has already filled in 12.5, so the quantity is set back to 0
            // or its refusal would never be reached.
            form->edtMiktar->SetValue(0);
        }
        if (step == 3)
            form->edtMiktar->SetValue(3);
        if (step == 4)
            form->edtBelgeKodu->setText("R-1");
        // Cleared before each save, so the comparison below also proves that one refusal gives one
        // message and does not run on to the next check.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(refusals[step])});
    }
    EXPECT_EQ(CountRows(*conn, "TBL_KIMYA_REFAKATCI_MAIN"), 0);
}

TEST_P(KimyaRefakatci, TheProcessOfARowComesFromTheTrackingDocumentOnly) {
    THolder<F> form(NewForm<F>());
    prompt.Scripted().ClearCalls();
    // With no tracking document chosen there are no processes to offer, so the key gives a message
    // in place of a list.
    form->grdMainF10(F::colGrup, 1);
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Takip Kodu Seçimi Yapılmamış.!"});
    FillHeader(*form.Form);
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "ISLEMTIPI", "ENZİM"); });
    // One choice fills three cells: the group, the type and the type's ID.
    form->grdMainF10(F::colGrup, 1);
    EXPECT_EQ(form->grdMain->Cells(F::colGrup, 1), "YIKAMA");
    EXPECT_EQ(form->grdMain->Cells(F::colIslemTipi, 1), "ENZİM");
    EXPECT_EQ(form->grdMain->Cells(F::colIslemTipID, 1), QString::number(type));
    prompt.Scripted().ClearCalls();
    // A stock ID that does not exist is reported and returned as false, which FillRow relies on.
    EXPECT_FALSE(form->FillStock(1, 999999));
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Seçilen Stok Sistemde Kayıtlı Değil.!"});
}

// Row 1 is marked deleted with quantity 0 and row 2 is kept with quantity 0, so the two rules meet
// in one save.
TEST_P(KimyaRefakatci, ADeletedRowGoesWhateverItsQuantityAndAKeptRowNeedsOne) {
    THolder<F> form(NewForm<F>());
    FillHeader(*form.Form);
    FillRow(*form.Form, 1, 0, "2", "10");
    FillRow(*form.Form, 2, 1, "3", "20");
    FillRow(*form.Form, 3, 2, "1", "30");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_EQ(Rows(id), (QStringList{"ASIT KİMYASAL=2", "BAZ KİMYASAL=3", "TUZ KİMYASAL=1"}));
    EXPECT_EQ(form->grdMain->Cells(F::colMiktar, 2), "3") << "loaded again";
    const qint64 sorumlu = form->edtSorumluID->text().toLongLong();

    form->grdMain->SetCells(F::colMiktar, 1, "0");
    form->grdMain->SetCells(F::colIsDelete, 1, "1");
    form->grdMain->SetCells(F::colMiktar, 2, "0");
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    // The message names row 2, although row 1 also has quantity 0 and comes first: a row marked
    // for deletion is not checked for its quantity.
    EXPECT_EQ(LastMessage(), "2 Nolu Satırda BAZ KİMYASAL İsimli Stokta Hata Oluştu.!\r\nHata : "
                             "Miktar Girişi Yapılmamış.!");
    EXPECT_EQ(Rows(id).size(), 3) << "nothing of the failed save";

    form->grdMain->SetCells(F::colMiktar, 2, "5");
    // Row 2 is mended and the minutes of row 3 are emptied, to show that a kept row needs its
    // minutes too.
    form->grdMain->SetCells(F::colSure, 3, "");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_TRUE(LastMessage().startsWith("3 Nolu Satırda TUZ KİMYASAL İsimli Stokta Hata Oluştu.!"))
        << LastMessage().toStdString();
    form->grdMain->SetCells(F::colSure, 3, "30");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The same grid now saves: row 1 is gone, row 2 has its new quantity and the order is
    // unchanged.
    EXPECT_EQ(Rows(id), (QStringList{"BAZ KİMYASAL=5", "TUZ KİMYASAL=1"}));

    form->btnNew->click();
    EXPECT_EQ(form->edtSorumluID->text().toLongLong(), sorumlu) << "the person stays";
    EXPECT_TRUE(form->edtTakipID->text().isEmpty());
}

TEST_P(KimyaRefakatci, SaveAsWritesANewDocumentWithoutTheRowsDeletedBefore) {
    THolder<F> form(NewForm<F>());
    FillHeader(*form.Form);
    FillRow(*form.Form, 1, 0, "2", "10");
    FillRow(*form.Form, 2, 1, "3", "20");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 first = form->edtID->text().toLongLong();
    // Marked but not saved, so the first document still has both rows in the database when the
    // copy is made.
    form->grdMain->SetCells(F::colIsDelete, 1, "1");

    // SaveAs asks before it does anything, so the yes has to be waiting.
    prompt.Scripted().AnswerQuestion(true);
    form->SaveAs();
    // An empty ID makes the next save write a new document. The tracking document is cleared as
    // well and must be chosen again, which the refused save below confirms.
    EXPECT_TRUE(form->edtID->text().isEmpty());
    EXPECT_TRUE(form->edtTakipID->text().isEmpty());
    EXPECT_TRUE(form->edtStokAdi->text().isEmpty());
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Takip Kodu Seçimi Yapılmamış.!"});
    FillHeader(*form.Form);
    // FillHeader writes R-1, the code of the first document, so the copy is given its own here.
    form->edtBelgeKodu->setText("R-2");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 second = form->edtID->text().toLongLong();
    EXPECT_NE(second, first);
    // The grid rows lived through SaveAs, but the one marked deleted is not written to the copy.
    // The first document keeps both of its rows, so the mark did not reach it either.
    EXPECT_EQ(Rows(second), QStringList{"BAZ KİMYASAL=3"});
    EXPECT_EQ(Rows(first), (QStringList{"ASIT KİMYASAL=2", "BAZ KİMYASAL=3"}));
}
} // namespace

// The tests above run once for each backend that TestBackends() returns, with the backend's name
// at the end of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, KimyaRefakatci, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
