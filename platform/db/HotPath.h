#pragma once
// A function on the path every statement runs through. The linker keeps such functions together, so a
// statement touches few code pages beside the engine's own.
#define LUMENO_HOT [[gnu::hot]]
