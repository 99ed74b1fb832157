#pragma once
// What the terminal front end asks of the terminal before it draws: its
// size, whether two descriptors are the one terminal, and whether it draws
// sixel graphics, in its own answer to a device attributes request.

#include <vector>

#include "frontend/io/keys.h"

namespace frontend {

struct TermSize {
  int columns = 80;
  int rows = 24;
  int pixel_width = 0;  // of the whole window, 0 when the terminal does not say
  int pixel_height = 0;
  bool operator==(const TermSize&) const = default;
};

// The size of the terminal on `fd`; 80 x 24 and no pixels when it does not say.
TermSize QueryTermSize(int fd);

// Whether `a` and `b` are one terminal (a tty and its other names).
bool SameTerminal(int a, int b);

// Whether the terminal draws sixel graphics, in its own answer to the
// primary device attributes request (ESC [ c) written on `out_fd` and read
// from `in_fd` (in raw mode), where attribute 4 says so: its name cannot
// tell, as xterm has them only when it plays a VT340 and keeps TERM=xterm
// all the same. Keys typed before the answer are put in `typed`, in order,
// for the key reader to deliver first; those after it stay in the terminal
// for the key reader to read. A terminal that does not answer within 0.3 s
// is taken to have none (an answer that comes later is a sequence the key
// parser drops); one that has begun to answer is given up to a second in all,
// and `answer_cut` says when even that was not enough: the rest of the
// answer is still to come, for the key reader to drop.
bool AnswersWithSixels(int in_fd, int out_fd, std::vector<KeyInput>& typed, bool& answer_cut);

}  // namespace frontend
