#pragma once
// The data layer's constants, named and numbered as the procedures use them.

namespace db {

enum CursorTypeEnum : int {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum : int {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

enum CommandTypeEnum : int {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdTableDirect = 512,
};

enum ExecuteOptionEnum : int {
    adExecuteNoRecords = 128,
};

enum ConnectOptionEnum : int {
    adConnectUnspecified = -1,
    adAsyncConnect = 16,
};

enum ObjectStateEnum : int {
    adStateClosed = 0,
    adStateOpen = 1,
    adStateConnecting = 2,
    adStateExecuting = 4,
    adStateFetching = 8,
};

enum DataTypeEnum : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum SearchDirectionEnum : int {
    adSearchBackward = -1,
    adSearchForward = 1,
};

enum PositionEnum : long {
    adPosUnknown = -1,
    adPosBOF = -2,
    adPosEOF = -3,
};

enum FilterGroupEnum : int {
    adFilterNone = 0,
};

enum EditModeEnum : int {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
};

// Error numbers the callers test for: the data layer's own and the provider's (as signed 32-bit values).
enum DbErrorNumber : long {
    adErrInvalidArgument = 3001,
    adErrNoCurrentRecord = 3021,
    adErrIllegalOperation = 3219,
    adErrFeatureNotAvailable = 3251,
    adErrItemNotFound = 3265,
    adErrDataConversion = 3421,
    adErrObjectClosed = 3704,
    adErrObjectOpen = 3705,
    adErrProviderNotFound = 3706,
    adErrInvalidConnection = 3709,
    adErrStillConnecting = 3713,
    // A statement the server refuses (syntax, unknown object or column, conversion, ...).
    errServerRefused = -2147217900,
    // Constraint violations (duplicate key, null into NOT NULL, foreign key, check).
    errIntegrityViolation = -2147217873,
    // The generic failure: an unreachable server, a connection that went away.
    errProviderFailure = -2147467259,
    errLoginFailed = -2147217843,
    errTimeoutExpired = -2147217871,
    // Optimistic update or delete that found the row changed or gone.
    errRowNotLocated = -2147217864,
    errTransactionActive = -2147168237,
    errNoTransaction = -2147168242,
};

} // namespace db
