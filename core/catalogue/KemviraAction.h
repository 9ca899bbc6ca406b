#pragma once
#include <QAction>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class TConnection;
class TStoredProc;

// One entry of the action catalogue: the menu command that opens a form, the
// form's entry in the database's form catalogue and the carrier of the logged-in
// user's browse right on it. Its objectName is the action's name ("actBirimTanim").
class TKemviraAction : public QAction {
    Q_OBJECT
public:
    // What running the action does; an action without one does nothing.
    using THandler = std::function<void(TKemviraAction &)>;
    // Whether running the action can open anything now (its form exists in this
    // build); an action that cannot stays disabled whatever the user's rights.
    using TAvailability = std::function<bool()>;

    explicit TKemviraAction(QObject *AOwner = nullptr);
    ~TKemviraAction() override;

    // The connection on which the browse right is read. It becomes empty by
    // itself when the connection object is destroyed.
    TConnection *Connection() const;
    void SetConnection(TConnection *AConnection);

    // The name of the form the action opens ("frmBirimTanim").
    const QString &FormName() const { return fFormName; }
    void SetFormName(const QString &AFormName) { fFormName = AFormName; }

    // The kind of form: 0 definition forms and tools, 1 documents, 2 reports.
    int Tag() const { return fTag; }
    void SetTag(int ATag) { fTag = ATag; }

    static QString Category() { return QStringLiteral("Kemvira Actions"); }

    // Picture of the action in the data module's image list; -1 for none.
    int ImageIndex() const { return fImageIndex; }
    void SetImageIndex(int AIndex) { fImageIndex = AIndex; }

    void SetHandler(THandler AHandler) { fHandler = std::move(AHandler); }
    bool HasHandler() const { return bool(fHandler); }
    void SetAvailability(TAvailability AAvailability) { fAvailability = std::move(AAvailability); }
    bool CanOpen() const { return !fAvailability || fAvailability(); }

    // Enables the action when the user may browse its form, read through
    // "SP_USER_PERMISSION_KONTROL_LIST;1"; it stays disabled without a connection,
    // without a form ID, or when it cannot open anything. Database errors reach
    // the caller.
    void Check();

    // The form's ID in the form catalogue; -1 while it has none, and then no
    // right is read for it.
    int fFormID = -1;
    // The logged-in user.
    int fUserID = 0;
    // The procedure object through which Check reads the right; start-up gives
    // every action the same one. Left empty, the action makes its own.
    TStoredProc *fSpDo = nullptr;

private:
    QPointer<TConnection> fConnection;
    QString fFormName;
    int fTag = 0;
    int fImageIndex = -1;
    THandler fHandler;
    TAvailability fAvailability;
    std::unique_ptr<TStoredProc> fOwnSpDo;
};
