/*
 * Runs the stock card's shortcut keys, picture and side buttons, and ties the general page's
 * lookup fields to the lists they open. FormKeyDown turns key combinations into calls of the same
 * methods that buttons can call. A jump to another stock takes an ID from a modal list or a hook,
 * hands it to FindID and, except for plain F11, ends in AfterJump. The detail windows work on the
 * ID in edtID and refuse or do nothing without one. Reports and lists of other folders are reached
 * through Hooks(), and an unset hook means the action is skipped.
 */
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/Rights.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/record/Pictures.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/bulk/UserStokAtama.h"
#include "stock/card/StokShared.h"
#include "stock/card/StokTanim.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/GrupLists.h"
#include "stock/lookups/StokCariTanim.h"
#include "stock/lookups/StokFiyatKarRaporu.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokMaliyetDetayi.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

// The card's keys beyond the base's and the lookup lists of the general page.

namespace {
const QString kStokSeciniz = QStringLiteral("Lütfen Stok Seçiniz.!");
// Names both the special right and the authorized password that edtPluNoExit asks for, so the two
// checks concern the same permission.
const QString kPluYetki = QStringLiteral("PLUNOYETKI");
} // namespace

// The list opens with a comma and each barcode brings its own, so a search for ",B1," finds whole
// codes only. The last comma is added on top of that: B1 and B2 give ",B1,B2,," and an empty list
// gives ",,".
QString TfrmStokTanim::BarkodList(const QStringList &ABarkods) {
    QString list = QStringLiteral(",");
    for (const QString &b : ABarkods)
        list += b + QLatin1Char(',');
    return list + QLatin1Char(',');
}

// The number is padded to six digits before it is wrapped, so "12" becomes ",000012,".
QString TfrmStokTanim::PluList(const QString &APluNo) {
    return QLatin1Char(',') + PadLeftZeros(APluNo, 6) + QLatin1Char(',');
}

// Runs after the jump whether or not a stock was picked, so a cancelled list on a card that still
// holds a stock gives no warning. On the movement page the report button is clicked by its object
// name, because the rows shown there would otherwise still be those of the previous stock. Before
// that page's sheet has been created there is nothing to click.
void TfrmStokTanim::AfterJump() {
    if (edtID->text().isEmpty()) {
        ShowMessageForm(kStokSeciniz, mtWarning);
        return;
    }
    if (ActiveIndex() == pgHareket && fSheets[pgHareket].Sheet)
        if (auto *rapor =
                fSheets[pgHareket].Sheet->findChild<QPushButton *>(QStringLiteral("btnRaporAl")))
            rapor->click();
}

// An empty ID from the hook means no choice: the card keeps its stock, and AfterJump still runs.
void TfrmStokTanim::RelatedStockList() {
    const auto &relatedList = Hooks().Stock.RelatedStockList;
    if (!relatedList)
        return;
    const QString id = relatedList();
    if (!id.isEmpty())
        FindID(id);
    AfterJump();
}

// FormKeyDown calls this on the general page only, so there is no movement report to run again and
// AfterJump is left out.
void TfrmStokTanim::StockListF11() {
    TfrmlstStokF11 list(this, &Connection());
    QString id;
    list.SetParameters(TListTarget([&id](const QString &t) { id = t; }), QStringLiteral("ID"),
                       nullptr, QString());
    if (RunModal(list) == QDialog::Accepted && !id.isEmpty())
        FindID(id);
}

// The list writes the chosen row's ID into the local variable through its target. Both an accepted
// dialog and a filled ID are needed before the card moves.
void TfrmStokTanim::btnSearchClick() {
    TfrmlstStok list(false, QStringLiteral("ID"), QString(), QString(), this, &Connection());
    QString id;
    list.SetParameters(TListTarget([&id](const QString &t) { id = t; }), QStringLiteral("ID"),
                       nullptr, QString());
    if (RunModal(list) == QDialog::Accepted && !id.isEmpty())
        FindID(id);
    AfterJump();
}

// The right is checked before the stock, so a user without it gets the refusal even on an empty
// card.
void TfrmStokTanim::PurchasePriceList() {
    if (!CanBrowseForm(QStringLiteral("frmSatinalmaFiyatTanim"))) {
        ShowMessageForm(QStringLiteral("Satınalma Fiyat Listesini Görme Yetkiniz Yok.!"),
                        mtWarning);
        return;
    }
    if (edtID->text().isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Bir Stok Çağırınız.!"), mtWarning);
        return;
    }
    if (const auto &priceList = Hooks().Documents.PurchasePriceList)
        priceList(edtID->text().trimmed());
}

void TfrmStokTanim::OrderDetail() {
    // An empty or non-numeric ID converts to 0, so one test covers every case without a usable
    // stock.
    const int id = edtID->text().trimmed().toInt();
    if (id == 0) {
        ShowMessageForm(QStringLiteral("Lütfen Sipariş Detayını Görmek İstediğiniz Stoğu Seçerek "
                                       "Rapor Alınız.!"),
                        mtWarning);
        return;
    }
    const auto &orderDetail = Hooks().Documents.OrderDetail;
    if (!orderDetail)
        return;
    // The hook returns the document's ID first and its movement type second, while
    // OpenDocumentForm takes them the other way round. An empty document ID means that no document
    // is to be opened.
    const auto [belgeId, hareketTipId] = orderDetail(id);
    if (!belgeId.isEmpty())
        OpenDocumentForm(hareketTipId, belgeId);
}

void TfrmStokTanim::CostDetail() {
    if (edtID->text().isEmpty())
        return;
    TfrmStokMaliyetDetayi form(edtID->text().trimmed(), 0, &Connection());
    RunModal(form);
}

// The check for a stock is silent, but a user who is no administrator is told why the window stays
// closed. A missing CurrentUser counts as no administrator.
void TfrmStokTanim::UserAssignment() {
    if (edtID->text().isEmpty())
        return;
    if (!CurrentUser || !CurrentUser->IsAdmin()) {
        ShowMessageForm(
            QStringLiteral("Sadece Yönetici Yetkisine Sahip Kullanıcılar İlişkilendirme "
                           "İşlemini Yapabilirler.!"),
            mtWarning);
        return;
    }
    ShowUserCariStok(this, edtID->text().trimmed(), QStringLiteral("S"));
}

void TfrmStokTanim::btnBakiyeClick() {
    if (edtID->text().isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = edtID->text().trimmed().toLongLong();
    sp.Open();
    QStringList barkods;
    QString pluNo, stokAdi;
    // Every row adds its barcode, while the PLU number and the stock name are overwritten each
    // time, so the last row's values go to the report. Without rows the report gets an empty name
    // and the barcode list ",,".
    for (; !sp.Eof(); sp.Next()) {
        barkods << sp.FieldByName(QStringLiteral("BARKOD")).AsString();
        pluNo = sp.FieldByName(QStringLiteral("PLUNO")).AsString();
        stokAdi = sp.FieldByName(QStringLiteral("STOKADI")).AsString();
    }
    sp.Close();
    if (const auto &report = Hooks().Stock.BranchBalanceReport)
        report(edtID->text().trimmed(), PluList(pluNo), BarkodList(barkods), stokAdi);
}

void TfrmStokTanim::btnSaticiListClick() {
    if (edtID->text().isEmpty())
        return;
    TfrmStokCariTanim form(edtID->text().trimmed(), &Connection());
    RunModal(form);
    // The stock is looked up again once the supplier window closes, so that the card shows what
    // may have been changed there.
    FindID(edtID->text());
}

void TfrmStokTanim::edtSonAlisMaliyetiClick() {
    if (edtID->text().isEmpty())
        return;
    TfrmStokFiyatKarRaporu form(edtID->text().trimmed(), false, QStringLiteral("A"), 0,
                                &Connection());
    RunModal(form);
}

void TfrmStokTanim::LoadPicture() {
    const QString file = Prompt().OpenFileName(
        QString(), QStringLiteral("ResimDosyaları (*.bmp *.jpg *.jpeg);;Tüm Dosyalar (*)"),
        QString());
    if (file.isEmpty())
        return;
    // GenelRecord saves this label's text as RESIM, so the path set here is what reaches the stock
    // record; the pixmap is only for display.
    pnlImage->setText(file);
    QString reason;
    const QImage image = ReadPictureFile(file, &reason);
    if (image.isNull()) {
        ImgResim->clear();
        Prompt().ErrorBox(QStringLiteral("Resim Yüklenemedi.!\r\nHata : ") + reason);
        return;
    }
    ImgResim->setPixmap(QPixmap::fromImage(image));
}

// Only the form is emptied here. The stock record loses its picture path at the next save, when
// GenelRecord sends the empty text.
void TfrmStokTanim::DeletePicture() {
    pnlImage->clear();
    ImgResim->clear();
}

void TfrmStokTanim::ShowPicture() {
    TfrmViewImage view;
    view.ImgResim->setPixmap(ImgResim->pixmap());
    RunModal(view);
}

// fPluBefore holds the last accepted number. Leaving the field unchanged asks nothing; a change
// needs the special right or, failing that, the authorized password. With 5 accepted and 7 typed,
// a refusal puts 5 back, while approval makes 7 the new reference, so leaving the field again does
// not ask twice.
void TfrmStokTanim::edtPluNoExit() {
    if (edtPluNo->value() == fPluBefore)
        return;
    bool allowed = CurrentUser && HasSpecialRight(Connection(), *CurrentUser, kPluYetki);
    if (!allowed)
        allowed = AskAuthorizedPassword(kPluYetki);
    if (!allowed) {
        ShowMessageForm(QStringLiteral("Plu No Düzenleme Yetkiniz Yok.!"), mtWarning);
        edtPluNo->setValue(fPluBefore);
        return;
    }
    fPluBefore = edtPluNo->value();
}

bool TfrmStokTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == ImgResim && AEvent->type() == QEvent::MouseButtonDblClick) {
        ShowPicture();
        // Returning true ends the event here; everything else goes on to the base's filter.
        return true;
    }
    return TfrmTanim::eventFilter(AWatched, AEvent);
}

// FindLookup's result is dereferenced unchecked, so every edit named here must already be bound as
// a lookup when this runs.
void TfrmStokTanim::ConnectLookups() {
    auto look = [this](TLookupEdit *AEdit) -> TLookupField & {
        return *fBindings.FindLookup(AEdit);
    };
    ListStokCodes(look(edtToptanKDV), look(edtPerakendeKDV), look(edtPosDepartmani),
                  look(edtBirim));
    // The department brings its VAT rate.
    look(edtPosDepartmani).Takes(QStringLiteral("KDV"), edtPosKDV);
    ListFurtherUnit(look(edtBirim2), edtBirimCarpan2);
    ListFurtherUnit(look(edtBirim3), edtBirimCarpan3);
    look(edtGrupAdi).List<TfrmlstGrupStok>(QStringLiteral("GRUPADI"));
    // Delete and Backspace empty the lookups whose choice is optional.
    look(edtFiyatGrupAdi).List<TfrmlstFiyatGrup>(QStringLiteral("GRUPADI")).ClearsOnDelete();
    look(edtUreticiAdi).List<TfrmlstUretici>(QStringLiteral("URETICIADI")).ClearsOnDelete();
    // The supplier: the account list of the accounts folder.
    look(edtCariAdi)
        .List(
            [](QWidget *AParent, TConnection *AConn) {
                // The account list comes from a hook; when it is unset the factory yields a null
                // pointer. A list that is created belongs to the returned unique_ptr.
                const auto &accounts = Hooks().Accounts.AccountList;
                return std::unique_ptr<TfrmlstMain>(accounts ? accounts(AParent, AConn) : nullptr);
            },
            QStringLiteral("CARIADI"))
        .ClearsOnDelete();
    // A typed detail number that names no detail code empties the choice.
    DetayKodTypedCode(look(edtDetayKod));
    // The colours, sizes and dimensions are the variants' folder's lists.
    auto *renk = new QLineEdit(pnlFields);
    // This hidden edit receives the colour value beside the chosen name, and OnChosen paints from
    // it. pnlFields owns it, so it stays alive for the lambda that captured it.
    renk->setObjectName(QStringLiteral("edtRenkDegeri"));
    renk->hide();
    look(edtRenkAciklama)
        .Pick(Hooks().Stock.PickColour, renk)
        .OnChosen([this, renk] { PaintRenk(renk->text()); })
        .ClearsOnDelete()
        .OnCleared([this] { PaintRenk(QString()); });
    look(edtBedenAciklama).Pick(Hooks().Stock.PickSizeRow, edtBedenNo).ClearsOnDelete();
    look(edtKavalaAciklama).Pick(Hooks().Stock.PickDimensionRow, edtKavalaNo).ClearsOnDelete();
    // The shelf shows its number before its name.
    look(edtReyonAdi)
        .List<TfrmlstReyon>(QStringLiteral("REYONADI"))
        .OnRow([this](const TDataSet &ARow) {
            edtReyonAdi->setText(ReyonText(
                edtReyonID->text(), ARow.FieldByName(QStringLiteral("REYONADI")).AsString()));
        })
        .ClearsOnDelete();
}

// The colour hook decides when it is set; the number and name rules below are the fallback. There
// 255 gives red (255, 0, 0) and 16711680, which is 0xFF0000, gives blue (0, 0, 255). The palette
// starts fresh on every call, so an empty or unknown text also removes the colour painted before.
void TfrmStokTanim::PaintRenk(const QString &ARenk) {
    QPalette palette;
    const QString renk = ARenk.trimmed();
    QColor colour;
    if (const auto &convert = Hooks().Stock.ColourOfText)
        colour = convert(renk);
    else if (bool isNumber = false; !renk.isEmpty()) {
        const qint64 value = renk.toLongLong(&isNumber);
        // A number is a colour value with red in the low byte.
        colour = isNumber ? QColor(int(value & 0xFF), int((value >> 8) & 0xFF),
                                   int((value >> 16) & 0xFF))
                          : QColor::fromString(renk);
    }
    if (colour.isValid())
        palette.setColor(QPalette::Window, colour);
    pnlRenk->setPalette(palette);
}

bool TfrmStokTanim::FormKeyDown(QKeyEvent *AKey) {
    QWidget *focus = focusWidget();
    // The keypad flag is masked out because the modifiers are compared for equality below; with it
    // set, a combination would not match.
    const Qt::KeyboardModifiers mods = AKey->modifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Must stay ahead of the next test, which ignores modifiers and would take Ctrl+F11 for the
    // plain stock list on the general page.
    if (AKey->key() == Qt::Key_F11 && mods == Qt::ControlModifier) {
        RelatedStockList();
        return true;
    }
    if (AKey->key() == Qt::Key_F11 && ActiveIndex() == pgGenel) {
        StockListF11();
        return true;
    }
    // Outside the stock code field Ctrl+B is left to the base. Going through click() means that a
    // disabled button also disables the key.
    if (AKey->key() == Qt::Key_B && mods == Qt::ControlModifier && focus == edtStokKodu) {
        btnCreateStokKodu->click();
        return true;
    }
    if (AKey->key() == Qt::Key_F && mods == Qt::ControlModifier) {
        PurchasePriceList();
        return true;
    }
    // The match is exact, so Ctrl+Alt together with Shift falls through to the base, as do other
    // letters.
    if (mods == ctrlAlt) {
        switch (AKey->key()) {
        case Qt::Key_R:
            OrderDetail();
            return true;
        case Qt::Key_H:
            CostDetail();
            return true;
        case Qt::Key_Y:
            UserAssignment();
            return true;
        default:
            break;
        }
    }
    return TfrmTanim::FormKeyDown(AKey);
}
