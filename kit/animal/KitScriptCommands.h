#pragma once

namespace wr {

class ScriptRunner;

// Acting as the player in scenario scripts: `axis`, `mount`, `dismount`, `kill`,
// `damage`, `teleport` and `expect count`, with the selectors `player`, `partner`,
// `animal:KIND` and `animals:KIND` besides the runner's own (see docs/scripting.md).
void registerKitScriptCommands(ScriptRunner& runner);

} // namespace wr
