// The language-table reader on any text, parsed as the resources parse it.
#include "engine/res/JsonReader.h"
#include "fuzz/FuzzSupport.h"
#include "game/audio_text/LocalizationData.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto json = wr::JsonReader::parse(wr::fuzz::bytes(data, size), problem);
    if (!json) return 0;
    (void)wr::readLocalizationData(*json, problem);
    return 0;
}
