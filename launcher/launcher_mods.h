// launcher_mods.h — the records of the launcher's Mods page.
//
// The launcher knows nothing about mods itself: the page lists and changes the host's mod
// packages, their features and their options through a ModProvider, a table of function
// slots the host fills and hands over in LauncherGameDesc.mod_provider; a null slot stands
// for a service the host does not offer. Every slot gets the provider's context first; an
// info slot zeroes and fills one record and returns 1, or returns 0 and leaves the record
// untouched for an index or id it does not know. Texts in the records are NUL-terminated
// and fit their fixed sizes.
// Not here: the page itself; this build's launcher keeps the provider in its model and
// does not draw the page yet.
#pragma once

#include <cstddef>
#include <cstdint>

struct ModPackageInfo {
    char id[96];
    char version[32];
    char title[128];
    char author[96];
    char description[512];
    char licence[64];
    std::int32_t enabled;
    std::int32_t builtin;   // 1: shipped with the program, cannot be removed
};

struct ModFeatureInfo {
    char id[96];
    char package_id[96];
    char version[32];
    char package_title[128];
    char feature_title[128];
    char author[96];
    char description[512];
    char group[96];
    char state[256];   // a line on the feature's current state
    std::int32_t enabled;
    std::int32_t builtin;   // 1: shipped with the program
};

struct ModOptionInfo {
    char key[96];
    char label[128];
    char help[512];
    char value[128];
    char default_value[128];
    std::int32_t kind;      // 1 = choice
    std::int32_t visible;   // 1: shown on the page
    std::int32_t choice_count;
};

struct ModOptionChoice {
    char value[128];
    char label[128];
};

struct ModProvider {
    void* context;
    int (*package_count)(void* context);
    int (*package_info)(void* context, int index, ModPackageInfo* out);
    int (*version_count)(void* context, const char* package_id);
    int (*version_name)(void* context, const char* package_id, int index, char* out,
                        std::size_t size);
    int (*install_package)(void* context, const char* path);
    int (*remove_package)(void* context, const char* package_id);
    int (*set_package_enabled)(void* context, const char* package_id, int enabled);
    int (*select_version)(void* context, const char* package_id, const char* version);
    int (*feature_count)(void* context, const char* package_id);
    int (*feature_info)(void* context, const char* package_id, int index, ModFeatureInfo* out);
    int (*option_info)(void* context, const char* package_id, const char* feature_id, int index,
                       ModOptionInfo* out);
    int (*option_choice)(void* context, const char* package_id, const char* feature_id,
                         const char* option_key, int index, ModOptionChoice* out);
    int (*set_feature_enabled)(void* context, const char* package_id, const char* feature_id,
                               int enabled);
    int (*set_option)(void* context, const char* package_id, const char* feature_id,
                      const char* option_key, const char* value);
    int (*validation_count)(void* context);
    const char* (*validation_message)(void* context, int index);
    int (*save)(void* context);
    const char* (*last_error)(void* context);
    const char* package_ext;    // file name ending of installable packages
    const char* package_desc;   // their description in the file picker
};
