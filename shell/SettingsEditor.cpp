#include "shell/SettingsEditor.h"
#include "core/config/Secrets.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "shell/AdminToolsForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kName = QStringLiteral("NAME");
const QString kValue = QStringLiteral("VALUE");
// What the card has always taken in clear, and what the column holds.
constexpr int kClearValueLimit = 100;
constexpr int kSealedValueLimit = 4000;
// The same mask for every secret, so that the grid does not tell its length.
const QString kMask = QStringLiteral("******");

void DisableNewAndDelete(TfrmAyarTanim &AForm) {
    AForm.btnNew->setEnabled(false);
    AForm.btnDelete->setEnabled(false);
}
} // namespace

bool IsSecretSetting(const QString &AName) {
    const QString name = TurkishToAscii(AName).toUpper();
    for (const char *word : {"SIFRE", "PAROLA", "PASSWORD", "PWD", "SECRET"})
        if (name.contains(QLatin1String(word)))
            return true;
    return false;
}

QString StoredSettingValue(const QString &AName, const QString &AValue) {
    if (!IsSecretSetting(AName))
        return AValue;
    try {
        return SealSecret(AValue);
    } catch (const ESecretError &e) {
        throw EDatabaseError(e.Message);
    }
}

QString DisplayedSettingValue(const QString &AName, const QString &AValue) {
    if (AValue.isEmpty() || !IsSecretSetting(AName))
        return AValue;
    return kMask;
}

void MaskSecretSettings(TListGrid *AGrid) {
    auto masking = std::make_shared<bool>(false);
    QObject::connect(AGrid->Model(), &QAbstractItemModel::modelReset, AGrid, [AGrid, masking] {
        if (*masking)
            return;
        const TDataSet &data = AGrid->Model()->Data();
        const int name = data.ColumnIndex(kName);
        const int value = data.ColumnIndex(kValue);
        if (name < 0 || value < 0)
            return;
        TDataSet masked(data.Columns());
        bool changed = false;
        for (int i = 0; i < data.RecordCount(); ++i) {
            std::vector<QVariant> row = data.Row(i);
            const QString shown =
                DisplayedSettingValue(row[size_t(name)].toString(), row[size_t(value)].toString());
            if (shown != row[size_t(value)].toString()) {
                row[size_t(value)] = shown;
                changed = true;
            }
            masked.AddRow(std::move(row));
        }
        if (!changed)
            return;
        masked.SetRecNo(data.RecNo());
        *masking = true;
        AGrid->SetData(std::move(masked));
        *masking = false;
    });
}

// ---------------------------------------------------------------------------
// The editor

TfrmAyarTanim::TfrmAyarTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmAyarTanim"));
    setWindowTitle(QStringLiteral("Program Ayarları"));
    fTableName = QStringLiteral("SETTINGS");

    auto *layout = new QGridLayout(pnlFields);
    edtName = new QLineEdit(pnlFields);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setVisible(false);
    layout->addWidget(new QLabel(QStringLiteral("Açıklama"), pnlFields), 0, 0);
    edtDescription = new QLineEdit(pnlFields);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setReadOnly(true);
    layout->addWidget(edtDescription, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Değer"), pnlFields), 1, 0);
    edtValue = new QLineEdit(pnlFields);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    layout->addWidget(edtValue, 1, 1);
    layout->setColumnStretch(2, 1);
    // Only the value is changed here. A secret can be typed anew but is not shown.
    Bind(edtName, kName).LoadOnly();
    Bind(edtDescription, QStringLiteral("DESCRIPTION")).LoadOnly();
    Bind(edtValue, kValue);
    connect(edtName, &QLineEdit::textChanged, this, [this](const QString &AName) {
        edtValue->setEchoMode(IsSecretSetting(AName) ? QLineEdit::Password : QLineEdit::Normal);
    });

    spBrowse->SetProcedureName(QStringLiteral("SP_SETTINGS_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("DESCRIPTION"), QStringLiteral("Açıklama"), 400},
         TListColumn{kValue, QStringLiteral("Değer"), 200}});
    MaskSecretSettings(grdList);

    FormCreate();
    // Narrower than the columns, as the card has always taken them.
    edtName->setMaxLength(50);
    edtDescription->setMaxLength(100);
    edtValue->setMaxLength(kClearValueLimit);
    // Rows can only be changed, whatever the user's rights say.
    DisableNewAndDelete(*this);
}

void TfrmAyarTanim::FormShow() {
    TfrmTanim::FormShow();
    DisableNewAndDelete(*this);
}

void TfrmAyarTanim::spBrowseAfterScroll() {
    // A secret is held sealed, longer than what may be typed in clear: cut to
    // the clear limit it could never be opened again.
    edtValue->setMaxLength(kSealedValueLimit);
    TfrmTanim::spBrowseAfterScroll();
    if (!IsSecretSetting(edtName->text()))
        edtValue->setMaxLength(kClearValueLimit);
}

void TfrmAyarTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    edtDescription->setFocus();
}

void TfrmAyarTanim::btnDeleteClick() {
    // Settings rows come with the database; the program never removes one.
}

bool TfrmAyarTanim::btnSaveClick() {
    // Without a chosen row there is nothing to change; asked first, as the
    // base's insert check would otherwise refuse a new record instead.
    if (edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Bir Program Ayarı Çağırınız.!"), mtWarning);
        return false;
    }
    if (!TfrmTanim::btnSaveClick())
        return false;
    return SaveRecord(QStringLiteral("Ayar Kaydedilemedi.!\r\nHata : "), [this] {
        spDo->SetProcedureName(QStringLiteral("SP_SETTINGS_UPDATE;1"));
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        // A service's password goes to the database sealed.
        spDo->ParamByName(QStringLiteral("@VALUE")) =
            StoredSettingValue(edtName->text(), edtValue->text());
        spDo->ExecProc();
    });
}

void TfrmAyarTanim::btnSearchClick() {
    TfrmlstSettings list(this, &Connection());
    list.SetParameters(edtID, QStringLiteral("ID"), nullptr, QString());
    if (RunModal(list) != QDialog::Accepted)
        return;
    if (edtID->text().isEmpty())
        return;
    Navigation(ntCurrent);
    edtValue->setFocus();
    edtValue->selectAll();
}

TfrmlstSettings::TfrmlstSettings(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    setObjectName(QStringLiteral("frmlstSettings"));
    setWindowTitle(QStringLiteral("Ayarlar Listesi"));
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_SETTINGS_BROWSE;1"));
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("DESCRIPTION"), QStringLiteral("Açıklama"), 350});
    AddColumn(TListColumn{kName, QStringLiteral("NAME"), 180});
    AddColumn(TListColumn{kValue, QStringLiteral("Değer"), 180});
    MaskSecretSettings(grdList);
}
