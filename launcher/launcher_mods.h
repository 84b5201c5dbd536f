// launcher_mods.h — the records of the launcher's Mods page.
//
// The launcher knows nothing about mods itself: the page lists and changes the host's mod
// packages, their features and their options through a ModProvider, a table of function
// slots the host fills and hands over in LauncherGameDesc.mod_provider; a null slot stands
// for a service the host does not offer. Every slot gets the provider's context first; an
// info slot zeroes and fills one record and returns 1, or returns 0 and leaves the record
// untouched for an index or id it does not know. Texts in the records are NUL-terminated
// and fit their fixed sizes.
// The Mods page (launcher/pages/mods_page.cpp) zeroes every record before a fill; a field
// the host leaves zero reads as "not given".
#pragma once

#include <cstddef>
#include <cstdint>

// A name in an author line and the address it links to.
struct ModAuthorLink {
    char name[64];
    char address[256];
};

struct ModPackageInfo {
    char id[96];
    char version[32];
    char title[128];
    char author[96];
    ModAuthorLink links[8];
    std::int32_t link_count;
    char description[512];
    char licence[64];
    char source_label[128];
    char source_address[256];
    char warning_text[256];
    std::int32_t enabled;
    std::int32_t option_count;
    std::int32_t removable;
    std::int32_t warning;   // 1: warning_text is shown under the package
};

struct ModFeatureInfo {
    char id[96];
    char package_id[96];
    char version[32];
    char package_title[128];
    char feature_title[128];
    char author[96];
    ModAuthorLink links[8];
    std::int32_t link_count;
    char description[512];
    char source_label[128];
    char source_address[256];
    char group[96];
    char state[256];   // a line on the feature's current state
    std::int32_t enabled;
    std::int32_t option_count;
    std::int32_t warning;         // 1: the state line is a warning
    std::int32_t drives_camera;   // 1: the feature adds 3-D camera input
};

// How the Mods page shows and edits an option; the record keeps it as a 32-bit number, and
// any value but a switch or a choice reads as an integer.
enum ModOptionKind : std::int32_t {
    mod_option_switch = 0,    // "true" or "false", a checkbox
    mod_option_choice = 1,    // one of the provider's choices, a combo
    mod_option_integer = 2,   // a number in minimum..maximum on the step grid
};

struct ModOptionInfo {
    char key[96];
    char label[128];
    char help[512];
    char section[96];
    char value[128];
    char default_value[128];
    ModOptionKind kind;
    std::int64_t minimum;   // integer options: the range and the step grid from minimum
    std::int64_t maximum;
    std::int64_t step;
    std::int32_t choice_count;
    std::int32_t read_only;
};

// The three records cross the library boundary: their layout is fixed.
static_assert(sizeof(ModPackageInfo) == 4148 && offsetof(ModPackageInfo, link_count) == 2912 &&
                  offsetof(ModPackageInfo, enabled) == 4132,
              "ModPackageInfo layout");
static_assert(sizeof(ModFeatureInfo) == 4404 && offsetof(ModFeatureInfo, link_count) == 3136 &&
                  offsetof(ModFeatureInfo, enabled) == 4388,
              "ModFeatureInfo layout");
static_assert(sizeof(ModOptionInfo) == 1128 && offsetof(ModOptionInfo, kind) == 1088 &&
                  offsetof(ModOptionInfo, minimum) == 1096 &&
                  offsetof(ModOptionInfo, choice_count) == 1120,
              "ModOptionInfo layout");

struct ModVersionInfo {
    char name[32];
    std::int32_t current;   // non-zero for the active version
};

// ModValidationMessage.severity; every value but the error's reads as a notice.
enum ModMessageSeverity : std::int32_t {
    mod_message_notice = 0,
    mod_message_error = 2,
};

struct ModValidationMessage {
    ModMessageSeverity severity;
    char resource[192];
    char message[512];
    char first_name[96];
    char second_name[96];
};

struct ModOptionChoice {
    char value[128];
    char label[128];
};

// A file from the user's own copy of a game that a feature needs.
struct ModOwnerFileInfo {
    char id[96];
    char label[128];
    char description[512];
    char path[512];   // the chosen file, empty when none
    char unused_848[512];
    char status[256];        // a line on the file's state, empty: "Not selected"
    char patterns[128];      // comma-separated picker patterns, as "*.bin"
    char picker_desc[128];   // the picker's description of them
    std::int32_t unused_1632;
    std::int32_t verified;   // 1: the host checked the chosen file
};

// The slots in record order. Package slots get the package's record as the page filled
// it; feature and option slots get the feature's package id and feature id.
struct ModProvider {
    void* context;
    int (*package_count)(void* context);
    int (*package_info)(void* context, int index, ModPackageInfo* out);
    // Package-level options (shown when the provider has no features).
    int (*package_option_info)(void* context, const ModPackageInfo* package, int index,
                               ModOptionInfo* out);
    int (*package_option_choice)(void* context, const ModPackageInfo* package,
                                 const ModOptionInfo* option, int index, ModOptionChoice* out);
    // Installed versions and rollback.
    int (*version_count)(void* context, const ModPackageInfo* package);
    int (*version_name)(void* context, const ModPackageInfo* package, int index,
                        ModVersionInfo* out);
    int (*install_package)(void* context, const char* path);
    int (*remove_package)(void* context, const ModPackageInfo* package, const char* version);
    int (*set_package_enabled)(void* context, const ModPackageInfo* package, int enabled);
    int (*select_version)(void* context, const ModPackageInfo* package,
                          const ModVersionInfo* version);
    int (*set_package_option)(void* context, const ModPackageInfo* package,
                              const ModOptionInfo* option, const char* value);
    // PLAY persists the mod settings here, with the chosen ROM path.
    int (*save)(void* context, const char* rom_path);
    const char* (*last_error)(void* context);
    int (*feature_count)(void* context);
    int (*feature_info)(void* context, int index, ModFeatureInfo* out);
    int (*option_info)(void* context, const char* package_id, const char* feature_id, int index,
                       ModOptionInfo* out);
    int (*option_choice)(void* context, const char* package_id, const char* feature_id,
                         const ModOptionInfo* option, int index, ModOptionChoice* out);
    int (*set_feature_enabled)(void* context, const char* package_id, const char* feature_id,
                               int enabled);
    int (*set_option)(void* context, const char* package_id, const char* feature_id,
                      const ModOptionInfo* option, const char* value);
    int (*validation_count)(void* context, const char* package_id, const char* feature_id);
    int (*validation_message)(void* context, const char* package_id, const char* feature_id,
                              int index, ModValidationMessage* out);
    const char* package_ext;    // file name ending of installable packages
    const char* package_desc;   // their description in the file picker
    // Non-zero when the installed mods may be used for a netplay match (null: no check).
    int (*netplay_check)(void* context, const char* rom_path);
    // Owner files a feature needs; set_owner_file checks and takes the chosen path.
    int (*owner_file_count)(void* context, const char* package_id, const ModFeatureInfo* feature);
    int (*owner_file_info)(void* context, const char* package_id, const ModFeatureInfo* feature,
                           int index, ModOwnerFileInfo* out);
    int (*set_owner_file)(void* context, const char* package_id, const ModFeatureInfo* feature,
                          const ModOwnerFileInfo* file, const char* path);
};
