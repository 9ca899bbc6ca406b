#pragma once
// The touch sale screen offscreen on the sale fixture's database: its form in
// the catalogue with every right, the user's default warehouse priced by the
// sales price type, and helpers that wait for the screen's timers and type as
// a scanner types.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/widgets/DocumentGrid.h"
#include "pos/screen/ErrorSound.h"
#include "pos/screen/FaturaKayitHizliSatisEkrani.h"
#include "tests/pos/SaleFixture.h"
#include "tests/support/CardRights.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

// Spins the event loop until APredicate holds or AMs have passed.
inline bool WaitFor(const std::function<bool()> &APredicate, int AMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!APredicate()) {
        if (clock.elapsed() > AMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A key that reaches whatever control has the focus when it is delivered, as
// the window system hands a keyboard's keys over.
class TKeyToFocus : public QObject {
public:
    struct TEvent : public QEvent {
        TEvent(int AKey, QString AText) : QEvent(QEvent::User), Key(AKey), Text(std::move(AText)) {}
        int Key;
        QString Text;
    };
    bool event(QEvent *AEvent) override {
        if (AEvent->type() != QEvent::User)
            return QObject::event(AEvent);
        const auto *e = static_cast<TEvent *>(AEvent);
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return true;
        QKeyEvent press(QEvent::KeyPress, e->Key, Qt::NoModifier, e->Text);
        QApplication::sendEvent(target, &press);
        if (QWidget *now = QApplication::focusWidget()) {
            QKeyEvent release(QEvent::KeyRelease, e->Key, Qt::NoModifier, e->Text);
            QApplication::sendEvent(now, &release);
        }
        return true;
    }
    // The codes, each followed by Enter, queued at once as a burst that the
    // program takes in its own time.
    void Queue(const QStringList &ACodes) {
        for (const QString &code : ACodes) {
            for (const QChar c : code)
                QCoreApplication::postEvent(this,
                                            new TEvent(Qt::Key_0 + c.digitValue(), QString(c)));
            QCoreApplication::postEvent(this, new TEvent(Qt::Key_Return, QStringLiteral("\r")));
        }
    }
};

class SaleScreen : public SaleDb {
protected:
    void SetUp() override {
        SaleDb::SetUp();
        conn->Write(QStringLiteral("UPDATE TBL_SUBE_MAIN SET FIYATTIPID = ? WHERE ID = "
                                   "(SELECT SUBEID FROM TBL_DEPO_MAIN WHERE ID = ?)"),
                    {perakende, depo});
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID) VALUES (?, ?)"),
                    {1, depo});
        kFormID = int(CallProc(*conn, "SP_FORMS_INSERT;1",
                               {{"@FORMADI", TfrmFaturaKayitHizliSatisEkrani::kFormName}}));
        OnlyAction(TfrmFaturaKayitHizliSatisEkrani::kFormName, kFormID, &owner);
        GrantEveryRight(*conn, 1, kFormID);
        ErrorSoundPlayer() = [this](const QByteArray &) { ++sounds; };
    }
    void TearDown() override {
        delete screen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ErrorSoundPlayer() = nullptr;
        ActionList().Assign({});
        SaleDb::TearDown();
    }
    // The screen made, shown at 1024 x 768 and its first new document begun.
    TfrmFaturaKayitHizliSatisEkrani &Open() {
        screen = new TfrmFaturaKayitHizliSatisEkrani(conn.get());
        frmFaturaKayitHizliSatisEkrani = screen;
        screen->show();
        screen->setGeometry(0, 0, 1024, 768);
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(WaitFor([this] { return !screen->tmrShow->isActive(); }));
        QCoreApplication::processEvents();
        return *screen;
    }
    TSale &Sale() { return screen->Sale(); }
    QStringList ScreenRows() {
        QStringList rows;
        for (int r = 1; r < Sale().Rows.RowCount(); ++r)
            if (Sale().Rows.IsFilled(r))
                rows << Sale().Rows.Text(SaleCol::StokKodu, r) + QLatin1Char('|') +
                            Sale().Rows.Text(SaleCol::Miktar, r) + QLatin1Char('|') +
                            Sale().Rows.Text(SaleCol::Fiyat, r);
        return rows;
    }

    int kFormID = 0;
    QObject owner;
    QPointer<TfrmFaturaKayitHizliSatisEkrani> screen;
    int sounds = 0;
};
