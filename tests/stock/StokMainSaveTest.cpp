// The one save of the stock record that the stock card and the quick stock
// card share: what the database refuses reaches both cards as they show their
// own refusals, and a stock changed on another workstation since it was loaded
// is not overwritten.
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "stock/card/HizliStokKart.h"
#include "stock/card/StokTanim.h"
#include "tests/stock/StokCardFixture.h"

#include <functional>

namespace {
// One of the two cards that save the stock record, as the tests drive it.
struct TCardKind {
    const char *Name;
    // The card on a workstation's connection, showing the stock (none: empty).
    std::function<QWidget *(TConnection &, qint64 AStokID)> Open;
    // The stock loaded again.
    std::function<void(QWidget &, qint64 AStokID)> Reload;
    std::function<QLineEdit *(QWidget &)> StokKodu;
    std::function<QLineEdit *(QWidget &)> StokAdi;
    std::function<TNumberEdit *(QWidget &)> Fiyat;
    std::function<bool(QWidget &)> Save;
};

template <class TCard> TCard &As(QWidget &ACard) {
    return static_cast<TCard &>(ACard);
}

const TCardKind kStokTanim{
    "stock card",
    [](TConnection &AConn, qint64 AStokID) -> QWidget * {
        auto *card = new TfrmStokTanim(nullptr, &AConn);
        if (AStokID > 0)
            card->FindID(QString::number(AStokID));
        return card;
    },
    [](QWidget &ACard, qint64 AStokID) {
        As<TfrmStokTanim>(ACard).FindID(QString::number(AStokID));
    },
    [](QWidget &ACard) -> QLineEdit * { return As<TfrmStokTanim>(ACard).edtStokKodu; },
    [](QWidget &ACard) -> QLineEdit * { return As<TfrmStokTanim>(ACard).edtStokAdi; },
    [](QWidget &ACard) { return As<TfrmStokTanim>(ACard).edtFiyat; },
    [](QWidget &ACard) { return As<TfrmStokTanim>(ACard).btnSaveClick(); },
};

const TCardKind kHizliStokTanim{
    "quick stock card",
    [](TConnection &AConn, qint64 AStokID) -> QWidget * {
        auto *card = new TfrmHizliStokTanim(AStokID > 0 ? QString::number(AStokID) : QString(),
                                            false, false, nullptr, &AConn);
        card->FormShow();
        return card;
    },
    [](QWidget &ACard, qint64 AStokID) {
        auto &card = As<TfrmHizliStokTanim>(ACard);
        card.edtID->clear();
        card.edtID->setText(QString::number(AStokID));
    },
    [](QWidget &ACard) -> QLineEdit * { return As<TfrmHizliStokTanim>(ACard).edtStokKodu; },
    [](QWidget &ACard) -> QLineEdit * { return As<TfrmHizliStokTanim>(ACard).edtStokAdi; },
    [](QWidget &ACard) { return As<TfrmHizliStokTanim>(ACard).edtFiyat; },
    [](QWidget &ACard) { return As<TfrmHizliStokTanim>(ACard).btnSaveClick(); },
};

class StokMainSave : public StokCardFixture {
protected:
    const char *FormName() const override { return "frmStokTanim"; }
    void SetUp() override {
        StokCardFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Administrators move over every stock.
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", true);
    }
    qint64 NewUser(const QString &ACode, const QString &ADescription) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                   {{"USERCODE", ACode}, {"DESCRIPTION", ADescription}});
    }
    qint64 NewStok(const QString &AKod) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_MAIN_INSERT;1");
        sp.Parameters.Refresh();
        const std::vector<std::pair<const char *, QVariant>> values{
            {"@STOKKODU", AKod},    {"@STOKADI", "Ad " + AKod}, {"@KISAADI", AKod},
            {"@TOPTANKDVID", kdv8}, {"@PERAKENDEKDVID", kdv18}, {"@DEPTNO", 3},
            {"@BIRIMID", adet},     {"@GRUPID", grup},          {"@FIYAT", 4.0}};
        for (const auto &[name, value] : values)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    QStringList Errors() {
        QStringList texts;
        for (const TPromptCall &c : prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox))
            texts << c.text;
        return texts;
    }
    // The error rows a procedure left, as "procedure: text".
    QStringList ErrorRows() {
        TQuery q(conn.get());
        q.SetSQL("SELECT ErrorProcedure, ErrorMessage FROM TBL_ERRORS ORDER BY ID");
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName("ErrorProcedure").AsString() + ": " +
                        q.FieldByName("ErrorMessage").AsString();
        return rows;
    }
};

// Two workstations load one stock; the first saves a change. The second's
// save is refused, naming the first user, and nothing of its edit is written
// (neither the record, nor what the card keeps with it, nor a change-log row);
// loaded again, its change goes through.
TEST_P(StokMainSave, AStockChangedOnAnotherWorkstationIsNotOverwritten) {
    const qint64 ayse = NewUser("AYSE", "Ayşe Yılmaz");
    const qint64 mehmet = NewUser("MEHMET", "Mehmet Kaya");
    std::unique_ptr<TConnection> other = db->Connect();
    conn->Session().UserID = int(ayse);
    other->Session().UserID = int(mehmet);
    for (const TCardKind *kind : {&kStokTanim, &kHizliStokTanim}) {
        SCOPED_TRACE(kind->Name);
        const qint64 id = NewStok(QStringLiteral("ORTAK%1").arg(kind == &kStokTanim ? 1 : 2));
        THolder<QWidget> first(kind->Open(*conn, id));
        THolder<QWidget> second(kind->Open(*other, id));
        ASSERT_EQ(kind->StokAdi(*second.Form)->text(), "Ad " + kind->StokKodu(*first.Form)->text());

        kind->StokAdi(*first.Form)->setText("Birinci Değişiklik");
        prompt.Scripted().ClearCalls();
        ASSERT_TRUE(kind->Save(*first.Form)) << Errors().join('\n').toStdString();
        const qint64 prices = CountRows(*conn, "TBL_STOK_FIYAT");
        const qint64 logs = CountRows(*conn, "TBL_LOG");

        kind->StokAdi(*second.Form)->setText("İkinci Değişiklik");
        kind->Fiyat(*second.Form)->SetValue(9);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(kind->Save(*second.Form));
        const QStringList errors = Errors();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(
            QStringLiteral("Stok Kaydedilemedi.!\r\nHata : Kayıt Siz Çağırdıktan Sonra Ayşe "
                           "Yılmaz Tarafından ")))
            << errors[0].toStdString();
        EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"STOKADI", "FIYAT", "ROWVERSION", "CHANGEUSERID"}),
                  QStringLiteral("Birinci Değişiklik|4|1|%1").arg(ayse));
        EXPECT_EQ(CountRows(*conn, "TBL_STOK_FIYAT"), prices);
        EXPECT_EQ(CountRows(*conn, "TBL_LOG"), logs);
        // The entries stay for the user to see against the stock loaded again.
        EXPECT_EQ(kind->StokAdi(*second.Form)->text(), QStringLiteral("İkinci Değişiklik"));

        kind->Reload(*second.Form, id);
        EXPECT_EQ(kind->StokAdi(*second.Form)->text(), QStringLiteral("Birinci Değişiklik"));
        kind->Fiyat(*second.Form)->SetValue(9);
        ASSERT_TRUE(kind->Save(*second.Form)) << Errors().join('\n').toStdString();
        EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"STOKADI", "FIYAT", "ROWVERSION", "CHANGEUSERID"}),
                  QStringLiteral("Birinci Değişiklik|9|2|%1").arg(mehmet));
    }
}

struct TRefusalCase {
    const char *Name;
    const TCardKind *Kind;
    bool Saved; // a stock already saved, or a new one
    // Empties what the database refuses, and maybe more the card checks itself.
    std::function<void(QWidget &)> Change;
    const char *Message;
};

// A blank code or name is refused by the database for every writer; both
// cards show its text alone in the error box, before their own checks and
// notes, and write nothing.
TEST_P(StokMainSave, TheDatabasesRefusalReachesBothCardsBeforeTheirOwnChecks) {
    using K = TCardKind;
    const qint64 saved = NewStok("KAYITLI");
    const std::vector<TRefusalCase> cases{
        {"stock card, new, no code", &kStokTanim, false,
         [](QWidget &c) { kStokTanim.StokKodu(c)->setText("  "); }, "Stok Kodu Boş Geçilemez.!"},
        {"stock card, new, no name before no group and the VAT note", &kStokTanim, false,
         [](QWidget &c) {
             auto &card = As<TfrmStokTanim>(c);
             card.edtStokAdi->setText(" ");
             card.edtGrupID->clear();
             card.edtPosKDV->setText("8");
         },
         "Stok Adı Boş Geçilemez.!"},
        {"stock card, saved, no name", &kStokTanim, true,
         [](QWidget &c) { kStokTanim.StokAdi(c)->clear(); }, "Stok Adı Boş Geçilemez.!"},
        {"quick card, new, no code before no group", &kHizliStokTanim, false,
         [](QWidget &c) {
             auto &card = As<TfrmHizliStokTanim>(c);
             card.edtStokKodu->clear();
             card.edtGrupID->clear();
         },
         "Stok Kodu Boş Geçilemez.!"},
        {"quick card, saved, no name", &kHizliStokTanim, true,
         [](QWidget &c) { kHizliStokTanim.StokAdi(c)->setText("   "); },
         "Stok Adı Boş Geçilemez.!"},
    };
    for (const TRefusalCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const K &kind = *c.Kind;
        THolder<QWidget> card(kind.Open(*conn, c.Saved ? saved : 0));
        if (!c.Saved) {
            if (c.Kind == &kStokTanim) {
                FillCommon(As<TfrmStokTanim>(*card.Form), "YENI");
                As<TfrmStokTanim>(*card.Form).edtPosKDV->setText("18");
            } else {
                FillCommon(As<TfrmHizliStokTanim>(*card.Form), "YENI");
            }
        }
        c.Change(*card.Form);
        conn->Exec("DELETE FROM TBL_ERRORS").finish();
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(kind.Save(*card.Form));
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(c.Message)});
        // Nothing before it: no note of the card, no other message.
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.Message)});
        EXPECT_TRUE(ErrorRows().isEmpty()) << "a typing slip is no error of the database";
        EXPECT_EQ(CountRows(*conn, "TBL_STOK_MAIN"), 1);
        EXPECT_EQ(Row("TBL_STOK_MAIN", saved, {"STOKKODU", "STOKADI", "ROWVERSION"}),
                  QStringLiteral("KAYITLI|Ad KAYITLI|0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StokMainSave, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
