// The tracking document: its matrix of process types, the responsible grid
// and the save of the ticks.
#include "chemical/KimyaUrunTakip.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "tests/chemical/ChemicalFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/TestAccounts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {
// The fixture lays out one group with three types and a person, one with no types, and one with a
// single type and no person. The tests rely on these differences for column numbers, empty cells
// and the proposed person.
class KimyaUrunTakip : public ChemicalFixture {
protected:
    const char *FormName() const override { return "frmKimyaUrunTakip"; }
    void SetUp() override {
        ChemicalFixture::SetUp();
        yikama = AddGroup("YIKAMA");
        for (const char *t : {"TAŞ", "ENZİM", "AĞARTMA"})
            AddType(yikama, QString::fromUtf8(t));
        // The empty group sits between the other two on purpose: BOYAMA must be column 2 of the
        // matrix, not 3.
        AddGroup("BOŞ GRUP");
        boya = AddGroup("BOYAMA");
        AddType(boya, "REAKTİF");
        // This is the one person of YIKAMA, which is why the form can propose him. BOYAMA has
        // nobody, so its details are stored without a person.
        ali = AddPerson("Ali Usta", yikama);
        stok = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                        {{"@STOKKODU", "KUMAS"}, {"@STOKADI", "Kumaş"}, {"@KISAADI", "KUMAS"}});
        cari = NewTestCari(*conn, "C1", "Müşteri");
    }
    // Fills the header fields a save insists on. The quantity is left alone, since a new document
    // starts at 1.
    void FillHeader(TfrmKimyaUrunTakip &AForm) {
        AForm.edtStokID->setText(QString::number(stok));
        AForm.edtCariID->setText(QString::number(cari));
        AForm.edtBelgeKodu->setText("T-1");
    }
    // The stored details as group:person:type, in the order they were written.
    QStringList Details() {
        TQuery q(conn.get());
        // The inner joins drop a detail without a process row, and a process row without its
        // detail. Tests that care about leftovers therefore count the tables directly as well.
        q.SetSQL("SELECT D.ISLEMGRUPID, D.SORUMLUID, T.ISLEMTIPI FROM TBL_KIMYA_URUN_TAKIP_DETAY D "
                 "JOIN TBL_KIMYA_URUN_TAKIP_ISLEM_DETAY I ON I.DETAYID = D.ID JOIN "
                 "TBL_KIMYA_ISLEM_GRUP_DETAY T ON T.ID = I.ISLEMTIPID ORDER BY D.ID");
        q.Open();
        QStringList out;
        // The group is reduced to Y for YIKAMA and B for any other, and a person to Ali or "-" for
        // null; a tick on TAŞ reads "Y:Ali:TAŞ".
        for (; !q.Eof(); q.Next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(q.FieldByName("ISLEMGRUPID").AsLargeInt() == yikama ? "Y" : "B",
                            q.FieldByName("SORUMLUID").IsNull() ? "-" : "Ali",
                            q.FieldByName("ISLEMTIPI").AsString());
        return out;
    }

    // Row IDs filled in SetUp, which the tests compare with what the form shows and stores.
    qint64 yikama = 0, boya = 0, ali = 0, stok = 0, cari = 0;
};

TEST_P(KimyaUrunTakip, TheMatrixHasAColumnPerGroupWithTypesAndTheOnlyPersonIsProposed) {
    THolder<TfrmKimyaUrunTakip> form(NewForm<TfrmKimyaUrunTakip>());
    TDocumentGrid *m = form->grdMain;
    // Column 0 comes before the groups, so two groups with types make three columns. Row 0 holds
    // the headings, and the longest group, with three types, brings the rows to four.
    ASSERT_EQ(m->ColCount(), 3);
    EXPECT_EQ(m->Cells(1, 0), "YIKAMA");
    EXPECT_EQ(m->Cells(2, 0), "BOYAMA");
    EXPECT_EQ(m->RowCount(), 4);
    // The two leading blanks belong to the cell text and turn up again in the error message for a
    // failing row.
    EXPECT_EQ(m->Cells(1, 2), "  ENZİM");
    EXPECT_EQ(m->Cells(2, 1), "  REAKTİF");
    EXPECT_TRUE(m->Cells(2, 2).isEmpty());
    EXPECT_EQ(form->edtMiktar->Value(), 1);
    EXPECT_EQ(form->edtBelgeTarihi->Date(), QDate::currentDate());
    // One heading row and one row for YIKAMA.
    ASSERT_EQ(form->grdSorumlu->RowCount(), 2) << "a group without persons has no row";
    EXPECT_EQ(form->grdSorumlu->Cells(TfrmKimyaUrunTakip::colGrup, 1), "YIKAMA SORUMLUSU ");
    EXPECT_EQ(form->grdSorumlu->Cells(TfrmKimyaUrunTakip::colSorumlu, 1), "Ali Usta");
    EXPECT_EQ(form->grdSorumlu->Cells(TfrmKimyaUrunTakip::colSorumID, 1), QString::number(ali));
}

TEST_P(KimyaUrunTakip, TheSaveIsRefusedInOrderBeforeAnythingIsWritten) {
    THolder<TfrmKimyaUrunTakip> form(NewForm<TfrmKimyaUrunTakip>());
    // Each case supplies one more value than the one before, so the refusal moves on by one check.
    // The last has a complete header and fails because nothing is ticked.
    const struct {
        bool Stok, Cari, Kod;
        double Miktar;
        const char *Refusal;
    } cases[] = {
        {false, false, false, 0, "Stok Seçimi Yapılmamış.!"},
        {true, false, false, 0, "Cari Seçimi Yapılmamış.!"},
        {true, true, false, 0, "Belge Kodu Girilmemiş.!"},
        {true, true, true, 0, "Miktar Bilgisi Girilmemiş.!"},
        {true, true, true, 2, "İşlem Tipi Seçilmemiş.!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Refusal);
        form->edtStokID->setText(c.Stok ? QString::number(stok) : QString());
        form->edtCariID->setText(c.Cari ? QString::number(cari) : QString());
        form->edtBelgeKodu->setText(c.Kod ? "T-1" : "");
        // The quantity must be set to 0 explicitly, because the form starts at 1 and would
        // otherwise pass the fourth check.
        form->edtMiktar->SetValue(c.Miktar);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.Refusal)});
    }
    EXPECT_EQ(CountRows(*conn, "TBL_KIMYA_URUN_TAKIP_MAIN"), 0);
}

TEST_P(KimyaUrunTakip, TicksAreWrittenOneDetailAndOneProcessRowEachAndReloaded) {
    THolder<TfrmKimyaUrunTakip> form(NewForm<TfrmKimyaUrunTakip>());
    FillHeader(*form.Form);
    // SetTicked takes the column first and then the row, so this ticks all three types of YIKAMA.
    for (int r = 1; r <= 3; ++r)
        form->SetTicked(1, r, true);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Details(), (QStringList{"Y:Ali:TAŞ", "Y:Ali:ENZİM", "Y:Ali:AĞARTMA"}));
    // Three ticks give three detail rows, not one detail with three process rows beneath it.
    EXPECT_EQ(CountRows(*conn, "TBL_KIMYA_URUN_TAKIP_DETAY"), 3);
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 1);
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(form->IsTicked(1, 2)) << "the saved document is shown again";
    EXPECT_FALSE(form->IsTicked(2, 1));

    // ENZİM goes and REAKTİF comes. Written row by row, row 1 gives TAŞ and then REAKTİF, row 2
    // gives nothing, and row 3 gives AĞARTMA.
    form->SetTicked(1, 2, false);
    form->SetTicked(2, 1, true);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // Row by row, and column by column within a row.
    EXPECT_EQ(Details(), (QStringList{"Y:Ali:TAŞ", "B:-:REAKTİF", "Y:Ali:AĞARTMA"}));
    // Counted without a join, because Details() would not show process rows whose detail is gone.
    // Rows left from the first save would raise the count above 3.
    EXPECT_EQ(CountRows(*conn, "TBL_KIMYA_URUN_TAKIP_ISLEM_DETAY"), 3)
        << "no process row outlives its detail";
    // The second save changes the document already stored and adds no second header.
    EXPECT_EQ(CountRows(*conn, "TBL_KIMYA_URUN_TAKIP_MAIN"), 1);
}

TEST_P(KimyaUrunTakip, ALoadedDocumentShowsItsStoredPersonAndOnlyANewOneGetsTheProposal) {
    THolder<TfrmKimyaUrunTakip> form(NewForm<TfrmKimyaUrunTakip>());
    FillHeader(*form.Form);
    form->SetTicked(1, 1, true);
    // The person cell has to be the selected one before the key arrives, since Delete acts on the
    // selection.
    form->grdSorumlu->SelectCell(TfrmKimyaUrunTakip::colSorumlu, 1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    ASSERT_TRUE(form->grdSorumlu->OnKeyDown(&del));
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The emptied person is stored as null and is not filled in again by the proposal during the
    // save.
    EXPECT_EQ(Details(), QStringList{"Y:-:TAŞ"});
    const QString id = form->edtID->text();

    // New brings the proposal back, so the grid shows Ali Usta when the stored document is loaded
    // over it.
    form->btnNew->click();
    EXPECT_EQ(form->grdSorumlu->Cells(TfrmKimyaUrunTakip::colSorumlu, 1), "Ali Usta");
    // Putting an ID in the field loads that document. Its missing person must replace the proposal
    // now showing, in both the name and the ID column.
    form->edtID->setText(id);
    EXPECT_TRUE(form->IsTicked(1, 1));
    EXPECT_EQ(form->edtBelgeKodu->text(), "T-1");
    EXPECT_EQ(form->edtStokAdi->text(), "Kumaş");
    EXPECT_TRUE(form->grdSorumlu->Cells(TfrmKimyaUrunTakip::colSorumlu, 1).isEmpty());
    EXPECT_TRUE(form->grdSorumlu->Cells(TfrmKimyaUrunTakip::colSorumID, 1).isEmpty());
}

// The header's lookups: each list fills its pair (the stock's name beside it),
// Delete empties a person's choice as a whole, and the saved IDs are the
// chosen ones, the emptied person none.
TEST_P(KimyaUrunTakip, TheHeaderLookupsFillTheirPairsAndDeleteEmptiesAPerson) {
    THolder<TfrmKimyaUrunTakip> form(NewForm<TfrmKimyaUrunTakip>());
    form->edtBelgeKodu->setText("T-9");
    // Each row names the edit to open, the list column and value to pick, the ID field paired with
    // the edit, and the ID it must receive.
    const struct {
        TLookupEdit *Edit;
        const char *Field, *Value;
        QLineEdit *ID;
        qint64 Expected;
    } cases[] = {
        {form->edtStokKodu, "STOKKODU", "KUMAS", form->edtStokID, stok},
        {form->edtCariAdi, "CARIADI", "Müşteri", form->edtCariID, cari},
        {form->edtUrunSorumlu, "ADISOYADI", "Ali Usta", form->edtUrunSorumluID, ali},
        {form->edtSevkSorumlu, "ADISOYADI", "Ali Usta", form->edtSevkSorumluID, ali},
    };
    for (const auto &c : cases) {
        const QString value = QString::fromUtf8(c.Value);
        // The lambda holds c and value by reference. That works because the dialog runs and closes
        // during the emit below, inside the same pass of the loop.
        prompt.Scripted().AnswerModal(
            [&](QDialog &ADialog) { return Choose(ADialog, QLatin1String(c.Field), value); });
        emit c.Edit->LookupRequested();
        EXPECT_EQ(c.ID->text(), QString::number(c.Expected)) << c.Field;
        EXPECT_EQ(c.Edit->text(), value) << c.Field;
    }
    EXPECT_EQ(form->edtStokAdi->text(), "Kumaş");

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(form->edtSevkSorumlu, &del);
    EXPECT_TRUE(form->edtSevkSorumlu->text().isEmpty());
    EXPECT_TRUE(form->edtSevkSorumluID->text().isEmpty());
    // A save without a tick is refused, so one is set although this test is about the header.
    form->SetTicked(1, 1, true);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    TQuery q(conn.get());
    q.SetSQL("SELECT STOKID, CARIID, URUNSORUMLUID, SEVKSORUMLUID FROM TBL_KIMYA_URUN_TAKIP_MAIN");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("STOKID").AsLargeInt(), stok);
    EXPECT_EQ(q.FieldByName("CARIID").AsLargeInt(), cari);
    EXPECT_EQ(q.FieldByName("URUNSORUMLUID").AsLargeInt(), ali);
    EXPECT_TRUE(q.FieldByName("SEVKSORUMLUID").IsNull());
}

TEST_P(KimyaUrunTakip, AFailingProcessRowNamesItsRowAndCellAndLeavesNothing) {
    THolder<TfrmKimyaUrunTakip> form(NewForm<TfrmKimyaUrunTakip>());
    FillHeader(*form.Form);
    form->SetTicked(1, 1, true);
    form->SetTicked(1, 2, true);
    // The type goes from the table after the matrix was built.
    const qint64 enzim = form->grdMain->Objects(1, 2).toMap().value("ID").toLongLong();
    CallProc(*conn, "SP_KIMYA_ISLEM_GRUP_DETAY_DELETE;1", {{"@ID", enzim}});
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    // The number is the matrix row and the text is the cell's own: a blank after "Satırda" plus
    // the cell's two make the three blanks before ENZİM.
    EXPECT_TRUE(LastMessage().startsWith("2 Nolu Satırda   ENZİM İşlemde Hata Oluştu.!\r\nHata : "))
        << LastMessage().toStdString();
    // TAŞ in row 1 comes before the failing ENZİM, yet neither header nor detail remains: the save
    // is kept or undone as a whole. The ID field stays empty, so the form still holds an unsaved
    // document.
    EXPECT_EQ(CountRows(*conn, "TBL_KIMYA_URUN_TAKIP_MAIN"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_KIMYA_URUN_TAKIP_DETAY"), 0);
    EXPECT_TRUE(form->edtID->text().isEmpty());
}
} // namespace

// The backend's name becomes the last part of each test's name, so a failure tells which database
// it came from.
INSTANTIATE_TEST_SUITE_P(Backends, KimyaUrunTakip, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
