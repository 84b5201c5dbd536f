// scenarios_bosses.h — the scenarios that fight the later bosses in their arenas
// (scenarios_bosses.cpp).
#pragma once

#include <vector>

#include "scenarios.h"

namespace cart {

std::vector<Scenario> boss_arena_scenarios();

}   // namespace cart
