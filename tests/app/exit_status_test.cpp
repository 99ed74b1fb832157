// The table of exit statuses in docs/using.md says what pc/exit_status.h says, row for row.

#include "pc/exit_status.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct Row {
  std::string status;
  std::string when;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) { *out << "| " << row.status << " | " << row.when << " |"; }

std::string Trimmed(std::string text) {
  std::erase(text, '`');  // the page sets names in code type; the table has them plain
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the table under "## Exit statuses", its heading and rule left out.
std::vector<Row> PageRows() {
  std::ifstream page(VGAPOLY_USING);
  std::vector<Row> rows;
  std::string line;
  bool in_section = false;
  while (std::getline(page, line)) {
    if (line.starts_with("## ")) in_section = line == "## Exit statuses";
    if (!in_section || !line.starts_with("| ")) continue;
    const auto middle = line.find(" | ");
    if (middle == std::string::npos || !line.ends_with(" |")) continue;
    rows.push_back({Trimmed(line.substr(2, middle - 2)), Trimmed(line.substr(middle + 3, line.size() - middle - 5))});
  }
  if (!rows.empty()) rows.erase(rows.begin());  // "| status | when |"
  return rows;
}

TEST(ExitStatusTest, TheUsersTableIsTheProgramsTable) {
  std::vector<Row> table;
  for (const pc::ExitStatus& entry : pc::EXIT_STATUSES) {
    table.push_back({entry.per_signal ? std::to_string(entry.status) + " + n" : std::to_string(entry.status),
                     std::string(entry.when)});
  }
  EXPECT_EQ(PageRows(), table);
}

}  // namespace
