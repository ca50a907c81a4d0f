#include "host/testing/Readme.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace host::testing {

std::vector<std::vector<std::string>> ReadmeCommands(const std::string& item)
{
    std::ifstream in(LUMENO_README);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t start = text.find("\n- " + item);
    if (start == std::string::npos) return {};
    const std::string lines = text.substr(start, text.find("\n- ", start + 1) - start);
    std::vector<std::vector<std::string>> out;
    for (std::size_t open = lines.find('`'); open != std::string::npos;) {
        const std::size_t close = lines.find('`', open + 1);
        if (close == std::string::npos) break;
        std::istringstream code(lines.substr(open + 1, close - open - 1));
        std::vector<std::string> words;
        for (std::string w; code >> w;) words.push_back(w);
        if (!words.empty() && (words[0] == "lumeno" || words[0] == "lumeno-server" || words[0] == "psql"))
            out.push_back(words);
        open = lines.find('`', close + 1);
    }
    return out;
}

std::vector<std::vector<std::string>> ReadmeUpgradeCommands() { return ReadmeCommands("Upgrading:"); }

} // namespace host::testing
