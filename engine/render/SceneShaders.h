#pragma once

// The GLSL bodies of the scene pass, written once for GL 3.3 core and GL ES 3.0 (the
// program puts the version line in front).
//
// Software renderers pay for every instruction of a fragment shader at every pixel, so
// light is worked out at the vertices (the meshes are low and evenly tessellated) and the
// fragment shaders only look up colours, the sun's share from the shadow map and the haze.

namespace wr::shaders {

// The sun's share at a point in the shadow map's 0..1 space; outside the map, all of it.
// Put in front of the fragment bodies that call sunShare.
inline constexpr const char* kSunShare = R"(
uniform highp sampler2DShadow uShadow;
float sunShare(vec3 s) {
    if (all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0)))) return texture(uShadow, s);
    return 1.0;
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uNormalMatrix;
uniform mat4 uModel;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vAmbient;
out vec3 vDirect;
out vec2 vUv;
out vec3 vWorld;
out vec3 vShadow;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    vAmbient = uAmbient;
    vDirect = uLightColor * max(dot(n, -uLightDirection), 0.0);
    vUv = aUv;
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    vShadow = (uShadowMatrix * vec4(vWorld, 1.0)).xyz;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vAmbient;
in vec3 vDirect;
in vec2 vUv;
in vec3 vWorld;
in vec3 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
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
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// The ground: tinted at its posts by height and slope, the detail texture laid over it
// in world metres.
inline constexpr const char* kTerrainVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTile;
out vec3 vAmbient;
out vec3 vDirect;
out vec2 vUv;
out vec3 vWorld;
out vec3 vShadow;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vAmbient = aColor * uAmbient;
    vDirect = aColor * uLightColor * max(dot(aNormal, -uLightDirection), 0.0);
    vUv = aPosition.xz / uTile;
    vWorld = aPosition;
    vShadow = (uShadowMatrix * vec4(aPosition, 1.0)).xyz;
}
)";

inline constexpr const char* kTerrainFragment = R"(
in vec3 vAmbient;
in vec3 vDirect;
in vec2 vUv;
in vec3 vWorld;
in vec3 vShadow;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 lit = (vAmbient + vDirect * sunShare(vShadow)) * texture(uTexture, vUv).rgb * 1.25;
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), 1.0);
}
)";

// Depth from the sun for the shadow map: the models' skinned positions and nothing else.
// INSTANCED: each copy placed by its own matrix.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
#ifdef INSTANCED
layout(location = 6) in mat4 aInstance;
#endif
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
uniform mat4 uJoints[32];
uniform int uSkinned;
void main() {
#ifdef INSTANCED
    mat4 toWorld = aInstance;
#else
    mat4 skin = mat4(1.0);
    if (uSkinned != 0)
        skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
               aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    mat4 toWorld = uModel * skin;
#endif
    gl_Position = uLightViewProjection * (toWorld * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Models skinned on the GPU: each vertex follows up to four joints of its skeleton. A model
// is small on screen, so its haze is worked out at the vertices as well. INSTANCED: still
// copies, each placed by its own matrix.
inline constexpr int kMaxJoints = 32;
inline constexpr const char* kModelVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
#ifdef INSTANCED
layout(location = 6) in mat4 aInstance;
#endif
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform mat4 uModel;
uniform mat4 uJoints[32];
uniform int uSkinned;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec2 uFogRange;
out vec3 vAmbient;
out vec3 vDirect;
out vec3 vShadow;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
#ifdef INSTANCED
    mat4 toWorld = aInstance;
#else
    mat4 skin = mat4(1.0);
    if (uSkinned != 0)
        skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
               aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    mat4 toWorld = uModel * skin;
#endif
    vec4 world = toWorld * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 n = normalize(mat3(toWorld) * aNormal);
    // Light from the sky above and the ground below, so shaded sides keep their shape.
    vAmbient = uAmbient * (0.75 + 0.25 * n.y);
    vDirect = uLightColor * max(dot(n, -uLightDirection), 0.0);
    // Looked up a little off the surface, so a body does not shade itself in speckles
    // where its coarse caster and its fine drawn mesh disagree.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.08, 1.0)).xyz;
    vFog = clamp((distance(world.xyz, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    // glTF counts v from the top of the image, the textures here from the bottom.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
}
)";

// COAT: the model has its own texture; DYED: the material's colour and texture dye the
// parts whose vertex alpha is 0, as clothes are. The rest keep their own colours.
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

// One triangle over the whole screen, made from the vertex number alone, on the far plane:
// drawn after the opaque scene, it is shaded only where nothing else is. The far plane is
// flat, so the view ray is an affine function of the screen position and is interpolated.
inline constexpr const char* kSkyVertex = R"(
uniform vec3 uRayCentre;
uniform vec3 uRayRight;
uniform vec3 uRayUp;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uRayCentre + p.x * uRayRight + p.y * uRayUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float y = vRay.y * inversesqrt(dot(vRay, vRay));
    vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, sqrt(y)) : mix(uHorizon, uGround, min(-y * 4.0, 1.0));
    fragColor = vec4(c, 1.0);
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
