// The UI's quads: placed by the caller's transform (the screen's pixels, or a
// world canvas's view and projection), tinted per vertex.
layout(location = A_POSITION) in vec3 aPosition;
layout(location = A_UV) in vec2 aUv;
layout(location = A_QUAD_COLOR) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
