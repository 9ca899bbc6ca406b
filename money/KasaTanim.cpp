#include "money/KasaTanim.h"
#include "accounts/branches/DepoLists.h"
#include "accounts/branches/DepoTanim.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/MoneyLists.h"
#include "money/ParaHareketPanel.h"
#include "money/db/KasaDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QLineEdit *Hidden(QWidget *AParent, const char *AName) {
    auto *e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->hide();
    return e;
}

// The first row's ID and name of a list procedure run with one parameter.
void Preset(TConnection &AConn, const char *AProc, const char *AParam, const QVariant &AValue,
            QLineEdit *AID, QLineEdit *AName, const char *ANameField) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QLatin1String(AProc));
    sp.Parameters.Refresh();
    sp.ParamByName(QLatin1String(AParam)) = AValue;
    sp.Open();
    if (sp.Data().IsEmpty())
        return;
    AID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
    AName->setText(sp.FieldByName(QLatin1String(ANameField)).AsString());
}

// A folder as typed, with the separators of either kind.
bool FolderExists(const QString &APath) {
    return QDir(QString(APath).replace(QLatin1Char('\\'), QLatin1Char('/'))).exists();
}
} // namespace

TfrmKasaTipTanim::TfrmKasaTipTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKasaTipTanim"));
    setWindowTitle(QStringLiteral("Kasa Tip Tanımları"));
    fTableName = QStringLiteral("KASA_TIP");
    fInsertProcedure = QStringLiteral("SP_KASA_TIP_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KASA_TIP_UPDATE;1");
    fFailureMessage = QStringLiteral("Kasa Tipi Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    edtTipAdi = AddField<QLineEdit>(grid, QStringLiteral("edtTipAdi"), QStringLiteral("TIPADI"),
                                    QStringLiteral("Kasa Tipi"))
                    .Required(QStringLiteral("Kasa Tipi Boş Geçilemez.!"));
    fFirstField = edtTipAdi;
    chkPos = AddField<QCheckBox>(grid, QStringLiteral("chkPos"), QStringLiteral("ISPOS"),
                                 QStringLiteral("POS"));
    cbxPosTipi = AddField<QComboBox>(grid, QStringLiteral("cbxPosTipi"), QStringLiteral("POSTIPI"),
                                     QStringLiteral("POS Tipi"));
    const QStringList &names = PosTipiNames();
    for (int i = 0; i < names.size(); ++i)
        cbxPosTipi->addItem(names[i], i);

    spBrowse->SetProcedureName(QStringLiteral("SP_KASA_TIP_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Kasa Tipi")},
         TListColumn{QStringLiteral("ISPOS"), QStringLiteral("POS")},
         TListColumn{QStringLiteral("POSTIPIACIKLAMA"), QStringLiteral("POS Tipi")}});
    btnSearch->setEnabled(false);
    FormCreate();
}

void TfrmKasaTipTanim::Clear() {
    TfrmKodTanim::Clear();
    chkPos->setChecked(false);
    cbxPosTipi->setCurrentIndex(0);
}

TfrmKasaTanim::TfrmKasaTanim(QWidget *parent, TConnection *AConn) : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKasaTanim"));
    setWindowTitle(QStringLiteral("Kasa Tanımları"));
    fTableName = QStringLiteral("KASA_MAIN");
    fInsertProcedure = QStringLiteral("SP_KASA_MAIN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KASA_MAIN_UPDATE;1");
    fFailureMessage = QStringLiteral("Kasa Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    auto lookup = [&grid](const char *AName, const char *ACaption) {
        auto *edit = grid.Make<TLookupEdit>(QLatin1String(AName));
        grid.Row(QString::fromUtf8(ACaption), edit);
        return edit;
    };
    edtKasaKodu = AddField<QLineEdit>(grid, QStringLiteral("edtKasaKodu"),
                                      QStringLiteral("KASAKODU"), QStringLiteral("Kasa Kodu"))
                      .Required(QStringLiteral("Kasa Kodu Boş Geçilemez.!"));
    fFirstField = edtKasaKodu;
    edtKasaAdi = AddField<QLineEdit>(grid, QStringLiteral("edtKasaAdi"), QStringLiteral("KASAADI"),
                                     QStringLiteral("Kasa Adı"))
                     .Required(QStringLiteral("Kasa Adı Boş Geçilemez.!"));
    edtDepoAdi = lookup("edtDepoAdi", "Depo Adı");
    edtDepoID = Hidden(pnlFields, "edtDepoID");
    edtDovizAdi = lookup("edtDovizAdi", "Döviz Tipi");
    edtDovizID = Hidden(pnlFields, "edtDovizID");
    edtKasaTipi = lookup("edtKasaTipi", "Kasa Tipi");
    edtTipID = Hidden(pnlFields, "edtTipID");
    edtPosTipi = grid.Make<QLineEdit>(QStringLiteral("edtPosTipi"));
    edtPosTipi->setReadOnly(true);
    grid.Row(QStringLiteral("Pos Tipi"), edtPosTipi);
    edtPathData = lookup("edtPathData", "Data Yolu");
    edtPathMesaj = lookup("edtPathMesaj", "Mesaj Yolu");
    edtPathHareket = lookup("edtPathHareket", "Hareket Yolu");
    edtMuhasebeKodu = lookup("edtMuhasebeKodu", "Muhasebe Kodu");
    edtBakiye = grid.Make<TNumberEdit>(QStringLiteral("edtBakiye"));
    edtBakiye->SetDisplayFormat(QStringLiteral("0,.#0"));
    edtBakiye->setReadOnly(true);
    grid.Row(QStringLiteral("Bakiye"), edtBakiye);

    // Bound in the order of the save's checks. The names beside the IDs are
    // only shown; the type, its register kind and the folders stay for the
    // next new box.
    Bind(edtDepoAdi, QStringLiteral("DEPOADI")).LoadOnly();
    Bind(edtDepoID, QStringLiteral("DEPOID"))
        .Required(QStringLiteral("Depo Bilgisi Boş Geçilemez.!"));
    Bind(edtDovizAdi, QStringLiteral("DOVIZADI")).LoadOnly();
    Bind(edtDovizID, QStringLiteral("DOVIZID"))
        .Required(QStringLiteral("Döviz Tipi Boş Geçilemez.!"));
    Bind(edtKasaTipi, QStringLiteral("TIPADI")).LoadOnly().KeepOnClear();
    Bind(edtTipID, QStringLiteral("TIPID"))
        .Required(QStringLiteral("Kasa Tipi Boş Geçilemez.!"))
        .KeepOnClear();
    Bind(edtPosTipi, QStringLiteral("POSTIPIACIKLAMA")).LoadOnly().KeepOnClear();
    for (QLineEdit *folder : {edtPathData, edtPathMesaj, edtPathHareket})
        Bind(folder, folder->objectName().mid(3).toUpper()).KeepOnClear();
    Bind(edtMuhasebeKodu, QStringLiteral("MUHASEBEKODU")).UnsetWhenBlank();
    Bind(edtBakiye, QStringLiteral("BAKIYE")).LoadOnly();

    connect(edtKasaKodu, &QLineEdit::editingFinished, this, [this] { edtKasaKoduExit(); });
    connect(edtDepoAdi, &TLookupEdit::LookupRequested, this, [this] { edtDepoAdiButtonClick(); });
    connect(edtDovizAdi, &TLookupEdit::LookupRequested, this, [this] { edtDovizAdiButtonClick(); });
    connect(edtKasaTipi, &TLookupEdit::LookupRequested, this, [this] { edtKasaTipiButtonClick(); });
    connect(edtMuhasebeKodu, &TLookupEdit::LookupRequested, this,
            [this] { edtMuhasebeKoduButtonClick(); });
    for (TLookupEdit *folder : {edtPathData, edtPathMesaj, edtPathHareket})
        connect(folder, &TLookupEdit::LookupRequested, this,
                [this, folder] { ChooseDepoFolder(this, folder); });
    edtMuhasebeKodu->installEventFilter(this);

    tbsHareket = new QWidget(pgMain);
    tbsHareket->setObjectName(QStringLiteral("tbsHareket"));
    pnlHareket = new TParaHareketPanel(
        Connection(),
        {QStringLiteral("SP_KASA_HAREKET_REPORT;1"),
         QStringLiteral("@KASAID"),
         {QStringLiteral("KASAID"), QStringLiteral("KASAKODU"), QStringLiteral("KASAADI")},
         KasaHareketTipleri()},
        tbsHareket);
    auto *page = new QVBoxLayout(tbsHareket);
    page->addWidget(pnlHareket);
    pgMain->addTab(tbsHareket, QStringLiteral("Kasa Hareketleri"));

    spBrowse->SetProcedureName(QStringLiteral("SP_KASA_MAIN_LIST;1"));
    TListColumn bakiye{QStringLiteral("BAKIYE"), QStringLiteral("Bakiye")};
    bakiye.DisplayFormat = QStringLiteral("0,.#0");
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("KASAKODU"), QStringLiteral("Kasa Kodu")},
         TListColumn{QStringLiteral("KASAADI"), QStringLiteral("Kasa Adı")},
         TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")},
         TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Tipi")},
         TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Kasa Tipi")},
         TListColumn{QStringLiteral("ISPOS"), QStringLiteral("POS")},
         TListColumn{QStringLiteral("POSTIPIACIKLAMA"), QStringLiteral("Pos Tipi")}, bakiye,
         TListColumn{QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu")}});
    btnSearch->setEnabled(false);
    FormCreate();
}

void TfrmKasaTanim::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    ABrowseSp.ParamByName(QStringLiteral("@ISRAPOR")) = true;
}

void TfrmKasaTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    pnlHareket->SetHolder(edtID->text());
}

void TfrmKasaTanim::Clear() {
    TfrmKodTanim::Clear();
    edtDepoID->clear();
    edtDepoAdi->clear();
    edtDovizID->clear();
    edtDovizAdi->clear();
    try {
        Preset(Connection(), "SP_DEPO_MAIN_LIST;1", "@ISMERKEZ", true, edtDepoID, edtDepoAdi,
               "DEPOADI");
        Preset(Connection(), "SP_DOVIZ_MAIN_LIST;1", "@DOVIZKODU", QStringLiteral("TL"), edtDovizID,
               edtDovizAdi, "DOVIZADI");
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    edtBakiye->SetValue(0);
    if (pnlHareket)
        pnlHareket->SetHolder(QString());
}

void TfrmKasaTanim::edtKasaKoduExit() {
    if (!edtKasaKodu->isModified())
        return;
    edtKasaKodu->setModified(false);
    const QString code = edtKasaKodu->text();
    if (code.isEmpty())
        return;
    QString found;
    try {
        TQuery q(&Connection());
        q.SetSQL(QStringLiteral("SELECT ID FROM TBL_KASA_MAIN WHERE KASAKODU = ?"));
        q.AddValue(code);
        q.Open();
        if (!q.Eof())
            found = q.FieldByName(QStringLiteral("ID")).AsString();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    if (!found.isEmpty())
        FindID(found);
    else
        edtKasaAdi->setText(code + QStringLiteral(" NOLU KASA"));
}

QString TfrmKasaTanim::Validate() const {
    const std::pair<QLineEdit *, const char *> folders[] = {
        {edtPathData, "Data Yolu Bulunamadı.!"},
        {edtPathMesaj, "Mesaj Yolu Bulunamadı.!"},
        {edtPathHareket, "Hareket Yolu Bulunamadı.!"}};
    for (const auto &[edit, refusal] : folders)
        if (!edit->text().trimmed().isEmpty() && !FolderExists(edit->text()))
            return QString::fromUtf8(refusal);
    if (GetSetting(Connection(), QStringLiteral("MUHASEBE")) == QLatin1String("1") &&
        edtMuhasebeKodu->text().trimmed().isEmpty())
        return QStringLiteral("Muhasebe Kodu Boş Geçilemez.!");
    return QString();
}

void TfrmKasaTanim::edtDepoAdiButtonClick() {
    TfrmlstDepo list(this, &Connection());
    list.SetParameters(TListTarget(edtDepoID), QStringLiteral("ID"), TListTarget(edtDepoAdi),
                       QStringLiteral("DEPOADI"));
    try {
        RunModal(list);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmKasaTanim::edtDovizAdiButtonClick() {
    TfrmlstDoviz list(this, &Connection());
    list.SetParameters(TListTarget(edtDovizID), QStringLiteral("ID"), TListTarget(edtDovizAdi),
                       QStringLiteral("DOVIZADI"));
    try {
        RunModal(list);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmKasaTanim::edtKasaTipiButtonClick() {
    TfrmlstKasaTip list(this, &Connection());
    list.SetParameters(TListTarget(edtTipID), QStringLiteral("ID"), TListTarget(edtKasaTipi),
                       QStringLiteral("TIPADI"));
    try {
        if (RunModal(list) == QDialog::Accepted && !list.spList->Data().IsEmpty())
            edtPosTipi->setText(
                list.spList->FieldByName(QStringLiteral("POSTIPIACIKLAMA")).AsString());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmKasaTanim::edtMuhasebeKoduButtonClick() {
    const auto &pick = Hooks().Ledger.PickAccountCode;
    if (!pick)
        return;
    if (const std::optional<QString> code = pick(this))
        edtMuhasebeKodu->setText(*code);
}

bool TfrmKasaTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // Delete and Backspace empty the ledger code: it is chosen, not typed.
    if (AWatched == edtMuhasebeKodu && AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
            key->modifiers() == Qt::NoModifier) {
            edtMuhasebeKodu->clear();
            return true;
        }
    }
    return TfrmKodTanim::eventFilter(AWatched, AEvent);
}
