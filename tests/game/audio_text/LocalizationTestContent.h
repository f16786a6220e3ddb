#pragma once

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace wr::localizationtest {

inline constexpr double kFrame = 1.0 / 60;

// Small language tables in a content folder of their own, so a test can break one
// without touching the packaged ones. "localizedText_en" is the default table's name.
class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("wildride-localization-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_ / "localization");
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
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void writeTable(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "localization" / (name + ".json"), std::ios::binary) << text;
    }

    // A world reading this folder, its log lines kept in `lines`.
    std::unique_ptr<World> makeWorld() {
        WorldSettings settings;
        settings.contentDir = dir_;
        return std::make_unique<World>(settings, [this](Log& log) {
            log.messageReceived.add([this](const std::string& line) { lines.push_back(line); });
        });
    }

    int linesContaining(const std::string& part) const {
        int n = 0;
        for (auto& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> lines;

private:
    std::filesystem::path dir_;
};

} // namespace wr::localizationtest
