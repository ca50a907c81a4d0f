#pragma once
// T-SQL to an engine's SQL (SQLite, or PostgreSQL): each statement text is tokenized, parsed, bound
// and printed again with the values as parameters. Translations are cached by text, and by shape (the text with its values
// taken out) so that statements that differ only in their values share one translation and one
// prepared statement.
#include "platform/db/SqlType.h"
#include "platform/db/tsql/Tokenizer.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

struct ColumnInfo {
    std::string name;
    SqlType type;
    bool notNull = false;
    // The column's default as the T-SQL that made it wrote it, as the catalog keeps it beside the
    // column (empty: none, or a column made before defaults were kept).
    std::string keptDefault = {};
};

// How the catalog keeps a column's T-SQL default: a comment in the engine's SQL, "*/" in it escaped.
std::string KeptDefaultComment(std::string_view tsql);
// The T-SQL default a text holds in such a comment (empty: none); at: where the comment begins.
std::string KeptDefaultIn(std::string_view text, std::size_t* at = nullptr);

struct TableInfo {
    std::string name;
    bool isView = false;
    bool temp = false;
    std::vector<ColumnInfo> columns;
    int identity = -1; // index of the identity column
    // Columns that find one row: the primary key, else a unique key (empty for a view or a table
    // with neither, whose rows cannot be changed through a recordset).
    std::vector<int> key;

    const ColumnInfo* Find(std::string_view column, int* index = nullptr) const;
};

// What the translator needs to know of the catalog: the columns of a table or view.
class SchemaProvider
{
public:
    virtual ~SchemaProvider() = default;
    // nullptr when there is no such table or view. temp: a #temporary table.
    virtual std::shared_ptr<const TableInfo> FindTable(std::string_view name, bool temp) = 0;
};

namespace tsql {

// How a value literal is prepared before it is bound, when it goes straight into a typed column.
enum class BindConv : std::uint8_t { None, Integer, Bit, Exact, Float, DateTime, Text };

struct ParamRef {
    int literal = -1;  // index into the text's literals
    int external = -1; // index of a "?" parameter of the caller
    int style = -1;    // DateTime: the literal holding the CONVERT style
    BindConv conv = BindConv::None;
    bool negate = false; // Exact: the literal follows a minus sign (so the type's lowest value fits)
    SqlType target;
};

// What the translator knows of a result column, for typing fields the engine cannot type.
struct ColumnHint {
    SqlType type;
    std::string name; // as the statement writes it
    bool known = false;
    bool unnamed = false; // an expression without a name: the field has an empty name
};

enum class StepKind : std::uint8_t {
    Sql,
    If,
    BeginTran,
    CommitTran,
    RollbackTran, // target: a savepoint's name, or empty
    SaveTran,     // target: the savepoint's name
    SelectInto,
    IdentityInsert,
    Deferred,
    AlterColumn,
};

struct Step {
    StepKind kind = StepKind::Sql;
    std::string sql;
    std::vector<ParamRef> params;
    bool returnsRows = false;
    // A SELECT WITH (UPDLOCK): it takes row locks, so it is no mere read.
    bool locksRows = false;
    bool ddl = false;
    // INSERT: the table written, so @@IDENTITY can follow it.
    std::string insertTable;
    bool insertTemp = false;
    bool tableHasIdentity = false;
    bool explicitIdentity = false;
    // Result columns, when known.
    std::vector<ColumnHint> hints;
    bool hintsComplete = false;
    // Updatable source: the table whose rows a recordset may change (its row id comes first).
    std::string baseTable;
    bool baseTemp = false;
    // IF
    std::vector<Step> thenSteps, elseSteps;
    // Deferred: sql holds the statement's T-SQL, translated when it runs; its "?" markers are the
    // batch's from firstParam on.
    int firstParam = 0;
    int paramCount = 0;
    // SELECT ... INTO, SET IDENTITY_INSERT, ALTER COLUMN (on: NOT NULL)
    std::string target;
    bool targetTemp = false;
    bool on = false;
    // A listing whose criterion can drive the read or be tested on each row in the listed order:
    // sql drives, walkedSql walks; countSql counts the criterion's rows up to planBudget, and a
    // count that reaches it chooses the walk.
    std::string walkedSql;
    std::string countSql;
    long planBudget = 0;
    // ALTER COLUMN of target: sql converts the column's stored values to the new type (empty when
    // they stay as they are); columnHead is the column's new definition up to its default; a text
    // type's length that no converted value may pass (0: none).
    std::string column;
    std::string columnHead;
    int maxLength = 0;
    // The column's default read as its new type, printed from its kept T-SQL (empty: none kept;
    // the session converts the default the catalog holds).
    std::string columnDefault;
    // The engine's prepared statement for sql, kept by the session that runs this step.
    mutable void* prepared = nullptr;
    mutable unsigned preparedGeneration = 0;
};

struct Template {
    std::vector<Step> steps;
    bool valueDependent = false; // a value was written into the SQL: usable for this exact text only
};

// A translated text: its steps and its values. The values stay valid until the translator's next
// Translate or Clear.
struct Translation {
    std::shared_ptr<const Template> tmpl;
    const std::vector<Literal>* literals = nullptr;
    int paramCount = 0;
};

// The engine a translation is printed for.
enum class Dialect : std::uint8_t { Sqlite, Postgres };

struct TranslateOptions {
    // For an updatable recordset: the SELECT must read one table; its row id is added as the
    // first column "__rowid" (on the server engine, the table's key columns as the last ones,
    // "__key0", "__key1", …, and only for a table with a key).
    bool withRowId = false;
};

class Translator
{
public:
    explicit Translator(SchemaProvider* schema, std::size_t capacity = 2048, Dialect dialect = Dialect::Sqlite);

    // Throws DbError for a statement that does not parse or uses what the engine does not take.
    Translation Translate(std::string_view text, const TranslateOptions& options = {});
    // Drops every cached translation (after a change of the catalog).
    void Clear();
    // A change of the catalog: while a batch runs, its translations stay until it ends (or until a
    // statement of it that waited for the change is translated: ClearPending), as its later
    // statements still refer to them.
    void CatalogChanged();
    void ClearPending();
    // Marks a batch as running while it lives.
    class Batch
    {
    public:
        explicit Batch(Translator& t) : t_(t) { t_.running_ = true; }
        ~Batch()
        {
            t_.running_ = false;
            t_.ClearPending();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Translator& t_;
    };
    std::size_t CachedTexts() const { return byText_[0].size() + byText_[1].size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    struct Entry {
        std::shared_ptr<const Template> tmpl;
        std::vector<Literal> literals;
        int paramCount = 0;
    };
    using TextMap = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
    // A null template: translations of this shape depend on their values.
    using ShapeMap = std::unordered_map<std::string, std::shared_ptr<const Template>, Hash, std::equal_to<>>;

    // The last texts translated by their shape, as the fixed text around their values: a text that
    // differs from one of them only in its values (a loop of INSERTs, the statements of a posting
    // run again and again) is read against it, without a scan of its own or a look-up.
    struct Recent {
        enum class Slot : std::uint8_t { Int, BigInt, Decimal, String, NString };
        std::shared_ptr<const Template> tmpl;
        std::string text;                                   // the text's fixed parts, one after the other
        std::vector<std::uint32_t> ends;                    // where each fixed part ends in `text`
        std::vector<Slot> slots;                            // the value between fixed parts k and k + 1
        std::vector<std::pair<std::uint32_t, std::uint32_t>> digits; // Decimal: digits before and after the point
        int paramCount = 0;
        std::uint64_t head = 0; // the last bytes before the first value (see HeadOf)
    };
    // Up to eight bytes of text that end at `end` (which the text reaches): a remembered text and
    // another one of its form hold the same there, where most other forms differ.
    static std::uint64_t HeadOf(const char* text, std::uint32_t end);
    void Remember(Recent& r, std::string_view text, const std::shared_ptr<const Template>& tmpl);
    // Reads text against r into tokens_.literals; false when it is not r's text with other values.
    bool Match(const Recent& r, std::string_view text);

    SchemaProvider* schema_;
    std::size_t capacity_;
    Dialect dialect_;
    TextMap byText_[2];
    ShapeMap byShape_[2];
    // Most recently used first: order_ holds the places in recent_.
    static constexpr std::size_t kRecent = 32;
    Recent recent_[2][kRecent];
    std::uint8_t order_[2][kRecent] = {};
    TokenList tokens_;
    bool running_ = false;
    bool clearPending_ = false;
};

// Builds the steps of a parsed batch (exposed for the translator's own use and its tests).
Template WriteBatch(std::string_view source, const TokenList& tokens, SchemaProvider* schema,
                    const TranslateOptions& options, Dialect dialect = Dialect::Sqlite);

} // namespace tsql
} // namespace db
