/*
 * Builds the page on which other stocks are tied to the loaded main stock, and checks a row's
 * figures before it is saved. The constructor binds the edits to the columns of TBL_STOK_ILISKI,
 * calls ApplyDeclaration and then gives the grid its columns. ClearPage reads the main stock's
 * sales price into a read-only edit, and CheckPage later measures the row against that edit, so
 * the two depend on each other. The stored prices of the other related stocks are summed in the
 * database at check time, not taken from the grid.
 */
#include "stock/card/StokKartIliski.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokKartFiyat.h"

#include <QLabel>
#include <QLineEdit>

namespace StokKartIliski {
bool SumWithinMainPrice(const TDecimal &AOthersSum, const TDecimal &APrice,
                        const TDecimal &AMainPrice) {
    // The sum is rounded as a whole, not term by term. With a main price of 100, 60.00004 + 40
    // rounds to 100.0000 and passes, while 60.0001 + 40 stays 100.0001 and fails.
    return !((AOthersSum + APrice).Rounded(4) > AMainPrice.Rounded(4));
}
} // namespace StokKartIliski

TStokKartPageDef TStokIliskiPage::PageDef(int AIndex) {
    TStokKartPageDef d;
    // This is the page's tab position as well; CreateStokKartPages passes pgIliski, and the
    // header's default of 5 has to agree with it.
    d.Index = AIndex;
    d.SheetName = QStringLiteral("tbsIliski");
    d.Caption = QStringLiteral("İlişkili Stoklar");
    d.DataSetName = QStringLiteral("spIliski");
    d.ListProc = QStringLiteral("SP_STOK_ILISKI_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_ILISKI");
    d.RowIDEditName = QStringLiteral("edtIliskiID");
    d.InsertProc = QStringLiteral("SP_STOK_ILISKI_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_ILISKI_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_STOK_ILISKI_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("İlişki Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Stok İlişkisini Çağırınız.!");
    return d;
}

TStokIliskiPage::TStokIliskiPage(IStokKart &ACard, int AIndex, QWidget *AParent)
    : TStokKartPage(ACard, PageDef(AIndex), AParent) {
    QWidget *panel = EntryPanel();
    const QString priceFormat = QStringLiteral("### ### ##0.0000;-### ### ##0.0000;0");
    edtIliskiStokAdi = new QLineEdit;
    edtIliskiStokAdi->setReadOnly(true);
    TLookupField &stok =
        AddLookup(QStringLiteral("edtIliskiStokKodu"), QStringLiteral("Stok Kodu"),
                  QStringLiteral("ILISKILISTOKKODU"), QStringLiteral("edtIliskiStokID"),
                  QStringLiteral("ILISKILISTOKID"))
            .List(
                [](QWidget *AParent, TConnection *AConn) {
                    // The code and name columns must carry the field names that the lookup reads
                    // below; the stock's ID comes from the hidden column that
                    // StokKartProcedureList adds itself.
                    return StokKartProcedureList(
                        AParent, AConn, QStringLiteral("frmlstStok"),
                        QStringLiteral("Stok Listesi"), QStringLiteral("SP_STOK_MAIN_LIST;1"),
                        {TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")},
                         TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı")}});
                },
                QStringLiteral("STOKKODU"))
            .Takes(QStringLiteral("STOKADI"), edtIliskiStokAdi)
            .Required(QStringLiteral("İlişkili Stok Bilgisi Boş Geçilemez.!"));
    edtIliskiStokKodu = stok.NameEdit();
    edtIliskiStokKodu->setReadOnly(true);
    edtIliskiStokID = stok.IDEdit();
    BindControl(edtIliskiStokAdi, QStringLiteral("edtIliskiStokAdi"),
                QStringLiteral("ILISKILISTOKADI"), QStringLiteral("Stok Adı"))
        .LoadOnly();
    // The edit is passed as a reference to the member pointer, because the helper creates the
    // control and stores it there. Captions go through fromUtf8 for their Turkish letters; object
    // and column names are plain ASCII, so Latin-1 is enough.
    auto number = [&](TNumberEdit *&AEdit, const char *AName, const char *AColumn,
                      const char *ACaption, int ADecimals, const QString &AFormat) {
        AEdit = new TNumberEdit;
        AEdit->SetDecimalPlaces(ADecimals);
        AEdit->SetAllowNegative(true); // refused by the check, with its message
        AEdit->SetDisplayFormat(AFormat);
        BindControl(AEdit, QLatin1String(AName), QLatin1String(AColumn),
                    QString::fromUtf8(ACaption))
            .Initial(0);
    };
    number(edtIliskiMiktar, "edtIliskiMiktar", "MIKTAR", "Miktar", 3,
           QStringLiteral("### ### ##0.000;-### ### ##0.000;0"));
    number(edtIliskiAnaFiyat, "edtIliskiAnaFiyat", "ANAMALFIYATI", "Ana Stok Fiyatı", 4,
           priceFormat);
    // The user cannot type the main price: ClearPage sets it for a new row. It is still a bound
    // control, so it belongs to the row under ANAMALFIYATI.
    edtIliskiAnaFiyat->setReadOnly(true);
    number(edtIliskiFiyat, "edtIliskiFiyat", "FIYAT", "Stok Fiyatı", 4, priceFormat);
    ApplyDeclaration();
    lblIliskiNot = new QLabel(
        QStringLiteral("* Ctrl + F11 ile İlişkili Stok Listesini Görebilirsiniz..."), panel);
    lblIliskiNot->setObjectName(QStringLiteral("lblIliskiNot"));
    AddField(QString(), lblIliskiNot);

    std::vector<TListColumn> columns;
    // Width 0 and the false flag keep these columns out of sight, so the field name serves as the
    // caption.
    auto hidden = [&](const char *AField) {
        columns.push_back(
            TListColumn{QString::fromLatin1(AField), QString::fromLatin1(AField), 0, false});
    };
    auto shown = [&](const char *AField, const char *ACaption) {
        columns.push_back(TListColumn{QString::fromLatin1(AField), QString::fromUtf8(ACaption)});
    };
    hidden("ID");
    hidden("STOKID");
    hidden("ILISKILISTOKID");
    shown("ILISKILISTOKKODU", "Stok Kodu");
    shown("ILISKILISTOKADI", "Stok Adı");
    shown("MIKTAR", "Miktar");
    shown("ANAMALFIYATI", "Ana Stok Fiyatı");
    TListColumn fiyat{QStringLiteral("FIYAT"), QStringLiteral("Fiyat")};
    // The footer adds up the same column whose total CheckPage limits, so the user can see how
    // much of the main price is already used.
    fiyat.Summary = TSummaryKind::Sum;
    columns.push_back(fiyat);
    for (const char *f : {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        hidden(f);
    Grid()->SetColumns(columns);
}

QWidget *TStokIliskiPage::FirstField() const {
    return edtIliskiStokKodu;
}

// Asks the price list procedure for the sales side ("S") and takes the price of the first row it
// returns; further rows are ignored. A database failure is raised to the caller.
TDecimal TStokIliskiPage::MainSalesPrice() const {
    // Without this test an empty ID would turn into 0 and the procedure would be asked for stock
    // 0.
    if (Card().StokID().isEmpty())
        return TDecimal();
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = Card().StokID().toLongLong();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("S");
    sp.Open();
    return sp.Eof() ? TDecimal() : sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
}

void TStokIliskiPage::ClearPage() {
    // The base clear runs first, so that its reset of the edits, whose initial value is 0, cannot
    // wipe out the price set below.
    TStokKartPage::ClearPage();
    try {
        // When the read fails, SetDecimal is not reached; the error is shown and the page stays
        // open, and CheckPage still insists on a main price above zero.
        edtIliskiAnaFiyat->SetDecimal(MainSalesPrice());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// Runs the base checks first, then the cheap tests on the edits, and asks the database only when
// all of them have passed. The first failure ends the check with its own message.
bool TStokIliskiPage::CheckPage() {
    if (!TStokKartPage::CheckPage())
        return false;
    const QString related = edtIliskiStokID->text().trimmed();
    // Refuses zero and negative values alike. Zero is also what MainSalesPrice gives for a stock
    // without a sales price, so such a stock cannot get related rows until it has one.
    if (!(edtIliskiAnaFiyat->Value() > 0))
        return Refuse(QStringLiteral("Ana Stok Fiyatı Sıfırdan Farklı Olmalıdır.!"));
    if (!(edtIliskiFiyat->Value() > 0))
        return Refuse(QStringLiteral("Stok Fiyatı Sıfırdan Farklı Olmalıdır.!"));
    if (!(edtIliskiMiktar->Value() > 0))
        return Refuse(QStringLiteral("Miktar Sıfırdan Farklı Olmalıdır.!"));
    TDecimal others;
    try {
        TQuery q(&Connection());
        // The stock being entered is left out, so that saving an existing row again does not count
        // its old price twice. With a main price of 100 and other rows worth 70, a row going from
        // 20 to 30 gives 100 and passes; 31 gives 101 and is refused. COALESCE turns the missing
        // sum of a first row into 0.
        q.SetSQL(QStringLiteral("SELECT COALESCE(SUM(FIYAT), 0) AS TOPLAM FROM TBL_STOK_ILISKI "
                                "WHERE STOKID = ? AND ILISKILISTOKID <> ?"));
        // The values fill the question marks in order: main stock first, then related stock.
        q.AddValue(Card().StokID().toLongLong());
        q.AddValue(related.toLongLong());
        q.Open();
        others = q.Eof() ? TDecimal() : q.FieldByName(QStringLiteral("TOPLAM")).AsDecimal();
    } catch (const EDatabaseError &e) {
        // Without the sum the limit cannot be judged, so a failed query refuses the save.
        return Refuse(e.Message);
    }
    if (!StokKartIliski::SumWithinMainPrice(others, edtIliskiFiyat->Decimal(),
                                            edtIliskiAnaFiyat->Decimal()))
        return Refuse(
            QStringLiteral("İlişkili Stok Fiyat Toplamı Ana Stok Fiyatının Üstünde Olamaz.!"));
    return true;
}

void TStokIliskiPage::edtIliskiStokKoduLookup() {
    Bindings().FindLookup(edtIliskiStokKodu)->Open();
}
