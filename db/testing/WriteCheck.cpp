#include "db/testing/WriteCheck.h"

#include "db/testing/ForwardingSession.h"
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/Tokenizer.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace dbschema {

namespace {

using db::tsql::EK;
using db::tsql::Expr;
using db::tsql::Query;
using db::tsql::SK;
using db::tsql::Stmt;
using db::tsql::TableSource;

// The money tables, and for the two that hold much else the columns whose change moves money or
// says where it goes (an INSERT or DELETE is always a money write). Every other column of those two
// is written by plain saves that need no lock.
struct MoneyTable
{
    const char* name;
    std::vector<const char*> columns; // empty: every column
};

const std::vector<MoneyTable>& MoneyTables()
{
    static const std::vector<MoneyTable> tables = {
        {"tbclientes_rarireze_recibos",
         {// amount
          "premio_simples", "premio_comercial", "premio_total",
          // commission
          "comissao", "comissao_perc", "comissao_m", "comissao_m_perc", "comissao_c", "comissao_c_perc",
          "comissao_cr", "comissao_cr_perc",
          // route
          "p_directo", "p_directo_efectuado", "p_directo_data", "p_directo_num",
          // plan
          "p_pagamentos", "pp_valor", "pp_num", "pp_prestacao_min", "pp_data_inicio", "pp_modo_pag", "pp_entrada",
          // settlement
          "pcontas", "data_pre_liquidacao", "data_liquidacao",
          // kind and term
          "tipo_id", "tipo_premio_id", "apolice_id",
          // transfer
          "trf_id",
          // return
          "data_devolucao", "motivo_devolucao", "devolucao_by", "tipo_pag_devolucao"}},
        {"tbclientes_rarireze_recibos_pagamentos", {}},
        {"tbtransferencias_documentos", {}},
        {"tbcontactos_contascorrentes", {}},
        {"tbcontactos_totais_acumulados", {}},
        {"tbclientes_creditos_caixa", {}},
        {"tbpoc_lancamentos", {}},
        {"tbpoc_lancamentos_details", {}},
        {"tbpoc_contadores", {}},
        {"tbseguradoras_p_contas", {}},
        {"tbseguradoras_p_contas_details", {}},
        {"tbcomissionistas_pcontas", {}},
        {"tbcomissionistas_pcontas_details", {}},
        {"tbclientes_rarireze",
         {// kind, premium, dates, in force
          "tipo_id", "premio_simples", "premio", "premio_total", "data_inicio", "data_termo", "nvigor",
          // insurer, holder, client, contract
          "seguradora_id", "tomador_id", "contacto_id", "apolice_main_id"}},
        {"tbclientes_rarireze_comissoes", {}},
        {"tbclientes_rarireze_coberturas", {}},
        {"tbclientes_rarireze_suspensoes", {}},
    };
    return tables;
}

// What a guard of WriteLocks.h keeps apart: a receipt's money (ReceiptMoneyLock), a term
// (TermPremiumsLock), a contract's terms (ContractTermsLock), a client's credit (the locking read of
// the client's contact row, which has no named lock).
enum class Item { Receipt, Term, Contract, Contact };

// Which guard covers a written row of a money table: the row names its item in `column`, or names
// there a row of `via` (by its `viaKey`) whose `viaColumn` names it. Rows outside `onlyColumn =
// onlyValue` name no such item. Each entry of a table must be covered; a money table with no entry
// (the ledger's postings and counters, the insurer's and agents' settlements, none of which names an
// item) needs a lock or a locking read before the unit's first statement on money.
struct Cover
{
    const char* table;
    Item item;
    const char* column;
    const char* via = nullptr;
    const char* viaKey = nullptr;
    const char* viaColumn = nullptr;
    const char* onlyColumn = nullptr;
    int onlyValue = 0;
};

const std::vector<Cover>& Covers()
{
    static const std::vector<Cover> covers = {
        // The receipt's lock: its money columns, its instalments, the bank transfers of an
        // instalment's payment (kind 1; the policies catalog's record of them, which an undo reverses
        // from), its collection rows in the insurer's and agents' settlements.
        {"tbclientes_rarireze_recibos", Item::Receipt, "recibo_id"},
        {"tbclientes_rarireze_recibos_pagamentos", Item::Receipt, "recibo_id"},
        {"tbtransferencias_documentos", Item::Receipt, "related_id", "tbClientes_Rarireze_Recibos_Pagamentos",
         "p_pagamento_id", "recibo_id", "tipo", 1},
        {"tbseguradoras_p_contas_details", Item::Receipt, "recibo_id"},
        {"tbcomissionistas_pcontas_details", Item::Receipt, "recibo_id"},
        // A client's credit: the contact row's locking read, and the lock of the receipt of the
        // instalment it names.
        {"tbclientes_creditos_caixa", Item::Contact, "contacto_id"},
        {"tbclientes_creditos_caixa", Item::Receipt, "p_pagamento_id", "tbClientes_Rarireze_Recibos_Pagamentos",
         "p_pagamento_id", "recibo_id"},
        // The term's lock (or its contract's, or its row's locking read): its premiums, kind, dates and
        // parties, its coverages and suspensions.
        {"tbclientes_rarireze", Item::Term, "apolice_id"},
        {"tbclientes_rarireze_coberturas", Item::Term, "apolice_id"},
        {"tbclientes_rarireze_suspensoes", Item::Term, "apolice_id"},
        // The contract's lock: its commission agents.
        {"tbclientes_rarireze_comissoes", Item::Contract, "apolice_main_id"},
    };
    return covers;
}

constexpr const char* TermTable = "tbclientes_rarireze";
constexpr const char* ContactTable = "tbcontactos";

// The columns a write lock or a locking read names a row by (HoldUntilEnd: "recibo_id 123").
bool IsKeyColumn(const std::string& column)
{
    static const std::set<std::string> keys = {"recibo_id", "p_pagamento_id", "apolice_id", "apolice_main_id",
                                               "contacto_id"};
    return keys.count(column) > 0;
}

std::string Lower(std::string_view text)
{
    std::string s(text);
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const MoneyTable* FindMoneyTable(const std::string& lowerName)
{
    for (const auto& t : MoneyTables())
        if (lowerName == t.name) return &t;
    return nullptr;
}

// Whether writing these columns of the table moves money (any of them, for a table of money only).
bool MoneyColumns(const MoneyTable& table, const std::vector<std::string>& columns)
{
    if (table.columns.empty()) return true;
    for (const auto& c : columns)
        for (const char* m : table.columns)
            if (Lower(c) == m) return true;
    return false;
}

// ---- what a statement does, worked out once per shape ----

// A value of the statement: a literal (its index in the text's literals), else nothing known.
struct KeyRef
{
    std::string column;
    int literal = -1;
    std::string qualifier; // the table or alias the column is written on, lower case; empty: none
};

// A read the check runs in the writer's unit: its text, whose values are the statement's own
// literals where literal >= 0, and the column of its rows that holds the values sought.
struct Piece
{
    std::string text;
    int literal = -1;
};
struct Read
{
    std::vector<Piece> sql;
    std::size_t column = 0;
};

// How the written rows' values of a cover's column are learned: from the statement's literals, else
// by reading the rows it names; unknown (and why) when neither can tell.
struct Learn
{
    const Cover* cover = nullptr;
    std::vector<int> literals;
    std::vector<Read> reads;
    bool unknown = false;
    std::string why;
    // A later statement of its batch: the check reads before the batch runs, so what an earlier
    // statement changed is not seen; a read of it tells nothing.
    bool afterWrite = false;

    void Unknown(const char* reason)
    {
        if (!unknown) why = reason;
        unknown = true;
    }
};

struct Facts
{
    enum Kind { Other, Write, Lock, BeginTran, CommitTran, RollbackTran, SaveTran } kind = Other;
    bool money = false;            // names a money table
    std::string moneyWrite;        // the money table it writes (empty: none)
    std::vector<Learn> learns;     // for each cover of that table, how its rows' items are learned
    int lockLiteral = -1;          // the lock's name, when a literal
    bool savepointRollback = false; // ROLLBACK TRAN name
    // Locking reads: the table and the keys its WHERE names.
    std::vector<std::pair<std::string, std::vector<KeyRef>>> lockedReads;
    std::string shape;
};

struct Analysis
{
    std::vector<Facts> statements;
};

class Analyser
{
public:
    Analyser(const db::tsql::TokenList& tokens) : tokens_(tokens) {}

    void Statement(const Stmt& s, std::vector<Facts>& out)
    {
        if (s.kind == SK::If || s.kind == SK::Block) {
            // Either branch follows what came before the IF, not the other branch.
            const bool before = written_;
            const int branch = s.kind == SK::If ? 1 : 0;
            branch_ += branch;
            for (const auto& b : s.thenBody) Statement(*b, out);
            const bool afterThen = written_;
            written_ = before;
            for (const auto& b : s.elseBody) Statement(*b, out);
            written_ = written_ || afterThen;
            branch_ -= branch;
            return;
        }
        Facts f;
        f.shape = Shape(s);
        tables_.clear();
        switch (s.kind) {
        case SK::BeginTran: f.kind = Facts::BeginTran; break;
        case SK::CommitTran: f.kind = Facts::CommitTran; break;
        case SK::RollbackTran:
            f.kind = Facts::RollbackTran;
            f.savepointRollback = !s.indexName.empty();
            break;
        case SK::SaveTran: f.kind = Facts::SaveTran; break;
        case SK::AppLock:
            // A lock inside a branch may never be taken: the check reads the batch before it runs, so
            // it does not count (writers take theirs as statements of their own).
            if (branch_ > 0) break;
            f.kind = Facts::Lock;
            if (s.condition && s.condition->kind == EK::Literal) f.lockLiteral = s.condition->literal;
            break;
        case SK::Insert:
        case SK::Update:
        case SK::Delete:
        case SK::Truncate:
            Write(s, f);
            written_ = true;
            break;
        default: break;
        }
        if (s.query) QueryTables(*s.query, &f);
        for (const auto& src : s.from) Source(*src, &f, nullptr);
        if (s.where) ExprTables(*s.where);
        for (const auto& a : s.assignments)
            if (a.value) ExprTables(*a.value);
        for (const auto& row : s.values)
            for (const auto& v : row)
                if (v) ExprTables(*v);
        for (const auto& t : tables_)
            if (FindMoneyTable(t)) f.money = true;
        out.push_back(std::move(f));
    }

private:
    using Token = db::tsql::Token;

    std::string Shape(const Stmt& s) const
    {
        std::string shape;
        for (const auto& t : tokens_.tokens) {
            if (t.kind == db::tsql::TokKind::End || t.pos < s.pos) continue;
            if (t.pos >= s.end && s.end > s.pos) break;
            if (!shape.empty()) shape += ' ';
            if (t.literal >= 0)
                shape += '?';
            else
                shape += t.text;
        }
        return shape;
    }

    // The statement's tokens.
    std::vector<const Token*> Tokens(const Stmt& s) const
    {
        std::vector<const Token*> out;
        for (const auto& t : tokens_.tokens) {
            if (t.kind == db::tsql::TokKind::End || t.pos < s.pos) continue;
            if (t.pos >= s.end && s.end > s.pos) break;
            out.push_back(&t);
        }
        return out;
    }
    // The first word at the top level (outside parentheses) in [from, to); to when none.
    static std::size_t TopWord(const std::vector<const Token*>& t, std::size_t from, std::size_t to, const char* word)
    {
        int depth = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (t[i]->IsSymbol("(")) ++depth;
            if (t[i]->IsSymbol(")")) --depth;
            if (depth == 0 && t[i]->Is(word)) return i;
        }
        return to;
    }
    // Tokens [from, to) as pieces of a read; false when they hold a value only the statement's own
    // batch knows (a variable, a parameter).
    static bool Append(std::vector<Piece>& out, const std::vector<const Token*>& t, std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i) {
            if (t[i]->kind == db::tsql::TokKind::Variable || t[i]->kind == db::tsql::TokKind::Param) return false;
            out.push_back({std::string(t[i]->text), t[i]->literal});
        }
        return true;
    }

    // The FROM entry a statement's target names, as the engine finds it: by alias anywhere in its
    // sources (inside a JOIN too), else by table name when the FROM holds that table once.
    static const TableSource* TargetSource(const Stmt& s)
    {
        if (s.target.empty()) return nullptr;
        const std::string name = Lower(s.target.back());
        for (bool byAlias : {true, false}) {
            std::vector<const TableSource*> found;
            std::function<void(const TableSource&)> find = [&](const TableSource& src) {
                if (src.kind == TableSource::Join) {
                    if (src.left) find(*src.left);
                    if (src.right) find(*src.right);
                } else if (src.kind == TableSource::Named &&
                           (byAlias ? !src.alias.empty() && Lower(src.alias) == name : Lower(src.Name()) == name)) {
                    found.push_back(&src);
                }
            };
            for (const auto& src : s.from)
                if (src) find(*src);
            if (found.size() == 1 || (byAlias && !found.empty())) return found.front();
        }
        return nullptr;
    }
    // The table a statement's target names: an alias of its sources resolves to its table.
    static std::string TargetTable(const Stmt& s)
    {
        if (s.target.empty()) return {};
        const TableSource* src = TargetSource(s);
        return Lower(src ? src->Name() : s.target.back());
    }
    // Whether a key of the WHERE is on the target: written on its alias (or its name), or unqualified
    // in a statement that reads no other table. A key on another table's alias names none of the
    // written rows (a comma join writes every row of the target).
    static bool OnTarget(const Stmt& s, const KeyRef& key)
    {
        const TableSource* src = TargetSource(s);
        if (key.qualifier.empty())
            return s.from.empty() || (s.from.size() == 1 && s.from[0] && s.from[0].get() == src);
        const std::string name = Lower(src ? (src->alias.empty() ? src->Name() : src->alias) : s.target.back());
        return key.qualifier == name;
    }

    void Write(const Stmt& s, Facts& f)
    {
        f.kind = Facts::Write;
        const std::string table = TargetTable(s);
        tables_.insert(table);
        const MoneyTable* money = FindMoneyTable(table);
        if (!money) return;
        if (s.kind == SK::Update) {
            std::vector<std::string> columns;
            for (const auto& a : s.assignments)
                if (!a.column.empty()) columns.emplace_back(a.column.back());
            if (!MoneyColumns(*money, columns)) return;
        }
        f.moneyWrite = money->name;
        const auto tokens = Tokens(s);
        for (const auto& cover : Covers())
            if (table == cover.table) f.learns.push_back(LearnRows(s, tokens, cover));
    }

    Learn LearnRows(const Stmt& s, const std::vector<const Token*>& t, const Cover& cover) const
    {
        Learn l;
        l.cover = &cover;
        l.afterWrite = written_;
        if (s.kind == SK::Insert) {
            LearnInserted(s, t, l);
            return Settled(l);
        }
        if (s.kind == SK::Truncate) {
            l.Unknown("a whole table emptied");
            return l;
        }
        // The engine joins a target its FROM does not name to it: the rows are not the FROM's.
        if (!s.from.empty() && !InFrom(s)) {
            l.Unknown("its target is not in its FROM");
            return l;
        }
        // A row moved to another item is that item's too: known only when it is moved to a literal.
        for (const auto& a : s.assignments) {
            if (a.column.empty() || Lower(a.column.back()) != cover.column || !a.value) continue;
            if (a.value->kind == EK::Literal)
                l.literals.push_back(a.value->literal);
            else if (a.value->kind != EK::Null)
                l.Unknown("a row moved by an expression or a subquery");
        }
        if (l.unknown) return l;
        // The rows the WHERE names by the column itself, else the rows it names, read.
        std::vector<KeyRef> keys;
        if (s.where) Keys(*s.where, keys, true);
        bool named = false;
        for (const auto& k : keys)
            if (k.column == cover.column && OnTarget(s, k)) {
                l.literals.push_back(k.literal);
                named = true;
            }
        if (named) return Settled(l);
        Read read;
        if (!RowsRead(s, t, cover, read.sql))
            l.Unknown("its rows cannot be read back (a variable, a parameter or TOP)");
        else
            l.reads.push_back(std::move(read));
        return Settled(l);
    }

    // A later statement of a batch whose rows are learned by a read (of its rows, or of the row its
    // cover goes through) cannot be told.
    static Learn Settled(Learn l)
    {
        if (!l.unknown && l.afterWrite && (!l.reads.empty() || (l.cover->via && !l.literals.empty())))
            l.Unknown("a later statement of a batch, judged by the rows as they stood before it");
        return l;
    }

    // Whether the statement's target is one of its FROM's tables, by name or alias.
    static bool InFrom(const Stmt& s)
    {
        if (s.target.empty()) return false;
        const std::string target = Lower(s.target.back());
        std::function<bool(const TableSource&)> names = [&](const TableSource& src) {
            switch (src.kind) {
            case TableSource::Named: return Lower(src.alias) == target || (src.alias.empty() && Lower(src.Name()) == target);
            case TableSource::Join: return (src.left && names(*src.left)) || (src.right && names(*src.right));
            case TableSource::Derived: return Lower(src.alias) == target;
            }
            return false;
        };
        return std::any_of(s.from.begin(), s.from.end(), [&](const auto& src) { return src && names(*src); });
    }

    // SELECT DISTINCT column FROM the statement's rows WHERE its condition.
    bool RowsRead(const Stmt& s, const std::vector<const Token*>& t, const Cover& cover, std::vector<Piece>& sql) const
    {
        const std::size_t end = t.size();
        std::size_t targetFrom = 1, targetTo = end, from = end, where = end;
        if (s.kind == SK::Update) {
            targetTo = TopWord(t, 1, end, "SET");
            from = TopWord(t, targetTo, end, "FROM");
            where = TopWord(t, targetTo, end, "WHERE");
        } else {
            if (targetFrom < end && t[targetFrom]->Is("FROM")) ++targetFrom;
            where = TopWord(t, targetFrom, end, "WHERE");
            from = TopWord(t, targetFrom, where, "FROM");
            targetTo = from;
            if (from == where) from = end;
        }
        if (targetFrom >= targetTo || targetTo > end || s.target.empty()) return false;
        if (TopWord(t, targetFrom, targetTo, "TOP") != targetTo) return false;
        sql.push_back({"SELECT DISTINCT"});
        if (from < end) {
            sql.push_back({std::string(s.target.back()) + "." + cover.column});
            sql.push_back({"FROM"});
            if (!Append(sql, t, from + 1, std::min(where, end))) return false;
        } else {
            sql.push_back({cover.column});
            sql.push_back({"FROM"});
            if (!Append(sql, t, targetFrom, targetTo)) return false;
        }
        if (where < end) {
            sql.push_back({"WHERE ("});
            if (!Append(sql, t, where + 1, end)) return false;
            sql.push_back({")"});
        }
        if (cover.onlyColumn)
            sql.push_back({std::string(where < end ? "AND " : "WHERE ") +
                           (from < end ? std::string(s.target.back()) + "." : std::string()) + cover.onlyColumn +
                           " = " + std::to_string(cover.onlyValue)});
        return true;
    }

    // An INSERT's values of the column: its literals, else each value read on its own, or the
    // inserting query read.
    void LearnInserted(const Stmt& s, const std::vector<const Token*>& t, Learn& l) const
    {
        if (s.defaultValues) return;
        std::size_t column = s.columns.size();
        for (std::size_t i = 0; i < s.columns.size(); ++i)
            if (Lower(s.columns[i]) == l.cover->column) column = i;
        if (s.columns.empty()) {
            l.Unknown("an INSERT without a column list");
            return;
        }
        if (column == s.columns.size()) return; // not written: null
        const std::size_t end = t.size();
        std::size_t at = 1;
        while (at < end && !t[at]->IsSymbol("(")) ++at;
        for (int depth = 0; at < end; ++at) {
            if (t[at]->IsSymbol("(")) ++depth;
            if (t[at]->IsSymbol(")") && --depth == 0) break;
        }
        const std::size_t values = TopWord(t, std::min(at + 1, end), end, "VALUES");
        if (values == end) {
            Read read;
            read.column = column;
            if (!Append(read.sql, t, std::min(at + 1, end), end) || read.sql.empty())
                l.Unknown("its rows cannot be read back (a variable, a parameter or TOP)");
            else
                l.reads.push_back(std::move(read));
            return;
        }
        // Each row's values, split at the commas of its parentheses.
        int depth = 0;
        std::size_t index = 0, first = 0;
        for (std::size_t i = values + 1; i < end; ++i) {
            const Token& k = *t[i];
            if (k.IsSymbol("(") && depth++ == 0) {
                index = 0;
                first = i + 1;
                continue;
            }
            const bool close = k.IsSymbol(")") && depth == 1;
            if (k.IsSymbol(")")) --depth;
            if ((depth == 1 && k.IsSymbol(",")) || close) {
                if (index == column) Value(t, first, i, l);
                ++index;
                first = i + 1;
            }
        }
    }
    static void Value(const std::vector<const Token*>& t, std::size_t from, std::size_t to, Learn& l)
    {
        if (to == from + 1 && t[from]->literal >= 0) {
            l.literals.push_back(t[from]->literal);
            return;
        }
        if (to == from + 1 && t[from]->Is("NULL")) return;
        Read read;
        read.sql.push_back({"SELECT"});
        if (to <= from || !Append(read.sql, t, from, to))
            l.Unknown("its rows cannot be read back (a variable, a parameter or TOP)");
        else
            l.reads.push_back(std::move(read));
    }

    // The key = literal (and key IN (literals)) terms of a WHERE's top-level AND.
    static void Keys(const Expr& e, std::vector<KeyRef>& keys, bool lists = false)
    {
        if (e.kind == EK::Binary && EqualsOp(e.op, "AND")) {
            for (const auto& a : e.args)
                if (a) Keys(*a, keys, lists);
            return;
        }
        if (lists && e.kind == EK::In && !e.negated && !e.query && e.args.size() > 1 && e.args[0]->kind == EK::Column &&
            !e.args[0]->names.empty()) {
            const std::string name = Lower(e.args[0]->names.back());
            if (!IsKeyColumn(name)) return;
            for (std::size_t i = 1; i < e.args.size(); ++i)
                if (!e.args[i] || e.args[i]->kind != EK::Literal) return;
            for (std::size_t i = 1; i < e.args.size(); ++i)
                keys.push_back({name, e.args[i]->literal, Qualifier(*e.args[0])});
            return;
        }
        if (e.kind != EK::Binary || e.op != "=" || e.args.size() != 2) return;
        for (int side = 0; side < 2; ++side) {
            const Expr& col = *e.args[side];
            const Expr& val = *e.args[1 - side];
            if (col.kind == EK::Column && !col.names.empty() && val.kind == EK::Literal) {
                const std::string name = Lower(col.names.back());
                if (IsKeyColumn(name)) keys.push_back({name, val.literal, Qualifier(col)});
            }
        }
    }
    static bool EqualsOp(const std::string& a, const char* b) { return Lower(a) == Lower(b); }
    static std::string Qualifier(const Expr& column)
    {
        return column.names.size() > 1 ? Lower(column.names[column.names.size() - 2]) : std::string();
    }

    void QueryTables(const Query& q, Facts* f)
    {
        for (const auto& term : q.terms) {
            if (term.nested) QueryTables(*term.nested, f);
            if (!term.core) continue;
            const auto& core = *term.core;
            for (const auto& src : core.from) Source(*src, f, core.where.get());
            if (core.where) ExprTables(*core.where);
            if (core.having) ExprTables(*core.having);
            if (core.top) ExprTables(*core.top);
            for (const auto& item : core.items)
                if (item.expr) ExprTables(*item.expr);
        }
        for (const auto& o : q.orderBy)
            if (o.expr) ExprTables(*o.expr);
    }

    // where: the WHERE of the query the source reads for (its keys name the rows a locking read
    // locks); nullptr inside a write or a nested query.
    void Source(const TableSource& src, Facts* f, const Expr* where)
    {
        switch (src.kind) {
        case TableSource::Named: {
            const std::string name = Lower(src.Name());
            tables_.insert(name);
            // A locking read inside a branch may never run: it guards nothing.
            if (src.updLock && f && branch_ == 0) {
                std::vector<KeyRef> keys;
                if (where) Keys(*where, keys);
                f->lockedReads.push_back({name, std::move(keys)});
            }
            break;
        }
        case TableSource::Derived:
            if (src.query) QueryTables(*src.query, nullptr);
            break;
        case TableSource::Join:
            if (src.left) Source(*src.left, f, where);
            if (src.right) Source(*src.right, f, where);
            if (src.on) ExprTables(*src.on);
            break;
        }
    }

    void ExprTables(const Expr& e)
    {
        if (e.query) QueryTables(*e.query, nullptr);
        for (const auto& a : e.args)
            if (a) ExprTables(*a);
    }

    const db::tsql::TokenList& tokens_;
    std::set<std::string> tables_;
    bool written_ = false; // an earlier statement of the batch writes
    int branch_ = 0;       // inside an IF's branches
};

std::shared_ptr<const Analysis> Analyse(const std::string& shape, std::string_view text)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const Analysis>> cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = cache.find(shape); it != cache.end()) return it->second;
    }
    auto analysis = std::make_shared<Analysis>();
    try {
        db::tsql::TokenList tokens;
        db::tsql::Tokenize(text, tokens);
        const auto statements = db::tsql::ParseBatch(tokens, text);
        Analyser analyser(tokens);
        for (const auto& s : statements) analyser.Statement(*s, analysis->statements);
    } catch (...) {
        // What the parser does not take the engine refuses too: nothing is written.
        analysis->statements.clear();
    }
    std::lock_guard<std::mutex> lock(mutex);
    return cache.emplace(shape, std::move(analysis)).first->second;
}

std::string LiteralText(const db::tsql::TokenList& literals, int index)
{
    if (index < 0 || std::size_t(index) >= literals.literals.size()) return {};
    const auto& l = literals.literals[std::size_t(index)];
    return l.kind == db::tsql::LitKind::Int ? std::to_string(l.i) : l.s;
}

// ---- where breaches go ----

thread_local int fixtureDepth = 0;

struct Shared
{
    std::mutex mutex;
    std::vector<WriteExemption> exemptions;
    std::vector<Breach> pending;
    bool anyRecorded = false;
    std::atomic<bool> moneyWritten{false};
    std::set<std::string> seen;
    std::vector<std::shared_ptr<CapturedBreaches::Store>> captures;
    std::string peerProgram; // set in a peer program
    std::string peersFile;   // where peer programs write their breaches
    std::size_t peersRead = 0;
    bool ownsPeersFile = false;
};

Shared& TheShared()
{
    static Shared* shared = new Shared; // outlives every session, whenever they close
    return *shared;
}

constexpr const char* PeersVariable = "LUMENO_WRITE_CHECK_PEERS";

std::string OneLine(std::string text)
{
    for (auto& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string FileLine(const Breach& b)
{
    return OneLine(b.test) + '\t' + OneLine(b.owner) + '\t' + OneLine(b.frames) + '\t' + OneLine(b.table) + '\t' +
           OneLine(b.shape) + '\t' + OneLine(b.reason) + '\t' + OneLine(b.statement) + '\n';
}

std::string CurrentTest()
{
    const Shared& s = TheShared();
    if (!s.peerProgram.empty()) return s.peerProgram;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

} // namespace

struct CapturedBreaches::Store
{
    std::vector<Breach> breaches;
};

namespace {

void Record(Breach breach)
{
    breach.test = CurrentTest();
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& e : s.exemptions)
        if (e.Covers(breach)) return;
    s.moneyWritten = true;
    if (!s.captures.empty()) {
        s.captures.back()->breaches.push_back(std::move(breach));
        return;
    }
    // One breach once per test: a writer called in a loop is one finding.
    if (!s.seen.insert(breach.test + '\t' + breach.owner + '\t' + breach.frames + '\t' + breach.table + '\t' +
                       breach.shape)
             .second)
        return;
    s.anyRecorded = true;
    std::fprintf(stderr, "%s\n", breach.Line().c_str());
    if (!s.peerProgram.empty() && !s.peersFile.empty()) {
        const int fd = ::open(s.peersFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            const std::string line = FileLine(breach);
            [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
            ::close(fd);
        }
    }
    s.pending.push_back(std::move(breach));
}

// The caller's first frames outside the data layer and this check, without their parameters. The
// test programs export their symbols, so that a static library's functions are named.
std::vector<std::string> CallerFrames(std::size_t count)
{
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, n);
    std::vector<std::string> out;
    for (int i = 0; symbols && i < n && out.size() < count; ++i) {
        const std::string symbol = symbols[i];
        const auto open = symbol.find('('), plus = symbol.find('+', open == std::string::npos ? 0 : open);
        if (open == std::string::npos || plus == std::string::npos || plus == open + 1) continue;
        const std::string mangled = symbol.substr(open + 1, plus - open - 1);
        int status = 0;
        char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : mangled;
        std::free(demangled);
        for (std::size_t at; (at = name.find("(anonymous namespace)")) != std::string::npos;)
            name.replace(at, 21, "{anonymous}");
        if (const auto params = name.find('('); params != std::string::npos) name.resize(params);
        // The data layer, this check, the library and the test runner's own frames name no writer.
        bool skipped = false;
        for (const char* prefix : {"dbschema::", "db::", "std::", "void std::", "testing::", "void testing::", "bool testing::"})
            skipped = skipped || name.rfind(prefix, 0) == 0;
        if (skipped) continue;
        out.push_back(name);
    }
    std::free(symbols);
    return out;
}

// ---- the session ----

struct Guard
{
    std::string lock;  // a named lock as written (the engines tell spellings apart); empty for a locking read
    std::string table; // a locking read's table
    std::vector<std::pair<std::string, std::string>> keys;
};

struct Unit
{
    bool active = false;
    std::string owner;
    std::vector<Guard> guards;
    bool moneySeen = false;
    bool guardedAtMoney = false;
    int latestRank = 0;       // the latest place in the locks' order a guard of the unit took
    std::string latestGuard;  // that guard, as a breach names it
};

// A guard's place in the one order of WriteLocks.h (its names as HoldUntilEnd spells them): the
// receipt number, the contract, the term, the receipt's money, then any locking read of a row. 0: a
// name outside that list, not ordered.
int LockRank(const std::string& name)
{
    const auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("recibo_id ")) return 4;
    if (starts("apolice_main_id ")) return 2;
    if (starts("apolice_id ")) return 3;
    if (starts("recibo ")) return 1;
    return 0;
}
constexpr int RowReadRank = 5;

class CheckingSession : public ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;

    // Watched, not changed: a reader streams as it would without the check.
    std::unique_ptr<db::Cursor> OpenCursor(std::string_view text, db::RowSet& rows) override
    {
        // A text that cannot stream comes back through Execute, watched there.
        auto cursor = Inner().OpenCursor(text, rows);
        if (cursor && fixtureDepth == 0) Observe(text);
        return cursor;
    }
    bool RunsBesideCursors() const override { return Inner().RunsBesideCursors(); }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (fixtureDepth == 0) Observe(text);
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }
    void NameTransaction(const std::string& owner) override
    {
        named_ = owner;
        ForwardingSession::NameTransaction(owner);
    }
    void BeginTrans() override
    {
        ForwardingSession::BeginTrans();
        std::lock_guard<std::mutex> lock(mutex_);
        StartUnit(named_);
        named_.clear();
    }
    void CommitTrans() override
    {
        ForwardingSession::CommitTrans();
        std::lock_guard<std::mutex> lock(mutex_);
        unit_ = Unit();
    }
    void RollbackTrans() override
    {
        ForwardingSession::RollbackTrans();
        std::lock_guard<std::mutex> lock(mutex_);
        unit_ = Unit();
    }
    db::RowKey InsertRow(const std::string& table, bool temp, const db::ColumnValues& values) override
    {
        if (!temp) RowWrite(table, temp, {}, true, "INSERT INTO " + table + " (updatable recordset)", values, nullptr);
        return ForwardingSession::InsertRow(table, temp, values);
    }
    bool UpdateRow(const std::string& table, bool temp, db::RowKey& key, const db::ColumnValues& values,
                   const std::vector<std::pair<std::string, db::RawValue>>& originals) override
    {
        if (!temp) {
            std::vector<std::string> columns;
            std::string shape = "UPDATE " + table + " SET";
            for (const auto& [column, value] : values) {
                shape += (columns.empty() ? " " : " , ") + column + " = ?";
                columns.push_back(column);
            }
            RowWrite(table, temp, columns, false, shape + " (updatable recordset)", values, &key);
        }
        return ForwardingSession::UpdateRow(table, temp, key, values, originals);
    }
    bool DeleteRow(const std::string& table, bool temp, const db::RowKey& key) override
    {
        if (!temp) RowWrite(table, temp, {}, true, "DELETE FROM " + table + " (updatable recordset)", {}, &key);
        return ForwardingSession::DeleteRow(table, temp, key);
    }

private:
    void StartUnit(const std::string& owner)
    {
        unit_ = Unit();
        unit_.active = true;
        unit_.owner = owner;
    }
    // The unit as the engine counts it: a transaction the server ended, or one begun by a statement.
    void Sync()
    {
        if (Inner().TransactionCount() == 0)
            unit_ = Unit();
        else if (!unit_.active)
            StartUnit({});
    }

    void Observe(std::string_view text)
    {
        db::tsql::TokenList literals;
        try {
            db::tsql::ScanShape(text, literals);
        } catch (...) {
            return; // refused by the engine too
        }
        const auto analysis = Analyse(literals.shape, text);
        std::lock_guard<std::mutex> lock(mutex_);
        Sync();
        for (const Facts& f : analysis->statements) {
            switch (f.kind) {
            case Facts::BeginTran:
                if (!unit_.active) StartUnit({});
                continue;
            case Facts::CommitTran:
                unit_ = Unit();
                continue;
            case Facts::RollbackTran:
                if (!f.savepointRollback) unit_ = Unit();
                continue;
            case Facts::SaveTran:
                // Each call of an import batch is a writer of its own.
                if (unit_.active) StartUnit(unit_.owner);
                continue;
            case Facts::Lock:
                if (unit_.active) {
                    Guard g = LockGuard(LiteralText(literals, f.lockLiteral));
                    // A lock the unit holds already is granted again at once: it waits for no one.
                    const bool held = std::any_of(unit_.guards.begin(), unit_.guards.end(),
                                                  [&](const Guard& h) { return h.lock == g.lock; });
                    if (!held) Ordered(LockRank(g.lock), "'" + g.lock + "'", f.shape, std::string(text));
                    unit_.guards.push_back(std::move(g));
                }
                continue;
            default: break;
            }
            if (unit_.active)
                for (const auto& [table, keys] : f.lockedReads) {
                    Ordered(RowReadRank, "the locking read of " + table, f.shape, std::string(text));
                    Guard g;
                    g.table = table;
                    for (const auto& k : keys) g.keys.push_back({k.column, LiteralText(literals, k.literal)});
                    unit_.guards.push_back(std::move(g));
                }
            if (f.money) SeeMoney();
            if (f.moneyWrite.empty()) continue;
            std::vector<Touched> touched;
            if (unit_.active && unit_.guardedAtMoney)
                for (const Learn& l : f.learns) touched.push_back(Learned(l, literals, text));
            Judge(f.moneyWrite, touched, f.shape, std::string(text));
        }
    }

    // The items a write touches: the ids learned, and whether (and why) some rows could not be told.
    struct Touched
    {
        Item item;
        std::set<std::string> ids;
        bool unknown = false;
        std::string why;
        bool afterWrite = false; // a later statement of its batch: no read of the check tells its rows
    };

    Touched Learned(const Learn& l, const db::tsql::TokenList& literals, std::string_view text)
    {
        std::vector<std::string> values;
        bool unknown = false;
        if (l.unknown) {
            Touched t{l.cover->item, {}, true, l.why};
            return t;
        }
        for (int literal : l.literals) values.push_back(LiteralText(literals, literal));
        for (const Read& read : l.reads) {
            std::string sql;
            for (const Piece& p : read.sql) {
                if (!sql.empty()) sql += ' ';
                if (p.literal >= 0 && std::size_t(p.literal) < literals.literals.size()) {
                    const auto& lit = literals.literals[std::size_t(p.literal)];
                    sql += text.substr(lit.from, lit.to - lit.from);
                } else {
                    sql += p.text;
                }
            }
            if (!Column(sql, read.column, values)) unknown = true;
        }
        Touched t = Resolve(*l.cover, values, unknown);
        t.afterWrite = l.afterWrite;
        return t;
    }

    // The cover's items named by these values of its column (null values name none).
    Touched Resolve(const Cover& cover, const std::vector<std::string>& values, bool unknown)
    {
        Touched t{cover.item, {}, unknown, unknown ? "the check's read of them was refused" : ""};
        std::string list;
        for (const auto& v : values) {
            if (v.empty()) continue;
            // 2.0 or '02' may name the row the lock "… 2" names, or not: the check does not guess.
            if (v.find_first_not_of("0123456789") != std::string::npos || (v.size() > 1 && v[0] == '0')) {
                if (!t.unknown) t.why = "an id written '" + v + "', not as a whole number";
                t.unknown = true;
                continue;
            }
            if (!cover.via)
                t.ids.insert(v);
            else
                list += (list.empty() ? "" : ", ") + v;
        }
        if (cover.via && !list.empty()) {
            std::vector<std::string> ids;
            if (!Column(std::string("SELECT DISTINCT ") + cover.viaColumn + " FROM " + cover.via + " WHERE " +
                            cover.viaKey + " IN (" + list + ")",
                        0, ids)) {
                if (!t.unknown) t.why = "the check's read of them was refused";
                t.unknown = true;
            }
            for (auto& id : ids)
                if (!id.empty()) t.ids.insert(std::move(id));
        }
        return t;
    }

    // The check's own read, in the writer's unit on the engine's session: no wrapper above the check
    // (a statement log, a held session) sees it. False when the engine refused it.
    bool Column(const std::string& sql, std::size_t column, std::vector<std::string>& out)
    {
        try {
            Inner().Execute(
                sql, {},
                [&](std::unique_ptr<db::RowSet> rs) {
                    if (!rs || column >= rs->fields.size()) return;
                    for (std::size_t r = 0; r < rs->rows; ++r) Cell(*rs, rs->At(r, column), out);
                },
                false);
            return true;
        } catch (...) {
            return false;
        }
    }
    static void Cell(const db::RowSet& rs, const db::Cell& c, std::vector<std::string>& out)
    {
        if (c.kind == db::Cell::Integer)
            out.push_back(std::to_string(c.i));
        else if (c.kind == db::Cell::Real)
            out.push_back(std::to_string(static_cast<long long>(c.d)));
        else if (c.kind == db::Cell::Text)
            out.emplace_back(rs.TextOf(c));
    }

    // An updatable recordset's write: its rows' items from the values it writes and, for a row that
    // exists, from the row read by its key before the write.
    void RowWrite(const std::string& table, bool temp, const std::vector<std::string>& columns, bool whole,
                  const std::string& shape, const db::ColumnValues& values, const db::RowKey* key)
    {
        if (fixtureDepth > 0) return;
        const std::string lower = Lower(table);
        const MoneyTable* money = FindMoneyTable(lower);
        if (!money) return;
        std::lock_guard<std::mutex> lock(mutex_);
        Sync();
        SeeMoney();
        if (!whole && !MoneyColumns(*money, columns)) return;
        std::vector<Touched> touched;
        if (unit_.active && unit_.guardedAtMoney)
            for (const Cover& cover : Covers()) {
                if (lower != cover.table) continue;
                std::vector<std::string> found;
                bool unknown = false;
                for (const auto& [column, value] : values)
                    if (Lower(column) == cover.column && !value.IsNull() && !value.IsEmpty()) {
                        try {
                            found.push_back(value.IsString() ? value.StringRef()
                                                             : std::to_string(static_cast<long long>(value.NumberValue())));
                        } catch (...) {
                            unknown = true;
                        }
                    }
                if (key) {
                    try {
                        const auto rs = Inner().ReadRow(table, temp, {cover.column}, *key);
                        for (std::size_t r = 0; rs && !rs->fields.empty() && r < rs->rows; ++r)
                            Cell(*rs, rs->At(r, 0), found);
                    } catch (...) {
                        unknown = true;
                    }
                }
                touched.push_back(Resolve(cover, found, unknown));
            }
        Judge(money->name, touched, shape, shape);
    }

    // Compared as written: PostgreSQL hashes a lock's name byte for byte, so "Recibo_ID 2" is not the
    // lock "recibo_id 2" that HoldUntilEnd takes.
    static Guard LockGuard(const std::string& name)
    {
        Guard g;
        g.lock = name;
        // "recibo_id 123": the lock names that row.
        if (const auto space = g.lock.find(' '); space != std::string::npos) {
            const std::string column = g.lock.substr(0, space), id = g.lock.substr(space + 1);
            if (IsKeyColumn(column) && !id.empty() && id.find_first_not_of("0123456789") == std::string::npos)
                g.keys.push_back({column, id});
        }
        return g;
    }

    // Two units taking the same two locks in opposite orders wait for each other for ever: a guard
    // earlier in the order than one the unit already holds is a breach.
    void Ordered(int rank, const std::string& guard, const std::string& shape, const std::string& statement)
    {
        if (rank == 0) return;
        if (rank >= unit_.latestRank) {
            if (rank > unit_.latestRank) unit_.latestGuard = guard;
            unit_.latestRank = rank;
            return;
        }
        Breach b;
        b.table = "-";
        b.shape = shape;
        b.statement = statement;
        b.reason = guard + " taken after " + unit_.latestGuard + ", against the locks' order of WriteLocks.h";
        b.owner = unit_.owner;
        for (const auto& f : CallerFrames(3)) b.frames += (b.frames.empty() ? "" : " < ") + f;
        Record(std::move(b));
    }

    void SeeMoney()
    {
        if (!unit_.active || unit_.moneySeen) return;
        unit_.moneySeen = true;
        unit_.guardedAtMoney = !unit_.guards.empty();
    }

    // Whether the unit holds the guard that covers the item: for a receipt its lock (a locking read
    // of its row keeps out no writer that takes only the lock); for a term its lock, its contract's
    // or its row's locking read; for a contract its lock; for a client's contact row its locking read.
    // readable: whether the check may read the term's contract (not for a later statement of a
    // batch, whose term may have changed contract before it); *unread tells that it would have to.
    bool Holds(Item item, const std::string& id, bool readable, bool* unread)
    {
        const auto names = [&](const Guard& g, const char* column) {
            return std::any_of(g.keys.begin(), g.keys.end(), [&](const auto& k) { return k.first == column && k.second == id; });
        };
        bool contractLock = false;
        for (const Guard& g : unit_.guards) {
            switch (item) {
            case Item::Receipt:
                if (g.lock == "recibo_id " + id) return true;
                break;
            case Item::Term:
                if (g.lock == "apolice_id " + id || (g.table == TermTable && names(g, "apolice_id"))) return true;
                contractLock = contractLock || g.lock.rfind("apolice_main_id ", 0) == 0;
                break;
            case Item::Contract:
                if (g.lock == "apolice_main_id " + id) return true;
                break;
            case Item::Contact:
                if (g.table == ContactTable && names(g, "contacto_id")) return true;
                break;
            }
        }
        if (!contractLock) return false;
        if (!readable) {
            *unread = true;
            return false;
        }
        std::vector<std::string> contract;
        // A term that names no contract is its own.
        Column("SELECT ISNULL(apolice_main_id, apolice_id) FROM tbClientes_Rarireze WHERE apolice_id = " + id, 0, contract);
        for (const auto& m : contract)
            if (std::any_of(unit_.guards.begin(), unit_.guards.end(),
                            [&](const Guard& g) { return g.lock == "apolice_main_id " + m; }))
                return true;
        return false;
    }
    static std::string ItemName(Item item)
    {
        switch (item) {
        case Item::Receipt: return "receipt";
        case Item::Term: return "term";
        case Item::Contract: return "contract";
        case Item::Contact: return "client's contact";
        }
        return {};
    }
    static std::string GuardName(Item item, const std::string& id)
    {
        switch (item) {
        case Item::Receipt: return "its lock 'recibo_id " + id + "'";
        case Item::Term: return "its lock 'apolice_id " + id + "', its contract's or its row's locking read";
        case Item::Contract: return "its lock 'apolice_main_id " + id + "'";
        case Item::Contact: return "the locking read of its contact row";
        }
        return {};
    }

    void Judge(const std::string& table, const std::vector<Touched>& touched, const std::string& shape,
               const std::string& statement)
    {
        std::string reason;
        if (!unit_.active) {
            reason = "a money table written outside a transaction";
        } else if (!unit_.guardedAtMoney) {
            reason = "no write lock or locking read before the unit's first statement on a money table";
        } else {
            // Rows the check cannot tell are a breach whatever the unit holds: only an entry of
            // write-exemptions.txt, with its reason, lets such a write by.
            const auto untold = [&](const Touched& t, const std::string& why) {
                return "the written rows' " + ItemName(t.item) + " cannot be told (" + why +
                       "): write it so that they can, or name it in write-exemptions.txt with its reason";
            };
            for (const auto& t : touched) {
                if (t.unknown) {
                    reason = untold(t, t.why);
                    break;
                }
                for (const auto& id : t.ids) {
                    bool unread = false;
                    if (Holds(t.item, id, !t.afterWrite, &unread)) continue;
                    reason = unread ? untold(t, "a later statement of a batch, whose term's contract may have changed before it")
                                    : ItemName(t.item) + " " + id + " written without " + GuardName(t.item, id);
                    break;
                }
                if (!reason.empty()) break;
            }
        }
        if (reason.empty()) {
            TheShared().moneyWritten = true;
            return;
        }
        Breach b;
        b.table = table;
        b.shape = shape;
        b.statement = statement;
        b.reason = reason;
        if (unit_.active) b.owner = unit_.owner;
        for (const auto& f : CallerFrames(3)) b.frames += (b.frames.empty() ? "" : " < ") + f;
        Record(std::move(b));
    }

    std::mutex mutex_;
    std::string named_;
    Unit unit_;
};

constexpr const char* Providers[] = {"SQLOLEDB", "PostgreSQL"};

} // namespace

std::string Breach::Line() const
{
    return "[ WRITE CHECK ] " + (test.empty() ? std::string("(no test)") : test) + " | " +
           (owner.empty() ? std::string("-") : owner) + " | " + frames + " | " + table + " | " + shape + " | " + reason;
}

bool WriteExemption::Covers(const Breach& b) const
{
    bool named = owner == "*" || b.owner == owner;
    for (std::size_t from = 0; !named && from <= b.frames.size();) {
        const auto end = std::min(b.frames.find(" < ", from), b.frames.size());
        named = b.frames.compare(from, end - from, owner) == 0;
        from = end + 3;
    }
    if (!named) return false;
    if (table != "*" && Lower(table) != b.table) return false;
    if (shape == "*") return true;
    if (!shape.empty() && shape.back() == '*')
        return b.shape.compare(0, shape.size() - 1, shape, 0, shape.size() - 1) == 0;
    return b.shape == shape;
}

std::vector<WriteExemption> ParseWriteExemptions(const std::string& text)
{
    std::vector<WriteExemption> out;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            const auto bar = line.find(" | ", from);
            std::string field = line.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            while (!field.empty() && (field.back() == ' ' || field.back() == '\r')) field.pop_back();
            while (!field.empty() && field.front() == ' ') field.erase(0, 1);
            fields.push_back(field);
            if (bar == std::string::npos) break;
            from = bar + 3;
        }
        if (fields.size() < 4 || fields.size() > 5 ||
            std::any_of(fields.begin(), fields.begin() + 4, [](const std::string& f) { return f.empty(); }) ||
            (fields[1] != "*" && !FindMoneyTable(Lower(fields[1]))))
            throw std::runtime_error("write-exemptions.txt, line " + std::to_string(number) +
                                     ": an entry is `owner | money table | shape | reason [| test]`");
        out.push_back({fields[0], fields[1], fields[2], fields[3], fields.size() == 5 ? fields[4] : std::string()});
    }
    return out;
}

std::vector<WriteExemption> LoadWriteExemptions()
{
    std::ifstream in(LUMENO_WRITE_EXEMPTIONS_FILE);
    if (!in) throw std::runtime_error(std::string("cannot read ") + LUMENO_WRITE_EXEMPTIONS_FILE);
    std::stringstream text;
    text << in.rdbuf();
    return ParseWriteExemptions(text.str());
}

WriteCheck::WriteCheck(std::vector<WriteExemption> exemptions)
{
    Shared& s = TheShared();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.exemptions = std::move(exemptions);
        if (s.peerProgram.empty()) {
            char path[] = "/tmp/lumeno-write-check-XXXXXX";
            const int fd = ::mkstemp(path);
            if (fd >= 0) {
                ::close(fd);
                s.peersFile = path;
                s.ownsPeersFile = true;
                ::setenv(PeersVariable, path, 1);
            }
        } else if (const char* file = std::getenv(PeersVariable)) {
            s.peersFile = file;
        }
    }
    for (const char* provider : Providers)
        wraps_.push_back(std::make_unique<BackendWrap>(
            provider, [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(std::make_unique<CheckingSession>(engine.Open(settings)));
            }));
}

WriteCheck::~WriteCheck()
{
    while (!wraps_.empty()) wraps_.pop_back();
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.ownsPeersFile) ::unlink(s.peersFile.c_str());
    s.ownsPeersFile = false;
    s.peersFile.clear();
}

std::vector<Breach> WriteCheck::Take()
{
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<Breach> out = std::move(s.pending);
    s.pending.clear();
    if (s.ownsPeersFile) {
        std::ifstream in(s.peersFile);
        in.seekg(std::streamoff(s.peersRead));
        for (std::string line; std::getline(in, line);) {
            if (in.eof()) break; // a line still being written
            s.peersRead += line.size() + 1;
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
            f.resize(7);
            // The test that started the peer, named with the peer.
            out.push_back({f[1], f[2], f[3], f[4], f[6], f[5], CurrentTest() + " (" + f[0] + ")"});
            s.anyRecorded = true;
        }
    }
    return out;
}

bool WriteCheck::MoneyWritten() const { return TheShared().moneyWritten; }

bool WriteCheck::AnyRecorded() const
{
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.anyRecorded;
}

FixtureWrites::FixtureWrites() { ++fixtureDepth; }

FixtureWrites::~FixtureWrites() { --fixtureDepth; }

CapturedBreaches::CapturedBreaches() : store_(std::make_shared<Store>())
{
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captures.push_back(store_);
}

CapturedBreaches::~CapturedBreaches()
{
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), store_), s.captures.end());
}

std::vector<Breach> CapturedBreaches::Breaches() const
{
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return store_->breaches;
}

void CheckPeerWrites(const char* program)
{
    {
        Shared& s = TheShared();
        std::lock_guard<std::mutex> lock(s.mutex);
        const std::string path = program;
        s.peerProgram = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    }
    // For the rest of the program: sessions opened at any time are watched.
    static WriteCheck* check = new WriteCheck(LoadWriteExemptions());
    std::atexit([] {
        if (!check->AnyRecorded()) return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(3);
    });
}

} // namespace dbschema
