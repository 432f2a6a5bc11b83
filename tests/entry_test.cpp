// The entry's one decision: no argument, no call; otherwise exactly one call of Sleep.
#include "entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recording_sleep.h"

namespace delay {
namespace {

std::vector<std::uint32_t> sleeps_of(int argument_count, const char* const* arguments) {
  recorded_sleeps().clear();
  delay_entry(argument_count, arguments);
  return recorded_sleeps();
}

TEST(Entry, WithoutArgumentCallsNoSleep) {
  const char* const name_only[] = {"delay", nullptr};
  EXPECT_TRUE(sleeps_of(1, name_only).empty());
  // Some start-ups hand over an empty vector.
  const char* const empty[] = {nullptr};
  EXPECT_TRUE(sleeps_of(0, empty).empty());
}

TEST(Entry, CallsSleepOnceWithTheMillisecondCount) {
  const char* const five[] = {"delay", "5", nullptr};
  EXPECT_EQ(sleeps_of(2, five), std::vector<std::uint32_t>{5000});
  const char* const minus_one[] = {"delay", "-1", nullptr};
  EXPECT_EQ(sleeps_of(2, minus_one), std::vector<std::uint32_t>{4294966296u});
}

TEST(Entry, CallsSleepWithZeroForTextThatIsNoNumber) {
  const char* const no_number[] = {"delay", "x5", nullptr};
  EXPECT_EQ(sleeps_of(2, no_number), std::vector<std::uint32_t>{0});
  const char* const empty_text[] = {"delay", "", nullptr};
  EXPECT_EQ(sleeps_of(2, empty_text), std::vector<std::uint32_t>{0});
}

TEST(Entry, NeverReadsTheArgumentsAfterTheFirst) {
  // Reading argument 2 would dereference null, which the sanitizer build turns into a failure.
  const char* const more[] = {"delay", "5", nullptr, nullptr};
  EXPECT_EQ(sleeps_of(3, more), std::vector<std::uint32_t>{5000});
}

}  // namespace
}  // namespace delay
