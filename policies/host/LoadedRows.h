#pragma once
// What a window loaded of the rows it lets the user edit: the values of the columns its writer
// writes, per row. A writer asks, inside its transaction, whether a row still holds them; when
// another user changed one since, nothing is written and the user is told who and when.
#include "platform/core/Variant.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace policies {

class LoadedRows
{
public:
    LoadedRows(std::string table, std::string key, std::vector<std::string> columns);

    // Takes as loaded every row whose filterColumn holds id (the rows a list shows, or the one a
    // window shows when filterColumn is the key); the rows held before are forgotten.
    void Load(db::Connection& cn, const std::string& filterColumn, long id);
    using Values = std::vector<std::string>;
    // The row's values now (read inside a writer's transaction, to be renewed once it commits);
    // nothing when the row is gone.
    std::optional<Values> Current(db::Connection& cn, long id) const;
    // The window's own write of the row: what it holds now in those columns (all when none are
    // named) counts as loaded. A row never loaded stays so.
    void Renew(long id, const std::optional<Values>& now, const std::vector<std::string>& only = {});
    void Renew(db::Connection& cn, long id, const std::vector<std::string>& only = {})
    {
        if (Holds(id)) Renew(id, Current(cn, id), only);
    }
    void Clear() { rows_.clear(); }
    bool Holds(long id) const { return rows_.count(id) != 0; }

    // Nothing when the row holds what was loaded, was never loaded, or is gone; else the message
    // that tells the user his edits were not written.
    std::optional<std::string> ChangedSinceLoaded(db::Connection& cn, long id) const;

private:
    std::string Select(bool lock = false) const;

    std::string table_, key_;
    std::vector<std::string> columns_;
    std::map<long, Values> rows_;
};

// A receipt row, in the columns the receipt savers write.
LoadedRows ReceiptColumns();

// "Este registo foi alterado por <utilizador> em <data> depois de o ter aberto. As suas alterações
// não foram gravadas.", without who and when where the row does not say them.
std::string ChangedByAnotherText(const core::Variant& by, const core::Variant& when);
// Asked after that message: yes reloads the row into the window, the edits then being lost.
extern const char* const ReloadQuestion;

} // namespace policies
