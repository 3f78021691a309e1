// A blob shadow is a square on the ground, faded to a soft disc in the fragment shader.
layout(location = A_CORNER) in vec2 aCorner;
layout(location = A_CENTER_RADIUS) in vec4 aCenterRadius;
layout(location = A_STRENGTH) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vAt;
out float vStrength;
void main() {
    vAt = aCorner;
    vStrength = aStrength;
    vec3 world = aCenterRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCenterRadius.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
