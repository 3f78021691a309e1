// The shadow casters as the sun sees them; only depth is kept.
layout(location = A_POSITION) in vec3 aPosition;
layout(location = A_MODEL0) in vec4 aModel0;
layout(location = A_MODEL1) in vec4 aModel1;
layout(location = A_MODEL2) in vec4 aModel2;
layout(location = A_MODEL3) in vec4 aModel3;
layout(location = A_FILL) in float aFill;
uniform mat4 uViewProjection;
uniform float uBottom;
void main() {
    vec3 p = aPosition;
    p.y = uBottom + (p.y - uBottom) * aFill;
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(p, 1.0));
}
