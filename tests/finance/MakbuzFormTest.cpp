// The cheque and note receipt forms: a new receipt, the picker over what an
// operation takes with its open amounts, the guards while cheques are listed,
// the money side of the header, a save and a reload through the form.
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "finance/cheques/EvrakListValues.h"
#include "finance/cheques/EvrakLists.h"
#include "finance/cheques/MakbuzKayit.h"
#include "tests/finance/EvrakFormFixture.h"

#include <QComboBox>
#include <QKeyEvent>

namespace {
class MakbuzForm : public EvrakFormDb {
protected:
    static void Key(QWidget *AWidget, int AKey) {
        AWidget->setFocus();
        QKeyEvent key(QEvent::KeyPress, AKey, Qt::NoModifier);
        QCoreApplication::sendEvent(AWidget, &key);
    }
    // F10 in the grid with the picker answered by AAnswer.
    static void Pick(TfrmEvrakMakbuzKayit &AForm, TScriptedPrompt &APrompt,
                     TScriptedPrompt::TModalAnswer AAnswer, int ARow = 1) {
        APrompt.AnswerModal(std::move(AAnswer));
        AForm.iActiveRow = ARow;
        Key(AForm.grdMain, Qt::Key_F10);
    }
};

// A new receipt starts with "Ciro", today and the head-office cost centre;
// an operation needs choosing before cheques are picked, and "İade" and
// "İptal" need the account whose cheques alone they offer.
TEST_P(MakbuzForm, ANewReceiptAndWhatThePickerOffers) {
    std::vector<qint64> mine, theirs;
    EvrakDb::Voucher(CekFamily(), 21, cari1, QStringLiteral("A"), {"100", "200"}, &mine);
    EvrakDb::Voucher(CekFamily(), 21, cari2, QStringLiteral("B"), {"300"}, &theirs);
    auto &form = Open<TfrmCekMakbuzKayit>(QStringLiteral("frmCekMakbuzKayit"));
    EXPECT_EQ(form.cbxIslemTipi->currentIndex(), 1);
    EXPECT_EQ(form.cbxIslemTipi->currentText(), QStringLiteral("Ciro"));
    EXPECT_EQ(form.edtBelgeTarihi->Date(), QDate::currentDate());
    EXPECT_EQ(form.edtMasrafMerkezi->text(), QStringLiteral("GENEL"));
    EXPECT_TRUE(form.edtCariKodu->isEnabled());
    EXPECT_FALSE(form.edtKasaKodu->isEnabled());

    form.cbxIslemTipi->setCurrentIndex(0);
    prompt.Scripted().ClearCalls();
    form.PickEvrak();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("İşlem Tipi Seçimi Yapılmamış.!"));

    form.cbxIslemTipi->setCurrentIndex(2); // İade
    form.PickEvrak();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Cari Seçimi Yapılmamış.!"));
    form.edtCariID->setText(QString::number(cari1));
    form.edtCariKodu->setText(QStringLiteral("C1"));
    QStringList offered;
    Pick(form, prompt.Scripted(), [&](QDialog &d) {
        offered = Offered(d, "CEKNO");
        EXPECT_EQ(ListEvrakIslemTipi, 2);
        EXPECT_EQ(ListEvrakCariID, cari1);
        return Choose(d, "CEKNO", "A2");
    });
    EXPECT_EQ(offered, (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_EQ(form.grdMain->Cells(form.colNumara, 1), QStringLiteral("A2"));
    EXPECT_EQ(form.grdMain->Cells(form.colEvrakID, 1), QString::number(mine[1]));
    EXPECT_EQ(form.edtToplamTutar->Decimal().ToString(), D("200").ToString());
    // Several at once fill the rows from the cursor's down, over what stands
    // there; the totals and the average follow.
    Pick(form, prompt.Scripted(), [](QDialog &d) {
        return ChooseRows(d, "CEKNO", {QStringLiteral("A1"), QStringLiteral("A2")});
    });
    EXPECT_EQ(form.grdMain->Cells(form.colNumara, 1), QStringLiteral("A1"));
    EXPECT_EQ(form.grdMain->Cells(form.colNumara, 2), QStringLiteral("A2"));
    EXPECT_EQ(form.edtToplamTutar->Decimal().ToString(), D("300").ToString());
    // The picker's values are back at 0.
    EXPECT_EQ(ListEvrakIslemTipi, 0);
    EXPECT_EQ(ListEvrakCariID, 0);
    EXPECT_EQ(ListHareketTipID, 0);
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

// While cheques are listed the operation stays and, for the operations on an
// account's cheques, so does the account.
TEST_P(MakbuzForm, TheGuardsWhileChequesAreListed) {
    std::vector<qint64> lines;
    EvrakDb::Voucher(SenetFamily(), 60, cari1, QStringLiteral("S"), {"100"}, &lines);
    auto &form = Open<TfrmSenetMakbuzKayit>(QStringLiteral("frmSenetMakbuzKayit"));
    form.cbxIslemTipi->setCurrentIndex(2);
    form.edtCariID->setText(QString::number(cari1));
    form.edtCariKodu->setText(QStringLiteral("C1"));
    form.FillRows({lines[0]});
    ASSERT_TRUE(form.EvrakListed());
    prompt.Scripted().ClearCalls();
    form.cbxIslemTipiEnter();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Listede Senet Bilgisi Mevcut İken İşlem Tipi Değiştirilemez.!"));
    prompt.Scripted().ClearCalls();
    Key(form.edtCariKodu, Qt::Key_Delete);
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Listede Senet Bilgisi Mevcut İken Cari Bilgisi Değiştirilemez.!"));
    EXPECT_EQ(form.edtCariID->text(), QString::number(cari1));
    // An endorsement takes any account's notes: its account may change.
    auto &ciro = Open<TfrmSenetMakbuzKayit>(QStringLiteral("frmSenetMakbuzKayit"));
    ciro.FillRows({lines[0]});
    ciro.edtCariID->setText(QString::number(cari2));
    prompt.Scripted().ClearCalls();
    Key(ciro.edtCariKodu, Qt::Key_Delete);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    EXPECT_TRUE(ciro.edtCariID->text().isEmpty());
}

// The money side: for cheques a bank chosen empties the cash box and the
// reverse; for notes both may stand and the save refuses them.
TEST_P(MakbuzForm, TheCashBoxAndTheBankOfTheHeader) {
    auto &cek = Open<TfrmCekMakbuzKayit>(QStringLiteral("frmCekMakbuzKayit"));
    cek.cbxIslemTipi->setCurrentIndex(6);
    EXPECT_TRUE(cek.edtKasaKodu->isEnabled());
    EXPECT_TRUE(cek.edtBankaKodu->isEnabled());
    EXPECT_FALSE(cek.edtCariKodu->isEnabled());
    prompt.Scripted().AnswerModal([](QDialog &d) {
        // Registers are no cash box of a receipt.
        EXPECT_TRUE(Offered(d, "KASAKODU").contains(QStringLiteral("K1")));
        return Choose(d, "KASAKODU", "K1");
    });
    cek.edtKasaKodu->OpenLookup();
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "BANKAKODU", "B1"); });
    cek.edtBankaKodu->OpenLookup();
    EXPECT_EQ(cek.edtBankaID->text(), QString::number(banka1));
    EXPECT_TRUE(cek.edtKasaID->text().isEmpty());

    std::vector<qint64> lines;
    EvrakDb::Voucher(SenetFamily(), 60, cari1, QStringLiteral("S"), {"100"}, &lines);
    auto &senet = Open<TfrmSenetMakbuzKayit>(QStringLiteral("frmSenetMakbuzKayit"));
    senet.cbxIslemTipi->setCurrentIndex(6);
    senet.edtBelgeKodu->setText(QStringLiteral("M1"));
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "KASAKODU", "K1"); });
    senet.edtKasaKodu->OpenLookup();
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "BANKAKODU", "B1"); });
    senet.edtBankaKodu->OpenLookup();
    EXPECT_EQ(senet.edtKasaID->text(), QString::number(kasa1));
    senet.FillRows({lines[0]});
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(senet.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Banka yada Kasa'dan Yanlızca Biri Seçilmelidir.!"));
    Key(senet.edtBankaKodu, Qt::Key_Backspace);
    EXPECT_TRUE(senet.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(State(SenetFamily(), lines[0]), QStringLiteral("6/100"));
    ExpectBalance(TParaHesap::Kasa, kasa1, "100");
}

// A partial collection, then the collection of the rest: the picker puts
// what is still open into the row; the saved receipt reloaded shows its rows
// and saves again unchanged; a receipt of an operation that moves no money
// shows its cheques' amounts and saves again too.
TEST_P(MakbuzForm, ReceiptsSavedReloadedAndSavedAgain) {
    std::vector<qint64> lines;
    EvrakDb::Voucher(CekFamily(), 21, cari1, QStringLiteral("T"), {"1000", "500"}, &lines);
    auto &form = Open<TfrmCekMakbuzKayit>(QStringLiteral("frmCekMakbuzKayit"));
    form.edtBelgeKodu->setText(QStringLiteral("P1"));
    form.cbxIslemTipi->setCurrentIndex(10);
    form.edtKasaID->setText(QString::number(kasa1));
    form.FillRows({lines[0]});
    EXPECT_EQ(form.grdMain->Cells(form.colTutar, 1), QStringLiteral("1000"));
    EXPECT_FALSE(form.grdMain->IsColumnReadOnly(form.colTutar));
    ASSERT_TRUE(Type(form, form.colTutar, 1, QStringLiteral("400")));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(State(CekFamily(), lines[0]), QStringLiteral("10/400"));
    const QString first = form.edtID->text();
    ASSERT_FALSE(first.isEmpty());

    auto &rest = Open<TfrmCekMakbuzKayit>(QStringLiteral("frmCekMakbuzKayit"));
    rest.edtBelgeKodu->setText(QStringLiteral("P2"));
    rest.cbxIslemTipi->setCurrentIndex(10);
    rest.edtKasaID->setText(QString::number(kasa1));
    rest.FillRows({lines[0]});
    EXPECT_EQ(rest.grdMain->Cells(rest.colTutar, 1), QStringLiteral("600"));
    ASSERT_TRUE(rest.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(State(CekFamily(), lines[0]), QStringLiteral("10/1000"));

    // The first receipt loaded and saved again as it is.
    form.edtID->clear();
    form.edtID->setText(first);
    EXPECT_EQ(form.cbxIslemTipi->currentIndex(), 10);
    EXPECT_EQ(form.edtKasaID->text(), QString::number(kasa1));
    EXPECT_EQ(form.grdMain->Cells(form.colTutar, 1), QStringLiteral("400"));
    EXPECT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(State(CekFamily(), lines[0]), QStringLiteral("10/1000"));

    auto &ciro = Open<TfrmCekMakbuzKayit>(QStringLiteral("frmCekMakbuzKayit"));
    ciro.edtBelgeKodu->setText(QStringLiteral("C1"));
    ciro.edtCariID->setText(QString::number(cari2));
    ciro.FillRows({lines[1]});
    ASSERT_TRUE(ciro.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(State(CekFamily(), lines[1]), QStringLiteral("1/0"));
    EXPECT_EQ(ciro.grdMain->Cells(ciro.colTutar, 1), QStringLiteral("500"));
    EXPECT_TRUE(ciro.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(CariStored(cari2).ToString(), D("500").ToString());

    // Deleted, each cheque returns to what it was before.
    prompt.Scripted().AnswerQuestion(true);
    ciro.btnDeleteClick();
    EXPECT_EQ(State(CekFamily(), lines[1]), QStringLiteral("0/0"));
    EXPECT_EQ(CariStored(cari2).ToString(), D("0").ToString());
    ExpectBalancesKept();
    ExpectMovedAmountsKept(CekFamily());
}

// The own-cheque payments filter the picker by due dates and bank (F10 shows
// the panel, Esc hides it and keeps the list); other operations have none.
TEST_P(MakbuzForm, ThePaymentPickerFiltersByDueDateAndBank) {
    std::vector<qint64> lines;
    const QDate today = QDate::currentDate();
    const qint64 fis = EvrakDb::Voucher(CekFamily(), 22, cari2, QStringLiteral("O"), {}, nullptr);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("1"), today.startOfDay(), "10", banka1);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("2"), today.addDays(40).startOfDay(), "20",
                  banka1);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("3"), today.startOfDay(), "30", banka2);
    for (const int code : {7, 11, 6}) {
        SCOPED_TRACE(code);
        ListEvrakIslemTipi = code;
        TfrmlstCek list(true, nullptr, conn.get());
        list.EnsureCreated();
        QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        QCoreApplication::sendEvent(list.grdList, &f10);
        if (code == 6) {
            EXPECT_TRUE(list.pnlBanka->isHidden());
            continue;
        }
        EXPECT_FALSE(list.pnlBanka->isHidden());
        EXPECT_EQ(Offered(list, "CEKNO"), (QStringList{"1", "3", "2"})); // by due date
        list.edtBankaID->setText(QString::number(banka1));
        list.btnFiltreleClick();
        EXPECT_EQ(Offered(list, "CEKNO"), QStringList{QStringLiteral("1")});
        list.btnTemizleClick();
        EXPECT_EQ(Offered(list, "CEKNO").size(), 3);
        QCoreApplication::sendEvent(list.grdList, &f10);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(list.grdList, &esc);
        EXPECT_TRUE(list.pnlBanka->isHidden());
        EXPECT_EQ(list.result(), 0);
    }
    ListEvrakIslemTipi = 0;
}

INSTANTIATE_TEST_SUITE_P(Backends, MakbuzForm, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
