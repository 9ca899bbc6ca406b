/*
 * Runs a named procedure from the connection's catalogue and holds its parameters, result sets and
 * return value. The name leads to a cached definition, the definition to the parameter list, and
 * Run passes that list to the call, which fills the results. The parameter list is loaded on first
 * use, so an explicit Refresh is optional and clears values already set.
 */
#include "core/db/StoredProc.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

void TParameters::Refresh() {
    fItems.clear();
    fLoaded = true;
    const TProcDef &def = fOwner->Def();
    // The return value is not among the declared parameters, so it is built here; declared
    // parameter i therefore sits at index i + 1.
    TProcParamDef ret;
    ret.Name = QStringLiteral("@RETURN_VALUE");
    ret.Type = TParamType::Integer;
    ret.Output = true;
    fItems.push_back(TParameter{ret, QVariant(), false});
    for (const TProcParamDef &p : def.Params)
        fItems.push_back(TParameter{p, QVariant(), false});
}

TParameter *TParameters::FindParam(const QString &name) {
    if (!fLoaded)
        Refresh();
    // Only the requested name is upper-cased, so declared names must be in capitals to be found.
    // The pointer returned goes stale once the list is reloaded.
    const QString key = name.toUpper();
    for (TParameter &p : fItems)
        if (p.Def.Name == key)
            return &p;
    return nullptr;
}

TParameter &TParameters::ParamByName(const QString &name) {
    if (TParameter *p = FindParam(name))
        return *p;
    throw EDatabaseError(
        QStringLiteral("'%1' yordamında '%2' parametresi yok.").arg(fOwner->ProcedureName(), name));
}

TStoredProc::TStoredProc(TConnection *conn) : fConn(conn) {
    Parameters.fOwner = this;
}

void TStoredProc::SetProcedureName(const QString &name) {
    Close();
    // Setting the same name again keeps the cached definition, though the parameter values are
    // forgotten either way.
    if (name != fName)
        fDef.reset();
    fName = name;
    Parameters.fItems.clear();
    Parameters.fLoaded = false;
}

const TProcDef &TStoredProc::Def() const {
    if (!fConn)
        throw EDatabaseError(QStringLiteral("Yordam nesnesinin bağlantısı yok."));
    const TProcCatalogue &catalogue = fConn->Catalogue();
    // The cache holds only for the same catalogue at the same generation; a switched connection or
    // a changed catalogue leads to a new lookup.
    if (fDef && fDefCatalogue == &catalogue && fDefGeneration == catalogue.Generation())
        return *fDef;
    fDef = catalogue.FindShared(fName);
    if (!fDef)
        throw EDatabaseError(QStringLiteral("'%1' yordamı bulunamadı.").arg(fName));
    fDefCatalogue = &catalogue;
    fDefGeneration = catalogue.Generation();
    return *fDef;
}

void TStoredProc::Run() {
    const TProcDef &def = Def();
    if (!Parameters.fLoaded)
        Parameters.Refresh();
    // Reset before the call, so one that throws leaves the object inactive.
    fActive = false;
    fCurrent = 0;
    CallProcedure(*fConn, def, Parameters.fItems, fResults, fReturn);
}

void TStoredProc::Open() {
    Run();
    fActive = true;
    for (TDataSet &set : fResults)
        set.First();
}

void TStoredProc::ExecProc() {
    Run();
}

// Parameter values and the last return value survive closing, so the procedure can be run again as
// it is.
void TStoredProc::Close() {
    fActive = false;
    fResults.clear();
    fCurrent = 0;
}

bool TStoredProc::NextRecordset() {
    // With two sets the first call moves from 0 to 1; the next finds 2 >= 2 and stays on the last
    // set.
    if (fCurrent + 1 >= int(fResults.size()))
        return false;
    ++fCurrent;
    return true;
}

TDataSet &TStoredProc::Data() {
    if (fCurrent < int(fResults.size()))
        return fResults[size_t(fCurrent)];
    // Made anew on each call, so nothing done to an earlier empty set carries over.
    fEmpty = TDataSet();
    return fEmpty;
}
