// family_registry.cpp — the registered console families and the lookup by profile id.
#include "launcher_families.h"
#include "launcher_family.h"
#include "launcher_model.h"
#include "launcher_profiles.h"

#include <cstring>

namespace {

// Keeps the registered console families and one extras record, and picks the family for a model by
// its profile id. The first lookup runs the registration, and neither lookup returns null. Records
// are held by pointer, so they must outlive their use.
constexpr int family_max = 16;
const LauncherFamily* families[family_max];
int family_count = 0;

const LauncherFamily no_family = {};
const LauncherExtras no_extras = {};
const LauncherExtras* extras_record = nullptr;

// The families component is linked into the same library: its records are added on the
// first lookup.
void families_ensure() {
    static bool registered = false;
    if (!registered) {
        // Set before the call, so a lookup made during registration does not start it again.
        registered = true;
        launcher_families_register();
    }
}

bool same_id(const char* a, const char* b) {
    // A null id equals only another null id.
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

}   // namespace

extern const LauncherFamily corvane_family;

void launcher_family_register(const LauncherFamily* family) {
    if (!family) return;
    for (int i = 0; i < family_count; ++i) {
        if (same_id(families[i]->id, family->id)) {
            // A second record with the same id replaces the first in its slot.
            families[i] = family;
            return;
        }
    }
    if (family_count < family_max) families[family_count++] = family;
}

const LauncherFamily* launcher_family_of(const LauncherModel* m) {
    families_ensure();
    const char* id = m && m->profile ? m->profile->id : nullptr;
    if (same_id(id, corvane_family.id)) return &corvane_family;
    const LauncherFamily* generic = nullptr;
    for (int i = 0; i < family_count; ++i) {
        // A family without an id is the fallback; the search goes on, as an exact match wins.
        if (!families[i]->id)
            generic = families[i];
        else if (id && same_id(id, families[i]->id))
            return families[i];
    }
    return generic ? generic : &no_family;
}

void launcher_extras_register(const LauncherExtras* extras) {
    extras_record = extras;
}

const LauncherExtras* launcher_extras() {
    families_ensure();
    return extras_record ? extras_record : &no_extras;
}
