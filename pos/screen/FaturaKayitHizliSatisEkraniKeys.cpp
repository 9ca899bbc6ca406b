// The keys of the touch screen: the form's key tables, the key buffer of the
// buttons and fields a scanner may type into, the keypad, the grid's keys.
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormHelpers.h"
#include "core/text/Regional.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/TouchKeyboard.h"
#include "pos/screen/FaturaKayitHizliSatisEkrani.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using F = TfrmFaturaKayitHizliSatisEkrani;

namespace {
// Qt has two codes: Key_Return for the main key and Key_Enter for the one on the number pad.
bool IsEnterKey(int AKey) {
    return AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
}
} // namespace

void F::WatchButton(QPushButton *AButton) {
    // A scanner's keys land on the focused button: they go to the buffer.
    AButton->setProperty("KeyBuffer", true);
}

// Sees events before their widgets do; returning true keeps an event from its widget. Key presses
// for widgets of this window go on to KeyPressed, while those of dialogs and of a hidden form pass
// by. The mouse press that opens the letter pad is not consumed, so the note field still gets its
// click.
bool F::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == edtAciklama && AEvent->type() == QEvent::MouseButtonPress) {
        // The note is typed on the screen's own letter pad.
        pnlKlavye->adjustSize();
        pnlKlavye->move((width() - pnlKlavye->width()) / 2, height() - pnlKlavye->height());
        pnlKlavye->show();
        pnlKlavye->raise();
    }
    if (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(AWatched, AEvent);
    auto *widget = qobject_cast<QWidget *>(AWatched);
    if (!widget || widget->window() != this || !isVisible())
        return QWidget::eventFilter(AWatched, AEvent);
    auto *key = static_cast<QKeyEvent *>(AEvent);
    if (AEvent->type() == QEvent::ShortcutOverride) {
        // The form's keys come before any shortcut of its controls.
        return QWidget::eventFilter(AWatched, AEvent);
    }
    // A key is offered to the widget and to its parents in turn: the form
    // sees it once, at the widget it was sent to.
    if (widget != QApplication::focusWidget() && widget != this)
        return QWidget::eventFilter(AWatched, AEvent);
    // While work is in progress, keys are swallowed, so none can change the sale halfway.
    if (bProgress)
        return true;
    bool used = false;
    FormBase::RunGuarded([&] { used = KeyPressed(widget, key); });
    return used;
}

// Tries three stages in order: the function keys, then the scanner buffer, then Escape and Enter.
// A key that none of them uses returns false and reaches the widget as usual.
bool F::KeyPressed(QWidget *AWidget, QKeyEvent *AKey) {
    QWidget *widget = AWidget;
    QKeyEvent *key = AKey;
    if (FormKeyDown(key))
        return true;
    if (widget->property("KeyBuffer").toBool() || widget == edtCariKodu || widget == edtCariAdi ||
        widget == edtPlasiyer) {
        const QString text = key->text();
        if (IsEnterKey(key->key())) {
            // Enter ends a scan. If BarkodKey holds text, it is taken and the key stops here;
            // otherwise the Enter a scanner sends after the code would also press the focused
            // button.
            if (!fSale->BarkodKey.isEmpty()) {
                TakeBufferedKeys();
                return true;
            }
            // Enter on a button presses it, as on the till it was made for.
            if (auto *button = qobject_cast<QPushButton *>(widget)) {
                button->click();
                return true;
            }
        } else if (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('*'))) {
            // The key is consumed, so a digit or star sent to one of these fields goes to the sale
            // and is not typed into the field.
            fSale->ProcessBufferedKey(text[0]);
            KeepRecoveryCopy();
            return true;
        }
    }
    return FormKeyPress(key);
}

// Handles the form's function keys and returns true when the key is used up.
bool F::FormKeyDown(QKeyEvent *AKey) {
    const int key = AKey->key();
    // Keys on the number pad carry KeypadModifier; left in, it would make the exact comparisons
    // with ControlModifier and NoModifier fail.
    const Qt::KeyboardModifiers mods = AKey->modifiers() & ~Qt::KeypadModifier;
    // Reports the key as used even if the button is disabled or hidden, so that it does not fall
    // through to the focused widget.
    auto press = [](QPushButton *AButton) {
        if (AButton->isEnabled() && AButton->isVisible())
            AButton->click();
        return true;
    };
    if (key == Qt::Key_Down && mods == Qt::ControlModifier) {
        fSale->SelectCode(fSale->Rows.FirstEmptyCode());
        return true;
    }
    switch (key) {
    case Qt::Key_F2:
        return btnNew->isEnabled() ? press(btnNew) : true;
    case Qt::Key_F3:
        return mods == Qt::NoModifier ? press(btnSave) : false;
    case Qt::Key_F4:
        // Ctrl+F4 leaves the screen and plain F4 deletes. Other combinations, such as Alt+F4,
        // return false and are left to the system.
        if (mods == Qt::ControlModifier) {
            btnExitClick();
            return true;
        }
        return mods == Qt::NoModifier ? press(btnDelete) : false;
    case Qt::Key_F8:
        return press(btnPrior);
    case Qt::Key_F9:
        return press(btnLast);
    case Qt::Key_F10: {
        QWidget *focus = QApplication::focusWidget();
        // An open cell editor is a child of the grid, so it counts as the grid: F10 opens the
        // stock list there and the search elsewhere.
        const bool inGrid = focus && (focus == grdMain || grdMain->isAncestorOf(focus));
        if (inGrid) {
            ListEntry(false);
            return true;
        }
        return press(btnSearch);
    }
    case Qt::Key_F11:
        return press(btnPrint);
    default:
        return false;
    }
}

bool F::FormKeyPress(QKeyEvent *AKey) {
    // Escape is used up here and does not reach the widget.
    if (AKey->key() == Qt::Key_Escape)
        return true;
    if (!IsEnterKey(AKey->key()))
        return false;
    QWidget *focus = QApplication::focusWidget();
    // Enter keeps its own meaning in the grid, the price panel and the note, where it starts a new
    // line. Elsewhere it moves to the next field.
    if (!focus || focus == grdMain || grdMain->isAncestorOf(focus) ||
        pnlFiyatGor->isAncestorOf(focus) || focus == static_cast<QWidget *>(edtUrunNot))
        return false;
    return MoveFocusOnEnter(this, AKey);
}

// ---------------------------------------------------------------------------
// The keypad

void F::kbNumericKeyClick(int AIndex) {
    if (bProgress || AIndex < 0 || AIndex >= kbNumeric->KeyCount())
        return;
    TSale &s = *fSale;
    switch (AIndex) {
    case 12: // "S.Sil"
        s.DeleteRow(true);
        break;
    case 14: // "İsk.%"
    case 15: // "İsk.TL"
        s.RowDiscountKey(AIndex == 14);
        break;
    case 16: { // "Ürün Notu"
        if (s.iActiveRow <= 0)
            break;
        QWidget *page = pgMain->widget(0);
        // The panel covers the page's width and starts below the header, tabs and tools: heights
        // of 60, 40 and 50 put its top at 60 + 40 + 2 + 50 = 152.
        pnlUrunNot->setGeometry(page->mapTo(this, QPoint(2, 0)).x(),
                                pnlCari->height() + pgMain->tabBar()->height() + 2 +
                                    pnlTools->height(),
                                page->width(), pnlUrunNot->sizeHint().height());
        lblUrunNot->setText(s.NoteCaption(s.iActiveRow));
        edtUrunNot->setPlainText(s.Rows.Text(SaleCol::Aciklama, s.iActiveRow));
        // The row is kept with the panel, because iActiveRow may move on before the note is
        // confirmed in btnUrunNotTamamClick.
        pnlUrunNot->setProperty("Row", s.iActiveRow);
        pnlUrunNot->show();
        pnlUrunNot->raise();
        edtUrunNot->setFocus();
        break;
    }
    case 17: // "Ürün Liste"
        ListEntry(false);
        break;
    default: {
        TTouchKeyboard::TKey key = kbNumeric->Key(AIndex);
        // Key 11 types the decimal sign of the regional settings, whatever its face shows. key is
        // a copy, so the keypad itself is unchanged.
        if (AIndex == 11)
            key.Text = QString(DecimalSeparator());
        // If nothing in this window has the focus, the key goes to the grid.
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != this)
            target = grdMain;
        // A key on the grid starts the edit of its cell as typing does.
        TTouchKeyboard::TypeKey(key, target);
        break;
    }
    }
    KeepRecoveryCopy();
}

void F::btnUrunNotTamamClick() {
    // The note goes to the row it was opened for, not to the row active now; afterwards the cursor
    // returns to the first empty code.
    const int row = pnlUrunNot->property("Row").toInt();
    fSale->ApplyNote(row, lblUrunNot->text(), edtUrunNot->toPlainText());
    pnlUrunNot->hide();
    KeepRecoveryCopy();
    fSale->SelectCode(fSale->Rows.FirstEmptyCode());
}

void F::btnUrunNotKapatClick() {
    // The typed text is not applied. The next opening fills the editor from the row again.
    pnlUrunNot->hide();
}

// ---------------------------------------------------------------------------
// The grid's keys

bool F::GridKeyDown(QKeyEvent *AKey) {
    if (bProgress)
        return true;
    const int col = grdMain->Col();
    const int row = grdMain->Row();
    const QString text = AKey->text();
    if (AKey->key() == Qt::Key_F10) {
        ListEntry(false);
        return true;
    }
    // Enter opens the cell under the cursor. With an editor already open it falls through, and the
    // grid handles it.
    if (IsEnterKey(AKey->key()) && !grdMain->IsEditing()) {
        grdMain->EditCell(col, row);
        return true;
    }
    // A decimal sign in the quantity is dropped unless the row's Tartili is E, so 2,5 can be keyed
    // in such rows only.
    if (col == SaleCol::Miktar && (text == QLatin1String(".") || text == QLatin1String(",")) &&
        fSale->Rows.Text(SaleCol::Tartili, row).trimmed() != QLatin1String("E"))
        return true;
    if (col == SaleCol::StokKodu && text == QLatin1String("*")) {
        // The text before the star is the quantity: typing 3 and then * passes "3". With no editor
        // open an empty text is passed, and the star itself never enters the cell.
        const auto *editor = qobject_cast<QLineEdit *>(grdMain->Editor());
        fSale->QuantityBeforeItem(row, editor ? editor->text() : QString());
        KeepRecoveryCopy();
        return true;
    }
    if (col == SaleCol::StokAdi && !text.isEmpty() && text[0].isPrint() && !grdMain->IsEditing()) {
        // Typing on a name goes on in the row's code cell.
        grdMain->EditCell(SaleCol::StokKodu, row);
        // The key that opened the editor is typed into it again, or the first character would be
        // lost.
        if (QWidget *editor = grdMain->Editor())
            TTouchKeyboard::TypeKey({text, AKey->key(), text}, editor);
        return true;
    }
    return false;
}
