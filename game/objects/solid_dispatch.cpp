// solid_dispatch.cpp — the rows of solid contact, touch response and hurt in the
// dispatch table.
#include "objects/contact.h"

void sys4_contact_register() {
    dispatch_add_list(sys4_contact_dispatch_rows);
}
