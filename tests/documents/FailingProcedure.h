#pragma once
// A procedure that fails at its Nth call while the object lives, as a
// database would refuse it; the registered body comes back afterwards.
#include "core/db/Procedures.h"

#include <QString>

class TFailingProcedure {
public:
    TFailingProcedure(const QString &AName, int ANth) {
        TProcCatalogue &cat = TProcCatalogue::Company();
        fSaved = *cat.Find(AName);
        TProcDef failing = fSaved;
        failing.Body = [this, ANth, body = fSaved.Body](TProcContext &ctx) {
            if (++fCalls == ANth)
                ctx.Raise(Text());
            body(ctx);
        };
        cat.Register(std::move(failing));
    }
    ~TFailingProcedure() { TProcCatalogue::Company().Register(std::move(fSaved)); }
    TFailingProcedure(const TFailingProcedure &) = delete;
    TFailingProcedure &operator=(const TFailingProcedure &) = delete;
    static QString Text() { return QStringLiteral("sunucu reddetti"); }

private:
    TProcDef fSaved;
    int fCalls = 0;
};
