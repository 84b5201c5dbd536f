// scenarios_objects.h — the scenarios that meet the object families (scenarios_objects.cpp).
#pragma once

#include <vector>

#include "scenarios.h"

namespace cart {

std::vector<Scenario> object_scenarios();

}   // namespace cart
