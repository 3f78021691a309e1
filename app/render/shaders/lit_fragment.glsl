// A software rasteriser pays for a texture lookup even in a branch not taken,
// so a frame without the shadow map uses the program built without SHADOWS.
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
#ifdef SHADOWS
precision highp sampler2DShadow;
uniform highp sampler2DShadow uShadowMap;
in vec3 vSun;
in highp vec3 vShadowAt;
float SunReaches() {
    if (any(lessThanEqual(vShadowAt.xy, vec2(0.0))) || any(greaterThanEqual(vShadowAt, vec3(1.0)))) {
        return 1.0;
    }
    // One filtered lookup blends the four nearest texels' comparisons: a soft
    // edge a texel wide (four lookups cost a third of the frame on llvmpipe).
    return texture(uShadowMap, vShadowAt);
}
#endif
void main() {
#ifdef SHADOWS
    fragColor = vec4(vColor.rgb + vSun * SunReaches(), vColor.a);
#else
    fragColor = vColor;
#endif
}
