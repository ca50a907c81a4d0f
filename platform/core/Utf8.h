#pragma once
// UTF-8 helpers shared by the text functions, the conversions and Format.
#include <string>
#include <string_view>

namespace core::utf8 {

// Code points of a UTF-8 text; a byte that does not start a valid sequence is read as its
// Windows-1252 character, so texts read from old files still count one character per byte.
std::u32string Decode(std::string_view text);
// Reads the character at byte i into cp; returns its length in bytes.
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& cp);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t cp);

// Case mapping of Latin letters, accented ones included (ç <-> Ç, á <-> Á, œ <-> Œ).
char32_t ToUpper(char32_t cp);
char32_t ToLower(char32_t cp);
// Letter without its accent (á -> a, Ç -> C), for ordering under text compare.
char32_t BaseLetter(char32_t cp);

// Windows-1252 code of a byte and back; -1 when the character has no code there.
char32_t FromCp1252(unsigned char code);
int ToCp1252(char32_t cp);

// True when every byte belongs to a well-formed sequence: decoding then encoding gives the text back.
bool IsValid(std::string_view text);
// Character (code point) count of a UTF-8 text.
long Length(std::string_view text);
// Byte offset of the character at 0-based index chars (text.size() when past the end).
std::size_t ByteOffset(std::string_view text, long chars);

} // namespace core::utf8
