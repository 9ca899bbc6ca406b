/*
 * Runs the installed handler on a click and decides beforehand whether a click is possible. Check
 * reads the user's browse right and leaves the result in the enabled state; a click does not look
 * at the right again. The connection, form ID and user ID must therefore be set before Check runs.
 */
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"

namespace {
const QString kRightsProcedure = QStringLiteral("SP_USER_PERMISSION_KONTROL_LIST;1");

// Closes the procedure on every way out, so a failed read leaves nothing open
// on the shared object.
struct TCloseOnExit {
    TStoredProc &Proc;
    ~TCloseOnExit() { Proc.Close(); }
};
} // namespace

TKemviraAction::TKemviraAction(QObject *AOwner) : QAction(AOwner) {
    connect(this, &QAction::triggered, this, [this] {
        if (fHandler)
            fHandler(*this);
    });
}

// Defaulted here because deleting fOwnSpDo needs the full TStoredProc, which the header only
// declares.
TKemviraAction::~TKemviraAction() = default;

TConnection *TKemviraAction::Connection() const {
    return fConnection.data();
}

void TKemviraAction::SetConnection(TConnection *AConnection) {
    fConnection = AConnection;
}

void TKemviraAction::Check() {
    if (!fConnection) {
        setEnabled(false);
        return;
    }
    if (!fSpDo) {
        fOwnSpDo = std::make_unique<TStoredProc>(fConnection.data());
        fOwnSpDo->SetProcedureName(kRightsProcedure);
        fOwnSpDo->Parameters.Refresh();
        fSpDo = fOwnSpDo.get();
    }
    if (fFormID == -1) {
        setEnabled(false);
        return;
    }
    bool browse = false;
    {
        // Another action may have used this object, so it is closed before the parameters change.
        fSpDo->Close();
        TCloseOnExit closer{*fSpDo};
        fSpDo->ParamByName(QStringLiteral("@FORMID")) = fFormID;
        fSpDo->ParamByName(QStringLiteral("@USERID")) = fUserID;
        fSpDo->Open();
        browse = !fSpDo->IsEmpty() && fSpDo->FieldByName(QStringLiteral("ISBROWSE")).AsBoolean();
    }
    setEnabled(browse && CanOpen());
}
