#pragma once
#include "core/forms/Tanim.h"

#include <QListWidget>
#include <QStringList>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class TLookupEdit;
class TfrmlstMain;

// A check list of branches, cash boxes or banks: one item per row, captioned
// name + "(" + ID + ")", remembering the ID.
class TUserCheckList : public QListWidget {
    Q_OBJECT
public:
    explicit TUserCheckList(QWidget *parent = nullptr);

    // The rows of a list procedure (called with "@ISRAPOR" = 0) in their order;
    // empty while the program has no such procedure.
    void Fill(TConnection &AConn, const QString &AProcedure, const QString &ANameField);
    void AddEntry(const QString &AID, const QString &AName);
    // The IDs of the checked items in list order.
    QStringList CheckedIDs() const;
    void CheckOnly(const QStringList &AIDs);
    void CheckAll(bool AChecked);
    // What the closed list shows.
    QString DisplayText() const;

    QAction *actTumunuSec;
    QAction *actSecimiKaldir;
};

// "Kullanıcı Tanımları": the users of the company, their branches, cash boxes
// and banks, their stocks, accounts and defaults.
class TfrmUserTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmUserTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmUserTanim() override;

    // Page "Genel".
    QLineEdit *edtUserCode;
    QLineEdit *edtDescription;
    QLineEdit *edtPassword;
    QCheckBox *cbAktif;
    QCheckBox *cbAdmin;
    QLineEdit *edtGrupID;
    TLookupEdit *edtGrupAdi;
    QCheckBox *cbIsProgramUpdate;
    QLineEdit *edtTelefon;
    TUserCheckList *cbxSube;
    TUserCheckList *cbxKasa;
    TUserCheckList *cbxBanka;
    QPushButton *btnKullaniciHaklari;
    QPushButton *btnOzelYetki;
    QMenu *popUsers;
    QAction *mnuYetkiKopyala;
    QAction *mnuStokKopyala;
    QAction *mnuCariKopyala;

    // Pages of the assignments and the defaults.
    QWidget *tbsStok;
    QWidget *tbsCari;
    QWidget *tbsDefaults;
    TListGrid *grdStok;
    TListGrid *grdCari;
    QPushButton *btnStokSecimi;
    QPushButton *btnCariSecimi;
    std::unique_ptr<TStoredProc> spStok;
    std::unique_ptr<TStoredProc> spCari;
    std::unique_ptr<TStoredProc> spDefaults;
    QLineEdit *edtDefaultsID;
    QLineEdit *edtDepoID, *edtDovizID, *edtKasaID, *edtBankaID, *edtCariID;
    TLookupEdit *edtDepoKodu, *edtDovizKodu, *edtKasaKodu, *edtBankaKodu, *edtCariKodu;
    QLineEdit *edtDepoAdi, *edtDovizAdi, *edtKasaAdi, *edtBankaAdi, *edtCariAdi;
    TListGrid *grdDefaults;

    void Clear() override;
    void spBrowseAfterScroll() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void btnDeleteClick() override;
    void btnSearchClick() override;
    void btnCancelClick() override;
    void btnFirstClick() override;
    void btnPriorClick() override;
    void btnNextClick() override;
    void btnLastClick() override;

    bool SaveUser();
    bool SaveDefaults();
    void DeleteDefaults();
    // Removes the selected rows of the stocks (or accounts) page; true when
    // the removal was committed.
    bool RemoveAssigned(bool AStok);
    void AssignFromList(bool AStok);
    void SearchAssigned(bool AStok);
    // Copies rights, stocks ("S") or accounts ("C") of the loaded user.
    void CopyToUser(const QString &AWhat);
    void btnOzelYetkiClick();
    void btnKullaniciHaklariClick();

    // Set while Esc is held during a removal run.
    bool fEscPressed = false;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    enum TPage { pgGenel = 0, pgStok, pgCari, pgDefaults };
    int Page() const;
    void PageChanging(int AIndex);
    void ClearUserFields();
    void ClearDefaults();
    void OpenAssigned(bool AStok);
    void OpenDefaults(qint64 ALocateID);
    void LoadDefaultsRow();
    void DefaultsNavigation(TNavigationType AType);
    void ChooseDefault(TLookupEdit *ACode, QLineEdit *AID, QLineEdit *AName,
                       const QString &AProcedure, const QString &ACodeField,
                       const QString &ANameField, const QString &AFormName,
                       const QString &ACaption);
    qint64 LoadedUserID() const;
    int fLastPage = 0;
    bool fRemoving = false;
};

// The rights forms of the user loaded in the users form: "Kullanıcı Hakları"
// (the catalogue action's work) and the special rights. Without a loaded user
// the warning "Lütfen Bir Kullanıcı Seçin.!".
// AFormName is "frmUserHakTanim" or "frmUserOzelYetkiTanim"; an open one is
// closed first, so the new one shows AUserID's rows. Returns the new form.
QWidget *OpenUserRightsForm(const QString &AFormName, qint64 AUserID, TConnection *AConn);
// The catalogue action's work: the form rights of the user loaded in the open
// users form.
void OpenUserHakTanim();
