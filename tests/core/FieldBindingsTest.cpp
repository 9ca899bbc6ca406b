// The declared fields of a card: what the definition base derives from one
// declaration per field, for each kind of control.
#include "core/forms/FieldBindings.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/Tanim.h"
#include "core/forms/ValueAdapters.h"
#include "core/hooks/Hooks.h"
#include "core/record/Pictures.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "core/widgets/RenkSecici.h"
#include "tests/core/CardFormFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The list procedure and Stored spell the table name out again in their SQL, and the card uses it
// without the TBL_ prefix, so a rename has to reach those places too.
const QString kTable = QStringLiteral("TBL_BAGLAMA_DENEME");
// Shared by the fixture and the card's object name, which have to agree.
const QString kFormName = QStringLiteral("frmBaglamaDeneme");

// Fills the process-wide company schema and procedure catalogue. The function passes its own
// address as the key, so SetUp can call it before each test and the repeats return at once.
void RegisterBaglamaDatabase() {
    if (!FirstRegistration(&RegisterBaglamaDatabase))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    // The tests lean on these widths and defaults: 12 and 8 come back as the edits' maximum
    // lengths, 1 for TIP appears in the refusal text, and 10 for NOTU limits typing. The "-" of
    // ACIKLAMA and the 1 of ADET are what a row holds when the save leaves those columns out.
    TSchema::Company().AddTable(
        {kTable,
         {C{QStringLiteral("AD"), T::Text, 12, true}, C{QStringLiteral("KOD"), T::Text, 8},
          C{QStringLiteral("ACIKLAMA"), T::Memo, 0, false, QStringLiteral("-")},
          C{QStringLiteral("ADET"), T::Float, 0, false, 1}, C{QStringLiteral("TARIH"), T::DateTime},
          C{QStringLiteral("AKTIF"), T::Boolean, 0, false, false},
          C{QStringLiteral("SIRA"), T::Integer}, C{QStringLiteral("TIP"), T::Text, 1},
          C{QStringLiteral("GRUPID"), T::Integer}, C{QStringLiteral("NOTU"), T::Text, 10}},
         {}});
    // The lookup relies on AddTable having just entered the table. The insert procedure that the
    // load test calls by name comes from this definition, so a new column needs no procedure
    // written by hand.
    const TTableDef &table = *TSchema::Company().Table(kTable);
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(table, cat);
    // The browse row also names the group, as lists join a name to an ID.
    cat.Register(TProcDef{QStringLiteral("SP_BAGLAMA_DENEME_LIST"),
                          {ProcParams::P("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              // GRUPADI exists in this result and not in the table: a row with
                              // GRUPID 3 reads "GRUP 3". That is why the card declares the field
                              // as load-only.
                              ctx.Select(QStringLiteral("SELECT T.*, 'GRUP ' || CAST(T.GRUPID AS "
                                                        "VARCHAR(10)) AS GRUPADI FROM "
                                                        "TBL_BAGLAMA_DENEME T ORDER BY T.ID"));
                          },
                          true});
}

// A card written the declared way: every field bound once, nothing else.
class TfrmBaglamaDeneme : public TBoundSave<TfrmTanim> {
public:
    // The order matters here. Fields are bound in the order in which a save checks them, and
    // FormCreate comes last, when the bindings and the browse procedure are in place. A card built
    // over a stored row shows that row as soon as the constructor returns.
    explicit TfrmBaglamaDeneme(TConnection *AConn) : TBoundSave(nullptr, AConn) {
        setObjectName(kFormName);
        setWindowTitle(QStringLiteral("Bağlama Denemesi"));
        fTableName = QStringLiteral("BAGLAMA_DENEME");
        // The grid is a local helper that places controls on pnlFields. The controls stay behind
        // when it goes out of scope.
        TFieldGrid grid(pnlFields);
        // AddField makes the control, adds its captioned row and binds it to the column. The
        // chained calls refine the binding, and the end of the chain converts to the control's
        // pointer, so one statement both declares the field and fills the member.
        edtAd = AddField<QLineEdit>(grid, QStringLiteral("edtAd"), QStringLiteral("AD"),
                                    QStringLiteral("Ad"))
                    .Required(QStringLiteral("Ad Boş Geçilemez.!"))
                    .ShowInGrid(120);
        // The second argument of ShowInGrid gives the column its own header, "Kodu", where AD
        // falls back on its caption.
        edtKod = AddField<QLineEdit>(grid, QStringLiteral("edtKod"), QStringLiteral("KOD"),
                                     QStringLiteral("Kod"))
                     .NullWhenBlank()
                     .ShowInGrid(0, QStringLiteral("Kodu"));
        // A blank text is left out of the save, so the row gets "-". With NullWhenBlank, as on
        // KOD, it would get NULL instead.
        edtAciklama =
            AddField<QPlainTextEdit>(grid, QStringLiteral("edtAciklama"),
                                     QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))
                .UnsetWhenBlank();
        edtAdet = AddField<TNumberEdit>(grid, QStringLiteral("edtAdet"), QStringLiteral("ADET"),
                                        QStringLiteral("Adet"))
                      .UnsetWhenBlank();
        edtTarih = AddField<TDateEdit>(grid, QStringLiteral("edtTarih"), QStringLiteral("TARIH"),
                                       QStringLiteral("Tarih"))
                       .NullWhenBlank();
        cbAktif = AddField<QCheckBox>(grid, QStringLiteral("cbAktif"), QStringLiteral("AKTIF"),
                                      QStringLiteral("Aktif"));
        edtSira = AddField<QSpinBox>(grid, QStringLiteral("edtSira"), QStringLiteral("SIRA"),
                                     QStringLiteral("Sıra"));
        // Qt's own range for a spin box ends at 99, and a larger value would be clamped while
        // loading. The lower bound 0 is also what New leaves in the box.
        edtSira->setRange(0, 999);
        // Each item carries its stored letter as item data, and that data is what loads and saves:
        // "S" selects "Satış" at index 1, and choosing "Satış" sends "S". The visible texts can
        // change without touching stored rows.
        cbxTip = grid.Make<QComboBox>(QStringLiteral("cbxTip"));
        cbxTip->addItem(QStringLiteral("Alış"), QStringLiteral("A"));
        cbxTip->addItem(QStringLiteral("Satış"), QStringLiteral("S"));
        grid.Row(QStringLiteral("Tip"), cbxTip);
        // Bind, unlike AddField, is given no caption, so it is set here. The message about a value
        // too long for its column begins with it.
        Bind(cbxTip, QStringLiteral("TIP")).SetCaption(QStringLiteral("Tip"));
        // The hidden edit holds the ID that is saved, while edtGrupAdi shows the name. Both keep
        // their value on New. If just one did, the card would show a group name that doesn't
        // belong to the ID it sends.
        edtGrupID = grid.Make<QLineEdit>(QStringLiteral("edtGrupID"));
        edtGrupID->hide();
        Bind(edtGrupID, QStringLiteral("GRUPID"))
            .Required(QStringLiteral("Grup Seçiniz.!"))
            .KeepOnClear();
        // Filled from the browse row and not sent on save, since the table has no such column.
        edtGrupAdi = AddField<TLookupEdit>(grid, QStringLiteral("edtGrupAdi"),
                                           QStringLiteral("GRUPADI"), QStringLiteral("Grup"))
                         .LoadOnly()
                         .KeepOnClear();
        // No send mode and no required text: this field is here for its width of 10, which the
        // typing test runs against.
        edtNot = AddField<QPlainTextEdit>(grid, QStringLiteral("edtNot"), QStringLiteral("NOTU"),
                                          QStringLiteral("Not"));
        // Has to be set before FormCreate. The catalogue entry is registered without the ";1" that
        // is used here.
        spBrowse->SetProcedureName(QStringLiteral("SP_BAGLAMA_DENEME_LIST;1"));
        FormCreate();
    }

    // Returns false when a required field is blank or a value is longer than its column; the tests
    // then find no row written.
    bool btnSaveClick() override { return SaveBound(QStringLiteral("BAGLAMA_DENEME")); }

    QLineEdit *edtAd;
    QLineEdit *edtKod;
    QPlainTextEdit *edtAciklama;
    TNumberEdit *edtAdet;
    TDateEdit *edtTarih;
    QCheckBox *cbAktif;
    QSpinBox *edtSira;
    QComboBox *cbxTip;
    QLineEdit *edtGrupID;
    TLookupEdit *edtGrupAdi;
    QPlainTextEdit *edtNot;
};

using THolder = TCardHolder<TfrmBaglamaDeneme>;

// Runs the card against each test backend, with the connection and the scripted prompt taken from
// the base fixture.
class FieldBindings : public TCardFormFixture {
protected:
    FieldBindings() : TCardFormFixture(kFormName) {}
    void SetUp() override {
        // Registration goes ahead of the base set-up so that the schema and the catalogue already
        // hold the table and its procedures when the fixture prepares its database.
        RegisterBaglamaDatabase();
        TCardFormFixture::SetUp();
    }
    // The stored row, each column as text ("<null>" for NULL).
    QStringList Stored(qint64 AID) {
        // ID is left out of the column list on purpose: two records with the same content then
        // compare equal. The order of the columns is the order of the expected lists in the tests.
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT AD, KOD, ACIKLAMA, ADET, TARIH, AKTIF, SIRA, TIP, GRUPID "
                                "FROM TBL_BAGLAMA_DENEME WHERE ID = ?"));
        q.AddValue(AID);
        q.Open();
        QStringList out;
        // Dates are cut to their ISO day and floats go through QString::number, so 1 reads "1" and
        // 2.5 reads "2.5" whichever backend stored them. The null check comes first because a NULL
        // would otherwise turn into an ordinary text.
        for (const QString &c : q.Data().Columns()) {
            const TField f = q.FieldByName(c);
            out << (f.IsNull()                    ? QStringLiteral("<null>")
                    : c == QLatin1String("TARIH") ? f.AsDateTime().date().toString(Qt::ISODate)
                    : c == QLatin1String("ADET")  ? QString::number(f.AsFloat())
                                                  : f.AsString());
        }
        return out;
    }
};

TEST_P(FieldBindings, TheDeclarationGivesTheWidthsAndTheGridColumns) {
    THolder form(new TfrmBaglamaDeneme(conn.get()));
    EXPECT_EQ(form->edtAd->maxLength(), 12);
    EXPECT_EQ(form->edtKod->maxLength(), 8);
    EXPECT_EQ(form->grdList->VisibleFields(), (QStringList{"AD", "KOD"}));
    // Sections 1 and 2 are read because the browse row starts with the ID, which is in the model
    // but not among the visible fields.
    EXPECT_EQ(form->grdList->Model()->headerData(1, Qt::Horizontal).toString(), "Ad");
    EXPECT_EQ(form->grdList->Model()->headerData(2, Qt::Horizontal).toString(), "Kodu");
    EXPECT_EQ(form->grdList->FieldColumnWidth("AD"), 120);
    // Nine fields come from AddField and two, TIP and GRUPID, from a direct Bind. The hidden and
    // the load-only field count as well.
    EXPECT_EQ(form->Bindings().Items().size(), 11u);
    // findChild stops at the first label it meets, so this check depends on AD being declared
    // first.
    const QLabel *caption = form->pnlFields->findChild<QLabel *>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Ad");
    // The buddy link lets the label's shortcut reach the edit.
    EXPECT_EQ(caption->buddy(), form->edtAd);
}

// Every kind loads its column, empties on New (but what keeps its value) and
// sends its value back as stored.
TEST_P(FieldBindings, EachKindLoadsClearsAndSendsItsColumn) {
    // The row is written through the procedure and not through a card, so loading is tested apart
    // from saving. NOTU isn't given and plays no part in the comparison.
    const qint64 id = CallProc(*conn, "SP_BAGLAMA_DENEME_INSERT;1",
                               {{"@AD", "ELMA"},
                                {"@KOD", "E1"},
                                {"@ACIKLAMA", "Kırmızı"},
                                {"@ADET", 2.5},
                                {"@TARIH", QDate(2026, 12, 1).startOfDay()},
                                {"@AKTIF", true},
                                {"@SIRA", 7},
                                {"@TIP", "S"},
                                {"@GRUPID", 3}});
    THolder form(new TfrmBaglamaDeneme(conn.get()));
    // The card opens on the stored row without any call to load it. The test stops here if it
    // doesn't, as the later checks would mean nothing.
    ASSERT_EQ(form->edtID->text().toLongLong(), id);
    struct TKind {
        const char *Column;
        // The decimal is built from its digits: 25 with one decimal place is 2.5, with no
        // floating-point step between.
        QVariant Loaded; // Value() after the load
        // False has two causes. A check box, a spin box and a list have no blank state and go back
        // to a first value, while the group fields are declared to keep theirs.
        bool BlankAfterNew;
    } kinds[] = {
        {"AD", "ELMA", true},
        {"KOD", "E1", true},
        {"ACIKLAMA", QStringLiteral("Kırmızı"), true},
        {"ADET", QVariant::fromValue(TDecimal::FromParts(25, 1)), true}, // exact
        {"TARIH", QDate(2026, 12, 1).startOfDay(), true},
        {"AKTIF", true, false},
        {"SIRA", 7, false},
        {"TIP", "S", false},
        {"GRUPID", qint64(3), false}, // kept on New
        {"GRUPADI", "GRUP 3", false}, // kept on New
    };
    // Find returns pointers, and this local keeps what they point to alive through both loops. Its
    // bindings still refer to the form's own controls, so they see the effect of New.
    TFieldBindings bindings = form->Bindings();
    for (const TKind &k : kinds) {
        const TFieldBinding *b = bindings.Find(QLatin1String(k.Column));
        ASSERT_NE(b, nullptr) << k.Column;
        EXPECT_EQ(b->Value(), k.Loaded) << k.Column;
    }
    form->btnNewClick();
    for (const TKind &k : kinds) {
        const TFieldBinding *b = bindings.Find(QLatin1String(k.Column));
        EXPECT_EQ(b->IsBlank(), k.BlankAfterNew) << k.Column;
    }
    // IsBlank can't tell whether these three were reset, so their values are checked: unticked, 0
    // and the first item, down from ticked, 7 and the second.
    EXPECT_FALSE(form->cbAktif->isChecked());
    EXPECT_EQ(form->edtSira->value(), 0);
    EXPECT_EQ(form->cbxTip->currentIndex(), 0);
    EXPECT_EQ(form->edtGrupID->text(), "3");

    // The same values typed on a new record are stored as they were.
    form->edtAd->setText("ELMA");
    form->edtKod->setText("E1");
    form->edtAciklama->setPlainText("Kırmızı");
    form->edtAdet->SetValue(2.5);
    form->edtTarih->SetDate(QDate(2026, 12, 1));
    form->cbAktif->setChecked(true);
    form->edtSira->setValue(7);
    // Index 1 is "Satış", stored as "S". The group isn't typed again, because New kept 3 in the
    // hidden edit.
    form->cbxTip->setCurrentIndex(1);
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    // After the save edtID holds the new record's ID. If it still held the old one, the final
    // comparison would set the row against itself.
    const qint64 copy = form->edtID->text().toLongLong();
    EXPECT_NE(copy, id);
    EXPECT_EQ(Stored(copy), Stored(id));
}

// Blank fields go as their send mode says: the value, NULL, or not at all so
// that the column's default applies.
TEST_P(FieldBindings, BlankFieldsAreSentAsTheirModeSays) {
    THolder form(new TfrmBaglamaDeneme(conn.get()));
    form->btnNewClick();
    form->edtAd->setText(" ARMUT ");
    // The ID goes straight into the hidden edit, without a lookup. Leaving it blank would have the
    // save refused.
    form->edtGrupID->setText("4");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    // AD untrimmed; KOD and TARIH NULL; ACIKLAMA and ADET their defaults; the
    // check box, the spin box and the list their own values.
    EXPECT_EQ(Stored(form->edtID->text().toLongLong()),
              (QStringList{" ARMUT ", "<null>", "-", "1", "<null>", "0", "0", "A", "4"}));
}

// The required fields refuse the save in declaration order with their texts,
// into the error box, and nothing is written.
TEST_P(FieldBindings, RequiredFieldsRefuseInDeclarationOrder) {
    THolder form(new TfrmBaglamaDeneme(conn.get()));
    struct TCase {
        // In the first case both fields are blank and AD, declared first, is the one reported. The
        // second shows that spaces count as blank, and the third passes AD so that the group check
        // is reached.
        const char *Ad, *GrupID, *Refusal;
    } cases[] = {
        {"", "", "Ad Boş Geçilemez.!"},
        {"   ", "4", "Ad Boş Geçilemez.!"},
        {"ARMUT", " ", "Grup Seçiniz.!"},
    };
    for (const TCase &c : cases) {
        // Cleared in each round so that the count of one below covers this save alone: a refusal
        // stops at the first blank field and does not report the rest.
        prompt.Scripted().ClearCalls();
        form->btnNewClick();
        form->edtAd->setText(QString::fromUtf8(c.Ad));
        // Written in every case, because New keeps the group of the round before.
        form->edtGrupID->setText(QString::fromUtf8(c.GrupID));
        EXPECT_FALSE(form->btnSaveClick()) << c.Refusal;
        // An assertion that stops the test, since the next line reads the first call.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u) << c.Refusal;
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Refusal));
    }
    EXPECT_EQ(CountRows(*conn, kTable), 0);
}

// A text takes no more characters than its column holds: a plain text edit
// undoes the change that would pass it, the cursor where it was; a value the
// program put into a control past its column is refused by name, not cut.
TEST_P(FieldBindings, TextsTakeNoMoreThanTheirColumnsAndAreNeverCut) {
    THolder form(new TfrmBaglamaDeneme(conn.get()));
    QPlainTextEdit &note = *form->edtNot;
    // The limit is 10 and a change is taken whole or not at all. "01234" with "ABCDE" typed at 2
    // makes exactly 10 characters and gives "01ABCDE234"; "ABCDEF" would make 11, so the text
    // stays "01234" and no part of the typing is kept.
    const struct {
        const char *Before, *Typed, *After;
        int Cursor; // where the typing starts; -1 at the end
    } cases[] = {
        {"", "0123456789", "0123456789", -1}, {"0123456789", "X", "0123456789", 4},
        {"", "0123456789A", "", -1},          {"01234", "ABCDE", "01ABCDE234", 2},
        {"01234", "ABCDEF", "01234", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Before) + " + " + c.Typed);
        note.setPlainText(QString::fromLatin1(c.Before));
        // textCursor returns a copy, so moving it has no effect on the edit until setTextCursor
        // hands it back.
        QTextCursor at = note.textCursor();
        at.setPosition(c.Cursor < 0 ? int(note.toPlainText().size()) : c.Cursor);
        note.setTextCursor(at);
        // Inserts the text as one change at the cursor, as a paste would.
        note.insertPlainText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(note.toPlainText(), QString::fromLatin1(c.After));
        // The cursor is compared where the typing was undone and the case names a position. After
        // an accepted change it has moved on past the new text.
        if (note.toPlainText() == QString::fromLatin1(c.Before) && c.Cursor >= 0)
            EXPECT_EQ(note.textCursor().position(), c.Cursor);
    }

    form->btnNewClick();
    form->edtAd->setText("ELMA");
    form->edtGrupID->setText("4");
    // A list has no maximum length to stop this, so the two-letter value reaches the save, where
    // it is checked against TIP's width of 1.
    form->cbxTip->addItem(QStringLiteral("Uzun"), QStringLiteral("AS"));
    form->cbxTip->setCurrentIndex(2);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Tip En Fazla 1 Karakter Olabilir.!");
    EXPECT_EQ(CountRows(*conn, kTable), 0);
    // The same card saves once the value fits: a refusal leaves the other entries in place and the
    // record still new.
    form->cbxTip->setCurrentIndex(1);
    EXPECT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, kTable), 1);
}

// What a control shows, as the adapter cases compare it.
QString Shown(const QWidget *AControl) {
    // The casts also match derived classes, so the special controls are asked before the plain
    // QLineEdit. Moved to the top, that branch would answer for any of them built on a line edit.
    // A list with no selection reads "item -1".
    if (auto *box = qobject_cast<const QComboBox *>(AControl))
        return QStringLiteral("item %1").arg(box->currentIndex());
    if (auto *check = qobject_cast<const QCheckBox *>(AControl))
        return check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    if (auto *colour = qobject_cast<const TRenkSecici *>(AControl))
        return colour->Color().isValid() ? colour->Color().name() : QStringLiteral("none");
    if (auto *picture = qobject_cast<const TPicturePanel *>(AControl))
        return picture->Path();
    if (auto *number = qobject_cast<const TNumberEdit *>(AControl))
        return number->IsEmpty() ? QStringLiteral("empty") : QString::number(number->Value());
    if (auto *edit = qobject_cast<const QLineEdit *>(AControl))
        return edit->text();
    return QString();
}

// A value as the save sends it, as text ("<null>" for NULL, a decimal exactly).
QString Sent(const QVariant &AValue) {
    // The null check precedes the type checks, since a null value can still carry a type. The
    // "decimal " prefix keeps exact decimals apart from plain numbers: a whole-number adapter
    // sends "8" without it.
    if (!AValue.isValid() || AValue.isNull())
        return QStringLiteral("<null>");
    if (AValue.metaType() == QMetaType::fromType<TDecimal>())
        return QStringLiteral("decimal ") + AValue.value<TDecimal>().ToString();
    return AValue.toString();
}

// The caller owns the box. Its items carry no data, so an adapter has just the position to go by,
// and Qt makes the first item current as soon as it is added.
QComboBox *Combo(int AItems) {
    auto *box = new QComboBox;
    for (int i = 0; i < AItems; ++i)
        box->addItem(QStringLiteral("Seçenek %1").arg(i + 1));
    return box;
}

// Each value adapter: what a stored value shows, what the control then sends,
// what Clear leaves and sends.
TEST(FieldValueAdapters, EachAdapterShowsSendsAndClearsItsColumn) {
    // Declared ahead of the panels that are given its address, so it outlives each of them.
    QWidget menuOwner;
    using TDeclare = std::function<void(TFieldBinding &)>;
    // One string per item. Any letter in it selects the item and the first is sent: "B" selects
    // item 1 and goes back as "K". An unknown letter falls to item 0, so it is sent as "E".
    const TDeclare letters = [](TFieldBinding &b) { b.Letters({"E", "KB"}); };
    // With NoItem an unknown "X" selects nothing and is sent back as "X", so saving doesn't
    // overwrite a letter the list doesn't know.
    const TDeclare lettersKept = [](TFieldBinding &b) {
        b.Letters({"E", "KB"}, TUnknownLetter::NoItem);
    };
    const TDeclare index = [](TFieldBinding &b) { b.ItemIndex(); };
    // The argument is the item for a stored index outside the list: -3 shows item 1 here, where
    // plain ItemIndex shows -1. Clear goes to item 0 in both.
    const TDeclare indexOr1 = [](TFieldBinding &b) { b.ItemIndex(1); };
    const TDeclare flag = [](TFieldBinding &b) { b.Flag(); };
    // Rounding happens on sending: the control goes on showing 12.345 while 12.35 is sent.
    const TDeclare rounded = [](TFieldBinding &b) { b.Rounded(2); };
    const TDeclare colour = [](TFieldBinding &b) { b.ColourText(); };
    const TDeclare picture = [](TFieldBinding &b) { b.PictureFile(); };
    // Clear puts "1" back instead of emptying the edit.
    const TDeclare initial = [](TFieldBinding &b) { b.Initial(QStringLiteral("1")); };
    // Just the showing step is replaced; the empty slots leave the usual behaviour. NULL therefore
    // shows 0 and sends 0, but after Clear the edit is empty and sends NULL again.
    const TDeclare zeroForNull = [](TFieldBinding &b) {
        b.Adapt(TValueAdapter{{},
                              [](QWidget *AControl, const TField &AValue) {
                                  static_cast<TNumberEdit *>(AControl)->SetValue(
                                      AValue.IsNull() ? 0 : AValue.AsFloat());
                              },
                              {},
                              {}});
    };
    // Unlike the adapter above, this one also covers sending: the edit is empty after Clear, yet 0
    // goes out. Without an argument the decimals are kept, with 2 they are rounded, and with 0 the
    // value becomes a plain whole number, 7.6 giving 8.
    const TDeclare zero = [](TFieldBinding &b) { b.Adapt(ZeroWhenEmpty()); };
    const TDeclare zeroRounded = [](TFieldBinding &b) { b.Adapt(ZeroWhenEmpty(2)); };
    const TDeclare zeroWhole = [](TFieldBinding &b) { b.Adapt(ZeroWhenEmpty(0)); };
    // Trims what is sent and leaves the shown text alone: " A1 " stays on screen and "A1" is
    // stored.
    const TDeclare trimmed = [](TFieldBinding &b) { b.Adapt(TrimmedText()); };
    const std::function<QWidget *()> threeItems = [] { return Combo(3); };
    const std::function<QWidget *()> twoItems = [] { return Combo(2); };
    const std::function<QWidget *()> check = [] { return new QCheckBox; };
    const std::function<QWidget *()> number = [] { return new TNumberEdit; };
    const std::function<QWidget *()> line = [] { return new QLineEdit; };
    const std::function<QWidget *()> colourButton = [] { return new TRenkSecici; };
    const std::function<QWidget *()> panel = [&menuOwner] {
        return new TPicturePanel(nullptr, &menuOwner);
    };
    // Each row is traced in two steps: Stored gives Shown and Sent, then Clear gives the last two.
    // Halves round away from zero, so -0.125 at two places is -0.13. In "$0000FF" the lowest byte
    // is red, hence #ff0000, and it is sent back under its name clRed.
    const struct {
        const char *Name;
        const std::function<QWidget *()> &Make;
        const TDeclare &Declare;
        QVariant Stored;
        const char *Shown, *Sent, *ShownAfterClear, *SentAfterClear;
    } cases[] = {
        {"letter", twoItems, letters, "K", "item 1", "K", "item 0", "E"},
        {"older letter", twoItems, letters, "B", "item 1", "K", "item 0", "E"},
        {"unknown letter", twoItems, letters, "X", "item 0", "E", "item 0", "E"},
        {"null letter", twoItems, letters, QVariant(), "item 0", "E", "item 0", "E"},
        {"unknown letter kept", twoItems, lettersKept, "X", "item -1", "X", "item 0", "E"},
        {"known letter, kept kind", twoItems, lettersKept, "E", "item 0", "E", "item 0", "E"},
        {"index", threeItems, index, 2, "item 2", "2", "item 0", "0"},
        {"index out of range", threeItems, index, 7, "item -1", "-1", "item 0", "0"},
        {"null index", threeItems, index, QVariant(), "item -1", "-1", "item 0", "0"},
        {"index out of range, own item", threeItems, indexOr1, -3, "item 1", "1", "item 0", "0"},
        {"flag set", check, flag, "1", "ticked", "1", "clear", "0"},
        {"flag clear", check, flag, "0", "clear", "0", "clear", "0"},
        {"flag null", check, flag, QVariant(), "clear", "0", "clear", "0"},
        {"rounded up", number, rounded, 12.345, "12.345", "decimal 12.35", "empty", "<null>"},
        {"rounded away from zero", number, rounded, -0.125, "-0.125", "decimal -0.13", "empty",
         "<null>"},
        {"rounded down", number, rounded, 7.1049, "7.1049", "decimal 7.1", "empty", "<null>"},
        {"colour", colourButton, colour, "clRed", "#ff0000", "clRed", "#000000", "clBlack"},
        {"colour in the dollar form", colourButton, colour, "$0000FF", "#ff0000", "clRed",
         "#000000", "clBlack"},
        {"picture", panel, picture, "/yok/resim.jpg", "/yok/resim.jpg", "/yok/resim.jpg", "", ""},
        {"initial value", line, initial, "7", "7", "7", "1", "1"},
        {"own conversion", number, zeroForNull, QVariant(), "0", "decimal 0", "empty", "<null>"},
        {"zero when empty", number, zero, 12.345, "12.345", "decimal 12.345", "empty", "decimal 0"},
        {"zero for null", number, zero, QVariant(), "0", "decimal 0", "empty", "decimal 0"},
        {"zero when empty, rounded", number, zeroRounded, -0.125, "-0.125", "decimal -0.13",
         "empty", "decimal 0"},
        {"zero when empty, whole", number, zeroWhole, 7.6, "7.6", "8", "empty", "0"},
        {"trimmed", line, trimmed, " A1 ", " A1 ", "A1", "", ""},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QWidget> control(c.Make());
        // The adapters work without a table, so the column name is arbitrary. The binding is
        // declared after the control it points to and so is destroyed before it.
        TFieldBinding binding(control.get(), QStringLiteral("X"));
        // The adapter has to be in place before SetValue, which already converts through it.
        c.Declare(binding);
        binding.SetValue(c.Stored);
        EXPECT_EQ(Shown(control.get()), QString::fromUtf8(c.Shown)) << c.Name;
        EXPECT_EQ(Sent(binding.Value()), QString::fromUtf8(c.Sent)) << c.Name;
        binding.Clear();
        EXPECT_EQ(Shown(control.get()), QString::fromUtf8(c.ShownAfterClear)) << c.Name;
        EXPECT_EQ(Sent(binding.Value()), QString::fromUtf8(c.SentAfterClear)) << c.Name;
    }
}

// Runs each TEST_P above once per backend and puts the backend's name in the test name. The
// adapter test is a plain TEST without a database and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, FieldBindings, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

} // namespace
