// The process groups with their types, the responsible persons and their lists.
#include "chemical/ChemicalLists.h"
#include "chemical/KimyaIslemTipTanim.h"
#include "chemical/KimyaSorumluTanim.h"
#include "core/db/StoredProc.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "tests/chemical/ChemicalFixture.h"
#include "tests/stock/ListChoose.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// The fixture opens the group and type form under its own name and allows the person form as well,
// so one suite can drive both. The connection, the scripted prompt and the row helpers are
// inherited from ChemicalFixture.
class KimyaTanim : public ChemicalFixture {
protected:
    const char *FormName() const override { return "frmKimyaIslemTipTanim"; }
    void SetUp() override {
        ChemicalFixture::SetUp();
        AllowForms({"frmKimyaIslemTipTanim", "frmKimyaSorumluTanim"});
    }
};

TEST_P(KimyaTanim, AGroupIsRefusedWithoutANameAndItsTypePageOpensOnlyOnceItIsShown) {
    THolder<TfrmKimyaIslemTipTanim> form(NewForm<TfrmKimyaIslemTipTanim>());
    EXPECT_FALSE(form->btnPrint->isEnabled());
    form->btnNew->click();
    // Earlier prompts are dropped first, because Messages() is compared as a whole list and must
    // hold just the one refusal.
    prompt.Scripted().ClearCalls();
    // With no group shown the switch is undone: the index goes to 1 and is back at 0 when the call
    // returns.
    form->pgMain->setCurrentIndex(1);
    EXPECT_EQ(form->pgMain->currentIndex(), 0);
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Grup Seçimi Yapılmamış.!"});

    prompt.Scripted().ClearCalls();
    // A name of blanks counts as empty, so the refusal must come from the trimmed text.
    form->edtGrupAdi->setText("   ");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Grup Adı Boş Geçilemez.!"});
    EXPECT_EQ(CountRows(*conn, "TBL_KIMYA_ISLEM_GRUP_MAIN"), 0);

    form->edtGrupAdi->setText("YIKAMA");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    ASSERT_EQ(CountRows(*conn, "TBL_KIMYA_ISLEM_GRUP_MAIN"), 1);
    // Saving a group leaves no row in the log table, unlike saving a tracking document.
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
    EXPECT_FALSE(form->edtID->text().isEmpty()) << "the new group is shown";
    form->pgMain->setCurrentIndex(1);
    EXPECT_EQ(form->pgMain->currentIndex(), 1);
}

TEST_P(KimyaTanim, TheTypePageMovesWithinItsGroupAndCancelShowsTheGroupsLastType) {
    // The other group gets one type before and one after this group's three. Movement that ignored
    // the group would reach REAKTİF on First or PİGMENT on Last.
    const qint64 other = AddGroup("BOYAMA");
    AddType(other, "REAKTİF");
    const qint64 group = AddGroup("YIKAMA");
    for (const char *t : {"TAŞ", "ENZİM", "AĞARTMA"})
        AddType(group, QString::fromUtf8(t));
    AddType(other, "PİGMENT");

    THolder<TfrmKimyaIslemTipTanim> form(NewForm<TfrmKimyaIslemTipTanim>());
    // The form opens on the group added last, so YIKAMA has to be created after BOYAMA.
    ASSERT_EQ(form->edtID->text().toLongLong(), group);
    EXPECT_EQ(form->tbsIslemTipleri->DataSet()->RecordCount(), 3);
    form->pgMain->setCurrentIndex(1);
    TKimyaIslemTipPage *page = form->tbsIslemTipleri;

    form->btnLast->click();
    EXPECT_EQ(page->edtIslemTipi->text(), "AĞARTMA");
    form->btnFirst->click();
    EXPECT_EQ(page->edtIslemTipi->text(), "TAŞ");
    // Prior on the first type stays where it is; it neither wraps round nor clears the page.
    form->btnPrior->click();
    EXPECT_EQ(page->edtIslemTipi->text(), "TAŞ") << "no type of another group";
    form->btnNext->click();
    EXPECT_EQ(page->edtIslemTipi->text(), "ENZİM");
    page->edtIslemTipi->setText("ENZİM 2");
    // Cancel drops the edit and goes to the group's last type. It does not return to ENZİM, the
    // row that was being edited.
    form->btnCancel->click();
    EXPECT_EQ(page->edtIslemTipi->text(), "AĞARTMA");

    prompt.Scripted().ClearCalls();
    // On the type page New empties the type and its row ID while the group stays chosen, so the
    // next save adds a type to that same group.
    form->btnNew->click();
    EXPECT_TRUE(page->edtIslemTipi->text().isEmpty());
    EXPECT_TRUE(page->RowIDEdit()->text().isEmpty());
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"İşlem Tipi Boş Geçilemez.!"});

    page->edtIslemTipi->setText("SİLİKON");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(page->edtIslemTipi->text(), "SİLİKON");
    form->btnFirst->click();
    page->edtIslemTipi->setText("TAŞ YIKAMA");
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(page->edtIslemTipi->text(), "SİLİKON") << "back at the group's last type";
    // TAŞ YIKAMA still stands first, which shows that the edit updated its row; a delete and
    // insert would have moved it behind SİLİKON.
    EXPECT_EQ(Types(group), (QStringList{"TAŞ YIKAMA", "ENZİM", "AĞARTMA", "SİLİKON"}));
    EXPECT_EQ(Types(other), (QStringList{"REAKTİF", "PİGMENT"}));
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
}

TEST_P(KimyaTanim, ATypeIsSavedAndDeletedOnlyWhenShownAskedAndAllowedByTheLoginRow) {
    const qint64 group = AddGroup("YIKAMA");
    for (const char *t : {"TAŞ", "ENZİM"})
        AddType(group, QString::fromUtf8(t));
    THolder<TfrmKimyaIslemTipTanim> form(NewForm<TfrmKimyaIslemTipTanim>());
    form->pgMain->setCurrentIndex(1);
    TKimyaIslemTipPage *page = form->tbsIslemTipleri;

    prompt.Scripted().ClearCalls();
    // New leaves no stored type on the page, so Delete has no row to work on and answers with a
    // message.
    form->btnNew->click();
    form->btnDelete->click();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Silmek İstediğiniz Numarayı Çağırınız.!"});

    form->btnFirst->click();
    // A declined question must leave both types in place; the same click with a yes then removes
    // TAŞ, and the page moves on to ENZİM.
    prompt.Scripted().AnswerQuestion(false);
    form->btnDelete->click();
    EXPECT_EQ(Types(group), (QStringList{"TAŞ", "ENZİM"}));
    prompt.Scripted().AnswerQuestion(true);
    form->btnDelete->click();
    EXPECT_EQ(Types(group), QStringList{"ENZİM"});
    EXPECT_EQ(page->edtIslemTipi->text(), "ENZİM");

    RefuseLoginRow();
    // The list is emptied so that it counts this part alone: one refused delete and one refused
    // save make two entries.
    refusedWords.clear();
    form->btnDelete->click();
    page->edtIslemTipi->setText("BOYA");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(refusedWords.size(), 2);
    EXPECT_EQ(Types(group), QStringList{"ENZİM"});
    // Both scripted answers, the no and the yes, were used up, so each of the two earlier deletes
    // did ask.
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
}

TEST_P(KimyaTanim, APersonStartsActiveAndSendsTheGroupOnlyWhenOneIsChosen) {
    const qint64 group = AddGroup("YIKAMA");
    // The spies note the group parameter of each insert and update in the shared list calls, with
    // "-" for a call that carries no group. The stored column alone would not show what was sent.
    Spy("SP_KIMYA_SORUMLU_TANIM_INSERT", {"@ISLEMGRUPID"});
    Spy("SP_KIMYA_SORUMLU_TANIM_UPDATE", {"@ISLEMGRUPID"});
    THolder<TfrmKimyaSorumluTanim> form(NewForm<TfrmKimyaSorumluTanim>());
    EXPECT_FALSE(form->btnSearch->isEnabled());
    EXPECT_FALSE(form->btnPrint->isEnabled());
    form->btnNew->click();
    EXPECT_TRUE(form->chkAktif->isChecked());

    prompt.Scripted().ClearCalls();
    form->edtAdiSoyadi->setText("  ");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Adı Soyadı Boş Geçilemez.!"});

    form->edtAdiSoyadi->setText("Ali Usta");
    form->edtTelefon->setText("0212 555 00 00");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    // Row joins the values with "|" and writes a null as <null>. Replacing "true" by "1" lets one
    // expected text serve whichever way a backend renders the flag.
    EXPECT_EQ(Row("TBL_KIMYA_SORUMLU_TANIM", id, {"AKTIF", "ISLEMGRUPID", "ADISOYADI", "TELEFON"})
                  .replace("true", "1"),
              "1|<null>|Ali Usta|0212 555 00 00");

    // The choice has to be scripted before the lookup opens, because the list runs modally inside
    // OpenLookup.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "GRUPADI", "YIKAMA"); });
    form->edtIslemGrubu->OpenLookup();
    EXPECT_EQ(form->edtIslemGrubu->text(), "YIKAMA");
    form->chkAktif->setChecked(false);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_KIMYA_SORUMLU_TANIM", id, {"AKTIF", "ISLEMGRUPID"}).replace("false", "0"),
              QStringLiteral("0|%1").arg(group));

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delete must empty the name and the ID together. If the ID stayed behind, the field would
    // look empty while the next save still sent the old group.
    QCoreApplication::sendEvent(form->edtIslemGrubu, &del);
    EXPECT_TRUE(form->edtIslemGrubu->text().isEmpty());
    EXPECT_TRUE(form->edtIslemGrupID->text().isEmpty());
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_KIMYA_SORUMLU_TANIM", id, {"ISLEMGRUPID"}), "<null>");
    // In order: the insert without a group, the update after the choice, and the update after
    // Delete.
    EXPECT_EQ(calls, (QStringList{"-", QString::number(group), "-"}));
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
}

TEST_P(KimyaTanim, ThePersonListShowsOneGroupOnlyWhileItsCallerHasSetTheFilter) {
    const qint64 yikama = AddGroup("YIKAMA");
    const qint64 boya = AddGroup("BOYAMA");
    AddPerson("Ali", yikama);
    AddPerson("Veli", boya);
    // This person belongs to no group and must still be listed, with an empty group name: "Ayşe/".
    AddPerson("Ayşe");
    // Each call builds a new list, so each one takes the filter as it stands at that moment.
    auto names = [this] {
        TfrmlstKimyaSorumlu list(nullptr, conn.get());
        list.EnsureCreated();
        QStringList out;
        const TDataSet &rows = list.grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            out << rows.Value(r, "ADISOYADI").AsString() + "/" +
                       rows.Value(r, "GRUPADI").AsString();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"Ali/YIKAMA", "Veli/BOYAMA", "Ayşe/"}));
    // The filter is static and outlives any single list. The caller sets it before opening and
    // clears it afterwards; left set, it would narrow the later lists too.
    TfrmlstKimyaSorumlu::IslemGrupFilter = QString::number(boya);
    EXPECT_EQ(names(), QStringList{"Veli/BOYAMA"});
    TfrmlstKimyaSorumlu::IslemGrupFilter.clear();
    EXPECT_EQ(names().size(), 3);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, KimyaTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
