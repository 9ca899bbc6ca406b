/*
 * Builds the card page for a stock's features, each a required text with a price, and copies the
 * features to another stock on request. The constructor binds the two fields, applies the
 * declaration and then adds the copy button and the grid with its price total. CheckPage guards
 * the price before a save. The copy runs as one stored procedure that gets just the two stock IDs.
 */
#include "stock/card/StokKartPagesOzellik.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"
#include "stock/lookups/StokLists.h"

#include <QPushButton>

namespace {
// A free function, so that the definition can be built in the constructor's initializer list,
// before the page itself exists.
TStokKartPageDef OzellikDef() {
    TStokKartPageDef d;
    d.Index = 9;
    d.SheetName = QStringLiteral("tbsOzellik");
    d.Caption = QStringLiteral("Özellikler");
    d.DataSetName = QStringLiteral("spOzellik");
    d.ListProc = QStringLiteral("SP_STOK_OZELLIK_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_OZELLIK");
    d.RowIDEditName = QStringLiteral("edtOzellikID");
    d.InsertProc = QStringLiteral("SP_STOK_OZELLIK_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_OZELLIK_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_STOK_OZELLIK_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Özellik Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Fiyatı Çağırınız.!");
    return d;
}
} // namespace

TStokOzellikPage::TStokOzellikPage(IStokKart &ACard, QWidget *AParent)
    : TStokKartPage(ACard, OzellikDef(), AParent) {
    BindLine(edtOzellikAciklama, "edtOzellikAciklama", "ACIKLAMA", "Özellik")
        .Required(QStringLiteral("Özellik Boş Geçilemez.!"));
    edtOzellikFiyat = new TNumberEdit;
    edtOzellikFiyat->SetDecimalPlaces(4);
    BindControl(edtOzellikFiyat, QStringLiteral("edtOzellikFiyat"), QStringLiteral("FIYAT"),
                QStringLiteral("Fiyatı"))
        .Initial(0)
        .UnsetWhenBlank();
    // Called once both fields are bound. The copy button below holds no value of the row, so it is
    // added afterwards and without a binding.
    ApplyDeclaration();
    QWidget *panel = EntryPanel();
    btnOzellikKopyala =
        new QPushButton(QStringLiteral("Özellikleri Başka Bir Stoğa Kopyala"), panel);
    btnOzellikKopyala->setObjectName(QStringLiteral("btnOzellikKopyala"));
    connect(btnOzellikKopyala, &QPushButton::clicked, this, [this] { CopyToOtherStock(); });
    AddField(QString(), btnOzellikKopyala);

    Grid()->SetColumns({TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Özellik")},
                        TListColumn{QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 0, true, 0,
                                    QStringLiteral("0,.####"), TSummaryKind::Sum},
                        TListColumn{QStringLiteral("ID"), QString(), 0, false}});
    Grid()->SetFooterVisible(true);
}

// Returns false when the question is declined, no stock is picked, the card has no stock or the
// database reports an error. Text typed into the entry fields is not passed along.
bool TStokOzellikPage::CopyToOtherStock() {
    if (!Prompt().Question(
            QStringLiteral("Uyarı"),
            QStringLiteral("Bu Stoğa Ait Özellikleri Başka Bir Stoğa Kopyalamak İstiyor musunuz?")))
        return false;
    // The features go to the stock chosen in the stock list.
    TfrmlstStok list(false, QStringLiteral("ID"), QString(), QString(), this, &Connection());
    const std::optional<TStokKartChoice> target =
        PickFromList(list, QStringLiteral("ID"), QStringLiteral("STOKKODU"));
    // Nothing to copy from or to: nothing ran, so nothing is reported done.
    if (!target || target->ID.trimmed().isEmpty() || Card().StokID().isEmpty())
        return false;
    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_STOK_OZELLIK_KOPYALA;1"));
        sp.Parameters.Refresh();
        // toLongLong gives 0 for text that is no number, so without the test for empty IDs above
        // an empty ID would go out as stock 0.
        sp.ParamByName(QStringLiteral("@STOKID")) = Card().StokID().toLongLong();
        sp.ParamByName(QStringLiteral("@HEDEFSTOKID")) = target->ID.trimmed().toLongLong();
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    ShowMessageForm(QStringLiteral("Kopyalama Tamamlandı."), mtOk);
    return true;
}

bool TStokOzellikPage::CheckPage() {
    if (!TStokKartPage::CheckPage())
        return false;
    // Zero is accepted: a price of 0 passes and -0.5 is refused.
    if (edtOzellikFiyat->Value() < 0)
        return Refuse(QStringLiteral("Özellik Fiyatı Sıfırdan Küçük Olamaz.!"));
    return true;
}

QWidget *TStokOzellikPage::FirstField() const {
    return edtOzellikAciklama;
}
