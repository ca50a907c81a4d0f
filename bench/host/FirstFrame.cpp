// Starts the desktop as lumeno does (the arguments are lumeno's) and ends at its first frame painted
// (mapped first, under a window manager), writing one byte to descriptor 3 then: what the desktop
// start benchmarks time from outside. With --bare it shows an empty window instead, to set beside.
#include "host/Desktop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool drawn = false;
    std::unique_ptr<host::Desktop> desktop;
    std::unique_ptr<ui::Form> bare;
    if (!args.empty() && args[0] == "--bare") {
        bare = std::make_unique<ui::Form>("frmVazia", "Lumeno", ui::Rect{0, 0, 10800, 7200});
        bare->Paint = [&] { drawn = true; };
        ui::Load(*bare);
        bare->Show();
    } else {
        int exitCode = 0;
        desktop = host::Desktop::Start(args, exitCode);
        if (!desktop) return exitCode;
        desktop->Window().AfterFirstPaint([&] { drawn = true; });
    }
    while (!drawn)
        ui::DoEvents();
    // The frame painted is handed to the window system in the same turn: one more makes sure.
    ui::DoEvents();
    const char byte = 1;
    if (write(3, &byte, 1) != 1) return 1;
    // The rest of the program's life is not what is timed.
    _exit(0);
}
