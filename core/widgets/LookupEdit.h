#pragma once
#include <QLineEdit>

class QAction;

// An edit with a lookup button at its right end. The button (and F10 on the
// definition forms while the edit has the focus) asks for the lookup; the form
// that owns the edit answers LookupRequested, usually by opening a list that
// writes its choice back into the edit. The text itself stays editable.
class TLookupEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TLookupEdit(QWidget *parent = nullptr);

    // The button inside the edit.
    QAction *LookupButton() const { return fButton; }
    // What a click on the button does; nothing while the edit is disabled.
    void OpenLookup();

signals:
    void LookupRequested();

private:
    QAction *fButton;
};
