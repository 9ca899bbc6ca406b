/*
 * Drives seven account stock reports with one form class, each described by a TCariStokUye entry.
 * The column helpers build the grid layouts, Uyeler() joins them with criteria, checks, procedure
 * and parameters, and CariStokUyeleri() hands out the finished list. From its entry the
 * constructor makes the controls, grid and footer rule; btnRaporClick() then walks the entry's
 * Checks to gather and test the criteria, and its Params to fill the procedure, before running it.
 * FormClose() takes the form out of the registry. Entry and form have to agree, because parameters
 * are matched to controls by name.
 */
#include "accounts/reports/CariStokRapor.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <cmath>

namespace {
using K = TCariStokKontrol;

const QString kCariBos = QStringLiteral("Cari Bilgisi Boş Geçilemez.!");
const QString kFiyatTipiBos = QStringLiteral("Fiyat Tip Bilgisi Boş Geçilemez.!");
// Besides ratios, this mask serves the quantities in Satislar() and the rate text of
// IadeOraniText(), so cells and footer look alike.
const QString kOran = QStringLiteral("0,.##0");
const QString kTutar = QStringLiteral("0,.#0");

// Without a caption the field name is shown, so Column("KDV") is headed KDV. Captions are read as
// UTF-8 for their Turkish letters.
TReportColumn Column(const char *AField, const char *ACaption = nullptr) {
    TReportColumn c;
    c.FieldName = QLatin1String(AField);
    c.Caption = ACaption ? QString::fromUtf8(ACaption) : c.FieldName;
    return c;
}
TReportColumn Hidden(const char *AField) {
    TReportColumn c = Column(AField);
    c.Visible = false;
    return c;
}
// Replaces any display format the column had, even with the empty default, so a mask has to come
// in through AFormat. Footer and group footers get the same sum.
TReportColumn Summed(TReportColumn c, const QString &AFormat = QString()) {
    c.DisplayFormat = AFormat;
    c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
    return c;
}
TReportColumn Miktar(const char *AField, const char *ACaption) {
    return Summed(Column(AField, ACaption));
}
TReportColumn Tutar(const char *AField, const char *ACaption) {
    return Summed(Column(AField, ACaption), kTutar);
}
// Has the money mask of Tutar() but no sum, as unit prices do not add up to a useful figure.
TReportColumn Fiyat(const char *AField, const char *ACaption) {
    TReportColumn c = Column(AField, ACaption);
    c.DisplayFormat = kTutar;
    return c;
}

using TColumns = std::vector<TReportColumn>;

// AFrom must be another list than ATo; inserting a vector's own range into itself is undefined.
void Append(TColumns &ATo, const TColumns &AFrom) {
    ATo.insert(ATo.end(), AFrom.begin(), AFrom.end());
}

// Makes ten columns from a caption pattern that has to hold %1: for i = 3, "Ö.Kod %1" gives field
// OZELKOD3 with the caption Ö.Kod 3. The column is filled in directly because Column() takes a
// char pointer and the field name is made here at run time.
TColumns OzelKodlar(const char *ACaption) {
    TColumns columns;
    for (int i = 1; i <= 10; ++i) {
        TReportColumn c;
        c.FieldName = QStringLiteral("OZELKOD%1").arg(i);
        c.Caption = QString::fromUtf8(ACaption).arg(i);
        columns.push_back(c);
    }
    return columns;
}

TColumns Ekstre() {
    TReportColumn adi = Column("STOKADI", "Stok Adı");
    adi.Footer = adi.GroupFooter = TReportSummaryKind::Count;
    TColumns c{Hidden("ID"),
               Hidden("ILKTARIH"),
               Hidden("SONTARIH"),
               Hidden("STOKID"),
               Column("STOKKODU", "Stok Kodu"),
               adi,
               Hidden("HAREKETTIPID"),
               Column("HAREKETACIKLAMA", "Hareket Tipi"),
               Hidden("BELGEID"),
               Column("BELGEKODU", "Belge Kodu"),
               Column("BELGETARIHI", "Belge Tarihi"),
               Column("KDV"),
               Miktar("MIKTAR", "Miktar"),
               Column("BIRIM", "Birim"),
               Fiyat("BIRIMFIYAT", "Fiyat"),
               Tutar("TUTAR", "Tutar"),
               Tutar("KDVTUTAR", "KDV Tutarı"),
               Tutar("KDVHARICTUTAR", "KDV H.Tutar"),
               Fiyat("SATINALMAFIYATI", "S.A.Fiyatı"),
               Column("GRUPTIPI", "Grup Adı")};
    Append(c, OzelKodlar("Ö.Kod %1"));
    Append(c, {Column("URETICIADI", "Üretici Adı"), Column("SATICIKODU", "Satıcı Kodu"),
               Column("SATICIADI", "Satıcı Adı"), Column("SUBEADI", "Şube Adı")});
    return c;
}

// Leading columns shared by GirisCikis() and Analiz(); a change here shows in both layouts, and
// through Analiz() in the entry and the exit analysis. None of them is given a footer.
TColumns StokBasi() {
    TReportColumn kar = Column("KARYUZDE", "Kar%");
    kar.DisplayFormat = kOran;
    return {Hidden("STOKID"),
            Column("STOKKODU", "Stok Kodu"),
            Column("STOKADI", "Stok Adı"),
            Column("GRUPTIPI", "Grup Tipi"),
            Fiyat("SONALISFIYATI", "Son A.Fiyat"),
            Fiyat("SONMALIYETFIYATI", "Son M.Fiyat"),
            Fiyat("SONMALIYETFIYATIKDV", "Son M.FiyatKDV"),
            Fiyat("GECERLISATISFIYATI", "G.Satış F."),
            kar};
}

// Closes the same two layouts; AOzelKod goes on to OzelKodlar() and needs its %1.
TColumns StokSonu(const char *AOzelKod) {
    TColumns c = OzelKodlar(AOzelKod);
    Append(c, {Column("URETICIADI", "Üretici Adı"), Column("SATICIKODU", "Satıcı Kodu"),
               Column("SATICIADI", "Satıcı Adı")});
    return c;
}

TColumns GirisCikis() {
    TColumns c = StokBasi();
    Append(c,
           {Miktar("GIRENMIKTAR", "Giriş Miktarı"), Tutar("GIRISTUTAR", "Giriş Tutarı"),
            Miktar("GIRENIADEMIKTAR", "G.İade Miktarı"), Tutar("GIRISIADETUTAR", "G.İade Tutarı"),
            Miktar("CIKANMIKTAR", "Çıkış Miktarı"), Tutar("CIKISTUTAR", "Çıkış Tutarı"),
            Miktar("CIKANIADEMIKTAR", "Ç.İade Miktarı"), Tutar("CIKISIADETUTAR", "Ç.İade Tutarı"),
            Miktar("BAKIYE", "Bakiye"), Tutar("BAKIYETUTAR", "Bakiye Tutarı")});
    Append(c, StokSonu("Özel Kod %1"));
    return c;
}

// Rows stand for accounts here, not stocks, so the shared head and tail are not used, and the
// report's entry names the row as the source of the account card (TCariKartKaynagi::Satir).
TColumns StokCari() {
    return {Hidden("CARIID"),
            Column("CARIKODU", "Cari Kodu"),
            Column("CARIADI", "Cari Adı"),
            Miktar("GIRISMIKTAR", "G.Miktar"),
            Tutar("GIRISISKTUTAR", "G.İsk.Tutar"),
            Tutar("GIRISTUTAR", "G.Tutar"),
            Miktar("CIKISMIKTAR", "Ç.Miktar"),
            Tutar("CIKISISKTUTAR", "Ç.İsk.Tutar"),
            Tutar("CIKISTUTAR", "Ç.Tutar"),
            Miktar("BAKIYE", "B.Miktar"),
            Tutar("BAKIYETUTAR", "B.Tutar"),
            Column("GRUPTIPI", "Grup Tipi"),
            Column("CARITIPI", "Cari Tipi")};
}

// Gives entries, entry returns, exits and exit returns four figures each: quantity, amount, amount
// without KDV and the KDV itself. The entry and exit analyses use this same layout.
TColumns Analiz() {
    TColumns c = StokBasi();
    Append(c, {Miktar("GIRENMIKTAR", "Giriş Miktarı"),
               Tutar("GIRISTUTAR", "Giriş Tutarı"),
               Tutar("GIRISKDVHARIC", "G.KDV Hariç"),
               Tutar("GIRISKDVTUTAR", "G.KDV Tutar"),
               Miktar("GIRENIADEMIKTAR", "G.İade Miktar"),
               Tutar("GIRISIADETUTAR", "G.İade Tutar"),
               Tutar("GIRISIADEKDVHARIC", "G.İade KDV Hariç"),
               Tutar("GIRISIADEKDVTUTAR", "G.İade KDV Tutar"),
               Miktar("CIKANMIKTAR", "Çıkış Miktarı"),
               Tutar("CIKISTUTAR", "Çıkış Tutarı"),
               Tutar("CIKISKDVHARIC", "Ç.KDV Hariç"),
               Tutar("CIKISKDVTUTAR", "Ç.KDV Tutar"),
               Miktar("CIKANIADEMIKTAR", "Ç.İade Miktar"),
               Tutar("CIKISIADETUTAR", "Ç.İade Tutar"),
               Tutar("CIKISIADEKDVHARIC", "Ç.İade KDV Hariç"),
               Tutar("CIKISIADEKDVTUTAR", "Ç.İade KDV Tutar"),
               Miktar("BAKIYE", "Bakiye"),
               Tutar("BAKIYETUTAR", "Bakiye Tutarı"),
               Miktar("SONBAKIYEMIKTAR", "Son Bakiye"),
               Tutar("SONBAKIYETUTAR", "Son Bakiye Tutar"),
               Column("KDV")});
    Append(c, StokSonu("Özel Kod %1"));
    return c;
}

// The sales figures of the sales and group sales reports.
TColumns Satislar() {
    auto miktar = [](const char *AField, const char *ACaption, bool ASummed) {
        TReportColumn c = Column(AField, ACaption);
        c.DisplayFormat = kOran;
        if (ASummed)
            c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
        return c;
    };
    // Average prices pass false, because a sum of averages says nothing.
    auto tutar = [](const char *AField, const char *ACaption, bool ASummed) {
        TReportColumn c = Column(AField, ACaption);
        c.DisplayFormat = kTutar;
        if (ASummed)
            c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
        return c;
    };
    // The footer of the rate is the report's own (the rate of the sums).
    TReportColumn oran = miktar("IADEORANI", "İade %", true);
    return {miktar("CIKISMIKTAR", "Satış Miktarı", true),
            tutar("CIKISFIYAT", "Sat.Ort.Fiyatı", false),
            tutar("CIKISTUTAR", "Satış Tutarı", true),
            miktar("IADEMIKTAR", "İade Miktarı", true),
            tutar("IADEFIYAT", "İade Ort.Fiyatı", false),
            tutar("IADETUTAR", "İade Tutarı", true),
            oran,
            miktar("FARKMIKTAR", "Fark Miktarı", true),
            tutar("FARKFIYAT", "Fark Ort.Fiyatı", false),
            tutar("FARKTUTAR", "Fark Tutarı", true)};
}

TReportColumn StokKoduSayilan() {
    TReportColumn c = Column("STOKKODU", "Stok Kodu");
    c.Footer = c.GroupFooter = TReportSummaryKind::Count;
    return c;
}

TColumns Satis() {
    TColumns c{Hidden("STOKID"), StokKoduSayilan(), Column("STOKADI", "Stok Adı"),
               Column("GRUPTIPI", "Grup Tipi")};
    Append(c, Satislar());
    c.push_back(Column("SUBEADI", "Şube Adı"));
    return c;
}

// GRUPADI is also the GroupField set in Uyeler(); the two names have to agree for the rows to
// group by the name shown.
TColumns GrupSatis() {
    TColumns c{Hidden("GRUPID"), Column("GRUPADI", "Cari Grup Adı"), Hidden("STOKID"),
               StokKoduSayilan(), Column("STOKADI", "Stok Adı")};
    Append(c, Satislar());
    return c;
}

// Describes each report as data that the constructor and btnRaporClick() interpret. The parts have
// to agree: @STOKIDS and @DEPOIDS get their lists only when Stoklar and Depolar are in Checks, a
// name in Params needs a branch in btnRaporClick(), and a CheckParam needs a CheckName, since that
// is what creates the check box.
std::vector<TCariStokUye> Uyeler() {
    const QStringList dates{QStringLiteral("@ILKTARIH"), QStringLiteral("@SONTARIH")};
    // All seven entries exist before the references are taken; growing the vector while they are
    // held could move the entries and leave the references dangling. A new report needs this size
    // raised.
    std::vector<TCariStokUye> all(7);
    TCariStokUye &ekstre = all[0];
    ekstre.FormName = QStringLiteral("frmCariStokEkstreRapor");
    ekstre.Caption = QStringLiteral("Cari Stok Ekstresi");
    ekstre.Procedure = QStringLiteral("SP_CARI_STOK_EKSTRE_REPORT;1");
    ekstre.Cari = true;
    ekstre.Stok = TCariStokSecimi::Tek;
    // The stock can be picked but is not demanded: only the account is checked, and @STOKID goes
    // through SetOptional().
    ekstre.Checks = {K::Cari};
    ekstre.Params = QStringList{QStringLiteral("@CARIID"), QStringLiteral("@STOKID")} + dates;
    ekstre.Header = TCariRaporBaslik::Hesap;
    ekstre.CariKarti = TCariKartKaynagi::Kriter;
    ekstre.EvrakKaydi = true;
    ekstre.Columns = Ekstre();

    TCariStokUye &gc = all[1];
    gc.FormName = QStringLiteral("frmCariStokGirisCikisRapor");
    gc.Caption = QStringLiteral("Cari Stok Giriş Çıkış Raporu");
    gc.Procedure = QStringLiteral("SP_CARI_STOK_GIRIS_CIKIS_REPORT;1");
    gc.Cari = true;
    gc.FiyatTipi = true;
    gc.GrupTipi = QStringLiteral("S");
    gc.UreticiKodu = true;
    gc.CheckName = QStringLiteral("chkIsOnlySelectedCari");
    gc.CheckCaption = QStringLiteral("Yanlızca Seçilen Cariye Ait Giriş ve Çıkışları Görüntüle");
    gc.CheckParam = QStringLiteral("@ISONLYSELECTEDCARI");
    // Checks run in this order, so a missing account is reported before a missing price type.
    gc.Checks = {K::Cari, K::FiyatTipi};
    gc.Params = QStringList{QStringLiteral("@CARIID"), QStringLiteral("@FIYATTIPID")} + dates +
                QStringList{QStringLiteral("@GRUPTIPI"), QStringLiteral("@ISONLYSELECTEDCARI")};
    gc.Header = TCariRaporBaslik::Hesap;
    gc.CariKarti = TCariKartKaynagi::Kriter;
    gc.StokKarti = true;
    gc.Columns = GirisCikis();

    TCariStokUye &sc = all[2];
    sc.FormName = QStringLiteral("frmStokCariEkstreRapor");
    sc.Caption = QStringLiteral("Stok Cari Ekstresi");
    sc.Procedure = QStringLiteral("SP_STOK_CARI_EKSTRE_REPORT;1");
    sc.Stok = TCariStokSecimi::Hepsi;
    sc.Depo = true;
    sc.GrupTipi = QStringLiteral("C");
    sc.GrupOzelKod = true;
    sc.Checks = {K::Stoklar, K::Depolar};
    sc.Params = QStringList{QStringLiteral("@STOKIDS"), QStringLiteral("@DEPOIDS")} + dates +
                QStringList{QStringLiteral("@GRUPTIPI"), QStringLiteral("@GRUPOZELKODNO"),
                            QStringLiteral("@GRUPOZELKODID")};
    sc.CariKarti = TCariKartKaynagi::Satir;
    sc.Columns = StokCari();

    TCariStokUye &giris = all[3];
    giris.FormName = QStringLiteral("frmCariStokAnalizRapor");
    giris.Caption = QStringLiteral("Cari Stok Analiz Raporu - Giriş");
    giris.Procedure = QStringLiteral("SP_CARI_STOK_ANALIZ_REPORT;1");
    giris.Cari = true;
    giris.Stok = TCariStokSecimi::Cariye;
    giris.Depo = true;
    giris.FiyatTipi = true;
    giris.Checks = {K::Stoklar, K::Depolar, K::Cari, K::FiyatTipi};
    giris.Params = QStringList{QStringLiteral("@DEPOIDS"), QStringLiteral("@STOKIDS"),
                               QStringLiteral("@CARIID"), QStringLiteral("@FIYATTIPID")} +
                   dates;
    giris.Header = TCariRaporBaslik::Hesap;
    giris.CariKarti = TCariKartKaynagi::Kriter;
    giris.StokKarti = true;
    giris.Columns = Analiz();

    TCariStokUye &cikis = all[4];
    // Copies checks, parameters, flags and columns from the entry analysis; it must come after
    // giris is complete and before the three lines below, which it would otherwise overwrite.
    cikis = giris;
    cikis.FormName = QStringLiteral("frmCariStokAnalizRaporCikis");
    cikis.Caption = QStringLiteral("Cari Stok Analiz Raporu - Çıkış");
    cikis.Procedure = QStringLiteral("SP_CARI_STOK_ANALIZ_CIKIS_REPORT");

    TCariStokUye &satis = all[5];
    satis.FormName = QStringLiteral("frmCariSatisRapor");
    satis.Caption = QStringLiteral("Cari Satış Raporu");
    satis.Procedure = QStringLiteral("SP_CARI_STOK_SATIS_REPORT;1");
    satis.Cari = true;
    satis.Stok = TCariStokSecimi::Cariye;
    satis.Depo = true;
    satis.GrupTipi = QStringLiteral("C");
    satis.UreticiKodu = true;
    satis.CheckName = QStringLiteral("chkSube");
    satis.CheckCaption = QStringLiteral("Adres Bazlı");
    satis.CheckParam = QStringLiteral("@ISSUBE");
    satis.Checks = {K::Stoklar, K::Depolar, K::Cari};
    satis.Params = QStringList{QStringLiteral("@DEPOIDS"), QStringLiteral("@STOKIDS"),
                               QStringLiteral("@CARIID")} +
                   dates + QStringList{QStringLiteral("@ISSUBE"), QStringLiteral("@GRUPTIPI")};
    satis.Header = TCariRaporBaslik::Hesap;
    satis.CariKarti = TCariKartKaynagi::Kriter;
    satis.StokKarti = true;
    // Needs IADEORANI, CIKISTUTAR and IADETUTAR among the columns; Satislar() brings them.
    satis.IadeOrani = true;
    satis.Columns = Satis();

    TCariStokUye &grup = all[6];
    grup.FormName = QStringLiteral("frmCariGrupSatisRapor");
    grup.Caption = QStringLiteral("Cari Grup Satış Raporu");
    grup.Procedure = QStringLiteral("SP_CARI_GRUP_STOK_SATIS_REPORT");
    grup.Stok = TCariStokSecimi::Hepsi;
    grup.Depo = true;
    grup.Checks = {K::Stoklar, K::Depolar};
    grup.Params = QStringList{QStringLiteral("@DEPOIDS"), QStringLiteral("@STOKIDS")} + dates;
    // A row stands for a group of accounts, not for one: no "Cari Kartı".
    grup.StokKarti = true;
    grup.IadeOrani = true;
    grup.GroupField = QStringLiteral("GRUPADI");
    grup.Columns = GrupSatis();
    return all;
}

// Drops the sign, so sums that come out negative still give a positive rate.
double AbsSum(const TReportSummaryScope &AScope, const char *AField) {
    return std::fabs(TField(AScope.Value(QLatin1String(AField))).AsFloat());
}
} // namespace

// The list is built on the first call and lives until the program ends, so references into it stay
// good; later calls return the same list.
const std::vector<TCariStokUye> &CariStokUyeleri() {
    static const std::vector<TCariStokUye> all = Uyeler();
    return all;
}

// Gives returns as a percentage of sales, signs ignored: 200 and -30 give 30 / 200 * 100 = 15.
// With no sales it gives 0 instead of dividing by zero.
QString IadeOraniText(double ASatis, double AIade) {
    const double s = std::fabs(ASatis), r = std::fabs(AIade);
    return FormatFloat(kOran, s != 0 ? r / s * 100 : 0.0);
}

// Turns the entry into a window: account, stock, price type and group code pickers go in the first
// row; group type, stock selection, own check box and warehouses in the second, each only if the
// entry asks for it. The grid's columns, grouping and footer rule follow, and FormCreate() comes
// last, when the controls exist.
TfrmCariStokHareketRapor::TfrmCariStokHareketRapor(const TCariStokUye &AUye, QWidget *parent,
                                                   TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn), fUye(AUye) {
    setObjectName(AUye.FormName);
    setWindowTitle(AUye.Caption);
    QHBoxLayout *row = AddCriteriaRow();
    if (AUye.Cari)
        AddCariPicker(row);
    if (AUye.Stok == TCariStokSecimi::Tek)
        AddStokPicker(row);
    if (AUye.FiyatTipi)
        AddFiyatTipPicker(row);
    if (AUye.GrupOzelKod)
        AddGrupOzelKodPicker(row);
    row->addStretch(1);
    QHBoxLayout *second = AddCriteriaRow();
    if (!AUye.GrupTipi.isEmpty())
        AddGrupTipi(second, AUye.GrupTipi, AUye.UreticiKodu);
    // Both list modes share this control; the last argument is true only for Cariye.
    if (AUye.Stok == TCariStokSecimi::Hepsi || AUye.Stok == TCariStokSecimi::Cariye)
        AddSecim(second, TCariRaporSecim::Stok, false, AUye.Stok == TCariStokSecimi::Cariye);
    if (!AUye.CheckName.isEmpty()) {
        chkOwn = new QCheckBox(AUye.CheckCaption, pnlTop);
        chkOwn->setObjectName(AUye.CheckName);
        second->addWidget(chkOwn);
    }
    if (AUye.Depo)
        AddDepoList(second);
    second->addStretch(1);
    SetClearingKeys({edtStokKodu, edtGrupOzelKod});

    grdListDBTableView1->SetColumns(AUye.Columns);
    if (!AUye.GroupField.isEmpty())
        grdListDBTableView1->Model()->SetGroupFields({AUye.GroupField});
    // Takes its figures from the sums of the scope. Two rows with sales of 100 and 300 and returns
    // of 50 and 0 have rates of 50 and 0; those add up to 50, while 50 / 400 * 100 gives 12.5.
    if (AUye.IadeOrani)
        grdListDBTableView1->Model()->AddFooterRule([](TReportSummaryScope &AScope) {
            // The rate of the sums, not the sum of the rates; groups below the
            // top level keep the plain sum.
            if (AScope.Level() > 0)
                return;
            AScope.SetText(QStringLiteral("IADEORANI"), IadeOraniText(AbsSum(AScope, "CIKISTUTAR"),
                                                                      AbsSum(AScope, "IADETUTAR")));
        });
    AddGridCommands(AUye.CariKarti, AUye.StokKarti, AUye.EvrakKaydi);
    FormCreate();
}

TfrmCariStokHareketRapor::~TfrmCariStokHareketRapor() = default;

// Works in two passes over the entry: Checks collects the selections and stops at the first one
// missing, then Params fills the procedure. BeginRun() waits until the checks have passed, so a
// refused run returns false without reaching RunReport().
bool TfrmCariStokHareketRapor::btnRaporClick() {
    if (!TfrmCariRaporTanim::btnRaporClick())
        return false;
    QString stoklar, depolar;
    for (TCariStokKontrol check : fUye.Checks) {
        switch (check) {
        case K::Stoklar: {
            // An empty optional ends the run here; otherwise the text is kept for @STOKIDS in the
            // second pass.
            const std::optional<QString> ids = SecimIDs();
            if (!ids)
                return false;
            stoklar = *ids;
            break;
        }
        case K::Depolar: {
            const std::optional<QString> ids = DepoIDs();
            if (!ids)
                return false;
            depolar = *ids;
            break;
        }
        case K::Cari:
            // Blanks alone count as missing; the same trimmed text is what goes to @CARIID.
            if (edtCariID->text().trimmed().isEmpty()) {
                ShowMessageForm(kCariBos, mtWarning);
                return false;
            }
            break;
        case K::FiyatTipi:
            if (edtFiyatTipID->text().trimmed().isEmpty()) {
                ShowMessageForm(kFiyatTipiBos, mtWarning);
                return false;
            }
            break;
        }
    }
    TStoredProc &sp = *spBrowse;
    BeginRun(sp, fUye.Procedure);
    // Each name picks the control its value comes from; a name without a branch is passed over
    // silently and is not set here. @STOKID and @GRUPOZELKODID use SetOptional() because no check
    // demands them. The entry's own check box comes last, matched by CheckParam rather than by a
    // fixed name.
    for (const QString &name : fUye.Params) {
        if (name == QLatin1String("@CARIID"))
            sp.ParamByName(name) = edtCariID->text().trimmed();
        else if (name == QLatin1String("@STOKID"))
            SetOptional(sp, name, edtStokID->text());
        else if (name == QLatin1String("@FIYATTIPID"))
            sp.ParamByName(name) = edtFiyatTipID->text().trimmed();
        else if (name == QLatin1String("@ILKTARIH"))
            sp.ParamByName(name) = edtIlkTarih->Date();
        else if (name == QLatin1String("@SONTARIH"))
            sp.ParamByName(name) = edtSonTarih->Date();
        else if (name == QLatin1String("@GRUPTIPI"))
            sp.ParamByName(name) = cbxGrupTipi->currentIndex();
        else if (name == QLatin1String("@STOKIDS"))
            sp.ParamByName(name) = stoklar;
        else if (name == QLatin1String("@DEPOIDS"))
            sp.ParamByName(name) = depolar;
        else if (name == QLatin1String("@GRUPOZELKODNO"))
            sp.ParamByName(name) = cbxGrupOzelKod->currentIndex();
        else if (name == QLatin1String("@GRUPOZELKODID"))
            SetOptional(sp, name, edtGrupOzelKodID->text());
        else if (name == fUye.CheckParam)
            sp.ParamByName(name) = chkOwn->isChecked();
    }
    return RunReport(sp, fUye.Header);
}

// Clears the registry entry before the base closes the form, so the name no longer leads to a
// window on its way out. If another instance is registered under this object name, it is left in
// place.
void TfrmCariStokHareketRapor::FormClose() {
    // Only this report's own reference: the entry and exit analyses are
    // reached apart.
    if (FormRegistry().Instance(objectName()) == this)
        FormRegistry().SetInstance(objectName(), nullptr);
    TfrmCariRaporTanim::FormClose();
}
