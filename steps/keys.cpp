/*
 * Reads one key code, joining an extended key's two reads.
 */
#include "steps/keys.h"

#include "pc/dos.h"

namespace steps {

int ReadKeyCode() {
  const int key = pc::ReadKey();
  return key == 0 ? 0x100 | pc::ReadKey() : key;
}

}  // namespace steps
