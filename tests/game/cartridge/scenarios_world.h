// scenarios_world.h — the scenarios that meet the platforms, hazards and enemies in the
// ways each allows: ridden, pushed, hit, jumped on, broken, hurt by (scenarios_world.cpp).
#pragma once

#include <vector>

#include "scenarios.h"

namespace cart {

std::vector<Scenario> world_scenarios();

}   // namespace cart
