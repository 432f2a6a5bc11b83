// The entry, with a Sleep of the test's own that records its calls: every rule the docs state
// (tests/docs/doc_cases.h) gives exactly its one call, or none; and what the docs cannot show.
#include "entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "doc_cases.h"
#include "sleep.h"

namespace {

std::vector<std::uint32_t>& recorded_sleeps() {
  static std::vector<std::uint32_t> calls;
  return calls;
}

std::vector<std::uint32_t> sleeps_of(int argument_count, const char* const* arguments) {
  recorded_sleeps().clear();
  delay::delay_entry(argument_count, arguments);
  return recorded_sleeps();
}

}  // namespace

// In place of the platform's (on Windows by a name of its own: tests/CMakeLists.txt).
extern "C" void DELAY_SLEEP_CALL Sleep(SleepMilliseconds milliseconds) {
  recorded_sleeps().push_back(static_cast<std::uint32_t>(milliseconds));
}

namespace {

class Documented : public testing::TestWithParam<DocCase> {};

TEST_P(Documented, GivesOneSleepOfTheDocumentedCountOrNone) {
  const DocCase& c = GetParam();
  std::vector<const char*> vector{"delay"};
  for (const std::string& argument : c.arguments) vector.push_back(argument.c_str());
  vector.push_back(nullptr);
  std::vector<std::uint32_t> expected;
  if (c.milliseconds) expected.push_back(*c.milliseconds);
  EXPECT_EQ(sleeps_of(static_cast<int>(vector.size() - 1), vector.data()), expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, Documented, testing::ValuesIn(documented_cases()), DocCaseName());

// The test runs through tests/docs/doc_rules.py, which hands over the cases: none is a fault.
TEST(DocumentedCases, AreHandedOver) { EXPECT_FALSE(documented_cases().empty()); }

TEST(Entry, WithAnEmptyVectorCallsNoSleep) {
  // Some start-ups hand over an empty vector.
  const char* const empty[] = {nullptr};
  EXPECT_TRUE(sleeps_of(0, empty).empty());
}

TEST(Entry, NeverReadsTheArgumentsAfterTheFirst) {
  // Reading argument 2 would dereference null, which the sanitizer build turns into a failure.
  const char* const more[] = {"delay", "5", nullptr, nullptr};
  EXPECT_EQ(sleeps_of(3, more), std::vector<std::uint32_t>{5000});
}

}  // namespace
