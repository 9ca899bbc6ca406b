/*
 * Drives the price type card form on each test backend and checks both what its widgets show and
 * what ends up in TBL_FIYAT_TIP. SetUp makes a new database with a user, the user's rights and two
 * currencies. A test then seeds rows with Add, opens the form, acts on its widgets and compares
 * the saved row through Stored or StoredFloat. The form loads while it is being constructed, so
 * rows it should show must be added first. Message boxes and modal lists go to the scripted
 * prompt, which answers and records them. The current user and the action list are global, so
 * TearDown empties them.
 */
#include "stock/codes/FiyatTipTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/StockForms.h"
#include "stock/db/StockDatabase.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
constexpr int kUser = 4;

// Owns a form for one scope. The QPointer turns null if something else deletes the form first, so
// the destructor then deletes null, which does nothing. Pass it by reference: a copy would delete
// the form when the copy ends.
struct THolder {
    QPointer<TfrmFiyatTipTanim> Form;
    explicit THolder(TfrmFiyatTipTanim *AForm) : Form(AForm) {}
    ~THolder() { delete Form.data(); }
    TfrmFiyatTipTanim *operator->() const { return Form.data(); }
};

class FiyatTipTanim : public ::testing::TestWithParam<TTestBackend> {
protected:
    // The form's row is inserted before the action and the rights because both are tied to the id
    // it returns. The two currency ids are kept because a price type can't be saved without one.
    void SetUp() override {
        RegisterStockDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmFiyatTipTanim"}}));
        OnlyAction("frmFiyatTipTanim", formId, &owner);
        GrantEveryRight(*conn, kUser, formId);
        tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                      {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
        usd = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "ABD DOLARI"}});
    }
    // Runs before the fixture's members are destroyed, so the global action list is emptied while
    // the owner handed to OnlyAction still exists.
    void TearDown() override {
        ActionList().Assign({});
        CurrentUser.reset();
    }
    // Inserts through the stored procedure and not through the form, so a test can store letters
    // the form itself would not write. The percentages are the same for each row, 10.5 and 2.25,
    // and the display test expects exactly these. Returns the new row's ID.
    qint64 Add(const QString &AName, const QString &AKdv, const QString &AAlisSatis,
               const QString &AGecerli, qint64 ADovizID, int ABirim) {
        return CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                        {{"@ACIKLAMA", AName},
                         {"@KDVDURUMU", AKdv},
                         {"@ALISSATIS", AAlisSatis},
                         {"@DOVIZID", ADovizID},
                         {"@GECERLIFIYAT", AGecerli},
                         {"@KARYUZDE", 10.5},
                         {"@MASRAFYUZDE", 2.25},
                         {"@BIRIMINDEX", ABirim}});
    }
    // ACIKLAMA|KDVDURUMU|ALISSATIS|DOVIZID|GECERLIFIYAT|BIRIMINDEX of the row.
    QString Stored(qint64 AID) {
        TQuery q(conn.get());
        q.SetSQL("SELECT * FROM TBL_FIYAT_TIP WHERE ID = ?");
        q.AddValue(AID);
        q.Open();
        // A missing row gets its own text, so a failed comparison shows that the row is absent and
        // not that its fields are empty.
        if (q.Eof())
            return QStringLiteral("<none>");
        QStringList parts;
        for (const char *f :
             {"ACIKLAMA", "KDVDURUMU", "ALISSATIS", "DOVIZID", "GECERLIFIYAT", "BIRIMINDEX"})
            parts << q.FieldByName(f).AsString();
        return parts.join('|');
    }
    // The column name is put into the SQL text because an identifier can't be bound as a
    // parameter; the ID is bound. The row must exist.
    double StoredFloat(qint64 AID, const char *AColumn) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT %1 FROM TBL_FIYAT_TIP WHERE ID = ?").arg(AColumn));
        q.AddValue(AID);
        q.Open();
        return q.FieldByName(AColumn).AsFloat();
    }
    // The form has no parent, so the caller has to own it, which the tests do with THolder.
    TfrmFiyatTipTanim *NewForm() { return new TfrmFiyatTipTanim(nullptr, conn.get()); }
    // Adds the last prompt message to the failure text, so a refused save tells its reason. The
    // result is returned as well, so that callers can assert on it and stop before they read an ID
    // that was never given.
    bool Save(THolder &AForm) {
        const bool ok = AForm->btnSaveClick();
        EXPECT_TRUE(ok) << prompt.Scripted().LastMessage().toStdString();
        return ok;
    }

    TPromptScope prompt;
    TdmdPrj module;
    // Members are destroyed in reverse order, so the connection goes before the database that made
    // it.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    int formId = 0;
    qint64 tl = 0;
    qint64 usd = 0;
    QObject owner;
};

// The second row differs from the first in name, letters, currency and unit, so a card that opened
// on the wrong row would fail on several fields.
TEST_P(FiyatTipTanim, TheCardShowsTheLastTypeWithItsListsAndGrid) {
    Add("ALIŞ", "E", "A", "E", tl, 0);
    const qint64 last = Add("DOLAR SATIŞ", "H", "S", "H", usd, 2);
    THolder form(NewForm());
    EXPECT_EQ(form->objectName(), QStringLiteral("frmFiyatTipTanim"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fiyat Tip Tanımları [ Kayıt Sayısı : 2 ]"));
    EXPECT_EQ(form->edtID->text().toLongLong(), last);
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("DOLAR SATIŞ"));
    EXPECT_EQ(form->edtAciklama->maxLength(), 20);
    EXPECT_EQ(form->cbxKDVDurumu->currentText(), QStringLiteral("Hayır"));
    EXPECT_EQ(form->cbxAlisSatis->currentText(), QStringLiteral("Satış"));
    EXPECT_EQ(form->cbxGecerliFiyat->currentText(), QStringLiteral("Hayır"));
    EXPECT_EQ(form->edtDovizID->text().toLongLong(), usd);
    EXPECT_EQ(form->edtDovizTipi->text(), QStringLiteral("ABD DOLARI"));
    EXPECT_DOUBLE_EQ(form->edtKarYuzde->Value(), 10.5);
    EXPECT_DOUBLE_EQ(form->edtMasrafYuzde->Value(), 2.25);
    EXPECT_EQ(form->edtKarYuzde->DisplayFormat(), QStringLiteral("0,.##"));
    // BIRIMINDEX is the zero-based position in the list: a stored 2 selects the third item, whose
    // text begins with 3.
    EXPECT_EQ(form->cbxBirim->currentIndex(), 2);
    EXPECT_EQ(form->cbxBirim->currentText(), QStringLiteral("3. BİRİM FİYATI"));
    EXPECT_FALSE(form->btnSearch->isEnabled());
    EXPECT_EQ(form->grdList->VisibleFields(),
              (QStringList{"ACIKLAMA", "KDVDURUMU", "ALISSATIS", "GECERLIFIYAT", "DOVIZADI",
                           "BIRIMTIPI", "KARYUZDE", "MASRAFYUZDE"}));
    struct Caption {
        const char *Field, *Text;
    } captions[] = {
        {"ACIKLAMA", "Fiyat Tipi"}, {"KDVDURUMU", "KDV Durumu"}, {"GECERLIFIYAT", "Geçerli Fiyat"},
        {"DOVIZADI", "Döviz Tipi"}, {"KARYUZDE", "Kar%"},        {"MASRAFYUZDE", "Masraf%"}};
    for (const Caption &c : captions) {
        const int column = form->grdList->ColumnOfField(c.Field);
        // Stops with the field's name when the grid has no such column, before a negative column
        // is used to read a header.
        ASSERT_GE(column, 0) << c.Field;
        EXPECT_EQ(form->grdList->Model()->headerData(column, Qt::Horizontal).toString(),
                  QString::fromUtf8(c.Text));
    }
    // The currency code is not among the grid's visible fields, but the browse set still has to
    // supply it.
    EXPECT_EQ(form->spBrowse->FieldByName("DOVIZKODU").AsString(), QStringLiteral("USD"));
    EXPECT_FALSE(form->spBrowse->FieldByName("BIRIMTIPI").AsString().isEmpty());
}

// The first type of an empty table: nothing touched but name and currency.
TEST_P(FiyatTipTanim, AnUntouchedNewTypeIsAValidNotSalesTypeWithVatAndNoUnitChoice) {
    THolder form(NewForm());
    form->btnNew->click();
    // An index of -1 is a combo box without a selection. It is saved as it is, which is why the
    // stored row below ends in -1.
    EXPECT_EQ(form->cbxBirim->currentIndex(), -1);
    // The blanks on both sides must survive the save. Only a name made up of nothing but blanks is
    // refused, as the message test shows.
    form->edtAciklama->setText(" SATIŞ ");
    form->edtDovizID->setText(QString::number(tl));
    ASSERT_TRUE(Save(form));
    const qint64 id = form->edtID->text().toLongLong();
    EXPECT_EQ(Stored(id), QStringLiteral(" SATIŞ |E|S|%1|H|-1").arg(tl)) << "name untrimmed";
    EXPECT_EQ(form->cbxBirim->currentIndex(), -1) << "shown again as no choice";
    EXPECT_EQ(form->edtDovizTipi->text(), QStringLiteral("TÜRK LİRASI"));
}

TEST_P(FiyatTipTanim, NewKeepsTheCurrencyAndUnitOfTheRowShownAndResetsTheRest) {
    // The letters H, A and E are the opposite of what New sets (Evet, Satış, Hayır), so a field
    // that was not reset would show up. The unit is 1 because neither the first item nor an empty
    // choice could be mistaken for it.
    Add("DOLAR ALIŞ", "H", "A", "E", usd, 1);
    THolder form(NewForm());
    form->btnNew->click();
    EXPECT_TRUE(form->edtID->text().isEmpty());
    EXPECT_TRUE(form->edtAciklama->text().isEmpty());
    EXPECT_EQ(form->cbxKDVDurumu->currentText(), QStringLiteral("Evet"));
    EXPECT_EQ(form->cbxAlisSatis->currentText(), QStringLiteral("Satış"));
    EXPECT_EQ(form->cbxGecerliFiyat->currentText(), QStringLiteral("Hayır"));
    EXPECT_DOUBLE_EQ(form->edtKarYuzde->Value(), 0);
    EXPECT_DOUBLE_EQ(form->edtMasrafYuzde->Value(), 0);
    EXPECT_EQ(form->edtDovizID->text().toLongLong(), usd);
    EXPECT_EQ(form->edtDovizTipi->text(), QStringLiteral("ABD DOLARI"));
    EXPECT_EQ(form->cbxBirim->currentIndex(), 1);
    form->edtAciklama->setText("DOLAR SATIŞ");
    // Each list is moved away from its default: the second VAT item gives H, the first kind item
    // gives A and the first validity item gives E. With the kept currency and unit the row reads
    // H|A|usd|E|1.
    form->cbxKDVDurumu->setCurrentIndex(1);
    form->cbxAlisSatis->setCurrentIndex(0);
    form->cbxGecerliFiyat->setCurrentIndex(0);
    ASSERT_TRUE(Save(form));
    EXPECT_EQ(Stored(form->edtID->text().toLongLong()),
              QStringLiteral("DOLAR SATIŞ|H|A|%1|E|1").arg(usd));
}

TEST_P(FiyatTipTanim, TheNameIsCheckedBeforeTheCurrencyAndNothingIsWritten) {
    THolder form(NewForm());
    // The first case lacks both values and still expects the name message, which fixes the order
    // of the checks. The cases with blanks show that spaces count as empty in both fields.
    struct Case {
        const char *Name, *DovizID, *Message;
    } cases[] = {
        {"", "", "Fiyat Tip Bilgisi Boş Geçilemez.!"},
        {"  ", "1", "Fiyat Tip Bilgisi Boş Geçilemez.!"},
        {"SATIŞ", "", "Döviz Tip Bilgisi Boş Geçilemez.!"},
        {"SATIŞ", " ", "Döviz Tip Bilgisi Boş Geçilemez.!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Name) + "/" + c.DovizID);
        // Forgets the boxes of the previous round, so that the count below covers this save alone.
        prompt.Scripted().ClearCalls();
        form->btnNew->click();
        form->edtAciklama->setText(QString::fromUtf8(c.Name));
        form->edtDovizID->setText(QString::fromUtf8(c.DovizID));
        EXPECT_FALSE(form->btnSaveClick());
        // Exactly one box: the save stops at the first failed check and doesn't go on to report
        // the next one.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Message));
    }
    EXPECT_EQ(CountRows(*conn, "TBL_FIYAT_TIP"), 0);
    EXPECT_FALSE(conn->InTransaction());
}

// Only the second item's letter is recognised; anything else shows the first
// item and is written back as its letter.
TEST_P(FiyatTipTanim, StoredLettersShowTheirItemAndUnknownOnesTheFirst) {
    // The last row shows that case matters: a lowercase h is not H, so it falls back to the first
    // item and is saved as E. The third row does the same with X and with an empty validity.
    struct Case {
        const char *Kdv, *AlisSatis, *Gecerli;
        const char *ShownKdv, *ShownAlisSatis, *ShownGecerli;
        const char *SavedBack;
    } cases[] = {
        {"E", "A", "E", "Evet", "Alış", "Evet", "E|A|E"},
        {"H", "S", "H", "Hayır", "Satış", "Hayır", "H|S|H"},
        {"X", "X", "", "Evet", "Alış", "Evet", "E|A|E"},
        {"h", "s", "h", "Evet", "Alış", "Evet", "E|A|E"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Kdv) + c.AlisSatis + c.Gecerli);
        const qint64 id = Add("TİP", c.Kdv, c.AlisSatis, c.Gecerli, tl, 0);
        THolder form(NewForm());
        form->FindID(QString::number(id));
        EXPECT_EQ(form->cbxKDVDurumu->currentText(), QString::fromUtf8(c.ShownKdv));
        EXPECT_EQ(form->cbxAlisSatis->currentText(), QString::fromUtf8(c.ShownAlisSatis));
        EXPECT_EQ(form->cbxGecerliFiyat->currentText(), QString::fromUtf8(c.ShownGecerli));
        ASSERT_TRUE(Save(form));
        EXPECT_EQ(form->edtID->text().toLongLong(), id) << "an update, not a new row";
        // Stored puts the currency between the kind and the validity, so the three letters are
        // split and placed around it: E|A|E becomes E|A|currency|E.
        const QStringList letters = QString::fromUtf8(c.SavedBack).split('|');
        EXPECT_EQ(Stored(id), QStringLiteral("TİP|%1|%2|%3|%4|0")
                                  .arg(letters[0], letters[1], QString::number(tl), letters[2]));
    }
}

TEST_P(FiyatTipTanim, PercentagesAreSentRoundedToFourDecimalsAndHeldWithinAHundred) {
    THolder form(NewForm());
    // Half a unit in the fourth decimal rounds up: 0.00005 becomes 0.0001, while 0.00004 becomes
    // 0. A value above the limit is held at it and not refused, so 250 is saved as 100.
    struct Case {
        double Typed, Stored;
    } cases[] = {{12.345678, 12.3457}, {0.00004, 0}, {0.00005, 0.0001}, {250, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        form->btnNew->click();
        form->edtAciklama->setText("KAR");
        form->edtDovizID->setText(QString::number(tl));
        form->edtKarYuzde->SetValue(c.Typed);
        form->edtMasrafYuzde->SetValue(c.Typed);
        ASSERT_TRUE(Save(form));
        const qint64 id = form->edtID->text().toLongLong();
        // The tolerance is far below the 0.0001 step, so it takes up floating point noise but not
        // a wrongly rounded digit.
        EXPECT_NEAR(StoredFloat(id, "KARYUZDE"), c.Stored, 1e-9);
        EXPECT_NEAR(StoredFloat(id, "MASRAFYUZDE"), c.Stored, 1e-9);
    }
}

TEST_P(FiyatTipTanim, TheCurrencyListWritesTheChosenIdAndNameIntoTheCard) {
    THolder form(NewForm());
    int runs = 0;
    // Called in place of a user while OpenLookup waits for the modal list. It picks the row,
    // confirms, and hands the dialog's own result back as the answer.
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        auto &AList = static_cast<TfrmlstMain &>(AModal);
        ++runs;
        EXPECT_EQ(AList.windowTitle(), QStringLiteral("Döviz Listesi"));
        EXPECT_EQ(AList.IndexFieldName, QStringLiteral("ID"));
        EXPECT_EQ(AList.IDFieldName, QStringLiteral("ID"));
        EXPECT_EQ(AList.RetFieldName, QStringLiteral("DOVIZADI"));
        AList.EnsureCreated();
        TDataSet &data = AList.spList->Data();
        // The row is found by currency code, so the test doesn't depend on the order of the list.
        // If the code is absent the value stays -1 and the check below fails.
        int row = -1;
        for (int i = 0; i < data.RecordCount(); ++i)
            if (data.Value(i, "DOVIZKODU").AsString() == QLatin1String("USD"))
                row = i;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a lambda that returns one.
        EXPECT_GE(row, 0);
        AList.grdList->FocusRow(row, true);
        AList.Confirm();
        return AList.result();
    });
    form->btnNew->click();
    form->edtAciklama->setText("DOLAR");
    form->edtDovizTipi->OpenLookup();
    // Without this count the checks inside the callback could be skipped unnoticed if the list
    // never opened.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(form->edtDovizID->text().toLongLong(), usd);
    EXPECT_EQ(form->edtDovizTipi->text(), QStringLiteral("ABD DOLARI"));
    ASSERT_TRUE(Save(form));
    EXPECT_EQ(Stored(form->edtID->text().toLongLong()),
              QStringLiteral("DOLAR|E|S|%1|H|-1").arg(usd));
}

// A new company has no currency yet: the lookup says which definition is
// missing rather than opening an empty list.
TEST_P(FiyatTipTanim, WithoutACurrencyTheLookupSaysWhatIsMissing) {
    // SetUp has added two currencies, so they are removed before the form is opened.
    conn->Exec("DELETE FROM TBL_DOVIZ_MAIN").finish();
    THolder form(NewForm());
    form->btnNew->click();
    form->edtDovizTipi->OpenLookup();
    // No modal may have opened; the warning takes the place of the list.
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("Tanımlı Döviz Bulunamadı.!"))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    EXPECT_TRUE(form->edtDovizID->text().isEmpty());
}

TEST_P(FiyatTipTanim, ADatabaseFailureWritesNothingAndNamesThePriceType) {
    THolder form(NewForm());
    TProcCatalogue &cat = TProcCatalogue::Company();
    // A copy and not a reference, because registering the failing procedure under the same name
    // replaces the entry that Find points to.
    const TProcDef saved = *cat.Find("SP_FIYAT_TIP_INSERT");
    TProcDef failing = saved;
    // Writes a row before it raises, so the empty table checked below proves a rollback and not
    // merely that nothing was inserted.
    failing.Body = [](TProcContext &ctx) {
        ctx.Conn.Exec("INSERT INTO TBL_FIYAT_TIP (ACIKLAMA) VALUES ('YARIM')").finish();
        ctx.Raise("tablo kilitli");
    };
    cat.Register(failing);
    form->btnNew->click();
    form->edtAciklama->setText("SATIŞ");
    form->edtDovizID->setText(QString::number(tl));
    const bool ok = form->btnSaveClick();
    // The catalogue is shared with other tests, so the real procedure goes back before the checks.
    cat.Register(saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Fiyat Tipi Kaydedilemedi.!\r\nHata : tablo kilitli"));
    EXPECT_EQ(CountRows(*conn, "TBL_FIYAT_TIP"), 0);
    // The typed name stays in the card, so the user can save again without entering it anew.
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("SATIŞ"));
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(FiyatTipTanim, DeleteGoesThroughTheBase) {
    const qint64 first = Add("ALIŞ", "E", "A", "E", tl, 0);
    Add("SATIŞ", "E", "S", "E", tl, 0);
    THolder form(NewForm());
    // The answer has to be in place before the click, because the question is asked while the
    // click is handled.
    prompt.Scripted().AnswerQuestion(true);
    form->btnDelete->click();
    EXPECT_EQ(CountRows(*conn, "TBL_FIYAT_TIP"), 1);
    EXPECT_EQ(form->edtID->text().toLongLong(), first);
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("ALIŞ"));
}

TEST_P(FiyatTipTanim, TheRegistryOpensTheCardOnTheCompanyConnection) {
    Add("ALIŞ", "E", "A", "E", tl, 0);
    // The module gets its own connection to the same test database, so the card opened by the
    // registry finds the row added through conn.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    RegisterStockForms();
    QPointer<QWidget> opened = FormRegistry().OpenForm("frmFiyatTipTanim");
    auto *form = qobject_cast<TfrmFiyatTipTanim *>(opened.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("ALIŞ"));
    // The form is deleted before the connection it was opened on is closed.
    delete opened.data();
    module.connDB->Close();
}

// The list's filters: each narrows the list only when it is given.
TEST_P(FiyatTipTanim, TheListFiltersByKindAndValidityOnlyWhenAsked) {
    // The last letter of each variable is the row's validity, so an expected list can be checked
    // against its filter by eye.
    const qint64 alisE = Add("ALIŞ", "E", "A", "E", tl, 0);
    const qint64 alisH = Add("ALIŞ ESKİ", "E", "A", "H", tl, 0);
    const qint64 satisE = Add("SATIŞ", "E", "S", "E", tl, 0);
    const qint64 satisH = Add("SATIŞ ESKİ", "E", "S", "H", usd, 0);
    // An invalid QVariant leaves the parameter unset. The filters combine: the ID of a sales type
    // together with kind A gives no row, while the same ID with S gives that one row.
    struct TCase {
        QVariant AlisSatis, Gecerli, ID;
        std::vector<qint64> Expected;
    };
    const std::vector<TCase> cases{
        {QVariant(), QVariant(), QVariant(), {alisE, alisH, satisE, satisH}},
        {QString(), QString(), QVariant(), {alisE, alisH, satisE, satisH}},
        {QStringLiteral("S"), QVariant(), QVariant(), {satisE, satisH}},
        {QStringLiteral("A"), QVariant(), QVariant(), {alisE, alisH}},
        {QVariant(), QStringLiteral("E"), QVariant(), {alisE, satisE}},
        {QStringLiteral("S"), QStringLiteral("H"), QVariant(), {satisH}},
        {QStringLiteral("A"), QVariant(), satisE, {}},
        {QStringLiteral("S"), QVariant(), satisE, {satisE}},
    };
    for (const TCase &c : cases) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_FIYAT_TIP_LIST;1");
        // The procedure name is set first, then the parameters are refreshed, and only after that
        // are they looked up by name.
        sp.Parameters.Refresh();
        if (!c.AlisSatis.isNull())
            sp.ParamByName("@ALISSATIS") = c.AlisSatis;
        if (!c.Gecerli.isNull())
            sp.ParamByName("@GECERLIFIYAT") = c.Gecerli;
        if (!c.ID.isNull())
            sp.ParamByName("@ID") = c.ID;
        sp.Open();
        std::vector<qint64> ids;
        for (; !sp.Eof(); sp.Next())
            ids.push_back(sp.FieldByName("ID").AsInteger());
        // Comparing vectors checks the order too: the rows must come in the order they were added.
        EXPECT_EQ(ids, c.Expected)
            << c.AlisSatis.toString().toStdString() << "/" << c.Gecerli.toString().toStdString();
    }
    // The card's browse set knows only the ID and still gives every type.
    TStoredProc browse(conn.get());
    browse.SetProcedureName("SP_FIYAT_TIP_BROWSE;1");
    browse.Parameters.Refresh();
    browse.Open();
    // The first case is the unfiltered one, so four rows are expected here.
    EXPECT_EQ(size_t(browse.RecordCount()), cases.front().Expected.size());
}

// The backend's name becomes the test's suffix, so a failure shows which database it happened on.
INSTANTIATE_TEST_SUITE_P(Backends, FiyatTipTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
