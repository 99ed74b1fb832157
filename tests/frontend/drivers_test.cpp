// Choosing a front end from a table of drivers: by name, or for "auto" the
// first that starts, with the reasons of those that could not said when none does.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "frontend/frontend.h"

namespace frontend {
namespace {

class Started : public FrontEnd {
 public:
  explicit Started(std::string name) : name(std::move(name)) {}
  void Start(pc::Machine&) override {}
  void Stop() override {}
  const std::string name;
};

std::unique_ptr<FrontEnd> NoServer(const Options&, std::string& why_not) {
  why_not = "no display server";
  return nullptr;
}
std::unique_ptr<FrontEnd> NoTerminal(const Options&, std::string& why_not) {
  why_not = "standard output is not a terminal";
  return nullptr;
}
std::unique_ptr<FrontEnd> Quiet(const Options&, std::string&) { return std::make_unique<Started>("quiet"); }

constexpr Driver WINDOW{"window", "", "", NoServer};
constexpr Driver TERMINAL{"terminal", "", "", NoTerminal};
constexpr Driver QUIET{"quiet", "", "", Quiet};
constexpr std::array<const Driver*, 3> ALL = {&WINDOW, &TERMINAL, &QUIET};
constexpr std::array<const Driver*, 2> NONE_STARTS = {&WINDOW, &TERMINAL};

std::string Chosen(std::span<const Driver* const> drivers, const std::string& display, std::string& error) {
  Options options;
  options.display = display;
  auto front_end = ChooseFrom(drivers, options, error);
  return front_end ? static_cast<Started&>(*front_end).name : "";
}

TEST(Drivers, AutoTakesTheFirstThatStartsAndSaysNothing) {
  std::string error;
  EXPECT_EQ(Chosen(ALL, "auto", error), "quiet");
  EXPECT_EQ(error, "");
}

TEST(Drivers, AutoSaysWhyEachOneTriedCouldNotStart) {
  std::string error;
  EXPECT_EQ(Chosen(NONE_STARTS, "auto", error), "");
  EXPECT_EQ(error, "no display could start: window: no display server; terminal: standard output is not a terminal");
}

TEST(Drivers, ANamedOneThatCannotStartSaysWhyAndNoOtherIsTried) {
  std::string error;
  EXPECT_EQ(Chosen(ALL, "terminal", error), "");
  EXPECT_EQ(error, "cannot use --display=terminal: standard output is not a terminal");
  EXPECT_EQ(Chosen(ALL, "quiet", error), "quiet");
}

TEST(Drivers, AnUnknownNameListsWhatTheBuildHas) {
  std::string error;
  EXPECT_EQ(Chosen(ALL, "teletype", error), "");
  EXPECT_EQ(error, "unknown display 'teletype' (this build has: auto, window, terminal, quiet)");
}

// The build's own table: every driver named once, none called "auto", and
// the one that needs nothing of its surroundings last, so "auto" always ends somewhere.
TEST(Drivers, TheBuildsTableEndsWithNone) {
  const auto drivers = Drivers();
  ASSERT_FALSE(drivers.empty());
  EXPECT_STREQ(drivers.back()->name, "none");
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    EXPECT_STRNE(drivers[i]->name, AUTO);
    EXPECT_NE(std::string(drivers[i]->about), "") << drivers[i]->name;
    for (std::size_t j = 0; j < i; ++j) EXPECT_STRNE(drivers[i]->name, drivers[j]->name);
  }
}

// The build makes the table from the front ends it has, in the order "auto"
// tries them: the window where one can be built, the terminal, then none.
TEST(Drivers, TheBuildsTableIsInTheOrderAutoTriesThem) {
  std::vector<std::string> names;
  for (const Driver* driver : Drivers()) names.emplace_back(driver->name);
#if VGAPOLY_WITH_WINDOW
  EXPECT_EQ(names, (std::vector<std::string>{"window", "terminal", "none"}));
#else
  EXPECT_EQ(names, (std::vector<std::string>{"terminal", "none"}));
#endif
}

}  // namespace
}  // namespace frontend
