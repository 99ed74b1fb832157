// Corners as words: what --corners reads.

#include <charconv>
#include <limits>

#include "steps/steps.h"

namespace {

// A whole number, with its sign if it has one: false if it is none, and
// `in_range` false if it is one that a corner's 16 bits cannot hold.
bool ReadCoordinate(std::string_view text, std::int16_t& value, bool& in_range) {
  const bool plus = text.starts_with('+');
  if (plus) text.remove_prefix(1);
  const std::size_t digits = !plus && text.starts_with('-') ? 1 : 0;
  if (text.size() == digits || text[digits] < '0' || text[digits] > '9') return false;
  long long wide = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wide);
  if (end != text.data() + text.size()) return false;
  in_range = error == std::errc() && wide >= std::numeric_limits<std::int16_t>::min() &&
             wide <= std::numeric_limits<std::int16_t>::max();
  if (in_range) value = static_cast<std::int16_t>(wide);
  return true;
}

}  // namespace

std::string ReadCorners(std::string_view text, Corners& corners) {
  corners = Corners{};
  int count = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    const std::string_view word = text.substr(at, end - at);
    at = end;
    if (++count > MOST_CORNERS) continue;  // counted, to say how many there were
    const std::size_t comma = word.find(',');
    Vertex& v = corners.v[count - 1];
    bool x_in = false, y_in = false;
    std::string quoted = "'";
    quoted.append(word).append("'");
    if (comma == std::string_view::npos || !ReadCoordinate(word.substr(0, comma), v.x, x_in) ||
        !ReadCoordinate(word.substr(comma + 1), v.y, y_in)) {
      return quoted + " is no corner: a corner is x,y, two whole numbers and a comma";
    }
    if (!x_in || !y_in) return quoted + " lies outside the corners' range, -32768 to 32767 each way";
  }
  if (count == 0) return "no corners: give them as \"x,y x,y ...\"";
  if (count > MOST_CORNERS) {
    return std::to_string(count) + " corners, and a polygon has at most " + std::to_string(MOST_CORNERS);
  }
  corners.n = count;
  return {};
}
