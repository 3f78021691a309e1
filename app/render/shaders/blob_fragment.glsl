precision mediump float;
in vec2 vAt;
in float vStrength;
out vec4 fragColor;
void main() {
    float d = length(vAt);
    float a = vStrength * (1.0 - smoothstep(0.35, 1.0, d));
    fragColor = vec4(0.05, 0.04, 0.08, a);
}
