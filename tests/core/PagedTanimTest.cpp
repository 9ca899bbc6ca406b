// One paged card: a page that declares its fields once, the card's buttons
// going to the page in view, and the guard that keeps the first page while
// no record is shown.
#include "core/forms/PagedTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"
#include "tests/core/CardFormFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

const QString kFormName = QStringLiteral("frmSayfaDeneme");
const QString kNoRecord = QStringLiteral("Ana Kayıt Seçiniz.!");

void RegisterSayfaDatabase() {
    if (!FirstRegistration(&RegisterSayfaDatabase))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    TSchema &schema = TSchema::Company();
    schema.AddTable({QStringLiteral("TBL_SAYFA_ANA"), {C{QStringLiteral("AD"), T::Text, 20}}, {}});
    schema.AddTable(
        {QStringLiteral("TBL_SAYFA_SATIR"),
         {C{QStringLiteral("ANAID"), T::Integer}, C{QStringLiteral("ACIKLAMA"), T::Text, 30},
          C{QStringLiteral("MIKTAR"), T::Float}},
         {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*schema.Table(QStringLiteral("TBL_SAYFA_ANA")), cat);
    RegisterCrudProcedures(*schema.Table(QStringLiteral("TBL_SAYFA_SATIR")), cat);
    cat.Register(TProcDef{
        QStringLiteral("SP_SAYFA_SATIR_ANA"),
        {ProcParams::P("@ANAID", TParamType::Integer)},
        [](TProcContext &ctx) {
            ctx.Select(QStringLiteral("SELECT * FROM TBL_SAYFA_SATIR WHERE ANAID = ? ORDER BY ID"),
                       {ctx.Int64("@ANAID")});
        },
        true});
}

TTanimPageDef SatirDef() {
    TTanimPageDef d;
    d.Index = 1;
    d.SheetName = QStringLiteral("tbsSatir");
    d.Caption = QStringLiteral("Satırlar");
    d.DataSetName = QStringLiteral("spSatir");
    d.ListProc = QStringLiteral("SP_SAYFA_SATIR_ANA;1");
    d.TableName = QStringLiteral("TBL_SAYFA_SATIR");
    d.RowIDEditName = QStringLiteral("edtSatirID");
    d.InsertProc = QStringLiteral("SP_SAYFA_SATIR_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_SAYFA_SATIR_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_SAYFA_SATIR_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Satır Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Satırı Çağırınız.!");
    d.ParentColumn = QStringLiteral("ANAID");
    return d;
}

// A page with its fields declared and nothing else; the quantity enters
// through the page's placement, as code that pages of several cards share
// declares its fields.
class TSatirPage : public TTanimPage {
public:
    explicit TSatirPage(ITanimPageHost &AHost) : TTanimPage(AHost, SatirDef()) {
        BindLine(edtAciklama, "edtAciklama", "ACIKLAMA", "Açıklama")
            .Required(QStringLiteral("Açıklama Boş Geçilemez.!"))
            .ShowInGrid(150);
        edtMiktar = new TNumberEdit;
        Placement()
            .Bind(edtMiktar, QStringLiteral("edtMiktar"), QStringLiteral("MIKTAR"),
                  QStringLiteral("Miktar"))
            .Initial(1)
            .ShowInGrid();
        ApplyDeclaration();
    }
    QLineEdit *edtAciklama = nullptr;
    TNumberEdit *edtMiktar = nullptr;

protected:
    QWidget *FirstField() const override { return edtAciklama; }
};

class TfrmSayfaDeneme : public TBoundSave<TPagedTanim<TfrmTanim>> {
public:
    explicit TfrmSayfaDeneme(TConnection *AConn) : TBoundSave(nullptr, AConn) {
        setObjectName(kFormName);
        fTableName = QStringLiteral("SAYFA_ANA");
        TFieldGrid grid(pnlFields);
        edtAd = AddField<QLineEdit>(grid, QStringLiteral("edtAd"), QStringLiteral("AD"),
                                    QStringLiteral("Ad"))
                    .Required(QStringLiteral("Ad Boş Geçilemez.!"));
        spBrowse->SetProcedureName(QStringLiteral("SP_SAYFA_ANA_LIST;1"));
        Page = new TSatirPage(*this);
        Sheets().Add(Page);
        Sheets().Guard(kNoRecord, TTanimSheets::TGuardKind::SystemMessage);
        FormCreate();
    }
    QLineEdit *edtAd;
    TSatirPage *Page;

protected:
    bool MainSave() override { return SaveBound(QStringLiteral("SAYFA_ANA")); }
};

using THolder = TCardHolder<TfrmSayfaDeneme>;

class PagedTanim : public TCardFormFixture {
protected:
    PagedTanim() : TCardFormFixture(kFormName) {}
    void SetUp() override {
        RegisterSayfaDatabase();
        TCardFormFixture::SetUp();
    }
    // The rows of a record as "ACIKLAMA:MIKTAR", in ID order.
    QStringList Rows(qint64 AParent) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral(
            "SELECT ACIKLAMA, MIKTAR FROM TBL_SAYFA_SATIR WHERE ANAID = ? ORDER BY ID"));
        q.AddValue(AParent);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("ACIKLAMA")).AsString() + QLatin1Char(':') +
                       QString::number(q.FieldByName(QStringLiteral("MIKTAR")).AsFloat());
        return out;
    }
    QStringList Errors() {
        QStringList texts;
        for (const TPromptCall &c : prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox))
            texts << c.text;
        return texts;
    }
};

// The page opens only once the card shows a record; until then the card
// stays on its first page and says why.
TEST_P(PagedTanim, TheGuardKeepsTheFirstPageUntilARecordIsShown) {
    THolder form(new TfrmSayfaDeneme(conn.get()));
    ASSERT_TRUE(form->edtID->text().isEmpty());
    EXPECT_EQ(form->pgMain->tabText(1), "Satırlar");
    form->pgMain->setCurrentIndex(1);
    EXPECT_EQ(form->pgMain->currentIndex(), 0);
    const auto refusals = prompt.Scripted().CallsOf(TPromptCall::TKind::SystemMessage);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].text, kNoRecord);

    form->edtAd->setText("ANA");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    ASSERT_FALSE(form->edtID->text().isEmpty());
    prompt.Scripted().ClearCalls();
    form->pgMain->setCurrentIndex(1);
    EXPECT_EQ(form->pgMain->currentIndex(), 1);
    EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::SystemMessage).empty());
}

// On the page the buttons act on its rows of the record shown: New starts a
// row at its initial values, Save refuses a blank required field and stores
// the row under the record, the moves stay within the record's rows, Delete
// removes the row; on the first page they act on the record itself.
TEST_P(PagedTanim, TheButtonsActOnThePageInView) {
    const qint64 first = CallProc(*conn, "SP_SAYFA_ANA_INSERT;1", {{"@AD", "BİR"}});
    const qint64 second = CallProc(*conn, "SP_SAYFA_ANA_INSERT;1", {{"@AD", "İKİ"}});
    CallProc(*conn, "SP_SAYFA_SATIR_INSERT;1",
             {{"@ANAID", first}, {"@ACIKLAMA", "BAŞKA"}, {"@MIKTAR", 9}});
    THolder form(new TfrmSayfaDeneme(conn.get()));
    ASSERT_EQ(form->edtID->text().toLongLong(), second);
    TSatirPage &page = *form->Page;
    form->pgMain->setCurrentIndex(1);
    ASSERT_EQ(form->pgMain->currentIndex(), 1);

    form->btnNewClick();
    EXPECT_EQ(page.edtMiktar->Value(), 1);
    EXPECT_EQ(form->edtAd->text(), "İKİ");
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(Errors(), QStringList{"Açıklama Boş Geçilemez.!"});

    for (const auto &[text, amount] : {std::pair{"SATIR 1", 0.0}, std::pair{"SATIR 2", 2.5}}) {
        form->btnNewClick();
        page.edtAciklama->setText(QString::fromUtf8(text));
        if (amount != 0)
            page.edtMiktar->SetValue(amount);
        ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    }
    EXPECT_EQ(Rows(second), (QStringList{"SATIR 1:1", "SATIR 2:2.5"}));
    EXPECT_EQ(page.Grid()->Model()->rowCount(), 2);
    EXPECT_EQ(page.Grid()->VisibleFields(), (QStringList{"ACIKLAMA", "MIKTAR"}));

    const struct {
        void (TfrmSayfaDeneme::*Button)();
        const char *Shown;
    } moves[] = {{&TfrmSayfaDeneme::btnFirstClick, "SATIR 1"},
                 {&TfrmSayfaDeneme::btnNextClick, "SATIR 2"},
                 {&TfrmSayfaDeneme::btnPriorClick, "SATIR 1"},
                 {&TfrmSayfaDeneme::btnLastClick, "SATIR 2"}};
    for (const auto &m : moves) {
        (form.Form.data()->*m.Button)();
        EXPECT_EQ(page.edtAciklama->text(), QString::fromUtf8(m.Shown));
        EXPECT_EQ(form->edtID->text().toLongLong(), second);
    }

    // An edit of the row shown updates it.
    page.edtAciklama->setText("SATIR İKİ");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Rows(second), (QStringList{"SATIR 1:1", "SATIR İKİ:2.5"}));

    prompt.Scripted().AnswerQuestion(true);
    form->btnDeleteClick();
    EXPECT_EQ(Rows(second), QStringList{"SATIR 1:1"});
    EXPECT_EQ(Rows(first), QStringList{"BAŞKA:9"});

    // Back on the first page the moves go over the records, and the page
    // reads the rows of the record shown.
    form->pgMain->setCurrentIndex(0);
    form->btnFirstClick();
    EXPECT_EQ(form->edtID->text().toLongLong(), first);
    EXPECT_EQ(page.edtAciklama->text(), "BAŞKA");
    EXPECT_EQ(page.Grid()->Model()->rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, PagedTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

} // namespace
