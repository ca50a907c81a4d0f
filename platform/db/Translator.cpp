#include "platform/db/Translator.h"

namespace db {

const ColumnInfo* TableInfo::Find(std::string_view column, int* index) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (tsql::EqualsNoCase(columns[i].name, column)) {
            if (index) *index = int(i);
            return &columns[i];
        }
    }
    return nullptr;
}

namespace tsql {

Translator::Translator(SchemaProvider* schema, std::size_t capacity) : schema_(schema), capacity_(capacity) {}

void Translator::Clear()
{
    for (auto& m : byText_) m.clear();
    for (auto& m : byShape_) m.clear();
}

Translation Translator::Translate(std::string_view text, const TranslateOptions& options)
{
    const int k = options.withRowId ? 1 : 0;
    TextMap& texts = byText_[k];
    if (auto it = texts.find(text); it != texts.end()) return it->second;

    Tokenize(text, tokens_);
    Translation tr;
    tr.paramCount = tokens_.paramCount;
    ShapeMap& shapes = byShape_[k];
    auto sh = shapes.find(std::string_view(tokens_.shape));
    if (sh != shapes.end() && sh->second) {
        tr.tmpl = sh->second;
    } else {
        auto tmpl = std::make_shared<const Template>(WriteBatch(text, tokens_, schema_, options));
        if (shapes.size() >= capacity_) shapes.clear();
        shapes[tokens_.shape] = tmpl->valueDependent ? nullptr : tmpl;
        tr.tmpl = std::move(tmpl);
    }
    tr.literals = std::make_shared<const std::vector<Literal>>(std::move(tokens_.literals));
    if (texts.size() >= capacity_) texts.clear();
    texts.emplace(std::string(text), tr);
    return tr;
}

} // namespace tsql
} // namespace db
