/*
 * Builds the overlay as a flat list of UI items, from back to front: the dimming quad, the panel,
 * the title, then two texts for each line. The lines are gathered first because their count sets
 * the panel's height. Nothing is kept between calls.
 */
#include "engine/render/HelpOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wr {

std::vector<UiItem> helpOverlayItems(const std::vector<ControlShortcut>& shortcuts, Vec2 screenSize) {
    std::vector<std::pair<std::string, std::string>> lines{{"W A S D / arrows", "steer"}};
    for (const ControlShortcut& s : shortcuts) lines.emplace_back(keyNames(s), s.description + "  (" + s.control + ")");
    lines.emplace_back("Mouse / touch", "press and drag the on-screen controls");
    lines.emplace_back("F1", "show or hide this list");

    // At 1280 by 720 the text is 20 pixels, a row 30 and the panel 800 wide; the floor of 10 keeps
    // text legible on small screens.
    const float pixels = std::max(std::round(screenSize.y / 36.0f), 10.0f);
    const float lineHeight = std::round(pixels * 1.5f);
    const float width = std::min(screenSize.x * 0.9f, pixels * 40.0f);
    // The two extra rows are the title's and an empty one at the bottom: 8 lines make 10 rows, 300
    // pixels.
    const float height = lineHeight * static_cast<float>(lines.size() + 2);
    const Rect panel{std::round((screenSize.x - width) * 0.5f), std::round((screenSize.y - height) * 0.5f),
                     std::round(width), height};

    std::vector<UiItem> items;
    UiItem dim;
    dim.color = {0, 0, 0, 0.45f};
    appendQuad(dim.triangles, {0, 0, screenSize.x, screenSize.y});
    items.push_back(std::move(dim));
    UiItem back;
    back.color = {0.08f, 0.1f, 0.12f, 0.9f};
    appendQuad(back.triangles, panel);
    items.push_back(std::move(back));

    auto text = [&](std::string s, Rect r, TextAnchor a, Color c) {
        UiItem t;
        t.kind = UiItem::Kind::Text;
        t.text = std::move(s);
        t.pixelSize = static_cast<int>(pixels);
        t.rect = r;
        t.alignment = a;
        t.color = c;
        items.push_back(std::move(t));
    };
    const float margin = pixels;
    // Y grows upwards, so rows start under the panel's top edge and step down by subtraction.
    float top = panel.y + panel.height - lineHeight;
    text("Keys", {panel.x, top, panel.width, lineHeight}, TextAnchor::MiddleCenter, {1, 0.85f, 0.4f, 1});
    const float keyColumn = panel.width * 0.32f;
    for (const auto& [keys, what] : lines) {
        top -= lineHeight;
        text(keys, {panel.x + margin, top, keyColumn - margin, lineHeight}, TextAnchor::MiddleLeft, Color::white());
        // The width leaves one margin at the right: in an 800 pixel panel with 20 pixel text, 800
        // - 256 - 20 = 524.
        text(what, {panel.x + keyColumn, top, panel.width - keyColumn - margin, lineHeight}, TextAnchor::MiddleLeft,
             {0.85f, 0.85f, 0.85f, 1});
    }
    return items;
}

} // namespace wr
