#include "platform/winreg/testing/FileWriteCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace winreg::testkit {

namespace fs = std::filesystem;

namespace {

bool SkippedFolder(const std::string& name)
{
    return name == "tests" || name == "testing" || name == "bench" || name.starts_with("build") ||
           name.starts_with(".");
}

bool SourceFile(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".cc" || ext == ".cxx" || ext == ".h" || ext == ".hpp";
}

// The source with its comments blanked (texts kept), and the same with the texts' characters
// blanked too; both keep every line where it was.
std::pair<std::string, std::string> Blanked(const std::string& source)
{
    std::string texts = source, code = source;
    const auto blank = [&](std::size_t i, bool inText) {
        if (source[i] == '\n') return;
        code[i] = ' ';
        if (!inText) texts[i] = ' ';
    };
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            while (i < n && source[i] != '\n') blank(i++, false);
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            const std::size_t end = source.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            while (i < stop) blank(i++, false);
        } else if (c == 'R' && i + 1 < n && source[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(source[i - 1])) || source[i - 1] == '_'))) {
            const std::size_t open = source.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = source.find(close, open);
            const std::size_t stop = end == std::string::npos ? n : end + close.size() - 1;
            for (i = open + 1; i < stop; ++i) blank(i, true);
            ++i;
        } else if (c == '"' || c == '\'') {
            ++i;
            while (i < n && source[i] != c && source[i] != '\n') {
                if (source[i] == '\\' && i + 1 < n) blank(i++, true);
                blank(i++, true);
            }
            ++i;
        } else {
            ++i;
        }
    }
    return {texts, code};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whether fopen's mode, the last text of the call, writes; a mode that is no text counts as writing.
bool ModeWrites(const std::string& textsLine, std::size_t call)
{
    std::size_t depth = 0, at = textsLine.find('(', call);
    std::string last;
    bool any = false;
    for (std::size_t i = at; i < textsLine.size(); ++i) {
        const char c = textsLine[i];
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) break;
        if (c == '"') {
            const std::size_t end = textsLine.find('"', i + 1);
            if (end == std::string::npos) break;
            last = textsLine.substr(i + 1, end - i - 1);
            any = true;
            i = end;
        }
    }
    return !any || last.find_first_of("wa+x") != std::string::npos;
}

// A call on an object (".name(" or "->name("), not the function of that name.
bool MemberCall(const std::string& line, std::size_t at)
{
    while (at > 0 && line[at - 1] == ' ') --at;
    return (at > 0 && line[at - 1] == '.') || (at > 1 && line[at - 2] == '-' && line[at - 1] == '>');
}

struct Pattern
{
    const char* kind;
    const char* hint; // a text the line must hold before the expression is tried
    std::regex expression;
    bool functionOnly = false; // not a member call of that name
};

const std::vector<Pattern>& Patterns()
{
    static const std::vector<Pattern> patterns = [] {
        const auto re = [](const char* e) { return std::regex(e, std::regex::ECMAScript | std::regex::optimize); };
        return std::vector<Pattern>{
            {"ofstream", "ofstream", re(R"(\b(basic_)?ofstream\b)")},
            {"fstream", "fstream", re(R"(\bstd::(basic_)?fstream\b)")},
            {"fopen", "open", re(R"(\b(fopen|freopen|fdopen)\s*\()"), true},
            {"open", "O_", re(R"(\bO_(CREAT|WRONLY|RDWR|TRUNC|APPEND|TMPFILE)\b)")},
            {"open", "creat", re(R"(\bcreat\s*\()"), true},
            {"copy_file", "copy", re(R"(\bcopy_file\b|\b(filesystem|fs)::copy\s*\(|\bQFile::copy\b)")},
            {"QFile", "QFile", re(R"(\bQFile\b(?!::(exists|decodeName|encodeName|permissions|symLinkTarget)\b))")},
            {"QSaveFile", "QSaveFile", re(R"(\bQSaveFile\b)")},
            {"QTemporaryFile", "QTemporaryFile", re(R"(\bQTemporaryFile\b)")},
            {"save", "save", re(R"((\.|->)save\s*\(\s*[^)\s])")},
            {"save", "Writer", re(R"(\b(QImageWriter|QPdfWriter)\b\s*\w*\s*[({]\s*[^&)\s])")},
            {"save", "setOutputFileName", re(R"(\bsetOutputFileName\s*\(\s*[^)\s])")},
            {"rename", "rename", re(R"(\brename(at2?)?\s*\()"), true},
            {"link", "link", re(R"(\b(link|linkat|symlink|symlinkat)\s*\(|\bcreate_(hard_link|symlink|directory_symlink)\s*\()"),
             true},
            {"tmpfile", "t", re(R"(\b(mkstemp|mkostemp|mkstemps|mkostemps|tmpfile)\s*\()"), true},
        };
    }();
    return patterns;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::vector<std::string> ProductSources(const std::string& root)
{
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && SkippedFolder(it->path().filename().string())) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && SourceFile(it->path()))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<FileWrite> FileWritesIn(const std::string& root)
{
    std::vector<FileWrite> found;
    for (const std::string& file : ProductSources(root)) {
        std::ifstream in(fs::path(root) / file, std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), {});
        const auto [texts, code] = Blanked(source);
        const std::vector<std::string> originals = Lines(source), textLines = Lines(texts), codeLines = Lines(code);
        for (std::size_t l = 0; l < codeLines.size(); ++l) {
            const std::string& line = codeLines[l];
            // An include names a header, not a call.
            if (Trimmed(line).starts_with("#")) continue;
            std::set<std::string> kinds;
            for (const Pattern& p : Patterns()) {
                if (line.find(p.hint) == std::string::npos) continue;
                for (auto m = std::sregex_iterator(line.begin(), line.end(), p.expression); m != std::sregex_iterator();
                     ++m) {
                    const std::size_t at = std::size_t(m->position());
                    if (p.functionOnly && MemberCall(line, at)) continue;
                    if (std::string(p.kind) == "fopen" && !ModeWrites(textLines[l], at)) continue;
                    kinds.insert(p.kind);
                }
            }
            for (const std::string& kind : kinds)
                found.push_back({file, int(l + 1), kind, Trimmed(l < originals.size() ? originals[l] : line)});
        }
    }
    return found;
}

std::vector<FileWriteExemption> ReadFileWriteExemptions(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<FileWriteExemption> entries;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string text = Trimmed(line);
        if (text.empty() || text.starts_with("#")) continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (int k = 0; k < 2; ++k) {
            const std::size_t bar = text.find('|', start);
            if (bar == std::string::npos) break;
            parts.push_back(Trimmed(text.substr(start, bar - start)));
            start = bar + 1;
        }
        parts.push_back(Trimmed(text.substr(start)));
        if (parts.size() != 3 || parts[0].empty() || parts[1].empty() || parts[2].empty())
            throw std::runtime_error(path + ", line " + std::to_string(number) + ": not `file | kind | reason`");
        entries.push_back({parts[0], parts[1], parts[2], number});
    }
    return entries;
}

FileWriteFindings CheckFileWrites(const std::string& root, const std::vector<FileWriteExemption>& exemptions)
{
    FileWriteFindings findings;
    std::set<std::pair<std::string, std::string>> used;
    for (FileWrite& write : FileWritesIn(root)) {
        const auto named = std::find_if(exemptions.begin(), exemptions.end(), [&](const FileWriteExemption& e) {
            return e.file == write.file && e.kind == write.kind;
        });
        if (named == exemptions.end())
            findings.unnamed.push_back(std::move(write));
        else
            used.emplace(named->file, named->kind);
    }
    for (const FileWriteExemption& e : exemptions)
        if (!used.count({e.file, e.kind})) findings.unused.push_back(e);
    return findings;
}

} // namespace winreg::testkit
