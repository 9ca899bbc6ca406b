#pragma once
#include <dlfcn.h>

// The PostgreSQL client library that Qt's driver is built on, for what the
// driver does not offer. The driver reports only the first result of a text
// of several statements, so a later statement that fails (and rolls the
// whole text back) would pass for a success; the library's own call returns
// the result that failed. And the driver turns every value it is asked for
// into a QVariant through Qt's general parsers; a reader of many dates and
// numbers reads their texts from the library's result instead. The driver
// has loaded the library already; its functions are looked up there.
struct TPq {
    using TExec = void *(*)(void *, const char *);
    using TStatus = int (*)(const void *);
    using TMessage = char *(*)(const void *);
    using TField = char *(*)(const void *, int);
    using TClear = void (*)(void *);
    using TGetValue = char *(*)(const void *, int, int);
    using TGetInt = int (*)(const void *, int, int);
    using TType = unsigned (*)(const void *, int);
    TExec Exec = nullptr;
    TStatus Status = nullptr;
    TMessage Message = nullptr;
    TField Field = nullptr;
    TClear Clear = nullptr;
    TGetValue GetValue = nullptr;
    TGetInt GetLength = nullptr;
    TGetInt GetIsNull = nullptr;
    TType FieldType = nullptr;
    bool Ok() const { return Exec && Status && Message && Field && Clear; }
    bool CanRead() const { return GetValue && GetLength && GetIsNull && FieldType; }

    static const TPq &Get() {
        static const TPq pq = [] {
            TPq p;
            void *lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
            if (!lib)
                return p;
            p.Exec = reinterpret_cast<TExec>(dlsym(lib, "PQexec"));
            p.Status = reinterpret_cast<TStatus>(dlsym(lib, "PQresultStatus"));
            p.Message = reinterpret_cast<TMessage>(dlsym(lib, "PQresultErrorMessage"));
            p.Field = reinterpret_cast<TField>(dlsym(lib, "PQresultErrorField"));
            p.Clear = reinterpret_cast<TClear>(dlsym(lib, "PQclear"));
            p.GetValue = reinterpret_cast<TGetValue>(dlsym(lib, "PQgetvalue"));
            p.GetLength = reinterpret_cast<TGetInt>(dlsym(lib, "PQgetlength"));
            p.GetIsNull = reinterpret_cast<TGetInt>(dlsym(lib, "PQgetisnull"));
            p.FieldType = reinterpret_cast<TType>(dlsym(lib, "PQftype"));
            return p;
        }();
        return pq;
    }
};

// The types of libpq's columns that the readers read from their texts.
inline constexpr unsigned kPgTimestampOid = 1114;
inline constexpr unsigned kPgNumericOid = 1700;
