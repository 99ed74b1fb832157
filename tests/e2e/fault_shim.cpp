// Faults made on purpose, for the end-to-end tests only: preloaded
// into vgapoly (LD_PRELOAD), this stands in for libchafa's
// chafa_canvas_print, which the terminal front end calls on its render
// thread for every picture. With VGAPOLY_TEST_FAULT=throw it throws on the
// first call, as a front end's code would on an error it cannot handle; with
// VGAPOLY_TEST_FAULT=abort it aborts, as a library does on a failed
// assertion. Without the variable every call goes to the real function.
// It also stands in for fsync, which a screenshot or a capture calls once
// its bytes are written and before the file takes its name: with
// VGAPOLY_TEST_FAULT=kill-at-fsync the process is killed there, as it may be
// at any moment of a write. Nothing of this is in vgapoly itself.

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" void* chafa_canvas_print(void* canvas, void* term_info) {
  const char* fault = std::getenv("VGAPOLY_TEST_FAULT");
  if (fault && std::strcmp(fault, "throw") == 0) {
    throw std::runtime_error("the picture could not be drawn (test fault)");
  }
  if (fault && std::strcmp(fault, "abort") == 0) std::abort();
  using Print = void* (*)(void*, void*);
  static const Print real = reinterpret_cast<Print>(dlsym(RTLD_NEXT, "chafa_canvas_print"));
  return real(canvas, term_info);
}

extern "C" int fsync(int fd) {
  const char* fault = std::getenv("VGAPOLY_TEST_FAULT");
  if (fault && std::strcmp(fault, "kill-at-fsync") == 0) kill(getpid(), SIGKILL);
  using Sync = int (*)(int);
  static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}
