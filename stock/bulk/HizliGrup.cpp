/*
 * Applies one set of classification values to many stocks with a single stored procedure call.
 * Each row pairs a tick box with a value, and only ticked rows become parameters. The lookup rows
 * are also kept in fTicked, so saving can walk them in one loop and take each parameter name from
 * the column its ID is bound to. The constructor builds the rows, FormCreate then loads captions
 * and choices from the database, and btnSaveClick runs the checks, asks for confirmation and
 * writes inside a transaction.
 */
#include "stock/bulk/HizliGrup.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/GrupLists.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/lookups/StokLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHizliGrup::TfrmHizliGrup(const QString &AStokIDs, QWidget *parent, TConnection *AConn)
    : QDialog(parent), fStokIDs(AStokIDs), fConn(FormBase::FormConnection(this, AConn)) {
    setObjectName(QStringLiteral("frmHizliGrup"));
    setWindowTitle(QStringLiteral("Hızlı Gruplandırma"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *grid = new QGridLayout;
    // Each logical column takes three grid columns: the tick box goes to col * 3 and the value to
    // the one after it, with the third left free. Row 5, column 1 therefore puts the box in grid
    // column 3 and the value in 4. An extra widget shares the value's cell, on its left.
    auto addRow = [&](int row, int col, QCheckBox *chk, QWidget *value, QWidget *extra = nullptr) {
        grid->addWidget(chk, row, col * 3);
        if (extra) {
            auto *pair = new QHBoxLayout;
            pair->addWidget(extra);
            pair->addWidget(value, 1);
            grid->addLayout(pair, row, col * 3 + 1);
        } else {
            grid->addWidget(value, row, col * 3 + 1);
        }
    };
    auto check = [this](const char *name, const QString &caption) {
        auto *chk = new QCheckBox(caption, this);
        chk->setObjectName(QLatin1String(name));
        return chk;
    };

    // Ten special codes in two columns of five: i = 7 is code 8 and lands in row 2 (7 % 5) of
    // column 1 (7 / 5). Its ID is bound to OZELKODID8, which later gives the parameter
    // @OZELKODID8.
    for (int i = 0; i < 10; ++i) {
        const int no = i + 1;
        const QString n = QString::number(no);
        chkOzelKod[i] = new QCheckBox(QStringLiteral("Özel Kod %1").arg(no), this);
        chkOzelKod[i]->setObjectName(QStringLiteral("chkOzelKod") + n);
        TLookupField &kod = ListOzelKodStok(
            AddLookup(chkOzelKod[i], QStringLiteral("edtOzelKod") + n,
                      QStringLiteral("OZELKOD") + n, QStringLiteral("edtOzelKodID") + n,
                      QStringLiteral("OZELKODID") + n),
            no);
        edtOzelKod[i] = kod.NameEdit();
        edtOzelKodID[i] = kod.IDEdit();
        addRow(i % 5, i / 5, chkOzelKod[i], edtOzelKod[i]);
    }
    chkUretici = check("chkUretici", QStringLiteral("Üretici Adı"));
    TLookupField &uretici =
        AddLookup(chkUretici, QStringLiteral("edtUreticiAdi"), QStringLiteral("URETICIADI"),
                  QStringLiteral("edtUreticiID"), QStringLiteral("URETICIID"))
            .List<TfrmlstUretici>(QStringLiteral("URETICIADI"));
    edtUreticiAdi = uretici.NameEdit();
    edtUreticiID = uretici.IDEdit();
    addRow(5, 0, chkUretici, edtUreticiAdi);
    chkGramaj = check("chkGramaj", QStringLiteral("Gramaj"));
    edtGramaj = new TNumberEdit(this);
    edtGramaj->setObjectName(QStringLiteral("edtGramaj"));
    edtGramaj->SetDecimalPlaces(3);
    edtGramaj->SetDisplayFormat(QStringLiteral("### ### ##0.000;-### ### ##0.000;0"));
    addRow(6, 0, chkGramaj, edtGramaj);
    chkCalismaSekli = check("chkCalismaSekli", QStringLiteral("Çalışma Şekli"));
    cbxCalismaSekli = new QComboBox(this);
    cbxCalismaSekli->setObjectName(QStringLiteral("cbxCalismaSekli"));
    cbxCalismaSekli->addItems(
        {QStringLiteral("TÜMÜ"), QStringLiteral("FİRMA"), QStringLiteral("DEPO")});
    cbxCalismaSekli->setCurrentIndex(0);
    addRow(7, 0, chkCalismaSekli, cbxCalismaSekli);

    chkGrup = check("chkGrup", QStringLiteral("Grup Adı"));
    TLookupField &grup = AddLookup(chkGrup, QStringLiteral("edtGrupAdi"), QStringLiteral("GRUPADI"),
                                   QStringLiteral("edtGrupID"), QStringLiteral("GRUPID"))
                             .List<TfrmlstGrupStok>(QStringLiteral("GRUPADI"));
    edtGrupAdi = grup.NameEdit();
    edtGrupID = grup.IDEdit();
    addRow(5, 1, chkGrup, edtGrupAdi);
    chkSatici = check("chkSatici", QStringLiteral("Satıcı Adı"));
    TLookupField &satici =
        AddLookup(chkSatici, QStringLiteral("edtSaticiAdi"), QStringLiteral("CARIADI"),
                  QStringLiteral("edtSaticiID"), QStringLiteral("CARIID"))
            .List(HookList(Hooks().Accounts.AccountList), QStringLiteral("CARIADI"));
    edtSaticiAdi = satici.NameEdit();
    edtSaticiID = satici.IDEdit();
    addRow(6, 1, chkSatici, edtSaticiAdi);
    chkDetayKod = check("chkDetayKod", QStringLiteral("Detay Kodu"));
    // Has no tick box of its own: it sits in the detail code's row, and chkDetayKod governs both
    // values.
    cbxKDV = new QComboBox(this);
    cbxKDV->setObjectName(QStringLiteral("cbxKDV"));
    TLookupField &detay =
        AddLookup(chkDetayKod, QStringLiteral("edtDetayKod"), QStringLiteral("DETAYNO"),
                  QStringLiteral("edtDetayKodID"), QStringLiteral("DETAYKODID"))
            .List(HookList(Hooks().Ledger.DetailCodeList), QStringLiteral("DETAYNO"));
    edtDetayKod = detay.NameEdit();
    edtDetayKodID = detay.IDEdit();
    addRow(7, 1, chkDetayKod, edtDetayKod, cbxKDV);

    // An ID chosen ticks its row, an ID emptied clears it.
    auto follow = [this](QLineEdit *id, QCheckBox *chk) {
        // textChanged also fires when code sets the text, which matters here because the ID edits
        // are hidden and get their value from the lookup rather than from typing.
        connect(id, &QLineEdit::textChanged, this,
                [chk](const QString &text) { chk->setChecked(!text.isEmpty()); });
    };
    follow(edtGrupID, chkGrup);
    follow(edtUreticiID, chkUretici);
    for (int i = 0; i < 10; ++i)
        follow(edtOzelKodID[i], chkOzelKod[i]);

    btnSave = new QPushButton(QStringLiteral("Kayıt"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    setFixedSize(sizeHint());

    // Must follow the building of the rows: FormCreate renames the chkOzelKod boxes and fills
    // cbxKDV.
    FormBase::RunGuarded([this] { FormCreate(); });
}

// Builds a visible name edit and a hidden ID edit, binds both to their columns and records the
// pair of tick box and lookup for saving. fTicked keeps a pointer to the lookup held by fBindings,
// so a lookup must stay in place once added. The returned reference lets the caller attach the
// list.
TLookupField &TfrmHizliGrup::AddLookup(QCheckBox *ATick, const QString &AName,
                                       const QString &ANameColumn, const QString &AIDName,
                                       const QString &AIDColumn) {
    auto *name = new TLookupEdit(this);
    name->setObjectName(AName);
    auto *id = new QLineEdit(this);
    id->setObjectName(AIDName);
    id->setVisible(false);
    TLookupField &lookup =
        fBindings.AddLookup(name, ANameColumn, id, AIDColumn, fConn).ClearsOnDelete();
    fTicked.push_back({ATick, &lookup});
    return lookup;
}

void TfrmHizliGrup::FormCreate() {
    // A scratch combo box that is never shown; it only serves as the container GetSpecialCodeList
    // works on.
    QComboBox captions;
    for (int i = 1; i <= 10; ++i)
        captions.addItem(QStringLiteral("ÖZEL KOD %1").arg(i));
    captions.insertItem(0, QString()); // item n is special code n
    GetSpecialCodeList(*fConn, &captions, QStringLiteral("S"));
    // Only a caption that differs from the seeded one is taken over. If item 3 comes back as
    // "RENK", chkOzelKod[2] shows "RENK"; an item left at "ÖZEL KOD 4" keeps the box's own "Özel
    // Kod 4".
    for (int i = 1; i <= 10; ++i)
        if (captions.itemText(i) != QStringLiteral("ÖZEL KOD %1").arg(i))
            chkOzelKod[i - 1]->setText(captions.itemText(i));

    TQuery q(fConn);
    q.SetSQL(QStringLiteral("SELECT ID, ACIKLAMA FROM TBL_KDV_MAIN ORDER BY ID"));
    q.Open();
    // The ID goes along as item data, and saving reads it back for @KDVID. With no rows in the
    // table the combo box has no current item, and saving then omits the parameter.
    for (; !q.Eof(); q.Next())
        cbxKDV->addItem(q.FieldByName(QStringLiteral("ACIKLAMA")).AsString(),
                        q.FieldByName(QStringLiteral("ID")).AsString());
    if (cbxKDV->count() > 0)
        cbxKDV->setCurrentIndex(0);
}

// Tests the IDs rather than the names, since the IDs are what gets sent. The order is group,
// special codes 1 to 10, manufacturer, and the first failure ends the check, so the user sees one
// message at a time.
bool TfrmHizliGrup::Check() {
    auto refuse = [](const QString &text) {
        ShowMessageForm(text, mtWarning, true);
        return false;
    };
    if (chkGrup->isChecked() && edtGrupID->text().isEmpty())
        return refuse(
            QStringLiteral("Grup Bilgisi Zorunlu Alandır. İşaretlendiğinde Boş Bırakılamaz.!"));
    for (int n = 1; n <= 10; ++n)
        if (chkOzelKod[n - 1]->isChecked() && edtOzelKodID[n - 1]->text().isEmpty())
            return refuse(
                QStringLiteral("Özel Kod %1 Bilgisi İşaretlendiğinde Boş Bırakılamaz.!").arg(n));
    if (chkUretici->isChecked() && edtUreticiID->text().isEmpty())
        return refuse(QStringLiteral("Üretici Bilgisi İşaretlendiğinde Boş Bırakılamaz.!"));
    return true;
}

void TfrmHizliGrup::btnSaveClick() {
    if (!Check())
        return;
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Gruplandırma İşlemini Kaydetmek İstiyor musunuz?")))
        return;
    fConn->BeginTrans();
    try {
        TStoredProc spDo(fConn);
        spDo.SetProcedureName(QStringLiteral("SP_STOK_MAIN_HIZLI_GRUP_INSERT;1"));
        // Has to stand between naming the procedure and the first ParamByName, because it loads
        // the parameters that the lines below look up by name.
        spDo.Parameters.Refresh();
        spDo.ParamByName(QStringLiteral("@STOKIDS")) = fStokIDs;
        // A field is sent only when its row is ticked: an unset parameter
        // leaves the field as it is, -1 would empty it.
        for (const TTicked &t : fTicked) {
            const TFieldBinding &id = t.Lookup->IDBinding();
            // The column name doubles as the parameter name: a manufacturer bound to URETICIID
            // goes out as @URETICIID. A lookup bound to a column the procedure has no parameter
            // for would break this loop. A ticked row with a blank ID is passed over.
            if (t.Tick->isChecked() && !id.IsBlank())
                spDo.ParamByName(QStringLiteral("@") + id.Column()) = id.Value();
        }
        if (chkGramaj->isChecked())
            spDo.ParamByName(QStringLiteral("@GRAMAJ")) = QVariant::fromValue(edtGramaj->Decimal());
        // An index of -1 means the combo box has no item to send.
        if (chkDetayKod->isChecked() && cbxKDV->currentIndex() >= 0)
            spDo.ParamByName(QStringLiteral("@KDVID")) = cbxKDV->currentData().toLongLong();
        // The first letter of the caption is the stored code: "TÜMÜ" gives T, "FİRMA" F and "DEPO"
        // D. Rewording or translating the items would change what is written, and two captions
        // with the same initial could no longer be told apart.
        if (chkCalismaSekli->isChecked())
            spDo.ParamByName(QStringLiteral("@CALISMASEKLI")) =
                cbxCalismaSekli->currentText().left(1);
        spDo.ExecProc();
        fConn->CommitTrans();
    } catch (const EDatabaseError &e) {
        // The failure may already have ended the transaction, so it is rolled back only if still
        // open.
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError, true);
        return;
    }
    // The dialog stays open after a successful save, so another grouping can be applied to the
    // same stocks.
    ShowMessageForm(QStringLiteral("İşlem Tamamlandı."), mtOk, true);
}

void ShowHizliGrup(QWidget *AParent, const QString &AIDs) {
    if (AIDs.isEmpty()) {
        ShowMessageForm(QStringLiteral("Stok Seçimi Yapılmamış.!"), mtWarning, true);
        return;
    }
    TfrmHizliGrup dialog(AIDs, AParent);
    // The pointer refers to a local object, so it is reset right after the modal run, before the
    // dialog goes out of scope.
    frmHizliGrup = &dialog;
    RunModal(dialog);
    frmHizliGrup = nullptr;
}
