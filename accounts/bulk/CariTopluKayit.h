#pragma once
#include "stock/bulk/TopluKayit.h"

class QSpinBox;

// The account forms of the bulk assignment: accounts in the grid on the left
// (from "SP_CARI_MAIN_BROWSE;1", or every row the account list shows after
// F10), the values on the right; a drop moves the selected accounts onto the
// value in one transaction.
class TfrmCariTopluKayit : public TfrmTopluKayit {
    Q_OBJECT
public:
    TfrmCariTopluKayit(const QString &AFormName, const QString &ACaption, QWidget *parent,
                       TConnection *AConn);

protected:
    void ListEntry(int AID) override;
    void Pick() override;
    // The browse's parameters for the entry AID (-1: the "all" entry); the
    // list of parameters has been read.
    virtual void SetBrowseParams(TStoredProc &sp, int AID) = 0;
    // Before the account list is created.
    virtual void BeforePick() {}
};

// "Cari Grup Atamaları": the account groups; the "all" entry takes no drop.
class TfrmCariGrupTopluKayit : public TfrmCariTopluKayit {
    Q_OBJECT
public:
    explicit TfrmCariGrupTopluKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void FillList() override;

protected:
    void SetBrowseParams(TStoredProc &sp, int AID) override;
    QString PickWarning() const override;
    bool AcceptsAllEntry() const override { return false; }
    QString UpdateProcedure() const override;
    void SetUpdateParams(TStoredProc &sp, qint64 ACariID) override;
};

// "Cari Özel Kod Atamaları": the codes of the slot in "Özel Kod No" as it was
// when "Listele" was last pressed; the "all" entry empties the slot.
class TfrmCariOzelKodTopluKayit : public TfrmCariTopluKayit {
    Q_OBJECT
public:
    explicit TfrmCariOzelKodTopluKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QSpinBox *edtOzelKodNo;
    QPushButton *btnList;

    void FillList() override;

protected:
    void SetBrowseParams(TStoredProc &sp, int AID) override;
    QString PickWarning() const override;
    bool AcceptsAllEntry() const override { return true; }
    QString UpdateProcedure() const override;
    void SetUpdateParams(TStoredProc &sp, qint64 ACariID) override;
    void BeforePick() override;
};
