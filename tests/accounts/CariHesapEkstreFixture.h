#pragma once
// The statement over a small ledger, for the tests of the statement and of
// its letter.
#include "accounts/db/CariHareketDatabase.h"
#include "accounts/reports/CariHesapEkstreRapor.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/DateEdit.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

namespace {
TDecimal D(const char *AText) {
    return *TDecimal::Parse(QLatin1String(AText));
}
QString Amount(const QVariant &AValue) {
    return TField(AValue).AsDecimal().Normalised().ToString();
}
QDateTime At(int AMonth, int ADay, int AHour = 0, int AMinute = 0) {
    return QDateTime(QDate(2026, AMonth, ADay), QTime(AHour, AMinute));
}

// Yılmaz Gıda: 1000 debit and 300 credit in January, before the period; in
// February 200 (due in 30 days, cost centre 5), a credit of 150 and 100 late
// on the last day (due in 30 days); March is after the period. The other
// account's movement is in the period.
class CariHesapEkstre : public CariMainDb {
protected:
    void SetUp() override {
        CariMainDb::SetUp();
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        cari = NewCari("C001", "Yılmaz Gıda");
        const qint64 diger = NewCari("C002", "Kaya Ticaret");
        // The cost centre 5 that the February sale names.
        conn->Exec("INSERT INTO TBL_MASRAF_MERKEZI (ID, ACIKLAMA) VALUES (5, 'SATIŞ')").finish();
        PostCariHareket(*conn,
                        {Row(cari, 1, At(1, 10), "1000", "0"), Row(cari, 2, At(1, 20), "0", "300"),
                         Row(cari, 3, At(2, 1), "200", "0", At(3, 3), 5),
                         Row(cari, 4, At(2, 15, 9), "0", "150"),
                         Row(cari, 5, At(2, 28, 23, 30), "100", "0", At(3, 30, 23, 30)),
                         Row(cari, 6, At(3, 1), "999", "0"), Row(diger, 7, At(2, 10), "55", "0")});
    }
    void TearDown() override { Hooks().Mail.SendFile = nullptr; }

    TCariHareketRow Row(qint64 ACari, qint64 ABelge, const QDateTime &AAt, const char *ABorc,
                        const char *AAlacak, const QDateTime &AVade = QDateTime(),
                        int AMasraf = 0) {
        TCariHareketRow r;
        r.CariID = ACari;
        r.HareketTipID = 2;
        r.BelgeID = ABelge;
        r.BelgeKodu = QStringLiteral("B%1").arg(ABelge);
        r.BelgeTarihi = AAt;
        if (AVade.isValid())
            r.VadeTarihi = AVade;
        if (AMasraf)
            r.MasrafMerkeziID = AMasraf;
        r.Borc = D(ABorc);
        r.Alacak = D(AAlacak);
        return r;
    }

    std::unique_ptr<TStoredProc> Statement(int AVadeTip, int AMasraf = 0) {
        TCariValues values{{"@CARIID", cari},
                           {"@ILKTARIH", At(2, 1)},
                           {"@SONTARIH", At(2, 28)},
                           {"@VADEORTTIP", AVadeTip}};
        if (AMasraf)
            values.push_back({"@MASRAFMERKEZIID", AMasraf});
        return Open("SP_CARI_HESAP_EKSTRE_REPORT;1", values);
    }

    // The statement of February, run from the form.
    TfrmCariHesapEkstreRapor *Run() {
        auto *form = new TfrmCariHesapEkstreRapor(nullptr, conn.get());
        form->edtCariID->setText(QString::number(cari));
        form->edtCariAdi->setText("Yılmaz Gıda");
        form->edtIlkTarih->SetDate(QDate(2026, 2, 1));
        form->edtSonTarih->SetDate(QDate(2026, 2, 28));
        EXPECT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
        return form;
    }
    static void Close(QPointer<TfrmCariHesapEkstreRapor> &AForm) {
        if (AForm)
            AForm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete AForm.data();
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    qint64 cari = 0;
};

} // namespace
