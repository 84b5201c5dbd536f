// Stand-ins for launcher parts that are not live yet or never live for this console.
//
// The UI loop calls these every frame or on capture events. For the Corvane the other
// families' port, pad and camera operations do nothing, and the settings-block bindings
// (a host that keeps bindings as codes in LauncherSettings) are not offered by this host.
#include "launcher_internal.h"

void model_capture_set_key(LauncherModel*, int) {}
void model_capture_set_pad(LauncherModel*, int) {}

void orx_ports_autoassign(LauncherModel*, const LauncherPad*, int) {}
void orx_ports_match_devices(LauncherModel*, const LauncherPad*, int) {}
void orx_binding_set_key_slot(LauncherModel*, int, int, int, int) {}
bool q64_port_is_pad(const LauncherModel*, int) {
    return false;
}
void q64_binding_set(LauncherModel*, int, int, int, int, int) {}
void kvs_camera_key_set(LauncherModel*, int, int) {}
void model_capture_analog_sequence_step(LauncherModel* m) {
    model_capture_end(m);
}
