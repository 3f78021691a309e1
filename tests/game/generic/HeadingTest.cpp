#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "game/generic/Heading.h"
#include "platform/scene/Transform.h"

namespace stackyard {
namespace {

uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

// Rotations where the angles meet their edges (straight up and down, half
// turns, zeros of either sign, unnormalised and flipped quaternions), then
// many drawn at random from one seed.
std::vector<glm::quat> Rotations() {
    std::vector<glm::quat> rotations = {
        {1, 0, 0, 0},
        {-1, 0, 0, 0},
        {1, -0.0f, -0.0f, -0.0f},
        {0, 0, 1, 0},
        {0, 0, -1, 0},
        {-0.0f, 0, 1, 0},
        {3, 0, 0.5f, 0},
        {0.70710677f, 0.70710677f, 0, 0},
        {0.70710677f, -0.70710677f, 0, 0},
        {0.5f, 0.5f, 0.5f, 0.5f},
        {1e-20f, 0, 0, 1e-20f},
    };
    for (const glm::vec3 degrees :
         {glm::vec3(0, 90, 0), glm::vec3(0, 180, 0), glm::vec3(0, 270, 0), glm::vec3(90, 45, 0),
          glm::vec3(-90, 45, 0), glm::vec3(52, 0, 0), glm::vec3(0, 359.99995f, 0)}) {
        rotations.push_back(QuatFromEuler(degrees));
    }
    std::mt19937 random(21);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    for (int i = 0; i < 5000; ++i) {
        rotations.emplace_back(component(random), component(random), component(random),
                               component(random));
    }
    return rotations;
}

TEST(YawOfTest, IsTheYawOfTheFullEulerAnglesToTheBit) {
    for (const glm::quat& rotation : Rotations()) {
        EXPECT_EQ(Bits(YawOf(rotation)), Bits(EulerFromQuat(rotation).y))
            << rotation.w << " " << rotation.x << " " << rotation.y << " " << rotation.z;
    }
}

// The reader answers from its last rotation only for the very same bits: a
// rotation that differs in the sign of one zero is read again.
TEST(YawOfTest, TheReaderReadsAgainOnAnyChangedBit) {
    YawReader reader;
    const std::vector<glm::quat> sequence = {
        {1, 0, 0, 0}, {1, 0, 0, 0},     {1, 0, -0.0f, 0}, {1, 0, -0.0f, 0},
        {0, 0, 1, 0}, {-0.0f, 0, 1, 0}, {0, 0, 1, 0},     {0.9f, 0.1f, 0.3f, 0.0f},
    };
    for (const glm::quat& rotation : sequence) {
        EXPECT_EQ(Bits(reader.Of(rotation)), Bits(YawOf(rotation)));
    }
    for (const glm::quat& rotation : Rotations()) {
        EXPECT_EQ(Bits(reader.Of(rotation)), Bits(YawOf(rotation)));
    }
}

}  // namespace
}  // namespace stackyard
