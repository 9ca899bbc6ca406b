#pragma once
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QPushButton;
class TConnection;

// What one shortcut button of the quick-sale invoice holds: the key row's ID,
// its kind ("U" a product, anything else a group of products) and the
// product's stock. An empty item has all three empty.
struct TShortCutItem {
    QString fID;
    QString fTip;
    QString fStokID;

    bool IsProduct() const { return fTip == QLatin1String("U"); }
};

// The shortcut panel of the quick-sale invoice (pnlKisayol): 28 buttons
// btnSc1 .. btnSc28 filled from the main page of the shortcut keys, a group
// key turning the panel to the group's products until one is pressed. A
// pressed product is handed to the form (StokSecildi), which fills its line;
// then the panel is back on the main page.
//
// The form makes it once, hidden, and toggles it (Toggle, from its "KISAYOL"
// buttons); the keys are read from the company database by procedure name.
class THizliSatisKisayol : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 28;

    // AConn is the form's connection; it outlives the panel.
    explicit THizliSatisKisayol(TConnection &AConn, QWidget *parent = nullptr);
    ~THizliSatisKisayol() override;

    // The panel's state: 0 hidden, 1 shown (also the page asked for).
    int PageNo() const { return fPageNo; }
    // True while a group's products are shown.
    bool IsGroupShown() const { return fGroupShown; }

    // Shows the panel on the main page (true) or hides it (false); the
    // result is whether it is shown now.
    bool Toggle();
    void ShowPanel();
    void HidePanel();

    // The main page's keys on the buttons.
    void ShowShortcutPage();
    // The products of the group key AMainID on the buttons.
    void ShowShortcutGroup(const QString &AMainID);
    // Every button without item, picture or caption.
    void ClearShortcutButtons();

    // Button ANo (1 .. 28) and its item; nullptr for a button without one.
    QPushButton *Button(int ANo) const;
    const TShortCutItem *Item(int ANo) const;
    // A press of button ANo, as a tap gives it.
    void btnSc1Click(int ANo);

signals:
    // A product button was pressed: its stock, for the form's line.
    void StokSecildi(const QString &AStokID);
    // The panel was shown or hidden (the form shows its total copy exactly
    // while the panel is shown, and fixes its buttons' captions).
    void Gosterildi(bool AShown);

private:
    struct TRow {
        int KeyNo = 0;
        TShortCutItem Item;
        QString Resim;
        QString Caption;
    };
    void Fill(const QList<TRow> &ARows);
    void SetItem(int ANo, const TShortCutItem &AItem, const QString &AResim,
                 const QString &ACaption);

    TConnection &fConn;
    QList<QPushButton *> fButtons;
    std::vector<std::optional<TShortCutItem>> fItems;
    int fPageNo = 0;
    bool fGroupShown = false;
};
