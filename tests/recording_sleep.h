#pragma once

#include <cstdint>
#include <vector>

// Stands in for the platform's Sleep in the unit tests, so the entry's calls can be counted.
std::vector<std::uint32_t>& recorded_sleeps();
