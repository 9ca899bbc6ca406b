#pragma once
#include "core/db/DataSet.h"
#include "core/db/Procedures.h"
#include <QString>
#include <memory>
#include <vector>

class TConnection;

// The parameter list of a procedure object: "@RETURN_VALUE" first, then the
// declared parameters in their order.
class TParameters {
public:
    void Refresh(); // reloads the declared list; every value becomes unset
    TParameter &ParamByName(const QString &name); // raises naming an unknown parameter
    TParameter *FindParam(const QString &name);
    int Count() const { return int(fItems.size()); }
    TParameter &operator[](int i) { return fItems[size_t(i)]; }
    std::vector<TParameter> &Items() { return fItems; }

private:
    friend class TStoredProc;
    class TStoredProc *fOwner = nullptr;
    std::vector<TParameter> fItems;
    bool fLoaded = false;
};

// The stored-procedure object: set the name, refresh, set "@NAME" values, then
// Open (rows, possibly several sets) or ExecProc. Errors raise EDatabaseError
// carrying the procedure's text.
class TStoredProc {
public:
    explicit TStoredProc(TConnection *conn = nullptr);
    TStoredProc(const TStoredProc &) = delete;
    TStoredProc &operator=(const TStoredProc &) = delete;

    void SetConnection(TConnection *conn) { fConn = conn; }
    TConnection *Connection() const { return fConn; }

    void SetProcedureName(const QString &name); // closes and forgets the parameters
    const QString &ProcedureName() const { return fName; }
    TParameters Parameters;
    TParameter &ParamByName(const QString &name) { return Parameters.ParamByName(name); }

    void Open();
    void ExecProc();
    void Close();
    bool Active() const { return fActive; }

    // Moves to the next result set; false when there is none.
    bool NextRecordset();
    int RecordsetCount() const { return int(fResults.size()); }
    TDataSet &Data(); // the current result set (an empty one when none)

    bool Eof() { return Data().Eof(); }
    bool IsEmpty() { return Data().IsEmpty(); }
    void First() { Data().First(); }
    void Next() { Data().Next(); }
    int RecordCount() { return Data().RecordCount(); }
    TField FieldByName(const QString &name) { return Data().FieldByName(name); }

    QVariant ReturnValue() const { return fReturn; }

private:
    friend class TParameters;
    const TProcDef &Def() const;
    void Run();

    TConnection *fConn = nullptr;
    QString fName;
    // The procedure as last found, while its catalogue has not changed.
    mutable std::shared_ptr<const TProcDef> fDef;
    mutable const TProcCatalogue *fDefCatalogue = nullptr;
    mutable quint64 fDefGeneration = 0;
    bool fActive = false;
    std::vector<TDataSet> fResults;
    int fCurrent = 0;
    QVariant fReturn;
    TDataSet fEmpty;
};
