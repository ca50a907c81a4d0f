#include "common/modControls_Locale.h"

#include "platform/core/Conversions.h"
#include "platform/core/Locale.h"
#include "platform/core/Strings.h"

using namespace core;

namespace modControls {

std::string GetDecimalSeparator() { return Left(Trim(UserLocale().decimal), 1); }

std::string GetLocaleDecimal() { return UserLocale().decimal; }

std::string GetThousandSeparator() { return UserLocale().thousands; }

std::string LocaleNumberText(const std::string& text)
{
    // The separators are read from the platform's locale at each call: a memory read, and tests
    // that switch the locale see the new one at once.
    const bool comma = text.find(',') != std::string::npos;
    const bool point = text.find('.') != std::string::npos;
    if (comma && point) {
        const std::string thousands = GetThousandSeparator();
        return thousands.empty() ? text : Replace(text, thousands, "");
    }
    if (comma || point) {
        const std::string decimal = GetLocaleDecimal();
        return Replace(Replace(text, ".", decimal), ",", decimal);
    }
    return text;
}

bool IsNumericLocale(const Variant& value) { return IsNumeric(Variant(LocaleNumberText(CStr(value)))); }

std::string ReplaceChar(const Variant& value, const std::string& find, const std::string& replacement)
{
    if (Len(find) != 1 || Len(replacement) != 1) return "";
    return Replace(CStr(value), find, replacement);
}

} // namespace modControls
