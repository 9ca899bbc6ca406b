// The stock (page 6) and sub-account (page 7) pages of the account card.
#include "accounts/CariTanimPages.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/LookupField.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/lookups/StokLists.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

// ------------------------------------------------------------------ stocks

TCariStokPage::TCariStokPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(AHost,
                RowsDef(CariTanimPage::Stok, "tbsStok", "Stok", "CARI_STOK", "edtCariStokID",
                        "Stok Kaydedilemedi.!\r\nHata : ", ""),
                AParent) {
    // The base class makes this edit from the row ID name given to RowsDef; the page only keeps a
    // pointer to it.
    edtCariStokID = RowIDEdit();
    edtStokAdi = new QLineEdit;
    // One declaration ties together the visible code, the hidden stock ID and the list that fills
    // them. Choosing a stock in the list also carries its STOKADI into edtStokAdi, which is why
    // that edit has to exist before this chain.
    TLookupField &stok =
        AddLookup(QStringLiteral("edtStokKodu"), QStringLiteral("Stok Kodu"),
                  QStringLiteral("STOKKODU"), QStringLiteral("edtStokID"), QStringLiteral("STOKID"))
            .List(
                [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                    return std::make_unique<TfrmlstStok>(false, QString(), QString(), QString(),
                                                         AParent, AConn);
                },
                QStringLiteral("STOKKODU"))
            .Takes(QStringLiteral("STOKADI"), edtStokAdi)
            .Required(QStringLiteral("Stok Kodu Boş Geçilemez.!"))
            .ShowInGrid();
    edtStokKodu = stok.NameEdit();
    edtStokID = stok.IDEdit();
    // Read-only, so that the code comes from the list together with its ID and the two can't drift
    // apart through typing.
    edtStokKodu->setReadOnly(true);
    BindControl(edtStokAdi, QStringLiteral("edtStokAdi"), QStringLiteral("STOKADI"),
                QStringLiteral("Stok Adı"))
        .LoadOnly()
        .ShowInGrid();
    edtStokAdi->setReadOnly(true);
    edtStokAdi->setMaxLength(30);
    ApplyDeclaration();
    // The columns come from the bindings, so a field meant for the grid has to be declared above
    // this line.
    Grid()->SetColumns(Bindings().GridColumns());
    // Several rows may be selected and removed at once.
    Grid()->SetMultiSelect(true);
    ClearPage();
}

QWidget *TCariStokPage::FirstField() const {
    return edtStokKodu;
}

// DeleteSelected installs this filter on the application for the length of a removal. The filter
// only sets a flag and swallows the key, so Esc can't close a window meanwhile; the loop over the
// rows reads the flag before its next row and asks the question there.
bool TCariStokPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // Esc during a removal asks whether to stop it, whichever control has
    // the focus.
    if (fDeleting && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Escape) {
        fEscPressed = true;
        return true;
    }
    return TCariPage::eventFilter(AWatched, AEvent);
}

bool TCariStokPage::Delete() {
    const std::vector<int> rows = Grid()->SelectedRows();
    if (rows.empty())
        return false;
    // The card's own check comes before the question, so the user isn't asked about a removal that
    // would be refused anyway.
    if (!CariHost().DeleteProlog())
        return false;
    if (!Prompt().Question(QStringLiteral("UYARI"),
                           QStringLiteral("Seçili Stokların Cari İlişkisini Kaldırmak İstiyor "
                                          "musunuz ?")))
        return false;
    // The IDs are copied out of the grid's data first, because DeleteSelected handles events while
    // it works and loads the grid again at the end; row numbers would not outlast that.
    std::vector<qint64> ids;
    const TDataSet &data = Grid()->Model()->Data();
    for (int row : rows)
        ids.push_back(data.Value(row, QStringLiteral("ID")).AsLargeInt());
    return DeleteSelected(ids);
}

// Removes the links one by one in a single transaction, so either all of them go or none. With
// three IDs and a failure on the second, the first is rolled back too and the third is never
// tried. Returns false when the run failed or was stopped.
bool TCariStokPage::DeleteSelected(const std::vector<qint64> &AIDs) {
    TConnection &conn = Connection();
    // Kept so that the card's own line can be put back after the run.
    const QString info = CariHost().InfoText();
    bool goOn = true;
    // Events are handled during the loop, so the grid is disabled to keep the selection and rows
    // from being worked on meanwhile.
    Grid()->setEnabled(false);
    CariHost().SetInfoText(QStringLiteral("İlişkiler Kaldırılıyor..."));
    // Cleared before the filter goes in, so that an Esc left from an earlier run can't stop this
    // one.
    fEscPressed = false;
    fDeleting = true;
    qApp->installEventFilter(this);
    try {
        TTransactionScope trans(conn);
        // Lets the info text and the disabled grid be painted before the first call blocks.
        QCoreApplication::processEvents();
        TStoredProc sp(&conn);
        sp.SetProcedureName(QStringLiteral("SP_CARI_STOK_DELETE;1"));
        for (qint64 id : AIDs) {
            // The program stays in this loop, so a key press reaches the event filter only through
            // this call.
            QCoreApplication::processEvents();
            if (fEscPressed) {
                // Reset before the question, so that answering no lets the run go on until Esc is
                // pressed again.
                fEscPressed = false;
                if (Prompt().Question(QStringLiteral("UYARI"),
                                      QStringLiteral("Silme İşlemi durdurulsun mu ?")))
                    throw EDatabaseError(QStringLiteral("Silme İşlemi Durduruldu.!"));
            }
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@ID")) = id;
            sp.ExecProc();
        }
        // Reached only when every ID went through; leaving the scope by an exception skips it.
        trans.Commit();
    } catch (const EDatabaseError &e) {
        // The scope has rolled back every removal of the run.
        goOn = false;
        ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError);
    }
    fDeleting = false;
    qApp->removeEventFilter(this);
    CariHost().SetInfoText(info);
    Grid()->setEnabled(true);
    // The list is read again after success and failure alike, so it shows what the database holds.
    // The row ID is emptied before moving to the last row, since the row shown before may be one
    // of those removed.
    Load();
    RowIDEdit()->clear();
    Navigate(ntLast);
    return goOn;
}

// ------------------------------------------------------------------ sub-accounts

TCariAltCariPage::TCariAltCariPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(AHost,
                RowsDef(CariTanimPage::AltCari, "tbsAlt", "Alt Cariler", "CARI_ALTCARI", "edtAltID",
                        "Alt Cari Kaydedilemedi.!\r\nHata : ",
                        "Silmek İstediğiniz Alt Cariyi Çağırınız.!"),
                AParent) {
    edtAltID = RowIDEdit();
    edtAltCariAdi = new QLineEdit;
    // The names differ on the two sides: the account list delivers CARIKODU and CARIADI of the
    // chosen account, while the link row holds them as ALTCARIKODU and ALTCARIADI. Mixing them up
    // would leave the fields unfilled on choosing or on loading.
    TLookupField &alt =
        AddLookup(QStringLiteral("edtAltCariKodu"), QStringLiteral("Alt Cari Kodu"),
                  QStringLiteral("ALTCARIKODU"), QStringLiteral("edtAltCariID"),
                  QStringLiteral("ALTCARIID"))
            .List(
                [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                    return std::make_unique<TfrmlstCari>(false, QString(), QString(), QString(),
                                                         AParent, AConn);
                },
                QStringLiteral("CARIKODU"))
            .Takes(QStringLiteral("CARIADI"), edtAltCariAdi)
            .Required(QStringLiteral("Alt Cari Kodu Boş Geçilemez.!"))
            .ShowInGrid();
    edtAltCariKodu = alt.NameEdit();
    edtAltCariID = alt.IDEdit();
    // The sub-account is chosen from the list, which sets code and ID together.
    edtAltCariKodu->setReadOnly(true);
    BindControl(edtAltCariAdi, QStringLiteral("edtAltCariAdi"), QStringLiteral("ALTCARIADI"),
                QStringLiteral("Alt Cari Adı"))
        .LoadOnly()
        .ShowInGrid();
    edtAltCariAdi->setReadOnly(true);
    edtAltCariAdi->setMaxLength(30);
    ApplyDeclaration();
    Grid()->SetColumns(Bindings().GridColumns());
    ClearPage();
}

QWidget *TCariAltCariPage::FirstField() const {
    return edtAltCariKodu;
}
