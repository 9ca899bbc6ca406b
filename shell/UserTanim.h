#pragma once
#include "core/forms/PagedTanim.h"
#include "shell/UserTanimPages.h"

#include <QListWidget>
#include <QStringList>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class TLookupEdit;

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
class TfrmUserTanim : public TPagedTanim<TfrmTanim> {
    Q_OBJECT
public:
    enum TPage { pgGenel = 0, pgStok, pgCari, pgDefaults };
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

    // Pages of the assignments and the defaults, with their controls.
    TUserAssignPage *tbsStok;
    TUserAssignPage *tbsCari;
    TUserDefaultsPage *tbsDefaults;
    TListGrid *grdStok;
    TListGrid *grdCari;
    QPushButton *btnStokSecimi;
    QPushButton *btnCariSecimi;
    QLineEdit *edtDefaultsID;
    QLineEdit *edtDepoID, *edtDovizID, *edtKasaID, *edtBankaID, *edtCariID;
    TLookupEdit *edtCariKodu;
    TListGrid *grdDefaults;

    void spBrowseAfterScroll() override;
    void btnSearchClick() override;

    bool SaveUser();
    // Removes the selected rows of the stocks (or accounts) page; true when
    // the removal was committed.
    bool RemoveAssigned(bool AStok) { return (AStok ? tbsStok : tbsCari)->RemoveSelected(); }
    // Copies rights, stocks ("S") or accounts ("C") of the loaded user.
    void CopyToUser(const QString &AWhat);
    void btnOzelYetkiClick();
    void btnKullaniciHaklariClick();

protected:
    void MainClear() override;
    void MainNew() override;
    bool MainSave() override { return SaveUser(); }

private:
    qint64 LoadedUserID() const;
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
