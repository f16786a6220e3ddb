#pragma once

#include "engine/core/World.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace wr::localizationtest {

using test::kFrame;

// Small language tables in a content folder of their own, so a test can break one
// without touching the packaged ones. "localizedText_en" is the default table's name.
class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writeTable("localizedText_en", R"({"items": [
            {"key": "greeting", "value": "Hello"},
            {"key": "two_lines", "value": "Hello~world"},
            {"key": "only_en", "value": "Only in English"}
        ]})");
        writeTable("localizedText_fr", R"({"items": [
            {"key": "greeting", "value": "Bonjour"},
            {"key": "two_lines", "value": "Bonjour~le monde"}
        ]})");
    }

    void writeTable(const std::string& name, const std::string& text) {
        content_.write("localization/" + name + ".json", text);
    }

    // A world reading this folder; what its log writes from its first line on is kept in
    // logged(), until the next world is made.
    std::unique_ptr<World> makeWorld() {
        WorldSettings settings;
        settings.contentDir = content_.path();
        return std::make_unique<World>(settings, [this](Log& log) { logged_.emplace(log); });
    }

    // The newest world's log.
    test::LogCapture& logged() {
        if (!logged_) throw std::logic_error("no world has been made to log anything");
        return *logged_;
    }

private:
    test::TempFolder content_{"localization"};
    std::optional<test::LogCapture> logged_;
};

} // namespace wr::localizationtest
