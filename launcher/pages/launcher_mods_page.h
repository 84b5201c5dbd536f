// launcher_mods_page.h — the Mods page (internal).
//
// The page lists and changes the host's mods only through LauncherModel.mod_provider: a
// Features view (features grouped, searched and sorted, with a detail pane of state,
// validation and options) and an Installed packages view (packages, versions, removal
// and package options). Nothing is saved here: PLAY calls the provider's save.
// Features are numbered across packages in provider order: package 0's features first.
#pragma once

#include "launcher_internal.h"
#include "launcher_mods.h"

#include <cstdint>
#include <string>
#include <vector>

// The page body for launcher_page_mods.
void mods_page(LauncherModel* m, const LauncherTheme* t);
void mods_features_view(LauncherModel* m, const LauncherTheme* t);
void mods_packages_view(LauncherModel* m, const LauncherTheme* t);

// True when the provider has the five slots the Features view needs.
bool mods_has_features(const ModProvider* mp);
// Number of features over all packages, and one of them by its provider index (zeroed
// first; false when the provider does not fill it).
int mods_feature_count(const ModProvider* mp);
bool mods_feature_get(const ModProvider* mp, int index, ModFeatureInfo* out);
// An owner file's picker patterns: its text split at every ',', empty pieces dropped,
// nothing trimmed.
std::vector<std::string> mods_split_patterns(const char* text);

bool mods_feature_less(const ModFeatureInfo& a, const ModFeatureInfo& b);
bool mods_feature_matches(const char* query, const ModFeatureInfo& f);
bool mods_package_matches(const char* query, const ModPackageInfo& p);
// Switches every feature to `enable`; on a refusal puts back the ones already switched,
// newest first. Sets the status line either way.
bool mods_set_all_features(LauncherModel* m, bool enable);
// mods_status = the provider's last error, or a general failure text.
void mods_report_failure(LauncherModel* m);

// Integer options: the text read as a signed 64-bit decimal (min when it does not parse
// completely or is out of range), and a value limited to min..max and moved down to the
// step grid counted from min (a step below 1 counts as 1).
std::int64_t mods_integer_parse(const char* text, std::int64_t min);
std::int64_t mods_integer_commit(std::int64_t value, const ModOptionInfo& o);

// One option row and the integer field; true when the value buffer changed.
bool mods_integer_option(const ModOptionInfo& o, char* value, int size);
void mods_feature_option_row(LauncherModel* m, const ModFeatureInfo& f, const ModOptionInfo& o);
void mods_feature_status(LauncherModel* m, const LauncherTheme* t, const ModFeatureInfo& f);
void mods_author_line(const char* text, const ModAuthorLink* links, int count,
                      const LauncherTheme* t);
