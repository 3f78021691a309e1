// The lit meshes: lighting per vertex (one directional light and a sky/ground
// ambient). Built twice: with SHADOWS defined it passes the sun's part apart
// and where to look the sun up in the shadow map. Instanced: a model matrix,
// its normal matrix, a colour and a fill a mesh.
layout(location = A_POSITION) in vec3 aPosition;
layout(location = A_NORMAL) in vec3 aNormal;
layout(location = A_MODEL0) in vec4 aModel0;
layout(location = A_MODEL1) in vec4 aModel1;
layout(location = A_MODEL2) in vec4 aModel2;
layout(location = A_MODEL3) in vec4 aModel3;
layout(location = A_NORMAL0) in vec3 aNormal0;
layout(location = A_NORMAL1) in vec3 aNormal1;
layout(location = A_NORMAL2) in vec3 aNormal2;
layout(location = A_COLOR) in vec4 aColor;
layout(location = A_FILL) in float aFill;
layout(location = A_VERTEX_COLOR) in vec4 aVertexColor;  // alpha: how much the material tints it
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uBottom;
out vec4 vColor;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;       // world to the shadow map's texture coordinates and depth
uniform float uShadowNormalOffset;
out vec3 vSun;                    // what the sun adds where it reaches; vColor has the sky's part
out highp vec3 vShadowAt;
#endif
void main() {
    vec3 p = aPosition;
    p.y = uBottom + (p.y - uBottom) * aFill;
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(p, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 base = aVertexColor.rgb * mix(vec3(1.0), aColor.rgb, aVertexColor.a);
#ifdef SHADOWS
    vColor = vec4(base * ambient, aColor.a);
    vSun = base * uLightColor * diffuse;
    // Looked up a little off the surface, so a face lit at a slant does not
    // find itself in the map.
    vShadowAt = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#else
    vColor = vec4(base * (ambient + uLightColor * diffuse), aColor.a);
#endif
    gl_Position = uViewProjection * world;
}
