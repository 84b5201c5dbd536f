// core_dispatch.cpp — registration of the start-up, interrupt and pause routines.
#include "core_dispatch.h"

void sys3_core_register() {
    dispatch_add_list(sys3_core_dispatch_rows);
}
