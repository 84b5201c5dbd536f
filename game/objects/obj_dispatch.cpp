// obj_dispatch.cpp — the object system's rows of the dispatch table.
#include "objects/obj.h"

void sys4_core_register() {
    dispatch_add_list(sys4_core_dispatch_rows);
}
