#pragma once

namespace wr {

class World;

// A small screen for scenario scripts and manual checks of the language switch: a title,
// a two-line message, one button per language and a settings button that opens a panel
// which starts inactive, all labelled from the language table.
inline constexpr const char* kLocalizationCheckScene = "LanguageCheck";
void registerLocalizationCheckScene(World& world);

} // namespace wr
