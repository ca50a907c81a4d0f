
// The amendments of a contract (every term whose row is there), by number.
std::string ActaHistorySql(long apoliceMainId);
// One amendment: date, sending and resolution dates, number (bold), state, policy number, subject
// and author, "  " for each unknown value; its state's picture, open ones emphasised.
ListRow ActaHistoryRow(const RecordReader& record);

// The suspensions of a contract (every term whose row is there), by id.
std::string SuspensaoHistorySql(long apoliceMainId);
// One suspension: start, end, reason, who suspended and who reactivated, "  " for each unknown
// value; picture 1.
ListRow SuspensaoHistoryRow(const RecordReader& record);
