// How the stand-in services answer: later, on the main thread, as the real services do.
#pragma once
#include <functional>

// Runs `fn` `seconds` from now on the current runtime's game clock; at once when no runtime runs.
void RunLater(double seconds, std::function<void()> fn);
