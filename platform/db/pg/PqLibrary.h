#pragma once
// libpq, opened the first time a PostgreSQL server is reached rather than with every program that
// links the data layer: it brings a score of libraries of its own (TLS, Kerberos, LDAP) that a
// desktop on the embedded engine would otherwise load, and set up, at every start.
#include <libpq-fe.h>

namespace db::pg {

#define LUMENO_PQ_FUNCTIONS(X)                                                                                         \
    X(PQbackendPID)                                                                                                    \
    X(PQcancel)                                                                                                        \
    X(PQclear)                                                                                                         \
    X(PQcmdStatus)                                                                                                     \
    X(PQcmdTuples)                                                                                                     \
    X(PQconnectdbParams)                                                                                               \
    X(PQdescribePrepared)                                                                                              \
    X(PQencryptPasswordConn)                                                                                           \
    X(PQenterPipelineMode)                                                                                             \
    X(PQerrorMessage)                                                                                                  \
    X(PQescapeIdentifier)                                                                                              \
    X(PQescapeLiteral)                                                                                                 \
    X(PQexec)                                                                                                          \
    X(PQexecParams)                                                                                                    \
    X(PQexecPrepared)                                                                                                  \
    X(PQexitPipelineMode)                                                                                              \
    X(PQfinish)                                                                                                        \
    X(PQfmod)                                                                                                          \
    X(PQfname)                                                                                                         \
    X(PQfreeCancel)                                                                                                    \
    X(PQfreemem)                                                                                                       \
    X(PQftable)                                                                                                        \
    X(PQftablecol)                                                                                                     \
    X(PQftype)                                                                                                         \
    X(PQgetCancel)                                                                                                     \
    X(PQgetResult)                                                                                                     \
    X(PQgetisnull)                                                                                                     \
    X(PQgetlength)                                                                                                     \
    X(PQgetvalue)                                                                                                      \
    X(PQmakeEmptyPGresult)                                                                                             \
    X(PQnfields)                                                                                                       \
    X(PQntuples)                                                                                                       \
    X(PQpipelineSync)                                                                                                  \
    X(PQprepare)                                                                                                       \
    X(PQresultErrorField)                                                                                              \
    X(PQresultStatus)                                                                                                  \
    X(PQsendQueryParams)                                                                                               \
    X(PQsendQueryPrepared)                                                                                             \
    X(PQsetNoticeProcessor)                                                                                            \
    X(PQsetSingleRowMode)                                                                                              \
    X(PQstatus)                                                                                                        \
    X(PQtransactionStatus)

// The entry points the sessions and the server setup call, named as libpq names them.
struct PqLibrary
{
#define LUMENO_PQ_MEMBER(name) decltype(&::name) name = nullptr;
    LUMENO_PQ_FUNCTIONS(LUMENO_PQ_MEMBER)
#undef LUMENO_PQ_MEMBER
};

// libpq, opened on the first call; a DbError (the provider's failure) when it can't be.
const PqLibrary& Pq();

} // namespace db::pg
