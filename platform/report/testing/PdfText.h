#pragma once
// The text of a printed PDF as pdftotext lays it out: what the tests of printing read back.
#include <cstdio>
#include <string>

namespace report::testkit {

inline std::string PdfText(const std::string& pdf)
{
    std::string out;
    if (FILE* pipe = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

} // namespace report::testkit
