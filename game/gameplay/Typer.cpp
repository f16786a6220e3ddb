#include "game/gameplay/Typer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(Typer, op("showObjective", &Typer::showObjective))

namespace {
// Bytes in the UTF-8 sequence that starts with `lead`, so localized texts are typed a
// whole character at a time; a stray continuation byte counts as one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
} // namespace

void Typer::showObjective(std::string words) {
    words_ = std::move(words);
    stopRoutine(typing_);
    typing_ = startRoutine(typeWords());
}

Routine Typer::typeWords() {
    Text* shown = gameObject().getComponent<Text>();
    if (!shown) {
        if (!reportedNoText_) log().write("Typer on " + gameObject().path() + " has no Text to type into");
        reportedNoText_ = true;
        co_return;
    }
    const Ref<Text> text(shown);
    // A copy, so the routine types what it was started with even if words_ is rewritten.
    const std::string words = words_;
    std::string buffer;
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(words[at])), words.size() - at);
        buffer.append(words, at, length);
        at += length;
        if (Text* t = text.get()) t->text = buffer;
        co_await WaitSeconds{kSecondsPerCharacter};
        if (buffer.size() == words.size()) finishTyping();
    }
}

void Typer::finishTyping() {
    if (auto* audio = gameObject().getComponent<AudioSource>()) audio->stop();
    typingFinished();
}

} // namespace wr
