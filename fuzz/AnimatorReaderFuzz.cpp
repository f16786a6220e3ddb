// The animator controller reader on any text, parsed as the resources parse it.
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/base/Log.h"
#include "engine/res/JsonReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto json = wr::JsonReader::parse(wr::fuzz::bytes(data, size), problem);
    if (!json) return 0;
    wr::Log log;
    (void)wr::AnimatorControllerReader::read(*json, "anim/fuzz", log);
    return 0;
}
