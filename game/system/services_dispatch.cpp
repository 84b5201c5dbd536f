// services_dispatch.cpp — hands the system services' dispatch rows to the table.
#include "dispatch.h"
#include "services.h"

void sys3_services_register() {
    dispatch_add_list(sys3_services_dispatch_rows);
}
