// A test under node sees the environment ctest gives it (the SDL drivers, the test's own settings):
// emscripten otherwise shows the program a fixed, made-up one.
if (typeof process !== 'undefined' && process.env) {
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () { Object.assign(ENV, process.env); });
}
