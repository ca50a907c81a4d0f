#pragma once
// Text functions with the platform's semantics. Texts are UTF-8; lengths and positions count
// characters (code points), 1-based as the platform counts them.
#include "platform/core/Variant.h"

#include <string>
#include <vector>

namespace core {

long Len(const std::string& s);
std::string Left(const std::string& s, long length);
std::string Right(const std::string& s, long length);
std::string Mid(const std::string& s, long start, long length = -1);
// Replaces characters from start (the Mid statement): never changes the length.
void MidAssign(std::string& s, long start, long length, const std::string& replacement);

// 0 when not found; start counts from 1. Text compare ignores case, accented letters included.
long InStr(long start, const std::string& s, const std::string& find, VbCompareMethod mode = vbBinaryCompare);
long InStr(const std::string& s, const std::string& find, VbCompareMethod mode = vbBinaryCompare);
long InStrRev(const std::string& s, const std::string& find, long start = -1, VbCompareMethod mode = vbBinaryCompare);
std::string Replace(const std::string& s, const std::string& find, const std::string& replacement, long start = 1,
                    long count = -1, VbCompareMethod mode = vbBinaryCompare);

// Blanks (spaces) only.
std::string Trim(const std::string& s);
std::string LTrim(const std::string& s);
std::string RTrim(const std::string& s);
// Accented letters included (ç -> Ç, á -> Á).
std::string UCase(const std::string& s);
std::string LCase(const std::string& s);

std::vector<std::string> Split(const std::string& s, const std::string& delimiter = " ", long limit = -1,
                               VbCompareMethod mode = vbBinaryCompare);
std::string Join(const std::vector<std::string>& parts, const std::string& delimiter = " ");

// Windows-1252 character codes, converted to and from UTF-8 at the edge.
std::string Chr(int code);
int Asc(const std::string& s);
std::string ChrW(int codePoint);
int AscW(const std::string& s);
std::string Space(long n);
std::string String(long n, const std::string& character);
// -1, 0, 1.
int StrComp(const std::string& a, const std::string& b, VbCompareMethod mode = vbBinaryCompare);
std::string StrReverse(const std::string& s);

// The Like operator: ? * # [list] [!list] [a-z]; binary compare by default.
bool Like(const std::string& s, const std::string& pattern, VbCompareMethod mode = vbBinaryCompare);

// Windows-1252 <-> UTF-8 for files and byte-oriented procedures.
std::string Cp1252ToUtf8(const std::string& bytes);
std::string Utf8ToCp1252(const std::string& text);

// Platform constants.
inline const std::string vbCr = "\r";
inline const std::string vbLf = "\n";
inline const std::string vbCrLf = "\r\n";
inline const std::string vbNewLine = "\r\n";
inline const std::string vbTab = "\t";
inline const std::string vbNullString;

} // namespace core
