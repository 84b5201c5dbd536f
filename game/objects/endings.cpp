// endings.cpp — the one-instruction endings that object families share: a jump or a branch
// to obj_queue_display or obj_delete. Each body serves every entry of its list in
// endings.h; it changes no register and no field.
#include "objects/endings.h"
#include "kit.h"
#include "objects/obj.h"

using namespace kit;

// $004E88 obj_goto_display_a: queue the object for display and end its frame.
// followed by: untranslated code (the families around each entry)
void obj_goto_display_a() {
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
}

// $004F56 obj_goto_delete: delete the object and end its frame.
// followed by: untranslated code (the families around each entry)
void obj_goto_delete() {
    return jmp(entry::obj_delete, 12);   // JMP     (obj_delete).L
}

// $00567C obj_goto_display_b: the same as obj_goto_display_a by a branch.
// followed by: untranslated code (the families around each entry)
void obj_goto_display_b() {
    return jmp(entry::obj_queue_display, 10);   // BRA.W   obj_queue_display
}

// $0080F6 obj_goto_delete_b: the same as obj_goto_delete by a branch.
// followed by: untranslated code (the families around each entry)
void obj_goto_delete_b() {
    return jmp(entry::obj_delete, 10);   // BRA.W   obj_delete
}
