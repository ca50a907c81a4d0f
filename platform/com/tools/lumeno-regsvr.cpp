// lumeno-regsvr: writes a component library's classes into the registry under $LUMENO_HOME.
//
//   lumeno-regsvr [-u] [-q] LIBRARY.so
//
// -u removes them; -q prints nothing on success.
#include "platform/com/ClassRegistry.h"
#include "platform/winreg/Registry.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    bool unregister = false, quiet = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-u" || a == "/u")
            unregister = true;
        else if (a == "-q" || a == "/s")
            quiet = true;
        else if (library.empty())
            library = a;
        else
            library.clear(), i = argc;
    }
    if (library.empty()) {
        std::cerr << "Utilização: lumeno-regsvr [-u] [-q] BIBLIOTECA.so\n";
        return 2;
    }
    std::string message;
    if (unregister) {
        if (!com::UnregisterServer(library, &message)) {
            std::cerr << "lumeno-regsvr: " << message << "\n";
            return 1;
        }
        if (!quiet) std::cout << "Classes de " << library << " retiradas do registo.\n";
        return 0;
    }
    std::vector<com::ClassInfo> classes;
    if (!com::RegisterServer(library, &message, &classes)) {
        std::cerr << "lumeno-regsvr: " << message << "\n";
        return 1;
    }
    if (!quiet) {
        for (const auto& c : classes) std::cout << c.progId << " " << c.clsid << "\n";
        std::cout << "Registado em " << winreg::HivePath() << "\n";
    }
    return 0;
}
