// The process id of a test under node. Emscripten's libc answers 42 in every process, and the tests
// name their temporary folders by process id, so parallel test processes would share one folder.
#include <emscripten.h>
#include <sys/types.h>

EM_JS(int, NodeProcessId, (), { return process.pid; });

extern "C" pid_t getpid(void) { return NodeProcessId(); }
