#include "platform/db/Criteria.h"

#include "platform/core/Conversions.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/tsql/TextCompare.h"
#include "platform/db/tsql/Tokenizer.h"
#include "platform/db/tsql/Values.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace db {

struct Criteria::Node {
    enum Kind { Clause, And, Or } kind = Clause;
    std::string field;
    std::string op;
    core::Variant value;
    std::shared_ptr<Node> left, right;
};

namespace {

[[noreturn]] void Bad()
{
    throw DbError(adErrInvalidArgument,
                  "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
}

class Reader
{
public:
    explicit Reader(const std::string& t) : t_(t) {}

    std::shared_ptr<Criteria::Node> Expression()
    {
        auto l = Term();
        while (Word("or")) {
            auto n = std::make_shared<Criteria::Node>();
            n->kind = Criteria::Node::Or;
            n->left = l;
            n->right = Term();
            l = n;
        }
        return l;
    }
    bool AtEnd()
    {
        Blanks();
        return i_ >= t_.size();
    }

private:
    const std::string& t_;
    std::size_t i_ = 0;

    void Blanks()
    {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    bool Word(const char* w)
    {
        Blanks();
        const std::size_t n = std::strlen(w);
        if (i_ + n > t_.size()) return false;
        for (std::size_t k = 0; k < n; ++k)
            if (std::tolower(static_cast<unsigned char>(t_[i_ + k])) != w[k]) return false;
        if (i_ + n < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_ + n])) || t_[i_ + n] == '_'))
            return false;
        i_ += n;
        return true;
    }
    std::shared_ptr<Criteria::Node> Term()
    {
        auto l = Factor();
        while (Word("and")) {
            auto n = std::make_shared<Criteria::Node>();
            n->kind = Criteria::Node::And;
            n->left = l;
            n->right = Factor();
            l = n;
        }
        return l;
    }
    std::shared_ptr<Criteria::Node> Factor()
    {
        Blanks();
        if (i_ < t_.size() && t_[i_] == '(') {
            ++i_;
            auto e = Expression();
            Blanks();
            if (i_ >= t_.size() || t_[i_] != ')') Bad();
            ++i_;
            return e;
        }
        auto n = std::make_shared<Criteria::Node>();
        n->field = FieldName();
        n->op = Operator();
        n->value = Value();
        return n;
    }
    std::string FieldName()
    {
        Blanks();
        std::string name;
        if (i_ < t_.size() && t_[i_] == '[') {
            ++i_;
            while (i_ < t_.size() && t_[i_] != ']') name += t_[i_++];
            if (i_ >= t_.size()) Bad();
            ++i_;
        } else {
            while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '_' ||
                                      static_cast<unsigned char>(t_[i_]) >= 0x80))
                name += t_[i_++];
        }
        if (name.empty()) Bad();
        return name;
    }
    std::string Operator()
    {
        Blanks();
        if (Word("like")) return "LIKE";
        static const char* const kOps[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char* op : kOps) {
            const std::size_t n = std::strlen(op);
            if (t_.compare(i_, n, op) == 0) {
                i_ += n;
                return op;
            }
        }
        Bad();
    }
    core::Variant Value()
    {
        Blanks();
        if (i_ >= t_.size()) Bad();
        const char c = t_[i_];
        if (c == '\'' || c == '"') {
            const char q = c;
            ++i_;
            std::string s;
            while (true) {
                if (i_ >= t_.size()) Bad();
                if (t_[i_] == q) {
                    if (i_ + 1 < t_.size() && t_[i_ + 1] == q) {
                        s += q;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                s += t_[i_++];
            }
            return core::Variant(s);
        }
        if (c == '#') {
            ++i_;
            std::string s;
            while (i_ < t_.size() && t_[i_] != '#') s += t_[i_++];
            if (i_ >= t_.size()) Bad();
            ++i_;
            tsql::Moment m;
            // Dates between # are written month first, or year first.
            if (!tsql::TryParseDateTime(s, s.find('/') != std::string::npos ? 101 : 120, m)) Bad();
            return core::Variant(core::DateTime(tsql::SerialOf(m)));
        }
        if (Word("null")) return core::Variant::Null();
        if (Word("true")) return core::Variant(true);
        if (Word("false")) return core::Variant(false);
        std::size_t start = i_;
        if (t_[i_] == '-' || t_[i_] == '+') ++i_;
        while (i_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[i_])) || t_[i_] == '.')) ++i_;
        if (i_ == start) Bad();
        double d;
        if (!tsql::TryTextToNumber(t_.substr(start, i_ - start), d)) Bad();
        return core::Variant(d);
    }
};

std::string TextOf(const core::Variant& v)
{
    if (v.IsString()) return v.StringRef();
    if (v.IsDate()) return tsql::CanonicalText(tsql::MomentFromSerial(v.DateValue().Serial()));
    if (v.IsBoolean()) return v.BoolValue() ? "True" : "False";
    if (v.IsCurrency()) return v.CurrencyValue().ToInvariantString();
    if (v.IsNumber()) return tsql::RealText(v.NumberValue(), SqlBase::Float);
    return {};
}

bool NumberOf(const core::Variant& v, double& out)
{
    if (v.IsNumber() || v.IsBoolean() || v.IsDate()) {
        out = v.NumberValue();
        return true;
    }
    if (v.IsString()) return tsql::TryTextToNumber(v.StringRef(), out);
    return false;
}

bool Holds(const Criteria::Node& n, const core::Variant& field)
{
    if (n.value.IsNull()) {
        if (n.op == "=") return field.IsNull();
        if (n.op == "<>") return !field.IsNull();
        return false;
    }
    if (field.IsNull() || field.IsEmpty()) return false;
    if (n.op == "LIKE") {
        std::string pattern = TextOf(n.value);
        for (auto& ch : pattern)
            if (ch == '*') ch = '%';
        return tsql::LikePattern(pattern).Matches(TextOf(field));
    }
    const int c = CompareValues(field, n.value);
    if (n.op == "=") return c == 0;
    if (n.op == "<>") return c != 0;
    if (n.op == "<") return c < 0;
    if (n.op == ">") return c > 0;
    if (n.op == "<=") return c <= 0;
    return c >= 0;
}

bool Eval(const Criteria::Node& n, const std::function<core::Variant(const std::string&)>& valueOf)
{
    switch (n.kind) {
    case Criteria::Node::And: return Eval(*n.left, valueOf) && Eval(*n.right, valueOf);
    case Criteria::Node::Or: return Eval(*n.left, valueOf) || Eval(*n.right, valueOf);
    default: return Holds(n, valueOf(n.field));
    }
}

int Count(const Criteria::Node& n) { return n.kind == Criteria::Node::Clause ? 1 : Count(*n.left) + Count(*n.right); }

} // namespace

int CompareValues(const core::Variant& a, const core::Variant& b)
{
    const bool na = a.IsNull() || a.IsEmpty(), nb = b.IsNull() || b.IsEmpty();
    if (na || nb) return na == nb ? 0 : na ? -1 : 1;
    if (a.IsString() && b.IsString()) return tsql::CompareText(a.StringRef(), b.StringRef());
    // A bit field beside a number: any number but 0 is True.
    if (a.IsBoolean() || b.IsBoolean()) {
        double x, y;
        if (NumberOf(a, x) && NumberOf(b, y)) {
            const int p = x != 0, q = y != 0;
            return p == q ? 0 : p ? 1 : -1;
        }
    }
    if (a.IsDate() || b.IsDate()) {
        double x, y;
        tsql::Moment m;
        if (a.IsDate()) x = a.DateValue().Serial();
        else if (a.IsString() && tsql::TryParseDateTime(a.StringRef(), 0, m)) x = tsql::SerialOf(m);
        else return tsql::CompareText(TextOf(a), TextOf(b));
        if (b.IsDate()) y = b.DateValue().Serial();
        else if (b.IsString() && tsql::TryParseDateTime(b.StringRef(), 0, m)) y = tsql::SerialOf(m);
        else return tsql::CompareText(TextOf(a), TextOf(b));
        return x < y ? -1 : x > y ? 1 : 0;
    }
    double x, y;
    if (NumberOf(a, x) && NumberOf(b, y)) {
        if (a.IsCurrency() && b.IsCurrency()) return a.CurrencyValue() < b.CurrencyValue() ? -1 : a.CurrencyValue() > b.CurrencyValue() ? 1 : 0;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return tsql::CompareText(TextOf(a), TextOf(b));
}

Criteria Criteria::Parse(const std::string& text)
{
    Reader r(text);
    Criteria c;
    c.root_ = r.Expression();
    if (!r.AtEnd()) Bad();
    return c;
}

bool Criteria::Matches(const std::function<core::Variant(const std::string&)>& valueOf) const
{
    return root_ && Eval(*root_, valueOf);
}

int Criteria::Clauses() const { return root_ ? Count(*root_) : 0; }

} // namespace db
