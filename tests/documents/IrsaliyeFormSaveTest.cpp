// The waybill form's save offscreen with the scripted prompt, on both
// databases: its two roads by the status as loaded and as chosen, with the
// special right, an authorised user's password or neither; the failure
// messages of each step with nothing left behind; and what follows a save.
#include "core/catalogue/AuthorizedPassword.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/documents/IrsaliyeFormFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>

namespace {
const QString kInfo = QStringLiteral("Bilgi.!\r\n\r\nDurum Bilgisinin Değiştirilmesi "
                                     "Sırasında\r\n\r\nDiğer Değişiklikler Kayıt Edilmez.!");
const QString kNoRight = QStringLiteral("İrsaliye Durum Değiştirme Yetkiniz Yok.!");

class IrsaliyeFormSave : public IrsaliyeFormDb {
protected:
    // A stored waybill of the fixture, loaded with the status ALetter.
    qint64 StoredWaybill(F &AForm, const QString &AKod, const char *ALetter) {
        Fill(AForm, AKod, {{parca, "2", "10"}, {tartili, "1", "5"}});
        EXPECT_TRUE(AForm.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        const qint64 id = SavedID(AKod);
        conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_MAIN SET DURUMU = ? WHERE ID = ?"),
                    {QString::fromLatin1(ALetter), id});
        AForm.Clear();
        AForm.edtID->setText(QString::number(id));
        return id;
    }
    QString Aciklama(qint64 AID) const {
        return Scalar(QStringLiteral("SELECT ACIKLAMA FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {AID})
            .AsString();
    }
};

// Loaded and chosen status decide the road: the same status saves the whole
// waybill; a change stores the status alone (the description typed with it
// is lost), after the special right or an authorised user's password; a
// refused password stores nothing and keeps the choice on the screen.
TEST_P(IrsaliyeFormSave, TheStatusDecidesTheRoad) {
    enum class TRight { Held, Password, Refused };
    struct TCase {
        const char *Name;
        const char *Loaded;
        int Chosen;
        TRight Right;
        const char *Stored; // DURUMU afterwards
        bool WholeSave;     // the description stored
        bool PasswordAsked;
        QString Message; // the last message; empty: none
    };
    const std::vector<TCase> cases{
        {"open stays open", "A", 0, TRight::Refused, "A", true, false, QString()},
        {"open cancelled with the right", "A", 2, TRight::Held, "I", false, false, kInfo},
        {"open cancelled by password", "A", 2, TRight::Password, "I", false, true, kInfo},
        {"open cancelled, password refused", "A", 2, TRight::Refused, "A", false, true, kNoRight},
        {"cancelled reopened with the right", "I", 0, TRight::Held, "A", false, false, kInfo},
        {"cancelled reopened by password", "I", 0, TRight::Password, "A", false, true, kInfo},
        {"cancelled reopened, password refused", "I", 0, TRight::Refused, "I", false, true,
         kNoRight},
    };
    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        GrantSpecial("IRSALIYEDURUMYETKI", c.Right == TRight::Held ? "1" : "0");
        F &form = Open(8);
        const qint64 id = StoredWaybill(form, QStringLiteral("Y-%1").arg(++n), c.Loaded);
        ASSERT_EQ(form.LoadedDurum(), IrsaliyeDurumOf(QLatin1String(c.Loaded)));
        form.cbxDurumu->setCurrentIndex(c.Chosen);
        form.mMoAciklama->setPlainText(QStringLiteral("değişti"));
        TAuthorizedPasswordScope password(
            [&c](const QString &) { return c.Right == TRight::Password; });
        prompt.Scripted().ClearCalls();
        const bool saved = form.btnSaveClick();
        EXPECT_EQ(saved, QLatin1String(c.Stored) != QLatin1String(c.Loaded) || c.WholeSave);
        EXPECT_EQ(Durumu(id), QLatin1String(c.Stored));
        EXPECT_EQ(Aciklama(id), c.WholeSave ? QStringLiteral("değişti") : QString());
        EXPECT_EQ(password.Asked().size(), c.PasswordAsked ? 1u : 0u);
        if (c.PasswordAsked)
            EXPECT_EQ(password.Asked().front(), QStringLiteral("IRSALIYEDURUMYETKI"));
        if (c.Message.isEmpty())
            EXPECT_FALSE(prompt.Scripted().Contains(kInfo));
        else
            EXPECT_TRUE(prompt.Scripted().Contains(c.Message))
                << prompt.Scripted().Messages().join('\n').toStdString();
        if (saved) {
            // The stored waybill is shown again, its status now the loaded one.
            EXPECT_EQ(form.edtID->text(), QString::number(id));
            EXPECT_EQ(form.LoadedDurum(), IrsaliyeDurumOf(QLatin1String(c.Stored)));
        } else {
            EXPECT_EQ(form.cbxDurumu->currentIndex(), c.Chosen);
        }
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_DETAY WHERE "
                                       "BELGEID = ?"),
                        {id}),
                  2);
        delete &form;
    }
}

// Every step's failure rolls the whole save back and says which step failed
// in the system's words.
TEST_P(IrsaliyeFormSave, EachFailureNamesItsStepAndLeavesNothing) {
    const QString fails = TFailingProcedure::Text();
    struct TCase {
        const char *Name;
        const char *Procedure;
        int Nth;
        std::function<void(F &)> Setup;
        QString Text;
    };
    const std::vector<TCase> cases{
        {"header", "SP_IRSALIYE_MAIN_INSERT", 1, [](F &) {},
         "İrsaliye Üst Bilgisi Kaydedilemedi.!\r\nHata : " + fails},
        {"second line", "SP_IRSALIYE_DETAY_INSERT", 2, [](F &) {},
         "2 Nolu Satırda S002 Kodlu Stokta Hata Oluştu.!\r\nHata : " + fails},
        {"conversion links", "SP_DONUSUM_MAIN_INSERT", 1,
         [](F &f) { FillDonusumRec(f.fDonusumRec, QStringLiteral("SI"), QStringLiteral("41")); },
         "Dönüşüm İşlemi Sırasında Hata Oluştu.!\r\nHata : " + fails},
        {"request link", "SP_IRSALIYE_TALEP_DONUSUM_INSERT", 1,
         [](F &f) {
             f.edtTalepID->setText(QStringLiteral("5"));
             f.edtTalepID->setProperty("Tag", 2);
         },
         "Talep Kaydı Sırasında Hata Oluştu.!\r\nHata : " + fails},
        {"change log", "SP_LOG_INSERT", 1, [](F &) {}, "Log Kayıt Hata : " + fails},
        {"return request", "SP_TALEP_IADE_UPDATE", 1,
         [](F &f) {
             f.fTalepIadeID = QStringLiteral("9");
             f.fTalepIadeBelgeTip = QStringLiteral("I");
         },
         "İade Talep Belge ID Update Sırasında Hata Oluştu.!\r\nHata : " + fails},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = Open(7);
        Fill(form, QStringLiteral("H-1"), {{parca, "2", "10"}, {tartili, "1", "5"}});
        c.Setup(form);
        TFailingProcedure failing(QLatin1String(c.Procedure), c.Nth);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(prompt.Scripted().LastMessage().toStdString(), c.Text.toStdString());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_MAIN")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_DETAY")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_TALEP_DONUSUM")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_TALEP_MAIN WHERE "
                                       "IADEBELGEID IS NOT NULL")),
                  0);
        // The screen stays as the user left it: a second try inserts again.
        EXPECT_TRUE(form.edtID->text().isEmpty());
        EXPECT_EQ(form.grdMain->Cells(F::colStokKodu, 2), QStringLiteral("S002"));
        delete &form;
    }

    // The status alone: its update refused leaves the stored status.
    GrantSpecial("IRSALIYEDURUMYETKI", "1");
    F &form = Open(7);
    const qint64 id = StoredWaybill(form, QStringLiteral("H-2"), "A");
    form.cbxDurumu->setCurrentIndex(2);
    TFailingProcedure failing(QStringLiteral("SP_IRSALIYE_MAIN_DURUM_UPDATE"), 1);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Durum Bilgisi Değiştirilemedi.!\r\nHata : ") + fails);
    EXPECT_EQ(Durumu(id), QStringLiteral("A"));
}

// After the save: the waybill reloaded from the database (a new one without
// a status stored open, its lines with the row numbers), or a new empty
// waybill with KAYITSONRASIYENIKAYIT "1"; a request link goes with it.
TEST_P(IrsaliyeFormSave, AfterTheSaveTheWaybillIsReloadedOrANewOneStarts) {
    for (const bool yeni : {false, true}) {
        SCOPED_TRACE(yeni);
        SetSetting("KAYITSONRASIYENIKAYIT", yeni ? QStringLiteral("1") : QStringLiteral("0"));
        F &form = Open(8);
        const QString kod = yeni ? QStringLiteral("N-1") : QStringLiteral("N-0");
        Fill(form, kod, {{parca, "2", "10"}, {tartili, "1", "5"}});
        form.cbxBozuk->setCurrentIndex(1);
        form.edtAkaryakitFisNo->setText(QStringLiteral("AF-7"));
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        const qint64 id = SavedID(kod);
        ASSERT_GT(id, 0);
        EXPECT_EQ(Durumu(id), QStringLiteral("A"));
        EXPECT_TRUE(
            Scalar(QStringLiteral("SELECT ISBOZUK FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {id})
                .AsBoolean());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT KALEMNO FROM TBL_IRSALIYE_DETAY WHERE BELGEID = ? "
                                        "AND STOKID = ?"),
                         {id, tartili})
                      .AsInteger(),
                  2);
        if (yeni) {
            EXPECT_TRUE(form.edtID->text().isEmpty());
            EXPECT_TRUE(form.grdMain->Cells(F::colStokKodu, 1).isEmpty());
        } else {
            EXPECT_EQ(form.edtID->text(), QString::number(id));
            EXPECT_EQ(form.edtAkaryakitFisNo->text(), QStringLiteral("AF-7"));
            EXPECT_EQ(form.cbxBozuk->currentIndex(), 1);
            EXPECT_EQ(form.grdMain->Cells(F::colStokKodu, 2), QStringLiteral("S002"));
        }
        delete &form;
    }
}

// A waybill that settles a return request marks the request of its kind
// (a waybill request for "I", an invoice request otherwise) with its ID.
TEST_P(IrsaliyeFormSave, AReturnWaybillMarksTheRequestOfItsKind) {
    const QDateTime day(QDate(2026, 3, 1), QTime(0, 0));
    conn->Write(QStringLiteral("INSERT INTO TBL_IRSALIYE_TALEP_MAIN (BELGEKODU, BELGETARIHI) "
                               "VALUES ('T-1', ?)"),
                {day});
    conn->Write(QStringLiteral("INSERT INTO TBL_FATURA_TALEP_MAIN (BELGETARIHI) VALUES (?)"),
                {day});
    const qint64 irsTalep =
        Scalar(QStringLiteral("SELECT MAX(ID) FROM TBL_IRSALIYE_TALEP_MAIN")).AsLargeInt();
    const qint64 fatTalep =
        Scalar(QStringLiteral("SELECT MAX(ID) FROM TBL_FATURA_TALEP_MAIN")).AsLargeInt();
    for (const auto &[tip, table, talep] : {std::tuple{"I", "TBL_IRSALIYE_TALEP_MAIN", irsTalep},
                                            std::tuple{"F", "TBL_FATURA_TALEP_MAIN", fatTalep}}) {
        SCOPED_TRACE(tip);
        F &form = Open(9);
        const QString kod = QStringLiteral("R-%1").arg(QLatin1String(tip));
        Fill(form, kod, {{parca, "1", "10"}});
        form.fTalepIadeID = QString::number(talep);
        form.fTalepIadeBelgeTip = QLatin1String(tip);
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        const TDataSet mark =
            QueryToDataSet(*conn,
                           QStringLiteral("SELECT IADETIP, IADEBELGEID FROM %1 WHERE ID = ?")
                               .arg(QLatin1String(table)),
                           {talep});
        EXPECT_EQ(mark.Value(0, QStringLiteral("IADETIP")).AsString().trimmed(),
                  QStringLiteral("I"));
        EXPECT_EQ(mark.Value(0, QStringLiteral("IADEBELGEID")).AsLargeInt(), SavedID(kod));
        // A new waybill forgets the request it settled.
        form.Clear();
        EXPECT_TRUE(form.fTalepIadeID.isEmpty());
        delete &form;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeFormSave, ::testing::ValuesIn(TestBackends()),
                         [](const auto &AInfo) { return BackendName(AInfo.param); });
} // namespace
