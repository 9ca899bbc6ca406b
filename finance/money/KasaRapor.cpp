/*
 * Extends the common money report form into the cash report, and adds a printed cash book and a
 * bulk transfer to one target box. The report and the cash book both start from the boxes chosen
 * in the base form. The cash book's rows land in a hidden grid view, whose data feeds either the
 * print preview or the designer. The transfer panel starts with the report's dates and boxes but
 * keeps its own box list, and it saves only after a report has been run. The work itself is done
 * by TopluVirmanKaydet, which reports its progress back to the panel.
 */
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/print/PrintService.h"
#include "core/report/ReportDesign.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRender.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "finance/money/ParaRapor.h"
#include "finance/money/TopluVirman.h"
#include "money/MasrafLists.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <set>

namespace {
// The literals hold Turkish letters, so they must be read as UTF-8; a Latin-1 conversion would
// garble the captions.
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

const QString kDefterFile = QStringLiteral("KASADEFTERI.fr3");
// The name under which a design finds its rows. The preview and the designer both register the
// data under it, so a design drawn in one works in the other.
const QString kDefterSet = QStringLiteral("frxDBDataset1");

const TfrmParaRaporTanim::TTur kKasa{"frmKasaRapor",
                                     "Kasa Raporu",
                                     QStringLiteral("KASAID"),
                                     QStringLiteral("KASAKODU"),
                                     QStringLiteral("KASAADI"),
                                     QString::fromUtf8("Kasa Adı"),
                                     "KasaKart1",
                                     "Kasa Kartı",
                                     Qt::Key_K,
                                     QLatin1Char('K')};

TReportColumn Column(const char *AField, const char *ACaption) {
    TReportColumn c;
    c.FieldName = QLatin1String(AField);
    c.Caption = S(ACaption);
    return c;
}
} // namespace

TfrmKasaRapor::TfrmKasaRapor(QWidget *parent, TConnection *AConn)
    : TfrmParaRaporTanim(kKasa, KasaSecimi(), parent, AConn) {
    TLookupField &masraf =
        AddCriteriaLookup(CriteriaRow, S("edtMasrafMerkezi"), S("Masraf Merkezi"), S("edtMasrafID"))
            .List<TfrmlstMasraf>(S("ACIKLAMA"))
            .ClearsOnDelete();
    edtMasrafMerkezi = masraf.NameEdit();
    edtMasrafID = masraf.IDEdit();

    rgpIslemTipi = new QGroupBox(S("İŞLEM TİPİ"), pnlTop);
    rgpIslemTipi->setObjectName(S("rgpIslemTipi"));
    rgpIslemTipiButtons = new QButtonGroup(rgpIslemTipi);
    auto *sides = new QHBoxLayout(rgpIslemTipi);
    // The button IDs follow the caption order, 0 for all, 1 for in and 2 for out, and go to the
    // report procedure as @ISLEMTIPI. Reordering the captions would change what the report
    // returns.
    int index = 0;
    for (const char *caption : {"TÜMÜ", "GİRİŞ", "ÇIKIŞ"}) {
        auto *button = new QRadioButton(S(caption), rgpIslemTipi);
        rgpIslemTipiButtons->addButton(button, index++);
        sides->addWidget(button);
    }
    // Has to follow the loop: before the buttons exist there is none to check.
    SetIslemTipi(0);
    CriteriaRow->addWidget(rgpIslemTipi);
    CriteriaRow->addWidget(chkDevir);

    btnDefter = new QPushButton(S("Kasa Defteri"), pnlTop);
    btnDefter->setObjectName(S("btnDefter"));
    popDefter = new QMenu(btnDefter);
    popDefter->setObjectName(S("popDefter"));
    MenuItem1 = popDefter->addAction(S("Defter Dizaynı"));
    MenuItem1->setObjectName(S("MenuItem1"));
    // Makes a right click emit the signal connected below. Its position is relative to the button,
    // hence the conversion to screen coordinates for the popup.
    btnDefter->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnDefter, &QWidget::customContextMenuRequested, popDefter,
            [this](const QPoint &APos) { popDefter->popup(btnDefter->mapToGlobal(APos)); });
    connect(btnDefter, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnDefterClick(); }); });
    connect(MenuItem1, &QAction::triggered, this,
            [this] { Guarded([this] { MenuItem1Click(); }); });
    CriteriaRow->addWidget(btnDefter);
    CriteriaRow->addStretch(1);

    opluVirmanKaydOluturma1 =
        AddGridAction("opluVirmanKaydOluturma1", S("Toplu Virman Kaydı Oluşturma"), Qt::Key_V,
                      [this] { opluVirmanKaydOluturma1Click(); });
    SetGridColumns({Column("MASRAFMERKEZI", "Masraf Merkezi"), Column("CARIKODU", "Cari Kodu"),
                    Column("CARIADI", "Cari Adı")});
    // The cash book's rows come through the report's run, apart from its grid.
    fDefterView = new TReportGridView(this);
    fDefterView->setObjectName(S("grdDefter"));
    // Stays hidden because only its model's data is used.
    fDefterView->setVisible(false);
    BuildVirmanPanel();
    // Runs last, when the criteria, the cash book's view and the transfer panel all exist.
    FormCreate();
}

TfrmKasaRapor::~TfrmKasaRapor() = default;

int TfrmKasaRapor::IslemTipi() const {
    // checkedId gives -1 when no button is checked; that becomes 0, the choice for all movements.
    return std::max(0, rgpIslemTipiButtons->checkedId());
}

void TfrmKasaRapor::SetIslemTipi(int AIndex) {
    if (QAbstractButton *button = rgpIslemTipiButtons->button(AIndex))
        button->setChecked(true);
}

// RunHolders supplies the chosen box IDs; the lambda adds the parameters particular to the cash
// report. The cost centre goes in by its ID, not by the name shown.
bool TfrmKasaRapor::btnRaporClick() {
    return RunHolders(S("SP_KASA_REPORT"), [this](TStoredProc &ASp, const QString &AIDs) {
        ASp.ParamByName(S("@KASAIDS")) = AIDs;
        SetOptional(ASp, S("@MASRAFMERKEZIID"), edtMasrafID->text());
        ASp.ParamByName(S("@ISLEMTIPI")) = IslemTipi();
    });
}

// ---------------------------------------------------------------------------
// The cash book

QString TfrmKasaRapor::DefterPath() {
    return PrintDesignPath(kDefterFile);
}

bool TfrmKasaRapor::RunDefter() {
    // Without a box selection the run ends before the procedure is touched, and the false result
    // stops the preview and the designer alike.
    const std::optional<QString> ids = SecimIDs();
    if (!ids)
        return false;
    TStoredProc &sp = *spDo;
    BeginRun(sp, S("SP_KASA_DEFTERI_REPORT;1"));
    sp.ParamByName(S("@KASAIDS")) = *ids;
    sp.ParamByName(S("@ILKTARIH")) = edtIlkTarih->Date();
    sp.ParamByName(S("@SONTARIH")) = edtSonTarih->Date();
    return OpenReport(sp, fDefterView);
}

void TfrmKasaRapor::btnDefterClick() {
    if (!RunDefter())
        return;
    try {
        // Without the design an empty one is shown, which "Defter Dizaynı" fills.
        const QString path = DefterPath();
        TReportEngine engine(QFileInfo(path).isFile() ? TReportDesign::LoadFromFile(path)
                                                      : TReportDesign::Empty());
        // The engine gets the address of the model's own data, not a copy made here, so the view
        // must not be run again while this engine is in use.
        const TDataSet &rows = fDefterView->Model()->Data();
        engine.SetDataSet(kDefterSet, &rows);
        ReportOutput().Preview(engine.Prepare(), engine.Design().PrinterName);
    } catch (const EReportError &e) {
        ShowMessageForm(e.Message, mtError);
    }
}

void TfrmKasaRapor::MenuItem1Click() {
    // The designer is opened on the rows of a fresh run with the current criteria, so a design can
    // be tried on real data.
    if (!RunDefter())
        return;
    TfrmReportDesigner designer({{kDefterSet, fDefterView->Model()->Data()}}, this);
    if (!designer.OpenDesign(kDefterFile))
        return;
    RunModal(designer);
}

// ---------------------------------------------------------------------------
// The bulk transfer

QString &TfrmKasaRapor::VirmanListesi() {
    // Returns a reference to the list kept under this form's name and KASAVIRMAN. Writing through
    // it changes the transfer's boxes and leaves the report's own selection alone.
    return SecimListesi(objectName(), S("KASAVIRMAN"));
}

void TfrmKasaRapor::BuildVirmanPanel() {
    pnlVirman = new QFrame(this);
    pnlVirman->setObjectName(S("pnlVirman"));
    pnlVirman->setFrameShape(QFrame::StyledPanel);
    // The panel floats over the form, so it paints its own background to hide what lies beneath.
    pnlVirman->setAutoFillBackground(true);
    auto *grid = new QGridLayout(pnlVirman);
    chkTumKasalarVirman = new QCheckBox(S("Tüm Kasalar (Rapordaki Kasalar)"), pnlVirman);
    chkTumKasalarVirman->setObjectName(S("chkTumKasalarVirman"));
    btnVirmanKasa = new QPushButton(S("Kasa Seçimi"), pnlVirman);
    btnVirmanKasa->setObjectName(S("btnVirmanKasa"));
    grid->addWidget(chkTumKasalarVirman, 0, 0, 1, 2);
    grid->addWidget(btnVirmanKasa, 0, 2);
    edtIlkTarihVirman = new TDateEdit(pnlVirman);
    edtIlkTarihVirman->setObjectName(S("edtIlkTarihVirman"));
    edtSonTarihVirman = new TDateEdit(pnlVirman);
    edtSonTarihVirman->setObjectName(S("edtSonTarihVirman"));
    grid->addWidget(new QLabel(S("İlk Tarih"), pnlVirman), 1, 0);
    grid->addWidget(edtIlkTarihVirman, 1, 1);
    grid->addWidget(new QLabel(S("Son Tarih"), pnlVirman), 2, 0);
    grid->addWidget(edtSonTarihVirman, 2, 1);
    auto *hedef = new QHBoxLayout;
    TLookupField &lookup =
        AddCriteriaLookup(hedef, S("edtHedefKasaKodu"), S("Hedef Kasa Adı"), S("edtHedefKasaID"))
            .List<TfrmlstKasa>(S("KASAADI"));
    edtHedefKasaKodu = lookup.NameEdit();
    edtHedefKasaID = lookup.IDEdit();
    grid->addLayout(hedef, 3, 0, 1, 3);
    mMoVirmanAciklama = new QPlainTextEdit(pnlVirman);
    mMoVirmanAciklama->setObjectName(S("mMoVirmanAciklama"));
    mMoVirmanAciklama->setMaximumHeight(48);
    // At most 100 characters, as the voucher keeps them.
    connect(mMoVirmanAciklama, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mMoVirmanAciklama->toPlainText();
        // setPlainText emits textChanged again, so this handler runs a second time. A paste of 130
        // characters is cut to 100, and the nested pass then finds exactly 100 and stops.
        if (text.size() > 100)
            mMoVirmanAciklama->setPlainText(text.left(100));
    });
    grid->addWidget(new QLabel(S("Virman Açıklama"), pnlVirman), 4, 0);
    grid->addWidget(mMoVirmanAciklama, 4, 1, 1, 2);
    btnVirmanSave = new QPushButton(S("Kayıt"), pnlVirman);
    btnVirmanSave->setObjectName(S("btnVirmanSave"));
    btnVirmanKapat = new QPushButton(S("Kapat"), pnlVirman);
    btnVirmanKapat->setObjectName(S("btnVirmanKapat"));
    grid->addWidget(btnVirmanSave, 5, 1);
    grid->addWidget(btnVirmanKapat, 5, 2);
    lblVirmanInfo = new QLabel(pnlVirman);
    lblVirmanInfo->setObjectName(S("lblVirmanInfo"));
    grid->addWidget(lblVirmanInfo, 6, 0, 1, 3);
    // No layout places the panel, so it gets its size here and its position each time it is
    // opened.
    pnlVirman->resize(460, 260);
    pnlVirman->setVisible(false);
    // Both dates share one handler; the captured pointer tells it which of them was just left.
    for (TDateEdit *edit : {edtIlkTarihVirman, edtSonTarihVirman})
        connect(edit, &QAbstractSpinBox::editingFinished, this,
                [this, edit] { edtIlkTarihVirmanExit(edit); });
    connect(btnVirmanKasa, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnVirmanKasaClick(); }); });
    connect(btnVirmanSave, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnVirmanSaveClick(); }); });
    connect(btnVirmanKapat, &QPushButton::clicked, this, [this] { btnVirmanKapatClick(); });
}

void TfrmKasaRapor::opluVirmanKaydOluturma1Click() {
    if (grdListDBTableView1->RowCount() == 0)
        return;
    chkTumKasalarVirman->setChecked(chkTumu->isChecked());
    edtIlkTarihVirman->SetDate(edtIlkTarih->Date());
    edtSonTarihVirman->SetDate(edtSonTarih->Date());
    // Copies the report's selection as a starting point, so a list left from an earlier opening is
    // replaced.
    VirmanListesi() = SecimListesi();
    lblVirmanInfo->clear();
    // Centres the panel: in a form 1000 wide, a panel of 460 starts at 270. In a form 400 wide the
    // result would be -30, and the 0 keeps the left edge reachable.
    pnlVirman->move(std::max(0, (width() - pnlVirman->width()) / 2),
                    std::max(0, (height() - pnlVirman->height()) / 2));
    pnlVirman->setVisible(true);
    pnlVirman->raise();
    edtHedefKasaKodu->setFocus();
}

void TfrmKasaRapor::btnVirmanKasaClick() {
    QString &ids = VirmanListesi();
    // Cleared before the list opens, so cancelling leaves no boxes chosen, and the save then asks
    // for a selection unless all boxes are ticked.
    ids.clear();
    TfrmlstKasa list(this, &Connection(), true);
    if (RunModal(list) == QDialog::Accepted)
        ids = ChosenIDs(list);
}

void TfrmKasaRapor::edtIlkTarihVirmanExit(TDateEdit *ASender) {
    KeepDateRange(ASender, edtIlkTarihVirman, edtSonTarihVirman);
}

void TfrmKasaRapor::btnVirmanKapatClick() {
    pnlVirman->setVisible(false);
}

void TfrmKasaRapor::btnVirmanSaveClick() {
    if (edtHedefKasaID->text().trimmed().isEmpty()) {
        ShowMessageForm(S("Lütfen Hedef Kasayı Belirtiniz.!"), mtWarning);
        return;
    }
    // Needed for hand-picked boxes too, since this check comes before the two cases part.
    if (!ReportRun()) {
        ShowMessageForm(S("Lütfen Kasa Raporu Alınız"), mtWarning);
        return;
    }
    QString &ids = VirmanListesi();
    if (chkTumKasalarVirman->isChecked()) {
        // The boxes of the report's rows, ordered as their IDs read.
        const TDataSet &rows = grdListDBTableView1->Model()->Data();
        // A box appears on many report rows but may go into the list only once. The set drops
        // repeats and sorts as text: rows with 9, 10 and 9 give "10,9".
        std::set<QString> found;
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const QString id = rows.Value(r, S("KASAID")).AsString();
            if (!id.isEmpty())
                found.insert(id);
        }
        // Written through the reference, so the report's boxes also replace the selection kept for
        // the panel.
        ids = QStringList(found.begin(), found.end()).join(QLatin1Char(','));
        if (ids.isEmpty()) {
            ShowMessageForm(S("Raporda Hiç Veri Olmadığından Tüm Kasalara Ait Virman Yapılamaz.!"),
                            mtWarning);
            return;
        }
    } else if (ids.isEmpty()) {
        ShowMessageForm(S("Kasa Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    if (!Prompt().Question(S("Uyarı"),
                           S("İki Tarih Arası Kasa Hareketlerinin Gün Gün Olarak Hedef "
                             "Kasaya Virman İşlemini Gerçekleştirmek İstiyor musunuz?")))
        return;
    TTopluVirmanIstek istek;
    istek.KasaIDs = ids;
    istek.IlkTarih = edtIlkTarihVirman->Date();
    istek.SonTarih = edtSonTarihVirman->Date();
    istek.HedefKasaID = edtHedefKasaID->text().trimmed().toLongLong();
    istek.Aciklama = mMoVirmanAciklama->toPlainText();
    // Falls back to the session's user when no current user object is set.
    istek.UserID = CurrentUser ? CurrentUser->UserID() : Connection().Session().UserID;
    lblVirmanInfo->setText(WaitText());
    const TTopluVirmanSonuc sonuc =
        TopluVirmanKaydet(Connection(), istek, [this](int ARow, int ACount) {
            lblVirmanInfo->setText(TopluVirmanAdimMetni(ARow, ACount));
            // The transfer runs on this thread, so the label is repainted only if events are
            // processed here. User input is held back, or a second click on the save button could
            // start another transfer inside this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // The panel stays open after success with the result on its label, so another transfer can
    // follow.
    if (sonuc.Tamam) {
        lblVirmanInfo->setText(sonuc.Mesaj);
        ShowMessageForm(sonuc.Mesaj, mtOk);
        return;
    }
    // The label keeps the text only for a report error; for other failures it is emptied, which
    // removes the last progress step. The message box appears in either case.
    lblVirmanInfo->setText(sonuc.RaporHatasi ? S("Hata : ") + sonuc.Mesaj : QString());
    ShowMessageForm(sonuc.Mesaj, sonuc.Uyari ? mtWarning : mtError);
}
