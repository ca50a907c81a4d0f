// lumeno: the desktop that creates the components' classes, connects them and opens their windows.
#include "host/Desktop.h"
#include "platform/ui/App.h"

int main(int argc, char** argv)
{
    int exitCode = 0;
    auto desktop = host::Desktop::Start(std::vector<std::string>(argv + 1, argv + argc), exitCode);
    if (!desktop) return exitCode;
    ui::RunMessageLoop(desktop->Window());
    desktop->Session().ShutDown();
    return desktop->ExitCode();
}
