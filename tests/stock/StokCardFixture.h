#pragma once
// The fixture the two stock cards' tests share: the code tables a stock needs
// (the VAT rates 8 and 18, department 3 on 18, the unit ADET, the group MEYVE)
// and an internet connection that is up until a test takes it down.
#include "core/platform/Network.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokTanimWeb.h"
#include "tests/stock/CardFixture.h"

namespace {
class TOnline : public TInternetState {
public:
    bool Up = true;
    bool Connected() override { return Up; }
};

class StokCardFixture : public CardFixture {
protected:
    void SetUp() override {
        CardFixture::SetUp();
        if (HasFatalFailure())
            return;
        kdv8 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 8}});
        kdv18 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 18}});
        CallProc(*conn, "SP_KDV_DEPARTMAN_INSERT;1", {{"@DEPTNO", 3}, {"@KDVID", kdv18}});
        adet = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
        grup =
            CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "001"}, {"@GRUPADI", "MEYVE"}});
        SetInternetState(&online);
    }
    void TearDown() override {
        SetInternetState(nullptr);
        SetStokWebInfo(nullptr);
        CardFixture::TearDown();
    }
    // A new stock on the card with the fields both cards ask for.
    template <class TCard> void FillCommon(TCard &ACard, const QString &AKod) {
        ACard.btnNewClick();
        ACard.edtStokKodu->setText(AKod);
        ACard.edtStokAdi->setText("Elma " + AKod);
        ACard.edtGrupID->setText(QString::number(grup));
        ACard.edtGrupAdi->setText("MEYVE");
        ACard.edtToptanKDVID->setText(QString::number(kdv8));
        ACard.edtToptanKDV->setText("8");
        ACard.edtPerakendeKDVID->setText(QString::number(kdv18));
        ACard.edtPerakendeKDV->setText("18");
        ACard.edtPosDepartmanID->setText("3");
        ACard.edtPosDepartmani->setText("3");
        ACard.edtBirimID->setText(QString::number(adet));
        ACard.edtBirim->setText("ADET");
    }
    // The code typed by hand and the field left.
    template <class TCard> void TypeCode(TCard &ACard, const QString &AText) {
        ACard.edtStokKodu->setText(AText);
        emit ACard.edtStokKodu->textEdited(AText);
        ACard.edtStokKoduExit();
    }

    TOnline online;
    qint64 kdv8 = 0, kdv18 = 0, adet = 0, grup = 0;
};
} // namespace
