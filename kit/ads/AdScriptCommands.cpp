/*
 * Registers one script word whose handler picks the action from the first argument and applies it
 * to two ad networks, fetched from the world at each run. An empty result means the command did
 * its work; other text says why it did not.
 */
#include "kit/ads/AdScriptCommands.h"

#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "kit/ads/StandInAdNetwork.h"

#include <optional>

namespace wr {

namespace {
constexpr const char* kUsage = "usage: ad fill on|off|RATE [first|mediation] | ad finish | ad close";

// The range test is written as a negated "inside 0 to 1", so a NaN is refused too. 0.25 passes
// through, 1.5 gives no value.
std::optional<float> fillRate(const ScriptToken& token) {
    if (token.text == "on") return 1.0f;
    if (token.text == "off") return 0.0f;
    const auto rate = parseScriptNumber(token);
    if (!rate || !(*rate >= 0 && *rate <= 1)) return std::nullopt;
    return static_cast<float>(*rate);
}
} // namespace

void registerAdScriptCommands(ScriptRunner& runner) {
    runner.addCommand("ad", {"ad fill on|off|RATE [first|mediation] | ad finish | ad close", 1, 3},
                      [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
                          StandInAdNetwork& first = r.world().module<StandInAdNetwork>();
                          StandInMediationNetwork& mediation = r.world().module<StandInMediationNetwork>();
                          // Read without a size check, so the handler needs at least one argument.
                          const std::string& word = a[0].text;
                          if (word == "fill" && a.size() >= 2) {
                              const auto rate = fillRate(a[1]);
                              if (!rate) return "usage: ad fill on|off|RATE, RATE from 0 to 1";
                              const bool both = a.size() == 2;
                              // Checked before either rate is written, so a misspelt network name
                              // changes nothing.
                              if (!both && a[2].text != "first" && a[2].text != "mediation") return kUsage;
                              if (both || a[2].text == "first") first.fill.fillRate = *rate;
                              if (both || a[2].text == "mediation") mediation.fill.fillRate = *rate;
                              return {};
                          }
                          // The first network is asked before the mediation one, which is reached
                          // only if the first showed no video.
                          if (word == "finish" && a.size() == 1)
                              return first.finishVideo() || mediation.finishVideo() ? std::string{}
                                                                                    : "no video is being shown";
                          // The chain stops at the first ad that closes, so one command closes one
                          // ad: with a mediation video and the offer wall both up, the offer wall
                          // needs a second command.
                          if (word == "close" && a.size() == 1)
                              return first.closeVideo() || first.closeInterstitial() || mediation.closeVideo() ||
                                             mediation.closeInterstitial() || mediation.closeOfferWall()
                                         ? std::string{}
                                         : "no ad is being shown";
                          return kUsage;
                      });
}

} // namespace wr
