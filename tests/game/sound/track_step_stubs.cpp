// track_step_stubs.cpp — the frame update's tests see the track steps and the PSG silence
// as recorder stand-ins, so that a pass tells the order and class in which tracks are stepped
// without running their data. The steps themselves are tested in test_game_sound_tracks.
#include "sound_fixture.h"
#include "stand_in.h"

using namespace sound_test;

GAME_STAND_IN(snd_update_dac_track, record_call)
GAME_STAND_IN(snd_update_fm_track, record_call)
GAME_STAND_IN(snd_update_psg_track, record_call)
GAME_STAND_IN(snd_psg_silence_all, record_call)

// The frame update's tempo and fade steps are neighbours recorded like the others.
GAME_STAND_IN(snd_tempo_step, record_call)
GAME_STAND_IN(snd_fade_out_step, record_call)
GAME_STAND_IN(snd_fade_in_step, record_call)
