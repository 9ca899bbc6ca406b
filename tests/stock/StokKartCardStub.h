#pragma once
// A test-only stock card for the card's pages: a definition form over
// TBL_STOK_MAIN that implements IStokKart with values the test sets directly.
// It holds a tab control like the card, so a page can be added to it and made
// the active one.
#include "core/db/StoredProc.h"
#include "core/forms/Tanim.h"
#include "stock/card/StokKartPage.h"

#include <QTabWidget>
#include <vector>

class TStokKartCardStub : public TfrmTanim, public IStokKart {
public:
    // ACreate false leaves out FormCreate (no browse set, no navigation), for
    // tests that only need a holder for their page.
    explicit TStokKartCardStub(TConnection *AConn, bool ACreate = false)
        : TfrmTanim(nullptr, AConn) {
        setObjectName(QStringLiteral("frmStokTanim"));
        setWindowTitle(QStringLiteral("Stok Tanımları"));
        fTableName = QStringLiteral("STOK_MAIN");
        spBrowse->SetProcedureName(QStringLiteral("SP_STOK_MAIN_BROWSE;1"));
        if (ACreate)
            FormCreate();
    }

    // Puts a page on the card's tab control; the card owns it from then on.
    template <class TPage> TPage *AddPage(TPage *APage) {
        pgMain->addTab(APage, APage->Def().Caption);
        return APage;
    }
    void ActivatePage(QWidget *APage) { pgMain->setCurrentWidget(APage); }

    // Loads a stock as the card would: the values the pages read.
    void SetStok(qint64 AID, const QString &AKod, const QString &AAdi,
                 const TDecimal &AMainPrice = TDecimal()) {
        fStokID = AID > 0 ? QString::number(AID) : QString();
        fStokKodu = AKod;
        fStokAdi = AAdi;
        fMainPrice = AMainPrice;
    }

    TfrmTanim &CardForm() override { return *this; }
    QString StokID() const override { return fStokID; }
    QString StokKodu() const override { return fStokKodu; }
    QString StokAdi() const override { return fStokAdi; }
    TDecimal MainPrice() const override { return fMainPrice; }
    std::vector<TStokKartUnit> Units() const override { return fUnits; }
    bool IsActivePage(const QWidget *APage) const override {
        return pgMain->currentWidget() == APage;
    }
    bool SaveProlog() override {
        ++fPrologCalls;
        return fPrologResult;
    }
    void AfterPageSave() override { ++fAfterPageSaveCalls; }

    // The values behind the interface; tests set them freely.
    QString fStokID;
    QString fStokKodu;
    QString fStokAdi;
    TDecimal fMainPrice;
    std::vector<TStokKartUnit> fUnits;
    bool fPrologResult = true;
    int fPrologCalls = 0;
    int fAfterPageSaveCalls = 0;
};
