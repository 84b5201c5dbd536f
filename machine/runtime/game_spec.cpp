// game_spec.cpp — the current game description record.
#include "game_spec.h"

const GameSpec game_spec_none{};
const GameSpec* game_spec = &game_spec_none;

void game_spec_set(const GameSpec* spec) {
    game_spec = spec ? spec : &game_spec_none;
}

const char* game_spec_short_id() {
    return game_spec->short_id ? game_spec->short_id : "game";
}

const GameLogAddrs& game_spec_log_addrs() {
    static const GameLogAddrs none{};
    return game_spec->log_addrs ? *game_spec->log_addrs : none;
}
