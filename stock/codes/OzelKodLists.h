#pragma once
#include "core/forms/ListMain.h"

#include <functional>
#include <memory>

class QDialog;
class TConnection;
class TLookupField;

// The slot (1 to 10) whose values the special-code list shows; 0 shows every
// slot. The opener sets it before it creates the list, and the list sets it
// back to 0 when it closes.
extern int LookupOzelKodNo;

// The stock special codes ("Özel Kod Listesi - Stok") of the slot in
// LookupOzelKodNo, or of every slot; callers take ID and OZELKOD.
class TfrmlstOzelKodStok : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstOzelKodStok(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    void FormClose() override;
};

// A lookup's list of the stock special codes of slot ANo (1 to 10): titled
// "Özel Kod [ANo] Listesi - Stok", the slot set while it is open.
TLookupField &ListOzelKodStok(TLookupField &ALookup, int ANo);

// The same for a special-code list of another kind of record: the list AMake
// makes, titled "Özel Kod [ANo] Listesi - " + AKind.
TLookupField &
ListOzelKodSlot(TLookupField &ALookup, int ANo,
                std::function<std::unique_ptr<TfrmlstMain>(QWidget *, TConnection *)> AMake,
                const QString &AKind);
template <typename TList>
TLookupField &ListOzelKodSlot(TLookupField &ALookup, int ANo, const QString &AKind) {
    return ListOzelKodSlot(
        ALookup, ANo,
        [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
            return std::make_unique<TList>(AParent, AConn);
        },
        AKind);
}
