#pragma once

// The GLSL bodies of the scene pass, written once for GL 3.3 core and GL ES 3.0 (the
// program puts the version line in front).
//
// Software renderers pay for every instruction of a fragment shader at every pixel, so
// light is worked out at the vertices (the meshes are low and evenly tessellated) and the
// fragment shaders only look up colours, the sun's share from the shadow map and the haze.

namespace wr::shaders {

// Shared pieces, put in front of the bodies that use them (after any #define of a variant),
// so the light, the haze, the shadow and the skinning read the same in every program.

// The sun's and the sky's light on a surface facing `n`.
inline constexpr const char* kLight = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
vec3 directLight(vec3 n) { return uLightColor * max(dot(n, -uLightDirection), 0.0); }
)";

// How much of the haze's colour covers a point seen from the eye: none before the haze's
// start, all of it at its end.
inline constexpr const char* kHaze = R"(
uniform vec3 uEye;
uniform vec2 uFogRange;
float hazeAt(vec3 world) {
    return clamp((distance(world, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
}
)";

// The sun's share at a point in the shadow map's 0..1 space; outside the map, all of it.
inline constexpr const char* kSunShare = R"(
uniform highp sampler2DShadow uShadow;
float sunShare(vec3 s) {
    if (all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0)))) return texture(uShadow, s);
    return 1.0;
}
)";

// Where a model's vertex goes in the world: following up to four joints of its skeleton,
// or, INSTANCED, placed by its copy's own matrix.
inline constexpr const char* kSkin = R"(
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
#ifdef INSTANCED
layout(location = 6) in mat4 aInstance;
#endif
uniform mat4 uModel;
uniform mat4 uJoints[32];
uniform int uSkinned;
mat4 modelToWorld() {
#ifdef INSTANCED
    return aInstance;
#else
    mat4 skin = mat4(1.0);
    if (uSkinned != 0)
        skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
               aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    return uModel * skin;
#endif
}
)";
inline constexpr int kMaxJoints = 32;

// Primitives: boxes, spheres, planes, glow rings and the water's surface. Put after kLight.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uNormalMatrix;
uniform mat4 uModel;
uniform mat4 uShadowMatrix;
out vec3 vAmbient;
out vec3 vDirect;
out vec2 vUv;
out vec3 vWorld;
out vec3 vShadow;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vAmbient = uAmbient;
    vDirect = directLight(normalize(mat3(uNormalMatrix) * aNormal));
    vUv = aUv;
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    vShadow = (uShadowMatrix * vec4(vWorld, 1.0)).xyz;
}
)";

// Put after kHaze and kSunShare. A big primitive (the water) spans the haze's whole range,
// so its haze is found at each pixel.
inline constexpr const char* kMeshFragment = R"(
in vec3 vAmbient;
in vec3 vDirect;
in vec2 vUv;
in vec3 vWorld;
in vec3 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform int uGlow;
uniform int uWater;
uniform float uTime;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    vec3 lit;
    // A glow gives its own light, brightest at its foot, gone at its top.
    if (uGlow != 0) {
        lit = base.rgb;
        base.a *= (1.0 - vUv.y) * (1.0 - vUv.y);
    } else {
        lit = base.rgb * (vAmbient + vDirect * sunShare(vShadow));
    }
    // Water: slow crossing ripples catch the light; the bed shows through.
    if (uWater != 0) {
        float ripple = sin(vWorld.x * 0.8 + uTime * 1.3) * sin(vWorld.z * 0.6 - uTime * 0.9) +
                       0.5 * sin((vWorld.x + vWorld.z) * 1.7 - uTime * 2.1);
        lit *= 0.92 + 0.12 * ripple;
        base.a = min(base.a, 0.7);
    }
    fragColor = vec4(mix(lit, uFogColor, hazeAt(vWorld)), base.a);
}
)";

// The ground: tinted at its posts by height and slope, the detail texture laid over it
// in world metres. Its posts are a few metres apart, so the haze, which changes slowly with
// distance, is found at them and not at every pixel. Put after kLight and kHaze.
inline constexpr const char* kTerrainVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uTile;
out vec3 vAmbient;
out vec3 vDirect;
out vec2 vUv;
out vec3 vShadow;
out float vFog;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vAmbient = aColor * uAmbient;
    vDirect = aColor * directLight(aNormal);
    vUv = aPosition.xz / uTile;
    vShadow = (uShadowMatrix * vec4(aPosition, 1.0)).xyz;
    vFog = hazeAt(aPosition);
}
)";

// Put after kSunShare.
inline constexpr const char* kTerrainFragment = R"(
in vec3 vAmbient;
in vec3 vDirect;
in vec2 vUv;
in vec3 vShadow;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 lit = (vAmbient + vDirect * sunShare(vShadow)) * texture(uTexture, vUv).rgb * 1.25;
    fragColor = vec4(mix(lit, uFogColor, vFog), 1.0);
}
)";

// Depth from the sun for the shadow map: the models' placed positions and nothing else.
// Put after kSkin.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (modelToWorld() * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Models: a model is small on screen, so its haze is worked out at the vertices as well.
// Put after kSkin, kLight and kHaze.
inline constexpr const char* kModelVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vAmbient;
out vec3 vDirect;
out vec3 vShadow;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    mat4 toWorld = modelToWorld();
    vec4 world = toWorld * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 n = normalize(mat3(toWorld) * aNormal);
    // Light from the sky above and the ground below, so shaded sides keep their shape.
    vAmbient = uAmbient * (0.75 + 0.25 * n.y);
    vDirect = directLight(n);
    // Looked up a little off the surface, so a body does not shade itself in speckles
    // where its coarse caster and its fine drawn mesh disagree.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.08, 1.0)).xyz;
    vFog = hazeAt(world.xyz);
    // glTF counts v from the top of the image, the textures here from the bottom.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
}
)";

// COAT: the model has its own texture; DYED: the material's colour and texture dye the
// parts whose vertex alpha is 0, as clothes are. The rest keep their own colours.
// Put after kSunShare.
inline constexpr const char* kModelFragment = R"(
in vec3 vAmbient;
in vec3 vDirect;
in vec3 vShadow;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2D uDye;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef COAT
    vec4 own = texture(uTexture, vUv);
#else
    vec4 own = vec4(1.0);
#endif
#ifdef DYED
    vec3 dye = uColor.rgb * texture(uDye, vUv).rgb;
    vec3 rgb = vColor.rgb * own.rgb * mix(dye, vec3(1.0), vColor.a);
#else
    vec3 rgb = vColor.rgb * own.rgb * mix(uColor.rgb, vec3(1.0), vColor.a);
#endif
    vec3 light = vAmbient + vDirect * sunShare(vShadow);
    fragColor = vec4(mix(rgb * light, uFogColor, vFog), uColor.a * own.a);
}
)";

// The part of the screen above the horizon, as a fan of up to five corners in clip space,
// on the far plane: drawn after the opaque scene, it is shaded only where nothing else is.
// Below the horizon the sky is the haze, which the clear colour already gives. The far
// plane is flat, so the view ray is an affine function of the screen position and is
// interpolated.
inline constexpr int kSkyCorners = 5;
inline constexpr const char* kSkyVertex = R"(
uniform vec2 uCorners[5];
uniform vec3 uRayCentre;
uniform vec3 uRayRight;
uniform vec3 uRayUp;
out vec3 vRay;
void main() {
    vec2 p = uCorners[gl_VertexID];
    vRay = uRayCentre + p.x * uRayRight + p.y * uRayUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float y = max(vRay.y, 0.0) * inversesqrt(dot(vRay, vRay));
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(y)), 1.0);
}
)";

inline constexpr const char* kPointVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uPixelsAtOneMetre;
out vec4 vColor;
void main() {
    vec4 clip = uViewProjection * vec4(aPosition, 1.0);
    gl_Position = clip;
    gl_PointSize = max(aSize * uPixelsAtOneMetre / max(clip.w, 0.01), 1.0);
    vColor = aColor;
}
)";

inline constexpr const char* kPointFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r = dot(d, d);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r));
}
)";

} // namespace wr::shaders
