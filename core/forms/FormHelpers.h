#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>
#include <vector>

class Currency;
class QAbstractButton;
class QAbstractItemModel;
class QComboBox;
class QKeyEvent;
class QWidget;
class TConnection;

// Small helpers that many forms share.

// For the key handling of forms: Enter (also on the keypad, without Ctrl, Alt
// or Meta) while a control inside ASender has the focus moves the focus to the
// next control of ASender that takes focus with Tab, while ASender is showing.
// Returns true when the key was Enter and is used up, so that no default button
// or beep follows; false for every other key and without a focused control.
bool MoveFocusOnEnter(QWidget *ASender, QKeyEvent *AKey);

// Hides the entries of a menu bar or menu that lead nowhere, depth first, each
// submenu's entries before the submenu: an entry without entries of its own
// keeps its visibility (which is its action's), except separators, which are
// hidden; a submenu is visible when at least one of its entries is a visible
// entry that is no separator.
void HideEmptyMenuItems(QWidget *AMenu);

// Sums of grid cells read as numbers typed by users (the regional separators,
// thousand separators allowed; a cell that is no number counts 0). A cell that
// holds a number rather than a text counts with its value. The ranges are
// half-open: rows AFromRow to AToRow - 1, columns AFromCol to AToCol - 1;
// cells outside the grid count 0.
double GridColumnSum(const QAbstractItemModel *AGrid, int ACol, int AFromRow, int AToRow);
double GridRowSum(const QAbstractItemModel *AGrid, int ARow, int AFromCol, int AToCol);
// The same with four fixed decimals, added without floating-point rounding.
Currency GridColumnSumCurr(const QAbstractItemModel *AGrid, int ACol, int AFromRow, int AToRow);

// Puts the company's captions of the special codes of a kind of record ("S"
// stocks, "C" current accounts) into a pick list: every item i whose text starts
// with "ÖZEL KOD" (letters A to Z in any case) takes the caption of special code
// i, when one is defined. Callers put the item of special code n at position n.
void GetSpecialCodeList(QComboBox *ACombo, const QString &ATip);
void GetSpecialCodeList(TConnection &conn, QComboBox *ACombo, const QString &ATip);

// The pictures of a set of touch-screen buttons, all of one size.
class TImageList {
public:
    TImageList(int AWidth, int AHeight) : fWidth(AWidth), fHeight(AHeight) {}
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    QSize Size() const { return QSize(fWidth, fHeight); }
    int Count() const { return int(fImages.size()); }
    const QPixmap &Image(int AIndex) const { return fImages.at(size_t(AIndex)); }
    int Add(const QPixmap &AImage);
    // Stores at AIndex, growing the list with empty pictures when it is shorter.
    void Replace(int AIndex, const QPixmap &AImage);
    void Clear() { fImages.clear(); }

private:
    int fWidth;
    int fHeight;
    std::vector<QPixmap> fImages;
};

// Gives a touch-screen button its picture. The entry it takes is the button's
// help-context number (the integer property "HelpContext"), which becomes its
// image index (the property "ImageIndex"). A missing or unreadable file leaves
// the button without a picture and with image index -1.
void SetButtonImage(QAbstractButton *ABtn, TImageList &AImages, const QString &AFileName);

// Fills a list with 36 copies of the program icon "Talvo.ico" of the program
// folder, so that SetButtonImage can replace any of them; when the file is
// missing it warns with the folder and "Talvo.ico Dosyası Bulunamadı.!" and adds
// nothing.
void FillIconImageList(TImageList &AImages);

// The base forms open as child windows minimized and are maximized by their
// one-second timer; the tabbed area of the main window keeps its children
// maximized by itself, so there nothing is done. A form shown on its own
// stays as it is until maximized, and one that is not shown stays hidden.
void MinimizeChildOnFirstShow(QWidget *AForm);
void MaximizeFormWindow(QWidget *AForm);
