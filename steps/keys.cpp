#include "steps/keys.h"

#include "pc/dos.h"

namespace steps {

int ReadKeyCode() {
  const int key = pc::ReadKey();
  return key == 0 ? EXTENDED | pc::ReadKey() : key;
}

}  // namespace steps
