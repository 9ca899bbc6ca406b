#include "stock/bulk/HizliGrup.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/ListMain.h"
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
#include <QHash>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kUreticiTag = 23;
constexpr int kSaticiTag = 24;
constexpr int kGrupTag = 25;
constexpr int kDetayKodTag = 26;

// The list of a tagged lookup: the stock group and manufacturer lists are
// this folder's own, the account list and the detail codes those of their
// folders (nullptr until installed).
TfrmlstMain *NewLookupList(int ATag, QWidget *AParent, TConnection *AConn) {
    switch (ATag) {
    case kUreticiTag:
        return new TfrmlstUretici(AParent, AConn);
    case kGrupTag:
        return new TfrmlstGrupStok(AParent, AConn);
    case kSaticiTag:
        if (const auto &accounts = Hooks().Accounts.AccountList)
            return accounts(AParent, AConn);
        return nullptr;
    default:
        if (const auto &detailCodes = Hooks().Ledger.DetailCodeList)
            return detailCodes(AParent, AConn);
        return nullptr;
    }
}

// The field of a tagged lookup's list shown in its text edit.
const char *TextFieldOf(int ATag) {
    switch (ATag) {
    case kUreticiTag:
        return "URETICIADI";
    case kSaticiTag:
        return "CARIADI";
    case kGrupTag:
        return "GRUPADI";
    default:
        return "DETAYNO";
    }
}
} // namespace

TfrmHizliGrup::TfrmHizliGrup(const QString &AStokIDs, QWidget *parent, TConnection *AConn)
    : QDialog(parent), fStokIDs(AStokIDs), fConn(FormBase::FormConnection(this, AConn)) {
    setObjectName(QStringLiteral("frmHizliGrup"));
    setWindowTitle(QStringLiteral("Hızlı Gruplandırma"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *grid = new QGridLayout;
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

    for (int i = 0; i < 10; ++i) {
        chkOzelKod[i] = new QCheckBox(QStringLiteral("Özel Kod %1").arg(i + 1), this);
        chkOzelKod[i]->setObjectName(QStringLiteral("chkOzelKod%1").arg(i + 1));
        edtOzelKod[i] =
            AddLookup(11 + i, edtOzelKodID[i], QStringLiteral("edtOzelKod%1").arg(i + 1));
        edtOzelKodID[i]->setObjectName(QStringLiteral("edtOzelKodID%1").arg(i + 1));
        addRow(i % 5, i / 5, chkOzelKod[i], edtOzelKod[i]);
    }
    chkUretici = check("chkUretici", QStringLiteral("Üretici Adı"));
    edtUreticiAdi = AddLookup(kUreticiTag, edtUreticiID, QStringLiteral("edtUreticiAdi"));
    edtUreticiID->setObjectName(QStringLiteral("edtUreticiID"));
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
    edtGrupAdi = AddLookup(kGrupTag, edtGrupID, QStringLiteral("edtGrupAdi"));
    edtGrupID->setObjectName(QStringLiteral("edtGrupID"));
    addRow(5, 1, chkGrup, edtGrupAdi);
    chkSatici = check("chkSatici", QStringLiteral("Satıcı Adı"));
    edtSaticiAdi = AddLookup(kSaticiTag, edtSaticiID, QStringLiteral("edtSaticiAdi"));
    edtSaticiID->setObjectName(QStringLiteral("edtSaticiID"));
    addRow(6, 1, chkSatici, edtSaticiAdi);
    chkDetayKod = check("chkDetayKod", QStringLiteral("Detay Kodu"));
    cbxKDV = new QComboBox(this);
    cbxKDV->setObjectName(QStringLiteral("cbxKDV"));
    edtDetayKod = AddLookup(kDetayKodTag, edtDetayKodID, QStringLiteral("edtDetayKod"));
    edtDetayKodID->setObjectName(QStringLiteral("edtDetayKodID"));
    addRow(7, 1, chkDetayKod, edtDetayKod, cbxKDV);

    // An ID chosen ticks its row, an ID emptied clears it.
    auto follow = [this](QLineEdit *id, QCheckBox *chk) {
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

    FormBase::RunGuarded([this] { FormCreate(); });
}

TLookupEdit *TfrmHizliGrup::AddLookup(int ATag, QLineEdit *&AIDEdit, const QString &AName) {
    auto *edit = new TLookupEdit(this);
    edit->setObjectName(AName);
    edit->setProperty("tag", ATag);
    edit->installEventFilter(this);
    connect(edit, &TLookupEdit::LookupRequested, this,
            [this, ATag] { FormBase::RunGuarded([this, ATag] { OpenLookup(ATag); }); });
    AIDEdit = new QLineEdit(this);
    AIDEdit->setVisible(false);
    return edit;
}

void TfrmHizliGrup::FormCreate() {
    QComboBox captions;
    for (int i = 1; i <= 10; ++i)
        captions.addItem(QStringLiteral("ÖZEL KOD %1").arg(i));
    captions.insertItem(0, QString()); // item n is special code n
    GetSpecialCodeList(*fConn, &captions, QStringLiteral("S"));
    for (int i = 1; i <= 10; ++i)
        if (captions.itemText(i) != QStringLiteral("ÖZEL KOD %1").arg(i))
            chkOzelKod[i - 1]->setText(captions.itemText(i));

    TQuery q(fConn);
    q.SetSQL(QStringLiteral("SELECT ID, ACIKLAMA FROM TBL_KDV_MAIN ORDER BY ID"));
    q.Open();
    for (; !q.Eof(); q.Next())
        cbxKDV->addItem(q.FieldByName(QStringLiteral("ACIKLAMA")).AsString(),
                        q.FieldByName(QStringLiteral("ID")).AsString());
    if (cbxKDV->count() > 0)
        cbxKDV->setCurrentIndex(0);
}

void TfrmHizliGrup::OpenLookup(int ATag) {
    if (ATag >= 11 && ATag <= 20) {
        const int n = ATag - 10;
        LookupOzelKodNo = n;
        TfrmlstOzelKodStok list(this, fConn);
        list.setWindowTitle(QStringLiteral("Özel Kod [%1] Listesi - Stok").arg(n));
        QLineEdit *id = edtOzelKodID[n - 1];
        QLineEdit *text = edtOzelKod[n - 1];
        list.SetParameters(TListTarget(id), QStringLiteral("ID"), TListTarget(text),
                           QStringLiteral("OZELKOD"));
        RunModal(list);
        LookupOzelKodNo = 0;
        return;
    }
    std::unique_ptr<TfrmlstMain> list(NewLookupList(ATag, this, fConn));
    if (!list)
        return;
    QLineEdit *id = ATag == kUreticiTag  ? edtUreticiID
                    : ATag == kSaticiTag ? edtSaticiID
                    : ATag == kGrupTag   ? edtGrupID
                                         : edtDetayKodID;
    QLineEdit *text = ATag == kUreticiTag  ? static_cast<QLineEdit *>(edtUreticiAdi)
                      : ATag == kSaticiTag ? edtSaticiAdi
                      : ATag == kGrupTag   ? edtGrupAdi
                                           : edtDetayKod;
    list->SetParameters(TListTarget(id), QStringLiteral("ID"), TListTarget(text),
                        QLatin1String(TextFieldOf(ATag)));
    RunModal(*list);
}

void TfrmHizliGrup::ClearLookup(int ATag) {
    if (ATag >= 11 && ATag <= 20) {
        edtOzelKod[ATag - 11]->clear();
        edtOzelKodID[ATag - 11]->clear();
    } else if (ATag == kUreticiTag) {
        edtUreticiAdi->clear();
        edtUreticiID->clear();
    } else if (ATag == kSaticiTag) {
        edtSaticiAdi->clear();
        edtSaticiID->clear();
    } else if (ATag == kGrupTag) {
        edtGrupAdi->clear();
        edtGrupID->clear();
    } else if (ATag == kDetayKodTag) {
        edtDetayKod->clear();
        edtDetayKodID->clear();
    }
}

bool TfrmHizliGrup::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int tag = watched->property("tag").toInt();
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (tag > 0 && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            ClearLookup(tag);
            return true;
        }
        if (tag > 0 && key == Qt::Key_F10) {
            FormBase::RunGuarded([this, tag] { OpenLookup(tag); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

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
        spDo.Parameters.Refresh();
        spDo.ParamByName(QStringLiteral("@STOKIDS")) = fStokIDs;
        // A field is sent only when its row is ticked: an unset parameter
        // leaves the field as it is, -1 would empty it.
        auto sendId = [&spDo](const char *param, QCheckBox *chk, QLineEdit *id) {
            if (chk->isChecked() && !id->text().isEmpty())
                spDo.ParamByName(QLatin1String(param)) = id->text().toLongLong();
        };
        sendId("@GRUPID", chkGrup, edtGrupID);
        for (int n = 1; n <= 10; ++n)
            if (chkOzelKod[n - 1]->isChecked() && !edtOzelKodID[n - 1]->text().isEmpty())
                spDo.ParamByName(QStringLiteral("@OZELKODID%1").arg(n)) =
                    edtOzelKodID[n - 1]->text().toLongLong();
        sendId("@URETICIID", chkUretici, edtUreticiID);
        if (chkGramaj->isChecked())
            spDo.ParamByName(QStringLiteral("@GRAMAJ")) = QVariant::fromValue(edtGramaj->Decimal());
        sendId("@CARIID", chkSatici, edtSaticiID);
        if (chkDetayKod->isChecked()) {
            if (cbxKDV->currentIndex() >= 0)
                spDo.ParamByName(QStringLiteral("@KDVID")) = cbxKDV->currentData().toLongLong();
            if (!edtDetayKodID->text().isEmpty())
                spDo.ParamByName(QStringLiteral("@DETAYKODID")) =
                    edtDetayKodID->text().toLongLong();
        }
        if (chkCalismaSekli->isChecked())
            spDo.ParamByName(QStringLiteral("@CALISMASEKLI")) =
                cbxCalismaSekli->currentText().left(1);
        spDo.ExecProc();
        fConn->CommitTrans();
    } catch (const EDatabaseError &e) {
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError, true);
        return;
    }
    ShowMessageForm(QStringLiteral("İşlem Tamamlandı."), mtOk, true);
}

void ShowHizliGrup(QWidget *AParent, const QString &AIDs) {
    if (AIDs.isEmpty()) {
        ShowMessageForm(QStringLiteral("Stok Seçimi Yapılmamış.!"), mtWarning, true);
        return;
    }
    TfrmHizliGrup dialog(AIDs, AParent);
    frmHizliGrup = &dialog;
    RunModal(dialog);
    frmHizliGrup = nullptr;
}
