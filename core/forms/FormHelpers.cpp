/*
 * Moves the focus on Enter, hides dead menu entries, adds up grid cells, puts special-code
 * captions into pick lists, loads button pictures and sizes child windows. Nothing is remembered
 * between calls; what changes lives in the widgets, actions and TImageList handed in. A grid sum
 * reads its cells through Cell, which gives an invalid value for a missing one, and CellFloat or
 * CellCurr turns that into zero. Pictures pass through ScaledImage, so they arrive in the list at
 * its own size.
 */
#include "core/forms/FormHelpers.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {
// The next control of AForm after AFrom that Tab would reach, wrapping round;
// nullptr when there is none.
QWidget *NextTabStop(QWidget *AForm, QWidget *AFrom) {
    // The focus chain is a ring through the whole window, so coming back to AFrom ends the search,
    // and controls outside AForm are passed over without stopping it.
    for (QWidget *w = AFrom->nextInFocusChain(); w && w != AFrom; w = w->nextInFocusChain()) {
        // A control with a focus proxy is skipped because focus set on it would land on the proxy
        // instead. isVisibleTo rules out controls on a hidden page of the form.
        if (AForm->isAncestorOf(w) && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(AForm))
            return w;
    }
    return nullptr;
}

bool IsSeparator(const QAction *AEntry) {
    return AEntry->isSeparator() || AEntry->text() == QLatin1String("-");
}

void HideEntries(const QList<QAction *> &AEntries) {
    for (QAction *entry : AEntries) {
        // An action whose submenu is empty falls through to the separator test and so keeps its
        // visibility.
        const QMenu *sub = QMenu::menuInAction(entry);
        if (sub && !sub->actions().isEmpty()) {
            HideEntries(sub->actions());
            bool any = false;
            for (const QAction *child : sub->actions()) {
                if (!IsSeparator(child) && child->isVisible()) {
                    any = true;
                    break;
                }
            }
            // The nested entries are settled by the recursion first, so their visibility is final
            // here. This also shows a submenu again that an earlier run hid, once one of its
            // entries is visible.
            entry->setVisible(any);
        } else if (IsSeparator(entry)) {
            entry->setVisible(false);
        }
    }
}

QVariant Cell(const QAbstractItemModel *AGrid, int ARow, int ACol) {
    if (!AGrid)
        return QVariant();
    const QModelIndex index = AGrid->index(ARow, ACol);
    return index.isValid() ? AGrid->data(index, Qt::DisplayRole) : QVariant();
}

bool IsNumber(const QVariant &AValue) {
    switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

double CellFloat(const QVariant &AValue) {
    return IsNumber(AValue) ? AValue.toDouble() : TextToFloatDef(AValue.toString(), 0);
}

Currency CellCurr(const QVariant &AValue) {
    if (!IsNumber(AValue))
        return TextToCurrDef(AValue.toString(), Currency());
    // A number that Currency cannot take counts as zero instead of ending the whole sum.
    try {
        return Currency::FromDouble(AValue.toDouble());
    } catch (const EConvertError &) {
        return Currency();
    }
}

// "ÖZEL KOD" at the start, the letters A to Z compared without regard to case
// and every other character exactly.
bool StartsWithSpecialCode(const QString &AText) {
    static const QString kPrefix = QStringLiteral("ÖZEL KOD");
    if (AText.size() < kPrefix.size())
        return false;
    // "ÖZEL kod 1" matches, but "özel kod 1" does not: the small ö is outside ASCII and must equal
    // Ö exactly.
    for (int i = 0; i < kPrefix.size(); ++i) {
        const QChar a = AText.at(i);
        const QChar b = kPrefix.at(i);
        const bool asciiLetter = a.unicode() < 128 && a.isLetter();
        if (asciiLetter ? a.toUpper() != b : a != b)
            return false;
    }
    return true;
}

// The picture stretched smoothly to the list's size with every pixel opaque; a
// null pixmap when the file holds no picture.
QPixmap ScaledImage(const QString &AFileName, const QSize &ASize) {
    QImageReader reader(AFileName);
    // The format is taken from the file's content, so a picture with the wrong extension still
    // loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return QPixmap();
    // Opaque first: the colours under transparent pixels show, as with an icon
    // whose mask is all opaque, and the scaling has no alpha to blend.
    image = image.convertToFormat(QImage::Format_RGB32)
                .scaled(ASize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
}

constexpr int kIconCopies = 36;
} // namespace

bool MoveFocusOnEnter(QWidget *ASender, QKeyEvent *AKey) {
    if (!ASender || !AKey)
        return false;
    if (AKey->key() != Qt::Key_Return && AKey->key() != Qt::Key_Enter)
        return false;
    // Shift is not in this mask, so Shift+Enter also moves forward.
    if (AKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QWidget *active = ASender->focusWidget();
    if (!active || active == ASender || !ASender->isAncestorOf(active))
        return false;
    // On a hidden form, or with no other tab stop, the focus stays where it is, yet the key still
    // counts as used.
    if (ASender->isVisible()) {
        if (QWidget *next = NextTabStop(ASender, active))
            next->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void HideEmptyMenuItems(QWidget *AMenu) {
    if (AMenu)
        HideEntries(AMenu->actions());
}

double GridColumnSum(const QAbstractItemModel *AGrid, int ACol, int AFromRow, int AToRow) {
    // Rows 0 to 3 add rows 0, 1 and 2; an empty or reversed range gives 0.
    double sum = 0;
    for (int row = AFromRow; row < AToRow; ++row)
        sum += CellFloat(Cell(AGrid, row, ACol));
    return sum;
}

double GridRowSum(const QAbstractItemModel *AGrid, int ARow, int AFromCol, int AToCol) {
    double sum = 0;
    for (int col = AFromCol; col < AToCol; ++col)
        sum += CellFloat(Cell(AGrid, ARow, col));
    return sum;
}

Currency GridColumnSumCurr(const QAbstractItemModel *AGrid, int ACol, int AFromRow, int AToRow) {
    // The total is kept in Currency's raw integer units and converted once at the end.
    qint64 raw = 0;
    for (int row = AFromRow; row < AToRow; ++row)
        raw += CellCurr(Cell(AGrid, row, ACol)).Raw();
    return Currency::FromRaw(raw);
}

void GetSpecialCodeList(QComboBox *ACombo, const QString &ATip) {
    if (!dmdPrj)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
    GetSpecialCodeList(*dmdPrj->connDB, ACombo, ATip);
}

void GetSpecialCodeList(TConnection &conn, QComboBox *ACombo, const QString &ATip) {
    if (!ACombo)
        return;
    TStoredProc sp(&conn);
    sp.SetProcedureName(QStringLiteral("SP_OZEL_KOD_DESCRIPTION_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@TIP")) = ATip;
    sp.Open();
    if (sp.IsEmpty())
        return;
    // The position i picks the column, not the number in the item's text: the item at position 3
    // takes OzelKod3. Once renamed, an item is skipped by a later call unless its new caption
    // starts with the prefix too.
    for (int i = 0; i < ACombo->count(); ++i) {
        if (!StartsWithSpecialCode(ACombo->itemText(i)))
            continue;
        // An item beyond the captions the kind has keeps its text.
        const QString column = QStringLiteral("OzelKod") + QString::number(i);
        if (!sp.Data().HasField(column))
            continue;
        const QString caption = sp.FieldByName(column).AsString();
        if (!caption.isEmpty())
            ACombo->setItemText(i, caption);
    }
}

int TImageList::Add(const QPixmap &AImage) {
    fImages.push_back(AImage);
    return Count() - 1;
}

void TImageList::Replace(int AIndex, const QPixmap &AImage) {
    if (AIndex < 0)
        return;
    // Replacing entry 5 of a list of 2 makes it 6 long, with null pixmaps at 2 to 4.
    if (AIndex >= Count())
        fImages.resize(size_t(AIndex) + 1);
    fImages[size_t(AIndex)] = AImage;
}

void SetButtonImage(QAbstractButton *ABtn, TImageList &AImages, const QString &AFileName) {
    if (!ABtn)
        return;
    const QPixmap image =
        QFileInfo::exists(AFileName) ? ScaledImage(AFileName, AImages.Size()) : QPixmap();
    // A button without the property reads as 0 and so takes entry 0. Buttons sharing a number
    // overwrite each other's entry, though each keeps the icon already set on it.
    const int index = ABtn->property("HelpContext").toInt();
    // On failure the button alone is cleared; the list entry keeps its picture.
    if (image.isNull() || index < 0) {
        ABtn->setIcon(QIcon());
        ABtn->setProperty("ImageIndex", -1);
        return;
    }
    AImages.Replace(index, image);
    ABtn->setProperty("ImageIndex", index);
    ABtn->setIcon(QIcon(AImages.Image(index)));
    ABtn->setIconSize(AImages.Size());
}

void FillIconImageList(TImageList &AImages) {
    const QString folder = ProgramFolder();
    const QString file = folder + QStringLiteral("Talvo.ico");
    if (!QFileInfo::exists(file)) {
        ShowMessageForm(folder + QStringLiteral("Talvo.ico Dosyası Bulunamadı.!"), mtWarning);
        return;
    }
    const QPixmap icon = ScaledImage(file, AImages.Size());
    // The copies are appended, so a second call on the same list adds another 36 behind the first.
    for (int i = 0; i < kIconCopies; ++i)
        AImages.Add(icon);
}

void MinimizeChildOnFirstShow(QWidget *AForm) {
    // The minimising waits for the event loop, so it runs after the current show event is handled.
    // With sub as the timer's context, nothing runs if the window is destroyed before then.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(AForm->parentWidget()))
        if (sub->mdiArea() && sub->mdiArea()->viewMode() == QMdiArea::SubWindowView)
            QTimer::singleShot(0, sub, [sub] {
                if (!sub->isMinimized())
                    sub->showMinimized();
            });
}

void MaximizeFormWindow(QWidget *AForm) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(AForm->parentWidget())) {
        sub->showMaximized();
        return;
    }
    if (AForm->isWindow() && AForm->isVisible())
        AForm->showMaximized();
}
