#pragma once
// The converted form of a policy or receipt number, kept in apolice_no_converted and
// recibo_no_converted and used for every lookup by number: the number in upper case without the
// separators people write in it (" ", ",", ".", "/", "\", "-", "(", ")"). Every writer and every
// lookup converts through this one function, so a number typed in a window and the same number read
// from an insurer's file convert alike.
#include <string>
#include <string_view>

namespace policies {

// Besides the eight separators, every character that shows as a space or shows nothing is taken
// away too: other spaces (no-break, thin, ideographic, ...), line breaks and tabs, control
// characters, the byte-order mark, zero-width and direction marks, the soft hyphen. An invisible
// character in a number only ever comes from where it was copied.
std::string ConvertNumber(std::string_view number);

// Whether ConvertNumber takes the character away.
bool RemovedFromNumber(char32_t cp);

} // namespace policies
