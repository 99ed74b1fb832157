#include "tests/program/steps_run.h"

#include <algorithm>
#include <cstring>
#include <regex>

#include "pc/font.h"
#include "pc/status_port.h"
#include "steps/text.h"

namespace steps_test {

void Recorder::Console(std::string_view cp437) {
  text += cp437;
  for (std::size_t end; (end = text.find('\n', told_)) != std::string::npos; told_ = end + 1) {
    if (on_line) on_line(text.substr(told_, end - told_));
  }
}

std::vector<std::string> Recorder::Lines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// 449 scan lines a frame at the modelled refresh.
Bench::Bench(bool mouse) {
  clock.monotonic = [this] { return ++line / 449 / pc::REFRESH_HZ; };
  scope.machine.PlugMouse(mouse);
}

void Bench::Push(int key) {
  if (key >= 0x100) {
    const std::uint8_t codes[] = {0, static_cast<std::uint8_t>(key & 0xFF)};
    scope.machine.PushKey(codes);
  } else {
    scope.machine.PushKey(static_cast<std::uint8_t>(key));
  }
}

void Bench::Script(std::vector<int> keys, int then_key) {
  recorder.on_wait = [this, keys = std::move(keys), then_key, next = std::size_t{0}]() mutable {
    if (scope.machine.KeyWaiting() != 0) return;
    if (next < keys.size()) {
      Push(keys[next++]);
    } else if (then_key != 0) {
      Push(then_key);
    } else {
      scope.machine.EndInput();
    }
  };
}

Run RunSteps(const Corners& yours, const std::vector<int>& keys, int then_key) {
  Bench bench;
  bench.Script(keys, then_key);
  StepsMain(yours);
  return {bench.recorder.Lines(), bench.recorder.waits};
}

std::vector<std::string> WalkLines(const std::vector<std::string>& lines) {
  const auto start = std::find(lines.begin(), lines.end(), "Press a key to begin.");
  const auto end = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("That was the fill"); });
  if (start == lines.end() || end < start) return {};
  return {start + 1, end};
}

Told Parse(const std::string& line) {
  static const std::regex row(R"( *(\d+)\| *(\S+) +(\S+))");
  Told told;
  auto begin = std::sregex_iterator(line.begin(), line.end(), row);
  told.caption = begin == std::sregex_iterator() ? line : line.substr(0, begin->position());
  // The caption ends where the table begins, after the spaces that stood the first row in its place.
  told.caption.erase(told.caption.find_last_not_of(' ') + 1);
  const auto value = [](const std::string& s) {
    return s == "-" ? EDGE_UNSET : static_cast<std::int16_t>(std::stoi(s));
  };
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    told.table.push_back({std::stoi((*it)[1]), {value((*it)[2]), value((*it)[3])}});
  }
  return told;
}

std::string ScreenRow(const pc::ScreenState& screen, int row) {
  std::string text;
  if (screen.mode == pc::MODE_TEXT) {
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) {
      text += static_cast<char>(screen.text[row * pc::TEXT_COLUMNS + column] & 0xFF);
    }
    return text;
  }
  for (int column = 0; column < pc::FRAME_WIDTH / 8; ++column) {
    std::uint8_t glyph[8] = {};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (screen.frame[(row * 8 + y) * pc::FRAME_WIDTH + column * 8 + x] != 0) glyph[y] |= 0x80 >> x;
      }
    }
    char c = '?';
    for (int code = ' '; code < 127; ++code) {
      if (std::memcmp(glyph, pc::FONT_8X8[code], 8) == 0) {
        c = static_cast<char>(code);
        break;
      }
    }
    text += c;
  }
  return text;
}

std::string CaptionShown(const pc::ScreenState& screen, const std::string& caption) {
  const int across = screen.mode == pc::MODE_TEXT ? pc::TEXT_COLUMNS : pc::FRAME_WIDTH / 8;
  const int top = steps::CaptionTop(steps::WrapCaption(caption, across), across);
  std::string shown;
  for (int row = top; row < 24; ++row) {
    std::string text = ScreenRow(screen, row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) continue;
    if (!shown.empty()) shown += ' ';
    shown += text;
  }
  return shown;
}

}  // namespace steps_test
