#include "platform/core/Locale.h"

namespace core {

namespace {
LocaleInfo& Current()
{
    static LocaleInfo locale;
    return locale;
}
} // namespace

const LocaleInfo& UserLocale() { return Current(); }
void SetUserLocale(const LocaleInfo& locale) { Current() = locale; }
void ResetUserLocale() { Current() = LocaleInfo{}; }

ScopedLocale::ScopedLocale(const LocaleInfo& locale) : saved_(UserLocale()) { SetUserLocale(locale); }
ScopedLocale::~ScopedLocale() { SetUserLocale(saved_); }

} // namespace core
