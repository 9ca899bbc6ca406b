/*
 * Runs the main window's recurring work: message checks, branch data files, label printing with
 * the print queue, the quick-sale start and the automatic order at a set time. StartTimers creates
 * the timers from fTimerPlan, which must be filled beforehand, and starts those the plan enables.
 * Ticks that use the database first wait for an open company connection with no transaction on it.
 * A tick stops its own timer while it works, because dialogs and pauses keep the event loop
 * turning and would let it run inside itself. fDatabaseWarned is shared between the ticks, so a
 * dead connection is reported once until a later tick succeeds.
 */
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Timers.h"
#include "core/outside/LabelPrinting.h"
#include "core/platform/Processes.h"
#include "core/print/PrintService.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "shell/MainWindow.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>

namespace {
// A document's save lets the window repaint and its timers run while it holds
// the company connection's transaction: a tick then waits for the next one,
// so that its reads and writes never join (or die with) that transaction.
bool CompanyConnectionOpen() {
    // The order matters: dmdPrj and its connDB may be null, so both are tested before the
    // connection is asked anything. The ticks dereference dmdPrj->connDB right after this check
    // and rely on it.
    return dmdPrj && dmdPrj->connDB && dmdPrj->connDB->Connected() &&
           !dmdPrj->connDB->InTransaction();
}

// The time as the long time format shows it: hours, minutes and seconds,
// without a time zone.
QString LongTimeText(const QTime &ATime) {
    // A format such as "HH:mm:ss t" loses its t and then the blank left at the end, so half past
    // eight gives "08:30:00". AutoOrderTimer compares this text with a setting character by
    // character.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return ATime.toString(format.trimmed());
}

const QString kMessagesForm = QStringLiteral("frmGelenMesajlar");
const QString kQuickSaleScreenForm = QStringLiteral("frmFaturaKayitHizliSatisEkrani");
const QString kCheckDatabase = QStringLiteral("Veri Tabanı Bağlantısını Kontrol Ediniz.!");
const QString kUpdateNotice =
    QStringLiteral("Programınızı Güncellemek İçin Lütfen Talvou Yeniden Başlatınız...");

// The notice of unread messages: a click on it opens them.
class TMessageAlert : public QLabel {
public:
    TMessageAlert(QWidget *AParent, std::function<void()> AClick)
        : QLabel(AParent), fClick(std::move(AClick)) {
        setObjectName(QStringLiteral("alrMesaj"));
        setTextFormat(Qt::RichText);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        setMargin(8);
        setCursor(Qt::PointingHandCursor);
        hide();
    }

protected:
    void mousePressEvent(QMouseEvent *AEvent) override {
        QLabel::mousePressEvent(AEvent);
        // Hidden before the callback, so the notice is gone while the messages form opens. A later
        // CheckMessages shows it again if unread messages remain and that form is not open.
        hide();
        if (fClick)
            fClick();
    }

private:
    std::function<void()> fClick;
};

QString MessageAlertText(int ACount) {
    return QStringLiteral("<P align=\"center\"><U><B>Mesaj Sistemi</B></U></P><BR>") +
           QStringLiteral("<FONT color=\"#FF0000\"><P align=\"center\">") +
           QString::number(ACount) + QStringLiteral(" Adet </P><BR>  </FONT>") +
           QStringLiteral("<P align=\"center\">Okunmamış Mesajınız Var.</P>");
}

// Whether a program update waits for the user in the database.
bool UpdatePending(TConnection &AConn, int AUserID) {
    // Exec hands back a reference to a query, so the answer is copied into pending before finish()
    // drops the result. Only files with TIP 0 that are assigned to this user count.
    QSqlQuery &q = AConn.Exec(
        QStringLiteral(
            "SELECT COUNT(*) FROM TBL_DOWNLOADED_FILES_USERS U JOIN "
            "TBL_DOWNLOADED_FILES F ON F.ID = U.FILEID WHERE U.USERID = ? AND F.TIP = 0"),
        {AUserID});
    const bool pending = q.next() && q.value(0).toLongLong() > 0;
    q.finish();
    return pending;
}

// " 500 " gives 500, while an empty text or "abc" gives ADefault. Zero and negative numbers are
// returned as they are, so the caller has to cope with them.
int WholeSetting(const QString &AText, int ADefault) {
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

// The separate POS program in its sub-folder of the program folder.
QString PosProgram() {
    // The name without an extension is tried first, then the .exe. An empty result tells
    // StartupQuickSale to go on with the program's own quick-sale screen.
    for (const QString &name :
         {QStringLiteral("TalvoPOS/TalvoPOS"), QStringLiteral("TalvoPOS/TalvoPOS.exe")}) {
        const QString path = ProgramFolder() + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

// Whether a row of the form lists the user among its comma-separated
// USERIDS, as a whole number ("12,3" lets 3 and 12 in, not 1).
bool UserHasCode(TConnection &AConn, int AFormID, int AUserID) {
    // Each part is trimmed before the comparison, so "12, 3" also lets user 3 in. An empty USERIDS
    // splits into one empty part, which equals no user number. The search ends with the first row
    // that lists the user.
    QSqlQuery &q = AConn.Exec(
        QStringLiteral("SELECT USERIDS FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"), {AFormID});
    bool found = false;
    while (!found && q.next())
        for (const QString &id : q.value(0).toString().split(QLatin1Char(',')))
            if (id.trimmed() == QString::number(AUserID))
                found = true;
    q.finish();
    return found;
}
} // namespace

// The table is locked on PostgreSQL for that moment, so that a second
// workstation reads the count only after the first one's row is committed;
// SQLite lets one writer in at a time anyway. The lock is no statement the
// server prepares, so it goes as a script.
void TfrmMain::EnsureQuickSaleCode(TConnection &AConn, int AFormID, int AUserID) {
    // The count and the insert belong to one transaction. An exception from either leaves the
    // method before Commit is reached, so the caller must be ready for EDatabaseError.
    TTransactionScope scope(AConn);
    if (AConn.Provider() == TProvider::PostgreSQL)
        AConn.ExecScript(QStringLiteral("LOCK TABLE TBL_OTOMATIK_KOD IN SHARE ROW EXCLUSIVE MODE"));
    QSqlQuery &q = AConn.Exec(
        QStringLiteral("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"), {AFormID});
    const bool has = q.next() && q.value(0).toLongLong() > 0;
    q.finish();
    // Only a form without any row gets one, and that row lists just the current user. A form that
    // already has a row is left alone even if this user is not in it; UserHasCode then turns the
    // user away.
    if (!has) {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_OTOMATIK_KOD_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@FORMID")) = AFormID;
        sp.ParamByName(QStringLiteral("@USERIDS")) = QString::number(AUserID);
        sp.ParamByName(QStringLiteral("@SERI")) = QStringLiteral("HF");
        sp.ParamByName(QStringLiteral("@BELGEKODU")) = QStringLiteral("1");
        sp.ParamByName(QStringLiteral("@UZUNLUK")) = 6;
        sp.ExecProc();
    }
    scope.Commit();
}

// Waits in a nested event loop, so the window keeps repainting and other timers keep firing during
// the pause. A caller that runs from a timer must have stopped that timer first. A negative time
// counts as zero.
void TfrmMain::LabelPause(int AMilliseconds) {
    QEventLoop loop;
    QTimer::singleShot(std::max(AMilliseconds, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

// Reads fTimerPlan for both intervals and starts, so FormCreate calls it last, once the plan is
// complete.
void TfrmMain::StartTimers() {
    // An existing timer is left as it is, so a second call neither replaces it nor connects its
    // tick twice. The timers are children of the window and are destroyed with it.
    auto make = [this](QTimer *&ATimer, const char *AName, int AMs, void (TfrmMain::*ATick)()) {
        if (ATimer)
            return;
        ATimer = new QTimer(this);
        ATimer->setObjectName(QLatin1String(AName));
        ATimer->setInterval(AMs);
        connect(ATimer, &QTimer::timeout, this, [this, ATick] { (this->*ATick)(); });
    };
    // The plan holds seconds and QTimer wants milliseconds: 30 becomes 30000. tmrShow is created
    // here but not started; StartQuickSaleScreenTimer does that after FormShow has read the start
    // setting.
    make(tmrMesaj, "tmrMesaj", fTimerPlan.MessageSeconds * 1000, &TfrmMain::CheckMessages);
    make(tmrPosMesaj, "tmrPosMesaj", 10000, &TfrmMain::BranchDataTimer);
    make(tmrBarkod, "tmrBarkod", fTimerPlan.LabelSeconds * 1000, &TfrmMain::LabelTimer);
    make(tmrShow, "tmrShow", 500, &TfrmMain::StartupQuickSale);
    make(tmrSiparis, "tmrSiparis", 1000, &TfrmMain::AutoOrderTimer);
    if (fTimerPlan.Messages)
        tmrMesaj->start();
    if (fTimerPlan.BranchData)
        tmrPosMesaj->start();
    if (fTimerPlan.Labels)
        tmrBarkod->start();
    if (fTimerPlan.AutoOrder)
        tmrSiparis->start();
}

void TfrmMain::StartQuickSaleScreenTimer() {
    if (tmrShow)
        tmrShow->start();
}

// Needs a non-null dmdPrj->connDB, which the ticks have checked. With a text it first probes the
// connection to tell a refused step from a lost database; with an empty text it goes straight to
// the general warning.
void TfrmMain::DatabaseFailed(const QString &AText) {
    // A database that still answers refused the step itself: that is told
    // as it is; one that does not answer is told once.
    if (!AText.isEmpty()) {
        bool answers = false;
        try {
            dmdPrj->connDB->Exec(QStringLiteral("SELECT 1")).finish();
            answers = true;
        } catch (const EDatabaseError &) {
        }
        if (answers) {
            ShowMessageForm(AText, mtError);
            return;
        }
    }
    // Without this flag a lost database would open a new warning at each tick. The ticks clear it
    // after a successful pass, so a later loss is reported again.
    if (fDatabaseWarned)
        return;
    fDatabaseWarned = true;
    ShowMessageForm(kCheckDatabase, mtWarning);
}

// The size is recomputed first because the text may have changed. In a window of 1000 by 700 a
// label of 200 by 90 lands at (790, 600), ten pixels from the right and bottom edges; raise() puts
// it above the child windows.
void TfrmMain::PlaceMessageAlert() {
    fMessageAlert->adjustSize();
    const QSize size = fMessageAlert->size();
    fMessageAlert->move(width() - size.width() - 10, height() - size.height() - 10);
    fMessageAlert->raise();
}

// Runs as the tick of tmrMesaj and is also called directly by FormShow, so it must work whether or
// not the timer is active. The unread count decides about the clickable notice, and a second query
// decides about the update line.
void TfrmMain::CheckMessages() {
    if (!CompanyConnectionOpen())
        return;
    // Restarted whatever happens: a tick that fails still lets the next one try.
    const bool running = tmrMesaj && tmrMesaj->isActive();
    if (tmrMesaj)
        tmrMesaj->stop();
    TConnection &conn = *dmdPrj->connDB;
    const int user = CurrentUser ? CurrentUser->fUserID : 0;
    int unread = 0;
    try {
        TStoredProc sp(&conn);
        sp.SetProcedureName(QStringLiteral("SP_MESSAGE_KONTROL;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@RECEIVEID")) = user;
        sp.Open();
        unread = sp.Eof() ? 0 : sp.FieldByName(QStringLiteral("RECORDCOUNT")).AsInteger();
        fDatabaseWarned = false;
    } catch (const EDatabaseError &) {
        // The empty text skips the probe and leads to the general warning, which is shown only
        // once. The timer is started again before returning, so the check resumes by itself when
        // the database is back.
        DatabaseFailed(QString());
        if (tmrMesaj && (running || fTimerPlan.Messages))
            tmrMesaj->start();
        return;
    }
    if (unread > 0) {
        if (FormRegistry().IsOpen(kMessagesForm, true)) {
            if (fMessageAlert)
                fMessageAlert->hide();
        } else {
            if (!fMessageAlert)
                fMessageAlert = new TMessageAlert(this, [this] { MessageAlertClick(); });
            fMessageAlert->setText(MessageAlertText(unread));
            PlaceMessageAlert();
            fMessageAlert->show();
        }
    }
    // The notice of a waiting program update; a failure here only leaves it out.
    if (lblInfo->text() != kUpdateNotice) {
        try {
            if (UpdatePending(conn, user)) {
                lblInfo->setText(kUpdateNotice);
                lblInfo->setStyleSheet(
                    QStringLiteral("QLabel { background-color: teal; color: white; }"));
                lblInfo->show();
            }
        } catch (const EDatabaseError &) {
        }
    }
    // The timer resumes if it was running on entry or the plan asks for it. A direct call with
    // message checks switched off therefore does not start them.
    if (tmrMesaj && (running || fTimerPlan.Messages))
        tmrMesaj->start();
}

void TfrmMain::BranchDataTimer() {
    if (!CompanyConnectionOpen() || !tmrPosMesaj)
        return;
    // A slow tick (an import dialog left open) must not overlap the next.
    const bool running = tmrPosMesaj->isActive();
    tmrPosMesaj->stop();
    try {
        // The hook may be unset; the tick then does nothing but still counts as a success.
        if (const auto &files = Hooks().Stock.BranchDataFiles)
            files();
        fDatabaseWarned = false;
    } catch (const EDatabaseError &e) {
        DatabaseFailed(e.Message);
    }
    if (running || fTimerPlan.BranchData)
        tmrPosMesaj->start();
}

// Prints the waiting labels of the branch one by one, marks them in the database and then serves
// one job of the print queue. The timer stays stopped throughout, since LabelPause lets other
// events run between labels.
void TfrmMain::LabelTimer() {
    if (!CompanyConnectionOpen() || !tmrBarkod)
        return;
    tmrBarkod->stop();
    if (ReadIni(QStringLiteral("DB"), QStringLiteral("BARKODPORT")).trimmed().isEmpty()) {
        // Off until the program starts again with a port set.
        ShowMessageForm(QStringLiteral("Barkod Portu Ayarı Yapılmamış.!"), mtWarning);
        return;
    }
    TConnection &conn = *dmdPrj->connDB;
    try {
        TStoredProc list(&conn);
        list.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_SUBE_LIST;1"));
        list.Parameters.Refresh();
        list.ParamByName(QStringLiteral("@ISPRINT")) = false;
        const QString sube =
            ReadIni(QStringLiteral("DB"), QStringLiteral("BARKODSUBEID")).trimmed();
        // Without a configured branch the parameter keeps what Refresh() gave it, and the list
        // procedure decides what that means.
        if (!sube.isEmpty())
            list.ParamByName(QStringLiteral("@SUBEID")) = sube.toLongLong();
        list.Open();
        const int pause = WholeSetting(GetSetting(conn, QStringLiteral("BARKODTIME")), 750);
        // That printer's template carries the quantity itself.
        const bool argox =
            ReadIni(QStringLiteral("DB"), QStringLiteral("ARGOX")) == QLatin1String("1");
        for (; !list.Eof(); list.Next()) {
            const qint64 id = list.FieldByName(QStringLiteral("ID")).AsLargeInt();
            const QString barkod = list.FieldByName(QStringLiteral("BARKOD")).AsString();
            const int tip = list.FieldByName(QStringLiteral("BARKODTIPID")).AsInteger();
            const int etiket = list.FieldByName(QStringLiteral("ETIKETTIPID")).AsInteger();
            const TDecimal fiyat = list.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
            const int adet = list.FieldByName(QStringLiteral("ADET")).AsInteger();
            // For a quantity of 3 the usual printer gets three calls with a pause after each,
            // about 2.25 seconds at the default 750. With ARGOX set to 1 there is a single call,
            // and the quantity passed along does the rest.
            const int copies = argox ? 1 : adet;
            for (int k = 0; k < copies; ++k) {
                QString error;
                PrintBarcodeLabels(barkod, tip, etiket, adet, fiyat, TDecimal(), -1, QString(),
                                   error, &conn);
                // A label that failed is not marked as printed; the loop goes on with the next
                // copy without pausing.
                if (!error.isEmpty())
                    continue;
                TStoredProc mark(&conn);
                mark.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_SUBE_UPDATE;1"));
                mark.Parameters.Refresh();
                mark.ParamByName(QStringLiteral("@ID")) = id;
                mark.ParamByName(QStringLiteral("@ISPRINT")) = true;
                mark.ExecProc();
                LabelPause(pause);
            }
        }
        fDatabaseWarned = false;
    } catch (const EDatabaseError &e) {
        DatabaseFailed(e.Message);
    }
    // Reached after a database error in the label list as well, since the queue does its own error
    // handling.
    PrintQueue();
    if (fTimerPlan.Labels)
        tmrBarkod->start();
}

// Handles at most one job per call, so a longer queue is worked off over several label ticks. The
// job's fields are copied into locals because they are needed after the list has gone out of
// scope.
void TfrmMain::PrintQueue() {
    TConnection &conn = *dmdPrj->connDB;
    qint64 id = 0, belgeId = 0;
    QString dosya, procedures;
    try {
        TStoredProc list(&conn);
        list.SetProcedureName(QStringLiteral("SP_PRINT_LIST_LIST;1"));
        list.Parameters.Refresh();
        list.Open();
        if (list.Eof())
            return;
        id = list.FieldByName(QStringLiteral("ID")).AsLargeInt();
        dosya = list.FieldByName(QStringLiteral("DOSYAADI")).AsString();
        procedures = list.FieldByName(QStringLiteral("PROCEDURES")).AsString();
        belgeId = list.FieldByName(QStringLiteral("BELGEID")).AsLargeInt();
        // Off the queue before printing: a job that fails is not tried again.
        TStoredProc remove(&conn);
        remove.SetProcedureName(QStringLiteral("SP_PRINT_LIST_DELETE;1"));
        remove.Parameters.Refresh();
        remove.ParamByName(QStringLiteral("@ID")) = id;
        remove.ExecProc();
    } catch (const EDatabaseError &e) {
        DatabaseFailed(e.Message);
        return;
    }
    const QString path = PrintDesignPath(dosya);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ShowMessageForm(dosya + QStringLiteral(" Dosya Print Klasöründe Bulunamadı.!"), mtWarning);
        return;
    }
    // The data come from the head office where this workstation reaches it.
    TConnection *merkez =
        dmdPrj->connMrk && dmdPrj->connMrk->Connected() ? dmdPrj->connMrk : nullptr;
    try {
        TPrintItem item(dosya, procedures, false, false, merkez != nullptr, false, &conn, merkez);
        // The data are opened before the report hook runs, because the report works on the filled
        // item. A non-empty result is the message to show, and nothing is printed then.
        const QString failed = OpenPrintProcedures(item, belgeId);
        if (!failed.isEmpty()) {
            ShowMessageForm(failed, mtError);
            return;
        }
        if (const auto &report = Hooks().Print.Report)
            report(item, belgeId);
    } catch (const EDatabaseError &e) {
        ShowMessageForm(e.Message, mtError);
    }
}

// Ticks every half second until the company connection is free, then stops its timer and runs
// through once. Each later return is therefore final until StartQuickSaleScreenTimer is called
// again.
void TfrmMain::StartupQuickSale() {
    if (!CompanyConnectionOpen())
        return; // the next tick tries again
    if (tmrShow)
        tmrShow->stop();
    const QString pos = PosProgram();
    if (!pos.isEmpty()) {
        StartProgram(pos);
        return;
    }
    // The form id is the key of the code table, so without a catalogue action or a positive id
    // there is nothing to check or open.
    TKemviraAction *action = ActionList().FindByFormName(kQuickSaleScreenForm);
    if (!action || action->fFormID <= 0)
        return;
    TConnection &conn = *dmdPrj->connDB;
    const int user = CurrentUser ? CurrentUser->fUserID : 0;
    try {
        if (GetSetting(conn, QStringLiteral("OTOMATIKKOD")) != QLatin1String("1")) {
            ShowMessageForm(
                QStringLiteral("Lütfen Program Ayarlarından Otomatik Kod Seçeneğini Aktif Edin.!"),
                mtWarning);
            return;
        }
        // The order lets the first user in: on a form without a row, EnsureQuickSaleCode inserts
        // one naming this user, and UserHasCode then finds it. A later user who is not listed gets
        // the warning.
        EnsureQuickSaleCode(conn, action->fFormID, user);
        if (!UserHasCode(conn, action->fFormID, user)) {
            ShowMessageForm(QStringLiteral("Bu Kullanıcıya Hızlı Satış Ekranı İçin Otomatik Kod "
                                           "Tanımı Yapılmamış.!"),
                            mtWarning);
            return;
        }
    } catch (const EDatabaseError &e) {
        DatabaseFailed(e.Message);
        return;
    }
    if (const auto &screen = TimerHooks().QuickSaleScreen)
        screen();
}

void TfrmMain::AutoOrderTimer() {
    if (!tmrSiparis)
        return;
    // Stopped during the run, so an order run that takes long or opens dialogs is not entered a
    // second time.
    tmrSiparis->stop();
    const QString saat = ReadIni(QStringLiteral("OTOMATIKSIPARIS"), QStringLiteral("SAAT"));
    // fClock, when set, replaces the system time, which lets the moment of the run be chosen from
    // outside.
    const QTime now = fClock ? fClock() : QTime::currentTime();
    // With its seconds: a time written without them never matches.
    if (!saat.isEmpty() && LongTimeText(now) == saat)
        if (const auto &run = TimerHooks().AutoOrderRun)
            run();
    if (fTimerPlan.AutoOrder)
        tmrSiparis->start();
}
