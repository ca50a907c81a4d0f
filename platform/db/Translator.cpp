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
    if (auto it = texts.find(text); it != texts.end())
        return Translation{it->second.tmpl, &it->second.literals, it->second.paramCount};

    ScanShape(text, tokens_);
    ShapeMap& shapes = byShape_[k];
    auto sh = shapes.find(std::string_view(tokens_.shape));
    if (sh != shapes.end() && sh->second) {
        // Known shape, new values: nothing to build, and the text is not kept (its values rarely repeat).
        return Translation{sh->second, &tokens_.literals, tokens_.paramCount};
    }
    Tokenize(text, tokens_);
    auto tmpl = std::make_shared<const Template>(WriteBatch(text, tokens_, schema_, options));
    if (shapes.size() >= capacity_) shapes.clear();
    shapes[tokens_.shape] = tmpl->valueDependent ? nullptr : tmpl;
    if (texts.size() >= capacity_) texts.clear();
    Entry& e = texts[std::string(text)];
    e.tmpl = std::move(tmpl);
    e.literals = tokens_.literals;
    e.paramCount = tokens_.paramCount;
    return Translation{e.tmpl, &e.literals, e.paramCount};
}

} // namespace tsql
} // namespace db
