// A front end that fails mid-run, for the end-to-end tests only: preloaded
// into vgapoly (LD_PRELOAD), this stands in for libchafa's
// chafa_canvas_print, which the terminal front end calls on its render
// thread for every picture. With VGAPOLY_TEST_FAULT=throw it throws on the
// first call, as a front end's code would on an error it cannot handle; with
// VGAPOLY_TEST_FAULT=abort it aborts, as a library does on a failed
// assertion. Without the variable every call goes to the real function.
// Nothing of this is in vgapoly itself.

#include <dlfcn.h>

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
