// The cash-box card and its type card: the refusals in order, the code exit,
// a new box's defaults, the save's parameters, and the movement page.
#include "money/KasaTanim.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/MoneyListValues.h"
#include "money/MoneyLists.h"
#include "money/ParaHareketPanel.h"
#include "money/db/ParaHareketDatabase.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/CardFixture.h"
#include "tests/stock/ListChoose.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// Each test starts with the same seed: two currencies, two warehouses and one register type, with
// the IDs kept in the members below. AddKasa gives its boxes the dollar, while a new box on the
// card is expected to start in lira, so the tests can tell a loaded value from a default.
class KasaTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmKasaTanim"; }
    void SetUp() override {
        CardFixture::SetUp();
        ASSERT_TRUE(folders.isValid());
        tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                      {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "LİRA"}});
        usd = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "DOLAR"}});
        // D0 goes in ahead of the head office's warehouse, so a default that simply took the first
        // warehouse would fail the tests that expect merkez.
        AddDepo(*conn, {"D0"});
        merkez = AddDepo(*conn, {"MD", AddSube(*conn, "M", true), true, true, "MERKEZ DEPO"});
        // The register kind 4 is what the card later shows as "IBM" in edtPosTipi; change the
        // number and those expectations change with it.
        tip = CallProc(*conn, "SP_KASA_TIP_INSERT;1",
                       {{"@TIPADI", "YAZARKASA"}, {"@ISPOS", true}, {"@POSTIPI", 4}});
    }
    TfrmKasaTanim *NewForm() { return new TfrmKasaTanim(nullptr, conn.get()); }
    qint64 AddKasa(const QString &AKodu) {
        return CallProc(*conn, "SP_KASA_MAIN_INSERT;1",
                        {{"@KASAKODU", AKodu},
                         {"@KASAADI", AKodu + " ADI"},
                         {"@DEPOID", merkez},
                         {"@DOVIZID", usd},
                         {"@TIPID", tip}});
    }
    // Creates the subfolder and returns its full path. A test that wants a path that does not
    // exist calls folders.filePath directly, as with "yok", and so skips the mkpath.
    QString Folder(const QString &AName) {
        QDir(folders.path()).mkpath(AName);
        return folders.filePath(AName);
    }
    // Imitates a user who types a code and leaves the field. QLineEdit::setText resets the
    // modified flag and does not emit editingFinished, so both are done by hand, and the flag has
    // to be set after the text.
    static void TypeCode(QLineEdit *AEdit, const QString &AText) {
        AEdit->setText(AText);
        AEdit->setModified(true);
        emit AEdit->editingFinished();
    }

    QTemporaryDir folders;
    qint64 tl = 0, usd = 0, merkez = 0, tip = 0;
};

// The rows stand in the order of the card's checks. From the second row on, most of them also
// carry faults that belong to later checks, so the expected text proves which check came first:
// with a blank name, no warehouse and a missing folder, it is the name that is reported.
TEST_P(KasaTanim, TheRefusalsComeInTheirOrderAndWriteNothing) {
    // With the setting at "1" the card insists on a ledger code, which the last row needs; the
    // next test sets "0" and saves without one.
    SetMuhasebe("1");
    const QString data = Folder("data"), missing = folders.filePath("yok");
    // Folders are only looked for when something is typed. The eighth row has an empty data path
    // and two spaces as message path, and still gets as far as the missing movement folder.
    const struct {
        const char *Kodu, *Adi;
        bool Depo, Doviz, Tip;
        QString Data, Mesaj, Hareket;
        const char *Muhasebe, *Refusal;
    } cases[] = {
        {" ", "Ana", true, true, true, "", "", "", "", "Kasa Kodu Boş Geçilemez.!"},
        {"K1", " ", false, false, false, missing, "", "", "", "Kasa Adı Boş Geçilemez.!"},
        {"K1", "Ana", false, false, false, missing, "", "", "", "Depo Bilgisi Boş Geçilemez.!"},
        {"K1", "Ana", true, false, false, missing, "", "", "", "Döviz Tipi Boş Geçilemez.!"},
        {"K1", "Ana", true, true, false, missing, "", "", "", "Kasa Tipi Boş Geçilemez.!"},
        {"K1", "Ana", true, true, true, missing, missing, "", "", "Data Yolu Bulunamadı.!"},
        {"K1", "Ana", true, true, true, data, missing, missing, "", "Mesaj Yolu Bulunamadı.!"},
        {"K1", "Ana", true, true, true, "", "  ", missing, "", "Hareket Yolu Bulunamadı.!"},
        {"K1", "Ana", true, true, true, data, "", "", " ", "Muhasebe Kodu Boş Geçilemez.!"},
    };
    THolder<TfrmKasaTanim> form(NewForm());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Refusal);
        prompt.Scripted().ClearCalls();
        // btnNew keeps the type and the folders of the box before, so each round sets all the
        // fields again, the empty ones included; otherwise a value from the previous row would
        // leak into this one.
        form->btnNew->click();
        form->edtKasaKodu->setText(QString::fromUtf8(c.Kodu));
        form->edtKasaAdi->setText(QString::fromUtf8(c.Adi));
        form->edtDepoID->setText(c.Depo ? QString::number(merkez) : QString());
        form->edtDovizID->setText(c.Doviz ? QString::number(tl) : QString());
        form->edtTipID->setText(c.Tip ? QString::number(tip) : QString());
        form->edtPathData->setText(c.Data);
        form->edtPathMesaj->setText(c.Mesaj);
        form->edtPathHareket->setText(c.Hareket);
        form->edtMuhasebeKodu->setText(QString::fromUtf8(c.Muhasebe));
        EXPECT_FALSE(form->btnSaveClick());
        // Exactly one call shows that the save stops at its first refusal. The count holds for
        // this row alone because ClearCalls ran at the top of the round.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Refusal));
    }
    EXPECT_EQ(CountRows(*conn, "TBL_KASA_MAIN"), 0);

    // A folder typed with the other separators is found; the code is saved.
    form->edtMuhasebeKodu->setText("100.01");
    form->edtPathMesaj->setText(QString(data).replace('/', '\\'));
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The message path is stored with the backslashes it was typed with; the check that found the
    // folder does not rewrite the text.
    EXPECT_EQ(Row("TBL_KASA_MAIN", form->edtID->text().toLongLong(),
                  {"KASAKODU", "PATHDATA", "PATHMESAJ", "MUHASEBEKODU", "BAKIYE"}),
              "K1|" + data + "|" + QString(data).replace('/', '\\') + "|100.01|0");
}

TEST_P(KasaTanim, WithoutLedgerPostingABoxSavesWithoutACodeAndFailuresSayWhy) {
    SetMuhasebe("0");
    THolder<TfrmKasaTanim> form(NewForm());
    form->btnNew->click();
    form->edtKasaKodu->setText("K2");
    form->edtKasaAdi->setText("İKİ");
    form->edtTipID->setText(QString::number(tip));
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    // Neither the warehouse nor the currency was set here: btnNew filled in the head office's
    // warehouse and the lira. The empty ledger code is stored as NULL, not as an empty string.
    EXPECT_EQ(Row("TBL_KASA_MAIN", id, {"KASAADI", "DEPOID", "DOVIZID", "MUHASEBEKODU"}),
              QStringLiteral("İKİ|%1|%2|<null>").arg(merkez).arg(tl));
    // Only the type's ID was put in the form, yet after the save the register kind's name is
    // there: 4 reads as "IBM".
    EXPECT_EQ(form->edtPosTipi->text(), "IBM");

    // A second box of the same code is the database's to refuse.
    form->btnNew->click();
    form->edtKasaKodu->setText("K2");
    form->edtKasaAdi->setText("KOPYA");
    prompt.Scripted().ClearCalls();
    // The type is still there from the first box, as btnNew keeps it, so no check of the card
    // stops this save and it reaches the insert. Only the start of the message is compared,
    // because the rest is the error's own text.
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_TRUE(LastMessage().startsWith("Kasa Kaydedilemedi.!\r\nHata : "))
        << LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_KASA_MAIN"), 1);
}

TEST_P(KasaTanim, LeavingTheCodeLoadsItsBoxOrProposesAName) {
    AddKasa("A1");
    // The apostrophe has to reach the lookup as part of the code; if it were pasted into the SQL
    // text it would end the string early and the box would not be found.
    const qint64 quoted = AddKasa("O'12");
    THolder<TfrmKasaTanim> form(NewForm());
    form->btnNew->click();
    TypeCode(form->edtKasaKodu, "O'12");
    EXPECT_EQ(form->edtID->text().toLongLong(), quoted);
    EXPECT_EQ(form->edtKasaAdi->text(), "O'12 ADI");
    EXPECT_EQ(form->edtDovizAdi->text(), "DOLAR");

    form->btnNew->click();
    // No box has the code 12, so the ID stays empty, which keeps the card on a new record, and a
    // name is built from the code.
    TypeCode(form->edtKasaKodu, "12");
    EXPECT_TRUE(form->edtID->text().isEmpty());
    EXPECT_EQ(form->edtKasaAdi->text(), "12 NOLU KASA");
    // A code the program set, not the user, proposes nothing.
    form->edtKasaAdi->clear();
    // The signal is sent without TypeCode, so nothing marks the edit as changed again, and the
    // name just cleared has to stay empty.
    emit form->edtKasaKodu->editingFinished();
    EXPECT_TRUE(form->edtKasaAdi->text().isEmpty());
}

TEST_P(KasaTanim, ANewBoxKeepsTypeAndFoldersAndStartsInTheHeadOfficeInLira) {
    const QString data = Folder("d");
    const qint64 id = AddKasa("B1");
    // AddKasa sets neither a folder nor a ledger code, so both are written here. They are meant to
    // part ways on btnNew: the folder is carried over to the new box, the ledger code is cleared.
    conn->Exec("UPDATE TBL_KASA_MAIN SET PATHDATA = ?, MUHASEBEKODU = '100' WHERE ID = ?",
               {data, id})
        .finish();
    THolder<TfrmKasaTanim> form(NewForm());
    form->FindID(QString::number(id));
    ASSERT_EQ(form->edtKasaKodu->text(), "B1");
    // From here the card holds a mix: type, register kind and data folder come from B1, code, name
    // and ledger code are empty, and the currency goes from B1's dollar back to the lira.
    form->btnNew->click();
    EXPECT_TRUE(form->edtKasaKodu->text().isEmpty());
    EXPECT_TRUE(form->edtKasaAdi->text().isEmpty());
    EXPECT_TRUE(form->edtMuhasebeKodu->text().isEmpty());
    EXPECT_EQ(form->edtTipID->text().toLongLong(), tip);
    EXPECT_EQ(form->edtKasaTipi->text(), "YAZARKASA");
    EXPECT_EQ(form->edtPosTipi->text(), "IBM");
    EXPECT_EQ(form->edtPathData->text(), data);
    EXPECT_EQ(form->edtDepoID->text().toLongLong(), merkez);
    EXPECT_EQ(form->edtDepoAdi->text(), "MERKEZ DEPO");
    EXPECT_EQ(form->edtDovizID->text().toLongLong(), tl);
    EXPECT_EQ(form->edtDovizAdi->text(), "LİRA");
    EXPECT_EQ(form->edtBakiye->Value(), 0.0);
    EXPECT_EQ(form->grdList->VisibleFields(),
              QStringList({"KASAKODU", "KASAADI", "DEPOADI", "DOVIZADI", "TIPADI", "ISPOS",
                           "POSTIPIACIKLAMA", "BAKIYE", "MUHASEBEKODU"}));
}

TEST_P(KasaTanim, TheMovementPageFiltersTypesChecksDatesAndShowsTheBalanceFooter) {
    const qint64 id = AddKasa("H1");
    // Builds one movement of the box. ABelge serves three purposes: document ID, document code and
    // day of March 2026, so 2 gives F2 on 2 March at noon; it must therefore stay between 1 and
    // 31. The amounts must be valid decimals, as the parse result is dereferenced unchecked.
    auto row = [id](int ATip, qint64 ABelge, const char *ABorc, const char *AAlacak) {
        TParaHareketRow r;
        r.HesapID = id;
        r.HareketTipID = ATip;
        r.BelgeID = ABelge;
        r.BelgeKodu = QStringLiteral("F%1").arg(ABelge);
        r.BelgeTarihi = QDateTime(QDate(2026, 3, int(ABelge)), QTime(12, 0));
        r.Borc = *TDecimal::Parse(QLatin1String(ABorc));
        r.Alacak = *TDecimal::Parse(QLatin1String(AAlacak));
        return r;
    };
    // One collection of 150, one payment of 200 and one transfer of 1000. The transfer is the
    // large one, so if the type filter let it through, the footers further down would be far off.
    PostParaHareket(*conn, TParaHesap::Kasa,
                    {row(12, 1, "150", "0"), row(11, 2, "0", "200"), row(15, 3, "1000", "0")});
    THolder<TfrmKasaTanim> form(NewForm());
    TParaHareketPanel *page = form->pnlHareket;
    QStringList opened;
    // Replaces the opening of a document with a recorder that notes "type/document" and returns
    // true, so the double click at the end can be checked by what it asked for.
    page->DocumentOpener = [&opened](const QString &ATip, const QString &ABelge) {
        opened << ATip + "/" + ABelge;
        return true;
    };
    // One item per offered type the movement-type table names, all ticked.
    TQuery known(conn.get());
    // The expected number is counted in the database instead of being written down, since the list
    // shows just those offered types that have a row there. The IDs here must match the types the
    // page offers.
    known.SetSQL("SELECT COUNT(*) AS N FROM TBL_HAREKET_TIP WHERE ID IN (11,12,15,17,30,36,37,43,"
                 "44,47,48,53,55,56,67,68,71,72,76,77,91,92,97)");
    known.Open();
    const int offered = known.FieldByName("N").AsInteger();
    // Keeps the comparisons below from passing on a nearly empty type table.
    EXPECT_GT(offered, 10);
    EXPECT_EQ(page->lstHareketTip->count(), offered);
    EXPECT_EQ(page->TickedTypes().split(',').size(), offered);
    EXPECT_EQ(page->lstHareketTip->item(0)->text(), "Kasa Ödeme");
    EXPECT_EQ(page->edtIlkTarih->text(),
              QDate(QDate::currentDate().year(), 1, 1).toString("dd.MM.yyyy"));
    form->FindID(QString::number(id));

    page->grdHareketDblClick();
    EXPECT_EQ(LastMessage(), "Lütfen Rapor Alınız.!");
    // SeimiTemizle1 unticks the types and mnSe1 ticks them again. The second step is needed before
    // the date checks, because the missing type selection is reported ahead of them.
    page->SeimiTemizle1->trigger();
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(page->btnRaporClick());
    EXPECT_EQ(LastMessage(), "Hareket Tip Seçimi Yapılmamış.!");
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    page->mnSe1->trigger();
    // The text has the right form but names a day that does not exist, so a check of the pattern
    // alone would let it pass.
    page->edtIlkTarih->setText("31.02.2026");
    EXPECT_FALSE(page->btnRaporClick());
    EXPECT_EQ(LastMessage(), "İlk Tarih Bilgisi Düzgün Girilmemiş.!");
    page->edtIlkTarih->setText("01.03.2026");
    page->edtSonTarih->setText("xx");
    EXPECT_FALSE(page->btnRaporClick());
    EXPECT_EQ(LastMessage(), "Son Tarih Bilgisi Düzgün Girilmemiş.!");
    page->edtSonTarih->setText("31.03.2026");

    // Only the payments and collections: the transfer is left out.
    for (int i = 0; i < page->lstHareketTip->count(); ++i) {
        // The item's text is the type's name; its ID travels in Qt::UserRole.
        const int type = page->lstHareketTip->item(i)->data(Qt::UserRole).toInt();
        page->lstHareketTip->item(i)->setCheckState(type == 11 || type == 12 ? Qt::Checked
                                                                             : Qt::Unchecked);
    }
    ASSERT_TRUE(page->btnRaporClick()) << LastMessage().toStdString();
    TReportGridModel *m = page->grdHareket->Model();
    ASSERT_EQ(m->Data().RecordCount(), 2);
    // Looks up a footer by field name, so the expectations do not depend on the order of the
    // columns. For the two rows left, 150 in and 200 out give 150 - 200 = -50; with the transfer
    // it would be 950.
    auto footer = [m](const char *AField) { return m->FooterText(m->ColumnOfField(AField)); };
    EXPECT_EQ(footer("BORC"), "150,00");
    EXPECT_EQ(footer("ALACAK"), "200,00");
    EXPECT_EQ(footer("BAKIYE"), "-50,00");
    // Row 1 is the second row, document 2, where the balance has fallen below zero; such a cell
    // gets a red background.
    const QVariant red = m->data(m->IndexOfRow(1, m->ColumnOfField("BAKIYE")), Qt::BackgroundRole);
    EXPECT_EQ(red.value<QColor>(), QColor(Qt::red));
    // The handler is called directly, with no mouse position, so the focused row decides which
    // document opens: type 11, document 2, hence "11/2".
    page->grdHareket->View()->FocusRow(1);
    page->grdHareketDblClick();
    EXPECT_EQ(opened, QStringList({"11/2"}));
}

// Adds no seed of its own, so the tests below insert the types, currency and warehouse they need.
class KasaTipTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmKasaTipTanim"; }
};

TEST_P(KasaTipTanim, ATypeSavesItsRegisterKindAndTheListsNameIt) {
    THolder<TfrmKasaTipTanim> form(new TfrmKasaTipTanim(nullptr, conn.get()));
    form->btnNew->click();
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(LastMessage(), "Kasa Tipi Boş Geçilemez.!");
    // The position in the combo box is the value stored: item 5 is saved as POSTIPI 5 and named
    // "DOKUNMATİK". Inserting an entry in the middle would change the meaning of stored rows.
    ASSERT_EQ(form->cbxPosTipi->count(), 10);
    EXPECT_EQ(form->cbxPosTipi->itemText(5), "DOKUNMATİK");
    form->edtTipAdi->setText("DOKUNMATİK KASA");
    form->chkPos->setChecked(true);
    form->cbxPosTipi->setCurrentIndex(5);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    EXPECT_EQ(Row("TBL_KASA_TIP", id, {"TIPADI", "POSTIPI"}), "DOKUNMATİK KASA|5");
    // Unlike the cash-box card, this card carries nothing of the register setting over to the next
    // record.
    form->btnNew->click();
    EXPECT_FALSE(form->chkPos->isChecked());
    EXPECT_EQ(form->cbxPosTipi->currentIndex(), 0);

    // The type list hands its register kind's name to the cash-box card.
    THolder<TfrmKasaTanim> kasa(new TfrmKasaTanim(nullptr, conn.get()));
    // The answer has to be scripted before the click, because the click opens a modal list and
    // returns only when that is closed.
    prompt.Scripted().AnswerModal(
        [](QDialog &d) { return Choose(d, "TIPADI", QString::fromUtf8("DOKUNMATİK KASA")); });
    kasa->edtKasaTipiButtonClick();
    EXPECT_EQ(kasa->edtTipID->text().toLongLong(), id);
    EXPECT_EQ(kasa->edtPosTipi->text(), "DOKUNMATİK");
}

// KasaListIsPos is shared by all box lists and is used up by one opening: the list reads it and
// empties it. It has three states: true for register boxes, false for the others, and no value for
// both.
TEST_P(KasaTipTanim, TheRegisterFilterHoldsForOneOpeningOfTheBoxList) {
    const qint64 sube = AddSube(*conn, "S");
    const qint64 depo = AddDepo(*conn, {"D", sube});
    const qint64 tl =
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TL"}});
    const qint64 posTip =
        CallProc(*conn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "P"}, {"@ISPOS", true}});
    // Left without @ISPOS, this type counts as a plain one, which is why N1 turns up under the
    // false filter.
    const qint64 normal = CallProc(*conn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "N"}});
    for (const auto &[kodu, t] : {std::pair{"P1", posTip}, std::pair{"N1", normal}})
        CallProc(*conn, "SP_KASA_MAIN_INSERT;1",
                 {{"@KASAKODU", kodu},
                  {"@KASAADI", kodu},
                  {"@DEPOID", depo},
                  {"@DOVIZID", tl},
                  {"@TIPID", t}});
    // Opens a new list for each call, creates its contents without running the dialog, and reads
    // the codes from the grid's model in the order shown.
    auto codes = [this] {
        TfrmlstKasa list(nullptr, conn.get());
        list.EnsureCreated();
        QStringList out;
        const TDataSet &rows = list.grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            out << rows.Value(r, "KASAKODU").AsString();
        list.done(QDialog::Rejected);
        return out;
    };
    KasaListIsPos = true;
    EXPECT_EQ(codes(), QStringList({"P1"}));
    // The opening inside codes() has already emptied the filter; had it stayed, the next list
    // opened anywhere would be narrowed as well.
    EXPECT_FALSE(KasaListIsPos.has_value());
    KasaListIsPos = false;
    EXPECT_EQ(codes(), QStringList({"N1"}));
    // Nothing was set since the last opening, so both boxes appear. A false that was merely read
    // as "no filter" would have failed one step earlier.
    EXPECT_EQ(codes(), QStringList({"P1", "N1"}));
}
} // namespace

// Runs each test once per database backend and puts the backend's name in the test's name, so a
// failure shows where it happened. GoogleTest requires these names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Backends, KasaTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
INSTANTIATE_TEST_SUITE_P(Backends, KasaTipTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
