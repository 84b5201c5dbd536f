// Stand-ins for launcher parts that this console's launcher does not run.
//
// The UI loop calls these on capture events. The settings-block bindings (a host that
// keeps bindings as codes in LauncherSettings) are not offered by this host.
#include "launcher_internal.h"

void model_capture_set_key(LauncherModel*, int) {}
void model_capture_set_pad(LauncherModel*, int) {}
