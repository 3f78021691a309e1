// Line ribbons: world positions with a colour each, already facing the camera.
layout(location = A_POSITION) in vec3 aPosition;
layout(location = A_LINE_COLOR) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
