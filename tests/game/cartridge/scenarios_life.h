// scenarios_life.h — the scenarios of the player's life away from the flat run
// (scenarios_life.cpp).
#pragma once

#include <vector>

#include "scenarios.h"

namespace cart {

std::vector<Scenario> life_scenarios();

}   // namespace cart
