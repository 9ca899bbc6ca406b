/*
 * Builds the header fields that cheque and note documents share and answers the commands they have
 * in common. A derived form calls the builders it needs while it is constructed; they create, bind
 * and keep the edits, so a method that reads such an edit relies on its builder having run.
 * fFilling is shared with the derived form's cell validation: SetCell raises it while code writes
 * a cell. The family given to the constructor tells cheque from note.
 */
#include "finance/cheques/EvrakBelge.h"
#include "accounts/lookups/CariLists.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "finance/cheques/EvrakPopups.h"
#include "finance/cheques/VadeOrtalama.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "money/MasrafLists.h"

#include <QGridLayout>
#include <QPlainTextEdit>

namespace {
// Several captions hold Turkish letters, so the literals are read as UTF-8.
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}
} // namespace

// fFamily is a reference, not a copy: the family passed in must outlive the form.
TfrmEvrakBelge::TfrmEvrakBelge(const TEvrakFamily &AFamily, QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn), fFamily(AFamily) {}

TfrmEvrakBelge::~TfrmEvrakBelge() = default;

// The callback is copied into the connection because it runs long after this call has returned.
void TfrmEvrakBelge::AddBelgeKodu(TFieldGrid &AGrid, std::function<void()> AOpenList) {
    edtBelgeKodu = AddField<TLookupEdit>(AGrid, S("edtBelgeKodu"), S("BELGEKODU"), S("Belge Kodu"));
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this,
            [this, AOpenList] { Guarded(AOpenList); });
    fKodComp = edtBelgeKodu;
}

void TfrmEvrakBelge::AddBelgeTarihi(TFieldGrid &AGrid) {
    edtBelgeTarihi =
        AddField<TDateEdit>(AGrid, S("edtBelgeTarihi"), S("BELGETARIHI"), S("Belge Tarihi"));
    // A function instead of a fixed date, so the day need not be the one on which the form was
    // opened.
    fBindings.Find(edtBelgeTarihi)->Initial([] { return QVariant(QDate::currentDate()); });
    // The call goes to the virtual method, so a derived form's override runs too; the voucher form
    // recalculates its rows there.
    connect(edtBelgeTarihi, &QDateEdit::editingFinished, this,
            [this] { Guarded([this] { edtBelgeTarihiExit(); }); });
    fTarihComp = edtBelgeTarihi;
}

// The name edit must exist before AddLookup, which receives it as the companion of the code. Code
// and name are bound LoadOnly; the account itself is held by the ID edit.
TLookupField &TfrmEvrakBelge::AddCari(TFieldGrid &AGrid) {
    edtCariAdi = AGrid.Make<QLineEdit>(S("edtCariAdi"));
    edtCariAdi->setReadOnly(true);
    Bind(edtCariAdi, S("CARIADI")).SetCaption(S("Cari Adı")).LoadOnly();
    lkCari = &AddLookup(AGrid, S("edtCariKodu"), S("Cari Kodu"), S("CARIKODU"), S("edtCariID"),
                        S("CARIID"), {edtCariAdi});
    lkCari->NameBinding().LoadOnly();
    lkCari->List<TfrmlstCari>(S("CARIKODU"), false, QString(), QString(), QString())
        .Takes(S("CARIADI"), edtCariAdi);
    edtCariKodu = lkCari->NameEdit();
    edtCariID = lkCari->IDEdit();
    return *lkCari;
}

// The day count has no caption and no row of its own.
void TfrmEvrakBelge::AddVadeOrtalamasi(TFieldGrid &AGrid) {
    edtVadeOrtGunu = AGrid.Make<TNumberEdit>(S("edtVadeOrtGunu"));
    edtVadeOrtGunu->SetDisplayFormat(S("###,###"));
    edtVadeOrtGunu->setReadOnly(true);
    Bind(edtVadeOrtGunu, S("VADEORTALAMAGUNU")).LoadOnly();
    edtVadeOrt =
        AddField<TDateEdit>(AGrid, S("edtVadeOrt"), S("VADEORTALAMASI"), S("Vade Ortalaması"));
    // AddField has just moved on to the next row, hence the minus one: the day count lands in the
    // third column beside the average date.
    AGrid.Layout()->addWidget(edtVadeOrtGunu, AGrid.CurrentRow() - 1, 2);
    edtVadeOrt->setReadOnly(true);
    fBindings.Find(edtVadeOrt)->LoadOnly();
    connect(edtVadeOrt, &QDateEdit::editingFinished, this,
            [this] { Guarded([this] { edtBelgeTarihiExit(); }); });
}

// The edits are taken from the lookup after it is built and stay null in a form that does not call
// this.
TLookupField &TfrmEvrakBelge::AddMasraf(TFieldGrid &AGrid) {
    lkMasraf = &AddLookup(AGrid, S("edtMasrafMerkezi"), S("Masraf Merkezi"), S("MASRAFMERKEZI"),
                          S("edtMasrafID"), S("MASRAFMERKEZIID"));
    lkMasraf->NameBinding().LoadOnly();
    // A new document starts with the head office's cost centre.
    lkMasraf
        ->List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstMasraf>(AParent, AConn);
            },
            S("ACIKLAMA"))
        .Default(TLookupDefault::FirstRow(S("SP_MASRAF_MERKEZI_LIST;1"), {{S("@ISMERKEZ"), true}},
                                          S("ACIKLAMA")));
    edtMasrafMerkezi = lkMasraf->NameEdit();
    edtMasrafID = lkMasraf->IDEdit();
    return *lkMasraf;
}

void TfrmEvrakBelge::AddAciklama(TFieldGrid &AGrid) {
    mMoAciklama = AddField<QPlainTextEdit>(AGrid, S("mMoAciklama"), S("ACIKLAMA"), S("Açıklama"));
    mMoAciklama->setMaximumHeight(48);
}

void TfrmEvrakBelge::SetCell(int ACol, int ARow, const QString &AText) {
    // Writing past the last row adds the missing ones first: with 3 rows, a write to row 5 adds
    // rows 3, 4 and 5.
    while (grdMain->RowCount() <= ARow)
        grdMain->AddRow();
    // The former value is put back instead of false, so a call made while an outer step is already
    // filling does not switch validation on again too early.
    const bool filling = fFilling;
    fFilling = true;
    grdMain->SetCells(ACol, ARow, AText);
    fFilling = filling;
}

QDate TfrmEvrakBelge::DocumentDate() const {
    const QDate day = edtBelgeTarihi->Date();
    return day.isValid() ? day : QDate::currentDate();
}

// The average is calculated against the document's date, so it has to be shown again whenever that
// date or a row changes.
void TfrmEvrakBelge::ShowVadeOrtalama(const std::vector<TVadeRow> &ARows) {
    const TVadeOrtalama ort = CalculateVadeOrtalama(ARows, DocumentDate());
    edtVadeOrt->SetDate(ort.Tarih);
    edtVadeOrtGunu->SetDecimal(TDecimal(ort.Gun));
}

void TfrmEvrakBelge::edtBelgeTarihiExit() {
    if (!edtBelgeTarihi->Date().isValid())
        edtBelgeTarihi->SetDate(QDate::currentDate());
}

void TfrmEvrakBelge::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    edtBelgeKodu->setFocus();
}

void TfrmEvrakBelge::btnSearchClick() {
    TfrmGridTanim::btnSearchClick();
    edtBelgeKodu->OpenLookup();
}

// A "No" leaves the document untouched. ID and code are emptied before the base runs, so that it
// no longer sees those of the record being copied.
void TfrmEvrakBelge::SaveAs() {
    if (!Prompt().Question(S("Uyarı"), S("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    edtID->clear();
    edtBelgeKodu->clear();
    TfrmGridTanim::SaveAs();
}

void TfrmEvrakBelge::CariKartinaGitClick() {
    if (edtCariID->text().trimmed().isEmpty())
        return;
    OpenDefinitionForm(QLatin1Char('C'), edtCariID->text().trimmed());
}

void TfrmEvrakBelge::DurumRaporuClick() {
    // Row 0 holds the captions, so the data begins at row 1.
    const int row = grdMain->Row();
    const QString id = row >= 1 ? EvrakIDOfRow(row) : QString();
    if (id.isEmpty())
        return;
    // A reference to the pointer: the assignment below reaches the cheque or the note variable
    // itself, and each family keeps its own window.
    TfrmEvrakPopup *&instance = fFamily.IsCek ? frmCekDurumRaporu : frmSenetDurumRaporu;
    instance = TfrmEvrakDurumRaporu::Create(fFamily, id, &Connection());
    ShowEvrakPopup(instance);
}
