// The cheque and note voucher forms: a new voucher's defaults and its line
// arithmetic, the own cheques' bank and numbers, the row copy and the apply
// to the rows below, a moved cheque refused through the form, the limit check
// after a save, the note family's currency amounts, the F11 picker and the
// line pictures.
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "finance/cheques/EvrakFisKayit.h"
#include "finance/cheques/EvrakListValues.h"
#include "finance/cheques/EvrakPopups.h"
#include "tests/finance/EvrakFormFixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {
using F = TfrmEvrakFisKayit;

class EvrakFisForm : public EvrakFormDb {
protected:
    template <typename TForm>
    TForm &NewVoucher(const char *AName, const QString &AKodu, qint64 ACari) {
        TForm &form = Open<TForm>(QLatin1String(AName));
        form.edtBelgeKodu->setText(AKodu);
        form.edtCariID->setText(QString::number(ACari));
        return form;
    }
    static void EnterLine(F &AForm, int ARow, const QString &ANo, const QString &AVade,
                          const QString &ATutar) {
        ASSERT_TRUE(Type(AForm, AForm.colNumara, ARow, ANo));
        ASSERT_TRUE(Type(AForm, AForm.colVade, ARow, AVade));
        ASSERT_TRUE(Type(AForm, AForm.colTutar, ARow, ATutar));
    }
    static QString Day(int ADays) {
        return QDate::currentDate().addDays(ADays).toString("dd.MM.yyyy");
    }
    static void Key(QWidget *AWidget, int AKey) {
        AWidget->setFocus();
        QKeyEvent key(QEvent::KeyPress, AKey, Qt::NoModifier);
        QCoreApplication::sendEvent(AWidget, &key);
    }
};

// A new customer voucher starts today in the lira with the head-office cost
// centre and "Firma Çeki" ticked; the due days are the master value, the
// voucher's date moves every due date, the average weighs the amounts, a row
// without a number stays out, and the save posts the account.
TEST_P(EvrakFisForm, ANewVoucherItsArithmeticAndItsSave) {
    auto &form =
        NewVoucher<TfrmCekFisKayitMusteri>("frmCekFisKayitMusteri", QStringLiteral("B1"), cari1);
    EXPECT_EQ(form.edtBelgeTarihi->Date(), QDate::currentDate());
    EXPECT_EQ(form.edtDovizAdi->text(), QStringLiteral("TÜRK LİRASI"));
    EXPECT_EQ(form.edtDovizKuru->Decimal().ToString(), D("1").ToString());
    EXPECT_EQ(form.edtMasrafMerkezi->text(), QStringLiteral("GENEL"));
    ASSERT_NE(form.chkFirmaCeki, nullptr);
    EXPECT_TRUE(form.chkFirmaCeki->isChecked());
    EXPECT_FALSE(form.chkFirmaCeki->isHidden());

    EnterLine(form, 1, QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("1000"));
    EnterLine(form, 2, QStringLiteral("A2"), QStringLiteral("30"), QStringLiteral("3000"));
    ASSERT_TRUE(Type(form, form.colTutar, 3, QStringLiteral("500")));
    EXPECT_EQ(form.grdMain->Cells(form.colVadeTarihi, 1), Day(10));
    EXPECT_EQ(form.grdMain->Cells(form.colTutar, 2), QStringLiteral("3000"));
    EXPECT_EQ(form.edtToplamTutar->Decimal().ToString(), D("4000").ToString());
    EXPECT_EQ(form.edtVadeOrtGunu->Decimal().ToString(), QStringLiteral("25"));
    EXPECT_EQ(form.edtVadeOrt->Date(), QDate::currentDate().addDays(25));
    // A due date typed: its days follow.
    ASSERT_TRUE(Type(form, form.colVadeTarihi, 1, Day(11)));
    EXPECT_EQ(form.grdMain->Cells(form.colVade, 1), QStringLiteral("11"));

    form.edtBelgeTarihi->SetDate(QDate::currentDate().addDays(5));
    form.edtBelgeTarihiExit();
    EXPECT_EQ(form.grdMain->Cells(form.colVadeTarihi, 1), Day(16));
    EXPECT_EQ(form.grdMain->Cells(form.colVadeTarihi, 2), Day(35));
    EXPECT_EQ(form.grdMain->Cells(form.colVade, 2), QStringLiteral("30"));

    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_FALSE(form.edtID->text().isEmpty());
    EXPECT_EQ(Column(QStringLiteral("SELECT COUNT(*) FROM TBL_CEK_DETAY")).value(0),
              QStringLiteral("2"));
    EXPECT_EQ(Column(QStringLiteral("SELECT VADEORTALAMAGUNU FROM TBL_CEK_MAIN")).value(0),
              QStringLiteral("25"));
    EXPECT_EQ(CariStored(cari1).ToString(), D("-4000").ToString());
    // No question about printing: the voucher never asks.
    EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).empty());
    // The own-cheque voucher has no "Firma Çeki".
    auto &firma = Open<TfrmCekFisKayitFirma>(QStringLiteral("frmCekFisKayitFirma"));
    EXPECT_TRUE(firma.chkFirmaCeki->isHidden());
}

// F10 on an own-cheque voucher takes the bank account into the active row
// with its next number: the account's greatest own number plus 1, none when
// a stored number holds a letter. A customer voucher's F10 opens nothing.
TEST_P(EvrakFisForm, OwnChequesTakeTheirBankAndItsNextNumber) {
    EvrakDb::Voucher(CekFamily(), 22, cari2, QStringLiteral("OLD"), {}, nullptr);
    const qint64 old = Column(QStringLiteral("SELECT ID FROM TBL_CEK_MAIN")).value(0).toLongLong();
    EvrakDb::Line(CekFamily(), old, QStringLiteral("42"), EvrakDb::Day(6, 1), "10", banka1);
    EvrakDb::Line(CekFamily(), old, QStringLiteral("12A"), EvrakDb::Day(6, 1), "10", banka2);

    auto &form =
        NewVoucher<TfrmCekFisKayitFirma>("frmCekFisKayitFirma", QStringLiteral("F1"), cari2);
    form.iActiveRow = 1;
    form.grdMain->SelectCell(form.colBanka, 1);
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "BANKAKODU", "B1"); });
    Key(form.grdMain, Qt::Key_F10);
    EXPECT_EQ(form.grdMain->Cells(form.colBanka, 1), QStringLiteral("B1 BANKASI"));
    EXPECT_EQ(form.grdMain->Cells(form.colHesapNo, 1), QStringLiteral("123"));
    EXPECT_EQ(form.grdMain->Cells(form.colBankaID, 1), QString::number(banka1));
    EXPECT_EQ(form.grdMain->Cells(form.colNumara, 1), QStringLiteral("43"));

    form.iActiveRow = 2;
    prompt.Scripted().ClearCalls();
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "BANKAKODU", "B2"); });
    form.BankaListClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Çek Numarası Otomatik Getirilemiyor. Geriye Dönük İçinde Harf Geçen "
                             "Bir Çek Kaydedilmiş Olabilir.!"));
    EXPECT_TRUE(form.grdMain->Cells(form.colNumara, 2).isEmpty());
    EXPECT_EQ(form.grdMain->Cells(form.colBankaID, 2), QString::number(banka2));

    auto &musteri =
        NewVoucher<TfrmCekFisKayitMusteri>("frmCekFisKayitMusteri", QStringLiteral("M1"), cari1);
    const size_t modals = prompt.Scripted().ModalCalls().size();
    Key(musteri.grdMain, Qt::Key_F10);
    EXPECT_EQ(prompt.Scripted().ModalCalls().size(), modals);
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

// "Üst Satırı Kopyala" makes the next cheque of the row above, 30 days later;
// "Alt Satırlara Uygula" writes a row's note into the rows below that have a
// number and does nothing in the due-date column.
TEST_P(EvrakFisForm, TheRowCopyAndTheApplyToTheRowsBelow) {
    auto &form =
        NewVoucher<TfrmCekFisKayitMusteri>("frmCekFisKayitMusteri", QStringLiteral("K1"), cari1);
    EnterLine(form, 1, QStringLiteral("0045"), QStringLiteral("10"), QStringLiteral("250"));
    ASSERT_TRUE(Type(form, form.colBanka, 1, QStringLiteral("ZİRAAT")));
    form.grdMain->SelectCell(form.colNumara, 2);
    form.UstSatiriKopyalaClick();
    EXPECT_EQ(form.grdMain->Cells(form.colNumara, 2), QStringLiteral("46"));
    EXPECT_EQ(form.grdMain->Cells(form.colVadeTarihi, 2), Day(40));
    EXPECT_EQ(form.grdMain->Cells(form.colVade, 2), QStringLiteral("40"));
    EXPECT_EQ(form.grdMain->Cells(form.colBanka, 2), QStringLiteral("ZİRAAT"));
    EXPECT_TRUE(form.grdMain->Cells(2, 2).isEmpty());

    ASSERT_TRUE(Type(form, form.colAciklama, 1, QStringLiteral("ilk")));
    form.grdMain->SelectCell(form.colVadeTarihi, 1);
    form.AltSatirlaraUygulaClick();
    EXPECT_EQ(form.grdMain->Cells(form.colVadeTarihi, 2), Day(40));
    form.grdMain->SelectCell(form.colAciklama, 1);
    form.AltSatirlaraUygulaClick();
    EXPECT_EQ(form.grdMain->Cells(form.colAciklama, 2), QStringLiteral("ilk"));
    EXPECT_TRUE(form.grdMain->Cells(form.colAciklama, 3).isEmpty());
}

// A cheque a receipt moved: changing it through the form fails in the row's
// words and keeps what is stored; the voucher cannot be deleted.
TEST_P(EvrakFisForm, AMovedChequeIsRefusedThroughTheForm) {
    std::vector<qint64> lines;
    const qint64 fis =
        EvrakDb::Voucher(CekFamily(), 21, cari1, QStringLiteral("V"), {"100", "50"}, &lines);
    Makbuz(CekFamily(), 1, {cari2, 0, 0}, {{lines[0], "0"}});
    auto &form = Open<TfrmCekFisKayitMusteri>(QStringLiteral("frmCekFisKayitMusteri"));
    form.edtID->setText(QString::number(fis));
    ASSERT_EQ(form.grdMain->Cells(form.colNumara, 1), QStringLiteral("V1"));
    ASSERT_TRUE(Type(form, form.colTutar, 1, QStringLiteral("90")));
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("1 Nolu Satırda V1 Nolu Çekde Hata Oluştu.!\r\nHata : V1 Nolu Çek "
                             "Makbuz İşlemi Görmüş; Değiştirilemez.!"));
    EXPECT_EQ(CariStored(cari1).ToString(), D("-150").ToString());
    // Saved again as it is, the voucher goes through.
    ASSERT_TRUE(Type(form, form.colTutar, 1, QStringLiteral("100")));
    ASSERT_TRUE(Type(form, form.colAciklama, 2, QStringLiteral("yeni not")));
    EXPECT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    prompt.Scripted().ClearCalls();
    prompt.Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Kayıt Silinemedi.!\r\nHata : V1 Nolu Çek Makbuz İşlemi Görmüş; "
                             "Bordro Silinemez.!"));
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CEK_DETAY")), 2);
}

// With a monthly limit, an own-cheque voucher that takes a month over it
// warns after its save and shows the months in the limit window; without a
// limit nothing is checked.
TEST_P(EvrakFisForm, TheOwnChequeLimitIsCheckedAfterTheSave) {
    for (const char *limit : {"0", "1000"}) {
        SCOPED_TRACE(limit);
        SetSetting("CEKLIMITIAY", QLatin1String(limit));
        auto &form = NewVoucher<TfrmCekFisKayitFirma>("frmCekFisKayitFirma",
                                                      QStringLiteral("L%1").arg(limit), cari2);
        EnterLine(form, 1, QStringLiteral("%1").arg(limit) + QStringLiteral("7"),
                  QStringLiteral("5"), QStringLiteral("800"));
        EnterLine(form, 2, QStringLiteral("%1").arg(limit) + QStringLiteral("8"),
                  QStringLiteral("6"), QStringLiteral("700"));
        for (int row : {1, 2}) {
            form.grdMain->SetCells(form.colBankaID, row, QString::number(banka1));
            form.grdMain->SetCells(form.colBanka, row, QStringLiteral("B1 BANKASI"));
        }
        QString caption;
        QStringList months;
        if (QLatin1String(limit) != QLatin1String("0"))
            prompt.Scripted().AnswerModal([&](QDialog &d) {
                caption = d.windowTitle();
                auto *popup = qobject_cast<TfrmCekLimitRaporu *>(&d);
                if (popup)
                    for (int r = 0; r < popup->grdListDBTableView1->RowCount(); ++r)
                        months << popup->grdListDBTableView1->Model()->Value(r, "TARIH").toString();
                return int(QDialog::Accepted);
            });
        prompt.Scripted().ClearCalls();
        ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
        const bool checked = QLatin1String(limit) == QLatin1String("1000");
        EXPECT_EQ(prompt.Scripted().Contains(QStringLiteral("Çek Limit Aşımı")), checked);
        if (checked) {
            EXPECT_EQ(caption, QStringLiteral("Çek Limit Raporu [Çek Limiti = 1.000,00]"));
            EXPECT_EQ(months.size(), 1);
        }
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    }
}

// A note voucher: the line takes the header's rate and shows its currency
// amount to two decimals; "Alt Satırlara Uygula" copies the guarantor.
TEST_P(EvrakFisForm, ANoteVoucherKeepsItsCurrencyAmountAndGuarantor) {
    auto &form =
        NewVoucher<TfrmSenetFisKayitGiris>("frmSenetFisKayitGiris", QStringLiteral("S1"), cari1);
    form.edtDovizKuru->SetDecimal(D("3"));
    EnterLine(form, 1, QStringLiteral("N1"), QStringLiteral("30"), QStringLiteral("100"));
    EnterLine(form, 2, QStringLiteral("N2"), QStringLiteral("60"), QStringLiteral("20"));
    EXPECT_EQ(form.grdMain->Cells(form.colDovizTutari, 1), QStringLiteral("33,33"));
    ASSERT_TRUE(Type(form, form.colBanka, 1, QStringLiteral("Ali Veli")));
    form.grdMain->SelectCell(form.colBanka, 1);
    form.AltSatirlaraUygulaClick();
    EXPECT_EQ(form.grdMain->Cells(form.colBanka, 2), QStringLiteral("Ali Veli"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(
        D(qPrintable(Column(QStringLiteral("SELECT DOVIZTUTARI FROM TBL_SENET_DETAY ORDER BY ID"))
                         .value(0)))
            .ToString(),
        D("33.33").ToString());
    EXPECT_EQ(Column(QStringLiteral("SELECT KEFIL FROM TBL_SENET_DETAY ORDER BY ID")).value(1),
              QStringLiteral("Ali Veli"));
    EXPECT_EQ(CariStored(cari1).ToString(), D("-120").ToString());
}

// F11 in the code opens the picker over every cheque of the voucher's type
// and loads the chosen cheque's voucher; the picker's values go back to 0.
TEST_P(EvrakFisForm, F11InTheCodeLoadsACheque_sVoucher) {
    std::vector<qint64> lines;
    const qint64 fis =
        EvrakDb::Voucher(CekFamily(), 21, cari1, QStringLiteral("P"), {"10", "20"}, &lines);
    EvrakDb::Voucher(CekFamily(), 22, cari2, QStringLiteral("O"), {"30"}, nullptr, banka1);
    auto &form = Open<TfrmCekFisKayitMusteri>(QStringLiteral("frmCekFisKayitMusteri"));
    QStringList offered;
    prompt.Scripted().AnswerModal([&](QDialog &d) {
        offered = Offered(d, "CEKNO");
        return Choose(d, "CEKNO", "P2");
    });
    Key(form.edtBelgeKodu, Qt::Key_F11);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_EQ(form.edtID->text(), QString::number(fis));
    EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("P"));
    EXPECT_EQ(ListHareketTipID, 0);
    EXPECT_EQ(ListEvrakIslemTipi, 0);
}

// A line's picture: its path is kept as chosen and shown only as a picture;
// none and a missing file are told apart.
TEST_P(EvrakFisForm, LinePicturesAreShownFromTheirPath) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cek.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file));
    auto &form =
        NewVoucher<TfrmCekFisKayitMusteri>("frmCekFisKayitMusteri", QStringLiteral("R1"), cari1);
    EnterLine(form, 1, QStringLiteral("R11"), QStringLiteral("5"), QStringLiteral("10"));
    form.grdMain->SelectCell(form.colNumara, 1);
    form.ResimGosterClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Resim Yüklenmemiş.!"));
    prompt.Scripted().AnswerFile(dir.filePath(QStringLiteral("yok.png")));
    form.ResimYukleClick();
    form.ResimGosterClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Resim Yolu ve Adı Bulunamadı.!"));
    prompt.Scripted().AnswerFile(file);
    form.ResimYukleClick();
    form.ResimGosterClick();
    EXPECT_FALSE(form.pnlResim->isHidden());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    form.FormKeyDown(&esc);
    EXPECT_TRUE(form.pnlResim->isHidden());
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(Column(QStringLiteral("SELECT RESIM FROM TBL_CEK_DETAY")).value(0), file);
}

INSTANTIATE_TEST_SUITE_P(Backends, EvrakFisForm, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
