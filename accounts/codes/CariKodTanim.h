#pragma once
#include "core/forms/KodTanim.h"

#include <QSpinBox>

class QLineEdit;

// The account code tables: types, special codes of the ten slots, regions and
// groups. Each is a code-table card of one or two fields whose grid lists the
// stored rows with their stamps; none writes a change-log row.

// The slot number of a special code. The arrows stop at 1 and 10, but a
// number may be typed past them, as the card's refusal expects.
class TOzelKodNoEdit : public QSpinBox {
public:
    explicit TOzelKodNoEdit(QWidget *parent = nullptr);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};

// What the four cards share: their procedures are named from the table stem
// ("SP_CARI_TIP_INSERT;1", ...), and the grid lists the card's fields, then
// the stored rows' stamps.
class TfrmCariKodTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    using TfrmKodTanim::TfrmKodTanim;

protected:
    // Called by the card's constructor after its fields are declared; ends
    // with the base's creation.
    void CreateCard(const QString &AStem, const QString &AFailureMessage, QWidget *AFirstField);
};

// "Cari Tip Tanımları": the one-letter type and its description.
class TfrmCariTipTanim : public TfrmCariKodTanim {
    Q_OBJECT
public:
    explicit TfrmCariTipTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtTip;
    QLineEdit *edtAciklama;
};

// "Cari Özel Kod Tanımları": the values of the ten slots. A new code keeps the
// slot of the code shown before, so that several codes of one slot are
// entered in a row.
class TfrmOzelKodCariTanim : public TfrmCariKodTanim {
    Q_OBJECT
public:
    explicit TfrmOzelKodCariTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    TOzelKodNoEdit *edtOzelKodNo;
    QLineEdit *edtOzelKod;

protected:
    QString Validate() const override;
};

// "Bölge Tanımları": the regions the accounts' addresses lie in.
class TfrmBolgeTanim : public TfrmCariKodTanim {
    Q_OBJECT
public:
    explicit TfrmBolgeTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtBolge;
};

// "Cari Grup Tanımları": the account groups. After every save the card shows
// the last group, also when an older one was changed.
class TfrmCariGrupTanim : public TfrmCariKodTanim {
    Q_OBJECT
public:
    explicit TfrmCariGrupTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtGrupAdi;

    bool btnSaveClick() override;
};
