#include "kit/ads/AdScriptCommands.h"

#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "kit/ads/StandInAdNetwork.h"

namespace wr {

void registerAdScriptCommands(ScriptRunner& runner) {
    runner.addCommand("ad", {"ad fill on|off|RATE | ad finish | ad close", 1, 2},
                      [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
                          StandInAdNetwork& network = r.world().module<StandInAdNetwork>();
                          const std::string& word = a[0].text;
                          if (word == "fill" && a.size() == 2) {
                              if (a[1].text == "on") {
                                  network.fill.fillRate = 1;
                              } else if (a[1].text == "off") {
                                  network.fill.fillRate = 0;
                              } else {
                                  const auto rate = parseScriptNumber(a[1]);
                                  if (!rate || !(*rate >= 0 && *rate <= 1))
                                      return "usage: ad fill on|off|RATE, RATE from 0 to 1";
                                  network.fill.fillRate = static_cast<float>(*rate);
                              }
                              return {};
                          }
                          if (word == "finish" && a.size() == 1)
                              return network.finishVideo() ? std::string{} : "no video is being shown";
                          if (word == "close" && a.size() == 1)
                              return network.closeVideo() || network.closeInterstitial() ? std::string{}
                                                                                         : "no ad is being shown";
                          return "usage: ad fill on|off|RATE | ad finish | ad close";
                      });
}

} // namespace wr
