/*
 * Checks how a clip turns a time into transform values. A curve interpolates between its keys, the
 * wrap mode maps elapsed time into the clip, and apply() writes the result to a transform. The
 * last two tests read clips from JSON, one with fields left to their defaults and one with faults
 * that must be reported with their place.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/core/World.h"
#include "engine/res/JsonReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace wr {
namespace {

// A two-second clip that rises to y 4 at 1 s and comes down at z 8 at 2 s, so each half moves
// differently and a wrong time shows in the position.
AnimationClip bounce(WrapMode wrap) {
    AnimationClip clip;
    clip.name = "Bounce";
    clip.length = 2;
    clip.wrapMode = wrap;
    clip.curves.push_back({TransformCurve::Property::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 4, 0}}, {2, {0, 0, 8}}}});
    return clip;
}

TEST(TransformCurve, InterpolatesLinearlyBetweenKeysAndHoldsTheEnds) {
    const TransformCurve curve{TransformCurve::Property::LocalScale, {{0.5f, {1, 1, 1}}, {1.5f, {3, 1, 2}}}};
    struct Case {
        float time;
        Vec3 expected;
    };
    // The keys are at 0.5 and 1.5, so time 1 is halfway and gives (2, 1, 1.5). Times 0 and 9 lie
    // outside them and take the first and last value.
    for (Case c : {Case{0, {1, 1, 1}}, Case{0.5f, {1, 1, 1}}, Case{1, {2, 1, 1.5f}}, Case{1.5f, {3, 1, 2}},
                   Case{9, {3, 1, 2}}}) {
        SCOPED_TRACE(c.time);
        EXPECT_TRUE(approxEqual(curve.sample(c.time), c.expected));
    }
}

TEST(AnimationClip, WrapModeDecidesWhereTimePastTheEndLands) {
    struct Case {
        WrapMode wrap;
        float time;
        float expected;
    };
    // The clip lasts 2 s. Loop takes off whole lengths, so 4.25 lands on 0.25. PingPong repeats
    // after 4 s and runs backwards in the second half, so 2.5 lands on 4 - 2.5 = 1.5 and 4.5 on
    // 0.5.
    const Case cases[] = {
        {WrapMode::Once, 0.5f, 0.5f},     {WrapMode::Once, 3, 2},         {WrapMode::ClampForever, 5, 2},
        {WrapMode::Loop, 2.5f, 0.5f},     {WrapMode::Loop, 4.25f, 0.25f}, {WrapMode::PingPong, 2.5f, 1.5f},
        {WrapMode::PingPong, 4.5f, 0.5f}, {WrapMode::PingPong, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.wrap)) + " at " + std::to_string(c.time));
        EXPECT_NEAR(bounce(c.wrap).localTime(c.time), c.expected, 1e-5);
    }
}

TEST(AnimationClip, DrivesOnlyTheCurvedPropertiesOfTheTransform) {
    World world;
    GameObject& object = world.createObject("Ball");
    // A scale other than the default, so that a stray write by apply() would show.
    object.transform().setLocalScale({2, 2, 2});
    // Time 1.5 is halfway between (0, 4, 0) and (0, 0, 8), hence (0, 2, 4).
    bounce(WrapMode::Once).apply(object.transform(), 1.5f);
    EXPECT_TRUE(approxEqual(object.transform().localPosition(), {0, 2, 4}));
    EXPECT_EQ(object.transform().localScale(), (Vec3{2, 2, 2}));
}

TEST(AnimationClip, ReadsFromJsonWithDefaults) {
    JsonReader reader;
    const auto clip = AnimationClip::fromJson(nlohmann::json::parse(R"({"name": "Pulse", "wrapMode": "pingPong",
            "curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]},
                                                           {"time": 0.8, "value": [2, 2, 2]}]}]})"),
                                              "clip", reader);
    ASSERT_TRUE(clip) << reader.problem();
    EXPECT_EQ(clip->name, "Pulse");
    EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip->length, 0.8f) << "the length defaults to the last key";
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].property, TransformCurve::Property::LocalScale);
}

TEST(AnimationClip, BadJsonNamesThePlaceAtFault) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Each expected path starts with "clip", the name passed to fromJson, and counts array entries
    // from 0.
    const Case cases[] = {
        {R"({"wrapMode": "sometimes"})", "clip.wrapMode: unknown wrap mode \"sometimes\""},
        {R"({"length": "long"})", "clip.length: expected a number"},
        {R"({"length": 0})", "clip.length: must be more than 0 seconds"},
        {R"({"curves": [{"property": "colour", "keys": []}]})", "clip.curves[0].property: unknown property \"colour\""},
        {R"({"curves": [{"property": "localScale", "keys": []}]})",
         "clip.curves[0].keys: a curve needs at least one key"},
        {R"({"curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 2]}]}]})",
         "clip.curves[0].keys[0].value: expected three numbers"},
        {R"({"curves": [{"property": "localScale", "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 1, 1]}]}]})",
         "clip.curves[0].keys[1].time: key times must be 0 or more and ascending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh reader for each case, so a problem left by an earlier one cannot satisfy the
        // search.
        JsonReader reader;
        EXPECT_FALSE(AnimationClip::fromJson(nlohmann::json::parse(c.json), "clip", reader));
        EXPECT_NE(reader.problem().find(c.problem), std::string::npos) << reader.problem();
    }
}

} // namespace
} // namespace wr
