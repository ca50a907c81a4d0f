#include "platform/db/tsql/Parser.h"

#include "platform/db/Constants.h"
#include "platform/db/DbError.h"

#include <algorithm>
#include <charconv>

namespace db::tsql {

void Unsupported(const std::string& what)
{
    throw DbError(errServerRefused, "Construção T-SQL não suportada pela base de dados incorporada: " + what + ".");
}

std::string CanonicalDatePart(std::string_view n)
{
    struct P {
        const char* name;
        const char* code;
    };
    static constexpr P kParts[] = {
        {"year", "yy"},    {"yy", "yy"},  {"yyyy", "yy"},      {"quarter", "qq"},  {"qq", "qq"}, {"q", "qq"},
        {"month", "mm"},   {"mm", "mm"},  {"m", "mm"},         {"dayofyear", "dy"}, {"dy", "dy"}, {"y", "dy"},
        {"day", "dd"},     {"dd", "dd"},  {"d", "dd"},         {"week", "wk"},     {"wk", "wk"}, {"ww", "wk"},
        {"weekday", "dw"}, {"dw", "dw"},  {"w", "dw"},         {"hour", "hh"},     {"hh", "hh"}, {"minute", "mi"},
        {"mi", "mi"},      {"n", "mi"},   {"second", "ss"},    {"ss", "ss"},       {"s", "ss"},  {"millisecond", "ms"},
        {"ms", "ms"},
    };
    for (const auto& p : kParts)
        if (EqualsNoCase(n, p.name)) return p.code;
    return {};
}

namespace {

bool IsReserved(const Token& t)
{
    if (t.kind != TokKind::Word) return false;
    static constexpr std::string_view kWords[] = {
        "select", "from",   "where",   "group",   "order",    "having",  "union",  "except", "intersect", "join",
        "inner",  "left",   "right",   "full",    "outer",    "cross",   "on",     "as",     "into",      "values",
        "set",    "and",    "or",      "not",     "is",       "null",    "like",   "in",     "between",   "exists",
        "case",   "when",   "then",    "else",    "end",      "with",    "top",    "distinct", "all",     "by",
        "asc",    "desc",   "insert",  "update",  "delete",   "create",  "drop",   "alter",  "if",        "begin",
        "commit", "rollback", "go",    "declare", "exec",     "execute", "print",  "return", "while",     "option",
        "for",    "collate", "truncate", "use",   "escape",   "apply",   "percent", "default", "primary", "foreign",
        "constraint", "references", "check", "unique", "identity", "save",
    };
    for (auto w : kWords)
        if (EqualsNoCase(t.text, w)) return true;
    return false;
}

class Parser
{
public:
    Parser(const TokenList& t, std::string_view src) : toks_(t.tokens), src_(src) {}

    std::vector<StmtPtr> Batch()
    {
        std::vector<StmtPtr> out;
        while (!AtEnd()) {
            if (Peek().IsSymbol(";") || Peek().Is("go")) {
                Next();
                continue;
            }
            out.push_back(Statement());
        }
        return out;
    }

    // A column's default alone, as its definition writes it after DEFAULT.
    ExprPtr Default()
    {
        ExprPtr e = Primary();
        if (!AtEnd()) SyntaxError();
        return e;
    }

private:
    const std::vector<Token>& toks_;
    std::string_view src_;
    std::size_t p_ = 0;
    int depth_ = 0;

    // Nesting (parentheses, subqueries, blocks, unary signs) is bounded, as on the server: input
    // never makes the parser, the writer or the engine recurse without limit.
    static constexpr int kMaxDepth = 100;
    struct Nest {
        Parser& p;
        explicit Nest(Parser& parser) : p(parser)
        {
            if (++p.depth_ > kMaxDepth) TooDeep();
        }
        ~Nest() { --p.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
    };
    [[noreturn]] static void TooDeep()
    {
        throw DbError(errServerRefused,
                      "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into "
                      "smaller queries.",
                      191);
    }
    // A chain of one operator (a OR b OR c, a + b + c) is one node with every term, not a node per term.
    ExprPtr Chain(ExprPtr l, const std::string& op, std::uint32_t pos, ExprPtr r)
    {
        if (l->kind == EK::Binary && l->op == op && !l->parenthesized) {
            l->depth = std::max(l->depth, r->depth + 1);
            l->args.push_back(std::move(r));
            return l;
        }
        auto e = Make(EK::Binary, pos);
        e->op = op;
        // Alternating operators (a + b - c + d ...) still nest: bounded like parentheses.
        e->depth = std::max(l->depth, r->depth) + 1;
        if (e->depth > kMaxDepth) TooDeep();
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

    const Token& Peek(std::size_t k = 0) const
    {
        const std::size_t i = p_ + k;
        return i < toks_.size() ? toks_[i] : toks_.back();
    }
    const Token& Next() { return toks_[p_ < toks_.size() - 1 ? p_++ : p_]; }
    bool AtEnd() const { return Peek().kind == TokKind::End; }
    bool Accept(std::string_view word)
    {
        if (Peek().Is(word)) {
            ++p_;
            return true;
        }
        return false;
    }
    bool AcceptSym(std::string_view s)
    {
        if (Peek().IsSymbol(s)) {
            ++p_;
            return true;
        }
        return false;
    }
    [[noreturn]] void SyntaxError() const
    {
        const Token& t = Peek();
        std::string near = t.kind == TokKind::End ? std::string(src_.substr(src_.size() > 20 ? src_.size() - 20 : 0))
                                                  : std::string(t.text);
        throw DbError(errServerRefused, "Incorrect syntax near '" + near + "'.", 102);
    }
    // A whole-number token (a size, a seed): anything else, or too large, is the server's syntax error.
    std::int64_t WholeNumber(std::int64_t limit)
    {
        const Token& t = Peek();
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
        if (t.kind != TokKind::Number || ec != std::errc() || end != t.text.data() + t.text.size() || v > limit)
            SyntaxError();
        ++p_;
        return v;
    }
    void Expect(std::string_view word)
    {
        if (!Accept(word)) SyntaxError();
    }
    void ExpectSym(std::string_view s)
    {
        if (!AcceptSym(s)) SyntaxError();
    }
    bool IsIdent(const Token& t) const
    {
        return t.kind == TokKind::QuotedId || (t.kind == TokKind::Word && !IsReserved(t));
    }
    std::string_view Ident()
    {
        const Token& t = Peek();
        if (t.kind == TokKind::QuotedId || t.kind == TokKind::Word) {
            ++p_;
            return t.value;
        }
        SyntaxError();
    }
    // A possibly qualified object name: [server.][db.][schema.]name, empty parts allowed (tempdb..#t).
    std::vector<std::string_view> ObjectName()
    {
        std::vector<std::string_view> parts;
        parts.push_back(Ident());
        while (Peek().IsSymbol(".")) {
            Next();
            if (Peek().IsSymbol(".")) {
                parts.push_back({});
                continue;
            }
            parts.push_back(Ident());
        }
        return parts;
    }

    // ---------------------------------------------------------------- statements
    StmtPtr Statement()
    {
        Nest nest(*this);
        const Token& t = Peek();
        const std::uint32_t pos = t.pos;
        StmtPtr s;
        if (t.Is("select") || t.IsSymbol("(")) {
            s = std::make_unique<Stmt>(SK::Select);
            s->query = QueryExpr();
        } else if (t.Is("insert")) {
            s = Insert();
        } else if (t.Is("update")) {
            s = Update();
        } else if (t.Is("delete")) {
            s = Delete();
        } else if (t.Is("create")) {
            s = Create();
        } else if (t.Is("drop")) {
            s = Drop();
        } else if (t.Is("alter")) {
            s = Alter();
        } else if (t.Is("truncate")) {
            Next();
            Expect("table");
            s = std::make_unique<Stmt>(SK::Truncate);
            s->target = ObjectName();
        } else if (t.Is("if")) {
            Next();
            s = std::make_unique<Stmt>(SK::If);
            s->condition = Expression();
            s->thenBody.push_back(Statement());
            while (AcceptSym(";")) {
            }
            if (Accept("else")) s->elseBody.push_back(Statement());
        } else if (t.Is("begin")) {
            Next();
            if (Accept("tran") || Accept("transaction")) {
                s = std::make_unique<Stmt>(SK::BeginTran);
                if (IsIdent(Peek())) Next();
            } else if (Peek().Is("try") || Peek().Is("distributed")) {
                Unsupported("BEGIN " + std::string(Peek().text));
            } else {
                s = std::make_unique<Stmt>(SK::Block);
                while (!Peek().Is("end")) {
                    if (AtEnd()) SyntaxError();
                    if (AcceptSym(";")) continue;
                    s->thenBody.push_back(Statement());
                }
                Next();
            }
        } else if (t.Is("commit") || t.Is("rollback")) {
            const bool commit = t.Is("commit");
            Next();
            s = std::make_unique<Stmt>(commit ? SK::CommitTran : SK::RollbackTran);
            if (Accept("tran") || Accept("transaction") || Accept("work")) {
                // ROLLBACK TRAN name: back to a savepoint of that name.
                if (IsIdent(Peek())) s->indexName = Next().value;
            }
        } else if (t.Is("save")) {
            Next();
            if (!Accept("tran") && !Accept("transaction")) SyntaxError();
            s = std::make_unique<Stmt>(SK::SaveTran);
            if (!IsIdent(Peek())) SyntaxError();
            s->indexName = Next().value;
        } else if (t.Is("set")) {
            s = SetOption();
        } else if ((t.Is("exec") || t.Is("execute")) && Peek(1).Is("sp_getapplock")) {
            s = AppLock();
        } else if (t.kind == TokKind::Word) {
            Unsupported(std::string(t.text));
        } else {
            SyntaxError();
        }
        s->pos = pos;
        s->end = Peek().pos;
        return s;
    }

    // EXEC sp_getapplock @Resource = ..., @LockMode = 'Exclusive', @LockOwner = 'Transaction': the
    // one form writers use, an exclusive lock held to the end of the transaction.
    static bool IsText(const Token& t) { return t.kind == TokKind::String || t.kind == TokKind::NString; }
    StmtPtr AppLock()
    {
        Next();
        Next();
        auto s = std::make_unique<Stmt>(SK::AppLock);
        bool exclusive = false, transaction = false;
        do {
            const Token& name = Next();
            if (name.kind != TokKind::Variable) SyntaxError();
            ExpectSym("=");
            if (EqualsNoCase(name.text, "@resource")) {
                s->condition = Expression();
            } else if (EqualsNoCase(name.text, "@lockmode")) {
                exclusive = IsText(Peek()) && EqualsNoCase(Next().value, "exclusive");
                if (!exclusive) Unsupported("sp_getapplock @LockMode other than 'Exclusive'");
            } else if (EqualsNoCase(name.text, "@lockowner")) {
                transaction = IsText(Peek()) && EqualsNoCase(Next().value, "transaction");
                if (!transaction) Unsupported("sp_getapplock @LockOwner other than 'Transaction'");
            } else {
                Unsupported("sp_getapplock " + std::string(name.text));
            }
        } while (AcceptSym(","));
        if (!s->condition || !exclusive || !transaction) SyntaxError();
        return s;
    }

    StmtPtr SetOption()
    {
        Next();
        const Token& opt = Peek();
        if (opt.Is("identity_insert")) {
            Next();
            auto s = std::make_unique<Stmt>(SK::SetIdentityInsert);
            s->target = ObjectName();
            if (Accept("on"))
                s->on = true;
            else if (Accept("off"))
                s->on = false;
            else
                SyntaxError();
            return s;
        }
        static constexpr std::string_view kHarmless[] = {"nocount",     "ansi_nulls",   "quoted_identifier",
                                                         "ansi_padding", "ansi_warnings", "concat_null_yields_null",
                                                         "arithabort",  "xact_abort"};
        for (auto h : kHarmless) {
            if (opt.Is(h)) {
                Next();
                const bool nocount = opt.Is("nocount") || opt.Is("xact_abort");
                if (Accept("on") || (nocount && Accept("off"))) return std::make_unique<Stmt>(SK::Noop);
                Unsupported("SET " + std::string(opt.text) + " OFF");
            }
        }
        if (opt.kind == TokKind::Variable) Unsupported("SET " + std::string(opt.text));
        Unsupported("SET " + std::string(opt.text));
    }

    // WITH (NOLOCK, ...) or the old form (NOLOCK) right after a table name; true when the hints ask
    // for the rows read to be locked for update.
    bool SkipTableHints()
    {
        if (Peek().Is("with") && Peek(1).IsSymbol("(")) {
            Next();
        } else if (!(Peek().IsSymbol("(") && (Peek(1).Is("nolock") || Peek(1).Is("readuncommitted") ||
                                               Peek(1).Is("rowlock") || Peek(1).Is("updlock") ||
                                               Peek(1).Is("holdlock") || Peek(1).Is("tablock")))) {
            return false;
        }
        ExpectSym("(");
        bool updLock = false;
        while (!AcceptSym(")")) {
            if (AtEnd()) SyntaxError();
            updLock = Next().Is("updlock") || updLock;
        }
        return updLock;
    }

    StmtPtr Insert()
    {
        Next();
        Accept("into");
        auto s = std::make_unique<Stmt>(SK::Insert);
        s->target = ObjectName();
        SkipTableHints();
        if (Peek().IsSymbol("(") && !(Peek(1).Is("select"))) {
            Next();
            do {
                s->columns.push_back(Ident());
            } while (AcceptSym(","));
            ExpectSym(")");
        }
        if (Accept("values")) {
            do {
                ExpectSym("(");
                std::vector<ExprPtr> row;
                do {
                    if (Peek().Is("default")) Unsupported("DEFAULT em VALUES");
                    row.push_back(Expression());
                } while (AcceptSym(","));
                ExpectSym(")");
                s->values.push_back(std::move(row));
            } while (AcceptSym(","));
        } else if (Peek().Is("default")) {
            Next();
            Expect("values");
            s->defaultValues = true;
        } else if (Peek().Is("select") || Peek().IsSymbol("(")) {
            s->query = QueryExpr();
        } else if (Peek().Is("exec") || Peek().Is("execute")) {
            Unsupported("INSERT ... EXEC");
        } else {
            SyntaxError();
        }
        return s;
    }

    StmtPtr Update()
    {
        Next();
        if (Peek().Is("top")) Unsupported("UPDATE TOP");
        auto s = std::make_unique<Stmt>(SK::Update);
        s->target = ObjectName();
        SkipTableHints();
        Expect("set");
        do {
            Assignment a;
            if (Peek().kind == TokKind::Variable) Unsupported("SET " + std::string(Peek().text));
            a.column = ObjectName();
            ExpectSym("=");
            a.value = Expression();
            s->assignments.push_back(std::move(a));
        } while (AcceptSym(","));
        if (Accept("from")) s->from = FromList();
        if (Accept("where")) s->where = Expression();
        if (Peek().Is("option")) Unsupported("OPTION");
        return s;
    }

    StmtPtr Delete()
    {
        Next();
        if (Peek().Is("top")) Unsupported("DELETE TOP");
        auto s = std::make_unique<Stmt>(SK::Delete);
        Accept("from");
        s->target = ObjectName();
        SkipTableHints();
        if (Accept("from")) s->from = FromList();
        if (Accept("where")) s->where = Expression();
        return s;
    }

    int LineOf(std::uint32_t pos) const
    {
        return 1 + int(std::count(src_.begin(), src_.begin() + std::min<std::size_t>(pos, src_.size()), '\n'));
    }

    // Sizes, precisions and scales the server accepts; anything else fails as it fails there, before
    // a length of millions or a scale beyond 38 digits reaches the engine.
    void CheckTypeSize(const SqlType& t, std::string_view name, std::uint32_t pos, int a1, int a2, bool hasArgs,
                       std::string_view column, int ordinal)
    {
        if (!hasArgs) return;
        const bool national = t.base == SqlBase::NChar || t.base == SqlBase::NVarChar;
        const bool sized = t.base == SqlBase::Char || t.base == SqlBase::VarChar || national ||
                           t.base == SqlBase::Binary || t.base == SqlBase::VarBinary;
        const bool decimal = t.base == SqlBase::Decimal || t.base == SqlBase::Numeric;
        const bool floating = t.base == SqlBase::Float || t.base == SqlBase::Real;
        if (a1 == -1 && !(t.base == SqlBase::VarChar || t.base == SqlBase::NVarChar || t.base == SqlBase::VarBinary))
            SyntaxError();
        if (!sized && !decimal && !floating)
            Refuse(2716, "Cannot specify a column width on data type " + std::string(name) + ".");
        if (a1 == 0)
            Refuse(1001, "Line " + std::to_string(LineOf(pos)) + ": Length or precision specification 0 is invalid.");
        if (sized && a1 > (national ? 4000 : 8000))
            Refuse(131, "The size (" + std::to_string(a1) + ") given to the type '" + std::string(name) +
                            "' exceeds the maximum allowed for any data type (" + (national ? "4000" : "8000") + ").");
        const int maxPrecision = decimal ? 38 : 53;
        if ((decimal || floating) && a1 > maxPrecision)
            Refuse(2750, "Column or parameter #" + std::to_string(ordinal) + ": Specified column precision " +
                             std::to_string(a1) + " is greater than the maximum precision of " +
                             std::to_string(maxPrecision) + ".");
        if (decimal && a2 > a1) {
            if (column.empty()) Refuse(192, "The scale must be less than or equal to the precision.");
            Refuse(183, "The scale (" + std::to_string(a2) + ") for column '" + std::string(column) +
                            "' must be within the range 0 to " + std::to_string(a1) + ".");
        }
    }

    [[noreturn]] static void Refuse(long native, const std::string& message)
    {
        throw DbError(errServerRefused, message, native);
    }

    // castTarget: CAST and CONVERT read varchar without a length as varchar(30). column, ordinal:
    // the column being defined (none for CAST and CONVERT).
    SqlType TypeSpec(bool castTarget = false, std::string_view column = {}, int ordinal = 1)
    {
        const Token& nameTok = Peek();
        std::string_view name = Ident();
        int a1 = 0, a2 = 0;
        bool hasArgs = false;
        if (AcceptSym("(")) {
            hasArgs = true;
            if (Accept("max")) {
                a1 = -1;
            } else {
                a1 = int(WholeNumber(INT32_MAX));
                if (AcceptSym(",")) a2 = int(WholeNumber(INT32_MAX));
            }
            ExpectSym(")");
        }
        SqlType t = ParseTsqlType(name, a1, a2, hasArgs);
        if (t.base == SqlBase::Unknown) Unsupported("tipo " + std::string(nameTok.text));
        CheckTypeSize(t, name, nameTok.pos, a1, a2, hasArgs, column, ordinal);
        if (castTarget && !hasArgs && (t.base == SqlBase::VarChar || t.base == SqlBase::Char ||
                                       t.base == SqlBase::NVarChar || t.base == SqlBase::NChar))
            t.length = 30;
        return t;
    }

    std::string CollationName()
    {
        std::string_view c = Ident();
        std::string lower;
        for (char ch : c) lower += char(std::tolower(static_cast<unsigned char>(ch)));
        if (lower.find("_bin") != std::string::npos || lower.find("_cs_") != std::string::npos) return "BINARY";
        return "TSQL_CI";
    }

    void SkipIndexOptions()
    {
        if (Peek().Is("with") && Peek(1).IsSymbol("(")) {
            Next();
            int depth = 0;
            do {
                if (AtEnd()) SyntaxError();
                if (Peek().IsSymbol("(")) ++depth;
                if (Peek().IsSymbol(")")) --depth;
                Next();
            } while (depth > 0);
        }
        if (Peek().Is("on") && (Peek(1).kind == TokKind::QuotedId || Peek(1).Is("primary"))) {
            Next();
            Next();
        }
        if (Accept("textimage_on")) Next();
    }

    std::vector<std::string_view> ColumnListInParens()
    {
        std::vector<std::string_view> cols;
        ExpectSym("(");
        do {
            cols.push_back(Ident());
            if (!Accept("asc")) Accept("desc");
        } while (AcceptSym(","));
        ExpectSym(")");
        return cols;
    }

    void ReferentialActions()
    {
        while (Peek().Is("on") && (Peek(1).Is("delete") || Peek(1).Is("update"))) {
            Next();
            Next();
            if (Accept("cascade") || Accept("restrict")) continue;
            if (Accept("no")) {
                Expect("action");
                continue;
            }
            if (Accept("set")) {
                if (!Accept("null")) Expect("default");
                continue;
            }
            SyntaxError();
        }
        Accept("not") && Accept("for") && Accept("replication");
    }

    bool TableConstraintDef(Stmt& s)
    {
        if (Accept("constraint")) Ident();
        TableConstraint c;
        if (Accept("primary")) {
            Expect("key");
            c.kind = TableConstraint::PrimaryKey;
        } else if (Accept("unique")) {
            c.kind = TableConstraint::Unique;
        } else if (Accept("foreign")) {
            Expect("key");
            c.kind = TableConstraint::ForeignKey;
        } else if (Accept("check")) {
            c.kind = TableConstraint::Check;
            ExpectSym("(");
            c.check = Expression();
            ExpectSym(")");
            s.constraints.push_back(std::move(c));
            return true;
        } else {
            return false;
        }
        if (!Accept("clustered")) Accept("nonclustered");
        c.columns = ColumnListInParens();
        if (c.kind == TableConstraint::ForeignKey) {
            Expect("references");
            c.refTable = ObjectName();
            if (Peek().IsSymbol("(")) c.refColumns = ColumnListInParens();
            ReferentialActions();
        }
        SkipIndexOptions();
        s.constraints.push_back(std::move(c));
        return true;
    }

    ColumnDef ColumnDefinition(int ordinal)
    {
        ColumnDef c;
        c.name = Ident();
        if (Accept("as")) Unsupported("coluna calculada");
        c.type = TypeSpec(false, c.name, ordinal);
        while (true) {
            if (Accept("identity")) {
                c.type.identity = true;
                if (AcceptSym("(")) {
                    bool neg = AcceptSym("-");
                    c.identitySeed = WholeNumber(INT64_MAX) * (neg ? -1 : 1);
                    ExpectSym(",");
                    if (Peek().kind != TokKind::Number || Peek().text != "1") Unsupported("IDENTITY com incremento diferente de 1");
                    Next();
                    ExpectSym(")");
                }
                continue;
            }
            if (Accept("null")) continue;
            if (Peek().Is("not") && Peek(1).Is("null")) {
                Next();
                Next();
                c.notNull = true;
                continue;
            }
            if (Accept("collate")) {
                c.collate = CollationName();
                continue;
            }
            if (Accept("rowguidcol")) continue;
            if (Accept("constraint")) {
                Ident();
                continue;
            }
            if (Accept("primary")) {
                Expect("key");
                if (!Accept("clustered")) Accept("nonclustered");
                if (!Accept("asc")) Accept("desc");
                c.primaryKey = true;
                SkipIndexOptions();
                continue;
            }
            if (Accept("unique")) {
                if (!Accept("clustered")) Accept("nonclustered");
                c.unique = true;
                continue;
            }
            if (Accept("default")) {
                const std::uint32_t from = Peek().pos;
                c.defaultExpr = Primary();
                const Token& last = toks_[p_ - 1];
                c.defaultText = src_.substr(from, last.pos + last.text.size() - from);
                continue;
            }
            if (Accept("check")) {
                ExpectSym("(");
                c.check = Expression();
                ExpectSym(")");
                continue;
            }
            if (Accept("references")) {
                c.refTable = ObjectName();
                if (AcceptSym("(")) {
                    c.refColumn = Ident();
                    ExpectSym(")");
                }
                ReferentialActions();
                continue;
            }
            break;
        }
        return c;
    }

    StmtPtr Create()
    {
        Next();
        if (Accept("table")) {
            auto s = std::make_unique<Stmt>(SK::CreateTable);
            s->target = ObjectName();
            ExpectSym("(");
            do {
                if (Peek().IsSymbol(")")) break;
                if (!TableConstraintDef(*s)) s->columnDefs.push_back(ColumnDefinition(int(s->columnDefs.size()) + 1));
            } while (AcceptSym(","));
            ExpectSym(")");
            SkipIndexOptions();
            return s;
        }
        if (Accept("view")) {
            auto s = std::make_unique<Stmt>(SK::CreateView);
            s->target = ObjectName();
            if (Peek().IsSymbol("(")) s->columns = ColumnListInParens();
            if (Peek().Is("with")) Unsupported("CREATE VIEW WITH");
            Expect("as");
            s->query = QueryExpr();
            return s;
        }
        bool unique = Accept("unique");
        if (!Accept("clustered")) Accept("nonclustered");
        if (Accept("index")) {
            auto s = std::make_unique<Stmt>(SK::CreateIndex);
            s->uniqueIndex = unique;
            s->indexName = Ident();
            Expect("on");
            s->target = ObjectName();
            s->columns = ColumnListInParens();
            SkipIndexOptions();
            return s;
        }
        Unsupported("CREATE " + std::string(Peek().text));
    }

    StmtPtr Drop()
    {
        Next();
        auto s = std::make_unique<Stmt>(SK::Drop);
        if (Accept("table"))
            s->objectType = "TABLE";
        else if (Accept("view"))
            s->objectType = "VIEW";
        else if (Accept("index"))
            s->objectType = "INDEX";
        else
            Unsupported("DROP " + std::string(Peek().text));
        if (Peek().Is("if") && Peek(1).Is("exists")) {
            Next();
            Next();
            s->ifExists = true;
        }
        do {
            s->dropNames.push_back(ObjectName());
            if (s->objectType == "INDEX" && Accept("on")) ObjectName();
        } while (AcceptSym(","));
        return s;
    }

    StmtPtr Alter()
    {
        Next();
        if (!Accept("table")) Unsupported("ALTER " + std::string(Peek().text));
        auto s = std::make_unique<Stmt>(SK::AlterAdd);
        s->target = ObjectName();
        if (Peek().Is("alter") && Peek(1).Is("column")) {
            Next();
            Next();
            s->kind = SK::AlterColumn;
            ColumnDef c;
            c.name = Ident();
            c.type = TypeSpec(false, c.name, 1);
            if (Accept("collate")) c.collate = CollationName();
            if (Peek().Is("not") && Peek(1).Is("null")) {
                Next();
                Next();
                c.notNull = true;
            } else {
                Accept("null");
            }
            s->columnDefs.push_back(std::move(c));
            return s;
        }
        if (!Accept("add")) Unsupported("ALTER TABLE " + std::string(Peek().text));
        do {
            if (Peek().Is("constraint") || Peek().Is("primary") || Peek().Is("foreign") || Peek().Is("unique") ||
                Peek().Is("check"))
                Unsupported("ALTER TABLE ADD CONSTRAINT");
            s->columnDefs.push_back(ColumnDefinition(int(s->columnDefs.size()) + 1));
        } while (AcceptSym(","));
        return s;
    }

    // ---------------------------------------------------------------- queries
    QueryPtr QueryExpr()
    {
        Nest nest(*this);
        auto q = std::make_unique<Query>();
        q->terms.push_back(Term());
        while (true) {
            if (Accept("union")) {
                q->setOps.push_back(Accept("all") ? "UNION ALL" : "UNION");
            } else if (Accept("except")) {
                q->setOps.push_back("EXCEPT");
            } else if (Accept("intersect")) {
                q->setOps.push_back("INTERSECT");
            } else {
                break;
            }
            q->terms.push_back(Term());
        }
        if (Peek().Is("order") && Peek(1).Is("by")) {
            Next();
            Next();
            do {
                OrderItem o;
                o.expr = Expression();
                if (Accept("desc"))
                    o.desc = true;
                else
                    Accept("asc");
                q->orderBy.push_back(std::move(o));
            } while (AcceptSym(","));
        }
        if (Peek().Is("option")) Unsupported("OPTION");
        if (Peek().Is("for") && (Peek(1).Is("xml") || Peek(1).Is("browse"))) Unsupported("FOR XML");
        if (Peek().Is("compute")) Unsupported("COMPUTE");
        return q;
    }

    QueryTerm Term()
    {
        QueryTerm t;
        if (AcceptSym("(")) {
            t.nested = QueryExpr();
            ExpectSym(")");
        } else {
            t.core = Core();
        }
        return t;
    }

    std::unique_ptr<SelectCore> Core()
    {
        Expect("select");
        auto c = std::make_unique<SelectCore>();
        if (Accept("distinct"))
            c->distinct = true;
        else
            Accept("all");
        if (Accept("top")) {
            if (AcceptSym("(")) {
                c->top = Expression();
                ExpectSym(")");
            } else {
                c->top = Primary();
            }
            if (Accept("percent")) Unsupported("TOP PERCENT");
            if (Peek().Is("with") && Peek(1).Is("ties")) Unsupported("TOP WITH TIES");
        }
        do {
            c->items.push_back(Item());
        } while (AcceptSym(","));
        if (Accept("into")) c->into = ObjectName();
        if (Accept("from")) c->from = FromList();
        if (Accept("where")) c->where = Expression();
        if (Peek().Is("group") && Peek(1).Is("by")) {
            Next();
            Next();
            if (Accept("all")) Unsupported("GROUP BY ALL");
            do {
                c->groupBy.push_back(Expression());
            } while (AcceptSym(","));
            if (Peek().Is("with")) Unsupported("GROUP BY WITH " + std::string(Peek(1).text));
        }
        if (Accept("having")) c->having = Expression();
        return c;
    }

    SelectItem Item()
    {
        SelectItem it;
        // alias = expression
        if ((Peek().kind == TokKind::QuotedId || (Peek().kind == TokKind::Word && !IsReserved(Peek()))) &&
            Peek(1).IsSymbol("=")) {
            it.alias = Next().value;
            it.hasAlias = true;
            Next();
            it.expr = Expression();
            return it;
        }
        if (Peek().kind == TokKind::String && Peek(1).IsSymbol("=")) {
            it.aliasIsValue = Peek().literal >= 0;
            it.alias = Next().value;
            it.hasAlias = true;
            Next();
            it.expr = Expression();
            return it;
        }
        it.expr = Expression();
        if (it.expr->kind == EK::Star || (it.expr->kind == EK::Column && it.expr->star)) return it;
        if (Accept("as")) {
            const Token& a = Peek();
            if (a.kind == TokKind::String || a.kind == TokKind::QuotedId || a.kind == TokKind::Word) {
                it.aliasIsValue = a.kind == TokKind::String && a.literal >= 0;
                it.alias = Next().value;
                it.hasAlias = true;
            } else {
                SyntaxError();
            }
        } else if (IsIdent(Peek()) || Peek().kind == TokKind::String) {
            it.aliasIsValue = Peek().kind == TokKind::String && Peek().literal >= 0;
            it.alias = Next().value;
            it.hasAlias = true;
        }
        return it;
    }

    std::vector<SourcePtr> FromList()
    {
        std::vector<SourcePtr> out;
        do {
            out.push_back(JoinedSource());
        } while (AcceptSym(","));
        return out;
    }

    SourcePtr JoinedSource()
    {
        Nest nest(*this);
        SourcePtr left = SimpleSource();
        // Each join nests the sources before it one level deeper: bounded like parentheses.
        const int outer = depth_;
        struct Restore {
            int& depth;
            int saved;
            ~Restore() { depth = saved; }
        } restore{depth_, outer};
        while (true) {
            std::string type;
            if (Accept("join")) {
                type = "INNER";
            } else if (Peek().Is("inner") && Peek(1).Is("join")) {
                Next();
                Next();
                type = "INNER";
            } else if (Peek().Is("left") || Peek().Is("right") || Peek().Is("full")) {
                type = std::string(Peek().text);
                for (auto& ch : type) ch = char(std::toupper(static_cast<unsigned char>(ch)));
                Next();
                Accept("outer");
                Expect("join");
            } else if (Peek().Is("cross") && Peek(1).Is("join")) {
                Next();
                Next();
                type = "CROSS";
            } else if ((Peek().Is("cross") || Peek().Is("outer")) && Peek(1).Is("apply")) {
                Unsupported("APPLY");
            } else {
                break;
            }
            if (++depth_ > kMaxDepth) TooDeep();
            auto j = std::make_unique<TableSource>();
            j->kind = TableSource::Join;
            j->joinType = type;
            j->left = std::move(left);
            j->right = SimpleSource();
            if (type != "CROSS") {
                Expect("on");
                j->on = Expression();
            }
            left = std::move(j);
        }
        return left;
    }

    bool StartsQuery(std::size_t k) const
    {
        while (Peek(k).IsSymbol("(")) ++k;
        return Peek(k).Is("select");
    }

    SourcePtr SimpleSource()
    {
        auto s = std::make_unique<TableSource>();
        if (Peek().IsSymbol("(")) {
            if (StartsQuery(1)) {
                Next();
                s->kind = TableSource::Derived;
                s->query = QueryExpr();
                ExpectSym(")");
                Accept("as");
                s->alias = Ident();
                if (Peek().IsSymbol("(")) Unsupported("lista de colunas de tabela derivada");
                return s;
            }
            Next();
            SourcePtr inner = JoinedSource();
            ExpectSym(")");
            return inner;
        }
        if (Peek().kind == TokKind::Variable) Unsupported("variável de tabela");
        s->kind = TableSource::Named;
        s->nameParts = ObjectName();
        if (Peek().IsSymbol("(")) Unsupported("função de tabela " + std::string(s->Name()));
        if (Accept("as")) {
            s->alias = Ident();
        } else if (IsIdent(Peek())) {
            s->alias = Next().value;
        }
        s->updLock = SkipTableHints();
        return s;
    }

    // ---------------------------------------------------------------- expressions
    ExprPtr Make(EK k, std::uint32_t pos)
    {
        auto e = std::make_unique<Expr>(k);
        e->pos = pos;
        return e;
    }

    ExprPtr Expression()
    {
        Nest nest(*this);
        return Or();
    }

    ExprPtr Or()
    {
        ExprPtr l = And();
        while (Peek().Is("or")) {
            const std::uint32_t pos = Next().pos;
            l = Chain(std::move(l), "OR", pos, And());
        }
        return l;
    }

    ExprPtr And()
    {
        ExprPtr l = Not();
        while (Peek().Is("and")) {
            const std::uint32_t pos = Next().pos;
            l = Chain(std::move(l), "AND", pos, Not());
        }
        return l;
    }

    ExprPtr Not()
    {
        // NOT NOT x is x (also for unknown): only an odd count leaves a NOT.
        std::uint32_t pos = 0;
        int count = 0;
        while (Peek().Is("not")) {
            pos = Next().pos;
            ++count;
        }
        ExprPtr x = Predicate();
        if (count % 2 == 0) return x;
        auto e = Make(EK::Unary, pos);
        e->op = "NOT";
        e->args.push_back(std::move(x));
        return e;
    }

    ExprPtr Predicate()
    {
        if (Peek().Is("exists")) {
            auto e = Make(EK::Exists, Next().pos);
            ExpectSym("(");
            e->query = QueryExpr();
            ExpectSym(")");
            return e;
        }
        ExprPtr l = Additive();
        const std::uint32_t pos = Peek().pos;
        bool negated = false;
        if (Peek().Is("not") && (Peek(1).Is("like") || Peek(1).Is("in") || Peek(1).Is("between"))) {
            Next();
            negated = true;
        }
        if (Accept("like")) {
            auto e = Make(EK::Like, pos);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(Additive());
            if (Accept("escape")) e->args.push_back(Additive());
            return e;
        }
        if (Accept("in")) {
            auto e = Make(EK::In, pos);
            e->negated = negated;
            e->args.push_back(std::move(l));
            ExpectSym("(");
            if (StartsQuery(0)) {
                e->query = QueryExpr();
            } else {
                do {
                    e->args.push_back(Expression());
                } while (AcceptSym(","));
            }
            ExpectSym(")");
            return e;
        }
        if (Accept("between")) {
            auto e = Make(EK::Between, pos);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(Additive());
            Expect("and");
            e->args.push_back(Additive());
            return e;
        }
        if (Accept("is")) {
            auto e = Make(EK::IsNull, pos);
            e->negated = Accept("not");
            Expect("null");
            e->args.push_back(std::move(l));
            return e;
        }
        static constexpr std::string_view kCompare[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
        for (auto op : kCompare) {
            if (Peek().IsSymbol(op)) {
                Next();
                if (Peek().Is("any") || Peek().Is("all") || Peek().Is("some")) Unsupported(std::string(Peek().text));
                auto e = Make(EK::Binary, pos);
                e->op = std::string(op);
                e->args.push_back(std::move(l));
                e->args.push_back(Additive());
                return e;
            }
        }
        return l;
    }

    ExprPtr Additive()
    {
        ExprPtr l = Multiplicative();
        while (Peek().kind == TokKind::Symbol &&
               (Peek().text == "+" || Peek().text == "-" || Peek().text == "&" || Peek().text == "|" ||
                Peek().text == "^")) {
            const std::uint32_t pos = Peek().pos;
            const std::string op(Next().text);
            l = Chain(std::move(l), op, pos, Multiplicative());
        }
        return l;
    }

    ExprPtr Multiplicative()
    {
        ExprPtr l = UnaryExpr();
        while (Peek().kind == TokKind::Symbol && (Peek().text == "*" || Peek().text == "/" || Peek().text == "%")) {
            const std::uint32_t pos = Peek().pos;
            const std::string op(Next().text);
            l = Chain(std::move(l), op, pos, UnaryExpr());
        }
        return l;
    }

    ExprPtr UnaryExpr()
    {
        if (Peek().kind == TokKind::Symbol && (Peek().text == "-" || Peek().text == "+" || Peek().text == "~")) {
            Nest nest(*this);
            auto e = Make(EK::Unary, Peek().pos);
            e->op = std::string(Next().text);
            e->args.push_back(UnaryExpr());
            return e;
        }
        return Postfix(Primary());
    }

    ExprPtr Postfix(ExprPtr e)
    {
        while (Peek().Is("collate")) {
            const std::uint32_t pos = Next().pos;
            // x COLLATE a COLLATE b is x in b: the last one holds, with no node per clause.
            if (e->kind == EK::Collate && !e->parenthesized) {
                e->op = CollationName();
                continue;
            }
            auto c = Make(EK::Collate, pos);
            c->op = CollationName();
            c->args.push_back(std::move(e));
            e = std::move(c);
        }
        return e;
    }

    ExprPtr Primary()
    {
        const Token& t = Peek();
        switch (t.kind) {
        case TokKind::Number:
        case TokKind::Decimal:
        case TokKind::Float:
        case TokKind::String:
        case TokKind::NString: {
            auto e = Make(EK::Literal, t.pos);
            e->literal = t.literal;
            e->raw = t.text;
            e->litKind = t.kind == TokKind::Number    ? LitKind::Int
                         : t.kind == TokKind::Decimal ? LitKind::Decimal
                         : t.kind == TokKind::Float   ? LitKind::Float
                                                      : LitKind::String;
            if (t.kind == TokKind::Number && t.text.size() > 18) e->litKind = LitKind::Decimal;
            Next();
            return e;
        }
        case TokKind::SysVar: {
            auto e = Make(EK::SysVar, t.pos);
            for (char ch : t.value) e->op += char(std::toupper(static_cast<unsigned char>(ch)));
            Next();
            return e;
        }
        case TokKind::Param: {
            auto e = Make(EK::Param, t.pos);
            e->param = t.param;
            Next();
            return e;
        }
        case TokKind::Variable: Unsupported("variável " + std::string(t.text));
        case TokKind::Symbol:
            if (t.text == "(") {
                Next();
                if (Peek().Is("select")) {
                    auto e = Make(EK::Subquery, t.pos);
                    e->query = QueryExpr();
                    ExpectSym(")");
                    return e;
                }
                ExprPtr inner = Expression();
                ExpectSym(")");
                inner->parenthesized = true;
                return inner;
            }
            if (t.text == "*") {
                Next();
                return Make(EK::Star, t.pos);
            }
            SyntaxError();
        case TokKind::QuotedId:
        case TokKind::Word: break;
        default: SyntaxError();
        }
        if (t.Is("null")) {
            Next();
            return Make(EK::Null, t.pos);
        }
        if (t.Is("case")) return CaseExpr();
        if (t.Is("cast") && Peek(1).IsSymbol("(")) {
            auto e = Make(EK::Cast, Next().pos);
            ExpectSym("(");
            e->args.push_back(Expression());
            Expect("as");
            e->type = TypeSpec(true);
            ExpectSym(")");
            return e;
        }
        if (t.Is("convert") && Peek(1).IsSymbol("(")) {
            auto e = Make(EK::Cast, Next().pos);
            ExpectSym("(");
            e->type = TypeSpec(true);
            ExpectSym(",");
            e->args.push_back(Expression());
            if (AcceptSym(",")) {
                e->args.push_back(Expression());
                e->hasStyle = true;
            }
            ExpectSym(")");
            return e;
        }
        if (t.kind == TokKind::Word && IsReserved(t) && !t.Is("left") && !t.Is("right")) SyntaxError();
        // Name chain: column, qualified column, t.*, or a function call.
        std::vector<std::string_view> parts;
        const std::uint32_t pos = t.pos;
        parts.push_back(Ident());
        bool star = false;
        while (Peek().IsSymbol(".")) {
            Next();
            if (AcceptSym("*")) {
                star = true;
                break;
            }
            if (Peek().IsSymbol(".")) {
                parts.push_back({});
                continue;
            }
            parts.push_back(Ident());
        }
        if (!star && Peek().IsSymbol("(")) {
            if (parts.size() > 1) {
                bool systemSchema = parts.size() == 2 && EqualsNoCase(parts[0], "dbo");
                if (!systemSchema) Unsupported("função " + std::string(parts.back()));
            }
            return FunctionCall(parts.back(), pos);
        }
        auto e = Make(EK::Column, pos);
        e->names = std::move(parts);
        e->star = star;
        return e;
    }

    ExprPtr CaseExpr()
    {
        auto e = Make(EK::Case, Next().pos);
        if (!Peek().Is("when")) {
            e->hasOperand = true;
            e->args.push_back(Expression());
        }
        while (Accept("when")) {
            e->args.push_back(Expression());
            Expect("then");
            e->args.push_back(Expression());
        }
        if (Accept("else")) {
            e->hasElse = true;
            e->args.push_back(Expression());
        }
        Expect("end");
        return e;
    }

    ExprPtr FunctionCall(std::string_view name, std::uint32_t pos)
    {
        auto e = Make(EK::Func, pos);
        for (char ch : name) e->op += char(std::toupper(static_cast<unsigned char>(ch)));
        ExpectSym("(");
        if (e->op == "DATEADD" || e->op == "DATEDIFF" || e->op == "DATEPART" || e->op == "DATENAME") {
            const Token& part = Peek();
            std::string code = CanonicalDatePart(part.kind == TokKind::Word || part.kind == TokKind::QuotedId ||
                                                         part.kind == TokKind::String
                                                     ? part.value
                                                     : std::string_view());
            if (code.empty()) {
                if (part.kind == TokKind::Word) Unsupported("parte de data " + std::string(part.text));
                SyntaxError();
            }
            Next();
            e->datepart = code;
            if (!AcceptSym(")")) {
                ExpectSym(",");
                do {
                    e->args.push_back(Expression());
                } while (AcceptSym(","));
                ExpectSym(")");
            }
            return e;
        }
        if (AcceptSym(")")) {
            if (Peek().Is("over")) Unsupported("OVER");
            return e;
        }
        if (AcceptSym("*")) {
            e->star = true;
            ExpectSym(")");
            if (Peek().Is("over")) Unsupported("OVER");
            return e;
        }
        if (Accept("distinct"))
            e->distinct = true;
        else
            Accept("all");
        do {
            e->args.push_back(Expression());
        } while (AcceptSym(","));
        ExpectSym(")");
        if (Peek().Is("over")) Unsupported("OVER");
        return e;
    }
};

} // namespace

std::vector<StmtPtr> ParseBatch(const TokenList& tokens, std::string_view source)
{
    Parser p(tokens, source);
    return p.Batch();
}

ExprPtr ParseDefault(const TokenList& tokens, std::string_view source)
{
    Parser p(tokens, source);
    return p.Default();
}

} // namespace db::tsql
