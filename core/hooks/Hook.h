#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// A call from a lower folder to a higher one. The lower folder calls it; the
// folder that can answer installs it once at start-up (each folder in one
// Install...Hooks function, called from app/common). Until then it is empty
// and the caller does nothing, which is why every hook has a name: the
// program's own test lists the hooks left empty after start-up and names the
// folder each one still waits for.
class THookBase {
public:
    const QString &Name() const { return fName; }
    virtual bool IsInstalled() const = 0;

protected:
    explicit THookBase(const char *AName);
    THookBase(const THookBase &AOther);
    THookBase &operator=(const THookBase &) { return *this; } // the name stays
    virtual ~THookBase();

private:
    QString fName;
};

// A row a lookup list of another folder handed back: its ID, the text shown
// in the lookup edit and, where the caller shows two, a second text.
struct TLookupChoice {
    QString ID;
    QString Text;
    QString Extra;
};

// Every hook that exists now, in the order they were made.
std::vector<const THookBase *> AllHooks();

template <typename TSignature> class THook;

template <typename R, typename... A> class THook<R(A...)> final : public THookBase {
public:
    using TFunction = std::function<R(A...)>;

    explicit THook(const char *AName) : THookBase(AName) {}

    // Installing, and clearing with an empty function or nullptr.
    THook &operator=(TFunction AFunction) {
        fFunction = std::move(AFunction);
        return *this;
    }
    const TFunction &Function() const { return fFunction; }

    bool IsInstalled() const override { return bool(fFunction); }
    explicit operator bool() const { return bool(fFunction); }
    // Callers test the hook first where an empty one must do nothing.
    R operator()(A... AArgs) const { return fFunction(std::forward<A>(AArgs)...); }

private:
    TFunction fFunction;
};
